#pragma once
// What the parts of the program below the main window may ask of it: the
// window itself, its backing picture, its controls and menu items by their
// designer names, and the few whole-window steps that only it knows. The
// main window installs itself when it is made and goes away with it; with
// none installed (a part on its own, in a test) MainWindowPort() is null and
// such a part leaves the main window alone.
#include <QAnyStringView>

class QAction;
class QImage;
class QWidget;

class TMainWindowPort {
public:
    virtual ~TMainWindowPort() = default;

    // The top-level window.
    virtual QWidget* Window() = 0;
    // The window's own backing picture ("drawing on the window"), client size.
    virtual QImage& BackingPicture() = 0;
    // A control ("Button1", "Panel4", "Edit1", "BitBtn1", ...) or a pop-up
    // menu item ("GenCount", "Quit", ...) by its designer name; null when the
    // window has none of that name.
    virtual QWidget* Control(QAnyStringView name) const = 0;
    virtual QAction* MenuItem(QAnyStringView name) const = 0;
    // The card-flight overlay covers the whole client area again.
    virtual void FitFlightOverlay() = 0;
    // The fonts of the table and the menu for the current scale.
    virtual void ApplyFonts() = 0;
};

TMainWindowPort* MainWindowPort();
// Installs `port` (not owned); nullptr removes it.
void SetMainWindowPort(TMainWindowPort* port);
