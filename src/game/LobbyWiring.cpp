/*
 * Opens the tournament lobby from a gated click on its picture, and watches the two name plates so
 * that entering one shows the picture of the player whose nick the shared Tour state holds for
 * that seat.
 */
#include "game/LobbyWiring.h"

#include <QEvent>
#include <QObject>

#include "core/HintBalloon.h"
#include "core/ImageControl.h"
#include "core/TableGate.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "netplay/TourLobby.h"
#include "online/ServerTables.h"
#include "online/TourServer.h"
#include "online/TourTopTen.h"
#include "online/TourTopTenWindow.h"
#include "online/WebTransport.h"
#include "platform/CodePage.h"

namespace {

// The name plates of the two players: pointing at one shows that player's
// picture during a tournament game; leaving it closes the balloon.
class NamePlateBalloons : public QObject {
public:
    NamePlateBalloons(TForm1& form) : QObject(&form), form_(form) {
        form.ImageSay1->installEventFilter(this);
        form.ImageSay2->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const int seat = watched == form_.ImageSay1 ? 1 : watched == form_.ImageSay2 ? 2 : 0;
        if (seat == 0) return false;
        if (e->type() == QEvent::Enter) {
            // The nick is looked up at each Enter, so a change of players needs no new wiring.
            ShowPictureBalloon(CodePage::ToUnicode(Tour.SeatClients[seat].Nick),
                               seat == 1 ? bapBottomLeft : bapTopLeft,
                               static_cast<QWidget*>(watched), Game.TournamentGame);
        } else if (e->type() == QEvent::Leave && Game.TournamentGame) {
            CloseHintBalloons();
        }
        // False passes the event on, so the plate still handles its own enter and leave.
        return false;
    }

private:
    TForm1& form_;
};

} // namespace

void WireTournamentLobby(TForm1& form) {
    TForm1* f = &form;
    form.ImTR->OnClick = TableGate::Gated([f] { OpenTournamentLobby(f); });
    // No pointer is kept: the form is the filter's QObject parent and deletes it with the window.
    new NamePlateBalloons(form);
}
