// The menu clock and the statistics panel: the face "GClockBG" (115 x 64)
// and the seven-segment digits, 18 x 40 each (the clock's "4" is 19 wide):
// "GBClock0".."9" with its separator "GBClockP" (3 x 27), and one colour set
// per statistics page, "GRClock" red, "GAClock" aqua, "GGClock" green,
// "GYClock" yellow, "GVClock" violet, "GLClock" rose, "GNClock" orange, each
// with "0".."9" and the minus sign "M".
#include "MenuKit.h"

#include <QTransform>
#include <cmath>

namespace Menu {
namespace {

constexpr int FaceW = 115, FaceH = 64;

void Face() {
    QImage img = Blank(FaceW, FaceH);
    QPainter p(&img);
    Smooth(p);
    // The case: dark gunmetal with a gold rim.
    const QRectF outer(0.5, 0.5, FaceW - 1, FaceH - 1);
    QLinearGradient metal(0, 0, 0, FaceH);
    metal.setColorAt(0, QColor(92, 98, 112));
    metal.setColorAt(0.5, QColor(46, 50, 60));
    metal.setColorAt(1, QColor(28, 30, 38));
    p.setPen(QPen(QBrush(GoldDown(0, FaceH)), 1.4));
    p.setBrush(metal);
    p.drawRoundedRect(outer.adjusted(0.3, 0.3, -0.3, -0.3), 10, 10);
    // A bevel catching the light on top.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawRoundedRect(QRectF(2.5, 2.5, FaceW - 5, FaceH - 5), 8, 8);
    // Four screws.
    for (QPointF c : {QPointF(5.5, 5.5), QPointF(FaceW - 5.5, 5.5), QPointF(5.5, FaceH - 5.5),
                      QPointF(FaceW - 5.5, FaceH - 5.5)}) {
        QRadialGradient head(c - QPointF(0.6, 0.6), 2.2);
        head.setColorAt(0, QColor(250, 236, 180));
        head.setColorAt(1, QColor(130, 96, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(head);
        p.drawEllipse(c, 1.7, 1.7);
    }
    // The screen, sunk into the case.
    const QRectF screen(7, 7, FaceW - 14, FaceH - 14);
    QLinearGradient glass(0, screen.top(), 0, screen.bottom());
    glass.setColorAt(0, QColor(4, 8, 16));
    glass.setColorAt(0.6, QColor(10, 16, 28));
    glass.setColorAt(1, QColor(16, 24, 38));
    p.setPen(QPen(QColor(8, 8, 10), 1.2));
    p.setBrush(glass);
    p.drawRoundedRect(screen, 5, 5);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(screen, 5, 5);
    p.setClipPath(clip);
    // Fine scan lines and the shadow of the rim.
    p.setPen(QPen(QColor(120, 160, 220, 14), 1));
    for (double y = screen.top() + 1.5; y < screen.bottom(); y += 2)
        p.drawLine(QPointF(screen.left(), y), QPointF(screen.right(), y));
    QLinearGradient rim(0, screen.top(), 0, screen.top() + 6);
    rim.setColorAt(0, QColor(0, 0, 0, 150));
    rim.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(screen, rim);
    // A reflection across the glass.
    QPainterPath shine;
    shine.moveTo(screen.left(), screen.top());
    shine.lineTo(screen.left() + 70, screen.top());
    shine.lineTo(screen.left() + 40, screen.bottom());
    shine.lineTo(screen.left(), screen.bottom());
    shine.closeSubpath();
    QLinearGradient sheen(screen.left(), screen.top(), screen.left() + 60, screen.bottom());
    sheen.setColorAt(0, QColor(255, 255, 255, 26));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawPath(shine);
    p.restore();
    p.setPen(QPen(QColor(150, 160, 180, 90), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(screen.adjusted(-1, -1, 1, 1), 6, 6);
    p.end();
    Gen::SavePng(img, QStringLiteral("GClockBG"));
}

// Segments a b c d e f g as bits 0..6.
constexpr uint8_t DigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
constexpr uint8_t MinusSegments = 0x40;

// One segment: a long hexagon from a to b, `t` thick.
QPainterPath Segment(QPointF a, QPointF b, double t) {
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    const double h = t / 2;
    QPainterPath s;
    s.moveTo(a);
    s.lineTo(a + u * h + n * h);
    s.lineTo(b - u * h + n * h);
    s.lineTo(b);
    s.lineTo(b - u * h - n * h);
    s.lineTo(a + u * h - n * h);
    s.closeSubpath();
    return s;
}

QImage SegmentDigit(int w, int h, const QColor& colour, uint8_t lit) {
    constexpr double t = 3.5, gap = 0.55, slant = 0.07;
    const double lean = (h / 2.0 - 2) * slant;
    const double xl = 1.4 + lean + t / 2, xr = w - 1.4 - lean - t / 2;
    const double yt = 2 + t / 2, ym = h / 2.0, yb = h - 2 - t / 2;
    const QPointF ends[7][2] = {
        {{xl, yt}, {xr, yt}}, // a
        {{xr, yt}, {xr, ym}}, // b
        {{xr, ym}, {xr, yb}}, // c
        {{xl, yb}, {xr, yb}}, // d
        {{xl, ym}, {xl, yb}}, // e
        {{xl, yt}, {xl, ym}}, // f
        {{xl, ym}, {xr, ym}}, // g
    };
    QTransform shear;
    shear.translate(ym * slant, 0);
    shear.shear(-slant, 0);
    QPainterPath on, off;
    for (int s = 0; s < 7; ++s) {
        QPointF a = ends[s][0], b = ends[s][1];
        const QPointF d = (b - a) / std::hypot((b - a).x(), (b - a).y());
        a += d * gap;
        b -= d * gap;
        (lit & (1 << s) ? on : off).addPath(shear.map(Segment(a, b, t)));
    }
    QImage img = Blank(w, h);
    QPainter p(&img);
    Smooth(p);
    p.setPen(Qt::NoPen);
    // Dark segments still show faintly through the glass.
    p.setBrush(QColor(colour.red() / 3, colour.green() / 3, colour.blue() / 3, 100));
    p.drawPath(off);
    // The glow of the lit ones, then the segments, hottest along the middle.
    QImage glow = Blank(w, h);
    {
        QPainter g(&glow);
        Smooth(g);
        g.setPen(Qt::NoPen);
        g.setBrush(colour);
        g.drawPath(on);
    }
    p.setOpacity(0.9);
    p.drawImage(0, 0, Blurred(glow, 4));
    p.setOpacity(1);
    p.setBrush(colour);
    p.drawPath(on);
    const QColor hot(int(colour.red() * 0.4 + 255 * 0.6), int(colour.green() * 0.4 + 255 * 0.6),
                     int(colour.blue() * 0.4 + 255 * 0.6), 210);
    for (int s = 0; s < 7; ++s)
        if (lit & (1 << s)) {
            QPointF a = ends[s][0], b = ends[s][1];
            const QPointF d = (b - a) / std::hypot((b - a).x(), (b - a).y());
            p.setPen(QPen(hot, 1.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(shear.map(a + d * 2.2), shear.map(b - d * 2.2));
        }
    p.end();
    return img;
}

void DigitSet(const QString& stem, const QColor& colour, bool minus, bool wideFour) {
    for (int d = 0; d <= 9; ++d)
        Gen::SavePng(SegmentDigit(wideFour && d == 4 ? 19 : 18, 40, colour, DigitSegments[d]),
                     stem + QString::number(d));
    if (minus) Gen::SavePng(SegmentDigit(18, 40, colour, MinusSegments), stem + 'M');
}

// The clock's blinking colon.
void Separator(const QColor& colour) {
    QImage img = Blank(3, 27);
    QPainter p(&img);
    Smooth(p);
    p.setPen(Qt::NoPen);
    for (double y : {5.5, 17.5}) {
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(0, y - 1.6, 3, 3.2), 1, 1);
        p.setBrush(QColor(230, 245, 255));
        p.drawEllipse(QPointF(1.5, y), 0.6, 0.6);
    }
    p.end();
    Gen::SavePng(img, QStringLiteral("GBClockP"));
}

} // namespace

void MakeClock() {
    Face();
    const QColor clock(70, 176, 255);
    DigitSet(QStringLiteral("GBClock"), clock, false, true);
    Separator(clock);
    const struct {
        const char* stem;
        QColor colour;
    } pages[] = {{"GRClock", QColor(255, 62, 48)},   {"GAClock", QColor(40, 232, 236)},
                 {"GGClock", QColor(64, 236, 92)},   {"GYClock", QColor(255, 220, 40)},
                 {"GVClock", QColor(188, 112, 255)}, {"GLClock", QColor(255, 118, 196)},
                 {"GNClock", QColor(255, 150, 36)}};
    for (const auto& page : pages)
        DigitSet(QString::fromLatin1(page.stem), page.colour, true, false);
}

} // namespace Menu
