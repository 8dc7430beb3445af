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

#include "RelaySide.h"
#include "core/CoreState.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "engine/TableEvents.h"
#include "fakes/FakeRelay.h"
#include "netplay/RelaySocket.h"
#include "online/TourServer.h"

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
