/*
 * Paints one player's cards onto a picture. The form version finds the player's control and does
 * nothing when there is none; the control version passes on its picture and position, and
 * DrawHandPicture does the painting from the global Game.
 */
#include "game/HandView.h"

#include "core/CardDrawing.h"
#include "core/DrawHelpers.h"
#include "core/ImageControl.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/TableLayout.h"
#include "platform/Checked.h"

#include <algorithm>

void DrawHandPicture(QImage& picture, int32_t zoneLeft, int32_t zoneTop, int p, bool faceUp) {
    DrawBackgroundUnder(picture, zoneLeft, zoneTop);
    // Checked after the background is drawn, so a wrong number leaves a bare zone and never
    // indexes the hands.
    if (p < 1 || p > 4) return;
    TCanvas canvas(&picture);
    // Capped so that the loops stay within the slots that have a position.
    const int n = std::min<int>(Game.HandCount[p], Game.HandSlotCount);
    const auto& x = Game.HandSlotX[p];
    const auto& cards = Game.Hands[p];
    if (p == 1 && !(Game.ShowOpponentHand || faceUp)) {
        for (int s = 1; s <= n; ++s)
            if (cards[s] != Cards::Empty) DrawBackUpright(x[s], 0, canvas);
        return;
    }
    for (int s = 1; s <= n; ++s)
        DrawCardAt(x[s], 0, cards[s], canvas);
}

void DrawHandImage(ImageControl& zone, int p, bool faceUp) {
    DrawHandPicture(zone.Picture(), zone.x(), zone.y(), p, faceUp);
    zone.update();
}

void DrawHandImage(TForm1& form, int p, bool faceUp) {
    if (ImageControl* zone = HandImage(form, p)) DrawHandImage(*zone, p, faceUp);
}

int32_t HandLayoutWidth(int p) {
    return ScaleSize(CheckedSub(HandZoneBase.Right[p], HandZoneBase.Left[p]));
}
