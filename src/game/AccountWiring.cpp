/*
 * Opens the account window from the main window's account picture and, once it closes, brings the
 * main window into line with the state it left.
 */
#include "game/AccountWiring.h"

#include <QObject>

#include "core/ImageControl.h"
#include "core/TableGate.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "game/SidePanels.h"
#include "online/AccountWindow.h"
#include "online/OnlineState.h"

void OpenAccountWindow(TForm1& form) {
    // Copied before exec, because the check below compares them with the values after it.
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
    form.ImAc->OnClick = TableGate::Gated([f] { OpenAccountWindow(*f); });
}
