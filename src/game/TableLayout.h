#pragma once
// The card table's zones: one image control of the main window per zone
// (hands, scoreboards, name plates, stock, table, round panel, memo), placed
// from the 760 x 500 base layout for the current window size; the round
// buttons' places; the four font slots turned into font heights; and the
// state the table drawing shares (memo lines, flight state).
//
// The pure parts (ComputeTableZones, RoundButtonPlaces, ChatEntryPlaces,
// ScaleFontSize) read only Core and write only TableView, so they are tested
// without a window.
#include "core/FontScale.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QImage>
#include <QString>

#include "core/Canvas.h"
#include "platform/Array1.h"

class TForm1;
class ImageControl;

// Per-player rectangles, kept as four arrays by player (1 top, 2 bottom;
// 3 and 4 are declared but empty).
struct TZones4 {
    Array1<int32_t, 4> Left, Top, Right, Bottom;
    TRect Rect(int p) const { return {Left[p], Top[p], Right[p], Bottom[p]}; }
    void Set(int p, const TRect& r) {
        Left[p] = r.Left;
        Top[p] = r.Top;
        Right[p] = r.Right;
        Bottom[p] = r.Bottom;
    }
    bool operator==(const TZones4&) const = default;
};

// Base rectangles of the per-player zones, in base-layout pixels.
inline const TZones4 ScoreZoneBase{
    {53, 53, 0, 0}, {120, 285, 0, 0}, {208, 208, 0, 0}, {215, 380, 0, 0}};
inline const TZones4 HandZoneBase{
    {125, 125, 0, 0}, {10, 394, 0, 0}, {625, 625, 0, 0}, {106, 490, 0, 0}};
inline const TZones4 PlateZoneBase{
    {300, 300, 0, 0}, {115, 370, 0, 0}, {460, 460, 0, 0}, {135, 390, 0, 0}};

// The sprite of a flying card: its place in main-window client pixels and
// its picture (transparent where the window shows through the corners).
struct TSprite {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    QImage Picture;
};

struct TableViewState {
    // ---- Zones, window client pixels, written only by LayoutTable ----
    TRect PanelZone;
    TZones4 ScoreZone;
    TZones4 HandZone;
    TZones4 PlateZone;
    TRect StockZone;
    TRect TableZone;
    TRect HelpZone;
    TRect MemoZone;

    // ---- The memo of LAN and tournament games ----
    Array1<QString, 4> MemoLines;
    Array1<TColor, 4> MemoColours;

    // ---- The card flight ----
    // Set while a card flies (from its first showing to its end).
    bool CardInFlight = false;
    // Step counter of the pauses of speeds 3 and 4, shared by both and kept
    // from one flight to the next.
    uint8_t FlightPauseCounter = 0;
    // How a flight waits between steps (milliseconds); tests may replace it.
    std::function<void(int)> FlightSleep;

    // ---- Looks the table takes from the start-up ----
    // Font colour of the round buttons in table design 2.
    TColor ButtonFontColour = 0x32AFC8;
    // Redraws the three music buttons on a new background; set by the music
    // player (nothing until then).
    std::function<void()> RedrawMusicButtons;
};
extern TableViewState TableView;

// ---- Pure layout ----
// ScaleFontSize (core/FontScale.h): round(size * percentage of the slot /
// 100), halves to even; 0 for another key; IntOverflow when the product does
// not fit 32 bits.
// The text without its trailing blanks; a text of blanks only is returned
// as it is.
QString TrimTrailingSpaces(const QString& text);
std::string TrimTrailingSpaces(const std::string& text);

// Computes every zone of TableView from the base layout, the scale factors
// of Core and Core.CardHeight (the hands are one card high).
void ComputeTableZones();

struct RoundButtonPlace {
    TRect Button7, Button8;
};
// The round buttons' rectangles for the current scale factors.
RoundButtonPlace RoundButtonPlaces();

// The chat entry and its send button under the memo (from TableView.MemoZone).
struct ChatPlace {
    TRect Edit1; // its height is ScaleSize(20)
    int32_t Edit1FontHeight = 14;
    TRect BitBtn1;
};
ChatPlace ChatEntryPlaces();

// The font heights ApplyMainFormFonts gives.
struct MainFormFontHeights {
    int32_t RoundAndMenuButtons = 20; // Button6, 7, 8, 9, 10, 11, BMode, BHistory
    int32_t SlotButtons = 11;         // Button1-5 and Panel1-4
    bool SlotButtonsBold = false;
    QString SlotButtonsFont;
    int32_t WaitButtons = 20; // the LAN waiting window's buttons
    int32_t WaitLabels = 16;  // and labels
};
MainFormFontHeights ComputeMainFormFonts();

// ---- The window ----
// The zone controls of the main window by player (1..4).
ImageControl* HandImage(TForm1& form, int p);
ImageControl* ScoreImage(TForm1& form, int p);
ImageControl* PlateImage(TForm1& form, int p);
ImageControl* TimerImage(TForm1& form, int p); // ImTimer4 for any p above 3

// Hides the menu screen, sets the round buttons' look by TableDesign, and
// places every zone control, Edit1 and BitBtn1 (visibility of the zones is
// the round start's business).
void LayoutTable(TForm1& form);
// Places Button7 and Button8.
void LayoutRoundButtons(TForm1& form);
// Timer1 back to 20 ms, every table object hidden, the window repainted.
void HideTableZones(TForm1& form);
// Font names, heights and styles of the main window's buttons and panels,
// and of the LAN waiting window when it has been made.
void ApplyMainFormFonts(TForm1& form);

// A PNG of the program's own set, loaded once; a missing one throws
// ResourceModules::ResourceNotFound (the table's pictures are the program's
// own, so it is a fault of the build).
const QImage& TablePicture(const QString& name);
// The window background under a control at (left, top) of the window.
void DrawBackgroundUnder(QImage& picture, int left, int top);
