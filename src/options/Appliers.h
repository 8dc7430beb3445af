#pragma once
// Carry a setting into the windows that show it: the main window's size with
// its scale factors and card size, the button skin, the cursors, and the
// repaint of the menu buttons.
#include <QSize>

#include "platform/Ports.h"

// ---- The five window sizes ----
// 1 small (760 x 500), 2 full screen, 3 average 1 (990 x 650), 4 average 2
// (1290 x 850), 5 large (1520 x 1000).
struct TWindowSizeRow {
    int ClientWidth = 0, ClientHeight = 0; // 0 x 0 for full screen
    double Scale = 0;                      // 0 for full screen
    const char* Hint = "";                 // the size picker's hint
};
// The row of a size 1..5; an out-of-range size gives the small window's.
TWindowSizeRow WindowSizeRow(int size);
// The largest size the screen offers: 3, 4 and 5 need a screen of at least
// 990 x 670, 1290 x 870 and 1520 x 1020; 1 and 2 are always offered, so the
// offered sizes are 1 to the result.
int LargestOfferedWindowSize(QSize screen);

struct TScale {
    double X = 1, Y = 1, Uniform = 1;
};
// The scales of a client area against the 760 x 500 base layout, the
// uniform one the smaller of the two.
TScale ScaleOfClient(int clientWidth, int clientHeight);

// The screen the main window may fill (the primary screen's available
// area); tests set a size of their own (an empty size goes back to the real
// screen).
QSize AvailableScreenSize();
void SetScreenSizeForTests(QSize size);

// What the appliers and the options window ask of the main window's menu
// screen; the main window implements it (see platform/Ports.h).
class TMainScreenPort {
public:
    virtual ~TMainScreenPort() = default;
    // Mode 0 builds the menu screen.
    virtual void ShowMainScreen(int mode) = 0;
    virtual void DrawMusicButtons(int button, bool pressed) = 0;
};

// Applies Core.WindowSize to the main window: a stored size the screen no
// longer holds becomes the largest it offers; sets the client size and the
// scale factors, reloads and paints the background, refreshes the buttons,
// fonts and menu screen, sets the card size, reloads the card pictures (a
// missing deck library falls back to deck and back 0) and switches GIF
// recording off outside the small window.
void ApplyWindowSize();
// Sets Core.MainClientWidth/Height and the scale factors for Core.WindowSize
// without touching any window (full screen: the screen less the main
// window's frame).
void SetClientSizeAndScale();

// Every skinned button of the main window and of the waiting window takes
// the button skin Core.NewButtons and is repainted.
void ApplyButtonStyle();
// The cursors of the main window's controls from the set Core.OwnCursor
// chooses; with `withOptions` first those of the options window, when it is
// open.
void ApplyCursorSet(bool withOptions);
// Repaints the menu buttons of the main window (not the table's Button7 and
// Button8).
void RefreshMainButtons();
