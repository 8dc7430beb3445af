#pragma once
// The picture of a hand: the window background under the zone, then the
// cards at the slot positions the engine computed (Game.HandSlotX), from the
// first slot to the last so a later card covers an earlier one. Player 1's
// cards are backs unless shown face up; player 2's are always faces.
#include <cstdint>

#include <QImage>

class TForm1;
class ImageControl;

// Draws hand p onto `picture`, which lies at (zoneLeft, zoneTop) of the
// window. An empty hand leaves the background only.
void DrawHandPicture(QImage& picture, int32_t zoneLeft, int32_t zoneTop, int p, bool faceUp);
// The same on the hand control of player p (ImageCards1/2); the control is
// marked for repainting but not refreshed at once.
void DrawHandImage(ImageControl& zone, int p, bool faceUp);
void DrawHandImage(TForm1& form, int p, bool faceUp);
// Width of player p's hand zone for the card layout (ScaleSize of the base
// width: 500 in the small window).
int32_t HandLayoutWidth(int p);
