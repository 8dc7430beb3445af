// Two sides of a LAN game in one process over 127.0.0.1: each side has its
// own game state, swapped in around every socket event of its session, and
// plays through the same engine calls the window makes.
#include <gtest/gtest.h>

#include "LanSides.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <iostream>
#include <memory>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using LanTest::Mirrored;
using LanTest::Side;

class LanSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        Core.NetworkGame = true;
        Core.FlyCardsOn = false;
        server.ListenAddress = QStringLiteral("127.0.0.1");
        server.Port = 0;
        ASSERT_TRUE(server.Open()) << server.ErrorText().toStdString();
        host.session = std::make_unique<LanSession>(&server, nullptr, host, 32);
        guest.session = std::make_unique<LanSession>(nullptr, &client, guest, 32);
    }
    void TearDown() override {
        client.Close();
        server.Close();
        SetTableEvents(nullptr);
    }

    // Runs the event loop until `done` or a few seconds have passed.
    template <class F> bool Until(F done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // Handshake, the host's Ok, and the first deal laid out on both sides.
    void StartGame() {
        client.Address = "127.0.0.1";
        client.Port = server.ListeningPort();
        ASSERT_TRUE(client.Open());
        ASSERT_TRUE(Until([&] { return host.accepted && guest.answered; }));
        EXPECT_EQ(host.game.PlayerNames[1], "Guest" + std::string(14, ' '));
        EXPECT_EQ(guest.game.PlayerNames[1], "Hostess" + std::string(12, ' '));
        // The client sits at the table waiting; the host's player says Ok.
        guest.Around([] { EXPECT_EQ(StartRound(0), StartRoundResult::AwaitingDeal); });
        host.Around([] {
            Game.StartConfirmed = true;
            Rng::Seed(11);
            EXPECT_EQ(StartRound(0), StartRoundResult::TableOpened);
        });
        ASSERT_TRUE(Until([&] { return guest.game.TableActive; }));
        for (int s = 1; s <= 6; ++s) {
            EXPECT_EQ(guest.game.Hands[2][s], host.game.Hands[1][s]);
            EXPECT_EQ(guest.game.Hands[1][s], host.game.Hands[2][s]);
        }
        EXPECT_EQ(guest.game.RoundStarter, 3 - host.game.RoundStarter);
    }

    void PlayWithLinesBeforeEveryPress(bool partChats) {
        const std::vector<std::string> lines = {"Bravo", "ciao", "Hallo", "no"};
        StartGame();
        ASSERT_FALSE(HasFatalFailure());
        for (Side* side : {&host, &guest}) {
            side->chatBeforePress = lines;
            side->partChats = partChats;
        }
        const bool finished = Until(
            [&] {
                host.Act(rnd) || guest.Act(rnd);
                return host.game.GameSummedUp && guest.game.GameSummedUp;
            },
            60000);
        ASSERT_TRUE(finished) << "host phase " << int(host.game.Phase) << ", client phase "
                              << int(guest.game.Phase);
        EXPECT_EQ(Mirrored(host.played), guest.played);
        EXPECT_EQ(host.game.MatchPoints[1], guest.game.MatchPoints[2]);
        EXPECT_EQ(host.game.MatchPoints[2], guest.game.MatchPoints[1]);
        EXPECT_EQ(host.game.GameResult, -guest.game.GameResult);
        ASSERT_GT(host.pressChats + guest.pressChats, 4u);
        if (partChats) return;
        // Our lines keep the blank that keeps their "o" a letter: no step was
        // read from one. (Two lines typed within the quiet time show as one.)
        for (const auto* side : {&host, &guest})
            for (const std::string& line : side->chats)
                EXPECT_EQ(line.back(), ' ') << line;
    }

    TServerSocket server;
    TClientSocket client;
    Side host{1}, guest{2};
    std::mt19937 rnd{5};
};

} // namespace

TEST_F(LanSessionTest, HostAndClientPlayAWholeGameAndAgree) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    int steps = 0;
    const bool finished = Until([&] {
        host.Act(rnd) || guest.Act(rnd);
        ++steps;
        return host.game.GameSummedUp && guest.game.GameSummedUp;
    });
    ASSERT_TRUE(finished) << "stuck after " << steps << " steps, host phase "
                          << int(host.game.Phase) << ", client phase " << int(guest.game.Phase);
    EXPECT_FALSE(host.played.empty());
    EXPECT_EQ(Mirrored(host.played), guest.played) << "both sides saw the same tricks";
    EXPECT_EQ(host.game.MatchPoints[1], guest.game.MatchPoints[2]);
    EXPECT_EQ(host.game.MatchPoints[2], guest.game.MatchPoints[1]);
    EXPECT_EQ(host.game.GameResult, -guest.game.GameResult);
    EXPECT_NE(host.game.GameResult, 0);
    EXPECT_EQ(host.game.RoundNumber, guest.game.RoundNumber);
    EXPECT_GE(std::max(host.game.MatchPoints[1], host.game.MatchPoints[2]), host.game.TargetPoints);
    EXPECT_EQ(host.remoteOpenGate + guest.remoteOpenGate, 0) << "a message ran with the gate open";

    // A chat line crosses, and the game's end closes the sockets without a
    // message on either side.
    host.Around([&] { host.session->Send(Lan::BuildChat(QStringLiteral("gg"))); });
    ASSERT_TRUE(Until([&] { return !guest.chats.empty(); }));
    EXPECT_EQ(guest.chats, std::vector<std::string>{"2sgg"});
    server.Close();
    QCoreApplication::processEvents();
    Until([&] { return guest.left; });
    EXPECT_FALSE(guest.leftInProgress);
}

TEST_F(LanSessionTest, AClientLeavingMidRoundInterruptsTheHostsGame) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // A few tricks, then the client's program goes away.
    ASSERT_TRUE(Until([&] {
        host.Act(rnd) || guest.Act(rnd);
        return host.played.size() >= 6;
    }));
    client.Close();
    ASSERT_TRUE(Until([&] { return host.left; }));
    EXPECT_TRUE(host.leftInProgress);
    EXPECT_TRUE(host.leftText.startsWith(QStringLiteral("Client has interrupted game!")));
}

TEST_F(LanSessionTest, TheHostLeavingMidRoundInterruptsTheClientsGame) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    server.Close();
    ASSERT_TRUE(Until([&] { return guest.left; }));
    EXPECT_TRUE(guest.leftInProgress);
    EXPECT_TRUE(guest.leftText.startsWith(QStringLiteral("Server has interrupted game!")));
}

TEST_F(LanSessionTest, TheHostHoldsOneClientAndWaitsAgainWhenItLeavesBeforeOk) {
    client.Address = "127.0.0.1";
    client.Port = server.ListeningPort();
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(Until([&] { return host.accepted; }));

    // A second program connects and sends a handshake: it is closed at once
    // and nothing it says is heard.
    QTcpSocket intruder;
    intruder.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.ListeningPort()));
    intruder.write(QByteArray::fromStdString(Lan::BuildMove(C("Ah")) + "o"));
    EXPECT_TRUE(Until([&] { return intruder.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(host.game.ConnectStage, 2);
    EXPECT_FALSE(host.game.Button7Enabled);

    // The client goes before the host's Ok: back to waiting, nothing to send
    // the deal to.
    client.Close();
    ASSERT_TRUE(Until([&] { return host.game.ConnectStage == 1; }));
    EXPECT_FALSE(host.left);
    EXPECT_EQ(host.session->Peer(), nullptr);
    host.Around([&] { EXPECT_FALSE(host.session->Send("o")); });

    // Another client may now shake hands.
    host.accepted = false;
    guest.game.ConnectStage = 1;
    ASSERT_TRUE(client.Open());
    EXPECT_TRUE(Until([&] { return host.accepted; }));
}

TEST_F(LanSessionTest, AFailedConnectionIsReportedToTheWaitingClient) {
    // A port nobody listens on: the one just closed.
    const int port = server.ListeningPort();
    server.Close();
    client.Address = "127.0.0.1";
    client.Port = port;
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(Until([&] { return guest.game.ConnectFailed; }));
    EXPECT_FALSE(client.Active());
    EXPECT_FALSE(guest.left);
}

// A peer that glues its line to its step in one write ("s" + text + "o"),
// which no player's program that writes each message at its action sends.
// Where the "o" may be the line's own last letter, it is: the line shows as
// it came, no step is taken from it, nothing of it is left to become one
// later, and the table waits, both sides agreeing, until a step comes
// written apart. An "o" past the longest line is a step of its own.
struct GluedCase {
    int ourRole;
    std::string line;
    bool stepInWrite;
    friend void PrintTo(const GluedCase& c, std::ostream* os) {
        *os << "role " << c.ourRole << ", " << c.line.size() << " bytes";
    }
};

class LanGluedStepTest : public LanSessionTest, public ::testing::WithParamInterface<GluedCase> {};

TEST_P(LanGluedStepTest, ALineGluedToItsStepIsTheLineAndAStepOnlyPastTheLongestLine) {
    const GluedCase c = GetParam();
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    Side& ours = c.ourRole == 1 ? host : guest;
    Side& peer = c.ourRole == 1 ? guest : host;
    const LanFramer& framer =
        c.ourRole == 1 ? ours.session->HostFramer() : ours.session->ClientFramer();
    const std::string shown = std::to_string(c.ourRole) + c.line;
    peer.chatBeforeStep = {c.line};
    const auto play = [&](auto until) {
        return Until(
            [&] {
                host.Act(rnd) || guest.Act(rnd);
                return until();
            },
            40000);
    };
    const auto summedUp = [&] { return host.game.GameSummedUp && guest.game.GameSummedUp; };
    ASSERT_TRUE(play([&] { return !ours.chats.empty() || summedUp(); }));
    ASSERT_FALSE(ours.chats.empty()) << "the peer never stepped";
    if (!c.stepInWrite) {
        EXPECT_EQ(ours.chats, std::vector<std::string>{shown + "o"});
        ours.Around([&] {
            EXPECT_TRUE(RemoteStepDue());
            EXPECT_FALSE(Game.Button7Enabled);
        });
        EXPECT_EQ(framer.Pending(), 0u) << "a byte is left that could become a step";
        EXPECT_EQ(Mirrored(host.played), guest.played);
        // The peer's program went on as if it had stepped, and waits for our
        // side: a step written apart lets the game go on.
        peer.chatBeforeStep.clear();
        peer.Around([&] { peer.session->Send(Lan::YourStep); });
        ASSERT_TRUE(play([&] {
            bool stepped = false;
            ours.Around([&] { stepped = !RemoteStepDue(); });
            return stepped;
        }));
    }
    ASSERT_TRUE(play(summedUp)) << "host phase " << int(host.game.Phase) << ", client phase "
                                << int(guest.game.Phase);
    EXPECT_EQ(Mirrored(host.played), guest.played);
    EXPECT_EQ(host.game.MatchPoints[1], guest.game.MatchPoints[2]);
    EXPECT_EQ(host.game.GameResult, -guest.game.GameResult);
    if (!c.stepInWrite) return;
    // Each line shows as it was typed, without the step.
    EXPECT_EQ(ours.chats, std::vector<std::string>(peer.stepsGlued, shown));
}

INSTANTIATE_TEST_SUITE_P(GluingPeer, LanGluedStepTest,
                         // "ок" in the code page, glued to the step; a line of the longest form,
                         // itself ending in "o", glued to the step.
                         ::testing::Values(GluedCase{1, "s\xEE\xEA", false},
                                           GluedCase{2, "s\xEE\xEA", false},
                                           GluedCase{1, "sBravissimo, bro", true},
                                           GluedCase{2, "sBravissimo, bro", true}),
                         [](const ::testing::TestParamInfo<GluedCase>& param) {
                             return std::string(param.param.ourRole == 1 ? "Host" : "Client") +
                                    (param.param.stepInWrite ? "LongestLine" : "ShortLine");
                         });

// Both players type a line that ends in a Latin "o" before each press of the
// round button, so it comes alone while the other side waits for that
// press's "o". Our sender never ends a line in "o"; the bare line of a peer
// that knows no better is the line, its "o" written apart the step, and the
// game goes on.
TEST_F(LanSessionTest, ALineEndingInOBeforeEveryStepOfOurSenderLeavesTheGamePlaying) {
    PlayWithLinesBeforeEveryPress(false);
}

TEST_F(LanSessionTest, ABareLineEndingInOBeforeEveryStepLeavesTheGamePlaying) {
    PlayWithLinesBeforeEveryPress(true);
}

// A peer that sends as a player's program does: its line "s" + text in one
// write when its player types it, its "o" in another when the player
// presses the button, 0.3 to 30 s later. The line ends in "o" or "O" and
// comes right before the peer's step, at a trick's collect and at a round's
// end, while our table is busy with the flight of each own card (so that
// the peer's move and its line may wait in our buffer together). The whole
// game plays, every move is taken once and in turn, and every line shows
// whole.
struct GapCase {
    int collectGapMs;
    int roundEndGapMs;
    int ourRole;
    // Lines before that many steps at collects and as many at round ends.
    size_t lines;
    friend void PrintTo(const GapCase& c, std::ostream* os) {
        *os << c.collectGapMs << "/" << c.roundEndGapMs << " ms, role " << c.ourRole;
    }
};

class LanPeerGapTest : public LanSessionTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(LanPeerGapTest, ALineEndingInOBeforeTheStepIsTheLineAndTheStepComesApart) {
    const GapCase c = GetParam();
    // A game to 5 keeps the long pauses within a test's time.
    Core.GameToFivePoints = 1;
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    Side& ours = c.ourRole == 1 ? host : guest;
    Side& peer = c.ourRole == 1 ? guest : host;
    peer.chatBeforePress = {"Bravo", "ciao", "Bravo", "no", "BRAVO"};
    peer.partChats = true;
    peer.chatBeforeStepsOnly = true;
    peer.pressGapMs = c.collectGapMs;
    peer.roundEndGapMs = c.roundEndGapMs;
    peer.pressChatsAt = c.lines;
    ours.busyMs = 150;
    // Every own card flies, but in the games with the longest pauses only
    // the one that completes a trick: they have no time for more.
    ours.busyEveryCard = std::max(c.collectGapMs, c.roundEndGapMs) < 10000;
    // The peer's presses that send a step at a round's end (a host sends
    // one only where it lost the last trick, or won the game's).
    size_t roundEndSteps = 0;
    const bool finished = Until(
        [&] {
            peer.Around([&] {
                const bool roundEnd =
                    Game.Button7Enabled &&
                    (Game.Phase == Phases::RoundScored || Game.Phase == Phases::GameOver ||
                     (Game.Phase == Phases::TrickComplete && Game.HandCount[2] == 0));
                if (roundEnd && !peer.pressPending && peer.PressSendsStep()) ++roundEndSteps;
            });
            if (!(host.Act(rnd) || guest.Act(rnd))) QThread::msleep(1);
            return host.game.GameSummedUp && guest.game.GameSummedUp;
        },
        55000);
    // For the record of a run: whole games, moves sent twice, lines cut.
    size_t twice = 0, cut = 0;
    for (const Side* side : {&host, &guest}) {
        const auto own = std::count_if(side->played.begin(), side->played.end(),
                                       [](const std::string& p) { return p[0] == '2'; });
        twice += side->movesSent - std::min(side->movesSent, size_t(own));
    }
    for (size_t i = 0; i < ours.chats.size(); ++i)
        cut += ours.chats[i] != std::to_string(c.ourRole) + "s" +
                                    peer.chatBeforePress[i % peer.chatBeforePress.size()];
    const bool whole = finished && Mirrored(host.played) == guest.played;
    std::cout << "peer gaps " << c.collectGapMs << "/" << c.roundEndGapMs << " ms, ours "
              << (c.ourRole == 1 ? "host" : "client") << ": whole " << whole
              << ", moves sent twice " << twice << ", lines cut " << cut << ", at collects "
              << peer.atCollect << ", at round ends " << peer.atRoundEnd << "\n";
    ASSERT_TRUE(finished) << "host phase " << int(host.game.Phase) << ", client phase "
                          << int(guest.game.Phase);
    EXPECT_EQ(Mirrored(host.played), guest.played);
    EXPECT_EQ(host.game.MatchPoints[1], guest.game.MatchPoints[2]);
    EXPECT_EQ(host.game.GameResult, -guest.game.GameResult);
    EXPECT_EQ(twice, 0u) << "a move went out twice";
    // Every move sent was taken: none came out of turn.
    for (const Side* side : {&host, &guest}) {
        const auto theirs = std::count_if(side->played.begin(), side->played.end(),
                                          [](const std::string& p) { return p[0] == '1'; });
        EXPECT_EQ(size_t(theirs), (side == &host ? guest : host).movesSent);
    }
    EXPECT_GE(peer.atCollect, 1u);
    EXPECT_GE(peer.atRoundEnd, std::min<size_t>(1, roundEndSteps));
    EXPECT_EQ(ours.chats.size(), peer.pressChats);
    EXPECT_EQ(cut, 0u) << "a line showed cut";
}

INSTANTIATE_TEST_SUITE_P(PartPeer, LanPeerGapTest,
                         ::testing::Values(GapCase{300, 300, 1, 4}, GapCase{500, 500, 1, 4},
                                           GapCase{1000, 1000, 1, 4}, GapCase{2000, 2000, 1, 2},
                                           GapCase{3000, 3000, 1, 2}, GapCase{9000, 9000, 1, 1},
                                           GapCase{300, 30000, 1, 1}, GapCase{300, 300, 2, 4},
                                           GapCase{500, 500, 2, 4}, GapCase{1000, 1000, 2, 4},
                                           GapCase{2000, 2000, 2, 2}, GapCase{3000, 3000, 2, 2},
                                           GapCase{9000, 9000, 2, 1}, GapCase{30000, 300, 2, 1}),
                         [](const ::testing::TestParamInfo<GapCase>& param) {
                             const GapCase& c = param.param;
                             std::string name = std::string(c.ourRole == 1 ? "Host" : "Client") +
                                                "Gap" + std::to_string(c.collectGapMs) + "ms";
                             if (c.roundEndGapMs != c.collectGapMs)
                                 name += "RoundEnd" + std::to_string(c.roundEndGapMs) + "ms";
                             return name;
                         });

// The window's thread blocked as in a card's flight (no event loop) while
// the peer writes its line and, a while later, its "o": one read brings
// both, and the arrivals noted meanwhile keep them apart.
TEST_F(LanSessionTest, WritesApartStayApartWhileTheWindowIsBusy) {
    // The test reads the connection itself.
    host.session.reset();
    for (const int gapMs : {300, 1000}) {
        SCOPED_TRACE(gapMs);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(quint16(server.ListeningPort()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        ASSERT_TRUE(Until([&] { return !server.Connections().empty(); }));
        TCustomWinSocket* peer = server.Connections().back();
        qint64 sent[2] = {0, 0};
        std::thread writer([&] {
            sent[0] = ArrivalMs();
            EXPECT_EQ(::write(fd, "sBravo", 6), 6);
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
            sent[1] = ArrivalMs();
            EXPECT_EQ(::write(fd, "o", 1), 1);
        });
        // Busy past both writes.
        QThread::msleep(gapMs + 300);
        writer.join();
        std::vector<TArrival> got;
        ASSERT_TRUE(Until([&] {
            for (TArrival& a : ReceiveArrivals(peer))
                got.push_back(std::move(a));
            return got.size() >= 2;
        }));
        const qint64 readMs = ArrivalMs();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].bytes, "sBravo");
        EXPECT_EQ(got[1].bytes, "o");
        EXPECT_GE(got[1].ms - got[0].ms, gapMs / 2);
        // A measure, not a bound: how late each arrival was noted, against
        // how late the busy window's thread read it.
        const qint64 noted = std::max(got[0].ms - sent[0], got[1].ms - sent[1]);
        std::cout << "gap " << gapMs << " ms: noted within " << noted << " ms of the write, read "
                  << readMs - sent[0] << " ms after it\n";
        ::close(fd);
        server.Close();
        ASSERT_TRUE(server.Open());
    }
}
