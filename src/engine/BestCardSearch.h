#pragma once
// The computer's exact search of the end of a round (the stock gone, no duty
// to follow suit): each side plays to take the most counting cards from here
// to the end of the round. The game uses SearchBestCard; it answers exactly as
// the plain full-tree search in BestCardSearchLiteral.h (same slot, same
// totals) and is checked against it by a differential test.
//
// Cards are bits of a 32-bit mask: bit = suit number * 8 + rank value - 1, the
// suit numbers of the card numbers (hearts, diamonds, clubs, spades), so the
// bits of a suit ascend with the rank.
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Cards.h"
#include "platform/Array1.h"

namespace CardMask {

using Mask = uint32_t;

// Tens and above count: rank values 4..8 are bits 3..7 of every suit byte.
inline constexpr Mask CountingCards = 0xF8F8F8F8u;
inline constexpr int NoCard = -1;

constexpr int BitOf(int rank, int suitNumber) {
    return suitNumber * 8 + rank - 1;
}
constexpr Mask SuitMaskOfBit(int bit) {
    return Mask(0xFFu) << (bit & ~7);
}
constexpr int PointsOf(Mask m) {
    return std::popcount(m & CountingCards);
}
constexpr int PointsOfBit(int bit) {
    return bit < 0 ? 0 : int((CountingCards >> bit) & 1u);
}
// True when `answer` takes the trick led by `led`: same suit, higher rank.
constexpr bool Beats(int answer, int led) {
    return (answer & ~7) == (led & ~7) && answer > led;
}

// Bit of a card code, NoCard for "##" or anything that is not a card.
int BitOfCode(std::string_view code);

} // namespace CardMask

// Mask-level solver. Owns its transposition table (allocated once, in the
// constructor), so a search allocates nothing.
class BestCardSolver {
public:
    struct Result {
        int index = -1; // 0-based position in the mover's slot list, -1 for no card
        int gain = 0;   // counting cards the mover takes from here on
    };

    BestCardSolver();
    ~BestCardSolver();
    BestCardSolver(const BestCardSolver&) = delete;
    BestCardSolver& operator=(const BestCardSolver&) = delete;

    // moverSlots: the mover's cards in slot order (NoCard for an empty slot);
    // opponent: the other side's hand; led: the card to answer, NoCard when the
    // mover leads. The hands must be a position of the game: distinct cards,
    // the opponent holding as many cards as the mover when the mover leads, one
    // fewer when it answers. Returns the first slot of greatest gain.
    Result Solve(const std::array<int, 6>& moverSlots, CardMask::Mask opponent, int led);

    // Nodes of the last Solve (for the benchmark).
    uint64_t Nodes() const { return nodes_; }

private:
    struct Entry;
    int Lead(CardMask::Mask mover, CardMask::Mask opponent, int alpha, int beta);
    int Answer(CardMask::Mask mover, CardMask::Mask opponent, int led, int alpha, int beta);
    Entry* Probe(CardMask::Mask mover, CardMask::Mask opponent, int led);
    void Store(Entry* e, CardMask::Mask mover, CardMask::Mask opponent, int led, int value,
               int alpha, int beta, int best, int pot);

    std::unique_ptr<Entry[]> table_;
    uint32_t generation_ = 0;
    uint64_t nodes_ = 0;
};

// The game's hands as the search reads them: slots 1..6 used, empty slots "##".
using SearchHand = Array1<TStr2, 64>;
using SearchBytes = Array1<uint8_t, 64>;

// The best card of the side to move, as slot 1..6, and on return the totals of
// the chosen line (the totals on entry plus what each side takes from here
// on). ledCard "##" when the mover leads. The caller's arrays are not changed.
// A position the game cannot produce (repeated or unknown cards, ranks or
// flags that disagree with the codes, hands of the wrong sizes, totals that
// would pass 255) is handed to the literal search, so the answer is the same
// for every input.
int SearchBestCard(const SearchHand& moverHand, const SearchHand& opponentHand,
                   const SearchBytes& moverRanks, const SearchBytes& opponentRanks,
                   const SearchBytes& moverCounting, const SearchBytes& opponentCounting,
                   const TStr2& ledCard, uint8_t ledRank, uint8_t ledCounting, uint8_t& moverTotal,
                   uint8_t& opponentTotal, int depth);
