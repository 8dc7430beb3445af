// The fast end-of-round search against the plain full-tree one: the same slot
// and the same two totals on seeded endings of every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine/BestCardSearch.h"
#include "engine/BestCardSearchLiteral.h"

namespace {

struct Position {
    SearchHand mover, opponent;
    SearchBytes moverRanks, opponentRanks, moverCounting, opponentCounting;
    TStr2 led = "##";
    uint8_t ledRank = 0, ledCounting = 0;
    uint8_t moverTotal = 0, opponentTotal = 0;
};

void PutCard(SearchHand& hand, SearchBytes& ranks, SearchBytes& counting, int slot, int number) {
    hand[slot] = Cards::CodeOfNumber(number);
    ranks[slot] = Cards::RankOfNumber(number);
    counting[slot] = Cards::CountingOfRank(ranks[slot]);
}

// Hands of `cards` cards for the mover (one fewer for the opponent when the
// mover answers a led card), drawn from all four suits, two or one, so that
// dense endings with many beatable cards come often. The mover's cards lie
// in random slots; empty slots carry the game's 99 or the search's 0.
Position RandomEnding(std::mt19937& rng, int cards, bool answer) {
    const int needed = 2 * cards;
    std::vector<int> suits = {0, 1, 2, 3};
    std::shuffle(suits.begin(), suits.end(), rng);
    int suitCount = 4;
    switch (rng() % 4) {
    case 0:
        suitCount = needed <= 8 ? 1 : 2;
        break;
    case 1:
        suitCount = 2;
        break;
    default:
        break;
    }
    std::vector<int> pool;
    for (int n = 1; n <= 32; ++n)
        for (int i = 0; i < suitCount; ++i)
            if ((n - 1) % 4 == suits[size_t(i)]) pool.push_back(n);
    std::shuffle(pool.begin(), pool.end(), rng);

    Position p;
    const uint8_t emptyValue = rng() % 2 ? Cards::EmptyRank : 0;
    for (auto* h : {&p.mover, &p.opponent})
        h->Fill(TStr2(Cards::Empty));
    for (auto* b : {&p.moverRanks, &p.opponentRanks, &p.moverCounting, &p.opponentCounting})
        b->Fill(emptyValue);

    std::vector<int> slots = {1, 2, 3, 4, 5, 6};
    std::shuffle(slots.begin(), slots.end(), rng);
    size_t next = 0;
    for (int i = 0; i < cards; ++i)
        PutCard(p.mover, p.moverRanks, p.moverCounting, slots[size_t(i)], pool[next++]);
    const int theirs = answer ? cards - 1 : cards;
    for (int s = 1; s <= theirs; ++s)
        PutCard(p.opponent, p.opponentRanks, p.opponentCounting, s, pool[next++]);
    if (answer) {
        const int n = pool[next++];
        p.led = Cards::CodeOfNumber(n);
        p.ledRank = Cards::RankOfNumber(n);
        p.ledCounting = Cards::CountingOfRank(p.ledRank);
    }
    p.moverTotal = uint8_t(rng() % 21);
    p.opponentTotal = uint8_t(rng() % 21);
    return p;
}

struct Outcome {
    int slot;
    int moverTotal, opponentTotal;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "slot " << o.slot << " totals " << o.moverTotal << ":" << o.opponentTotal;
}

Outcome Fast(const Position& p) {
    uint8_t a = p.moverTotal, b = p.opponentTotal;
    const int slot =
        SearchBestCard(p.mover, p.opponent, p.moverRanks, p.opponentRanks, p.moverCounting,
                       p.opponentCounting, p.led, p.ledRank, p.ledCounting, a, b, 1);
    return {slot, a, b};
}

Outcome Literal(const Position& p) {
    uint8_t a = p.moverTotal, b = p.opponentTotal;
    const int slot =
        SearchBestCardLiteral(p.mover, p.opponent, p.moverRanks, p.opponentRanks, p.moverCounting,
                              p.opponentCounting, p.led, p.ledRank, p.ledCounting, a, b, 1);
    return {slot, a, b};
}

std::string Describe(const Position& p) {
    std::string s = "mover";
    for (int i = 1; i <= 6; ++i)
        s += " " + std::to_string(Cards::NumberOf(p.mover[i]));
    s += " | opponent";
    for (int i = 1; i <= 6; ++i)
        s += " " + std::to_string(Cards::NumberOf(p.opponent[i]));
    s += " | led " + std::to_string(Cards::NumberOf(p.led));
    return s;
}

// A second reference, cheap enough for thousands of six-card endings: every
// position of the ending valued exactly, no pruning, values kept in a table
// indexed by the cards each side still holds. It is itself checked against
// the literal search on every ending of the batches below.
class ExhaustiveSolver {
public:
    Outcome Solve(const Position& p) {
        std::array<TStr2, 13> cards;
        for (int s = 1; s <= 6; ++s) {
            cards[size_t(s - 1)] = p.mover[s];
            cards[size_t(s + 5)] = p.opponent[s];
        }
        cards[12] = p.led;
        int mover = 0, opponent = 0;
        for (size_t i = 0; i < 13; ++i) {
            count_[i] = Cards::CountingOf(cards[i]);
            for (size_t j = 0; j < 13; ++j)
                beats_[i][j] = Cards::IsCard(cards[i]) &&
                               Cards::SuitOf(cards[i]) == Cards::SuitOf(cards[j]) &&
                               Cards::RankOf(cards[i]) > Cards::RankOf(cards[j]);
        }
        for (int i = 0; i < 6; ++i) {
            if (Cards::IsCard(cards[size_t(i)])) mover |= 1 << i;
            if (Cards::IsCard(cards[size_t(i + 6)])) opponent |= 1 << i;
        }
        const int led = Cards::IsCard(p.led) ? 12 : -1;
        std::fill(memo_.begin(), memo_.end(), int8_t(-1));
        const int pot = Points(mover, 0) + Points(opponent, 6) + Count(led);
        int bestSlot = 0, best = -1;
        for (int i = 0; i < 6; ++i) {
            if (!((mover >> i) & 1)) continue;
            const int v = Move(mover, opponent, true, led, i);
            if (v > best) {
                best = v;
                bestSlot = i + 1;
            }
        }
        return {bestSlot, p.moverTotal + best, p.opponentTotal + pot - best};
    }

private:
    // Card index 0..5 of side A (the root's mover), 6..11 of side B, 12 led.
    int Count(int card) const { return card < 0 ? 0 : count_[size_t(card)]; }
    int Points(int set, int base) const {
        int n = 0;
        for (int i = 0; i < 6; ++i)
            if ((set >> i) & 1) n += count_[size_t(base + i)];
        return n;
    }
    bool Beats(int card, int led) const { return beats_[size_t(card)][size_t(led)]; }
    // The gain of the side to move (A when aMoves) from here on when it plays
    // its card i.
    int Move(int a, int b, bool aMoves, int led, int i) {
        const int card = (aMoves ? 0 : 6) + i;
        const int ra = aMoves ? a & ~(1 << i) : a, rb = aMoves ? b : b & ~(1 << i);
        const int left = Points(ra, 0) + Points(rb, 6);
        if (led < 0) return left + Count(card) - Value(ra, rb, !aMoves, card);
        const int trick = Count(led) + Count(card);
        if ((aMoves ? ra : rb) == 0) return Beats(card, led) ? trick : 0;
        if (Beats(card, led)) return trick + Value(ra, rb, aMoves, -1);
        return left - Value(ra, rb, !aMoves, -1);
    }
    int Value(int a, int b, bool aMoves, int led) {
        int8_t& m = memo_[size_t(a | b << 6 | int(aMoves) << 12 | (led + 1) << 13)];
        if (m >= 0) return m;
        int best = 0;
        const int mine = aMoves ? a : b;
        for (int i = 0; i < 6; ++i)
            if ((mine >> i) & 1) best = std::max(best, Move(a, b, aMoves, led, i));
        return m = int8_t(best);
    }

    std::array<int, 13> count_{};
    std::array<std::array<bool, 13>, 13> beats_{};
    std::vector<int8_t> memo_ = std::vector<int8_t>(size_t(1) << 17);
};

struct Batch {
    int cards;
    bool answer;
    int count;
};

void PrintTo(const Batch& b, std::ostream* os) {
    *os << (b.answer ? "answers" : "leads") << " with " << b.cards << " cards";
}

// The full-tree search of a six-card lead takes a fifth of a second under the
// sanitizers, so the big endings are fewer and the small ones many.
constexpr Batch Batches[] = {
    {6, false, 6},    {6, true, 24},   {5, false, 200},  {5, true, 400},
    {4, false, 2000}, {4, true, 2000}, {3, false, 1500}, {3, true, 1500},
    {2, false, 1000}, {2, true, 1000}, {1, false, 500},  {1, true, 500},
};
constexpr int TotalEndings() {
    int n = 0;
    for (const Batch& b : Batches)
        n += b.count;
    return n;
}
static_assert(TotalEndings() >= 10000);

class SearchDifferentialTest : public ::testing::TestWithParam<Batch> {};

TEST_P(SearchDifferentialTest, FastAgreesWithLiteral) {
    const Batch b = GetParam();
    std::mt19937 rng(uint32_t(1000 * b.cards + (b.answer ? 7 : 3)));
    ExhaustiveSolver exhaustive;
    int mismatches = 0;
    for (int i = 0; i < b.count && mismatches < 5; ++i) {
        const Position p = RandomEnding(rng, b.cards, b.answer);
        const Outcome fast = Fast(p), literal = Literal(p);
        EXPECT_EQ(exhaustive.Solve(p), literal) << "ending " << i << ": " << Describe(p);
        if (!(fast == literal)) {
            ++mismatches;
            ADD_FAILURE() << "ending " << i << ": " << Describe(p) << "\n fast " << fast
                          << "\n literal " << literal;
        }
        ASSERT_GE(fast.slot, 1);
        ASSERT_LE(fast.slot, 6);
        ASSERT_TRUE(Cards::IsCard(p.mover[fast.slot]));
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, SearchDifferentialTest, ::testing::ValuesIn(Batches),
                         [](const ::testing::TestParamInfo<Batch>& tp) {
                             return std::string(tp.param.answer ? "Answer" : "Lead") +
                                    std::to_string(tp.param.cards);
                         });

// Many more six-card endings than the literal search can afford, against
// the exhaustive solver.
TEST(SearchSixCardTest, FastAgreesWithExhaustive) {
    std::mt19937 rng(606);
    ExhaustiveSolver exhaustive;
    int mismatches = 0;
    for (int i = 0; i < 2000 && mismatches < 5; ++i) {
        const Position p = RandomEnding(rng, 6, i % 2 == 1);
        const Outcome fast = Fast(p), reference = exhaustive.Solve(p);
        if (!(fast == reference)) {
            ++mismatches;
            ADD_FAILURE() << "ending " << i << ": " << Describe(p) << "\n fast " << fast
                          << "\n exhaustive " << reference;
        }
    }
}

// Positions the game never makes take the plain search, so even they agree.
TEST(SearchOddPositionsTest, AgreeWithLiteral) {
    std::mt19937 rng(99);
    std::vector<Position> odd;
    {
        Position p = RandomEnding(rng, 3, false); // the opponent one card short
        p.opponent[3] = "##";
        odd.push_back(p);
    }
    {
        Position p = RandomEnding(rng, 2, true); // hands of equal size answering
        PutCard(p.opponent, p.opponentRanks, p.opponentCounting, 2,
                Cards::NumberOf(p.led) % 32 + 1);
        odd.push_back(p);
    }
    {
        Position p = RandomEnding(rng, 3, false); // one card in both hands
        for (int s = 1; s <= 6; ++s) {
            if (!Cards::IsCard(p.mover[s])) continue;
            PutCard(p.opponent, p.opponentRanks, p.opponentCounting, 2,
                    Cards::NumberOf(p.mover[s]));
            break;
        }
        odd.push_back(p);
    }
    {
        Position p = RandomEnding(rng, 3, true); // a rank that disagrees with its code
        for (int s = 1; s <= 6; ++s)
            if (Cards::IsCard(p.mover[s])) p.moverRanks[s] = uint8_t(9 - p.moverRanks[s]);
        odd.push_back(p);
    }
    {
        Position p = RandomEnding(rng, 2, false); // a face-down code in a slot
        p.mover[6] = "00";
        p.moverRanks[6] = 1;
        odd.push_back(p);
    }
    {
        Position p = RandomEnding(rng, 3, false); // nothing to play
        p.mover.Fill(TStr2(Cards::Empty));
        odd.push_back(p);
    }
    {
        Position p = RandomEnding(rng, 4, true); // totals that pass 255
        p.moverTotal = 250;
        odd.push_back(p);
    }
    for (size_t i = 0; i < odd.size(); ++i)
        EXPECT_EQ(Fast(odd[i]), Literal(odd[i])) << "case " << i << ": " << Describe(odd[i]);
}

} // namespace
