#pragma once
// Animated GIF writing over giflib. Each frame gets its own colour table of
// at most 256 colours, reduced from the true-colour picture by median cut,
// and its own display time.
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace GifWriter {

struct Frame {
    Frame() = default;
    Frame(QImage image, int32_t delayMs, QPoint at = QPoint())
        : Image(std::move(image)), DelayMs(delayMs), At(at) {}
    // Any format; alpha is ignored (frames are opaque). An 8-bit indexed
    // picture (Format_Indexed8, 1..256 colours) is written with its own
    // colour table as it stands.
    QImage Image;
    int32_t DelayMs = 0; // display time; GIF keeps hundredths, rounded half to even
    // Where the picture lies on the screen. A frame given as only the part
    // of the screen that may have changed leaves the rest as shown before.
    QPoint At;
};

// A picture reduced to a palette: one index per pixel, row by row.
struct IndexedImage {
    int Width = 0;
    int Height = 0;
    QVector<QRgb> Palette; // 1..256 opaque colours
    std::vector<uint8_t> Indices;
};

// A picture of at most 256 colours keeps them exactly; more colours are
// grouped by median cut into 256 boxes, each shown by its weighted mean.
IndexedImage ReducePalette(const QImage& image);

// The reduced picture as a Format_Indexed8 image whose colour table is the
// palette: a quarter of the memory of a true-colour picture, and written by
// Encode exactly as the picture it was reduced from would be.
QImage ToIndexed8(const IndexedImage& reduced);
inline QImage ReduceToIndexed8(const QImage& image) {
    return ToIndexed8(ReducePalette(image));
}

// Writes a GIF89a file frame by frame, so that a long recording never has to
// be held whole. Each frame lies at its place on the screen (the top left
// unless told); after the first, a frame is written as the rectangle in which
// it differs from the picture shown before it, with the pixels that stay the
// same left transparent: the file shows exactly the given pictures, and the
// unchanged parts of a table scene cost next to nothing.
class Encoder {
public:
    // `screen`: the size of the largest frame to come.
    explicit Encoder(QSize screen);
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // False once anything failed (the frame is empty, reaches beyond the
    // screen, or giflib fails); later frames are then ignored.
    bool Add(const Frame& frame);
    // The whole file; empty, with `error` set, after a failure or when no
    // frame was added.
    QByteArray Finish(QString* error = nullptr);

private:
    bool Fail(const QString& why);
    struct State;
    std::unique_ptr<State> d_;
};

// The whole GIF89a file of the frames, frame 1 first, each at its place on a
// screen just large enough to hold them all (written by Encoder).
// Empty, with `error` set, when there are no frames, a frame is empty or
// larger than a GIF allows, or giflib fails.
QByteArray Encode(const std::vector<Frame>& frames, QString* error = nullptr);

} // namespace GifWriter
