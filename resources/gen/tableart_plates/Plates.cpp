// Name plates: a glossy pill in the player's colour, 160 x 20 for the small
// window and 320 x 40 for the others, each drawn at its own size. The name is
// written on them in white, so every colour is deep enough to carry it.
#include "GenCommon.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int BaseW = 160, BaseH = 20;

QImage Plate(QColor base, double s) {
    QImage img(int(BaseW * s), int(BaseH * s), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);

    const QRectF outer(0.5, 0.5, BaseW - 1.0, BaseH - 1.0);
    const double r = outer.height() / 2;
    QPainterPath pill;
    pill.addRoundedRect(outer, r, r);

    QLinearGradient body(0, 0, 0, BaseH);
    body.setColorAt(0.0, base.lighter(135));
    body.setColorAt(0.45, base);
    body.setColorAt(1.0, base.darker(150));
    p.fillPath(pill, body);

    // A soft gloss over the upper half.
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(4, 1.6, BaseW - 8, BaseH * 0.42), BaseH * 0.2, BaseH * 0.2);
    QLinearGradient shine(0, 1.6, 0, 1.6 + BaseH * 0.42);
    shine.setColorAt(0.0, QColor(255, 255, 255, 120));
    shine.setColorAt(1.0, QColor(255, 255, 255, 10));
    p.fillPath(gloss, shine);

    // A dark rim and a light inner line.
    p.setPen(QPen(base.darker(220), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pill);
    QPainterPath inner;
    inner.addRoundedRect(outer.adjusted(1.2, 1.2, -1.2, -1.2), r - 1.2, r - 1.2);
    p.setPen(QPen(QColor(255, 255, 255, 70), 0.7));
    p.drawPath(inner);
    return img;
}

void Make() {
    const struct {
        const char* name;
        QColor colour;
    } plates[] = {
        {"SPYellow", QColor(206, 146, 0)},  {"SPBlue", QColor(30, 88, 196)},
        {"SPGreen", QColor(28, 132, 56)},   {"SPRed", QColor(188, 36, 40)},
        {"SPFiolet", QColor(118, 56, 184)},
    };
    for (const auto& pl : plates) {
        Gen::SavePng(Plate(pl.colour, 1.0), QString::fromLatin1(pl.name));
        Gen::SavePng(Plate(pl.colour, 2.0), QString::fromLatin1(pl.name) + QLatin1Char('B'));
    }
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
