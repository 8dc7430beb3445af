#pragma once
// Puts the interface language into the main window's menu screen and
// pop-up menu and, while it is open, into the options window.
#include <functional>

// What the options window and the menu screen add to the captions; each is
// set by the part that owns it, and a step left empty is skipped.
struct TCaptionSteps {
    // The options window (called only while it is open): its layout for
    // the look, its captions and lists, and its language flag.
    std::function<void()> LayoutOptionsWindow;
    std::function<void()> OptionsCaptions;
    std::function<void()> DrawLanguageFlag;
    // The menu screen's caption pictures, redrawn when the title screen is
    // not showing.
    std::function<bool()> IntroShowing;
    std::function<void()> DrawLanguageCaption;
    std::function<void(bool network)> DrawModeCaption;
};
extern TCaptionSteps CaptionSteps;

// With `mainMenuOnly` only the main window is touched (the start-up);
// otherwise the options window first, when it is open.
void LocalizeOptionsAndMenu(bool mainMenuOnly);
