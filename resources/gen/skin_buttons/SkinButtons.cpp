// The skinned button's pictures: for each of the three heights a left cap,
// a right cap and a two-pixel middle slice, in two looks. All are red (the
// button recolours them). The classic "R" caps carry the same rows as the
// face the button draws itself at the standard heights, so cap and face
// meet without a seam; the new "Q" look is a flatter, softer red whose
// every pixel stays close to pure red, so the purple recolouring and the
// lightening of that look reach all of it.
#include "GenCommon.h"
#include "core/SkinFaceRows.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;

Rgb FromTColor(unsigned c) {
    return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}

using SkinFaceRows::Face30;
using SkinFaceRows::Face45;
using SkinFaceRows::Face60;

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {int(std::lround(a[0] + (b[0] - a[0]) * t)), int(std::lround(a[1] + (b[1] - a[1]) * t)),
            int(std::lround(a[2] + (b[2] - a[2]) * t))};
}

// The new look's rows: a light upper half, a crisp middle line and a deeper
// lower half that brightens a little towards the bottom edge.
std::vector<Rgb> NewLookRows(int rows) {
    const Rgb outline{150, 0, 0}, top{255, 112, 104}, midHigh{244, 56, 48}, midLow{208, 0, 0},
        bottom{236, 24, 20}, rim{180, 0, 0};
    std::vector<Rgb> out(rows);
    const int half = rows / 2;
    for (int y = 0; y < rows; ++y) {
        if (y == 0 || y == rows - 1)
            out[y] = outline;
        else if (y == rows - 2)
            out[y] = rim;
        else if (y < half)
            out[y] = Mix(top, midHigh, double(y - 1) / std::max(1, half - 2));
        else
            out[y] = Mix(midLow, bottom, double(y - half) / std::max(1, rows - 3 - half));
    }
    return out;
}

// A left cap `width` wide and `rows.size()` high: a rounded end of radius
// `radius`, a one-pixel outline, the rows' colours inside. The curved edge
// is smoothed by 4 x 4 samples into alpha.
QImage LeftCap(int width, const std::vector<Rgb>& rows, const Rgb& outline, double radius) {
    const int h = int(rows.size());
    QImage img(width, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
                    double d; // distance inside the edge
                    if (px < radius && py < radius)
                        d = radius - std::hypot(px - radius, py - radius);
                    else if (px < radius && py > h - radius)
                        d = radius - std::hypot(px - radius, py - (h - radius));
                    else
                        d = std::min({px, py, h - py});
                    if (d <= 0) continue;
                    const Rgb& c = d < 1.0 ? outline : rows[y];
                    r += c[0];
                    g += c[1];
                    b += c[2];
                    a += 1;
                }
            }
            if (a == 0)
                img.setPixel(x, y, qRgba(255, 255, 255, 0));
            else
                img.setPixel(x, y,
                             qRgba(int(std::lround(r / a)), int(std::lround(g / a)),
                                   int(std::lround(b / a)), int(std::lround(a * 255 / 16))));
        }
    }
    return img;
}

QImage Slice(const std::vector<Rgb>& rows) {
    QImage img(2, int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < 2; ++x)
            img.setPixel(x, y, qRgb(rows[y][0], rows[y][1], rows[y][2]));
    return img;
}

void MakeSet(const QString& prefix, int cap, const std::vector<Rgb>& rows, const Rgb& outline,
             double radius) {
    const QImage left = LeftCap(cap, rows, outline, radius);
    Gen::SavePng(left, prefix + "_L");
    Gen::SavePng(left.mirrored(true, false), prefix + "_R");
    Gen::SavePng(Slice(rows), prefix + "_2");
}

void Make() {
    struct Size {
        const char* name;
        int cap;
        const std::vector<unsigned>* face;
    } sizes[] = {{"29", 8, &Face30}, {"44", 13, &Face45}, {"59", 17, &Face60}};
    for (const Size& s : sizes) {
        std::vector<Rgb> classic;
        for (unsigned c : *s.face)
            classic.push_back(FromTColor(c));
        const int rows = int(classic.size());
        MakeSet(QStringLiteral("R") + s.name, s.cap, classic, classic.front(), s.cap - 1);
        const std::vector<Rgb> fresh = NewLookRows(rows);
        MakeSet(QStringLiteral("Q") + s.name, s.cap, fresh, fresh.front(), s.cap - 0.75);
    }
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
