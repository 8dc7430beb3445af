#pragma once
// A loopback fake of the tournament relay for one table, built from what
// the client relies on: each seat connects and says "connect" + its seat;
// once both seats are there both get the same deal, and a new one after
// seat 1's "bnext"; chat, moves, round starts and "O" pass unchanged to the
// other seat; seat 1's result gives seat 2 an "e", a "TOut" gives the other
// seat a "T", and a seat that leaves ("disA") or drops its connection in a
// running game gives the other seat an "a". Nothing else is sent. Runs on
// the test's own thread: the test runs the event loop.
#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

class FakeRelay : public QObject {
public:
    explicit FakeRelay(uint32_t seed = 1);
    ~FakeRelay() override;
    int Port() const;

    // Frames received from a seat (1 or 2), in order.
    std::vector<std::string> Received(int seat) const;
    int DealsSent() const { return deals_; }
    // A careless relay: a connection without a seat is kept, and whatever it
    // sends goes to both seats as it is.
    void PassStrangers(bool on) { passStrangers_ = on; }
    // A relay that never answers "bnext" with a deal.
    void DealOnNext(bool on) { dealOnNext_ = on; }
    // The deals sent, in order.
    const std::vector<std::string>& Deals() const { return dealTexts_; }

private:
    struct Peer {
        QTcpSocket* socket = nullptr;
        int seat = 0;
        std::string buffer;
    };
    void Accept();
    void Read(Peer& peer);
    void Dropped(QTcpSocket* socket);
    void Act(Peer& from, const std::string& frame);
    void SendTo(int seat, const std::string& bytes);
    void SendFrom(int seat, const std::string& text); // a frame of the relay's own
    void Deal();
    Peer* SeatPeer(int seat);

    QTcpServer* server_;
    std::vector<Peer*> peers_;
    std::vector<Peer*> dropped_;
    std::vector<std::string> received_[3];
    std::vector<std::string> dealTexts_;
    uint32_t seed_;
    int deals_ = 0;
    bool running_ = false;
    bool passStrangers_ = false;
    bool dealOnNext_ = true;
};
