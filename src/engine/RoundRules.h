#pragma once
// The flow of a round and a game without the window: who may play what, the
// collection of a trick with its draws from the stock, the scoring of a
// round, the sum-up of a game and the steps of the round button. The window
// mirrors Game.Button7Caption/Button7Enabled/Button8Enabled/Timer1Enabled/
// HelpContext after each call.
#include <cstdint>
#include <functional>
#include <string>

#include <QString>

#include "engine/GameState.h"

// True when player 2 may not play the card of `slot`: while the stock lasts
// a player holding the led suit must follow it.
bool MustFollowSuit(int slot);
// The same rule for either player's hand.
bool MustFollowSuitOf(int player, int slot);

// Where a move comes from. Every source goes through the same checks.
enum class MoveSource { Mouse, Computer, LanPeer, Relay };

enum class MoveResult {
    Played,
    NotYourTurn,    // no round running, or the other player is to play
    NoSuchCard,     // a slot outside 1..6, an empty slot, a card not held
    MustFollowSuit, // another suit while holding the led one, stock not empty
};

// "Player P plays slot S". On a mouse click that breaks the follow-suit rule
// the "WWrongs" sound plays. A local human's move is sent to the other
// program ("hhod" + the card) before it is played; `afterSend` runs between
// the two (the window's click ripple).
MoveResult SubmitMove(int player, int slot, MoveSource source,
                      const std::function<void()>& afterSend = {});
// A remote move: the card of player 1 named by the other program.
MoveResult SubmitRemoteCard(const TStr2& card, MoveSource source);

// ---- What the other program tells: the LAN peer and the relay alike ----

// Whether this side waits for the other program to release its next step:
// it won the trick on the table and the other side collects first, a LAN
// host or seat 1 waits for the other side to close the round, a LAN side
// waits for the sum-up to be released.
bool RemoteStepDue();
// The other program's step ("o" on the LAN, "O" from the relay): enables
// the round button where that step is due, and is true then. Anywhere else
// it changes nothing.
bool TakeRemoteStep();
// The other program began the round ("hsitkon2"): taken only by the side
// that does not begin rounds (a LAN client, seat 2) at a dealt round not
// yet begun. True when it was taken.
bool TakeRemoteRoundStart();
// A card of player 1 named by the other program, through the same checks as
// any move; a played card keeps the round's timer running.
MoveResult TakeRemoteMove(const TStr2& card, MoveSource source);

// True when the computer should choose its card on this timer tick.
bool ComputerToMove();

// ---- Scoring ----

// The round's winner: the higher counting total; player 2 on a 10:10 tie.
int RoundWinner(int32_t total1, int32_t total2);
// Points a round gives its winner by the counting totals; 0 on a tie.
int RoundPointsOf(int32_t total1, int32_t total2);
// The result of a game for player 2: d x (2d + 10) with d the difference of
// match points, negative when player 2 lost, doubled in a 10-point game.
int32_t ComputeGameResult(int32_t points1, int32_t points2, int targetPoints);

// ---- Steps of the round button ----

// Collects the complete trick: the cards leave the table, the trick goes to
// the history, the trick's leader then the other player draw from the stock,
// the empty stock is announced once, and when both hands are empty the
// round is scored. Returns false when the round-end steps wait for a later
// press (a LAN host or tournament seat 1 whose last trick went to player 1).
bool CollectTrick();
// Scores the round after its last trick (Phase 4).
void ScoreRound();
// Closes a scored round: next round, or the game's target reached.
void CloseRound();
// Sums up a game that reached its target.
void SumUpGame();

// One press of the round button, in whatever state the round is.
void PressRoundButton();

// The caption text of the round button.
QString CaptionText(RoundCaption caption);
