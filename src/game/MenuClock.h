#pragma once
// The two small digital displays of the menu in the large window sizes: the
// clock with the local time (ImClock1) and the statistics panel (ImClock2),
// which shows one figure of the online club at a time in digit pictures of
// the page's own colour, with an icon and a hint naming the figure. Both
// hide themselves below ScaleFactor 1.6.
//
// What each page shows is worked out by pure functions from the replies, so
// it is tested without a window or a server.
#include <QString>
#include <QTime>
#include <cstdint>
#include <string>
#include <vector>

#include "online/GameStats.h"
#include "online/ServerTables.h"

class TForm1;
class WebClient;

inline constexpr int ClockWidth = 115;
inline constexpr int ClockHeight = 64;
inline constexpr int StatusPageCount = 7;

// A picture of the program to draw at (x, y) of a display.
struct TPictureAt {
    QString Name;
    int X = 0, Y = 0;
    bool operator==(const TPictureAt&) const = default;
};

// The time of day for the menu's clock and statistics schedule, asked of the
// program's clock once a half second: the menu wants it every 20 ms, a local
// time costs a time-zone lookup, and the clock's face changes only on the
// half seconds. In between the time runs on from the last answer.
QTime MenuTimeOfDay();
// The clock's pictures over its face at `time`: the digits of "hh nn" (the
// hours' tens left out when 0) and the separator in the second half of each
// second.
std::vector<TPictureAt> ClockPictures(const QTime& time);

// ---- Statistics pages 1..7 ----

// The stem of a page's digit set ("GRClock" ... "GNClock"); the digits add
// "0".."9", the minus sign "M".
QString StatusDigitSet(int page);
// The page's hint before the answer.
QString StatusPageHint(int page);
// The page's icon (drawn reduced to 16 x 16).
QString StatusPageIcon(int page);
// The page whose figure is read: the Qivs balance needs a signed-in
// account, so without one page 6 shows the member count.
int StatusSourcePage(int page, int userState);

// Page 1's figure: stat4 in percent of stat3 + stat4 (the statistics'
// StatX[3] and StatX[4]), rounded half to even; "0" when the sum is 0.
// Worked in 64 bits, so no sum of the service's counters overflows.
std::string IqPercentText(int32_t stat3, int32_t stat4);
// A count in at most three digits: below 1000 as it is, else truncated to
// thousands ("K"), millions ("M") or billions ("G").
std::string ShortCountText(int32_t count, QString& suffix);

// What the statistics panel shows.
struct TStatusPanel {
    int DigitPage = 1;        // whose digit set
    int Page = 1;             // whose figure, icon and label
    QString Hint;             // the page's hint with the answer appended
    std::string Value = "00"; // digits and "-"; "00" until a figure is read
    QString Suffix;           // "K", "M" or "G"
    std::string Flag;         // the best player's country code (page 3)
};
// Pages 1 and 2 from the statistics read.
TStatusPanel StatusPanelFromStats(int page, const TQivStat& stat, bool ok);
// Pages 3 to 5 from the first row of their table.
TStatusPanel StatusPanelFromTable(int page, const TQivRecord& first, bool ok);
// Pages 6 and 7 from the balance or the member count; `digitPage` is the
// page asked for, `page` the one read.
TStatusPanel StatusPanelFromCount(int digitPage, int page, int32_t value, bool ok);
// Reads page `page`'s figure from its service (a read time-out of 3000 ms on
// every page) and works out what the panel shows.
TStatusPanel FetchStatusPanel(int page, int userState, WebClient& client);

// Where the characters of a value of `length` characters stand (y is 15)
// and how wide each is drawn (0: as stored). Nothing for a value longer than
// six characters.
struct TDigitPlace {
    int X = 0;
    int Width = 0;
    bool operator==(const TDigitPlace&) const = default;
};
std::vector<TDigitPlace> ValueDigitPlaces(size_t length);

// ---- The displays ----

// Draws the clock's face when it differs from what the control shows (the
// time's pictures, the control's place or picture, the background changed).
void DrawClock(TForm1& form);
// Fetches and draws page 1..7 into ImClock2; another page draws nothing.
void DrawOnlineStatusPanel(TForm1& form, uint8_t page);
// Draws a worked-out page into ImClock2 (the face, icon, digits and labels).
void DrawStatusPanel(TForm1& form, const TStatusPanel& panel);
