// The sex icons "FaceMan16" and "FaceWoman16": 16 x 16 with alpha, a small
// head-and-shoulders figure, blue for a man and rose for a woman (with long
// hair), so they read at a glance beside a flag.
#include "GenCommon.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Side = 16, S = 8;

QImage Figure(const QColor& light, const QColor& dark, bool longHair) {
    QImage img(Side * S, Side * S, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, Side * S);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    const QPen outline(dark.darker(150), 0.9 * S);
    if (longHair) {
        // Hair behind the head, falling to the shoulders.
        QPainterPath hair;
        hair.addRoundedRect(QRectF(3.6 * S, 1.2 * S, 8.8 * S, 9.6 * S), 3.6 * S, 3.6 * S);
        p.setPen(Qt::NoPen);
        p.setBrush(dark.darker(130));
        p.drawPath(hair);
    }
    // Shoulders.
    QPainterPath body;
    body.moveTo(1.2 * S, 15.4 * S);
    body.cubicTo(1.2 * S, 10.6 * S, 4.5 * S, 9.6 * S, 8 * S, 9.6 * S);
    body.cubicTo(11.5 * S, 9.6 * S, 14.8 * S, 10.6 * S, 14.8 * S, 15.4 * S);
    body.closeSubpath();
    p.setPen(outline);
    p.setBrush(g);
    p.drawPath(body);
    // Head.
    p.setBrush(QColor(250, 220, 190));
    p.setPen(QPen(QColor(170, 120, 90), 0.8 * S));
    p.drawEllipse(QRectF(4.8 * S, 1.8 * S, 6.4 * S, 7.0 * S));
    p.end();
    return img.scaled(Side, Side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

void Make() {
    Gen::SavePng(Figure(QColor(120, 170, 250), QColor(30, 80, 190), false), "FaceMan16");
    Gen::SavePng(Figure(QColor(252, 160, 200), QColor(200, 50, 120), true), "FaceWoman16");
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
