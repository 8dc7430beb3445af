#include "game/TournamentPlay.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "core/TableGate.h"
#include "engine/GameState.h"
#include "engine/RoundEngine.h"
#include "game/LanPlay.h"
#include "game/MainWindow.h"
#include "game/NamePlates.h"
#include "game/RoundWindow.h"
#include "game/TableLayout.h"
#include "game/TableMemo.h"
#include "netplay/RelaySocket.h"
#include "netplay/TourLobby.h"
#include "online/TourServer.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <memory>

namespace {

TForm1* g_form = nullptr;
// The table shows the relay's game (its last round start was laid out here).
bool g_onTable = false;

// What of the relay connection waits in the table gate's queue: frames
// (they wait, cut, in the relay client's reader), an error, the loss of the
// connection. Each waits once, however often it came; this is also the
// source the gate knows them by.
struct RelayWaiting {
    bool Frames = false;
    bool Error = false;
    bool Disconnect = false;
} g_relayWaiting;

// Hands one kind of the relay's events to the table gate.
void FromRelay(bool RelayWaiting::*kind, void (*act)()) {
    if (g_relayWaiting.*kind) return;
    g_relayWaiting.*kind = true;
    TableGate::Deliver(
        &g_relayWaiting, [] { return !TableHoldsMessages(); },
        [kind, act] {
            g_relayWaiting.*kind = false;
            act();
        });
}

void ForgetRelayEvents() {
    TableGate::Forget(&g_relayWaiting);
    g_relayWaiting = {};
}

void SetChat(TForm1& form, bool on) {
    form.Edit1->setEnabled(on);
    form.BitBtn1->setEnabled(on);
}

// The two dials: squares as high as their player's name plate, at its top,
// a little right of it; shown empty.
void ShowMoveDials(TForm1& form) {
    for (int p = 1; p <= 2; ++p) {
        ImageControl* dial = TimerImage(form, p);
        const TZones4& z = TableView.PlateZone;
        const int side = z.Bottom[p] - z.Top[p];
        dial->SetBounds(z.Right[p] + ScaleSize(10), z.Top[p], side, side);
        dial->show();
        dial->raise();
        DrawMoveTimer(form, p, -1);
    }
}

// A round of the relay's game starts on the window: the engine's round with
// the table around it, then the opponents of the table with their photos,
// the dials and the chat.
void StartTournamentRound(TForm1& form, int mode) {
    Win.MenuScreenShowing = false;
    StartRoundOnWindow(form, mode);
    LoadTournamentOpponents(2);
    for (int p = 1; p <= 2; ++p)
        DrawNamePlate(form, p, Game.PlayerNames[p], 'y');
    ShowMoveDials(form);
    g_onTable = true;
    form.SyncRoundControls();
}

// The relay's events on the main window.
class WindowRelayEvents : public RelayEvents {
public:
    explicit WindowRelayEvents(TForm1& form) : form_(form) {}

    void PlaySound(std::string_view name) override {
        PlayWavResource(QString::fromLatin1(name.data(), qsizetype(name.size())), false,
                        Core.SoundOn);
    }
    void AddMemoLine(int key, const std::string& text) override {
        ::AddMemoLine(form_, key, CodePage::ToUnicode(text));
    }
    void DrawMoveTimer(int player, int seconds) override {
        ::DrawMoveTimer(form_, player, seconds);
    }
    void ShowAttention(const QString& line1, const QString& line2) override {
        form_.SyncRoundControls();
        // The own clock runs out under any window: the game has ended, and
        // the message waits until the window the player is in has closed.
        // No click, tick or frame acts on the ended game while it shows.
        TableGate::Deliver(
            this, [] { return !TableGate::Busy(); },
            [line1, line2] { TableGate::Holding([&] { ShowLinkMessage(line1, line2); }); });
    }
    void CloseLobby() override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d || !d->isVisible()) continue;
            const QString cls = QString::fromLatin1(d->metaObject()->className());
            if (cls == QLatin1String("TFTour") || d->objectName() == QLatin1String("FTour"))
                d->done(QDialog::Accepted);
        }
    }
    void LeaveMenuScreen() override { Win.MenuScreenShowing = false; }
    bool MenuScreenShowing() override { return Win.MenuScreenShowing; }
    void StartRound(int mode) override { StartTournamentRound(form_, mode); }
    void SetChatEnabled(bool on) override { SetChat(form_, on); }
    void SetClockTimer(bool on) override {
        if (on)
            form_.TimerTimer->start();
        else
            form_.TimerTimer->stop();
    }
    void GameStateChanged() override { form_.SyncRoundControls(); }

    ~WindowRelayEvents() override { TableGate::Forget(this); }

private:
    TForm1& form_;
};

std::unique_ptr<WindowRelayEvents> g_events;

} // namespace

void WireTournamentPlay(TForm1& form) {
    g_form = &form;
    g_events = std::make_unique<WindowRelayEvents>(form);
    SetTournamentTableEvents(g_events.get());

    // The reads and the loss of the connection wait, as the LAN messages
    // do, while the table holds messages back. What arrives is cut into
    // frames at once, so that what waits for a busy table stays bounded.
    CS().OnRead = [] {
        TournamentRelay().Receive(CS().ReceiveText());
        FromRelay(&RelayWaiting::Frames, [] { TournamentRelay().ActOnReceived(); });
    };
    CS().OnDisconnect = [] {
        FromRelay(&RelayWaiting::Disconnect, [] { TournamentRelay().CSDisconnect(); });
    };
    CS().OnError = [](const QString&) {
        FromRelay(&RelayWaiting::Error, [] { TournamentRelay().CSError(); });
    };

    QObject::connect(form.TimerTimer, &QTimer::timeout, &form, [&form] { TimerTimerTimer(form); });
    QObject::connect(&form, &QObject::destroyed, [f = &form] {
        if (g_form != f) return;
        g_form = nullptr;
        ForgetRelayEvents();
        SetTournamentTableEvents(nullptr);
        g_events.reset();
        CS().OnRead = [] { TournamentRelay().CSRead(CS().ReceiveText()); };
        CS().OnDisconnect = [] { TournamentRelay().CSDisconnect(); };
        CS().OnError = [](const QString&) { TournamentRelay().CSError(); };
    });
}

void StartTournamentGame(TForm1& form) {
    if (!Game.TournamentGame) return;
    if (!(g_onTable && Game.TableActive && !Win.MenuScreenShowing)) StartTournamentRound(form, 0);
    if (TourRelay.ClockTimerOn && !form.TimerTimer->isActive()) form.TimerTimer->start();
}

void SendToTournamentRelay(const std::string& text) {
    if (g_form) TournamentRelay().SendTourMessage20(text);
}

void TournamentStepTaken() {
    TournamentRelay().AfterLocalStep();
    if (g_form) g_form->SyncRoundControls();
}

void DetachTournamentRelay(TForm1& form) {
    form.TimerTimer->stop();
    TourRelay.ClockTimerOn = false;
    TourRelay.AwaitingDeal = false;
    // The game is over for this side: a loss of the connection is no news.
    if (TourRelay.RelayState != 0) TourRelay.RelayState = 10;
    CS().Close();
    TournamentRelay().DropPending();
    ForgetRelayEvents();
    SetChat(form, false);
}

void LeaveTournamentGame(TForm1& form) {
    if (!Game.TournamentGame && !CS().Active()) return;
    DetachTournamentRelay(form);
    Game.TournamentGame = false;
    g_onTable = false;
}

void TimerTimerTimer(TForm1& form) {
    // The clock runs whatever window is open: a window in the own move
    // must not stop it.
    TournamentRelay().TimerTimerTimer();
    if (!TourRelay.ClockTimerOn) form.TimerTimer->stop();
}
