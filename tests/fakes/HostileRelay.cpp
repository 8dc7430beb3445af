/*
 * Sends scripted bytes and then a flood to a single client, driven by Qt signals on one thread.
 * The client's first 20 bytes start the script, a timer spaces its pieces, and the socket's
 * bytesWritten signal keeps refilling the flood. Script and Flood only store what to send, so they
 * belong before the client's first bytes.
 */
#include "fakes/HostileRelay.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

HostileRelay::HostileRelay() : server_(new QTcpServer(this)), timer_(new QTimer(this)) {
    server_->listen(QHostAddress::LocalHost, 0);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { WriteNext(); });
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_->nextPendingConnection()) {
            // The pointer stays set after a disconnect, so a later client is refused too.
            if (client_) {
                s->abort(); // one client a relay
                s->deleteLater();
                continue;
            }
            client_ = s;
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                received_ += s->readAll().toStdString();
                // Counts bytes over all reads: 12 and then 8 start the script at the second read,
                // and only once.
                if (!started_ && received_.size() >= 20) {
                    started_ = true;
                    WriteNext();
                }
            });
            connect(s, &QTcpSocket::bytesWritten, this, [this] { FloodMore(); });
            connect(s, &QTcpSocket::disconnected, this, [this] { gone_ = true; });
        }
    });
}

HostileRelay::~HostileRelay() {
    if (client_) {
        // Without this, abort would signal the disconnect back into the relay while it is being
        // destroyed.
        client_->disconnect(this);
        client_->abort();
    }
}

int HostileRelay::Port() const {
    return server_->serverPort();
}

void HostileRelay::Script(std::vector<std::string> pieces, int gapMs) {
    pieces_ = std::move(pieces);
    next_ = 0;
    gapMs_ = gapMs;
}

void HostileRelay::Flood(std::string pattern, size_t bytes) {
    pattern_ = std::move(pattern);
    floodBytes_ = bytes;
}

void HostileRelay::WriteNext() {
    if (!client_ || client_->state() != QAbstractSocket::ConnectedState) return;
    while (next_ < pieces_.size()) {
        const std::string& piece = pieces_[next_++];
        client_->write(piece.data(), qint64(piece.size()));
        if (gapMs_ > 0) {
            client_->flush();
            // After the last piece the timer runs once more; WriteNext then finds nothing left and
            // goes on to the flood.
            timer_->start(gapMs_);
            return;
        }
    }
    FloodMore();
}

void HostileRelay::FloodMore() {
    // An empty pattern must stop here, or the chunk loop below would never grow and never end.
    if (!ScriptDone() || flooded_ >= floodBytes_ || pattern_.empty() || !client_ ||
        client_->state() != QAbstractSocket::ConnectedState)
        return;
    // A few chunks at a time: the flood is the client's to read, not ours to
    // keep in memory.
    while (flooded_ < floodBytes_ && client_->bytesToWrite() < 256 * 1024) {
        std::string chunk;
        while (chunk.size() < 64 * 1024)
            chunk += pattern_;
        // Chunks hold whole patterns, so the repetition has no seam; only the last is cut. A
        // 3-byte pattern gives 65538 bytes, and a flood of 100000 ends with 34462.
        chunk.resize(std::min(chunk.size(), floodBytes_ - flooded_));
        client_->write(chunk.data(), qint64(chunk.size()));
        flooded_ += chunk.size();
    }
}

void HostileRelay::Write(const std::string& bytes) {
    if (client_ && client_->state() == QAbstractSocket::ConnectedState)
        client_->write(bytes.data(), qint64(bytes.size()));
}
