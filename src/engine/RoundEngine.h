#pragma once
// The round engine: the shuffle, the deal, the play of a card, the decision
// of a trick, the hand queries and the score sheet. Everything works on the
// global `Game`; drawing, sounds and messages go through Events().
#include <cstdint>
#include <string>

#include "engine/GameState.h"

// Fills Game.Deck/DeckRank/DeckCounting with a uniformly random order drawn
// from the program's random source (seeded once at start, never here).
void ShuffleDeck();

// Deals Deck[1..6] to player 1 and Deck[7..12] to player 2.
void DealHands();

// Sorts and positions hand p, then asks the window to draw it. Player 1 is
// drawn face down unless ShowOpponentHand.
void DrawHand(int p, bool faceUp = false);

enum class StartRoundResult {
    TableOpened,  // the round is dealt and waits for its round button
    AwaitingDeal, // a LAN client waits for the host's deal message
};

// Starts a new game (mode 0) or deals the next round (mode 1): the player's
// record (mode 0), the target, the deal, the starter, the LAN deal message
// and the state of a freshly dealt round. The window lays out the table
// before and shows the round button's state after.
// Throws std::runtime_error when a club slot cannot be read.
StartRoundResult StartRound(int mode);

// Takes the player's record of Game.PlayerSlot into Club.CurrentSlot,
// GameNumber, ScoreBefore and RatingBefore (part of StartRound mode 0).
void LoadPlayerRecord();

// The first round's starter of a local game or LAN host: an odd game number
// lets player 2 (the human) lead.
uint8_t FirstStarterByGameNumber(int32_t gameNumber);
// The first round's starter in a tournament game: seat 1's player leads.
uint8_t FirstStarterBySeat(int mySeat);

// Player 1 or 2 puts the card of hand slot 1..6 on the table. Refuses (and
// changes nothing) for another player, a slot outside 1..6 or an empty slot.
// The caller checks whose turn it is (see SubmitMove).
bool PlayCard(int player, int slot);

// Decides the trick on the table: same suit, the higher rank wins; else the
// leader. Sets Leader and adds the trick's counting cards to the winner.
void ResolveTrick();
// The winner (1 or 2) of two cards, `leader` having played first.
int TrickWinner(int leader, const TStr2& card1, const TStr2& card2);

// ---- Hand queries: slots 1..6 of a hand ----
bool HandHasCard(const TStr2& card, const HandCards& hand);
int IndexOfCard(const TStr2& card, const HandCards& hand); // last match, 0 when absent
bool HandHasSuit(const HandCards& hand, char suit);
int HighestRankOfSuit(const HandCards& hand, char suit); // 0 when none
int LowestCardOfSuit(const HandCards& hand, char suit);  // slot, 0 when none

// Fills the score sheet of a game. `cycleLength` is 25 for every caller.
void FillScoreSheet(int32_t gameNumber, int32_t sessionGame, int32_t cycleLength,
                    int32_t scoreBefore, int32_t gameResult, double ratingBefore, TCount& sheet);
