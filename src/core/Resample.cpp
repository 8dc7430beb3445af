/*
 * Scales pictures by filtering with a piecewise cubic kernel, first along the rows and then down
 * the columns, and keeps the scaled results for repeated drawing. ResampleSpline36 gets one weight
 * table per axis from Contributions, so the kernel is evaluated per output column or row and not
 * again for each pixel. ScaledCardPicture flattens alpha onto black first, because the resampler
 * drops alpha. The kept images sit in one map, which the last three functions share.
 */
#include "core/Resample.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

// Three cubic pieces, one per unit of distance, each written in the distance from its own start.
// The value is 1 at 0 and reaches 0 at 1, 2 and 3, so the pieces join and an unscaled picture
// comes out unchanged.
double Spline36(double x) {
    x = std::fabs(x);
    if (x < 1.0) return ((13.0 / 11.0 * x - 453.0 / 209.0) * x - 3.0 / 209.0) * x + 1.0;
    if (x < 2.0) {
        x -= 1.0;
        return ((-6.0 / 11.0 * x + 270.0 / 209.0) * x - 156.0 / 209.0) * x;
    }
    if (x < 3.0) {
        x -= 2.0;
        return ((1.0 / 11.0 * x - 45.0 / 209.0) * x + 26.0 / 209.0) * x;
    }
    return 0.0;
}

namespace {

// The source pixels and weights of one output pixel.
struct Contribution {
    // Can lie outside the picture: at equal sizes output pixel 0 has First -2. The passes clamp
    // each index as they read.
    int First = 0;
    std::vector<float> Weights;
};

// Weights for mapping `from` pixels onto `to`; when shrinking the kernel is
// widened so that every source pixel contributes. Edges repeat the border
// pixel; weights are normalised to 1, so a flat colour stays exactly flat.
std::vector<Contribution> Contributions(int from, int to) {
    const double scale = double(to) / double(from);
    // Shrinking 4 pixels to 2 gives scale 0.5, stretch 2 and radius 6; output 0 is then centred on
    // source 0.5 and takes indices -5 to 6.
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;
    const double radius = 3.0 * stretch;
    std::vector<Contribution> out(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) / scale - 0.5;
        // The ends at exactly `radius` are left out, since the kernel is 0 there.
        const int first = int(std::floor(centre - radius)) + 1;
        const int last = int(std::ceil(centre + radius)) - 1;
        std::vector<double> w;
        double sum = 0;
        for (int j = first; j <= last; ++j) {
            const double k = Spline36((j - centre) / stretch);
            w.push_back(k);
            sum += k;
        }
        Contribution& c = out[size_t(i)];
        c.First = first;
        for (double k : w)
            c.Weights.push_back(float(sum != 0 ? k / sum : 0));
    }
    return out;
}

// The kernel has negative parts, so a sum can overshoot at a sharp edge. Clamping comes before the
// cast, which would otherwise wrap 260 round to 4.
uint8_t ToByte(float v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

QImage ResampleSpline36(const QImage& picture, int w, int h) {
    if (picture.isNull() || w < 1 || h < 1) return {};
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    const int sw = src.width(), sh = src.height();

    // Horizontal pass into a float buffer of w x sh.
    const std::vector<Contribution> cx = Contributions(sw, w);
    // Kept as unrounded floats, overshoot included, so that rounding and clamping happen once,
    // after the second pass.
    std::vector<float> mid(size_t(w) * size_t(sh) * 3);
    for (int y = 0; y < sh; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        float* dst = &mid[size_t(y) * size_t(w) * 3];
        for (int x = 0; x < w; ++x) {
            const Contribution& c = cx[size_t(x)];
            float r = 0, g = 0, b = 0;
            for (size_t k = 0; k < c.Weights.size(); ++k) {
                const int sx = std::clamp(c.First + int(k), 0, sw - 1);
                const QRgb p = row[sx];
                const float wk = c.Weights[k];
                r += wk * float(qRed(p));
                g += wk * float(qGreen(p));
                b += wk * float(qBlue(p));
            }
            dst[x * 3] = r;
            dst[x * 3 + 1] = g;
            dst[x * 3 + 2] = b;
        }
    }

    // Vertical pass.
    const std::vector<Contribution> cy = Contributions(sh, h);
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const Contribution& c = cy[size_t(y)];
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0;
            for (size_t k = 0; k < c.Weights.size(); ++k) {
                const int sy = std::clamp(c.First + int(k), 0, sh - 1);
                const float* p = &mid[(size_t(sy) * size_t(w) + size_t(x)) * 3];
                const float wk = c.Weights[k];
                r += wk * p[0];
                g += wk * p[1];
                b += wk * p[2];
            }
            row[x] = qRgb(ToByte(r), ToByte(g), ToByte(b));
        }
    }
    return out;
}

namespace {

using CacheKey = std::tuple<qint64, int, int>;
std::map<CacheKey, QImage>& Cache() {
    static std::map<CacheKey, QImage> cache;
    return cache;
}
// Two decks' worth of faces and backs at a couple of sizes; beyond that the
// entries are old ones and all go.
constexpr size_t CacheLimit = 512;

} // namespace

const QImage& ScaledCardPicture(const QImage& picture, int w, int h) {
    auto& cache = Cache();
    const CacheKey key{picture.cacheKey(), w, h};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Emptied before the new entry goes in, so the reference returned below is not among those
    // dropped.
    if (cache.size() >= CacheLimit) cache.clear();
    QImage work(picture.size(), QImage::Format_RGB32);
    work.fill(Qt::black);
    if (!picture.isNull()) {
        QPainter p(&work);
        p.drawImage(0, 0, picture);
    }
    return cache.emplace(key, ResampleSpline36(work, w, h)).first->second;
}

void ClearScaledCardCache() {
    Cache().clear();
}

int ScaledCardCacheSize() {
    return int(Cache().size());
}
