// The table's boards, each drawn at the small window's size and at twice
// that: the memo frame "RamkaERSm"/"RamkaERBg", the round panel
// "RamkaFBSm"/"RamkaFBBg", the scoreboard "TabloSm"/"TabloBg" with its four
// fields, the move-timer dials "GTimerR"/"GTimerY" and the lead markers
// "Hand_Up"/"Hand_Down" (40 x 60) with their small pair "ImageList3" (a strip
// of two 20 x 30 images: 0 points down, 1 points up).
//
// The boards' insides are opaque: the table redraws a field by copying the
// empty field back from the picture, and redraws the memo by drawing its
// frame over the old lines.
#include "GenCommon.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

namespace {

using Gen::Blank;

QPainterPath Rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A gilded wooden frame of width `border` around a cream inside.
void Frame(QPainter& p, double w, double h, double radius, double border, QColor paperTop,
           QColor paperBottom) {
    const QRectF outer(0.5, 0.5, w - 1, h - 1);
    QLinearGradient wood(0, 0, 0, h);
    wood.setColorAt(0.0, QColor(176, 122, 62));
    wood.setColorAt(0.5, QColor(128, 80, 36));
    wood.setColorAt(1.0, QColor(86, 50, 20));
    p.fillPath(Rounded(outer, radius), wood);
    p.setPen(QPen(QColor(52, 28, 10), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Rounded(outer, radius));

    // A thin gold line along the middle of the frame.
    const double g = border * 0.45;
    p.setPen(QPen(QColor(236, 196, 98, 220), 0.9));
    p.drawPath(Rounded(outer.adjusted(g, g, -g, -g), std::max(1.0, radius - g)));

    const QRectF inside = outer.adjusted(border, border, -border, -border);
    const double ir = std::max(1.0, radius - border);
    QLinearGradient paper(0, inside.top(), 0, inside.bottom());
    paper.setColorAt(0.0, paperTop);
    paper.setColorAt(1.0, paperBottom);
    p.fillPath(Rounded(inside, ir), paper);
    // The inside lies a little deeper than the frame.
    p.setPen(QPen(QColor(60, 34, 12, 170), 1.0));
    p.drawPath(Rounded(inside, ir));
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
    p.drawPath(Rounded(inside.adjusted(1, 1, -1, -1), std::max(1.0, ir - 1)));
}

QImage MemoFrame(double s) {
    QImage img = Blank(int(130 * s), int(90 * s));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    Frame(p, 130, 90, 10, 7, QColor(255, 250, 232), QColor(240, 228, 196));
    return img;
}

QImage RoundPanel(double s) {
    QImage img = Blank(int(155 * s), int(60 * s));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    Frame(p, 155, 60, 9, 6, QColor(255, 252, 236), QColor(246, 232, 190));
    return img;
}

// A light field sunk into the board.
void Field(QPainter& p, double x, double y, double w, double h) {
    const QRectF r(x + 0.5, y + 0.5, w - 1, h - 1);
    QLinearGradient fill(0, y, 0, y + h);
    fill.setColorAt(0.0, QColor(236, 228, 204));
    fill.setColorAt(0.25, QColor(255, 251, 236));
    fill.setColorAt(1.0, QColor(246, 238, 214));
    p.fillPath(Rounded(r, 4), fill);
    p.setPen(QPen(QColor(40, 22, 8), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Rounded(r, 4));
}

QImage Scoreboard(double s) {
    QImage img = Blank(int(155 * s), int(95 * s));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    Frame(p, 155, 95, 10, 5, QColor(92, 56, 26), QColor(64, 36, 14));
    // The counting cards of the round, then the lead marker, the game's
    // points and the points just won.
    Field(p, 15, 15, 125, 31);
    Field(p, 15, 50, 35, 31);
    Field(p, 55, 50, 45, 31);
    Field(p, 105, 50, 35, 31);
    return img;
}

QImage Dial(QColor face, QColor rimLight) {
    constexpr int S = 50;
    QImage img = Blank(S, S);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(S / 2.0, S / 2.0);
    QLinearGradient rim(0, 0, 0, S);
    rim.setColorAt(0.0, rimLight);
    rim.setColorAt(1.0, QColor(70, 70, 76));
    p.setPen(QPen(QColor(30, 30, 34), 1.2));
    p.setBrush(rim);
    p.drawEllipse(c, 24, 24);
    QRadialGradient body(c.x() - 6, c.y() - 8, 26);
    body.setColorAt(0.0, face.lighter(140));
    body.setColorAt(0.7, face);
    body.setColorAt(1.0, face.darker(140));
    p.setPen(QPen(face.darker(200), 1.0));
    p.setBrush(body);
    p.drawEllipse(c, 19.5, 19.5);
    // Four ticks at the quarters.
    p.setPen(QPen(face.darker(230), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        p.drawLine(QPointF(c.x() + 16.5 * std::cos(a), c.y() + 16.5 * std::sin(a)),
                   QPointF(c.x() + 19 * std::cos(a), c.y() + 19 * std::sin(a)));
    }
    return img;
}

// A white glove pointing up, in a 40 x 60 box.
void Glove(QPainter& p) {
    const QPen outline(QColor(28, 28, 28), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QLinearGradient white(0, 0, 40, 0);
    white.setColorAt(0.0, QColor(255, 255, 255));
    white.setColorAt(1.0, QColor(214, 216, 222));

    // Cuff.
    QLinearGradient cuffFill(0, 47, 0, 58);
    cuffFill.setColorAt(0.0, QColor(210, 40, 40));
    cuffFill.setColorAt(1.0, QColor(130, 16, 16));
    p.setPen(outline);
    p.setBrush(cuffFill);
    p.drawRoundedRect(QRectF(10, 47, 21, 11), 2.5, 2.5);

    // Fist and pointing finger as one shape.
    QPainterPath hand;
    hand.addRoundedRect(QRectF(7, 24, 27, 25), 8, 8);
    QPainterPath finger;
    finger.addRoundedRect(QRectF(12.5, 2.5, 10, 30), 5, 5);
    QPainterPath thumb;
    thumb.addEllipse(QRectF(2.5, 26, 13, 10));
    const QPainterPath glove = hand.united(finger).united(thumb);
    p.setBrush(white);
    p.drawPath(glove);

    // The curled fingers' knuckles and the finger's joint.
    p.setPen(QPen(QColor(60, 60, 66), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (double y : {31.0, 37.0, 43.0})
        p.drawArc(QRectF(22, y - 3, 12, 6), 90 * 16, -180 * 16);
    p.drawLine(QPointF(15, 14), QPointF(20, 14));
    p.drawLine(QPointF(9, 31), QPointF(14, 33));
}

QImage HandUp(double s) {
    QImage img = Blank(int(40 * s), int(60 * s));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    Glove(p);
    return img;
}

QImage Turned(const QImage& up) {
    return up.transformed(QTransform().rotate(180));
}

void Make() {
    Gen::SavePng(MemoFrame(1), "RamkaERSm");
    Gen::SavePng(MemoFrame(2), "RamkaERBg");
    Gen::SavePng(RoundPanel(1), "RamkaFBSm");
    Gen::SavePng(RoundPanel(2), "RamkaFBBg");
    Gen::SavePng(Scoreboard(1), "TabloSm");
    Gen::SavePng(Scoreboard(2), "TabloBg");
    Gen::SavePng(Dial(QColor(204, 28, 28), QColor(214, 214, 220)), "GTimerR");
    Gen::SavePng(Dial(QColor(246, 200, 20), QColor(214, 214, 220)), "GTimerY");

    const QImage up = HandUp(2);
    Gen::SavePng(up, "Hand_Up");
    Gen::SavePng(Turned(up), "Hand_Down");
    const QImage small = HandUp(0.5);
    QImage strip = Blank(40, 30);
    {
        QPainter p(&strip);
        p.drawImage(0, 0, Turned(small));
        p.drawImage(20, 0, small);
    }
    Gen::SavePng(strip, "ImageList3");
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
