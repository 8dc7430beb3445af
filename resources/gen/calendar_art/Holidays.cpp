// The pictures of the holiday table, 54 x 70 each: one motif per holiday on
// a rounded plaque whose colour suits it (flags on a sky, crosses on a
// church blue or purple, night scenes on a dark blue ...).
#include "CalendarKit.h"
#include "GenCommon.h"

#include <vector>

namespace CalArt {
namespace {

// Builds the holiday pictures with QPainter and stores them as PNG. MakeHolidays is the way in: it
// calls one picture function after another and passes the returned QImage to Gen::SavePng with a
// name. A picture function hands a lambda to Render, and the lambda paints from back to front, the
// plaque first, so the order of the drawing calls decides what covers what. The national flags
// share one route: a flat painter is given to WavingFlag, which bends its result into waves. Pen
// and brush stay set on the painter from step to step, and helpers such as Rays and Flame leave
// theirs behind, so a step relies on what was set before it.
constexpr double Pi = 3.14159265358979;
// A warm near-black for small dark details: the eyes, the wink and the candle's wick.
const QColor Ink(45, 30, 25);

// ---- Flags ----

using FlatFlag = std::function<void(QPainter&, double w, double h)>;

// Paints equal bands in list order, from the left if vertical, else from the top. A wider band is
// made by repeating its colour: red, gold, gold, red gives shares of 1/4, 1/2 and 1/4. An empty
// list paints nothing, and the division by n is then not reached.
void Stripes(QPainter& p, double w, double h, const std::vector<QColor>& colours, bool vertical) {
    p.setPen(Qt::NoPen);
    const double n = double(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        p.setBrush(colours[i]);
        // The extra 0.05 makes a band run under the next one, so antialiasing leaves no pale
        // hairline between neighbours. The last band sticks out of the flag by the same 0.05.
        if (vertical)
            p.drawRect(QRectF(w * double(i) / n, 0, w / n + 0.05, h));
        else
            p.drawRect(QRectF(0, h * double(i) / n, w, h / n + 0.05));
    }
}

// A flag waving from a pole on a sky, with a hill below.
QImage WavingFlag(const FlatFlag& flat) {
    // The lambda holds flat by reference, so it has to run before this function returns. The flat
    // flag is painted on an image of its own first, because the waves are made by shifting columns
    // of finished pixels.
    return Render(PictureW, PictureH, [&flat](QPainter& p) {
        Plaque(p, QColor(120, 180, 240), QColor(225, 240, 252));
        // A cloud and a green hill.
        p.setPen(Qt::NoPen);
        // With alpha 200 of 255 a little of the sky shows through the cloud, and slightly more
        // white builds up where the two ellipses overlap.
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(38, 50), 7, 3.2);
        p.drawEllipse(QPointF(44, 48.5), 5, 3.5);
        QPainterPath hill;
        // The lower corners are rounded by 5 units, from (53, 64) to (48, 69) on the right and
        // mirrored on the left. The snow in NewYear and the grass in EasterPicture end in the same
        // corners, so change the three together.
        hill.moveTo(1, 60);
        hill.cubicTo(18, 54, 36, 56, 53, 61);
        hill.lineTo(53, 64);
        hill.quadTo(53, 69, 48, 69);
        hill.lineTo(6, 69);
        hill.quadTo(1, 69, 1, 64);
        hill.closeSubpath();
        p.setBrush(Vertical(54, 69, QColor(110, 190, 80), QColor(60, 130, 45)));
        p.drawPath(hill);
        // The flag: drawn flat, then laid down in thin waving strips.
        const double fx = 10, fy = 9, fw = 38, fh = 25;
        // Pixels of cloth per picture unit. A flag of 38 x 25 units becomes an image of 456 x 300
        // pixels, fine enough to be cut into thin strips.
        constexpr int S = 12;
        QImage cloth(int(fw * S), int(fh * S), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared before antialiased edges are
        // blended onto it.
        cloth.fill(Qt::transparent);
        {
            // The inner block ends this painter before the cloth is read as a source image below.
            // Painting must be finished by then.
            QPainter fp(&cloth);
            fp.setRenderHint(QPainter::Antialiasing);
            // After scaling, the flat painters work in picture units and need not know S. They get
            // w = 38 and h = 25.
            fp.scale(S, S);
            flat(fp, fw, fh);
        }
        // Gives the downward shift at t, which runs from 0 at the pole to 1 at the free end. The
        // sine is zero at t = 0, so the cloth stays put at the pole, and the factor 0.25 + t lets
        // the swing grow from 0.45 to 2.25 units. At t = 1 the shift is about 1.8.
        auto wave = [](double t) { return 1.8 * std::sin(t * 2 * Pi * 1.15) * (0.25 + t); };
        const int cols = cloth.width();
        // Walks over the cloth two pixels at a time, which makes 228 strips for 456 columns. A
        // strip is moved as a whole, so narrower strips mean smoother waves but more drawing.
        for (int x = 0; x < cols; x += 2) {
            const double t = double(x) / cols;
            const double dy = wave(t);
            // Two source pixels are 2 / 12 = 0.167 units wide, but the strip is drawn 2.6 / 12 =
            // 0.217 units wide. The surplus of 0.05 lies under the next strip and closes the
            // seams.
            const QRectF dest(fx + x / double(S), fy + dy, 2.6 / S, fh);
            p.drawImage(dest, cloth, QRectF(x, 0, 2, cloth.height()));
            // Light and shade along the folds.
            const double slope = std::cos(t * 2 * Pi * 1.15);
            // Where the cloth runs downwards it is lightened with white of alpha up to 45,
            // elsewhere darkened with black of up to 60. The minus sign turns the negative slope
            // into a valid alpha: -0.5 gives 30.
            p.fillRect(dest, slope > 0 ? QColor(255, 255, 255, int(45 * slope))
                                       : QColor(0, 0, 0, int(-60 * slope)));
        }
        // The outline of the cloth.
        QPainterPath edge;
        // The outline follows the top edge to the right and the bottom edge back to the left. It
        // uses the same wave as the strips, so it fits them without being measured from the image.
        edge.moveTo(fx, fy + wave(0));
        for (int i = 1; i <= 40; ++i)
            edge.lineTo(fx + fw * i / 40.0, fy + wave(i / 40.0));
        // This is the lower right corner, the point for i = 40 of the bottom edge, which is why
        // the loop back starts at 39.
        edge.lineTo(fx + fw, fy + fh + wave(1));
        for (int i = 39; i >= 0; --i)
            edge.lineTo(fx + fw * i / 40.0, fy + fh + wave(i / 40.0));
        edge.closeSubpath();
        p.setPen(Outline(QColor(40, 40, 60, 150), 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(edge);
        // The pole with its golden knob.
        p.setPen(Outline(QColor(70, 50, 30), 0.7));
        p.setBrush(Vertical(0, 0, QColor(150, 110, 70), QColor(150, 110, 70)));
        // The pole covers x from 7.6 to 9.8 and the cloth begins at fx = 10. Moving one of them
        // means moving the other.
        p.drawRect(QRectF(7.6, 7, 2.2, 58));
        // The gradient's centre lies up and to the left of the knob's own centre at (8.7, 5.8),
        // which makes the disc look like a lit ball. The baubles, coins, balloons and eggs use the
        // same shift.
        p.setBrush(Glow(QPointF(8.2, 5.2), 2.6, QColor(255, 240, 150), QColor(200, 150, 30)));
        p.drawEllipse(QPointF(8.7, 5.8), 2.3, 2.3);
    });
}

void Russia(QPainter& p, double w, double h) {
    Stripes(p, w, h, {QColor(255, 255, 255), QColor(0, 57, 166), QColor(213, 43, 30)}, false);
}

void France(QPainter& p, double w, double h) {
    // With true the bands run from left to right, so the first colour is the one next to the pole.
    Stripes(p, w, h, {QColor(0, 35, 149), QColor(255, 255, 255), QColor(237, 41, 57)}, true);
}

void Germany(QPainter& p, double w, double h) {
    Stripes(p, w, h, {QColor(20, 20, 20), QColor(221, 0, 0), QColor(255, 206, 0)}, false);
}

void Spain(QPainter& p, double w, double h) {
    const QColor red(198, 11, 30), gold(255, 196, 0);
    // Gold is listed twice to make the middle band half the height, from 0.25 h to 0.75 h. The
    // shield and its crown lie between 0.31 h and about 0.63 h and so stay on the gold.
    Stripes(p, w, h, {red, gold, gold, red}, false);
    // A small emblem: a crowned shield.
    p.setPen(Outline(QColor(120, 20, 20), 0.3));
    p.setBrush(red);
    QPainterPath shield;
    shield.moveTo(w * 0.27, h * 0.38);
    shield.lineTo(w * 0.37, h * 0.38);
    shield.lineTo(w * 0.37, h * 0.58);
    shield.quadTo(w * 0.32, h * 0.68, w * 0.27, h * 0.58);
    shield.closeSubpath();
    p.drawPath(shield);
    p.setBrush(QColor(230, 160, 0));
    p.drawRect(QRectF(w * 0.27, h * 0.31, w * 0.1, h * 0.06));
}

void Usa(QPainter& p, double w, double h) {
    // Even stripes are red, so with 13 of them both the top and the bottom one are red.
    for (int i = 0; i < 13; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(255, 255, 255) : QColor(178, 34, 52));
        p.drawRect(QRectF(0, h * i / 13.0, w, h / 13.0 + 0.05));
    }
    // The blue field is 7 stripes high, so its lower edge falls on the border between two stripes.
    // It is painted over the finished stripes.
    const double cw = w * 0.42, ch = h * 7 / 13.0;
    p.setBrush(QColor(60, 59, 110));
    p.drawRect(QRectF(0, 0, cw, ch));
    p.setBrush(Qt::white);
    // Rows 0, 2 and 4 have six stars and rows 1 and 3 five, 28 in all, with the odd rows shifted
    // by half a step. The star's size 0.9 and the shift 0.6 are fixed lengths, not shares of w and
    // h, and so suit a cloth of about this size only.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < (r % 2 ? 5 : 6); ++c)
            p.drawPath(
                Star(QPointF(cw * (c + (r % 2 ? 1.0 : 0.5)) / 6.2 + 0.6, ch * (r + 0.6) / 5.2), 0.9,
                     0.38));
}

void UnitedKingdom(QPainter& p, double w, double h) {
    const QColor blue(1, 33, 105), red(200, 16, 46);
    // The layers go from back to front: blue ground, white diagonals, red diagonals, white upright
    // cross, red upright cross. Another order would let the diagonals run across the upright
    // cross.
    p.fillRect(QRectF(0, 0, w, h), blue);
    p.save();
    // The thick diagonal lines reach past the corners of the flag, and the clip cuts them off
    // there. The save before it and the restore at the end take the clip away again for the
    // caller.
    p.setClipRect(QRectF(0, 0, w, h));
    QPen white(Qt::white, h * 0.2);
    p.setPen(white);
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(w, 0), QPointF(0, h));
    // The red line runs down the middle of the white one: at h = 25 it is 1.75 wide on a white of
    // 5, which leaves about 1.6 of white on either side.
    p.setPen(QPen(red, h * 0.07));
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(w, 0), QPointF(0, h));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(w / 2 - h / 6, 0, h / 3, h));
    p.drawRect(QRectF(0, h / 3, w, h / 3));
    p.setBrush(red);
    // The red arm is h / 5 wide on a white arm of h / 3. At h = 25 that is 5 on 8.3, so a white
    // border of about 1.7 remains on both sides.
    p.drawRect(QRectF(w / 2 - h / 10, 0, h / 5, h));
    p.drawRect(QRectF(0, h * 0.4, w, h * 0.2));
    p.restore();
}

// ---- Shared motifs ----

void Flame(QPainter& p, QPointF base, double height) {
    // Two mirrored curves run from the base up to the tip, which lies height above it. The control
    // points reach out 0.45 of the height, but the curve gets only about half as far, so a flame
    // of height 7 is about 3 wide. The painter is left without a pen and with the flame's brush.
    QPainterPath f;
    f.moveTo(base);
    f.cubicTo(base.x() - height * 0.45, base.y() - height * 0.3, base.x() - height * 0.1,
              base.y() - height * 0.7, base.x(), base.y() - height);
    f.cubicTo(base.x() + height * 0.1, base.y() - height * 0.7, base.x() + height * 0.45,
              base.y() - height * 0.3, base.x(), base.y());
    p.setPen(Qt::NoPen);
    p.setBrush(Glow(QPointF(base.x(), base.y() - height * 0.3), height * 0.8, QColor(255, 255, 210),
                    QColor(255, 140, 0)));
    p.drawPath(f);
}

// Draws n spokes between the radii r1 and r2, evenly spread and starting on the right of c. It
// leaves its pen on the painter, so callers that go on to filled shapes must set theirs again.
void Rays(QPainter& p, QPointF c, double r1, double r2, int n, const QColor& colour, double width) {
    p.setPen(Outline(colour, width));
    for (int i = 0; i < n; ++i) {
        const double a = i * 2 * Pi / n;
        p.drawLine(QPointF(c.x() + r1 * std::cos(a), c.y() + r1 * std::sin(a)),
                   QPointF(c.x() + r2 * std::cos(a), c.y() + r2 * std::sin(a)));
    }
}

// Three lines through the centre, turned by 60 degrees from one to the next, make the six arms.
// Half a turn is enough because a line covers two opposite arms.
void Snowflake(QPainter& p, QPointF c, double r) {
    p.setPen(Outline(QColor(255, 255, 255, 220), 0.5));
    for (int i = 0; i < 3; ++i) {
        const double a = i * Pi / 3;
        p.drawLine(QPointF(c.x() - r * std::cos(a), c.y() - r * std::sin(a)),
                   QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)));
    }
}

// Returns a closed lens shape with its points at from and to. The control points lie width away
// from the middle on either side, and a quadratic curve goes half way to its control point, so the
// leaf is width across at its broadest. The two points must differ, because the code divides by
// their distance.
QPainterPath Leaf(QPointF from, QPointF to, double width) {
    const QPointF mid = (from + to) / 2;
    const QPointF d = to - from;
    const QPointF n(-d.y(), d.x());
    const double len = std::hypot(d.x(), d.y());
    // n is the direction of the leaf turned by 90 degrees and has the same length, so dividing by
    // len and multiplying by width gives a sideways step of exactly width.
    const QPointF off = n / len * width;
    QPainterPath leaf;
    leaf.moveTo(from);
    leaf.quadTo(mid + off, to);
    leaf.quadTo(mid - off, from);
    return leaf;
}

// ---- The holidays ----

QImage NewYear() {
    // Painted in the order flakes, ground snow, trunk, tiers, baubles and star. The lowest tier
    // thus hides the top of the trunk, and the star covers the tip of the fir.
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(20, 30, 90), QColor(60, 90, 170));
        for (QPointF s :
             {QPointF(8, 9), QPointF(45, 12), QPointF(12, 30), QPointF(46, 34), QPointF(27, 5)})
            Snowflake(p, s, 2.2);
        // Snow.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 248, 255));
        QPainterPath snow;
        snow.moveTo(1, 60);
        snow.quadTo(27, 54, 53, 60);
        snow.lineTo(53, 64);
        snow.quadTo(53, 69, 48, 69);
        snow.lineTo(6, 69);
        snow.quadTo(1, 69, 1, 64);
        snow.closeSubpath();
        p.drawPath(snow);
        // The fir in three tiers.
        p.setBrush(QColor(110, 70, 40));
        p.drawRect(QRectF(24.5, 53, 5, 6));
        p.setPen(Outline(QColor(10, 60, 25), 0.7));
        // One gradient from y 10 to 56 serves the three tiers together, so the green darkens down
        // the whole tree and does not start afresh in the next tier.
        p.setBrush(Vertical(10, 56, QColor(60, 170, 80), QColor(20, 100, 40)));
        for (int t = 0; t < 3; ++t) {
            // The tiers run from y 12 to 30, 23 to 42 and 34 to 54, with half widths of 9, 14 and
            // 19. A tier starts above the bottom of the one before it, and this overlap keeps the
            // tree closed.
            const double top = 12 + t * 11, bottom = 30 + t * 12, half = 9 + t * 5;
            QPainterPath tier;
            tier.moveTo(27, top);
            tier.lineTo(27 + half, bottom);
            // The control point is 3 units above the corners, so the lower edge bends up by 1.5 in
            // the middle and the branches seem to hang at the sides.
            tier.quadTo(27, bottom - 3, 27 - half, bottom);
            tier.closeSubpath();
            p.drawPath(tier);
        }
        // Baubles and the star.
        const QColor colours[] = {QColor(230, 40, 40), QColor(250, 210, 40), QColor(80, 160, 255),
                                  QColor(240, 100, 200)};
        const QPointF baubles[] = {QPointF(24, 27), QPointF(31, 35), QPointF(21, 43),
                                   QPointF(34, 47), QPointF(27, 51), QPointF(17, 52)};
        int i = 0;
        p.setPen(Outline(QColor(0, 0, 0, 90), 0.4));
        for (QPointF b : baubles) {
            // There are six baubles but four colours, so i % 4 gives the last two the first two
            // colours again.
            p.setBrush(
                Glow(b - QPointF(0.6, 0.6), 2.2, colours[i % 4].lighter(150), colours[i % 4]));
            p.drawEllipse(b, 1.9, 1.9);
            ++i;
        }
        p.setPen(Outline(QColor(160, 110, 0), 0.5));
        p.setBrush(QColor(255, 220, 40));
        p.drawPath(Star(QPointF(27, 10.5), 5, 2.1));
    });
}

QImage Knowledge() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(255, 245, 200), QColor(240, 210, 140));
        // A stack of three books.
        const QColor covers[] = {QColor(40, 90, 170), QColor(190, 50, 40), QColor(40, 140, 80)};
        for (int b = 0; b < 3; ++b) {
            // The books are stacked from the bottom up at y 58, 49 and 40. They are 8 high on a
            // step of 9, and the middle one is pushed 3 to the right.
            const double y = 58 - b * 9, x = 9 + (b == 1 ? 3 : 0);
            p.setPen(Outline(covers[b].darker(180), 0.7));
            p.setBrush(covers[b]);
            p.drawRoundedRect(QRectF(x, y, 34, 8), 1.2, 1.2);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(250, 245, 230));
            // The pale block of pages ends 0.5 before the end of the cover, so a rim of the
            // cover's colour stays visible around it.
            p.drawRect(QRectF(x + 30.5, y + 1.3, 3, 5.4));
            p.setBrush(QColor(255, 215, 80));
            p.drawRect(QRectF(x + 4, y + 1.5, 1.4, 5));
        }
        // The graduate's cap on top.
        p.setPen(Outline(QColor(10, 10, 10), 0.7));
        p.setBrush(QColor(40, 40, 48));
        QPainterPath crown;
        // The lower edge of the cap sags to y 40, which is the top of the uppermost book. The
        // board is painted afterwards and hides the open upper part.
        crown.moveTo(17, 30);
        crown.lineTo(17, 38);
        crown.quadTo(27, 42, 37, 38);
        crown.lineTo(37, 30);
        crown.closeSubpath();
        p.drawPath(crown);
        QPainterPath board;
        board.moveTo(27, 16);
        board.lineTo(47, 25);
        board.lineTo(27, 33);
        board.lineTo(7, 25);
        board.closeSubpath();
        p.setBrush(QColor(55, 55, 65));
        p.drawPath(board);
        p.setPen(Outline(QColor(240, 190, 40), 0.9));
        // The cord runs from the button in the middle of the board to (42, 28), just past the
        // board's edge, and hangs down from there. The tassel at y 37.5 reaches up to 35.3 and so
        // covers the cord's end at 36.
        p.drawLine(QPointF(27, 25), QPointF(42, 28));
        p.drawLine(QPointF(42, 28), QPointF(42, 36));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 190, 40));
        p.drawEllipse(QPointF(42, 37.5), 1.5, 2.2);
        p.drawEllipse(QPointF(27, 25), 1.1, 0.8);
    });
}

QImage Order() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(200, 200, 170), QColor(140, 130, 90));
        // The ribbon bar in black and orange.
        const QRectF bar(15, 7, 24, 10);
        p.setPen(Outline(QColor(30, 20, 10), 0.6));
        p.setBrush(QColor(240, 140, 20));
        p.drawRect(bar);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(25, 20, 15));
        // The black bars start at x 16.6, 24.6 and 32.6 and are 4.4 wide. The orange below them
        // shows as two inner bands of 3.6 and narrower ones at the ends.
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(bar.left() + 1.6 + i * 8, bar.top(), 4.4, bar.height()));
        p.setPen(Outline(QColor(120, 90, 30), 0.5));
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(QRectF(25, 17, 4, 4));
        // The order: a golden ray star with a red star in the middle.
        const QPointF c(27, 41);
        p.setPen(Outline(QColor(130, 90, 10), 0.6));
        p.setBrush(Glow(c, 20, QColor(255, 240, 160), QColor(200, 140, 20)));
        // The stars share the centre c and get smaller from layer to layer: 19, then 15, then 12,
        // with the round boss of 3.6 on top. The second one has alpha 140, so the gold beneath
        // still shows through.
        p.drawPath(Star(c, 19, 8.5, 5));
        p.setBrush(QColor(255, 225, 120, 140));
        p.drawPath(Star(c, 15, 11, 10, -72));
        p.setPen(Outline(QColor(110, 10, 10), 0.6));
        p.setBrush(Glow(c - QPointF(2, 2), 12, QColor(255, 90, 80), QColor(170, 10, 10)));
        p.drawPath(Star(c, 12, 5, 5));
        p.setPen(Outline(QColor(150, 110, 20), 0.5));
        p.setBrush(QColor(250, 215, 90));
        p.drawEllipse(c, 3.6, 3.6);
    });
}

QImage GeorgeRibbon() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(235, 235, 240), QColor(190, 195, 210));
        // A looped ribbon: stroked in nested widths for its five stripes.
        QPainterPath r;
        // One open path makes the whole loop: up from the left foot, round the top and down to the
        // right foot, with the two legs crossing on the way.
        r.moveTo(12, 64);
        r.cubicTo(20, 48, 34, 34, 34, 20);
        r.cubicTo(34, 8, 20, 8, 20, 20);
        r.cubicTo(20, 34, 34, 48, 42, 64);
        const QColor black(25, 20, 15), orange(245, 140, 20);
        const double w = 12;
        const double widths[] = {w, w * 0.8, w * 0.6, w * 0.4, w * 0.2};
        // The same path is stroked five times in widths of 12, 9.6, 7.2, 4.8 and 2.4. A stroke
        // covers the middle of the one before and leaves 1.2 of it on both sides. This gives nine
        // bands across the ribbon, five black and four orange, with the black one in the middle
        // 2.4 wide. The widest stroke must come first.
        for (int i = 0; i < 5; ++i) {
            QPen pen(i % 2 ? orange : black, widths[i]);
            // Flat caps end the ribbon exactly at its two end points, where the notches below are
            // placed.
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(r);
        }
        // The swallow-tail ends.
        p.setPen(Qt::NoPen);
        // The ends are not cut: a triangle in a plaque-like grey is painted over them, with its
        // point upwards in the ribbon. The grey lies between the two colours given to Plaque and
        // has to be changed along with them.
        p.setBrush(QColor(205, 210, 222));
        for (QPointF e : {QPointF(12, 64), QPointF(42, 64)}) {
            QPainterPath notch;
            notch.moveTo(e.x() - 7, e.y() + 2.5);
            notch.lineTo(e.x(), e.y() - 2.2);
            notch.lineTo(e.x() + 7, e.y() + 2.5);
            notch.closeSubpath();
            p.drawPath(notch);
        }
    });
}

QImage Love() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(255, 215, 230), QColor(245, 150, 185));
        for (QPointF s : {QPointF(9, 10), QPointF(45, 14), QPointF(10, 58), QPointF(45, 60)}) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 170));
            p.drawPath(Heart(s, 6));
        }
        // The arrow behind and in front of the heart.
        p.setPen(Outline(QColor(120, 70, 30), 1.2));
        // The shaft is two pieces lying roughly on one line, with a gap between (20, 43) and (36,
        // 32). Both are painted before the big heart, so what lies under the heart is hidden and
        // the arrow seems to go through it.
        p.drawLine(QPointF(7, 52), QPointF(20, 43));
        p.drawLine(QPointF(36, 32), QPointF(47, 24));
        p.setPen(Outline(QColor(150, 40, 80), 0.9));
        p.setBrush(Glow(QPointF(22, 28), 22, QColor(255, 110, 120), QColor(190, 10, 40)));
        p.drawPath(Heart(QPointF(27, 37), 34));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 130));
        p.drawEllipse(QPointF(19, 30), 3.2, 2);
        p.setBrush(QColor(240, 240, 240));
        QPainterPath head;
        // The head's point is at (47, 24), where the shaft ends. The two short red strokes below
        // start at the other end, (7, 52), and form the feathers.
        head.moveTo(47, 24);
        head.lineTo(43.5, 24.2);
        head.lineTo(46.5, 20.5);
        head.closeSubpath();
        p.setPen(Outline(QColor(90, 90, 90), 0.4));
        p.drawPath(head);
        p.setPen(Outline(QColor(230, 60, 90), 1.0));
        p.drawLine(QPointF(7, 52), QPointF(5, 49));
        p.drawLine(QPointF(7, 52), QPointF(4, 53));
    });
}

QImage WomensDay() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(250, 225, 245), QColor(215, 160, 225));
        // A large eight of two rings.
        p.setPen(Outline(QColor(120, 20, 90), 7.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(22, 22), 8, 8);
        p.drawEllipse(QPointF(22, 43), 10, 10);
        p.setPen(Outline(QColor(220, 60, 160), 5.5));
        p.drawEllipse(QPointF(22, 22), 8, 8);
        p.drawEllipse(QPointF(22, 43), 10, 10);
        // A sprig of mimosa beside it.
        p.setPen(Outline(QColor(60, 120, 40), 0.9));
        QPainterPath stem;
        stem.moveTo(36, 66);
        stem.cubicTo(38, 50, 42, 34, 46, 18);
        p.drawPath(stem);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 160, 60));
        // The leaf pairs climb in steps of 9 from y 58 to 22, while x grows from 37.5 to 45.1.
        // These numbers follow the curve of the stem by estimate and are not read from the path,
        // so adjust them if the stem changes.
        for (int i = 0; i < 5; ++i) {
            const double y = 58 - i * 9;
            const double x = 37.5 + i * 1.9;
            p.drawPath(Leaf(QPointF(x, y), QPointF(x - 7, y - 4), 1.6));
            p.drawPath(Leaf(QPointF(x, y), QPointF(x + 6.5, y - 5), 1.6));
        }
        // The blossoms are painted last and cover the top of the stem and the leaves there.
        const QPointF balls[] = {QPointF(44, 19), QPointF(47, 16), QPointF(42, 23), QPointF(48, 22),
                                 QPointF(45, 26), QPointF(40, 29), QPointF(47, 29), QPointF(43, 32),
                                 QPointF(49, 26), QPointF(41, 36), QPointF(46, 35)};
        for (QPointF b : balls) {
            p.setBrush(Glow(b - QPointF(0.5, 0.5), 2, QColor(255, 250, 150), QColor(240, 190, 0)));
            p.drawEllipse(b, 1.8, 1.8);
        }
    });
}

QImage Shamrock() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(215, 245, 205), QColor(130, 200, 120));
        const QPointF c(27, 33);
        p.setPen(Outline(QColor(20, 80, 30), 2.2));
        QPainterPath stem;
        stem.moveTo(c);
        stem.cubicTo(28, 45, 31, 55, 36, 63);
        p.drawPath(stem);
        p.setPen(Outline(QColor(20, 90, 30), 0.8));
        p.setBrush(Glow(c, 18, QColor(90, 200, 90), QColor(20, 120, 40)));
        for (int i = 0; i < 3; ++i) {
            // The angles are -90, 30 and 150 degrees. As y grows downwards, these are the leaflets
            // at the top, the lower right and the lower left, set 9 from the centre.
            const double a = (-90 + i * 120) * Pi / 180;
            const QPointF lc(c.x() + 9 * std::cos(a), c.y() + 9 * std::sin(a));
            p.save();
            p.translate(lc);
            // The point of each leaflet towards the stem.
            p.rotate(i * 120);
            p.drawPath(Heart(QPointF(0, 0), 17));
            p.restore();
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 80));
        p.drawEllipse(QPointF(24, 20), 2.5, 1.5);
        // Two gold coins.
        p.setPen(Outline(QColor(150, 100, 0), 0.6));
        p.setBrush(Glow(QPointF(11, 59), 4, QColor(255, 240, 140), QColor(220, 160, 0)));
        p.drawEllipse(QPointF(12, 60), 4, 3);
        p.drawEllipse(QPointF(17, 63), 4, 3);
    });
}

QImage AprilFool() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(255, 235, 190), QColor(250, 180, 90));
        const QPointF c(27, 45);
        // The face with a wink and a wide grin.
        p.setPen(Outline(QColor(170, 110, 0), 0.8));
        p.setBrush(Glow(c - QPointF(4, 4), 18, QColor(255, 245, 140), QColor(245, 190, 20)));
        p.drawEllipse(c, 15, 15);
        p.setPen(Outline(Ink, 1.2));
        // Qt counts arc angles in sixteenths of a degree. This arc starts at 20 degrees and sweeps
        // 140 degrees counterclockwise over the top, which gives the closed, smiling eye.
        p.drawArc(QRectF(17, 38, 7, 5), 20 * 16, 140 * 16);
        p.setBrush(Ink);
        p.drawEllipse(QPointF(33.5, 40.5), 1.6, 2.2);
        QPainterPath mouth;
        // Both lips run between the same two corners. The lower one sags to y 55 and the upper one
        // to 50.5, and the space between them is the open grin.
        mouth.moveTo(17, 48);
        mouth.quadTo(27, 62, 37, 48);
        mouth.quadTo(27, 53, 17, 48);
        p.setBrush(QColor(180, 40, 40));
        p.drawPath(mouth);
        // The jester's cap with three bells.
        const QColor cap[] = {QColor(220, 40, 40), QColor(40, 140, 60), QColor(60, 80, 200)};
        const QPointF tips[] = {QPointF(7, 14), QPointF(27, 5), QPointF(47, 14)};
        // The horns stand side by side on the line y 33, with bases from 14 to 22, 22.5 to 30.5
        // and 31 to 39. The cap band, drawn next from y 30 to 35, hides these bases and the small
        // gaps.
        for (int i = 0; i < 3; ++i) {
            QPainterPath horn;
            horn.moveTo(14 + i * 8.5, 33);
            horn.quadTo((14 + i * 8.5 + tips[i].x()) / 2 + (i - 1) * 2, 18, tips[i].x(),
                        tips[i].y());
            horn.quadTo((22 + i * 8.5 + tips[i].x()) / 2, 22, 22 + i * 8.5 - (i == 2 ? 0 : 0), 33);
            horn.closeSubpath();
            p.setPen(Outline(cap[i].darker(170), 0.7));
            p.setBrush(cap[i]);
            p.drawPath(horn);
        }
        p.setBrush(QColor(250, 210, 40));
        p.setPen(Outline(QColor(150, 110, 0), 0.6));
        p.drawRoundedRect(QRectF(11, 30, 32, 5), 2, 2);
        // The bells reuse the gold brush and the outline of the band. They come after the horns so
        // that they sit on the tips.
        for (QPointF t : tips)
            p.drawEllipse(t, 2.4, 2.4);
    });
}

QImage MayDay() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(200, 235, 255), QColor(210, 245, 200));
        // A red banner above.
        QPainterPath banner;
        // The lower edge is the upper one moved down by 12 and walked backwards, with its control
        // points in reverse order. The cloth therefore has the same height all along the wave.
        banner.moveTo(6, 8);
        banner.cubicTo(18, 4, 30, 14, 48, 8);
        banner.lineTo(48, 20);
        banner.cubicTo(30, 26, 18, 16, 6, 20);
        banner.closeSubpath();
        p.setPen(Outline(QColor(120, 10, 10), 0.7));
        p.setBrush(Vertical(4, 24, QColor(240, 60, 50), QColor(180, 20, 20)));
        p.drawPath(banner);
        p.setPen(Outline(QColor(255, 230, 120), 1.6));
        p.drawLine(QPointF(25, 10.5), QPointF(27, 9.2));
        p.drawLine(QPointF(27, 9.2), QPointF(27, 18.5));
        // Three tulips.
        const QColor petals[] = {QColor(230, 40, 50), QColor(250, 200, 30), QColor(235, 70, 140)};
        const double xs[] = {15, 27, 39}, tops[] = {36, 30, 37};
        for (int i = 0; i < 3; ++i) {
            const double x = xs[i], top = tops[i];
            p.setPen(Outline(QColor(40, 110, 40), 1.3));
            // The stems lean together: the foot keeps 0.3 of the flower's distance from the
            // middle, so flowers at x 15, 27 and 39 stand on 23.4, 27 and 30.6. The stem starts at
            // top + 8, inside the cup that is painted over it and reaches down to top + 10.
            p.drawLine(QPointF(x, top + 8), QPointF(27 + (x - 27) * 0.3, 66));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 150, 60));
            p.drawPath(Leaf(QPointF(27 + (x - 27) * 0.5, 63), QPointF(x + (i - 1) * 6 - 4, 48), 3));
            QPainterPath cup;
            // The upper rim zigzags through two dips at top + 3 and a middle point at top - 1,
            // which gives the three petal tips. The two curves then close the cup underneath.
            cup.moveTo(x - 5, top);
            cup.lineTo(x - 2.5, top + 3);
            cup.lineTo(x, top - 1);
            cup.lineTo(x + 2.5, top + 3);
            cup.lineTo(x + 5, top);
            cup.cubicTo(x + 5.5, top + 8, x + 3, top + 10, x, top + 10);
            cup.cubicTo(x - 3, top + 10, x - 5.5, top + 8, x - 5, top);
            p.setPen(Outline(petals[i].darker(160), 0.6));
            p.setBrush(Glow(QPointF(x - 1.5, top + 3), 8, petals[i].lighter(140), petals[i]));
            p.drawPath(cup);
        }
    });
}

QImage Children() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(170, 220, 255), QColor(235, 250, 255));
        // The sun.
        Rays(p, QPointF(44, 11), 6, 9, 10, QColor(255, 190, 30), 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(Glow(QPointF(43, 10), 6, QColor(255, 250, 170), QColor(255, 200, 30)));
        p.drawEllipse(QPointF(44, 11), 5, 5);
        // Three balloons tied together.
        const QColor colours[] = {QColor(230, 40, 50), QColor(50, 120, 230), QColor(250, 200, 20)};
        const QPointF centres[] = {QPointF(15, 22), QPointF(29, 17), QPointF(22, 33)};
        const QPointF knot(25, 58);
        // The strings get a loop of their own before the balloons. In a single loop, the string of
        // a later balloon could run across an earlier one.
        for (int i = 0; i < 3; ++i) {
            const QPointF c = centres[i];
            p.setPen(Outline(QColor(90, 90, 90), 0.5));
            QPainterPath str;
            str.moveTo(c.x(), c.y() + 9);
            str.quadTo(c.x() + 3, (c.y() + knot.y()) / 2, knot.x(), knot.y());
            // An open path is filled as if it were closed, so without this the bow of the string
            // would be filled with the brush left over from the sun.
            p.setBrush(Qt::NoBrush);
            p.drawPath(str);
        }
        p.drawLine(knot, QPointF(27, 66));
        // Drawn in list order, so the yellow balloon, which hangs lowest, lies in front where it
        // meets the other two.
        for (int i = 0; i < 3; ++i) {
            const QPointF c = centres[i];
            p.setPen(Outline(colours[i].darker(170), 0.7));
            p.setBrush(Glow(c - QPointF(2.5, 3), 10, colours[i].lighter(160), colours[i]));
            p.drawEllipse(c, 7, 8.5);
            QPainterPath tie;
            tie.moveTo(c.x(), c.y() + 8.4);
            tie.lineTo(c.x() - 1.4, c.y() + 10.4);
            tie.lineTo(c.x() + 1.4, c.y() + 10.4);
            tie.closeSubpath();
            p.setBrush(colours[i].darker(130));
            p.drawPath(tie);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 150));
            p.drawEllipse(QPointF(c.x() - 2.8, c.y() - 3.5), 1.6, 2.4);
        }
    });
}

// A note head with its stem: x, y of the head.
void Note(QPainter& p, double x, double y, double stem) {
    // Uses the caller's pen and brush: set a fill and no outline before calling. The head is
    // tilted by 20 degrees, and the restore comes before the stem so that the stem stays upright.
    // It covers x + 2.4 to x + 3.5 and ends at y - stem, which the beam and the flag in MusicDay
    // depend on.
    p.save();
    p.translate(x, y);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 3.3, 2.3);
    p.restore();
    p.drawRect(QRectF(x + 2.4, y - stem, 1.1, stem));
}

QImage MusicDay() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(255, 255, 255), QColor(225, 230, 245));
        // A tricolour band below.
        p.setPen(Qt::NoPen);
        const QColor band[] = {QColor(0, 35, 149), QColor(255, 255, 255), QColor(237, 41, 57)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(band[i]);
            p.drawRect(QRectF(6 + i * 14, 60, 14, 4));
        }
        // The staff.
        p.setPen(QPen(QColor(120, 120, 150), 0.5));
        // The five lines are 5 apart and rise by 6 from left to right, and the notes climb with
        // them.
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(4, 26 + i * 5), QPointF(50, 26 + i * 5 - 6));
        // Two beamed quavers and a crotchet.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 25, 60));
        Note(p, 14, 48, 24);
        Note(p, 27, 43, 24);
        QPainterPath beam;
        // The corners come from the two notes before it. Their stems span x 16.4 to 17.5 and 29.4
        // to 30.5 and end at y 24 and 19, so the beam runs from (16.4, 24) to (30.5, 19) and is 4
        // thick. Move a note and these numbers must follow.
        beam.moveTo(16.4, 24);
        beam.lineTo(30.5, 19);
        beam.lineTo(30.5, 23);
        beam.lineTo(16.4, 28);
        beam.closeSubpath();
        p.drawPath(beam);
        Note(p, 40, 36, 20);
        QPainterPath flag;
        // The flag starts at the upper right end of the last note's stem: 40 + 3.5 = 43.5 and 36 -
        // 20 = 16.
        flag.moveTo(43.5, 16);
        flag.cubicTo(45, 21, 50, 22, 47, 29);
        flag.cubicTo(48, 24, 45, 22, 43.5, 21);
        flag.closeSubpath();
        p.drawPath(flag);
    });
}

QImage Fireworks() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(10, 15, 50), QColor(40, 50, 110));
        struct Burst {
            QPointF c;
            double r;
            QColor colour;
        };
        const Burst bursts[] = {{QPointF(17, 20), 12, QColor(255, 70, 70)},
                                {QPointF(38, 30), 11, QColor(120, 170, 255)},
                                {QPointF(22, 46), 9, QColor(255, 255, 255)}};
        for (const Burst& b : bursts) {
            p.setPen(Qt::NoPen);
            // A soft halo in the burst's own colour, fading from alpha 90 to nothing at the
            // radius, so that the disc has no visible edge.
            p.setBrush(Glow(b.c, b.r, QColor(b.colour.red(), b.colour.green(), b.colour.blue(), 90),
                            QColor(0, 0, 0, 0)));
            p.drawEllipse(b.c, b.r, b.r);
            Rays(p, b.c, b.r * 0.25, b.r, 14, b.colour, 0.8);
            p.setPen(Qt::NoPen);
            p.setBrush(b.colour.lighter(130));
            for (int i = 0; i < 14; ++i) {
                // Uses the same count of 14 and the same angles as the Rays call above, which puts
                // a spark on the end of every ray. The two counts have to be changed together.
                const double a = i * 2 * Pi / 14;
                p.drawEllipse(QPointF(b.c.x() + b.r * std::cos(a), b.c.y() + b.r * std::sin(a)),
                              0.8, 0.8);
            }
        }
        // The rising trail and small stars.
        p.setPen(Outline(QColor(255, 210, 120, 200), 0.6));
        // The trail ends at y 43, just below the blue burst, whose lowest point is 30 + 11 = 41.
        p.drawLine(QPointF(38, 66), QPointF(38, 43));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        for (QPointF s : {QPointF(46, 8), QPointF(7, 40), QPointF(46, 55), QPointF(8, 62)})
            p.drawPath(Star(s, 1.6, 0.6));
    });
}

QImage Elvis() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(255, 110, 150), QColor(130, 30, 110));
        // A gold star behind a guitar.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 215, 60, 220));
        p.drawPath(Star(QPointF(27, 24), 20, 8));
        p.save();
        // From here to the restore the guitar has its own coordinates, with the origin near the
        // middle of the body and the neck towards negative y. The negative angle turns it
        // counterclockwise, so the neck leans to the left.
        p.translate(27, 38);
        p.rotate(-32);
        // The neck and head.
        p.setPen(Outline(QColor(40, 20, 10), 0.6));
        p.setBrush(QColor(110, 60, 25));
        p.drawRect(QRectF(-1.8, -30, 3.6, 24));
        p.setBrush(QColor(40, 30, 30));
        p.drawRoundedRect(QRectF(-2.6, -36, 5.2, 7), 1, 1);
        // The body.
        QPainterPath body;
        // The right half runs down through the waist at (6, 2), and the left half comes back up as
        // its mirror image. The body starts at y -8 and covers the end of the neck, which reaches
        // to -6.
        body.moveTo(0, -8);
        body.cubicTo(8, -10, 9, -1, 6, 2);
        body.cubicTo(11, 6, 10, 16, 0, 16);
        body.cubicTo(-10, 16, -11, 6, -6, 2);
        body.cubicTo(-9, -1, -8, -10, 0, -8);
        p.setBrush(Glow(QPointF(-2, 4), 14, QColor(250, 190, 90), QColor(190, 100, 20)));
        p.drawPath(body);
        p.setBrush(QColor(40, 25, 15));
        p.drawEllipse(QPointF(0, 2), 3, 3);
        p.drawRect(QRectF(-4, 9, 8, 2));
        p.setPen(QPen(QColor(240, 240, 240), 0.25));
        // The strings run from the upper end of the neck at -30 to the bridge, which lies between
        // y 9 and 11. They come last so that they cross the sound hole.
        for (double x : {-1.0, 0.0, 1.0})
            p.drawLine(QPointF(x, -30), QPointF(x, 10));
        p.restore();
        // Music notes around it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        // The restore has brought back the picture's coordinates, so the notes stand upright. Note
        // needs the white brush and the missing pen set just before.
        Note(p, 10, 60, 8);
        Note(p, 44, 56, 8);
    });
}

QImage Peace() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(150, 200, 245), QColor(230, 242, 255));
        // The dove with an olive branch.
        QPainterPath body;
        // The outline starts at the breast end on the left, goes over the back to the head on the
        // right, and returns along the belly and round the tail at (14, 52).
        body.moveTo(10, 36);
        body.cubicTo(14, 30, 24, 30, 30, 33);
        body.cubicTo(34, 28, 40, 26, 44, 29);
        body.lineTo(48, 30);
        body.lineTo(44, 32);
        body.cubicTo(42, 38, 36, 44, 26, 45);
        body.lineTo(14, 52);
        body.lineTo(16, 45);
        body.cubicTo(12, 43, 9, 40, 10, 36);
        body.closeSubpath();
        p.setPen(Outline(QColor(110, 120, 140), 0.7));
        p.setBrush(Vertical(26, 52, QColor(255, 255, 255), QColor(215, 222, 235)));
        p.drawPath(body);
        QPainterPath wing;
        wing.moveTo(20, 34);
        wing.cubicTo(16, 22, 20, 10, 30, 6);
        wing.cubicTo(30, 14, 33, 22, 32, 33);
        wing.closeSubpath();
        // The wing uses the same pen and gradient as the body but is painted separately, so its
        // outline stays visible where it crosses the back.
        p.drawPath(wing);
        p.setPen(QPen(QColor(170, 180, 200), 0.4));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(22 + i * 2.5, 32), QPointF(24 + i * 2, 14 + i * 4));
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawEllipse(QPointF(42, 29.5), 0.8, 0.8);
        p.setBrush(QColor(250, 170, 40));
        QPainterPath beak;
        beak.moveTo(46, 29.5);
        beak.lineTo(49.5, 30.3);
        beak.lineTo(46, 31.5);
        beak.closeSubpath();
        p.drawPath(beak);
        // The branch in the beak.
        p.setPen(Outline(QColor(90, 70, 30), 0.7));
        p.drawLine(QPointF(48, 31), QPointF(40, 44));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 140, 60));
        for (int i = 0; i < 3; ++i) {
            // The steps of -2.6 and 4.2 have the same slope as the branch from (48, 31) to (40,
            // 44), so the three leaf pairs start on it: at (46.5, 33.5), (43.9, 37.7) and (41.3,
            // 41.9).
            const QPointF at(46.5 - i * 2.6, 33.5 + i * 4.2);
            p.drawPath(Leaf(at, at + QPointF(-5, 1), 1.3));
            p.drawPath(Leaf(at, at + QPointF(3, 4), 1.3));
        }
    });
}

QImage Programmer() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(220, 225, 235), QColor(160, 170, 190));
        // The monitor.
        p.setPen(Outline(QColor(30, 30, 40), 0.8));
        p.setBrush(QColor(60, 64, 75));
        p.drawRoundedRect(QRectF(5, 9, 44, 34), 2.5, 2.5);
        p.setBrush(QColor(12, 30, 22));
        p.drawRect(QRectF(8, 12, 38, 27));
        p.setBrush(QColor(80, 84, 95));
        p.drawRect(QRectF(23, 43, 8, 5));
        p.drawRoundedRect(QRectF(15, 48, 24, 3), 1, 1);
        // Code on the screen: "<>" and coloured lines.
        p.setPen(Outline(QColor(110, 255, 140), 1.1));
        p.drawLine(QPointF(14, 16), QPointF(11, 18.5));
        p.drawLine(QPointF(11, 18.5), QPointF(14, 21));
        p.drawLine(QPointF(19, 15.5), QPointF(16.5, 21.5));
        p.drawLine(QPointF(21, 16), QPointF(24, 18.5));
        p.drawLine(QPointF(24, 18.5), QPointF(21, 21));
        p.setPen(Qt::NoPen);
        const QColor code[] = {QColor(110, 200, 255), QColor(255, 200, 90), QColor(110, 255, 140),
                               QColor(230, 130, 230)};
        const double lens[] = {20, 14, 24, 10};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(code[i]);
            // The lines of code are 3.3 apart, and every second one is indented by 4. The longest
            // ends at 11 + 24 = 35, well inside the screen, whose right edge is at 46.
            p.drawRect(QRectF(11 + (i % 2) * 4, 24 + i * 3.3, lens[i], 1.5));
        }
        p.setBrush(QColor(110, 255, 140));
        // The cursor stands on the level of the last line, which starts at 15 and ends at 25.
        p.drawRect(QRectF(29, 34, 2.5, 2.2));
        // The keyboard.
        p.setPen(Outline(QColor(40, 40, 50), 0.6));
        p.setBrush(QColor(225, 228, 235));
        QPainterPath kb;
        kb.moveTo(8, 54);
        kb.lineTo(46, 54);
        kb.lineTo(50, 64);
        kb.lineTo(4, 64);
        kb.closeSubpath();
        p.drawPath(kb);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 155, 165));
        // A row moves left by 1.3 and right by 0.3, so by 1 in total, as the keyboard widens
        // towards the front. The last row ends at y 62.8, above the front edge at 64.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 9; ++k)
                p.drawRect(QRectF(8.5 - r * 1.3 + k * 4.1 + r * 0.3, 55.6 + r * 2.7, 3, 1.8));
    });
}

QImage OlderPersons() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(255, 235, 200), QColor(230, 170, 110));
        // Autumn leaves.
        const QColor leaves[] = {QColor(220, 90, 30), QColor(240, 170, 30), QColor(190, 50, 30)};
        const QPointF at[] = {QPointF(9, 12), QPointF(44, 9), QPointF(46, 44)};
        for (int i = 0; i < 3; ++i) {
            p.setPen(Outline(leaves[i].darker(160), 0.5));
            p.setBrush(leaves[i]);
            // The tips lie at (6, 5), (6, 2) and (6, -1) from the start, so the three leaves point
            // in different directions as if falling.
            p.drawPath(Leaf(at[i], at[i] + QPointF(6, 5 - i * 3), 3));
        }
        // A walking stick.
        p.setPen(Outline(QColor(70, 40, 15), 3.2));
        // Without this the open curve of the handle would be filled with the colour of the last
        // leaf.
        p.setBrush(Qt::NoBrush);
        QPainterPath stick;
        stick.moveTo(36, 66);
        stick.lineTo(31, 28);
        stick.cubicTo(30, 20, 40, 18, 41, 25);
        p.drawPath(stick);
        p.setPen(Outline(QColor(150, 95, 45), 1.8));
        // The second, thinner stroke along the same path leaves 0.7 of the dark one on both sides
        // as an outline.
        p.drawPath(stick);
        // Round spectacles.
        p.setPen(Outline(QColor(40, 40, 45), 1.4));
        // Alpha 150 makes the lenses look like glass: the stick, painted earlier, shows through
        // the right one.
        p.setBrush(QColor(200, 230, 255, 150));
        p.drawEllipse(QPointF(13, 38), 7, 7);
        p.drawEllipse(QPointF(29, 41), 7, 7);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(18.5, 36, 5, 5), 20 * 16, 140 * 16);
        p.drawLine(QPointF(6.2, 36.5), QPointF(3, 32));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(QPointF(10.5, 35.5), 2, 1.2);
        p.drawEllipse(QPointF(26.5, 38.5), 2, 1.2);
    });
}

// A letter drawn as chalk strokes.
void ChalkText(QPainter& p) {
    // The three letters are one path, and a moveTo lifts the chalk between strokes. The
    // coordinates are fixed and fit the green field in Teacher, which spans x 7 to 47 and y 12 to
    // 38.
    QPainterPath t;
    // A
    t.moveTo(10, 30);
    t.lineTo(14, 17);
    t.lineTo(18, 30);
    t.moveTo(11.5, 25.5);
    t.lineTo(16.5, 25.5);
    // B
    t.moveTo(22, 17);
    t.lineTo(22, 30);
    t.moveTo(22, 17);
    t.cubicTo(28, 17, 28, 23, 22, 23);
    t.cubicTo(29, 23, 29, 30, 22, 30);
    // C
    t.moveTo(39, 19);
    t.cubicTo(36, 15, 31, 18, 31, 23.5);
    t.cubicTo(31, 29, 36, 32, 39, 28);
    p.setPen(Outline(QColor(245, 245, 235), 1.4));
    // The board's gradient is still the brush when Teacher calls this, and it would fill the bows
    // of the letters.
    p.setBrush(Qt::NoBrush);
    p.drawPath(t);
}

QImage Teacher() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(245, 230, 210), QColor(210, 180, 140));
        // The blackboard.
        p.setPen(Outline(QColor(80, 45, 15), 0.8));
        p.setBrush(QColor(150, 95, 45));
        p.drawRoundedRect(QRectF(4, 9, 46, 32), 1.5, 1.5);
        p.setBrush(Vertical(12, 38, QColor(40, 95, 65), QColor(25, 70, 45)));
        p.drawRect(QRectF(7, 12, 40, 26));
        ChalkText(p);
        p.setPen(Outline(QColor(245, 245, 235), 0.9));
        p.drawLine(QPointF(10, 34), QPointF(40, 34));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 250, 245));
        // The piece of chalk lies between y 38.5 and 40.3, on the lower part of the wooden frame,
        // since the green ends at 38.
        p.drawRect(QRectF(38, 38.5, 6, 1.8));
        // An apple on the desk.
        p.setPen(Outline(QColor(120, 10, 10), 0.7));
        p.setBrush(Glow(QPointF(24, 52), 12, QColor(255, 110, 90), QColor(190, 20, 20)));
        QPainterPath apple;
        // The outline starts and ends in the hollow at the top, (27, 49), where the stalk is drawn
        // next. A second, shallower hollow lies at the bottom, (27, 64).
        apple.moveTo(27, 49);
        apple.cubicTo(33, 44, 40, 50, 37, 58);
        apple.cubicTo(35, 64, 30, 66, 27, 64);
        apple.cubicTo(24, 66, 19, 64, 17, 58);
        apple.cubicTo(14, 50, 21, 44, 27, 49);
        p.drawPath(apple);
        p.setPen(Outline(QColor(90, 60, 20), 1.0));
        p.drawLine(QPointF(27, 49), QPointF(28, 45));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 160, 50));
        p.drawPath(Leaf(QPointF(28, 46), QPointF(34, 43), 2));
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawEllipse(QPointF(21.5, 53), 1.6, 2.6);
    });
}

QImage Halloween() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(40, 20, 70), QColor(90, 40, 120));
        // The moon and a bat.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 245, 190));
        p.drawEllipse(QPointF(40, 14), 8, 8);
        // The crescent is made by covering the moon with a smaller disc, shifted by 4 and -3, in
        // the first colour given to Plaque. If the sky's colour changes, this one must change too.
        p.setBrush(QColor(40, 20, 70));
        p.drawEllipse(QPointF(44, 11), 7, 7);
        p.setBrush(QColor(15, 10, 20));
        QPainterPath bat;
        bat.moveTo(14, 14);
        bat.quadTo(10, 9, 5, 11);
        bat.quadTo(8, 13, 7, 16);
        bat.quadTo(10, 14, 14, 17);
        bat.quadTo(18, 14, 21, 16);
        bat.quadTo(20, 13, 23, 11);
        bat.quadTo(18, 9, 14, 14);
        p.drawPath(bat);
        // The pumpkin with a glowing face.
        const QPointF c(27, 47);
        p.setPen(Outline(QColor(130, 50, 0), 0.8));
        p.setBrush(Glow(c - QPointF(4, 4), 22, QColor(255, 170, 50), QColor(220, 90, 10)));
        // The ribs are five overlapping ellipses, painted from the outside to the middle. The
        // middle one comes last and lies in front, and the outlines left visible form the grooves.
        // Together they reach from x 9 to 45.
        for (double dx : {-9.0, 9.0, -4.0, 4.0, 0.0})
            p.drawEllipse(QPointF(c.x() + dx, c.y()), 9, 14.5);
        p.setPen(Outline(QColor(60, 90, 20), 2.2));
        p.drawLine(QPointF(27, 33), QPointF(29, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 235, 80));
        QPainterPath face;
        // Both eyes and the mouth are closed figures in one path and do not overlap, so one fill
        // does for the three. The mouth follows a curve down to y 54.5 and comes back along a
        // jagged line that leaves the teeth.
        face.moveTo(17, 42);
        face.lineTo(23, 42);
        face.lineTo(20, 37);
        face.closeSubpath();
        face.moveTo(31, 42);
        face.lineTo(37, 42);
        face.lineTo(34, 37);
        face.closeSubpath();
        face.moveTo(16, 49);
        face.quadTo(27, 60, 38, 49);
        face.lineTo(34, 51);
        face.lineTo(32, 48.5);
        face.lineTo(29, 52);
        face.lineTo(25, 52);
        face.lineTo(22, 48.5);
        face.lineTo(20, 51);
        face.closeSubpath();
        p.drawPath(face);
    });
}

QImage Thanksgiving() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(255, 235, 200), QColor(225, 160, 90));
        // The turkey's fan of tail feathers.
        const QPointF c(27, 42);
        const QColor feathers[] = {QColor(190, 50, 30), QColor(230, 130, 30), QColor(240, 190, 50),
                                   QColor(150, 80, 30)};
        for (int i = 0; i < 9; ++i) {
            // The nine angles run from -170 to -10 degrees in steps of 20, and the fifth, -90,
            // points straight up. The fan thus fills the upper half. The feathers start together
            // at c, a spot the body covers afterwards.
            const double a = (-170 + i * 20) * Pi / 180;
            const QPointF tip(c.x() + 22 * std::cos(a), c.y() + 22 * std::sin(a));
            p.setPen(Outline(QColor(90, 40, 10), 0.5));
            p.setBrush(feathers[i % 4]);
            p.drawPath(Leaf(c, tip, 4.6));
        }
        // The body and the head.
        p.setPen(Outline(QColor(60, 30, 10), 0.7));
        p.setBrush(Glow(QPointF(25, 44), 12, QColor(170, 110, 60), QColor(100, 55, 25)));
        p.drawEllipse(QPointF(27, 48), 10, 11);
        p.setBrush(QColor(150, 100, 60));
        p.drawEllipse(QPointF(27, 34), 4.2, 5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(25.5, 32.5), 1.3, 1.3);
        p.drawEllipse(QPointF(28.5, 32.5), 1.3, 1.3);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawEllipse(QPointF(25.7, 32.7), 0.6, 0.6);
        p.drawEllipse(QPointF(28.3, 32.7), 0.6, 0.6);
        p.setBrush(QColor(250, 180, 40));
        QPainterPath beak;
        beak.moveTo(25.8, 35);
        beak.lineTo(28.2, 35);
        beak.lineTo(27, 37.5);
        beak.closeSubpath();
        p.drawPath(beak);
        p.setBrush(QColor(220, 30, 40));
        p.drawEllipse(QPointF(28.3, 38.8), 1.1, 2.2);
        // Feet.
        p.setPen(Outline(QColor(200, 130, 30), 1.0));
        for (double x : {23.0, 31.0}) {
            // The legs start at y 58, where the lower edge of the body is at these two x
            // positions.
            p.drawLine(QPointF(x, 58), QPointF(x, 63));
            p.drawLine(QPointF(x, 63), QPointF(x - 2, 65));
            p.drawLine(QPointF(x, 63), QPointF(x + 2, 65));
        }
    });
}

// Draws an egg around c, from c.y - ry to c.y + ry, and then its pattern: style 0 is a zigzag
// between two lines, another value gives dots. The curves reach only about 0.75 of rx, so an egg
// with rx 8 is about 12 wide. The control points sit further out below the middle, which puts the
// broad end at the bottom.
void Egg(QPainter& p, QPointF c, double rx, double ry, const QColor& shell, const QColor& pattern,
         int style) {
    QPainterPath egg;
    egg.moveTo(c.x(), c.y() - ry);
    egg.cubicTo(c.x() + rx * 0.9, c.y() - ry, c.x() + rx * 1.1, c.y() + ry * 0.4, c.x(),
                c.y() + ry);
    egg.cubicTo(c.x() - rx * 1.1, c.y() + ry * 0.4, c.x() - rx * 0.9, c.y() - ry, c.x(),
                c.y() - ry);
    p.setPen(Outline(shell.darker(170), 0.7));
    p.setBrush(Glow(c - QPointF(rx * 0.4, ry * 0.4), ry * 1.6, shell.lighter(150), shell));
    p.drawPath(egg);
    p.save();
    // The patterns are laid out over the full rx and run past the shell, so they are clipped to
    // it. The restore further down must lift the clip, or the next egg would be cut to this one's
    // shape.
    p.setClipPath(egg);
    p.setPen(Outline(pattern, 1.1));
    p.setBrush(Qt::NoBrush);
    if (style == 0) {
        // Zigzag band.
        QPainterPath z;
        z.moveTo(c.x() - rx, c.y());
        // Eight steps of rx / 4 cover the width of 2 rx. The points alternate between 1.8 above
        // and 1.8 below the middle, beginning above.
        for (int i = 0; i < 8; ++i)
            z.lineTo(c.x() - rx + (i + 1) * rx / 4, c.y() + (i % 2 ? 1.8 : -1.8));
        p.drawPath(z);
        p.drawLine(QPointF(c.x() - rx, c.y() - ry * 0.45), QPointF(c.x() + rx, c.y() - ry * 0.45));
        p.drawLine(QPointF(c.x() - rx, c.y() + ry * 0.45), QPointF(c.x() + rx, c.y() + ry * 0.45));
    } else {
        // Dots.
        p.setPen(Qt::NoPen);
        p.setBrush(pattern);
        // Three columns by five rows. In C++ the remainder of -1 is -1, so the row above the
        // middle moves to the left and the one below it to the right, while rows -2, 0 and 2 stay
        // in place.
        for (int i = -1; i <= 1; ++i)
            for (int j = -2; j <= 2; ++j)
                p.drawEllipse(
                    QPointF(c.x() + i * rx * 0.55 + (j % 2) * rx * 0.27, c.y() + j * ry * 0.38),
                    0.9, 0.9);
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QPointF(c.x() - rx * 0.4, c.y() - ry * 0.45), rx * 0.18, ry * 0.22);
}

QImage EasterPicture() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(255, 250, 215), QColor(245, 225, 160));
        // A willow twig with catkins.
        p.setPen(Outline(QColor(120, 70, 40), 0.8));
        QPainterPath twig;
        twig.moveTo(6, 40);
        twig.cubicTo(12, 26, 20, 14, 34, 7);
        p.setBrush(Qt::NoBrush);
        p.drawPath(twig);
        p.setPen(Outline(QColor(190, 190, 180), 0.4));
        p.setBrush(QColor(245, 245, 240));
        for (int i = 0; i < 5; ++i) {
            const double t = 0.15 + i * 0.18;
            // The catkins are placed by a formula of their own that roughly follows the twig, the
            // first at about (10.2, 35.1). It does not read the path, so a redrawn twig needs new
            // numbers here.
            const QPointF at(6 + t * 28, 40 - t * 33 + t * t * 4);
            p.drawEllipse(at + QPointF(1.8, 0.3), 1.8, 1.1);
        }
        // Grass with three eggs.
        p.setPen(Qt::NoPen);
        p.setBrush(Vertical(52, 69, QColor(120, 200, 80), QColor(60, 140, 40)));
        QPainterPath grass;
        grass.moveTo(1, 58);
        // Fourteen points, 4 apart, run from x 1 to 53 and alternate between y 57 and 53 to make
        // the blades. The grass is painted before the eggs, so they lie on it.
        for (int i = 0; i <= 13; ++i)
            grass.lineTo(1 + i * 4, i % 2 ? 53 : 57);
        grass.lineTo(53, 64);
        grass.quadTo(53, 69, 48, 69);
        grass.lineTo(6, 69);
        grass.quadTo(1, 69, 1, 64);
        grass.closeSubpath();
        p.drawPath(grass);
        Egg(p, QPointF(16, 50), 8, 11, QColor(210, 30, 30), QColor(255, 230, 120), 0);
        Egg(p, QPointF(37, 49), 8, 11, QColor(60, 110, 220), QColor(255, 255, 255), 1);
        // The yellow egg stands lower and is painted last, so it lies in front of the red and the
        // blue one.
        Egg(p, QPointF(27, 57), 7.5, 10, QColor(250, 200, 30), QColor(200, 60, 30), 0);
    });
}

// The Orthodox cross: a short top bar, the main bar and a slanted foot.
QImage OrthodoxCross() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(70, 110, 200), QColor(180, 210, 250));
        p.setPen(Qt::NoPen);
        // The halo keeps its colour and fades only in alpha, from 230 to 0. The ellipse has the
        // same centre and radius as the gradient, so it ends where nothing is left to see.
        p.setBrush(Glow(QPointF(27, 28), 26, QColor(255, 250, 210, 230), QColor(255, 250, 210, 0)));
        p.drawEllipse(QPointF(27, 28), 26, 26);
        Rays(p, QPointF(27, 28), 14, 24, 16, QColor(255, 245, 200, 150), 0.8);
        QPainterPath cross;
        // The post and the two bars are centred on x 27, the middle of the picture, as are the
        // halo and the rays.
        cross.addRect(QRectF(25, 6, 4, 58));
        cross.addRect(QRectF(21, 11, 12, 3.4));
        cross.addRect(QRectF(15, 20, 24, 4));
        QPainterPath foot;
        foot.moveTo(19, 47);
        foot.lineTo(35, 41);
        foot.lineTo(35, 44.5);
        foot.lineTo(19, 50.5);
        foot.closeSubpath();
        cross = cross.united(foot);
        p.setPen(Outline(QColor(140, 90, 10), 0.8));
        p.setBrush(Vertical(6, 64, QColor(255, 230, 120), QColor(210, 150, 30)));
        p.drawPath(cross);
    });
}

QImage CatholicCross() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(120, 70, 160), QColor(215, 185, 235));
        p.setPen(Qt::NoPen);
        p.setBrush(Glow(QPointF(27, 24), 20, QColor(255, 250, 220, 230), QColor(255, 250, 220, 0)));
        p.drawEllipse(QPointF(27, 24), 20, 20);
        p.setPen(Outline(QColor(255, 230, 140), 1.0));
        // The halo's brush is still set and would fill the ring a second time. The ring comes
        // before the cross, which therefore stands in front of it.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(27, 24), 11, 11);
        QPainterPath cross;
        cross.addRect(QRectF(24.5, 8, 5, 56));
        cross.addRect(QRectF(14, 19, 26, 5));
        p.setPen(Outline(QColor(70, 40, 15), 0.8));
        p.setBrush(Vertical(8, 64, QColor(200, 140, 80), QColor(130, 75, 35)));
        p.drawPath(cross.simplified());
        p.setPen(QPen(QColor(255, 255, 255, 70), 0.8));
        p.drawLine(QPointF(25.6, 9), QPointF(25.6, 62));
    });
}

QImage ChristmasPicture() {
    return Render(PictureW, PictureH, [](QPainter& p) {
        Plaque(p, QColor(120, 15, 30), QColor(190, 45, 50));
        // The star of Bethlehem with its long ray.
        const QPointF s(27, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(Glow(s, 12, QColor(255, 250, 200, 230), QColor(255, 220, 100, 0)));
        p.drawEllipse(s, 12, 12);
        QPainterPath star = Star(s, 8, 2.2, 4);
        // The two stars and the ray are united into one path, so the outline runs around the whole
        // figure and not through its middle.
        star = star.united(Star(s, 4.5, 1.6, 4, -45));
        QPainterPath ray;
        ray.moveTo(s.x() - 1.2, s.y() + 3);
        // The ray ends at y 33, slightly below the flame's tip at 31.5. The flame is painted later
        // and covers that end.
        ray.lineTo(s.x(), s.y() + 20);
        ray.lineTo(s.x() + 1.2, s.y() + 3);
        star = star.united(ray);
        p.setPen(Outline(QColor(200, 150, 20), 0.5));
        p.setBrush(QColor(255, 225, 90));
        p.drawPath(star);
        // The candle.
        p.setPen(Outline(QColor(170, 160, 140), 0.6));
        p.setBrush(Vertical(0, 0, QColor(255, 252, 240), QColor(255, 252, 240)));
        // The gradient runs sideways from x 20 to 34, a little beyond the candle's 22 to 32, with
        // the brightest spot at 25.6. The light left of the middle makes the candle look round.
        QLinearGradient wax(20, 0, 34, 0);
        wax.setColorAt(0, QColor(230, 225, 210));
        wax.setColorAt(0.4, QColor(255, 253, 245));
        wax.setColorAt(1, QColor(215, 205, 185));
        p.setBrush(wax);
        p.drawRoundedRect(QRectF(22, 40, 10, 20), 1, 1);
        p.setPen(Outline(Ink, 0.6));
        p.drawLine(QPointF(27, 40), QPointF(27, 38));
        // The flame's base at 38.5 sits over the upper end of the wick, which runs from 40 to 38.
        Flame(p, QPointF(27, 38.5), 7);
        // Holly at its foot.
        p.setPen(Outline(QColor(10, 70, 30), 0.5));
        p.setBrush(QColor(30, 130, 50));
        p.drawPath(Leaf(QPointF(24, 61), QPointF(9, 56), 3.2));
        p.drawPath(Leaf(QPointF(30, 61), QPointF(45, 56), 3.2));
        p.drawPath(Leaf(QPointF(27, 62), QPointF(20, 67), 2.6));
        p.drawPath(Leaf(QPointF(27, 62), QPointF(35, 67), 2.6));
        p.setPen(Outline(QColor(120, 0, 0), 0.4));
        p.setBrush(QColor(235, 30, 30));
        // The berries come last and cover the spot where the four leaves meet under the candle.
        for (QPointF b : {QPointF(25, 61.5), QPointF(28.5, 62.5), QPointF(27, 59.8)})
            p.drawEllipse(b, 1.6, 1.6);
    });
}

} // namespace

// The list of what gets written. The picture functions are local to this source, so one without a
// line here would not be saved at all. They share no state, and a new holiday needs just its
// function and a line with a name of its own.
void MakeHolidays() {
    Gen::SavePng(NewYear(), "R_NEWYEAR");
    // The function is turned into a temporary FlatFlag that lives until the end of the statement,
    // long enough for the reference WavingFlag passes on.
    Gen::SavePng(WavingFlag(Usa), "R_USAFLAG");
    Gen::SavePng(WavingFlag(Russia), "R_RUSFLAG");
    Gen::SavePng(WavingFlag(Spain), "R_ISPFLAG");
    Gen::SavePng(WavingFlag(France), "R_FRAFLAG");
    Gen::SavePng(WavingFlag(Germany), "R_DEUFLAG");
    Gen::SavePng(WavingFlag(UnitedKingdom), "R_ENGFLAG");
    Gen::SavePng(Knowledge(), "R_RUSZNAN");
    Gen::SavePng(Order(), "R_RUSORDN");
    Gen::SavePng(GeorgeRibbon(), "R_RUSGEOR");
    Gen::SavePng(Love(), "R_LOVE000");
    Gen::SavePng(WomensDay(), "R_8MARCH0");
    Gen::SavePng(Shamrock(), "R_USAPATR");
    Gen::SavePng(AprilFool(), "R_1April0");
    Gen::SavePng(MayDay(), "R_1May000");
    Gen::SavePng(Children(), "R_BABY000");
    Gen::SavePng(MusicDay(), "R_FRAMUS0");
    Gen::SavePng(Fireworks(), "R_USA4JUL");
    Gen::SavePng(Elvis(), "R_USAELVI");
    Gen::SavePng(Peace(), "R_WAR0000");
    Gen::SavePng(Programmer(), "R_ALLPROG");
    Gen::SavePng(OlderPersons(), "R_OLD0000");
    Gen::SavePng(Teacher(), "R_TEACHER");
    Gen::SavePng(Halloween(), "R_HALLO00");
    Gen::SavePng(Thanksgiving(), "R_USABLAG");
    Gen::SavePng(EasterPicture(), "R_PASHA00");
    Gen::SavePng(OrthodoxCross(), "R_PRAKRES");
    Gen::SavePng(CatholicCross(), "R_KATKRES");
    Gen::SavePng(ChristmasPicture(), "R_ROGDEST");
}

} // namespace CalArt
