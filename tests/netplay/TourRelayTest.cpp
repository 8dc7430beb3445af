// The relay client without a window: connecting, the frames it acts on, the
// move clock and its hand-overs, and the ends of a game.
#include <gtest/gtest.h>

#include <set>

#include "RelayRecorder.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "online/TourServer.h"

namespace {

std::string Frame(const std::string& text, int seat = 1) {
    return TourFrame20(text, seat);
}

class Relay : public testing::Test {
protected:
    void SetUp() override {
        Game = GameState{};
        Core = CoreState{};
        Core.FlyCardsOn = false;
        TourRelay = TourRelayState{};
        Tour = TourServerState{};
        Tour.TourTable = 3;
        Game.PlayerNames[1] = "Bob";
    }
    // Seated and connected, waiting for the first deal.
    void Connect(int seat) {
        Game.MySeat = uint8_t(seat);
        TourRelay.RelayState = 1;
        client.CSWrite(true);
    }
    void FirstDeal(int seat, std::vector<int> deck = DeckInOrder()) {
        Connect(seat);
        client.CSRead(DealFrame(deck));
        events.log.clear();
        events.sent.clear();
    }

    RelayRecorder events;
    TourRelayClient client{events};
};

} // namespace

TEST_F(Relay, ConnectingSendsTheSeatOnce) {
    Connect(2);
    EXPECT_EQ(events.sent, std::vector<std::string>{Frame("connect2", 2)});
    EXPECT_EQ(TourRelay.RelayState, 2);
    EXPECT_EQ(Game.GameNumber, 0);
    client.CSWrite(true);
    EXPECT_EQ(events.sent.size(), 1u);
}

TEST_F(Relay, DealsFillTheSeatsHandsAndTarget) {
    const struct {
        int seat, table;
        int ownFirst, opponentFirst, target, clockOwner;
    } cases[] = {
        {1, 5, 1, 7, 5, 2},
        {2, 6, 7, 1, 10, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        events = RelayRecorder{};
        Tour.TourTable = uint8_t(c.table);
        Tour.LobbyTable = 4;
        Tour.LobbySeat = 1;
        Game.MyTourClient.Kon = 11;
        Connect(c.seat);
        client.CSRead(DealFrame(DeckInOrder()));
        SCOPED_TRACE(c.seat);
        EXPECT_TRUE(Game.TournamentGame);
        EXPECT_EQ(Game.TargetPoints, c.target);
        EXPECT_EQ(Game.PlayerSlot, 8);
        // The hands are sorted when drawn: compare them as sets.
        const auto cards = [](const HandCards& hand) {
            std::set<TStr2> set;
            for (int s = 1; s <= 6; ++s)
                set.insert(hand[s]);
            return set;
        };
        const auto deck = [](int first) {
            std::set<TStr2> set;
            for (int k = first; k < first + 6; ++k)
                set.insert(Game.Deck[k]);
            return set;
        };
        EXPECT_EQ(cards(Game.Hands[2]), deck(c.ownFirst));
        EXPECT_EQ(cards(Game.Hands[1]), deck(c.opponentFirst));
        EXPECT_EQ(Game.Deck[32], Cards::CodeOfNumber(32));
        EXPECT_EQ(Tour.LobbyTable, 0);
        EXPECT_EQ(Tour.LobbySeat, 0);
        EXPECT_EQ(TourRelay.ClockOwner, c.clockOwner);
        EXPECT_EQ(TourRelay.ClockSeconds, 26);
        EXPECT_TRUE(TourRelay.ClockTimerOn);
        // The first deal starts a new game and closes the lobby.
        EXPECT_EQ(events.With("lobby closed").size(), 1u);
        EXPECT_EQ(events.With("round "), std::vector<std::string>{"round 0"});
        EXPECT_EQ(Game.GameNumber, 12);
        // Seat 1's player leads the first round.
        EXPECT_EQ(Game.RoundStarter, c.seat == 1 ? 2 : 1);

        // A later deal, once the round is over (and on seat 1 "Next Round"
        // was pressed), is the next round.
        events.log.clear();
        Game.Phase = 6;
        Game.Button7Enabled = false;
        client.CSRead(DealFrame(DeckInOrder()));
        EXPECT_TRUE(events.With("lobby closed").empty());
        EXPECT_EQ(events.With("round "), std::vector<std::string>{"round 1"});
    }
}

TEST_F(Relay, TheReadGoesOnAfterADealAndAPartialFrameWaits) {
    Connect(2);
    const std::string move = Frame("hhod" + Cards::CodeOfNumber(1), 1);
    client.CSRead(DealFrame(DeckInOrder()) + Frame("hsitkon2", 1) + move.substr(0, 9));
    EXPECT_EQ(Game.RoundState, 2); // the frame after the deal was acted on
    EXPECT_EQ(Game.HandCount[1], 6);
    EXPECT_EQ(client.PendingBytes(), 9u);
    client.CSRead(move.substr(9));
    EXPECT_EQ(Game.HandCount[1], 5);
    EXPECT_EQ(client.PendingBytes(), 0u);
}

TEST_F(Relay, ADamagedDealIsALostConnection) {
    FirstDeal(1);
    // "Next Round": a deal is due.
    Game.Phase = 6;
    Game.Button7Enabled = false;
    client.SendTourMessage20("bnext");
    std::string bad = DealFrame(DeckInOrder());
    bad[3] = bad[1];
    bad[4] = bad[2]; // the first card twice
    client.CSRead(bad + Frame("O", 2));
    EXPECT_TRUE(events.closed);
    EXPECT_EQ(events.With("attention "),
              std::vector<std::string>{"attention Lost connection with the server! | "});
    EXPECT_EQ(Game.Phase, 5);
    EXPECT_TRUE(Game.GameSummedUp);
    EXPECT_TRUE(Game.Button8Enabled);
    EXPECT_FALSE(Game.Button7Enabled); // the "O" behind it was dropped

    // In the lobby the watcher reports it.
    SetUp();
    events = RelayRecorder{};
    Connect(1);
    client.CSRead(bad);
    EXPECT_TRUE(Game.ConnectFailed);
    EXPECT_TRUE(events.closed);
    EXPECT_TRUE(events.With("attention ").empty());
}

TEST_F(Relay, MovesChatAndStepsOfTheOpponent) {
    FirstDeal(2); // seat 1 leads: the opponent plays first
    client.CSRead(Frame("hsitkon2", 1));
    EXPECT_EQ(TourRelay.ClockOwner, 1);
    // A card the opponent does not hold is no move.
    client.CSRead(Frame("hhod" + Cards::CodeOfNumber(20), 1));
    EXPECT_EQ(Game.Phase, 1);
    EXPECT_EQ(Game.HandCount[1], 6);
    client.CSRead(Frame("hhod" + Cards::CodeOfNumber(3), 1));
    EXPECT_EQ(Game.Phase, 2);
    EXPECT_EQ(Game.TableCard[1], Cards::CodeOfNumber(3));
    EXPECT_EQ(TourRelay.ClockOwner, 2);
    EXPECT_EQ(events.With("dial "), (std::vector<std::string>{"dial 2 -1", "dial 1 -1"}));

    // Chat: cut before the first "#", coloured by the sender's seat; a
    // seat byte other than 1 or 2 is no chat line.
    client.CSRead(Frame("shi#there", 1) + Frame("sme", 2) + Frame("sbad", 7));
    EXPECT_EQ(events.With("memo "), (std::vector<std::string>{"memo 1 shi", "memo 2 sme"}));
    EXPECT_EQ(events.With("sound WToMenK").size(), 2u);

    // A line with control bytes is the opponent's, and shows them replaced;
    // it says nothing about the relay.
    events.log.clear();
    client.CSRead(Frame(std::string("s\x01\x02hi\x1b"), 1));
    EXPECT_EQ(events.With("memo "), std::vector<std::string>{"memo 1 s??hi?"});
    EXPECT_FALSE(events.closed);

    client.SendChat("");
    client.SendChat("hello");
    EXPECT_EQ(events.sent.back(), Frame("shello", 2));
    EXPECT_EQ(events.With("memo ").back(), "memo 2 shello");
}

TEST_F(Relay, TheEndsOfTheGameComeBeforeTheirWindow) {
    const struct {
        std::string frame;
        std::string attention;
        std::string sound;
    } cases[] = {
        {"a", "attention Player Bob interrupted the game! | You won!", "sound WWrongs"},
        {"T", "attention Player Bob time is up! | You won!", "sound WKoGutX"},
    };
    for (const auto& c : cases) {
        SetUp();
        events = RelayRecorder{};
        FirstDeal(1);
        bool stateFirst = false;
        events.onAttention = [&] {
            stateFirst = TourRelay.RelayState == 10 && Game.GameSummedUp && Game.Phase == 5 &&
                         Game.Button8Enabled && !Game.Button7Enabled && !TourRelay.ClockTimerOn &&
                         events.closed;
        };
        client.CSRead(Frame(c.frame, 2));
        EXPECT_EQ(events.With("attention "), std::vector<std::string>{c.attention});
        EXPECT_EQ(events.With("sound "), std::vector<std::string>{c.sound});
        EXPECT_TRUE(stateFirst) << c.frame;
        // Once finished, neither "a" nor "T" acts again.
        events.log.clear();
        client.CSRead(Frame("a", 2) + Frame("T", 2));
        EXPECT_TRUE(events.log.empty()) << c.frame;
    }
}

TEST_F(Relay, TheRelaysOwnFramesActWhateverTheirFill) {
    // Only their first letter is known: a relay may fill them with zero
    // bytes or blanks rather than '#'.
    for (const char fill : {'\0', ' '}) {
        SetUp();
        events = RelayRecorder{};
        FirstDeal(2);
        client.CSRead("e" + std::string(19, fill));
        EXPECT_EQ(TourRelay.RelayState, 10) << int(fill);
        EXPECT_FALSE(events.closed) << int(fill);
        SetUp();
        events = RelayRecorder{};
        FirstDeal(1);
        client.CSRead("a" + std::string(19, fill));
        EXPECT_EQ(events.With("attention ").size(), size_t(1)) << int(fill);
    }
}

TEST_F(Relay, TheSumUpOnSeatOneReachesSeatTwo) {
    FirstDeal(2);
    client.CSRead(Frame("e", 1));
    EXPECT_TRUE(Game.Button7Enabled);
    EXPECT_EQ(TourRelay.RelayState, 10);
    EXPECT_FALSE(TourRelay.ClockTimerOn);
    EXPECT_EQ(events.With("chat "), std::vector<std::string>{"chat off"});
    EXPECT_EQ(events.With("dial "), (std::vector<std::string>{"dial 1 -1", "dial 2 -1"}));
}

TEST_F(Relay, TheOwnClockRunsOutAtTheTwentySixthTick) {
    FirstDeal(1); // the own clock runs
    for (int tick = 1; tick <= 25; ++tick)
        client.TimerTimerTimer();
    EXPECT_TRUE(events.sent.empty());
    std::vector<std::string> expected;
    for (int left = 25; left >= 1; --left) {
        expected.push_back("dial 2 " + std::to_string(left));
        expected.push_back(left > 7 ? "sound STimerA" : "sound STimerB");
    }
    EXPECT_EQ(events.log, expected);

    bool stateFirst = false;
    events.onAttention = [&] {
        stateFirst = TourRelay.RelayState == 10 && Game.Phase == 5 && events.closed &&
                     !TourRelay.ClockTimerOn && Game.GameSummedUp;
    };
    events.log.clear();
    client.TimerTimerTimer();
    EXPECT_EQ(events.sent, std::vector<std::string>{Frame("TOut", 1)});
    EXPECT_EQ(events.log.front(), "dial 2 0");
    EXPECT_EQ(events.With("attention "),
              std::vector<std::string>{"attention Your time is up! | You lose!"});
    EXPECT_TRUE(stateFirst);
    // The clock is off.
    events.log.clear();
    client.TimerTimerTimer();
    EXPECT_TRUE(events.log.empty());
}

TEST_F(Relay, TheOpponentsClockOnlyCountsDown) {
    FirstDeal(2); // the opponent's clock runs
    for (int tick = 1; tick <= 30; ++tick)
        client.TimerTimerTimer();
    EXPECT_TRUE(events.sent.empty());
    EXPECT_TRUE(events.With("sound ").empty());
    EXPECT_EQ(events.log.back(), "dial 1 0");
    // Outside a tournament game the clock does nothing.
    Game.TournamentGame = false;
    events.log.clear();
    client.TimerTimerTimer();
    EXPECT_TRUE(events.log.empty());
}

TEST_F(Relay, TheClockPassesToWhoeverMustActNext) {
    const struct {
        int seat, roundState, phase;
        const char* leader;
        int next;
    } cases[] = {
        {1, 1, 2, "me", 2},                     // seat 1 begins the round
        {2, 1, 1, "co", 1}, {1, 2, 1, "co", 1}, // the opponent plays
        {2, 2, 2, "me", 2}, {1, 2, 3, "co", 2}, // the trick's loser collects
        {2, 2, 3, "me", 1}, {1, 2, 4, "co", 1}, // seat 1 waits for the opponent's close
        {1, 2, 6, "me", 2},                     // next round and sum-up are seat 1's
        {2, 2, 6, "me", 1}, {2, 2, 5, "co", 1},
    };
    for (const auto& c : cases) {
        Game.MySeat = uint8_t(c.seat);
        Game.RoundState = uint8_t(c.roundState);
        Game.Phase = uint8_t(c.phase);
        Game.Leader = c.leader;
        EXPECT_EQ(PlayerToActNext(), c.next) << c.seat << " " << c.phase << " " << c.leader;
    }

    // The local player's card: the opponent must answer.
    FirstDeal(1);
    Game.RoundState = 2;
    Game.Phase = 2;
    Game.Leader = "me";
    TourRelay.ClockSeconds = 3;
    ASSERT_EQ(SubmitMove(2, 1, MoveSource::Mouse), MoveResult::Played);
    client.AfterLocalStep();
    EXPECT_EQ(TourRelay.ClockOwner, 1);
    EXPECT_EQ(TourRelay.ClockSeconds, 26);
    EXPECT_EQ(events.With("dial "), std::vector<std::string>{"dial 2 -1"});
}

TEST_F(Relay, AfterATiedRoundSeatOneLeadsOnBothSides) {
    for (const int seat : {1, 2}) {
        for (const bool tie : {true, false}) {
            SetUp();
            events = RelayRecorder{};
            FirstDeal(seat);
            // The round just scored: each side's engine names itself the
            // winner of a tie.
            Game.CountingTotals = tie ? Array1<int32_t, 2>{60, 60} : Array1<int32_t, 2>{70, 50};
            Game.RoundStarter = tie ? 2 : 1;
            Game.Phase = 6;
            Game.Button7Enabled = false; // seat 1 pressed "Next Round"
            client.CSRead(DealFrame(DeckInOrder()));
            const int seat1Player = seat == 1 ? 2 : 1;
            EXPECT_EQ(Game.RoundStarter, tie ? seat1Player : 1) << seat << tie;
            EXPECT_EQ(Game.Phase, Game.RoundStarter);
        }
    }
}

TEST_F(Relay, ALostConnectionEndsARunningGameOnly) {
    // At the menu (the lobby) only the chat entry goes off.
    Connect(1);
    events.log.clear();
    client.CSDisconnect();
    EXPECT_EQ(events.log, std::vector<std::string>{"chat off"});

    FirstDeal(1);
    client.CSError();
    EXPECT_TRUE(Game.ConnectFailed);
    EXPECT_EQ(events.With("attention "),
              std::vector<std::string>{"attention Lost connection with the server! | "});
    EXPECT_EQ(Game.Phase, 5);
    EXPECT_FALSE(TourRelay.ClockTimerOn);
    // The disconnect that follows is not reported again.
    events.log.clear();
    client.CSDisconnect();
    EXPECT_TRUE(events.With("attention ").empty());
}

TEST_F(Relay, BetweenNextRoundAndTheDealNoClockRunsAndADealThatNeverComesIsALostConnection) {
    enum Then { Nothing, OpponentLeaves, DamagedDeal, Dealt };
    for (const Then then : {Nothing, OpponentLeaves, DamagedDeal, Dealt}) {
        SCOPED_TRACE(int(then));
        SetUp();
        events = RelayRecorder{};
        FirstDeal(1);
        // The round is over; seat 1 presses "Next Round": the button goes
        // off and "bnext" goes out.
        Game.Phase = 6;
        Game.Button7Enabled = false;
        TourRelay.ClockSeconds = 3;
        client.SendTourMessage20("bnext");
        client.AfterLocalStep();
        ASSERT_EQ(events.sent, std::vector<std::string>{Frame("bnext", 1)});
        EXPECT_EQ(TourRelay.ClockOwner, 0);
        EXPECT_EQ(events.With("dial "), (std::vector<std::string>{"dial 1 -1", "dial 2 -1"}));
        // The own time does not run out while the relay owes the deal.
        events.log.clear();
        for (int t = 1; t < RelayDealWaitSeconds; ++t)
            client.TimerTimerTimer();
        EXPECT_TRUE(events.log.empty());
        EXPECT_EQ(events.sent.size(), 1u);
        switch (then) {
        case Nothing:
            client.TimerTimerTimer();
            break;
        case OpponentLeaves:
            // The opponent gave up on the deal first: it is no win here.
            client.CSRead(Frame("a", 0));
            break;
        case DamagedDeal:
            client.CSRead("b" + std::string(128, 'x'));
            break;
        case Dealt:
            client.CSRead(DealFrame(DeckInOrder()));
            EXPECT_EQ(Game.RoundNumber, 2);
            EXPECT_EQ(TourRelay.ClockOwner, 2);
            EXPECT_EQ(TourRelay.ClockSeconds, MoveClockSeconds);
            EXPECT_TRUE(events.With("attention ").empty());
            client.TimerTimerTimer();
            EXPECT_EQ(TourRelay.ClockSeconds, MoveClockSeconds - 1);
            continue;
        }
        EXPECT_EQ(events.With("attention "),
                  std::vector<std::string>{"attention Lost connection with the server! | "});
        EXPECT_TRUE(events.closed);
        EXPECT_EQ(Game.Phase, 5);
        EXPECT_EQ(events.sent.size(), 1u) << "no TOut";
    }
}
