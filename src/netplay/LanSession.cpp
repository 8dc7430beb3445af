#include "netplay/LanSession.h"

#include "core/ClubState.h"
#include "core/TableGate.h"
#include "engine/GameState.h"
#include "engine/RoundRules.h"
#include "platform/ProgramState.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcLan)

NetState Net;
namespace {
const TStateReset NetReset([] { Net = NetState{}; });
}

LanSession::LanSession(TServerSocket* server, TClientSocket* client, LanSessionEvents& events,
                       int gameId)
    : server_(server), client_(client), events_(events), gameId_(gameId) {
    for (Inbox* in : {&fromClient_, &fromHost_}) {
        in->quietTimer.setSingleShot(true);
        QObject::connect(&in->quietTimer, &QTimer::timeout, this, [this] { Pump(); });
    }
    handshakeTimer_.setSingleShot(true);
    QObject::connect(&handshakeTimer_, &QTimer::timeout, this, [this] { HandshakeTimedOut(); });
    if (server_) {
        server_->OnClientConnect = [this](TCustomWinSocket* p) { ClientConnected(p); };
        server_->OnClientRead = [this](TCustomWinSocket* p) { ServerSocket1ClientRead(p); };
        server_->OnClientDisconnect = [this](TCustomWinSocket* p) {
            ServerSocket1ClientDisconnect(p);
        };
        // An error on the game's connection ends it as a disconnect would.
        server_->OnClientError = [this](TCustomWinSocket* p, const QString& why) {
            qCInfo(lcLan) << "client connection error:" << why;
            if (p != peer_) return;
            ServerSocket1ClientDisconnect(p);
            p->abort();
        };
    }
    if (client_) {
        if (client_->Socket()) client_->Socket()->setReadBufferSize(limits_.SocketReadBuffer);
        client_->OnConnect = [this] { ClientSocket1Write(); };
        client_->OnRead = [this] { ClientSocket1Read(); };
        client_->OnDisconnect = [this] { ClientSocket1Disconnect(); };
        client_->OnError = [this](const QString& why) {
            qCInfo(lcLan) << "host connection error:" << why;
            ClientSocket1Error();
        };
    }
}

LanSession::~LanSession() {
    TableGate::Forget(this);
    if (server_) {
        server_->OnClientConnect = nullptr;
        server_->OnClientRead = nullptr;
        server_->OnClientDisconnect = nullptr;
        server_->OnClientError = nullptr;
    }
    if (client_) {
        client_->OnConnect = nullptr;
        client_->OnRead = nullptr;
        client_->OnDisconnect = nullptr;
        client_->OnError = nullptr;
    }
}

void LanSession::ForgetClosedPeer() {
    // Closing the server socket drops its peers without their events.
    if (!peer_ || !server_) return;
    const auto& peers = server_->Connections();
    if (std::find(peers.begin(), peers.end(), peer_) == peers.end()) {
        peer_ = nullptr;
        fromClient_.Clear();
        handshakeTimer_.stop();
    }
}

void LanSession::Inbox::Clear() {
    framer.Clear();
    quietTimer.stop();
    floodClock.invalidate();
    floodBytes = 0;
}

bool LanSession::Take(Inbox& in, const std::vector<TArrival>& arrivals) {
    if (!in.floodClock.isValid() || in.floodClock.elapsed() >= limits_.FloodWindowMs) {
        in.floodClock.start();
        in.floodBytes = 0;
    }
    const size_t overflows = in.framer.Overflows();
    in.framer.SetGapMs(limits_.ChatQuietMs);
    for (const TArrival& a : arrivals) {
        in.floodBytes += a.bytes.size();
        in.framer.Append(a.bytes, a.ms);
    }
    return in.floodBytes <= limits_.FloodBytes && in.framer.Overflows() == overflows;
}

bool LanSession::Send(const std::string& message) {
    qCDebug(lcLan) << "send" << QByteArray::fromStdString(message);
    if (Game.NetRole == NetRoles::Host) {
        ForgetClosedPeer();
        if (!peer_) {
            qCInfo(lcLan) << "no client to send to";
            return false;
        }
        return SendText(peer_, message);
    }
    if (Game.NetRole == NetRoles::Client && client_) return client_->SendText(message);
    return false;
}

void LanSession::Reset() {
    peer_ = nullptr;
    handshakeTimer_.stop();
    fromClient_.Clear();
    fromHost_.Clear();
}

// ---- Host ----

void LanSession::ClientConnected(TCustomWinSocket* peer) {
    ForgetClosedPeer();
    bool keep = false;
    events_.Around(
        [&] { keep = !peer_ && Game.NetRole == NetRoles::Host && Game.ConnectStage == 1; });
    if (!keep) {
        qCInfo(lcLan) << "refusing a further client";
        // Its disconnect event finds it is not the game's connection.
        peer->abort();
        return;
    }
    peer_ = peer;
    peer->setReadBufferSize(limits_.SocketReadBuffer);
    fromClient_.Clear();
    handshakeTimer_.start(limits_.HandshakeTimeoutMs);
}

void LanSession::ServerSocket1ClientRead(TCustomWinSocket* peer) {
    const std::vector<TArrival> arrivals = ReceiveArrivals(peer);
    if (peer != peer_) return;
    if (!Take(fromClient_, arrivals)) return DropClient(peer, "it floods");
    Pump();
}

void LanSession::DropClient(TCustomWinSocket* peer, const char* why) {
    qCWarning(lcLan) << "dropping the client:" << why;
    // Closing it runs its disconnect event: the game ends as if it had gone.
    peer->abort();
    // Should the event not have come, the session forgets it all the same.
    if (peer == peer_) ServerSocket1ClientDisconnect(peer);
}

void LanSession::HandshakeTimedOut() {
    ForgetClosedPeer();
    if (!peer_) return;
    bool shook = true;
    events_.Around([&] { shook = Game.NetRole != NetRoles::Host || Game.ConnectStage >= 2; });
    if (!shook) DropClient(peer_, "no handshake in time");
}

void LanSession::ServerSocket1ClientDisconnect(TCustomWinSocket* peer) {
    if (peer != peer_) return;
    peer_ = nullptr;
    handshakeTimer_.stop();
    fromClient_.Clear();
    events_.Around([&] {
        if (Game.NetRole != NetRoles::Host) return;
        if (Game.ConnectStage == 2) {
            // It shook hands but the game has not started: wait for another.
            Game.ConnectStage = 1;
            Game.StartConfirmed = false;
            Game.PlayerNames[1].clear();
            events_.HandshakeLost();
            return;
        }
        if (Game.ConnectStage < 2) return;
        events_.PeerLeft(LanGameInProgress(NetRoles::Host));
    });
}

// ---- Client ----

void LanSession::ClientSocket1Write() {
    events_.Around([&] {
        fromHost_.Clear();
        if (Game.NetRole == NetRoles::Client && Game.ConnectStage == 1)
            Send(Lan::BuildHandshake(gameId_, Club.CurrentSlot[0]));
    });
}

void LanSession::ClientSocket1Read() {
    if (!Take(fromHost_, client_->ReceiveArrivals())) {
        qCWarning(lcLan) << "dropping the host: it floods";
        // As a broken connection: the game ends, or the connection failed.
        return ClientSocket1Error();
    }
    Pump();
}

void LanSession::ClientSocket1Disconnect() {
    fromHost_.Clear();
    events_.Around([&] {
        if (Game.NetRole != NetRoles::Client) return;
        events_.PeerLeft(LanGameInProgress(NetRoles::Client));
    });
}

void LanSession::ClientSocket1Error() {
    bool connected = false;
    events_.Around([&] { connected = Game.NetRole == NetRoles::Client && Game.ConnectStage >= 2; });
    client_->Close();
    if (connected) return ClientSocket1Disconnect();
    events_.Around([&] {
        Game.ConnectFailed = true;
        events_.ConnectFailed();
    });
}

// ---- Acting on what arrived ----

bool LanSession::Busy() {
    bool busy = false;
    events_.Around([&] {
        // A deal at the front waits for the round's end (LanDealMustWait).
        const std::string& front = fromHost_.framer.Buffer();
        const bool deal =
            !front.empty() && front[0] == 'b' && PeelLanMessage(front).kind == PeelResult::Message;
        busy = events_.Busy() || (deal && LanDealMustWait());
    });
    return busy;
}

void LanSession::Pump() {
    if (pumping_) return;
    pumping_ = true;
    PumpInbox(fromClient_);
    PumpInbox(fromHost_);
    pumping_ = false;
}

std::vector<std::string> LanSession::FrontMessages(Inbox& in, qint64 nowMs, qint64& dueMs) {
    LanFramer& framer = in.framer;
    std::string m;
    if (!framer.Peek(m) && !framer.PeekHeld(m, nowMs)) {
        if (framer.Holding()) dueMs = framer.LastArrivalMs() + framer.GapMs();
        return {};
    }
    // A deal waits for the round's end (LanDealMustWait).
    if (m[0] == 'b' && LanDealMustWait()) return {};
    // A line is what its bytes are: the peer writes its step as an "o" of
    // its own when its player presses, however long after the line. An "o"
    // that arrived by itself within the line's run, while the peer owes us
    // one, is that step: the line ends before it. No "o" that arrived with
    // the line's other bytes is ever taken for a step, nor does any wait
    // make one of it: a peer that glues its step to a line (no player's
    // program that writes each message at its action does) finds its step
    // still owed, and the table waits for one written apart. (An "o" past
    // the longest line is a message of its own: the framer cuts it off.)
    if (m[0] == 's' && RemoteStepDue())
        for (size_t i = 1; i < m.size(); ++i)
            if (m[i] == 'o' && framer.ArrivedAlone(i, 1)) {
                framer.Erase(i + 1);
                return {m.substr(0, i), Lan::YourStep};
            }
    framer.Erase(m.size());
    return {m};
}

void LanSession::PumpInbox(Inbox& in) {
    for (;;) {
        bool wait = false;
        qint64 dueMs = 0;
        std::vector<std::string> messages;
        events_.Around([&] {
            wait = events_.Busy();
            if (wait) return;
            messages = FrontMessages(in, ArrivalMs(), dueMs);
            // A deal before its round's end waits as the table does.
            const std::string& front = in.framer.Buffer();
            wait = messages.empty() && dueMs == 0 && !front.empty() && front[0] == 'b' &&
                   PeelLanMessage(front).kind == PeelResult::Message && LanDealMustWait();
            for (const std::string& message : messages) {
                qCDebug(lcLan) << "received" << QByteArray::fromStdString(message);
                // As a click: no click or tick acts while a window it opens shows.
                TableGate::Remote([&] { DispatchLanMessage(message, gameId_, events_); });
            }
        });
        if (wait) {
            // What arrived stays in the buffer; the table gate pumps again
            // once the window (and the round, for a deal) can take it.
            if (!deferred_) {
                deferred_ = true;
                TableGate::Defer(
                    this, [this] { return !Busy(); },
                    [this] {
                        deferred_ = false;
                        Pump();
                    });
            }
            return;
        }
        if (!messages.empty()) continue;
        // A held line waits for the stream to go quiet.
        if (dueMs > 0)
            in.quietTimer.start(int(std::clamp<qint64>(dueMs - ArrivalMs() + 1, 1, 60000)));
        else
            in.quietTimer.stop();
        return;
    }
}
