/*
 * Plays a relay for one two-seat table over local TCP. Accept wraps each socket in a Peer, Read
 * cuts its bytes into 20-byte frames, and Act seats the peer on its first frame and later forwards
 * or answers by the frame's opening letters. Deal sends both seats the same cards, and running_
 * decides whether a lost connection is reported to the other seat. Everything runs in Qt callbacks
 * on one thread, so there are no locks.
 */
#include "fakes/FakeRelay.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <numeric>
#include <random>

#include "engine/Cards.h"
#include "platform/Clock.h"

FakeRelay::FakeRelay(uint32_t seed) : server_(new QTcpServer(this)), seed_(seed) {
    // Port 0 lets the system choose a free port, which Port() then reports.
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::newConnection, this, [this] { Accept(); });
}

FakeRelay::~FakeRelay() {
    for (Peer* p : peers_) {
        // Disconnected first, because abort() can emit the signal that leads to Dropped, which
        // would erase from the list being walked.
        p->socket->disconnect(this);
        p->socket->abort();
        delete p;
    }
    // Only the records are freed: their sockets went to deleteLater, so these pointers may already
    // be dangling.
    for (Peer* p : dropped_)
        delete p;
}

int FakeRelay::Port() const {
    return server_->serverPort();
}

std::vector<std::string> FakeRelay::Received(int seat) const {
    return received_[seat == 1 ? 1 : 2];
}

void FakeRelay::Accept() {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        auto* peer = new Peer{s, 0, {}};
        peers_.push_back(peer);
        // The Peer is on the heap, so this reference holds when the vector grows.
        connect(s, &QTcpSocket::readyRead, this, [this, peer] { Read(*peer); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { Dropped(s); });
    }
}

FakeRelay::Peer* FakeRelay::SeatPeer(int seat) {
    for (Peer* p : peers_)
        if (p->seat == seat) return p;
    return nullptr;
}

void FakeRelay::Read(Peer& peer) {
    peer.buffer += peer.socket->readAll().toStdString();
    // TCP may split or join frames: 45 bytes give two frames and leave 5 waiting. The peer is
    // looked up again each round since Act can abort its socket, which moves it to dropped_.
    while (peer.buffer.size() >= 20 &&
           std::find(peers_.begin(), peers_.end(), &peer) != peers_.end()) {
        const std::string frame = peer.buffer.substr(0, 20);
        peer.buffer.erase(0, 20);
        Act(peer, frame);
    }
}

void FakeRelay::Dropped(QTcpSocket* socket) {
    const auto it = std::find_if(peers_.begin(), peers_.end(),
                                 [socket](Peer* p) { return p->socket == socket; });
    if (it == peers_.end()) return;
    Peer* gone = *it;
    peers_.erase(it);
    const int seat = gone->seat;
    // Kept until the end: a read of this peer may still be on the stack.
    gone->seat = 0;
    gone->buffer.clear();
    dropped_.push_back(gone);
    socket->disconnect(this);
    // Deferred because this may be running inside the socket's own signal.
    socket->deleteLater();
    // Cleared before sending, so a seat that said "disA" and then drops causes no second "a". 3 -
    // seat is the other seat.
    if (seat != 0 && running_) {
        running_ = false;
        SendFrom(3 - seat, "a");
    }
}

void FakeRelay::Act(Peer& from, const std::string& frame) {
    if (from.seat == 0) {
        // The first frame names the seat; anything else is no client of ours.
        const char digit = frame.size() > 7 ? frame[7] : '0';
        const int seat = digit == '1' ? 1 : digit == '2' ? 2 : 0;
        // The digit follows the seven letters of "connect". A seat already taken is refused like a
        // malformed greeting.
        if (frame.rfind("connect", 0) != 0 || seat == 0 || SeatPeer(seat)) {
            if (passStrangers_) {
                SendTo(1, frame);
                SendTo(2, frame);
                return;
            }
            from.socket->abort();
            return;
        }
        from.seat = seat;
        received_[seat].push_back(frame);
        // Also true when a seat that dropped is filled again, which brings a fresh deal.
        if (SeatPeer(1) && SeatPeer(2)) {
            running_ = true;
            Deal();
        }
        return;
    }
    const int seat = from.seat;
    received_[seat].push_back(frame);
    const auto starts = [&frame](const char* p) { return frame.rfind(p, 0) == 0; };
    // Frames that match no branch, such as "bnext" from seat 2, are recorded and go no further.
    if (starts("s") || starts("hhod") || starts("hsitkon2") || starts("O")) {
        SendTo(3 - seat, frame);
    } else if (starts("bnext") && seat == 1) {
        if (dealOnNext_) Deal();
    } else if (starts("o") && seat == 1) {
        running_ = false;
        SendFrom(2, "e");
    } else if (starts("TOut")) {
        running_ = false;
        SendFrom(3 - seat, "T");
    } else if (starts("disA")) {
        running_ = false;
        SendFrom(3 - seat, "a");
    }
}

void FakeRelay::SendTo(int seat, const std::string& bytes) {
    if (Peer* p = SeatPeer(seat)) p->socket->write(bytes.data(), qint64(bytes.size()));
}

// Pads to the 20-byte frame: "a" becomes "a", eighteen "#" and a closing "0". Text beyond 19
// characters would be cut.
void FakeRelay::SendFrom(int seat, const std::string& text) {
    std::string frame = text;
    frame.resize(19, '#');
    frame += '0';
    SendTo(seat, frame);
}

void FakeRelay::Deal() {
    std::vector<int> order(32);
    std::iota(order.begin(), order.end(), 1);
    // The deal count shifts the seed, so successive deals are seeded differently while the same
    // seed repeats the same series.
    std::mt19937 random(seed_ + uint32_t(deals_));
    Rng::Shuffle(order.begin(), order.end(), random);
    std::string codes, ranks, counting;
    for (const int n : order) {
        const std::string code = Cards::CodeOfNumber(n);
        codes += code;
        ranks += char('0' + Cards::RankOf(code));
        counting += char('0' + Cards::CountingOf(code));
    }
    // Codes, ranks and counting values are three runs in the same card order. The deal is sent as
    // it is, without padding to a frame.
    const std::string deal = "b" + codes + ranks + counting;
    ++deals_;
    dealTexts_.push_back(deal);
    SendTo(1, deal);
    SendTo(2, deal);
}
