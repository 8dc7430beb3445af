/*
 * Draws the shared ornaments of the pictures, such as stars, coins, cups, laurels, keys and card
 * suits, and turns finished frames into an animated GIF. Star, Sparkle, Bust and SuitPath only
 * build shapes, while the Draw functions paint through the caller's QPainter and put its state
 * back with save and restore. Details scale with the size passed in, and many pen widths have a
 * lower limit so that small pictures keep their outlines. SaveAnimation counts the colours of all
 * frames, lets MedianCut reduce them to one palette, maps the pixels to it and hands the result to
 * Gen::SaveGif.
 */
#include "ArtKit.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace Art {

// The cubic has slope 0 at both ends, so a motion driven by it starts and stops without a jerk.
// For t = 0.25 it gives 0.0625 * 2.5 = 0.156.
double Ease(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A damped cosine subtracted from 1. At t = 0.4 the cosine is -1, which gives 1 + 0.135 * 0.6 =
// 1.08, the overshoot. The factor (1 - t) makes the end exactly 1, since the exponential alone
// would still leave a small rest there.
double Spring(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return 1 - std::cos(t * Pi * 2.5) * std::exp(-t * 5.0) * (1 - t);
}

// The axis joins two corners of `r` in the painter's coordinates, so pass the box of the shape to
// be filled. Beyond the box the end colours just continue.
QLinearGradient GoldGradient(const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0.0, GoldLight);
    g.setColorAt(0.35, QColor(246, 206, 96));
    g.setColorAt(0.6, Gold);
    g.setColorAt(1.0, GoldDark);
    return g;
}

QLinearGradient SilverGradient(const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(0.4, QColor(206, 212, 222));
    g.setColorAt(0.7, QColor(160, 168, 182));
    g.setColorAt(1.0, QColor(96, 102, 116));
    return g;
}

// Walks round 2 * `points` corners, the even ones at `r` and the odd ones at `r * inner`. With y
// growing downwards, -Pi / 2 puts the first tip straight up at rotation 0. Five points give steps
// of 36 degrees, so a turn by 72 degrees looks the same again.
QPainterPath Star(QPointF c, double r, double rotation, int points, double inner) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double a = rotation - Pi / 2 + i * Pi / points;
        const double rr = i % 2 ? r * inner : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath Sparkle(QPointF c, double r) {
    QPainterPath s;
    // The control points lie only 0.18 r from the centre on each axis, which pulls the four sides
    // inwards and leaves thin points. A larger factor makes the glint fatter.
    const double w = r * 0.18;
    s.moveTo(c.x(), c.y() - r);
    s.quadTo(c.x() + w, c.y() - w, c.x() + r, c.y());
    s.quadTo(c.x() + w, c.y() + w, c.x(), c.y() + r);
    s.quadTo(c.x() - w, c.y() + w, c.x() - r, c.y());
    s.quadTo(c.x() - w, c.y() - w, c.x(), c.y() - r);
    s.closeSubpath();
    return s;
}

void DrawSparkle(QPainter& p, QPointF c, double r, double alpha) {
    // Tiny or nearly invisible glints are skipped, so an animation may pass a size and alpha that
    // fall to 0. Alpha must not go above 1, because 255 * alpha is used directly as a colour
    // component.
    if (r <= 0.3 || alpha <= 0.02) return;
    p.save();
    QRadialGradient glow(c, r * 1.1);
    glow.setColorAt(0, QColor(255, 250, 210, int(200 * alpha)));
    glow.setColorAt(1, QColor(255, 230, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r * 1.1, r * 1.1);
    p.setBrush(QColor(255, 255, 240, int(255 * alpha)));
    p.setPen(QPen(QColor(180, 120, 20, int(220 * alpha)), std::max(0.6, r * 0.06)));
    p.drawPath(Sparkle(c, r));
    p.restore();
}

QFont BoldFont(const QString& family, double pixels) {
    QFont f(family);
    // A pixel size has to be above 0 for QFont, hence the lower limit of 1 for very small
    // pictures.
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setBold(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Three layers, from the back: the wide translucent glow, the outline, then the gold fill. `glow`
// is the pen width of the first layer, and 0 leaves it out.
void DrawGoldText(QPainter& p, const QPainterPath& text, const QColor& outline, double glow) {
    p.save();
    p.setBrush(Qt::NoBrush);
    if (glow > 0) {
        p.setPen(QPen(QColor(255, 220, 120, 70), glow, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(text);
    }
    const QRectF b = text.boundingRect();
    // The pen is centred on the letter edge and the fill drawn later covers its inner half. Text
    // 44 high gets a pen of 4, of which 2 stay visible outside the letters.
    p.setPen(
        QPen(outline, std::max(1.4, b.height() / 11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(text);
    QLinearGradient gold(0, b.top(), 0, b.bottom());
    gold.setColorAt(0, GoldLight);
    gold.setColorAt(0.5, QColor(250, 200, 70));
    gold.setColorAt(1, QColor(196, 124, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(text);
    p.restore();
}

void DrawCoin(QPainter& p, QPointF c, double r, double turn) {
    // Only the size of `turn` counts, so both sides of the coin look alike. The limit of 0.06
    // keeps a thin sliver at the edge-on moment instead of a scale of 0.
    const double sx = std::max(0.06, std::abs(turn));
    p.save();
    p.translate(c);
    // The coin's edge shows beside it while it turns.
    if (sx < 0.97) {
        // The edge is drawn before the horizontal scale, so its thickness is not squeezed with the
        // face. It grows as the coin turns away: r = 20 and turn = 0.5 give thick = 3.2 and a
        // shift of 1.6 to the right.
        const double thick = r * 0.16;
        QLinearGradient side(-r * sx, 0, r * sx + thick, 0);
        side.setColorAt(0, QColor(120, 78, 12));
        side.setColorAt(0.5, QColor(214, 160, 50));
        side.setColorAt(1, QColor(110, 70, 10));
        p.setPen(QPen(GoldEdge, std::max(0.7, r / 22)));
        p.setBrush(side);
        p.drawEllipse(QPointF(thick * (1 - sx), 0), r * sx, r);
        p.drawRect(QRectF(0, -r, thick * (1 - sx), 2 * r));
    }
    // From here on everything, pen widths included, is narrowed by sx, so the face, rim and letter
    // can be drawn as if seen from the front.
    p.scale(sx, 1);
    QRadialGradient face(QPointF(-r * 0.35, -r * 0.4), r * 1.5);
    face.setColorAt(0, QColor(255, 244, 180));
    face.setColorAt(0.45, QColor(240, 190, 64));
    face.setColorAt(1, QColor(150, 96, 14));
    p.setPen(QPen(GoldEdge, std::max(0.8, r / 20)));
    p.setBrush(face);
    p.drawEllipse(QPointF(0, 0), r, r);
    // Reeded rim and the raised inner ring.
    if (r >= 14) {
        p.setPen(QPen(QColor(150, 98, 16, 170), std::max(0.6, r / 40)));
        // The number of ticks follows the radius, which keeps their spacing at about 3.9 px along
        // the rim: r = 20 gives 32 ticks.
        const int ticks = int(r * 1.6);
        for (int i = 0; i < ticks; ++i) {
            const double a = i * 2 * Pi / ticks;
            p.drawLine(QPointF(std::cos(a) * r * 0.9, std::sin(a) * r * 0.9),
                       QPointF(std::cos(a) * r * 0.99, std::sin(a) * r * 0.99));
        }
    }
    // Two equal rings, the light one moved up and left and the dark one down and right, make a
    // single raised ring.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 240, 170, 200), std::max(0.7, r / 18)));
    p.drawEllipse(QPointF(-r * 0.02, -r * 0.02), r * 0.8, r * 0.8);
    p.setPen(QPen(QColor(140, 90, 14, 220), std::max(0.6, r / 26)));
    p.drawEllipse(QPointF(r * 0.02, r * 0.02), r * 0.8, r * 0.8);
    // The "Q", struck into the face: a dark lower edge, a light upper one.
    const QPainterPath q =
        TextPath(QStringLiteral("Q"), BoldFont(QStringLiteral("DejaVu Serif"), r * 1.2),
                 QPointF(0, r * 0.02), r * 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 200, 210));
    // The light and dark copies are shifted in opposite directions and the letter itself is
    // painted last over both, so that only narrow slivers of them remain as edges.
    p.drawPath(q.translated(-r * 0.04, -r * 0.04));
    p.setBrush(QColor(120, 74, 8, 230));
    p.drawPath(q.translated(r * 0.04, r * 0.04));
    QLinearGradient qg(0, -r * 0.6, 0, r * 0.6);
    qg.setColorAt(0, QColor(250, 210, 90));
    qg.setColorAt(1, QColor(196, 132, 28));
    p.setBrush(qg);
    p.drawPath(q);
    // Shine.
    QRadialGradient shine(QPointF(-r * 0.4, -r * 0.45), r * 0.55);
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawEllipse(QPointF(-r * 0.4, -r * 0.45), r * 0.55, r * 0.55);
    p.restore();
}

void DrawCup(QPainter& p, QPointF base, double h, bool silver) {
    const double x = base.x(), y = base.y();
    const double bw = h * 0.62; // bowl width
    // The three heights add up to `h`. For h = 100 the foot takes 13, the stem 24 and the bowl 63,
    // so the bowl's bottom is 37 above `base`.
    const double footH = h * 0.13, stemH = h * 0.24, bowlH = h - footH - stemH;
    const double bowlTop = y - h, bowlBottom = bowlTop + bowlH;
    // Each part asks for its own gradient between its left and right edges, so the highlight falls
    // at the same relative place on the wide bowl and the thin stem.
    auto metal = [&](double left, double right) {
        QLinearGradient g(left, 0, right, 0);
        if (silver) {
            g.setColorAt(0, QColor(110, 116, 130));
            g.setColorAt(0.3, QColor(250, 252, 255));
            g.setColorAt(0.55, QColor(200, 206, 216));
            g.setColorAt(1, QColor(96, 102, 116));
        } else {
            g.setColorAt(0, QColor(150, 96, 16));
            g.setColorAt(0.28, QColor(255, 240, 170));
            g.setColorAt(0.5, QColor(236, 184, 62));
            g.setColorAt(0.82, QColor(176, 116, 22));
            g.setColorAt(1, QColor(120, 76, 10));
        }
        return g;
    };
    const QPen edge(silver ? QColor(60, 64, 76) : GoldEdge, std::max(0.8, h / 70));
    p.save();
    // Handles behind the bowl.
    p.setBrush(Qt::NoBrush);
    for (double s : {-1.0, 1.0}) {
        QPainterPath handle;
        // Both ends of the handle lie just inside the bowl's outline, which is painted later and
        // hides them. If the bowl is made narrower, these ends have to move in too.
        handle.moveTo(x + s * bw * 0.46, bowlTop + bowlH * 0.12);
        handle.cubicTo(x + s * bw * 0.86, bowlTop + bowlH * 0.05, x + s * bw * 0.86,
                       bowlTop + bowlH * 0.62, x + s * bw * 0.3, bowlTop + bowlH * 0.78);
        // The same curve is stroked twice, dark and wide, then metal and narrower. What remains is
        // a dark border of (0.075 - 0.045) / 2 = 0.015 h on each side.
        p.setPen(QPen(edge.color(), h * 0.075, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(handle);
        p.setPen(QPen(QBrush(metal(x - bw * 0.9, x + bw * 0.9)), h * 0.045, Qt::SolidLine,
                      Qt::RoundCap));
        p.drawPath(handle);
    }
    // Foot: a plinth and a rounded step.
    p.setPen(edge);
    p.setBrush(metal(x - bw * 0.45, x + bw * 0.45));
    p.drawRoundedRect(QRectF(x - bw * 0.42, y - footH * 0.55, bw * 0.84, footH * 0.55), 1.5, 1.5);
    QPainterPath step;
    step.moveTo(x - bw * 0.34, y - footH * 0.55);
    step.quadTo(x - bw * 0.3, y - footH, x - bw * 0.1, y - footH);
    step.lineTo(x + bw * 0.1, y - footH);
    step.quadTo(x + bw * 0.3, y - footH, x + bw * 0.34, y - footH * 0.55);
    step.closeSubpath();
    p.drawPath(step);
    // Stem with a knot.
    QPainterPath stem;
    stem.moveTo(x - bw * 0.07, y - footH);
    stem.lineTo(x - bw * 0.05, bowlBottom);
    stem.lineTo(x + bw * 0.05, bowlBottom);
    stem.lineTo(x + bw * 0.07, y - footH);
    stem.closeSubpath();
    p.setBrush(metal(x - bw * 0.08, x + bw * 0.08));
    p.drawPath(stem);
    p.setBrush(metal(x - bw * 0.14, x + bw * 0.14));
    p.drawEllipse(QPointF(x, bowlBottom + stemH * 0.45), bw * 0.13, stemH * 0.17);
    // Bowl.
    QPainterPath bowl;
    bowl.moveTo(x - bw / 2, bowlTop);
    bowl.cubicTo(x - bw / 2, bowlTop + bowlH * 0.75, x - bw * 0.2, bowlBottom, x, bowlBottom);
    bowl.cubicTo(x + bw * 0.2, bowlBottom, x + bw / 2, bowlTop + bowlH * 0.75, x + bw / 2, bowlTop);
    bowl.closeSubpath();
    p.setBrush(metal(x - bw / 2, x + bw / 2));
    p.drawPath(bowl);
    // The rim seen from a little above.
    QLinearGradient rim(0, bowlTop - bowlH * 0.06, 0, bowlTop + bowlH * 0.06);
    rim.setColorAt(0, silver ? QColor(80, 86, 100) : QColor(110, 66, 6));
    rim.setColorAt(1, silver ? QColor(170, 176, 190) : QColor(200, 140, 40));
    p.setBrush(rim);
    // Has to follow the bowl, because it covers the straight line that closes the bowl's path. It
    // reaches 0.07 * bowlH above bowlTop, so a cup of h = 100 needs about 4.4 px more room at the
    // top.
    p.drawEllipse(QPointF(x, bowlTop), bw / 2, bowlH * 0.07);
    // A band and a star on the bowl.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(silver ? QColor(90, 96, 110, 160) : QColor(140, 90, 14, 170), h / 60));
    QPainterPath band;
    band.moveTo(x - bw * 0.48, bowlTop + bowlH * 0.2);
    band.quadTo(x, bowlTop + bowlH * 0.28, x + bw * 0.48, bowlTop + bowlH * 0.2);
    p.drawPath(band);
    p.setPen(QPen(edge.color(), h / 90));
    p.setBrush(silver ? QColor(240, 244, 250) : QColor(255, 236, 150));
    p.drawPath(Star(QPointF(x, bowlTop + bowlH * 0.5), bw * 0.16, 0));
    p.restore();
}

void DrawLaurel(QPainter& p, QPointF centre, double radius, double startDeg, double sweepDeg,
                int leaves, const QColor& light, const QColor& dark) {
    // Gives the point at the fraction t of the arc. The stem and the leaves both use it, so the
    // leaves stay on the stem whatever the angles are.
    auto at = [&](double t) {
        const double a = (startDeg + sweepDeg * t) * Pi / 180;
        return QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    };
    p.save();
    QPainterPath stem;
    stem.moveTo(at(0));
    for (int i = 1; i <= 32; ++i)
        stem.lineTo(at(i / 32.0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(dark, std::max(1.0, radius / 26), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    // A quadratic curve reaches only half as far as its control point, so leafW is the full width
    // of a leaf: radius 100 gives leaves 36 long and 14.4 wide.
    const double leafL = radius * 0.36, leafW = leafL * 0.4;
    // Leaves in pairs along the stem, pointing on along it, smaller to the tip.
    const double dir = sweepDeg > 0 ? 1 : -1;
    // `leaves` counts pairs, so 2 * leaves + 1 leaves are drawn with the one at the tip. The half
    // step centres the pairs in equal parts of the stem: four pairs sit at 0.125, 0.375, 0.625 and
    // 0.875.
    for (int i = 0; i < leaves; ++i) {
        const double t = (i + 0.5) / leaves;
        const QPointF c = at(t);
        // The direction of travel is at a right angle to the radius, and `dir` turns it round for
        // a negative sweep. The two leaves of a pair then open 34 degrees to either side.
        const double tangent = startDeg + sweepDeg * t + dir * 90;
        const double scale = 1.0 - t * 0.4;
        for (int k : {-1, 1}) {
            p.save();
            p.translate(c);
            p.rotate(tangent + k * 34);
            p.scale(scale, scale);
            QPainterPath leaf;
            leaf.moveTo(0, 0);
            leaf.quadTo(leafL * 0.5, -leafW, leafL, 0);
            leaf.quadTo(leafL * 0.5, leafW, 0, 0);
            QLinearGradient g(0, -leafW, 0, leafW);
            g.setColorAt(0, light);
            g.setColorAt(1, dark);
            p.setPen(QPen(dark.darker(150), std::max(0.5, radius / 80)));
            p.setBrush(g);
            p.drawPath(leaf);
            p.setPen(QPen(dark.darker(125), std::max(0.4, radius / 110)));
            p.drawLine(QPointF(leafL * 0.12, 0), QPointF(leafL * 0.75, 0));
            p.restore();
        }
    }
    // A last leaf at the tip.
    {
        const QPointF c = at(1.0);
        // Changes the painter without a save of its own and relies on the final restore, so
        // nothing else should be drawn after it. The scale 0.6 is what 1 - 0.4 * t reaches at t =
        // 1.
        p.translate(c);
        p.rotate(startDeg + sweepDeg + dir * 90);
        p.scale(0.6, 0.6);
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        leaf.quadTo(leafL * 0.5, -leafW, leafL, 0);
        leaf.quadTo(leafL * 0.5, leafW, 0, 0);
        p.setPen(QPen(dark.darker(150), std::max(0.5, radius / 80)));
        p.setBrush(light);
        p.drawPath(leaf);
    }
    p.restore();
}

// The head's size follows the width, the vertical places follow the height. In a 100 x 100 box the
// head ends at 53.6 and the shoulders begin at 58, so the path has two separate outlines. In a
// much wider box they overlap and become one.
QPainterPath Bust(const QRectF& r) {
    QPainterPath b;
    const double cx = r.center().x();
    const double headR = r.width() * 0.2;
    b.addEllipse(QPointF(cx, r.top() + r.height() * 0.32), headR, headR * 1.08);
    QPainterPath body;
    const double top = r.top() + r.height() * 0.6;
    body.moveTo(r.left() + r.width() * 0.12, r.bottom());
    body.cubicTo(r.left() + r.width() * 0.12, top, cx - headR * 0.6, top - r.height() * 0.02, cx,
                 top - r.height() * 0.02);
    body.cubicTo(cx + headR * 0.6, top - r.height() * 0.02, r.right() - r.width() * 0.12, top,
                 r.right() - r.width() * 0.12, r.bottom());
    body.closeSubpath();
    return b.united(body);
}

void DrawKey(QPainter& p, QPointF at, double len, double spin, double angleDeg, bool silver) {
    const double sy = std::cos(spin);
    // The lower limit keeps the key visible when edge on. The sign of the cosine is applied
    // separately below, so past a quarter turn the key is mirrored and its bit points to the other
    // side.
    const double flat = std::max(0.12, std::abs(sy));
    p.save();
    p.translate(at);
    p.rotate(angleDeg);
    // Comes after the rotation, so the squeeze works across the key's own length at any angle.
    p.scale(1, flat * (sy < 0 ? -1 : 1));
    const double br = len * 0.2;
    QPainterPath key;
    key.addEllipse(QPointF(0, 0), br, br);
    QPainterPath hole;
    hole.addEllipse(QPointF(-br * 0.1, 0), br * 0.45, br * 0.45);
    QPainterPath shank;
    shank.addRoundedRect(QRectF(br * 0.8, -len * 0.045, len - br * 0.8, len * 0.09), 1, 1);
    QPainterPath bit;
    const double bx = len * 0.72;
    bit.moveTo(bx, 0);
    bit.lineTo(bx, len * 0.2);
    bit.lineTo(bx + len * 0.08, len * 0.2);
    bit.lineTo(bx + len * 0.08, len * 0.12);
    bit.lineTo(bx + len * 0.14, len * 0.12);
    bit.lineTo(bx + len * 0.14, len * 0.22);
    bit.lineTo(len - len * 0.02, len * 0.22);
    bit.lineTo(len - len * 0.02, 0);
    bit.closeSubpath();
    // The shank starts inside the bow and the bit inside the shank, so uniting them leaves no
    // inner lines for the pen to draw.
    key = key.united(shank).united(bit).subtracted(hole);
    // Decorative collar.
    QPainterPath collar;
    collar.addRoundedRect(QRectF(br * 0.95, -len * 0.075, len * 0.06, len * 0.15), 1, 1);
    key = key.united(collar);
    p.setPen(QPen(silver ? QColor(30, 34, 48) : GoldEdge, std::max(0.8, len / 40)));
    QLinearGradient g(0, -br, 0, br);
    g.setColorAt(0, silver ? QColor(255, 255, 255) : GoldLight);
    g.setColorAt(0.5, silver ? QColor(184, 190, 204) : Gold);
    g.setColorAt(1, silver ? QColor(90, 96, 112) : GoldDark);
    p.setBrush(g);
    p.drawPath(key);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 230, 120));
    p.drawEllipse(QPointF(-br * 0.35, -br * 0.55), br * 0.35, br * 0.18);
    p.restore();
}

QPainterPath SuitPath(int suit, QPointF c, double size) {
    static const char16_t signs[4] = {u'\u2660', u'\u2665', u'\u2666', u'\u2663'};
    const QFont f = BoldFont(QStringLiteral("DejaVu Sans"), size * 1.3);
    QPainterPath raw;
    raw.addText(0, 0, f, QString(QChar(signs[suit & 3])));
    const QRectF b = raw.boundingRect();
    // The glyph's real box decides the scale, the font size being only a first approximation. A
    // box of 26 x 30 and a size of 20 give 0.667, so the longer side becomes exactly 20.
    const double s = size / std::max(b.width(), b.height());
    // Qt applies these in reverse order: the glyph's centre goes to the origin, is scaled there,
    // and is then moved to `c`.
    QTransform t;
    t.translate(c.x(), c.y());
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(raw);
}

// Uses the same numbering as the signs in SuitPath, with 1 and 2 as the red suits. The mask wraps
// larger numbers, so a running counter can be passed.
QColor SuitColour(int suit) {
    return (suit & 3) == 1 || (suit & 3) == 2 ? QColor(206, 20, 34) : QColor(22, 22, 30);
}

// ---- The shared GIF palette ----

namespace {

// One group of colours during the median cut. Channel is 0, 1 or 2 for red, green or blue.
// Channel, Range and Weight are derived from `colours`, so Measure has to run again after each
// change to the list.
struct Box {
    std::vector<std::pair<uint32_t, uint32_t>> colours; // rgb, count
    int Channel = 0;
    int Range = 0;
    uint64_t Weight = 0;
    void Measure() {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        Weight = 0;
        for (auto [c, n] : colours) {
            const int v[3] = {int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255)};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
            Weight += n;
        }
        // Green counts most to the eye, blue least.
        const double w[3] = {1.0, 1.2, 0.8};
        // Channels are compared by weighted spread, but Range keeps the plain one. Spreads of 100,
        // 90 and 120 weigh 100, 108 and 96, so green wins with Range = 90.
        Range = 0;
        for (int k = 0; k < 3; ++k)
            if ((hi[k] - lo[k]) * w[k] > Range * w[Channel] || Range == 0) {
                Channel = k;
                Range = hi[k] - lo[k];
            }
    }
    // The average is weighted by pixel count: 100 three times and 200 once give 125. The list must
    // not be empty because of the division, and the split in MedianCut leaves at least one colour
    // on each side.
    QRgb Mean() const {
        double s[3] = {0, 0, 0}, n = 0;
        for (auto [c, k] : colours) {
            s[0] += double((c >> 16) & 255) * k;
            s[1] += double((c >> 8) & 255) * k;
            s[2] += double(c & 255) * k;
            n += k;
        }
        return qRgb(int(std::lround(s[0] / n)), int(std::lround(s[1] / n)),
                    int(std::lround(s[2] / n)));
    }
};

std::vector<QRgb> MedianCut(const std::unordered_map<uint32_t, uint32_t>& hist, size_t most) {
    std::vector<QRgb> palette;
    // With few enough colours the palette is exact and no pixel changes its colour later.
    if (hist.size() <= most) {
        for (auto [c, n] : hist)
            palette.push_back(0xFF000000u | c);
        return palette;
    }
    std::vector<Box> boxes(1);
    boxes[0].colours.assign(hist.begin(), hist.end());
    boxes[0].Measure();
    while (boxes.size() < most) {
        // Split the box with the largest spread weighted by how much it holds.
        size_t pick = boxes.size();
        double best = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2) continue;
            // The root damps the influence of large areas. A spread of 40 over 10000 pixels scores
            // 4000 and beats a spread of 100 over 400 pixels with 2000.
            const double score = double(boxes[i].Range) * std::sqrt(double(boxes[i].Weight));
            if (score > best) {
                best = score;
                pick = i;
            }
        }
        if (pick == boxes.size()) break;
        Box& b = boxes[pick];
        const int ch = b.Channel;
        auto key = [ch](const std::pair<uint32_t, uint32_t>& e) {
            return (e.first >> (16 - 8 * ch)) & 255;
        };
        std::sort(b.colours.begin(), b.colours.end(),
                  [&](const auto& l, const auto& r) { return key(l) < key(r); });
        uint64_t half = 0, acc = 0;
        for (auto& e : b.colours)
            half += e.second;
        half /= 2;
        size_t cut = 1;
        // Cuts where half of the pixels, not half of the colours, are reached. Stopping before the
        // last entry keeps both parts filled: counts 1, 1, 6 have half = 4, which is not reached
        // in time, and the cut falls at 2.
        for (size_t i = 0; i + 1 < b.colours.size(); ++i) {
            acc += b.colours[i].second;
            cut = i + 1;
            if (acc >= half) break;
        }
        Box other;
        other.colours.assign(b.colours.begin() + long(cut), b.colours.end());
        b.colours.resize(cut);
        b.Measure();
        other.Measure();
        // May move the boxes in memory, after which `b` is no longer valid, so it must stay the
        // last step of the round.
        boxes.push_back(std::move(other));
    }
    for (const Box& b : boxes)
        palette.push_back(b.Mean());
    return palette;
}

} // namespace

void SaveAnimation(const std::vector<QImage>& frames, const std::vector<int>& delaysCs,
                   const QString& name, bool loop) {
    std::vector<QImage> argb;
    std::unordered_map<uint32_t, uint32_t> hist;
    for (const QImage& f : frames) {
        // In this format the colour parts are not multiplied by alpha, so the lower 24 bits can be
        // counted as they are. The copies also leave the caller's frames unchanged.
        argb.push_back(f.convertToFormat(QImage::Format_ARGB32));
        const QImage& a = argb.back();
        for (int y = 0; y < a.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if (qAlpha(row[x]) >= 128) ++hist[row[x] & 0xFFFFFFu];
        }
    }
    // 254 colours and the transparent one stay below the writer's limit.
    const std::vector<QRgb> palette = MedianCut(hist, 254);
    // Remembers the answer for each colour, so the search through the palette runs once per
    // distinct colour and not once per pixel.
    std::unordered_map<uint32_t, QRgb> nearest;
    auto map = [&](uint32_t c) {
        auto it = nearest.find(c);
        if (it != nearest.end()) return it->second;
        const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
        // The palette is empty only if no pixel reached alpha 128, and in that case `map` is not
        // called at all. Both loops must therefore keep the same threshold.
        QRgb best = palette.front();
        long bestD = -1;
        for (QRgb p : palette) {
            const long dr = qRed(p) - r, dg = qGreen(p) - g, db = qBlue(p) - b;
            // A squared distance with weights: a difference of 10 costs 400 in green, 300 in red
            // and 200 in blue. On a tie the earlier palette entry stays.
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = p;
            }
        }
        nearest.emplace(c, best);
        return best;
    };
    for (QImage& a : argb)
        for (int y = 0; y < a.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(a.scanLine(y));
            // Makes each pixel either fully opaque or fully clear, so soft edges become hard ones
            // at alpha 128.
            for (int x = 0; x < a.width(); ++x)
                row[x] = qAlpha(row[x]) >= 128 ? (0xFF000000u | map(row[x] & 0xFFFFFFu)) : 0u;
        }
    Gen::SaveGif(argb, delaysCs, name, loop);
}

} // namespace Art
