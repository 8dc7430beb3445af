#include "game/OptionsWiring.h"

#include "core/CoreState.h"
#include "core/Resources.h"
#include "core/TableGate.h"
#include "game/MainCommands.h"
#include "game/MainWindow.h"
#include "game/MenuScreen.h"
#include "game/MusicPlayer.h"
#include "game/Notices.h"
#include "game/RoundWindow.h"
#include "game/SidePanels.h"
#include "online/PassportSteps.h"
#include "options/Appliers.h"
#include "options/Captions.h"
#include "options/OptionsWindow.h"
#include "options/SpeedWindow.h"

#include <QAction>
#include <QPainter>

namespace {

// Each step reaches the main window of the moment (none once it is gone).
template <typename Fn> auto OnMain(Fn fn) {
    return [fn](auto... args) {
        if (Form1) fn(*Form1, args...);
    };
}

void RedrawMainScreen(TForm1& form) {
    if (!form.Canvas.isNull() && !Core.BackgroundJpeg.isNull()) {
        QPainter p(&form.Canvas);
        p.drawImage(0, 0, Core.BackgroundJpeg);
    }
    form.update();
    RefreshMainButtons();
    DrawLanguageCaption(form);
    DrawModeCaption(form, Core.NetworkGame);
    ShowCalendarTiles(form);
    DrawLinksPanel(form);
    AnimateNoticeIcons(form, Panels.NewsNoticeState, Panels.ChatNoticeState);
    DrawRadioIndicator(form);
    DrawTitlePicture(form);
    for (uint8_t b = 1; b <= 3; ++b)
        DrawMusicButtons(b, false);
}

void MenuAnimations(TForm1& form, bool animate) {
    const std::pair<TGifAnimator*, int> gifs[2] = {{form.RxGIFAn1, Menu.GifStillFrame1},
                                                   {form.RxGIFAn2, Menu.GifStillFrame2}};
    for (const auto& [gif, still] : gifs) {
        if (animate) {
            gif->SetFrameIndex(0);
            gif->SetAnimate(true);
        } else {
            gif->SetAnimate(false);
            gif->SetFrameIndex(still);
        }
    }
}

} // namespace

void WireOptionsWindow(TForm1& form) {
    // The gate stays open while the window is: the menu's timers (the candle
    // flames, the clock) keep running under it, and being modal it lets no
    // other command in.
    TableGate::Connect(
        form.Button10, &QPushButton::clicked, &form, [f = &form] { ShowOptionsWindow(f); },
        TableGate::While::Open);
    form.Button10->setEnabled(true);
    TableGate::Connect(form.MSpeed, &QAction::triggered, &form,
                       [f = &form] { ShowSpeedWindow(f); });
    form.MSpeed->setEnabled(true);

    CaptionSteps.LayoutOptionsWindow = [] {
        if (FormOptions) FormOptions->LayoutOptionsWindow();
    };
    CaptionSteps.OptionsCaptions = [] {
        if (FormOptions) FormOptions->OptionsCaptions();
    };
    CaptionSteps.DrawLanguageFlag = [] {
        if (FormOptions) FormOptions->DrawLanguageFlag();
    };

    OptionsSteps.MenuScreenShowing = [] { return Form1 && Win.MenuScreenShowing; };
    OptionsSteps.RedrawMainScreen = OnMain([](TForm1& f) { RedrawMainScreen(f); });
    OptionsSteps.ShowCalendarTiles = OnMain([](TForm1& f) { ShowCalendarTiles(f); });
    OptionsSteps.NetworkChanged = OnMain([](TForm1& f, bool network) {
        DrawModeCaption(f, network);
        ShowRecordsTable(f, Core.RecordsViewMode, RecordsClubFile());
    });
    OptionsSteps.PlayMidi = OnMain([](TForm1& f, bool play) {
        if (f.MediaPlayer1()) PlayMidi(play, *f.MediaPlayer1());
    });
    OptionsSteps.MenuAnimations = OnMain([](TForm1& f, bool on) { MenuAnimations(f, on); });
    OptionsSteps.LoadMedalGlyphs = OnMain([](TForm1& f) { LoadMedalGlyphs(f); });
    OptionsSteps.LoadRadioDefaults = [](bool fetchListAgain) { LoadRadioDefaults(fetchListAgain); };
    OptionsSteps.ShowPassportWindow = [] {
        if (PassportSteps.ShowPassport) PassportSteps.ShowPassport();
    };
}
