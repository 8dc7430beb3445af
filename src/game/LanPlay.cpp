#include "game/LanPlay.h"

#include "core/CoreState.h"
#include "core/Resources.h"
#include "core/TableGate.h"
#include "engine/GameState.h"
#include "engine/RoundEngine.h"
#include "game/GifRecorder.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "game/SidePanels.h"
#include "game/TableLayout.h"
#include "game/TableMemo.h"
#include "game/TournamentPlay.h"
#include "netplay/LanProtocol.h"
#include "netplay/LanSession.h"
#include "netplay/LanSockets.h"
#include "netplay/WaitWindow.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <memory>

namespace {

FaceUpKeyBuffer g_faceUpKeys;

// The session's events on the main window.
class WindowLanEvents : public LanSessionEvents {
public:
    explicit WindowLanEvents(TForm1& form) : form_(form) {}
    LanSession* session = nullptr;

    void Send(const std::string& m) override {
        if (session) session->Send(m);
    }
    void HandshakeAccepted() override {
        TFormWait& wait = FormWait();
        wait.Label2->show();
        wait.Button1->setEnabled(true);
        wait.Button2->setEnabled(false);
    }
    void HandshakeLost() override {
        TFormWait& wait = FormWait();
        wait.Label2->hide();
        wait.Button1->setEnabled(false);
        wait.Button2->setEnabled(true);
    }
    void HandshakeAnswered() override {
        // The sign-in window closes itself once its wait ends with the start.
        if (FormWait().isVisible()) FormWait().done(QDialog::Accepted);
    }
    void ChatReceived(int key, const std::string& m) override { ShowReceivedChat(form_, key, m); }
    void DealReceived() override {
        Win.MenuScreenShowing = false;
        StartRoundOnWindow(form_, 1);
    }
    void RoundChanged() override { form_.SyncRoundControls(); }
    bool Busy() override {
        // A card in flight, or a handler at the table that waits in a modal
        // window: the messages wait for it. A client that has its host's
        // answer waits until its own game has left the menu (the sign-in
        // window's caller starts it) before it takes the deal.
        if (TableHoldsMessages()) return true;
        return Game.NetRole == NetRoles::Client && Game.ConnectStage >= 2 && Win.MenuScreenShowing;
    }
    void PeerLeft(bool inProgress) override { LanPeerLeft(form_, inProgress); }

private:
    TForm1& form_;
};

TForm1* g_form = nullptr;
std::unique_ptr<WindowLanEvents> g_events;
std::unique_ptr<LanSession> g_session;

// BitBtn1's focus and keys for the face-up switch.
class ChatButtonFilter : public QObject {
public:
    explicit ChatButtonFilter(TForm1& form) : QObject(form.BitBtn1), form_(form) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
            BitBtn1Enter(form_);
            break;
        case QEvent::FocusOut:
            BitBtn1Exit(form_);
            break;
        case QEvent::KeyPress: {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            for (QChar c : t)
                BitBtn1KeyPress(form_, c);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    TForm1& form_;
};

class ChatEntryFilter : public QObject {
public:
    explicit ChatEntryFilter(TForm1& form) : QObject(form.Edit1), form_(form) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        return Edit1KeyPress(form_, static_cast<QKeyEvent*>(e)->key());
    }

private:
    TForm1& form_;
};

// The chat entry in a LAN game takes no letter its line would lose on the
// wire. Past the 15th the entry's length refuses it; a 15th that ends the
// line in "o" is refused the same way, since the blank that follows such an
// "o" would be a 16th byte. An edit that ends at the line's end keeps what
// fits, as a paste past the 15th does; one inside the line is not taken, so
// no letter already there goes. A relay frame has its length: in a
// tournament the entry takes all 15.
class ChatEntryValidator : public QValidator {
public:
    explicit ChatEntryValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& text, int& pos) const override {
        if (Game.TournamentGame || Lan::ChatGoesWhole(text)) return Acceptable;
        if (pos < text.size()) {
            emit edit_->inputRejected();
            return Invalid;
        }
        while (!text.isEmpty() && !Lan::ChatGoesWhole(text))
            text.chop(1);
        pos = int(text.size());
        emit edit_->inputRejected();
        return Acceptable;
    }

private:
    QLineEdit* edit_;
};

void SetChatEnabled(TForm1& form, bool on) {
    form.Edit1->setEnabled(on);
    form.BitBtn1->setEnabled(on);
}

} // namespace

LanSession* MainLanSession() {
    return g_session.get();
}

void WireLanPlay(TForm1& form) {
    g_session.reset();
    g_form = &form;
    g_events = std::make_unique<WindowLanEvents>(form);
    g_session = std::make_unique<LanSession>(&ServerSocket1(), &ClientSocket1(), *g_events,
                                             int(Win.GameId));
    g_events->session = g_session.get();

    form.Edit1->setMaxLength(int(Lan::ChatTextMax));
    form.Edit1->setValidator(new ChatEntryValidator(form.Edit1));
    form.Edit1->installEventFilter(new ChatEntryFilter(form));
    form.BitBtn1->setFocusPolicy(Qt::StrongFocus);
    form.BitBtn1->installEventFilter(new ChatButtonFilter(form));
    QObject::connect(form.BitBtn1, &QAbstractButton::clicked, &form,
                     [&form] { BitBtn1Click(form); });
    QObject::connect(&form, &QObject::destroyed, [f = &form] {
        if (g_form != f) return;
        g_form = nullptr;
        g_session.reset();
        g_events.reset();
    });
}

void SendTableMessage(MessageChannel channel, const std::string& text) {
    if (channel == MessageChannel::Lan) {
        if (g_session) g_session->Send(text);
    } else {
        SendToTournamentRelay(text);
    }
}

// ---- Table chat ----

bool Edit1KeyPress(TForm1& form, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    SendTableChat(form);
    return true;
}

void BitBtn1Click(TForm1& form) {
    SendTableChat(form);
}

void SendTableChat(TForm1& form) {
    const QString text = form.Edit1->text();
    if (text.isEmpty()) return;
    // A line the entry took in a tournament, where a frame has its length,
    // but the LAN wire could not carry whole stays in the entry unsent.
    if (!Game.TournamentGame && !Lan::ChatGoesWhole(text)) {
        emit form.Edit1->inputRejected();
        return;
    }
    int key = Game.NetRole;
    std::string message;
    if (Game.TournamentGame) {
        // A relay frame has its length: the line goes as it was typed.
        key = Game.MySeat;
        message = "s" + Lan::ChatBytes(text);
        SendToTournamentRelay(message);
    } else {
        message = Lan::BuildChat(text);
        if (g_session) g_session->Send(message);
    }
    AddMemoLine(form, key, CodePage::ToUnicode(message));
    form.Edit1->clear();
}

void ShowReceivedChat(TForm1& form, int key, const std::string& message) {
    PlayWavResource(QStringLiteral("WToMenK"), false, Core.SoundOn);
    AddMemoLine(form, key, CodePage::ToUnicode(message));
}

// ---- The face-up switch ----

void BitBtn1Enter(TForm1&) {
    g_faceUpKeys.Reset();
}

void BitBtn1Exit(TForm1&) {
    g_faceUpKeys.Reset();
}

void BitBtn1KeyPress(TForm1& form, QChar c) {
    // Never in a tournament game: the opponent's hand is the relay's secret.
    if (!IsLanGame() || !Game.TableActive) return;
    if (!g_faceUpKeys.Type(c)) return;
    Game.ShowOpponentHand = !Game.ShowOpponentHand;
    DrawHand(1, Game.ShowOpponentHand);
    form.update();
}

// ---- Round start, quitting, the menu's timer ----

void ShowTableChat(TForm1& form, bool awaitingDeal) {
    if (!Core.NetworkGame && !Game.TournamentGame) return;
    DrawMemoFrame(form);
    form.ImageMemo->show();
    form.Edit1->show();
    form.BitBtn1->show();
    QFont f = form.Edit1->font();
    f.setFamily(Core.FontSerif);
    form.Edit1->setFont(f);
    if (Game.RoundNumber <= 1) {
        for (int i = 1; i <= 4; ++i) {
            TableView.MemoLines[i].clear();
            TableView.MemoColours[i] = TColor{};
        }
        form.Edit1->clear();
    }
    SetChatEnabled(form, !awaitingDeal);
}

void CloseLanSocketOnQuit() {
    CloseLanSocket(Game.NetRole);
    if (g_session) g_session->Reset();
}

void CloseLanSocketAfterPeerLeft() {
    if (!Net.PeerDisconnected) return;
    Net.PeerDisconnected = false;
    ServerSocket1().Close();
    if (g_session) g_session->Reset();
}

// ---- A peer gone ----

void LanPeerLeft(TForm1& form, bool inProgress) {
    SetChatEnabled(form, false);
    if (!inProgress) return;
    // No click or tick acts on the dead game while its message shows.
    TableGate::Holding([&form] {
        PlayWavResource(QStringLiteral("WWrongs"), false, Core.SoundOn);
        // Everything that could act on the dead game stops before the
        // message: the timers, the recording, the table, the socket.
        const int role = Game.NetRole;
        form.Timer1->stop();
        StopRecordingOnDisconnect(form);
        Game.TableActive = false;
        Game.Timer1Enabled = false;
        CloseLanSocket(uint8_t(role));
        if (g_session) g_session->Reset();
        if (role == NetRoles::Host) Net.PeerDisconnected = true;
        Dialogs::MessageDlg(InterruptedGameText(role), Dialogs::MsgType::Error, Dialogs::mbOK);
        RefreshSidePanels(form);
        ReturnToMenu(form);
    });
}
