#include "platform/GifWriter.h"

#include "platform/Checked.h"

#include <gif_lib.h>

#include <QRect>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <unordered_set>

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
// median of its widest channel until there are `limit` boxes.
std::vector<Box> MedianCut(Colours& colours, int limit) {
    std::vector<Box> boxes{MakeBox(colours, 0, colours.size())};
    while (int(boxes.size()) < limit) {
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

// A pixel's key in the colour count: its colour, or one key above every
// colour for a clear pixel.
constexpr uint32_t ClearKey = 0x1000000u;
uint32_t KeyOf(QRgb pixel) {
    return qAlpha(pixel) == 0 ? ClearKey : pixel & 0xFFFFFFu;
}

} // namespace

IndexedImage ReducePalette(const QImage& image) {
    IndexedImage out;
    if (image.isNull()) return out;
    const QImage rgb = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                     : QImage::Format_RGB32);
    out.Width = rgb.width();
    out.Height = rgb.height();

    // Runs of one colour are counted at once: the window's pictures are
    // mostly flat areas, and the map is the slow part.
    std::unordered_map<uint32_t, uint32_t> counts;
    for (int y = 0; y < out.Height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uint32_t run = KeyOf(line[0]);
        uint32_t length = 0;
        for (int x = 0; x < out.Width; ++x) {
            const uint32_t key = KeyOf(line[x]);
            if (key != run) {
                counts[run] += length;
                run = key;
                length = 0;
            }
            ++length;
        }
        counts[run] += length;
    }
    const bool clear = counts.count(ClearKey) != 0;
    Colours colours;
    colours.reserve(counts.size());
    for (const auto& entry : counts)
        if (entry.first != ClearKey) colours.push_back(entry);
    // A fixed order keeps the palette the same for the same picture.
    std::sort(colours.begin(), colours.end());

    // From here on `counts` maps each key to its palette index.
    const int room = MaxColours - (clear ? 1 : 0);
    if (int(colours.size()) <= room) {
        for (const auto& [colour, n] : colours) {
            counts[colour] = uint32_t(out.Palette.size());
            out.Palette.push_back(qRgb(Channel(colour, 0), Channel(colour, 1), Channel(colour, 2)));
        }
    } else {
        for (const Box& b : MedianCut(colours, room)) {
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
    if (clear) {
        counts[ClearKey] = uint32_t(out.Palette.size());
        out.Palette.push_back(qRgba(0, 0, 0, 0));
    }

    out.Indices.resize(size_t(out.Width) * size_t(out.Height));
    size_t k = 0;
    for (int y = 0; y < out.Height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uint32_t last = KeyOf(line[0]);
        uint8_t index = uint8_t(counts[last]);
        for (int x = 0; x < out.Width; ++x) {
            const uint32_t key = KeyOf(line[x]);
            if (key != last) {
                last = key;
                index = uint8_t(counts[key]);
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
    // The colour last given at each pixel of the screen, opaque, or clear
    // where no frame gave one yet. A pixel given its colour again is left as
    // the file shows it: that is the colour exactly, or, where the frame
    // that gave it had more colours than a palette holds, the colour it was
    // reduced to then. Kept as given rather than as shown, so that a frame
    // reduced again to a palette of its own changes no pixel that stayed.
    QImage Given;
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
    // Nothing given yet: no colour of a frame matches a clear pixel.
    d_->Given = QImage(screen, QImage::Format_ARGB32);
    d_->Given.fill(0u);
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
    const QImage pic = f.Image.convertToFormat(f.Image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                         : QImage::Format_RGB32);
    GifFileType* gif = d_->Gif;
    const int ox = f.At.x(), oy = f.At.y();
    auto givenLine = [&](int y) {
        return reinterpret_cast<QRgb*>(d_->Given.scanLine(oy + y)) + ox;
    };
    // A pixel changes when the frame gives it a colour other than the one
    // last given; a clear pixel of the frame changes nothing.
    auto changes = [](QRgb p, QRgb given) { return qAlpha(p) != 0 && (p | 0xFF000000u) != given; };

    // The rectangle of the changed pixels, in the picture (exclusive).
    int left = pic.width(), top = pic.height(), right = 0, bottom = 0;
    for (int y = 0; y < pic.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pic.constScanLine(y));
        const QRgb* given = givenLine(y);
        for (int x = 0; x < pic.width(); ++x)
            if (changes(line[x], given[x])) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = y + 1;
            }
    }

    IndexedImage img;
    int outLeft = ox + left, outTop = oy + top;
    if (right <= left) {
        // Nothing changed: one clear pixel at the screen's corner carries the
        // frame's time.
        outLeft = outTop = 0;
        img.Width = img.Height = 1;
        img.Palette = {qRgb(0, 0, 0), qRgba(0, 0, 0, 0)};
        img.Indices = {1};
    } else {
        // The rectangle with its unchanged pixels clear, reduced to a palette
        // of the changed colours and one entry for the clear ones.
        QImage part(right - left, bottom - top, QImage::Format_ARGB32);
        bool unchanged = false;
        std::unordered_set<QRgb> distinct; // counted up to one more than a palette holds
        for (int y = top; y < bottom; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(pic.constScanLine(y)) + left;
            const QRgb* given = givenLine(y) + left;
            QRgb* out = reinterpret_cast<QRgb*>(part.scanLine(y - top));
            for (int x = 0; x < part.width(); ++x) {
                if (!changes(line[x], given[x])) {
                    out[x] = 0;
                    unchanged = true;
                    continue;
                }
                out[x] = line[x] | 0xFF000000u;
                if (distinct.size() <= MaxColours && (x == 0 || out[x] != out[x - 1]))
                    distinct.insert(out[x]);
            }
        }
        // Exactly a palette's worth of changed colours leaves no entry for
        // the clear ones: the unchanged pixels are written with the colours
        // they were given, which keeps a frame of at most 256 colours exact.
        if (unchanged && distinct.size() == MaxColours)
            for (int y = top; y < bottom; ++y) {
                const QRgb* given = givenLine(y) + left;
                QRgb* out = reinterpret_cast<QRgb*>(part.scanLine(y - top));
                for (int x = 0; x < part.width(); ++x)
                    if (qAlpha(out[x]) == 0) out[x] = qAlpha(given[x]) ? given[x] : qRgb(0, 0, 0);
            }
        img = ReducePalette(part);
        // What was given from now on.
        for (int y = top; y < bottom; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(pic.constScanLine(y));
            QRgb* given = givenLine(y);
            for (int x = left; x < right; ++x)
                if (changes(line[x], given[x])) given[x] = line[x] | 0xFF000000u;
        }
    }
    ++d_->Count;

    int transparent = NO_TRANSPARENT_COLOR;
    for (int i = 0; i < img.Palette.size(); ++i)
        if (qAlpha(img.Palette[i]) == 0) transparent = i;
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = std::clamp(RoundHalfEven(std::max(0, f.DelayMs) / 10.0), 0, 65535);
    gcb.TransparentColor = transparent;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_OK)
        return Fail(GifError(gif->Error));

    // A colour table holds a power of two entries, at least two; its size
    // sets the width of the compressed codes.
    const int bits = std::max(1, GifBitSize(int(img.Palette.size())));
    std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(1 << bits, nullptr));
    if (!map) return Fail(GifError(E_GIF_ERR_NOT_ENOUGH_MEM));
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb c = i < img.Palette.size() ? img.Palette[i] : qRgb(0, 0, 0);
        map->Colors[i] =
            GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    if (EGifPutImageDesc(gif, outLeft, outTop, img.Width, img.Height, false, map.get()) != GIF_OK)
        return Fail(GifError(gif->Error));
    for (int y = 0; y < img.Height; ++y) {
        auto* line = const_cast<GifPixelType*>(img.Indices.data() + size_t(y) * size_t(img.Width));
        if (EGifPutLine(gif, line, img.Width) != GIF_OK) return Fail(GifError(gif->Error));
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
