/*
 * Turns the bytes of a cursor file into a picture with a hot spot, and that into a Qt cursor.
 * DecodeCur hands the whole file to DecodeCurBytes, while DecodeAni first walks the RIFF chunks
 * and hands over the body of the first icon chunk. DecodeCurBytes picks one directory entry and
 * gives its data to Qt's PNG reader or to DecodeDib. Positions and lengths come from the file
 * itself, so they are checked against a Bytes view before use, and damage ends in an Error. The
 * functions share no state between calls.
 */
#include "platform/Cursors.h"

#include <QPixmap>
#include <cstring>

namespace Cursors {
namespace {

constexpr int MaxSide = 256;

// A view that owns nothing: the buffer behind it must outlive it.
class Bytes {
public:
    Bytes(const char* d, size_t n) : d_(reinterpret_cast<const uint8_t*>(d)), n_(n) {}
    // Compares by subtraction so that off + len cannot wrap. With 10 bytes, off 8 and len 4, the
    // second test is 4 <= 2 and fails.
    bool Has(size_t off, size_t len) const { return off <= n_ && len <= n_ - off; }
    void Need(size_t off, size_t len) const {
        if (!Has(off, len)) throw Error("damaged cursor file");
    }
    uint8_t U8(size_t off) const {
        Need(off, 1);
        return d_[off];
    }
    // Little-endian: the bytes 34 12 (hex) give 0x1234.
    uint16_t U16(size_t off) const {
        Need(off, 2);
        return uint16_t(d_[off] | d_[off + 1] << 8);
    }
    uint32_t U32(size_t off) const { return uint32_t(U16(off)) | uint32_t(U16(off + 2)) << 16; }
    // Unchecked, unlike the readers above: the caller must have established the range first.
    const uint8_t* At(size_t off) const { return d_ + off; }
    size_t Size() const { return n_; }

private:
    const uint8_t* d_;
    size_t n_;
};

// Rows are padded to whole 32-bit units. Ten pixels of 24 bits take 30 bytes, and (240 + 31) / 32
// * 4 gives 32.
size_t RowBytes(size_t width, unsigned bpp) {
    return ((width * bpp + 31) / 32) * 4;
}

// A device-independent bitmap of a cursor: colour rows bottom-up, followed by
// the 1-bit AND mask; the header's height counts both.
QImage DecodeDib(const Bytes& b, size_t at, size_t len) {
    b.Need(at, len);
    // From here offsets count from the bitmap's header, and no read can stray into a neighbouring
    // picture.
    Bytes d(reinterpret_cast<const char*>(b.At(at)), len);
    const uint32_t hdr = d.U32(0);
    if (hdr < 40 || hdr > len) throw Error("damaged cursor bitmap");
    const int32_t w = int32_t(d.U32(4));
    const int32_t h2 = int32_t(d.U32(8));
    const unsigned bpp = d.U16(14);
    const uint32_t compression = d.U32(16);
    if (w <= 0 || w > MaxSide || h2 <= 0 || h2 > 2 * MaxSide || compression != 0)
        throw Error("unsupported cursor bitmap");
    // A stored height of 64 means 32 picture rows. A stored height of 1 passes the range test
    // above but leaves no row, hence the next check.
    const int h = h2 / 2;
    if (h == 0) throw Error("unsupported cursor bitmap");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        throw Error("unsupported cursor colour depth");
    size_t colours = 0;
    if (bpp <= 8) {
        colours = d.U32(32);
        // Zero stands for a full palette, and a count too large for the depth is treated alike: at
        // 8 bits both give 256 entries, so the pixels start 1024 bytes after the header.
        if (colours == 0 || colours > (1u << bpp)) colours = size_t(1) << bpp;
    }
    const size_t palette = hdr;
    const size_t xorAt = palette + 4 * colours;
    const size_t xorRow = RowBytes(size_t(w), bpp);
    const size_t andAt = xorAt + xorRow * size_t(h);
    const size_t andRow = RowBytes(size_t(w), 1);
    d.Need(xorAt, xorRow * size_t(h));
    // The colour rows are required, but the mask may be missing; a picture without mask or alpha
    // comes out fully opaque.
    const bool hasMask = d.Has(andAt, andRow * size_t(h));

    QImage img(w, h, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        const size_t row = xorAt + xorRow * size_t(h - 1 - y);
        QRgb* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            uint8_t r, g, bl, a = 255;
            if (bpp == 32 || bpp == 24) {
                const size_t p = row + size_t(x) * (bpp / 8);
                bl = d.U8(p);
                g = d.U8(p + 1);
                r = d.U8(p + 2);
                if (bpp == 32) {
                    a = d.U8(p + 3);
                    anyAlpha = anyAlpha || a != 0;
                }
            } else {
                const size_t bit = size_t(x) * bpp;
                const uint8_t byte = d.U8(row + bit / 8);
                // The leftmost pixel sits in the highest bits. At 4 bits the byte 0xAB gives 0xA
                // for x = 0 (shift 4) and 0xB for x = 1 (shift 0).
                const unsigned idx = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // A short palette is followed directly by pixel rows, which would otherwise be
                // read as colours.
                if (idx >= colours) throw Error("damaged cursor palette");
                const size_t c = palette + 4 * idx;
                bl = d.U8(c);
                g = d.U8(c + 1);
                r = d.U8(c + 2);
            }
            out[x] = qRgba(r, g, bl, a);
        }
    }
    // Without real alpha the AND mask says which pixels are transparent.
    if (!(bpp == 32 && anyAlpha)) {
        for (int y = 0; y < h; ++y) {
            QRgb* out = reinterpret_cast<QRgb*>(img.scanLine(y));
            const size_t row = andAt + andRow * size_t(h - 1 - y);
            for (int x = 0; x < w; ++x) {
                bool transparent = hasMask && ((d.U8(row + size_t(x) / 8) >> (7 - x % 8)) & 1);
                // The OR forces full opacity: a 32-bit picture whose alpha bytes are all zero
                // would otherwise be invisible.
                out[x] = transparent ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
            }
        }
    }
    return img;
}

Frame DecodeCurBytes(const Bytes& b) {
    if (b.U16(0) != 0) throw Error("not a cursor file");
    const uint16_t type = b.U16(2);
    const uint16_t count = b.U16(4);
    if ((type != 1 && type != 2) || count == 0) throw Error("not a cursor file");
    b.Need(6, size_t(count) * 16);
    // The largest picture wins.
    int best = -1, bestSide = -1;
    for (int i = 0; i < count; ++i) {
        const size_t e = 6 + size_t(i) * 16;
        // The width byte cannot hold 256, so 0 stands for it. Widths 32, 0 and 48 give sides 32,
        // 256 and 48, and the second entry wins. Only widths are compared, and the first of equals
        // stays.
        int side = b.U8(e) ? b.U8(e) : 256;
        if (side > bestSide) {
            best = i;
            bestSide = side;
        }
    }
    const size_t e = 6 + size_t(best) * 16;
    const uint32_t len = b.U32(e + 8);
    // Counts from the start of the view, which for an animated cursor is the icon chunk's body and
    // not the file.
    const uint32_t at = b.U32(e + 12);
    b.Need(at, len);
    Frame f;
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (len >= 8 && std::memcmp(b.At(at), png, 8) == 0) {
        f.Image =
            QImage::fromData(b.At(at), int(len), "PNG").convertToFormat(QImage::Format_ARGB32);
        // A failed decode yields a null image, which the conversion passes on, so one test after
        // both steps is enough.
        if (f.Image.isNull() || f.Image.width() > MaxSide || f.Image.height() > MaxSide)
            throw Error("damaged cursor picture");
    } else {
        f.Image = DecodeDib(b, at, len);
    }
    // Only a cursor's entry keeps the hot spot at these offsets; in an icon's entry the same bytes
    // describe the colour format.
    if (type == 2) {
        f.HotSpot = QPoint(b.U16(e + 4), b.U16(e + 6));
    } else {
        f.HotSpot = QPoint(f.Image.width() / 2, f.Image.height() / 2);
    }
    // Keeps the hot spot on the picture: 40 in a picture 32 wide becomes 31.
    f.HotSpot.setX(std::min(f.HotSpot.x(), f.Image.width() - 1));
    f.HotSpot.setY(std::min(f.HotSpot.y(), f.Image.height() - 1));
    return f;
}

} // namespace

Frame DecodeCur(const QByteArray& file) {
    return DecodeCurBytes(Bytes(file.constData(), size_t(file.size())));
}

Frame DecodeAni(const QByteArray& file, int* frameCount) {
    Bytes b(file.constData(), size_t(file.size()));
    b.Need(0, 12);
    if (std::memcmp(b.At(0), "RIFF", 4) != 0 || std::memcmp(b.At(8), "ACON", 4) != 0)
        throw Error("not an animated cursor");
    // The RIFF size leaves out its own first 8 bytes. Taking the smaller value keeps the walk
    // inside the data when the header claims more than there is.
    const size_t end = std::min<size_t>(b.Size(), size_t(b.U32(4)) + 8);
    int frames = 0;
    bool haveFrame = false;
    Frame first;
    // Walk the chunks; the frames are "icon" chunks inside LIST "fram".
    size_t pos = 12;
    while (pos + 8 <= end) {
        const size_t len = b.U32(pos + 4);
        const size_t body = pos + 8;
        // The loop condition guarantees body <= end, so the subtraction cannot wrap.
        if (len > end - body) throw Error("damaged animated cursor");
        if (std::memcmp(b.At(pos), "LIST", 4) == 0 && len >= 4 &&
            std::memcmp(b.At(body), "fram", 4) == 0) {
            size_t p = body + 4;
            const size_t listEnd = body + len;
            while (p + 8 <= listEnd) {
                const size_t l = b.U32(p + 4);
                if (l > listEnd - (p + 8)) throw Error("damaged animated cursor");
                if (std::memcmp(b.At(p), "icon", 4) == 0) {
                    // Later frames are counted but not decoded, so damage inside their pictures
                    // goes unnoticed.
                    if (!haveFrame) {
                        first =
                            DecodeCurBytes(Bytes(reinterpret_cast<const char*>(b.At(p + 8)), l));
                        haveFrame = true;
                    }
                    ++frames;
                }
                // Chunks start at even distances: a body of 5 bytes advances by 8 + 5 + 1 = 14.
                p += 8 + l + (l & 1);
            }
        }
        pos = body + len + (len & 1);
    }
    if (!haveFrame) throw Error("animated cursor without frames");
    // Written only on success; when an Error is thrown the caller's variable keeps its value.
    if (frameCount) *frameCount = frames;
    return first;
}

QCursor ToCursor(const Frame& frame) {
    return QCursor(QPixmap::fromImage(frame.Image), frame.HotSpot.x(), frame.HotSpot.y());
}

} // namespace Cursors
