#pragma once
// The players' name plates (a coloured plate with the name in white, centred)
// and, in tournament games, the move-timer dials.
#include <cstdint>
#include <functional>
#include <string>

#include <QString>

class TForm1;
class ImageControl;
class TCanvas;

// The plate picture of a colour letter ('b' blue, 'g' green, 'r' red,
// 'y' yellow, 'o' violet) for a window size: "SPYellow" in the small window,
// "SPYellowB" otherwise; empty for another letter.
QString PlatePictureName(char colourLetter, int windowSize);

// The name font's height: 18 scaled, 16 when the name is wider than
// ScaleSize(150) at that height, 14 when still wider (each through the
// "serif" slot). `widthAt(height)` measures the name at a font height.
int32_t NameFontHeight(const std::function<int(int32_t)>& widthAt);

// Clears player p's plate to the window background; with a name, draws the
// plate of the colour letter and the name (trailing blanks dropped) on it
// and refreshes it. A letter without a plate picture draws the name on the
// background alone.
void DrawNamePlate(ImageControl& plate, int p, const QString& name, char colourLetter);
void DrawNamePlate(TForm1& form, int p, const QString& name, char colourLetter);
// The same with an 8-bit name (code page 1251), as the game state keeps it.
void DrawNamePlate(TForm1& form, int p, const std::string& name, char colourLetter);

// Tournament games only: clears the dial (seconds -1) or draws the seconds
// left on it, yellow on the red dial below 8, red on the yellow one from 8.
void DrawMoveTimer(ImageControl& dial, int seconds);
void DrawMoveTimer(TForm1& form, int p, int seconds);

// Yellow text in the "decor" font at ScaleFontSize(ScaleSize(size)), on a
// transparent brush.
void SetDecorFont(TCanvas& canvas, int32_t size);
