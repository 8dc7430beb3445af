/*
 * Plays rounds through the checked entry points: SubmitMove and SubmitRemoteCard for cards,
 * PressRoundButton for the steps between tricks and rounds. Game.Phase carries the flow: 1 or 2
 * names the player to move, 3 is a complete trick, 4 a scored round, 5 a finished game and 6 a
 * round with another to follow. Tests either build a position with Running and SetHand or begin
 * with StartRound, then compare the global state and the recorder's log of sounds, draws and sent
 * messages.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TableRecorder.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "platform/Clock.h"

namespace {

class RoundRulesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    TableRecorder rec;

    // A running round with the given hands; `leader` is to play.
    void Running(int leader) {
        // Builds the position without StartRound, so Phase, Leader and FirstDrawer have to be made
        // to name the same player. The deck stays in base order, which fixes the card at each
        // index, and its two value tables are filled here because no shuffle does it. Hands are
        // left to SetHand.
        Game.TableActive = true;
        Game.RoundState = 2;
        Game.Phase = uint8_t(leader);
        Game.Leader = leader == 1 ? "co" : "me";
        Game.FirstDrawer = uint8_t(leader);
        Game.StockIndex = 13;
        Game.Deck = Cards::BaseDeck();
        for (int k = 1; k <= 32; ++k) {
            Game.DeckRank[k] = Cards::RankOf(Game.Deck[k]);
            Game.DeckCounting[k] = Cards::CountingOf(Game.Deck[k]);
        }
    }
};

TEST_F(RoundRulesTest, RoundPoints) {
    struct Case {
        int t1, t2, winner, points;
    };
    // The winner's count sets the worth: 11 and 13 bring 1, 14 and 15 bring 2, 16 and 17 bring 3,
    // 18 and 19 bring 4, and all 20 bring 5. An even 10:10 goes to player 2 but brings nothing.
    const Case cases[] = {
        {10, 10, 2, 0}, {13, 7, 1, 1}, {7, 13, 2, 1}, {14, 6, 1, 2}, {6, 14, 2, 2},
        {15, 5, 1, 2},  {16, 4, 1, 3}, {3, 17, 2, 3}, {18, 2, 1, 4}, {19, 1, 1, 4},
        {20, 0, 1, 5},  {0, 20, 2, 5}, {11, 9, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundWinner(c.t1, c.t2), c.winner) << c.t1 << ":" << c.t2;
        EXPECT_EQ(RoundPointsOf(c.t1, c.t2), c.points) << c.t1 << ":" << c.t2;
        Game = GameState{};
        Game.CountingTotals = {c.t1, c.t2};
        // Unequal match points show a gain on the wrong side: 14:6 must make 2 + 2 = 4 for player
        // 1.
        Game.MatchPoints = {2, 3};
        ScoreRound();
        EXPECT_EQ(Game.Phase, 4);
        // The round's winner starts the next one, so after 10:10 that is player 2.
        EXPECT_EQ(Game.RoundStarter, c.winner);
        EXPECT_EQ(Game.RoundLoser, 3 - c.winner);
        EXPECT_EQ(Game.RoundPoints, c.points);
        EXPECT_EQ(Game.MatchPoints[c.winner], (c.winner == 1 ? 2 : 3) + c.points);
    }
}

TEST_F(RoundRulesTest, GameResults) {
    struct Case {
        int points1, points2, target, result;
    };
    // The sign is the human's view, positive when player 2 won. For a lead of d these cases fit d
    // x (20 + 4d) in a game to 10 and half of that in a game to 5: 7:10 gives 3 x 32 = 96 and 3:5
    // gives 2 x 14 = 28.
    const Case cases[] = {
        {0, 10, 10, 600}, {10, 0, 10, -600}, {7, 10, 10, 96}, {9, 10, 10, 24},
        {10, 9, 10, -24}, {3, 5, 5, 28},     {0, 5, 5, 100},  {5, 4, 5, -12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeGameResult(c.points1, c.points2, c.target), c.result)
            << c.points1 << ":" << c.points2 << " of " << c.target;
}

TEST_F(RoundRulesTest, FollowSuitWhileTheStockLastsAndFreeAfter) {
    struct Case {
        uint8_t stock;
        const char* card; // the human's answer to 9h
        MoveResult result;
    };
    const Case cases[] = {
        {13, "Kc", MoveResult::MustFollowSuit}, // holds hearts, must follow
        {31, "Kc", MoveResult::MustFollowSuit},
        {13, "7h", MoveResult::Played}, // may follow without winning
        {33, "Kc", MoveResult::Played}, // the stock is gone: anything goes
    };
    for (const auto& c : cases) {
        ResetGameState();
        rec.log.clear();
        Running(1);
        SetHand(1, {"9h", "8c", "8d", "8s", "9c", "9d"});
        SetHand(2, {"Kc", "7h", "Ad", "As", "10s", "Js"});
        ASSERT_EQ(SubmitMove(1, 1, MoveSource::Computer), MoveResult::Played);
        // Set after the lead because Running puts it at 13. At 31 two cards remain and suit must
        // still be followed; 33 is one past the last card, which means an empty stock.
        Game.StockIndex = c.stock;
        const int slot = IndexOfCard(C(c.card), Game.Hands[2]);
        // True means that this slot may not be played now, not merely that a suit was led, so it
        // is false for 7h. It is asked before the move, while the slot still holds the card.
        EXPECT_EQ(MustFollowSuit(slot), c.result != MoveResult::Played);
        const auto hands = Game.Hands;
        EXPECT_EQ(SubmitMove(2, slot, MoveSource::Mouse), c.result)
            << c.card << " " << int(c.stock);
        if (c.result == MoveResult::MustFollowSuit) {
            EXPECT_EQ(Game.Hands, hands);
            EXPECT_EQ(Game.Phase, 2);
            EXPECT_EQ(rec.log.back(), "sound WWrongs");
        } else {
            EXPECT_EQ(Game.Phase, 3);
        }
    }
    // Nothing led, or no card of the led suit: every card is allowed.
    ResetGameState();
    SetHand(2, {"Kc", "7h", "-", "As"});
    Game.StockIndex = 13;
    for (int s = 1; s <= 6; ++s)
        EXPECT_FALSE(MustFollowSuit(s));
    // No diamond is held, so no card can break suit. Empty slots and slots outside 1 to 6 also
    // answer false; SubmitMove refuses those as NoSuchCard.
    Game.LedSuit = Cards::Diamonds;
    for (int s = 1; s <= 6; ++s)
        EXPECT_FALSE(MustFollowSuit(s));
    EXPECT_FALSE(MustFollowSuit(0));
    EXPECT_FALSE(MustFollowSuit(7));
}

TEST_F(RoundRulesTest, MovesFromEverySourceGoThroughTheSameChecks) {
    Core.NetworkGame = true;
    Game.NetRole = 1;
    Running(2);
    SetHand(1, {"9h", "8c", "8d", "8s", "9c", "9d"});
    SetHand(2, {"Kc", "7h", "Ad", "As", "10s", "-"});
    EXPECT_EQ(SubmitMove(1, 1, MoveSource::LanPeer), MoveResult::NotYourTurn);
    EXPECT_EQ(SubmitRemoteCard(C("9h"), MoveSource::LanPeer), MoveResult::NotYourTurn);
    EXPECT_EQ(SubmitMove(2, 6, MoveSource::Mouse), MoveResult::NoSuchCard);
    EXPECT_EQ(SubmitMove(2, 0, MoveSource::Mouse), MoveResult::NoSuchCard);
    EXPECT_EQ(SubmitMove(2, 7, MoveSource::Mouse), MoveResult::NoSuchCard);
    EXPECT_EQ(SubmitMove(1, 1, MoveSource::Mouse), MoveResult::NotYourTurn);
    // Player 2 is to move and slot 1 is filled, but a round still waiting for its opening press
    // takes no card.
    Game.RoundState = 1;
    EXPECT_EQ(SubmitMove(2, 1, MoveSource::Mouse), MoveResult::NotYourTurn);
    Game.RoundState = 2;
    EXPECT_TRUE(rec.With("send").empty());

    ASSERT_EQ(SubmitMove(2, 1, MoveSource::Mouse), MoveResult::Played);
    EXPECT_EQ(rec.With("send"), (std::vector<std::string>{"send lan hhod" + C("Kc")}));
    // A remote card that is not in the hand, or no card at all, is refused.
    for (const TStr2& bad : {C("Kc"), C("As"), TStr2("##"), TStr2(""), TStr2("zz")})
        EXPECT_EQ(SubmitRemoteCard(bad, MoveSource::LanPeer), MoveResult::NoSuchCard);
    // 9h does not follow clubs although 9c is held.
    EXPECT_EQ(SubmitRemoteCard(C("9h"), MoveSource::LanPeer), MoveResult::MustFollowSuit);
    EXPECT_EQ(SubmitRemoteCard(C("9c"), MoveSource::LanPeer), MoveResult::Played);
    EXPECT_EQ(Game.Phase, 3);
    EXPECT_EQ(Game.Leader, "me");
    EXPECT_FALSE(Game.Button7Enabled); // the peer, who lost, presses first
    // The one message is the human's own card; the peer's card is not sent back to it.
    EXPECT_EQ(rec.With("send").size(), 1u);
}

TEST_F(RoundRulesTest, TheTricksLeaderDrawsFirst) {
    struct Case {
        int leader;
        const char *card1, *card2;
        int winner;
    };
    // Who led decides the draw, not who won: in the second case player 1 leads 7h, loses it to Ah
    // and still draws first. In the third, Ac may answer 7h because hand 1 holds no heart, and it
    // does not take the trick.
    const Case cases[] = {
        {1, "Ah", "7h", 1},
        {1, "7h", "Ah", 2},
        {2, "Ac", "7h", 2},
        {2, "8c", "7c", 1},
    };
    for (const auto& c : cases) {
        ResetGameState();
        rec.log.clear();
        Running(c.leader);
        Game.StockIndex = 21;
        SetHand(1, {c.card1, "9s", "9d", "8s", "8d", "7s"});
        SetHand(2, {c.card2, "Ks", "Kd", "Qs", "Qd", "Js"});
        const int second = 3 - c.leader;
        ASSERT_EQ(SubmitMove(c.leader, 1, c.leader == 2 ? MoveSource::Mouse : MoveSource::Computer),
                  MoveResult::Played);
        ASSERT_EQ(SubmitMove(second, 1, second == 2 ? MoveSource::Mouse : MoveSource::Computer),
                  MoveResult::Played);
        ASSERT_TRUE(Game.Button7Enabled);
        PressRoundButton();
        SCOPED_TRACE(std::string(c.card1) + " " + c.card2);
        EXPECT_EQ(Game.StockIndex, 23);
        EXPECT_TRUE(HandHasCard(Game.Deck[21], Game.Hands[c.leader]));
        EXPECT_TRUE(HandHasCard(Game.Deck[22], Game.Hands[second]));
        EXPECT_EQ(Game.HandCount[1], 6);
        EXPECT_EQ(Game.HandCount[2], 6);
        // The winner becomes first drawer after this trick's draw is done, being the one who leads
        // the next trick.
        EXPECT_EQ(Game.FirstDrawer, c.winner);
        EXPECT_EQ(Game.Phase, c.winner);
        // The history stores player 2's card before player 1's, whoever led.
        EXPECT_EQ(Game.TrickHistory[1], C(c.card2));
        EXPECT_EQ(Game.TrickHistory[2], C(c.card1));
        EXPECT_EQ(Game.TableCard[1], "##");
        EXPECT_EQ(Game.LedSuit, Cards::NoSuit);
        EXPECT_EQ(rec.With("draw"), (std::vector<std::string>{"draw " + std::to_string(c.leader),
                                                              "draw " + std::to_string(second)}));
    }
    // Without flights the count is the same: it never depends on drawing.
    ResetGameState();
    Core.FlyCardsOn = false;
    Running(1);
    SetHand(1, {"Ah", "9s", "9d", "8s", "8d", "7s"});
    SetHand(2, {"7h", "Ks", "Kd", "Qs", "Qd", "Js"});
    SubmitMove(1, 1, MoveSource::Computer);
    SubmitMove(2, 1, MoveSource::Mouse);
    PressRoundButton();
    EXPECT_EQ(Game.HandCount[1], 6);
    EXPECT_EQ(Game.HandCount[2], 6);
    EXPECT_TRUE(HandHasCard(Game.Deck[13], Game.Hands[1]));
}

// Plays a whole game through the round button, each side playing its first
// legal card, and checks the phase machine and the round's invariants.
TEST_F(RoundRulesTest, WholeGamesThroughThePhaseMachine) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        ResetGameState();
        rec.log.clear();
        Rng::Seed(seed);
        Game.PlayerSlot = 6;
        Club.CurrentSlot[3] = "  0"; // as the sign-in window leaves a new player
        Core.GameToFivePoints = seed == 2 ? 1 : 0;
        ASSERT_EQ(StartRound(0), StartRoundResult::TableOpened);
        int rounds = 0;
        while (!Game.GameSummedUp) {
            // A 10:10 round brings no points, so a game has no fixed number of rounds; the cap
            // turns an endless one into a failure.
            ASSERT_LT(rounds, 200);
            ASSERT_EQ(Game.RoundState, 1);
            ASSERT_EQ(Game.Button7Caption, RoundCaption::ToBeginOfRound);
            PressRoundButton();
            ASSERT_EQ(Game.RoundState, 2);
            ASSERT_EQ(Game.HelpContext, 5);
            const size_t logStart = rec.log.size();
            for (int trick = 1; trick <= 16; ++trick) {
                // Twelve dealt cards leave 20 in the stock, enough for draws after tricks 1 to 10.
                // Trick 11 therefore still starts with six cards, trick 12 with 17 - 12 = 5 and
                // trick 16 with one.
                ASSERT_EQ(Game.HandCount[1], trick <= 11 ? 6 : 17 - trick);
                for (int card = 0; card < 2; ++card) {
                    const int p = Game.Phase;
                    ASSERT_TRUE(p == 1 || p == 2);
                    EXPECT_EQ(ComputerToMove(), p == 1);
                    const auto source = p == 2 ? MoveSource::Mouse : MoveSource::Computer;
                    int played = 0;
                    // A refused slot leaves hands and phase as they were, so the slots can be
                    // tried in order until one is accepted.
                    for (int s = 1; s <= 6 && !played; ++s)
                        if (SubmitMove(p, s, source) == MoveResult::Played) played = s;
                    ASSERT_NE(played, 0) << "no legal card";
                }
                ASSERT_EQ(Game.Phase, 3);
                ASSERT_TRUE(Game.Button7Enabled);
                // After trick 16 this press also closes the round, so the phase is already 5 or 6
                // in the checks below.
                PressRoundButton();
            }
            ++rounds;
            const std::vector<std::string> round(rec.log.begin() + long(logStart), rec.log.end());
            EXPECT_EQ(std::count(round.begin(), round.end(), "sound WKoloNo wait"), 1);
            EXPECT_EQ(Game.CountingTotals[1] + Game.CountingTotals[2], 20);
            // Both indexes end one past 32: the history took two cards from each of 16 tricks, and
            // the stock was drawn to its end.
            EXPECT_EQ(Game.TrickHistoryNext, 33);
            EXPECT_EQ(Game.StockIndex, 33);
            EXPECT_EQ(Game.RoundStarter,
                      RoundWinner(Game.CountingTotals[1], Game.CountingTotals[2]));
            ASSERT_TRUE(Game.Phase == 5 || Game.Phase == 6);
            ASSERT_TRUE(Game.Button7Enabled);
            const bool over =
                std::max(Game.MatchPoints[1], Game.MatchPoints[2]) >= Game.TargetPoints;
            EXPECT_EQ(Game.Phase == 5, over);
            EXPECT_EQ(Game.Button7Caption,
                      over ? RoundCaption::ToSumUpOfGame : RoundCaption::NextRound);
            EXPECT_EQ(Game.HelpContext, 10);
            PressRoundButton(); // next deal, or the sum-up
            if (!over) {
                EXPECT_EQ(Game.RoundNumber, rounds + 1);
                EXPECT_EQ(Game.Phase, Game.RoundStarter);
            }
        }
        EXPECT_EQ(Game.GameResult,
                  ComputeGameResult(Game.MatchPoints[1], Game.MatchPoints[2], Game.TargetPoints));
        EXPECT_EQ(Game.TargetPoints, seed == 2 ? 5 : 10);
        // A new player's score begins at 0, so the score after the game equals its result.
        EXPECT_EQ(Game.ScoreAfter, Game.GameResult);
        EXPECT_EQ(Game.CurrentScoreSheet.Count_KonAll, "1");
        EXPECT_EQ(rec.log.back(), "sheet");
        EXPECT_FALSE(Game.Button7Enabled);
        EXPECT_TRUE(Game.Button8Enabled);
        EXPECT_TRUE(rec.With("send").empty());
    }
}

// A LAN host whose last trick goes to the client closes the round only on
// its next press, after the client's "o" has enabled the button.
TEST_F(RoundRulesTest, LanHostClosesTheRoundAfterTheClientsLastTrick) {
    Core.NetworkGame = true;
    Game.NetRole = 1;
    Running(2);
    Game.StockIndex = 33;
    Game.StockOutAnnounced = true;
    Game.MatchPoints = {9, 3};
    Game.CountingTotals = {14, 6};
    SetHand(1, {"Ah"});
    SetHand(2, {"7h"});
    ASSERT_EQ(SubmitMove(2, 1, MoveSource::Mouse), MoveResult::Played);
    ASSERT_EQ(SubmitRemoteCard(C("Ah"), MoveSource::LanPeer), MoveResult::Played);
    ASSERT_TRUE(Game.Button7Enabled); // the host lost the trick: it presses first
    rec.log.clear();
    PressRoundButton();
    // The first press scores the round and notifies the peer, but the closing sound and the new
    // caption wait for the second.
    EXPECT_EQ(Game.Phase, 4);
    // Ah lifts player 1's count from 14 to 15, which is worth 2, so 9 + 2 = 11.
    EXPECT_EQ(Game.MatchPoints[1], 11);
    EXPECT_EQ(rec.With("send"), (std::vector<std::string>{"send lan o"}));
    EXPECT_TRUE(rec.With("sound").empty());
    EXPECT_FALSE(Game.Button7Enabled);
    PressRoundButton(); // a disabled button does nothing
    EXPECT_EQ(Game.Phase, 4);

    Game.Button7Enabled = true; // the client's "o"
    PressRoundButton();
    EXPECT_EQ(rec.With("sound"), (std::vector<std::string>{"sound WKoBadX"}));
    EXPECT_EQ(Game.Phase, 5);
    EXPECT_EQ(Game.Button7Caption, RoundCaption::ToSumUpOfGame);
    EXPECT_TRUE(Game.Button7Enabled);
}

} // namespace
