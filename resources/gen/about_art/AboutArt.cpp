// The about window's animated pictures in its link box, drawn here:
//   GAboutSite  GIF 130 x 28, over the site link: a turning globe and the
//               letters "www" with a light running over them
//   GAboutMail  GIF 35 x 35, beside the mail link: an envelope whose flap
//               opens and lets a letter out, and closes again
#include "GenCommon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

void Globe(QPainter& p, QPointF c, double r, double turn) {
    QRadialGradient sea(c - QPointF(r * 0.35, r * 0.4), r * 1.4);
    sea.setColorAt(0, QColor(140, 200, 255));
    sea.setColorAt(1, QColor(16, 70, 160));
    p.setPen(QPen(QColor(10, 40, 100), 1));
    p.setBrush(sea);
    p.drawEllipse(c, r, r);
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, r - 0.5, r - 0.5);
    p.setClipPath(clip);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 0.9));
    // Meridians sliding round as the globe turns.
    for (int k = 0; k < 4; ++k) {
        const double a = std::fmod(turn + k * 0.25, 1.0) * Pi;
        const double w = r * std::cos(a);
        p.drawEllipse(c, std::fabs(w), r);
    }
    for (double y : {-0.5, 0.0, 0.5})
        p.drawLine(QPointF(c.x() - r, c.y() + y * r), QPointF(c.x() + r, c.y() + y * r));
    p.restore();
}

void Site() {
    constexpr int N = 20;
    std::vector<QImage> frames;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    const QPainterPath text = Gen::TextPath(QStringLiteral("www"), font, QPointF(80, 14), 90);
    const QRectF tb = text.boundingRect();
    for (int f = 0; f < N; ++f) {
        QImage img = Gen::Blank(130, 28);
        QPainter p(&img);
        Gen::Smooth(p);
        const double t = double(f) / N;
        Globe(p, QPointF(16, 14), 11.5, t);
        // The letters, with a light sweeping from left to right.
        const double x = tb.left() - 20 + t * (tb.width() + 40);
        QLinearGradient g(x - 14, 0, x + 14, 0);
        g.setColorAt(0, QColor(20, 60, 170));
        g.setColorAt(0.5, QColor(150, 220, 255));
        g.setColorAt(1, QColor(20, 60, 170));
        p.setPen(QPen(QColor(255, 255, 255), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(text);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(text);
        p.end();
        frames.push_back(img);
    }
    Gen::SaveGif(frames, std::vector<int>(N, 8), QStringLiteral("GAboutSite"));
}

void Mail() {
    constexpr int N = 16;
    std::vector<QImage> frames;
    for (int f = 0; f < N; ++f) {
        // 0 closed .. 1 open and the letter out, and back.
        const double open = 0.5 - 0.5 * std::cos(double(f) / N * 2 * Pi);
        QImage img = Gen::Blank(35, 35);
        QPainter p(&img);
        Gen::Smooth(p);
        const QRectF body(3, 14, 29, 18);
        // The letter rises out of the envelope behind its front.
        const QRectF letter(7, 17 - 11 * open, 21, 14);
        p.setPen(QPen(QColor(120, 120, 130), 0.8));
        p.setBrush(QColor(255, 255, 250));
        p.drawRect(letter);
        p.setPen(QPen(QColor(200, 40, 40), 1));
        for (int k = 0; k < 3; ++k)
            p.drawLine(QPointF(10, letter.top() + 3.5 + k * 3),
                       QPointF(25 - 3 * (k == 2), letter.top() + 3.5 + k * 3));
        // The front with its pocket folds.
        QLinearGradient paper(0, body.top(), 0, body.bottom());
        paper.setColorAt(0, QColor(250, 236, 200));
        paper.setColorAt(1, QColor(214, 190, 140));
        QPainterPath front;
        front.moveTo(body.left(), body.top() + 4);
        front.lineTo(body.center().x(), body.top() + 11);
        front.lineTo(body.right(), body.top() + 4);
        front.lineTo(body.right(), body.bottom());
        front.lineTo(body.left(), body.bottom());
        front.closeSubpath();
        p.setPen(QPen(QColor(130, 96, 40), 1));
        p.setBrush(paper);
        p.drawPath(front);
        p.drawLine(QPointF(body.left(), body.bottom()),
                   QPointF(body.center().x(), body.top() + 10));
        p.drawLine(QPointF(body.right(), body.bottom()),
                   QPointF(body.center().x(), body.top() + 10));
        // The flap: it folds up from the top edge.
        const double tip = body.top() + 11 - 22 * open;
        QPainterPath flap;
        flap.moveTo(body.left(), body.top());
        flap.lineTo(body.center().x(), tip);
        flap.lineTo(body.right(), body.top());
        flap.closeSubpath();
        p.setBrush(open < 0.5 ? QColor(240, 220, 176) : QColor(226, 200, 150));
        p.drawPath(flap);
        // A red seal on the closed flap.
        if (open < 0.3) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 30, 30));
            p.drawEllipse(QPointF(body.center().x(), tip - 2), 2.6, 2.6);
        }
        p.end();
        frames.push_back(img);
    }
    Gen::SaveGif(frames, std::vector<int>(N, 9), QStringLiteral("GAboutMail"));
}

void Make() {
    Site();
    Mail();
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
