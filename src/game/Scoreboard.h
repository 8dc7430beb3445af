#pragma once
// The scoreboards (counting cards of the round, points of the game, points
// just won, and the lead marker), the round panel with the round number, and
// the two card places on the table.
#include <cstdint>

#include <QString>

#include "core/Canvas.h"

class TForm1;
class ImageControl;

// Value codes of DrawScoreboard: blank the field, or leave it as it is.
inline constexpr int32_t ScoreBlank = -1000000;
inline constexpr int32_t ScoreUnchanged = -2000000;

// What one field of a scoreboard gets.
struct ScoreField {
    enum Kind { Unchanged, Blank, Value } Action = Unchanged;
    QString Text;
    TColor Colour = clBlack;
    bool operator==(const ScoreField&) const = default;
};
struct ScoreboardFields {
    ScoreField Counting, Points, Added;
};
// The three fields for the values given; `gameEnd` (Game.GameEndReached)
// shows the counting field as the game's result in red, signed.
ScoreboardFields PlanScoreboard(int32_t counting, int32_t points, int32_t added, bool gameEnd);

// Redraws what the arguments name on player p's board `image` (ImageTab1 or
// ImageTab2), then refreshes it.
void DrawScoreboard(int p, ImageControl& image, bool marker, int32_t counting, int32_t points,
                    int32_t added, bool drawBackground);

// The round panel: "Round:", a blank and Game.RoundNumber.
QString RoundPanelText(int32_t roundNumber);
void DrawRoundPanel(ImageControl& panel);
void DrawRoundPanel(TForm1& form);

// 0 clears the whole table; 1 or 2 only that player's card place.
void DrawTableSlot(ImageControl& table, int place);
void DrawTableSlot(TForm1& form, int place);
