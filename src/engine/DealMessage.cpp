/*
 * Packs the dealt deck into one fixed-width string and unpacks it on the peer's side. Codes take
 * offsets 1-64, ranks 65-96, flags 97-128, the starter 129 and the target 130-131, and the builder
 * and both readers rely on these same offsets. The reader runs the full check before its first
 * write to Game, so a refused message leaves the state as it was.
 */
#include "engine/DealMessage.h"

#include "engine/GameState.h"

std::string BuildDealMessage() {
    std::string m;
    m.reserve(DealMessageSize);
    m += 'b';
    for (int k = 1; k <= 32; ++k)
        m += Game.Deck[k];
    for (int k = 1; k <= 32; ++k)
        m += char('0' + Game.DeckRank[k] % 10);
    for (int k = 1; k <= 32; ++k)
        m += char('0' + Game.DeckCounting[k] % 10);
    m += char('0' + Game.RoundStarter % 10);
    m += Game.TargetPoints == 5 ? "05" : "10";
    return m;
}

bool IsValidDealMessage(const std::string& m) {
    if (m.size() != DealMessageSize || m[0] != 'b') return false;
    // Indexed by card number 1..32, with 0 meaning no card; 32 positions without a repeat
    // therefore make a full deck.
    bool seen[33] = {};
    for (int k = 0; k < 32; ++k) {
        const std::string code = m.substr(size_t(1 + 2 * k), 2);
        const int n = Cards::NumberOf(code);
        if (n == 0 || seen[n]) return false;
        seen[n] = true;
        if (m[size_t(65 + k)] != char('0' + Cards::RankOf(code))) return false;
        if (m[size_t(97 + k)] != char('0' + Cards::CountingOf(code))) return false;
    }
    const char starter = m[129];
    if (starter != '1' && starter != '2') return false;
    const std::string target = m.substr(130, 2);
    return target == "05" || target == "10";
}

bool ReadDealMessage(const std::string& m) {
    if (!IsValidDealMessage(m)) return false;
    for (int k = 1; k <= 32; ++k) {
        // Here k counts from 1, so card 1 is read at offset 1 and card 32 at 63.
        Game.Deck[k] = m.substr(size_t(2 * k - 1), 2);
        Game.DeckRank[k] = uint8_t(m[size_t(64 + k)] - '0');
        Game.DeckCounting[k] = uint8_t(m[size_t(96 + k)] - '0');
    }
    // The host dealt positions 1-6 to its opponent, which is us.
    for (int p = 1; p <= 2; ++p) {
        Game.Hands[p].Fill(TStr2(Cards::Empty));
        Game.HandRank[p].Fill(Cards::EmptyRank);
        Game.HandCounting[p].Fill(Cards::EmptyCounting);
        const int first = p == 2 ? 1 : 7;
        for (int s = 1; s <= 6; ++s) {
            Game.Hands[p][s] = Game.Deck[first + s - 1];
            Game.HandRank[p][s] = Game.DeckRank[first + s - 1];
            Game.HandCounting[p][s] = Game.DeckCounting[first + s - 1];
        }
        Game.HandCount[p] = 6;
    }
    Game.Trump = Cards::NoSuit;
    // Each side calls itself player 2, so the host's "1" is player 2 here.
    Game.RoundStarter = m[129] == '1' ? 2 : 1;
    Game.TargetPoints = m.substr(130, 2) == "05" ? 5 : 10;
    return true;
}
