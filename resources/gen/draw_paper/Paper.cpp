// "GFree", the transparent blank every resized picture starts from, and
// "GSvitok", a parchment scroll with a roll at the top and at the bottom on
// which two result windows write their tables.
#include "GenCommon.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int W = 450, H = 570;

// Deterministic value noise in 0..1.
double Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps, so the large products are well defined, and the same x, y and
    // seed give the same value on each run.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double(h ^ (h >> 16)) / 4294967295.0;
}

// Eases 0..1 to 0..1 with a slope of 0 at both ends, so Noise shows no creases where its cells
// meet.
double Smooth(double t) {
    return t * t * (3 - 2 * t);
}

double Noise(double x, double y, int seed) {
    // floor rounds negative coordinates down as well, which keeps fx and fy in 0..1.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = Smooth(x - ix), fy = Smooth(y - iy);
    const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Adds four layers, each half as strong and twice as fine as the one before. The weights sum to
// 0.9375, so Sheet's mottle lies in -0.5..0.4375.
double Fbm(double x, double y, int seed) {
    double v = 0, amp = 0.5, f = 1;
    for (int o = 0; o < 4; ++o, amp *= 0.5, f *= 2)
        v += amp * Noise(x * f, y * f, seed + o);
    return v;
}

// The sheet between the rolls: parchment with a mottled, fibrous texture,
// darker and slightly ragged towards its long edges.
QImage Sheet(int left, int top, int right, int bottom) {
    QImage img(W, H, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = top; y < bottom; ++y) {
        const double wave = 2.2 * std::sin(y * 0.045) + 1.3 * std::sin(y * 0.13 + 1.7);
        // wave stays within 3.5 pixels either way, which the margin of 4 in the x loop covers.
        const double l = left + wave, r = right - wave * 0.8;
        for (int x = left - 4; x < right + 4; ++x) {
            const double cx = x + 0.5;
            // Coverage from the distance between pixel centre and edge: 0.25 inside gives 0.75,
            // which smooths the ragged edge.
            double cover = std::clamp(std::min(cx - l, r - cx) + 0.5, 0.0, 1.0);
            if (cover <= 0) continue;
            const double edge = std::min(cx - l, r - cx);
            const double burn = std::clamp(1.0 - edge / 26.0, 0.0, 1.0);
            const double mottle = Fbm(x / 38.0, y / 38.0, 11) - 0.5;
            const double fibre = (Noise(x / 1.5, y / 14.0, 29) - 0.5) * 0.35;
            double shade = 1.0 + mottle * 0.10 + fibre * 0.08 - burn * burn * 0.22;
            // Full mottle and fibre give a shade of about 1.058, and 244 times that is 258, so the
            // clamp is needed. The burn takes more from blue than from green, which browns the
            // edges.
            int rr = std::clamp(int(244 * shade), 0, 255);
            int gg = std::clamp(int(231 * shade - burn * 10), 0, 255);
            int bb = std::clamp(int(196 * shade - burn * 22), 0, 255);
            img.setPixel(x, y, qRgba(rr, gg, bb, int(std::lround(cover * 255))));
        }
    }
    return img;
}

// A rolled end of paper: a shaded cylinder with spiral ends.
void Roll(QPainter& p, double left, double top, double right, double height, bool upper) {
    // The body stops 7 short of each side, where the 14 wide end ellipses are centred.
    const QRectF body(left + 7, top, right - left - 14, height);
    QLinearGradient g(0, top, 0, top + height);
    g.setColorAt(0.00, QColor(138, 100, 56));
    g.setColorAt(0.18, QColor(214, 184, 128));
    g.setColorAt(0.36, QColor(250, 236, 196));
    g.setColorAt(0.55, QColor(226, 200, 148));
    g.setColorAt(0.85, QColor(170, 128, 74));
    g.setColorAt(1.00, QColor(112, 78, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(body);
    // The sheet's edge seen where it leaves the roll.
    p.setPen(QPen(QColor(120, 86, 46, 170), 1.2));
    const double lip = upper ? top + height - 6 : top + 6;
    p.drawLine(QPointF(left + 12, lip), QPointF(right - 12, lip));
    for (double cx : {left + 7, right - 7}) {
        const QRectF end(cx - 7, top, 14, height);
        QRadialGradient rg(end.center(), height / 2);
        rg.setColorAt(0.0, QColor(120, 84, 44));
        rg.setColorAt(1.0, QColor(206, 174, 118));
        p.setPen(QPen(QColor(96, 64, 30), 1.0));
        p.setBrush(rg);
        p.drawEllipse(end);
        // Turns of the paper inside the roll.
        p.setBrush(Qt::NoBrush);
        for (int k = 1; k <= 4; ++k) {
            const double s = 1.0 - k * 0.2;
            QRectF turn(end.center().x() - 7 * s, end.center().y() - height / 2 * s, 14 * s,
                        height * s);
            p.setPen(QPen(QColor(110, 76, 38, 150), 0.8));
            // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: 90 plus
            // 180 draws the left half at the left end, -90 plus 180 the right half at the other.
            p.drawArc(turn, (cx < W / 2 ? 90 : -90) * 16, 180 * 16);
        }
    }
}

void Make() {
    QImage blank(10, 10, QImage::Format_ARGB32);
    blank.fill(qRgba(255, 255, 255, 0));
    Gen::SavePng(blank, QStringLiteral("GFree"));

    const int rollH = 44, topRoll = 10, bottomRoll = H - 10 - rollH;
    // bottomRoll is 516, so the sheet runs from y 32 to 538, the middle of each roll, and the
    // rolls hide its cut ends.
    QImage img = Sheet(42, topRoll + rollH / 2, W - 42, bottomRoll + rollH / 2);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Soft shadows the rolls cast on the sheet.
    QLinearGradient s1(0, topRoll + rollH, 0, topRoll + rollH + 16);
    s1.setColorAt(0, QColor(90, 58, 24, 110));
    s1.setColorAt(1, QColor(90, 58, 24, 0));
    // SourceAtop paints only where the sheet already has pixels, so the margins stay transparent.
    // It has to go back to SourceOver before the rolls, which are wider than the sheet.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(QRectF(0, topRoll + rollH - 1, W, 17), s1);
    QLinearGradient s2(0, bottomRoll, 0, bottomRoll - 12);
    s2.setColorAt(0, QColor(90, 58, 24, 90));
    s2.setColorAt(1, QColor(90, 58, 24, 0));
    p.fillRect(QRectF(0, bottomRoll - 12, W, 13), s2);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Roll(p, 18, topRoll, W - 18, rollH, true);
    Roll(p, 18, bottomRoll, W - 18, rollH, false);
    p.end();
    Gen::SavePng(img, QStringLiteral("GSvitok"));
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
