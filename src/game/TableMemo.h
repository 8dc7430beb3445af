#pragma once
// The four-line memo of LAN and tournament games: chat messages in the
// colour of the player who sent them, the oldest at the top; a fifth message
// scrolls the others up. Lines too wide for the memo are shortened.
#include <functional>

#include <QFont>
#include <QString>

#include "core/Canvas.h"

class TForm1;
class ImageControl;

// Width of a text in the memo font, injected so the shortening is tested
// without fonts.
using TextMeasure = std::function<int(const QString&)>;

// The memo colour of player 1..4 (maroon, navy, green, olive); 0 for
// another player (the line then keeps the colour it had).
TColor MemoColour(int p);

// At most 12 times, while the text is wider than maxWidth, its last
// character goes; "..." follows when any went.
QString ShortenMemoText(const QString& text, const TextMeasure& width, int maxWidth);

// Puts the message, less its first character (the message letter), into
// TableView.MemoLines: the first free line, or line 4 after scrolling the
// others up. Returns the line it took (1..4).
int PushMemoLine(int p, const QString& message, const TextMeasure& width, int maxWidth);

// Draws the frame picture over the whole memo (wiping its lines).
void DrawMemoFrame(ImageControl& memo);
void DrawMemoFrame(TForm1& form);
// PushMemoLine measured in the memo font, then the frame and the four lines
// drawn on the memo.
void AddMemoLine(ImageControl& memo, int p, const QString& message);
void AddMemoLine(TForm1& form, int p, const QString& message);
// The memo font (FontSerif at ScaleSize(14), the slot's percentage not
// applied) and the maximum line width ScaleSize(85).
QFont MemoFont();
int MemoMaxWidth();
