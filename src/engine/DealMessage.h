#pragma once
// The LAN deal message: the host's deck, ranks, counting flags, starter and
// target in one write of 132 bytes, "b" first.
#include <string>

inline constexpr size_t DealMessageSize = 132;

// The message for the current deal (Game.Deck, DeckRank, DeckCounting,
// RoundStarter, TargetPoints), in the host's numbering.
std::string BuildDealMessage();

// True when `message` is a well-formed deal: exactly "b" and 131 bytes, 32
// distinct card codes, ranks and counting flags that match the codes, a
// starter "1" or "2" and a target "05" or "10".
bool IsValidDealMessage(const std::string& message);

// On a LAN client: takes a deal message into the game state (deck positions
// 1-6 into its own hand, player 2, and 7-12 into the host's, player 1; the
// starter inverted; the target). A malformed message is refused and changes
// nothing; the caller drops the connection. The caller then deals with
// StartRound(1).
bool ReadDealMessage(const std::string& message);
