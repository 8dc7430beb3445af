#include "engine/BestCardSearch.h"

#include <algorithm>

#include "engine/BestCardSearchLiteral.h"

namespace CardMask {

int BitOfCode(std::string_view code) {
    const int n = Cards::NumberOf(code);
    if (n == 0) return NoCard;
    return BitOf((n - 1) / 4 + 1, (n - 1) % 4);
}

} // namespace CardMask

using CardMask::Mask;

namespace {

constexpr int TableBits = 15;
constexpr uint32_t TableSize = 1u << TableBits;
constexpr int NoLed = 32; // key value of a lead position
constexpr int Infinity = 64;

int LowestBit(Mask m) {
    return std::countr_zero(m);
}

// A card of the mover that plays exactly as a lower one of the same hand (no
// card of the other side, nor the led card, lies between them, and both count
// or both do not) gives the same value; only the lowest of such a run is
// searched. `others` is everything the mover's cards can meet.
bool IsRedundant(int bit, Mask mover, Mask others) {
    const Mask below = CardMask::SuitMaskOfBit(bit) & ((Mask(1) << bit) - 1) & (mover | others);
    if (below == 0) return false;
    const int next = 31 - std::countl_zero(below);
    return ((mover >> next) & 1u) && CardMask::PointsOfBit(next) == CardMask::PointsOfBit(bit);
}

// The cards worth searching, best guesses first.
struct MoveList {
    int count = 0;
    std::array<int, 6> bits{};
    std::array<int, 6> keys{};
    void Add(int bit, int key) {
        int i = count++;
        while (i > 0 && keys[size_t(i - 1)] < key) {
            bits[size_t(i)] = bits[size_t(i - 1)];
            keys[size_t(i)] = keys[size_t(i - 1)];
            --i;
        }
        bits[size_t(i)] = bit;
        keys[size_t(i)] = key;
    }
};

} // namespace

struct BestCardSolver::Entry {
    Mask mover = 0;
    Mask opponent = 0;
    uint32_t generation = 0;
    uint8_t led = 0;
    uint8_t lower = 0;
    uint8_t upper = 0;
    int8_t best = -1;
};

BestCardSolver::BestCardSolver() : table_(new Entry[TableSize]) {}
BestCardSolver::~BestCardSolver() = default;

BestCardSolver::Entry* BestCardSolver::Probe(Mask mover, Mask opponent, int led) {
    uint64_t h = (uint64_t(mover) << 32 | opponent) ^ (uint64_t(led) << 58);
    h *= 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return &table_[size_t(h >> (64 - TableBits))];
}

void BestCardSolver::Store(Entry* e, Mask mover, Mask opponent, int led, int value, int alpha,
                           int beta, int best, int pot) {
    int lower = 0, upper = pot;
    if (e->generation == generation_ && e->mover == mover && e->opponent == opponent &&
        e->led == led) {
        lower = e->lower;
        upper = e->upper;
    }
    // Fail-soft bounds: at or below the window the value is at most `value`,
    // at or above it at least `value`, inside it exact.
    if (value <= alpha) {
        upper = std::min(upper, value);
    } else if (value >= beta) {
        lower = std::max(lower, value);
    } else {
        lower = upper = value;
    }
    e->mover = mover;
    e->opponent = opponent;
    e->led = uint8_t(led);
    e->generation = generation_;
    e->lower = uint8_t(lower);
    e->upper = uint8_t(upper);
    e->best = int8_t(best);
}

// Value for the leader: the counting cards it takes from here on.
int BestCardSolver::Lead(Mask mover, Mask opponent, int alpha, int beta) {
    ++nodes_;
    const int pot = CardMask::PointsOf(mover | opponent);
    if (std::popcount(mover) == 1) {
        // Last trick: one card each, no choice left.
        const int c = LowestBit(mover), d = LowestBit(opponent);
        return CardMask::Beats(d, c) ? 0 : pot;
    }
    if (alpha >= pot) return pot;
    if (beta <= 0) return 0;

    Entry* e = Probe(mover, opponent, NoLed);
    int hint = -1;
    if (e->generation == generation_ && e->mover == mover && e->opponent == opponent &&
        e->led == NoLed) {
        if (e->lower == e->upper || e->lower >= beta) return e->lower;
        if (e->upper <= alpha) return e->upper;
        alpha = std::max(alpha, int(e->lower));
        beta = std::min(beta, int(e->upper));
        hint = e->best;
    }

    MoveList moves;
    for (Mask m = mover; m; m &= m - 1) {
        const int c = LowestBit(m);
        if (IsRedundant(c, mover, opponent)) continue;
        int key;
        if (c == hint) {
            key = 100;
        } else {
            const Mask higher = opponent & CardMask::SuitMaskOfBit(c) & ~((Mask(2) << c) - 1);
            // A card the other side cannot take is a safe lead; otherwise lead low.
            key = higher == 0 ? 50 + CardMask::PointsOfBit(c) : 20 - (c & 7);
        }
        moves.Add(c, key);
    }

    const int alpha0 = alpha, beta0 = beta;
    int best = -1, bestBit = -1;
    for (int i = 0; i < moves.count; ++i) {
        const int c = moves.bits[size_t(i)];
        const int v = pot - Answer(opponent, mover & ~(Mask(1) << c), c, pot - beta, pot - alpha);
        if (v > best) {
            best = v;
            bestBit = c;
            if (v > alpha) alpha = v;
            if (alpha >= beta) break;
        }
    }
    Store(e, mover, opponent, NoLed, best, alpha0, beta0, bestBit, pot);
    return best;
}

// Value for the side answering `led`: the counting cards it takes from here on
// (the led card included when it takes the trick).
int BestCardSolver::Answer(Mask mover, Mask opponent, int led, int alpha, int beta) {
    ++nodes_;
    const int ledPoints = CardMask::PointsOfBit(led);
    if (std::popcount(mover) == 1) {
        const int d = LowestBit(mover);
        return CardMask::Beats(d, led) ? ledPoints + CardMask::PointsOfBit(d) : 0;
    }
    const int pot = CardMask::PointsOf(mover | opponent) + ledPoints;
    if (alpha >= pot) return pot;
    if (beta <= 0) return 0;

    Entry* e = Probe(mover, opponent, led);
    int hint = -1;
    if (e->generation == generation_ && e->mover == mover && e->opponent == opponent &&
        e->led == led) {
        if (e->lower == e->upper || e->lower >= beta) return e->lower;
        if (e->upper <= alpha) return e->upper;
        alpha = std::max(alpha, int(e->lower));
        beta = std::min(beta, int(e->upper));
        hint = e->best;
    }

    const Mask others = opponent | (Mask(1) << led);
    MoveList moves;
    for (Mask m = mover; m; m &= m - 1) {
        const int d = LowestBit(m);
        if (IsRedundant(d, mover, others)) continue;
        int key;
        if (d == hint) {
            key = 100;
        } else if (CardMask::Beats(d, led)) {
            key = 50 + CardMask::PointsOfBit(d) + ledPoints * 2 - (d & 7);
        } else {
            key = 20 - 8 * CardMask::PointsOfBit(d) - (d & 7);
        }
        moves.Add(d, key);
    }

    const int alpha0 = alpha, beta0 = beta;
    int best = -1, bestBit = -1;
    for (int i = 0; i < moves.count; ++i) {
        const int d = moves.bits[size_t(i)];
        const Mask rest = mover & ~(Mask(1) << d);
        const int trick = ledPoints + CardMask::PointsOfBit(d);
        int v;
        if (CardMask::Beats(d, led)) {
            v = trick + Lead(rest, opponent, alpha - trick, beta - trick);
        } else {
            const int left = CardMask::PointsOf(rest | opponent);
            v = left - Lead(opponent, rest, left - beta, left - alpha);
        }
        if (v > best) {
            best = v;
            bestBit = d;
            if (v > alpha) alpha = v;
            if (alpha >= beta) break;
        }
    }
    Store(e, mover, opponent, led, best, alpha0, beta0, bestBit, pot);
    return best;
}

BestCardSolver::Result BestCardSolver::Solve(const std::array<int, 6>& moverSlots, Mask opponent,
                                             int led) {
    nodes_ = 0;
    if (++generation_ == 0) {
        // The stamp wrapped: old entries could pass for new ones.
        for (uint32_t i = 0; i < TableSize; ++i)
            table_[i].generation = 0;
        generation_ = 1;
    }
    Mask mover = 0;
    for (int c : moverSlots)
        if (c != CardMask::NoCard) mover |= Mask(1) << c;

    const int ledPoints = CardMask::PointsOfBit(led);
    const int pot = CardMask::PointsOf(mover | opponent) + ledPoints;
    const Mask others = opponent | (led == CardMask::NoCard ? 0 : Mask(1) << led);

    // The slots in their order; a later slot replaces the choice only when it
    // is strictly better, so each is searched with the best so far as alpha and
    // an open upper end: a value above alpha is then exact.
    Result r;
    Mask tried = 0; // the lowest card of each run already searched
    for (size_t slot = 0; slot < moverSlots.size(); ++slot) {
        const int c = moverSlots[slot];
        if (c == CardMask::NoCard) continue;
        int run = c;
        while (IsRedundant(run, mover, others))
            run = 31 - std::countl_zero(CardMask::SuitMaskOfBit(run) & ((Mask(1) << run) - 1) &
                                        (mover | others));
        if ((tried >> run) & 1u) continue; // same value as an earlier slot
        tried |= Mask(1) << run;

        const int alpha = r.index < 0 ? -1 : r.gain;
        const Mask rest = mover & ~(Mask(1) << c);
        int v;
        if (led == CardMask::NoCard) {
            v = pot - Answer(opponent, rest, c, pot - Infinity, pot - alpha);
        } else if (rest == 0) {
            v = CardMask::Beats(c, led) ? ledPoints + CardMask::PointsOfBit(c) : 0;
        } else {
            const int trick = ledPoints + CardMask::PointsOfBit(c);
            if (CardMask::Beats(c, led)) {
                v = trick + Lead(rest, opponent, alpha - trick, Infinity);
            } else {
                const int left = CardMask::PointsOf(rest | opponent);
                v = left - Lead(opponent, rest, left - Infinity, left - alpha);
            }
        }
        if (v > alpha) {
            r.index = int(slot);
            r.gain = v;
            if (v >= pot) break; // nothing can do better
        }
    }
    return r;
}

namespace {

// True when slots 1..6 hold distinct valid cards whose ranks and flags agree
// with their codes; their bits go to `bits` (NoCard for "##").
bool ReadHand(const SearchHand& hand, const SearchBytes& ranks, const SearchBytes& counting,
              std::array<int, 6>& bits, Mask& mask, int& count) {
    mask = 0;
    count = 0;
    for (int s = 1; s <= 6; ++s) {
        const TStr2& code = hand[s];
        if (code == Cards::Empty) {
            bits[size_t(s - 1)] = CardMask::NoCard;
            continue;
        }
        const int bit = CardMask::BitOfCode(code);
        if (bit == CardMask::NoCard || ranks[s] != Cards::RankOf(code) ||
            counting[s] != Cards::CountingOf(code) || ((mask >> bit) & 1u))
            return false;
        bits[size_t(s - 1)] = bit;
        mask |= Mask(1) << bit;
        ++count;
    }
    return true;
}

BestCardSolver& Solver() {
    // One per thread, made on first use: the searches themselves allocate nothing.
    static thread_local BestCardSolver solver;
    return solver;
}

} // namespace

int SearchBestCard(const SearchHand& moverHand, const SearchHand& opponentHand,
                   const SearchBytes& moverRanks, const SearchBytes& opponentRanks,
                   const SearchBytes& moverCounting, const SearchBytes& opponentCounting,
                   const TStr2& ledCard, uint8_t ledRank, uint8_t ledCounting, uint8_t& moverTotal,
                   uint8_t& opponentTotal, int depth) {
    std::array<int, 6> moverBits{}, opponentBits{};
    Mask mover = 0, opponent = 0;
    int moverCount = 0, opponentCount = 0;
    bool ordinary = ReadHand(moverHand, moverRanks, moverCounting, moverBits, mover, moverCount) &&
                    ReadHand(opponentHand, opponentRanks, opponentCounting, opponentBits, opponent,
                             opponentCount) &&
                    (mover & opponent) == 0 && moverCount > 0;
    int led = CardMask::NoCard;
    if (ordinary) {
        if (ledCard == Cards::Empty) {
            ordinary = opponentCount == moverCount;
        } else {
            led = CardMask::BitOfCode(ledCard);
            ordinary = led != CardMask::NoCard && ledRank == Cards::RankOf(ledCard) &&
                       ledCounting == Cards::CountingOf(ledCard) &&
                       (((mover | opponent) >> led) & 1u) == 0 && opponentCount == moverCount - 1;
        }
    }
    const int pot = CardMask::PointsOf(mover | opponent) + CardMask::PointsOfBit(led);
    if (!ordinary || int(moverTotal) + pot > 255 || int(opponentTotal) + pot > 255) {
        return SearchBestCardLiteral(moverHand, opponentHand, moverRanks, opponentRanks,
                                     moverCounting, opponentCounting, ledCard, ledRank, ledCounting,
                                     moverTotal, opponentTotal, depth);
    }
    const BestCardSolver::Result r = Solver().Solve(moverBits, opponent, led);
    moverTotal = uint8_t(moverTotal + r.gain);
    opponentTotal = uint8_t(opponentTotal + pot - r.gain);
    return r.index + 1;
}
