// The menu's title pictures:
// - "GTitle" (600 x 160): a jester in front of a banner with the four suits;
// - "Cap" + code (800 x 140): the product title of the language;
// - "Elite" + code and "Net__" + code (700 x 80): the words "elite club"
//   (play against the computer) and "multiplayer" (network play).
// The captions are recoloured by the program for its caption styles (the
// red channel becomes another colour), so they are drawn in reds on
// neutral whites and greys.
#include "MenuKit.h"

#include "core/Languages.h"

#include <cmath>

namespace Menu {
namespace {

// The caption texts, in the order of Codes.
const char* const EliteTexts[8] = {"ELITE CLUB",    "ЭЛИТНЫЙ КЛУБ", "ELITE-CLUB",   "CLUB D'ÉLITE",
                                   "CLUB DE ÉLITE", "精英俱乐部",   "CLUB D'ÉLITE", "ELITNÍ KLUB"};
// Same order as EliteTexts, because ModeCaption picks from either table with one index; a new
// language needs an entry at the same place in both. The strings are decoded with fromUtf8, so
// they must stay UTF-8.
const char* const NetTexts[8] = {"MULTIPLAYER",  "МУЛЬТИПЛЕЕР", "MEHRSPIELER",    "MULTIJOUEUR",
                                 "MULTIJUGADOR", "多人游戏",    "MULTIGIOCATORE", "HRA VÍCE HRÁČŮ"};

// Language code -> the index of the title table.
int TitleIndex(int code) {
    // Codes and the interface languages share their first eight places.
    return code;
}

// Red lettering with a white keyline, a dark rim, depth and a gloss.
void DrawRedLettering(QPainter& p, const QPainterPath& text, double depth, double keyline) {
    // The box of the bare outline, without pen widths. The face gradient and the gloss are
    // measured from it, so they scale with the lettering.
    const QRectF b = text.boundingRect();
    // Soft shadow.
    {
        // The shadow layer has the device's full size and is laid down at 0,0. The text path must
        // therefore be in device coordinates; a transform on p would shift the shadow against its
        // own layer.
        QImage shade = Blank(p.device()->width(), p.device()->height());
        QPainter s(&shade);
        Smooth(s);
        // A pen is centred on its outline, so half of the width falls outside: with a keyline of 4
        // the pen is 10 wide and the shadow grows 5 px beyond the letters.
        s.setPen(QPen(Qt::black, keyline * 2 + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        s.setBrush(Qt::black);
        s.drawPath(text.translated(depth * 0.8, depth * 1.3));
        s.end();
        p.setOpacity(0.55);
        p.drawImage(0, 0, Blurred(shade, int(keyline * 2 + 2)));
        // Opacity is painter state; without this reset the letters themselves would be drawn at 55
        // percent.
        p.setOpacity(1);
    }
    // Outer dark rim and white keyline.
    p.setBrush(Qt::NoBrush);
    // Three wider than the white pen below, so 1.5 px of dark shows outside the keyline: 5.5
    // against 4 px for a keyline of 4.
    p.setPen(QPen(QColor(54, 0, 4), keyline * 2 + 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The rim is repeated down the slant so that it also encloses the depth. Depth 6 gives seven
    // copies ending at offset 0; depth 3.5 gives 3.5, 2.5, 1.5 and 0.5.
    for (double d = depth; d >= 0; d -= 1)
        p.drawPath(text.translated(d * 0.5, d));
    // Drawn once at the unshifted place. The inner half of this stroke is later covered by the
    // face, which leaves a white edge `keyline` px wide.
    p.setPen(QPen(QColor(255, 246, 246), keyline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(text);
    // Depth: the letters pushed back, dark red.
    p.setPen(Qt::NoPen);
    // Runs from the farthest copy to the nearest, so that nearer layers cover farther ones. It
    // stops at 1 because the face takes offset 0, and a depth below 1 skips the loop and its
    // division.
    for (double d = depth; d >= 1; d -= 1) {
        // Nearer layers are lighter. For depth 6 the red value, after the 30 added below, goes
        // from 100 at d = 6 to 141 at d = 1.
        const int shade = int(70 + 50 * (1 - d / depth));
        p.setBrush(QColor(shade + 30, 0, 8));
        p.drawPath(text.translated(d * 0.5, d));
    }
    // The face.
    QLinearGradient face(0, b.top(), 0, b.bottom());
    face.setColorAt(0, QColor(255, 128, 112));
    face.setColorAt(0.42, QColor(232, 28, 36));
    // Darkest at three quarters of the height, then lighter again at the foot, which makes the
    // letters look rounded.
    face.setColorAt(0.75, QColor(176, 6, 16));
    face.setColorAt(1, QColor(214, 40, 40));
    p.setBrush(face);
    p.drawPath(text);
    // Gloss on the upper half, bounded by a gentle curve.
    p.save();
    // The gloss shape is wider than the text, so the clip confines it to the letters; the restore
    // below lifts the clip again.
    p.setClipPath(text);
    QPainterPath gloss;
    gloss.moveTo(b.left() - 10, b.top() - 10);
    gloss.lineTo(b.right() + 10, b.top() - 10);
    gloss.lineTo(b.right() + 10, b.top() + b.height() * 0.40);
    // The curve leaves the sides at 40 percent of the height. With its control point at 56 percent
    // it reaches 48 percent in the middle, just inside the gradient's end at 50 percent.
    gloss.quadTo(b.center().x(), b.top() + b.height() * 0.56, b.left() - 10,
                 b.top() + b.height() * 0.40);
    gloss.closeSubpath();
    QLinearGradient g(0, b.top(), 0, b.top() + b.height() * 0.5);
    g.setColorAt(0, QColor(255, 255, 255, 170));
    g.setColorAt(1, QColor(255, 255, 255, 30));
    p.setBrush(g);
    p.drawPath(gloss);
    p.restore();
    // A thin dark line inside the keyline sharpens the edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(110, 0, 10, 160), 1.0));
    p.drawPath(text);
}

// Paints and saves one product title. The code indexes Codes directly and TitleTexts through
// TitleIndex, so it must be valid for both.
void Caption(int code) {
    constexpr int W = 800, H = 140;
    const QString name = QString::fromUtf8(TitleTexts[TitleIndex(code)]);
    const QString c = QString::fromLatin1(Codes[code]);
    QImage img = Blank(W, H);
    QPainter p(&img);
    Smooth(p);
    // Chinese gets a smaller font and no extra letter spacing.
    const bool cjk = c == QLatin1String("Chi");
    QFont f = LanguageFont(c, true, cjk ? 104 : 118);
    if (!cjk) f.setLetterSpacing(QFont::PercentageSpacing, 104);
    const QPainterPath text = FittedText(name, f, QPointF(W / 2.0, H / 2.0 - 4), 600, 104);
    // The ornaments and glints are placed from the finished outline, so they follow the real width
    // of the caption in each language.
    const QRectF b = text.boundingRect();
    // Suit ornaments at both ends: black signs stay black in every style,
    // the red ones take the style's colour with the letters.
    const double gap = 44;
    // Index 0 is the sign next to the words, index 1 the outer one. From left to right the picture
    // reads heart, spade, title, diamond, club, so red and black alternate.
    const Suit left[2] = {Suit::Spade, Suit::Heart}, right[2] = {Suit::Diamond, Suit::Club};
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? b.left() - gap : b.right() + gap;
        for (int k = 0; k < 2; ++k) {
            const Suit s = side == 0 ? left[k] : right[k];
            // The outer sign moves 40 px further from the words on either side; the inner one
            // keeps its place 44 px from the text.
            const double dx = (side == 0 ? -1 : 1) * k * 40;
            const QPointF centre(x + dx, H / 2.0 + (k == 0 ? -6 : 10));
            const double size = k == 0 ? 40 : 28;
            // A sign too near the picture's edge is left out, with its full size as the margin. If
            // the text spans 100 to 700, the inner left sign at x = 56 stays (56 - 40 = 16), but
            // the outer one at 16 is dropped (16 - 28 = -12).
            if (centre.x() - size < 0 || centre.x() + size > W) continue;
            const QPainterPath sign = SuitAt(s, centre, size);
            // The light outline goes first and the filled sign over it, so just its outer part
            // remains as a keyline like that of the letters.
            p.setPen(QPen(QColor(255, 246, 246), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(sign);
            p.setPen(QPen(QColor(54, 0, 4), 1.2));
            QLinearGradient fill(0, centre.y() - size / 2, 0, centre.y() + size / 2);
            // The red channel of the suit's colour decides between the red and the black fill.
            if (SuitColour(s).red() > 100) {
                fill.setColorAt(0, QColor(255, 110, 100));
                fill.setColorAt(1, QColor(170, 4, 14));
            } else {
                fill.setColorAt(0, QColor(96, 96, 104));
                fill.setColorAt(1, QColor(12, 12, 16));
            }
            p.setBrush(fill);
            p.drawPath(sign);
        }
    }
    // The lettering comes after the ornaments, so its shadow and rim lie over them where they
    // meet.
    DrawRedLettering(p, text, 6, 4);
    // Two glints on the letters.
    DrawSparkle(p, QPointF(b.left() + b.width() * 0.18, b.top() + 14), 11, 0.95);
    DrawSparkle(p, QPointF(b.right() - b.width() * 0.12, b.top() + b.height() * 0.3), 8, 0.8);
    // Painting must be finished before the image is saved.
    p.end();
    Gen::SavePng(img, "Cap" + c);
}

// A laurel branch growing from `root` along an arc to the side `dir`
// (-1 left, 1 right).
void Laurel(QPainter& p, QPointF root, double dir, double size) {
    QPainterPath stem;
    // Negative y is upwards, so `size` is the branch's height. The control point lies further out
    // than the tip, which makes the stem bulge away from the words and curl back: for size 56 it
    // is 34.7 px out and the tip 19.6.
    const QPointF tip = root + QPointF(dir * size * 0.35, -size);
    const QPointF ctrl = root + QPointF(dir * size * 0.62, -size * 0.35);
    stem.moveTo(root);
    stem.quadTo(ctrl, tip);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(GoldDown(tip.y(), root.y())), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    for (int i = 0; i < 6; ++i) {
        // The leaf pairs sit at 0.12 to 0.87 of the stem. pointAtPercent needs a value from 0 to
        // 1, so a seventh pair at 1.02 would need a smaller step.
        const double t = 0.12 + i * 0.15;
        const QPointF at = stem.pointAtPercent(t);
        const double angle = stem.angleAtPercent(t);
        for (int side = -1; side <= 1; side += 2) {
            p.save();
            p.translate(at);
            // angleAtPercent counts anticlockwise while rotate turns clockwise, hence the minus
            // sign. The two leaves of a pair then spread 50 degrees to either side of the stem.
            p.rotate(-angle + side * 50);
            // Leaves shrink towards the tip: for size 56 from 16.8 px to 12.6 px.
            const double len = size * (0.30 - 0.015 * i);
            QPainterPath leaf;
            // The leaf is built along the local x axis from the origin, which the translate and
            // rotate above have put on the stem.
            leaf.moveTo(0, 0);
            leaf.quadTo(len * 0.5, -len * 0.28, len, 0);
            leaf.quadTo(len * 0.5, len * 0.28, 0, 0);
            p.setPen(QPen(GoldEdge, 0.8));
            p.setBrush(GoldAcross(0, len));
            p.drawPath(leaf);
            p.restore();
        }
    }
}

// A little crown above the elite caption's centre.
void Crown(QPainter& p, QPointF c, double w) {
    // ModeCaption passes w = 16 at y = 8, so h is 8.8 and the top ball reaches up to y = 1.2. A
    // larger or higher crown would soon be cut off by the picture's edge.
    const double h = w * 0.55;
    QPainterPath crown;
    crown.moveTo(c.x() - w / 2, c.y() + h / 2);
    crown.lineTo(c.x() - w / 2, c.y() - h * 0.1);
    crown.lineTo(c.x() - w * 0.25, c.y() + h * 0.15);
    crown.lineTo(c.x(), c.y() - h / 2);
    crown.lineTo(c.x() + w * 0.25, c.y() + h * 0.15);
    crown.lineTo(c.x() + w / 2, c.y() - h * 0.1);
    crown.lineTo(c.x() + w / 2, c.y() + h / 2);
    crown.closeSubpath();
    p.setPen(QPen(GoldEdge, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(GoldDown(c.y() - h / 2, c.y() + h / 2));
    p.drawPath(crown);
    p.setBrush(QColor(250, 250, 250));
    // The balls sit on the three points: the middle one at h / 2 above the centre, the outer ones
    // at h * 0.1. The comparison with 0.0 is exact because dx comes straight from this list.
    for (double dx : {-0.5, 0.0, 0.5})
        p.drawEllipse(QPointF(c.x() + dx * w, c.y() - (dx == 0.0 ? h / 2 : h * 0.1)), 2.4, 2.4);
}

// Two small player discs joined by a line: the network sign.
void Link(QPainter& p, QPointF c, double dir) {
    // `a` is the lower disc on the side of the words, `b` the upper one on the far side; `dir`
    // mirrors the sign for the other end.
    const QPointF a = c + QPointF(-dir * 20, 8), b = c + QPointF(dir * 16, -10);
    p.setPen(QPen(QColor(80, 80, 88), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    // A thin dashed light line over the wider grey one gives the link a broken bright core.
    p.setPen(QPen(QColor(250, 250, 250), 1.2, Qt::DashLine, Qt::RoundCap));
    p.drawLine(a, b);
    // The discs come after the line and cover its ends.
    for (QPointF at : {a, b}) {
        QRadialGradient ball(at - QPointF(2.5, 2.5), 10);
        ball.setColorAt(0, QColor(255, 150, 140));
        ball.setColorAt(1, QColor(160, 6, 14));
        p.setPen(QPen(QColor(255, 246, 246), 2));
        p.setBrush(ball);
        p.drawEllipse(at, 8, 8);
    }
}

// Paints one mode caption; `network` selects the text table, the ornaments and the file prefix.
// The code must be below 8, the length of both tables.
void ModeCaption(int code, bool network) {
    constexpr int W = 700, H = 80;
    const QString c = QString::fromLatin1(Codes[code]);
    const QString words = QString::fromUtf8(network ? NetTexts[code] : EliteTexts[code]);
    QImage img = Blank(W, H);
    QPainter p(&img);
    Smooth(p);
    // Liberation Sans: its capital J stays on the line, where DejaVu's
    // descends and reads as "IJ" in MULTIJOUEUR.
    const bool cjk = c == QLatin1String("Chi");
    QFont f =
        cjk ? LanguageFont(c, false, 48) : NamedFont(QStringLiteral("Liberation Sans"), 52, true);
    if (!cjk) f.setLetterSpacing(QFont::PercentageSpacing, 106);
    const QPainterPath text = FittedText(words, f, QPointF(W / 2.0, H / 2.0 + 3), 540, 47);
    const QRectF b = text.boundingRect();
    // The ornaments hug the words.
    for (int side = 0; side < 2; ++side) {
        const double dir = side == 0 ? -1 : 1;
        // Measured from the text's own box: the laurel roots start 22 px outside the words, and
        // the network sign is centred another 14 px out.
        const double x = side == 0 ? b.left() - 22 : b.right() + 22;
        if (network)
            Link(p, QPointF(x + dir * 14, H / 2.0), dir);
        else
            Laurel(p, QPointF(x, H - 10), dir, 56);
    }
    // Centred on the picture, as the words are, and drawn once after the side ornaments.
    if (!network) Crown(p, QPointF(W / 2.0, 8), 16);
    // Smaller depth and keyline than the product title, in keeping with the lower picture. The
    // lettering again covers the ornaments.
    DrawRedLettering(p, text, 3.5, 2.6);
    p.end();
    Gen::SavePng(img, (network ? QStringLiteral("Net__") : QStringLiteral("Elite")) + c);
}

// ---- The jester ----

void Banner(QPainter& p) {
    // The ribbon behind the jester, with swallow-tailed ends folded back.
    const double top = 84, bottom = 128;
    for (int side = 0; side < 2; ++side) {
        const double dir = side == 0 ? -1 : 1;
        // Gives 38 and 562. The tail's outer corners then lie at x = 4 and 596, just inside the
        // 600 px picture.
        const double edge = 300 + dir * 262;
        QPainterPath tail;
        tail.moveTo(edge - dir * 30, top + 10);
        tail.lineTo(edge + dir * 34, top + 10);
        // This point is set 16 px inwards from the outer corners and cuts the swallow-tail notch.
        tail.lineTo(edge + dir * 18, (top + bottom) / 2 + 5);
        tail.lineTo(edge + dir * 34, bottom + 10);
        tail.lineTo(edge - dir * 30, bottom + 10);
        tail.closeSubpath();
        QLinearGradient dark(0, top, 0, bottom + 10);
        dark.setColorAt(0, QColor(40, 30, 110));
        dark.setColorAt(1, QColor(12, 8, 48));
        p.setPen(QPen(GoldDark, 1.2));
        p.setBrush(dark);
        p.drawPath(tail);
        // The fold's shadow.
        QPainterPath fold;
        // The fold joins the tail, which hangs 10 px lower, to the band. The band is painted later
        // over x = 32 to 568, so what stays visible is a dark wedge below y = 128.
        fold.moveTo(edge - dir * 30, top + 10);
        fold.lineTo(edge - dir * 6, top);
        fold.lineTo(edge - dir * 6, bottom);
        fold.lineTo(edge - dir * 30, bottom + 10);
        fold.closeSubpath();
        p.setBrush(QColor(6, 4, 24));
        p.drawPath(fold);
    }
    // Drawn after both tails so that the ribbon appears to pass in front of them.
    const QRectF band(300 - 268, top, 536, bottom - top);
    QLinearGradient blue(0, top, 0, bottom);
    blue.setColorAt(0, QColor(96, 86, 200));
    blue.setColorAt(0.5, QColor(44, 34, 140));
    blue.setColorAt(1, QColor(22, 14, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawRect(band);
    p.setPen(QPen(QBrush(GoldAcross(band.left(), band.right())), 3));
    p.drawLine(QPointF(band.left(), top + 2), QPointF(band.right(), top + 2));
    p.drawLine(QPointF(band.left(), bottom - 2), QPointF(band.right(), bottom - 2));
    p.setPen(QPen(QColor(255, 230, 150, 120), 1, Qt::DotLine));
    p.drawLine(QPointF(band.left(), top + 7), QPointF(band.right(), top + 7));
    p.drawLine(QPointF(band.left(), bottom - 7), QPointF(band.right(), bottom - 7));
}

// Builds a coin from the back forwards: shadow, gold disc, beads, ivory field, suit and shine.
// Each layer covers the middle of the one before, so the order matters.
void Medallion(QPainter& p, QPointF c, Suit s) {
    constexpr double r = 27;
    QRadialGradient shadow(c + QPointF(2, 4), r + 6);
    // Fading starts at 0.7 of the radius, mostly beneath the gold disc, so just a soft crescent
    // shows at the lower right.
    shadow.setColorAt(0.7, QColor(0, 0, 0, 120));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(c + QPointF(2, 4), r + 6, r + 6);
    p.setPen(QPen(GoldEdge, 1.2));
    p.setBrush(GoldDown(c.y() - r, c.y() + r));
    p.drawEllipse(c, r, r);
    // Beads round the rim.
    p.setPen(Qt::NoPen);
    // Twenty beads, 18 degrees apart. They lie 23.8 px from the centre, within the gold ring left
    // between the ivory field (20.5) and the rim (27).
    for (int i = 0; i < 20; ++i) {
        const double a = i * 2 * Pi / 20;
        const QPointF at = c + QPointF(std::cos(a), std::sin(a)) * (r - 3.2);
        p.setBrush(QColor(255, 244, 190));
        p.drawEllipse(at, 1.3, 1.3);
    }
    QRadialGradient ivory(c - QPointF(6, 8), r);
    ivory.setColorAt(0, QColor(255, 253, 244));
    ivory.setColorAt(1, QColor(226, 214, 186));
    p.setPen(QPen(GoldDark, 1));
    p.setBrush(ivory);
    p.drawEllipse(c, r - 6.5, r - 6.5);
    const QPainterPath sign = SuitAt(s, c + QPointF(0, 0.5), 26);
    // The gradient spans 13 px either way, half of the sign's size of 26; change both together.
    QLinearGradient fill(0, c.y() - 13, 0, c.y() + 13);
    if (SuitColour(s).red() > 100) {
        fill.setColorAt(0, QColor(255, 90, 80));
        fill.setColorAt(1, QColor(160, 0, 10));
    } else {
        fill.setColorAt(0, QColor(90, 90, 110));
        fill.setColorAt(1, QColor(8, 8, 14));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(sign);
    // Glass shine.
    QPainterPath shine;
    // Set to the upper left, on the same side as the bright spot of the ivory gradient, so the
    // light seems to come from one direction.
    shine.addEllipse(QRectF(c.x() - 14, c.y() - 18, 22, 12));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawPath(shine);
}

// A bell hanging at `c`.
void Bell(QPainter& p, QPointF c, double r) {
    // The bright spot is moved to the upper left. The far rim lies beyond the gradient's radius
    // and takes its last colour, which gives the bell a dark lower right edge.
    QRadialGradient g(c - QPointF(r * 0.4, r * 0.4), r * 1.3);
    g.setColorAt(0, QColor(255, 250, 210));
    g.setColorAt(0.5, Gold);
    g.setColorAt(1, GoldEdge);
    p.setPen(QPen(GoldEdge, 0.9));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(GoldEdge, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-r * 0.5, r * 0.35), c + QPointF(r * 0.5, r * 0.35));
    p.setBrush(GoldEdge);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(0, r * 0.6), r * 0.2, r * 0.2);
}

} // namespace

// Paints the figure in fixed coordinates of the 600 x 160 title picture, from back to front: ruff,
// face, hat. It stands outside the unnamed namespace and so can be called from other files. The
// caller sets the render hints, and pen and brush are left changed.
void DrawJester(QPainter& p) {
    const QPointF face(300, 96);
    // Half the width and half the height, as drawEllipse takes radii; the face spans y = 61 to
    // 131.
    const double fw = 31, fh = 35;
    const QColor red1(236, 38, 44), red2(140, 6, 16);
    const QColor blue1(90, 96, 230), blue2(26, 20, 110);
    auto cloth = [](const QColor& a, const QColor& b, double y1, double y2) {
        QLinearGradient g(0, y1, 0, y2);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        return g;
    };
    // The ruff: two rows of points in red and blue, each with a bell.
    for (int row = 0; row < 2; ++row) {
        // The second row has one point fewer, so its points fall between those of the first, and
        // it is shorter so that the back row shows below it.
        const int points = row == 0 ? 9 : 8;
        const double spread = row == 0 ? 92 : 76, y0 = row == 0 ? 128 : 124;
        for (int i = 0; i < points; ++i) {
            // Position along the row, symmetric about 0: for nine points from -0.444 through 0 to
            // 0.444.
            const double t = (i + 0.5) / points - 0.5;
            const double x = 300 + t * 2 * spread;
            const double len = row == 0 ? 26 : 22;
            // Outer points lean outwards and end higher. In the first row the middle tip is at y =
            // 154 and the outermost at 146, so the bell of radius 4.2 still fits above the lower
            // edge at 160.
            const QPointF tip(x + t * 46, y0 + len - std::abs(t) * 18);
            QPainterPath point;
            // The points are 2 * spread / points apart, so a half base of spread / points makes
            // neighbours just touch.
            point.moveTo(x - spread / points, y0 - 8);
            point.lineTo(tip);
            point.lineTo(x + spread / points, y0 - 8);
            point.closeSubpath();
            // Adding the row makes the second row start with blue where the first starts with red.
            const bool r = (i + row) % 2 == 0;
            p.setPen(QPen(QColor(30, 0, 10), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(r ? cloth(red1, red2, y0 - 8, tip.y())
                         : cloth(blue1, blue2, y0 - 8, tip.y()));
            p.drawPath(point);
            // Bells hang on the first row alone; the second row's points end above them.
            if (row == 0) Bell(p, tip, 4.2);
        }
    }
    // Neck.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 190, 160));
    p.drawRect(QRectF(288, 118, 24, 10));
    // The face.
    QRadialGradient skin(face - QPointF(8, 10), fh * 1.4);
    skin.setColorAt(0, QColor(255, 240, 226));
    skin.setColorAt(0.7, QColor(248, 214, 190));
    skin.setColorAt(1, QColor(222, 172, 146));
    p.setPen(QPen(QColor(120, 60, 40), 1.2));
    p.setBrush(skin);
    p.drawEllipse(face, fw, fh);
    // Cheeks.
    for (int s = -1; s <= 1; s += 2) {
        QRadialGradient blush(face + QPointF(s * 18, 12), 10);
        blush.setColorAt(0, QColor(255, 90, 100, 140));
        // The same colour with zero alpha, so the blush fades out without a visible rim.
        blush.setColorAt(1, QColor(255, 90, 100, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(blush);
        p.drawEllipse(face + QPointF(s * 18, 12), 10, 10);
    }
    // Eyes: merry arches, with a harlequin diamond under the left one.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 20, 20), 2.4, Qt::SolidLine, Qt::RoundCap));
    for (int s = -1; s <= 1; s += 2) {
        QPainterPath eye;
        const QPointF e = face + QPointF(s * 12, -4);
        eye.moveTo(e + QPointF(-6, 2));
        // The control point lies above both ends, which bends the line into a laughing arch.
        eye.quadTo(e + QPointF(0, -6), e + QPointF(6, 2));
        p.drawPath(eye);
        // Brows.
        QPainterPath brow;
        brow.moveTo(e + QPointF(-7, -8));
        brow.quadTo(e + QPointF(0, -13), e + QPointF(7, -8));
        p.setPen(QPen(QColor(90, 40, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(brow);
        // The brow changed the pen, so the eye's pen is set back for the second pass.
        p.setPen(QPen(QColor(40, 20, 20), 2.4, Qt::SolidLine, Qt::RoundCap));
    }
    {
        QPainterPath diamond;
        const QPointF d = face + QPointF(-13, 8);
        diamond.moveTo(d + QPointF(0, -5));
        diamond.lineTo(d + QPointF(3, 0));
        diamond.lineTo(d + QPointF(0, 5));
        diamond.lineTo(d + QPointF(-3, 0));
        diamond.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 150));
        p.drawPath(diamond);
    }
    // Nose.
    QRadialGradient nose(face + QPointF(-1.5, 3), 6);
    nose.setColorAt(0, QColor(255, 150, 140));
    nose.setColorAt(1, QColor(200, 30, 40));
    p.setPen(QPen(QColor(130, 10, 20), 0.8));
    p.setBrush(nose);
    p.drawEllipse(face + QPointF(0, 5), 5.2, 4.6);
    // The grin.
    QPainterPath mouth;
    mouth.moveTo(face + QPointF(-16, 13));
    // Two curves share the mouth's corners. The lower one sags to 24.5 below the face's centre and
    // the upper one to 16.5, which opens the grin 8 px in the middle.
    mouth.quadTo(face + QPointF(0, 36), face + QPointF(16, 13));
    mouth.quadTo(face + QPointF(0, 20), face + QPointF(-16, 13));
    p.setPen(QPen(QColor(90, 10, 16), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(120, 10, 24));
    p.drawPath(mouth);
    p.save();
    // Teeth and tongue are plain shapes larger than the opening; the clip trims them to the lips.
    p.setClipPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 244));
    p.drawRect(QRectF(face.x() - 16, face.y() + 13, 32, 6.5));
    p.setBrush(QColor(230, 80, 90));
    p.drawEllipse(face + QPointF(0, 27), 7, 4);
    p.restore();

    // The hat: a band and three horns, each ending in a bell.
    const double bandY = face.y() - fh + 9;
    // One horn: its two root points on the head, the two control points of its upper edge, its
    // tip, and whether it is red or blue.
    struct Horn {
        QPointF base1, base2, c1, c2, tip;
        bool red;
    };
    // Painted in this order, so the blue middle horn lies over the roots of the two red ones.
    const Horn horns[3] = {
        {{270, bandY}, {296, bandY - 4}, {238, 30}, {222, 40}, {212, 78}, true},
        {{322, bandY - 4}, {330, bandY}, {370, 30}, {380, 40}, {388, 78}, true},
        {{284, bandY - 2}, {316, bandY - 2}, {296, 14}, {318, 6}, {336, 16}, false},
    };
    for (const Horn& h : horns) {
        QPainterPath horn;
        horn.moveTo(h.base1);
        horn.cubicTo(h.c1, h.c2, h.tip);
        // The way back from tip to root takes the control points in reverse, moved across the root
        // and downwards, which gives the horn its thickness. For the first horn c2 (222, 40)
        // becomes (232.4, 52.4).
        horn.cubicTo(h.c2 + (h.base2 - h.base1) * 0.4 + QPointF(0, 14),
                     h.c1 + (h.base2 - h.base1) * 0.6 + QPointF(0, 16), h.base2);
        horn.closeSubpath();
        p.setPen(QPen(QColor(30, 0, 10), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (h.red) {
            QLinearGradient g(h.base1, h.tip);
            g.setColorAt(0, red1);
            g.setColorAt(1, red2);
            p.setBrush(g);
        } else {
            QLinearGradient g(h.base1, h.tip);
            g.setColorAt(0, blue1);
            g.setColorAt(1, blue2);
            p.setBrush(g);
        }
        p.drawPath(horn);
        // A highlight along the horn.
        QPainterPath light;
        // Starts 30 percent of the way across the root, so the highlight runs inside the horn and
        // meets its edge at the tip.
        light.moveTo(h.base1 * 0.7 + h.base2 * 0.3);
        light.cubicTo(h.c1 * 0.9 + h.c2 * 0.1, h.c2, h.tip);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 90), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(light);
        // Hung 4 px below the tip and drawn after the horn, so it covers the point.
        Bell(p, h.tip + QPointF(0, 4), 6);
    }
    // The band with gold studs.
    QPainterPath band;
    band.moveTo(face.x() - fw - 3, bandY + 8);
    band.quadTo(face.x(), bandY - 12, face.x() + fw + 3, bandY + 8);
    band.lineTo(face.x() + fw + 1, bandY + 16);
    band.quadTo(face.x(), bandY - 2, face.x() - fw - 1, bandY + 16);
    band.closeSubpath();
    p.setPen(QPen(GoldEdge, 1));
    p.setBrush(GoldDown(bandY - 6, bandY + 16));
    p.drawPath(band);
    p.setPen(Qt::NoPen);
    for (int i = -2; i <= 2; ++i) {
        const double x = face.x() + i * 12;
        // The studs follow the band's arch: y = 73 in the middle, about 74.2 beside it and 77.7 at
        // the ends.
        const double y = bandY + 6 - (1 - (i * i) / 6.0) * 7 + 4;
        // A negative odd i gives -1, which also counts as true, so the colours are symmetric: blue
        // at -2, 0 and 2, red between.
        p.setBrush(i % 2 ? QColor(200, 20, 30) : QColor(40, 40, 170));
        p.drawEllipse(QPointF(x, y), 2.6, 2.6);
    }
}

namespace {

// Layers the title picture: ribbon, medallions, jester with his shadow, then the sparkles on top.
void Title() {
    constexpr int W = 600, H = 160;
    QImage img = Blank(W, H);
    QPainter p(&img);
    Smooth(p);
    Banner(p);
    // Centred on the ribbon's middle line, y = 106, and mirrored about x = 300. The gap from 187
    // to 413 between the inner rims is left for the jester.
    const QPointF centres[4] = {{78, 106}, {160, 106}, {440, 106}, {522, 106}};
    const Suit suits[4] = {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club};
    for (int i = 0; i < 4; ++i)
        Medallion(p, centres[i], suits[i]);
    // The jester on his own layer, with a shadow on the banner.
    QImage jester = Blank(W, H);
    {
        // The inner block ends this painter before the layer is used below. It needs its own
        // Smooth call because render hints belong to a painter, not to the image.
        QPainter j(&jester);
        Smooth(j);
        DrawJester(j);
    }
    DrawWithShadow(p, jester, QPointF(0, 0), QPointF(3, 4), 6, QColor(0, 0, 0, 150));
    DrawSparkle(p, QPointF(230, 60), 9, 0.9);
    DrawSparkle(p, QPointF(372, 52), 7, 0.8);
    DrawSparkle(p, QPointF(352, 130), 6, 0.7);
    DrawSparkle(p, QPointF(120, 80), 6, 0.6);
    DrawSparkle(p, QPointF(482, 132), 6, 0.6);
    p.end();
    Gen::SavePng(img, QStringLiteral("GTitle"));
}

} // namespace

// Entry point: one title picture and three captions for each of eight languages, 25 files in all.
void MakeTitles() {
    Title();
    // The bound equals the length of the caption tables; raise it only after extending them, along
    // with Codes and TitleTexts.
    for (int code = 0; code < 8; ++code) {
        Caption(code);
        ModeCaption(code, false);
        ModeCaption(code, true);
    }
}

} // namespace Menu
