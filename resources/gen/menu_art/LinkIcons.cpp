// The link icons at the menu's edges, 48 x 48 round badges in the manner of
// "Account48" (a silver rim round a glossy coloured disc with a white sign):
// "AdvGiftR" (red, a gift: more games), "AdvGiftG" (green, a gift: support),
// "Android" (a phone: the mobile version), "GooglePlay" (a shopping bag with
// a play sign: the store), "Earth48" (the globe: world top ten), "Stats"
// (a bar chart), "Windows" (a monitor: the desktop version), "ImHp" (a
// question mark: help and the product page) and "ImTR" (a cup: the online
// tournament). Also the wait bar "AdvBar3" (350 x 80) and the medal glyphs
// "GMEDAL01".."GMEDAL03" (32 x 32 bitmaps, magenta transparent).
#include "MenuKit.h"

#include <cmath>
#include <functional>

namespace Menu {
namespace {

// The badge canvas is 48 square, and the rim and disc share the centre C. With RimR 22.5 the rim
// runs from y 1 to y 46, which leaves 2 px under it and 1 px above. The spare pixel below goes to
// the drop shadow, so a larger RimR or a lower C would push the rim itself off the canvas.
constexpr int S = 48;
const QPointF C(24, 23.5);
constexpr double RimR = 22.5, DiscR = 19;

using Sign = std::function<void(QPainter&)>;

// The badge: shadow, silver rim, disc, the sign (with a soft shadow of its
// own) and the gloss.
QImage Badge(const QColor& light, const QColor& dark, const Sign& sign) {
    // Layers are painted from back to front, so the order of the blocks matters: each one covers
    // part of the one before. The sign callback draws in the same 48 x 48 coordinates as the
    // badge.
    QImage img = Blank(S, S);
    QPainter p(&img);
    Smooth(p);
    // The shadow's radius is 24, and it keeps its full strength out to 0.8 of that, about 19 px,
    // before fading to nothing at the edge. The rim drawn next hides the solid part, so what
    // remains visible is the soft fringe, shifted down and to the right.
    QRadialGradient shadow(C + QPointF(0.8, 1.6), RimR + 1.5);
    shadow.setColorAt(0.8, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(C + QPointF(0.8, 1.6), RimR + 1.5, RimR + 1.5);
    p.setPen(QPen(QColor(60, 64, 74), 1));
    p.setBrush(SilverDown(C.y() - RimR, C.y() + RimR));
    p.drawEllipse(C, RimR, RimR);
    p.setPen(QPen(QColor(80, 84, 96), 1));
    // The gradient's centre sits 10 px up and left of C, so the far side of the disc is 10 + 19 =
    // 29 px from it. The gradient radius of 30.4 lets the colour come close to `dark` there
    // without turning flat before the edge.
    QRadialGradient disc(C - QPointF(6, 8), DiscR * 1.6);
    disc.setColorAt(0, light);
    disc.setColorAt(1, dark);
    p.setBrush(disc);
    p.drawEllipse(C, DiscR, DiscR);
    // The sign gets a transparent layer of its own because ShadowOf turns whatever is opaque into
    // shadow. Drawn straight onto the badge, the sign could not be told apart from the disc.
    QImage mark = Blank(S, S);
    {
        // This inner scope ends the painter before `mark` is read below. A sign may leave pen and
        // brush in any state, as this painter is used for nothing else.
        QPainter m(&mark);
        Smooth(m);
        QPainterPath clip;
        // The clip stops half a pixel inside the disc, so a sign that fills it, as Globe does,
        // leaves the disc's outline visible.
        clip.addEllipse(C, DiscR - 0.5, DiscR - 0.5);
        m.setClipPath(clip);
        sign(m);
    }
    // The shadow goes down before the mark, so the sign stays crisp on top and the shadow shows
    // just where it sticks out to the lower right.
    p.drawImage(QPointF(0.6, 1.2), ShadowOf(mark, QColor(0, 0, 0, 120), 2));
    p.drawImage(0, 0, mark);
    // Gloss over the upper half of the disc.
    p.save();
    // The gloss ellipse reaches from about y 3.6 to y 26.4, while the disc starts at y 4.5.
    // Without this clip the highlight would spill onto the silver rim.
    QPainterPath clip;
    clip.addEllipse(C, DiscR, DiscR);
    p.setClipPath(clip);
    QLinearGradient gloss(0, C.y() - DiscR, 0, C.y());
    gloss.setColorAt(0, QColor(255, 255, 255, 120));
    gloss.setColorAt(1, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QPointF(C.x(), C.y() - DiscR * 0.45), DiscR * 0.86, DiscR * 0.6);
    p.restore();
    p.end();
    return img;
}

const QColor White(255, 255, 255);

void Gift(QPainter& p, const QColor& ribbon) {
    // Everything is laid out symmetrically about x = 24, the badge's centre. The lid is 1.5 px
    // wider than the body on both sides, and the upright ribbon spans both, from y 19 to y 37.
    const QRectF body(14, 24, 20, 13), lid(12.5, 19, 23, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawRoundedRect(body, 1.5, 1.5);
    p.drawRoundedRect(lid, 1.5, 1.5);
    p.setBrush(ribbon);
    p.drawRect(QRectF(22, 19, 4, 18));
    p.drawRect(QRectF(12.5, 21, 23, 1.6));
    // The bow.
    p.setPen(QPen(ribbon, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Both loops begin and end at the knot (24, 19), on the lid's top edge. The right loop mirrors
    // the left about x = 24: control points 18 and 13 become 30 and 35. Move a point on one side
    // and its partner must move too.
    QPainterPath bow;
    bow.moveTo(24, 19);
    bow.cubicTo(18, 9, 13, 14, 17, 17.5);
    bow.lineTo(24, 19);
    bow.cubicTo(30, 9, 35, 14, 31, 17.5);
    bow.lineTo(24, 19);
    p.drawPath(bow);
}

void Phone(QPainter& p) {
    const QRectF body(16, 9.5, 16, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawRoundedRect(body, 3, 3);
    const QRectF screen(17.8, 13, 12.4, 19.5);
    p.setBrush(QColor(40, 120, 40));
    p.drawRect(screen);
    p.setBrush(White);
    p.drawEllipse(QPointF(24, 35), 1.2, 1.2);
    // A little robot face on the screen.
    const QColor robot(170, 240, 90);
    p.setBrush(robot);
    QPainterPath head;
    head.moveTo(19.6, 23.5);
    // The arc starts at 180 degrees, the left end, and the negative sweep takes it clockwise over
    // the top. Its box is centred on y 23.5, the same height as the moveTo, so no stray line joins
    // the two and closing the path gives a flat-bottomed dome.
    head.arcTo(QRectF(19.6, 18, 8.8, 11), 180, -180);
    head.closeSubpath();
    p.drawPath(head);
    p.drawRoundedRect(QRectF(19.6, 24.3, 8.8, 6), 1, 1);
    p.setPen(QPen(robot, 0.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(21.4, 18.6), QPointF(20.4, 16.6));
    p.drawLine(QPointF(26.6, 18.6), QPointF(27.6, 16.6));
    p.setPen(Qt::NoPen);
    // The eyes repeat the screen's green, so they look like holes in the head. Change the screen
    // colour and this one must follow.
    p.setBrush(QColor(40, 120, 40));
    p.drawEllipse(QPointF(22.2, 21.4), 0.8, 0.8);
    p.drawEllipse(QPointF(25.8, 21.4), 0.8, 0.8);
}

// The `disc` colour paints the play sign, which makes it look cut out of the white bag. The caller
// picks a shade close to the badge's own gradient.
void Bag(QPainter& p, const QColor& disc) {
    QPainterPath bag;
    bag.moveTo(14, 18);
    bag.lineTo(34, 18);
    bag.lineTo(35.5, 36);
    bag.quadTo(35.5, 37.5, 34, 37.5);
    bag.lineTo(14, 37.5);
    bag.quadTo(12.5, 37.5, 12.5, 36);
    bag.closeSubpath();
    p.setPen(QPen(White, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // QPainter arcs count in sixteenths of a degree, so 180 * 16 is the upper half of the ellipse.
    // The handle ends at y 17.5, and its round caps run into the bag, which starts at y 18 and is
    // painted afterwards.
    p.drawArc(QRectF(18.5, 11, 11, 13), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawPath(bag);
    QPainterPath play;
    play.moveTo(21, 22.5);
    play.lineTo(30, 28);
    play.lineTo(21, 33.5);
    play.closeSubpath();
    p.setBrush(disc);
    // A pen in the fill colour with round joins softens the triangle's corners.
    p.setPen(QPen(disc, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(play);
}

// The globe fills the disc: ocean, land, a grid and a light from the top.
void Globe(QPainter& p) {
    // The sea covers the badge's disc up to the clip. Badges passes the same first and last
    // colours as `light` and `dark`, so the thin ring left outside the clip blends in.
    QRadialGradient sea(C - QPointF(6, 7), DiscR * 1.5);
    sea.setColorAt(0, QColor(120, 200, 255));
    sea.setColorAt(0.6, QColor(20, 100, 200));
    sea.setColorAt(1, QColor(6, 36, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(C, DiscR, DiscR);
    QPainterPath land;
    // The Americas on the left, Europe and Africa on the right, roughly.
    land.addEllipse(QRectF(9, 11, 10, 8));
    land.addEllipse(QRectF(13, 16, 7, 7));
    land.addEllipse(QRectF(15, 25, 7, 11));
    land.addEllipse(QRectF(27, 10, 9, 7));
    land.addEllipse(QRectF(27, 18, 10, 10));
    land.addEllipse(QRectF(30, 26, 6, 9));
    land.addEllipse(QRectF(35, 12, 6, 7));
    QLinearGradient green(0, 8, 0, 40);
    green.setColorAt(0, QColor(150, 220, 90));
    green.setColorAt(1, QColor(40, 130, 40));
    p.setBrush(green);
    p.drawPath(land.simplified());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.7));
    for (double k : {-0.5, 0.0, 0.5}) {
        const double y = C.y() + k * DiscR * 1.1;
        // Half the chord of the disc at this height, so that a parallel ends on the outline. For k
        // = 0.5 the line lies 10.45 px from the centre and half is sqrt(361 - 109.2), about 15.9.
        // The max keeps the root real if a larger k puts the line outside the disc.
        const double half = std::sqrt(std::max(0.0, DiscR * DiscR - (y - C.y()) * (y - C.y())));
        p.drawLine(QPointF(C.x() - half, y), QPointF(C.x() + half, y));
    }
    // Meridians are ellipses of full height and reduced width, 6.65 and 14.25 px to either side.
    // The straight line after the loop is the one in the middle.
    for (double k : {0.35, 0.75})
        p.drawEllipse(C, DiscR * k, DiscR);
    p.drawLine(QPointF(C.x(), C.y() - DiscR), QPointF(C.x(), C.y() + DiscR));
}

void Chart(QPainter& p) {
    p.setPen(Qt::NoPen);
    const double heights[4] = {8, 13, 10, 18};
    // The bars stand on y = 35 and grow upwards, so a height of 18 puts the top at y 17. A step of
    // 6.2 less a width of 4.6 leaves gaps of 1.6. The gradient starts at the bar's own top, so
    // short and tall bars shade alike.
    for (int i = 0; i < 4; ++i) {
        QLinearGradient g(0, 35 - heights[i], 0, 35);
        g.setColorAt(0, White);
        g.setColorAt(1, QColor(220, 240, 255));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(12.5 + i * 6.2, 35 - heights[i], 4.6, heights[i]), 0.8, 0.8);
    }
    p.setBrush(White);
    p.drawRect(QRectF(11, 35.5, 26, 1.6));
    // A rising line with an arrow head.
    p.setPen(QPen(QColor(255, 220, 60), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath line;
    line.moveTo(12, 25);
    line.lineTo(19, 20);
    line.lineTo(25, 23);
    // The line stops inside the arrow head, short of its tip at (36, 10), so its round cap does
    // not blunt the point.
    line.lineTo(34, 12.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    QPainterPath head;
    head.moveTo(36, 10);
    head.lineTo(35.2, 15.6);
    head.lineTo(30.6, 12.2);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 60));
    p.drawPath(head);
}

void Monitor(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawRoundedRect(QRectF(11.5, 12, 25, 18), 2, 2);
    p.drawRect(QRectF(22, 30, 4, 4));
    p.drawRoundedRect(QRectF(17, 33.5, 14, 2.6), 1.2, 1.2);
    // The screen with four panes.
    const QColor panes[4] = {QColor(60, 150, 255), QColor(90, 190, 255), QColor(40, 120, 230),
                             QColor(70, 170, 250)};
    // The remainder picks the column and the quotient the row: i = 3 gives x 24.2 and y 21.2.
    // Panes are 9.6 x 6.4 on a step of 10.2 x 7, so 0.6 px of the white case shows between them as
    // the window bars.
    for (int i = 0; i < 4; ++i)
        p.setBrush(panes[i]), p.drawRect(QRectF(14 + (i % 2) * 10.2, 14.2 + (i / 2) * 7, 9.6, 6.4));
}

void Question(QPainter& p) {
    // The 30 px size is an upper limit, since FittedText shrinks the outline to 20 x 26 when it is
    // larger but does not enlarge it.
    const QFont f = NamedFont(QStringLiteral("DejaVu Sans"), 30, true);
    p.setPen(Qt::NoPen);
    p.setBrush(White);
    p.drawPath(FittedText(QStringLiteral("?"), f, C + QPointF(0.5, 0.5), 20, 26));
}

void Cup(QPainter& p) {
    QPainterPath cup;
    cup.moveTo(15, 11);
    cup.lineTo(33, 11);
    cup.cubicTo(33, 21, 29, 26, 24, 27);
    cup.cubicTo(19, 26, 15, 21, 15, 11);
    cup.closeSubpath();
    p.setPen(QPen(QColor(255, 236, 150), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Arcs run counterclockwise from three o'clock. Starting at 90 degrees draws the left half for
    // the left handle, and starting at 270 draws the right half for the other.
    p.drawArc(QRectF(10, 12.5, 8, 9), 90 * 16, 180 * 16);
    p.drawArc(QRectF(30, 12.5, 8, 9), 270 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    // The gradient spans the cup's mouth, x 15 to 33. Stem and foot reuse the brush, and since it
    // is fixed to the canvas their shine lines up with that of the bowl.
    QLinearGradient gold = GoldAcross(15, 33);
    p.setBrush(gold);
    p.drawPath(cup);
    p.drawRect(QRectF(22.5, 26.5, 3, 5));
    p.drawRoundedRect(QRectF(17.5, 31, 13, 5.5), 1, 1);
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawEllipse(QRectF(18, 12.5, 4, 8));
    // A star on the cup.
    p.setBrush(QColor(150, 96, 10));
    p.drawPath(Star(QPointF(24, 18), 3.6, 0));
}

void Save(const QImage& img, const char* name) {
    Gen::SavePng(img, QString::fromLatin1(name));
}

void Badges() {
    // The lambdas may capture these local colours by reference because Badge calls the sign before
    // it returns and does not keep it.
    const QColor yellow(255, 222, 70);
    Save(Badge(QColor(255, 110, 100), QColor(150, 8, 16), [&](QPainter& p) { Gift(p, yellow); }),
         "AdvGiftR");
    Save(Badge(QColor(120, 230, 110), QColor(14, 110, 30), [&](QPainter& p) { Gift(p, yellow); }),
         "AdvGiftG");
    Save(Badge(QColor(170, 236, 110), QColor(40, 120, 20), [](QPainter& p) { Phone(p); }),
         "Android");
    const QColor store(0, 150, 136);
    Save(Badge(QColor(90, 220, 200), QColor(0, 100, 92), [&](QPainter& p) { Bag(p, store); }),
         "GooglePlay");
    Save(Badge(QColor(120, 200, 255), QColor(6, 36, 100), [](QPainter& p) { Globe(p); }),
         "Earth48");
    Save(Badge(QColor(110, 210, 230), QColor(10, 90, 130), [](QPainter& p) { Chart(p); }), "Stats");
    Save(Badge(QColor(120, 170, 255), QColor(14, 50, 150), [](QPainter& p) { Monitor(p); }),
         "Windows");
    Save(Badge(QColor(255, 190, 90), QColor(190, 80, 0), [](QPainter& p) { Question(p); }), "ImHp");
    Save(Badge(QColor(190, 120, 255), QColor(70, 16, 130), [](QPainter& p) { Cup(p); }), "ImTR");
}

// The bar behind "Please, wait...": a light plaque in a gold frame, so the
// red words stand out.
void WaitBar() {
    constexpr int W = 350, H = 80;
    QImage img = Blank(W, H);
    QPainter p(&img);
    Smooth(p);
    // The frame is built by shrinking one rectangle: the outer edge lies 1.5 px in, the cream
    // field 6 px further, and the dashed line another 4. The corner radii fall along with it, 16,
    // 11 and 8, which keeps the curves roughly parallel.
    const QRectF outer(1.5, 1.5, W - 3, H - 3);
    p.setPen(QPen(GoldEdge, 1.2));
    p.setBrush(GoldDown(0, H));
    p.drawRoundedRect(outer, 16, 16);
    const QRectF inner = outer.adjusted(6, 6, -6, -6);
    QLinearGradient cream(0, inner.top(), 0, inner.bottom());
    cream.setColorAt(0, QColor(255, 252, 236));
    cream.setColorAt(0.55, QColor(250, 238, 200));
    cream.setColorAt(1, QColor(236, 216, 168));
    p.setPen(QPen(GoldDark, 1));
    p.setBrush(cream);
    p.drawRoundedRect(inner, 11, 11);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(190, 140, 50, 160), 1, Qt::DashLine));
    p.drawRoundedRect(inner.adjusted(4, 4, -4, -4), 8, 8);
    // Suit signs in the four corners, small and quiet.
    const Suit suits[4] = {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club};
    // Entries pair with `suits` by index, clockwise order not applying: top left, top right,
    // bottom left, bottom right.
    const QPointF at[4] = {{22, 20}, {W - 22.0, 20}, {22, H - 20.0}, {W - 22.0, H - 20.0}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        QColor c = SuitColour(suits[i]);
        c.setAlpha(150);
        p.setBrush(c);
        p.drawPath(SuitAt(suits[i], at[i], 11));
    }
    // Gloss.
    QLinearGradient gloss(0, inner.top(), 0, inner.top() + inner.height() / 2);
    gloss.setColorAt(0, QColor(255, 255, 255, 130));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    // The field runs from y 7.5 to y 72.5, and this shape ends at y 40, exactly where the gradient
    // reaches zero alpha. The gloss therefore has no visible lower edge.
    p.drawRoundedRect(inner.adjusted(3, 1, -3, -inner.height() / 2), 10, 10);
    p.end();
    Gen::SavePng(img, QStringLiteral("AdvBar3"));
}

// A medal glyph: a disc with its place number hanging from a ribbon.
void Medal(int place) {
    // The place must be 1, 2 or 3. Bands and edge would fall back to the third-place colours for
    // other values, but the metal gets its bronze stops for exactly 3. The ribbon is drawn first
    // so that the disc, whose top is at y 11.5, covers its lower ends.
    constexpr int M = 32;
    QImage img = Blank(M, M);
    QPainter p(&img);
    Smooth(p);
    // Ribbon: two crossed bands.
    const QColor band1 = place == 1   ? QColor(200, 20, 30)
                         : place == 2 ? QColor(30, 60, 170)
                                      : QColor(30, 130, 60);
    for (int side = -1; side <= 1; side += 2) {
        // For side -1 the band runs from x 7..13 at the top to x 13..19 at the bottom, and for +1
        // from x 19..25 to the same place, so the two meet under the disc. The second band is
        // darker to set them apart.
        QPainterPath r;
        r.moveTo(16 + side * 9, 1);
        r.lineTo(16 + side * 3, 1);
        r.lineTo(16 - side * 3, 15);
        r.lineTo(16 + side * 3, 15);
        r.closeSubpath();
        p.setPen(QPen(QColor(20, 10, 10), 1));
        p.setBrush(side < 0 ? band1 : band1.darker(140));
        p.drawPath(r);
    }
    const QPointF c(16, 21);
    QLinearGradient metal = place == 1   ? GoldDown(11, 31)
                            : place == 2 ? SilverDown(11, 31)
                                         : QLinearGradient(0, 11, 0, 31);
    if (place == 3) {
        metal.setColorAt(0, QColor(255, 210, 160));
        metal.setColorAt(0.5, QColor(196, 116, 54));
        metal.setColorAt(1, QColor(110, 56, 20));
    }
    const QColor edge = place == 1   ? GoldEdge
                        : place == 2 ? QColor(70, 74, 86)
                                     : QColor(80, 36, 10);
    p.setPen(QPen(edge, 1.2));
    p.setBrush(metal);
    p.drawEllipse(c, 9.5, 9.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 140), 0.8));
    p.drawEllipse(c, 7, 7);
    const QFont f = NamedFont(QStringLiteral("DejaVu Sans"), 14, true);
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawPath(FittedText(QString::number(place), f, c + QPointF(0.3, 0.4), 10, 12));
    p.end();
    // The bitmap has no alpha, so magenta marks the clear pixels. GlyphBitmap insists on a clear
    // bottom-left pixel, which holds here because the disc stays well away from that corner. The
    // number is padded to two digits, so place 1 gives GMEDAL01.bmp.
    Gen::SaveBytes(GlyphBitmap(img, QColor(255, 0, 255)),
                   QStringLiteral("GMEDAL%1.bmp").arg(place, 2, 10, QLatin1Char('0')));
}

} // namespace

// The three steps share no state and write separate pictures, so their order is free.
void MakeLinkIcons() {
    Badges();
    WaitBar();
    for (int place = 1; place <= 3; ++place)
        Medal(place);
}

} // namespace Menu
