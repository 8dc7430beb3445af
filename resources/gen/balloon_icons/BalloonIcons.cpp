// The balloon hints' title icons "INFO", "ERROR" and "WARNING": 16 x 16,
// 24 bits a pixel. The balloon draws them transparent (the bottom-left
// pixel's colour is the see-through one), so they are smoothed against the
// balloons' pale yellow and keep that corner free.
#include "GenCommon.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints three small icons with QPainter on an enlarged canvas, shrinks them smoothly and writes
// each one as an uncompressed bitmap file. Make drives the work: each painter starts from a
// key-coloured Canvas, draws in final-pixel coordinates multiplied by Scale, and returns through
// Finish. Bmp24 then turns the small image into file bytes for Gen::SaveBytes. The painters share
// only the constants below, so their order does not matter.
constexpr int Scale = 4, Side = 16;
const QColor Key(255, 255, 225); // the balloons' background

QImage Canvas() {
    QImage img(Side * Scale, Side * Scale, QImage::Format_RGB32);
    img.fill(Key);
    return img;
}

QImage Finish(const QImage& big) {
    // Shrinking by Scale averages the drawing into soft edges already mixed with Key. The
    // conversion fixes the pixel format whatever scaled returns.
    QImage small = big.scaled(Side, Side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    // Image rows count downwards, so (0, 15) is the bottom-left pixel. Setting it last keeps it
    // exactly Key, whatever blending did there.
    small.setPixelColor(0, Side - 1, Key);
    return small;
}

void Disc(QPainter& p, const QColor& light, const QColor& dark) {
    QLinearGradient g(0, 0, 0, Side * Scale);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(140), 0.9 * Scale));
    p.setBrush(g);
    // The pen straddles the ellipse's edge by 0.45, so the disc spans 0.15 to 15.45 final pixels
    // and is not clipped.
    p.drawEllipse(QRectF(0.6 * Scale, 0.6 * Scale, 14.4 * Scale, 14.4 * Scale));
}

QImage Info() {
    QImage img = Canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Disc(p, QColor(110, 170, 250), QColor(24, 84, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6.7 * Scale, 2.9 * Scale, 2.6 * Scale, 2.6 * Scale));
    p.drawRoundedRect(QRectF(6.8 * Scale, 6.4 * Scale, 2.4 * Scale, 6.6 * Scale), 2, 2);
    return Finish(img);
}

QImage Error() {
    QImage img = Canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Disc(p, QColor(246, 96, 80), QColor(176, 22, 18));
    QPen pen(Qt::white, 2.3 * Scale, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(5.2 * Scale, 5.2 * Scale), QPointF(10.8 * Scale, 10.8 * Scale));
    p.drawLine(QPointF(10.8 * Scale, 5.2 * Scale), QPointF(5.2 * Scale, 10.8 * Scale));
    return Finish(img);
}

QImage Warning() {
    QImage img = Canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tri;
    tri.moveTo(8.0 * Scale, 1.0 * Scale);
    tri.lineTo(15.2 * Scale, 14.2 * Scale);
    tri.lineTo(1.2 * Scale, 14.2 * Scale);
    tri.closeSubpath();
    QLinearGradient g(0, 0, 0, Side * Scale);
    g.setColorAt(0, QColor(255, 226, 92));
    g.setColorAt(1, QColor(240, 170, 10));
    p.setPen(QPen(QColor(150, 96, 0), 0.9 * Scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(tri);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 28, 0));
    p.drawRoundedRect(QRectF(7.0 * Scale, 5.0 * Scale, 2.0 * Scale, 5.4 * Scale), 3, 3);
    p.drawEllipse(QRectF(7.0 * Scale, 11.0 * Scale, 2.0 * Scale, 2.0 * Scale));
    return Finish(img);
}

// A 24-bit BMP file (bottom-up rows, no palette).
QByteArray Bmp24(const QImage& img) {
    const int w = img.width(), h = img.height();
    // Rows are padded to a multiple of four bytes: 16 pixels need 48 and no padding, while 15
    // pixels need 45 and get 3 zeros.
    const int stride = (w * 3 + 3) & ~3;
    QByteArray b;
    b.append("BM");
    // For a 16 x 16 icon this is 14 + 40 + 48 * 16 = 822 bytes.
    Gen::PutU32(b, uint32_t(14 + 40 + stride * h));
    Gen::PutU32(b, 0);
    Gen::PutU32(b, 14 + 40);
    Gen::PutU32(b, 40);
    Gen::PutU32(b, uint32_t(w));
    Gen::PutU32(b, uint32_t(h));
    Gen::PutU16(b, 1);
    Gen::PutU16(b, 24);
    Gen::PutU32(b, 0); // BI_RGB
    Gen::PutU32(b, uint32_t(stride * h));
    Gen::PutU32(b, 2835);
    Gen::PutU32(b, 2835);
    Gen::PutU32(b, 0);
    Gen::PutU32(b, 0);
    // The positive height in the header means the bottom row is stored first, hence the downward
    // count.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            row.append(char(qBlue(c)));
            row.append(char(qGreen(c)));
            row.append(char(qRed(c)));
        }
        row.append(QByteArray(stride - w * 3, '\0'));
        b.append(row);
    }
    return b;
}

void Make() {
    Gen::SaveBytes(Bmp24(Info()), QStringLiteral("INFO.bmp"));
    Gen::SaveBytes(Bmp24(Error()), QStringLiteral("ERROR.bmp"));
    Gen::SaveBytes(Bmp24(Warning()), QStringLiteral("WARNING.bmp"));
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
