#pragma once
// Puts the interface language into the main window's menu screen and
// pop-up menu and, while it is open, into the options window.
#include "platform/Ports.h"

// What the options window and the menu screen add to the captions; the
// main window implements it (see platform/Ports.h).
class TCaptionPort {
public:
    virtual ~TCaptionPort() = default;
    // The options window (called only while it is open): its layout for
    // the look, its captions and lists, and its language flag.
    virtual void LayoutOptionsWindow() = 0;
    virtual void OptionsCaptions() = 0;
    virtual void DrawLanguageFlag() = 0;
    // The menu screen's caption pictures, redrawn when the title screen is
    // not showing.
    virtual bool IntroShowing() = 0;
    virtual void DrawLanguageCaption() = 0;
    virtual void DrawModeCaption(bool network) = 0;
};

// With `mainMenuOnly` only the main window is touched (the start-up);
// otherwise the options window first, when it is open.
void LocalizeOptionsAndMenu(bool mainMenuOnly);
