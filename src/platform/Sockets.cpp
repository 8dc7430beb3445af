#include "platform/Sockets.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

// Traffic is logged at debug level, off unless the logging rules ask for it.
Q_LOGGING_CATEGORY(lcSockets, "zorvak.platform.sockets", QtInfoMsg)

namespace {

QString PeerName(const QTcpSocket* s) {
    return s->peerAddress().toString() + QLatin1Char(':') + QString::number(s->peerPort());
}

bool UsablePort(int port, bool zeroAllowed) {
    return port >= (zeroAllowed ? 0 : 1) && port <= 65535;
}

// Notes, on a thread of its own, how many bytes have come on a connection
// and when, while the window's thread may be busy elsewhere. It reads
// nothing: the socket's own reads stay the UI thread's, and the kernel's
// count of bytes received says where each arrival ends. The thread sleeps
// until bytes come, however long they then wait unread. Lives as a child of
// its socket; it stops when the socket leaves the connected state, so its
// copy of the descriptor never keeps a closed connection open.
class ArrivalWatch : public QObject {
public:
    explicit ArrivalWatch(QTcpSocket* socket) : QObject(socket) {
        const qintptr sd = socket->socketDescriptor();
        if (sd >= 0) fd_ = ::fcntl(int(sd), F_DUPFD_CLOEXEC, 0);
        if (fd_ >= 0 && ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0 && Watch()) {
            thread_ = std::thread([this] { Run(); });
        } else {
            qCWarning(lcSockets) << "no arrival watch for" << PeerName(socket);
            Close();
        }
        connect(socket, &QAbstractSocket::stateChanged, this,
                [this](QAbstractSocket::SocketState s) {
                    if (s != QAbstractSocket::ConnectedState) Stop();
                });
    }
    ~ArrivalWatch() override { Stop(); }

    static ArrivalWatch* Of(QTcpSocket* socket) {
        if (!socket) return nullptr;
        for (QObject* child : socket->children())
            if (auto* w = dynamic_cast<ArrivalWatch*>(child)) return w;
        return nullptr;
    }

    // Cuts what the socket just read (the next bytes of the stream) at the
    // arrivals noted so far. Bytes the watch has not seen yet came just now.
    std::vector<TArrival> Split(const std::string& bytes) {
        std::vector<TArrival> out;
        const quint64 from = read_, to = read_ + bytes.size();
        quint64 at = from;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (!stamps_.empty() && at < to) {
                const Stamp s = stamps_.front();
                if (s.total <= at) {
                    stamps_.pop_front();
                    continue;
                }
                const quint64 end = std::min(s.total, to);
                out.push_back({bytes.substr(size_t(at - from), size_t(end - at)), Later(s.ms)});
                at = end;
                if (s.total <= to) stamps_.pop_front();
            }
        }
        if (at < to) out.push_back({bytes.substr(size_t(at - from)), Later(ArrivalMs())});
        read_ = to;
        return out;
    }

    void Stop() {
        stopping_.store(true);
        if (thread_.joinable()) {
            const char c = 1;
            [[maybe_unused]] const ssize_t n = ::write(wake_[1], &c, 1);
            thread_.join();
        }
        Close();
    }

private:
    struct Stamp {
        quint64 total;
        qint64 ms;
    };

    // Arrivals wake the thread as they come (edge-triggered), not while
    // they wait unread: bytes the window's thread has not read yet cost the
    // watch nothing.
    bool Watch() {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        if (epoll_ < 0) return false;
        epoll_event socket{};
        socket.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
        socket.data.fd = fd_;
        epoll_event wake{};
        wake.events = EPOLLIN;
        wake.data.fd = wake_[0];
        return ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd_, &socket) == 0 &&
               ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_[0], &wake) == 0;
    }

    void Close() {
        for (int* fd : {&epoll_, &fd_, &wake_[0], &wake_[1]}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }

    quint64 Received() const {
        tcp_info info{};
        socklen_t size = sizeof info;
        if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return last_;
        return info.tcpi_bytes_received;
    }

    void Run() {
        epoll_event ready[2];
        while (!stopping_.load()) {
            // The bound only keeps a lost wake-up from holding the thread.
            const int n = ::epoll_wait(epoll_, ready, 2, 200);
            if (n < 0 && errno != EINTR) return;
            bool ended = false;
            for (int i = 0; i < n; ++i) {
                if (ready[i].data.fd == wake_[0]) return;
                // The peer's end is closed: nothing more can come.
                if (ready[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) ended = true;
            }
            // A quiet wake notes too, should an arrival ever have slipped by.
            Note();
            if (ended) return;
        }
    }

    void Note() {
        const quint64 total = Received();
        if (total == last_) return;
        last_ = total;
        std::lock_guard<std::mutex> lock(mutex_);
        stamps_.push_back({total, ArrivalMs()});
    }

    int fd_ = -1;
    int epoll_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::deque<Stamp> stamps_;
    quint64 last_ = 0;  // the watch thread's
    quint64 read_ = 0;  // the UI thread's: bytes handed out so far
    qint64 lastMs_ = 0; // the UI thread's: the moment of the last piece

    // Bytes stamped as they were read may go out just before the watch notes
    // their arrival a moment earlier: what follows never came before them.
    qint64 Later(qint64 ms) {
        lastMs_ = std::max(lastMs_, ms);
        return lastMs_;
    }
};

} // namespace

qint64 ArrivalMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::vector<TArrival> ReceiveArrivals(TCustomWinSocket* socket) {
    if (!socket) return {};
    const QByteArray got = socket->readAll();
    if (got.isEmpty()) return {};
    qCDebug(lcSockets) << "from" << PeerName(socket) << got;
    const std::string bytes = got.toStdString();
    if (ArrivalWatch* w = ArrivalWatch::Of(socket)) return w->Split(bytes);
    return {{bytes, ArrivalMs()}};
}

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
    std::string all;
    for (const TArrival& a : ReceiveArrivals(socket))
        all += a.bytes;
    return all;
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
        new ArrivalWatch(peer);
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
        delete ArrivalWatch::Of(socket_);
        new ArrivalWatch(socket_);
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
    delete ArrivalWatch::Of(socket_);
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

std::vector<TArrival> TClientSocket::ReceiveArrivals() {
    return ::ReceiveArrivals(socket_);
}
