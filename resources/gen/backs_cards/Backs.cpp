// The card backs: style 0 of the program (seven weekday backs, 16-colour
// bitmaps for the classic size and PNGs for the large one) and, for
// QivCards06B.dll, styles 1-12 in the three sizes plus style 0 in the narrow
// size, every picture upright and turned by a quarter.
//
//   zvgen_backs_program OUT program
//   zvgen_backs_library OUT library
//
// Every back is drawn at its own size (nothing is scaled down), on white card
// stock with rounded corners (large sizes) and a pattern or picture inside a
// white margin. All drawing is our own; the chess men are glyphs of the
// DejaVu Sans font.
#include "GenCommon.h"

#include "../bg_textures/Noise.h"
#include "core/CardArtShared.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace CardArt;
using Tex::Hash01;
using Tex::Perlin;
using Tex::Smooth;
// Draws playing card backs and writes them to files, each back upright and turned. Make turns the
// command word into a list of jobs, RunAll spreads them over threads, and SaveBack has RenderBack
// paint one card and then saves both positions. RenderBack lays out the card, clips to the area
// inside the margin and passes a Ctx to the style function picked from the Styles table. The
// styles work in pattern units scaled by the Ctx, so one set of numbers serves the three sizes,
// and they overdraw the edges freely because the clip trims them.
constexpr double Pi = 3.14159265358979323846;

// ---- Colours ----

// The ink of each picture: Monday .. Sunday, then three more.
constexpr std::array<QRgb, 10> Inks = {0xFFB21C2C, 0xFF1E40A0, 0xFF16703E, 0xFF682C8C, 0xFFC46216,
                                       0xFF007680, 0xFF242430, 0xFF801840, 0xFF182860, 0xFF687020};
const QColor Gold(214, 176, 72), DarkGold(140, 104, 30), Paper(252, 250, 244);

// pic counts from 1 and wraps after ten, so a caller may add to it: StyleArgyle asks for Ink(pic +
// 3), and for picture 10 that is (13 - 1) % 10 = 2, the third ink. A pic below 1 would give a
// negative index.
QColor Ink(int pic) {
    return QColor::fromRgb(Inks[size_t((pic - 1) % 10)]);
}
// Moves each channel, alpha included, from a to b by the share t and cuts off the fraction:
// halfway from 178 to 255 gives 216. t is not limited here, so a value outside 0..1 can leave the
// 0..255 range; Lerp limits it first for shares that come from noise.
QColor MixC(const QColor& a, const QColor& b, double t) {
    return QColor(
        int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
        int(a.blue() + (b.blue() - a.blue()) * t), int(a.alpha() + (b.alpha() - a.alpha()) * t));
}
QColor Alpha(QColor c, int a) {
    c.setAlpha(a);
    return c;
}
const QColor White(255, 255, 255), Black(0, 0, 0);

// ---- Drawing context ----

struct Ctx {
    // Borrowed from RenderBack, whose save and restore around the style call undo any pen, brush,
    // clip or transform left behind. Within a style such changes last from step to step, so each
    // step sets the pen and brush it needs.
    QPainter& P;
    QRectF R; // the pattern area inside the white margin
    // 0.62 at the classic size, card width / 146 at the wide one and 1 at the narrow one. Lengths
    // are multiplied by it, while pen widths go through S in Pen instead.
    double K; // pixels per pattern unit
    double S; // line scale (1 at the large size)
    bool Classic;
    int Pic;          // 1..10
    bool Vga = false; // the 16 colours of a classic bitmap, no antialiasing
    QPointF C() const { return R.center(); }
    double W() const { return R.width(); }
    double H() const { return R.height(); }
    // Takes a width in large-size pixels. The floor keeps lines visible on classic cards: 0.6 *
    // 0.6 = 0.36 becomes 0.5. Vga asks for width 0, which Qt draws as a one-pixel line whatever
    // the transform.
    QPen Pen(const QColor& c, double width) const {
        QPen pen(c, Vga ? 0.0 : std::max(0.5, width * S));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
};

// Fills the pattern area pixel by pixel; f gets pattern units from the top
// left of the area and returns a colour (its alpha is blended over what is
// there). Several samples a pixel, so edges are smooth at every size.
void Pixels(Ctx& c, const std::function<QColor(double, double)>& f) {
    const int w = int(std::ceil(c.R.width())), h = int(std::ceil(c.R.height()));
    QImage img(w, h, QImage::Format_ARGB32);
    // A classic pixel covers 1 / 0.62 = 1.6 pattern units, so more detail falls into it and it
    // gets 3 x 3 samples in place of 2 x 2.
    const int n = c.Classic ? 3 : 2;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    // Samples sit at the centres of an n x n grid inside the pixel. For x = 0 and
                    // n = 2 they lie at 0.25 and 0.75 pixels; dividing by K then turns pixels into
                    // pattern units.
                    const QColor col = f((x + (i + 0.5) / n) / c.K, (y + (j + 0.5) / n) / c.K);
                    const double al = col.alphaF();
                    // Colour is summed weighted by its alpha, so a clear sample, whatever its red,
                    // green and blue, cannot tint an edge.
                    r += col.redF() * al, g += col.greenF() * al, b += col.blueF() * al, a += al;
                }
            // With no coverage the division by a below would be by zero. The pixel still has to be
            // written, since a new QImage starts out with undefined contents.
            if (a <= 0) {
                line[x] = 0;
                continue;
            }
            // Dividing by a takes the weighting out again, as Format_ARGB32 holds plain colours,
            // while alpha is the mean over all samples. Two opaque samples out of four keep their
            // full colour and give alpha int(127.5 + 0.5) = 128.
            line[x] = qRgba(int(255 * r / a + 0.5), int(255 * g / a + 0.5), int(255 * b / a + 0.5),
                            int(255 * a / (n * n) + 0.5));
        }
    }
    c.P.drawImage(c.R.topLeft(), img);
}

// ---- Shapes ----

QPainterPath Heart(QPointF at, double size) {
    QPainterPath p;
    const double s = size / 2;
    // Starts at the lower tip, runs up the left side into the notch, half of s above the centre,
    // and mirrors the curves down the right side back to the tip. The point at is the middle of
    // the size, which Spade relies on when it turns the shape over.
    p.moveTo(at.x(), at.y() + s);
    p.cubicTo(at.x() - s * 0.2, at.y() + s * 0.6, at.x() - s, at.y() + s * 0.1, at.x() - s,
              at.y() - s * 0.35);
    p.cubicTo(at.x() - s, at.y() - s * 0.95, at.x() - s * 0.15, at.y() - s * 1.0, at.x(),
              at.y() - s * 0.5);
    p.cubicTo(at.x() + s * 0.15, at.y() - s * 1.0, at.x() + s, at.y() - s * 0.95, at.x() + s,
              at.y() - s * 0.35);
    p.cubicTo(at.x() + s, at.y() + s * 0.1, at.x() + s * 0.2, at.y() + s * 0.6, at.x(), at.y() + s);
    return p;
}
QPainterPath Diamond(QPointF at, double size) {
    QPainterPath p;
    const double w = size * 0.42, h = size / 2;
    p.moveTo(at.x(), at.y() - h);
    p.quadTo(at.x() + w * 0.35, at.y() - h * 0.35, at.x() + w, at.y());
    p.quadTo(at.x() + w * 0.35, at.y() + h * 0.35, at.x(), at.y() + h);
    p.quadTo(at.x() - w * 0.35, at.y() + h * 0.35, at.x() - w, at.y());
    p.quadTo(at.x() - w * 0.35, at.y() - h * 0.35, at.x(), at.y() - h);
    return p;
}
// The foot shared by Spade and Club, in shares of the pip's size: narrow at 0.1 below the centre,
// where it hides inside the body, and flaring to 0.3 on each side at the bottom line, 0.5 below.
QPainterPath Stem(QPointF at, double s) {
    QPainterPath p;
    p.moveTo(at.x() - s * 0.05, at.y() + s * 0.1);
    p.quadTo(at.x() - s * 0.08, at.y() + s * 0.42, at.x() - s * 0.3, at.y() + s * 0.5);
    p.lineTo(at.x() + s * 0.3, at.y() + s * 0.5);
    p.quadTo(at.x() + s * 0.08, at.y() + s * 0.42, at.x() + s * 0.05, at.y() + s * 0.1);
    p.closeSubpath();
    return p;
}
QPainterPath Spade(QPointF at, double size) {
    // QTransform calls apply from the last to the first: the heart is moved to the origin, turned
    // over and moved back a little higher. At size 100 its tip ends 43 + 8 = 51 above the centre,
    // while the stem reaches 50 below, so the pip stays balanced about its point.
    QPainterPath p = QTransform()
                         .translate(at.x(), at.y() - size * 0.08)
                         .rotate(180)
                         .translate(-at.x(), -at.y())
                         .map(Heart(at, size * 0.86));
    return p.united(Stem(at, size));
}
QPainterPath Club(QPointF at, double size) {
    QPainterPath p;
    const double r = size * 0.24;
    p.addEllipse(QPointF(at.x(), at.y() - size * 0.24), r, r);
    p.addEllipse(QPointF(at.x() - size * 0.25, at.y() + size * 0.06), r, r);
    p.addEllipse(QPointF(at.x() + size * 0.25, at.y() + size * 0.06), r, r);
    p.addEllipse(QPointF(at.x(), at.y() - size * 0.02), r * 0.6, r * 0.6);
    // Winding fill counts overlapping discs as filled; the default odd-even rule would punch holes
    // where two overlap. simplified() then melts them into one outline before the stem joins.
    p.setFillRule(Qt::WindingFill);
    return p.simplified().united(Stem(at, size));
}
// The numbers 0 to 3 stand for heart, diamond, club and spade, so a value below 2 means a red
// suit, which StyleSuits uses to pick its tint. The mask keeps any int inside the four cases.
QPainterPath Pip(int suit, QPointF at, double size) {
    switch (suit & 3) {
    case 0:
        return Heart(at, size);
    case 1:
        return Diamond(at, size);
    case 2:
        return Club(at, size);
    default:
        return Spade(at, size);
    }
}

// A rosette of interlaced waves, the engraver's guilloche.
void Guilloche(Ctx& c, QPointF at, double radius, int lobes, int strands, const QColor& col,
               double width, double depth = 0.22) {
    c.P.setPen(c.Pen(col, width));
    c.P.setBrush(Qt::NoBrush);
    for (int j = 0; j < strands; ++j) {
        QPainterPath path;
        // Spreads the strands over one wave: with 10 lobes and 6 strands each starts 360 / 60 = 6
        // degrees of phase after the one before, so they cross in a regular mesh.
        const double ph = j * 2 * Pi / (strands * lobes);
        // The loop includes step 720, which lands on step 0 again and closes the curve; this holds
        // because lobes is a whole number.
        for (int i = 0; i <= 720; ++i) {
            const double t = i * 2 * Pi / 720;
            // The first factor swings between 1 - 2 * depth and 1, the second between 0.84 and 1,
            // so the rosette stays within radius. With the default depth of 0.22 it cannot dip
            // below 0.56 * 0.84, about 0.47 of it.
            const double rho = radius * (1 - depth + depth * std::sin(lobes * t + ph)) *
                               (0.92 + 0.08 * std::cos(2 * lobes * t - 3 * ph));
            const QPointF q(at.x() + rho * std::cos(t), at.y() + rho * std::sin(t));
            i ? path.lineTo(q) : path.moveTo(q);
        }
        c.P.drawPath(path);
    }
}

// inset and radius are pattern units and scale with K, while width goes through Pen and scales
// with S: on a classic card an inset of 2.5 becomes 1.55 pixels. The styles call it near their
// end, so the line lies over the pattern at the border. It leaves the brush empty for whatever is
// drawn next.
void Frame(Ctx& c, double inset, const QColor& col, double width, double radius = 3) {
    c.P.setBrush(Qt::NoBrush);
    c.P.setPen(c.Pen(col, width));
    const double d = inset * c.K;
    c.P.drawRoundedRect(c.R.adjusted(d, d, -d, -d), radius * c.K, radius * c.K);
}

QPainterPath FleurDeLis(QPointF at, double s) {
    QPainterPath half;
    half.moveTo(0, -1.0);
    half.cubicTo(0.22, -0.7, 0.25, -0.3, 0.08, 0.05);
    half.lineTo(0, 0.05);
    half.closeSubpath();
    QPainterPath side;
    side.moveTo(0.08, 0.02);
    side.cubicTo(0.35, -0.55, 0.9, -0.45, 0.72, -0.05);
    side.cubicTo(0.62, -0.3, 0.42, -0.2, 0.35, 0.12);
    side.closeSubpath();
    QPainterPath foot;
    foot.moveTo(0.04, 0.22);
    foot.cubicTo(0.2, 0.4, 0.4, 0.55, 0.3, 0.8);
    foot.cubicTo(0.2, 0.6, 0.1, 0.5, 0, 0.45);
    foot.closeSubpath();
    QPainterPath right = half.united(side).united(foot);
    QPainterPath band;
    band.addRoundedRect(QRectF(-0.4, 0.08, 0.8, 0.16), 0.05, 0.05);
    // Mirroring the right half gives the left one, and the band ties the parts together; the union
    // keeps overlaps from cancelling out under odd-even fill. The shape spans -1 to 0.8 vertically
    // before scaling, so s is roughly half its height, not the whole size as in the pips.
    QPainterPath f = right.united(QTransform::fromScale(-1, 1).map(right)).united(band);
    return QTransform().translate(at.x(), at.y()).scale(s, s).map(f);
}

QPainterPath Crown(QPointF at, double s) {
    QPainterPath p;
    p.moveTo(-1.0, 0.45);
    p.lineTo(-1.1, -0.35);
    p.lineTo(-0.55, 0.05);
    p.lineTo(-0.28, -0.62);
    p.lineTo(0, -0.05);
    p.lineTo(0.28, -0.62);
    p.lineTo(0.55, 0.05);
    p.lineTo(1.1, -0.35);
    p.lineTo(1.0, 0.45);
    p.closeSubpath();
    QPainterPath band;
    band.addRoundedRect(QRectF(-1.05, 0.42, 2.1, 0.32), 0.08, 0.08);
    p = p.united(band);
    for (double x : {-1.1, -0.28, 0.28, 1.1}) {
        QPainterPath ball;
        ball.addEllipse(QPointF(x, x == -1.1 || x == 1.1 ? -0.42 : -0.72), 0.12, 0.12);
        p = p.united(ball);
    }
    QPainterPath top;
    top.addEllipse(QPointF(0, -0.18), 0.13, 0.13);
    p = p.united(top);
    return QTransform().translate(at.x(), at.y()).scale(s, s).map(p);
}

QPainterPath Shield(QPointF at, double w) {
    const double h = w * 1.2;
    QPainterPath p;
    p.moveTo(at.x() - w / 2, at.y() - h / 2);
    p.lineTo(at.x() + w / 2, at.y() - h / 2);
    p.lineTo(at.x() + w / 2, at.y());
    p.cubicTo(at.x() + w / 2, at.y() + h * 0.3, at.x() + w * 0.2, at.y() + h * 0.42, at.x(),
              at.y() + h / 2);
    p.cubicTo(at.x() - w * 0.2, at.y() + h * 0.42, at.x() - w / 2, at.y() + h * 0.3, at.x() - w / 2,
              at.y());
    p.closeSubpath();
    return p;
}

QPainterPath Glyph(const QString& text, QPointF centre, double pixelSize) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(4, int(pixelSize)));
    QPainterPath p;
    p.addText(0, 0, f, text);
    // A glyph's outline starts from a baseline and has uneven space around it, so the shape is
    // centred by its measured box instead.
    const QRectF b = p.boundingRect();
    return QTransform().translate(centre.x() - b.center().x(), centre.y() - b.center().y()).map(p);
}

// A five-part petal pointing up from the origin, length 1.
QPainterPath Petal(double width, double notch) {
    QPainterPath p;
    p.moveTo(0, 0);
    // With a notch the petal ends in two tips, 0.18 to either side, with a dip between them: a
    // notch of 0.12 puts the dip at -0.88. With 0 both tips fall on the same point and the line
    // between them has no length.
    p.cubicTo(width, -0.25, width * 1.1, -0.8, notch > 0 ? 0.18 : 0.0, -1.0);
    if (notch > 0) p.lineTo(0, -1.0 + notch);
    p.lineTo(notch > 0 ? -0.18 : 0.0, -1.0);
    p.cubicTo(-width * 1.1, -0.8, -width, -0.25, 0, 0);
    return p;
}

// A flower of `n` petals of length `r` around `at`, each filled with a
// gradient from `inner` to `outer`.
void Blossom(QPainter& p, QPointF at, double r, int n, double width, double notch,
             const QColor& inner, const QColor& outer, double turn = 0, double edge = 0.6) {
    const QPainterPath petal = Petal(width, notch);
    for (int i = 0; i < n; ++i) {
        // Scaling is applied first, then the turn, then the move, so width and notch are shares of
        // r. Five petals stand 72 degrees apart.
        const QTransform t =
            QTransform().translate(at.x(), at.y()).rotate(turn + i * 360.0 / n).scale(r, r);
        // The petal is mapped before drawing and the painter itself is not transformed, so this
        // gradient works in the painter's coordinates and shades all petals outward from the same
        // centre.
        QRadialGradient g(at, r);
        g.setColorAt(0, inner);
        g.setColorAt(1, outer);
        p.setBrush(g);
        p.setPen(QPen(outer.darker(150), std::max(0.4, edge)));
        p.drawPath(t.map(petal));
    }
}

// Grows along the x axis and is then turned clockwise by angleDeg, as y points down. The control
// points stand width off the axis, so the blade itself bulges to 0.75 of width on each side.
QPainterPath Leaf(QPointF from, double angleDeg, double len, double width) {
    QPainterPath p;
    p.moveTo(0, 0);
    p.cubicTo(len * 0.3, -width, len * 0.7, -width, len, 0);
    p.cubicTo(len * 0.7, width, len * 0.3, width, 0, 0);
    return QTransform().translate(from.x(), from.y()).rotate(angleDeg).map(p);
}

// ---- Style 0: the program's guilloche backs ----

// The 16-colour bitmaps keep to the standard colours: a dark ink hatched in
// black (grey on black), white and yellow.
constexpr std::array<QRgb, 7> VgaInks = {0xFF800000, 0xFF000080, 0xFF008000, 0xFF800080,
                                         0xFF808000, 0xFF008080, 0xFF000000};
void StyleProgram(Ctx& c) {
    // VgaInks holds seven colours and is not wrapped as Ink is, so in Vga mode Pic has to stay
    // within 1..7.
    const QColor ink = c.Vga ? QColor::fromRgb(VgaInks[size_t(c.Pic - 1)]) : Ink(c.Pic);
    // Picture 7 has black ink, on which a black hatch would not show, so it takes grey. Picture 5
    // has dark yellow ink, and white replaces the yellow of its inner rosette below.
    const QColor hatch = c.Vga ? QColor::fromRgb(c.Pic == 7 ? 0xFF808080 : 0xFF000000)
                               : Alpha(MixC(ink, White, 0.35), 120);
    const QColor gold = c.Vga ? (c.Pic == 5 ? White : QColor(255, 255, 0)) : Gold;
    c.P.fillRect(c.R, ink);
    // Fine cross-hatching.
    c.P.setPen(c.Pen(hatch, 0.5));
    // In Vga mode the step is whole pixels and ignores K, so the hatch repeats evenly without
    // antialiasing; otherwise it scales, to 3.2 * K at the large sizes.
    const double step = c.Vga ? 4.0 : (c.Classic ? 4.0 : 3.2) * c.K;
    // Lines slant by the full height, which makes 45 degrees, so one that reaches the lower right
    // corner has to start at W + H along the top. The loop runs up to there and the clip cuts the
    // rest.
    for (double d = -c.H(); d < c.W() + c.H(); d += step) {
        c.P.drawLine(QPointF(c.R.left() + d, c.R.top()),
                     QPointF(c.R.left() + d - c.H(), c.R.bottom()));
        c.P.drawLine(QPointF(c.R.left() + d - c.H(), c.R.top()),
                     QPointF(c.R.left() + d, c.R.bottom()));
    }
    const double rad = std::min(c.W(), c.H()) * 0.42;
    c.P.setPen(Qt::NoPen);
    // A soft glow needs many shades, so the 16-colour picture gets a flat disc. Either way the
    // middle is covered before the rosettes are drawn, which then stand clear of the hatching.
    if (c.Vga) {
        c.P.setBrush(ink);
        c.P.drawEllipse(c.C(), rad * 0.98, rad * 0.98);
    } else {
        QRadialGradient glow(c.C(), rad * 1.1);
        glow.setColorAt(0, Alpha(ink.darker(170), 255));
        glow.setColorAt(1, Alpha(ink.darker(170), 0));
        c.P.setBrush(glow);
        c.P.drawEllipse(c.C(), rad * 1.1, rad * 1.1);
    }
    const int lobes = 9 + c.Pic;
    Guilloche(c, c.C(), rad, lobes, c.Classic ? 3 : 6, Alpha(White, 230), 0.6);
    Guilloche(c, c.C(), rad * 0.55, lobes - 3, c.Classic ? 2 : 4, Alpha(gold, 230), 0.55, 0.3);
    c.P.setPen(Qt::NoPen);
    c.P.setBrush(White);
    c.P.drawEllipse(c.C(), rad * 0.1, rad * 0.1);
    Frame(c, 2.5, Alpha(White, 220), 0.9);
    if (!c.Classic) Frame(c, 4.5, Alpha(gold, 200), 0.5, 2);
    // The corner rosettes reach 6 units from centres that lie 12 units in, or 9 on classic cards,
    // so they stay inside the frame lines at 2.5 and, on large cards, 4.5.
    const double ci = (c.Classic ? 9 : 12) * c.K;
    for (QPointF q : {c.R.topLeft() + QPointF(ci, ci), c.R.topRight() + QPointF(-ci, ci),
                      c.R.bottomLeft() + QPointF(ci, -ci), c.R.bottomRight() + QPointF(-ci, -ci)})
        Guilloche(c, q, 6 * c.K, 6, 2, Alpha(White, 200), 0.45, 0.35);
}

// ---- Style 1: lattice with a medallion, ink on white ----

void StyleLattice(Ctx& c) {
    const QColor ink = Ink(c.Pic);
    c.P.fillRect(c.R, Paper);
    const double step = 8 * c.K;
    c.P.setPen(c.Pen(ink, 0.7));
    // Lines come in pairs 1.6 units apart, repeated every 8. They lean by 0.7 of the height, and
    // the 1.5 heights the loop adds on either side more than cover that lean, so no corner stays
    // bare.
    for (double d = -c.H() * 1.5; d < c.W() + c.H() * 1.5; d += step)
        for (double off : {0.0, 1.6 * c.K}) {
            c.P.drawLine(QPointF(c.R.left() + d + off, c.R.top()),
                         QPointF(c.R.left() + d + off - c.H() * 0.7, c.R.bottom()));
            c.P.drawLine(QPointF(c.R.left() + d + off - c.H() * 0.7, c.R.top()),
                         QPointF(c.R.left() + d + off, c.R.bottom()));
        }
    // Medallion.
    const QRectF m(c.C().x() - c.W() * 0.3, c.C().y() - c.H() * 0.2, c.W() * 0.6, c.H() * 0.4);
    // Filled with the paper colour, the ellipse wipes out the lattice behind the star. The star is
    // sized by the shorter side of the oval, so it fits whichever way the oval lies.
    c.P.setBrush(Paper);
    c.P.setPen(c.Pen(ink, 1.4));
    c.P.drawEllipse(m);
    c.P.setBrush(Qt::NoBrush);
    c.P.setPen(c.Pen(ink, 0.6));
    c.P.drawEllipse(m.adjusted(2.2 * c.K, 2.2 * c.K, -2.2 * c.K, -2.2 * c.K));
    const double s = std::min(m.width(), m.height()) * 0.36;
    QPainterPath star;
    for (int i = 0; i < 16; ++i) {
        const double a = i * Pi / 8 - Pi / 2, r = i % 2 ? s * 0.45 : s;
        const QPointF q(c.C().x() + r * std::cos(a), c.C().y() + r * std::sin(a));
        i ? star.lineTo(q) : star.moveTo(q);
    }
    star.closeSubpath();
    c.P.setBrush(ink);
    c.P.setPen(Qt::NoPen);
    c.P.drawPath(star);
    c.P.setBrush(Paper);
    c.P.drawEllipse(c.C(), s * 0.28, s * 0.28);
    c.P.setBrush(ink);
    c.P.drawEllipse(c.C(), s * 0.12, s * 0.12);
    Frame(c, 1.0, ink, 1.6, 2);
    Frame(c, 3.2, ink, 0.6, 2);
}

// ---- Style 2: engine-turned waves ----

void StyleWaves(Ctx& c) {
    const QColor ink = Ink(c.Pic);
    QLinearGradient g(c.R.topLeft(), c.R.bottomRight());
    g.setColorAt(0, ink.lighter(115));
    g.setColorAt(1, ink.darker(125));
    c.P.fillRect(c.R, g);
    const double step = (c.Classic ? 3.4 : 2.6) * c.K, amp = 4 * c.K, len = 10 * c.K;
    for (int set = 0; set < 2; ++set) {
        c.P.setPen(c.Pen(Alpha(White, set ? 70 : 120), 0.5));
        // A wave swings amp to either side of y0, so rows begin and end two amplitudes beyond the
        // area and leave no gap at top or bottom.
        for (double y0 = c.R.top() - amp * 2; y0 < c.R.bottom() + amp * 2; y0 += step) {
            QPainterPath path;
            for (double x = c.R.left() - 2; x <= c.R.right() + 2; x += 1.0) {
                // The second set runs its phase backwards and starts one radian on, so its crests
                // cross those of the first. Within a set the phase also drifts with y0, a whole
                // cycle every 2 * Pi * 15, about 94 units, which makes the crests wander sideways
                // down the card.
                const double t = (x - c.R.left()) / len * (set ? -1 : 1);
                const QPointF q(x, y0 + amp * std::sin(t + (y0 - c.R.top()) / (15 * c.K) + set));
                x == c.R.left() - 2 ? path.moveTo(q) : path.lineTo(q);
            }
            c.P.drawPath(path);
        }
    }
    const double r = c.W() * 0.3;
    c.P.setBrush(ink.darker(140));
    c.P.setPen(c.Pen(White, 1.2));
    c.P.drawEllipse(c.C(), r, r);
    c.P.setPen(c.Pen(Alpha(Gold, 220), 0.6));
    c.P.setBrush(Qt::NoBrush);
    c.P.drawEllipse(c.C(), r - 2.2 * c.K, r - 2.2 * c.K);
    c.P.setPen(Qt::NoPen);
    c.P.setBrush(White);
    // Four pips in a cross, clockwise from the top: spade, heart, club, diamond. Each centre is
    // 0.46 r out and half a pip is 0.25 r, so the far ends lie at about 0.71 r, inside the gold
    // line.
    const double ps = r * 0.5, off = r * 0.46;
    c.P.drawPath(Pip(3, c.C() + QPointF(0, -off), ps));
    c.P.drawPath(Pip(0, c.C() + QPointF(off, 0), ps));
    c.P.drawPath(Pip(2, c.C() + QPointF(0, off), ps));
    c.P.drawPath(Pip(1, c.C() + QPointF(-off, 0), ps));
    Frame(c, 2.2, Alpha(White, 230), 1.0);
}

// ---- Style 3: the four suits in rows ----

void StyleSuits(Ctx& c) {
    const QColor ink = Ink(c.Pic);
    c.P.fillRect(c.R, ink);
    const double step = (c.Classic ? 16 : 15) * c.K, size = 8.5 * c.K;
    c.P.setPen(Qt::NoPen);
    int row = 0;
    // Rows are 0.75 of a step apart and every second one shifts by half a step. The loops run a
    // step past the far edges so that pips cut by the border still appear.
    for (double y = c.R.top() + step * 0.3; y < c.R.bottom() + step; y += step * 0.75, ++row) {
        int col = 0;
        for (double x = c.R.left() + (row % 2 ? step / 2 : 0); x < c.R.right() + step;
             x += step, ++col) {
            // Going right the suit drops by one each time, since adding 3 modulo 4 is the same as
            // taking 1 away, and each row starts one further on: row 0 reads heart, spade, club,
            // diamond and row 1 diamond, heart, spade, club.
            const int suit = (row + col * 3) % 4;
            c.P.setBrush(suit < 2 ? QColor(255, 228, 228, 235) : QColor(255, 255, 255, 235));
            c.P.drawPath(Pip(suit, QPointF(x, y), size));
        }
    }
    Frame(c, 1.5, White, 1.6, 2);
    Frame(c, 3.8, Alpha(White, 200), 0.6, 2);
}

// ---- Style 4: crowns on damask ----

void StyleCrowns(Ctx& c) {
    const QColor ink = Ink(c.Pic).darker(120);
    c.P.fillRect(c.R, ink);
    c.P.setPen(Qt::NoPen);
    c.P.setBrush(Alpha(MixC(ink, White, 0.5), 70));
    const double cw = 22 * c.K, ch = 28 * c.K;
    int row = 0;
    // Rows half a cell apart, every second one shifted half a cell sideways, set the lilies in a
    // diamond repeat 22 units across and 28 down. The medallion painted afterwards is opaque and
    // covers those in the middle.
    for (double y = c.R.top(); y < c.R.bottom() + ch; y += ch / 2, ++row)
        for (double x = c.R.left() + (row % 2 ? cw / 2 : 0); x < c.R.right() + cw; x += cw)
            c.P.drawPath(FleurDeLis(QPointF(x, y), 7 * c.K));
    const QRectF m(c.C().x() - c.W() * 0.34, c.C().y() - c.H() * 0.24, c.W() * 0.68, c.H() * 0.48);
    QRadialGradient g(c.C(), m.width() * 0.6);
    g.setColorAt(0, ink.lighter(150));
    g.setColorAt(1, ink.darker(130));
    c.P.setBrush(g);
    c.P.setPen(c.Pen(Gold, 1.6));
    c.P.drawEllipse(m);
    c.P.setBrush(Qt::NoBrush);
    c.P.setPen(c.Pen(Alpha(Gold, 200), 0.6));
    c.P.drawEllipse(m.adjusted(2.5 * c.K, 2.5 * c.K, -2.5 * c.K, -2.5 * c.K));
    const double s = m.width() * 0.3;
    const QPainterPath crown = Crown(c.C() + QPointF(0, s * 0.1), s);
    QLinearGradient cg(0, c.C().y() - s, 0, c.C().y() + s);
    cg.setColorAt(0, QColor(255, 232, 150));
    cg.setColorAt(1, DarkGold);
    c.P.setBrush(cg);
    c.P.setPen(c.Pen(DarkGold.darker(130), 0.6));
    c.P.drawPath(crown);
    c.P.setPen(Qt::NoPen);
    const std::array<QColor, 3> jewels = {QColor(200, 20, 40), QColor(30, 80, 200),
                                          QColor(20, 150, 70)};
    // The jewels belong in the middle of the band. Crown puts the band at 0.42 to 0.74, and the
    // crown is drawn 0.1 s low, so its middle is 0.58 + 0.1 = 0.68 s below the card's centre.
    // Moving or reshaping the crown means changing this too.
    for (int i = -1; i <= 1; ++i) {
        c.P.setBrush(jewels[size_t(i + 1)]);
        c.P.drawEllipse(c.C() + QPointF(i * s * 0.55, s * 0.68), s * 0.1, s * 0.1);
    }
    Frame(c, 1.5, Gold, 1.2, 2);
}

// ---- Style 5: chessboard with a chess man ----

void StyleChess(Ctx& c) {
    const QColor ink = Ink(c.Pic), light = MixC(ink, White, 0.38);
    const double sq = c.W() / (c.Classic ? 6 : 8);
    for (int j = 0; j * sq < c.H() + sq; ++j)
        for (int i = 0; i * sq < c.W() + sq; ++i)
            c.P.fillRect(QRectF(c.R.left() + i * sq, c.R.top() + j * sq - (sq * 0.5), sq, sq),
                         (i + j) % 2 ? ink : light);
    const double r = c.W() * 0.33;
    c.P.setBrush(Paper);
    c.P.setPen(c.Pen(ink.darker(150), 1.6));
    c.P.drawEllipse(c.C(), r, r);
    c.P.setBrush(Qt::NoBrush);
    c.P.setPen(c.Pen(ink, 0.6));
    c.P.drawEllipse(c.C(), r - 2.5 * c.K, r - 2.5 * c.K);
    static const char16_t Men[7] = {u'\u265A', u'\u265B', u'\u265C', u'\u265D',
                                    u'\u265E', u'\u265F', u'\u2654'};
    // Men has seven glyphs, so picture 8 starts again with the first one, but Ink gives it another
    // colour.
    const QPainterPath man = Glyph(QString(QChar(Men[(c.Pic - 1) % 7])), c.C(), r * 1.35);
    c.P.setBrush(ink.darker(160));
    c.P.setPen(Qt::NoPen);
    c.P.drawPath(man);
    Frame(c, 0.8, ink.darker(170), 1.4, 2);
}

// ---- Style 6: argyle ----

void StyleArgyle(Ctx& c) {
    const QColor ink = Ink(c.Pic), second = MixC(Ink(c.Pic + 3), White, 0.25);
    c.P.fillRect(c.R, ink);
    const double dw = c.W() / (c.Classic ? 2 : 3), dh = dw * 1.4;
    c.P.setPen(Qt::NoPen);
    int row = 0;
    // Each diamond is dw wide and dh high; with rows dh / 2 apart and every second row shifted by
    // dw / 2 they meet edge to edge and cover the ground. Colour goes by row, so the two tones
    // alternate across each slanted side.
    for (double y = c.R.top() - dh / 2; y < c.R.bottom() + dh; y += dh / 2, ++row)
        for (double x = c.R.left() + (row % 2 ? dw / 2 : 0); x < c.R.right() + dw; x += dw) {
            QPainterPath d;
            d.moveTo(x, y - dh / 2);
            d.lineTo(x + dw / 2, y);
            d.lineTo(x, y + dh / 2);
            d.lineTo(x - dw / 2, y);
            d.closeSubpath();
            c.P.setBrush(row % 2 ? second : ink.darker(125));
            c.P.drawPath(d);
        }
    QPen dash = c.Pen(Alpha(White, 200), 0.7);
    // Qt counts dashes in pen widths: three on, two off. The round caps set by Pen add half a
    // width at both ends of a dash, so a gap looks one width wide.
    dash.setDashPattern({3, 2});
    c.P.setPen(dash);
    for (double x = c.R.left() - c.H(); x < c.R.right() + c.H(); x += dw) {
        // Sideways travel per unit of height, 1 / 1.4 or about 0.71. It equals the slope of the
        // diamonds' sides, so the dashed lines run parallel to them over the whole H + dh they
        // span.
        const double slope = dw / dh;
        c.P.drawLine(QPointF(x, c.R.top() - dh / 2),
                     QPointF(x + slope * (c.H() + dh), c.R.bottom() + dh / 2));
        c.P.drawLine(QPointF(x, c.R.top() - dh / 2),
                     QPointF(x - slope * (c.H() + dh), c.R.bottom() + dh / 2));
    }
    Frame(c, 1.2, White, 1.4, 2);
}

// ---- Style 7: a knight's arms ----

void StyleKnights(Ctx& c) {
    const QColor ink = Ink(c.Pic);
    c.P.fillRect(c.R, ink.darker(115));
    c.P.setPen(c.Pen(Alpha(MixC(ink, White, 0.5), 90), 0.5));
    const double step = 7 * c.K;
    for (double d = -c.H(); d < c.W() + c.H(); d += step) {
        c.P.drawLine(QPointF(c.R.left() + d, c.R.top()),
                     QPointF(c.R.left() + d - c.H() * 0.6, c.R.bottom()));
        c.P.drawLine(QPointF(c.R.left() + d - c.H() * 0.6, c.R.top()),
                     QPointF(c.R.left() + d, c.R.bottom()));
    }
    // Crossed swords behind the shield.
    const double len = c.H() * 0.72;
    for (int side : {-1, 1}) {
        // The sword is drawn upright around the card's centre, tip at -len / 2, and the painter's
        // turn of 32 degrees tilts it along with its gradient. The restore at the end of each pass
        // keeps the second turn from adding to the first.
        c.P.save();
        c.P.translate(c.C());
        c.P.rotate(side * 32);
        QLinearGradient blade(-2 * c.K, 0, 2 * c.K, 0);
        blade.setColorAt(0, QColor(170, 175, 185));
        blade.setColorAt(0.5, QColor(250, 250, 255));
        blade.setColorAt(1, QColor(140, 145, 155));
        c.P.setPen(c.Pen(QColor(60, 60, 70), 0.4));
        c.P.setBrush(blade);
        QPainterPath b;
        b.moveTo(-1.8 * c.K, len / 2 - 10 * c.K);
        b.lineTo(-1.8 * c.K, -len / 2 + 4 * c.K);
        b.lineTo(0, -len / 2);
        b.lineTo(1.8 * c.K, -len / 2 + 4 * c.K);
        b.lineTo(1.8 * c.K, len / 2 - 10 * c.K);
        b.closeSubpath();
        c.P.drawPath(b);
        c.P.setBrush(Gold);
        c.P.drawRoundedRect(QRectF(-8 * c.K, len / 2 - 11 * c.K, 16 * c.K, 2.6 * c.K), c.K, c.K);
        c.P.drawRect(QRectF(-1.3 * c.K, len / 2 - 8.5 * c.K, 2.6 * c.K, 7 * c.K));
        c.P.drawEllipse(QPointF(0, len / 2 - 1 * c.K), 2.2 * c.K, 2.2 * c.K);
        c.P.restore();
    }
    const double sw = c.W() * 0.5;
    const QPainterPath shield = Shield(c.C(), sw);
    c.P.setPen(Qt::NoPen);
    c.P.setBrush(ink.darker(150));
    c.P.drawPath(shield);
    c.P.save();
    // Setting a clip replaces the one RenderBack made, so save and restore bracket it; without
    // them the shield's outline and the frame below would be cut to the shield as well.
    c.P.setClipPath(shield);
    c.P.setBrush(Gold);
    const QRectF sb = shield.boundingRect();
    // Gold fills the upper left and lower right quarters, split at 0.45 of the height. The second
    // rectangle is taller than what remains, and the clip cuts it at the shield's edge.
    c.P.drawRect(QRectF(sb.left(), sb.top(), sb.width() / 2, sb.height() * 0.45));
    c.P.drawRect(
        QRectF(sb.center().x(), sb.top() + sb.height() * 0.45, sb.width() / 2, sb.height()));
    c.P.restore();
    c.P.setBrush(Qt::NoBrush);
    c.P.setPen(c.Pen(QColor(235, 235, 240), 1.6));
    c.P.drawPath(shield);
    const QPainterPath knight =
        Glyph(QString(QChar(u'\u265E')), c.C() + QPointF(0, -sw * 0.04), sw * 0.85);
    c.P.setBrush(White);
    c.P.setPen(c.Pen(Black, 1.0));
    c.P.drawPath(knight);
    Frame(c, 1.2, Gold, 1.2, 2);
}

// ---- Style 8: animal coats ----

QColor Lerp(const QColor& a, const QColor& b, double t) {
    // The coats and planets pass shares built from noise, which can go below 0 or above 1; the
    // limit keeps MixC between its two colours.
    return MixC(a, b, std::clamp(t, 0.0, 1.0));
}

void StyleAnimals(Ctx& c) {
    using namespace Tex;
    const int pic = c.Pic;
    const uint32_t seed = uint32_t(800 + pic);
    // Each picture puts its own colour function here, working in pattern units, and the single
    // Pixels call after the switch paints it. The seed depends on the picture alone, so the three
    // sizes use the same one. A picture without a case of its own falls to the default.
    std::function<QColor(double, double)> f;
    switch (pic) {
    case 1: // leopard
        f = [=](double u, double v) {
            const Cells w = Worley(u + 3 * Perlin(u / 9, v / 9, seed), v, 15, seed);
            const double ring = Smooth(0.22, 0.27, w.F1) * (1 - Smooth(0.40, 0.46, w.F1));
            // Either 1 or 0, it drops the ring wherever this noise is low, which breaks the
            // rosettes into separate flecks.
            const double broken = Perlin(u / 3, v / 3, seed + 1) > -0.35 ? 1 : 0;
            const QColor base = Lerp(QColor(214, 160, 78), QColor(238, 198, 120),
                                     0.5 + 0.5 * Perlin(u / 20, v / 20, seed));
            const QColor inner = QColor(176, 112, 44);
            QColor col = w.F1 < 0.25 ? inner : base;
            return Lerp(col, QColor(34, 22, 14), ring * broken);
        };
        break;
    case 2: // tiger
        f = [=](double u, double v) {
            const double t =
                u / 11 + 1.6 * Perlin(u / 30, v / 18, seed) + 0.4 * Perlin(u / 6, v / 6, seed + 1);
            // t grows by one every 11 units and the absolute sine touches zero at each whole t, so
            // there is one stripe per 11 units, bent by the noise in t. Its thickness varies with
            // a noise of its own.
            const double band = std::fabs(std::sin(t * Pi));
            const double thick = 0.18 + 0.14 * Perlin(u / 14, v / 10, seed + 2);
            const QColor base = Lerp(QColor(232, 128, 30), QColor(250, 190, 90),
                                     0.5 + 0.5 * Perlin(u / 25, v / 40, seed + 3));
            return Lerp(base, QColor(24, 16, 12), Smooth(thick + 0.05, thick, band));
        };
        break;
    case 3: // zebra
        f = [=](double u, double v) {
            const double t = v / 9 + 1.8 * Perlin(u / 26, v / 30, seed) + 0.3 * std::sin(u / 12);
            // Here the sign of the sine counts, so a black and a white stripe take about 9 units
            // each before the noise bends them, and they lie across the card because t follows v.
            const double band = std::sin(t * Pi);
            return Lerp(QColor(248, 246, 240), QColor(20, 20, 22), Smooth(-0.08, 0.08, band));
        };
        break;
    case 4: // giraffe
        f = [=](double u, double v) {
            const Cells w = Worley(u, v, 18, seed);
            const double line = Smooth(0.07, 0.11, w.F2 - w.F1 + 0.05 * Perlin(u / 4, v / 4, seed));
            // The low byte of the cell's Id picks one shade for a whole patch: 128 gives 128 /
            // 255, about halfway between the two browns.
            const QColor patch =
                Lerp(QColor(150, 80, 30), QColor(196, 110, 40), (w.Id & 255) / 255.0);
            return Lerp(QColor(244, 230, 196), patch, line);
        };
        break;
    case 5: // cheetah
        f = [=](double u, double v) {
            const Cells w = Worley(u, v, 6.5, seed);
            const double spot = Smooth(0.32, 0.26, w.F1 + 0.08 * Perlin(u / 2, v / 2, seed));
            const QColor base = Lerp(QColor(226, 176, 90), QColor(246, 214, 150),
                                     0.5 + 0.5 * Perlin(u / 30, v / 30, seed + 1));
            return Lerp(base, QColor(30, 22, 16), spot);
        };
        break;
    case 6: // dalmatian
        f = [=](double u, double v) {
            const Cells w = Worley(u, v, 13, seed);
            // Bits 8 to 15 of the Id set the radius, from 0.18 to 0.32, while the lowest two bits
            // decide below whether there is a spot at all; where both are 0 the cell stays white.
            // Using different bits keeps the two choices apart.
            const double r = 0.18 + 0.14 * ((w.Id >> 8 & 255) / 255.0);
            const double spot = (w.Id & 3) != 0
                                    ? Smooth(r + 0.04, r, w.F1 + 0.05 * Perlin(u / 3, v / 3, seed))
                                    : 0.0;
            return Lerp(QColor(250, 250, 246), QColor(22, 22, 24), spot);
        };
        break;
    case 7: // python
        f = [=](double u, double v) {
            // Scales are cells of 3.4 by 2.6 units, and every odd column shifts by half a scale.
            // fu and fv then run from -0.5 to 0.5 around the middle of a scale, and the larger of
            // the two marks its edge.
            const double su = u / 3.4, sv = v / 2.6 + (int(std::floor(u / 3.4)) & 1) * 0.5;
            const double fu = su - std::floor(su) - 0.5, fv = sv - std::floor(sv) - 0.5;
            const double scale = 1 - Smooth(0.3, 0.5, std::max(std::fabs(fu), std::fabs(fv)));
            const double blot = Perlin(u / 18, v / 24, seed) + 0.4 * std::sin(v / 14);
            // The blot value changes smoothly, so between a brown patch above 0.25 and the tan
            // below 0 it has to pass through the range between, which draws a dark outline around
            // the patches.
            const QColor base = blot > 0.25  ? QColor(70, 46, 24)
                                : blot > 0.0 ? QColor(28, 20, 12)
                                             : QColor(196, 160, 96);
            return Lerp(base.darker(160), base, 0.35 + 0.65 * scale);
        };
        break;
    case 8: // peacock eyes
        f = [=](double u, double v) {
            const double cw = 24, ch = 30;
            const int row = int(std::floor(v / ch));
            const double ou = u + (row & 1) * cw / 2;
            // Position within an eye's cell, from -0.5 to 0.5 across. At u = 30, v = 40 the row is
            // 1 and ou is 42, in the cell centred on 36, so du is 0.25; dv is (40 - 46.5) / 30 =
            // -0.22. d comes to about 0.4, outside the eye, and the point gets the green of the
            // barbs.
            const double du = (ou - (std::floor(ou / cw) + 0.5) * cw) / cw;
            const double dv = (v - (row + 0.55) * ch) / ch;
            const double d = std::hypot(du * 1.35, dv);
            const double barb = 0.5 + 0.5 * std::sin(std::atan2(dv, du) * 40);
            if (d < 0.12) return QColor(10, 20, 80);
            if (d < 0.2) return QColor(20, 120, 150);
            if (d < 0.27) return QColor(210, 170, 60);
            if (d < 0.33) return QColor(120, 90, 30);
            return Lerp(QColor(20, 100, 60), QColor(60, 150, 80),
                        barb * 0.6 + 0.2 * Perlin(u / 8, v / 8, seed));
        };
        break;
    case 9: // koi scales
        f = [=](double u, double v) {
            const double cw = 11, ch = 6.5;
            const int row = int(std::floor(v / ch));
            const double ou = u + (row & 1) * cw / 2;
            const double cx = (std::floor(ou / cw) + 0.5) * cw;
            // Distance from the middle of the scale's upper edge, in shares of 6.05 units: 0 there
            // and 6.5 / 6.05 = 1.07 straight below at the lower edge, so the darkening follows a
            // rounded rim.
            const double d = std::hypot(ou - cx, (v - row * ch) * 1.0) / (cw * 0.55);
            const double spot = Perlin(u / 26, v / 26, seed);
            const QColor base = spot > 0.15   ? QColor(236, 92, 28)
                                : spot > -0.2 ? QColor(250, 240, 228)
                                              : QColor(30, 30, 34);
            return Lerp(base, base.darker(150), Smooth(0.6, 1.0, d));
        };
        break;
    default: // tortoiseshell
        f = [=](double u, double v) {
            const double n = Fbm(u, v, 28, 0.3, seed, 5) + 0.3 * Perlin(u / 6, v / 6, seed + 1);
            const QColor a(230, 160, 60), b(120, 56, 16), d(40, 16, 6);
            // Two ramps meet near n = 0.15: from below the share is 0.65 * 1.5 = 0.975, almost b,
            // and from above it starts at b and reaches the darkest tone at about n = 0.48. Lerp
            // holds both flat beyond their ends.
            return n > 0.15 ? Lerp(b, d, (n - 0.15) * 3) : Lerp(a, b, (n + 0.5) * 1.5);
        };
        break;
    }
    Pixels(c, f);
    // A glossy lacquer and a fine frame.
    QLinearGradient gloss(c.R.topLeft(), c.R.bottomRight());
    gloss.setColorAt(0, Alpha(White, 50));
    gloss.setColorAt(0.45, Alpha(White, 0));
    gloss.setColorAt(1, Alpha(Black, 50));
    c.P.fillRect(c.R, gloss);
    Frame(c, 1.2, Alpha(White, 230), 1.0, 2);
}

// ---- Style 9: flowers ----

void StyleFlowers(Ctx& c) {
    struct Look {
        QColor Bg1, Bg2, Inner, Outer, Centre;
        int Petals;
        double Width, Notch;
        int Layers;
    };
    // Built once, on first use. C++ makes other threads wait for that, which matters as RunAll may
    // have several of them in this function; afterwards the table is just read. It is indexed by
    // Pic - 1 without wrapping, so Pic has to stay within its ten entries.
    static const std::array<Look, 10> looks = {{
        {{30, 90, 60},
         {8, 40, 24},
         {255, 255, 255},
         {236, 236, 230},
         {250, 200, 30},
         16,
         0.16,
         0,
         1}, // daisy
        {{110, 20, 40},
         {40, 4, 14},
         {255, 120, 140},
         {190, 10, 40},
         {120, 0, 20},
         5,
         0.62,
         0,
         4}, // rose
        {{30, 60, 120},
         {8, 18, 50},
         {255, 240, 120},
         {240, 170, 10},
         {90, 50, 10},
         24,
         0.14,
         0,
         2}, // sunflower
        {{250, 224, 232},
         {226, 170, 190},
         {255, 250, 252},
         {244, 150, 186},
         {230, 200, 60},
         5,
         0.5,
         0.12,
         1}, // cherry
        {{40, 80, 30},
         {10, 30, 8},
         {255, 90, 60},
         {200, 20, 10},
         {20, 10, 10},
         4,
         0.75,
         0,
         1}, // poppy
        {{60, 30, 90},
         {20, 8, 40},
         {250, 230, 255},
         {190, 120, 240},
         {250, 220, 80},
         8,
         0.32,
         0,
         2}, // lotus
        {{250, 246, 230},
         {220, 210, 170},
         {150, 190, 255},
         {40, 90, 220},
         {250, 240, 120},
         12,
         0.2,
         0.2,
         1}, // cornflower
        {{20, 70, 90},
         {4, 24, 34},
         {255, 250, 240},
         {255, 200, 120},
         {200, 80, 20},
         6,
         0.35,
         0,
         1}, // lily
        {{90, 20, 70},
         {30, 6, 24},
         {255, 200, 240},
         {220, 60, 160},
         {255, 240, 160},
         10,
         0.3,
         0,
         3}, // dahlia
        {{200, 226, 250},
         {130, 170, 220},
         {200, 230, 255},
         {70, 130, 230},
         {255, 230, 80},
         5,
         0.6,
         0,
         1}, // forget-me-not
    }};
    const Look& L = looks[size_t(c.Pic - 1)];
    QRadialGradient bg(c.C(), std::max(c.W(), c.H()) * 0.75);
    bg.setColorAt(0, L.Bg1);
    bg.setColorAt(1, L.Bg2);
    c.P.fillRect(c.R, bg);
    // Small blossoms scattered behind.
    const double unit = c.W() / 132;
    for (int i = 0; i < 14; ++i) {
        // The last argument differs for x, y, radius and turn, so that the four draw separate
        // values from the hash; with one number for x and y the blossoms would line up on a
        // diagonal.
        const QPointF q(c.R.left() + Hash01(i, c.Pic, 91) * c.W(),
                        c.R.top() + Hash01(i, c.Pic, 92) * c.H());
        const double r = (5 + 5 * Hash01(i, c.Pic, 93)) * unit;
        c.P.setOpacity(0.45);
        // Half the main flower's petals but at least five: the daisy's 16 become 8, the poppy's 4
        // become 5.
        Blossom(c.P, q, r, std::max(5, L.Petals / 2), 0.5, L.Notch, L.Inner, L.Outer,
                Hash01(i, 4, 94) * 90, 0.3);
        c.P.setPen(Qt::NoPen);
        c.P.setBrush(L.Centre);
        c.P.drawEllipse(q, r * 0.25, r * 0.25);
        // Opacity is painter state, so it has to be back at 1 before the leaves and the main
        // flower.
        c.P.setOpacity(1);
    }
    // Leaves.
    const double r = c.W() * 0.36;
    for (int i = 0; i < 4; ++i) {
        // The leaves stand near 35, 125, 215 and 305 degrees, shifted a little by the hash. Being
        // drawn first, they show where they reach beyond the petals or between them.
        const double a = 35 + i * 90 + 10 * Hash01(i, c.Pic, 95);
        QLinearGradient lg(c.C(),
                           c.C() + QPointF(r * std::cos(a * Pi / 180), r * std::sin(a * Pi / 180)));
        lg.setColorAt(0, QColor(40, 110, 40));
        lg.setColorAt(1, QColor(120, 180, 70));
        c.P.setBrush(lg);
        c.P.setPen(QPen(QColor(20, 60, 20), std::max(0.4, 0.6 * c.S)));
        c.P.drawPath(Leaf(c.C(), a, r * 1.15, r * 0.28));
    }
    // The flower, in layers from the outside in.
    for (int layer = 0; layer < L.Layers; ++layer) {
        // Flowers with more than two layers shrink by 0.2 a layer and the others by 0.3: the rose
        // gets 1.0, 0.8, 0.6 and 0.4, the sunflower 1.0 and 0.7. Smaller layers have to come later
        // or the big petals would cover them.
        const double k = 1.0 - layer * (L.Layers > 2 ? 0.2 : 0.3);
        // Each layer turns by half a petal so that its petals fall between those beneath. The rose
        // adds 17 degrees, 36 + 17 = 53 a layer, which breaks the regular star. The outer colour
        // darkens by layer from a factor of 100, which leaves it unchanged.
        Blossom(c.P, c.C(), r * k, L.Petals, L.Width, L.Notch, L.Inner,
                L.Outer.darker(100 + layer * 12),
                layer * 180.0 / L.Petals + (c.Pic == 2 ? layer * 17 : 0), 0.5 * c.S);
    }
    QRadialGradient cg(c.C() + QPointF(-r * 0.05, -r * 0.05), r * 0.25);
    cg.setColorAt(0, L.Centre.lighter(140));
    cg.setColorAt(1, L.Centre.darker(140));
    c.P.setBrush(cg);
    c.P.setPen(Qt::NoPen);
    const double cr = c.Pic == 3 ? 0.38 : c.Pic == 2 ? 0.12 : 0.18;
    c.P.drawEllipse(c.C(), r * cr, r * cr);
    if (c.Pic == 3) { // sunflower seeds
        c.P.setBrush(QColor(40, 20, 6, 160));
        for (int i = 0; i < 90; ++i) {
            // Successive seeds turn by 2.39996 radians, about 137.5 degrees, and move out with the
            // square root of i, which spreads them evenly over the disc instead of crowding the
            // middle. Seed 45 lies at 0.707 * 0.95, about 0.67 of the centre's radius.
            const double a = i * 2.39996, d = r * cr * std::sqrt(i / 90.0) * 0.95;
            c.P.drawEllipse(c.C() + QPointF(d * std::cos(a), d * std::sin(a)), r * 0.018 + 0.3,
                            r * 0.018 + 0.3);
        }
    }
    Frame(c, 1.2, Alpha(White, 220), 1.0, 2);
}

// ---- Style 10: planets ----

void StylePlanets(Ctx& c) {
    using namespace Tex;
    const int pic = c.Pic;
    const uint32_t seed = uint32_t(1000 + pic);
    // Space.
    QRadialGradient sky(c.C() + QPointF(c.W() * 0.3, -c.H() * 0.3), c.H());
    sky.setColorAt(0, QColor(30, 24, 70));
    sky.setColorAt(1, QColor(4, 4, 16));
    c.P.fillRect(c.R, sky);
    c.P.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const QPointF q(c.R.left() + Hash01(i, pic, 11) * c.W(),
                        c.R.top() + Hash01(i, pic, 12) * c.H());
        const double b = Hash01(i, pic, 13);
        c.P.setBrush(QColor(255, 255, 240, int(80 + 175 * b)));
        // Squaring b favours small stars: 0.5 gives a radius of 0.475 * S and 1 gives S.
        const double rs = (0.3 + 0.7 * b * b) * c.S;
        c.P.drawEllipse(q, rs, rs);
    }
    // The planet, shaded as a sphere lit from the upper left.
    const double rad = c.W() * (pic == 1 ? 0.34 : pic == 7 ? 0.27 : 0.36);
    // Pixels hands over pattern units, so centre and radius are divided by K here; the rings
    // further down are painted in pixels and use rad itself.
    const double cx = c.W() / 2 / c.K, cy = c.H() / 2 / c.K, R = rad / c.K;
    // Gives the colour of the ground at a longitude and latitude in radians, before light and air
    // are added. Both run from -Pi / 2 to Pi / 2 over the visible half, and since y points down a
    // negative latitude lies in the upper half.
    auto surface = [=](double lon, double lat) -> QColor {
        switch (pic) {
        case 1: { // the sun
            const double n = Fbm(lon * 30, lat * 30, 4, 0.1, seed, 4);
            return Lerp(QColor(255, 140, 10), QColor(255, 236, 120), 0.5 + n);
        }
        case 2: { // a grey cratered world
            const Cells w = Worley(lon * 40, lat * 40, 5, seed);
            const double crater = Smooth(0.55, 0.45, w.F1) * 0.3 -
                                  Smooth(0.62, 0.55, w.F1) * Smooth(0.45, 0.55, w.F1) * 0.0;
            return Lerp(QColor(110, 106, 100), QColor(180, 176, 168),
                        0.5 + 0.3 * Perlin(lon * 8, lat * 8, seed) - crater);
        }
        case 3: // clouds of sulphur
            return Lerp(QColor(200, 160, 90), QColor(250, 230, 170),
                        0.5 + 0.8 * Fbm(lon * 6 + 2 * lat, lat * 14, 2, 0.05, seed, 4));
        case 4: { // a blue world with land and clouds
            const double land = Fbm(lon * 6, lat * 6, 1.2, 0.02, seed, 5);
            const double cloud = Fbm(lon * 9 + 5, lat * 12, 1.0, 0.02, seed + 3, 4);
            QColor col = land > 0.08 ? Lerp(QColor(60, 130, 50), QColor(170, 150, 90), land * 2)
                                     : Lerp(QColor(10, 40, 130), QColor(30, 90, 180), land + 0.6);
            // Polar caps: latitude 1.25 corresponds to dy = sin(1.25), about 0.95 of the radius.
            // The clouds are blended in afterwards and so lie over the caps as well.
            if (std::fabs(lat) > 1.25) col = QColor(240, 244, 250);
            return Lerp(col, White, Smooth(0.1, 0.45, cloud) * 0.85);
        }
        case 5: // the red planet
            return Lerp(QColor(150, 50, 20), QColor(226, 120, 60),
                        0.5 + 0.9 * Fbm(lon * 5, lat * 5, 1, 0.02, seed, 5));
        case 6: { // banded giant with a storm
            const double b = std::sin(lat * 9 + 0.8 * Fbm(lon * 3, lat * 10, 1, 0.02, seed, 4));
            QColor col = Lerp(QColor(170, 110, 70), QColor(240, 220, 190), 0.5 + 0.5 * b);
            // An oval around longitude 0.6 and latitude -0.35, up and to the right. It ends 1/3
            // radian sideways and 1/6 up or down from there, where spot reaches 1; the squared
            // share meets col at that edge, so the storm has no hard outline.
            const double spot = std::hypot((lon - 0.6) * 3, (lat + 0.35) * 6);
            return spot < 1 ? Lerp(QColor(190, 70, 40), col, spot * spot) : col;
        }
        case 7: // ringed, pale gold
            return Lerp(QColor(200, 170, 110), QColor(240, 220, 170),
                        0.5 + 0.5 * std::sin(lat * 14 + 0.5 * Perlin(lon * 4, lat * 4, seed)));
        case 8: // ice giant, cyan
            return Lerp(QColor(120, 200, 210), QColor(180, 235, 240),
                        0.5 + 0.2 * std::sin(lat * 7));
        case 9: { // deep blue with a dark spot
            QColor col = Lerp(QColor(30, 60, 170), QColor(70, 120, 230),
                              0.5 + 0.5 * std::sin(lat * 8 + Perlin(lon * 3, lat * 6, seed)));
            const double spot = std::hypot((lon + 0.4) * 3, (lat - 0.3) * 5);
            return spot < 1 ? Lerp(QColor(10, 20, 80), col, spot) : col;
        }
        default: { // a moon, seamed and pocked
            const Cells w = Worley(lon * 30, lat * 30, 4, seed);
            const double maria = Fbm(lon * 3, lat * 3, 1, 0.02, seed + 1, 4);
            const double rim = Smooth(0.35, 0.45, w.F1) * (1 - Smooth(0.45, 0.55, w.F1));
            QColor col =
                Lerp(QColor(200, 200, 196), QColor(110, 110, 112), Smooth(0.0, 0.2, maria));
            return Lerp(col, White, rim * 0.4);
        }
        }
    };
    Pixels(c, [=](double u, double v) -> QColor {
        // Scaled so that the planet's edge is the unit circle. dz below is then the height of the
        // sphere over the picture plane, from which a flat point gets its longitude and latitude.
        const double dx = (u - cx) / R, dy = (v - cy) / R;
        const double d2 = dx * dx + dy * dy;
        if (pic == 1) { // the sun glows beyond its edge
            const double d = std::sqrt(d2);
            // The glow fades as a square: alpha 200 at the edge, 50 at d = 1.3 and 0 from 1.6 on,
            // where max keeps the squared term from rising again.
            if (d > 1)
                return QColor(
                    255, 160, 40,
                    int(std::clamp(200 * std::pow(std::max(0.0, 1.6 - d) / 0.6, 2.0), 0.0, 255.0)));
            const double dz = std::sqrt(1 - d2);
            const QColor col = surface(std::atan2(dx, dz), std::asin(dy));
            return Lerp(col, QColor(255, 120, 0), (1 - dz) * 0.5);
        }
        // Clear outside the disc, so the sky and stars painted earlier stay. It also keeps the
        // square root below from getting a negative number.
        if (d2 > 1) return QColor(0, 0, 0, 0);
        const double dz = std::sqrt(1 - d2);
        const double lon = std::atan2(dx, dz), lat = std::asin(std::clamp(dy, -1.0, 1.0));
        // Dot product of the surface normal with a lamp direction of about unit length. The middle
        // of the disc gets 0.63, so k is 0.12 + 0.95 * 0.63 = 0.72. The dark side keeps 0.12, and
        // full light gives 1.07, which is why the channels are clamped.
        const double light = std::clamp(-0.55 * dx - 0.55 * dy + 0.63 * dz, 0.0, 1.0);
        const QColor col = surface(lon, lat);
        const double k = 0.12 + 0.95 * light;
        const QColor lit(std::clamp(int(col.red() * k), 0, 255),
                         std::clamp(int(col.green() * k), 0, 255),
                         std::clamp(int(col.blue() * k), 0, 255));
        // The thin air at the rim.
        const double rim =
            pic == 4 || pic == 8 || pic == 9 ? Smooth(0.85, 1.0, std::sqrt(d2)) * 0.5 : 0;
        // Multiplying by light keeps the pale air off the night side.
        return Lerp(lit, QColor(140, 200, 255), rim * light);
    });
    if (pic == 7 || pic == 8) { // rings, the far half hidden behind the planet
        const QPointF at = c.C();
        const double rx = rad * (pic == 7 ? 1.9 : 1.5), ry = rad * (pic == 7 ? 0.5 : 0.3);
        QPainterPath ring;
        ring.addEllipse(at, rx, ry);
        QPainterPath hole;
        hole.addEllipse(at, rx * (pic == 7 ? 0.66 : 0.85), ry * (pic == 7 ? 0.66 : 0.85));
        ring = ring.subtracted(hole);
        QPainterPath far;
        far.addEllipse(at, rad, rad);
        QPainterPath top;
        top.addRect(QRectF(at.x() - rx, at.y() - ry - 1, rx * 2, ry + 1));
        // Cuts the planet's upper half out of the ring, so the far arc passes behind and the near
        // one in front. The cut is made before the tilt, which works because the disc is a circle
        // and looks the same when turned about its centre.
        ring = ring.subtracted(far.intersected(top));
        c.P.save();
        c.P.translate(at);
        c.P.rotate(-14);
        c.P.translate(-at);
        QRadialGradient rg(at, rx);
        rg.setColorAt(0.6, QColor(230, 210, 160, 220));
        rg.setColorAt(0.8, QColor(190, 160, 110, 200));
        rg.setColorAt(1.0, QColor(240, 230, 200, 160));
        c.P.setPen(Qt::NoPen);
        c.P.setBrush(pic == 7 ? QBrush(rg) : QBrush(QColor(200, 240, 250, 150)));
        c.P.drawPath(ring);
        c.P.restore();
    }
    Frame(c, 1.2, Alpha(White, 200), 0.9, 2);
}

// ---- Style 11: geometric patterns ----

void StyleGeometric(Ctx& c) {
    const QColor ink = Ink(c.Pic), pale = MixC(ink, White, 0.55), dark = ink.darker(150);
    const double k = c.K;
    c.P.fillRect(c.R, ink);
    c.P.setPen(Qt::NoPen);
    const double L = c.R.left(), T = c.R.top(), Rr = c.R.right(), B = c.R.bottom();
    switch (c.Pic) {
    case 1: { // herringbone: columns of slanted bricks, alternately up and down
        const double w = 8 * k, h = 6 * k;
        int col = 0;
        for (double x = L - w; x < Rr + w; x += w, ++col) {
            // Neighbouring columns slant in opposite directions, by 7.2 units over a width of 8.
            // Rows start three bricks above the area because a column sloping down to the right
            // would otherwise leave a wedge open at the top.
            const double rise = (col % 2 ? 1 : -1) * w * 0.9;
            int row = 0;
            for (double y = T - 3 * h + (col % 2) * h / 2; y < B + 2 * h; y += h, ++row) {
                QPolygonF brick;
                brick << QPointF(x, y) << QPointF(x + w, y + rise) << QPointF(x + w, y + rise + h)
                      << QPointF(x, y + h);
                c.P.setBrush(row % 2 ? pale : MixC(pale, ink, 0.45));
                c.P.setPen(c.Pen(dark, 0.5));
                c.P.drawPolygon(brick);
            }
        }
        break;
    }
    case 2: { // honeycomb
        // Pointed hexagons of radius r sit w apart in a row and 1.5 r between rows, with every
        // second row shifted by w / 2, which would make them touch. They are drawn at 0.86 r, so
        // bands of the ground show between them.
        const double r = 7 * k, w = r * std::sqrt(3.0);
        c.P.setPen(c.Pen(pale, 1.2));
        int row = 0;
        for (double y = T - r; y < B + r; y += r * 1.5, ++row)
            for (double x = L - w + (row % 2 ? w / 2 : 0); x < Rr + w; x += w) {
                QPolygonF hex;
                for (int i = 0; i < 6; ++i)
                    hex << QPointF(x + r * 0.86 * std::cos(Pi / 6 + i * Pi / 3),
                                   y + r * 0.86 * std::sin(Pi / 6 + i * Pi / 3));
                c.P.setBrush((row + int(x / w)) % 3 == 0 ? dark : ink);
                c.P.drawPolygon(hex);
            }
        break;
    }
    case 3: { // waves of the sea (overlapping arcs)
        const double r = 11 * k;
        int row = 0;
        // Rows have to go from top to bottom: each row of half discs covers the lower part of the
        // one above and leaves the scale shape. Rings within an arc likewise go from large to
        // small, at 1, 0.76, 0.52 and 0.28 of r.
        for (double y = T - r; y < B + r * 2; y += r * 0.5, ++row)
            for (double x = L - r + (row % 2 ? r : 0); x < Rr + r * 2; x += r * 2)
                for (int ring = 0; ring < 4; ++ring) {
                    c.P.setBrush(ring % 2 ? ink : pale);
                    const double rr = r * (1 - ring * 0.24);
                    c.P.drawPie(QRectF(x - rr, y - rr, rr * 2, rr * 2), 0, 180 * 16);
                }
        break;
    }
    case 4: { // eight-pointed stars
        const double s = 18 * k;
        for (double y = T; y < B + s; y += s)
            for (double x = L; x < Rr + s; x += s) {
                // Two squares of side s / 2, one turned by 45 degrees, overlap into an
                // eight-pointed star. Its points reach 0.35 s from the centre, so stars s apart
                // leave room for the dot between them.
                c.P.setBrush(pale);
                c.P.drawRect(QRectF(x - s * 0.25, y - s * 0.25, s * 0.5, s * 0.5));
                c.P.save();
                c.P.translate(x, y);
                c.P.rotate(45);
                c.P.drawRect(QRectF(-s * 0.25, -s * 0.25, s * 0.5, s * 0.5));
                c.P.restore();
                c.P.setBrush(dark);
                c.P.drawEllipse(QPointF(x, y), s * 0.1, s * 0.1);
                c.P.setBrush(Alpha(pale, 150));
                c.P.drawEllipse(QPointF(x + s / 2, y + s / 2), s * 0.07, s * 0.07);
            }
        break;
    }
    case 5: { // Greek key
        const double u = 3 * k;
        // Pen multiplies by S, so dividing by S here cancels it and the stroke is u / 2 pixels
        // wide, in step with the key rather than with ordinary lines.
        c.P.setPen(c.Pen(pale, 1.5 * u / c.S / 3));
        c.P.setBrush(Qt::NoBrush);
        for (double y = T + u; y < B; y += u * 6)
            for (double x = L - u * 2; x < Rr; x += u * 6) {
                // One hook of the key, 4 u wide and repeated every 6 u, so 2 u stay free between
                // neighbours. The path runs along the bottom, up, back along the top and then
                // turns inwards.
                QPainterPath p(QPointF(x, y + u * 4));
                p.lineTo(x + u * 4, y + u * 4);
                p.lineTo(x + u * 4, y);
                p.lineTo(x + u, y);
                p.lineTo(x + u, y + u * 2.5);
                p.lineTo(x + u * 2.5, y + u * 2.5);
                p.lineTo(x + u * 2.5, y + u * 1.3);
                c.P.drawPath(p);
            }
        break;
    }
    case 6: { // chevrons
        const double h = 8 * k, w = 12 * k;
        int row = 0;
        for (double y = T - h; y < B + h; y += h, ++row) {
            QPainterPath p(QPointF(L - w, y));
            for (double x = L - w; x < Rr + w; x += w) {
                p.lineTo(x + w / 2, y - h * 0.6);
                p.lineTo(x + w, y);
            }
            p.lineTo(Rr + w, y + h);
            for (double x = Rr + w; x > L - w; x -= w) {
                p.lineTo(x - w / 2, y + h - h * 0.6);
                p.lineTo(x - w, y + h);
            }
            p.closeSubpath();
            c.P.setBrush(row % 3 == 0 ? pale : row % 3 == 1 ? ink : dark);
            c.P.drawPath(p);
        }
        break;
    }
    case 7: { // houndstooth
        const double u = 3 * k;
        c.P.fillRect(c.R, pale);
        c.P.setBrush(dark);
        for (double y = T - 4 * u; y < B + 4 * u; y += 4 * u)
            for (double x = L - 4 * u; x < Rr + 4 * u; x += 4 * u) {
                QPolygonF t;
                t << QPointF(x, y) << QPointF(x + 2 * u, y) << QPointF(x + 2 * u, y + u)
                  << QPointF(x + 3 * u, y + 2 * u) << QPointF(x + 4 * u, y + 2 * u)
                  << QPointF(x + 2 * u, y + 4 * u) << QPointF(x + 2 * u, y + 3 * u)
                  << QPointF(x + u, y + 2 * u) << QPointF(x, y + 2 * u);
                c.P.drawPolygon(t);
            }
        break;
    }
    case 8: { // tartan
        // The stripes of one repeat as width and colour, 23.2 units together and about 30 after
        // the factor 1.3 below. The same list serves both directions and starts over when it runs
        // out.
        const std::array<std::pair<double, QColor>, 6> sett = {
            {{8, ink}, {2, Black}, {5, dark}, {1.2, Gold}, {5, dark}, {2, Black}}};
        double total = 0;
        for (const auto& s : sett)
            total += s.first;
        for (int dir = 0; dir < 2; ++dir) {
            // The upright stripes are laid solid and the level ones over them at 0.55, so both
            // colours mix where they cross, as in woven cloth.
            c.P.setOpacity(dir ? 0.55 : 1.0);
            double pos = dir ? T : L;
            const double end = dir ? B : Rr;
            for (int i = 0; pos < end; ++i) {
                const auto& s = sett[size_t(i) % sett.size()];
                const double wdt = s.first * k * 1.3;
                if (dir)
                    c.P.fillRect(QRectF(L, pos, c.W(), wdt), s.second);
                else
                    c.P.fillRect(QRectF(pos, T, wdt, c.H()), s.second);
                pos += wdt;
            }
        }
        c.P.setOpacity(1);
        (void)total;
        // The twill: fine diagonal lines.
        c.P.setPen(c.Pen(Alpha(Black, 40), 0.5));
        for (double d = -c.H(); d < c.W(); d += 1.6 * k)
            c.P.drawLine(QPointF(L + d, B), QPointF(L + d + c.H(), T));
        break;
    }
    case 9: { // rings
        const double s = 14 * k;
        int row = 0;
        for (double y = T; y < B + s; y += s * 0.87, ++row)
            for (double x = L + (row % 2 ? s / 2 : 0); x < Rr + s; x += s) {
                for (int r = 3; r >= 0; --r) {
                    c.P.setBrush(r % 2 ? pale : dark);
                    c.P.drawEllipse(QPointF(x, y), s * 0.45 * (r + 1) / 4, s * 0.45 * (r + 1) / 4);
                }
            }
        break;
    }
    default: { // basket weave
        const double u = 10 * k;
        for (double y = T; y < B + u; y += u)
            for (double x = L; x < Rr + u; x += u) {
                // Blocks alternate like a chessboard between lying and standing strips, which
                // looks like strands going over and under each other. Counting from L and T makes
                // the first block the same at any size.
                const bool across = (int((x - L) / u) + int((y - T) / u)) % 2;
                for (int i = 0; i < 3; ++i) {
                    QRectF strip = across ? QRectF(x, y + i * u / 3, u, u / 3)
                                          : QRectF(x + i * u / 3, y, u / 3, u);
                    QLinearGradient g(across ? strip.topLeft() : strip.topLeft(),
                                      across ? strip.bottomLeft() : strip.topRight());
                    g.setColorAt(0, pale);
                    g.setColorAt(1, dark);
                    c.P.fillRect(strip.adjusted(0.2, 0.2, -0.2, -0.2), g);
                }
            }
        break;
    }
    }
    Frame(c, 1.2, White, 1.3, 2);
}

// ---- Style 12: Russian folk art ----

// A curling brush stroke: a teardrop bent along an arc.
void Stroke(QPainter& p, QPointF at, double len, double angle, double bend, const QColor& col) {
    QPainterPath s;
    // Both ends are points: the stroke leaves the origin, swells upwards by about as much as bend
    // asks, and ends len along and bend / 2 down. The turn by angle, in degrees, comes afterwards.
    s.moveTo(0, 0);
    s.cubicTo(len * 0.3, -len * 0.25 - bend, len * 0.8, -len * 0.1 - bend, len, bend * 0.5);
    s.cubicTo(len * 0.7, len * 0.02 - bend * 0.5, len * 0.3, len * 0.06, 0, 0);
    p.setBrush(col);
    p.setPen(Qt::NoPen);
    p.drawPath(QTransform().translate(at.x(), at.y()).rotate(angle).map(s));
}

void Khokhloma(Ctx& c, bool goldGround) {
    const QColor ground = goldGround ? QColor(214, 160, 40) : QColor(16, 10, 8);
    c.P.fillRect(c.R, ground);
    const QColor leaf = goldGround ? QColor(20, 12, 8) : Gold, berry(200, 20, 20);
    // A winding stem with curls, leaves and berries.
    QPainterPath stem;
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        const double t = i / double(n);
        const QPointF q(c.C().x() + c.W() * 0.28 * std::sin(t * 2.2 * Pi), c.R.top() + c.H() * t);
        i ? stem.lineTo(q) : stem.moveTo(q);
    }
    c.P.setBrush(Qt::NoBrush);
    c.P.setPen(c.Pen(leaf, 1.6));
    c.P.drawPath(stem);
    for (int i = 0; i < 9; ++i) {
        const double t = (i + 0.5) / 9;
        // pointAtPercent goes by the length of the curve, so the nine joints are evenly spaced
        // along the winding stem rather than down the card.
        const QPointF q = stem.pointAtPercent(t);
        const double side = i % 2 ? 1 : -1;
        // The four curls shorten from 0.22 to 0.115 of the width and fan out by 28 degrees. On the
        // right they point at -10, 18, 46 and 74 degrees, on the left at 190, 162, 134 and 106,
        // the mirror image.
        for (int j = 0; j < 4; ++j)
            Stroke(c.P, q, c.W() * (0.22 - j * 0.035), (side > 0 ? -10 : 190) + side * j * 28,
                   c.W() * 0.02, leaf);
        const QPointF b = q + QPointF(side * c.W() * 0.16, c.H() * 0.05);
        for (int j = 0; j < 3; ++j) {
            QRadialGradient g(b + QPointF(j * c.W() * 0.05 - c.W() * 0.05, 0) + QPointF(-1, -1),
                              c.W() * 0.04);
            g.setColorAt(0, QColor(255, 120, 100));
            g.setColorAt(1, berry);
            c.P.setBrush(g);
            c.P.setPen(Qt::NoPen);
            c.P.drawEllipse(b + QPointF(j * c.W() * 0.05 - c.W() * 0.05, (j == 1) * -c.W() * 0.04),
                            c.W() * 0.035, c.W() * 0.035);
        }
    }
    Frame(c, 1.4, goldGround ? berry : Gold, 1.4, 2);
}

void Gzhel(Ctx& c) {
    const QColor cobalt(24, 56, 160);
    c.P.fillRect(c.R, QColor(250, 252, 255));
    // The Gzhel rose: petals painted in one stroke each, pale at the heart
    // and deep blue at the tip, with white between them.
    const double r = c.W() * 0.34;
    for (int ring = 0; ring < 3; ++ring) {
        // Gives 8, 6 and 5 petals from the outside in, with lengths of r, 0.7 r and 0.4 r. Each
        // ring is painted over the roots of the one before.
        const int n = 8 - 2 * ring + (ring == 2);
        const double len = r * (1 - ring * 0.3);
        for (int i = 0; i < n; ++i) {
            const double a = i * 360.0 / n + ring * 22;
            // Petal points straight up before it is turned, so at angle a its tip is sin for x and
            // minus cos for y; the usual cos and sin pair would leave the gradient a quarter turn
            // off the petal.
            const QPointF tip(c.C().x() + len * std::sin(a * Pi / 180),
                              c.C().y() - len * std::cos(a * Pi / 180));
            QLinearGradient g(c.C(), tip);
            g.setColorAt(0, QColor(235, 242, 255));
            g.setColorAt(0.4, QColor(130, 160, 230));
            g.setColorAt(1, cobalt);
            c.P.setBrush(g);
            c.P.setPen(c.Pen(White, 1.0));
            c.P.drawPath(QTransform()
                             .translate(c.C().x(), c.C().y())
                             .rotate(a)
                             .scale(len, len)
                             .map(Petal(0.55, 0)));
        }
    }
    c.P.setBrush(cobalt);
    c.P.setPen(c.Pen(White, 0.8));
    c.P.drawEllipse(c.C(), r * 0.14, r * 0.14);
    for (int i = 0; i < 6; ++i)
        Stroke(c.P, c.C() + QPointF(0, (i < 3 ? -1 : 1) * r * 1.05), r * 0.6,
               (i < 3 ? 200 : 20) + (i % 3) * 40, r * 0.05, Alpha(cobalt, 220));
    Frame(c, 1.5, cobalt, 1.6, 2);
    const double d = 4 * c.K;
    const QRectF in = c.R.adjusted(d, d, -d, -d);
    c.P.setBrush(Qt::NoBrush);
    c.P.setPen(c.Pen(cobalt, 0.8));
    for (double x = in.left(); x < in.right(); x += d) {
        // The boxes are centred on the inner line: the top row draws lower halves and the bottom
        // row upper halves, with angles in sixteenths of a degree, so the scallops bulge into the
        // card from both edges.
        c.P.drawArc(QRectF(x, in.top() - d / 2, d, d), 180 * 16, 180 * 16);
        c.P.drawArc(QRectF(x, in.bottom() - d / 2, d, d), 0, 180 * 16);
    }
}

// Cross-stitch: a diamond ornament counted out in stitches.
void CrossStitch(Ctx& c, const QColor& ground, const QColor& thread, const QColor& second) {
    c.P.fillRect(c.R, ground);
    // One stitch takes st pixels. Distances are counted in whole stitches from the middle one at
    // cx, cy, which makes the diamonds and the star symmetric about it.
    const double st = (c.Classic ? 2.2 : 2.6) * c.K;
    const int cols = int(c.W() / st) + 1, rows = int(c.H() / st) + 1;
    const int cx = cols / 2, cy = rows / 2;
    c.P.setPen(c.Pen(thread, 0.45 * st / c.S));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int dx = std::abs(i - cx), dy = std::abs(j - cy);
            // dx + dy is constant along a diamond, so m == 0 draws nested diamonds every 12
            // stitches and m == 6 a dotted one halfway between, at every second dx.
            const int m = (dx + dy) % 12;
            const bool diamond = m == 0 || (m == 6 && (dx % 2 == 0));
            // Rays from the centre, up to 4 stitches long when straight and 2 along the diagonals,
            // where dx + dy is 4. star wins over diamond when the thread is picked below, so the
            // middle stitch has the second colour.
            const bool star = (dx + dy) < 5 && (dx == dy || dx == 0 || dy == 0);
            const bool edge =
                i == 1 || j == 1 || i == cols - 2 || j == rows - 2 ||
                ((i + j) % 2 == 0 && (i == 2 || j == 2 || i == cols - 3 || j == rows - 3));
            if (!(diamond || star || edge)) continue;
            // Dividing by S undoes the factor in Pen and gives 0.45 of a stitch, 1.17 pixels for K
            // = 1. Classic cards come to 0.44 after the 1.4, which Pen lifts to 0.5.
            c.P.setPen(c.Pen(star ? second : thread, 0.45 * st / c.S / (c.Classic ? 1.4 : 1)));
            const QPointF o(c.R.left() + i * st, c.R.top() + j * st);
            c.P.drawLine(o + QPointF(0.2 * st, 0.2 * st), o + QPointF(0.8 * st, 0.8 * st));
            c.P.drawLine(o + QPointF(0.8 * st, 0.2 * st), o + QPointF(0.2 * st, 0.8 * st));
        }
}

void Zhostovo(Ctx& c) {
    c.P.fillRect(c.R, QColor(14, 14, 18));
    const double r = c.W() * 0.16;
    // Centres are shares of the area's width and height from its middle, so the bunch stretches
    // with the card, while the flowers keep a radius taken from the width. Later entries lie over
    // earlier ones.
    const std::array<std::pair<QPointF, QColor>, 5> flowers = {
        {{{0, -0.1}, QColor(220, 40, 40)},
         {{-0.22, 0.12}, QColor(250, 250, 250)},
         {{0.22, 0.1}, QColor(250, 160, 40)},
         {{-0.05, 0.28}, QColor(230, 120, 180)},
         {{0.08, -0.32}, QColor(120, 160, 255)}}};
    for (int i = 0; i < 8; ++i)
        Stroke(c.P, c.C(), c.W() * 0.45, i * 45 + 10, c.W() * 0.03, QColor(40, 110, 50, 220));
    for (const auto& f : flowers) {
        const QPointF at = c.C() + QPointF(f.first.x() * c.W(), f.first.y() * c.H());
        Blossom(c.P, at, r, 6, 0.55, 0, f.second.lighter(150), f.second, 0, 0.4 * c.S);
        c.P.setBrush(QColor(250, 220, 80));
        c.P.setPen(Qt::NoPen);
        c.P.drawEllipse(at, r * 0.2, r * 0.2);
    }
    Frame(c, 1.5, Gold, 1.3, 2);
    Frame(c, 3.2, Alpha(Gold, 160), 0.5, 2);
}

void Lace(Ctx& c) {
    const QColor ground(20, 40, 110);
    c.P.fillRect(c.R, ground);
    c.P.setBrush(Qt::NoBrush);
    c.P.setPen(c.Pen(QColor(250, 250, 255), 0.7));
    const double s = 18 * c.K;
    for (double y = c.R.top(); y < c.R.bottom() + s; y += s)
        for (double x = c.R.left(); x < c.R.right() + s; x += s) {
            c.P.drawEllipse(QPointF(x, y), s * 0.3, s * 0.3);
            c.P.drawEllipse(QPointF(x, y), s * 0.12, s * 0.12);
            for (int i = 0; i < 8; ++i) {
                const double a = i * Pi / 4;
                // The loops sit 0.42 s out with a radius of 0.08 s and so reach 0.5 s, where they
                // touch the loops of the next motif.
                c.P.drawEllipse(QPointF(x + std::cos(a) * s * 0.42, y + std::sin(a) * s * 0.42),
                                s * 0.08, s * 0.08);
            }
            c.P.drawLine(QPointF(x + s * 0.5, y), QPointF(x, y + s * 0.5));
            c.P.drawLine(QPointF(x + s * 0.5, y), QPointF(x + s, y + s * 0.5));
        }
    Frame(c, 1.5, White, 1.3, 2);
}

void StyleRussian(Ctx& c) {
    // Pictures 1 and 5 share one painter with a black or a golden ground, and picture 3 shares its
    // painter with the default, in other thread colours; the default takes 7 and up.
    switch (c.Pic) {
    case 1:
        return Khokhloma(c, false);
    case 2:
        return Gzhel(c);
    case 3:
        return CrossStitch(c, QColor(240, 234, 216), QColor(190, 20, 30), QColor(20, 20, 20));
    case 4:
        return Zhostovo(c);
    case 5:
        return Khokhloma(c, true);
    case 6:
        return Lace(c);
    default:
        return CrossStitch(c, QColor(250, 250, 248), QColor(20, 20, 20), QColor(200, 20, 30));
    }
}

using StyleFn = void (*)(Ctx&);
// Indexed by style number, so the order here gives each style its number. BackStyleCount fixes the
// length: a longer list would not compile, but a shorter one would leave null pointers at the end
// for RenderBack to call.
constexpr std::array<StyleFn, BackStyleCount> Styles = {
    StyleProgram, StyleLattice,   StyleWaves,   StyleSuits,   StyleCrowns,
    StyleChess,   StyleArgyle,    StyleKnights, StyleAnimals, StyleFlowers,
    StylePlanets, StyleGeometric, StyleRussian};

// ---- The card around the pattern ----

QImage RenderBack(int style, int pic, BackSize size, bool vga) {
    const int w = BackWidth(size), h = BackHeight(size);
    const bool classic = size == BackSize::Classic;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it first leaves the area outside the rounded
    // corners transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, !vga);
    const QRectF outer(0, 0, w, h);
    QPainterPath card;
    if (classic)
        card.addRect(outer);
    else
        card.addRoundedRect(outer, 8, 8);
    p.fillPath(card, vga ? White : Paper);
    const double margin = classic ? 3 : 7;
    const QRectF inner = outer.adjusted(margin, margin, -margin, -margin);
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, classic ? 1.5 : 4, classic ? 1.5 : 4);
    p.save();
    // The styles paint past their area and rely on this clip; without it lines and pips would run
    // over the white margin.
    p.setClipPath(innerPath);
    Ctx c{p, inner, classic ? 0.62 : w / 146.0, classic ? 0.6 : 1.0, classic, pic, vga};
    if (size == BackSize::Narrow) c.K = 1.0; // the same pattern, fewer repeats
    // Callers keep style between 0 and BackStyleCount - 1 and pic from 1 up, since the table is
    // indexed directly and some styles index theirs by pic - 1.
    Styles[size_t(style)](c);
    p.restore();
    if (!classic) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 110), 1.0));
        // The restore above has dropped the clip, which would hide this line at the card's edge.
        // The half-pixel inset puts a 1 pixel pen on pixel centres, and the radius shrinks from 8
        // to 7.5 to follow the corner.
        p.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    }
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QImage Turned(const QImage& upright) {
    return upright.transformed(QTransform().rotate(90));
}

// bitmap decides two things at once: RenderBack paints in Vga mode and the files become BMP
// instead of PNG. The back is painted once and then turned, so both positions show the same
// picture.
void SaveBack(int style, int pic, BackSize size, bool bitmap) {
    const QImage up = RenderBack(style, pic, size, bitmap);
    const QImage side = Turned(up);
    if (bitmap) {
        auto opaque = [](const QImage& i) {
            // RGB32 has no alpha, so the back is laid on a solid ground before the encoder gets
            // it.
            QImage o(i.size(), QImage::Format_RGB32);
            o.fill(Paper);
            QPainter q(&o);
            q.drawImage(0, 0, i);
            return o;
        };
        Gen::SaveBytes(EncodeBmp16(opaque(up), false), BackName(style, pic, false, size) + ".bmp");
        Gen::SaveBytes(EncodeBmp16(opaque(side), false), BackName(style, pic, true, size) + ".bmp");
    } else {
        Gen::SavePng(up, BackName(style, pic, false, size));
        Gen::SavePng(side, BackName(style, pic, true, size));
    }
}

struct Job {
    int Style, Pic;
    BackSize Size;
    bool Bitmap;
};

// Runs the jobs on a few threads; the first failure is passed on.
void RunAll(const std::vector<Job>& jobs) {
    // Shared by all workers: next++ hands each index out once, so no back is painted twice, and a
    // thread that finishes early takes more.
    std::atomic<size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown; the lower limit still gives two
    // workers.
    const unsigned n = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::future<void>> workers;
    // The lambdas hold references to next and jobs. That works because futures from std::async are
    // waited for, by get or by their destructors, before either goes away.
    for (unsigned t = 0; t < n; ++t)
        workers.push_back(std::async(std::launch::async, [&] {
            for (size_t i = next++; i < jobs.size(); i = next++)
                SaveBack(jobs[i].Style, jobs[i].Pic, jobs[i].Size, jobs[i].Bitmap);
        }));
    // get rethrows what a worker threw. That worker stops at its failing job while the others go
    // on through the list, and the exception leaves here once the destructors have waited for
    // them.
    for (auto& w : workers)
        w.get();
}

void Make() {
    // A missing argument gives an empty string, which matches neither word and ends in the Fail
    // branch.
    const QString what = Gen::Args().value(0);
    std::vector<Job> jobs;
    if (what == QLatin1String("program")) {
        // Two jobs a picture, and two files a job, upright and turned: four files for each
        // weekday. This is the one place that asks for bitmaps, which keeps Vga mode to style 0.
        for (int pic = 1; pic <= BackPictureCount(0); ++pic) {
            jobs.push_back({0, pic, BackSize::Classic, true});
            jobs.push_back({0, pic, BackSize::Wide, false});
        }
    } else if (what == QLatin1String("library")) {
        for (int pic = 1; pic <= BackPictureCount(0); ++pic)
            jobs.push_back({0, pic, BackSize::Narrow, false});
        // Starts at 1 because style 0 adds just its narrow size here; its classic and wide ones
        // belong to the program word above.
        for (int style = 1; style < BackStyleCount; ++style)
            for (int pic = 1; pic <= BackPictureCount(style); ++pic)
                for (BackSize size : {BackSize::Classic, BackSize::Wide, BackSize::Narrow})
                    jobs.push_back({style, pic, size, false});
    } else {
        Gen::Fail("say program or library");
    }
    RunAll(jobs);
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
