// The tile background "R_BASE" (a tear-off calendar leaf) and the twelve
// zodiac signs "R_01".."R_12", Aries to Pisces: gold glyphs on a night-blue
// medallion.
#include "CalendarKit.h"
#include "GenCommon.h"

namespace CalArt {
namespace {

// Draws the calendar leaf used as tile background and twelve zodiac medallions, and saves them as
// PNG pictures. MakeBaseAndSigns first saves the result of Base, then calls Sign for the indexes 0
// to 11; Sign gets the bare line path from Glyph and strokes it over a blue disc. Glyph holds only
// geometry, while colours and line widths belong to Sign. Both pictures are painted through Render
// in logical pixels, each step covering the ones before it.
QImage Base() {
    return Render(TileW, TileH, [](QPainter& p) {
        // The leaf ends at x = 59 and y = 99, one unit short of the tile, so the shadow shifted by
        // (1, 1) ends exactly at the tile's edge and is not cut off.
        const QRectF leaf(0.5, 0.5, TileW - 1.5, TileH - 1.5);
        // A soft shadow to the lower right.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(leaf.translated(1, 1), 4, 4);
        // The paper.
        QPainterPath paper;
        // Kept as a path because it serves twice: as the drawn sheet and as the clip for the band.
        paper.addRoundedRect(leaf, 4, 4);
        p.setBrush(Vertical(0, TileH, QColor(255, 254, 250), QColor(240, 235, 222)));
        p.setPen(Outline(QColor(150, 140, 125), 0.8));
        p.drawPath(paper);
        // The red binding band at the top.
        p.save();
        // The clip trims the square corners of the band to the rounded corners of the leaf. The
        // restore below ends it, so the rings and dots are drawn unclipped.
        p.setClipPath(paper);
        p.setPen(Qt::NoPen);
        p.setBrush(Vertical(0, 19, QColor(226, 70, 56), QColor(160, 28, 22)));
        p.drawRect(QRectF(0, 0, TileW, 19));
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRect(QRectF(0, 1.2, TileW, 1.4));
        p.setBrush(QColor(110, 15, 12));
        // This dark line runs from 18.6 to 19.5 and so straddles the lower edge of the band at 19.
        p.drawRect(QRectF(0, 18.6, TileW, 0.9));
        p.restore();
        // Two rings through the band.
        for (double x : {15.0, 45.0}) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 10, 8));
            p.drawEllipse(QPointF(x, 11.5), 2.2, 2.0);
            QPen ring(QColor(215, 215, 220), 1.6);
            ring.setCapStyle(Qt::RoundCap);
            p.setPen(ring);
            p.setBrush(Qt::NoBrush);
            // Starts at 200 degrees and sweeps 320, ending at 160, which leaves a gap of 40
            // degrees on the left side. The lower end of the ring, at y = 12.5, falls inside the
            // dark hole, so the ring seems to pass through it.
            p.drawArc(QRectF(x - 2.6, 2.0, 5.2, 10.5), 200 * 16, 320 * 16);
            p.setPen(QPen(QColor(255, 255, 255, 170), 0.6));
            // A thin highlight from 60 to 140 degrees, over the top of the ring and slightly to
            // the left.
            p.drawArc(QRectF(x - 2.1, 2.5, 4.2, 9.5), 60 * 16, 80 * 16);
        }
        // A faint dotted tear-off line below the band.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 160, 145));
        // Puts dots at x = 4, 7 and so on up to 55, since the next one at 58 is past the limit of
        // 57.
        for (double x = 4; x < TileW - 3; x += 3)
            p.drawEllipse(QPointF(x, 21.2), 0.35, 0.35);
    });
}

// A zodiac glyph as a stroked path in a 26 x 26 box.
QPainterPath Glyph(int sign) {
    // Each moveTo lifts the pen and starts a separate stroke. The coordinates stay between about 6
    // and 21, which keeps the glyph inside the gold ring that Sign draws with radius 11 around
    // (13, 13).
    QPainterPath g;
    switch (sign) {
    case 0: // Aries: the ram's horns
        g.moveTo(13, 20);
        g.lineTo(13, 11);
        g.cubicTo(13, 6.5, 7, 6, 7, 9.8);
        g.cubicTo(7, 11.6, 8.3, 12.4, 9.6, 12.2);
        // Goes back to the top of the stem, so the second horn grows from the same point; it
        // mirrors the first about x = 13.
        g.moveTo(13, 11);
        g.cubicTo(13, 6.5, 19, 6, 19, 9.8);
        g.cubicTo(19, 11.6, 17.7, 12.4, 16.4, 12.2);
        break;
    case 1: // Taurus: a circle with horns
        g.addEllipse(QPointF(13, 15.8), 4.2, 4.2);
        g.moveTo(7, 7.2);
        g.cubicTo(8.2, 11.8, 17.8, 11.8, 19, 7.2);
        break;
    case 2: // Gemini: the twin pillars
        g.moveTo(7.5, 7.2);
        g.quadTo(13, 10.2, 18.5, 7.2);
        g.moveTo(7.5, 18.8);
        g.quadTo(13, 15.8, 18.5, 18.8);
        g.moveTo(10.5, 8.6);
        g.lineTo(10.5, 17.4);
        g.moveTo(15.5, 8.6);
        g.lineTo(15.5, 17.4);
        break;
    case 3: // Cancer: two claws
        g.addEllipse(QPointF(9.5, 11), 2.2, 2.2);
        g.moveTo(9.5, 8.8);
        g.cubicTo(13, 7.2, 17, 7.6, 19.5, 10);
        // The second claw is the first turned by half a circle about (13, 13): each pair of
        // matching points adds up to (26, 26).
        g.addEllipse(QPointF(16.5, 15), 2.2, 2.2);
        g.moveTo(16.5, 17.2);
        g.cubicTo(13, 18.8, 9, 18.4, 6.5, 16);
        break;
    case 4: // Leo: the mane and tail
        g.addEllipse(QPointF(9.3, 15.4), 2.6, 2.6);
        g.moveTo(11.6, 14.2);
        g.cubicTo(10, 9, 13, 6.4, 15.6, 7.3);
        g.cubicTo(18.6, 8.4, 17.6, 12, 16, 14.5);
        g.cubicTo(14.4, 17, 15.4, 19.8, 18, 19.2);
        g.cubicTo(19, 19, 19.6, 18.2, 19.6, 17.4);
        break;
    case 5: // Virgo: m with a loop
        g.moveTo(6.5, 8.5);
        g.lineTo(6.5, 18.5);
        g.moveTo(6.5, 10);
        g.cubicTo(7.5, 7.8, 10, 7.8, 10, 10.4);
        g.lineTo(10, 18.5);
        // The second arch starts from the point where the first one turned into its stem, so the
        // strokes join without a gap.
        g.moveTo(10, 10.4);
        g.cubicTo(11, 7.8, 13.6, 7.8, 13.6, 10.4);
        g.lineTo(13.6, 15.5);
        g.cubicTo(13.6, 19.5, 16.2, 20.6, 17.4, 18.2);
        g.cubicTo(18.8, 15.4, 16.4, 12.8, 13.6, 15.8);
        break;
    case 6: // Libra: the scales
        g.moveTo(6.5, 19);
        g.lineTo(19.5, 19);
        g.moveTo(6.5, 15.8);
        g.lineTo(10, 15.8);
        g.cubicTo(8.6, 9.8, 17.4, 9.8, 16, 15.8);
        g.lineTo(19.5, 15.8);
        break;
    case 7: // Scorpio: m with a sting
        g.moveTo(6, 8.5);
        g.lineTo(6, 18);
        g.moveTo(6, 10);
        g.cubicTo(7, 7.8, 9.4, 7.8, 9.4, 10.4);
        g.lineTo(9.4, 18);
        g.moveTo(9.4, 10.4);
        g.cubicTo(10.4, 7.8, 12.8, 7.8, 12.8, 10.4);
        g.lineTo(12.8, 17);
        g.cubicTo(12.8, 18.5, 13.8, 19, 15, 19);
        g.lineTo(19.5, 19);
        g.moveTo(17.4, 16.8);
        g.lineTo(19.6, 19);
        g.lineTo(17.4, 21.2);
        break;
    case 8: // Sagittarius: the arrow
        g.moveTo(7, 19);
        g.lineTo(19, 7);
        g.moveTo(12.6, 7);
        g.lineTo(19, 7);
        g.lineTo(19, 13.4);
        g.moveTo(8.8, 11.8);
        g.lineTo(14.2, 17.2);
        break;
    case 9: // Capricorn: the sea-goat
        g.moveTo(6, 8.5);
        g.lineTo(9, 17.5);
        g.lineTo(11.8, 9.2);
        g.cubicTo(12.6, 7.2, 14, 9, 14.2, 12);
        g.lineTo(14.6, 17.4);
        g.cubicTo(15.4, 20.2, 19.6, 19.8, 19.6, 16.6);
        g.cubicTo(19.6, 13.6, 15.8, 13.4, 14.8, 16.6);
        g.cubicTo(14, 19.6, 12, 21, 10.2, 20.8);
        break;
    case 10: // Aquarius: two waves
        // The same zigzag twice, 5 units apart; each wave rises 2.4 above its base line.
        for (double y : {11.0, 16.0}) {
            g.moveTo(6.5, y);
            g.lineTo(9, y - 2.4);
            g.lineTo(11.5, y);
            g.lineTo(14, y - 2.4);
            g.lineTo(16.5, y);
            g.lineTo(19, y - 2.4);
        }
        break;
    // Index 11 arrives here, and so would any value outside 0 to 10, so the path is never empty.
    default: // Pisces: two fishes bound together
        g.moveTo(8, 6.8);
        g.cubicTo(12.4, 10, 12.4, 16, 8, 19.2);
        g.moveTo(18, 6.8);
        g.cubicTo(13.6, 10, 13.6, 16, 18, 19.2);
        g.moveTo(8.2, 13);
        g.lineTo(17.8, 13);
        break;
    }
    return g;
}

QImage Sign(int sign) {
    return Render(SignSide, SignSide, [sign](QPainter& p) {
        const QPointF c(13, 13);
        p.setPen(Outline(QColor(120, 90, 20), 0.9));
        // The gradient is centred up and to the left of the disc's own centre, which makes the
        // medallion look lit from that side.
        p.setBrush(Glow(QPointF(10, 9), 14, QColor(70, 90, 190), QColor(18, 22, 80)));
        p.drawEllipse(c, 12.2, 12.2);
        p.setPen(QPen(QColor(225, 185, 70), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 11, 11);
        // The path is built once and stroked three times below. The brush is still off from the
        // ring, and it must stay off, or the open curves would be filled.
        const QPainterPath g = Glyph(sign);
        // A dark halo, then the gold stroke.
        p.setPen(Outline(QColor(10, 10, 40, 160), 3.2));
        p.drawPath(g);
        p.setPen(Outline(QColor(250, 210, 90), 1.8));
        p.drawPath(g);
        p.setPen(Outline(QColor(255, 245, 200, 200), 0.6));
        p.drawPath(g);
    });
}

} // namespace

void MakeBaseAndSigns() {
    Gen::SavePng(Base(), "R_BASE");
    // The index counts from 0 but the names from 1, padded to two digits: 0 gives R_01 and 11
    // gives R_12.
    for (int s = 0; s < 12; ++s)
        Gen::SavePng(Sign(s), QStringLiteral("R_%1").arg(s + 1, 2, 10, QChar('0')));
}

} // namespace CalArt
