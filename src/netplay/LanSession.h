#pragma once
// One side of a LAN game on its socket: the host on a server socket, the
// client on a client socket. It sends the handshake when the client's
// connection opens, keeps one receive buffer per connection, peels whole
// messages off it and hands them to DispatchLanMessage, and tells the table
// when the connection of the game goes.
//
// The host holds one client: a further connection is closed at once, and
// only the connection that came first (and then shook hands) is listened to.
//
// A peer is dropped (its connection closed, as if it had gone) when it
// floods: more unread bytes than the framer holds, or more bytes in a moment
// than any honest peer sends. The host also drops a client that has not
// shaken hands within a few seconds, so that a silent connection cannot keep
// the seat from a real player.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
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
    // message runs); the table gate pumps again once it is false.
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

// The session's limits; a test may shorten the times.
struct LanLimits {
    // A client that has not shaken hands this long after connecting is dropped.
    int HandshakeTimeoutMs = 10000;
    // Bytes that arrive this long or longer after the ones before were
    // written apart (a peer writes each message at a user's action): a chat
    // line ends there, and one shorter than its longest form at the end of
    // what has arrived is whole once the stream has been quiet this long.
    int ChatQuietMs = 100;
    // More than FloodBytes within FloodWindowMs is a flood. An honest peer
    // sends a few hundred bytes at a user's action.
    size_t FloodBytes = 32 * 1024;
    int FloodWindowMs = 1000;
    // The most bytes a socket reads ahead of the session.
    qint64 SocketReadBuffer = 64 * 1024;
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

    LanFramer& HostFramer() { return fromClient_.framer; }
    LanFramer& ClientFramer() { return fromHost_.framer; }
    LanLimits& Limits() { return limits_; }

private:
    // What one connection has sent and not been acted on yet.
    struct Inbox {
        LanFramer framer;
        // Pumps again when a held line is due (the stream went quiet).
        QTimer quietTimer;
        QElapsedTimer floodClock;
        size_t floodBytes = 0;
        void Clear();
    };
    // Takes a read into the inbox; false when the peer floods.
    bool Take(Inbox& in, const std::vector<TArrival>& arrivals);
    // The message at the front of the inbox that the table may take now,
    // as one or two messages (a line and the step that arrived apart within
    // its bytes); empty when it must wait. `dueMs` is set when a line waits
    // for the stream to go quiet.
    std::vector<std::string> FrontMessages(Inbox& in, qint64 nowMs, qint64& dueMs);
    void DropClient(TCustomWinSocket* peer, const char* why);
    void HandshakeTimedOut();

    // The handlers of the two sockets' events.
    void ClientConnected(TCustomWinSocket* peer);
    void ServerSocket1ClientRead(TCustomWinSocket* peer);
    void ServerSocket1ClientDisconnect(TCustomWinSocket* peer);
    void ClientSocket1Write();
    void ClientSocket1Read();
    void ClientSocket1Disconnect();
    void ClientSocket1Error();

    void PumpInbox(Inbox& in);
    bool Busy();
    void ForgetClosedPeer();

    TServerSocket* server_;
    TClientSocket* client_;
    LanSessionEvents& events_;
    int gameId_;
    TCustomWinSocket* peer_ = nullptr;
    LanLimits limits_;
    Inbox fromClient_; // the host's, from its client
    Inbox fromHost_;   // the client's, from its host
    QTimer handshakeTimer_;
    bool pumping_ = false;
    // A pump waits in the table gate's queue.
    bool deferred_ = false;
};
