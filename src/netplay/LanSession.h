#pragma once
// One side of a LAN game on its socket: the host on a server socket, the
// client on a client socket. It sends the handshake when the client's
// connection opens, keeps one receive buffer per connection, peels whole
// messages off it and hands them to DispatchLanMessage, and tells the table
// when the connection of the game goes.
//
// The host holds one client: a further connection is closed at once, and
// only the connection that came first (and then shook hands) is listened to.
#include <QObject>
#include <functional>
#include <string>

#include "netplay/LanProtocol.h"
#include "platform/Sockets.h"

// Program-wide LAN state beside the game's (Game.NetRole, ConnectStage...).
struct NetState {
    // The host's client left a game: the menu's next Timer1 tick closes the
    // server socket.
    bool PeerDisconnected = false;
};
extern NetState Net;

// What the session asks of the program around it, beyond the messages.
class LanSessionEvents : public LanPeerEvents {
public:
    // While true, whole messages wait in the buffer (a card flies, a modal
    // message runs); the session tries again shortly.
    virtual bool Busy() { return false; }
    // Runs every socket event of the session (a test swaps one side's game
    // state in and out around it).
    virtual void Around(const std::function<void()>& run) { run(); }
    // The connection of a started game went (its peer closed it, or it
    // failed). `inProgress`: LanGameInProgress of the role at that moment.
    virtual void PeerLeft(bool /*inProgress*/) {}
    // Client: the connection could not be made (Game.ConnectFailed is set).
    virtual void ConnectFailed() {}
};

class LanSession : public QObject {
public:
    // Either socket may be null (a test side has only its own). The
    // callbacks of the given sockets are taken over.
    LanSession(TServerSocket* server, TClientSocket* client, LanSessionEvents& events, int gameId);
    ~LanSession() override;

    // Sends a message to the peer of Game.NetRole: the host's client that
    // connected first, or the client's host. False when there is none.
    bool Send(const std::string& message);
    // Acts on the whole messages that have arrived, unless Busy.
    void Pump();
    // The host's client connection (null when none is connected).
    TCustomWinSocket* Peer() {
        ForgetClosedPeer();
        return peer_;
    }
    // Forgets the connections and their buffers (the sockets were closed).
    void Reset();

    LanFramer& HostFramer() { return hostFramer_; }
    LanFramer& ClientFramer() { return clientFramer_; }

private:
    void ClientConnected(TCustomWinSocket* peer);
    void ClientRead(TCustomWinSocket* peer);
    void ClientGone(TCustomWinSocket* peer);
    void HostConnected();
    void HostRead();
    void HostGone();
    void HostError();
    void PumpFramer(LanFramer& framer);
    void ForgetClosedPeer();

    TServerSocket* server_;
    TClientSocket* client_;
    LanSessionEvents& events_;
    int gameId_;
    TCustomWinSocket* peer_ = nullptr;
    LanFramer hostFramer_;   // from the host's client
    LanFramer clientFramer_; // from the client's host
    bool pumping_ = false;
    bool retryPending_ = false;
};
