/*
 * Paints the frames of two animated emblems chosen by a letter: a 60 x 75 shield with a ribbon and
 * a 70 x 70 round medallion. ClubShieldFrames and ClubMedallionFrames each loop over ClubFrames
 * frames, paint the background, let DrawSymbol draw the letter's picture inside a clip and pass a
 * Glint over it. The motion is computed from the frame number alone, so no state is carried from
 * one frame to the next. Many helpers leave their last pen and brush on the painter, so each
 * drawing step sets its own.
 */
#include "Emblems.h"

#include "ArtKit.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace Art {
namespace {

// The colours of one emblem. Light and Dark are the two ends of the background gradient, while
// Accent is used inside DrawSymbol for rings, cable and glow.
struct Field {
    QColor Light, Dark, Accent;
};

// Letters without a case of their own share the default colours, just as they share the default
// picture in DrawSymbol. A new letter needs a case in both places.
Field FieldOf(char letter) {
    switch (letter) {
    case 'A':
        return {QColor(60, 120, 220), QColor(12, 34, 110), QColor(150, 210, 255)};
    case 'B':
        return {QColor(150, 64, 196), QColor(50, 8, 84), QColor(240, 190, 255)};
    case 'C':
        return {QColor(40, 160, 80), QColor(6, 66, 30), QColor(170, 255, 190)};
    case 'D':
        return {QColor(230, 140, 30), QColor(110, 46, 4), QColor(255, 226, 150)};
    case 'E':
        return {QColor(96, 116, 150), QColor(22, 30, 54), QColor(200, 220, 255)};
    case 'F':
        return {QColor(196, 40, 50), QColor(84, 2, 14), QColor(255, 180, 170)};
    default:
        return {QColor(24, 156, 164), QColor(4, 60, 74), QColor(160, 250, 255)};
    }
}

// Purple-look fields: the same hues pressed towards the dark violet of the
// backgrounds, so the medallions sit in them.
Field PurpleFieldOf(char letter) {
    const Field f = FieldOf(letter);
    // Moves each component by the share t towards b and cuts off the fraction. For 'A', Light (60,
    // 120, 220) becomes (87, 79, 188) at t = 0.45.
    auto mix = [](QColor a, QColor b, double t) {
        return QColor(int(a.red() * (1 - t) + b.red() * t),
                      int(a.green() * (1 - t) + b.green() * t),
                      int(a.blue() * (1 - t) + b.blue() * t));
    };
    // Only the medallion's background takes these colours. DrawSymbol calls FieldOf itself, so the
    // picture in the middle keeps the plain ones.
    return {mix(f.Light, QColor(120, 30, 150), 0.45), mix(f.Dark, QColor(30, 0, 44), 0.5),
            f.Accent};
}

// Stretches the metal gradient over the path's own box, so small and large shapes show the full
// range from light to dark. The pen and brush stay set afterwards.
QPainterPath Silver(QPainter& p, const QPainterPath& path, double width) {
    const QRectF b = path.boundingRect();
    p.setPen(QPen(QColor(30, 34, 50), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(SilverGradient(b));
    p.drawPath(path);
    return path;
}

// The gold counterpart of Silver, which likewise leaves its pen and brush behind. Callers that go
// on drawing set new ones first.
void GoldShape(QPainter& p, const QPainterPath& path, double width) {
    p.setPen(QPen(GoldEdge, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(GoldGradient(path.boundingRect()));
    p.drawPath(path);
}

// `c` is the middle of the crown's box, which is `w` wide and 0.62 w high. The balls on the tips
// stand out beyond it by 0.07 w.
void DrawCrown(QPainter& p, QPointF c, double w, int frame) {
    const double h = w * 0.62;
    QPainterPath crown;
    crown.moveTo(c.x() - w / 2, c.y() + h / 2);
    crown.lineTo(c.x() - w / 2, c.y() - h * 0.15);
    crown.lineTo(c.x() - w * 0.25, c.y() + h * 0.12);
    crown.lineTo(c.x(), c.y() - h / 2);
    crown.lineTo(c.x() + w * 0.25, c.y() + h * 0.12);
    crown.lineTo(c.x() + w / 2, c.y() - h * 0.15);
    crown.lineTo(c.x() + w / 2, c.y() + h / 2);
    crown.closeSubpath();
    GoldShape(p, crown, std::max(0.7, w / 28));
    p.setPen(QPen(GoldEdge, std::max(0.5, w / 40)));
    // Repeats three corners of the outline above. If the outline changes, these must follow, or
    // the balls and the twinkle leave the tips.
    const QPointF tips[3] = {{c.x() - w / 2, c.y() - h * 0.15},
                             {c.x(), c.y() - h / 2},
                             {c.x() + w / 2, c.y() - h * 0.15}};
    p.setBrush(GoldLight);
    for (QPointF t : tips)
        p.drawEllipse(t, w * 0.07, w * 0.07);
    // Jewels on the band.
    const QColor jewels[3] = {QColor(30, 90, 220), QColor(220, 20, 40), QColor(30, 170, 70)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(jewels[i]);
        p.drawEllipse(QPointF(c.x() + (i - 1) * w * 0.3, c.y() + h * 0.3), w * 0.07, w * 0.07);
    }
    // One tip twinkles after the other.
    const int which = (frame / 8) % 3;
    const double phase = std::sin((frame % 8) / 8.0 * Pi);
    DrawSparkle(p, tips[which], w * 0.28 * phase, phase);
}

// `c` is the middle of the sword's length and the centre of its rotation, so two swords with the
// same `c` and opposite angles cross exactly there. A positive angle leans the point to the right.
void DrawSword(QPainter& p, QPointF c, double len, double angleDeg) {
    p.save();
    p.translate(c);
    p.rotate(angleDeg);
    // Along -y is the point; the hilt is at +y.
    const double bw = len * 0.06;
    QPainterPath blade;
    blade.moveTo(0, -len * 0.5);
    blade.lineTo(bw, -len * 0.4);
    blade.lineTo(bw, len * 0.22);
    blade.lineTo(-bw, len * 0.22);
    blade.lineTo(-bw, -len * 0.4);
    blade.closeSubpath();
    Silver(p, blade, std::max(0.6, len / 60));
    p.setPen(QPen(QColor(255, 255, 255, 170), std::max(0.5, len / 90)));
    p.drawLine(QPointF(0, -len * 0.44), QPointF(0, len * 0.2));
    QPainterPath guard;
    // Begins at 0.2 len while the blade runs on to 0.22 len, so the guard, painted later, covers
    // the blade's lower end.
    guard.addRoundedRect(QRectF(-len * 0.2, len * 0.2, len * 0.4, len * 0.06), 1.5, 1.5);
    GoldShape(p, guard, std::max(0.6, len / 70));
    QPainterPath grip;
    grip.addRoundedRect(QRectF(-bw * 0.9, len * 0.26, bw * 1.8, len * 0.16), 1, 1);
    p.setPen(QPen(QColor(40, 16, 8), std::max(0.5, len / 80)));
    p.setBrush(QColor(110, 40, 20));
    p.drawPath(grip);
    QPainterPath pommel;
    pommel.addEllipse(QPointF(0, len * 0.46), len * 0.05, len * 0.05);
    GoldShape(p, pommel, std::max(0.5, len / 80));
    p.restore();
}

void DrawOrderStar(QPainter& p, QPointF c, double r, double rotation) {
    const QPainterPath rays = Star(c, r, rotation, 8, 0.42);
    GoldShape(p, rays, std::max(0.7, r / 18));
    // Turned by Pi / 8, half the angle between two of the eight rays, so the silver points show
    // between the gold ones.
    const QPainterPath inner = Star(c, r * 0.72, rotation + Pi / 8, 8, 0.5);
    p.setPen(QPen(QColor(70, 74, 90), std::max(0.5, r / 26)));
    p.setBrush(SilverGradient(inner.boundingRect()));
    p.drawPath(inner);
    QRadialGradient enamel(c - QPointF(r * 0.1, r * 0.1), r * 0.4);
    enamel.setColorAt(0, QColor(255, 90, 90));
    enamel.setColorAt(1, QColor(140, 0, 16));
    p.setPen(QPen(GoldEdge, std::max(0.6, r / 22)));
    p.setBrush(enamel);
    p.drawEllipse(c, r * 0.33, r * 0.33);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 150));
    // Stays upright and ignores `rotation`. The rest of the order repeats after 45 degrees, which
    // a five-pointed star does not, so turning it as well would make a jump at the end of the
    // loop.
    p.drawPath(Star(c, r * 0.22, 0));
}

void DrawMortarboard(QPainter& p, QPointF c, double s, double swing) {
    // Skull cap.
    QPainterPath cap;
    // The cap comes first because the board painted after it has to cover its upper edge.
    cap.moveTo(c.x() - s * 0.28, c.y() - s * 0.02);
    cap.lineTo(c.x() - s * 0.26, c.y() + s * 0.2);
    cap.quadTo(c.x(), c.y() + s * 0.3, c.x() + s * 0.26, c.y() + s * 0.2);
    cap.lineTo(c.x() + s * 0.28, c.y() - s * 0.02);
    cap.closeSubpath();
    QLinearGradient cg(c.x() - s * 0.3, 0, c.x() + s * 0.3, 0);
    cg.setColorAt(0, QColor(20, 20, 34));
    cg.setColorAt(0.4, QColor(70, 70, 96));
    cg.setColorAt(1, QColor(14, 14, 24));
    p.setPen(QPen(QColor(0, 0, 0), std::max(0.6, s / 50)));
    p.setBrush(cg);
    p.drawPath(cap);
    // The board, seen from a little above.
    QPainterPath board;
    board.moveTo(c.x() - s * 0.56, c.y() - s * 0.1);
    board.lineTo(c.x(), c.y() - s * 0.34);
    board.lineTo(c.x() + s * 0.56, c.y() - s * 0.1);
    board.lineTo(c.x(), c.y() + s * 0.12);
    board.closeSubpath();
    QLinearGradient bg(c.x(), c.y() - s * 0.34, c.x(), c.y() + s * 0.12);
    bg.setColorAt(0, QColor(90, 90, 120));
    bg.setColorAt(1, QColor(20, 20, 32));
    p.setBrush(bg);
    p.drawPath(board);
    // Button and tassel: the cord runs to the right corner and hangs there.
    const QPointF button(c.x(), c.y() - s * 0.11);
    // Lies slightly inside the board's right point at 0.56 s, so that the cord seems to run over
    // the edge.
    const QPointF corner(c.x() + s * 0.5, c.y() - s * 0.08);
    p.setPen(QPen(QColor(250, 200, 60), std::max(0.8, s / 30), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(button, corner);
    const double a = swing;
    // `swing` is measured from straight down in radians: 0 lets the cord hang vertically, and 0.35
    // moves its end about 0.12 s to the right.
    const QPointF end(corner.x() + std::sin(a) * s * 0.34, corner.y() + std::cos(a) * s * 0.34);
    p.drawLine(corner, end);
    p.setPen(QPen(GoldEdge, std::max(0.5, s / 60)));
    p.setBrush(GoldGradient(QRectF(end.x() - s * 0.06, end.y(), s * 0.12, s * 0.14)));
    QPainterPath tassel;
    tassel.moveTo(end);
    // Both lower corners are shifted by the same share of sin(a), so the tassel leans in the
    // direction of the swing.
    tassel.lineTo(end + QPointF(s * 0.07 + std::sin(a) * s * 0.05, s * 0.16));
    tassel.lineTo(end + QPointF(-s * 0.07 + std::sin(a) * s * 0.05, s * 0.16));
    tassel.closeSubpath();
    p.drawPath(tassel);
    p.setBrush(QColor(250, 210, 80));
    p.drawEllipse(button, s * 0.04, s * 0.04);
}

// `lit` has to stay within 0 to 1, as it goes straight into the colour components, for example 120
// + 100 * lit. The case reaches from 0.4 s above `c` to 0.3 s below it, with the stand under that.
void DrawMonitor(QPainter& p, QPointF c, double s, double lit) {
    p.setPen(QPen(QColor(10, 14, 24), std::max(0.6, s / 16)));
    p.setBrush(QColor(200, 206, 220));
    p.drawRoundedRect(QRectF(c.x() - s * 0.5, c.y() - s * 0.4, s, s * 0.7), 1.2, 1.2);
    QLinearGradient screen(c.x(), c.y() - s * 0.3, c.x(), c.y() + s * 0.2);
    screen.setColorAt(0, QColor(120 + int(100 * lit), 220, 255));
    screen.setColorAt(1, QColor(20, 70 + int(80 * lit), 140));
    p.setBrush(screen);
    p.drawRect(QRectF(c.x() - s * 0.38, c.y() - s * 0.3, s * 0.76, s * 0.5));
    p.setBrush(QColor(150, 156, 170));
    p.drawRect(QRectF(c.x() - s * 0.2, c.y() + s * 0.3, s * 0.4, s * 0.12));
}

// The emblem's picture in the middle of the shield or medallion: `s` is
// its size, `f` the frame.
void DrawSymbol(QPainter& p, char letter, QPointF c, double s, int f) {
    const Field field = FieldOf(letter);
    // Runs from 0 up to just below 1. The picture for t = 1 would be the first frame again, so a
    // motion loops smoothly if it arrives at t = 1 looking as it did at t = 0.
    const double t = double(f) / ClubFrames;
    switch (letter) {
    case 'A': {
        // The account: a bust sending out rings.
        for (int k = 0; k < 2; ++k) {
            // The two rings are half a loop apart. At t = 0.25 one has u = 0.25, radius 0.39 s and
            // alpha 172, the other u = 0.75, radius 0.56 s and alpha 57. A ring has faded out when
            // it wraps back to the small radius.
            const double u = std::fmod(t + k * 0.5, 1.0);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(field.Accent.red(), field.Accent.green(), field.Accent.blue(),
                                 int(230 * (1 - u))),
                          std::max(1.0, s / 18)));
            const double r = s * (0.3 + 0.35 * u);
            p.drawEllipse(c - QPointF(0, s * 0.08), r, r);
        }
        // Painted after the rings, so that they seem to come from behind the figure.
        const QPainterPath bust =
            Bust(QRectF(c.x() - s * 0.36, c.y() - s * 0.42, s * 0.72, s * 0.8));
        Silver(p, bust, std::max(0.8, s / 30));
        break;
    }
    case 'B': {
        const QPainterPath bust =
            Bust(QRectF(c.x() - s * 0.4, c.y() - s * 0.24, s * 0.8, s * 0.76));
        Silver(p, bust, std::max(0.8, s / 30));
        // A sash across the chest.
        p.save();
        // Replaces the clip of the shield or medallion for the moment. The restore below brings
        // the outer clip back, which the crown and everything after it still need.
        p.setClipPath(bust);
        p.setPen(QPen(QColor(200, 20, 40), s * 0.1));
        p.drawLine(QPointF(c.x() - s * 0.3, c.y() + s * 0.16),
                   QPointF(c.x() + s * 0.3, c.y() + s * 0.46));
        p.restore();
        // The numbers fit the bust above: the crown's lower edge is at -0.34 s + 0.174 s = -0.166
        // s and the top of the head at about -0.17 s. Moving or resizing one of them means
        // adjusting the other.
        DrawCrown(p, c - QPointF(0, s * 0.34), s * 0.56, f);
        break;
    }
    case 'C': {
        // The club: the four suits going round a gold star.
        for (int i = 0; i < 4; ++i) {
            // One full turn per loop with the chips a quarter apart, the first one starting at the
            // top. Only the positions turn, so the signs themselves stay upright.
            const double a = t * 2 * Pi + i * Pi / 2 - Pi / 2;
            const QPointF at(c.x() + std::cos(a) * s * 0.3, c.y() + std::sin(a) * s * 0.3);
            p.setPen(QPen(QColor(60, 40, 10), std::max(0.6, s / 40)));
            QRadialGradient chip(at - QPointF(s * 0.04, s * 0.04), s * 0.2);
            chip.setColorAt(0, QColor(255, 255, 255));
            chip.setColorAt(1, QColor(214, 206, 186));
            p.setBrush(chip);
            p.drawEllipse(at, s * 0.17, s * 0.17);
            p.setPen(Qt::NoPen);
            p.setBrush(SuitColour(i));
            p.drawPath(SuitPath(i, at, s * 0.2));
        }
        GoldShape(p, Star(c, s * 0.15, t * 2 * Pi * -0.5), std::max(0.5, s / 50));
        break;
    }
    case 'D': {
        // The mobile table: a telephone whose screen deals a card, the
        // suit sign changing as the card turns.
        const QRectF body(c.x() - s * 0.24, c.y() - s * 0.42, s * 0.48, s * 0.84);
        QPainterPath phone;
        phone.addRoundedRect(body, s * 0.08, s * 0.08);
        Silver(p, phone, std::max(0.8, s / 30));
        // The wider margin at the bottom leaves room for the round button, which is centred in it
        // at half of the 0.14 s.
        const QRectF screen = body.adjusted(s * 0.05, s * 0.1, -s * 0.05, -s * 0.14);
        QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
        glass.setColorAt(0, QColor(20, 90, 40));
        glass.setColorAt(1, QColor(4, 40, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(glass);
        p.drawRect(screen);
        p.setBrush(QColor(40, 44, 56));
        p.drawEllipse(QPointF(c.x(), body.bottom() - s * 0.07), s * 0.035, s * 0.035);
        // The cosine acts as the card's turn about its vertical axis: its size gives the width and
        // its sign tells whether the face or the coloured back is seen. The limit of 0.08 keeps a
        // thin line when the card is edge on.
        const double turn = std::cos(t * 2 * Pi);
        const double cw = screen.width() * 0.62 * std::max(0.08, std::fabs(turn));
        const QRectF card(c.x() - cw / 2, screen.center().y() - screen.height() * 0.34, cw,
                          screen.height() * 0.68);
        p.setPen(QPen(QColor(60, 40, 10), std::max(0.5, s / 60)));
        p.setBrush(turn > 0 ? QBrush(QColor(252, 250, 240)) : QBrush(field.Light));
        p.drawRoundedRect(card, s * 0.03, s * 0.03);
        // No sign is drawn on a card that is too narrow for it. Above the limit the sign shrinks
        // with `turn`, so it still fits between the card's edges.
        if (turn > 0.25) {
            const int suit = (f * 4 / ClubFrames) % 4;
            p.setPen(Qt::NoPen);
            p.setBrush(SuitColour(suit));
            p.drawPath(SuitPath(suit, card.center(), s * 0.2 * turn));
        }
        break;
    }
    case 'E': {
        // The tournament: crossed swords under a turning star.
        DrawSword(p, c + QPointF(0, s * 0.1), s * 0.9, 40);
        DrawSword(p, c + QPointF(0, s * 0.1), s * 0.9, -40);
        const double pulse = 1 + 0.15 * std::sin(t * 2 * Pi);
        // Turns by 72 degrees per loop, the angle between two of its points, and the pulse is back
        // at 1 as well, so the last frame leads into the first.
        GoldShape(p, Star(c - QPointF(0, s * 0.3), s * 0.17 * pulse, t * 2 * Pi / 5),
                  std::max(0.6, s / 45));
        break;
    }
    case 'F':
        // The master: an order star turning by one ray per loop.
        DrawOrderStar(p, c, s * 0.46, t * Pi / 4);
        break;
    default: {
        // The LAN bachelor: the cap, and a signal going between two screens.
        DrawMortarboard(p, c - QPointF(0, s * 0.16), s * 0.72, 0.35 * std::sin(t * 2 * Pi));
        const QPointF l(c.x() - s * 0.3, c.y() + s * 0.32), r(c.x() + s * 0.3, c.y() + s * 0.32);
        p.setPen(QPen(field.Accent, std::max(0.8, s / 30), Qt::DashLine));
        p.drawLine(l, r);
        // Goes from 0 to 1 and back within one loop, slowing down at both ends: t = 0.25 gives 0.5
        // and t = 0.5 gives 1. The dot travels there and back, and the screen it is nearer to is
        // the brighter one.
        const double u = 0.5 - 0.5 * std::cos(t * 2 * Pi);
        const QPointF dot = l + (r - l) * u;
        DrawMonitor(p, l, s * 0.26, 1 - u);
        DrawMonitor(p, r, s * 0.26, u);
        QRadialGradient glow(dot, s * 0.1);
        glow.setColorAt(0, QColor(255, 255, 220));
        glow.setColorAt(1,
                        QColor(field.Accent.red(), field.Accent.green(), field.Accent.blue(), 0));
        p.setPen(Qt::NoPen);
        // The dot is painted after cable and monitors, since it would otherwise vanish behind a
        // screen at the ends of its way.
        p.setBrush(glow);
        p.drawEllipse(dot, s * 0.1, s * 0.1);
        break;
    }
    }
}

// A diagonal glint over the first frames of the loop.
void Glint(QPainter& p, const QPainterPath& clip, const QRectF& box, int f) {
    constexpr int Sweep = 10;
    // The remaining frames of the loop get no glint, which makes the pause between two flashes.
    // With fewer than 10 frames the sweep would be cut short.
    if (f >= Sweep) return;
    const double u = (f + 0.5) / Sweep;
    p.save();
    p.setClipPath(clip);
    const double d = box.width() + box.height();
    // Starts one box height to the left because the band's lower end is 0.6 heights further right
    // than its upper end. For the shield's box the first frame has x = -51.4 and a lower edge from
    // -23.2 to -5.2, still outside the picture.
    const double x = box.left() - box.height() + u * d;
    QLinearGradient g(x - 8, box.top(), x + 8, box.top() + 10);
    g.setColorAt(0, QColor(255, 255, 255, 0));
    g.setColorAt(0.5, QColor(255, 255, 255, 120));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    QPainterPath band;
    band.moveTo(x - 9, box.top());
    band.lineTo(x + 9, box.top());
    band.lineTo(x + 9 + box.height() * 0.6, box.bottom());
    band.lineTo(x - 9 + box.height() * 0.6, box.bottom());
    band.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(band);
    p.restore();
}

// Fixed coordinates for the 60 x 75 image, symmetrical about x = 30 and reaching from (5, 4) to
// (55, 66). ClubShieldFrames repeats this box for the rim's gradient and the glint, so both need
// the same change if the outline moves.
QPainterPath ShieldPath() {
    QPainterPath s;
    s.moveTo(5, 7);
    s.quadTo(17, 10, 30, 4);
    s.quadTo(43, 10, 55, 7);
    s.lineTo(55, 34);
    s.cubicTo(55, 50, 42, 58, 30, 66);
    s.cubicTo(18, 58, 5, 50, 5, 34);
    s.closeSubpath();
    return s;
}

void ShieldRibbon(QPainter& p) {
    const QColor dark(120, 0, 8), mid(184, 16, 28), light(230, 50, 58);
    // Tails behind.
    for (int side : {-1, 1}) {
        QPainterPath tail;
        // `side` mirrors the tail. The right one runs from x = 48 to 59, with the notch of the
        // swallowtail cut back to 55. Its inner end lies under the band, which reaches to x = 50
        // and is painted afterwards.
        const double x0 = 30 + side * 18, x1 = 30 + side * 29;
        tail.moveTo(x0, 60);
        tail.lineTo(x1, 60);
        tail.lineTo(x1 - side * 4, 65.5);
        tail.lineTo(x1, 71);
        tail.lineTo(x0, 71);
        tail.closeSubpath();
        p.setPen(QPen(QColor(60, 0, 0), 0.8));
        p.setBrush(dark);
        p.drawPath(tail);
    }
    QPainterPath band;
    band.moveTo(10, 56);
    band.quadTo(30, 62, 50, 56);
    band.lineTo(50, 66);
    band.quadTo(30, 72, 10, 66);
    band.closeSubpath();
    QLinearGradient g(0, 56, 0, 70);
    g.setColorAt(0, light);
    g.setColorAt(0.5, mid);
    g.setColorAt(1, dark);
    p.setPen(QPen(QColor(60, 0, 0), 0.8));
    p.setBrush(g);
    p.drawPath(band);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Gold, 0.8));
    // Two separate curves in one path, each begun by its own moveTo, so a single call draws both
    // gold lines.
    QPainterPath edges;
    edges.moveTo(12, 58);
    edges.quadTo(30, 63.5, 48, 58);
    edges.moveTo(12, 64.2);
    edges.quadTo(30, 69.7, 48, 64.2);
    p.drawPath(edges);
    // Three small gold stars on the band.
    p.setPen(QPen(GoldEdge, 0.5));
    p.setBrush(GoldLight);
    // The middle star sits 0.7 lower than its neighbours because the band sags: its upper edge
    // falls from 56 at the ends to 59 at x = 30.
    for (double x : {21.0, 30.0, 39.0})
        p.drawPath(Star(QPointF(x, 61.3 + (x == 30 ? 1.6 : 0.9)), 2.6, 0));
}

} // namespace

// Builds each frame from the back to the front: field, light, pattern, symbol, glint, rim and
// ribbon. The field colours come straight from FieldOf, without the purple mix of the medallions.
std::vector<QImage> ClubShieldFrames(char letter) {
    const Field field = FieldOf(letter);
    const QPainterPath shield = ShieldPath();
    std::vector<QImage> frames;
    for (int f = 0; f < ClubFrames; ++f) {
        QImage img = Blank(60, 75);
        QPainter p(&img);
        Smooth(p);
        QLinearGradient g(0, 4, 0, 66);
        g.setColorAt(0, field.Light);
        g.setColorAt(1, field.Dark);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(shield);
        // A soft light from above and a fine diaper pattern on the field.
        QRadialGradient light(QPointF(24, 14), 36);
        light.setColorAt(0, QColor(255, 255, 255, 70));
        light.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(light);
        p.drawPath(shield);
        // The clip has to be gone again before the rim is drawn. The rim's pen is centred on the
        // outline, and its outer half would be cut away.
        p.save();
        p.setClipPath(shield);
        p.setPen(QPen(QColor(255, 255, 255, 22), 0.6));
        // Starts far to the left so that slanted lines also reach the lower left corner: the line
        // from k = -74 ends at x = 1, y = 75. The second family is the mirror image and completes
        // the diamonds.
        for (int k = -80; k < 80; k += 6) {
            p.drawLine(QPointF(k, 0), QPointF(k + 75, 75));
            p.drawLine(QPointF(k + 75, 0), QPointF(k, 75));
        }
        DrawSymbol(p, letter, QPointF(30, 30), 32, f);
        p.restore();
        Glint(p, shield, QRectF(5, 4, 50, 62), f);
        // Gold rim.
        p.setBrush(Qt::NoBrush);
        // A dark stroke of 4.2 under a gold one of 2.6 leaves a border of 0.8 on each side. Coming
        // after the glint, the rim is not brightened by it.
        p.setPen(QPen(GoldEdge, 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shield);
        p.setPen(QPen(QBrush(GoldGradient(QRectF(5, 4, 50, 62))), 2.6, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(shield);
        ShieldRibbon(p);
        // Finishes painting before the image is put into the list, as QImage shares its pixels
        // between copies.
        p.end();
        frames.push_back(img);
    }
    return frames;
}

// Works from the middle of the image outwards in fixed radii: disc 28, gold plate 33, halo 35. The
// larger shapes are painted first, so the plate remains visible as a ring of 5 around the disc.
std::vector<QImage> ClubMedallionFrames(char letter) {
    const Field field = PurpleFieldOf(letter);
    const QPointF c(35, 35);
    QPainterPath disc;
    disc.addEllipse(c, 28, 28);
    std::vector<QImage> frames;
    for (int f = 0; f < ClubFrames; ++f) {
        QImage img = Blank(70, 70);
        QPainter p(&img);
        Smooth(p);
        // A dark halo that separates the medallion from any background.
        QRadialGradient halo(c, 35);
        // The stop at 0.8 lies at radius 28. Most of the fade is hidden by the plate, and outside
        // its radius of 33 the alpha falls from about 57 to 0.
        halo.setColorAt(0.8, QColor(20, 0, 30, 200));
        halo.setColorAt(1, QColor(20, 0, 30, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(c, 35, 35);
        // Gold rim with studs.
        p.setPen(QPen(GoldEdge, 1.2));
        p.setBrush(GoldGradient(QRectF(3, 3, 64, 64)));
        p.drawEllipse(c, 33, 33);
        p.setBrush(GoldLight);
        for (int i = 0; i < 12; ++i) {
            // Twelve studs stand 30 degrees apart and move on by exactly 30 degrees per loop, so
            // each one arrives where its neighbour began and the ring seems to turn without end.
            const double a = i * Pi / 6 + (f * Pi / 6) / ClubFrames;
            p.drawEllipse(c + QPointF(std::cos(a) * 30.6, std::sin(a) * 30.6), 1.3, 1.3);
        }
        // The centre is shifted up and left, so the disc looks domed and lit from that side.
        QRadialGradient g(c - QPointF(6, 8), 34);
        g.setColorAt(0, field.Light);
        g.setColorAt(1, field.Dark);
        p.setPen(QPen(GoldEdge, 1));
        p.setBrush(g);
        p.drawPath(disc);
        p.save();
        p.setClipPath(disc);
        DrawSymbol(p, letter, c + QPointF(0, 1), 38, f);
        p.restore();
        // The box is the disc's own bounding box, from 35 - 28 = 7 with a side of 56. The gold
        // ring lies outside the clip and stays free of the glint.
        Glint(p, disc, QRectF(7, 7, 56, 56), f);
        p.end();
        frames.push_back(img);
    }
    return frames;
}

} // namespace Art
