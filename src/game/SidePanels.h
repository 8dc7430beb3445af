#pragma once
// The pictures around the menu's records table: the title and the two
// caption pictures, the calendar tiles, the link icons at both window edges
// with the account icon, the news and chat notice icons, the radio
// indicator, the "Please, wait..." bar on the table and the medal glyphs of
// the record plates. Every picture is drawn over the part of the window
// background under its control. A picture the program lacks leaves its
// control showing only that background.
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

#include "extras/CalendarTiles.h"
#include "platform/Ports.h"

class TForm1;

// Program-wide values of the side panels. A test resets them with
// `Panels = SidePanelsState{}`.
struct SidePanelsState {
    // The day's calendar tiles and their hints.
    TInfoCal CalendarInfo;
    // How many tiles the calendar drew.
    uint8_t CalendarTileCount = 0;
    // The tile ImCalR shows next, 2..CalendarTileCount.
    uint8_t CalendarTilePos = 2;
    // The news and chat indicators (0: nothing new), set by the menu build
    // and the notice commands; RefreshSidePanels shows them again.
    uint8_t NewsNoticeState = 0;
    uint8_t ChatNoticeState = 0;
};
extern SidePanelsState Panels;

// What the side panels take from other parts of the program; the main
// window implements it (see platform/Ports.h). Without one the calendar
// counts as missing.
class TCalendarPort {
public:
    virtual ~TCalendarPort() = default;
    // Draws today's tiles (DrawCalendarTiles of the calendar); false when
    // the calendar library is missing.
    virtual bool DrawCalendarTiles(const QString& fontName, int daySize, int monthSize,
                                   uint8_t& tileCount, TInfoCal& tiles, uint8_t language) = 0;
};

// ---- Pure parts ----

// The left or top edge of a control of fixed pixel size `size` whose base
// place is `base`: centred on where its scaled copy would stand.
int32_t FixedSizeLeft(int32_t x, int32_t width);
int32_t FixedSizeTop(int32_t y, int32_t height);

// The account icon's lamp ("LampR24", "LampY24", "LampG24") and hint for a
// user state; a state outside 1..3 counts as 1.
QString AccountLampName(int userState);
QString AccountHint(int userState);

// The radio indicator's state picture: grey ("GRadioB") without the radio,
// red ("GRadioR") when off, green ("GRadioG") when playing.
QString RadioStatePicture(bool canUse, bool enabled);

// The places of the notice icons for the current ScaleFactor, from the
// middle point (cx, cy) between the menu's controls. `Shelf` is false below
// ScaleFactor 1.6, where only the sirens show.
struct TNoticePlaces {
    bool Shelf = false;
    QRect News;  // ImNews, 220 x 125 (only with the shelf)
    QRect Siren; // RxGIFAnNews, 30 x 33
    QRect Chat;  // RxGIFAnChat, 30 x 33
};
TNoticePlaces NoticePlaces(double cx, double cy);

// ---- Pictures ----

// A PNG of the program's own set, decoded once; an empty picture when the
// program lacks it or it is damaged (the control then keeps its background).
const QImage& MenuPicture(const QString& name);
// Draws `picture` at (x, y) of `target`, blending by its alpha.
void DrawPictureAt(QImage& target, int x, int y, const QImage& picture);
// The resize of a picture to w x h (bilinear); an empty picture stays empty.
QImage ResizedPicture(const QImage& picture, int w, int h);

// ---- The panels ----

void DrawTitlePicture(TForm1& form);
void DrawLanguageCaption(TForm1& form);
// `network` chooses the multiplayer caption; on the title screen only the
// background is drawn.
void DrawModeCaption(TForm1& form, bool network);
// Places the calendar tiles, draws the day's tiles and starts TimerCal; false
// (tiles hidden, TimerCal stopped) when the calendar library is missing.
bool ShowCalendarTiles(TForm1& form);
// The next tile (2..CalendarTileCount) on ImCalR with its hint. With one
// tile only ImCalR stays hidden.
void ShowNextCalendarTile(TForm1& form);
// The tile work of a TimerCal tick: the new day's tiles in the first half
// minute after midnight while the menu shows, the tiles hidden while it does
// not, then the next tile.
void TurnCalendarTiles(TForm1& form);
void DrawLinksPanel(TForm1& form);
void DrawMainAccountIcon(TForm1& form, int userState);
// News and chat states: 0 nothing new.
void AnimateNoticeIcons(TForm1& form, int newsState, int chatState);
void DrawRadioIndicator(TForm1& form);
void DrawWaitBar(TForm1& form, bool show);
void LoadMedalGlyphs(TForm1& form);
// Redraws the whole menu surround after a game recorded as GIF (nothing
// unless SaveGamesAsGif).
void RefreshSidePanels(TForm1& form);
