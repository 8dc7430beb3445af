#include "platform/Sockets.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

// Traffic is logged at debug level, off unless the logging rules ask for it.
Q_LOGGING_CATEGORY(lcSockets, "zorvak.platform.sockets", QtInfoMsg)

namespace {

QString PeerName(const QTcpSocket* s) {
    return s->peerAddress().toString() + QLatin1Char(':') + QString::number(s->peerPort());
}

bool UsablePort(int port, bool zeroAllowed) {
    return port >= (zeroAllowed ? 0 : 1) && port <= 65535;
}

} // namespace

bool SendText(TCustomWinSocket* socket, const std::string& bytes) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) return false;
    qCDebug(lcSockets) << "to" << PeerName(socket) << QByteArray::fromStdString(bytes);
    const qint64 n = socket->write(bytes.data(), qint64(bytes.size()));
    // Sent means on the wire: the game goes on with blocking work (the
    // click ripple, a card's flight, a waited sound) that runs no event
    // loop, which would hold the bytes back until it ends.
    socket->flush();
    return n == qint64(bytes.size());
}

std::string ReceiveText(TCustomWinSocket* socket) {
    if (!socket) return {};
    const QByteArray got = socket->readAll();
    if (!got.isEmpty()) qCDebug(lcSockets) << "from" << PeerName(socket) << got;
    return got.toStdString();
}

// ---- Server ----

TServerSocket::TServerSocket(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &TServerSocket::AcceptPending);
}

TServerSocket::~TServerSocket() {
    Close();
}

bool TServerSocket::Open() {
    Close();
    errorText_.clear();
    if (!UsablePort(Port, true)) {
        errorText_ = QStringLiteral("port %1 is out of range").arg(Port);
        return false;
    }
    const QHostAddress where =
        ListenAddress.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(ListenAddress);
    if (where.isNull()) {
        errorText_ = QStringLiteral("bad listen address %1").arg(ListenAddress);
        return false;
    }
    if (!server_->listen(where, quint16(Port))) {
        errorText_ = server_->errorString();
        qCWarning(lcSockets) << "cannot listen on" << Port << errorText_;
        return false;
    }
    return true;
}

void TServerSocket::Close() {
    server_->close();
    std::vector<TCustomWinSocket*> peers;
    peers.swap(peers_);
    for (TCustomWinSocket* p : peers) {
        p->disconnect(this);
        p->abort();
        p->deleteLater();
    }
}

bool TServerSocket::Active() const {
    return server_->isListening();
}

int TServerSocket::ListeningPort() const {
    return server_->isListening() ? int(server_->serverPort()) : 0;
}

void TServerSocket::AcceptPending() {
    while (QTcpSocket* peer = server_->nextPendingConnection()) {
        // The games send a few bytes a move and wait for the answer: each
        // goes out at once rather than waiting for the last one's
        // acknowledgement.
        peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        peers_.push_back(peer);
        connect(peer, &QTcpSocket::readyRead, this, [this, peer] {
            if (OnClientRead) OnClientRead(peer);
        });
        connect(peer, &QTcpSocket::disconnected, this, [this, peer] { DropPeer(peer); });
        connect(peer, &QTcpSocket::errorOccurred, this,
                [this, peer](QAbstractSocket::SocketError e) {
                    // The peer closing its end is an ordinary disconnect.
                    if (e == QAbstractSocket::RemoteHostClosedError) return;
                    if (OnClientError) OnClientError(peer, peer->errorString());
                });
        qCDebug(lcSockets) << "peer" << PeerName(peer) << "connected";
        if (OnClientConnect) OnClientConnect(peer);
    }
}

void TServerSocket::DropPeer(TCustomWinSocket* peer) {
    auto it = std::find(peers_.begin(), peers_.end(), peer);
    if (it == peers_.end()) return;
    peers_.erase(it);
    peer->disconnect(this);
    if (OnClientDisconnect) OnClientDisconnect(peer);
    peer->deleteLater();
}

// ---- Client ----

TClientSocket::TClientSocket(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
    connect(socket_, &QTcpSocket::connected, this, [this] {
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        qCDebug(lcSockets) << "connected to" << PeerName(socket_);
        if (OnConnect) OnConnect();
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this] {
        if (OnRead) OnRead();
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        if (!active_) return;
        active_ = false;
        if (OnDisconnect) OnDisconnect();
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (!active_ || e == QAbstractSocket::RemoteHostClosedError) return;
        errorText_ = socket_->errorString();
        // A failed attempt leaves the socket closed, as a broken one does.
        if (socket_->state() == QAbstractSocket::UnconnectedState) active_ = false;
        if (OnError) OnError(errorText_);
    });
}

TClientSocket::~TClientSocket() {
    Close();
}

bool TClientSocket::Open() {
    Close();
    errorText_.clear();
    const QHostAddress address(QString::fromStdString(Address));
    if (address.isNull()) {
        errorText_ = QStringLiteral("bad address %1").arg(QString::fromStdString(Address));
        return false;
    }
    if (!UsablePort(Port, false)) {
        errorText_ = QStringLiteral("port %1 is out of range").arg(Port);
        return false;
    }
    active_ = true;
    socket_->connectToHost(address, quint16(Port));
    return true;
}

void TClientSocket::Close() {
    active_ = false;
    socket_->abort();
}

bool TClientSocket::Active() const {
    return active_;
}

bool TClientSocket::Connected() const {
    return active_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool TClientSocket::SendText(const std::string& bytes) {
    return ::SendText(socket_, bytes);
}

std::string TClientSocket::ReceiveText() {
    return ::ReceiveText(socket_);
}
