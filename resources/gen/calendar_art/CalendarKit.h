#pragma once
// Drawing helpers shared by the calendar pictures: every picture is drawn
// at several times its size in logical pixels and scaled down smoothly.
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <cmath>
#include <functional>

namespace CalArt {

// Sizes of the pictures: the tile and what is drawn on it.
inline constexpr int TileW = 60, TileH = 100;
inline constexpr int PictureW = 54, PictureH = 70; // eastern year and holidays, at (3, 27)
inline constexpr int SignSide = 26;                // zodiac sign, at (17, 65)

// Renders `draw` (in logical pixels) into a w x h picture with alpha.
inline QImage Render(int w, int h, const std::function<void(QPainter&)>& draw) {
    constexpr int S = 6;
    QImage big(w * S, h * S, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(S, S);
        draw(p);
    }
    return big.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

inline QPen Outline(const QColor& c, double width = 0.9) {
    QPen pen(c, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

inline QLinearGradient Vertical(double y1, double y2, const QColor& top, const QColor& bottom) {
    QLinearGradient g(0, y1, 0, y2);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

inline QRadialGradient Glow(QPointF c, double r, const QColor& inner, const QColor& outer) {
    QRadialGradient g(c, r);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    return g;
}

// The rounded plaque behind every holiday and eastern-year picture.
inline void Plaque(QPainter& p, const QColor& top, const QColor& bottom) {
    const QRectF r(0.6, 0.6, PictureW - 1.2, PictureH - 1.2);
    p.setPen(Outline(bottom.darker(170), 1.0));
    p.setBrush(Vertical(0, PictureH, top, bottom));
    p.drawRoundedRect(r, 5, 5);
    // A light inner rim.
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1.3, 1.3, -1.3, -1.3), 4, 4);
}

// A five-pointed star.
inline QPainterPath Star(QPointF c, double outer, double inner, int points = 5, double turn = -90) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double a = (turn + i * 180.0 / points) * 3.14159265358979 / 180.0;
        const double r = i % 2 ? inner : outer;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

inline QPainterPath Heart(QPointF c, double size) {
    const double s = size / 2;
    QPainterPath h;
    h.moveTo(c.x(), c.y() + s * 0.95);
    h.cubicTo(c.x() - s * 1.35, c.y() + s * 0.05, c.x() - s * 1.0, c.y() - s * 1.05, c.x(),
              c.y() - s * 0.45);
    h.cubicTo(c.x() + s * 1.0, c.y() - s * 1.05, c.x() + s * 1.35, c.y() + s * 0.05, c.x(),
              c.y() + s * 0.95);
    return h;
}

// The pictures of each group, each saved under its resource name.
void MakeBaseAndSigns();
void MakeHolidays();
void MakeAnimals();

} // namespace CalArt
