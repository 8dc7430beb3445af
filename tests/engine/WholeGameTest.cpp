// Whole games of the computer player against a rule-following opponent,
// played through the engine alone, with the invariants checked at every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "TableRecorder.h"
#include "engine/ComputerPlayer.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "platform/Clock.h"

namespace {

// Drives the engine through its global state, with player 1 as the computer and player 2 as the
// human side. PlayGame reads Game.Phase after each action and takes the one step that phase
// allows, until the game is summed up. The checks hang on this order: what a move or a button
// press changes is read beforehand and compared afterwards.
class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { SetTableEvents(nullptr); }

    // Every card is in exactly one place: a hand, the table, the tricks
    // played this round or the stock still to draw.
    static void ExpectAllCardsOnce(const char* when) {
        // A multiset, so that a card found twice shows. A stray duplicate gives 33 entries, and a
        // duplicate that hides a lost card gives 32 entries but just 31 different numbers. Hence
        // both sizes are checked at the end.
        std::multiset<int> seen;
        auto add = [&](const TStr2& c) {
            if (c == Cards::Empty) return;
            EXPECT_TRUE(Cards::IsCard(c)) << when;
            seen.insert(Cards::NumberOf(c));
        };
        for (int p = 1; p <= 2; ++p) {
            int held = 0;
            for (int s = 1; s <= 6; ++s) {
                add(Game.Hands[p][s]);
                if (Cards::IsCard(Game.Hands[p][s])) {
                    ++held;
                    EXPECT_EQ(Game.HandRank[p][s], Cards::RankOf(Game.Hands[p][s])) << when;
                    EXPECT_EQ(Game.HandCounting[p][s], Cards::CountingOf(Game.Hands[p][s])) << when;
                }
            }
            EXPECT_EQ(Game.HandCount[p], held) << when << ", player " << p;
            add(Game.TableCard[p]);
        }
        // TrickHistoryNext is the first free place, so the played cards lie below it, from 1.
        for (int i = 1; i < Game.TrickHistoryNext; ++i)
            add(Game.TrickHistory[i]);
        // StockIndex is the next card to draw. At 33 the stock is gone and the loop adds nothing.
        for (int k = Game.StockIndex; k <= 32; ++k)
            add(Game.Deck[k]);
        EXPECT_EQ(seen.size(), 32u) << when;
        EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), 32u) << when;
    }

    // Player p's slots that the rules allow now.
    static std::vector<int> LegalSlots(int p) {
        std::vector<int> r;
        // Both sides of the comparison agree or both differ: with "co" leading, player 1 gets true
        // and player 2 gets false, and with any other leader the reverse.
        const bool leads = (Game.Leader == "co") == (p == 1);
        for (int s = 1; s <= 6; ++s)
            if (Cards::IsCard(Game.Hands[p][s]) && (leads || !MustFollowSuitOf(p, s)))
                r.push_back(s);
        return r;
    }

    // Summed over all the games, so the test can prove at the end that later rounds and moves
    // without a stock really occurred.
    struct Totals {
        int games = 0, rounds = 0, searches = 0;
    };

    // Plays one game to its sum-up; the human side picks a random legal card
    // and now and then tries an illegal one first.
    void PlayGame(uint32_t seed, bool toFive, Totals& totals) {
        // The reset has to come first, because it replaces Game, Core and Club whole and would
        // wipe the settings made below.
        ResetGameState();
        TableRecorder rec;
        Core.GameToFivePoints = toFive ? 1 : 0;
        Game.PlayerSlot = 6;
        Club.CurrentSlot[3] = "  0"; // as the sign-in window leaves a new player
        Rng::Seed(seed);
        // The human side has a generator of its own, so its choices use up none of the engine's
        // random numbers, and a reported seed repeats the same choices.
        std::mt19937 human(seed ^ 0x5A5A5A5Au);

        ASSERT_EQ(StartRound(0), StartRoundResult::TableOpened);
        const int target = toFive ? 5 : 10;
        ASSERT_EQ(Game.TargetPoints, target);
        int tricks = 0, steps = 0;
        bool roundOpen = true;
        while (!Game.GameSummedUp) {
            // The limit turns a game that goes round in circles into a failure that names its
            // seed, not a test that hangs.
            ASSERT_LT(++steps, 5000) << "seed " << seed << ": the game does not end";
            // roundOpen lets these checks run once a round. It goes false when play starts and
            // true again when the round is over.
            if (roundOpen && Game.RoundState == 1) {
                // A fresh deal: six cards each, the stock full.
                EXPECT_EQ(Game.StockIndex, 13);
                EXPECT_EQ(Game.HandCount[1], 6);
                EXPECT_EQ(Game.HandCount[2], 6);
                EXPECT_EQ(Game.CountingTotals[1] + Game.CountingTotals[2], 0);
                ExpectAllCardsOnce("after the deal");
                tricks = 0;
                // Emptied here, so that the sound counted at the end of the round belongs to this
                // round alone.
                rec.log.clear();
                ASSERT_TRUE(Game.Button7Enabled);
                PressRoundButton();
                roundOpen = false;
                continue;
            }
            switch (Game.Phase) {
            case 1: {
                ASSERT_TRUE(ComputerToMove());
                const bool answers = Game.Leader == "me";
                const bool stockLasts = Game.StockIndex <= 32;
                // The legal slots and the hand are taken before the move, since the played card
                // leaves the hand for the table.
                const std::vector<int> legal = LegalSlots(1);
                const HandCards before = Game.Hands[1];
                if (!stockLasts) ++totals.searches;
                ASSERT_TRUE(ComputerMove()) << "seed " << seed;
                // The card it played was one the rules allowed.
                bool found = false;
                // Each card exists once, so equal codes are enough to show that the card on the
                // table came from a legal slot.
                for (int s : legal)
                    found = found || before[s] == Game.TableCard[1];
                EXPECT_TRUE(found) << "seed " << seed << ": the computer broke the rules";
                if (answers && stockLasts && HandHasSuit(before, Game.LedSuit)) {
                    EXPECT_EQ(Cards::SuitOf(Game.TableCard[1]), Game.LedSuit);
                }
                break;
            }
            case 2: {
                EXPECT_FALSE(ComputerToMove());
                const std::vector<int> legal = LegalSlots(2);
                ASSERT_FALSE(legal.empty());
                // Without the stock every card may be played.
                if (Game.StockIndex > 32) {
                    EXPECT_EQ(legal.size(), Game.HandCount[2]);
                }
                // About one move in four first offers the lowest slot that the rules forbid, if
                // there is one. The refusal must leave the phase at 2, or the legal move below
                // would not be accepted.
                if (human() % 4 == 0) {
                    for (int s = 1; s <= 6; ++s) {
                        if (!Cards::IsCard(Game.Hands[2][s]) ||
                            std::find(legal.begin(), legal.end(), s) != legal.end())
                            continue;
                        // Only while the stock lasts can a card be refused.
                        EXPECT_LE(Game.StockIndex, 32);
                        EXPECT_EQ(SubmitMove(2, s, MoveSource::Mouse), MoveResult::MustFollowSuit);
                        EXPECT_EQ(Game.Phase, 2);
                        break;
                    }
                }
                const int slot = legal[human() % legal.size()];
                ASSERT_EQ(SubmitMove(2, slot, MoveSource::Mouse), MoveResult::Played);
                break;
            }
            case 3: {
                ExpectAllCardsOnce("a trick on the table");
                ASSERT_TRUE(Game.Button7Enabled);
                // Read before the press, because clearing the trick also draws a card for each
                // player and moves the index on by two.
                const int stockBefore = Game.StockIndex;
                PressRoundButton();
                ++tricks;
                if (stockBefore <= 32) {
                    EXPECT_EQ(Game.StockIndex, stockBefore + 2);
                    if (Game.Phase <= 2) {
                        EXPECT_EQ(Game.HandCount[1], 6);
                        EXPECT_EQ(Game.HandCount[2], 6);
                    }
                }
                // Twelve cards are dealt and each trick draws two, so 13 + 2 * 10 = 33 is reached
                // after the tenth trick. The six cards left in each hand make the other six
                // tricks.
                EXPECT_EQ(Game.StockIndex > 32, tricks >= 10) << "trick " << tricks;
                if (Game.Phase == 5 || Game.Phase == 6) {
                    // The round is over: 16 tricks, all 20 counting cards shared out.
                    ++totals.rounds;
                    EXPECT_EQ(tricks, 16);
                    EXPECT_EQ(Game.CountingTotals[1] + Game.CountingTotals[2], 20);
                    EXPECT_EQ(Game.RoundPoints,
                              RoundPointsOf(Game.CountingTotals[1], Game.CountingTotals[2]));
                    EXPECT_EQ(rec.With("sound WKoloNo").size(), 1u);
                    ExpectAllCardsOnce("the round over");
                    const bool reached =
                        std::max(Game.MatchPoints[1], Game.MatchPoints[2]) >= target;
                    // Phase 5 means that a side has reached the target, phase 6 that another round
                    // follows.
                    EXPECT_EQ(Game.Phase == 5, reached);
                    roundOpen = true;
                }
                break;
            }
            case 5:
            case 6:
                ASSERT_TRUE(Game.Button7Enabled);
                PressRoundButton();
                break;
            default:
                FAIL() << "seed " << seed << ": phase " << int(Game.Phase);
            }
            if (HasFatalFailure()) return;
        }
        ++totals.games;
        EXPECT_GE(std::max(Game.MatchPoints[1], Game.MatchPoints[2]), target);
        // Just one side may reach the target, so a finished game has one winner.
        EXPECT_LT(std::min(Game.MatchPoints[1], Game.MatchPoints[2]), target);
        EXPECT_EQ(Game.GameResult,
                  ComputeGameResult(Game.MatchPoints[1], Game.MatchPoints[2], target));
        EXPECT_EQ(Game.ScoreAfter, Game.GameResult);
        EXPECT_TRUE(Game.Button8Enabled);
    }
};

TEST_F(WholeGameTest, SeededGamesPlayToTheirEnd) {
    Totals totals;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        // Even seeds play to five points, odd seeds to ten.
        PlayGame(seed, seed % 2 == 0, totals);
        // A failed ASSERT leaves PlayGame only, so the loop has to stop by itself.
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(totals.games, 100);
    // More rounds than games means that at least one game went on to a second deal.
    EXPECT_GT(totals.rounds, 100);
    EXPECT_GT(totals.searches, 0);
}

} // namespace
