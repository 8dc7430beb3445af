/*
 * Sorts a hand in place, lays its cards out across the zone and maps an x back to a slot.
 * ArrangeHand joins the steps: the sort sets the count, the layout uses it, and the positions are
 * copied per player because Game.CardPositions is shared. CardAtX relies on that copy.
 */
#include "engine/HandOrder.h"
#include "core/CoreState.h"

#include <algorithm>
#include <cmath>

#include "engine/GameState.h"
#include "platform/Checked.h"

void SortHand(int p) {
    auto& cards = Game.Hands[p];
    auto& ranks = Game.HandRank[p];
    auto& flags = Game.HandCounting[p];
    const int slotCount = Game.HandSlotCount;
    HandCards sortedCards;
    HandBytes sortedRanks, sortedFlags;
    int n = 1;
    for (char suit : Cards::DisplaySuits) {
        for (int r = 1; r <= Game.RankCount; ++r) {
            for (int s = 1; s <= slotCount; ++s) {
                if (cards[s].size() == 2 && cards[s][1] == suit && ranks[s] == r) {
                    sortedCards[n] = cards[s];
                    sortedRanks[n] = ranks[s];
                    sortedFlags[n] = flags[s];
                    // A taken slot is blanked at once; whatever matched no suit and rank is
                    // overwritten or cleared below.
                    cards[s] = Cards::Empty;
                    ranks[s] = Cards::EmptyRank;
                    flags[s] = Cards::EmptyCounting;
                    ++n;
                }
            }
        }
    }
    Game.HandCount[p] = uint8_t(n - 1);
    for (int s = 1; s < n; ++s) {
        cards[s] = sortedCards[s];
        ranks[s] = sortedRanks[s];
        flags[s] = sortedFlags[s];
    }
    for (int s = n; s <= slotCount; ++s) {
        cards[s] = Cards::Empty;
        ranks[s] = Cards::EmptyRank;
        flags[s] = Cards::EmptyCounting;
    }
}

void ComputeCardPositions(int32_t left, int32_t right, int n) {
    auto& pos = Game.CardPositions;
    pos.Fill(0);
    // An empty hand has no positions; stale ones would make cards of the
    // last hand hittable.
    if (n <= 0) return;
    n = std::min(n, int(pos.High));
    const int32_t w = CheckedSub(right, left);
    const int32_t mid = CheckedAdd(left, RoundHalfEven(w / 2.0));
    const int32_t s = CheckedAdd(Core.CardWidth, int32_t(3));
    const double perCard = double(w) / n;
    if (s > perCard) {
        if (n == 1) {
            // A single card wider than the zone starts at its left edge.
            pos[1] = left;
            return;
        }
        // The step equals (w - s) / (n - 1), cut to whole pixels so the last card stays inside.
        // With w 300, s 74 and n 6 it is 45.2, hence 45: the last card starts at 225 and ends by
        // 299.
        const double h = std::trunc(perCard - (double(s) - perCard) / (n - 1));
        for (int i = 1; i <= n; ++i)
            pos[i] = RoundHalfEven(left + (i - 1) * h);
    } else {
        for (int i = 1; i <= n; ++i)
            pos[i] = RoundHalfEven(mid - n * (s / 2.0) + (i - 1) * double(s));
    }
}

void ArrangeHand(int p, int32_t zoneWidth) {
    SortHand(p);
    ComputeCardPositions(0, zoneWidth, Game.HandCount[p]);
    Game.HandSlotX[p] = Game.CardPositions;
}

int CardAtX(int p, int32_t x) {
    const int n = std::min<int>(Game.HandCount[p], Game.HandSlotCount);
    if (n <= 0) return 0;
    const auto& pos = Game.HandSlotX[p];
    const auto& cards = Game.Hands[p];
    int result = 0;
    for (int s = 1; s <= n; ++s) {
        // For the last card the next position is 0, so this range is empty and the test after the
        // loop handles it.
        if (pos[s] <= x && x <= int64_t(pos[s + 1]) - 1 && cards[s] != Cards::Empty) result = s;
    }
    if (pos[n] <= x && x <= int64_t(pos[n]) + Core.CardWidth - 1 && cards[n] != Cards::Empty)
        return n;
    return result;
}
