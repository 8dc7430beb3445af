#include "platform/GifWriter.h"

#include "platform/Checked.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

namespace GifWriter {
namespace {

constexpr int MaxColours = 256;
constexpr int MaxSide = 65535;

int Channel(uint32_t rgb, int c) {
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

struct Box {
    size_t Begin = 0, End = 0;
    std::array<int, 3> Min{}, Max{};
    int WidestChannel() const {
        int best = 0;
        for (int c = 1; c < 3; ++c)
            if (Max[c] - Min[c] > Max[best] - Min[best]) best = c;
        return best;
    }
    int Range() const {
        const int c = WidestChannel();
        return Max[c] - Min[c];
    }
};

using Colours = std::vector<std::pair<uint32_t, uint32_t>>; // rgb, pixel count

Box MakeBox(const Colours& colours, size_t begin, size_t end) {
    Box b;
    b.Begin = begin;
    b.End = end;
    b.Min = {255, 255, 255};
    b.Max = {0, 0, 0};
    for (size_t i = begin; i < end; ++i)
        for (int c = 0; c < 3; ++c) {
            const int v = Channel(colours[i].first, c);
            b.Min[c] = std::min(b.Min[c], v);
            b.Max[c] = std::max(b.Max[c], v);
        }
    return b;
}

// Splits the box with the widest spread of colours at the pixel-weighted
// median of its widest channel until there are 256 boxes.
std::vector<Box> MedianCut(Colours& colours) {
    std::vector<Box> boxes{MakeBox(colours, 0, colours.size())};
    while (int(boxes.size()) < MaxColours) {
        int pick = -1;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[i].End - boxes[i].Begin < 2) continue;
            if (pick < 0 || boxes[i].Range() > boxes[pick].Range()) pick = i;
        }
        if (pick < 0) break;
        const Box b = boxes[pick];
        const int c = b.WidestChannel();
        std::sort(colours.begin() + b.Begin, colours.begin() + b.End,
                  [c](const auto& x, const auto& y) {
                      return Channel(x.first, c) < Channel(y.first, c);
                  });
        uint64_t total = 0;
        for (size_t i = b.Begin; i < b.End; ++i)
            total += colours[i].second;
        uint64_t running = 0;
        size_t split = b.Begin + 1;
        for (size_t i = b.Begin; i < b.End; ++i) {
            running += colours[i].second;
            if (running * 2 >= total) {
                split = i + 1;
                break;
            }
        }
        split = std::clamp(split, b.Begin + 1, b.End - 1);
        boxes[pick] = MakeBox(colours, b.Begin, split);
        boxes.push_back(MakeBox(colours, split, b.End));
    }
    return boxes;
}

struct MapFree {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QString GifError(int code) {
    const char* text = GifErrorString(code);
    return QStringLiteral("GIF error %1: %2").arg(code).arg(QString::fromLatin1(text ? text : ""));
}

// An 8-bit picture whose every pixel names an entry of its colour table of
// 1..256 colours is taken as it stands; anything else is reduced.
IndexedImage Indexed(const QImage& image) {
    const QVector<QRgb> table = image.colorTable();
    if (image.format() != QImage::Format_Indexed8 || table.isEmpty() || table.size() > MaxColours)
        return ReducePalette(image);
    IndexedImage out;
    out.Width = image.width();
    out.Height = image.height();
    out.Indices.resize(size_t(out.Width) * size_t(out.Height));
    for (int y = 0; y < out.Height; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < out.Width; ++x) {
            if (line[x] >= table.size()) return ReducePalette(image);
            out.Indices[size_t(y) * size_t(out.Width) + size_t(x)] = line[x];
        }
    }
    out.Palette.reserve(table.size());
    for (QRgb c : table)
        out.Palette.push_back(qRgb(qRed(c), qGreen(c), qBlue(c)));
    return out;
}

} // namespace

IndexedImage ReducePalette(const QImage& image) {
    IndexedImage out;
    if (image.isNull()) return out;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    out.Width = rgb.width();
    out.Height = rgb.height();

    // Runs of one colour are counted at once: the window's pictures are
    // mostly flat areas, and the map is the slow part.
    std::unordered_map<uint32_t, uint32_t> counts;
    for (int y = 0; y < out.Height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uint32_t run = line[0] & 0xFFFFFFu;
        uint32_t length = 0;
        for (int x = 0; x < out.Width; ++x) {
            const uint32_t colour = line[x] & 0xFFFFFFu;
            if (colour != run) {
                counts[run] += length;
                run = colour;
                length = 0;
            }
            ++length;
        }
        counts[run] += length;
    }
    Colours colours(counts.begin(), counts.end());
    // A fixed order keeps the palette the same for the same picture.
    std::sort(colours.begin(), colours.end());

    // From here on `counts` maps each colour to its palette index.
    if (int(colours.size()) <= MaxColours) {
        for (const auto& [colour, n] : colours) {
            counts[colour] = uint32_t(out.Palette.size());
            out.Palette.push_back(qRgb(Channel(colour, 0), Channel(colour, 1), Channel(colour, 2)));
        }
    } else {
        for (const Box& b : MedianCut(colours)) {
            uint64_t sum[3] = {0, 0, 0};
            uint64_t weight = 0;
            for (size_t i = b.Begin; i < b.End; ++i) {
                for (int c = 0; c < 3; ++c)
                    sum[c] += uint64_t(Channel(colours[i].first, c)) * colours[i].second;
                weight += colours[i].second;
                counts[colours[i].first] = uint32_t(out.Palette.size());
            }
            int mean[3];
            for (int c = 0; c < 3; ++c)
                mean[c] = int((sum[c] + weight / 2) / weight);
            out.Palette.push_back(qRgb(mean[0], mean[1], mean[2]));
        }
    }

    out.Indices.resize(size_t(out.Width) * size_t(out.Height));
    size_t k = 0;
    for (int y = 0; y < out.Height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uint32_t last = line[0] & 0xFFFFFFu;
        uint8_t index = uint8_t(counts[last]);
        for (int x = 0; x < out.Width; ++x) {
            const uint32_t colour = line[x] & 0xFFFFFFu;
            if (colour != last) {
                last = colour;
                index = uint8_t(counts[colour]);
            }
            out.Indices[k++] = index;
        }
    }
    return out;
}

QImage ToIndexed8(const IndexedImage& reduced) {
    if (reduced.Width <= 0 || reduced.Height <= 0 || reduced.Palette.isEmpty()) return QImage();
    QImage img(reduced.Width, reduced.Height, QImage::Format_Indexed8);
    if (img.isNull()) return img;
    img.setColorTable(reduced.Palette);
    for (int y = 0; y < reduced.Height; ++y)
        std::copy_n(reduced.Indices.data() + size_t(y) * size_t(reduced.Width), reduced.Width,
                    img.scanLine(y));
    return img;
}

QByteArray Encode(const std::vector<Frame>& frames, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return QByteArray();
    };
    if (frames.empty()) return fail(QStringLiteral("no frames"));
    int screenW = 0, screenH = 0;
    for (const Frame& f : frames) {
        if (f.Image.isNull() || f.Image.width() > MaxSide || f.Image.height() > MaxSide)
            return fail(QStringLiteral("frame of unusable size"));
        screenW = std::max(screenW, f.Image.width());
        screenH = std::max(screenH, f.Image.height());
    }

    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToBuffer, &code);
    if (!gif) return fail(GifError(code));
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, screenW, screenH, 8, 0, nullptr) == GIF_OK;
    for (size_t n = 0; ok && n < frames.size(); ++n) {
        const Frame& f = frames[n];
        const IndexedImage img = Indexed(f.Image);

        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = std::clamp(RoundHalfEven(std::max(0, f.DelayMs) / 10.0), 0, 65535);
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
        if (!ok) break;

        // A colour table holds a power of two entries, at least two.
        const int bits = std::max(1, GifBitSize(int(img.Palette.size())));
        std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(1 << bits, nullptr));
        if (!map) {
            ok = false;
            break;
        }
        for (int i = 0; i < map->ColorCount; ++i) {
            const QRgb c = i < img.Palette.size() ? img.Palette[i] : qRgb(0, 0, 0);
            map->Colors[i] =
                GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        }
        ok = EGifPutImageDesc(gif, 0, 0, img.Width, img.Height, false, map.get()) == GIF_OK;
        for (int y = 0; ok && y < img.Height; ++y) {
            auto* row = const_cast<GifPixelType*>(img.Indices.data() + size_t(y) * img.Width);
            ok = EGifPutLine(gif, row, img.Width) == GIF_OK;
        }
    }
    const int putError = ok ? 0 : gif->Error;
    // Closing writes the trailer and always frees the handle.
    if (EGifCloseFile(gif, &code) != GIF_OK && ok) return fail(GifError(code));
    if (!ok) return fail(GifError(putError));
    return bytes;
}

} // namespace GifWriter
