// "GTouch": 30 frames of 100 x 100 side by side, a ring of light that widens
// and fades from the click point, over a soft flash that dies quickly.
#include "GenCommon.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace {

void Make() {
    constexpr int Frames = 30, Side = 100;
    QImage strip(Frames * Side, Side, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < Frames; ++i) {
        const double t = (i + 1) / double(Frames);
        const QPointF c(i * Side + Side / 2.0, Side / 2.0);
        p.setClipRect(i * Side, 0, Side, Side);
        // The flash.
        const double flash = std::pow(1 - t, 3);
        QRadialGradient g(c, 8 + 22 * t);
        g.setColorAt(0, QColor(255, 255, 255, int(170 * flash)));
        g.setColorAt(1, QColor(160, 220, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 8 + 22 * t, 8 + 22 * t);
        // Two rings, the second trailing.
        for (int k = 0; k < 2; ++k) {
            const double tk = t - 0.18 * k;
            if (tk <= 0) continue;
            const double r = 6 + 40 * std::sqrt(tk);
            const int alpha = int(230 * std::pow(1 - tk, 1.3) * (k ? 0.6 : 1.0));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(120, 200, 255, alpha), 1 + 5 * (1 - tk)));
            p.drawEllipse(c, r, r);
            p.setPen(QPen(QColor(255, 255, 255, alpha / 2), 1));
            p.drawEllipse(c, r - 1.5, r - 1.5);
        }
    }
    p.end();
    Gen::SavePng(strip, "GTouch");
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
