#pragma once
// The menu screen between games: the records table on the five slot
// buttons, the command buttons, the title, the two animated pictures and the
// candelabra with their flickering flames, and the side panels around them.
// The records lines are worked out by pure functions (the text measure is
// passed in), so they are tested without a window.
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "online/Accounts.h"

class TForm1;

// Program-wide values of the menu screen. A test resets them with
// `Menu = MenuScreenState{}`.
struct MenuScreenState {
    // Step of the candle flames, 0-5.
    uint8_t FlameStep = 0;
    // The statistics panel has already turned its page in this second.
    bool StatusPageSwitched = false;
    // The frames the menu animations stand on when animation is off, and
    // how many frames they have.
    int GifStillFrame1 = 7, GifStillFrame2 = 7;
    int GifFrameCount1 = 14, GifFrameCount2 = 14;
};
extern MenuScreenState Menu;

// Width in pixels of an 8-bit (Windows-1251) line.
using TextMeasure = std::function<int(const std::string& line)>;

// Widths the records lines are fitted to.
inline constexpr int SlotLineLimit = 360;
inline constexpr int TopTenLineLimit = 250;

// A slot's records line for view mode 1 (games in the cycle, cycle score) or
// 2 (games, rating), before fitting. `clubLine` is a slot line of the club
// file; a short or damaged line reads as blanks.
std::string RecordsSlotLine(const std::string& clubLine, int viewMode);
// A top-ten place's line: name, two blanks, score.
std::string TopTenPlateLine(const std::string& clubLine);
// The signed-in account's line on slot 5 (no fitting: the nick stays whole).
std::string AccountSlotLine(const std::string& nick, const TQivGame& game, int viewMode);
// Cuts characters from the end of the name (position 20 leftwards, never
// below 5) until the line measures `limit` or less; a cut that loses more
// than blanks and '#' marks the cut with "...".
std::string FitRecordsLine(std::string line, int limit, const TextMeasure& measure);
// The window's measure: the fixed font at a cell height of 11, regular.
int MeasureRecordsLine(const std::string& line);

// The candelabra's pictures are 100 x 200, but the candelabrum and its
// flames take only the columns CandelabrumArtLeft..CandelabrumArtRight - 1;
// the controls hold just those, so that in the small window they leave the
// link icons at the window edges and the calendar tiles uncovered.
inline constexpr int CandelabrumArtLeft = 14, CandelabrumArtRight = 87;
// The left and right candelabrum controls at the current size: the pictures'
// places (base (60 - c, 30) and (600 + c, 30), c = 20 when the calendar tiles
// show) cut to the art's columns.
std::array<QRect, 2> CandelabrumPlaces(bool calendarShown);

// The candle-flame frames (0-5) of spots 1-6 at `flameStep`.
std::array<int, 6> FlameFrames(int flameStep);
// Whether the clock and the statistics panel show at the current size.
bool MenuClockShown();
// The statistics page (1-7) for minute `minute`.
inline int StatusPageForMinute(int minute) {
    return minute % 7 + 1;
}

// Writes the header, the five slot lines and the three plates. A club file
// that cannot be read is reported, the slots show empty, and false returns.
bool ShowRecordsTable(TForm1& form, int viewMode, const QString& clubFile);
// The club file of the current network-game setting.
QString RecordsClubFile();
// 0 builds the menu screen, 1 refreshes its flames and displays.
void ShowMainScreen(TForm1& form, int mode);
