// The pictures and animations of the result windows.
//
// "program":  the animations "GPw" (sign-in), "GClubA".."GClubG" (club
//             emblems), "GGenCount" (score sheet), "GEndBest", "GEndGood",
//             "GEndBads" (end of cycle), "GTopTen" (local top ten),
//             "GQivsGIF" (the account's Qivs tab) and the
//             pictures "GMedal", "GPlace01".."GPlace10", "GQivs128",
//             "GQivsT128", "Account48", "LampR24", "LampY24", "LampG24".
// "library":  "GifA".."GifG", the purple look's club medallions, in the
//             graphics library.
// All of it is drawn here.
#include "ArtKit.h"
#include "Emblems.h"
#include "GenCommon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

using namespace Art;

namespace {

// Gives each of n frames the same delay, for the animations that run at an even pace. The others
// build their delays frame by frame because some frames are held longer.
std::vector<int> Delays(size_t n, int cs) {
    // The round brackets matter: with braces, n would be taken as an element of the list and not
    // as the number of elements.
    return std::vector<int>(n, cs);
}

// ---- "GPw": a key turning in a padlock, which opens and closes ----

void Padlock(QPainter& p, double lift) {
    // Shackle: its right leg stays in the body as it lifts.
    QPainterPath shackle;
    // The curve peaks 0.75 below top. At lift 6 that is 5.75, and the outline's half width of 3.8
    // still leaves about 2 units to the picture's edge; a lift of 8 would be cut off.
    const double top = 11 - lift;
    // The left leg ends at 36 - lift and the body starts at y 33. At lift 0 the leg is 3 units
    // inside; at lift 6 it ends at 30, so 3 units of air show that the lock is open.
    shackle.moveTo(18, 36 - lift);
    shackle.lineTo(18, top + 12);
    shackle.cubicTo(18, top - 3, 42, top - 3, 42, top + 12);
    shackle.lineTo(42, 36);
    p.setBrush(Qt::NoBrush);
    // The same path is stroked twice: 7.6 wide in dark, then 5.2 wide in steel, which leaves a
    // dark edge of 1.2 on both sides.
    p.setPen(QPen(QColor(40, 44, 56), 7.6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(shackle);
    // The gradient lies across the whole shackle, in picture coordinates. Its bright stops at 0.2
    // and 0.8 fall at x 20.4 and 39.6, close to the legs at 18 and 42, so both legs get a
    // highlight.
    QLinearGradient steel(14, 0, 46, 0);
    steel.setColorAt(0, QColor(120, 126, 140));
    steel.setColorAt(0.2, QColor(250, 252, 255));
    steel.setColorAt(0.5, QColor(170, 176, 190));
    steel.setColorAt(0.8, QColor(235, 238, 245));
    steel.setColorAt(1, QColor(110, 116, 130));
    p.setPen(QPen(QBrush(steel), 5.2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(shackle);
    // Body.
    const QRectF body(9, 33, 42, 36);
    p.setPen(QPen(GoldEdge, 1.4));
    p.setBrush(GoldGradient(body));
    p.drawRoundedRect(body, 6, 6);
    p.setBrush(Qt::NoBrush);
    // A light line with a dark one a unit further in reads as an engraved border.
    p.setPen(QPen(QColor(255, 240, 170, 200), 1));
    p.drawRoundedRect(body.adjusted(2.5, 2.5, -2.5, -2.5), 4, 4);
    p.setPen(QPen(QColor(120, 76, 10, 200), 0.8));
    p.drawRoundedRect(body.adjusted(3.5, 3.5, -3.5, -3.5), 3.5, 3.5);
    // Rivets.
    p.setPen(QPen(GoldEdge, 0.6));
    p.setBrush(GoldLight);
    for (QPointF r : {QPointF(14, 38), QPointF(46, 38), QPointF(14, 64), QPointF(46, 64)})
        p.drawEllipse(r, 1.5, 1.5);
    // Keyhole plate and keyhole.
    QRadialGradient plate(QPointF(28, 48), 10);
    plate.setColorAt(0, QColor(200, 150, 50));
    plate.setColorAt(1, QColor(130, 84, 14));
    p.setPen(QPen(GoldEdge, 0.8));
    p.setBrush(plate);
    p.drawEllipse(QPointF(30, 50), 8.5, 9.5);
    QPainterPath hole;
    hole.addEllipse(QPointF(30, 47.5), 3, 3);
    QPainterPath slot;
    slot.moveTo(28.6, 49);
    slot.lineTo(31.4, 49);
    slot.lineTo(32.4, 56);
    slot.lineTo(27.6, 56);
    slot.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 10, 4));
    // Circle and slot overlap between y 49 and 50.5. They are united because a path holding both
    // under the default odd-even rule would leave that overlap unpainted.
    p.drawPath(hole.united(slot));
}

// Each frame is set by three values worked out from f alone: out (shift of the key along its
// axis), spin (its turn) and lift (the shackle). Frames 0-3 bring out down from 12, 4-8 turn the
// key, 9-12 raise the shackle, 13-17 hold it open, 18-20 lower it and 21-23 turn the key back.
void MakePw() {
    constexpr int N = 24;
    const QPointF keyhole(30, 48.5);
    const double dirDeg = 215; // from the bow towards the tip
    // y runs downwards in the picture, so 215 degrees gives about (-0.82, -0.57): the tip points
    // up and to the left, and the bow hangs at the lower right.
    const QPointF dir(std::cos(dirDeg * Pi / 180), std::sin(dirDeg * Pi / 180));
    const double len = 30;
    std::vector<QImage> frames;
    std::vector<int> delays;
    for (int f = 0; f < N; ++f) {
        double out = 0, spin = 0, lift = 0;
        // The later phases count from the frame before they start, so that their first frame
        // already moves. Spin reaches its end at f = 8 with (8 - 4) / 4 = 1, and f = 9 then starts
        // the lift at 1/4 instead of repeating the pose.
        if (f < 4)
            out = 12 * (1 - Ease(f / 3.0));
        else if (f < 9)
            spin = 1.0 * Ease((f - 4) / 4.0);
        else if (f < 13)
            spin = 1.0, lift = 6 * Ease((f - 8) / 4.0);
        else if (f < 18)
            spin = 1.0, lift = 6;
        else if (f < 21)
            spin = 1.0, lift = 6 * (1 - Ease((f - 17) / 3.0));
        else
            spin = 1.0 * (1 - Ease((f - 20) / 2.0)), out = f == 23 ? 6 : 0;
        QImage img = Blank(60, 75);
        QPainter p(&img);
        Smooth(p);
        Padlock(p, lift);
        // The key: its bit is inside the lock, so only what is in front of
        // the keyhole is drawn.
        const QPointF bow = keyhole - dir * (len * 0.72 - out);
        // The clip set below must end with the key, or it would also cut the sparkles that follow.
        p.save();
        QPainterPath keep;
        // n is dir turned by a right angle. The four points make a rectangle 120 wide and 80 long,
        // with one side through cut and the rest on the side of the bow, so what lies beyond cut
        // is hidden. The bow is 21.6 from cut whatever out is.
        const QPointF n(-dir.y(), dir.x());
        const QPointF cut = keyhole + dir * out;
        keep.moveTo(cut + n * 60);
        keep.lineTo(cut - n * 60);
        keep.lineTo(cut - n * 60 - dir * 80);
        keep.lineTo(cut + n * 60 - dir * 80);
        keep.closeSubpath();
        p.setClipPath(keep);
        DrawKey(p, bow, len, spin, dirDeg, true);
        p.restore();
        if (f >= 11 && f < 18) {
            // Half a sine wave over the open phase: 0 at f = 11, strongest around f = 14 and 15,
            // and back near 0 by f = 17, so the sparkles swell and fade without a jump.
            const double a = std::sin((f - 11) / 7.0 * Pi);
            DrawSparkle(p, QPointF(46, 10), 5 * a, a);
            DrawSparkle(p, QPointF(12, 28), 3.5 * a, a);
        }
        // Painting has to be finished before the image goes into the list, as QImage copies share
        // their pixels. The same order is kept in the other drawing loops.
        p.end();
        frames.push_back(img);
        // The open lock is held for 30 in the middle of its phase. One run takes 23 * 8 + 30 =
        // 214, a little over two seconds in the hundredths that GIF delays are counted in.
        delays.push_back(f == 15 ? 30 : 8);
    }
    SaveAnimation(frames, delays, QStringLiteral("GPw"), true);
}

// ---- "GGenCount": an abacus counting ----

void MakeGenCount() {
    // beadColours holds one colour for each row, so a change of Rows needs a change there and in
    // the row spacing below.
    constexpr int Rows = 4, Beads = 4, N = Rows * Beads + 1;
    const QColor beadColours[Rows] = {QColor(206, 30, 40), QColor(236, 180, 40),
                                      QColor(30, 150, 70), QColor(40, 90, 200)};
    std::vector<QImage> frames;
    std::vector<int> delays;
    for (int f = 0; f < N; ++f) {
        QImage img = Blank(100, 90);
        QPainter p(&img);
        Smooth(p);
        // Wooden frame.
        const QRectF outer(3, 6, 94, 80), inner(10, 13, 80, 66);
        QPainterPath wood;
        wood.addRoundedRect(outer, 5, 5);
        QPainterPath hole;
        hole.addRect(inner);
        QLinearGradient wg(0, 6, 0, 86);
        wg.setColorAt(0, QColor(190, 120, 60));
        wg.setColorAt(0.5, QColor(140, 76, 30));
        wg.setColorAt(1, QColor(96, 48, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 238, 205, 230));
        // The pale backing goes on first; the wood is then drawn with the opening cut out of it,
        // so that the backing stays visible.
        p.drawRect(inner);
        p.setPen(QPen(QColor(60, 28, 6), 1.2));
        p.setBrush(wg);
        p.drawPath(wood.subtracted(hole));
        // Wood grain.
        p.setPen(QPen(QColor(80, 36, 8, 70), 0.7));
        // The grain has to stay on the wood: the upper lines lie at y 8.5 to 11.7, between the
        // outer edge at 6 and the opening at 13, and the lower ones at 80.5 to 83.7, between 79
        // and 86.
        for (int k = 0; k < 3; ++k) {
            p.drawLine(QPointF(8, 8.5 + k * 1.6), QPointF(92, 8.5 + k * 1.6));
            p.drawLine(QPointF(8, 80.5 + k * 1.6), QPointF(92, 80.5 + k * 1.6));
        }
        // Brass corners.
        p.setPen(QPen(GoldEdge, 0.7));
        p.setBrush(GoldGradient(QRectF(0, 0, 100, 90)));
        for (QPointF c :
             {QPointF(6.5, 9.5), QPointF(93.5, 9.5), QPointF(6.5, 82.5), QPointF(93.5, 82.5)})
            p.drawEllipse(c, 3.4, 3.4);
        // The beads counted so far are on the left.
        for (int r = 0; r < Rows; ++r) {
            // The rods lie at y 22, 38, 54 and 70. With a bead's half height of 6.2 the outermost
            // beads reach 15.8 and 76.2, inside the opening from 13 to 79.
            const double y = 22 + r * 16;
            QLinearGradient rod(0, y - 1.2, 0, y + 1.2);
            rod.setColorAt(0, QColor(240, 240, 245));
            rod.setColorAt(1, QColor(110, 110, 120));
            p.setPen(Qt::NoPen);
            p.setBrush(rod);
            p.drawRect(QRectF(10, y - 1.2, 80, 2.4));
            for (int i = 0; i < Beads; ++i) {
                // Beads are numbered along the rows from the top. Row 1, bead 2 has index 6 and so
                // is on the left from frame 7 on.
                const int index = r * Beads + i;
                const bool counted = index < f;
                // At f = 0 this compares with -1, so no bead has a trail in the first frame.
                const bool moving = index == f - 1;
                // Bead i moves 34 units, from 50 + 11.5 * i to 16 + 11.5 * i. The leftmost free
                // bead goes first, so none has to pass another. The step of 11.5 leaves a small
                // gap between beads 10.8 wide, and the outer positions 16 and 84.5 just fit the
                // opening from 10 to 90.
                const double x = counted ? 16 + 11.5 * i : 50 + 11.5 * i;
                // Beads move to the left, so the trail fades out to the right. It is painted
                // before the bead, which covers its bright end.
                if (moving) {
                    // A short trail behind the bead that has just moved.
                    QLinearGradient trail(x, 0, x + 22, 0);
                    trail.setColorAt(0, QColor(255, 255, 255, 140));
                    trail.setColorAt(1, QColor(255, 255, 255, 0));
                    p.setBrush(trail);
                    p.drawRoundedRect(QRectF(x, y - 4, 22, 8), 4, 4);
                }
                QRadialGradient bead(QPointF(x - 2, y - 2.5), 8);
                bead.setColorAt(0, beadColours[r].lighter(170));
                bead.setColorAt(0.5, beadColours[r]);
                bead.setColorAt(1, beadColours[r].darker(190));
                p.setPen(QPen(beadColours[r].darker(260), 0.8));
                p.setBrush(bead);
                p.drawEllipse(QPointF(x, y), 5.4, 6.2);
            }
        }
        p.end();
        frames.push_back(img);
        // The finished count stays for 80 before the next run starts from an empty frame.
        delays.push_back(f == N - 1 ? 80 : 12);
    }
    SaveAnimation(frames, delays, QStringLiteral("GGenCount"), true);
}

// ---- End of cycle ----

// Rays behind a prize: solid, since a GIF has no half-transparent pixels;
// they grow out as `grow` goes from 0 to 1.
void Rays(QPainter& p, QPointF c, double r, double grow, double turn) {
    // Callers pass growth for frames before the rays are due; zero or less draws nothing.
    if (grow <= 0) return;
    p.save();
    // The rays start at 45% of r and are not drawn out from a point. With r = 50 and grow = 0.5
    // the long ones measure 36.25 and the short ones 78% of that, about 28.
    const double len = r * (0.45 + 0.55 * grow);
    // The gradient ends at the current length, so the tips have the same dark gold at each stage
    // of growth.
    QRadialGradient g(c, len);
    g.setColorAt(0, QColor(255, 250, 210));
    g.setColorAt(0.6, QColor(255, 226, 120));
    g.setColorAt(1, QColor(246, 196, 70));
    p.setPen(QPen(QColor(214, 150, 40), 0.8));
    p.setBrush(g);
    constexpr int Count = 16;
    for (int i = 0; i < Count; ++i) {
        const double a = turn + i * 2 * Pi / Count;
        const double w = 0.085 * grow;
        const double l = i % 2 ? len * 0.78 : len;
        QPainterPath ray;
        ray.moveTo(c);
        ray.lineTo(c + QPointF(std::cos(a - w) * l, std::sin(a - w) * l));
        ray.lineTo(c + QPointF(std::cos(a + w) * l, std::sin(a + w) * l));
        ray.closeSubpath();
        p.drawPath(ray);
    }
    p.restore();
}

// Must be drawn after the cup: its top plate starts at y 148 and so covers the cup's foot, which
// stands at 150.
void Podium(QPainter& p, const QString& number, const QColor& cloth) {
    const QRectF top(10, 148, 80, 8), front(14, 155, 72, 40);
    p.setPen(QPen(GoldEdge, 1));
    p.setBrush(GoldGradient(top));
    p.drawRoundedRect(top, 2, 2);
    QLinearGradient g(14, 0, 86, 0);
    // The factors are percentages: darker(200) halves the brightness and lighter(120) adds a
    // fifth. The brightest stop is left of the middle, which makes the flat cloth look rounded.
    g.setColorAt(0, cloth.darker(180));
    g.setColorAt(0.35, cloth.lighter(120));
    g.setColorAt(1, cloth.darker(200));
    p.setPen(QPen(cloth.darker(300), 1));
    p.setBrush(g);
    p.drawRect(front);
    p.setPen(QPen(Gold, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(front.adjusted(3, 3, -3, -3));
    const QPainterPath digits =
        TextPath(number, BoldFont(QStringLiteral("DejaVu Serif"), 30), QPointF(50, 175.5), 50);
    DrawGoldText(p, digits, QColor(60, 10, 0), 0);
}

// Overlapping stages, all derived from f: the cup rises until Arrive (12), rays grow from frame
// 10, the laurel from 12, a burst of sparks runs from 12 to 20, and five fixed sparkles twinkle
// from 18 on. A change of Arrive moves the cup, the burst and the twinkling, but not the rays and
// the laurel, which have their own start frames.
void MakeEndBest() {
    constexpr int N = 26, Arrive = 12;
    // The seed is a constant, so the burst does not depend on when or where the generator is run.
    Lcg rnd(77);
    struct Spark {
        double Angle, Speed, Size;
    };
    std::vector<Spark> burst;
    // The sparks start 30 degrees apart, each with a little added at random. In a braced list the
    // Next() calls run from left to right, so angle, speed and size take their numbers in a fixed
    // order; one more call would change the sparks after it.
    for (int i = 0; i < 12; ++i)
        burst.push_back(
            {i * 2 * Pi / 12 + rnd.Next() * 0.4, 28 + rnd.Next() * 20, 3 + rnd.Next() * 3});
    const QPointF settled[5] = {{18, 42}, {84, 36}, {14, 110}, {88, 100}, {50, 18}};
    std::vector<QImage> frames;
    std::vector<int> delays;
    for (int f = 0; f < N; ++f) {
        QImage img = Blank(100, 200);
        QPainter p(&img);
        Smooth(p);
        // The argument of Ease leaves the range 0 to 1 here: it is negative before frame 9 and 2.0
        // in the last frame. The rays keep their full size only as long as Ease holds its end
        // value beyond 1.
        Rays(p, QPointF(50, 84), 50, Ease((f - 9) / 8.0), f * 0.025);
        // Laurel growing round the cup once it stands.
        const int leaves = std::clamp(f - 11, 0, 7);
        if (leaves > 0) {
            // The two halves mirror each other: they start 8 degrees on either side of 90 and
            // sweep in opposite directions.
            DrawLaurel(p, QPointF(50, 102), 46, 98, 118 * leaves / 7.0, leaves,
                       QColor(140, 210, 90), QColor(30, 100, 30));
            DrawLaurel(p, QPointF(50, 102), 46, 82, -118 * leaves / 7.0, leaves,
                       QColor(140, 210, 90), QColor(30, 100, 30));
        }
        // The cup rises from behind the podium.
        const double rise = f >= Arrive ? 0 : 120 * (1 - Spring(f / double(Arrive)));
        p.save();
        // Without the clip at y 150 the lower part of the rising cup could show beside and below
        // the podium, which does not fill the picture's width.
        p.setClipRect(QRectF(0, 0, 100, 150));
        DrawCup(p, QPointF(50, 150 + rise), 104);
        p.restore();
        Podium(p, QStringLiteral("1"), QColor(180, 20, 36));
        if (f >= Arrive && f < Arrive + 9) {
            // Runs from 1/9 to 1, so the sparks have already left the centre in their first frame.
            // By the end they have shrunk to 0.6 of their size and faded to 0.3.
            const double u = (f - Arrive + 1) / 9.0;
            for (const Spark& s : burst) {
                const QPointF at(50 + std::cos(s.Angle) * s.Speed * u,
                                 84 + std::sin(s.Angle) * s.Speed * u);
                DrawSparkle(p, at, s.Size * (1.2 - u * 0.6), 1 - u * 0.7);
            }
        }
        if (f >= Arrive + 6) {
            for (int i = 0; i < 5; ++i) {
                // The 1.7 per sparkle shifts their waves against each other, so they do not blink
                // together.
                const double ph = std::sin((f - Arrive - 6 + i * 1.7) * 0.9);
                // In the last frame the sparkles get a fixed 0.9; the wave, which moves between
                // 0.1 and 1, might otherwise leave some of them almost dark there.
                const double a = f == N - 1 ? 0.9 : 0.55 + 0.45 * ph;
                DrawSparkle(p, settled[i], 3.5 + 2.5 * a, a);
            }
        }
        p.end();
        frames.push_back(img);
        delays.push_back(f < Arrive ? 6 : 9);
    }
    SaveAnimation(frames, delays, QStringLiteral("GEndBest"), false);
}

// Built like MakeEndBest, with Arrive at 14: the star climbs while it spins, the rays and laurel
// follow, and the banner opens from frame 13 to 19. Whatever is painted later lies in front, so
// the banner covers the lower laurel.
void MakeEndGood() {
    constexpr int N = 25, Arrive = 14;
    const QPointF twinkles[6] = {{16, 40}, {86, 50}, {20, 128}, {82, 130}, {50, 14}, {90, 92}};
    std::vector<QImage> frames;
    std::vector<int> delays;
    for (int f = 0; f < N; ++f) {
        QImage img = Blank(100, 200);
        QPainter p(&img);
        Smooth(p);
        const double u = Spring(f / double(Arrive));
        // The centre goes from y 230, below the picture, to 84, the centre of the rays. Halfway,
        // at u = 0.5, it is at 157.
        const QPointF c(50, 230 - (230 - 84) * (f >= Arrive ? 1.0 : u));
        Rays(p, QPointF(50, 84), 48, Ease((f - 10) / 8.0), -f * 0.025);
        const int leaves = std::clamp(f - 12, 0, 6);
        if (leaves > 0) {
            DrawLaurel(p, QPointF(50, 92), 40, 100, 110 * leaves / 6.0, leaves,
                       QColor(140, 210, 90), QColor(30, 100, 30));
            DrawLaurel(p, QPointF(50, 92), 40, 80, -110 * leaves / 6.0, leaves,
                       QColor(140, 210, 90), QColor(30, 100, 30));
        }
        // A gold star spinning as it rises, standing still when it arrives.
        const double spin = f >= Arrive ? 0 : (1 - Ease(f / double(Arrive))) * 3 * Pi;
        p.save();
        p.translate(c);
        // Squeezing the width imitates the turn. The absolute value keeps the light on the same
        // side instead of mirroring it, and the floor of 0.08 leaves a thin star where the cosine
        // is 0, since a scale of 0 would flatten the drawing to nothing.
        p.scale(std::max(0.08, std::abs(std::cos(spin))), 1);
        // The star lies round (0, 0) because the scale works about the origin; the translation
        // before it puts the result at c.
        const QPainterPath star = Star(QPointF(0, 0), 38, 0, 5, 0.46);
        p.setPen(QPen(GoldEdge, 2));
        QRadialGradient g(QPointF(-10, -14), 50);
        g.setColorAt(0, QColor(255, 246, 190));
        g.setColorAt(0.5, QColor(244, 190, 56));
        g.setColorAt(1, QColor(160, 100, 14));
        p.setBrush(g);
        p.drawPath(star);
        // Bevel: lighter and darker facets from the centre to the points.
        for (int i = 0; i < 10; ++i) {
            // Ten facets of 36 degrees start at the top point. Even ones run from a point to a
            // notch and are dark, odd ones from a notch to a point and are light, so each point
            // has one bright and one dark side. The radii 38 and 38 * 0.46 = 17.48 must match
            // those given to Star.
            const double a0 = -Pi / 2 + i * Pi / 5, a1 = -Pi / 2 + (i + 1) * Pi / 5;
            const double r0 = i % 2 ? 38 * 0.46 : 38, r1 = i % 2 ? 38 : 38 * 0.46;
            QPainterPath facet;
            facet.moveTo(0, 0);
            facet.lineTo(std::cos(a0) * r0, std::sin(a0) * r0);
            facet.lineTo(std::cos(a1) * r1, std::sin(a1) * r1);
            facet.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(i % 2 ? QColor(255, 255, 255, 50) : QColor(120, 60, 0, 45));
            p.drawPath(facet);
        }
        p.restore();
        // The banner unrolls under it.
        const double open = Ease((f - 12) / 7.0);
        if (open > 0) {
            // At full width the band reaches from x 10 to 90 and the tails to 2 and 98, just
            // inside the picture of 100.
            const double half = 44 * open;
            const double y = 150;
            // The tails come before the band, which then hides their inner ends: fully open, these
            // lie at 12 and 88, under the band.
            for (int side : {-1, 1}) {
                QPainterPath tail;
                const double x0 = 50 + side * (half - 6), x1 = 50 + side * (half + 4);
                tail.moveTo(x0, y + 4);
                tail.lineTo(x1, y + 4);
                tail.lineTo(x1 - side * 5, y + 14);
                tail.lineTo(x1, y + 24);
                tail.lineTo(x0, y + 24);
                tail.closeSubpath();
                p.setPen(QPen(QColor(60, 0, 0), 0.8));
                p.setBrush(QColor(120, 0, 10));
                p.drawPath(tail);
            }
            QLinearGradient bg(0, y - 2, 0, y + 20);
            bg.setColorAt(0, QColor(232, 50, 58));
            bg.setColorAt(0.5, QColor(180, 14, 26));
            bg.setColorAt(1, QColor(120, 0, 10));
            p.setPen(QPen(QColor(60, 0, 0), 0.8));
            p.setBrush(bg);
            p.drawRect(QRectF(50 - half + 4, y - 2, 2 * half - 8, 22));
            p.setPen(QPen(Gold, 0.9));
            p.drawLine(QPointF(50 - half + 6, y + 1), QPointF(50 + half - 6, y + 1));
            p.drawLine(QPointF(50 - half + 6, y + 17), QPointF(50 + half - 6, y + 17));
            // The letters have a fixed size and do not unroll with the band, so they wait until it
            // is almost fully open; earlier they would stick out at both sides.
            if (open > 0.95) {
                const QPainterPath text =
                    TextPath(QStringLiteral("TOP 10"), BoldFont(QStringLiteral("DejaVu Serif"), 16),
                             QPointF(50, y + 9), 72);
                DrawGoldText(p, text, QColor(70, 0, 0), 0);
            }
        }
        if (f >= Arrive - 2)
            for (int i = 0; i < 6; ++i) {
                // As with the cup, the last frame has a fixed brightness, here 0.85, in place of a
                // point on a wave from 0 to 1.
                const double a =
                    f == N - 1 ? 0.85 : 0.5 + 0.5 * std::sin((f - Arrive + i * 1.3) * 1.1);
                DrawSparkle(p, twinkles[i], 2.5 + 3 * a, a);
            }
        p.end();
        frames.push_back(img);
        delays.push_back(f < Arrive ? 6 : 9);
    }
    SaveAnimation(frames, delays, QStringLiteral("GEndGood"), false);
}

// c is a reference point and not the exact middle: at scale 1 the cloud spans 38 to the left, 41
// to the right, 24 up and 18 down.
void Cloud(QPainter& p, QPointF c, double scale) {
    QPainterPath cloud;
    // The puffs overlap. Winding fill counts the overlaps as inside, where the odd-even rule would
    // punch holes in them.
    cloud.setFillRule(Qt::WindingFill);
    const double s = scale;
    cloud.addEllipse(QPointF(c.x() - 22 * s, c.y() + 6 * s), 16 * s, 12 * s);
    cloud.addEllipse(QPointF(c.x() - 6 * s, c.y() - 6 * s), 20 * s, 18 * s);
    cloud.addEllipse(QPointF(c.x() + 16 * s, c.y() - 1 * s), 18 * s, 15 * s);
    cloud.addEllipse(QPointF(c.x() + 28 * s, c.y() + 8 * s), 13 * s, 10 * s);
    cloud.addRoundedRect(QRectF(c.x() - 34 * s, c.y() + 2 * s, 72 * s, 16 * s), 8 * s, 8 * s);
    // Merges the puffs into one outline; otherwise the pen would also draw their edges inside the
    // cloud.
    cloud = cloud.simplified();
    QLinearGradient g(0, c.y() - 24 * s, 0, c.y() + 18 * s);
    g.setColorAt(0, QColor(176, 184, 198));
    g.setColorAt(0.6, QColor(110, 118, 134));
    g.setColorAt(1, QColor(70, 76, 92));
    p.setPen(QPen(QColor(40, 44, 56), 1.2));
    p.setBrush(g);
    p.drawPath(cloud);
    // Lighter tops of the puffs.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QPointF(c.x() - 10 * s, c.y() - 14 * s), 10 * s, 6 * s);
    p.drawEllipse(QPointF(c.x() + 14 * s, c.y() - 9 * s), 8 * s, 4.5 * s);
}

// A loop of 8 frames in which each movement depends on t with a period of 1. The drops, the rings
// and the cloud are therefore back in their places when frame 0 follows frame 7.
void MakeEndBads() {
    constexpr int N = 8;
    struct Drop {
        double X, Phase;
    };
    Lcg rnd(5);
    std::vector<Drop> drops;
    for (int i = 0; i < 16; ++i)
        drops.push_back({16 + i * 4.6 + rnd.Next() * 3, rnd.Next()});
    std::vector<QImage> frames;
    for (int f = 0; f < N; ++f) {
        QImage img = Blank(100, 200);
        QPainter p(&img);
        Smooth(p);
        // t ends at 7/8 and not at 1, since t = 1 would show the same picture as t = 0 and make
        // the loop stutter.
        const double t = double(f) / N;
        // The puddle and its rings.
        QRadialGradient pool(QPointF(50, 182), 40);
        pool.setColorAt(0, QColor(90, 120, 170, 230));
        pool.setColorAt(1, QColor(50, 70, 110, 200));
        p.setPen(QPen(QColor(30, 40, 70), 1));
        p.setBrush(pool);
        p.drawEllipse(QPointF(50, 182), 40, 9);
        for (int k = 0; k < 3; ++k) {
            // The three rings are a third of a cycle apart. For k = 2 at t = 0.5 the sum 1.167
            // wraps to 0.167, a ring that has just begun. It widens and fades as u nears 1, so the
            // wrap is hardly seen.
            const double u = std::fmod(t + k / 3.0, 1.0);
            const double x = 32 + k * 17;
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(200, 220, 255, int(220 * (1 - u))), 1));
            p.drawEllipse(QPointF(x, 182), 3 + 9 * u, 1 + 2.4 * u);
        }
        // Rain.
        for (const Drop& d : drops) {
            // Drops fall from y 78, the lower edge of the cloud, to 178 in the puddle, and then
            // wrap to the top.
            const double y = 78 + std::fmod(d.Phase + t, 1.0) * 100;
            // The path drifts 0.12 to the left per unit of fall and the streak leans 1.4 over 11,
            // about 0.13, so a drop moves nearly along its own line.
            const QPointF a(d.X - (y - 78) * 0.12, y), b = a + QPointF(-1.4, 11);
            QLinearGradient g(a, b);
            g.setColorAt(0, QColor(190, 220, 255));
            g.setColorAt(1, QColor(60, 120, 230));
            p.setPen(QPen(QColor(30, 60, 140), 3.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(a, b);
            p.setPen(QPen(QBrush(g), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(a, b);
        }
        // Painted last, so that the cloud hides the wrapped drops as they appear. It sways 1.5 to
        // each side, and at scale 1.15 its right edge then reaches about 98.7 of 100.
        Cloud(p, QPointF(50 + std::sin(t * 2 * Pi) * 1.5, 58), 1.15);
        p.end();
        frames.push_back(img);
    }
    SaveAnimation(frames, Delays(N, 9), QStringLiteral("GEndBads"), true);
}

// ---- "GTopTen": a laurel banner ----

void MakeTopTen() {
    constexpr int N = 20, W = 240, H = 120;
    const QPointF sparks[6] = {{30, 30}, {210, 26}, {62, 104}, {178, 106}, {96, 14}, {146, 16}};
    // The lettering is the same in all frames, so its path is built once; it serves both as the
    // gold text and as the clip for the shine.
    const QPainterPath text =
        TextPath(QStringLiteral("TOP 10"), BoldFont(QStringLiteral("DejaVu Serif"), 34),
                 QPointF(W / 2.0, 66), 150);
    std::vector<QImage> frames;
    for (int f = 0; f < N; ++f) {
        QImage img = Blank(W, H);
        QPainter p(&img);
        Smooth(p);
        const QColor leafLight(150, 214, 96), leafDark(26, 96, 32);
        // The wreath, drawn wider than high to frame the banner.
        p.save();
        // Qt applies these to a point in reverse order: move the centre line to 0, stretch, move
        // it back. The wreath thus widens evenly about x 120, its radius of 52 becoming about 81
        // sideways.
        p.translate(W / 2.0, 0);
        p.scale(1.55, 1);
        p.translate(-W / 2.0, 0);
        DrawLaurel(p, QPointF(W / 2.0, 62), 52, 102, 132, 9, leafLight, leafDark);
        DrawLaurel(p, QPointF(W / 2.0, 62), 52, 78, -132, 9, leafLight, leafDark);
        p.restore();
        // Ribbon: tails behind, then the front band.
        const double top = 48, band = 36, drop = 9;
        for (int side : {-1, 1}) {
            QPainterPath tail;
            // The front band reaches 94 from the middle, so it covers the tails' inner ends at 86.
            // The outer ends at 116 leave 4 units to the picture's edge.
            const double x0 = W / 2.0 + side * 86, x1 = W / 2.0 + side * 116;
            tail.moveTo(x0, top + drop);
            tail.lineTo(x1, top + drop);
            tail.lineTo(x1 - side * 9, top + drop + band / 2);
            tail.lineTo(x1, top + drop + band);
            tail.lineTo(x0, top + drop + band);
            tail.closeSubpath();
            p.setPen(QPen(QColor(60, 0, 0), 1));
            QLinearGradient tg(0, top + drop, 0, top + drop + band);
            tg.setColorAt(0, QColor(176, 14, 24));
            tg.setColorAt(1, QColor(110, 0, 8));
            p.setBrush(tg);
            p.drawPath(tail);
            // The dark triangle joins the band's lower edge to the tail, which hangs 9 lower, and
            // looks like the underside of the folded ribbon.
            QPainterPath fold;
            const double fx = W / 2.0 + side * 94;
            fold.moveTo(fx, top + band);
            fold.lineTo(W / 2.0 + side * 86, top + band);
            fold.lineTo(W / 2.0 + side * 86, top + band + drop);
            fold.closeSubpath();
            p.setBrush(QColor(80, 0, 4));
            p.drawPath(fold);
        }
        QPainterPath front;
        front.moveTo(W / 2.0 - 94, top);
        // A quadratic curve reaches half the offset of its control point, so the 8 here lifts the
        // middle by 4. The gold lines further down use the same 8 to stay parallel to the band's
        // edges.
        front.quadTo(W / 2.0, top - 8, W / 2.0 + 94, top);
        front.lineTo(W / 2.0 + 94, top + band);
        front.quadTo(W / 2.0, top + band - 8, W / 2.0 - 94, top + band);
        front.closeSubpath();
        QLinearGradient fg(0, top - 8, 0, top + band);
        fg.setColorAt(0, QColor(236, 52, 60));
        fg.setColorAt(0.45, QColor(184, 16, 28));
        fg.setColorAt(1, QColor(120, 0, 8));
        p.setPen(QPen(QColor(60, 0, 0), 1));
        p.setBrush(fg);
        p.drawPath(front);
        // The gold lines are open curves in one path; with a brush set, the area between each
        // curve and its chord would be filled.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Gold, 1.2));
        QPainterPath edge;
        edge.moveTo(W / 2.0 - 90, top + 3.5);
        edge.quadTo(W / 2.0, top - 4.5, W / 2.0 + 90, top + 3.5);
        edge.moveTo(W / 2.0 - 90, top + band - 3.5);
        edge.quadTo(W / 2.0, top + band - 11.5, W / 2.0 + 90, top + band - 3.5);
        p.drawPath(edge);
        DrawGoldText(p, text, QColor(60, 0, 0), 5);
        // A shine running over the letters.
        if (f < 12) {
            // The strip of light is 24 wide and moves 15 a frame, from x 40 to 205 at f = 11. In
            // the last 8 frames the letters rest without it.
            const double x = 40 + f * 15.0;
            p.save();
            p.setClipPath(text);
            QLinearGradient sh(x - 12, 0, x + 12, 0);
            sh.setColorAt(0, QColor(255, 255, 255, 0));
            sh.setColorAt(0.5, QColor(255, 255, 255, 220));
            sh.setColorAt(1, QColor(255, 255, 255, 0));
            p.fillRect(QRectF(x - 12, 0, 24, H), sh);
            p.restore();
        }
        // The star above, breathing.
        const double pulse = 1 + 0.08 * std::sin(f * 2 * Pi / N);
        p.setPen(QPen(GoldEdge, 1.2));
        p.setBrush(GoldGradient(QRectF(100, 0, 40, 36)));
        p.drawPath(Star(QPointF(W / 2.0, 22), 15 * pulse, 0));
        for (int i = 0; i < 6; ++i) {
            const double a = 0.5 + 0.5 * std::sin(f * 2 * Pi / N * 2 + i * 1.9);
            DrawSparkle(p, sparks[i], 2 + 4 * a, a);
        }
        p.end();
        frames.push_back(img);
    }
    SaveAnimation(frames, Delays(N, 8), QStringLiteral("GTopTen"), true);
}

// ---- Medal and place plates ----

constexpr int MedalW = 54, MedalH = 80, PlateH = 30;

// Shared by the medal's empty bar and the ten place plates. Both use MedalW by PlateH, so a plate
// laid at the top of the medal covers the bar exactly; change the size here and both follow. The
// frame is set in from the edge to leave room for its outline.
void PlateFrame(QPainter& p, bool blank) {
    const QRectF r(1, 1.5, MedalW - 2, PlateH - 3);
    p.setPen(QPen(GoldEdge, 1.2));
    p.setBrush(GoldGradient(r));
    p.drawRoundedRect(r, 7, 7);
    const QRectF in = r.adjusted(3.2, 3.2, -3.2, -3.2);
    if (blank) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(150, 100, 20, 200), 0.8));
        p.drawRoundedRect(in, 4.5, 4.5);
        p.setPen(QPen(QColor(255, 240, 170, 200), 0.8));
        p.drawRoundedRect(in.adjusted(1, 1, -1, -1), 4, 4);
        return;
    }
    QLinearGradient enamel(0, in.top(), 0, in.bottom());
    enamel.setColorAt(0, QColor(170, 20, 34));
    enamel.setColorAt(1, QColor(70, 0, 10));
    p.setPen(QPen(QColor(90, 50, 4), 0.8));
    p.setBrush(enamel);
    p.drawRoundedRect(in, 4.5, 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(in.left() + 2, in.top() + 1, in.width() - 4, in.height() * 0.4), 3, 3);
}

// The order of painting hides the joints: the disc, whose top is at y 44, covers the ribbon's end
// at 50, and the bar, down to 28.5, covers its start at 26. With its outline the disc ends at
// about 79.6 of the 80 available.
void MakeMedal() {
    QImage img = Blank(MedalW, MedalH);
    QPainter p(&img);
    Smooth(p);
    // Ribbon: red with a white middle stripe, narrowing to the disc.
    QPainterPath ribbon;
    ribbon.moveTo(12, 26);
    ribbon.lineTo(42, 26);
    ribbon.lineTo(36, 50);
    ribbon.lineTo(18, 50);
    ribbon.closeSubpath();
    QLinearGradient rg(12, 0, 42, 0);
    rg.setColorAt(0, QColor(120, 0, 10));
    rg.setColorAt(0.3, QColor(210, 30, 40));
    rg.setColorAt(1, QColor(130, 0, 12));
    p.setPen(QPen(QColor(70, 0, 4), 0.8));
    p.setBrush(rg);
    p.drawPath(ribbon);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 246, 236));
    QPainterPath stripe;
    stripe.moveTo(24, 26);
    stripe.lineTo(30, 26);
    stripe.lineTo(29, 50);
    stripe.lineTo(25, 50);
    stripe.closeSubpath();
    p.drawPath(stripe);
    // The disc with a laurel ring and a star.
    const QPointF c(27, 61.5);
    p.setPen(QPen(GoldEdge, 1.2));
    QRadialGradient dg(c - QPointF(6, 7), 24);
    dg.setColorAt(0, QColor(255, 246, 190));
    dg.setColorAt(0.5, QColor(240, 188, 60));
    dg.setColorAt(1, QColor(150, 94, 14));
    p.setBrush(dg);
    p.drawEllipse(c, 17.5, 17.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 96, 14), 1));
    p.drawEllipse(c, 14.5, 14.5);
    DrawLaurel(p, c, 11, 100, 130, 5, QColor(236, 190, 70), QColor(128, 76, 8));
    DrawLaurel(p, c, 11, 80, -130, 5, QColor(236, 190, 70), QColor(128, 76, 8));
    p.setPen(QPen(GoldEdge, 0.8));
    p.setBrush(QColor(255, 240, 170));
    p.drawPath(Star(c, 7.5, 0));
    // The blank bar at the top: the place plate lies on it.
    PlateFrame(p, true);
    p.end();
    Gen::SavePng(img, QStringLiteral("GMedal"));
}

void MakePlaces() {
    for (int place = 1; place <= 10; ++place) {
        QImage img = Blank(MedalW, PlateH);
        QPainter p(&img);
        Smooth(p);
        PlateFrame(p, false);
        const QPainterPath digits =
            TextPath(QString::number(place), BoldFont(QStringLiteral("DejaVu Serif"), 21),
                     QPointF(MedalW / 2.0, PlateH / 2.0), 36);
        DrawGoldText(p, digits, QColor(40, 0, 0), 0);
        p.end();
        // The number is padded to two digits with zeros, giving "GPlace01" for 1 and "GPlace10"
        // for 10.
        Gen::SavePng(img, QStringLiteral("GPlace%1").arg(place, 2, 10, QLatin1Char('0')));
    }
}

// ---- Qivs ----

void MakeQivs() {
    // The coin: 64 x 64, as the score and statistics pictures draw it.
    QImage coin = Blank(64, 64);
    {
        // The inner block ends the painter before the coin is saved.
        QPainter p(&coin);
        Smooth(p);
        QRadialGradient shadow(QPointF(33.5, 34.5), 31);
        // Inside the first stop the colour stays the same, so the shadow is even up to 85% of its
        // radius and fades only at the rim, the part that shows beside the coin.
        shadow.setColorAt(0.85, QColor(0, 0, 0, 70));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawEllipse(QPointF(33.5, 34.5), 31, 31);
        DrawCoin(p, QPointF(31.5, 31.5), 29);
    }
    // The picture is 64 pixels a side in spite of the 128 in its name.
    Gen::SavePng(coin, QStringLiteral("GQivs128"));

    // Coins going over: a broad arrow towards the coin on its left, dark
    // enough in its middle for the yellow number written on it.
    QImage img = Blank(128, 128);
    QPainter p(&img);
    Smooth(p);
    QPainterPath arrow;
    // Head and shaft are both centred on y 54: the head spans 12 to 96 and the shaft 30 to 78. The
    // right corners are rounded and the head is left sharp.
    arrow.moveTo(3, 54);
    arrow.lineTo(46, 12);
    arrow.lineTo(46, 30);
    arrow.lineTo(118, 30);
    arrow.quadTo(125, 30, 125, 37);
    arrow.lineTo(125, 71);
    arrow.quadTo(125, 78, 118, 78);
    arrow.lineTo(46, 78);
    arrow.lineTo(46, 96);
    arrow.closeSubpath();
    QLinearGradient ag(0, 12, 0, 96);
    ag.setColorAt(0, QColor(40, 150, 70));
    ag.setColorAt(0.45, QColor(8, 96, 40));
    ag.setColorAt(1, QColor(2, 52, 22));
    // Stroked twice like the shackle: 4.4 dark under 2.4 gold leaves a dark line of 1 on either
    // side of the gold.
    p.setPen(QPen(GoldEdge, 4.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ag);
    p.drawPath(arrow);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(GoldGradient(QRectF(0, 0, 128, 100))), 2.4, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(arrow);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    QPainterPath gloss;
    gloss.moveTo(10, 52);
    gloss.lineTo(44, 18);
    gloss.lineTo(44, 34);
    gloss.lineTo(120, 34);
    gloss.lineTo(120, 48);
    gloss.quadTo(70, 42, 10, 52);
    p.drawPath(gloss);
    // Coins flying along under it, with speed lines behind.
    struct Flying {
        double X, Y, R, Turn;
    };
    // From right to left the coins grow and turn towards full face, as if they came nearer. Their
    // speed lines are on the right because they fly left; the middle line is 9 long and the outer
    // two 5.
    for (const Flying& c :
         {Flying{104, 106, 10, 0.35}, Flying{76, 110, 11.5, 0.75}, Flying{44, 112, 13, 1.0}}) {
        p.setPen(QPen(QColor(255, 210, 80, 150), 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int k = -1; k <= 1; ++k)
            p.drawLine(QPointF(c.X + c.R + 3, c.Y + k * c.R * 0.5),
                       QPointF(c.X + c.R + 12 - std::abs(k) * 4, c.Y + k * c.R * 0.5));
        DrawCoin(p, QPointF(c.X, c.Y), c.R, c.Turn);
    }
    DrawSparkle(p, QPointF(20, 100), 6, 1);
    p.end();
    Gen::SavePng(img, QStringLiteral("GQivsT128"));
}

// ---- Account icon and state lamps ----

void MakeAccount() {
    QImage img = Blank(48, 48);
    QPainter p(&img);
    Smooth(p);
    const QPointF c(24, 24);
    p.setPen(QPen(QColor(20, 30, 60), 1.2));
    p.setBrush(SilverGradient(QRectF(2, 2, 44, 44)));
    p.drawEllipse(c, 22.5, 22.5);
    QRadialGradient g(QPointF(18, 14), 30);
    g.setColorAt(0, QColor(110, 170, 250));
    g.setColorAt(0.6, QColor(30, 90, 200));
    g.setColorAt(1, QColor(10, 36, 110));
    p.setBrush(g);
    // The blue disc is 3 units smaller in radius than the silver one, which remains visible as a
    // ring.
    p.drawEllipse(c, 19.5, 19.5);
    QPainterPath disc;
    disc.addEllipse(c, 19.5, 19.5);
    p.save();
    // The bust's box reaches down to y 48 while the disc ends at 43.5, so the shoulders have to be
    // cut to the disc or they would cross the silver ring.
    p.setClipPath(disc);
    const QPainterPath bust = Bust(QRectF(7, 8, 34, 40));
    p.setPen(QPen(QColor(16, 30, 70), 1));
    QLinearGradient bg(0, 9, 0, 45);
    bg.setColorAt(0, QColor(255, 255, 255));
    bg.setColorAt(1, QColor(190, 204, 226));
    p.setBrush(bg);
    p.drawPath(bust);
    p.restore();
    // Gloss over the upper half.
    QLinearGradient gloss(0, 5, 0, 26);
    gloss.setColorAt(0, QColor(255, 255, 255, 120));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QPointF(24, 15), 14, 9);
    p.end();
    Gen::SavePng(img, QStringLiteral("Account48"));
}

// All shades of the glass are derived from the one colour given, so the lamps differ in nothing
// else and a new one needs just a name and a colour.
void MakeLamp(const QString& name, const QColor& colour) {
    QImage img = Blank(24, 24);
    QPainter p(&img);
    Smooth(p);
    const QPointF c(12, 12);
    QLinearGradient bezel(0, 0, 0, 24);
    bezel.setColorAt(0, QColor(220, 222, 230));
    bezel.setColorAt(1, QColor(70, 72, 84));
    p.setPen(QPen(QColor(30, 30, 36), 0.9));
    p.setBrush(bezel);
    p.drawEllipse(c, 11.3, 11.3);
    // The bright spot lies up and left of the centre, in line with the highlight above it. The
    // factors are percentages: darker(260) divides the brightness by 2.6.
    QRadialGradient g(QPointF(10, 9), 11);
    g.setColorAt(0, colour.lighter(175));
    g.setColorAt(0.45, colour);
    g.setColorAt(1, colour.darker(260));
    p.setPen(QPen(colour.darker(320), 0.8));
    p.setBrush(g);
    p.drawEllipse(c, 8.6, 8.6);
    // Highlight and a faint reflection at the bottom.
    QLinearGradient hi(0, 4, 0, 12);
    hi.setColorAt(0, QColor(255, 255, 255, 220));
    hi.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hi);
    p.drawEllipse(QPointF(11.2, 8.2), 5.4, 3.6);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QPointF(13, 17.2), 3.4, 1.4);
    p.end();
    Gen::SavePng(img, name);
}

// ---- "GQivsGIF": a Qivs coin turning over above a little stack ----

void MakeQivsSpin() {
    constexpr int N = 24;
    std::vector<QImage> frames;
    for (int f = 0; f < N; ++f) {
        QImage img = Blank(128, 128);
        QPainter p(&img);
        Smooth(p);
        // The stack the coin stands over.
        for (int k = 0; k < 4; ++k) {
            const QRectF rim(34, 104 - k * 6, 60, 14);
            p.setPen(QPen(GoldEdge, 1));
            p.setBrush(GoldGradient(rim));
            p.drawEllipse(rim);
        }
        // Its shadow shrinks as the coin rises.
        const double t = double(f) / N;
        // Half a sine wave: 0 at the start, 1 at f = 12 and back down, so the coin is highest
        // halfway through its turn.
        const double lift = std::sin(t * Pi);
        p.setPen(Qt::NoPen);
        // The shadow pales from 70 to 40 while its half width goes from 26 to 18.
        p.setBrush(QColor(0, 0, 0, int(70 - 30 * lift)));
        p.drawEllipse(QPointF(64, 92), 26 - 8 * lift, 4);
        // The cosine gives 1 for the full face, 0 edge-on at f = 6 and -1 at f = 12, so DrawCoin
        // must accept negative turns. With a radius of 34 the coin stays between y 4 at the top of
        // the hop and 86 at rest.
        DrawCoin(p, QPointF(64, 52 - 14 * lift), 34, std::cos(t * 2 * Pi));
        p.end();
        frames.push_back(img);
    }
    SaveAnimation(frames, Delays(N, 6), QStringLiteral("GQivsGIF"), true);
}

// Each call draws and saves its own pictures and uses nothing from the others, so their order is
// free. The names are fixed strings here, and a renamed picture needs the same change wherever it
// is loaded.
void MakeProgram() {
    MakePw();
    // The delays are made for ClubFrames pictures without looking at the list itself, so
    // ClubShieldFrames has to return exactly that many. 24 frames of 8 make a run of 192.
    for (char letter : ClubLetters)
        SaveAnimation(ClubShieldFrames(letter), Delays(ClubFrames, ClubDelayCs),
                      QStringLiteral("GClub") + QLatin1Char(letter), true);
    MakeGenCount();
    MakeEndBest();
    MakeEndGood();
    MakeEndBads();
    MakeTopTen();
    MakeMedal();
    MakePlaces();
    MakeQivs();
    MakeQivsSpin();
    MakeAccount();
    MakeLamp(QStringLiteral("LampR24"), QColor(220, 24, 24));
    MakeLamp(QStringLiteral("LampY24"), QColor(246, 196, 0));
    MakeLamp(QStringLiteral("LampG24"), QColor(20, 180, 40));
}

// Kept apart from MakeProgram so that each build step can ask for its own set. The medallions
// share the frame count and pace of the shields.
void MakeLibrary() {
    for (char letter : ClubLetters)
        SaveAnimation(ClubMedallionFrames(letter), Delays(ClubFrames, ClubDelayCs),
                      QStringLiteral("Gif") + QLatin1Char(letter), true);
}

void Make() {
    // value(0) gives an empty string when no argument is there, so a missing mode ends in the
    // usage message like an unknown one. The comparison is exact, including upper and lower case.
    const QString mode = Gen::Args().value(0);
    if (mode == QLatin1String("program"))
        MakeProgram();
    else if (mode == QLatin1String("library"))
        MakeLibrary();
    else
        Gen::Fail("usage: zvgen_results OUTDIR program|library");
}

} // namespace

// Make is handed over as a function, so GenMain decides when the drawing starts, and its result
// becomes the exit code.
int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
