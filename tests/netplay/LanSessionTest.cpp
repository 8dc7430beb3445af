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

TEST_F(LanSessionTest, AShortChatGluedToEveryStepLeavesTheGamePlaying) {
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // "ок" and "да" in the code page, each sent in one write with the "o"
    // behind it, at every moment the other side waits for that "o".
    const std::string ok = "s\xEE\xEA", yes = "s\xE4\xE0";
    // Nothing tells such a write from a line that ends in "o" but time: the
    // reader waits a while for a step written apart before it takes the
    // line's last letter as the step. A short wait keeps the game quick.
    for (Side* side : {&host, &guest})
        side->session->Limits().StepInLineMs = 20;
    host.chatBeforeStep = {ok, yes};
    guest.chatBeforeStep = {yes, ok};
    const bool finished = Until(
        [&] {
            host.Act(rnd) || guest.Act(rnd);
            return host.game.GameSummedUp && guest.game.GameSummedUp;
        },
        60000);
    ASSERT_TRUE(finished) << "host phase " << int(host.game.Phase) << ", client phase "
                          << int(guest.game.Phase);
    EXPECT_EQ(Mirrored(host.played), guest.played);
    EXPECT_EQ(host.game.GameResult, -guest.game.GameResult);
    ASSERT_GT(host.stepsGlued + guest.stepsGlued, 0u);
    // Each line shows as it was typed, without the step.
    EXPECT_EQ(guest.chats.size(), host.stepsGlued);
    EXPECT_EQ(host.chats.size(), guest.stepsGlued);
    for (const auto* side : {&host, &guest})
        for (const std::string& line : side->chats) {
            EXPECT_TRUE(line.substr(1) == ok || line.substr(1) == yes) << line;
        }
}

// Both players type a line that ends in a Latin "o" before each press of the
// round button, so it comes alone while the other side waits for that
// press's "o". Our sender never ends a line in "o"; the bare line of a peer
// that knows no better is read as line and step until its real "o" shows
// otherwise, and the game goes on.
TEST_F(LanSessionTest, ALineEndingInOBeforeEveryStepOfOurSenderLeavesTheGamePlaying) {
    PlayWithLinesBeforeEveryPress(false);
}

TEST_F(LanSessionTest, ABareLineEndingInOBeforeEveryStepLeavesTheGamePlaying) {
    PlayWithLinesBeforeEveryPress(true);
}

// A peer that sends as the protocol's own sender does: its line "s" + text
// in one write when its player types it, its "o" in another when the
// player presses the button, 0.3 to 3 s later; the line ends in "o" or "O",
// and comes at a trick's collect and at a round's end, while our table is
// busy with the flight of the card that completed the trick. The whole game plays, no move goes out
// twice, and every line shows whole.
struct GapCase {
    int gapMs;
    int ourRole;
};

class LanPeerGapTest : public LanSessionTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(LanPeerGapTest, ALineEndingInOBeforeTheStepIsTheLineAndTheStepComesApart) {
    const GapCase c = GetParam();
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    Side& ours = c.ourRole == 1 ? host : guest;
    Side& peer = c.ourRole == 1 ? guest : host;
    peer.chatBeforePress = {"Bravo", "BRAVO", "no"};
    peer.partChats = true;
    peer.pressGapMs = c.gapMs;
    peer.pressChatsAt = 2;
    ours.busyMs = 150;
    const bool finished = Until(
        [&] {
            // The line comes where our side waits for the peer's "o".
            ours.Around([&] { peer.chatNow = RemoteStepDue(); });
            host.Act(rnd) || guest.Act(rnd);
            return host.game.GameSummedUp && guest.game.GameSummedUp;
        },
        50000);
    // For the record of a run: whole games, moves sent twice, lines cut.
    size_t twice = 0, cut = 0;
    for (const Side* side : {&host, &guest}) {
        const auto own = std::count_if(side->played.begin(), side->played.end(),
                                       [](const std::string& p) { return p[0] == '2'; });
        twice += side->movesSent - std::min(side->movesSent, size_t(own));
    }
    for (size_t i = 0; i < ours.chats.size(); ++i)
        cut += ours.chats[i] != std::to_string(c.ourRole) + "s" + peer.chatBeforePress[i % 3];
    const bool whole = finished && Mirrored(host.played) == guest.played;
    std::cout << "peer gap " << c.gapMs << " ms, ours " << (c.ourRole == 1 ? "host" : "client")
              << ": whole " << whole << ", moves sent twice " << twice << ", lines cut " << cut
              << ", at collects " << peer.atCollect << ", at round ends " << peer.atRoundEnd
              << "\n";
    ASSERT_TRUE(finished) << "host phase " << int(host.game.Phase) << ", client phase "
                          << int(guest.game.Phase);
    EXPECT_EQ(Mirrored(host.played), guest.played);
    EXPECT_EQ(host.game.MatchPoints[1], guest.game.MatchPoints[2]);
    EXPECT_EQ(host.game.GameResult, -guest.game.GameResult);
    EXPECT_EQ(twice, 0u) << "a move went out twice";
    EXPECT_GE(peer.atCollect, 1u);
    EXPECT_GE(peer.atRoundEnd, 1u);
    EXPECT_EQ(ours.chats.size(), peer.pressChats);
    EXPECT_EQ(cut, 0u) << "a line showed cut";
}

INSTANTIATE_TEST_SUITE_P(PartPeer, LanPeerGapTest,
                         ::testing::Values(GapCase{300, 1}, GapCase{500, 1}, GapCase{1000, 1},
                                           GapCase{2000, 1}, GapCase{3000, 1}, GapCase{300, 2},
                                           GapCase{500, 2}, GapCase{1000, 2}, GapCase{2000, 2},
                                           GapCase{3000, 2}),
                         [](const ::testing::TestParamInfo<GapCase>& param) {
                             return std::string(param.param.ourRole == 1 ? "Host" : "Client") +
                                    "Gap" + std::to_string(param.param.gapMs) + "ms";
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
