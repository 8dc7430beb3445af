/*
 * Draws playing-card faces for many decks from one table of themes: ThemeFor finds a theme by its
 * prefix, and DrawFace paints one card into a new image. DrawFace splits the entry number into
 * rank (1..8, seven to ace) and suit (hearts, diamonds, clubs, spades) and turns the card's size
 * into a Layout that the helpers measure from. Paper comes first, then pips, court or ace, and the
 * corner indices last, on top. Suit shapes and court figures are built in unit coordinates and
 * scaled to the card.
 */
#include "FaceArt.h"

#include "GenCommon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace FaceArt {
namespace {

constexpr QRgb White = 0xFFFFFFFF, Cream = 0xFFFFF8E8, Ivory = 0xFFFBF6EA, Pearl = 0xFFF4F6FA,
               Parchment = 0xFFF6ECD2, Mint = 0xFFF2FAF2, Rose = 0xFFFFF3F2;
constexpr QRgb Red = 0xFFD0101A, DeepRed = 0xFFB00020, Crimson = 0xFFC8102E, Black = 0xFF141414,
               Ink = 0xFF1A2238, Brown = 0xFF3A2414;
constexpr QRgb Gold = 0xFFE0A820, Ochre = 0xFFC88A1E, Silver = 0xFFB8BEC8;
constexpr QRgb RoyalBlue = 0xFF2A4AA8, Navy = 0xFF1C2C68, Teal = 0xFF13807A, Forest = 0xFF2A7030,
               Olive = 0xFF70782A, Purple = 0xFF6A2A8A, Plum = 0xFF8A2A5A, Scarlet = 0xFFD02A20,
               Orange = 0xFFE07020, Sky = 0xFF5AA0D8, Sand = 0xFFD8B878, Wine = 0xFF7A1430,
               Charcoal = 0xFF3A3A42, Emerald = 0xFF1A9050, Turquoise = 0xFF20A8B0;
constexpr QRgb SkinLight = 0xFFF8DCC4, SkinWarm = 0xFFF0C8A0, SkinTan = 0xFFD8A878,
               SkinPale = 0xFFFCE8DC;
constexpr QRgb HairDark = 0xFF3A2410, HairBlond = 0xFFD8B040, HairRed = 0xFFA84820,
               HairGrey = 0xFFB0B0B0, HairBlack = 0xFF181818, HairBrown = 0xFF6A4020;
constexpr QRgb PanelCream = 0xFFFFF4D8, PanelBlue = 0xFFE6EEFA, PanelGreen = 0xFFE8F4E4,
               PanelRose = 0xFFFBE6E6, PanelGold = 0xFFF8ECC0, PanelGrey = 0xFFEEEEEE,
               PanelSand = 0xFFF2E4C8;

// Prefix, paper, frame, frame colour, pip shape, red, black, four colours,
// font, letters, big index, robe 1, robe 2, trim, panel, pattern, divider,
// crown, skin, hair, ace.
const Theme Themes[] = {
    {"",      White,     0,    Black,      0, Red, Black, false,     0,        0, false,
     Scarlet, RoyalBlue, Gold, PanelCream, 1, 0,   0,     SkinLight, HairDark, 0},
    // Library A.
    {"Med", Parchment, 2,     Brown,     3, DeepRed, Brown, false,    1,         0, false,
     Wine,  Forest,    Ochre, PanelSand, 3, 0,       1,     SkinWarm, HairBrown, 1},
    {"Mod", White,   0,      Black,     2, Crimson, Black, false,     0,         0, false,
     Navy,  Scarlet, Silver, PanelGrey, 0, 0,       0,     SkinLight, HairBlack, 0},
    {"Anc", Parchment, 3,    Brown,     5, DeepRed, Brown, false,   4,         0, false,
     Teal,  Ochre,     Gold, PanelSand, 5, 1,       3,     SkinTan, HairBlack, 3},
    {"Bar",  Ivory, 3,    Ochre,     3, Crimson, Black, false,    1,        0, false,
     Purple, Gold,  Gold, PanelGold, 6, 0,       1,     SkinPale, HairGrey, 2},
    {"Cel",  Mint,  2,    Forest,     1, Red, Forest, false,     1,       0, false,
     Forest, Olive, Gold, PanelGreen, 5, 1,   2,      SkinLight, HairRed, 2},
    {"Cor", White, 0,    Black,     2, Crimson, Black, false,    0,        0, false,
     Navy,  Gold,  Gold, PanelBlue, 1, 1,       1,     SkinWarm, HairDark, 4},
    {"Cro",   White,    0,    Black,     2, Crimson, Black, false,     0,         0, false,
     Scarlet, Charcoal, Gold, PanelGold, 2, 0,       1,     SkinLight, HairBrown, 1},
    {"Eng",   White, 1,    Navy,       0, Red, Black, false,     1,         0, false,
     Scarlet, Navy,  Gold, PanelCream, 1, 0,   0,     SkinLight, HairBlond, 0},
    {"Fra",     Cream,   1,    RoyalBlue, 0, Red, Black, false,    1,         2, false,
     RoyalBlue, Scarlet, Gold, PanelBlue, 4, 1,   0,     SkinPale, HairBrown, 1},
    {"His", White, 0,      Black,     2, Crimson, Black, false,    0,        0, false,
     Wine,  Teal,  Silver, PanelGrey, 5, 1,       2,     SkinWarm, HairGrey, 0},
    {"Nat",   Mint, 1,     Forest,     1, Orange, Forest, false,   3,         0, false,
     Emerald, Sand, Ochre, PanelGreen, 4, 0,      2,      SkinTan, HairBrown, 2},
    {"Old", Parchment, 2,     Brown,     5, DeepRed, Brown, false,    4,        0, false,
     Wine,  Olive,     Ochre, PanelSand, 2, 0,       0,     SkinWarm, HairDark, 3},
    {"Par",     White, 0,    Black,     2, Crimson, Black, false,    0,         0, false,
     RoyalBlue, Plum,  Gold, PanelRose, 3, 0,       0,     SkinPale, HairBlond, 0},
    {"Roy",  Ivory,   3,    Gold,      4, Crimson, Navy, false,     1,         0, false,
     Purple, Scarlet, Gold, PanelGold, 6, 0,       1,    SkinLight, HairBrown, 1},
    {"Sha",    Pearl, 1,      Charcoal,  4, Red, Charcoal, false,     0,         0, false,
     Charcoal, Sky,   Silver, PanelBlue, 1, 1,   2,        SkinLight, HairBlack, 3},
    {"Big",   White,     0,    Black,      0, Red, Black, false,     0,        0, true,
     Scarlet, RoyalBlue, Gold, PanelCream, 0, 0,   0,     SkinLight, HairDark, 0},
    {"004",     White,   1,    Charcoal,  0, Red, Black, true,      0,         0, true,
     RoyalBlue, Emerald, Gold, PanelGrey, 2, 0,   0,     SkinLight, HairBrown, 0},
    {"Lon", Pearl, 2,      Navy,      0, Red, Navy, false,    1,         0, false,
     Navy,  Wine,  Silver, PanelBlue, 1, 0,   1,    SkinPale, HairBlond, 1},
    {"Cl2",   White,  1,    Black,      0, Red, Black, false,     0,         0, false,
     Scarlet, Forest, Gold, PanelCream, 2, 0,   0,     SkinLight, HairBrown, 0},
    {"Hea", Rose,    1,    Crimson,   1, Crimson, Black, false,    3,       0, false,
     Plum,  Scarlet, Gold, PanelRose, 4, 1,       0,     SkinPale, HairRed, 0},
    {"Sea", 0xFFF0F6FC, 1,      Navy,      1, Red, Navy, false,   0,        0, false,
     Navy,  Turquoise,  Silver, PanelBlue, 5, 0,   2,    SkinTan, HairDark, 3},
    {"Rhi", Ivory, 2,     Wine,       3, DeepRed, Black, false,    1,         3, false,
     Wine,  Gold,  Ochre, PanelCream, 3, 0,       1,     SkinWarm, HairBrown, 2},
    {"Me2",  Parchment, 3,    Brown,     3, DeepRed, Brown, false,    4,       0, false,
     Forest, Wine,      Gold, PanelSand, 6, 1,       1,     SkinWarm, HairRed, 4},
    {"Doo", White,  1,    Black,     5, Orange, Charcoal, false,     3,         0, false,
     Sky,   Orange, Gold, PanelBlue, 4, 0,      2,        SkinLight, HairBlond, 0},
    {"Boy", Ivory,   2,    Wine,       3, DeepRed, Black, false,     1,         0, false,
     Teal,  Scarlet, Gold, PanelGreen, 2, 1,       2,     SkinLight, HairBlond, 3},
    {"Epi",  Ivory, 3,    Purple,    4, Crimson, Ink, false,   1,         0, false,
     Purple, Teal,  Gold, PanelGold, 3, 1,       1,   SkinTan, HairBlack, 3},
    {"USR", White,    1,    Red,       5, Red, Black, false,     0,         1, false,
     Red,   Charcoal, Gold, PanelRose, 1, 0,   2,     SkinLight, HairBrown, 4},
    {"Pla",     White,   0,    Black,     0, Red, Black, false,     2,        0, false,
     RoyalBlue, Scarlet, Gold, PanelGrey, 0, 0,   0,     SkinLight, HairDark, 0},
    {"SkN",   White,  1,    Black,      0, Red, Black, false,     2,         3, false,
     Scarlet, Forest, Gold, PanelCream, 1, 0,   0,     SkinLight, HairBrown, 1},
    {"SkT",  White,     1,    Black,     0, Red, Black, true,      2,         3, true,
     Forest, RoyalBlue, Gold, PanelGrey, 2, 0,   1,     SkinLight, HairBlond, 0},
    {"SkF",     Cream, 1,    RoyalBlue, 0, Red, Black, false,    2,         2, false,
     RoyalBlue, Gold,  Gold, PanelBlue, 4, 1,   0,     SkinPale, HairBrown, 2},
    // Library B.
    {"Bel", Ivory, 2,    Ochre,     3, Crimson, Black, false,    1,         0, false,
     Wine,  Gold,  Gold, PanelGold, 6, 0,       1,     SkinPale, HairBlond, 1},
    {"Dia", Pearl,  1,      RoyalBlue, 4, Crimson, Ink, false,     0,         0, false,
     Sky,   Purple, Silver, PanelBlue, 3, 1,       2,   SkinLight, HairBlack, 4},
    {"Kny", Parchment, 3,    Wine,      5, DeepRed, Brown, false,    1,         1, false,
     Wine,  Emerald,   Gold, PanelSand, 3, 0,       4,     SkinWarm, HairBrown, 2},
    {"Pas", White,  1,    Teal,       1, Red, Black, false,     3,       0, false,
     Teal,  Orange, Gold, PanelGreen, 4, 0,   2,     SkinLight, HairRed, 0},
    {"Rus",   Cream,  2,    Red,       5, Red, Black, false,     1,         1, false,
     Scarlet, Forest, Gold, PanelGold, 5, 0,   4,     SkinLight, HairBlond, 2},
    {"Sla",  Ivory,   3,    Forest,     5, DeepRed, Black, false,    4,         1, false,
     Forest, Scarlet, Gold, PanelGreen, 5, 1,       4,     SkinWarm, HairBrown, 3},
    {"May",     0xFFF6F0DC, 3,    Teal,      5, Orange, Brown, false,   3,         0, false,
     Turquoise, Orange,     Gold, PanelSand, 5, 1,      3,     SkinTan, HairBlack, 3},
    {"Lub", Parchment, 2,      Red,       5, Red, Black, false,     3,        1, false,
     Red,   Gold,      Forest, PanelGold, 4, 0,   4,     SkinLight, HairDark, 2},
    // Library C.
    {"Fra", Cream, 2,    Navy,      3, Red, Black, false,    4,        2, false,
     Navy,  Wine,  Gold, PanelBlue, 6, 0,   1,     SkinPale, HairGrey, 4},
    {"Mus", Parchment, 3,     Brown,     3, DeepRed, Brown, false,    4,        0, false,
     Olive, Wine,      Ochre, PanelSand, 3, 1,       1,     SkinWarm, HairDark, 1},
    {"BS1", White,   1,    Navy,      0, Red, Black, false,     2,        0, true,
     Navy,  Scarlet, Gold, PanelBlue, 1, 0,   0,     SkinLight, HairDark, 0},
    {"BS2",  White,  1,    Forest,     0, Red, Black, true,      2,         0, true,
     Forest, Orange, Gold, PanelGreen, 2, 0,   2,     SkinLight, HairBrown, 0},
    {"BS3",  Pearl, 1,      Purple,    1, Crimson, Ink, false,    3,         0, true,
     Purple, Sky,   Silver, PanelGrey, 4, 1,       1,   SkinPale, HairBlond, 1},
    {"Chi", 0xFFFFF4E4, 3,    Red,       4, Red, Black, false,    1,         4, false,
     Red,   Gold,       Gold, PanelRose, 3, 0,   3,     SkinWarm, HairBlack, 3},
    {"BIt",  Ivory, 1,    Forest,     1, Red, Black, false,    1,         0, false,
     Forest, Red,   Gold, PanelGreen, 2, 1,   1,     SkinWarm, HairBrown, 2},
    {"Cze",  Cream, 2,     Forest,     3, Red, Black, false,     1,         3, false,
     Forest, Gold,  Ochre, PanelGreen, 5, 0,   2,     SkinLight, HairBlond, 1},
};

// Keeps the alpha byte, which QColor's own constructor from a QRgb ignores. The shadow colour
// 0x50000000 in DrawAce needs this to stay translucent.
QColor C(QRgb c) {
    return QColor::fromRgba(c);
}

// Moves each channel from a towards b: t 0 gives a, 1 gives b. Alpha is dropped, so the result is
// opaque. Red 42 and 224 at t 0.25 give 87.5, cut to 87.
QColor Mix(QRgb a, QRgb b, double t) {
    return QColor(int(qRed(a) + (qRed(b) - qRed(a)) * t),
                  int(qGreen(a) + (qGreen(b) - qGreen(a)) * t),
                  int(qBlue(a) + (qBlue(b) - qBlue(a)) * t));
}

// The factor is Qt's percentage: brightness is divided by f / 100, so 160 leaves 62.5 percent and
// a larger factor is darker.
QColor Darker(QRgb c, int f = 160) {
    return C(c).darker(f);
}

// Compares whole prefixes by their text. The two themes named "Fra" both match the same entry, so
// these lists can't tell one from the other.
bool PrefixIn(const Theme& th, std::initializer_list<const char*> list) {
    for (const char* p : list)
        if (std::strcmp(th.Prefix, p) == 0) return true;
    return false;
}

// Costume details of a deck's court figures.
enum FigureFlag { Ruff = 1, Fur = 2, LongBeard = 4, TallHat = 8, Moustache = 16 };

// Collects FigureFlag bits; a prefix may stand in several lists, and each match adds its bit.
// "Kny" gets Fur, LongBeard and Moustache, 2 + 4 + 16 = 22. A prefix in no list gives 0, the plain
// figure. A new flag has to be an unused power of two.
int FigureOf(const Theme& th) {
    int f = 0;
    if (PrefixIn(th, {"Bar", "Roy", "Eng", "Lon", "Bel", "Mus", "Rhi", "Fra", "Dia"})) f |= Ruff;
    if (PrefixIn(th, {"Med", "Me2", "Kny", "Rus", "Sla", "Cze", "USR", "Cel", "Lub"})) f |= Fur;
    if (PrefixIn(th, {"Anc", "Old", "Kny", "Rus", "Sla", "Med", "His", "Lub", "May", "Chi"}))
        f |= LongBeard;
    if (PrefixIn(th, {"Eng", "Lon", "Sha", "Sea", "Doo", "BS3", "Epi", "Boy", "Nat"})) f |= TallHat;
    if (PrefixIn(th, {"Kny", "Rus", "Sla", "Cor", "Cro", "Bar", "Cze", "SkN", "Pas"}))
        f |= Moustache;
    return f;
}

// The ace's decoration; a few decks with plain aces get a badge (5) or a
// shadowed pip (6) instead.
int AceOf(const Theme& th) {
    // These lists win over the table, so changing Ace in the row of a listed prefix has no effect.
    // A prefix put in both lists would get 5.
    if (PrefixIn(th, {"Pla", "Par", "Doo", "Hea", "Pas", "BS1"})) return 5;
    if (PrefixIn(th, {"Big", "004", "Cl2", "SkT", "BS2"})) return 6;
    return th.Ace;
}

// ---- Suit shapes in a unit box centred on 0, y downwards ----

QPainterPath HeartPath() {
    QPainterPath p;
    p.moveTo(0, 0.5);
    p.cubicTo(-0.1, 0.36, -0.5, 0.1, -0.5, -0.18);
    p.cubicTo(-0.5, -0.4, -0.34, -0.5, -0.24, -0.5);
    p.cubicTo(-0.12, -0.5, -0.03, -0.43, 0, -0.3);
    p.cubicTo(0.03, -0.43, 0.12, -0.5, 0.24, -0.5);
    p.cubicTo(0.34, -0.5, 0.5, -0.4, 0.5, -0.18);
    p.cubicTo(0.5, 0.1, 0.1, 0.36, 0, 0.5);
    p.closeSubpath();
    return p;
}

// bulge pushes the control points of the four sides outwards. The straight line from (0, -0.5) to
// (0.4, 0) has its middle at (0.2, -0.25). At bulge 0 the control point (0.16, -0.2) lies inside
// it and the side curves in a little; 0.06 gives (0.22, -0.26), just outside, for a slightly full
// side.
QPainterPath DiamondPath(double bulge) {
    QPainterPath p;
    p.moveTo(0, -0.5);
    p.quadTo(0.16 + bulge, -0.2 - bulge, 0.4, 0);
    p.quadTo(0.16 + bulge, 0.2 + bulge, 0, 0.5);
    p.quadTo(-0.16 - bulge, 0.2 + bulge, -0.4, 0);
    p.quadTo(-0.16 - bulge, -0.2 - bulge, 0, -0.5);
    p.closeSubpath();
    return p;
}

// The foot shared by spade and club, 0.06 wide at top and 0.4 wide at y 0.5. The caller has to
// pick a top inside the body, or the union would leave a gap between the two.
QPainterPath StemPath(double top) {
    QPainterPath s;
    s.moveTo(-0.03, top);
    s.cubicTo(-0.04, 0.3, -0.1, 0.44, -0.2, 0.5);
    s.lineTo(0.2, 0.5);
    s.cubicTo(0.1, 0.44, 0.04, 0.3, 0.03, top);
    s.closeSubpath();
    return s;
}

QPainterPath SpadePath() {
    QPainterPath p;
    p.moveTo(0, -0.5);
    p.cubicTo(-0.1, -0.34, -0.5, -0.12, -0.5, 0.1);
    p.cubicTo(-0.5, 0.3, -0.34, 0.36, -0.24, 0.36);
    p.cubicTo(-0.12, 0.36, -0.04, 0.3, -0.02, 0.22);
    p.lineTo(0.02, 0.22);
    p.cubicTo(0.04, 0.3, 0.12, 0.36, 0.24, 0.36);
    p.cubicTo(0.34, 0.36, 0.5, 0.3, 0.5, 0.1);
    p.cubicTo(0.5, -0.12, 0.1, -0.34, 0, -0.5);
    p.closeSubpath();
    // The body's underside ends at y 0.22 in the middle, so a stem from 0.2 overlaps it. Uniting
    // them gives one outline; as a separate subpath the stem would show its own edge in the
    // outlined pip styles.
    return p.united(StemPath(0.2));
}

QPainterPath ClubPath(double r) {
    QPainterPath p;
    p.addEllipse(QPointF(0, -0.26), r, r);
    p.addEllipse(QPointF(-0.25, 0.06), r, r);
    p.addEllipse(QPointF(0.25, 0.06), r, r);
    // The three lobes leave a hole in the middle, and at r 0.2 they don't even touch: top and side
    // centres are about 0.406 apart against 0.4 for two radii. This small disc fills the hole and
    // joins them.
    p.addEllipse(QPointF(0, -0.02), 0.12, 0.12);
    // Under Qt's default odd-even rule the overlaps of the discs would count as holes. The winding
    // rule has to be set before simplified(), which merges the discs into one outline.
    p.setFillRule(Qt::WindingFill);
    QPainterPath u = p.simplified();
    return u.united(StemPath(0.04));
}

// Suits are 0 hearts, 1 diamonds, 2 clubs and 3 spades; other values end up as spades. Shape 1 is
// fuller and wider, 2 slimmer, 5 a little wider. 0, 3 and 4 share one outline and differ only in
// how DrawPip paints it.
QPainterPath SuitPath(int suit, int shape) {
    QPainterPath p;
    switch (suit) {
    case 0:
        p = HeartPath();
        break;
    case 1:
        p = DiamondPath(shape == 1 ? 0.06 : shape == 2 ? -0.05 : 0.0);
        break;
    case 2:
        p = ClubPath(shape == 1 ? 0.235 : shape == 2 ? 0.2 : 0.22);
        break;
    default:
        p = SpadePath();
        break;
    }
    QTransform t;
    if (shape == 2) t.scale(0.84, 1.0);
    if (shape == 1) t.scale(1.06, 0.98);
    if (shape == 5) t.scale(1.04, 1.0);
    return t.map(p);
}

QRgb SuitColour(const Theme& th, int suit) {
    // Four-colour decks give diamonds a fixed blue and clubs a fixed green; hearts and spades
    // still follow the theme. Code that forces one colour on all suits, like the badge and shadow
    // in DrawAce, therefore has to clear FourColour besides setting Red and Black.
    if (th.FourColour) {
        if (suit == 1) return 0xFF1A5AC8;
        if (suit == 2) return 0xFF18802A;
    }
    return suit <= 1 ? th.Red : th.Black;
}

// One pip of `size` pixels (its height) centred on c; turned pips point down.
void DrawPip(QPainter& p, const Theme& th, int suit, QPointF c, double size, bool turned) {
    const QRgb col = SuitColour(th, suit);
    // Qt applies the last call first: the unit path is scaled, then turned, then moved to c.
    // Mapping the path and leaving the painter unscaled keeps the pen widths below in pixels.
    QTransform t;
    t.translate(c.x(), c.y());
    if (turned) t.rotate(180);
    t.scale(size, size);
    const QPainterPath path = t.map(SuitPath(suit, th.PipShape));
    p.save();
    p.setPen(Qt::NoPen);
    switch (th.PipShape) {
    case 4: { // shaded
        QLinearGradient g(c.x() - size / 2, c.y() - size / 2, c.x() + size / 2, c.y() + size / 2);
        g.setColorAt(0, C(col).lighter(150));
        g.setColorAt(1, C(col).darker(130));
        p.setBrush(g);
        p.drawPath(path);
        break;
    }
    case 3: { // outlined, with a light inner line
        p.setBrush(C(col));
        p.setPen(QPen(Darker(col, 190), std::max(0.6, size * 0.05)));
        p.drawPath(path);
        // The inner line repeats the pip at 70 percent with the same turn. Pips of 12 pixels or
        // less go without it, as the two lines would run together.
        if (size > 12) {
            QTransform ti;
            ti.translate(c.x(), c.y());
            if (turned) ti.rotate(180);
            ti.scale(size * 0.7, size * 0.7);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(C(col).lighter(165), std::max(0.5, size * 0.035)));
            p.drawPath(ti.map(SuitPath(suit, th.PipShape)));
        }
        break;
    }
    case 5: { // folk: thick dark outline and a light spot
        p.setBrush(C(col));
        p.setPen(QPen(Darker(col, 220), std::max(0.8, size * 0.08)));
        p.drawPath(path);
        if (size > 10) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 190));
            // The spot lies above the centre of an upright pip and below that of a turned one, so
            // it follows the turn although it is placed in painter coordinates.
            const QPointF spot = c + QPointF(0, turned ? size * 0.06 : -size * 0.06);
            p.drawEllipse(spot, size * 0.07, size * 0.07);
        }
        break;
    }
    default:
        p.setBrush(C(col));
        p.drawPath(path);
        break;
    }
    p.restore();
}

// ---- Indices ----

QString RankText(const Theme& th, int rank) {
    // Ranks 1..4 are seven to ten, so rank 1 reads "7" and rank 4 "10". Ranks 5..8 are jack,
    // queen, king and ace and index the letters by rank - 5; a rank above 8 would read past the
    // row.
    static const char* pips[] = {"7", "8", "9", "10"};
    if (rank <= 4) return QString::fromLatin1(pips[rank - 1]);
    static const char16_t* letters[][4] = {
        {u"J", u"Q", u"K", u"A"},                     // English
        {u"\u0412", u"\u0414", u"\u041A", u"\u0422"}, // Russian В Д К Т
        {u"V", u"D", u"R", u"A"},                     // French
        {u"B", u"D", u"K", u"A"},                     // German
        {u"J", u"Q", u"K", u"A"},
    };
    // Letters has to stay within 0..4. Row 4 reads the same as row 0; its decks differ through
    // CourtMark, which tests for 4.
    return QString::fromUtf16(letters[th.Letters][rank - 5]);
}

QFont IndexFont(const Theme& th, double px, bool ten) {
    static const char* families[] = {"DejaVu Sans", "DejaVu Serif", "Liberation Sans Narrow",
                                     "Comic Neue", "Liberation Serif"};
    QFont f(QString::fromLatin1(families[th.Font]));
    f.setPixelSize(std::max(6, int(std::lround(px))));
    f.setBold(true);
    f.setStyleStrategy(QFont::PreferAntialias);
    // "10" has two characters and is narrowed to fit the corner: glyphs to 70 percent, spacing to
    // 92. Family 2 is a narrow face already and is squeezed only to 86.
    if (ten) f.setStretch(th.Font == 2 ? 86 : 70);
    if (ten) f.setLetterSpacing(QFont::PercentageSpacing, 92);
    return f;
}

// Measures worked out once per card and handed to the helpers. IndexX is the centre line of the
// index column, IndexTop the top of its letter, IndexPx the font size and IndexPip the height of
// the small pip below. They describe the upper left corner; DrawIndex turns the painter for the
// other one.
struct Layout {
    double W, H, U; // size and unit (1 at 146 x 198)
    bool Classic;
    double IndexX, IndexTop, IndexPx, IndexPip;
};

Layout MakeLayout(const Theme& th, int w, int h, bool classic) {
    Layout l;
    l.W = w;
    l.H = h;
    l.Classic = classic;
    // The smaller ratio wins, so details scaled by U fit in both directions: a card of 73 x 198
    // gets 0.5 and not 1.
    l.U = std::min(w / 146.0, h / 198.0);
    const double big = th.BigIndex ? 1.3 : 1.0;
    // Classic cards use fixed pixel measures for the index, whatever w and h are. The others
    // scale: at U 1 with BigIndex the font is 24 * 1.3 = 31.2 pixels, which IndexFont rounds to
    // 31.
    if (classic) {
        l.IndexPx = th.BigIndex ? 15 : 13;
        l.IndexX = th.BigIndex ? 7.5 : 6.8;
        l.IndexTop = 2.5;
        l.IndexPip = th.BigIndex ? 8.5 : 7.5;
    } else {
        const double u = l.U;
        l.IndexPx = 24 * u * big;
        l.IndexX = (th.BigIndex ? 16 : 14) * u;
        l.IndexTop = 6 * u;
        l.IndexPip = (th.BigIndex ? 18 : 15) * u;
    }
    return l;
}

void DrawIndex(QPainter& p, const Theme& th, const Layout& l, int rank, int suit) {
    const QString text = RankText(th, rank);
    const QFont f = IndexFont(th, l.IndexPx, rank == 4);
    const QRgb col = SuitColour(th, suit);
    // The second pass moves the origin to the lower right corner and turns by 180 degrees, so the
    // same coordinates give the upside-down index there.
    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        if (corner == 1) {
            p.translate(l.W, l.H);
            p.rotate(180);
        }
        p.setFont(f);
        p.setPen(C(col));
        const QFontMetricsF fm(f);
        const double tw = fm.horizontalAdvance(text);
        const double cap = fm.capHeight();
        // drawText takes the baseline, so adding the capital height puts the letter's top at
        // IndexTop. Taking off half the advance centres it on IndexX, above the pip.
        p.drawText(QPointF(l.IndexX - tw / 2, l.IndexTop + cap), text);
        const double pipY = l.IndexTop + cap + l.IndexPip * 0.75;
        DrawPip(p, th, suit, QPointF(l.IndexX, pipY), l.IndexPip, false);
        p.restore();
    }
}

// ---- Paper ----

QPainterPath CardShape(const Layout& l) {
    QPainterPath s;
    // Classic cards fill the whole image with square corners. The others are inset by half a
    // pixel, so the 1 pixel outline from DrawPaper falls on whole pixels and isn't cut off at the
    // image edge.
    if (l.Classic)
        s.addRect(0, 0, l.W, l.H);
    else
        s.addRoundedRect(QRectF(0.5, 0.5, l.W - 1, l.H - 1), 8.5 * l.U, 8.5 * l.U);
    return s;
}

void DrawPaper(QPainter& p, const Theme& th, const Layout& l) {
    const QPainterPath shape = CardShape(l);
    p.setPen(Qt::NoPen);
    p.setBrush(C(th.Paper));
    p.drawPath(shape);
    if (!l.Classic) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(90, 90, 90), 1.0));
        p.drawPath(shape);
    }
}

// The frame around the pip field (inside the indices).
void DrawFieldFrame(QPainter& p, const Theme& th, const Layout& l, const QRectF& field) {
    // Frame 0 draws nothing, 1 a single line, 2 adds a thinner line inside and 3 adds corner
    // curls. Classic cards skip the curls, so there 3 looks like 1.
    if (th.Frame == 0) return;
    const double u = l.U;
    p.save();
    p.setBrush(Qt::NoBrush);
    QColor fc = C(th.FrameColour);
    fc.setAlpha(200);
    p.setPen(QPen(fc, std::max(0.7, 1.1 * u)));
    p.drawRect(field);
    if (th.Frame == 2) {
        p.setPen(QPen(fc, std::max(0.5, 0.6 * u)));
        p.drawRect(field.adjusted(2.5 * u + 0.5, 2.5 * u + 0.5, -2.5 * u - 0.5, -2.5 * u - 0.5));
    }
    if (th.Frame == 3 && !l.Classic) {
        p.setPen(QPen(fc, 0.9 * u));
        const QPointF corners[] = {field.topLeft(), field.topRight(), field.bottomLeft(),
                                   field.bottomRight()};
        for (const QPointF& c : corners) {
            // The signs point from each corner towards the middle of the card, so one curl shape
            // serves all four. At the lower right both are -1, and the curl runs from 12 units
            // left of the corner to 12 units above it.
            const double sx = c.x() < l.W / 2 ? 1 : -1, sy = c.y() < l.H / 2 ? 1 : -1;
            QPainterPath curl;
            curl.moveTo(c + QPointF(sx * 12 * u, 0));
            curl.cubicTo(c + QPointF(sx * 6 * u, sy * 2 * u), c + QPointF(sx * 2 * u, sy * 6 * u),
                         c + QPointF(0, sy * 12 * u));
            p.drawPath(curl);
            // The brush is meant for the dot alone; left on, it would fill the next corner's open
            // curl.
            p.setBrush(fc);
            p.drawEllipse(c + QPointF(sx * 4 * u, sy * 4 * u), 1.6 * u, 1.6 * u);
            p.setBrush(Qt::NoBrush);
        }
    }
    p.restore();
}

// The area between the index columns. Pips, courts and aces take their size from it, so a change
// here moves and resizes them together.
QRectF PipField(const Layout& l) {
    if (l.Classic) return QRectF(13.5, 5.5, l.W - 27, l.H - 11);
    const double u = l.U;
    // The side margin narrows on cards under 140 pixels wide; this tests the real width, not U. At
    // 146 x 198 the field is x 29..117 and y 11..187, that is 88 x 176.
    const double side = l.W < 140 ? 24 * u : 29 * u;
    return QRectF(side, 11 * u, l.W - 2 * side, l.H - 22 * u);
}

// ---- Pip cards ----

void DrawPips(QPainter& p, const Theme& th, const Layout& l, int rank, int suit) {
    const QRectF f = PipField(l);
    // A pip must fit across and down, so the smaller limit counts. A field of 88 x 176 gives
    // limits of 26.4 and 28.16, hence pips 26.4 pixels high.
    const double size =
        std::min(f.width() * 0.3, f.height() * 0.16) * (th.PipShape == 2 ? 1.05 : 1.0);
    const double left = f.left() + f.width() * 0.24, right = f.right() - f.width() * 0.24,
                 mid = f.center().x();
    const double top = f.top() + size * 0.72, bottom = f.bottom() - size * 0.72;
    // t runs from 0 at the top row to 1 at the bottom one. Pips below the middle are turned; one
    // at exactly 0.5, as in the middle row of the seven, stays upright.
    auto at = [&](double x, double t) {
        const double y = top + (bottom - top) * t;
        DrawPip(p, th, suit, QPointF(x, y), size, t > 0.5);
    };
    const int n = rank + 6; // 7..10
    // Sevens and eights have three pips in each side column, nines and tens four. The switch adds
    // the rest in the middle: 6 + 1, 6 + 2, 8 + 1 and 8 + 2.
    const int side = n >= 9 ? 4 : 3;
    for (int i = 0; i < side; ++i) {
        const double t = side == 4 ? i / 3.0 : i / 2.0;
        at(left, t);
        at(right, t);
    }
    switch (n) {
    case 7:
        at(mid, 0.25);
        break;
    case 8:
        at(mid, 0.25);
        at(mid, 0.75);
        break;
    case 9:
        at(mid, 0.5 - 1e-9);
        break;
    default:
        // The side rows of a ten lie at t 0, 1/3, 2/3 and 1, so 1/6 and 5/6 fall halfway between
        // the first two and the last two.
        at(mid, 1.0 / 6);
        at(mid, 5.0 / 6);
        break;
    }
}

// ---- Aces ----

void DrawAce(QPainter& p, const Theme& pips, const Theme& th, const Layout& l, int suit) {
    // pips gives the suit's shape and colour and the paper, th the ornament and its colours, so an
    // ace may mix two decks. Badge and shadowed pip finish on their own and return early; the
    // other ornaments are painted first and share the pip at the end.
    const QRectF f = PipField(l);
    const QPointF c = f.center();
    const double r = std::min(f.width(), f.height()) * 0.5;
    const QRgb col = SuitColour(pips, suit);
    const double u = l.U;
    p.save();
    const int ace = AceOf(th);
    switch (ace) {
    case 5: { // badge: the pip in paper colour on a disc of the suit colour
        p.setPen(QPen(C(th.Trim), std::max(1.0, 2.2 * u)));
        p.setBrush(C(col));
        p.drawEllipse(c, r * 0.78, r * 0.78);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(C(pips.Paper), std::max(0.6, 1.0 * u)));
        p.drawEllipse(c, r * 0.7, r * 0.7);
        // A copy of the theme with both suit colours set to the paper's. FourColour must go off,
        // or SuitColour would still return blue or green, and shape 0 keeps DrawPip to a plain
        // fill.
        Theme inverse = pips;
        inverse.Red = inverse.Black = pips.Paper;
        inverse.FourColour = false;
        inverse.PipShape = 0;
        // The early return skips the restore further down, so this branch has to balance the save
        // itself, as the next one does too.
        p.restore();
        DrawPip(p, inverse, suit, c, r * 0.72, false);
        return;
    }
    case 6: { // shadowed pip with corner diamonds
        Theme shadow = pips;
        shadow.Red = shadow.Black = 0x50000000;
        shadow.FourColour = false;
        shadow.PipShape = 0;
        const double size = r * 1.0;
        DrawPip(p, shadow, suit, c + QPointF(3.0 * u + 0.5, 3.0 * u + 0.5), size, false);
        p.setPen(Qt::NoPen);
        p.setBrush(C(col));
        for (int i = 0; i < 4; ++i) {
            const QPointF k(i % 2 ? f.right() - 8 * u : f.left() + 8 * u,
                            i / 2 ? f.bottom() - 10 * u : f.top() + 10 * u);
            QPolygonF d;
            d << k + QPointF(0, -3.5 * u) << k + QPointF(2.5 * u, 0) << k + QPointF(0, 3.5 * u)
              << k + QPointF(-2.5 * u, 0);
            p.drawPolygon(d);
        }
        p.restore();
        DrawPip(p, pips, suit, c, size, false);
        return;
    }
    case 1: { // medallion
        QRadialGradient g(c, r * 0.92);
        g.setColorAt(0, C(th.Panel).lighter(104));
        g.setColorAt(1, C(th.Panel).darker(108));
        p.setBrush(g);
        p.setPen(QPen(C(th.Trim), std::max(1.0, 2.4 * u)));
        p.drawEllipse(c, r * 0.9, r * 0.9);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Darker(th.Trim, 150), std::max(0.6, 0.9 * u)));
        p.drawEllipse(c, r * 0.8, r * 0.8);
        break;
    }
    case 2: { // wreath
        const QColor leaf = Mix(0xFF2A7A30, th.Trim, 0.25);
        p.setPen(Qt::NoPen);
        // 22 leaves, one every 360 / 22 degrees on a circle of 0.82 r. The painter is turned 60
        // degrees past the direction from the centre, so each leaf lies slanted to the ring;
        // restore undoes this before the next.
        for (int i = 0; i < 22; ++i) {
            const double a = i * 2 * M_PI / 22;
            p.save();
            p.translate(c + QPointF(std::cos(a) * r * 0.82, std::sin(a) * r * 0.82));
            p.rotate(a * 180 / M_PI + 60);
            p.setBrush(i % 2 ? leaf : leaf.lighter(125));
            p.drawEllipse(QPointF(0, 0), r * 0.13, r * 0.055);
            p.restore();
        }
        break;
    }
    case 3: { // rays
        QColor ray = C(th.Trim);
        ray.setAlpha(150);
        p.setPen(Qt::NoPen);
        p.setBrush(ray);
        for (int i = 0; i < 24; ++i) {
            // The rays are 15 degrees apart, about 0.262 radians, and each is 0.14 wide at its
            // end, so the paper shows between them. They start at the centre, and the pip drawn
            // later covers where they meet.
            const double a = i * 2 * M_PI / 24, d = 0.07;
            const double len = (i % 2 ? 0.78 : 0.95) * r;
            QPolygonF tri;
            tri << c << c + QPointF(std::cos(a - d) * len, std::sin(a - d) * len)
                << c + QPointF(std::cos(a + d) * len, std::sin(a + d) * len);
            p.drawPolygon(tri);
        }
        break;
    }
    case 4: { // lozenge frame
        QPolygonF lz;
        lz << QPointF(c.x(), f.top() + 4 * u) << QPointF(f.right() - 2 * u, c.y())
           << QPointF(c.x(), f.bottom() - 4 * u) << QPointF(f.left() + 2 * u, c.y());
        p.setBrush(C(th.Panel));
        p.setPen(QPen(C(th.Trim), std::max(1.0, 2.0 * u)));
        p.drawPolygon(lz);
        p.setPen(QPen(C(th.Robe1), std::max(0.5, 0.8 * u)));
        // Shrinks the lozenge about its own centre: read from the last call, c goes to the origin,
        // the shape is scaled, and c goes back. Without the shifts it would slide towards the
        // upper left.
        QTransform t;
        t.translate(c.x(), c.y());
        t.scale(0.86, 0.86);
        t.translate(-c.x(), -c.y());
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(t.map(lz));
        break;
    }
    default:
        break;
    }
    p.restore();
    // On a 146 x 198 card r is 44, so a plain ace has a pip of 46.2 pixels and one inside an
    // ornament 36.08. The plain ace of spades gets 41.8 inside a ring of radius 37.84.
    double size = ace == 0 ? r * 1.05 : r * 0.82;
    if (suit == 3 && ace == 0) {
        // The ace of spades carries a ring.
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(C(col), std::max(0.8, 1.6 * u)));
        p.drawEllipse(c, r * 0.86, r * 0.86);
        p.restore();
        size = r * 0.95;
    }
    DrawPip(p, pips, suit, c, size, false);
}

// ---- Court cards ----

struct CourtColours {
    QColor Robe, Robe2, Trim, Accent, Skin, Hair, Panel;
};

// Paints a pattern over a robe that is already filled. The caller has set the unit scale and a
// clip on the robe, so the shapes may run past its outline. Pattern 0 and unknown numbers leave
// the robe plain.
void FillPattern(QPainter& p, int pattern, const QColor& c, double pxUnit) {
    // Unit coordinates of a half panel: 0..1 across, 0..1.3 down.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    switch (pattern) {
    case 1:
        for (double x = 0.02; x < 1; x += 0.12)
            p.drawRect(QRectF(x, 0, 0.045, 1.4));
        break;
    case 2:
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 14; ++j)
                if ((i + j) % 2) p.drawRect(QRectF(i * 0.1, j * 0.1, 0.1, 0.1));
        break;
    case 3:
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 10; ++j) {
                const double cx = i * 0.125 + (j % 2) * 0.0625, cy = j * 0.14;
                QPolygonF d;
                d << QPointF(cx, cy - 0.05) << QPointF(cx + 0.035, cy) << QPointF(cx, cy + 0.05)
                  << QPointF(cx - 0.035, cy);
                p.drawPolygon(d);
            }
        break;
    case 4:
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 14; ++j)
                p.drawEllipse(QPointF(i * 0.09 + (j % 2) * 0.045, j * 0.1), 0.018, 0.014);
        break;
    case 5: {
        // The painter is scaled to the panel, so an ordinary pen of width 1 would be as wide as
        // the panel. A cosmetic pen ignores the scale, and pxUnit gives its width in device
        // pixels.
        QPen pen(c, std::max(0.7, pxUnit * 1.3));
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        for (double y = 0.6; y < 1.4; y += 0.1) {
            QPolygonF z;
            for (int i = 0; i <= 10; ++i)
                z << QPointF(i * 0.1, y + (i % 2 ? 0.04 : 0));
            p.drawPolyline(z);
        }
        break;
    }
    case 6: // ermine: white with black tails
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                // Only the tails are painted; the ground stays the robe colour filled before.
                // DrawFigureHalf passes a near-black colour for this pattern in place of Robe2.
                const double cx = i * 0.14 + (j % 2) * 0.07, cy = 0.55 + j * 0.11;
                QPolygonF t;
                t << QPointF(cx, cy - 0.025) << QPointF(cx + 0.015, cy + 0.03)
                  << QPointF(cx - 0.015, cy + 0.03);
                p.drawPolygon(t);
            }
        break;
    default:
        break;
    }
}

// Width in device pixels at any painter scale. The figure is scaled differently across and down,
// so other pens would also come out uneven in thickness.
QPen CPen(const QColor& c, double px) {
    QPen pen(c, px);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The upper half of a court figure in unit coordinates: x 0..1 across the
// panel, y 0..1 from the panel top to its middle (drawn a little beyond).
void DrawFigureHalf(QPainter& p, const Theme& th, const CourtColours& cc, int rank, int suit,
                    double px) {
    // The parts are painted from back to front: hair, robe, collar, sleeve, fur, neck, head, face,
    // headwear, attribute. Later parts cover the edges of earlier ones, so moving a block changes
    // what hides what.
    const QColor outline = QColor(40, 28, 20);
    const double lw = std::max(0.6, px * 1.1);
    const bool king = rank == 7, queen = rank == 6, jack = rank == 5;
    // Kings of diamonds and spades, suits 1 and 3, have grey hair whatever the theme says; beard
    // and brows follow it.
    const QColor skin = cc.Skin, hair = king && suit % 2 ? QColor(HairGrey) : cc.Hair;
    const int fig = FigureOf(th);

    // Hair and veil behind the head.
    p.setPen(CPen(outline, lw * 0.8));
    if (queen) {
        p.setBrush(cc.Robe2);
        QPainterPath veil;
        veil.moveTo(0.5, 0.1);
        veil.cubicTo(0.27, 0.12, 0.24, 0.5, 0.27, 0.7);
        veil.lineTo(0.73, 0.7);
        veil.cubicTo(0.76, 0.5, 0.73, 0.12, 0.5, 0.1);
        p.drawPath(veil);
        p.setBrush(hair);
        p.drawEllipse(QRectF(0.31, 0.15, 0.38, 0.5));
    } else {
        p.setBrush(hair);
        p.drawEllipse(QRectF(0.33, 0.13, 0.34, jack ? 0.34 : 0.4));
    }

    // Robe and shoulders.
    QPainterPath robe;
    robe.moveTo(0.38, 0.6);
    robe.cubicTo(0.2, 0.62, 0.1, 0.66, 0.08, 0.8);
    // The robe goes down to 1.35 although the half panel ends at 1. With a slanted divider the
    // clip in DrawCourt reaches 0.09 / 0.5 = 0.18 further down at the left edge, to 1.18, and the
    // figure has to fill that too. Front band, sword and halberd go past 1 as well.
    robe.lineTo(0.06, 1.35);
    robe.lineTo(0.94, 1.35);
    robe.lineTo(0.92, 0.8);
    robe.cubicTo(0.9, 0.66, 0.8, 0.62, 0.62, 0.6);
    robe.closeSubpath();
    p.setBrush(cc.Robe);
    p.drawPath(robe);
    p.save();
    // This narrows the clip DrawCourt has set for the half. Replacing it would let the pattern
    // spill over the divider, and the restore brings the half's clip back for the parts that
    // follow.
    p.setClipPath(robe, Qt::IntersectClip);
    QColor pat = cc.Robe2;
    if (th.Pattern == 6) pat = QColor(20, 20, 20);
    FillPattern(p, th.Pattern, pat, px);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(CPen(outline, lw));
    p.drawPath(robe);

    // Collar and the front band.
    p.setPen(CPen(outline, lw * 0.7));
    p.setBrush(cc.Trim);
    QPainterPath collar;
    collar.moveTo(0.34, 0.6);
    collar.lineTo(0.5, 0.84);
    collar.lineTo(0.66, 0.6);
    collar.lineTo(0.6, 0.6);
    collar.lineTo(0.5, 0.74);
    collar.lineTo(0.4, 0.6);
    collar.closeSubpath();
    p.drawPath(collar);
    p.drawRect(QRectF(0.465, 0.84, 0.07, 0.5));
    p.setBrush(cc.Accent);
    for (double y = 0.9; y < 1.1; y += 0.08)
        p.drawEllipse(QPointF(0.5, y), 0.018, 0.016);

    // The arm that holds the attribute, in a sleeve of the accent colour.
    {
        // m mirrors the arm: X(0.1) is 0.1 for king and queen and 0.9 for the jack. The side has
        // to agree with the attributes at the end, whose hands lie at x 0.2 and 0.8, just below
        // this cuff.
        const double m = jack ? -1 : 1; // jacks hold theirs on the right
        auto X = [m](double x) { return m > 0 ? x : 1 - x; };
        QPolygonF sleeve;
        sleeve << QPointF(X(0.1), 0.7) << QPointF(X(0.3), 0.68) << QPointF(X(0.27), 0.88)
               << QPointF(X(0.13), 0.9);
        p.setBrush(cc.Accent);
        p.setPen(CPen(outline, lw * 0.7));
        p.drawPolygon(sleeve);
        p.setBrush(cc.Trim);
        QPolygonF cuff;
        cuff << QPointF(X(0.125), 0.86) << QPointF(X(0.275), 0.85) << QPointF(X(0.27), 0.89)
             << QPointF(X(0.13), 0.9);
        p.drawPolygon(cuff);
    }

    // Fur along the shoulders.
    if (fig & Fur) {
        p.setPen(CPen(outline, lw * 0.6));
        p.setBrush(QColor(250, 248, 240));
        for (int side = 0; side < 2; ++side) {
            auto X = [side](double x) { return side ? 1 - x : x; };
            QPolygonF band;
            band << QPointF(X(0.38), 0.59) << QPointF(X(0.2), 0.62) << QPointF(X(0.1), 0.68)
                 << QPointF(X(0.07), 0.8) << QPointF(X(0.16), 0.8) << QPointF(X(0.2), 0.7)
                 << QPointF(X(0.4), 0.66);
            p.drawPolygon(band);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 20, 20));
            for (const QPointF d : {QPointF(0.3, 0.625), QPointF(0.18, 0.67), QPointF(0.115, 0.75)})
                p.drawEllipse(QPointF(X(d.x()), d.y()), 0.012, 0.012);
            // The spots changed pen and brush; without this the band on the other shoulder would
            // come out black and without an outline.
            p.setPen(CPen(outline, lw * 0.6));
            p.setBrush(QColor(250, 248, 240));
        }
    }

    // Neck and head.
    p.setBrush(skin);
    p.drawRect(QRectF(0.45, 0.5, 0.1, 0.12));
    if (fig & Ruff) {
        // A white pleated ruff round the neck.
        p.setPen(CPen(QColor(120, 120, 130), lw * 0.6));
        p.setBrush(QColor(252, 252, 250));
        for (int i = 0; i < 9; ++i) {
            const double a = M_PI * (0.05 + 0.9 * i / 8.0);
            p.drawEllipse(QPointF(0.5 - std::cos(a) * 0.15, 0.57 + std::sin(a) * 0.045), 0.04,
                          0.035);
        }
    }
    p.setPen(CPen(outline, lw));
    p.drawEllipse(QRectF(0.365, 0.17, 0.27, 0.39));

    // Beard (kings, and the jacks of the black suits a moustache).
    if (king) {
        p.setBrush(hair);
        QPainterPath beard;
        beard.moveTo(0.385, 0.38);
        if (fig & LongBeard) {
            // Long and forked, over the chest.
            beard.cubicTo(0.38, 0.62, 0.44, 0.74, 0.47, 0.82);
            beard.lineTo(0.5, 0.74);
            beard.lineTo(0.53, 0.82);
            beard.cubicTo(0.56, 0.74, 0.62, 0.62, 0.615, 0.38);
        } else {
            beard.cubicTo(0.39, 0.56, 0.45, 0.64, 0.5, 0.66);
            beard.cubicTo(0.55, 0.64, 0.61, 0.56, 0.615, 0.38);
        }
        // The closing curve sags from y 0.38 at the cheeks to about 0.45 in the middle, which
        // leaves the face free above the beard.
        beard.cubicTo(0.58, 0.47, 0.42, 0.47, 0.385, 0.38);
        p.drawPath(beard);
    }
    // Eyes, brows, nose, mouth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 40, 70));
    p.drawEllipse(QPointF(0.452, 0.34), 0.02, 0.014);
    p.drawEllipse(QPointF(0.548, 0.34), 0.02, 0.014);
    p.setPen(CPen(hair.darker(140), lw * 0.8));
    p.drawLine(QPointF(0.43, 0.325), QPointF(0.475, 0.32));
    p.drawLine(QPointF(0.525, 0.32), QPointF(0.57, 0.325));
    p.setPen(CPen(skin.darker(150), lw * 0.7));
    p.drawLine(QPointF(0.5, 0.36), QPointF(0.492, 0.41));
    p.drawLine(QPointF(0.492, 0.41), QPointF(0.508, 0.415));
    if (queen) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 120, 120, 90));
        p.drawEllipse(QPointF(0.43, 0.42), 0.03, 0.02);
        p.drawEllipse(QPointF(0.57, 0.42), 0.03, 0.02);
    }
    p.setPen(CPen(QColor(170, 30, 40), lw * 0.9));
    // The beard fills the place where the others have a mouth, so a king gets two moustache lines
    // above it instead.
    if (king) {
        p.setPen(CPen(hair.darker(150), lw));
        p.drawLine(QPointF(0.45, 0.44), QPointF(0.5, 0.43));
        p.drawLine(QPointF(0.5, 0.43), QPointF(0.55, 0.44));
    } else {
        QPainterPath mouth;
        mouth.moveTo(0.47, 0.45);
        mouth.quadTo(0.5, 0.47, 0.53, 0.45);
        p.setBrush(Qt::NoBrush);
        p.drawPath(mouth);
        // Jacks of clubs and spades have a moustache in every deck, those of hearts and diamonds
        // only where the deck has the flag.
        if (jack && (suit >= 2 || (fig & Moustache))) {
            p.setPen(CPen(hair.darker(120), lw * 1.2));
            p.drawLine(QPointF(0.46, 0.435), QPointF(0.5, 0.425));
            p.drawLine(QPointF(0.5, 0.425), QPointF(0.54, 0.435));
        }
    }

    // Headwear.
    p.setPen(CPen(outline, lw * 0.8));
    if (jack && (fig & TallHat)) {
        // A tall hat with a brim and a band.
        p.setBrush(cc.Robe2.darker(115));
        QPolygonF crownOfHat;
        crownOfHat << QPointF(0.39, 0.22) << QPointF(0.41, 0.02) << QPointF(0.59, 0.02)
                   << QPointF(0.61, 0.22);
        p.drawPolygon(crownOfHat);
        p.setBrush(cc.Trim);
        p.drawRect(QRectF(0.4, 0.15, 0.2, 0.04));
        p.setBrush(cc.Robe2.darker(125));
        p.drawEllipse(QRectF(0.3, 0.2, 0.4, 0.06));
    } else if (jack) {
        // A cap with a feather.
        p.setBrush(cc.Robe2);
        QPainterPath cap;
        cap.moveTo(0.34, 0.25);
        cap.cubicTo(0.32, 0.1, 0.62, 0.06, 0.7, 0.2);
        cap.lineTo(0.66, 0.25);
        cap.closeSubpath();
        p.drawPath(cap);
        p.setBrush(cc.Trim);
        p.drawRect(QRectF(0.35, 0.23, 0.3, 0.04));
        QPainterPath feather;
        feather.moveTo(0.62, 0.16);
        feather.cubicTo(0.74, 0.02, 0.86, 0.0, 0.94, 0.02);
        feather.cubicTo(0.84, 0.08, 0.76, 0.14, 0.66, 0.2);
        feather.closeSubpath();
        p.setBrush(cc.Accent);
        p.drawPath(feather);
    } else {
        // s shrinks the crown about x 0.5 while the base stays at y 0.225: a king's spans
        // 0.37..0.63, a queen's about 0.393..0.607.
        const double s = queen ? 0.82 : 1.0; // a queen's crown is smaller
        const double x0 = 0.5 - 0.13 * s, x1 = 0.5 + 0.13 * s, base = 0.225;
        const double tall = (th.Crown == 1 ? 0.2 : 0.14) * s;
        QPainterPath crown;
        switch (th.Crown) {
        case 2: // round cap with a cross
            crown.moveTo(x0, base);
            // The curve reaches three quarters of the way to its control points, so the cap's top
            // lies 0.75 * 1.2 = 0.9 of tall above the base. The arm of the cross further down is
            // measured from that height.
            crown.cubicTo(x0, base - tall * 1.2, x1, base - tall * 1.2, x1, base);
            crown.closeSubpath();
            break;
        case 3: // oriental hat
            crown.moveTo(0.5 - 0.22 * s, base);
            crown.lineTo(0.5, base - tall * 1.1);
            crown.lineTo(0.5 + 0.22 * s, base);
            crown.closeSubpath();
            break;
        case 4: // kokoshnik / folk crown
            crown.moveTo(x0 - 0.04, base + 0.01);
            crown.cubicTo(x0 - 0.03, base - tall * 1.3, x1 + 0.03, base - tall * 1.3, x1 + 0.04,
                          base + 0.01);
            crown.closeSubpath();
            break;
        default: { // points
            // The number counts the notches. With 3, i runs 0..6: notches at 1, 3 and 5, full tips
            // at 2 and 4, lower tips at both ends. A king's tall is 0.2 then, so full tips reach y
            // 0.025, notches 0.135 and the end tips 0.065.
            const int points = th.Crown == 1 ? 3 : 5;
            crown.moveTo(x0, base);
            for (int i = 0; i <= points * 2; ++i) {
                const double x = x0 + (x1 - x0) * i / (points * 2);
                const double y = i % 2 ? base - tall * 0.45 : base - tall;
                crown.lineTo(x, i == 0 || i == points * 2 ? base - tall * 0.8 : y);
            }
            crown.lineTo(x1, base);
            crown.closeSubpath();
            break;
        }
        }
        QLinearGradient g(0.5, base - tall, 0.5, base);
        g.setColorAt(0, cc.Trim.lighter(140));
        g.setColorAt(1, cc.Trim.darker(115));
        p.setBrush(g);
        p.drawPath(crown);
        p.setBrush(cc.Trim.darker(110));
        p.drawRect(QRectF(x0 - 0.005, base - 0.01, x1 - x0 + 0.01, 0.04));
        // Jewels.
        p.setPen(Qt::NoPen);
        p.setBrush(suit <= 1 ? QColor(40, 90, 200) : QColor(200, 30, 40));
        p.drawEllipse(QPointF(0.5, base + 0.01), 0.02, 0.014);
        p.setBrush(QColor(30, 150, 70));
        p.drawEllipse(QPointF(0.5 - 0.08 * s, base + 0.01), 0.013, 0.01);
        p.drawEllipse(QPointF(0.5 + 0.08 * s, base + 0.01), 0.013, 0.01);
        if (th.Crown == 2) {
            p.setPen(CPen(cc.Trim.darker(130), lw * 1.4));
            p.drawLine(QPointF(0.5, base - tall * 1.25), QPointF(0.5, base - tall * 0.9 - 0.08));
            p.drawLine(QPointF(0.47, base - tall * 0.9 - 0.05),
                       QPointF(0.53, base - tall * 0.9 - 0.05));
        }
    }

    // Attributes: a sword (king), a flower (queen), a halberd (jack).
    p.setPen(CPen(outline, lw * 0.8));
    if (king) {
        p.setBrush(QColor(220, 224, 232));
        QPolygonF blade;
        blade << QPointF(0.185, 1.3) << QPointF(0.185, 0.5) << QPointF(0.2, 0.42)
              << QPointF(0.215, 0.5) << QPointF(0.215, 1.3);
        p.drawPolygon(blade);
        p.setBrush(cc.Trim);
        p.drawRect(QRectF(0.12, 0.84, 0.16, 0.035));
        // The hand goes on after the blade, so that it seems to grip it. Queen and jack keep the
        // same order, with their hands at y 0.92 as well.
        p.setBrush(skin);
        p.drawEllipse(QPointF(0.2, 0.92), 0.05, 0.04);
    } else if (queen) {
        p.setPen(CPen(QColor(40, 110, 40), lw * 1.2));
        p.drawLine(QPointF(0.2, 0.96), QPointF(0.18, 0.62));
        p.setPen(CPen(outline, lw * 0.6));
        const QColor petal = suit <= 1 ? QColor(230, 60, 80) : QColor(250, 200, 40);
        p.setBrush(petal);
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * M_PI / 5;
            p.drawEllipse(QPointF(0.18 + std::cos(a) * 0.035, 0.6 + std::sin(a) * 0.028), 0.03,
                          0.024);
        }
        p.setBrush(QColor(250, 230, 90));
        p.drawEllipse(QPointF(0.18, 0.6), 0.02, 0.016);
        p.setBrush(skin);
        p.drawEllipse(QPointF(0.2, 0.92), 0.05, 0.04);
    } else {
        p.setPen(CPen(QColor(110, 70, 30), lw * 1.6));
        p.drawLine(QPointF(0.8, 1.3), QPointF(0.8, 0.3));
        p.setPen(CPen(outline, lw * 0.7));
        p.setBrush(QColor(210, 214, 222));
        QPainterPath axe;
        axe.moveTo(0.8, 0.36);
        axe.cubicTo(0.9, 0.36, 0.93, 0.46, 0.91, 0.52);
        axe.lineTo(0.8, 0.47);
        axe.closeSubpath();
        p.drawPath(axe);
        QPolygonF tip;
        tip << QPointF(0.79, 0.3) << QPointF(0.8, 0.22) << QPointF(0.81, 0.3);
        p.drawPolygon(tip);
        p.setBrush(skin);
        p.drawEllipse(QPointF(0.8, 0.92), 0.05, 0.04);
    }
}

// Themes with other Letters get an empty string, which DrawCourt tests before drawing. rank has to
// be 5..7, as the array holds just the three court ranks.
QString CourtMark(const Theme& th, int rank) {
    if (th.Letters != 4) return {};
    static const char16_t* marks[] = {u"\u4F8D", u"\u540E", u"\u738B"}; // attendant, queen, king
    return QString::fromUtf16(marks[rank - 5]);
}

void DrawCourt(QPainter& p, const Theme& pips, const Theme& th, const Layout& l, int rank,
               int suit) {
    const double u = l.U;
    // pips gives suit colours, frame and corner pips, th dresses the figures. The panel is the pip
    // field widened by 3 units at each side and shortened by 2 at top and bottom: 94 x 172 on a
    // 146 x 198 card.
    QRectF panel = PipField(l);
    if (!l.Classic) panel.adjust(-3 * u, 2 * u, 3 * u, -2 * u);
    CourtColours cc;
    // The robes change places when rank and suit add up to an odd number, so neighbouring suits
    // and ranks differ: the jack of hearts, 5 + 0, is swapped, the queen, 6 + 0, isn't.
    const bool swap = (rank + suit) % 2 == 1;
    cc.Robe = C(swap ? th.Robe2 : th.Robe1);
    cc.Robe2 = C(swap ? th.Robe1 : th.Robe2);
    if (rank == 6) cc.Robe = Mix(cc.Robe.rgba(), SuitColour(pips, suit), 0.3);
    cc.Trim = C(th.Trim);
    cc.Accent = C(SuitColour(pips, suit));
    // Without this, sleeves, buttons and feathers of clubs and spades would be in the deck's
    // Black. It takes the theme's own Robe2, not the swapped one.
    if (suit >= 2 && !pips.FourColour) cc.Accent = C(th.Robe2).darker(120);
    cc.Skin = C(th.Skin);
    cc.Hair = C(th.Hair);
    cc.Panel = C(th.Panel);

    // The panel.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(cc.Panel);
    p.drawRect(panel);
    const double px = l.Classic ? 0.55 : 1.0 * u; // one design pixel in device pixels

    const QPointF centre = panel.center();
    const double halfH = panel.height() / 2;
    // The figure is drawn twice, the second time turned by 180 degrees about the panel's centre.
    // Each pass has its own save and restore, so turn, clip and scale don't add up.
    for (int half = 0; half < 2; ++half) {
        p.save();
        QPainterPath clip;
        if (th.Divider == 1) {
            // The slanted edge runs from d above the centre at the right to d below it at the
            // left. A half turn about the centre maps this line onto itself, so the halves meet
            // without a gap. A panel 172 high gives d 15.48.
            const double d = panel.height() * 0.09;
            QPolygonF poly;
            poly << panel.topLeft() << panel.topRight() << QPointF(panel.right(), centre.y() - d)
                 << QPointF(panel.left(), centre.y() + d);
            clip.addPolygon(poly);
        } else {
            clip.addRect(QRectF(panel.left(), panel.top(), panel.width(), halfH));
        }
        if (half == 1) {
            p.translate(centre);
            p.rotate(180);
            p.translate(-centre);
        }
        // The clip is in panel pixels, so it has to be set after the turn but before the shift and
        // scale; after them its numbers would be read as unit coordinates.
        p.setClipPath(clip);
        p.translate(panel.left(), panel.top());
        // From here 0..1 spans the panel's width across and half its height down, 94 and 86 pixels
        // on a 146 x 198 card.
        p.scale(panel.width(), halfH);
        DrawFigureHalf(p, th, cc, rank, suit, px);
        p.restore();
    }
    // Divider and frame.
    p.setBrush(Qt::NoBrush);
    // Drawn after both halves, so that the line lies over the seam and the frame over the cut
    // edges of the figures.
    p.setPen(QPen(cc.Trim.darker(125), std::max(0.8, 1.4 * u)));
    if (th.Divider == 1) {
        // The same 0.09 as in the clip above; if they differ, the line no longer lies on the seam.
        const double d = panel.height() * 0.09;
        p.drawLine(QPointF(panel.left(), centre.y() + d), QPointF(panel.right(), centre.y() - d));
    } else {
        p.drawLine(QPointF(panel.left(), centre.y()), QPointF(panel.right(), centre.y()));
    }
    p.setPen(QPen(C(pips.Frame ? pips.FrameColour : 0xFF404040), std::max(0.8, 1.2 * u)));
    p.drawRect(panel);
    // The second line lies outside the panel here, while DrawFieldFrame has it inside the field.
    if (pips.Frame == 2 && !l.Classic) {
        p.setPen(QPen(C(pips.FrameColour), 0.6 * u));
        p.drawRect(panel.adjusted(-2.5 * u, -2.5 * u, 2.5 * u, 2.5 * u));
    }
    // The suit in the panel's corners, and a mark for oriental decks.
    const double pip = l.Classic ? 7.0 : 14 * u;
    for (int half = 0; half < 2; ++half) {
        p.save();
        if (half == 1) {
            p.translate(centre);
            p.rotate(180);
            p.translate(-centre);
        }
        DrawPip(p, pips, suit, QPointF(panel.right() - pip * 0.75, panel.top() + pip * 0.75), pip,
                false);
        const QString mark = CourtMark(th, rank);
        if (!mark.isEmpty() && !l.Classic) {
            QFont f(QStringLiteral("Noto Serif CJK SC"));
            f.setPixelSize(int(15 * u));
            f.setBold(true);
            p.setFont(f);
            p.setPen(C(th.Robe1).darker(130));
            p.drawText(QRectF(panel.left() + 1 * u, panel.top() + 1 * u, 18 * u, 18 * u),
                       Qt::AlignCenter, mark);
        }
        p.restore();
    }
    p.restore();
}

} // namespace

// Returns a reference into the static table, valid for the whole run. For an unknown prefix found
// is still -1 after the loop, so the last line relies on Gen::Fail not returning.
const Theme& ThemeFor(char library, const char* prefix) {
    // "Fra" exists in A and C: the second one belongs to library C.
    const int count = int(sizeof(Themes) / sizeof(Themes[0]));
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(Themes[i].Prefix, prefix) != 0) continue;
        // The last eight rows are library C's. That group has to stay last, and the 8 has to
        // follow when rows are added to it or removed.
        const bool inC = i >= count - 8;
        // The first match is taken in any case; a later one replaces it only if it lies on the
        // asked side of the border. For "Fra" and library A the later row is refused, for C it
        // wins. A prefix that occurs once is found under any library.
        if (found < 0 || (library == 'C') == inC) found = i;
    }
    if (found < 0) Gen::Fail(QStringLiteral("no theme for prefix ") + QLatin1String(prefix));
    return Themes[found];
}

// The three themes may differ or be the same one. Layout, paper, frames, pips and indices follow
// pips; courts dresses jack, queen and king, and aces gives just the ace's ornament.
QImage DrawFace(const Theme& pips, const Theme& courts, const Theme& aces, int entry, int w, int h,
                bool classic) {
    // entry counts from 1 with four suits to a rank: 1 is the seven of hearts, 16 gives rank 4 and
    // suit 3, the ten of spades, and 32 is the ace of spades. It has to stay within 1..32, the
    // ranks RankText covers.
    const int rank = (entry - 1) / 4 + 1, suit = (entry - 1) % 4;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Layout l = MakeLayout(pips, w, h, classic);
    DrawPaper(p, pips, l);
    if (rank <= 4) {
        DrawFieldFrame(p, pips, l, PipField(l));
        DrawPips(p, pips, l, rank, suit);
    } else if (rank <= 7) {
        // No field frame is drawn for these ranks, as DrawCourt frames its own, wider panel.
        DrawCourt(p, pips, courts, l, rank, suit);
    } else {
        DrawFieldFrame(p, pips, l, PipField(l));
        DrawAce(p, pips, aces, l, suit);
    }
    DrawIndex(p, pips, l, rank, suit);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

} // namespace FaceArt
