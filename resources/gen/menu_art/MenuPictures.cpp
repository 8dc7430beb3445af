// The menu's two animations and its candelabra:
// - "GifMenu1" (160 x 200, 14 frames): the four aces fan out and close again;
// - "GifMenu2" (160 x 200, 14 frames): a card spins and shows the jester;
//   frame 0 of each is the resting picture, frame 7 the still one;
// - "ImageSvLeft", "ImageSvRight" (100 x 200): a three-armed brass
//   candelabrum with unlit candles, their wicks at (26, 43), (51, 29) and
//   (76, 43), lit from the menu's side;
// - "ImageList2" (120 x 30): six flame frames of 20 x 30 side by side, the
//   flame standing on (10, 28) of its frame, so a frame drawn at the wick's
//   spot lights the candle.
#include "MenuKit.h"

#include <cmath>

namespace Menu {
namespace {

// Fan also uses the literal 7 as half of AnimFrames, and frame 7 is the still picture, so a new
// frame count has to change both places together.
constexpr int AnimW = 160, AnimH = 200, AnimFrames = 14;
// The animations' panel lies inside the gold lines of the menu frames
// ("PngMenu1", "PngMenu2") drawn under them.
const QRectF Panel(11, 11, AnimW - 22, AnimH - 22);

// Leaves the painter without a pen and with the velvet gradient as its brush, so whatever is drawn
// next must set its own. The gradient is centred at (80, 80), 20 above the panel's middle, and its
// radius of 133.5 comes from the panel height of 178.
void Velvet(QPainter& p, const QColor& centre, const QColor& edge) {
    QRadialGradient g(Panel.center() - QPointF(0, 20), Panel.height() * 0.75);
    g.setColorAt(0, centre);
    g.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(Panel, 8, 8);
    // A faint damask of little diamonds.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(Panel, 8, 8);
    // The lattice overshoots the panel on purpose and the clip trims it. Row 13 has its centres at
    // y = 11 + 6 + 182 = 199, below the panel's bottom edge at 189, and the last column of an odd
    // row lies at x = 155, past the right edge at 149.
    p.setClipPath(clip);
    p.setBrush(QColor(255, 255, 255, 12));
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 8; ++col) {
            // Odd rows move by 9, half of the 18 px column step, which sets the diamonds in a
            // brick pattern.
            const QPointF c(Panel.left() + 9 + col * 18 + (row % 2) * 9,
                            Panel.top() + 6 + row * 14);
            QPainterPath d;
            d.moveTo(c + QPointF(0, -4));
            d.lineTo(c + QPointF(3, 0));
            d.lineTo(c + QPointF(0, 4));
            d.lineTo(c + QPointF(-3, 0));
            d.closeSubpath();
            p.drawPath(d);
        }
    p.restore();
}

// A card face of `w` x `h` centred at the origin: an ace of the suit.
void AceFace(QPainter& p, double w, double h, Suit s) {
    // The origin is the card's centre, so the caller places and tilts the card with the painter's
    // transform, and a half turn about the origin carries one corner index exactly onto the
    // opposite corner.
    const QRectF r(-w / 2, -h / 2, w, h);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    QLinearGradient paper(0, r.top(), 0, r.bottom());
    paper.setColorAt(0, QColor(255, 255, 252));
    paper.setColorAt(1, QColor(236, 232, 220));
    p.setBrush(paper);
    p.drawRoundedRect(r, 5, 5);
    const QColor ink = SuitColour(s);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(SuitAt(s, QPointF(0, 2), h * 0.42));
    // Corner index: A over a small sign, and the same turned round.
    QFont f = NamedFont(QStringLiteral("DejaVu Serif"), h * 0.17, true);
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        p.rotate(turn * 180);
        QPainterPath a;
        a.addText(0, 0, f, QStringLiteral("A"));
        const QRectF ab = a.boundingRect();
        // The letter is placed by its outline, not by its baseline: its middle goes 7 px in from
        // the left edge and its top 4 px below the upper edge. On the 48 x 68 card these are x =
        // -17 and y = -30. The shift depends on the glyph's shape, so it is undone before the suit
        // sign below it is drawn.
        p.translate(r.left() + 7 - ab.center().x(), r.top() + 4 - ab.top());
        p.drawPath(a);
        p.restore();
        p.save();
        p.rotate(turn * 180);
        p.drawPath(SuitAt(s, QPointF(r.left() + 7, r.top() + 4 + h * 0.23), h * 0.11));
        p.restore();
    }
}

// A card back of `w` x `h` centred at the origin: red with a gold lattice.
void CardBack(QPainter& p, double w, double h) {
    // Works in coordinates centred on the card, like the two faces, so Spin can swap one for the
    // other under the same transform.
    const QRectF r(-w / 2, -h / 2, w, h);
    p.setPen(QPen(QColor(60, 10, 10), 1));
    p.setBrush(QColor(250, 246, 236));
    p.drawRoundedRect(r, 5, 5);
    const QRectF in = r.adjusted(4, 4, -4, -4);
    QLinearGradient red(0, in.top(), 0, in.bottom());
    red.setColorAt(0, QColor(200, 24, 36));
    red.setColorAt(1, QColor(120, 4, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawRoundedRect(in, 3, 3);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(in, 3, 3);
    p.setClipPath(clip);
    p.setPen(QPen(QColor(255, 214, 110, 150), 1));
    // The lines run at 45 degrees. One that starts at d on the top edge ends at d - h further
    // down, so d has to go h beyond the width before the lower right corner is covered. The lines
    // are longer than the red field and the clip cuts them off.
    for (double d = -h; d < h + w; d += 7) {
        p.drawLine(QPointF(in.left() + d, in.top()), QPointF(in.left() + d - h, in.top() + h));
        p.drawLine(QPointF(in.left() + d - h, in.top()), QPointF(in.left() + d, in.top() + h));
    }
    p.restore();
    // A gold medallion with a Z in the middle.
    p.setPen(QPen(GoldEdge, 1));
    p.setBrush(GoldDown(-w * 0.26, w * 0.26));
    // The medallion is drawn after the clip is lifted and covers the crossing lines in the middle.
    // Its radius is 0.26 of the width, 23.9 on a card 92 wide, and the letter is fitted into a box
    // of 27.6.
    p.drawEllipse(QPointF(0, 0), w * 0.26, w * 0.26);
    QFont f = NamedFont(QStringLiteral("DejaVu Serif"), w * 0.34, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 4, 16));
    p.drawPath(FittedText(QStringLiteral("Z"), f, QPointF(0, 0.5), w * 0.3, w * 0.3));
}

// The jester's card: the title's jester drawn small on an ivory face.
void JesterFace(QPainter& p, double w, double h) {
    const QRectF r(-w / 2, -h / 2, w, h);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    QLinearGradient paper(0, r.top(), 0, r.bottom());
    paper.setColorAt(0, QColor(255, 254, 246));
    paper.setColorAt(1, QColor(238, 228, 204));
    p.setBrush(paper);
    p.drawRoundedRect(r, 5, 5);
    p.setPen(QPen(QBrush(GoldDown(r.top(), r.bottom())), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 3, 3);
    p.save();
    QPainterPath clip;
    // The scaled jester is wider than the inner frame, so this clip trims its sides and leaves the
    // gold line whole.
    clip.addRoundedRect(r.adjusted(5, 5, -5, -5), 3, 3);
    p.setClipPath(clip);
    // The jester occupies about (200..400, 0..160) of the title.
    const double k = (w - 6) / 190.0;
    // The scale is set before the shift, so a point of the title is first moved by (-300, -84) and
    // then shrunk, which puts (300, 84) at the card's centre. With w = 92 the factor is 86 / 190 =
    // 0.453, so the jester's 200..400 becomes about -45..45 and its 0..160 becomes about -38..34.
    p.scale(k, k);
    p.translate(-300, -84);
    DrawJester(p);
    p.restore();
    // Four suit signs in the corners.
    const Suit suits[4] = {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club};
    // The corners pair with the suits by index. They are in card coordinates again, because the
    // restore above has dropped both the jester's scale and its clip.
    const QPointF corners[4] = {{r.left() + 10, r.top() + 10},
                                {r.right() - 10, r.top() + 10},
                                {r.left() + 10, r.bottom() - 10},
                                {r.right() - 10, r.bottom() - 10}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(SuitColour(suits[i]));
        p.drawPath(SuitAt(suits[i], corners[i], 9));
    }
}

// Each frame is painted from the back forwards: velvet, then the four cards from left to right so
// that each overlaps the one before, then the glints. The frames are collected first because the
// palette has to be cut over all of them at once.
void Fan() {
    std::vector<QImage> frames;
    const Suit order[4] = {Suit::Spade, Suit::Heart, Suit::Club, Suit::Diamond};
    for (int k = 0; k < AnimFrames; ++k) {
        // The opening rises over frames 0 to 7 and falls over 8 to 13. Frame 8 gives Ease(6/7)
        // like frame 6, and frame 13 gives Ease(1/7) like frame 1, so the step from the last frame
        // back to frame 0 is as small as the others.
        const double open = k <= 7 ? Ease(k / 7.0) : Ease((AnimFrames - k) / 7.0);
        QImage img = Blank(AnimW, AnimH);
        QPainter p(&img);
        Smooth(p);
        Velvet(p, QColor(86, 26, 110), QColor(22, 4, 36));
        const QPointF pivot(80, 162);
        constexpr double cw = 48, ch = 68;
        QPainterPath inside;
        inside.addRoundedRect(Panel, 8, 8);
        for (int i = 0; i < 4; ++i) {
            // The factors -1.5, -0.5, 0.5 and 1.5 spread the cards evenly about the upright: fully
            // open they stand at -24, -8, 8 and 24 degrees. Closed, the angles are all 0 and the
            // last suit lies on top.
            const double angle = (i - 1.5) * 16 * open;
            p.save();
            // The clip has to be set before the card's transform, since its path is in picture
            // coordinates and would otherwise turn along with the card.
            p.setClipPath(inside);
            p.translate(pivot);
            p.rotate(angle);
            // This shift is the last one set, so it acts on the card first and the turn then
            // swings the card round the pivot. The card's centre lies 34 + 20 = 54 above the pivot
            // when closed and 70 when open, so the cards also slide outwards as they spread.
            p.translate(0, -ch / 2 - 20 - 16 * open);
            // A soft shadow on the card below.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 70));
            p.drawRoundedRect(QRectF(-cw / 2 + 2.5, -ch / 2 + 3, cw, ch), 5, 5);
            AceFace(p, cw, ch, order[i]);
            p.restore();
        }
        // Glints when the fan is open.
        const double glow = std::max(0.0, open - 0.6) / 0.4;
        // The glow stays 0 until the fan is 0.6 open and reaches 1 at full opening. It drives size
        // and opacity together: at 0.8 open it is 0.5, which makes this glint 3.5 in radius at
        // half strength.
        DrawSparkle(p, QPointF(30, 40), 7 * glow, glow);
        DrawSparkle(p, QPointF(132, 52), 9 * glow, glow);
        DrawSparkle(p, QPointF(118, 24), 5 * glow, glow * 0.8);
        // The painter is ended before the image goes into the list, so no painter is active on
        // pixels that the copy shares.
        p.end();
        frames.push_back(img);
    }
    Gen::SaveGif(GifPalette(frames), std::vector<int>(AnimFrames, 8), QStringLiteral("GifMenu1"));
}

// The cosine of the turning angle does two jobs: its size is the card's visible width and its sign
// chooses the side. Frame 0 gives 1, the full back, and frame 7 gives -1, the full jester. The
// jester is seen in frames 4 to 10.
void Spin() {
    std::vector<QImage> frames;
    for (int k = 0; k < AnimFrames; ++k) {
        const double angle = k * 2 * Pi / AnimFrames;
        const double sx = std::cos(angle);
        QImage img = Blank(AnimW, AnimH);
        QPainter p(&img);
        Smooth(p);
        Velvet(p, QColor(26, 40, 120), QColor(4, 8, 40));
        constexpr double cw = 92, ch = 132;
        const QPointF centre(80, 96);
        // The shadow on the floor narrows as the card turns edge on.
        QRadialGradient floor(QPointF(80, 176), 50);
        floor.setColorAt(0, QColor(0, 0, 0, 130));
        floor.setColorAt(1, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(floor);
        // The half width runs from 48 for a card seen flat to about 17 in frames 3 and 4, where
        // the cosine is about 0.22 in size.
        p.drawEllipse(QPointF(80, 176), 8 + 40 * std::abs(sx), 6);
        p.save();
        p.translate(centre);
        // The absolute value keeps the jester from being mirrored when the cosine is negative. The
        // lower limit guards against a scale of 0, which has no inverse; a count of 16 frames, for
        // example, would turn the card exactly edge on in frame 4.
        p.scale(std::max(0.04, std::abs(sx)), 1);
        if (sx >= 0)
            CardBack(p, cw, ch);
        else
            JesterFace(p, cw, ch);
        p.restore();
        // Light sweeps over the turning card.
        const double face = std::max(0.0, -sx);
        // The value is 0 while the back is showing and grows with the jester's visible width, so
        // these glints peak in frame 7.
        DrawSparkle(p, QPointF(34, 38), 8 * face, face);
        DrawSparkle(p, QPointF(130, 150), 7 * face, face * 0.9);
        DrawSparkle(p, QPointF(128, 30), 5 * face, face * 0.7);
        p.end();
        frames.push_back(img);
    }
    Gen::SaveGif(GifPalette(frames), std::vector<int>(AnimFrames, 8), QStringLiteral("GifMenu2"));
}

// ---- Candelabra ----

constexpr double WickX[3] = {26, 51, 76};
// The index runs left, middle, right. To light the left wick at (26, 43), a flame frame goes with
// its corner at (16, 15), since the flame's foot is at (10, 28) in its frame.
constexpr double WickY[3] = {43, 29, 43};

// The highlight sits at 0.68 or 0.32 of the span, and plain gold follows it by 0.16, capped
// because a gradient stop has to lie within 0..1. For the left arm, spanning 18 to 34 with the
// light from the right, the brightest spot is at x = 28.9.
QLinearGradient Brass(double x1, double x2, bool lightFromRight) {
    QLinearGradient g(x1, 0, x2, 0);
    const double hi = lightFromRight ? 0.68 : 0.32;
    g.setColorAt(0, QColor(110, 70, 12));
    g.setColorAt(hi, GoldLight);
    g.setColorAt(std::min(1.0, hi + 0.16), Gold);
    g.setColorAt(1, QColor(98, 62, 10));
    return g;
}

// The top must be above the bottom, as the difference is the candle's height. The wick starts
// inside the rim and rises 2.5 above the top, so the candle takes up a little more room than its
// body.
void Candle(QPainter& p, double x, double top, double bottom, double w, bool fromRight) {
    const QRectF body(x - w / 2, top, w, bottom - top);
    QLinearGradient wax(body.left(), 0, body.right(), 0);
    wax.setColorAt(0, QColor(214, 200, 170));
    wax.setColorAt(fromRight ? 0.7 : 0.3, QColor(255, 252, 238));
    wax.setColorAt(1, QColor(200, 184, 150));
    p.setPen(QPen(QColor(150, 130, 96), 0.8));
    p.setBrush(wax);
    p.drawRoundedRect(body, 1.5, 1.5);
    // The melted rim and a drip or two.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 232));
    p.drawEllipse(QPointF(x, top + 1), w / 2, 1.6);
    QPainterPath drip;
    // The drip leaves the rim near the left edge, runs 9 px down and comes back up to the rim, so
    // the fill has no visible upper end. A slim ellipse serves as the shorter drip on the right.
    drip.moveTo(x - w / 2 + 1.5, top + 1);
    drip.quadTo(x - w / 2 + 1, top + 9, x - w / 2 + 2.4, top + 10);
    drip.quadTo(x - w / 2 + 3.6, top + 9, x - w / 2 + 3.6, top + 1);
    p.setBrush(QColor(250, 244, 222));
    p.drawPath(drip);
    p.drawEllipse(QPointF(x + w / 2 - 2.2, top + 5), 1.1, 3.4);
    // The wick.
    p.setPen(QPen(QColor(40, 30, 24), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x, top + 1), QPointF(x + 0.4, top - 2.5));
}

// The given y is the rim, and the cup hangs 10 px below it. The bright ellipse at the rim is drawn
// last and hides the square foot of the candle, so a cup has to be drawn after its candle.
void Cup(QPainter& p, double x, double y, double w, bool fromRight) {
    QPainterPath cup;
    cup.moveTo(x - w / 2, y);
    cup.quadTo(x - w / 2 + 2, y + 5, x - 3, y + 7);
    cup.lineTo(x - 2.5, y + 10);
    cup.lineTo(x + 2.5, y + 10);
    cup.lineTo(x + 3, y + 7);
    cup.quadTo(x + w / 2 - 2, y + 5, x + w / 2, y);
    cup.closeSubpath();
    p.setPen(QPen(GoldEdge, 0.9));
    p.setBrush(Brass(x - w / 2, x + w / 2, fromRight));
    p.drawPath(cup);
    p.setBrush(QColor(255, 240, 180));
    p.setPen(QPen(GoldEdge, 0.6));
    p.drawEllipse(QPointF(x, y), w / 2, 1.6);
}

void Knop(QPainter& p, double x, double y, double rx, double ry, bool fromRight) {
    // The bright centre moves by 0.35 of the half width towards the light and 0.4 of the half
    // height upwards. The radius of 1.3 half widths lets the far side reach the dark brass.
    QRadialGradient g(QPointF(x + (fromRight ? 1 : -1) * rx * 0.35, y - ry * 0.4), rx * 1.3);
    g.setColorAt(0, QColor(255, 248, 210));
    g.setColorAt(0.45, Gold);
    g.setColorAt(1, QColor(100, 62, 8));
    p.setPen(QPen(GoldEdge, 0.8));
    p.setBrush(g);
    p.drawEllipse(QPointF(x, y), rx, ry);
}

// Both candelabra share the same outline and the flag changes the shading alone, so one set of
// wick positions holds for the two pictures. Parts are painted from the back forwards, and the
// knops and cups cover the joints of what lies under them.
void Candelabrum(bool fromRight, const QString& name) {
    QImage img = Blank(100, 200);
    QPainter p(&img);
    Smooth(p);
    const double stem = WickX[1];
    // The arms: S-curves from the stem out to the side cups.
    for (int side = 0; side < 2; ++side) {
        // Multiplying the offsets by dir mirrors one arm into the other. The side wicks are both
        // 25 px from the stem at x = 51, so the arms come out symmetrical.
        const double cx = WickX[side == 0 ? 0 : 2], dir = side == 0 ? -1 : 1;
        QPainterPath arm;
        arm.moveTo(stem, 120);
        arm.cubicTo(stem + dir * 10, 132, cx + dir * 2, 128, cx, 112);
        arm.lineTo(cx, 96);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(GoldEdge, 6.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(arm);
        p.setPen(QPen(QBrush(Brass(cx - 8, cx + 8, fromRight)), 4.6, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(arm);
        p.setPen(QPen(QColor(255, 246, 200, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(arm.translated(fromRight ? 0.9 : -0.9, -0.9));
        // A curl under the arm.
        QPainterPath curl;
        curl.moveTo(cx, 104);
        curl.cubicTo(cx - dir * 10, 108, cx - dir * 12, 96, cx - dir * 6, 95);
        p.setPen(QPen(GoldEdge, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(curl);
        p.setPen(QPen(Gold, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(curl);
        // This knop covers y = 91..97 and so hides the rounded end of the arm at y = 96.
        Knop(p, cx, 94, 4, 3, fromRight);
    }
    // The stem, the foot and the knops.
    QPainterPath column;
    column.moveTo(stem - 3, 78);
    column.lineTo(stem + 3, 78);
    column.lineTo(stem + 3.5, 168);
    column.lineTo(stem - 3.5, 168);
    column.closeSubpath();
    p.setPen(QPen(GoldEdge, 0.9));
    p.setBrush(Brass(stem - 4, stem + 4, fromRight));
    p.drawPath(column);
    QPainterPath foot;
    // The foot starts 2 px above the column's lower end, and the knop at y = 166 is drawn later to
    // cover that joint.
    foot.moveTo(stem - 5, 166);
    foot.cubicTo(stem - 6, 180, stem - 24, 186, stem - 26, 193);
    foot.lineTo(stem - 26, 197);
    foot.lineTo(stem + 26, 197);
    foot.lineTo(stem + 26, 193);
    foot.cubicTo(stem + 24, 186, stem + 6, 180, stem + 5, 166);
    foot.closeSubpath();
    p.setBrush(Brass(stem - 26, stem + 26, fromRight));
    p.drawPath(foot);
    p.setPen(QPen(QColor(255, 244, 190, 160), 1));
    p.drawLine(QPointF(stem - 24, 193.5), QPointF(stem + 24, 193.5));
    Knop(p, stem, 88, 6, 4.5, fromRight);
    // This knop hides the spot at (51, 120) where the two arms leave the stem.
    Knop(p, stem, 120, 8, 6, fromRight);
    Knop(p, stem, 145, 5, 4, fromRight);
    Knop(p, stem, 166, 9, 3.6, fromRight);
    // Candles and their cups.
    for (int i = 0; i < 3; ++i) {
        // The middle cup is 14 px higher, just as its wick is, so the three candles have the same
        // length: 30 to 72 in the middle and 44 to 86 at the sides.
        const double bottom = i == 1 ? 72 : 86;
        // The top lies 1 px below the wick's listed height. For the left candle the wick then runs
        // from y = 45 to 41.5, and the listed 43 falls on it, where the flame will stand.
        Candle(p, WickX[i], WickY[i] + 1, bottom, i == 1 ? 10 : 9, fromRight);
        Cup(p, WickX[i], bottom, i == 1 ? 22 : 19, fromRight);
    }
    p.end();
    Gen::SavePng(img, name);
}

void Flames() {
    QImage strip = Blank(120, 30);
    QPainter p(&strip);
    Smooth(p);
    // The three tables are read by frame number and must keep six entries each. The tallest flame,
    // 23, puts its tip at y = 5, which leaves room in the 30 px frame.
    const double heights[6] = {19, 22, 18, 23, 20, 17};
    const double sway[6] = {0, 1.6, -1.2, 2.0, -1.8, 0.6};
    const double widths[6] = {4.2, 3.8, 4.4, 3.6, 4.0, 4.4};
    for (int f = 0; f < 6; ++f) {
        const QPointF base(f * 20 + 10, 28);
        const double h = heights[f], w = widths[f];
        const QPointF tip = base + QPointF(sway[f], -h);
        // The halo.
        QRadialGradient halo(base + QPointF(sway[f] * 0.4, -h * 0.42), 10);
        // The halo is clear again 10 px from its middle, half the frame's width, which keeps its
        // light to about its own frame.
        halo.setColorAt(0, QColor(255, 200, 80, 110));
        halo.setColorAt(1, QColor(255, 140, 20, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(base + QPointF(sway[f] * 0.4, -h * 0.42), 10, 13);
        // Builds a closed drop from the tip down to the foot and back. Scaling also shrinks the
        // sway and lifts the foot a little, so the inner drop stays inside the outer one. For
        // frame 1 at scale 0.55 the foot rises 0.54 px and the tip stands 12.6 px above the base.
        auto tear = [&](double scale) {
            const double ww = w * scale, hh = h * scale;
            const QPointF b = base + QPointF(0, -1.2 * (1 - scale));
            const QPointF t = b + QPointF(sway[f] * scale, -hh);
            QPainterPath d;
            d.moveTo(t);
            d.cubicTo(t + QPointF(ww * 0.4, hh * 0.35), b + QPointF(ww * 1.1, -hh * 0.2),
                      b + QPointF(0, 0));
            d.cubicTo(b + QPointF(-ww * 1.1, -hh * 0.2), t + QPointF(-ww * 0.4, hh * 0.35), t);
            return d;
        };
        QLinearGradient outer(tip, base);
        outer.setColorAt(0, QColor(255, 120, 20, 40));
        outer.setColorAt(0.35, QColor(255, 150, 30, 230));
        outer.setColorAt(1, QColor(255, 210, 80, 255));
        p.setBrush(outer);
        p.drawPath(tear(1.0));
        QLinearGradient inner(tip, base);
        // The gradient spans the whole flame, not the small inner drop. The drop's tip therefore
        // falls close to the half-way stop and is nearly opaque already.
        inner.setColorAt(0, QColor(255, 240, 160, 120));
        inner.setColorAt(0.5, QColor(255, 250, 220, 255));
        inner.setColorAt(1, QColor(255, 255, 245, 255));
        p.setBrush(inner);
        p.drawPath(tear(0.55));
        // The blue root by the wick.
        QRadialGradient blue(base + QPointF(0, -1.5), 3);
        blue.setColorAt(0, QColor(90, 120, 255, 200));
        blue.setColorAt(1, QColor(90, 120, 255, 0));
        p.setBrush(blue);
        p.drawEllipse(base + QPointF(0, -1.5), 3, 2.4);
    }
    p.end();
    Gen::SavePng(strip, QStringLiteral("ImageList2"));
}

} // namespace

// Each call paints on pictures of its own and hands nothing to the next, so they can be reordered
// or run singly while working on one picture.
void MakeMenuPictures() {
    Fan();
    Spin();
    // The left candelabrum takes its light from the menu on its right.
    Candelabrum(true, QStringLiteral("ImageSvLeft"));
    Candelabrum(false, QStringLiteral("ImageSvRight"));
    Flames();
}

} // namespace Menu
