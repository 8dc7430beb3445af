// The table backgrounds: ten textures in seven colours, each at the small
// window's size (760 x 500) and at the large size (1920 x 922), and the
// lilac design-1 picture "BGLilu".
//
//   zvgen_bg_program OUT program   -> FonG, FonGB (texture 2 in green)
//   zvgen_bg_library OUT library   -> the other 69 textures, Fon01Gr ... Fon10FiB
//   zvgen_bg_lilu    OUT lilu      -> BGLilu
//
// A texture is a shade field computed per pixel (procedural noise, in units
// of the small window so that both sizes show the same picture), sometimes
// with drawn ornaments on top, then coloured and lit like a table under a
// lamp. Everything is our own drawing.
#include "GenCommon.h"
#include "Noise.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <future>
#include <vector>

namespace {

using namespace Tex;
// Computes table pictures from seeded noise and drawn shapes and saves them as JPEGs. Make reads
// the first argument and either paints the single silk picture or starts one task for each chosen
// texture and size. A task evaluates the costly brightness field once, renders any ornament layer
// once, and then reuses both for each colour it saves. Positions and noise are expressed in BaseW
// x BaseH units and scaled to the output at the last moment. Tasks share only constant tables, and
// randomness comes from hashes of indices with fixed seeds, so a rerun draws the same shapes.
constexpr double Pi = 3.14159265358979323846;
constexpr double BaseW = 760, BaseH = 500;

struct PictureSize {
    int W, H;
    const char* Suffix;
};
constexpr PictureSize Small{760, 500, ""}, Large{1920, 922, "B"};

// Colour order and codes as the loader names them; the tones follow the
// window colours behind the pictures (green, maroon, brown, olive, teal,
// navy, purple), a little richer.
constexpr std::array<const char*, 7> Codes = {"Gr", "Re", "Or", "Ye", "B1", "B2", "Fi"};
// Each row belongs to the code at the same index in Codes, so both tables must be reordered
// together. A tone is the exact colour produced where the brightness is 1.
constexpr std::array<std::array<int, 3>, 7> Tones = {{{30, 104, 50},
                                                      {124, 26, 32},
                                                      {136, 72, 28},
                                                      {120, 108, 34},
                                                      {20, 98, 108},
                                                      {28, 48, 118},
                                                      {92, 36, 118}}};

// ---- Shade fields: u, v in small-window units, px the sample's footprint.

double Linen(double u, double v, double px) {
    // Width of one thread in units; cx and cy below number the threads and fx, fy are the
    // positions across them.
    constexpr double P = 3.4;
    const double tx = u / P, ty = v / P;
    const int cx = int(std::floor(tx)), cy = int(std::floor(ty));
    const double fx = tx - cx, fy = ty - cy;
    // The noise changes slowly along v but jumps from one cx to the next, which streaks each
    // upright thread along its length. The hash adds a fixed offset per thread of at most 0.025
    // either way. The weft does the same with the axes swapped.
    const double warp = 0.07 * Perlin(cx * 0.9, v * 0.025, 11) + 0.05 * (Hash01(cx, 0, 12) - 0.5);
    const double weft = 0.07 * Perlin(u * 0.025, cy * 0.9, 13) + 0.05 * (Hash01(0, cy, 14) - 0.5);
    const double pw = std::sin(Pi * fx), pf = std::sin(Pi * fy);
    // The parity of cx + cy decides which thread lies on top, giving a plain over-and-under weave.
    // The sine across the top thread peaks at its middle and makes it look round.
    double s = ((cx + cy) & 1) == 0 ? 0.40 + 0.17 * pw * (0.55 + 0.45 * pf) + warp
                                    : 0.40 + 0.17 * pf * (0.55 + 0.45 * pw) + weft;
    s += 0.06 * Fbm(u, v, 160, px, 15, 4);
    return s;
}

double Felt(double u, double v, double px) {
    // Two noise scales, wide blotches of 120 units and small mottling of 10, sit around a middle
    // shade of 0.5.
    double s = 0.5 + 0.075 * Fbm(u, v, 120, px, 21, 3) + 0.04 * Fbm(u, v, 10, px, 22, 3);
    // The nap: short fibres, slightly longer across than down.
    s += 0.05 * Perlin(u / 1.1, v / 2.2, 23) + 0.03 * Perlin(u / 2.7, v / 1.3, 24);
    return s;
}

double Wood(double u, double v, double px) {
    // Eight boards fill the height, as 500 / 62.5 = 8.
    constexpr double Board = 62.5;
    const int b = int(std::floor(v / Board));
    const double lv = v - b * Board;
    // Each board gets its own shift and its own plank length of 300 to 520 units, so butt joints
    // in neighbouring boards do not line up.
    const double shift = Hash01(b, 1, 31) * 700;
    const double jointLen = 300 + 220 * Hash01(b, 2, 31);
    const double ju = u + shift;
    const int seg = int(std::floor(ju / jointLen));
    const double jx = ju - seg * jointLen;
    // Identifies one plank. Within the picture ju stays below 760 + 700, so seg is at most 4 and
    // the factor 131 keeps the keys of different boards apart.
    const int key = b * 131 + seg;
    // Moves each plank to a different place in the noise, so the grain breaks at the joints
    // instead of running through them.
    const double x = u + Hash01(key, 3, 31) * 3000, y = lv + Hash01(key, 4, 31) * 400;
    // Growth rings run along the board, bent by a slow warp; soft bands with
    // a darker late-wood edge.
    const double w = y * 0.075 + 3.4 * Fbm(x * 0.12, y * 0.7, 40, px, 32, 5) +
                     0.6 * std::sin(x * 0.011 + Hash01(key, 6, 31) * 6);
    const double g = w - std::floor(w);
    // The cosine gives a soft band over the ring, and the seventh power matters only near its end.
    // At g = 0.5 ring is about 0.55; just before g = 1 it is about 0.45 and then drops to 0, which
    // draws the sharp edge.
    const double ring = 0.55 * (0.5 - 0.5 * std::cos(2 * Pi * g)) + 0.45 * std::pow(g, 7);
    double s = 0.60 - 0.16 * ring + 0.06 * Perlin(x / 30, y / 0.8, 33) +
               0.035 * Perlin(x / 7, y / 0.45, 34) + 0.10 * (Hash01(key, 5, 31) - 0.5) +
               0.05 * Fbm(x, y, 90, px, 35, 3);
    // Thin gaps between boards and at the butt joints.
    const double edge = std::min(lv, Board - lv), joint = std::min(jx, jointLen - jx);
    // Distance to the nearest gap of either kind. Within 0.15 units the shade is cut to 55
    // percent, recovering fully at 1 unit, with a faint bright rim around 1.8.
    const double d = std::min(edge, joint);
    s += 0.03 * Smooth(0.9, 1.8, d) * (1 - Smooth(1.8, 3.5, d));
    s *= 0.55 + 0.45 * Smooth(0.15, 1.0, d);
    return s;
}

// Like Fbm, but it sums absolute values, so the noise folds into creases where it crosses zero and
// the result is never negative.
double Turbulence(double x, double y, double size, double px, uint32_t seed) {
    double sum = 0, amp = 1, norm = 0, f = 1.0 / size;
    for (int o = 0; o < 6; ++o) {
        // Stops once a wave would be shorter than two sample footprints, since it would only add
        // flicker. The first octave always runs, so norm cannot be zero.
        if (o > 0 && f * px > 0.5) break;
        sum += amp * std::fabs(Perlin(x * f, y * f, seed + uint32_t(o) * 7u));
        norm += amp;
        amp *= 0.5;
        f *= 2.03;
    }
    return sum / norm;
}

double Marble(double u, double v, double px) {
    // Veins are the zero lines of a slanted ramp bent by turbulence.
    const double t = (u * 0.7 + v * 0.45) / 150 + 1.1 * Turbulence(u, v, 130, px, 41);
    // The term is 1 where t is a whole number, and the power narrows it to a line: a sine of 0.1
    // leaves 0.39, a sine of 0.5 only 0.002. The power of 28 below makes the second set of veins
    // much finer.
    const double vein = std::pow(1 - std::fabs(std::sin(t * Pi)), 9);
    const double t2 = (u * 0.3 - v * 0.9) / 60 + 0.9 * Turbulence(u + 500, v, 70, px, 42);
    const double vein2 = std::pow(1 - std::fabs(std::sin(t2 * Pi)), 28);
    const double cloud = Fbm(u, v, 80, px, 43, 5);
    return 0.58 + 0.09 * cloud - 0.22 * vein - 0.06 * vein2 * (0.5 + cloud) +
           0.10 * std::pow(1 - std::fabs(std::sin(t * Pi + 1.3)), 30);
}

double Leather(double u, double v, double px) {
    const Cells c = Worley(u, v, 8.5, 51);
    // F2 - F1 is zero on the border between two cells, so crease falls to 0 there and the shade
    // darkens. The 0.17 is in cell units, about 1.4 picture units; the larger cells below add
    // broad folds in the same way.
    const double crease = Smooth(0.0, 0.17, c.F2 - c.F1);
    const Cells big = Worley(u, v, 46, 54);
    const double fold = Smooth(0.0, 0.05, big.F2 - big.F1);
    return 0.40 + 0.07 * (1 - c.F1) - 0.12 * (1 - crease) - 0.07 * (1 - fold) +
           0.09 * Fbm(u, v, 130, px, 52, 4) + 0.025 * Perlin(u / 1.4, v / 1.4, 53);
}

double Paper(double u, double v, double px) {
    return 0.55 + 0.09 * Fbm(u, v, 70, px, 61, 5) + 0.035 * Fbm(u, v, 5, px, 62, 3);
}

double Velvet(double u, double v, double px) {
    // The sheen is looked up at a point displaced by other noise, which bends its blobs into
    // flowing folds. The second call uses u + 300 and another seed so that the two displacements
    // are unrelated.
    const double wx = u + 45 * Fbm(u, v, 220, px, 71, 3);
    const double wy = v + 45 * Fbm(u + 300, v, 220, px, 72, 3);
    // Smooth clamps to 0..1, which also keeps the fractional power below from receiving a negative
    // base.
    const double sheen = Smooth(-0.4, 0.55, Fbm(wx, wy, 95, px, 73, 4));
    return 0.34 + 0.26 * std::pow(sheen, 1.3) + 0.022 * Perlin(u / 1.2, v / 1.2, 74);
}

double Damask(double u, double v, double px) {
    // A fine satin weave under the woven pattern (drawn on top).
    const double weave = 0.018 * std::sin(u * 2.1 + v * 0.7) + 0.02 * Perlin(u / 1.3, v / 3, 81);
    return 0.43 + 0.05 * Fbm(u, v, 170, px, 82, 4) + weave;
}

double Quilted(double u, double v, double) {
    // Width and height of one diamond. Seams run where p or q is a whole number, and height rises
    // from 0 on a seam to 1 at the centre of the diamond.
    constexpr double Wd = 92, Hd = 74;
    auto height = [&](double x, double y) {
        const double p = x / Wd + y / Hd, q = x / Wd - y / Hd;
        const double fp = p - std::floor(p) - 0.5, fq = q - std::floor(q) - 0.5;
        return std::pow(std::cos(Pi * fp) * std::cos(Pi * fq), 0.7);
    };
    const double h = height(u, v);
    // The difference between this height and that of a point 1.2 units away diagonally measures
    // the slope, which shades opposite flanks of a cushion differently.
    double s = 0.36 + 0.15 * h + 0.75 * (h - height(u + 1.2, v + 1.2));
    // A button at every meeting of the seams.
    const double p = u / Wd + v / Hd, q = u / Wd - v / Hd;
    // Rounding p and q finds the nearest seam crossing, and the next line turns it back into u and
    // v. For p0 = 1 and q0 = 0 the button sits at (46, 37).
    const double p0 = std::round(p), q0 = std::round(q);
    const double bu = (p0 + q0) / 2 * Wd, bv = (p0 - q0) / 2 * Hd;
    const double d = std::hypot(u - bu, v - bv);
    if (d < 3.6) {
        const double lit = std::hypot(u - bu + 1.0, v - bv + 1.0);
        // The edges are given in falling order, so the weight is 1 inside 2.8 units, 0.5 at 3.2
        // and 0 at 3.6, which blends the button's rim into the cloth.
        s = Mix(s, 0.22 + 0.34 * (1 - lit / 4.6), Smooth(3.6, 2.8, d));
    }
    return s + 0.02 * Perlin(u / 1.5, v / 1.5, 91);
}

double Granite(double u, double v, double px) {
    const Cells c = Worley(u, v, 2.7, 101);
    const double t = (c.Id & 0xFF) / 255.0;
    // The cell's hash picks its kind: low bytes 0 to 40 give dark specks, 235 to 255 bright ones,
    // and the rest vary slightly around neutral.
    const double speck = t < 0.16 ? -0.24 : (t > 0.92 ? 0.20 : (t - 0.5) * 0.10);
    const Cells c2 = Worley(u, v, 9, 102);
    const double t2 = (c2.Id & 0xFF) / 255.0;
    const double grain = t2 < 0.12 ? -0.10 : (t2 > 0.9 ? 0.08 : 0.0);
    // The speck has full strength up to 0.35 cells from its feature point and is gone at 0.55, so
    // it fades out rather than ending at a hard cell border.
    return 0.48 + speck * Smooth(0.55, 0.35, c.F1) + grain + 0.07 * Fbm(u, v, 90, px, 103, 4);
}

// ---- Drawn layers, in small-window units.

void PaperFibres(QPainter& p) {
    // The second hash argument works as a channel number: each property of fibre i uses its own,
    // so they vary independently. A new property needs an unused number.
    for (int i = 0; i < 2600; ++i) {
        const double x = Hash01(i, 1, 63) * BaseW, y = Hash01(i, 2, 63) * BaseH;
        const double a = Hash01(i, 3, 63) * 2 * Pi, len = 3 + 9 * Hash01(i, 4, 63);
        const double bend = (Hash01(i, 5, 63) - 0.5) * len;
        QPainterPath f(QPointF(x, y));
        // The control point lies halfway along the fibre and is pushed sideways by bend, at most
        // half the length, so the fibres curl either way.
        f.quadTo(x + std::cos(a) * len / 2 - std::sin(a) * bend,
                 y + std::sin(a) * len / 2 + std::cos(a) * bend, x + std::cos(a) * len,
                 y + std::sin(a) * len);
        const bool light = Hash01(i, 6, 63) < 0.6;
        p.setPen(QPen(light ? QColor(255, 255, 240, 34) : QColor(0, 0, 0, 30),
                      0.25 + 0.35 * Hash01(i, 7, 63)));
        p.drawPath(f);
    }
    // Without this the specks would be outlined with the last fibre's pen.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 160; ++i) {
        const double x = Hash01(i, 8, 63) * BaseW, y = Hash01(i, 9, 63) * BaseH;
        p.setBrush(QColor(40, 20, 0, 40));
        p.drawEllipse(QPointF(x, y), 0.4 + 0.6 * Hash01(i, 10, 63), 0.4 + 0.5 * Hash01(i, 11, 63));
    }
}

// One damask motif centred at the origin, about 56 x 80 units.
QPainterPath DamaskMotif() {
    QPainterPath half;
    // A tall flame-like bloom on a stem, with curling leaves.
    half.moveTo(0, -40);
    half.cubicTo(6, -30, 14, -22, 10, -10);
    half.cubicTo(22, -14, 28, -4, 20, 4);
    half.cubicTo(28, 10, 24, 22, 12, 18);
    half.cubicTo(14, 28, 8, 36, 0, 40);
    half.lineTo(0, -40);
    QPainterPath leaf;
    leaf.moveTo(2, 22);
    leaf.cubicTo(14, 26, 26, 34, 28, 44);
    leaf.cubicTo(18, 42, 8, 34, 2, 22);
    QPainterPath curl;
    curl.addEllipse(QPointF(24, -24), 4, 4);
    QPainterPath right = half.united(leaf).united(curl);
    // Only the right side is designed by hand; scaling x by -1 mirrors it. Both sides meet on x =
    // 0, so uniting them leaves no seam down the middle.
    QPainterPath left = QTransform::fromScale(-1, 1).map(right);
    QPainterPath m = right.united(left);
    // Openwork inside the bloom.
    QPainterPath holes;
    holes.addEllipse(QPointF(0, -6), 5, 9);
    holes.addEllipse(QPointF(11, 5), 3, 3);
    holes.addEllipse(QPointF(-11, 5), 3, 3);
    holes.addEllipse(QPointF(0, 20), 2.5, 4);
    // The holes are cut out of the path, so the cloth beneath shows through and the pen outlines
    // their rims too.
    return m.subtracted(holes);
}

void DamaskLayer(QPainter& p) {
    const QPainterPath motif = DamaskMotif();
    QPainterPath small;
    small.addEllipse(QPointF(0, 0), 4, 6);
    small.addEllipse(QPointF(0, -10), 2, 2);
    small.addEllipse(QPointF(0, 10), 2, 2);
    constexpr double Cw = 96, Ch = 120;
    // The grid starts one step before the picture and ends one past it, so motifs cut by an edge
    // are still drawn in part. Here j runs from -1 to 5 and i from -1 to 8.
    for (int j = -1; j <= int(BaseH / Ch) + 1; ++j)
        for (int i = -1; i <= int(BaseW / Cw) + 1; ++i) {
            // Odd rows move by half a column, 48 units, which staggers the motifs.
            const double x = i * Cw + (j & 1 ? Cw / 2 : 0), y = j * Ch;
            p.save();
            p.translate(x, y);
            p.setPen(QPen(QColor(0, 0, 0, 46), 0.7));
            p.setBrush(QColor(255, 255, 235, 30));
            p.drawPath(motif);
            // Adds to the translation above, putting the small ornament 60 units below the motif.
            // The restore then undoes both moves.
            p.translate(0, Ch / 2);
            p.setBrush(QColor(255, 255, 235, 22));
            p.drawPath(small);
            p.restore();
        }
}

// Shade is called for every sample with u, v and the footprint, so it must be set. Layer may be
// null, and MakeTexture then skips the drawing.
struct Texture {
    double (*Shade)(double, double, double);
    void (*Layer)(QPainter&);
};
// The position is the texture's number less one, and that number goes into the file name.
// Reordering would rename pictures and change which one MakeTexture treats as built in.
constexpr std::array<Texture, 10> Textures = {{{Linen, nullptr},
                                               {Felt, nullptr},
                                               {Wood, nullptr},
                                               {Marble, nullptr},
                                               {Leather, nullptr},
                                               {Paper, PaperFibres},
                                               {Velvet, nullptr},
                                               {Damask, DamaskLayer},
                                               {Quilted, nullptr},
                                               {Granite, nullptr}}};

// Brighter in the middle, darker towards the edges, like a lit table.
double Light(double x, double y) {
    const double nx = (x - 0.5) * 2, ny = (y - 0.48) * 2;
    const double r = std::sqrt(nx * nx * 0.85 + ny * ny);
    // The factor is 1.10 around the centre and about 0.68 in the bottom corners, where r is close
    // to 1.4.
    return 1.10 - 0.42 * Smooth(0.2, 1.4, r);
}

// The brightness field (shade under the lamp) at a size; the small one takes 2 x 2 samples a pixel,
// the large one is fine enough with one.
std::vector<float> ShadeField(const Texture& t, const PictureSize& size) {
    std::vector<float> out(size_t(size.W) * size_t(size.H));
    const double sx = BaseW / size.W, sy = BaseH / size.H;
    const int n = size.W < 1000 ? 2 : 1;
    // The spacing of the samples, which the noise uses to drop detail too fine to show. It is 0.5
    // for the small size and about 0.54 for the large, so both keep nearly the same detail.
    const double px = std::max(sx, sy) / n;
    for (int y = 0; y < size.H; ++y)
        for (int x = 0; x < size.W; ++x) {
            double sum = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    sum += t.Shade((x + (i + 0.5) / n) * sx, (y + (j + 0.5) / n) * sy, px);
            const double shade = sum / (n * n);
            // A shade of 0.5 maps to 0.32 + 0.68 = 1, the plain tone, before the lamp factor is
            // applied.
            out[size_t(y) * size_t(size.W) + size_t(x)] =
                float((0.32 + 1.36 * shade) * Light((x + 0.5) / size.W, (y + 0.5) / size.H));
        }
    return out;
}

QImage Colour(const std::vector<float>& field, const PictureSize& size, int colour) {
    QImage img(size.W, size.H, QImage::Format_RGB32);
    const auto& tone = Tones[size_t(colour)];
    for (int y = 0; y < size.H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size.W; ++x) {
            const double k = field[size_t(y) * size_t(size.W) + size_t(x)];
            int c[3];
            for (int i = 0; i < 3; ++i) {
                const double base = tone[size_t(i)];
                // Up to 1 the tone is scaled towards black; above 1 it moves part of the way to
                // 235, so highlights turn pale instead of clipping. With base 30, k = 0.5 gives 15
                // and k = 1.2 gives 53. Both branches give base at k = 1, so no step shows.
                const double val = k <= 1 ? base * k : base + (235 - base) * (k - 1) * 0.55;
                c[i] = std::clamp(int(std::lround(val)), 0, 255);
            }
            line[x] = qRgb(c[0], c[1], c[2]);
        }
    }
    return img;
}

void MakeTexture(int texture, const PictureSize& size, bool builtInOnly) {
    const Texture& t = Textures[size_t(texture - 1)];
    const std::vector<float> field = ShadeField(t, size);
    QImage layer;
    if (t.Layer) {
        // The ornaments go on a transparent sheet of their own, so they are rendered once and
        // blended over each colour without being tinted by it.
        layer = QImage(size.W, size.H, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing, true);
        // Lets the layer functions draw in 760 x 500 units. At the large size the factors differ,
        // about 2.53 across and 1.84 down, the same stretch that ShadeField applies.
        p.scale(size.W / BaseW, size.H / BaseH);
        t.Layer(p);
    }
    for (int colour = 0; colour < 7; ++colour) {
        const bool builtIn = texture == 2 && colour == 0;
        // Splits the set in two without overlap: a built-in run keeps only texture 2 in the first
        // colour, any other run keeps everything except that one.
        if (builtIn != builtInOnly) continue;
        QImage img = Colour(field, size, colour);
        if (!layer.isNull()) {
            QPainter p(&img);
            p.drawImage(0, 0, layer);
        }
        // The number is padded to two digits: texture 2 in the second colour at the large size
        // becomes Fon02ReB.
        const QString name =
            builtIn ? QStringLiteral("FonG") + size.Suffix
                    : QStringLiteral("Fon%1%2%3")
                          .arg(texture, 2, 10, QLatin1Char('0'))
                          .arg(QLatin1String(Codes[size_t(colour)]), QLatin1String(size.Suffix));
        Gen::SaveJpeg(img, name, size.W > 1000 ? 80 : 88);
    }
}

// ---- The design-1 picture: lilac silk with soft lights.

void MakeLilu() {
    constexpr int W = 1920, H = 922;
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient bg(0, 0, W * 0.4, H);
    bg.setColorAt(0, QColor(74, 20, 128));
    bg.setColorAt(0.5, QColor(120, 46, 176));
    bg.setColorAt(1, QColor(58, 14, 104));
    p.fillRect(img.rect(), bg);
    // Folds of silk: broad translucent ribbons along slow curves.
    for (int i = 0; i < 14; ++i) {
        // Ribbons may start from a tenth of the height above the picture to a tenth below it, so
        // some are cut by the edges.
        const double y0 = H * (Hash01(i, 1, 201) * 1.2 - 0.1);
        const double amp = H * (0.10 + 0.18 * Hash01(i, 2, 201));
        const double ph = Hash01(i, 3, 201) * 2 * Pi;
        const double thick = H * (0.05 + 0.12 * Hash01(i, 4, 201));
        QPainterPath ribbon;
        const int n = 48;
        // The upper edge runs left to right, 60 pixels beyond both sides so that the ribbon's ends
        // stay out of sight.
        for (int k = 0; k <= n; ++k) {
            const double x = -60 + (W + 120) * k / double(n);
            const double y = y0 + amp * std::sin(x / W * 2.2 * Pi + ph);
            k ? ribbon.lineTo(x, y) : ribbon.moveTo(x, y);
        }
        // The lower edge returns right to left to complete one outline. Its phase is 0.35 ahead,
        // so the ribbon swells and narrows along its way.
        for (int k = n; k >= 0; --k) {
            const double x = -60 + (W + 120) * k / double(n);
            const double y = y0 + thick + amp * std::sin(x / W * 2.2 * Pi + ph + 0.35);
            ribbon.lineTo(x, y);
        }
        QLinearGradient g(0, y0 - amp, 0, y0 + amp + thick);
        const bool light = i % 3 != 0;
        const QColor c = light ? QColor(236, 200, 255) : QColor(30, 0, 60);
        // The outer stops keep the ribbon's own colour and drop only the alpha, so it fades out
        // without changing hue.
        g.setColorAt(0, QColor(c.red(), c.green(), c.blue(), 0));
        g.setColorAt(0.5, QColor(c.red(), c.green(), c.blue(), light ? 34 : 46));
        g.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(ribbon);
    }
    // Soft out-of-focus lights.
    for (int i = 0; i < 70; ++i) {
        const QPointF c(Hash01(i, 5, 202) * W, Hash01(i, 6, 202) * H);
        // Squaring favours small lights: a hash of 0.5 gives a radius of 29.5, while the largest
        // stay below 82. The pen is still off from the ribbons, so no outline appears.
        const double r = 12 + 70 * std::pow(Hash01(i, 7, 202), 2);
        QRadialGradient g(c, r);
        const int a = 20 + int(40 * Hash01(i, 8, 202));
        g.setColorAt(0, QColor(255, 225, 255, a));
        g.setColorAt(0.8, QColor(240, 190, 255, a / 2));
        g.setColorAt(1, QColor(240, 190, 255, 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    // A gentle darkening at the edges.
    QRadialGradient vig(QPointF(W / 2.0, H / 2.0), W * 0.62);
    vig.setColorAt(0.55, QColor(0, 0, 0, 0));
    vig.setColorAt(1, QColor(20, 0, 40, 120));
    p.setBrush(vig);
    p.drawRect(img.rect());
    // Finishes painting before the image is handed on for saving.
    p.end();
    Gen::SaveJpeg(img, "BGLilu", 85);
}

void Make() {
    const QString what = Gen::Args().value(0);
    if (what == QLatin1String("lilu")) return MakeLilu();
    const bool builtIn = what == QLatin1String("program");
    if (!builtIn && what != QLatin1String("library")) Gen::Fail("say program, library or lilu");
    std::vector<std::future<void>> jobs;
    for (const PictureSize* size : {&Large, &Small})
        for (int texture = 1; texture <= 10; ++texture) {
            if (builtIn && texture != 2) continue;
            // The async policy starts each task at once instead of leaving it until get. The size
            // is copied into the task; a library run starts 20 tasks and a program run 2.
            jobs.push_back(std::async(std::launch::async, MakeTexture, texture, *size, builtIn));
        }
    // Waits for every task and rethrows here an exception that one of them let out.
    for (auto& j : jobs)
        j.get();
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
