#include "game/AccountWiring.h"

#include <QObject>

#include "core/ImageControl.h"
#include "core/TableGate.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "game/SidePanels.h"
#include "online/AccountTabs.h"
#include "online/AccountWindow.h"
#include "online/OnlineState.h"
#include "online/RatingGame.h"

void OpenAccountWindow(TForm1& form) {
    const uint8_t stateBefore = Game.UserState;
    const std::string nickBefore = Online.CurrentUser.Nick;
    Online.RatingCheckEnabled = 0;
    // The window plays the opening sound as it is shown.
    (new TFAcc1(&form))->exec();
    DrawMainAccountIcon(form, Game.UserState);
    if (Game.UserState != stateBefore || Online.CurrentUser.Nick != nickBefore)
        form.ShowMainScreen(0);
}

void WireAccountWindow(TForm1& form) {
    TForm1* f = &form;
    // A window of a test's own stays in place, as with the other steps.
    if (!RatingGameSteps.ShowAccountWindow) {
        RatingGameSteps.ShowAccountWindow = [f] { (new TFAcc1(f))->exec(); };
        QObject::connect(&form, &QObject::destroyed,
                         [] { RatingGameSteps.ShowAccountWindow = nullptr; });
    }
    if (!AccountTabSteps.MakeTab) {
        AccountTabSteps.MakeTab = [](TFAcc1& window, int tab) {
            QWidget* page = window.TabSheets[size_t(tab)];
            const TAccountTabLinks links{Online.GameRecordReadOk, Online.TopTenReadOk};
            TAccountTab* made = nullptr;
            switch (tab) {
            case 2:
                made = new TResultsTab(page, links);
                break;
            case 3:
                made = new TTopTenTab(page, links);
                break;
            case 4:
                made = new TQivsTab(page);
                break;
            case 5:
                made = new TAboutMeTab(page);
                break;
            case 6:
                made = new TPresidentTab(page);
                break;
            default:
                return;
            }
            made->raise();
            made->show();
        };
        AccountTabSteps.DrawTab = [](TFAcc1& window, int tab) {
            QWidget* page = window.TabSheets[size_t(tab)];
            if (!page) return;
            if (auto* t = page->findChild<TAccountTab*>(QString(), Qt::FindDirectChildrenOnly))
                t->DrawTab();
        };
    }
    form.ImAc->OnClick = TableGate::Gated([f] { OpenAccountWindow(*f); });
}
