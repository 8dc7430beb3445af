#pragma once
// Where the style lays out the text of a control, measured as the control
// itself measures it when it paints.
#include <QRect>

class QGroupBox;
class QLineEdit;

// The box a line edit lays its line out in: its contents less its text
// margins (the text starts two pixels inside it, and ends two pixels before
// its right edge).
QRect LineEditTextBox(const QLineEdit* edit);
// The rectangle a group box's caption takes, in the box's own coordinates.
QRect GroupCaptionRect(const QGroupBox* group);
