/*
 * Checks how a hand is sorted, laid out across its zone and hit by a mouse position. SortHand
 * orders the cards, ComputeCardPositions works out the left edges for a number of cards, and
 * ArrangeHand prepares a hand's slot positions, which CardAtX then searches. All of them work on
 * the global Game, with slots counted from 1.
 */
#include <gtest/gtest.h>

#include "TableRecorder.h"
#include "engine/HandOrder.h"
#include "engine/RoundEngine.h"

namespace {

class HandOrderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    std::vector<TStr2> Cards(int p) {
        std::vector<TStr2> r;
        for (int s = 1; s <= 6; ++s)
            r.push_back(Game.Hands[p][s]);
        return r;
    }
};

TEST_F(HandOrderTest, SortsBySuitThenRankWithEmptySlotsLast) {
    SetHand(2, {"Ah", "7c", "10d", "Js", "8c", "Qh"});
    SortHand(2);
    // Suits run clubs, diamonds, spades, hearts, and rank counts only within a suit, which is why
    // the ten of diamonds comes before the jack of spades.
    EXPECT_EQ(Cards(2),
              (std::vector<TStr2>{C("7c"), C("8c"), C("10d"), C("Js"), C("Qh"), C("Ah")}));
    EXPECT_EQ(Game.HandCount[2], 6);
    EXPECT_EQ(Game.HandRank[2][1], 1);
    EXPECT_EQ(Game.HandCounting[2][6], 1);

    SetHand(1, {"Kd", "9s", "-", "7h", "Ac", "10s"});
    Game.HandCount[1] = 6; // stale: the sort recounts
    SortHand(1);
    EXPECT_EQ(Cards(1), (std::vector<TStr2>{C("Ac"), C("Kd"), C("9s"), C("10s"), C("7h"), "##"}));
    EXPECT_EQ(Game.HandCount[1], 5);
    EXPECT_EQ(Game.HandRank[1][6], 99);
    EXPECT_EQ(Game.HandCounting[1][6], 99);
}

TEST_F(HandOrderTest, PositionsSideBySideOverlappedAndEmpty) {
    struct Case {
        int width, n;
        std::vector<int> x;
    };
    // Cards that fit are centred as whole steps of 74: six need 444, so the first stands at (500 -
    // 444) / 2 = 28 and the next at 102.
    const Case cases[] = {
        {500, 6, {28, 102, 176, 250, 324, 398}},
        {500, 5, {65, 139, 213, 287, 361}},
        {500, 1, {213}},
        // 4 cards of step 74 do not fit into 200: h = (200 - 74) / 3 = 42.
        {200, 4, {0, 42, 84, 126}},
        // A single card wider than the zone stands at its left edge.
        {50, 1, {0}},
    };
    for (const auto& c : cases) {
        ComputeCardPositions(0, c.width, c.n);
        // Positions past the last card must be zero, or the sixth one of the first case would
        // linger in the five-card case after it.
        for (int i = 1; i <= 36; ++i) {
            const int want = i <= c.n ? c.x[size_t(i - 1)] : 0;
            EXPECT_EQ(Game.CardPositions[i], want) << c.width << "/" << c.n << " card " << i;
        }
    }
    ComputeCardPositions(0, 500, 0);
    for (int i = 1; i <= 36; ++i)
        EXPECT_EQ(Game.CardPositions[i], 0);
}

TEST_F(HandOrderTest, CardAtXHitsVisibleStripsAndNeverAnEmptySlot) {
    SetHand(2, {"7c", "8c", "10d", "Js", "Qh"});
    ArrangeHand(2, 500); // 65, 139, 213, 287, 361, width 71
    // A card is hit up to the next card's left edge: the first is 71 wide and ends at 135, yet 138
    // still belongs to it. The last one has only its own width, 361 to 431.
    const std::pair<int, int> cases[] = {
        {64, 0}, {65, 1}, {138, 1}, {139, 2}, {361, 5}, {431, 5}, {432, 0}, {1000, 0}, {-5, 0},
    };
    for (auto [x, slot] : cases)
        EXPECT_EQ(CardAtX(2, x), slot) << "x " << x;

    // Overlapped: every card but the last is hit over its visible strip.
    SetHand(1, {"7c", "8c", "10d", "Js"});
    ArrangeHand(1, 200); // 0, 42, 84, 126
    EXPECT_EQ(CardAtX(1, 41), 1);
    EXPECT_EQ(CardAtX(1, 42), 2);
    EXPECT_EQ(CardAtX(1, 196), 4);
    EXPECT_EQ(CardAtX(1, 197), 0);

    // An empty hand has no cards and no positions left over.
    SetHand(2, {});
    ArrangeHand(2, 500);
    EXPECT_EQ(Game.HandCount[2], 0);
    for (int x : {0, 28, 65, 213, 400})
        EXPECT_EQ(CardAtX(2, x), 0);
    for (int i = 1; i <= 36; ++i)
        EXPECT_EQ(Game.HandSlotX[2][i], 0);
}

} // namespace
