// The notice shelf under the menu and what stands on it:
// - "GPolkaNw" (220 x 54): a wooden shelf on two brass brackets; its top
//   takes the pictures standing on it at about y 17-21;
// - "GNews072", "GChat072" (72 x 72): a newspaper and two speech bubbles;
// - "GSirenaB", "GSirenaR" (30 x 33, 8 frames): a blue and a red beacon;
//   frame 0 is dark (a notice standing still), the others turn the light;
// - "GRadioA" (145 x 90): an old valve radio, and the state pictures drawn
//   over it: "GRadioB" (the radio cannot be used: a grey lamp, the dial
//   dark), "GRadioR" (off: a red lamp) and "GRadioG" (on: a green lamp, the
//   dial lit, music notes).
// - "GChat048" (48 x 48): the speech bubbles as the chat window's icon;
// - "GNew" (40 x 18): the red "NEW" tab that marks a new chat message.
#include "MenuKit.h"

#include <cmath>

namespace Menu {
namespace {

// A positive shade darkens the wood and a negative one lightens it, with blue moving less than red
// and green. The shade must stay within -59..70: beyond that a component leaves 0..255 and QColor
// becomes invalid.
QLinearGradient Wood(double y1, double y2, int shade) {
    QLinearGradient g(0, y1, 0, y2);
    g.setColorAt(0, QColor(196 - shade, 132 - shade, 74 - shade / 2));
    g.setColorAt(0.5, QColor(160 - shade, 98 - shade, 48 - shade / 2));
    g.setColorAt(1, QColor(120 - shade, 70 - shade, 30 - shade / 3));
    return g;
}

// Wavy grain lines across a rectangle.
void Grain(QPainter& p, const QRectF& r, uint32_t seed, int alpha) {
    // The seed fixes the whole pattern, so surfaces with different seeds get different grain.
    // Numbers are drawn in sequence, and one more or one fewer call to Next() changes every line
    // after it.
    Lcg rnd(seed);
    p.save();
    p.setClipRect(r);
    p.setBrush(Qt::NoBrush);
    // The gap to the next line is drawn after the current line is finished and lies between 2.2
    // and 3.8 px.
    for (double y = r.top() + 1.5; y < r.bottom(); y += 2.2 + rnd.Next() * 1.6) {
        QPainterPath line;
        line.moveTo(r.left(), y);
        const double amp = 0.4 + rnd.Next() * 0.9, phase = rnd.Next() * 6;
        // A new number is drawn for each point, so the wave's length jitters between the divisors
        // 14 and 24 and the line looks grown rather than drawn as a pure sine. The number of
        // points depends on the width, so resizing a surface also changes its later lines.
        for (double x = r.left(); x <= r.right(); x += 6)
            line.lineTo(x, y + amp * std::sin(x / (14 + 10 * rnd.Next()) + phase));
        p.setPen(QPen(QColor(70, 36, 10, alpha), 0.7));
        p.drawPath(line);
    }
    p.restore();
}

// Painted from the back forwards: brackets, shadow, top face, front edge. The front edge covers y
// = 22..34, so the brackets, which start at y = 30, seem to come out from under it.
void Shelf() {
    constexpr int W = 220, H = 54;
    QImage img = Blank(W, H);
    QPainter p(&img);
    Smooth(p);
    // Brackets first: the plank lies on them.
    for (double x : {34.0, 186.0}) {
        QPainterPath b;
        b.moveTo(x - 3, 30);
        b.lineTo(x + 3, 30);
        b.lineTo(x + 3, 36);
        b.cubicTo(x + 3, 44, x - 1, 50, x - 6, 52);
        b.lineTo(x - 6, 46);
        b.cubicTo(x - 3, 44, x - 3, 40, x - 3, 36);
        b.closeSubpath();
        p.setPen(QPen(GoldEdge, 0.9));
        p.setBrush(GoldAcross(x - 6, x + 3));
        p.drawPath(b);
        QRadialGradient knob(QPointF(x - 6, 50), 3);
        knob.setColorAt(0, GoldLight);
        knob.setColorAt(1, GoldDark);
        p.setBrush(knob);
        p.drawEllipse(QPointF(x - 6, 50), 2.6, 2.6);
    }
    // The shadow under the plank.
    QLinearGradient under(0, 34, 0, 44);
    under.setColorAt(0, QColor(0, 0, 0, 120));
    under.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(under);
    // The shadow starts 1 px above the plank's lower edge, so no bright gap shows between them. It
    // is painted over the brackets too and darkens them where they meet the wood.
    p.drawRoundedRect(QRectF(8, 33, W - 16, 10), 4, 4);
    // The top, seen a little from above, and the front edge.
    const QRectF top(4, 10, W - 8, 13), front(2, 22, W - 4, 12);
    QPainterPath topFace;
    // The back edge runs from x = 10 to 210 and the front one from 2 to 218. This narrowing makes
    // the top look seen from above.
    topFace.moveTo(top.left() + 6, top.top());
    topFace.lineTo(top.right() - 6, top.top());
    topFace.lineTo(front.right(), front.top());
    topFace.lineTo(front.left(), front.top());
    topFace.closeSubpath();
    p.setPen(QPen(QColor(70, 36, 10), 0.8));
    // The top is lightened by 20 and the front darkened by 20, so the two faces differ although
    // they share the same base colours.
    p.setBrush(Wood(top.top(), front.top(), -20));
    p.drawPath(topFace);
    Grain(p, QRectF(top.left() + 4, top.top() + 1, top.width() - 8, 11), 7, 50);
    // Grain puts the painter back as it was, so the outline pen set for the top face still holds
    // for the front edge.
    p.setBrush(Wood(front.top(), front.bottom(), 20));
    p.drawRoundedRect(front, 2.5, 2.5);
    Grain(p, front.adjusted(1, 1, -1, -1), 11, 70);
    // Light along the front edge, a moulding line, and the end grain.
    p.setPen(QPen(QColor(255, 220, 170, 130), 1));
    p.drawLine(QPointF(front.left() + 2, front.top() + 0.8),
               QPointF(front.right() - 2, front.top() + 0.8));
    p.setPen(QPen(QColor(60, 30, 8, 140), 0.8));
    p.drawLine(QPointF(front.left() + 2, front.bottom() - 3),
               QPointF(front.right() - 2, front.bottom() - 3));
    p.end();
    Gen::SavePng(img, QStringLiteral("GPolkaNw"));
}

void News() {
    constexpr int S = 72;
    // The page is painted on a picture of its own, because the shadow is made from the finished
    // shape. The inner block ends with the painter's destruction, so the page is complete before
    // DrawWithShadow reads it.
    QImage page = Blank(S, S);
    {
        QPainter p(&page);
        Smooth(p);
        // A folded newspaper leaning a little.
        p.translate(36, 38);
        // Everything that follows is placed relative to (36, 38) and turned with the sheet, so the
        // parts of the page can be laid out as if it stood straight.
        p.rotate(-6);
        const QRectF sheet(-25, -30, 50, 62);
        QLinearGradient paper(sheet.left(), 0, sheet.right(), 0);
        paper.setColorAt(0, QColor(236, 232, 220));
        paper.setColorAt(0.5, QColor(252, 250, 244));
        paper.setColorAt(1, QColor(226, 220, 204));
        p.setPen(QPen(QColor(110, 104, 90), 0.9));
        p.setBrush(paper);
        p.drawRect(sheet);
        // The masthead.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(180, 16, 24));
        p.drawRect(QRectF(sheet.left() + 3, sheet.top() + 3, sheet.width() - 6, 12));
        const QFont f = NamedFont(QStringLiteral("DejaVu Serif"), 12, true);
        p.setBrush(QColor(255, 250, 240));
        // The middle of the red band is at 9 below the sheet's top; the title sits 0.2 lower and
        // is fitted into 40 x 9, inside the band's 44 x 12.
        p.drawPath(FittedText(QStringLiteral("NEWS"), f, QPointF(0, sheet.top() + 9.2), 40, 9));
        // A picture and the columns of text.
        QLinearGradient photo(0, -12, 0, 2);
        // The photo is a blue-to-green gradient, sky over grass, with the yellow disc as the sun.
        photo.setColorAt(0, QColor(120, 170, 220));
        photo.setColorAt(1, QColor(60, 110, 70));
        p.setBrush(photo);
        p.drawRect(QRectF(sheet.left() + 3, sheet.top() + 18, 22, 15));
        p.setBrush(QColor(255, 230, 120));
        p.drawEllipse(QPointF(sheet.left() + 20, sheet.top() + 22), 2.4, 2.4);
        p.setPen(QPen(QColor(90, 90, 96), 1.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(sheet.left() + 28, sheet.top() + 19),
                   QPointF(sheet.right() - 3, sheet.top() + 19));
        p.setPen(QPen(QColor(140, 140, 146), 0.9));
        // Gives four short lines beside the photo, at y = -7, -4.4, -1.8 and 0.8; the next one
        // would be at 3.4, past the limit of 3.
        for (double y = sheet.top() + 23; y < sheet.top() + 33; y += 2.6)
            p.drawLine(QPointF(sheet.left() + 28, y), QPointF(sheet.right() - 3, y));
        // Two columns of 21 px with a gap of 2. A row whose whole-number y divides by 3 ends 5 px
        // early: of 7, 9.6, 12.2 and 14.8, the second and third are short. This looks like the
        // ends of paragraphs without any random numbers.
        for (int col = 0; col < 2; ++col)
            for (double y = sheet.top() + 37; y < sheet.bottom() - 3; y += 2.6)
                p.drawLine(
                    QPointF(sheet.left() + 3 + col * 23, y),
                    QPointF(sheet.left() + 3 + col * 23 + 21 - (int(y) % 3 == 0 ? 5 : 0), y));
        // The fold across the middle.
        QLinearGradient fold(0, -2, 0, 4);
        // The shading is clear at both ends and darkest at y = 1, the middle of the sheet, which
        // reaches from -30 to 32. It comes last so that it lies over the print as well as the
        // paper.
        fold.setColorAt(0, QColor(0, 0, 0, 0));
        fold.setColorAt(0.5, QColor(0, 0, 0, 40));
        fold.setColorAt(1, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(fold);
        p.drawRect(QRectF(sheet.left(), -2, sheet.width(), 6));
    }
    QImage img = Blank(S, S);
    QPainter p(&img);
    DrawWithShadow(p, page, QPointF(0, 0), QPointF(2, 2), 3, QColor(0, 0, 0, 120));
    p.end();
    Gen::SavePng(img, QStringLiteral("GNews072"));
}

// Joining the two shapes gives one outline, so no line is stroked between tail and bubble. The
// tail starts 2 px inside the bottom edge so that they overlap. For the blue bubble its root is
// around x = 15.5 and its tip at (6.5, 45), which is 9 px below the body.
QPainterPath Bubble(const QRectF& r, bool tailLeft) {
    QPainterPath b;
    b.addRoundedRect(r, r.height() * 0.45, r.height() * 0.45);
    QPainterPath tail;
    const double x = tailLeft ? r.left() + r.width() * 0.25 : r.right() - r.width() * 0.25;
    const double dir = tailLeft ? -1 : 1;
    tail.moveTo(x - 5, r.bottom() - 2);
    tail.lineTo(x + dir * 9, r.bottom() + 9);
    tail.lineTo(x + 6, r.bottom() - 2);
    tail.closeSubpath();
    return b.united(tail);
}

void Chat() {
    constexpr int S = 72;
    QImage art = Blank(S, S);
    {
        QPainter p(&art);
        Smooth(p);
        // The rectangle is the bubble's body; the tail hangs below it and needs room in the
        // picture too.
        struct B {
            QRectF r;
            bool left;
            QColor light, dark;
        };
        const B bubbles[2] = {
            {QRectF(4, 8, 46, 28), true, QColor(120, 190, 255), QColor(20, 80, 200)},
            {QRectF(22, 30, 44, 26), false, QColor(255, 200, 110), QColor(220, 110, 10)}};
        // The order matters: the orange bubble comes second and overlaps the lower right part of
        // the blue one.
        for (const B& b : bubbles) {
            const QPainterPath path = Bubble(b.r, b.left);
            QLinearGradient g(0, b.r.top(), 0, b.r.bottom());
            g.setColorAt(0, b.light);
            // The gradient ends at the body's lower edge, and the tail below it continues in the
            // plain dark colour.
            g.setColorAt(1, b.dark);
            p.setPen(QPen(b.dark.darker(150), 1));
            p.setBrush(g);
            p.drawPath(path);
            // Gloss and three dots.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 90));
            p.drawRoundedRect(
                QRectF(b.r.left() + 5, b.r.top() + 2.5, b.r.width() - 10, b.r.height() * 0.35), 6,
                6);
            p.setBrush(QColor(255, 255, 255));
            for (int i = -1; i <= 1; ++i)
                p.drawEllipse(b.r.center() + QPointF(i * 10, 1.5), 3, 3);
        }
    }
    QImage img = Blank(S, S);
    QPainter p(&img);
    DrawWithShadow(p, art, QPointF(0, 0), QPointF(2, 2), 3, QColor(0, 0, 0, 120));
    p.end();
    Gen::SavePng(img, QStringLiteral("GChat072"));
    // The icon is reduced from the finished picture, shadow included, so the two cannot drift
    // apart. At two thirds of the size the dots' radius goes from 3 px to 2.
    Gen::SavePng(img.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                 QStringLiteral("GChat048"));
}

void NewTab() {
    constexpr int W = 40, H = 18;
    QImage img = Blank(W, H);
    QPainter p(&img);
    Smooth(p);
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, QColor(255, 90, 70));
    g.setColorAt(1, QColor(180, 0, 0));
    p.setPen(QPen(QColor(110, 0, 0), 1));
    p.setBrush(g);
    // The half-pixel inset centres the 1 px outline on the outermost pixels. Without it half of
    // the line would fall outside the picture.
    p.drawRoundedRect(QRectF(0.5, 0.5, W - 1, H - 1), 5, 5);
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not depend on the screen's resolution, so the word keeps its
    // proportion to the 40 x 18 tab.
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    // The word is drawn as text, which takes the pen's colour, unlike the lettering made as paths,
    // which takes the brush.
    p.setPen(QColor(255, 255, 210));
    p.drawText(QRectF(0, 0, W, H), Qt::AlignCenter, QStringLiteral("NEW"));
    p.end();
    Gen::SavePng(img, QStringLiteral("GNew"));
}

// A beacon: chrome base, glass dome, a turning reflector; frame 0 is dark.
void Siren(const QString& name, const QColor& glass) {
    // Each frame is painted as rays, base, dome, light band, then ribs and highlight. Rays and
    // band both follow the sine of the same turn, so they move to the same side together.
    constexpr int W = 30, H = 33, N = 8;
    std::vector<QImage> frames;
    for (int k = 0; k < N; ++k) {
        // For the dark frame the turn below is negative, but it is read solely in the lit
        // branches. The lit frames 1 to 7 cover 0 to 1, and both ends put the light in the middle,
        // so the movement closes on itself.
        const bool lit = k > 0;
        const double turn = (k - 1) / double(N - 1); // 0..1 across the lit frames
        QImage img = Blank(W, H);
        QPainter p(&img);
        Smooth(p);
        // Rays out of the dome while lit (opaque streaks: a GIF keeps no
        // half-transparency).
        if (lit) {
            // Straight up is -Pi / 2, as y grows downwards. The middle direction can swing 1.1
            // radians to either side, and the two rays stand 0.9 radians from it.
            const double a = -Pi / 2 + std::sin(turn * 2 * Pi) * 1.1;
            for (int s = -1; s <= 1; s += 2) {
                const QPointF from(15, 15);
                const QPointF dir(std::cos(a + s * 0.9), std::sin(a + s * 0.9));
                p.setPen(QPen(glass.lighter(150), 1.6, Qt::SolidLine, Qt::RoundCap));
                // The dome's round part reaches 9 px sideways and 10 px up from this centre. A ray
                // from 11 to 14.5 therefore starts clear of the glass.
                p.drawLine(from + dir * 11, from + dir * 14.5);
            }
        }
        // The base.
        QLinearGradient chrome(0, 0, W, 0);
        chrome.setColorAt(0, QColor(90, 94, 104));
        chrome.setColorAt(0.4, QColor(240, 242, 248));
        chrome.setColorAt(1, QColor(70, 72, 82));
        p.setPen(QPen(QColor(24, 24, 30), 1));
        p.setBrush(chrome);
        p.drawRoundedRect(QRectF(3.5, 24.5, 23, 7.5), 2, 2);
        // The dome.
        QPainterPath dome;
        dome.moveTo(6, 25);
        dome.lineTo(6, 15);
        // The arc starts at the left end, (6, 15), where the line before it stops. The negative
        // sweep takes it clockwise over the top to (24, 15); a positive one would bulge downwards.
        dome.arcTo(QRectF(6, 5, 18, 20), 180, -180);
        dome.lineTo(24, 25);
        dome.closeSubpath();
        QRadialGradient g(QPointF(12, 11), 16);
        // A lit dome goes from a pale centre to the pure glass colour. The dark one divides the
        // brightness by 1.3 and by 2.6, which takes blue's 255 down to about 98 at the rim.
        const QColor bright = lit ? glass.lighter(170) : glass.darker(130);
        const QColor deep = lit ? glass : glass.darker(260);
        g.setColorAt(0, bright);
        g.setColorAt(1, deep);
        p.setPen(QPen(QColor(20, 20, 30), 1));
        p.setBrush(g);
        p.drawPath(dome);
        if (lit) {
            // The reflector's bright band sweeping across the glass.
            p.save();
            p.setClipPath(dome);
            // The sine is mapped onto the dome's width, 6 to 24. In frames 1 to 7 the band's
            // middle is at about 15, 22.8, 22.8, 15, 7.2, 7.2 and 15.
            const double x = 6 + 18 * (0.5 + 0.5 * std::sin(turn * 2 * Pi));
            QLinearGradient band(x - 6, 0, x + 6, 0);
            // Half-transparent white can be used here because it is laid over the opaque dome. The
            // resulting pixels are opaque and pass the GIF's alpha cut.
            band.setColorAt(0, QColor(255, 255, 255, 0));
            band.setColorAt(0.5, QColor(255, 255, 255, 230));
            band.setColorAt(1, QColor(255, 255, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(band);
            p.drawRect(QRectF(x - 6, 4, 12, 22));
            // The clip ends here, so the ribs and the highlight are drawn without it.
            p.restore();
        }
        // Ribs of the glass and a highlight.
        p.setPen(QPen(QColor(0, 0, 0, 70), 0.8));
        p.drawLine(QPointF(11, 9), QPointF(11, 25));
        p.drawLine(QPointF(19, 9), QPointF(19, 25));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, lit ? 200 : 110));
        p.drawEllipse(QRectF(9, 8, 4, 6));
        p.end();
        frames.push_back(img);
    }
    // The list needs one entry for each frame, so its length is tied to N.
    Gen::SaveGif(GifPalette(frames), std::vector<int>(N, 7), name);
}

// ---- The radio ----

constexpr int RW = 145, RH = 90;
// The dial and the lamp are shared by the radio and its state pictures. Moving one of them here
// moves the veil, the light and the lamp along with it, provided that all four pictures are made
// again.
const QRectF Dial(72, 16, 62, 30);
const QPointF Lamp(124, 58);

// Builds the radio from the back forwards. The lamp is left as an empty dark socket, since its
// colour comes from the state picture laid on top.
void Radio() {
    QImage img = Blank(RW, RH);
    QPainter p(&img);
    Smooth(p);
    // The cabinet with a rounded top.
    QPainterPath cabinet;
    // The outline is symmetrical about x = 72.5, the middle of the picture: each point on the left
    // has a partner at 145 - x, such as 3 and 142 or 30 and 115. A change on one side needs the
    // same on the other.
    cabinet.moveTo(3, 86);
    cabinet.lineTo(3, 30);
    cabinet.cubicTo(3, 4, 30, 2, 72.5, 2);
    cabinet.cubicTo(115, 2, 142, 4, 142, 30);
    cabinet.lineTo(142, 86);
    cabinet.closeSubpath();
    // The cabinet has its own picture so that the shadow follows its shape. Its painter goes out
    // of scope before the picture is drawn.
    QImage body = Blank(RW, RH);
    {
        QPainter b(&body);
        Smooth(b);
        b.setPen(QPen(QColor(50, 24, 6), 1.2));
        b.setBrush(Wood(2, 88, 10));
        b.drawPath(cabinet);
        b.setClipPath(cabinet);
        Grain(b, QRectF(3, 2, 139, 84), 3, 60);
        b.setClipping(false);
        // Feet.
        b.setPen(Qt::NoPen);
        b.setBrush(QColor(40, 20, 6));
        // The feet reach y = 89, 3 px below the cabinet's lower edge, so the radio seems to stand
        // on them.
        b.drawRoundedRect(QRectF(12, 84, 18, 5), 2, 2);
        b.drawRoundedRect(QRectF(115, 84, 18, 5), 2, 2);
    }
    DrawWithShadow(p, body, QPointF(0, 0), QPointF(1.5, 2), 3, QColor(0, 0, 0, 120));
    // Inner panel line and the gloss of the lacquer.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 220, 170, 90), 1));
    // The path is left open at the bottom, so the line follows the sides and the top without
    // crossing the base.
    QPainterPath inner;
    inner.moveTo(8, 82);
    inner.lineTo(8, 31);
    inner.cubicTo(8, 9, 32, 7, 72.5, 7);
    inner.cubicTo(113, 7, 137, 9, 137, 31);
    inner.lineTo(137, 82);
    p.drawPath(inner);
    // The speaker: cloth behind golden slats, an arch.
    QPainterPath grille;
    grille.moveTo(13, 78);
    grille.lineTo(13, 36);
    grille.cubicTo(13, 16, 62, 16, 62, 36);
    grille.lineTo(62, 78);
    grille.closeSubpath();
    QLinearGradient cloth(0, 20, 0, 78);
    cloth.setColorAt(0, QColor(150, 120, 80));
    cloth.setColorAt(1, QColor(90, 66, 40));
    p.setPen(QPen(QColor(50, 24, 6), 1));
    p.setBrush(cloth);
    p.drawPath(grille);
    p.save();
    // The arch peaks at y = 21 while the threads and slats start at 18. The clip gives them their
    // rounded upper ends.
    p.setClipPath(grille);
    p.setPen(QPen(QColor(110, 84, 54), 0.6));
    for (double x = 13; x < 62; x += 2)
        p.drawLine(QPointF(x, 18), QPointF(x, 78));
    // Six slats, from x = 19 to 59. The dark stroke is wider and 1 px to the right, so about 1.3
    // px of it remains visible beside the gold as the slat's shadow.
    for (double x = 19; x < 60; x += 8) {
        p.setPen(QPen(QColor(60, 34, 8), 3.2));
        p.drawLine(QPointF(x + 1, 18), QPointF(x + 1, 78));
        p.setPen(QPen(QBrush(GoldAcross(x - 1.5, x + 1.5)), 2.6));
        p.drawLine(QPointF(x, 18), QPointF(x, 78));
    }
    p.restore();
    // The dial: glass over a cream scale.
    p.setPen(QPen(GoldEdge, 1.2));
    p.setBrush(GoldDown(Dial.top() - 2, Dial.bottom() + 2));
    // The gold plate is 2.5 px larger than the dial on each side. The cream scale is painted over
    // it and leaves the rest as a frame.
    p.drawRoundedRect(Dial.adjusted(-2.5, -2.5, 2.5, 2.5), 5, 5);
    QLinearGradient scale(0, Dial.top(), 0, Dial.bottom());
    scale.setColorAt(0, QColor(250, 240, 210));
    scale.setColorAt(1, QColor(222, 204, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(scale);
    p.drawRoundedRect(Dial, 3.5, 3.5);
    p.setPen(QPen(QColor(70, 50, 30), 0.7));
    for (int i = 0; i <= 12; ++i) {
        // Thirteen ticks from x = 77 to 129, about 4.33 px apart. The even ones are 5 px long and
        // the odd ones 3.
        const double x = Dial.left() + 5 + i * (Dial.width() - 10) / 12;
        p.drawLine(QPointF(x, Dial.top() + 7), QPointF(x, Dial.top() + (i % 2 ? 10 : 12)));
    }
    const QFont f = NamedFont(QStringLiteral("DejaVu Sans"), 5.5, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 50, 30));
    const char* marks[4] = {"60", "80", "100", "140"};
    for (int i = 0; i < 4; ++i) {
        // The numbers stand at x = 80, 96, 112 and 128. Their step of 16 is separate from the
        // ticks' spacing, so changing one does not move the other.
        const QPointF at(Dial.left() + 8 + i * 16, Dial.top() + 18);
        p.drawPath(FittedText(QString::fromLatin1(marks[i]), f, at, 12, 5));
    }
    p.setPen(QPen(QColor(60, 40, 30, 170), 0.6));
    p.drawLine(QPointF(Dial.left() + 4, Dial.top() + 23),
               QPointF(Dial.right() - 4, Dial.top() + 23));
    // The needle.
    p.setPen(QPen(QColor(200, 20, 20), 1.2));
    p.drawLine(QPointF(Dial.left() + 38, Dial.top() + 3),
               QPointF(Dial.left() + 38, Dial.bottom() - 3));
    // Glass shine.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    // The shine comes after the scale, numbers and needle, so they all appear to lie behind the
    // glass.
    p.drawRoundedRect(QRectF(Dial.left() + 2, Dial.top() + 1.5, Dial.width() - 4, 7), 3, 3);
    // Two knobs and the lamp's socket.
    for (double x : {84.0, 108.0}) {
        QRadialGradient k(QPointF(x - 2, 60), 9);
        k.setColorAt(0, QColor(120, 80, 50));
        k.setColorAt(1, QColor(30, 14, 4));
        p.setPen(QPen(GoldEdge, 1.2));
        p.setBrush(k);
        p.drawEllipse(QPointF(x, 62), 7.5, 7.5);
        p.setPen(QPen(GoldLight, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, 62), QPointF(x + 3.5, 57));
    }
    p.setPen(QPen(GoldEdge, 1));
    p.setBrush(GoldDown(Lamp.y() - 6, Lamp.y() + 6));
    p.drawEllipse(Lamp, 6, 6);
    p.setBrush(QColor(40, 40, 44));
    // This dark circle has the same centre and radius as the lamp that LampOver paints, so a state
    // picture covers it fully.
    p.drawEllipse(Lamp, 4, 4);
    // The maker's plate under the dial.
    p.setPen(QPen(GoldEdge, 0.6));
    p.setBrush(GoldAcross(88, 118));
    p.drawRoundedRect(QRectF(88, 74, 30, 6), 2, 2);
    p.end();
    Gen::SavePng(img, QStringLiteral("GRadioA"));
}

// A lamp that does not glow gets no halo and a duller highlight, so the grey one looks dead rather
// than pale. The halo is painted first, so that the lamp keeps a crisp edge on top of it.
void LampOver(QPainter& p, const QColor& colour, bool glowing) {
    if (glowing) {
        QRadialGradient halo(Lamp, 12);
        halo.setColorAt(0, QColor(colour.red(), colour.green(), colour.blue(), 150));
        halo.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(Lamp, 12, 12);
    }
    // The highlight is set to the upper left of the lamp's centre, so the opposite rim falls into
    // the darkest colour.
    QRadialGradient g(Lamp - QPointF(1.2, 1.4), 5);
    g.setColorAt(0, glowing ? QColor(255, 255, 255) : colour.lighter(130));
    g.setColorAt(0.4, colour);
    g.setColorAt(1, colour.darker(200));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(Lamp, 4, 4);
}

// The point is the centre of the first head, and all other measures are multiples of the size. A
// note of size 4.5 at y = 14 with two heads reaches up to about y = 3.7.
void Note(QPainter& p, QPointF at, double size, bool twin) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 120));
    p.save();
    p.translate(at);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), size * 0.55, size * 0.4);
    if (twin) p.drawEllipse(QPointF(size * 1.2, -size * 0.3), size * 0.55, size * 0.4);
    // The tilt applies to the heads alone. The stems are drawn after it is undone, so that they
    // stand upright.
    p.restore();
    p.setPen(QPen(QColor(255, 236, 120), 1.3, Qt::SolidLine, Qt::RoundCap));
    const QPointF stem = at + QPointF(size * 0.45, -size * 0.15);
    p.drawLine(stem, stem + QPointF(0, -size * 1.7));
    if (twin) {
        // The second stem starts 0.45 sizes higher and is as long as the first, so the beam
        // joining their tops slants upwards to the right.
        const QPointF stem2 = stem + QPointF(size * 1.15, -size * 0.45);
        p.drawLine(stem2, stem2 + QPointF(0, -size * 1.7));
        p.setPen(QPen(QColor(255, 236, 120), 2.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(stem + QPointF(0, -size * 1.7), stem2 + QPointF(0, -size * 1.7));
    } else {
        QPainterPath flag;
        flag.moveTo(stem + QPointF(0, -size * 1.7));
        flag.quadTo(stem + QPointF(size * 0.9, -size * 1.2),
                    stem + QPointF(size * 0.5, -size * 0.6));
        // With the brush removed the flag is a curved stroke; otherwise the area under the curve
        // would be filled.
        p.setBrush(Qt::NoBrush);
        p.drawPath(flag);
    }
}

// The letter chooses the drawing and also ends the picture's name. The picture has the radio's
// full size, so it can be laid over it at the same corner without an offset.
void RadioState(char state) {
    QImage img = Blank(RW, RH);
    QPainter p(&img);
    Smooth(p);
    // 'B' and 'R' are tested by name, and any other letter takes the playing branch. A new state
    // therefore needs a branch of its own.
    if (state == 'B') {
        // No radio to be had: the dial under a dark veil, a dead grey lamp.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 30, 150));
        p.drawRoundedRect(Dial, 3.5, 3.5);
        LampOver(p, QColor(120, 120, 126), false);
    } else if (state == 'R') {
        p.setPen(Qt::NoPen);
        // The veil is far thinner than in the 'B' state, 60 against 150, so the dial of a radio
        // that is merely off can still be read.
        p.setBrush(QColor(20, 10, 0, 60));
        p.drawRoundedRect(Dial, 3.5, 3.5);
        LampOver(p, QColor(230, 30, 30), true);
    } else {
        // Playing: a warm light behind the dial and notes rising.
        QRadialGradient warm(Dial.center(), Dial.width() * 0.6);
        warm.setColorAt(0, QColor(255, 210, 90, 120));
        // The light keeps an alpha of 30 at its end. The radius is 37.2 and the dial's corners are
        // about 34.4 from the centre, so the whole dial is tinted and no dark corners remain.
        warm.setColorAt(1, QColor(255, 170, 40, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(warm);
        p.drawRoundedRect(Dial, 3.5, 3.5);
        LampOver(p, QColor(40, 220, 60), true);
        // The notes stand over the left part of the cabinet, clear of the dial, which starts at x
        // = 72.
        Note(p, QPointF(20, 22), 5, false);
        Note(p, QPointF(44, 14), 4.5, true);
    }
    p.end();
    Gen::SavePng(img, QStringLiteral("GRadio") + QLatin1Char(state));
}

} // namespace

// Each picture is painted from nothing and no call uses another's result. The two beacons differ
// in name and glass colour alone, so a change in Siren reaches both.
void MakeNotices() {
    Shelf();
    News();
    Chat();
    NewTab();
    Siren(QStringLiteral("GSirenaB"), QColor(40, 110, 255));
    Siren(QStringLiteral("GSirenaR"), QColor(240, 30, 30));
    Radio();
    // These letters become the last character of the file names, so they have to match the names
    // under which the pictures are loaded.
    for (char s : {'B', 'R', 'G'})
        RadioState(s);
}

} // namespace Menu
