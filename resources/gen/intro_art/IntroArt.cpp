// The title screen's pictures and the stock's plaque, drawn in code:
// - "Logo" (64 x 64): two fanned aces on a navy disc with a gold rim, and
//   the same as the program's 48 x 48 icon picture "GIcon48";
// - "ImageList1_0".."ImageList1_3" (60 x 70): the runners, green gift boxes
//   tied with a gold ribbon, bearing a heart, a diamond, a spade and a club;
//   a clear margin all round, so the trail they leave on silver stays clean;
// - "GKolodaSmall" (58 x 25) and "GKolodaSmallB" (116 x 50): the ivory
//   plaque under the number of cards left in the stock;
// - "GIFBackGr" (760 x 500): the felt under the table while a game is
//   recorded as GIF, in a few flat colours that a GIF palette keeps exactly.
#include "GenCommon.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

namespace {

using Gen::Suit;
using Gen::SuitPath;

QColor SuitColour(Suit s) {
    return s == Suit::Heart || s == Suit::Diamond ? QColor(206, 18, 30) : QColor(22, 22, 28);
}

// A suit symbol centred on `centre`, `size` pixels high.
void DrawSuit(QPainter& p, Suit s, QPointF centre, double size, const QColor& colour) {
    const double k = size / 100.0;
    QTransform t;
    t.translate(centre.x() - 50 * k, centre.y() - 50 * k);
    t.scale(k, k);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(t.map(SuitPath(s)));
}

using Gen::Blank;

QLinearGradient GoldAcross(double x1, double x2) {
    QLinearGradient g(x1, 0, x2, 0);
    g.setColorAt(0.0, QColor(150, 104, 18));
    g.setColorAt(0.35, QColor(252, 214, 92));
    g.setColorAt(0.55, QColor(255, 240, 170));
    g.setColorAt(1.0, QColor(170, 120, 26));
    return g;
}

QLinearGradient GoldDown(double y1, double y2) {
    QLinearGradient g(0, y1, 0, y2);
    g.setColorAt(0.0, QColor(255, 236, 150));
    g.setColorAt(0.5, QColor(236, 182, 52));
    g.setColorAt(1.0, QColor(156, 108, 20));
    return g;
}

// ---- The runners ----

QImage GiftBox(Suit suit) {
    QImage img = Blank(60, 70);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(10, 62, 24);

    // Soft shadow under the box.
    QRadialGradient shadow(QPointF(30, 66.5), 26, QPointF(30, 66.5));
    shadow.setColorAt(0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QRectF(4, 63.5, 52, 5));

    // The box: lit from the upper left.
    QLinearGradient body(6, 0, 54, 0);
    body.setColorAt(0.0, QColor(70, 178, 84));
    body.setColorAt(0.45, QColor(36, 146, 58));
    body.setColorAt(1.0, QColor(18, 100, 38));
    p.setPen(QPen(outline, 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(6.5, 27.5, 47, 38), 2, 2);
    // A darker band under the lid.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 46));
    p.drawRect(QRectF(7, 28, 46, 3));

    // The lid, a little wider than the box.
    QLinearGradient lid(0, 18, 0, 29);
    lid.setColorAt(0.0, QColor(110, 206, 120));
    lid.setColorAt(0.4, QColor(52, 166, 72));
    lid.setColorAt(1.0, QColor(24, 112, 44));
    p.setPen(QPen(outline, 1));
    p.setBrush(lid);
    p.drawRoundedRect(QRectF(3.5, 18.5, 53, 10.5), 2, 2);

    // The ribbon, down the middle of lid and box.
    p.setPen(QPen(QColor(120, 82, 10), 0.8));
    p.setBrush(GoldAcross(25.5, 34.5));
    p.drawRect(QRectF(25.5, 18.5, 9, 47));

    // The bow: two loops and two short tails from a knot on the lid.
    p.setBrush(GoldDown(3, 19));
    p.setPen(QPen(QColor(120, 82, 10), 0.9));
    QPainterPath left;
    left.moveTo(30, 17);
    left.cubicTo(22, 3, 6, 3, 10, 13);
    left.cubicTo(12, 18, 22, 19, 30, 17);
    p.drawPath(left);
    QPainterPath right;
    right.moveTo(30, 17);
    right.cubicTo(38, 3, 54, 3, 50, 13);
    right.cubicTo(48, 18, 38, 19, 30, 17);
    p.drawPath(right);
    // Inner shade of the loops.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 92, 10, 110));
    p.drawEllipse(QRectF(14, 9, 10, 5));
    p.drawEllipse(QRectF(36, 9, 10, 5));
    p.setPen(QPen(QColor(120, 82, 10), 0.9));
    p.setBrush(GoldAcross(25, 35));
    p.drawRoundedRect(QRectF(26, 12.5, 8, 7), 2.5, 2.5);

    // The medallion with the suit, over the ribbon.
    const QPointF c(30, 46.5);
    QRadialGradient ivory(c + QPointF(-3, -3), 13);
    ivory.setColorAt(0, QColor(255, 255, 252));
    ivory.setColorAt(1, QColor(230, 222, 200));
    p.setPen(QPen(QColor(150, 104, 18), 1.6));
    p.setBrush(ivory);
    p.drawEllipse(c, 11.5, 11.5);
    p.setPen(QPen(QColor(255, 230, 140), 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 9.8, 9.8);
    DrawSuit(p, suit, c + QPointF(0, 0.4), 14, SuitColour(suit));

    // A glint on the lid.
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 21), QPointF(20, 21));
    p.end();

    // Keep the outermost ring of pixels clear: the runner moves one pixel a
    // frame, and what it leaves behind is its edge.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (x == 0 || y == 0 || x == img.width() - 1 || y == img.height() - 1)
                img.setPixel(x, y, 0);
    return img;
}

// ---- The logo ----

void DrawLogoCard(QPainter& p, double angle, Suit suit) {
    p.save();
    p.translate(32, 44);
    p.rotate(angle);
    const QRectF card(-11, -33, 22, 31);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(card.translated(1.2, 1.2), 3, 3);
    QLinearGradient face(card.topLeft(), card.bottomRight());
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(226, 226, 232));
    p.setPen(QPen(QColor(90, 90, 110), 0.9));
    p.setBrush(face);
    p.drawRoundedRect(card, 3, 3);
    DrawSuit(p, suit, card.center(), 13, SuitColour(suit));
    // Corner pips.
    DrawSuit(p, suit, card.topLeft() + QPointF(4, 4.5), 4.5, SuitColour(suit));
    DrawSuit(p, suit, card.bottomRight() - QPointF(4, 4.5), 4.5, SuitColour(suit));
    p.restore();
}

QImage Logo() {
    QImage img = Blank(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(32, 32);
    // Gold rim.
    QLinearGradient rim(0, 2, 0, 62);
    rim.setColorAt(0, QColor(255, 236, 150));
    rim.setColorAt(0.5, QColor(214, 160, 40));
    rim.setColorAt(1, QColor(130, 88, 14));
    p.setPen(QPen(QColor(96, 64, 8), 1));
    p.setBrush(rim);
    p.drawEllipse(c, 30.5, 30.5);
    // Navy disc.
    QRadialGradient disc(QPointF(26, 22), 34);
    disc.setColorAt(0, QColor(70, 100, 200));
    disc.setColorAt(0.6, QColor(24, 40, 120));
    disc.setColorAt(1, QColor(10, 16, 60));
    p.setPen(QPen(QColor(120, 84, 12), 0.8));
    p.setBrush(disc);
    p.drawEllipse(c, 26.5, 26.5);

    DrawLogoCard(p, -17, Suit::Heart);
    DrawLogoCard(p, 17, Suit::Spade);

    // A gold "Z" under the cards.
    QPainterPath z;
    z.moveTo(24.5, 46);
    z.lineTo(39.5, 46);
    z.lineTo(39.5, 48.5);
    z.lineTo(29.2, 56.5);
    z.lineTo(39.8, 56.5);
    z.lineTo(39.8, 59);
    z.lineTo(24.2, 59);
    z.lineTo(24.2, 56.5);
    z.lineTo(34.5, 48.5);
    z.lineTo(24.5, 48.5);
    z.closeSubpath();
    p.setPen(QPen(QColor(90, 60, 6), 0.7));
    p.setBrush(GoldDown(46, 59));
    p.drawPath(z);
    // A glint on the rim.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 6, 52, 52), 100 * 16, 50 * 16);
    return img;
}

// ---- The stock plaque ----

QImage Plaque(int scale) {
    QImage img = Blank(58 * scale, 25 * scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QRectF r(0.6, 0.6, 56.8, 23.8);
    QLinearGradient fill(0, 0, 0, 25);
    fill.setColorAt(0, QColor(255, 252, 236));
    fill.setColorAt(0.5, QColor(246, 236, 204));
    fill.setColorAt(1, QColor(222, 204, 160));
    p.setPen(QPen(QColor(150, 108, 24), 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(r, 6, 6);
    p.setPen(QPen(QColor(236, 196, 96), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1.8, 1.8, -1.8, -1.8), 4.5, 4.5);
    // A pip at each end, clear of the number in the middle.
    DrawSuit(p, Suit::Heart, QPointF(8.5, 12.8), 8.5, SuitColour(Suit::Heart));
    DrawSuit(p, Suit::Spade, QPointF(49.5, 12.5), 9, SuitColour(Suit::Spade));
    return img;
}

// ---- The recording's felt ----

QImage GifFelt() {
    constexpr int W = 760, H = 500;
    const QRgb base = qRgb(18, 108, 50), line = qRgb(26, 122, 60), edge = qRgb(10, 82, 36),
               rim = qRgb(180, 140, 50);
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < W; ++x) {
            // A fine diamond lattice, one pixel wide, every 24 pixels.
            const bool lattice = (x + y) % 24 == 0 || (x - y + 24 * 40) % 24 == 0;
            row[x] = lattice ? line : base;
        }
    }
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(edge));
    p.drawRect(0, 0, W, 6);
    p.drawRect(0, H - 6, W, 6);
    p.drawRect(0, 0, 6, H);
    p.drawRect(W - 6, 0, 6, H);
    p.setBrush(QColor(rim));
    p.drawRect(6, 6, W - 12, 1);
    p.drawRect(6, H - 7, W - 12, 1);
    p.drawRect(6, 6, 1, H - 12);
    p.drawRect(W - 7, 6, 1, H - 12);
    return img;
}

void Make() {
    const QImage logo = Logo();
    Gen::SavePng(logo, QStringLiteral("Logo"));
    Gen::SavePng(logo.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                 QStringLiteral("GIcon48"));
    const Suit suits[4] = {Suit::Heart, Suit::Diamond, Suit::Spade, Suit::Club};
    for (int i = 0; i < 4; ++i)
        Gen::SavePng(GiftBox(suits[i]), QStringLiteral("ImageList1_%1").arg(i));
    Gen::SavePng(Plaque(1), QStringLiteral("GKolodaSmall"));
    Gen::SavePng(Plaque(2), QStringLiteral("GKolodaSmallB"));
    Gen::SavePng(GifFelt(), QStringLiteral("GIFBackGr"));
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
