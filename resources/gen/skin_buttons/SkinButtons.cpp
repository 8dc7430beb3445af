// The skinned button's pictures: for each of the three heights a left cap,
// a right cap and a two-pixel middle slice, in two looks. All are red (the
// button recolours them). The classic "R" caps carry the same rows as the
// face the button draws itself at the standard heights, so cap and face
// meet without a seam; the new "Q" look is a flatter, softer red whose
// every pixel stays close to pure red, so the purple recolouring and the
// lightening of that look reach all of it.
#include "GenCommon.h"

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

// The classic face rows (TColor, $BBGGRR), top row first.
const std::vector<unsigned> Face30 = {0x000080, 0x000011, 0x5B5B87, 0xADADE8, 0xA3A3DF, 0x9999D7,
                                      0x9191CF, 0x8888C8, 0x7F7FC2, 0x7575BC, 0x6C6CB8, 0x6363B4,
                                      0x5959B2, 0x5050B0, 0x242498, 0x000088, 0x000090, 0x000099,
                                      0x0000A1, 0x0000AA, 0x0000B2, 0x0000BB, 0x0000C3, 0x0000CC,
                                      0x0000D4, 0x0000DD, 0x0000E5, 0x0000EE, 0x000080};
const std::vector<unsigned> Face45 = {
    0x000080, 0x00000B, 0x5D5D84, 0xB4B4EF, 0xAFAFE9, 0xA9A9E3, 0xA2A2DD, 0x9C9CD7, 0x9696D2,
    0x9090CE, 0x8B8BC9, 0x8585C4, 0x7F7FC1, 0x7979BD, 0x7373BA, 0x6D6DB7, 0x6767B5, 0x6161B2,
    0x5B5BB2, 0x5555B0, 0x4F4FB0, 0x4A4AAF, 0x222299, 0x000088, 0x00008D, 0x000093, 0x000099,
    0x00009E, 0x0000A4, 0x0000AA, 0x0000AF, 0x0000B5, 0x0000BB, 0x0000C0, 0x0000C6, 0x0000CC,
    0x0000D1, 0x0000D7, 0x0000DD, 0x0000E3, 0x0000E8, 0x0000EE, 0x0000F4, 0x000080};
const std::vector<unsigned> Face60 = {
    0x000080, 0x000009, 0x5E5E83, 0xB7B7F3, 0xB2B2ED, 0xAEAEE8, 0xA9A9E4, 0xA5A5E0, 0x9F9FDB,
    0x9C9CD6, 0x9797D2, 0x9393CE, 0x8E8ECA, 0x8A8AC7, 0x8686C4, 0x8181C1, 0x7D7DBE, 0x7878BD,
    0x7474B9, 0x6F6FB7, 0x6B6BB5, 0x6666B4, 0x6161B1, 0x5D5DB0, 0x5959AF, 0x5454AE, 0x5050AD,
    0x4B4BAC, 0x4747AC, 0x212196, 0x000084, 0x000088, 0x00008C, 0x000090, 0x000094, 0x000099,
    0x00009D, 0x0000A1, 0x0000A5, 0x0000AA, 0x0000AE, 0x0000B2, 0x0000B6, 0x0000BB, 0x0000BF,
    0x0000C3, 0x0000C8, 0x0000CC, 0x0000D0, 0x0000D4, 0x0000D9, 0x0000DD, 0x0000E1, 0x0000E5,
    0x0000EA, 0x0000EE, 0x0000F2, 0x0000F6, 0x000080};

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
