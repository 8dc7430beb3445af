// The refresh button "AdvButR" (red) and "AdvButG" (green, under the mouse):
// a glossy round button, 32 x 32 with alpha, with a white circular arrow.
#include "GenCommon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Drawing happens at 8 times the final size, 256 x 256, and is shrunk at the end. Lengths written
// as n * S are therefore n pixels of the finished button.
constexpr int Side = 32, S = 8;

QImage Button(const QColor& light, const QColor& dark) {
    const double W = Side * S;
    QImage img(Side * S, Side * S, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(W * 0.38, W * 0.32, W * 0.62);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(160), 1.2 * S));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.0 * S, 1.0 * S, W - 2.0 * S, W - 2.0 * S));
    // Three quarters of a circle and its arrow head.
    const QRectF ring(9.0 * S, 9.0 * S, W - 18.0 * S, W - 18.0 * S);
    p.setPen(QPen(Qt::white, 3.0 * S, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arc starts
    // at the top and runs over the left and bottom to the right, leaving the upper right quarter
    // open.
    p.drawArc(ring, 90 * 16, 270 * 16);
    QPainterPath head;
    // In button pixels the base is at x = 15 and the tip at (21.5, 9), level with the ring's top,
    // so the head covers the arc's start at (16, 9).
    head.moveTo(W / 2 - 1.0 * S, 4.8 * S);
    head.lineTo(W / 2 + 5.5 * S, 9.0 * S);
    head.lineTo(W / 2 - 1.0 * S, 13.2 * S);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
    // The gloss.
    QRadialGradient shine(W * 0.4, W * 0.22, W * 0.3);
    shine.setColorAt(0, QColor(255, 255, 255, 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    // The pen is still NoPen from the arrow head, so the gloss gets no outline.
    p.setBrush(shine);
    p.drawEllipse(QRectF(5.0 * S, 3.0 * S, W - 10.0 * S, W * 0.45));
    p.end();
    // Smooth scaling may return premultiplied pixels, hence the conversion back to plain ARGB32.
    return img.scaled(Side, Side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

void Make() {
    Gen::SavePng(Button(QColor(255, 120, 110), QColor(170, 20, 20)), "AdvButR");
    Gen::SavePng(Button(QColor(130, 240, 120), QColor(20, 130, 30)), "AdvButG");
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
