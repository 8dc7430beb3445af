#pragma once
// Card codes: a rank byte then a suit byte, Windows-1251, written here as byte
// escapes and nowhere else. Rank values run 1 (seven) to 8 (ace); tens and
// above count. "##" is an empty slot (rank and flag 99), "00" a card face down.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Array1.h"

// A card code of two bytes (or "##" / "00").
using TStr2 = std::string;

namespace Cards {

// Rank characters by rank value (index 1..8; index 0 unused).
inline constexpr std::array<char, 9> RankChars = {'\0',   '7',    '8',    '9',   '1',
                                                  '\xC2', '\xC4', '\xCA', '\xD2'};

inline constexpr char Hearts = '\xF7';
inline constexpr char Diamonds = '\xE1';
inline constexpr char Clubs = '\xEA';
inline constexpr char Spades = '\xEF';

// Suit numbers 0..3 of the card numbers: hearts, diamonds, clubs, spades.
inline constexpr std::array<char, 4> SuitChars = {Hearts, Diamonds, Clubs, Spades};
// Order of the suits in a sorted hand: clubs, diamonds, spades, hearts.
inline constexpr std::array<char, 4> DisplaySuits = {Clubs, Diamonds, Spades, Hearts};

inline constexpr char NoSuit = '#';
inline constexpr std::string_view Empty = "##";
inline constexpr std::string_view FaceDown = "00";
inline constexpr uint8_t EmptyRank = 99;
inline constexpr uint8_t EmptyCounting = 99;
inline constexpr int DeckSize = 32;
inline constexpr int CountingCardsInDeck = 20;

// Rank value 1..8 of a rank character, 0 for any other byte.
constexpr uint8_t RankOfChar(char c) {
    for (int r = 1; r <= 8; ++r)
        if (RankChars[size_t(r)] == c) return uint8_t(r);
    return 0;
}
constexpr bool IsSuitChar(char c) {
    return c == Hearts || c == Diamonds || c == Clubs || c == Spades;
}
// Counting flag of a rank value: 1 for ten, jack, queen, king, ace.
constexpr uint8_t CountingOfRank(int rank) {
    return rank >= 4 && rank <= 8 ? 1 : 0;
}

// The code of a rank value 1..8 and a suit character.
inline TStr2 Code(int rank, char suit) {
    return TStr2{RankChars.at(size_t(rank)), suit};
}

// True for one of the 32 card codes (not "##", "00" or anything else).
inline bool IsCard(std::string_view code) {
    return code.size() == 2 && RankOfChar(code[0]) != 0 && IsSuitChar(code[1]);
}
// Rank value of a card code, 0 when it is not a card.
inline uint8_t RankOf(std::string_view code) {
    return IsCard(code) ? RankOfChar(code[0]) : 0;
}
// Suit character of a card code, NoSuit when it is not a card.
inline char SuitOf(std::string_view code) {
    return IsCard(code) ? code[1] : NoSuit;
}
// Counting flag of a card code, 0 when it is not a card.
inline uint8_t CountingOf(std::string_view code) {
    return CountingOfRank(RankOf(code));
}

// Card number n (1..32): rank value (n-1) div 4 + 1, suit number (n-1) mod 4.
inline uint8_t RankOfNumber(int n) {
    return uint8_t((n - 1) / 4 + 1);
}
inline char SuitOfNumber(int n) {
    return SuitChars.at(size_t((n - 1) % 4));
}
inline TStr2 CodeOfNumber(int n) {
    return Code(RankOfNumber(n), SuitOfNumber(n));
}
// Card number 1..32 of a code, 0 when it is not a card.
inline int NumberOf(std::string_view code) {
    if (!IsCard(code)) return 0;
    int suit = 0;
    while (SuitChars[size_t(suit)] != code[1])
        ++suit;
    return (RankOfChar(code[0]) - 1) * 4 + suit + 1;
}

// The 32 codes in card-number order: "7ч", "7б", "7к", "7п", "8ч", ... "Тп".
inline Array1<TStr2, 32> BaseDeck() {
    Array1<TStr2, 32> deck;
    for (int n = 1; n <= 32; ++n)
        deck[n] = CodeOfNumber(n);
    return deck;
}

} // namespace Cards
