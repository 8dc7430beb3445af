// Two relay clients of ours, each with its own game state, play a
// tournament game through the fake relay on 127.0.0.1 with a simple
// player on each side; then one side stays silent until its clock runs
// out. No window: the relay client, the socket binding and the round
// engine only.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <utility>

#include "core/CoreState.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "engine/TableEvents.h"
#include "fakes/FakeRelay.h"
#include "netplay/RelaySocket.h"
#include "online/TourServer.h"

namespace {

// One program at the table: its own copy of the program-wide state, swapped
// in around everything it does.
struct Side : public SocketRelayEvents, public TableEvents {
    explicit Side(int seat) : SocketRelayEvents(socket) {
        game.MySeat = uint8_t(seat);
        game.PlayerNames[1] = seat == 1 ? "Bob" : "Ann";
        game.MyTourClient.Nick = seat == 1 ? "Ann" : "Bob";
        tour.TourTable = 3; // a game to 5 points
        BindRelaySocket(socket, client);
        for (auto* f : {&socket.OnConnect, &socket.OnRead, &socket.OnDisconnect}) {
            auto inner = *f;
            *f = [this, inner] { Inside([&] { inner(); }); };
        }
        auto inner = socket.OnError;
        socket.OnError = [this, inner](const QString& e) { Inside([&] { inner(e); }); };
    }

    template <class F> void Inside(F&& f) {
        std::swap(Game, game);
        std::swap(TourRelay, relay);
        std::swap(Tour, tour);
        SetTableEvents(this);
        f();
        SetTableEvents(nullptr);
        std::swap(Game, game);
        std::swap(TourRelay, relay);
        std::swap(Tour, tour);
    }

    void ConnectTo(int port) {
        relay.RelayState = 1;
        menu = true;
        socket.Address = "127.0.0.1";
        socket.Port = port;
        ASSERT_TRUE(socket.Open());
    }

    // The player: presses the round button when it may, else plays its
    // first card that the rules allow.
    void Act() {
        Inside([this] {
            if (!Game.TournamentGame || (TourRelay.RelayState == 10 && !Game.Button7Enabled))
                return;
            if (Game.Button7Enabled) {
                PressRoundButton();
                client.AfterLocalStep();
                return;
            }
            if (!Game.TableActive || Game.RoundState != 2 || Game.Phase != 2) return;
            for (int s = 1; s <= 6; ++s) {
                if (!Cards::IsCard(Game.Hands[2][s])) continue;
                if (SubmitMove(2, s, MoveSource::Mouse) == MoveResult::Played) {
                    client.AfterLocalStep();
                    return;
                }
            }
        });
    }
    void Tick() {
        Inside([this] { client.TimerTimerTimer(); });
    }

    // ---- Relay events ----
    void ShowAttention(const QString& a, const QString& b) override {
        attention.push_back(a.toStdString() + " | " + b.toStdString());
    }
    void DrawMoveTimer(int p, int s) override {
        if (s >= 0) lastDial[p] = s;
    }
    bool MenuScreenShowing() override { return menu; }
    void LeaveMenuScreen() override { menu = false; }

    // ---- Table events ----
    void SendMessage(MessageChannel channel, const std::string& text) override {
        if (channel == MessageChannel::Relay) client.SendTourMessage20(text);
    }
    // A trick is decided: both cards by seat, and the winning seat.
    void DrawScoreboards() override {
        if (Game.Phase != 3 || !Cards::IsCard(Game.TableCard[1]) ||
            !Cards::IsCard(Game.TableCard[2]))
            return;
        const int me = Game.MySeat, other = 3 - me;
        const int winner = Game.Leader == "me" ? me : other;
        std::string cards[3];
        cards[me] = Game.TableCard[2];
        cards[other] = Game.TableCard[1];
        tricks.push_back(cards[1] + cards[2] + char('0' + winner));
    }

    GameState game;
    TourRelayState relay;
    TourServerState tour;
    TClientSocket socket;
    TourRelayClient client{static_cast<SocketRelayEvents&>(*this)};
    bool menu = true;
    std::vector<std::string> attention, tricks;
    int lastDial[3] = {-1, -1, -1};
};

// Runs the event loop, with `step` after each pass, until `done` or 20 s.
template <class Step, class Done> bool RunUntil(Step step, Done done) {
    QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        step();
    }
    return true;
}

} // namespace

TEST(RelayEndToEnd, TwoClientsPlayAGameThenSilenceRunsTheClockOut) {
    const CoreState savedCore = Core;
    Core.FlyCardsOn = false;
    Core.SoundOn = false;
    FakeRelay relay(7);
    Side seat1(1), seat2(2);
    seat1.ConnectTo(relay.Port());
    seat2.ConnectTo(relay.Port());

    const bool ended = RunUntil(
        [&] {
            seat1.Act();
            seat2.Act();
        },
        [&] { return seat1.game.GameSummedUp && seat2.game.GameSummedUp; });
    ASSERT_TRUE(ended) << "seat 1 phase " << int(seat1.game.Phase) << ", seat 2 phase "
                       << int(seat2.game.Phase);

    // Both saw the same tricks with the same winners, and agree on the result.
    EXPECT_FALSE(seat1.tricks.empty());
    EXPECT_EQ(seat1.tricks, seat2.tricks);
    EXPECT_EQ(seat1.game.MatchPoints[1], seat2.game.MatchPoints[2]);
    EXPECT_EQ(seat1.game.MatchPoints[2], seat2.game.MatchPoints[1]);
    EXPECT_TRUE(seat1.game.MatchPoints[1] >= 5 || seat1.game.MatchPoints[2] >= 5);
    EXPECT_EQ(seat1.game.GameResult, -seat2.game.GameResult);
    EXPECT_NE(seat1.game.GameResult, 0);
    // Seat 1 sent its result; seat 2 heard the sum-up; every round was dealt.
    const auto sent1 = relay.Received(1);
    ASSERT_FALSE(sent1.empty());
    EXPECT_EQ(sent1.back()[0], 'o');
    EXPECT_EQ(std::stoi(sent1.back().substr(1, 5)), seat1.game.GameResult);
    EXPECT_EQ(seat1.relay.RelayState, 10);
    EXPECT_EQ(seat2.relay.RelayState, 10);
    EXPECT_EQ(relay.DealsSent(), seat1.game.RoundNumber);
    EXPECT_EQ(seat1.game.RoundNumber, seat2.game.RoundNumber);
    EXPECT_TRUE(seat1.attention.empty());
    EXPECT_TRUE(seat2.attention.empty());

    // A new game; seat 1 (whose clock runs first) never moves.
    seat1.socket.Close();
    seat2.socket.Close();
    FakeRelay relay2(8);
    seat1.ConnectTo(relay2.Port());
    seat2.ConnectTo(relay2.Port());
    ASSERT_TRUE(RunUntil([] {},
                         [&] {
                             return relay2.DealsSent() == 1 && seat1.relay.ClockTimerOn &&
                                    seat2.relay.ClockTimerOn;
                         }));
    const bool outOfTime = RunUntil(
        [&] {
            seat2.Act();
            seat1.Tick();
            seat2.Tick();
        },
        [&] { return !seat2.attention.empty(); });
    ASSERT_TRUE(outOfTime);
    EXPECT_EQ(seat1.attention, std::vector<std::string>{"Your time is up! | You lose!"});
    EXPECT_EQ(seat2.attention, std::vector<std::string>{"Player Ann time is up! | You won!"});
    EXPECT_EQ(relay2.Received(1).back(), TourFrame20("TOut", 1));
    EXPECT_EQ(seat2.lastDial[1], 0); // seat 2 watched the opponent's clock run down
    EXPECT_EQ(seat2.game.Phase, 5);
    EXPECT_TRUE(seat2.game.Button8Enabled);
    EXPECT_FALSE(seat2.socket.Active());
    Core = savedCore;
}
