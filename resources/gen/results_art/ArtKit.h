#pragma once
// Shapes, colours and the GIF palette shared by the pictures of the result
// windows (sign-in, score sheet, end of cycle, top ten).
#include "GenCommon.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

namespace Art {

constexpr double Pi = 3.14159265358979323846;

inline const QColor GoldLight(255, 234, 150), Gold(224, 178, 60), GoldDark(146, 98, 18);
inline const QColor GoldEdge(92, 56, 6);
inline const QColor Outline(46, 22, 10);

using Gen::Blank;
using Gen::Smooth;

// A small deterministic generator, so the pictures are the same on every
// build.
struct Lcg {
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed) {}
    double Next() {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / double(1u << 24);
    }
};

double Ease(double t);   // smooth 0..1 (clamped)
double Spring(double t); // 0..1 with a small overshoot

// Gold metal across a rectangle, lit from the top left.
QLinearGradient GoldGradient(const QRectF& r);
QLinearGradient SilverGradient(const QRectF& r);

QPainterPath Star(QPointF c, double r, double rotation, int points = 5, double inner = 0.382);
// A four-pointed glint.
QPainterPath Sparkle(QPointF c, double r);
void DrawSparkle(QPainter& p, QPointF c, double r, double alpha);

QFont BoldFont(const QString& family, double pixels);
// The text as a path, scaled down to fit maxWidth, centred on `centre`.
using Gen::TextPath;
// Gold letters with a dark outline and a soft glow.
void DrawGoldText(QPainter& p, const QPainterPath& text, const QColor& outline, double glow);

// A gold coin of radius r with a "Q"; `turn` in -1..1 squeezes it
// horizontally (a spinning coin shows its edge at 0).
void DrawCoin(QPainter& p, QPointF c, double r, double turn = 1.0);
// A trophy cup standing on its foot at `base` (bottom centre), `h` high.
void DrawCup(QPainter& p, QPointF base, double h, bool silver = false);
// A laurel branch along an arc of a circle (angles in degrees, clockwise on
// the screen), leaves in pairs pointing on along it.
void DrawLaurel(QPainter& p, QPointF centre, double radius, double startDeg, double sweepDeg,
                int leaves, const QColor& light, const QColor& dark);
// A head and shoulders inside `r`.
QPainterPath Bust(const QRectF& r);
// A key lying along +x with its bow at `at`, `len` long; `spin` is the turn
// about its own axis (0 flat, Pi/2 edge on).
void DrawKey(QPainter& p, QPointF at, double len, double spin, double angleDeg,
             bool silver = false);
// Four suit signs as paths of `size` pixels centred on `c`.
QPainterPath SuitPath(int suit, QPointF c, double size);
QColor SuitColour(int suit);

// Writes an animated GIF through one palette for all frames, chosen from
// their own colours (the writer would otherwise fall back to a coarse
// colour cube on gradients).
void SaveAnimation(const std::vector<QImage>& frames, const std::vector<int>& delaysCs,
                   const QString& name, bool loop);

} // namespace Art
