#include "engine/BestCardSearchLiteral.h"

#include <array>

namespace {

// Slots 1..6 of one side, with what the search reads of a card code: whether
// the slot holds a card (it is not "##") and its suit character.
struct LiteralHand {
    std::array<bool, 7> held{};
    std::array<char, 7> suits{};
    std::array<uint8_t, 7> ranks{};
    std::array<uint8_t, 7> counting{};
};

char SuitChar(const TStr2& code) {
    return code.size() >= 2 ? code[1] : '\0';
}

// Both hands and totals are taken by value and restored before each card, as
// every line is searched from the same position. `ledHeld` false: the mover leads.
int Search(LiteralHand mover, LiteralHand opponent, bool ledHeld, char ledSuit, uint8_t ledRank,
           uint8_t ledCounting, uint8_t& moverTotal, uint8_t& opponentTotal, int depth) {
    int held = 0;
    for (size_t s = 1; s <= 6; ++s)
        if (mover.held[s]) ++held;

    std::array<int, 7> a, b;
    a.fill(-1);
    b.fill(-1);

    const LiteralHand entry = mover;
    const uint8_t entryMoverTotal = moverTotal;
    const uint8_t entryOpponentTotal = opponentTotal;

    for (size_t j = 1; j <= 6; ++j) {
        if (!entry.held[j]) continue;
        mover = entry;
        moverTotal = entryMoverTotal;
        opponentTotal = entryOpponentTotal;

        const char suit = mover.suits[j];
        const uint8_t rank = mover.ranks[j];
        const uint8_t counting = mover.counting[j];
        if (!ledHeld) {
            // Lead the card and let the other side answer it.
            mover.held[j] = false;
            mover.ranks[j] = 0;
            mover.counting[j] = 0;
            Search(opponent, mover, true, suit, rank, counting, opponentTotal, moverTotal,
                   depth + 1);
        } else {
            // Answer the led card; the trick's winner leads the rest.
            const bool moverWins = suit == ledSuit && rank > ledRank;
            const uint8_t trick = uint8_t(ledCounting + counting);
            if (moverWins)
                moverTotal = uint8_t(moverTotal + trick);
            else
                opponentTotal = uint8_t(opponentTotal + trick);
            mover.held[j] = false;
            mover.ranks[j] = 0;
            mover.counting[j] = 0;
            if (held >= 2) {
                if (moverWins)
                    Search(mover, opponent, false, '#', 0, 0, moverTotal, opponentTotal, depth + 1);
                else
                    Search(opponent, mover, false, '#', 0, 0, opponentTotal, moverTotal, depth + 1);
            }
        }
        a[j] = moverTotal;
        b[j] = opponentTotal;
    }

    // The first slot of the greatest total; a later equal one does not replace it.
    size_t best = 1;
    for (size_t j = 2; j <= 6; ++j)
        if (a[j] > a[best]) best = j;
    moverTotal = uint8_t(a[best]);
    opponentTotal = uint8_t(b[best]);
    return int(best);
}

LiteralHand SlotsOf(const SearchHand& hand, const SearchBytes& ranks, const SearchBytes& counting) {
    LiteralHand h;
    for (int s = 1; s <= 6; ++s) {
        h.held[size_t(s)] = hand[s] != Cards::Empty;
        h.suits[size_t(s)] = SuitChar(hand[s]);
        h.ranks[size_t(s)] = ranks[s];
        h.counting[size_t(s)] = counting[s];
    }
    return h;
}

} // namespace

int SearchBestCardLiteral(SearchHand moverHand, SearchHand opponentHand, SearchBytes moverRanks,
                          SearchBytes opponentRanks, SearchBytes moverCounting,
                          SearchBytes opponentCounting, TStr2 ledCard, uint8_t ledRank,
                          uint8_t ledCounting, uint8_t& moverTotal, uint8_t& opponentTotal,
                          int depth) {
    return Search(SlotsOf(moverHand, moverRanks, moverCounting),
                  SlotsOf(opponentHand, opponentRanks, opponentCounting), ledCard != Cards::Empty,
                  SuitChar(ledCard), ledRank, ledCounting, moverTotal, opponentTotal, depth);
}
