// The twelve animals of the eastern calendar, 54 x 70 each: a head (or the
// whole animal, for the snake) in a gold-rimmed medallion on a red plaque.
#include "CalendarKit.h"
#include "GenCommon.h"

namespace CalArt {
namespace {

// Draws twelve animal pictures and saves each one under a fixed resource name. MakeAnimals hands a
// drawing function to Animal, which has Render set up an enlarged canvas, paints the medallion on
// it and then lets the function draw on top. All the drawing functions work on the painter they
// are given, in the same logical 54 x 70 coordinates, so the order of calls is the stacking order.
// Pen and brush carry over from step to step: Fill, Eye and Whiskers leave theirs set, and the
// code after them either replaces these or relies on them.
constexpr double Pi = 3.14159265358979;
const QColor Dark(35, 25, 20);

// Leaves the painter with no pen and a translucent white brush. Callers that draw a nose or
// nostril right afterwards set only the brush and count on the pen still being off. The highlight
// sits up and to the left: for r = 2 its centre is shifted by (-0.7, -0.8) and its radius is 0.7.
void Eye(QPainter& p, QPointF c, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(Dark);
    p.drawEllipse(c, r, r * 1.1);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.4), r * 0.35, r * 0.35);
}

// Flips a path about the vertical centre line x = 27, so x becomes 54 - x and a horn tip at (5,
// 12) lands at (49, 12). QTransform applies the last added step first, so the scale acts before
// the shift; swapping the two calls would give -x - 54, which is off the canvas.
QPainterPath Mirror(const QPainterPath& path) {
    QTransform t;
    t.translate(54, 0);
    t.scale(-1, 1);
    return t.map(path);
}

// The outline colour is derived from the dark shade, so a new colour pair needs no third colour.
// lightAt is in the painter's current coordinates, so under a translate or rotate it must be given
// relative to the moved origin. Beyond radius the gradient simply stays at the dark colour.
void Fill(QPainter& p, const QPainterPath& path, const QColor& light, const QColor& dark,
          QPointF lightAt, double radius) {
    p.setPen(Outline(dark.darker(160), 0.8));
    p.setBrush(Glow(lightAt, radius, light, dark));
    p.drawPath(path);
}

// Returns a path rather than drawing, so that the result can go through Fill or be merged with
// other paths, as Monkey does for its face.
QPainterPath Ellipse(QPointF c, double rx, double ry) {
    QPainterPath e;
    e.addEllipse(c, rx, ry);
    return e;
}

// Draws two strokes from one root on each side. The length is the horizontal reach only; the ends
// are 3 above and 2 below the root, because dy is doubled and y grows downwards.
void Whiskers(QPainter& p, QPointF left, QPointF right, double length) {
    p.setPen(Outline(QColor(60, 50, 50, 200), 0.4));
    for (double dy : {-1.5, 1.0}) {
        p.drawLine(left, left + QPointF(-length, dy * 2));
        p.drawLine(right, right + QPointF(length, dy * 2));
    }
}

// The red plaque with a cream medallion: what every animal stands on.
void Medallion(QPainter& p) {
    Plaque(p, QColor(215, 40, 35), QColor(135, 10, 10));
    p.setPen(QPen(QColor(245, 200, 90), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, PictureW - 6, PictureH - 6), 3.5, 3.5);
    p.setPen(Outline(QColor(170, 120, 20), 1.0));
    p.setBrush(QColor(235, 190, 70));
    // This disc spans x from 2.5 to 51.5, slightly past the gold frame line at 3 and 51. It has to
    // come after the frame so that it covers the line where the two meet.
    p.drawEllipse(QPointF(27, 33), 24.5, 24.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Glow(QPointF(24, 28), 26, QColor(255, 250, 235), QColor(240, 220, 180)));
    // With a radius 2 smaller than the gold disc, the cream disc leaves a gold ring visible around
    // it.
    p.drawEllipse(QPointF(27, 33), 22.5, 22.5);
    // A small gold scroll below.
    p.setPen(Outline(QColor(245, 200, 90), 1.0));
    p.setBrush(Qt::NoBrush);
    QPainterPath scroll;
    scroll.moveTo(15, 63);
    // The second curve repeats the first one mirrored about x = 27 (15 and 39, 19 and 35, 23 and
    // 31), so a change to one half needs the matching change in the other.
    scroll.cubicTo(19, 59, 23, 67, 27, 62);
    scroll.cubicTo(31, 67, 35, 59, 39, 63);
    p.drawPath(scroll);
}

// The ears are drawn first so that the head covers their inner edges; the face details come last.
void Rat(QPainter& p) {
    for (double x : {16.0, 38.0}) {
        Fill(p, Ellipse(QPointF(x, 21), 7, 7), QColor(190, 190, 200), QColor(110, 110, 125),
             QPointF(x - 2, 19), 9);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 170, 180));
        p.drawEllipse(QPointF(x, 21.5), 4.2, 4.2);
    }
    QPainterPath head;
    head.moveTo(27, 52);
    head.cubicTo(14, 45, 12, 24, 27, 23);
    // Ends exactly at the starting point (27, 52), so the outline is complete without closing the
    // subpath.
    head.cubicTo(42, 24, 40, 45, 27, 52);
    Fill(p, head, QColor(205, 205, 215), QColor(120, 120, 135), QPointF(23, 30), 24);
    Eye(p, QPointF(22, 34), 1.8);
    Eye(p, QPointF(32, 34), 1.8);
    // No pen is set here: Eye has switched it off, which keeps the nose free of an outline.
    p.setBrush(QColor(235, 120, 140));
    p.drawEllipse(QPointF(27, 50), 2, 1.6);
    Whiskers(p, QPointF(23, 47), QPointF(31, 47), 11);
}

void Ox(QPainter& p) {
    // Only the left horn is spelled out; the right one comes from Mirror. The horns are filled
    // before the head, whose rounded rectangle hides their roots.
    QPainterPath horn;
    horn.moveTo(19, 27);
    horn.quadTo(7, 27, 5, 12);
    horn.quadTo(12, 21, 21, 22);
    horn.closeSubpath();
    for (const QPainterPath& h : {horn, Mirror(horn)})
        Fill(p, h, QColor(255, 250, 230), QColor(200, 185, 150), QPointF(10, 18), 14);
    for (double x : {11.0, 43.0}) {
        // Each ear is drawn around the origin of a moved and tilted painter. Without the save and
        // restore pair the second ear would inherit the first one's shift and rotation, and so
        // would the head.
        p.save();
        p.translate(x, 31);
        // Positive angles turn clockwise on the screen, so 20 degrees raises the outer tip of the
        // left ear by about 2 units, and -20 does the same for the right one.
        p.rotate(x < 27 ? 20 : -20);
        Fill(p, Ellipse(QPointF(0, 0), 6, 3), QColor(170, 110, 60), QColor(110, 60, 25),
             QPointF(0, -1), 7);
        p.restore();
    }
    QPainterPath head;
    head.addRoundedRect(QRectF(15, 20, 24, 30), 10, 10);
    Fill(p, head, QColor(175, 115, 65), QColor(115, 65, 30), QPointF(24, 28), 26);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 45, 20));
    p.drawEllipse(QPointF(27, 22), 5, 3);
    Fill(p, Ellipse(QPointF(27, 45), 10.5, 7), QColor(250, 215, 195), QColor(215, 160, 140),
         QPointF(25, 43), 12);
    p.setPen(Qt::NoPen);
    p.setBrush(Dark);
    p.drawEllipse(QPointF(23.2, 45), 1.6, 2.2);
    p.drawEllipse(QPointF(30.8, 45), 1.6, 2.2);
    Eye(p, QPointF(21, 33), 1.9);
    Eye(p, QPointF(33, 33), 1.9);
    p.setPen(Outline(QColor(200, 150, 30), 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 180 and sweeping 180 gives the lower half of the circle, so the nose ring hangs
    // open at the top.
    p.drawArc(QRectF(24, 47, 6, 6), 180 * 16, 180 * 16);
}

// Built from back to front: ears, face, pale muzzle patches, stripes, eyes, nose and mouth. The
// pale patches share one brush and no pen, so their overlaps show no seams.
void Tiger(QPainter& p) {
    for (double x : {15.0, 39.0}) {
        Fill(p, Ellipse(QPointF(x, 23), 5.5, 5.5), QColor(255, 170, 60), QColor(215, 110, 20),
             QPointF(x, 22), 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 245, 230));
        p.drawEllipse(QPointF(x, 23.5), 2.8, 2.8);
    }
    Fill(p, Ellipse(QPointF(27, 36), 16.5, 14.5), QColor(255, 175, 60), QColor(215, 105, 15),
         QPointF(23, 30), 22);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 240));
    p.drawEllipse(QPointF(22, 43.5), 6.5, 5);
    p.drawEllipse(QPointF(32, 43.5), 6.5, 5);
    p.drawEllipse(QPointF(27, 47), 5, 3.5);
    // Stripes.
    p.setBrush(Dark);
    // Draws a triangle whose base is centred on a and whose tip is at b; w is half the base width.
    // It uses whatever pen and brush are set. From (27, 22) to (27, 30) with w = 1.6, n is (-1.6,
    // 0), so the base runs from x = 25.4 to 28.6. The points a and b must differ, because n is
    // divided by their distance.
    auto wedge = [&p](QPointF a, QPointF b, double w) {
        const QPointF d = b - a;
        const QPointF n = QPointF(-d.y(), d.x()) / std::hypot(d.x(), d.y()) * w;
        QPainterPath s;
        s.moveTo(a + n);
        s.lineTo(b);
        s.lineTo(a - n);
        s.closeSubpath();
        p.drawPath(s);
    };
    wedge(QPointF(27, 22), QPointF(27, 30), 1.6);
    wedge(QPointF(21.5, 23), QPointF(23, 28.5), 1.2);
    wedge(QPointF(32.5, 23), QPointF(31, 28.5), 1.2);
    for (double y : {33.0, 38.0}) {
        // The side stripes start at about the edge of the face, whose leftmost point is 27 - 16.5
        // = 10.5, and point inwards. The two starting x values add up to 54, which keeps the pair
        // symmetric.
        wedge(QPointF(10.6, y), QPointF(17, y + 1), 1.3);
        wedge(QPointF(43.4, y), QPointF(37, y + 1), 1.3);
    }
    // Eyes with green irises.
    for (double x : {21.0, 33.0}) {
        // The pen is set again on each pass because the pupil below turns it off; otherwise the
        // second iris would lose its outline.
        p.setPen(Outline(Dark, 0.5));
        p.setBrush(QColor(190, 220, 60));
        p.drawEllipse(QPointF(x, 34), 2.6, 2.1);
        p.setPen(Qt::NoPen);
        p.setBrush(Dark);
        p.drawEllipse(QPointF(x, 34), 0.9, 1.9);
    }
    QPainterPath nose;
    nose.moveTo(24.5, 40);
    nose.lineTo(29.5, 40);
    nose.lineTo(27, 43);
    nose.closeSubpath();
    p.setBrush(QColor(230, 110, 120));
    p.drawPath(nose);
    p.setPen(Outline(Dark, 0.6));
    p.drawLine(QPointF(27, 43), QPointF(27, 45));
    // The left arc runs from 180 to 340 degrees and the right one from 200 to 360. Both pass
    // through the bottom and stop 20 degrees short of the middle line, so they mirror each other.
    p.drawArc(QRectF(22.5, 43, 4.5, 3.5), 180 * 16, 160 * 16);
    p.drawArc(QRectF(27, 43, 4.5, 3.5), 200 * 16, 160 * 16);
    Whiskers(p, QPointF(19, 45), QPointF(35, 45), 8);
}

void Rabbit(QPainter& p) {
    // The sign places the ears at x = 20 and x = 34 and also picks the lean, so -12 and 12 degrees
    // both tilt the tips outwards.
    for (int side : {-1, 1}) {
        p.save();
        // The shift must come before the rotation, so that each ear turns about its own origin and
        // not about the corner of the picture.
        p.translate(27 + side * 7, 18);
        p.rotate(side * 12);
        Fill(p, Ellipse(QPointF(0, -2), 4.8, 13), QColor(250, 250, 252), QColor(195, 195, 205),
             QPointF(-1, -4), 12);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 180, 195));
        p.drawEllipse(QPointF(0, -1), 2.4, 10);
        p.restore();
    }
    // Drawn after the ears: the head begins at y = 26.5, while the ears reach down to about 29, so
    // their lower ends are hidden.
    Fill(p, Ellipse(QPointF(27, 39), 13.5, 12.5), QColor(255, 255, 255), QColor(200, 200, 210),
         QPointF(23, 34), 18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 180, 190, 150));
    p.drawEllipse(QPointF(18.5, 43), 3, 2);
    p.drawEllipse(QPointF(35.5, 43), 3, 2);
    Eye(p, QPointF(21.5, 37), 2);
    Eye(p, QPointF(32.5, 37), 2);
    QPainterPath nose;
    nose.moveTo(25.2, 42);
    nose.lineTo(28.8, 42);
    nose.lineTo(27, 44.2);
    nose.closeSubpath();
    p.setBrush(QColor(240, 120, 140));
    p.drawPath(nose);
    p.setPen(Outline(Dark, 0.6));
    p.drawLine(QPointF(27, 44.2), QPointF(27, 45.5));
    p.setBrush(Qt::white);
    p.setPen(Outline(QColor(150, 150, 150), 0.4));
    // The two teeth share the edge x = 27, and their grey outlines form the gap between them. They
    // start at y = 45.5, where the line below the nose ends.
    p.drawRect(QRectF(25.5, 45.5, 1.5, 2.6));
    p.drawRect(QRectF(27, 45.5, 1.5, 2.6));
    Whiskers(p, QPointF(23, 44), QPointF(31, 44), 10);
}

void Dragon(QPainter& p) {
    // The flaming mane behind the head.
    QPainterPath mane;
    // Places 17 points from -200 to 20 degrees in steps of 13.75, passing over the top because y
    // grows downwards. Even points lie at radius 21 and odd ones at 14, which makes nine spikes.
    // The count of steps must stay even for both ends to finish on a spike.
    for (int i = 0; i <= 16; ++i) {
        const double a = (-200 + i * 13.75) * Pi / 180;
        const double r = i % 2 ? 14 : 21;
        const QPointF pt(27 + r * std::cos(a), 31 + r * std::sin(a));
        if (i == 0)
            mane.moveTo(pt);
        else
            mane.lineTo(pt);
    }
    // Closes the mane through a point that the head, drawn later, covers, so the flat lower edges
    // do not show across the face.
    mane.lineTo(27, 40);
    mane.closeSubpath();
    Fill(p, mane, QColor(255, 160, 40), QColor(210, 50, 20), QPointF(27, 25), 22);
    // Golden antlers.
    p.setPen(Outline(QColor(170, 120, 20), 1.8));
    // The antlers are stroked twice, wide and dark, then narrow and bright, which leaves a rim of
    // 0.4 on each side. All the dark strokes come first; in a single loop the dark branch would
    // cut across the bright main stem.
    for (int side : {-1, 1}) {
        p.drawLine(QPointF(27 + side * 5, 22), QPointF(27 + side * 10, 9));
        p.drawLine(QPointF(27 + side * 8.2, 14), QPointF(27 + side * 13, 12));
    }
    p.setPen(Outline(QColor(250, 210, 80), 1.0));
    for (int side : {-1, 1}) {
        p.drawLine(QPointF(27 + side * 5, 22), QPointF(27 + side * 10, 9));
        p.drawLine(QPointF(27 + side * 8.2, 14), QPointF(27 + side * 13, 12));
    }
    Fill(p, Ellipse(QPointF(27, 31), 12, 10.5), QColor(120, 210, 110), QColor(30, 130, 60),
         QPointF(24, 27), 16);
    QPainterPath snout;
    snout.addRoundedRect(QRectF(17, 36, 20, 12), 5, 5);
    Fill(p, snout, QColor(150, 225, 130), QColor(50, 150, 70), QPointF(25, 39), 14);
    // Whiskers.
    p.setPen(Outline(QColor(230, 180, 40), 1.0));
    // The barbel is an open curve, and with a brush set Qt would fill it as if its ends were
    // joined.
    p.setBrush(Qt::NoBrush);
    QPainterPath barbel;
    barbel.moveTo(18, 43);
    barbel.cubicTo(10, 44, 6, 50, 9, 55);
    barbel.cubicTo(10, 57, 13, 56, 12, 54);
    p.drawPath(barbel);
    p.drawPath(Mirror(barbel));
    // Eyes, brows and nostrils.
    for (double x : {21.5, 32.5}) {
        p.setPen(Outline(Dark, 0.5));
        p.setBrush(QColor(255, 230, 60));
        p.drawEllipse(QPointF(x, 29), 3, 2.4);
        p.setPen(Qt::NoPen);
        p.setBrush(Dark);
        p.drawEllipse(QPointF(x, 29), 0.8, 2.1);
    }
    p.setPen(Outline(QColor(200, 40, 20), 1.3));
    p.drawLine(QPointF(17.5, 25.5), QPointF(24, 26.5));
    p.drawLine(QPointF(36.5, 25.5), QPointF(30, 26.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Dark);
    p.drawEllipse(QPointF(23, 39.5), 1.3, 1);
    p.drawEllipse(QPointF(31, 39.5), 1.3, 1);
    p.setPen(Outline(Dark, 0.6));
    p.drawLine(QPointF(19, 44.5), QPointF(35, 44.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (double x : {21.5, 32.5}) {
        QPainterPath fang;
        // The fangs hang from the mouth line, so their top must keep the same y of 44.5 as the
        // line drawn just before.
        fang.moveTo(x - 1, 44.5);
        fang.lineTo(x + 1, 44.5);
        fang.lineTo(x, 47);
        fang.closeSubpath();
        p.drawPath(fang);
    }
}

void Snake(QPainter& p) {
    // The coiled body: a spiral out from the middle of the coil, then up to
    // the raised head.
    QPainterPath body;
    const QPointF c(25, 45);
    for (int i = 0; i <= 90; ++i) {
        // The angle runs from 0 to 3.2 Pi, or 1.6 turns, while the radius grows from 2.5 to about
        // 16. Stretching x by 1.25 and squeezing y by 0.8 flattens the coil. The last point is
        // near (8.7, 37.4), on the left, and the curve after the loop carries on from there.
        const double t = i / 90.0 * 3.2 * Pi;
        const double r = 2.5 + t * 1.35;
        const QPointF pt(c.x() + r * std::cos(t) * 1.25, c.y() + r * std::sin(t) * 0.8);
        if (i == 0)
            body.moveTo(pt);
        else
            body.lineTo(pt);
    }
    body.cubicTo(44, 38, 44, 26, 33, 22);
    // The same path is stroked with 7.6 and then 6, leaving a dark rim of 0.8 on each side.
    // Stroking the whole edge before any green keeps the dark of one coil from crossing the green
    // of another.
    QPen edge(QColor(20, 80, 30), 7.6);
    edge.setCapStyle(Qt::RoundCap);
    edge.setJoinStyle(Qt::RoundJoin);
    p.setBrush(Qt::NoBrush);
    p.setPen(edge);
    p.drawPath(body);
    QPen green(QColor(70, 170, 70), 6);
    green.setCapStyle(Qt::RoundCap);
    green.setJoinStyle(Qt::RoundJoin);
    p.setPen(green);
    p.drawPath(body);
    QPen spots(QColor(230, 210, 70), 2.0, Qt::CustomDashLine, Qt::RoundCap);
    // Dash lengths are multiples of the pen width, so at width 2 the dashes are 0.2 long with gaps
    // of 4.4. The round caps swell each short dash into a dot.
    spots.setDashPattern({0.1, 2.2});
    p.setPen(spots);
    p.drawPath(body);
    // The head and tongue.
    p.setPen(Outline(QColor(200, 20, 30), 0.8));
    // The tongue starts at x = 24, inside the head ellipse that begins at x = 23, so the head
    // drawn afterwards hides its root.
    p.drawLine(QPointF(24, 20), QPointF(18, 19));
    p.drawLine(QPointF(18, 19), QPointF(16, 17));
    p.drawLine(QPointF(18, 19), QPointF(16, 21));
    QPainterPath head;
    head.addEllipse(QPointF(30, 19.5), 7, 5);
    Fill(p, head, QColor(120, 210, 110), QColor(40, 130, 50), QPointF(28, 17), 8);
    Eye(p, QPointF(28, 17.5), 1.3);
    p.setPen(Qt::NoPen);
    p.setBrush(Dark);
    p.drawEllipse(QPointF(24.2, 19.5), 0.5, 0.4);
}

// A profile facing left, so nothing is mirrored here. The mane goes over the head and neck so that
// its ragged inner edge shows against the coat.
void Horse(QPainter& p) {
    QPainterPath head;
    head.moveTo(42, 57);
    head.cubicTo(42, 40, 40, 26, 34, 20);
    head.lineTo(35, 12);
    head.lineTo(30, 18);
    head.cubicTo(24, 19, 18, 28, 12, 38);
    head.cubicTo(9, 43, 11, 48, 16, 48);
    head.cubicTo(20, 48, 24, 45, 28, 42);
    head.cubicTo(30, 48, 31, 53, 30, 57);
    head.closeSubpath();
    Fill(p, head, QColor(190, 130, 75), QColor(120, 70, 30), QPointF(28, 30), 28);
    // The mane.
    QPainterPath mane;
    mane.moveTo(33, 15);
    mane.cubicTo(40, 20, 46, 35, 46, 57);
    mane.lineTo(42, 57);
    mane.lineTo(40, 50);
    mane.lineTo(41, 42);
    mane.lineTo(38, 36);
    mane.lineTo(38, 28);
    mane.lineTo(34, 22);
    mane.closeSubpath();
    Fill(p, mane, QColor(90, 55, 30), QColor(50, 30, 15), QPointF(40, 30), 20);
    // A white blaze, the eye and the nostril.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 240, 230));
    QPainterPath blaze;
    blaze.moveTo(27, 23);
    // Both curves meet at (14, 40), so the blaze starts about 2 units wide at the forehead and
    // narrows to a point near the nose.
    blaze.quadTo(22, 30, 14, 40);
    blaze.quadTo(19, 33, 29, 24);
    blaze.closeSubpath();
    p.drawPath(blaze);
    Eye(p, QPointF(27.5, 28.5), 1.8);
    p.setBrush(Dark);
    p.drawEllipse(QPointF(13.5, 42), 1.3, 1);
    p.setPen(Outline(Dark, 0.6));
    p.drawLine(QPointF(12, 46), QPointF(17, 46.5));
}

// Horns and ears go down first and the head covers their inner ends. The beard follows the head,
// since it starts at y = 46, above the lowest part of the chin at 48, and must lie over it.
void Goat(QPainter& p) {
    QPainterPath horn;
    horn.moveTo(22, 22);
    horn.cubicTo(18, 14, 14, 9, 9, 9);
    horn.cubicTo(12, 11, 15, 16, 19, 24);
    horn.closeSubpath();
    for (const QPainterPath& h : {horn, Mirror(horn)})
        Fill(p, h, QColor(200, 195, 185), QColor(130, 120, 110), QPointF(14, 13), 10);
    for (double x : {12.0, 42.0}) {
        p.save();
        p.translate(x, 29);
        p.rotate(x < 27 ? 12 : -12);
        Fill(p, Ellipse(QPointF(0, 0), 6, 2.6), QColor(255, 250, 240), QColor(205, 195, 180),
             QPointF(0, -1), 7);
        p.restore();
    }
    QPainterPath head;
    head.moveTo(27, 20);
    head.cubicTo(37, 20, 38, 34, 32, 45);
    head.cubicTo(30, 49, 24, 49, 22, 45);
    head.cubicTo(16, 34, 17, 20, 27, 20);
    Fill(p, head, QColor(255, 252, 245), QColor(210, 200, 185), QPointF(25, 27), 20);
    QPainterPath beard;
    beard.moveTo(23.5, 46);
    beard.cubicTo(24, 52, 26, 57, 27, 60);
    beard.cubicTo(28, 57, 30, 52, 30.5, 46);
    beard.closeSubpath();
    Fill(p, beard, QColor(235, 230, 220), QColor(175, 165, 150), QPointF(27, 48), 10);
    for (double x : {22.5, 31.5}) {
        p.setPen(Outline(Dark, 0.4));
        p.setBrush(QColor(235, 200, 90));
        p.drawEllipse(QPointF(x, 30), 2.2, 1.7);
        p.setPen(Qt::NoPen);
        p.setBrush(Dark);
        // The pupils are flat bars, 2.6 wide and 0.8 high, centred on the iris at y = 30.
        p.drawRect(QRectF(x - 1.3, 29.6, 2.6, 0.8));
    }
    // The loop above ends with the pen off, so the nostrils need only a brush.
    p.setBrush(QColor(150, 110, 100));
    p.drawEllipse(QPointF(25, 43), 0.9, 0.7);
    p.drawEllipse(QPointF(29, 43), 0.9, 0.7);
}

void Monkey(QPainter& p) {
    for (double x : {11.0, 43.0}) {
        Fill(p, Ellipse(QPointF(x, 34), 6, 6.5), QColor(160, 100, 55), QColor(100, 55, 25),
             QPointF(x, 33), 7);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 200, 160));
        p.drawEllipse(QPointF(x, 34), 3.4, 4);
    }
    Fill(p, Ellipse(QPointF(27, 33), 15.5, 15), QColor(160, 100, 55), QColor(100, 55, 25),
         QPointF(23, 27), 20);
    // Tufts on the crown.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 65, 30));
    for (int i = -1; i <= 1; ++i) {
        QPainterPath tuft;
        // The bases are 4 apart but the tips 5 apart (bases centred on 23, 27 and 31, tips at 22,
        // 27 and 32), so the tufts fan outwards.
        tuft.moveTo(27 + i * 4 - 2.5, 20);
        tuft.lineTo(27 + i * 5, 14);
        tuft.lineTo(27 + i * 4 + 2.5, 20);
        tuft.closeSubpath();
        p.drawPath(tuft);
    }
    QPainterPath face = Ellipse(QPointF(22, 30), 6.3, 6);
    // Merging the three ellipses gives one shape with a single outline and gradient. Filled one by
    // one, they would show outlines where they overlap.
    face = face.united(Ellipse(QPointF(32, 30), 6.3, 6));
    face = face.united(Ellipse(QPointF(27, 40), 9.5, 7.5));
    Fill(p, face, QColor(255, 230, 200), QColor(225, 180, 140), QPointF(25, 32), 16);
    Eye(p, QPointF(22, 30), 1.9);
    Eye(p, QPointF(32, 30), 1.9);
    p.setBrush(Dark);
    p.drawEllipse(QPointF(25.6, 37), 0.8, 0.6);
    p.drawEllipse(QPointF(28.4, 37), 0.8, 0.6);
    p.setPen(Outline(Dark, 0.8));
    p.setBrush(Qt::NoBrush);
    // Sweeps from 200 to 340 degrees, centred on the bottom of the ellipse, which gives a
    // symmetric smile.
    p.drawArc(QRectF(21.5, 37, 11, 7), 200 * 16, 140 * 16);
}

void Rooster(QPainter& p) {
    // Tail feathers.
    const QColor tail[] = {QColor(20, 90, 70), QColor(30, 40, 60), QColor(40, 120, 80)};
    for (int i = 0; i < 3; ++i) {
        QPainterPath f;
        f.moveTo(36, 48);
        // The index shifts the control points so that the tips fall at (50, 18), (47, 23) and (44,
        // 28): each feather is shorter and lower than the last and lies over it. They share the
        // root at (36, 48), which the body covers.
        f.cubicTo(40 + i * 3, 34 - i * 3, 44 + i * 2, 22 + i * 4, 50 - i * 3, 18 + i * 5);
        f.cubicTo(45 + i * 2, 28 + i * 4, 44, 40, 40, 52);
        f.closeSubpath();
        Fill(p, f, tail[i].lighter(150), tail[i], QPointF(44, 30), 18);
    }
    QPainterPath body;
    body.moveTo(20, 30);
    body.cubicTo(16, 40, 18, 56, 30, 58);
    body.cubicTo(40, 59, 44, 50, 40, 44);
    body.cubicTo(34, 42, 30, 38, 28, 30);
    body.closeSubpath();
    Fill(p, body, QColor(250, 150, 50), QColor(190, 60, 20), QPointF(26, 44), 20);
    // Comb, head, beak and wattle.
    p.setPen(Outline(QColor(140, 10, 10), 0.6));
    p.setBrush(QColor(230, 30, 30));
    QPainterPath comb;
    comb.moveTo(17, 20);
    comb.cubicTo(16, 14, 20, 13, 21, 17);
    comb.cubicTo(21, 11, 26, 11, 25.5, 17);
    comb.cubicTo(27, 13, 31, 15, 29, 21);
    comb.closeSubpath();
    p.drawPath(comb);
    // Drawn after the comb, so that the head hides the middle of the comb's straight lower edge.
    Fill(p, Ellipse(QPointF(23, 25), 6.5, 6.5), QColor(255, 245, 220), QColor(240, 180, 90),
         QPointF(21, 22), 9);
    QPainterPath beak;
    beak.moveTo(17.2, 23.5);
    beak.lineTo(11.5, 26);
    beak.lineTo(17.2, 27.5);
    beak.closeSubpath();
    p.setPen(Outline(QColor(170, 120, 0), 0.5));
    p.setBrush(QColor(255, 200, 30));
    p.drawPath(beak);
    p.setPen(Outline(QColor(140, 10, 10), 0.5));
    p.setBrush(QColor(230, 30, 30));
    p.drawEllipse(QPointF(17.5, 31), 1.8, 3);
    Eye(p, QPointF(21.5, 23.5), 1.3);
    // Legs.
    p.setPen(Outline(QColor(220, 160, 30), 1.1));
    for (double x : {27.0, 33.0}) {
        // The legs start at the lower edge of the body and run past the medallion's rim at 57.5
        // onto the scroll, so they come last.
        p.drawLine(QPointF(x, 57), QPointF(x, 62));
        p.drawLine(QPointF(x, 62), QPointF(x - 2.5, 64));
        p.drawLine(QPointF(x, 62), QPointF(x + 2.5, 64));
    }
}

void Dog(QPainter& p) {
    Fill(p, Ellipse(QPointF(27, 34), 13.5, 13.5), QColor(235, 190, 130), QColor(185, 125, 65),
         QPointF(23, 29), 18);
    QPainterPath ear;
    ear.moveTo(17, 23);
    ear.cubicTo(10, 22, 6, 32, 9, 43);
    ear.cubicTo(11, 47, 15, 44, 16, 38);
    ear.cubicTo(17, 33, 18, 28, 19, 25);
    ear.closeSubpath();
    // The ears come after the head here, because they hang down over its sides instead of standing
    // behind it.
    for (const QPainterPath& e : {ear, Mirror(ear)})
        Fill(p, e, QColor(150, 95, 50), QColor(95, 55, 25), QPointF(12, 30), 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 100, 50, 150));
    // The half-transparent patch around the right eye tints the fur while keeping its shading; it
    // has to precede Eye.
    p.drawEllipse(QPointF(33, 31), 4.5, 4);
    Fill(p, Ellipse(QPointF(27, 43), 8.5, 6.5), QColor(255, 245, 225), QColor(225, 200, 165),
         QPointF(26, 41), 10);
    Eye(p, QPointF(21.5, 32), 2);
    Eye(p, QPointF(32.5, 32), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Dark);
    p.drawEllipse(QPointF(27, 40), 3.3, 2.4);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(26, 39.3), 1, 0.6);
    p.setPen(Outline(Dark, 0.6));
    p.drawLine(QPointF(27, 42.4), QPointF(27, 45));
    p.setPen(Outline(QColor(190, 60, 80), 0.5));
    p.setBrush(QColor(245, 110, 130));
    // A corner radius of 2 on a width of 4 rounds the ends of the tongue into half circles.
    p.drawRoundedRect(QRectF(25, 45, 4, 6), 2, 2);
}

void Pig(QPainter& p) {
    QPainterPath ear;
    ear.moveTo(14, 27);
    ear.lineTo(12, 14);
    ear.lineTo(23, 21);
    ear.closeSubpath();
    for (const QPainterPath& e : {ear, Mirror(ear)})
        Fill(p, e, QColor(255, 185, 200), QColor(220, 120, 145), QPointF(15, 20), 9);
    // The head covers the lower corners of the ears, and the snout then goes over the head, so
    // these three fills must stay in this order.
    Fill(p, Ellipse(QPointF(27, 36), 15.5, 14.5), QColor(255, 200, 210), QColor(230, 130, 155),
         QPointF(23, 30), 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 140, 160, 140));
    p.drawEllipse(QPointF(16.5, 41), 3, 2);
    p.drawEllipse(QPointF(37.5, 41), 3, 2);
    Fill(p, Ellipse(QPointF(27, 42), 7.5, 5.2), QColor(255, 170, 185), QColor(225, 110, 135),
         QPointF(26, 40), 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 50, 70));
    p.drawEllipse(QPointF(24.5, 42), 1.3, 2);
    p.drawEllipse(QPointF(29.5, 42), 1.3, 2);
    Eye(p, QPointF(21, 32), 1.8);
    Eye(p, QPointF(33, 32), 1.8);
}

// Takes a plain function pointer, so a drawing function has no state of its own beyond the
// painter. The medallion must come first, since it would paint over the animal.
QImage Animal(void (*draw)(QPainter&)) {
    return Render(PictureW, PictureH, [draw](QPainter& p) {
        Medallion(p);
        draw(p);
    });
}

} // namespace

// This is the one place that ties a drawing function to its resource name. Each call renders on a
// fresh canvas, so the pictures do not depend on the order here.
void MakeAnimals() {
    Gen::SavePng(Animal(Rat), "R_VOSKRIS");
    Gen::SavePng(Animal(Ox), "R_VOSBULL");
    Gen::SavePng(Animal(Tiger), "R_VOSTIGR");
    Gen::SavePng(Animal(Rabbit), "R_VOSRABB");
    Gen::SavePng(Animal(Dragon), "R_VOSDRAG");
    Gen::SavePng(Animal(Snake), "R_VOSSNAK");
    Gen::SavePng(Animal(Horse), "R_VOSHORS");
    Gen::SavePng(Animal(Goat), "R_VOSKOZA");
    Gen::SavePng(Animal(Monkey), "R_VOSMONK");
    Gen::SavePng(Animal(Rooster), "R_VOSPETU");
    Gen::SavePng(Animal(Dog), "R_VOSDOG0");
    Gen::SavePng(Animal(Pig), "R_VOSPIG0");
}

} // namespace CalArt
