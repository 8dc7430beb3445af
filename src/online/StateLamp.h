#pragma once
// The lamp of an account's state or of a field's rating: red for 1 (signed
// out, or a bad field), yellow for 2 (signed in, or valid with Cyrillic),
// green for 3 (playing for the world rating, or valid). Drawn on a picture
// with DrawStateLamp, or shown on its own by a TStateLamp control.
#include <QImage>
#include <QString>

#include "core/ImageControl.h"

class TCanvas;

inline constexpr int StateLampSize = 24;

// "LampR24", "LampY24" or "LampG24"; a level outside 1..3 counts as 1.
QString LampPictureName(int level);
// The lamp's picture; null when the program lacks it.
QImage LampPicture(int level);
// Draws the lamp of `level` with its top left corner at (x, y).
void DrawStateLamp(TCanvas& canvas, int x, int y, int level);

// A 24 x 24 control that shows one lamp over what lies under it.
class TStateLamp : public ImageControl {
    Q_OBJECT
public:
    explicit TStateLamp(QWidget* parent = nullptr, const QString& name = QString());
    int Level() const { return level_; }
    void SetLevel(int level);

private:
    int level_ = 1;
};
