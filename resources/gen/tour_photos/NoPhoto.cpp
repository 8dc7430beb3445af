// "GAcNoM" and "GAcNoF": stand-ins for a missing member photo, at the photo's
// own 200 x 250, a grey
// head-and-shoulders silhouette on a blue (man) or rose (woman) ground; the
// woman's has long hair.
#include "GenCommon.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage Silhouette(const QColor& top, const QColor& bottom, bool longHair) {
    QImage img(200, 250, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    // The figure is drawn on a 100-unit square standing on the bottom edge.
    p.scale(2, 2);
    p.translate(0, 25);
    const QColor figure(0xE8, 0xE8, 0xEC);
    p.setPen(Qt::NoPen);
    if (longHair) {
        p.setBrush(figure.darker(115));
        p.drawRoundedRect(QRectF(29, 14, 42, 52), 20, 20);
    }
    p.setBrush(figure);
    p.drawEllipse(QRectF(34, 16, 32, 38));
    QPainterPath body;
    body.moveTo(12, 100);
    body.cubicTo(14, 70, 30, 62, 50, 62);
    body.cubicTo(70, 62, 86, 70, 88, 100);
    body.closeSubpath();
    p.drawPath(body);
    p.end();
    return img;
}

void Make() {
    Gen::SavePng(Silhouette(QColor(0x7A, 0x9C, 0xD0), QColor(0x2E, 0x4A, 0x80), false),
                 QStringLiteral("GAcNoM"));
    Gen::SavePng(Silhouette(QColor(0xE0, 0x9C, 0xC0), QColor(0x90, 0x3A, 0x68), true),
                 QStringLiteral("GAcNoF"));
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
