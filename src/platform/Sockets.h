#pragma once
// Non-blocking TCP sockets for the LAN game. The port (and for the client the
// address) is set before opening; SendText writes the 8-bit bytes as they
// are and ReceiveText returns everything that has arrived, with no framing:
// splitting the stream into messages is the protocol's business. Events
// arrive through the callbacks, from the event loop of the UI thread.
//
// The window's thread reads only when it is free (a card's flight or a
// waited sound runs no event loop), so one read may hold what the peer
// wrote apart. Each connection therefore has a watch on a thread of its own
// that notes, as bytes arrive, how many have come and when;
// ReceiveArrivals hands a read out in those pieces with their moments.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

// One connected peer of a server socket. Valid until its disconnect event
// has run (or the server is closed).
using TCustomWinSocket = QTcpSocket;

// Sends the bytes to a connected socket; false when it is not connected.
bool SendText(TCustomWinSocket* socket, const std::string& bytes);
// Everything that has arrived on the socket and not been read yet.
std::string ReceiveText(TCustomWinSocket* socket);

// Bytes that arrived together, and when (ArrivalMs).
struct TArrival {
    std::string bytes;
    qint64 ms = 0;
};
// The steady clock of the arrival moments, in milliseconds.
qint64 ArrivalMs();
// As ReceiveText, in the pieces the bytes arrived in, oldest first. Pieces
// that came within a millisecond or two of each other may be one.
std::vector<TArrival> ReceiveArrivals(TCustomWinSocket* socket);

class TServerSocket : public QObject {
    Q_OBJECT
public:
    explicit TServerSocket(QObject* parent = nullptr);
    ~TServerSocket() override;

    int Port = 0;
    // Where to listen: empty for every interface of the computer (a LAN
    // host), "127.0.0.1" to accept only this computer.
    QString ListenAddress;

    // Starts listening on Port (closing an earlier listen first). False, with
    // ErrorText set, when the port cannot be listened on.
    bool Open();
    // Stops listening and drops every connected peer (without their
    // disconnect events).
    void Close();
    bool Active() const;
    QString ErrorText() const { return errorText_; }
    // The port actually listened on (Port, or the one chosen for Port 0).
    int ListeningPort() const;

    // The connected peers, oldest first.
    const std::vector<TCustomWinSocket*>& Connections() const { return peers_; }
    int ActiveConnections() const { return int(peers_.size()); }

    std::function<void(TCustomWinSocket*)> OnClientConnect;
    std::function<void(TCustomWinSocket*)> OnClientRead;
    std::function<void(TCustomWinSocket*)> OnClientDisconnect;
    std::function<void(TCustomWinSocket*, const QString&)> OnClientError;

private:
    void AcceptPending();
    void DropPeer(TCustomWinSocket* peer);

    QTcpServer* server_;
    std::vector<TCustomWinSocket*> peers_;
    QString errorText_;
};

class TClientSocket : public QObject {
    Q_OBJECT
public:
    explicit TClientSocket(QObject* parent = nullptr);
    ~TClientSocket() override;

    // A dotted IPv4 (or IPv6) address; host names are not looked up.
    std::string Address;
    int Port = 0;

    // Starts connecting (closing an earlier connection first) and returns at
    // once; OnConnect or OnError follows. False, with ErrorText set, when the
    // address or port is not usable (no event follows then).
    bool Open();
    // Drops the connection or the attempt, without a disconnect event.
    void Close();
    // Connecting or connected.
    bool Active() const;
    bool Connected() const;
    QString ErrorText() const { return errorText_; }

    bool SendText(const std::string& bytes);
    std::string ReceiveText();
    std::vector<TArrival> ReceiveArrivals();
    TCustomWinSocket* Socket() const { return socket_; }

    std::function<void()> OnConnect;
    std::function<void()> OnRead;
    std::function<void()> OnDisconnect;
    std::function<void(const QString&)> OnError;

private:
    QTcpSocket* socket_;
    bool active_ = false;
    QString errorText_;
};
