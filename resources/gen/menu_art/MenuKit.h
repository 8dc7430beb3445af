#pragma once
// Shapes, colours, text and the GIF palette shared by the menu screen's
// pictures.
#include "GenCommon.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

namespace Menu {

constexpr double Pi = 3.14159265358979323846;

inline const QColor GoldLight(255, 236, 160), Gold(226, 178, 58), GoldDark(148, 100, 20);
inline const QColor GoldEdge(90, 54, 6);

// Picture codes of the languages that have pictures of their own.
inline const char* const Codes[8] = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze"};

using Gen::Blank;
using Gen::Smooth;

// A small deterministic generator: the pictures are the same on every build.
struct Lcg {
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed) {}
    double Next() {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / double(1u << 24);
    }
};

double Clamp01(double t);
double Ease(double t); // smooth 0..1

QLinearGradient GoldDown(double y1, double y2);
QLinearGradient GoldAcross(double x1, double x2);
QLinearGradient SilverDown(double y1, double y2);

enum class Suit { Spade, Heart, Diamond, Club };
// The suit sign in the box (0, 0)-(100, 100).
QPainterPath SuitPath(Suit s);
// The sign `size` high centred on `centre`.
QPainterPath SuitAt(Suit s, QPointF centre, double size);
QColor SuitColour(Suit s);

QPainterPath Star(QPointF c, double r, double rotation, int points = 5, double inner = 0.4);
// A four-pointed glint with a soft halo.
void DrawSparkle(QPainter& p, QPointF c, double r, double alpha);

// A font that must exist as named: the build stops when fontconfig gives
// another family, so a missing package never yields wrong letters.
QFont NamedFont(const QString& family, double pixels, bool bold);
// The font for text of a language code ("Chi" takes the Simplified Chinese
// CJK face).
QFont LanguageFont(const QString& code, bool serif, double pixels);
// Stops the build when the font lacks a glyph of the text.
void RequireGlyphs(const QFont& font, const QString& text);
// The text as a path fitted into maxWidth x maxHeight (kept in proportion)
// and centred on `centre`. Checks the glyphs first.
QPainterPath FittedText(const QString& text, const QFont& font, QPointF centre, double maxWidth,
                        double maxHeight);

// Box blur (three passes, about a Gaussian) of a premultiplied picture.
QImage Blurred(const QImage& src, int radius);
// The picture's shape in one colour, blurred: a shadow or a glow.
QImage ShadowOf(const QImage& src, const QColor& colour, int radius);
// Draws `img` with a soft shadow under it.
void DrawWithShadow(QPainter& p, const QImage& img, QPointF at, QPointF offset, int radius,
                    const QColor& colour);

// Frames for Gen::SaveGif with one shared palette of at most 255 colours
// (median cut over all frames), so Qt's reduction keeps them exactly:
// pixels below half alpha become transparent, the rest opaque.
std::vector<QImage> GifPalette(const std::vector<QImage>& frames);

// A 24-bit Windows bitmap file of a picture; pixels below half alpha take
// the key colour, which the bottom-left pixel then holds (a button glyph's
// transparent colour).
QByteArray GlyphBitmap(const QImage& img, const QColor& key);

// The title's jester, drawn about (200..400, 0..160).
void DrawJester(QPainter& p);

// The generators of the menu screen's pictures.
void MakeTitles();
void MakeMenuPictures();
void MakeLinkIcons();
void MakeNotices();
void MakeClock();

} // namespace Menu
