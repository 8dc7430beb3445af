#include "platform/GifWriter.h"

#include "platform/Checked.h"

#include <gif_lib.h>

#include <QRect>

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

struct Encoder::State {
    QSize Screen;
    QByteArray Bytes;
    GifFileType* Gif = nullptr;
    bool Failed = false;
    QString Error;
    int Count = 0;
    // What the file shows after the last frame, for the next one's difference.
    QImage Shown;
};

Encoder::Encoder(QSize screen) : d_(std::make_unique<State>()) {
    d_->Screen = screen;
    if (screen.width() <= 0 || screen.height() <= 0 || screen.width() > MaxSide ||
        screen.height() > MaxSide) {
        Fail(QStringLiteral("frame of unusable size"));
        return;
    }
    int code = 0;
    d_->Gif = EGifOpen(&d_->Bytes, WriteToBuffer, &code);
    if (!d_->Gif) {
        Fail(GifError(code));
        return;
    }
    EGifSetGifVersion(d_->Gif, true);
    if (EGifPutScreenDesc(d_->Gif, screen.width(), screen.height(), 8, 0, nullptr) != GIF_OK)
        Fail(GifError(d_->Gif->Error));
    // Nothing shown yet: no colour of a frame matches a clear pixel.
    d_->Shown = QImage(screen, QImage::Format_ARGB32);
    d_->Shown.fill(0u);
}

Encoder::~Encoder() {
    if (d_->Gif) {
        int code = 0;
        EGifCloseFile(d_->Gif, &code);
    }
}

bool Encoder::Fail(const QString& why) {
    if (!d_->Failed) d_->Error = why;
    d_->Failed = true;
    return false;
}

bool Encoder::Add(const Frame& f) {
    if (d_->Failed) return false;
    const QRect place(f.At, f.Image.size());
    if (f.Image.isNull() || f.At.x() < 0 || f.At.y() < 0 || place.right() >= d_->Screen.width() ||
        place.bottom() >= d_->Screen.height())
        return Fail(QStringLiteral("frame of unusable size"));
    const IndexedImage img = Indexed(f.Image);
    GifFileType* gif = d_->Gif;
    const int ox = f.At.x(), oy = f.At.y();
    // The colour shown at a pixel of the picture, and the one it would show.
    auto shownAt = [&](int x, int y) {
        return reinterpret_cast<const QRgb*>(d_->Shown.constScanLine(oy + y))[ox + x];
    };
    auto colourAt = [&](int x, int y) {
        return img.Palette[img.Indices[size_t(y) * size_t(img.Width) + size_t(x)]] | 0xFF000000u;
    };

    // The area written, in the picture: all of it for the first frame; after
    // it only the pixels that change, the others transparent.
    int left = 0, top = 0, right = img.Width, bottom = img.Height; // exclusive
    int transparent = NO_TRANSPARENT_COLOR;
    QVector<QRgb> palette = img.Palette;
    std::vector<uint8_t> indices;
    const bool difference = d_->Count > 0;
    bool unchanged = false;
    if (difference) {
        left = img.Width;
        top = img.Height;
        right = bottom = 0;
        for (int y = 0; y < img.Height; ++y)
            for (int x = 0; x < img.Width; ++x)
                if (shownAt(x, y) != colourAt(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        unchanged = right <= left;
    }
    int outLeft = ox + left, outTop = oy + top;
    if (unchanged) {
        // Nothing changed: one clear pixel at the screen's corner carries the
        // frame's time.
        outLeft = outTop = 0;
        right = bottom = 1;
        left = top = 0;
        transparent = 0;
        palette = {qRgb(0, 0, 0)};
        indices = {0};
    } else if (difference) {
        // The changed pixels' colours, and one more entry for "unchanged"
        // while the table has room for it.
        std::array<int, MaxColours> remap;
        remap.fill(-1);
        QVector<QRgb> used;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint8_t i = img.Indices[size_t(y) * size_t(img.Width) + size_t(x)];
                if (shownAt(x, y) != colourAt(x, y) && remap[i] < 0) {
                    remap[i] = int(used.size());
                    used.push_back(img.Palette[i]);
                }
            }
        const bool room = used.size() < MaxColours;
        if (room) {
            transparent = int(used.size());
            palette = used;
            palette.push_back(qRgb(0, 0, 0));
        }
        indices.reserve(size_t(right - left) * size_t(bottom - top));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint8_t i = img.Indices[size_t(y) * size_t(img.Width) + size_t(x)];
                const bool same = shownAt(x, y) == colourAt(x, y);
                if (!room)
                    indices.push_back(i);
                else
                    indices.push_back(same ? uint8_t(transparent) : uint8_t(remap[i]));
            }
    }
    // What the file shows from now on.
    if (!unchanged)
        for (int y = top; y < bottom; ++y) {
            QRgb* shown = reinterpret_cast<QRgb*>(d_->Shown.scanLine(oy + y));
            for (int x = left; x < right; ++x)
                shown[ox + x] = colourAt(x, y);
        }
    ++d_->Count;

    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = std::clamp(RoundHalfEven(std::max(0, f.DelayMs) / 10.0), 0, 65535);
    gcb.TransparentColor = transparent;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_OK)
        return Fail(GifError(gif->Error));

    // A colour table holds a power of two entries, at least two.
    const int bits = std::max(1, GifBitSize(int(palette.size())));
    std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(1 << bits, nullptr));
    if (!map) return Fail(GifError(E_GIF_ERR_NOT_ENOUGH_MEM));
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        map->Colors[i] =
            GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    const int w = right - left, h = bottom - top;
    if (EGifPutImageDesc(gif, outLeft, outTop, w, h, false, map.get()) != GIF_OK)
        return Fail(GifError(gif->Error));
    for (int y = 0; y < h; ++y) {
        auto* line = const_cast<GifPixelType*>(difference ? indices.data() + size_t(y) * size_t(w)
                                                          : img.Indices.data() +
                                                                size_t(y) * size_t(img.Width));
        if (EGifPutLine(gif, line, w) != GIF_OK) return Fail(GifError(gif->Error));
    }
    return true;
}

QByteArray Encoder::Finish(QString* error) {
    if (!d_->Failed && d_->Count == 0) Fail(QStringLiteral("no frames"));
    int code = 0;
    // Closing writes the trailer and always frees the handle.
    if (d_->Gif) {
        const int closed = EGifCloseFile(d_->Gif, &code);
        d_->Gif = nullptr;
        if (closed != GIF_OK) Fail(GifError(code));
    }
    if (d_->Failed) {
        if (error) *error = d_->Error;
        return QByteArray();
    }
    return std::move(d_->Bytes);
}

QByteArray Encode(const std::vector<Frame>& frames, QString* error) {
    if (frames.empty()) {
        if (error) *error = QStringLiteral("no frames");
        return QByteArray();
    }
    int screenW = 0, screenH = 0;
    for (const Frame& f : frames) {
        if (f.Image.isNull() || f.At.x() < 0 || f.At.y() < 0 ||
            f.At.x() + f.Image.width() > MaxSide || f.At.y() + f.Image.height() > MaxSide) {
            if (error) *error = QStringLiteral("frame of unusable size");
            return QByteArray();
        }
        screenW = std::max(screenW, f.At.x() + f.Image.width());
        screenH = std::max(screenH, f.At.y() + f.Image.height());
    }
    Encoder encoder(QSize(screenW, screenH));
    for (const Frame& f : frames)
        if (!encoder.Add(f)) break;
    return encoder.Finish(error);
}

} // namespace GifWriter
