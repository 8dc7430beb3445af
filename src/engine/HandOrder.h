#pragma once
// The display order of a hand and the x position of each of its cards inside
// the hand zone. Sorting also recounts the hand, so a hand's card count never
// depends on whether it has been drawn.
#include <cstdint>

// Rearranges Game.Hands/HandRank/HandCounting[p] slots 1..HandSlotCount into
// the display order (clubs, diamonds, spades, hearts; seven up to ace in each
// suit), empty slots last, and sets Game.HandCount[p] to the cards found.
void SortHand(int p);

// Fills Game.CardPositions with the x of n cards laid out between left and
// right: side by side and centred when they fit, else overlapped evenly from
// the left edge. n = 0 clears the positions.
void ComputeCardPositions(int32_t left, int32_t right, int n);

// Sorts hand p and computes its slot positions (Game.HandSlotX[p]) for a zone
// of the given width.
void ArrangeHand(int p, int32_t zoneWidth);

// The slot 1..6 of player p's hand under x (hand zone pixels), 0 when none.
// An overlapped card is hit over its visible strip, the top card over its
// whole width; an empty slot is never returned.
int CardAtX(int p, int32_t x);
