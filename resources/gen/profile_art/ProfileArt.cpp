// The club profile's pictures, drawn here:
//   GAcFrame   PNG 240 x 290, a gilt frame whose open middle (20, 20) to
//              (220, 270) shows a 200 x 250 member photo drawn under it
//   GAcName1 .. GAcYouTube
//              PNG 32 x 32, the icons of the profile's fourteen rows: a
//              coloured tile with a white sign of the field
#include "GenCommon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <functional>

namespace {

// ---- The photo frame ----

QLinearGradient Gold(QPointF a, QPointF b) {
    QLinearGradient g(a, b);
    // The stops run from light through dark and back to a lighter tone, so both ends of the line
    // from a to b look lit.
    g.setColorAt(0, QColor(255, 238, 160));
    g.setColorAt(0.35, QColor(222, 170, 50));
    g.setColorAt(0.7, QColor(160, 104, 18));
    g.setColorAt(1, QColor(236, 196, 96));
    return g;
}

void Frame() {
    constexpr int W = 240, H = 290, M = 20;
    QImage img = Gen::Blank(W, H);
    QPainter p(&img);
    Gen::Smooth(p);
    QPainterPath ring;
    // The half-pixel inset lets the 1 pixel pen cover exactly the outermost pixels; on the image's
    // edge half the line would be cut off.
    ring.addRoundedRect(QRectF(0.5, 0.5, W - 1, H - 1), 14, 14);
    ring.addRect(QRectF(M, M, W - 2 * M, H - 2 * M));
    // A point in the inner rectangle lies inside both shapes, an even count, so it stays
    // unpainted. That leaves the opening of 240 - 40 = 200 by 290 - 40 = 250.
    ring.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(QColor(96, 56, 8), 1));
    p.setBrush(Gold(QPointF(0, 0), QPointF(W, H)));
    p.drawPath(ring);
    // A bevel: light on the outer top-left, dark on the inner top-left.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 250, 210, 190), 1.6));
    p.drawRoundedRect(QRectF(3, 3, W - 6, H - 6), 12, 12);
    p.setPen(QPen(QColor(110, 64, 8, 220), 1.6));
    p.drawRect(QRectF(M - 2.5, M - 2.5, W - 2 * M + 5, H - 2 * M + 5));
    p.setPen(QPen(QColor(70, 40, 4), 1));
    // Half a pixel outside the opening, the line covers 19 to 20 and takes nothing from the
    // photo's area.
    p.drawRect(QRectF(M - 0.5, M - 0.5, W - 2 * M + 1, H - 2 * M + 1));
    // A fine bead line round the middle of the moulding.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 244, 190, 200));
    // Beads start 16 in from the ends to leave room for the corner signs. Across the width they
    // run from 16 to 224, 27 in a row.
    for (int x = 16; x <= W - 16; x += 8) {
        p.drawEllipse(QPointF(x, 9.5), 1.3, 1.3);
        p.drawEllipse(QPointF(x, H - 9.5), 1.3, 1.3);
    }
    for (int y = 16; y <= H - 16; y += 8) {
        p.drawEllipse(QPointF(9.5, y), 1.3, 1.3);
        p.drawEllipse(QPointF(W - 9.5, y), 1.3, 1.3);
    }
    // A suit sign in each corner.
    const Gen::Suit suits[4] = {Gen::Suit::Heart, Gen::Suit::Spade, Gen::Suit::Diamond,
                                Gen::Suit::Club};
    // Clockwise from the top left, matched to suits by index.
    const QPointF corners[4] = {{10, 10}, {W - 10.0, 10}, {W - 10.0, H - 10.0}, {10, H - 10.0}};
    for (int i = 0; i < 4; ++i) {
        QTransform t;
        // Points are scaled first and then moved, though the calls read the other way round. A
        // path 100 units wide shrinks to 14, and the shift by 7 centres it on the corner: (50, 50)
        // lands on the corner point itself.
        t.translate(corners[i].x() - 7, corners[i].y() - 7);
        t.scale(0.14, 0.14);
        const bool red = suits[i] == Gen::Suit::Heart || suits[i] == Gen::Suit::Diamond;
        p.setPen(QPen(QColor(255, 240, 180), 0.8));
        p.setBrush(red ? QColor(180, 20, 30) : QColor(30, 24, 20));
        // The path is mapped instead of the painter, so the 0.8 pen keeps its width and is not
        // shrunk to 0.14 of it.
        p.drawPath(t.map(Gen::SuitPath(suits[i])));
    }
    p.end();
    Gen::SavePng(img, QStringLiteral("GAcFrame"));
}

// ---- The row icons ----

using Sign = std::function<void(QPainter&)>;

QFont SignFont(int pixels, bool italic = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixels, not points, so the sign's size in its tile does not depend on the screen's
    // resolution.
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setItalic(italic);
    return f;
}

void Letters(QPainter& p, const QString& text, int pixels, QPointF centre = {16, 16.5},
             bool italic = false) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The text is filled as a shape, so the brush colours it and the painter's own font plays no
    // part.
    p.drawPath(Gen::TextPath(text, SignFont(pixels, italic), centre, 26));
}

// Head and shoulders, with every measure a fraction of s. For s = 22 the shoulders reach 9.24 to
// either side of c. The head ends 0.06 s above c and the shoulders begin 0.02 s above it, which
// leaves a thin gap between them.
QPainterPath Bust(QPointF c, double s) {
    QPainterPath b;
    b.addEllipse(QPointF(c.x(), c.y() - s * 0.28), s * 0.2, s * 0.22);
    QPainterPath body;
    body.moveTo(c.x() - s * 0.42, c.y() + s * 0.48);
    body.cubicTo(c.x() - s * 0.4, c.y() + s * 0.05, c.x() - s * 0.2, c.y() - s * 0.02, c.x(),
                 c.y() - s * 0.02);
    // Mirrors the curve before it about c.x; change both together or the shoulders become
    // lopsided.
    body.cubicTo(c.x() + s * 0.2, c.y() - s * 0.02, c.x() + s * 0.4, c.y() + s * 0.05,
                 c.x() + s * 0.42, c.y() + s * 0.48);
    body.closeSubpath();
    return b.united(body);
}

// Paints the tile, then the gloss, then the sign, so the gloss never dulls the sign. The sign
// draws in the tile's 32 x 32 coordinates.
void Icon(const QString& name, QColor colour, const Sign& sign) {
    QImage img = Gen::Blank(32, 32);
    QPainter p(&img);
    Gen::Smooth(p);
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour.darker(135));
    p.setPen(QPen(colour.darker(200), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
    // A gloss over the upper half.
    QLinearGradient gloss(0, 1, 0, 16);
    gloss.setColorAt(0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 13), 5.5, 5.5);
    // The painter arrives here with no pen and the gloss as its brush, so each sign has to set the
    // pen and brush it needs.
    sign(p);
    p.end();
    Gen::SavePng(img, name);
}

// Icon calls the sign before it returns, so the lambdas may hold white by reference.
void Icons() {
    const QColor white(Qt::white);
    Icon(QStringLiteral("GAcName1"), QColor(60, 130, 70), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawPath(Bust(QPointF(16, 17), 22));
    });
    Icon(QStringLiteral("GAcName2"), QColor(40, 110, 110), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        // The rear figure goes first and is see-through; the solid one in front then covers it
        // where they overlap.
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawPath(Bust(QPointF(20.5, 15.5), 17));
        p.setBrush(white);
        p.drawPath(Bust(QPointF(12.5, 18.5), 19));
    });
    Icon(QStringLiteral("GAcAbout"), QColor(130, 90, 190), [&](QPainter& p) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(5, 6, 22, 16), 6, 6);
        QPainterPath tail;
        tail.moveTo(9, 20);
        tail.lineTo(8, 27);
        tail.lineTo(15, 21);
        tail.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // Bubble and tail overlap near y = 21. Joining them into one outline avoids the hole that
        // the odd-even rule would leave there if both were merely added to one path.
        p.drawPath(bubble.united(tail));
        // A darker shade of the tile's own colour; the dot and the bar together form an "i".
        p.setBrush(QColor(130, 90, 190).darker(130));
        p.drawEllipse(QPointF(16, 9.8), 1.6, 1.6);
        p.drawRoundedRect(QRectF(14.6, 12.5, 2.8, 7), 1, 1);
    });
    Icon(QStringLiteral("GAcTelephone"), QColor(40, 150, 60), [&](QPainter& p) {
        QPainterPath h;
        h.moveTo(8, 6);
        // The outer edge of the handset runs down to the lower right; the short lines and the
        // curve after them come back along its inner edge.
        h.cubicTo(5, 8, 5, 13, 9, 19);
        h.cubicTo(13, 25, 19, 28, 23, 26);
        h.lineTo(26, 22.5);
        h.lineTo(21.5, 18.5);
        h.lineTo(18.5, 21);
        h.cubicTo(15.5, 19.5, 13, 17, 11.5, 13.5);
        h.lineTo(14, 10.5);
        h.lineTo(10.5, 5.5);
        h.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawPath(h);
    });
    Icon(QStringLiteral("GAcEMail"), QColor(200, 70, 50), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRoundedRect(QRectF(5, 9, 22, 15), 2, 2);
        p.setPen(
            QPen(QColor(200, 70, 50).darker(120), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Without this drawPath would fill the open V as well as stroke it.
        p.setBrush(Qt::NoBrush);
        QPainterPath flap;
        flap.moveTo(6, 10.5);
        flap.lineTo(16, 18);
        flap.lineTo(26, 10.5);
        p.drawPath(flap);
    });
    Icon(QStringLiteral("GAcWebSite"), QColor(40, 100, 200), [&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(white, 1.8));
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.setPen(QPen(white, 1.3));
        p.drawEllipse(QPointF(16, 16), 4.5, 10);
        p.drawLine(QPointF(16, 6), QPointF(16, 26));
        p.drawLine(QPointF(6, 16), QPointF(26, 16));
        // The circle's half width 5 above or below its centre is the root of 100 - 25, about 8.66,
        // so lines from 7.8 to 24.2 end just inside its outline.
        p.drawLine(QPointF(7.8, 11), QPointF(24.2, 11));
        p.drawLine(QPointF(7.8, 21), QPointF(24.2, 21));
    });
    Icon(QStringLiteral("GAcSkype"), QColor(30, 160, 225), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        // A faint disc behind the letter, mostly letting the tile show through.
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(QPointF(16, 16), 11, 11);
        Letters(p, QStringLiteral("S"), 20);
    });
    Icon(QStringLiteral("GAcOK"), QColor(240, 130, 20),
         [&](QPainter& p) { Letters(p, QStringLiteral("OK"), 14); });
    Icon(QStringLiteral("GAcVK"), QColor(60, 110, 170),
         [&](QPainter& p) { Letters(p, QStringLiteral("VK"), 14); });
    Icon(QStringLiteral("GAcTelegram"), QColor(40, 160, 220), [&](QPainter& p) {
        // A paper plane.
        QPainterPath plane;
        plane.moveTo(5, 15.5);
        plane.lineTo(26, 7);
        plane.lineTo(22, 25);
        plane.lineTo(15.5, 20);
        plane.lineTo(12.5, 25);
        plane.lineTo(12, 18.5);
        plane.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawPath(plane);
        // The fold is drawn over the white plane in a darker tile colour, starting from the notch
        // at (12, 18.5).
        p.setPen(QPen(QColor(40, 160, 220).darker(130), 1));
        p.drawLine(QPointF(12, 18.5), QPointF(24, 9.5));
    });
    Icon(QStringLiteral("GAcFaceBook"), QColor(50, 80, 150), [&](QPainter& p) {
        // One pixel right of and below the default centre of Letters.
        Letters(p, QStringLiteral("f"), 24, {17, 17.5});
    });
    Icon(QStringLiteral("GAcTwitter"), QColor(60, 170, 235), [&](QPainter& p) {
        // A small bird.
        QPainterPath bird;
        bird.moveTo(5, 21);
        bird.cubicTo(11, 24, 20, 23, 24, 14);
        bird.lineTo(27, 10.5);
        bird.lineTo(23.5, 11);
        bird.cubicTo(21, 7, 15.5, 8.5, 16, 13.5);
        bird.cubicTo(12, 13.5, 9, 11.5, 7, 9);
        bird.cubicTo(6, 12, 7.5, 14.5, 9.5, 15.5);
        bird.cubicTo(8.5, 15.5, 7.5, 15.2, 7, 15);
        bird.cubicTo(7.5, 17.5, 9, 18.5, 11, 19.2);
        // Ends on the starting point (5, 21), so closing the outline adds no extra edge. Keep the
        // two equal when the shape is changed.
        bird.cubicTo(9, 20.5, 7, 21, 5, 21);
        bird.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawPath(bird);
    });
    Icon(QStringLiteral("GAcInstagramm"), QColor(200, 60, 140), [&](QPainter& p) {
        // A camera.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(white, 2.2));
        p.drawRoundedRect(QRectF(7, 7, 18, 18), 5.5, 5.5);
        p.drawEllipse(QPointF(16, 16), 4.3, 4.3);
        // Body and lens are outlines only; the small dot is filled, so pen and brush change
        // places.
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawEllipse(QPointF(21.3, 10.7), 1.4, 1.4);
    });
    Icon(QStringLiteral("GAcYouTube"), QColor(210, 30, 30), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRoundedRect(QRectF(5, 9, 22, 15), 5, 5);
        QPainterPath play;
        play.moveTo(13.5, 12.5);
        play.lineTo(20.5, 16.5);
        play.lineTo(13.5, 20.5);
        play.closeSubpath();
        // The tile's base colour makes the triangle look cut out of the white plate. Its middle, y
        // = 16.5, is also the plate's.
        p.setBrush(QColor(210, 30, 30));
        p.drawPath(play);
    });
}

// The two steps share no state; each picture has its own image and painter, so their order does
// not matter.
void Make() {
    Frame();
    Icons();
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
