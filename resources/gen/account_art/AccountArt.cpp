// The account window's pictures, drawn here:
//   BGAccount           JPEG 770 x 680, the background of the grey looks
//   RamkaAc             PNG 64 x 64, a gilt frame round the state star
//   StarR0/StarY0/StarG0 GIF 48 x 48, a turning, glowing star in the colour
//                       of the user state (red, yellow, green)
#include "GenCommon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

namespace {

// Paints the pictures with QPainter and hands each finished image, or list of frames, to a Gen
// save call under its own name. Make runs the painters one after another; they share nothing but
// Pi, so their order is free. The star painter builds its outline anew for each frame, so that
// turn and pulse both follow from the frame number.
constexpr double Pi = 3.14159265358979323846;

void Background() {
    QImage img(770, 680, QImage::Format_RGB32);
    QPainter p(&img);
    Gen::Smooth(p);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, QColor(214, 218, 228));
    g.setColorAt(1, QColor(188, 194, 208));
    p.fillRect(img.rect(), g);
    // A faint lattice of suit signs.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    const Gen::Suit suits[4] = {Gen::Suit::Heart, Gen::Suit::Spade, Gen::Suit::Diamond,
                                Gen::Suit::Club};
    // k runs on across rows and is not reset. A row holds 14 signs whichever margin it starts
    // from, and 14 % 4 is 2, so each row begins two suits after the one above: heart, diamond,
    // heart again.
    int k = 0;
    for (int y = 10; y < img.height(); y += 56)
        for (int x = (y / 56) % 2 ? 38 : 10; x < img.width(); x += 56) {
            QTransform t;
            t.translate(x, y);
            t.scale(0.2, 0.2);
            p.drawPath(t.map(Gen::SuitPath(suits[k++ % 4])));
        }
    p.end();
    Gen::SaveJpeg(img, QStringLiteral("BGAccount"), 90);
}

void Frame() {
    QImage img = Gen::Blank(64, 64);
    QPainter p(&img);
    Gen::Smooth(p);
    QLinearGradient gold(0, 0, 64, 64);
    gold.setColorAt(0, QColor(255, 236, 150));
    gold.setColorAt(0.5, QColor(214, 160, 40));
    gold.setColorAt(1, QColor(140, 90, 20));
    QPainterPath ring;
    ring.addRoundedRect(QRectF(1, 1, 62, 62), 10, 10);
    ring.addRoundedRect(QRectF(7, 7, 50, 50), 6, 6);
    // A point between the two outlines counts once and is painted; one inside both counts twice
    // and stays empty, which leaves the middle open for the star.
    ring.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(QColor(90, 50, 10), 1));
    p.setBrush(gold);
    p.drawPath(ring);
    p.end();
    Gen::SavePng(img, QStringLiteral("RamkaAc"));
}

QPainterPath StarPath(double cx, double cy, double outer, double inner, double turn) {
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = turn - Pi / 2 + i * Pi / 5;
        const QPointF pt(cx + r * std::cos(a), cy + r * std::sin(a));
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    return s;
}

void Star(const QString& name, QColor colour) {
    constexpr int Frames = 12;
    std::vector<QImage> frames;
    for (int f = 0; f < Frames; ++f) {
        QImage img = Gen::Blank(48, 48);
        QPainter p(&img);
        Gen::Smooth(p);
        const double pulse = 0.5 + 0.5 * std::sin(f * 2 * Pi / Frames);
        QRadialGradient glow(QPointF(24, 24), 23);
        QColor halo = colour;
        halo.setAlpha(int(90 + 80 * pulse));
        glow.setColorAt(0, halo);
        glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(24, 24), 23, 23);
        QRadialGradient body(QPointF(20, 18), 22);
        body.setColorAt(0, colour.lighter(170));
        body.setColorAt(1, colour.darker(130));
        p.setBrush(body);
        p.setPen(QPen(colour.darker(200), 1.2));
        // The turn per frame is 360 / 12 / 5 = 6 degrees. Twelve frames make 72 degrees, one point
        // of a five-pointed star, so the last frame at 66 leads back to the first without a jump,
        // while pulse swells the points from 18 to 20 pixels and back.
        p.drawPath(StarPath(24, 24, 18 + 2 * pulse, 8, f * 2 * Pi / Frames / 5));
        p.end();
        frames.push_back(img);
    }
    Gen::SaveGif(frames, std::vector<int>(Frames, 8), name);
}

void Make() {
    Background();
    Frame();
    Star(QStringLiteral("StarR0"), QColor(230, 30, 30));
    Star(QStringLiteral("StarY0"), QColor(240, 200, 20));
    Star(QStringLiteral("StarG0"), QColor(30, 190, 50));
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
