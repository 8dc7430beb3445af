/*
 * Shared drawing helpers for the menu pictures: gradients, suit and star outlines, checked fonts,
 * fitted text, blurred shadows and the reduction of images to formats without smooth transparency.
 * Most helpers return a new value and leave the caller's image untouched, while the drawing ones
 * paint through the caller's painter. Text goes from a checked font through a glyph check to a
 * scaled outline, and shadows go from a recoloured silhouette through repeated box blurs.
 * Animation frames are reduced together, so that one palette serves them all. Missing fonts,
 * missing glyphs and unusable bitmaps are reported through Gen::Fail.
 */
#include "MenuKit.h"

#include <QBuffer>
#include <QFontInfo>
#include <QRawFont>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace Menu {

double Clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}

// A smooth step: 0 and 1 map to themselves and the slope is zero at both, so motion starts and
// stops gently. For example, 0.25 gives 0.0625 * 2.5 = 0.156. Values outside the range are clamped
// first, because the cubic would turn back there.
double Ease(double t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

// The coordinates are those of the painter, not relative to the shape, so pass the shape's own top
// and bottom. Beyond them the end colours simply continue.
QLinearGradient GoldDown(double y1, double y2) {
    QLinearGradient g(0, y1, 0, y2);
    g.setColorAt(0.0, GoldLight);
    g.setColorAt(0.45, Gold);
    g.setColorAt(0.8, GoldDark);
    g.setColorAt(1.0, QColor(196, 146, 44));
    return g;
}

QLinearGradient GoldAcross(double x1, double x2) {
    QLinearGradient g(x1, 0, x2, 0);
    g.setColorAt(0.0, GoldDark);
    g.setColorAt(0.3, Gold);
    g.setColorAt(0.5, GoldLight);
    g.setColorAt(0.75, Gold);
    g.setColorAt(1.0, QColor(120, 80, 14));
    return g;
}

// The last stop is lighter than the one at 0.8, which gives the lower edge a touch of reflected
// light.
QLinearGradient SilverDown(double y1, double y2) {
    QLinearGradient g(0, y1, 0, y2);
    g.setColorAt(0.0, QColor(250, 252, 255));
    g.setColorAt(0.45, QColor(196, 202, 212));
    g.setColorAt(0.8, QColor(120, 126, 140));
    g.setColorAt(1.0, QColor(170, 176, 188));
    return g;
}

QPainterPath SuitPath(Suit s) {
    // The menu's suit is used as an index, so the table's order must match the values of Suit. A
    // suit added or moved there needs the same change here.
    static constexpr Gen::Suit Shared[] = {Gen::Suit::Spade, Gen::Suit::Heart, Gen::Suit::Diamond,
                                           Gen::Suit::Club};
    return Gen::SuitPath(Shared[int(s)]).simplified();
}

QPainterPath SuitAt(Suit s, QPointF centre, double size) {
    // The shared outline is treated as filling a 100 x 100 box centred on (50, 50). Points are
    // scaled first and then moved: with size 11 and centre (22, 20), the box's middle becomes
    // (5.5, 5.5) and the shift of (16.5, 14.5) lands it on the centre.
    const double k = size / 100.0;
    QTransform t;
    t.translate(centre.x() - 50 * k, centre.y() - 50 * k);
    t.scale(k, k);
    return t.map(SuitPath(s));
}

QColor SuitColour(Suit s) {
    return s == Suit::Heart || s == Suit::Diamond ? QColor(210, 20, 32) : QColor(24, 24, 32);
}

QPainterPath Star(QPointF c, double r, double rotation, int points, double inner) {
    QPainterPath path;
    // Corners alternate between the outer radius and r * inner, so five points take ten corners,
    // 36 degrees apart. Subtracting Pi / 2 puts the first point straight up, as y grows downwards.
    // Rotation is in radians.
    for (int i = 0; i < 2 * points; ++i) {
        const double a = rotation - Pi / 2 + i * Pi / points;
        const double rr = i % 2 ? r * inner : r;
        const QPointF p(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

void DrawSparkle(QPainter& p, QPointF c, double r, double alpha) {
    // Alpha is a fraction from 0 to 1, scaled to colour values below. Faded-out or empty sparkles
    // return early, and save and restore keep the caller's pen and brush.
    if (alpha <= 0 || r <= 0) return;
    p.save();
    QRadialGradient halo(c, r);
    halo.setColorAt(0, QColor(255, 255, 230, int(200 * alpha)));
    halo.setColorAt(1, QColor(255, 255, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(255, 255, 255, int(255 * alpha)));
    p.drawPath(Star(c, r, 0, 4, 0.16));
    p.restore();
}

QFont NamedFont(const QString& family, double pixels, bool bold) {
    QFont f(family);
    // Qt accepts only positive pixel sizes, hence the lower limit of 1.
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Without this flag Qt would quietly borrow missing characters from another font, and the
    // picture would depend on what the machine has installed. QFontInfo tells which family was
    // really matched, so a substitute is noticed too.
    f.setStyleStrategy(QFont::NoFontMerging);
    if (QFontInfo(f).family() != family)
        Gen::Fail("font " + family + " is not installed (got " + QFontInfo(f).family() + ")");
    return f;
}

QFont LanguageFont(const QString& code, bool serif, double pixels) {
    // Only the code "Chi" gets the CJK fonts, and any other code gets DejaVu. Both are bold.
    if (code == QLatin1String("Chi"))
        return NamedFont(serif ? QStringLiteral("Noto Serif CJK SC")
                               : QStringLiteral("Noto Sans CJK SC"),
                         pixels, true);
    return NamedFont(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"), pixels,
                     true);
}

void RequireGlyphs(const QFont& font, const QString& text) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) Gen::Fail("no raw font for " + font.family());
    // Glyph index 0 is the font's "missing" box. The text is compared as whole code points, so a
    // character stored as a surrogate pair counts once and stays in step with its glyph. Spaces
    // are exempt, as they draw nothing.
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const QList<uint> points = text.toUcs4();
    for (qsizetype i = 0; i < glyphs.size() && i < points.size(); ++i)
        if (glyphs[i] == 0 && !QChar::isSpace(char32_t(points[i])))
            Gen::Fail(QStringLiteral("font %1 lacks a glyph of \"%2\"").arg(font.family(), text));
}

QPainterPath FittedText(const QString& text, const QFont& font, QPointF centre, double maxWidth,
                        double maxHeight) {
    RequireGlyphs(font, text);
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Fitting uses the ink's bounding box, not the font's metrics, so a lone "?" is centred by
    // what is seen. The scale only shrinks: a 40 x 30 outline in a 20 x 26 space is halved to fit
    // the width, and its height of 15 then passes.
    const QRectF b = path.boundingRect();
    double scale = 1;
    if (b.width() > maxWidth) scale = maxWidth / b.width();
    if (b.height() * scale > maxHeight) scale = maxHeight / b.height();
    // Read these from the last to the first: the ink's middle moves to the origin, is scaled
    // there, and then goes to `centre`. In another order the scaling would also shift the text.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(scale, scale);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

namespace {
// One box pass along rows (horizontal) or columns of four 8-bit channels.
void BoxPass(std::vector<std::array<int, 4>>& px, int w, int h, int r, bool horizontal) {
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<std::array<int, 4>> line(n);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> std::array<int, 4>& {
            return horizontal ? px[size_t(l) * w + i] : px[size_t(i) * w + l];
        };
        // The line is copied because results overwrite `px` while the window still needs the old
        // values behind it.
        for (int i = 0; i < n; ++i)
            line[i] = at(i);
        std::array<int, 4> sum{};
        // The sum starts as the window around pixel 0. Places outside the image add nothing, yet
        // the divisor stays 2r + 1, so colour fades out towards the borders as if they were
        // surrounded by clear pixels.
        for (int i = -r; i <= r; ++i)
            if (i >= 0 && i < n)
                for (int c = 0; c < 4; ++c)
                    sum[c] += line[i][c];
        const int d = 2 * r + 1;
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 4; ++c)
                at(i)[c] = (sum[c] + d / 2) / d;
            // The window slides by dropping one pixel and adding one, so the cost does not grow
            // with r. With r = 1, a single 30 among zeros becomes 10, 10, 10.
            const int out = i - r, in = i + r + 1;
            for (int c = 0; c < 4; ++c) {
                if (out >= 0) sum[c] -= line[out][c];
                if (in < n) sum[c] += line[in][c];
            }
        }
    }
}
} // namespace

QImage Blurred(const QImage& src, int radius) {
    // Premultiplied colours let clear pixels weigh nothing in the average, so no dark or foreign
    // tint creeps into soft edges. All four channels are rounded alike, which keeps colour values
    // at or below alpha, as this format requires.
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0) return img;
    const int w = img.width(), h = img.height();
    std::vector<std::array<int, 4>> px(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = {qRed(s[x]), qGreen(s[x]), qBlue(s[x]), qAlpha(s[x])};
    }
    // Three box passes come close to a Gaussian blur. Their reach adds up: radius 4 gives r = 2
    // and a spread of 6 px. Radius 1 still blurs, through the lower limit.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(px, w, h, r, true);
        BoxPass(px, w, h, r, false);
    }
    for (int y = 0; y < h; ++y) {
        QRgb* d = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const auto& v = px[size_t(y) * w + x];
            d[x] = qRgba(v[0], v[1], v[2], v[3]);
        }
    }
    return img;
}

QImage ShadowOf(const QImage& src, const QColor& colour, int radius) {
    QImage shape = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&shape);
        // SourceIn keeps the shape's alpha and replaces its colour, multiplying the two alphas: a
        // colour of alpha 120 gives 120 on solid pixels and about 60 on half-clear ones. The scope
        // ends the painter before the image is read.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shape.rect(), colour);
    }
    return Blurred(shape, radius);
}

void DrawWithShadow(QPainter& p, const QImage& img, QPointF at, QPointF offset, int radius,
                    const QColor& colour) {
    // The shadow has the same size as `img`, so its blur is cut off at the image's edges. Leave a
    // clear margin in the picture where a soft edge is wanted.
    p.drawImage(at + offset, ShadowOf(img, colour, radius));
    p.drawImage(at, img);
}

namespace {
// One distinct colour and the number of pixels that have it.
struct Entry {
    int r, g, b;
    uint32_t count;
};

// Splits the entries into at most `colours` boxes along their widest channel
// at the weighted median; returns the boxes' weighted means.
std::vector<QRgb> MedianCut(std::vector<Entry> entries, int colours) {
    struct Box {
        size_t from, to; // [from, to)
    };
    // The boxes are neighbouring ranges that together cover all entries. The list is taken by
    // value because splitting sorts it in place.
    std::vector<Box> boxes{{0, entries.size()}};
    auto range = [&](const Box& b, int& channel) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (size_t i = b.from; i < b.to; ++i) {
            const int v[3] = {entries[i].r, entries[i].g, entries[i].b};
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], v[c]);
                hi[c] = std::max(hi[c], v[c]);
            }
        }
        // Green counts most to the eye, blue least.
        const double wgt[3] = {1.0, 1.2, 0.8};
        // Starting below zero makes sure `channel` is set even for a box without spread. Spreads
        // of 40, 36 and 50 weigh 40, 43.2 and 40, so green is chosen.
        double best = -1;
        for (int c = 0; c < 3; ++c)
            if ((hi[c] - lo[c]) * wgt[c] > best) {
                best = (hi[c] - lo[c]) * wgt[c];
                channel = c;
            }
        return best;
    };
    while (int(boxes.size()) < colours) {
        // The box to split: the widest, weighted by how many pixels it holds.
        int pick = -1, channel = 0;
        double score = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].to - boxes[i].from < 2) continue;
            int c = 0;
            const double rg = range(boxes[i], c);
            uint64_t n = 0;
            for (size_t k = boxes[i].from; k < boxes[i].to; ++k)
                n += entries[k].count;
            // The square root keeps large flat areas from taking every split: a spread of 10 over
            // 10000 pixels scores 1000, a spread of 40 over 400 pixels scores 800.
            const double s = rg * std::sqrt(double(n));
            if (rg > 0 && s > score) {
                score = s;
                pick = int(i);
                channel = c;
            }
        }
        // No box has two different colours left, so the palette ends up smaller than asked for.
        if (pick < 0) break;
        Box b = boxes[size_t(pick)];
        auto key = [channel](const Entry& e) {
            return channel == 0 ? e.r : channel == 1 ? e.g : e.b;
        };
        // Sorting stays inside this box's range, so the other boxes remain valid.
        std::sort(entries.begin() + long(b.from), entries.begin() + long(b.to),
                  [&](const Entry& x, const Entry& y) { return key(x) < key(y); });
        uint64_t total = 0, half = 0;
        for (size_t k = b.from; k < b.to; ++k)
            total += entries[k].count;
        // The cut leaves at least one entry on both sides, or a box could be empty and splitting
        // might not end. Counts 6, 2, 2 cut after the first; counts 1, 1, 8 never reach half
        // before the last, so they cut in front of it.
        size_t cut = b.from + 1;
        for (size_t k = b.from; k < b.to - 1; ++k) {
            half += entries[k].count;
            cut = k + 1;
            if (half * 2 >= total) break;
        }
        boxes[size_t(pick)] = {b.from, cut};
        boxes.push_back({cut, b.to});
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (size_t k = b.from; k < b.to; ++k) {
            r += double(entries[k].r) * entries[k].count;
            g += double(entries[k].g) * entries[k].count;
            bl += double(entries[k].b) * entries[k].count;
            n += entries[k].count;
        }
        if (n > 0)
            palette.push_back(
                qRgb(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(bl / n))));
    }
    return palette;
}
} // namespace

std::vector<QImage> GifPalette(const std::vector<QImage>& frames) {
    // All frames are counted together, which keeps a colour from flickering between frames. GIF
    // pixels are either clear or solid, so alpha 128 is the dividing line here and in the mapping
    // below.
    std::unordered_map<uint32_t, uint32_t> histogram;
    std::vector<QImage> argb;
    for (const QImage& f : frames) {
        argb.push_back(f.convertToFormat(QImage::Format_ARGB32));
        const QImage& a = argb.back();
        for (int y = 0; y < a.height(); ++y) {
            const QRgb* s = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if (qAlpha(s[x]) >= 128) ++histogram[s[x] & 0xFFFFFFu];
        }
    }
    std::vector<Entry> entries;
    entries.reserve(histogram.size());
    for (const auto& [rgb, n] : histogram)
        entries.push_back({int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF), n});
    // A hash map has no dependable order. Sorting makes the palette, and how ties are settled, the
    // same on every run.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
    });
    std::vector<QRgb> palette;
    // At most 255 colours are used, which leaves one of GIF's 256 places for the clear pixels.
    // Pictures that already fit keep their colours exactly.
    if (entries.size() <= 255)
        for (const Entry& e : entries)
            palette.push_back(qRgb(e.r, e.g, e.b));
    else
        palette = MedianCut(entries, 255);
    // With fully clear frames the palette would be empty, and front() below needs an entry.
    if (palette.empty()) palette.push_back(qRgb(0, 0, 0));

    // Repeated colours are looked up once and remembered, as the search goes through the whole
    // palette. On equal distance the earlier entry wins.
    std::unordered_map<uint32_t, QRgb> nearest;
    auto map = [&](QRgb c) {
        const uint32_t k = c & 0xFFFFFFu;
        auto it = nearest.find(k);
        if (it != nearest.end()) return it->second;
        QRgb best = palette.front();
        long bestD = -1;
        for (QRgb p : palette) {
            const long dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c), db = qBlue(p) - qBlue(c);
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = p;
            }
        }
        nearest.emplace(k, best);
        return best;
    };
    // Clear pixels borrow an existing palette colour with alpha 0, so they do not bring in another
    // RGB value.
    const QRgb clear = palette.front() & 0xFFFFFFu;
    for (QImage& a : argb)
        for (int y = 0; y < a.height(); ++y) {
            QRgb* s = reinterpret_cast<QRgb*>(a.scanLine(y));
            for (int x = 0; x < a.width(); ++x)
                s[x] = qAlpha(s[x]) >= 128 ? (map(s[x]) | 0xFF000000u) : clear;
        }
    return argb;
}

QByteArray GlyphBitmap(const QImage& img, const QColor& key) {
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    QImage out(a.size(), QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // Soft edges become hard at alpha 128. For a magenta key, a drawn FF00FF is stored as
            // FF00FE, one step of blue away.
            QRgb c = qAlpha(s[x]) >= 128 ? (s[x] | 0xFF000000u) : key.rgb();
            // A drawn pixel that happens to match the key would vanish.
            if (qAlpha(s[x]) >= 128 && (c & 0xFFFFFFu) == (key.rgb() & 0xFFFFFFu)) c ^= 0x000001u;
            d[x] = c;
        }
    }
    // The finished pixels are tested, so a corner drawn in the key colour itself is caught too,
    // having been changed above.
    if ((out.pixel(0, out.height() - 1) & 0xFFFFFFu) != (key.rgb() & 0xFFFFFFu))
        Gen::Fail("a glyph's bottom-left pixel must be clear");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!out.save(&buffer, "BMP")) Gen::Fail("cannot write a bitmap");
    return bytes;
}

} // namespace Menu
