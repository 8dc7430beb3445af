#pragma once
// Where the style lays out the text of a control, measured as the control
// itself measures it when it paints.
#include <QRect>

class QGroupBox;
class QLabel;
class QLineEdit;

// The box a line edit lays its line out in: its contents less its text
// margins (the text starts two pixels inside it, and ends two pixels before
// its right edge).
QRect LineEditTextBox(const QLineEdit* edit);
// The rectangle a group box's caption takes, in the box's own coordinates.
QRect GroupCaptionRect(const QGroupBox* group);
// Where a label draws the baseline of its first line, in its own
// coordinates: as low as the tallest face its letters come from puts it (a
// CJK face's line stands lower than a Latin face's of the same size).
int LabelBaseline(const QLabel* label);
// Moves a label up or down so that its first line stands on `baseline`, in
// its parent's coordinates, as the other texts of its row do.
void PutOnBaseline(QLabel* label, int baseline);
