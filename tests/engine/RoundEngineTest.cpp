/*
 * Drives the card helpers and the round engine through the global Game, Core and Club state: a
 * test sets fields there, calls an engine function and reads the outcome from the same globals.
 * The recorder collects the sounds and card flights asked for on the way. Player 1 is the
 * computer, "co", and player 2 the human, "me"; players, hand slots and deck places count from 1.
 * StartRound works from the slot, club record and options found at the call, so these have to be
 * set after a reset and before it.
 */
#include <gtest/gtest.h>

#include <set>

#include "TableRecorder.h"
#include "core/Numbers.h"
#include "engine/DealMessage.h"
#include "engine/RoundEngine.h"
#include "platform/Clock.h"
#include "support/TempFolder.h"

namespace {

class RoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    TableRecorder rec;
};

TEST_F(RoundEngineTest, CardCodesAndBaseDeck) {
    // Numbers run by rank with four suits to each: 1 to 4 are the sevens, so 5 begins the eights.
    const auto deck = Cards::BaseDeck();
    EXPECT_EQ(deck[1], "7\xF7");
    EXPECT_EQ(deck[4], "7\xEF");
    EXPECT_EQ(deck[5], "8\xF7");
    EXPECT_EQ(deck[32], "\xD2\xEF");
    int counting = 0;
    for (int n = 1; n <= 32; ++n) {
        EXPECT_EQ(Cards::NumberOf(deck[n]), n);
        counting += Cards::CountingOf(deck[n]);
    }
    EXPECT_EQ(counting, 20);
    // Refused are the empty slot mark ##, codes of the wrong length, a letter in place of the suit
    // byte, and a six, which has a valid suit but lies below the lowest rank.
    for (const char* bad : {"##", "00", "", "7", "7x", "6\xF7", "7\xF7\xF7"})
        EXPECT_FALSE(Cards::IsCard(bad)) << bad;
}

// The deck order of a seeded shuffle and its deal message are pinned: a
// change to the shuffle would deal other cards for the same seed.
TEST_F(RoundEngineTest, GoldenSeedDeckAndDealMessage) {
    Rng::Seed(20240611);
    ShuffleDeck();
    std::string order;
    for (int k = 1; k <= 32; ++k)
        order += std::to_string(Cards::NumberOf(Game.Deck[k])) + " ";
    EXPECT_EQ(
        order,
        "3 7 25 6 21 18 14 11 23 29 5 17 31 20 2 8 1 16 19 12 26 4 24 30 13 27 15 9 32 22 28 10 ");
    // DeckRank and DeckCounting run parallel to Deck, so a shuffle has to keep all three in step
    // or a drawn card would carry another card's values.
    for (int k = 1; k <= 32; ++k) {
        EXPECT_EQ(Game.DeckRank[k], Cards::RankOf(Game.Deck[k]));
        EXPECT_EQ(Game.DeckCounting[k], Cards::CountingOf(Game.Deck[k]));
    }
    Game.RoundStarter = 2;
    Game.TargetPoints = 5;
    EXPECT_EQ(QByteArray::fromStdString(BuildDealMessage()).toHex().toStdString(),
              "6237ea38eacaf738e1c4f7c2e131e139eac4ead2f738f7c2f7d2eac2ef37e138ef37f731efc2ea39"
              "efcae137efc4efd2e131f7caea31ea39f7d2efc4e1caef39e1313237323635343336383235383531"
              "32313435333731363834373433383637333030313031313130313130313131303030313130313031"
              "313131313031313130323035");

    // A second shuffle from the same generator gives another deck.
    const auto first = Game.Deck;
    ShuffleDeck();
    EXPECT_NE(Game.Deck, first);
    // A changed order alone would not reveal a lost or doubled card; 32 distinct codes rule that
    // out.
    std::set<TStr2> distinct(Game.Deck.begin(), Game.Deck.end());
    EXPECT_EQ(distinct.size(), 32u);
}

TEST_F(RoundEngineTest, ResolveTrick) {
    struct Case {
        const char* leader;
        // card1 belongs to player 1 and card2 to player 2, whoever led: in the second case the
        // human leads 9h and the computer answers Kh.
        const char *card1, *card2;
        int winner, gain;
    };
    const Case cases[] = {
        {"co", "9h", "Kh", 2, 1},  // same suit: the higher rank, even when answered
        {"me", "Kh", "9h", 1, 1},  // ... also against the leader
        {"co", "Ah", "10h", 1, 2}, // two counting cards add 2
        {"me", "8c", "7c", 1, 0},  // two low cards add nothing
        {"co", "7s", "Ad", 1, 1},  // another suit never takes the trick
        {"me", "As", "7d", 2, 1},
    };
    for (const auto& c : cases) {
        Game = GameState{};
        Game.Leader = c.leader;
        Game.TableCard = {C(c.card1), C(c.card2)};
        Game.TableRank = {Cards::RankOf(C(c.card1)), Cards::RankOf(C(c.card2))};
        Game.TableCounting = {Cards::CountingOf(C(c.card1)), Cards::CountingOf(C(c.card2))};
        // Unequal starting totals show whose side grew: Ah against 10h makes 3 + 2 = 5 for player
        // 1 and leaves player 2 at 4.
        Game.CountingTotals = {3, 4};
        ResolveTrick();
        SCOPED_TRACE(std::string(c.card1) + " " + c.card2);
        EXPECT_EQ(Game.Leader, c.winner == 1 ? "co" : "me");
        EXPECT_EQ(Game.CountingTotals[c.winner], (c.winner == 1 ? 3 : 4) + c.gain);
        EXPECT_EQ(Game.CountingTotals[3 - c.winner], c.winner == 1 ? 4 : 3);
        // ResolveTrick has already put the winner into Game.Leader, so the original leader is
        // taken from the case.
        EXPECT_EQ(TrickWinner(c.leader[0] == 'c' ? 1 : 2, C(c.card1), C(c.card2)), c.winner);
    }
}

TEST_F(RoundEngineTest, PlayCardRefusesAndPlays) {
    SetHand(1, {"7c", "8c", "10d", "Js", "Qh"});
    SetHand(2, {"9c", "Ac", "Kd", "7s", "8s", "9s"});
    Game.Leader = "co";
    Game.Phase = 1;
    const GameState before = Game;
    // The first three slots lie outside 1 to 6, slot 6 is empty because the hand got five cards,
    // and there is no player 0 or 3. A refusal must change nothing, so all six tries share one
    // setup.
    for (auto [p, slot] : {std::pair{1, 0}, {1, 7}, {1, -1}, {1, 6}, {0, 1}, {3, 1}}) {
        EXPECT_FALSE(PlayCard(p, slot)) << p << "/" << slot;
        EXPECT_EQ(Game.Hands, before.Hands);
        EXPECT_EQ(Game.TableCard, before.TableCard);
        EXPECT_EQ(Game.HandCount, before.HandCount);
    }
    EXPECT_TRUE(rec.log.empty());

    ASSERT_TRUE(PlayCard(1, 2)); // 8c led
    EXPECT_EQ(Game.TableCard[1], C("8c"));
    EXPECT_EQ(Game.LedSuit, Cards::Clubs);
    EXPECT_EQ(Game.HandCount[1], 4);
    // The hand closes up after a play: slot 2 was played, yet the slot left empty is 5, the last
    // one filled.
    EXPECT_EQ(Game.Hands[1][5], "##");
    EXPECT_EQ(Game.Phase, 2);
    EXPECT_FALSE(Game.Button7Enabled);

    ASSERT_TRUE(PlayCard(2, 2)); // Ac takes it
    // Phases 1 and 2 name the player to move; 3 means that both cards are down and the round
    // button is awaited.
    EXPECT_EQ(Game.Phase, 3);
    EXPECT_EQ(Game.Leader, "me");
    EXPECT_EQ(Game.CountingTotals[2], 1);
    EXPECT_TRUE(Game.Button7Enabled);
    EXPECT_EQ(rec.With("sound"),
              (std::vector<std::string>{"sound WHodsDo wait", "sound WHodsDo wait"}));
    EXPECT_EQ(rec.With("fly"), (std::vector<std::string>{"fly 1 slot 2", "fly 2 slot 2"}));
}

TEST_F(RoundEngineTest, HandQueries) {
    SetHand(1, {"7c", "Kc", "-", "10d", "7c", "Qh"});
    EXPECT_TRUE(HandHasCard(C("Kc"), Game.Hands[1]));
    EXPECT_FALSE(HandHasCard(C("Kd"), Game.Hands[1]));
    EXPECT_EQ(IndexOfCard(C("7c"), Game.Hands[1]), 5); // the last match
    EXPECT_EQ(IndexOfCard(C("As"), Game.Hands[1]), 0);
    EXPECT_TRUE(HandHasSuit(Game.Hands[1], Cards::Diamonds));
    EXPECT_FALSE(HandHasSuit(Game.Hands[1], Cards::Spades));
    EXPECT_FALSE(HandHasSuit(Game.Hands[1], Cards::NoSuit)); // an empty slot has no suit
    // The answer is a rank, not a slot: ranks start at 1 for a seven, so a king is 7 and 0 can
    // mean that the suit is not held.
    EXPECT_EQ(HighestRankOfSuit(Game.Hands[1], Cards::Clubs), 7);
    EXPECT_EQ(HighestRankOfSuit(Game.Hands[1], Cards::Spades), 0);
    // Here the answer is a slot. The equal cards in slots 1 and 5 tie and the first is given,
    // where IndexOfCard gave the last.
    EXPECT_EQ(LowestCardOfSuit(Game.Hands[1], Cards::Clubs), 1);
    EXPECT_EQ(LowestCardOfSuit(Game.Hands[1], Cards::Hearts), 6);
    EXPECT_EQ(LowestCardOfSuit(Game.Hands[1], Cards::Spades), 0);
}

TEST_F(RoundEngineTest, FirstStarterByGameNumberAndSeat) {
    EXPECT_EQ(FirstStarterByGameNumber(1), 2); // a new player leads
    EXPECT_EQ(FirstStarterByGameNumber(2), 1);
    EXPECT_EQ(FirstStarterByGameNumber(51), 2);
    EXPECT_EQ(FirstStarterBySeat(1), 2); // seat 1's player leads on both sides
    EXPECT_EQ(FirstStarterBySeat(2), 1);

    struct Case {
        uint8_t slot;
        int32_t kon;
        bool tournament;
        uint8_t seat;
        uint8_t starter;
    };
    const Case cases[] = {
        {6, 0, false, 0, 2}, // game 1
        {7, 1, false, 0, 1}, // game 2
        {7, 4, false, 0, 2}, // game 5
        {8, 9, true, 1, 2},  {8, 9, true, 2, 1},
    };
    // The game's number is Kon + 1 and an odd one lets player 2 start, so Kon 4 makes game 5. In a
    // tournament the seat decides: Kon 9 would make game 10 and starter 1, yet seat 1 gives
    // starter 2.
    for (const auto& c : cases) {
        ResetGameState();
        Game.PlayerSlot = c.slot;
        Game.CurrentGame.Kon = c.kon;
        Game.MyTourClient.Kon = c.kon;
        Game.TournamentGame = c.tournament;
        Game.MySeat = c.seat;
        EXPECT_EQ(StartRound(0), StartRoundResult::TableOpened);
        EXPECT_EQ(Game.RoundStarter, c.starter) << int(c.slot) << " " << c.kon;
        EXPECT_EQ(Game.Phase, c.starter);
        EXPECT_EQ(Game.Leader, c.starter == 1 ? "co" : "me");
        EXPECT_EQ(Game.FirstDrawer, c.starter);
        EXPECT_EQ(Game.RoundNumber, 1);
    }
}

TEST_F(RoundEngineTest, StartRoundDealsAFreshRound) {
    Rng::Seed(7);
    Game.PlayerSlot = 6;
    Club.CurrentSlot[0] = "Anna" + std::string(16, ' ');
    Core.GameToFivePoints = 1;
    ASSERT_EQ(StartRound(0), StartRoundResult::TableOpened);
    EXPECT_EQ(Game.GameNumber, 1);
    EXPECT_EQ(Game.TargetPoints, 5);
    EXPECT_EQ(Game.PlayerNames[1], "PC");
    EXPECT_EQ(Game.PlayerNames[2], "Anna");
    EXPECT_EQ(Game.StockIndex, 13);
    EXPECT_EQ(Game.RoundState, 1);
    EXPECT_EQ(Game.Button7Caption, RoundCaption::ToBeginOfRound);
    EXPECT_TRUE(Game.Button7Enabled);
    EXPECT_EQ(Game.HelpContext, 2);
    std::multiset<TStr2> dealt;
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(Game.HandCount[p], 6);
        for (int s = 1; s <= 6; ++s)
            dealt.insert(Game.Hands[p][s]);
    }
    // Twelve cards are dealt, which is why the stock begins at 13. The comparison ignores who got
    // which card; the end pointer is one past card 12.
    std::multiset<TStr2> deck12(&Game.Deck[1], &Game.Deck[12] + 1);
    EXPECT_EQ(dealt, deck12);
    EXPECT_EQ(rec.With("sound"), (std::vector<std::string>{"sound WTasoKo"}));
}

TEST_F(RoundEngineTest, StartRoundTakesTheClubSlotsRecord) {
    TempProgramFolder folder;
    // A slot line has fixed columns: name 20 characters, rating 10, games played 7, a space, score
    // 6 and password 15. An empty slot keeps the same length of 59.
    const std::string empty = std::string(37, '#') + " " + std::string(21, '#');
    const std::string slot2 = "Boris               "
                              "  1,250000"
                              "     49"
                              " "
                              "   -70"
                              "123456789012345";
    folder.Write("Zorvak.clb", empty + "\r\n" + slot2 + "\r\n");
    folder.Write("Zorvak.net", empty + "\r\n" +
                                   "Net                 "
                                   "  0,000000"
                                   "      3"
                                   " "
                                   "    12" +
                                   "\r\n");
    Game.PlayerSlot = 2;
    ASSERT_EQ(StartRound(0), StartRoundResult::TableOpened);
    EXPECT_EQ(Club.ClubLineText, slot2);
    EXPECT_EQ(Club.CurrentSlot[0], "Boris               ");
    EXPECT_EQ(Club.CurrentSlot[1], "123456789012345");
    EXPECT_EQ(Club.CurrentSlot[3], "     49");
    EXPECT_EQ(Club.CurrentSlot[4], "   -70");
    // The record holds the games already played, so 49 makes this the 50th.
    EXPECT_EQ(Game.GameNumber, 50);
    EXPECT_EQ(Game.ScoreBefore, -70);
    EXPECT_DOUBLE_EQ(Game.RatingBefore, 1.25);
    EXPECT_EQ(Game.PlayerNames[2], "Boris");
    EXPECT_EQ(Game.RoundStarter, 1); // an even game number: the computer leads

    // The network file for a LAN game; a line short of its password reads
    // what it has.
    ResetGameState();
    // Both fields must be set before StartRound, since they make it read Zorvak.net in place of
    // Zorvak.clb; the 3 games played there give game 4.
    Core.NetworkGame = true;
    Game.NetRole = 1;
    Game.PlayerSlot = 2;
    StartRound(0);
    EXPECT_EQ(Game.GameNumber, 4);
    EXPECT_EQ(Club.CurrentSlot[1], "");

    // A slot line that is missing ends the start with an error.
    ResetGameState();
    Game.PlayerSlot = 5;
    EXPECT_THROW(StartRound(0), std::runtime_error);
}

TEST_F(RoundEngineTest, FillScoreSheetAtTheCycleEdge) {
    struct Case {
        int32_t game;
        const char* played;
        const char* cur;
        const char* ratingAfter;
    };
    // The cycle is 25 games long: game 50 closes one as its 25th and game 51 opens the next as 1.
    // The rating's average does not restart with it and divides by 50 and 51.
    const Case cases[] = {
        {50, "     49", "25", "  1,01"}, // (49 x 1 + 150/100) / 50 = 1.01
        {51, "     50", "1", "  1,01"},  // (50 x 1 + 150/100) / 51 = 1.0098
    };
    for (const auto& c : cases) {
        ResetGameState();
        Club.CurrentSlot[3] = c.played;
        TCount sheet;
        FillScoreSheet(c.game, 99, 25, 700, 150, 1.0, sheet);
        SCOPED_TRACE(c.game);
        EXPECT_EQ(sheet.Count_KonAll, std::to_string(c.game));
        EXPECT_EQ(sheet.Count_KonCur, c.cur);
        EXPECT_EQ(sheet.Count_ScoBeg, "700");
        EXPECT_EQ(sheet.Count_ScoCur, "150");
        EXPECT_EQ(sheet.Count_ScoAll, "850");
        EXPECT_EQ(sheet.Count_ReiBeg, "  1,00");
        EXPECT_EQ(sheet.Count_ReiCur, c.ratingAfter);
    }
    // An account rating game counts the run's game and shows no new rating.
    ResetGameState();
    // In this state the second argument, 7, is shown as the current game, where the cases above
    // ignore their 99. The opening rating comes from CurrentGame.Rating and not from the 1.0
    // passed in.
    Game.UserState = 3;
    Game.CurrentGame.Rating = 12.5;
    TCount sheet;
    FillScoreSheet(50, 7, 25, 700, -24, 1.0, sheet);
    EXPECT_EQ(sheet.Count_KonCur, "7");
    EXPECT_EQ(sheet.Count_ScoAll, "676");
    EXPECT_EQ(sheet.Count_ReiBeg, "12");
    EXPECT_EQ(sheet.Count_ReiCur, "?");
}

} // namespace
