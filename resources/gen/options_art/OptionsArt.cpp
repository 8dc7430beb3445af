// "GOpt": the options window's 90 x 120 animation, a gear that turns behind
// a fan of three cards that opens and closes. 40 frames; frame 35 (the one
// shown when animations are off) has the fan open.
#include "GenCommon.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int Frames = 40;

void DrawGear(QPainter& p, QPointF c, double r, double turn) {
    QPainterPath gear;
    const int teeth = 10;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = turn + i * Pi / teeth, a1 = turn + (i + 1) * Pi / teeth;
        const double rr = i % 2 ? r * 0.8 : r;
        const QPointF p0 = c + QPointF(std::cos(a0) * rr, std::sin(a0) * rr);
        const QPointF p1 = c + QPointF(std::cos(a1) * rr, std::sin(a1) * rr);
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(c, r * 0.3, r * 0.3);
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    p.setBrush(QColor(150, 155, 170));
    p.drawPath(gear);
}

void DrawCard(QPainter& p, QPointF pivot, double angleDeg, const QColor& suit, int sign) {
    p.save();
    p.translate(pivot);
    p.rotate(angleDeg);
    const QRectF card(-17, -54, 34, 50);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(suit);
    const QPointF m = card.center();
    if (sign == 0) { // a diamond
        QPolygonF d{m + QPointF(0, -10), m + QPointF(7, 0), m + QPointF(0, 10), m + QPointF(-7, 0)};
        p.drawPolygon(d);
    } else { // a round pip
        p.drawEllipse(m, 7, 7);
    }
    p.restore();
}

QImage Frame(int k) {
    QImage img = Gen::Blank(90, 120);
    QPainter p(&img);
    Gen::Smooth(p);
    DrawGear(p, QPointF(45, 88), 26, k * 2 * Pi / Frames / 2.5);
    // The fan opens over the first half and closes over the second; frames
    // 30..39 hold it open.
    double open = k < 20 ? k / 20.0 : k < 30 ? 1.0 - (k - 20) / 10.0 : 1.0;
    if (k >= 30) open = std::min(1.0, (k - 29) / 5.0);
    const double spread = 25 * open;
    const QPointF pivot(45, 84);
    DrawCard(p, pivot, -spread, QColor(200, 0, 0), 0);
    DrawCard(p, pivot, 0, QColor(20, 20, 20), 1);
    DrawCard(p, pivot, spread, QColor(200, 0, 0), 1);
    return img;
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, [] {
        std::vector<QImage> frames;
        std::vector<int> delays;
        for (int k = 0; k < Frames; ++k) {
            frames.push_back(Frame(k));
            delays.push_back(8);
        }
        Gen::SaveGif(frames, delays, QStringLiteral("GOpt"));
    });
}
