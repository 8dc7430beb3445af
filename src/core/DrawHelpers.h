#pragma once
// Drawing and placing helpers shared by every window: outlines and the
// bevelled box, aligned and shadowed text, colour bands, the bilinear resize
// and the recolouring of PNG pictures, the mapping of the 760 x 500 base
// layout to the window size, and a few small window services.
#include "core/Canvas.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

class QLineEdit;
class QTabBar;
class QWidget;

// ---- Outlines and boxes ----
void DrawRectOutline(int x1, int y1, int x2, int y2, TCanvas& canvas);
// A line that also sets its end pixel.
void DrawLineWithEnd(int x1, int y1, int x2, int y2, TCanvas& canvas);
// Silver box with a raised outer and a sunken inner bevel; leaves the brush
// silver and the pen white.
void DrawBevelFrame(int x1, int y1, int x2, int y2, TCanvas& canvas);

// ---- Text ----
void DrawTextCentered(const QString& text, int x1, int x2, int y, TCanvas& canvas);
void DrawTextRight(const QString& text, int xRight, int y, TCanvas& canvas);
// Text with a shadow one pixel right and down in half the colour; align 'l',
// 'c' or 'r'. Leaves the font colour at `colour`; another align draws nothing.
void DrawShadowText(const QString& text, int x1, int x2, int y, TCanvas& canvas, TColor colour,
                    char align);
// The shadow colour: each channel halved, ties to even.
TColor ShadowColour(TColor colour);

// ---- Text in a box ----
// The layouts were made for narrower faces than the look-alikes installed
// here, so a text that would run out of the box it is given is drawn smaller
// until it fits, never clipped or over its neighbour.

// The size in pixels a font is drawn at.
int FontPixels(const QFont& font);
// Whether the text is at most `width` pixels wide in the font and, when
// `height` is above 0, its letters at most `height` high.
bool TextFits(const QFont& font, const QString& text, int width, int height = 0);
// The font made smaller, a pixel at a time, until every text fits the box
// (one pixel at the least); the font itself when they fit already.
QFont FitFont(const QFont& font, const QStringList& texts, int width, int height = 0);
QFont FitFont(const QFont& font, const QString& text, int width, int height = 0);
// Whether the text, wrapped at word breaks to `width`, fits width x height.
bool WrappedTextFits(const QFont& font, const QString& text, int width, int height);
// The font made smaller until the text, wrapped at word breaks, fits the
// box; the font itself when it fits already.
QFont FitWrappedFont(const QFont& font, const QString& text, int width, int height);
// The smallest a fitted text may be drawn: 80 % of its own size, and never
// under 7 pt (9 pixels); a font already smaller stays as it is.
int ReadableFloorPixels(const QFont& font);
// FitFont that stops at the readable floor: the result may still be too
// wide, and the caller then wraps or widens the box.
QFont FitReadableFont(const QFont& font, const QStringList& texts, int width, int height = 0);
QFont FitReadableFont(const QFont& font, const QString& text, int width, int height = 0);
// Fits the text of a label, check box, radio button or plain push button to
// its box: the font it was given is made smaller down to the readable floor;
// a label that still does not fit is wrapped at word breaks (in the largest
// size that lets the lines fit its height), and when even that fails, and
// `maxRight` (in the parent's coordinates) is past its right edge, the
// control is widened up to it. The font the control was first given is
// remembered, so that fitting again after a change of text starts from it.
// Returns whether the text fits now.
bool FitTextToBox(QWidget* control, int maxRight = 0);
// Fits the text of a line edit, as the program filled it, to its field: the
// font it was given is made smaller, down to the readable floor, until the
// whole text shows; a text still too long has its cursor put at the start,
// so that it shows its beginning. Returns whether the text fits now.
bool FitLineEditText(QLineEdit* edit);
// The same for the captions of a tab row: their font is made smaller, down
// to the readable floor, until every tab fits the row without scroll arrows.
// Returns whether they fit now.
bool FitTabCaptions(QTabBar* bar, int width);
// A text laid out in the span X1..X2 at top Y, in the font it is drawn with
// (fitted to the span by whoever lays it out).
struct TSpanText {
    QString Text;
    QFont Font;
    TColor Colour = clBlack;
    int X1 = 0, X2 = 0, Y = 0;
    char Align = 'l'; // 'l' from X1, 'c' centred, 'r' ending at X2
};
// Draws it on the canvas; the canvas font is left as it was.
void DrawSpanText(const TSpanText& t, TCanvas& canvas);
// How far a line drawn in `fitted` (a smaller size of `given`) goes down
// from the top of its box to stand on the baseline it has in `given`, as
// far as a box `height` high holds its line.
int KeptBaselineDrop(const QFont& given, const QFont& fitted, int height);
// A picture made wider by stretching its middle: `keep` columns at each end
// (the ornaments of a plate or banner) stay as they are.
QImage StretchMiddle(const QImage& picture, int width, int keep);
// The words of a text that fit the width with "…" after them; "…" alone
// when the first word is too wide.
QString WholeWordsElided(const QFont& font, const QString& text, int width);
// A text in the span x1..x2 at top y, fitted to it as DrawTextInRoom fits
// a line: align 'l' from x1, 'c' centred (DrawTextCentered), 'r' ending at
// x2 (DrawTextRight). The canvas font is left as it was.
void DrawTextInSpan(const QString& text, int x1, int x2, int y, TCanvas& canvas, char align);
// A text painted in the room a layout gives it, in the canvas font and
// colour: a text too wide is drawn smaller, a pixel at a time down to the
// readable floor; one still too wide is wrapped at word breaks when the
// room is high enough for its lines (in the largest size that lets them
// fit), and else shows the whole words that fit with "…" after them (never
// part of a word; the layout should give such a text a larger room). A line
// stands on the baseline it has in the given font at the room's top, also
// when drawn smaller (a room lower than a line of the font holds its letters
// too); align 'l', 'c' or 'r' within the room. With `shadow`
// it gets DrawShadowText's shadow, one pixel right and down in half the
// colour, which the fitting leaves room for. The canvas font is left as it
// was. What was drawn is recorded with its room (PaintedTexts). Returns
// whether the text shows whole.
bool DrawTextInRoom(const QString& text, const TRect& room, TCanvas& canvas, char align,
                    bool shadow = false);

// ---- Pictures ----
// Raised for a picture that is neither RGB nor RGBA.
class PngFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The PNG colour type of a picture as loaded: 2 RGB, 6 RGBA, 3 palette,
// 0 grey.
int PngColourType(const QImage& png);
// Replaces the picture by its bilinear resize to w x h (RGBA; an RGB source
// gives an opaque result). Nothing happens when a side of the picture or of
// the new size is 1 or less.
void ResizePngBilinear(QImage& png, int w, int h);
// Moves or swaps colour channels of one pixel: source is the picture's
// dominant channel (1 red, 2 green, 3 blue), target the new colour family
// (1 red, 2 orange, 3 yellow, 4 green, 5 cyan, 6 blue, 7 magenta, 8 grey).
void RecolourPixel(int source, int target, uint8_t& r, uint8_t& g, uint8_t& b);
// RecolourPixel on every pixel of an RGB or RGBA picture; alpha stays.
void RecolourPng(QImage& png, int source, int target);

// One-pixel rows yTop..yBottom-1 from x1 to x2-1 blending from colour1 to
// colour2; a single row is colour1.
void DrawGradientRows(TColor colour1, TColor colour2, int x1, int yTop, int x2, int yBottom,
                      TCanvas& canvas);

// ---- Layout scaling (factors in Core) ----
// Left edge of an element of base left x and base width w: its centre
// follows ScaleFactorX, its size ScaleFactor. Throws IntOverflow.
int32_t ScaleX(int32_t x, int32_t baseWidth);
int32_t ScaleY(int32_t y, int32_t baseHeight);
int32_t ScaleSize(int32_t length);

// ---- Windows ----
// True when a registered live window (WindowRegistry) has that object name.
bool IsFormOpen(const QString& formName);
// The main window's table colour from BackgroundColour, BackgroundPicture
// and MenuDesign; `current` is kept when no rule applies.
TColor TableColour(TColor current);
// Sets the colour of the registered window "Form1" to TableColour.
void ApplyTableColour();
// The colour a window shows (its palette's window role).
TColor FormColour(const QWidget* form);
void SetFormColour(QWidget* form, TColor colour);

// Fills the picture of an image control with the button face colour and
// draws the paper scroll "GSvitok" at (0, 0).
void DrawScrollPicture(QImage& picture);
// Advances frameIndex (1..frameCount, wrapping) and draws that 48 x 48 frame
// of `strip` over the part of `background` under (x, y).
void DrawStripFrame(TCanvas& canvas, int x, int y, uint8_t& frameIndex, int frameCount,
                    const QImage& background, const QImage& strip);
// Called by the option appliers after a font or window-size change.
void LayoutChangedHook();
