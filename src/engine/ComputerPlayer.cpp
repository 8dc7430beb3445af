#include "engine/ComputerPlayer.h"

#include <array>
#include <type_traits>

#include "engine/BestCardSearch.h"
#include "engine/GameState.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "platform/Clock.h"

static_assert(std::is_same_v<SearchHand, HandCards> && std::is_same_v<SearchBytes, HandBytes>);

namespace {

constexpr int Ten = 4, Jack = 5, Queen = 6, King = 7, Ace = 8, Eight = 2, Nine = 3;

bool StockEmpty() {
    return Game.StockIndex >= 33;
}

bool Held(int slot) {
    return Cards::IsCard(Game.Hands[1][slot]);
}

int HeldCount() {
    int n = 0;
    for (int s = 1; s <= 6; ++s)
        if (Held(s)) ++n;
    return n;
}

// The ranks to beat a led card with (by the led rank 1..7), best first: take
// with a counting card, then with a low one, and spend the ace last. Only
// ranks above the led card are listed; 0 ends a row.
constexpr std::array<std::array<int, 8>, 8> BeatingOrder = {{
    {},
    {Ten, Jack, Queen, King, Eight, Nine, Ace, 0},
    {Ten, Jack, Queen, King, Nine, Ace, 0},
    {Ten, Jack, Queen, King, Ace, 0},
    {Jack, Queen, King, Ace, 0},
    {Queen, King, Ace, 0},
    {King, Ace, 0},
    {Ace, 0},
}};

} // namespace

int ChooseLeadSlot() {
    const int held = HeldCount();
    if (held == 0) return 0;
    if (!StockEmpty()) {
        // A uniformly random card of those held (all six while the stock lasts).
        int k = Rng::Below(held);
        for (int s = 1; s <= 6; ++s)
            if (Held(s) && k-- == 0) return s;
        return 0;
    }
    uint8_t mine = 0, theirs = 0;
    return SearchBestCard(Game.Hands[1], Game.Hands[2], Game.HandRank[1], Game.HandRank[2],
                          Game.HandCounting[1], Game.HandCounting[2], TStr2(Cards::Empty), 0, 0,
                          mine, theirs, 1);
}

int ChooseAnswerSlot() {
    const TStr2& led = Game.TableCard[2];
    if (!Cards::IsCard(led) || HeldCount() == 0) return 0;
    const HandCards& hand = Game.Hands[1];

    if (StockEmpty()) {
        uint8_t mine = 0, theirs = 0;
        return SearchBestCard(hand, Game.Hands[2], Game.HandRank[1], Game.HandRank[2],
                              Game.HandCounting[1], Game.HandCounting[2], led, Game.TableRank[2],
                              Game.TableCounting[2], mine, theirs, 1);
    }

    const char suit = Cards::SuitOf(led);
    const int ledRank = Game.TableRank[2];
    if (HandHasSuit(hand, suit) && HighestRankOfSuit(hand, suit) < ledRank) {
        // Must follow and cannot win: give the lowest card of the suit.
        return LowestCardOfSuit(hand, suit);
    }
    if (!HandHasSuit(hand, suit)) {
        // The lowest rank in the hand; of equal ranks the one in the higher slot.
        int slot = 0;
        for (int r = 8; r >= 1; --r)
            for (int s = 1; s <= 6; ++s)
                if (Held(s) && Game.HandRank[1][s] == r) slot = s;
        return slot;
    }
    if (ledRank < 1 || ledRank > 7) return 0;
    for (int r : BeatingOrder[size_t(ledRank)]) {
        if (r == 0) break;
        const TStr2 card = Cards::Code(r, suit);
        if (HandHasCard(card, hand)) return IndexOfCard(card, hand);
    }
    return 0;
}

bool ChooseLeadCard() {
    const int slot = ChooseLeadSlot();
    return slot != 0 && SubmitMove(1, slot, MoveSource::Computer) == MoveResult::Played;
}

bool ChooseAnswerCard() {
    const int slot = ChooseAnswerSlot();
    return slot != 0 && SubmitMove(1, slot, MoveSource::Computer) == MoveResult::Played;
}

bool ComputerMove() {
    if (!ComputerToMove()) return false;
    return LeaderPlayer() == 1 ? ChooseLeadCard() : ChooseAnswerCard();
}
