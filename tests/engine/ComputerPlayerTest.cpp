#include <gtest/gtest.h>

#include <set>

#include "TableRecorder.h"
#include "engine/BestCardSearch.h"
#include "engine/ComputerPlayer.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "platform/Clock.h"

namespace {

class ComputerPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    TableRecorder rec;

    // A running round against the computer with player 1 to move.
    void ComputerToPlay(bool leads, bool stockEmpty) {
        Game.TableActive = true;
        Game.RoundState = 2;
        Game.Phase = 1;
        Game.Leader = leads ? "co" : "me";
        Game.StockIndex = stockEmpty ? 33 : 13;
    }
    // The human has led `card` (taken from nowhere: the hands are set apart).
    void HumanLed(std::string_view card) {
        const TStr2 c = C(card);
        Game.TableCard[2] = c;
        Game.TableRank[2] = Cards::RankOf(c);
        Game.TableCounting[2] = Cards::CountingOf(c);
        Game.LedSuit = Cards::SuitOf(c);
    }
};

// The fixed answers while the stock lasts.
TEST_F(ComputerPlayerTest, AnswersByTheRulesWhileTheStockLasts) {
    struct Case {
        const char* led;
        std::initializer_list<std::string_view> hand;
        const char* played;
    };
    const Case cases[] = {
        // Can win: a counting card first, then a low one, the ace last.
        {"9h", {"10h", "Kh", "7c", "8d", "Js", "As"}, "10h"},
        {"Jh", {"Ah", "Qh", "7c", "8d", "9s", "10s"}, "Qh"},
        {"7h", {"8h", "9h", "Ah", "7c", "8d", "9s"}, "8h"},
        {"7h", {"9h", "Ah", "Kh", "7c", "8d", "9s"}, "Kh"},
        {"8h", {"9h", "Ah", "7c", "8d", "9s", "10s"}, "9h"},
        {"Kh", {"7h", "Ah", "7c", "8d", "9s", "10s"}, "Ah"},
        {"10d", {"7d", "Jd", "Ad", "7c", "8h", "9s"}, "Jd"},
        // Must follow and cannot win: the lowest of the suit.
        {"9h", {"8h", "7c", "Ac", "Kd", "Js", "As"}, "8h"},
        {"Ah", {"Kh", "10h", "7c", "8d", "9s", "Js"}, "10h"},
        // No card of the suit: the lowest rank, of equal ones the higher slot.
        {"9h", {"7c", "Ac", "7d", "Kd", "Js", "As"}, "7d"},
        {"9h", {"8c", "Jc", "Ks", "8s", "Ad", "Qd"}, "8s"},
        {"Ah", {"Qc", "Kc", "10s", "Js", "Ad", "Qd"}, "10s"},
    };
    for (const auto& c : cases) {
        ResetGameState();
        ComputerToPlay(false, false);
        SetHand(1, c.hand);
        SetHand(2, {"7s", "9c", "10c", "9d", "Qs"});
        HumanLed(c.led);
        EXPECT_TRUE(ChooseAnswerCard()) << c.led;
        EXPECT_EQ(Game.TableCard[1], C(c.played)) << "led " << c.led;
        EXPECT_EQ(Game.Phase, 3) << c.led;
    }
}

TEST_F(ComputerPlayerTest, LeadsARandomCardWhileTheStockLasts) {
    ComputerToPlay(true, false);
    SetHand(1, {"7c", "Jc", "8d", "Qs", "10h", "Ah"});
    SetHand(2, {"8c", "9d", "Kd", "Js", "7h", "9h"});
    Rng::Seed(11);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int slot = ChooseLeadSlot();
        ASSERT_GE(slot, 1);
        ASSERT_LE(slot, 6);
        seen.insert(slot);
    }
    EXPECT_EQ(seen.size(), 6u);

    EXPECT_TRUE(ComputerMove());
    EXPECT_EQ(Game.Phase, 2);
    EXPECT_EQ(Game.HandCount[1], 5);
    EXPECT_FALSE(ComputerMove()) << "the human is to play";
}

// With the stock gone the computer searches to the end of the round.
TEST_F(ComputerPlayerTest, SearchesOnceTheStockIsEmpty) {
    // Leading the ten gives the jack and then the ace to the human; leading
    // the ace keeps one card, and the human then takes the ten with the jack.
    ComputerToPlay(true, true);
    SetHand(1, {"10d", "Ah"});
    SetHand(2, {"Jd", "7c"});
    uint8_t mine = 0, theirs = 0;
    EXPECT_EQ(SearchBestCard(Game.Hands[1], Game.Hands[2], Game.HandRank[1], Game.HandRank[2],
                             Game.HandCounting[1], Game.HandCounting[2], "##", 0, 0, mine, theirs,
                             1),
              2);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 2);
    EXPECT_TRUE(ChooseLeadCard());
    EXPECT_EQ(Game.TableCard[1], C("Ah"));

    // Only counting cards the human cannot take: every lead is as good, the
    // first slot is played.
    ResetGameState();
    ComputerToPlay(true, true);
    SetHand(1, {"Ac", "Ad", "As"});
    SetHand(2, {"10h", "Jh", "Qh"});
    EXPECT_EQ(ChooseLeadSlot(), 1);

    // Answering with the stock empty follows no suit: here the seven of
    // clubs is thrown on the human's ace, and the queen then takes the jack.
    ResetGameState();
    ComputerToPlay(false, true);
    SetHand(1, {"Qd", "7c"});
    SetHand(2, {"Jd"});
    HumanLed("Ah");
    EXPECT_TRUE(ChooseAnswerCard());
    EXPECT_EQ(Game.TableCard[1], C("7c"));

    // The last trick: one card, no further search.
    ResetGameState();
    ComputerToPlay(false, true);
    SetHand(1, {"Kh"});
    SetHand(2, {});
    HumanLed("Qh");
    EXPECT_TRUE(ChooseAnswerCard());
    EXPECT_EQ(Game.TableCard[1], C("Kh"));
    EXPECT_EQ(Game.Leader, "co");
    EXPECT_EQ(Game.CountingTotals[1], 2);
}

TEST_F(ComputerPlayerTest, PlaysOnlyOnItsTurn) {
    ComputerToPlay(true, false);
    SetHand(1, {"7c", "Jc", "8d", "Qs", "10h", "Ah"});
    Game.RoundState = 1; // dealt, the round button not pressed yet
    EXPECT_FALSE(ComputerMove());
    Game.RoundState = 2;
    Game.Phase = 2;
    EXPECT_FALSE(ComputerMove());
    EXPECT_EQ(Game.HandCount[1], 6);
    // Nothing led: there is nothing to answer.
    Game.Phase = 1;
    Game.Leader = "me";
    EXPECT_EQ(ChooseAnswerSlot(), 0);
    EXPECT_FALSE(ChooseAnswerCard());
}

} // namespace
