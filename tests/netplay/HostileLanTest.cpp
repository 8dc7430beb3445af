// Hostile peers over 127.0.0.1 against our own LAN sessions: a link that
// mangles an honest game's stream, clients that flood, say nothing or come
// second, and hosts that do the same to our client.
#include <gtest/gtest.h>

#include "LanSides.h"
#include "engine/DealMessage.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>

using LanTest::Mirrored;
using LanTest::Side;

namespace {

// Real sockets and sessions run here in a single thread, so nothing moves unless the event loop is
// pumped: Until does that while it waits for a condition. Pair holds an honest host and guest,
// joined directly or through ManglingLink, which cuts the stream into messages and writes them on
// in another shape; other tests put a bare socket in place of one side. Engine calls for a side go
// through its Around, because the engine works on the global Game while each Side has a game of
// its own.
template <class F> bool Until(F done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met in the very last pass still counts. A
    // condition with side effects must therefore bear being called again after it was true.
    return done();
}

// Bytes that begin no message form: noise a framer steps over.
std::string Noise(std::mt19937& rnd, size_t n) {
    static const std::string pool = "xyzXYZ0123456789#!?%\x01\x7f\xff";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += pool[rnd() % pool.size()];
    return s;
}

// Unlike Noise, this may hit bytes that begin a message, so a framer can find forms in it by
// chance.
std::string RandomBytes(std::mt19937& rnd, size_t n) {
    std::string s(n, '\0');
    for (char& c : s)
        c = char(rnd() & 0xFF);
    return s;
}

// A socket that was never connected is in this state too, so callers must have called
// connectToHost first; that call leaves the state at once.
bool Gone(const QTcpSocket& s) {
    return s.state() == QAbstractSocket::UnconnectedState;
}

// An honest host and client, each with its own session.
struct Pair {
    Pair() {
        server.ListenAddress = QStringLiteral("127.0.0.1");
        // Port 0 lets the system pick a free port; the tests read it back with ListeningPort.
        server.Port = 0;
        EXPECT_TRUE(server.Open());
        host.session = std::make_unique<LanSession>(&server, nullptr, host, 32);
        guest.session = std::make_unique<LanSession>(nullptr, &client, guest, 32);
    }
    // The sockets close while both sessions still exist, and the table events are cleared before
    // the sides are destroyed.
    ~Pair() {
        client.Close();
        server.Close();
        SetTableEvents(nullptr);
    }
    // Open only starts the connection. Callers wait with Until for `accepted` on the host and
    // `answered` on the guest before they play.
    void Connect(int port) {
        client.Address = "127.0.0.1";
        client.Port = port;
        EXPECT_TRUE(client.Open());
    }
    void Chat(Side& side, const std::string& text) {
        side.Around([&] { side.session->Send(Lan::BuildChat(QString::fromStdString(text))); });
    }

    // The sockets are declared before the sides, so the sessions, which hold pointers to them, are
    // destroyed first.
    TServerSocket server;
    TClientSocket client;
    Side host{1}, guest{2};
};

class HostileLanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        Core.NetworkGame = true;
        Core.FlyCardsOn = false;
    }
    void TearDown() override { SetTableEvents(nullptr); }
    // A fixed seed, and a new fixture for each test, so each test draws from the same sequence in
    // every run.
    std::mt19937 rnd{5};
};

// ---- A link that mangles an honest game ----

enum class Mangle { SplitEveryByte, Merged, Noisy };

// Passes every message between an honest client and host, in writes of
// its own making: byte by byte, merged with others, or among noise and
// replays of moves already made (cards the sender no longer holds).
class ManglingLink {
public:
    // Serves one client: the link to the real host is opened only when that client arrives. The
    // handlers capture `this`, so the link must stay where it is while its sockets live.
    ManglingLink(Mangle how, int hostPort) : how_(how) {
        listener_.listen(QHostAddress::LocalHost);
        QObject::connect(&listener_, &QTcpServer::newConnection, [this, hostPort] {
            down_ = listener_.nextPendingConnection();
            up_.connectToHost(QHostAddress::LocalHost, quint16(hostPort));
            QObject::connect(down_, &QTcpSocket::readyRead, [this] { Read(toHost_, *down_, up_); });
            QObject::connect(&up_, &QTcpSocket::readyRead,
                             [this] { Read(toClient_, up_, *down_); });
        });
        pacer_.setInterval(0);
        QObject::connect(&pacer_, &QTimer::timeout, [this] { WriteOne(); });
    }
    int Port() const { return listener_.serverPort(); }
    // Chat lines the link added of its own.
    size_t AddedChats() const { return addedChats_; }

private:
    // The state of one way through the link. `lastMove` stays empty until a move has passed since
    // the last message that began with 'b'.
    struct Direction {
        LanFramer framer;
        std::string lastMove;
    };
    struct Write {
        QTcpSocket* to;
        std::string bytes;
    };

    // A read may end in the middle of a message; the framer keeps the rest for the next read, so
    // only whole messages reach Forward.
    void Read(Direction& d, QTcpSocket& from, QTcpSocket& to) {
        d.framer.Append(from.readAll().toStdString());
        std::string m;
        // The honest sender writes each message whole: a held chat is whole.
        while (d.framer.Next(m) || d.framer.TakeHeld(m))
            Forward(d, m, to);
    }

    void Forward(Direction& d, const std::string& m, QTcpSocket& to) {
        const bool chat = m[0] == 's';
        // After a new deal the sender may hold an old card again, and replaying it would be a real
        // move. Both directions forget theirs, as the comma puts both clears under the one
        // condition.
        if (m[0] == 'b') toHost_.lastMove.clear(), toClient_.lastMove.clear();
        switch (how_) {
        case Mangle::SplitEveryByte:
            for (char c : m)
                Queue(to, std::string(1, c));
            break;
        case Mangle::Merged:
            // A chat runs to the next known form: one of its own goes after
            // every message but a chat.
            Queue(to, "abort" + m + (chat ? "" : "s~"));
            if (!chat) ++addedChats_;
            break;
        case Mangle::Noisy: {
            // From 1 to 12 bytes of noise go before the message.
            std::string bytes = Noise(rnd_, 1 + rnd_() % 12) + m;
            // A chat has no length and runs to the next known form. Without this ending, the noise
            // before the next message would be taken as part of the line.
            if (chat) bytes += "abort";
            // The replay follows the new move: after move A, move B goes out as noise, B, A. The
            // first move has nothing to replay.
            if (m.rfind("hhod", 0) == 0) {
                bytes += d.lastMove;
                d.lastMove = m;
            }
            Queue(to, bytes);
            break;
        }
        }
    }

    // Both directions share one queue, which keeps the order in which messages were read. The
    // timer is started only when idle and stops itself once the queue is empty.
    void Queue(QTcpSocket& to, std::string bytes) {
        writes_.push_back({&to, std::move(bytes)});
        if (!pacer_.isActive()) pacer_.start();
    }
    // One write an event-loop turn, so that the other side reads them apart.
    void WriteOne() {
        if (writes_.empty()) return pacer_.stop();
        Write w = std::move(writes_.front());
        writes_.pop_front();
        w.to->write(w.bytes.data(), qint64(w.bytes.size()));
        // Pushes the bytes out now, so that they do not wait in the socket's buffer and join the
        // next write.
        w.to->flush();
    }

    Mangle how_;
    QTcpServer listener_;
    QTcpSocket* down_ = nullptr;
    QTcpSocket up_;
    Direction toHost_, toClient_;
    std::deque<Write> writes_;
    QTimer pacer_;
    std::mt19937 rnd_{3};
    size_t addedChats_ = 0;
};

} // namespace

TEST_F(HostileLanTest, AnHonestGameThroughAManglingLinkPlaysOnAndAgrees) {
    const struct {
        Mangle how;
        const char* name;
    } cases[] = {
        {Mangle::SplitEveryByte, "split at every byte"},
        {Mangle::Merged, "merged"},
        {Mangle::Noisy, "noise and replayed moves"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        ManglingLink link(c.how, p.server.ListeningPort());
        p.Connect(link.Port());
        ASSERT_TRUE(Until([&] { return p.host.accepted && p.guest.answered; }));
        // The guest starts first and waits at its table; its TableActive turns true only after the
        // host's deal has come through the link.
        p.guest.Around([] { StartRound(0); });
        p.host.Around([] {
            Game.StartConfirmed = true;
            Rng::Seed(11);
            StartRound(0);
        });
        ASSERT_TRUE(Until([&] { return p.guest.game.TableActive; }));

        // A second client while the game runs is closed; it changes nothing.
        QTcpSocket intruder;
        intruder.connectToHost(QHostAddress::LocalHost, quint16(p.server.ListeningPort()));
        // Written before the connection is up: Qt keeps the bytes and sends them once connected.
        intruder.write(QByteArray::fromStdString(Lan::BuildHandshake(32, "Intruder") + "o"));
        EXPECT_TRUE(Until([&] { return Gone(intruder); }));

        std::vector<std::string> hostSaid, guestSaid;
        // The lines a side heard, without the link's own.
        auto own = [](const std::vector<std::string>& chats, char key) {
            // A heard line is stored as the speaker's digit, 's' and the text: "2shi0" gives
            // "hi0", while "2s~" is the link's own and is dropped.
            std::vector<std::string> r;
            for (const auto& m : chats)
                if (m != std::string(1, key) + "s~") r.push_back(m.substr(2));
            return r;
        };
        bool reached = false;
        const bool finished = Until(
            [&] {
                // Until calls this again after it succeeded; the flag keeps that call from playing
                // on.
                if (reached) return true;
                // The guest is tried only when the host had nothing to do, so at most one side
                // acts in a pass.
                p.host.Act(rnd) || p.guest.Act(rnd);
                // Now and then a line each way; a player types it apart from a
                // move (a line has no length: what comes on its heels within the
                // quiet time is taken as its tail).
                if (hostSaid.size() < 2 && p.host.played.size() >= 3 * (hostSaid.size() + 1)) {
                    hostSaid.push_back("hi" + std::to_string(hostSaid.size()));
                    p.Chat(p.host, hostSaid.back());
                    guestSaid.push_back("yo" + std::to_string(guestSaid.size()));
                    p.Chat(p.guest, guestSaid.back());
                    // The result is not checked here: a lost line shows in the comparisons after
                    // the game.
                    Until([&] {
                        return own(p.guest.chats, '2').size() == hostSaid.size() &&
                               own(p.host.chats, '1').size() == guestSaid.size();
                    });
                }
                // The whole game, to both sides' sum-up.
                reached = p.host.game.GameSummedUp && p.guest.game.GameSummedUp &&
                          p.guest.played.size() == p.host.played.size();
                return reached;
            },
            60000);
        ASSERT_TRUE(finished) << "host phase " << int(p.host.game.Phase) << ", client phase "
                              << int(p.guest.game.Phase);
        EXPECT_EQ(Mirrored(p.host.played), p.guest.played);
        for (int s = 1; s <= 6; ++s) {
            // Each side numbers the players from its own seat, so the host's hand 1 is the guest's
            // hand 2, and the points cross over in the same way.
            EXPECT_EQ(p.host.game.Hands[1][s], p.guest.game.Hands[2][s]);
            EXPECT_EQ(p.host.game.Hands[2][s], p.guest.game.Hands[1][s]);
        }
        EXPECT_EQ(p.host.game.MatchPoints[1], p.guest.game.MatchPoints[2]);
        EXPECT_EQ(p.host.game.MatchPoints[2], p.guest.game.MatchPoints[1]);
        EXPECT_EQ(p.host.game.RoundNumber, p.guest.game.RoundNumber);

        // Every line came whole (the link's own ones aside).
        ASSERT_TRUE(Until([&] {
            // The last chat may still be held back for its quiet time when the game ends, so the
            // count includes the link's lines before the lists are compared.
            return p.guest.chats.size() + p.host.chats.size() >=
                   hostSaid.size() + guestSaid.size() + link.AddedChats();
        }));
        EXPECT_EQ(own(p.guest.chats, '2'), hostSaid);
        EXPECT_EQ(own(p.host.chats, '1'), guestSaid);
        EXPECT_FALSE(p.host.left || p.guest.left);
    }
}

TEST_F(HostileLanTest, TheHostDropsAClientThatFloodsOrNeverShakesHands) {
    const struct {
        const char* name;
        bool shakesHands;
        std::function<std::string(std::mt19937&)> sends;
    } cases[] = {
        {"says nothing", false, [](std::mt19937&) { return std::string(); }},
        {"random bytes", false, [](std::mt19937& r) { return RandomBytes(r, 3000); }},
        {"an oversized message", true,
         [](std::mt19937&) { return "s" + std::string(64 * 1024, 'x'); }},
        {"a flood of steps", true, [](std::mt19937&) { return std::string(4 << 20, 'o'); }},
        {"a flood of noise", true, [](std::mt19937& r) { return Noise(r, 2 << 20); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        // Shortened so that the silent client is dropped well within the wait of Until.
        p.host.session->Limits().HandshakeTimeoutMs = 300;
        QTcpSocket hostile;
        hostile.connectToHost(QHostAddress::LocalHost, quint16(p.server.ListeningPort()));
        if (c.shakesHands) {
            hostile.write(QByteArray::fromStdString(Lan::BuildHandshake(32, "Hostile")));
            ASSERT_TRUE(Until([&] { return p.host.accepted; }));
        }
        const std::string bytes = c.sends(rnd);
        // The host may hang up before all of this is sent; the test only needs the connection to
        // end.
        hostile.write(bytes.data(), qint64(bytes.size()));
        ASSERT_TRUE(Until([&] { return Gone(hostile); }));
        // What is still buffered stays within the framer's cap, however much was sent.
        EXPECT_LE(p.host.session->HostFramer().Pending(), p.host.session->HostFramer().Cap());
        EXPECT_EQ(p.host.game.ConnectStage, 1) << "waiting for a client again";
        EXPECT_FALSE(p.host.left);
        // Applies only to the cases without a handshake; the others may have been heard before
        // they were dropped.
        EXPECT_TRUE(c.shakesHands || p.host.chats.empty()) << "nothing heard before a handshake";

        // The seat is free: a real player joins.
        p.host.accepted = false;
        // `accepted` was cleared just before, as the hostile handshake may have set it and the
        // wait below would then pass at once.
        p.Connect(p.server.ListeningPort());
        EXPECT_TRUE(Until([&] { return p.host.accepted && p.guest.answered; }));
    }
}

TEST_F(HostileLanTest, ASecondClientWhileTheFirstShakesHandsIsClosed) {
    Pair p;
    QTcpSocket first, second;
    first.connectToHost(QHostAddress::LocalHost, quint16(p.server.ListeningPort()));
    ASSERT_TRUE(first.waitForConnected(5000));
    // The session must have taken the first socket before the second connects, or the second might
    // get the seat.
    ASSERT_TRUE(Until([&] { return p.host.session->Peer() != nullptr; }));
    second.connectToHost(QHostAddress::LocalHost, quint16(p.server.ListeningPort()));
    second.write(QByteArray::fromStdString(Lan::BuildHandshake(32, "Second")));
    ASSERT_TRUE(Until([&] { return Gone(second); }));
    EXPECT_FALSE(p.host.accepted);
    first.write(QByteArray::fromStdString(Lan::BuildHandshake(32, "First")));
    ASSERT_TRUE(Until([&] { return p.host.accepted; }));
    // The name arrives padded with spaces to 19 characters: 5 letters and 14 spaces.
    EXPECT_EQ(p.host.game.PlayerNames[1], "First" + std::string(14, ' '));
    EXPECT_EQ(first.state(), QAbstractSocket::ConnectedState);
}

TEST_F(HostileLanTest, TheClientSurvivesAHostileHost) {
    // A real deal of a seeded shuffle, in the host's numbering.
    GameState saved = Game;
    Rng::Seed(7);
    ShuffleDeck();
    Game.RoundStarter = 1;
    Game.TargetPoints = 5;
    const std::string deal = BuildDealMessage();
    const auto deck = Game.Deck;
    // The global game is put back, so the deal reaches the client through the message alone;
    // `deck` is a copy for the later comparison.
    Game = saved;
    const std::string answer = Lan::BuildHandshakeAnswer("Hostile");

    // Plays: the deal is taken and the connection kept. ConnectFails: the flood came before an
    // answer, so no game was ever joined. Interrupted: the client was seated and has to leave.
    enum Expect { Plays, ConnectFails, Interrupted };
    const struct {
        const char* name;
        std::function<std::vector<std::string>(std::mt19937&)> sends;
        Expect expect;
    } cases[] = {
        {"noise, then the answer and a deal split at every byte, and moves it may not make",
         [&](std::mt19937& r) {
             // A step before the answer is nobody's.
             std::vector<std::string> w{Noise(r, 40), "o"};
             for (char ch : answer + deal)
                 w.push_back(std::string(1, ch));
             // The client's own card, and the host's before the round began.
             w.push_back(Lan::BuildMove(deck[1]) + Lan::BuildMove(deck[7]));
             return w;
         },
         Plays},
        {"floods before answering",
         [](std::mt19937& r) { return std::vector<std::string>{Noise(r, 1 << 20)}; }, ConnectFails},
        {"answers, then floods",
         [&](std::mt19937&) {
             return std::vector<std::string>{answer, std::string(2 << 20, 'o')};
         },
         Interrupted},
        {"answers, then sends an oversized message",
         [&](std::mt19937&) {
             return std::vector<std::string>{answer, "b" + std::string(64 * 1024, '1')};
         },
         Interrupted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        // The pair's own host is not used here; a plain QTcpServer takes its place and sends what
        // the case says.
        p.server.Close();
        QTcpServer hostile;
        ASSERT_TRUE(hostile.listen(QHostAddress::LocalHost));
        p.Connect(hostile.serverPort());
        ASSERT_TRUE(Until([&] { return hostile.hasPendingConnections(); }));
        QTcpSocket* peer = hostile.nextPendingConnection();
        // The whole handshake is awaited and thrown away before the first hostile byte goes out.
        ASSERT_TRUE(Until([&] { return peer->bytesAvailable() >= qint64(Lan::HandshakeSize); }));
        peer->readAll();
        bool seated = false;
        for (const std::string& w : c.sends(rnd)) {
            peer->write(w.data(), qint64(w.size()));
            peer->flush();
            // Lets the client read between writes, so that it can answer and be seated before the
            // deal's bytes follow.
            QCoreApplication::processEvents();
            // The client sits at the table once the host has answered.
            if (p.guest.answered && !seated) {
                seated = true;
                p.guest.Around([] { StartRound(0); });
            }
        }
        EXPECT_LE(p.guest.session->ClientFramer().Pending(), p.guest.session->ClientFramer().Cap());
        switch (c.expect) {
        case Plays:
            ASSERT_TRUE(Until([&] { return p.guest.game.TableActive; }));
            // The hands as dealt (the table may order them).
            for (int player : {1, 2}) {
                std::vector<std::string> held, dealt;
                for (int s = 1; s <= 6; ++s) {
                    held.push_back(p.guest.game.Hands[player][s]);
                    // Seen from the client, player 1 is the host: slot 1 is deck[7] for player 1
                    // and deck[1] for player 2. Both lists are sorted because only the set of
                    // cards matters.
                    dealt.push_back(deck[s + (player == 1 ? 6 : 0)]);
                }
                std::sort(held.begin(), held.end());
                std::sort(dealt.begin(), dealt.end());
                EXPECT_EQ(held, dealt) << "player " << player;
            }
            // Gives the last moves time to arrive, since the checks below expect that nothing
            // happened and would otherwise pass too early.
            Until([&] { return peer->bytesToWrite() == 0; }, 200);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            EXPECT_TRUE(p.guest.played.empty());
            // The host's hand is still full: its early move took no card from it.
            EXPECT_EQ(p.guest.game.HandCount[1], 6);
            EXPECT_FALSE(Gone(*peer)) << "an honest-looking host is kept";
            break;
        case ConnectFails:
            ASSERT_TRUE(Until([&] { return p.guest.game.ConnectFailed; }));
            EXPECT_FALSE(p.client.Active());
            // A failed connection is reported through ConnectFailed and not as a player leaving.
            EXPECT_FALSE(p.guest.left);
            EXPECT_TRUE(Until([&] { return Gone(*peer); }));
            break;
        case Interrupted:
            ASSERT_TRUE(Until([&] { return p.guest.left; }));
            EXPECT_TRUE(p.guest.leftInProgress);
            EXPECT_TRUE(
                p.guest.leftText.startsWith(QStringLiteral("Server has interrupted game!")));
            EXPECT_TRUE(Until([&] { return Gone(*peer); }));
            break;
        }
    }
}
