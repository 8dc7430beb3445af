// The music player's three buttons: a glossy round disc with a white sign.
// The volume button leaves its middle free for the volume number and shows
// "-" on its left half and "+" on its right, where the clicks take effect.
#include "GenCommon.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr int Size = 60;

QImage Disc(QPainter& p, QImage& img) {
    img = QImage(Size, Size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(3, 3, Size - 6, Size - 6);
    QRadialGradient g(QPointF(24, 20), 36);
    g.setColorAt(0.0, QColor(120, 190, 255));
    g.setColorAt(0.55, QColor(30, 90, 190));
    g.setColorAt(1.0, QColor(8, 30, 80));
    p.setPen(QPen(QColor(230, 236, 250), 2.5));
    p.setBrush(g);
    p.drawEllipse(r);
    // The gloss.
    QRadialGradient gloss(QPointF(30, 10), 26);
    gloss.setColorAt(0, QColor(255, 255, 255, 120));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(10, 6, 40, 24));
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QPen(QColor(10, 30, 70, 160), 1.2));
    return img;
}

void Triangle(QPainter& p, double x, double y, double w, double h) {
    QPainterPath t;
    t.moveTo(x, y);
    t.lineTo(x + w, y + h / 2);
    t.lineTo(x, y + h);
    t.closeSubpath();
    p.drawPath(t);
}

void Make() {
    QPainter p;
    QImage img;

    Disc(p, img);
    Triangle(p, 23, 18, 20, 24);
    p.end();
    Gen::SavePng(img, QStringLiteral("MP_Play"));

    Disc(p, img);
    p.drawRoundedRect(QRectF(20, 18, 7, 24), 1.5, 1.5);
    p.drawRoundedRect(QRectF(33, 18, 7, 24), 1.5, 1.5);
    p.end();
    Gen::SavePng(img, QStringLiteral("MP_Pause"));

    Disc(p, img);
    Triangle(p, 15, 19, 15, 22);
    Triangle(p, 29, 19, 15, 22);
    p.drawRect(QRectF(43, 19, 4, 22));
    p.end();
    Gen::SavePng(img, QStringLiteral("MP_Next"));

    Disc(p, img);
    p.drawRect(QRectF(8, 28, 9, 4));
    p.drawRect(QRectF(43, 28, 9, 4));
    p.drawRect(QRectF(45.5, 25.5, 4, 9));
    // Small loudness bars under the number.
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(19 + i * 5, 47 - i * 1.5, 3, 3 + i * 1.5));
    p.end();
    Gen::SavePng(img, QStringLiteral("MP_Volume"));
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
