// The program's cursors, drawn at 32 x 32: "CURARROW" as a plain cursor
// file, "CURHAND", "CURWAIT" and "CUREDIT" as RIFF "ACON" animated cursors
// whose frames are 32-bit cursor pictures with an AND mask. They are the
// "red mouse cursor" of the options: red, outlined in black.
#include "GenCommon.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr int Side = 32;

// The red of the set, and its lighter tone for the lit parts.
const QColor CursorRed(214, 24, 24);
const QColor CursorRedLight(255, 110, 100);

QImage Blank() {
    QImage img(Side, Side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// One cursor file (type 2) holding one 32-bit picture.
QByteArray CurFile(const QImage& image, QPoint hot) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray dib;
    const int maskRow = ((Side + 31) / 32) * 4;
    Gen::PutU32(dib, 40);
    Gen::PutU32(dib, Side);
    Gen::PutU32(dib, Side * 2);
    Gen::PutU16(dib, 1);
    Gen::PutU16(dib, 32);
    Gen::PutU32(dib, 0);
    Gen::PutU32(dib, uint32_t(Side * Side * 4 + maskRow * Side));
    for (int i = 0; i < 4; ++i)
        Gen::PutU32(dib, 0);
    for (int y = Side - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < Side; ++x) {
            dib.append(char(qBlue(row[x])));
            dib.append(char(qGreen(row[x])));
            dib.append(char(qRed(row[x])));
            dib.append(char(qAlpha(row[x])));
        }
    }
    for (int y = Side - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QByteArray bits(maskRow, '\0');
        for (int x = 0; x < Side; ++x)
            if (qAlpha(row[x]) == 0) bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
        dib.append(bits);
    }
    QByteArray cur;
    Gen::PutU16(cur, 0);
    Gen::PutU16(cur, 2);
    Gen::PutU16(cur, 1);
    cur.append(char(Side));
    cur.append(char(Side));
    cur.append('\0');
    cur.append('\0');
    Gen::PutU16(cur, uint16_t(hot.x()));
    Gen::PutU16(cur, uint16_t(hot.y()));
    Gen::PutU32(cur, uint32_t(dib.size()));
    Gen::PutU32(cur, 22);
    return cur + dib;
}

QByteArray Chunk(const char* id, const QByteArray& body) {
    QByteArray c(id, 4);
    Gen::PutU32(c, uint32_t(body.size()));
    c += body;
    if (body.size() & 1) c.append('\0');
    return c;
}

// An animated cursor; `jiffies` is the frame time in 1/60 s.
QByteArray AniFile(const std::vector<QImage>& frames, QPoint hot, int jiffies) {
    QByteArray anih;
    Gen::PutU32(anih, 36);
    Gen::PutU32(anih, uint32_t(frames.size()));
    Gen::PutU32(anih, uint32_t(frames.size()));
    for (int i = 0; i < 4; ++i)
        Gen::PutU32(anih, 0); // size and depth come from the frames
    Gen::PutU32(anih, uint32_t(jiffies));
    Gen::PutU32(anih, 1); // frames are cursor files
    QByteArray list("fram");
    for (const QImage& f : frames)
        list += Chunk("icon", CurFile(f, hot));
    QByteArray body("ACON");
    body += Chunk("anih", anih);
    body += Chunk("LIST", list);
    return Chunk("RIFF", body);
}

void Outline(QPainter& p, const QPainterPath& path, QColor fill) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

QImage Arrow() {
    QImage img = Blank();
    QPainter p(&img);
    QPainterPath a;
    a.moveTo(1.5, 1.5);
    a.lineTo(1.5, 22);
    a.lineTo(6.5, 17.5);
    a.lineTo(10, 25.5);
    a.lineTo(13.5, 24);
    a.lineTo(10, 16.5);
    a.lineTo(16.5, 16.5);
    a.closeSubpath();
    Outline(p, a, CursorRed);
    return img;
}

// A pointing hand, the finger tip at (10, 1); `lift` raises the finger.
QImage Hand(double lift) {
    QImage img = Blank();
    QPainter p(&img);
    QPainterPath h;
    const double t = 1.5 - lift;
    h.moveTo(8, t + 3);
    h.cubicTo(8, t, 12.5, t, 12.5, t + 3);
    h.lineTo(12.5, 13);
    h.cubicTo(13, 11, 16.5, 11, 16.5, 13.5);
    h.cubicTo(17, 11.5, 20.5, 11.5, 20.5, 14.5);
    h.cubicTo(21, 12.5, 24.5, 12.5, 24.5, 15.5);
    h.lineTo(24.5, 22);
    h.cubicTo(24.5, 26, 22, 29.5, 18, 29.5);
    h.lineTo(13, 29.5);
    h.cubicTo(10, 29.5, 8, 27, 6, 24);
    h.lineTo(2.5, 18);
    h.cubicTo(1.5, 16, 4, 14, 6, 16);
    h.lineTo(8, 18.5);
    h.closeSubpath();
    Outline(p, h, CursorRed);
    p.setPen(QPen(QColor(90, 0, 0), 1));
    p.drawLine(QPointF(16.5, 14), QPointF(16.5, 19));
    p.drawLine(QPointF(20.5, 15), QPointF(20.5, 19.5));
    return img;
}

// A ring of eight dots, the bright one moving on with each frame.
QImage Wait(int frame) {
    QImage img = Blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 8; ++i) {
        const double a = (i * 45 - 90) * 3.14159265358979 / 180;
        const QPointF c(16 + 10 * std::cos(a), 16 + 10 * std::sin(a));
        const int age = (frame - i + 8) % 8;
        QColor col = QColor::fromHsv(0, 230, 255 - age * 22);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(col);
        const double r = 3.6 - age * 0.25;
        p.drawEllipse(c, r, r);
    }
    return img;
}

// The text I-beam; `blink` fades its middle for the second frame.
QImage Beam(bool blink) {
    QImage img = Blank();
    QPainter p(&img);
    auto bar = [&](QRectF r) { p.fillRect(r.adjusted(-1, -1, 1, 1), Qt::black); };
    bar(QRectF(11, 4, 4, 1));
    bar(QRectF(17, 4, 4, 1));
    bar(QRectF(15, 5, 2, 22));
    bar(QRectF(11, 27, 4, 1));
    bar(QRectF(17, 27, 4, 1));
    const QColor ink = blink ? CursorRedLight : CursorRed;
    p.fillRect(QRectF(11, 4, 4, 1), CursorRed);
    p.fillRect(QRectF(17, 4, 4, 1), CursorRed);
    p.fillRect(QRectF(15, 5, 2, 22), ink);
    p.fillRect(QRectF(11, 27, 4, 1), CursorRed);
    p.fillRect(QRectF(17, 27, 4, 1), CursorRed);
    return img;
}

void Make() {
    Gen::SaveBytes(CurFile(Arrow(), QPoint(1, 1)), "CURARROW.cur");
    Gen::SaveBytes(AniFile({Hand(0), Hand(0.8), Hand(1.5), Hand(0.8)}, QPoint(10, 1), 8),
                   "CURHAND.ani");
    std::vector<QImage> wait;
    for (int i = 0; i < 8; ++i)
        wait.push_back(Wait(i));
    Gen::SaveBytes(AniFile(wait, QPoint(16, 16), 6), "CURWAIT.ani");
    Gen::SaveBytes(AniFile({Beam(false), Beam(true)}, QPoint(16, 16), 30), "CUREDIT.ani");
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
