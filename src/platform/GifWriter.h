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
    // Any format. A clear pixel (alpha 0) leaves the screen as the frames
    // before it left it; any other alpha is ignored (frames are opaque).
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
    // 1..256 entries: opaque colours, and one clear entry last when the
    // picture has clear pixels.
    QVector<QRgb> Palette;
    std::vector<uint8_t> Indices;
};

// A picture of at most 256 colours keeps them exactly; more colours are
// grouped by median cut into 256 boxes, each shown by its weighted mean.
// Clear pixels share one clear entry, which leaves room for 255 colours.
IndexedImage ReducePalette(const QImage& image);

// The reduced picture as a Format_Indexed8 image whose colour table is the
// palette: a quarter of the memory of a true-colour picture, and written by
// Encode as the picture it was reduced from would show.
QImage ToIndexed8(const IndexedImage& reduced);
inline QImage ReduceToIndexed8(const QImage& image) {
    return ToIndexed8(ReducePalette(image));
}

// Writes a GIF89a file frame by frame, so that a long recording never has to
// be held whole. Each frame lies at its place on the screen (the top left
// unless told) and is written as the rectangle of the pixels whose colour
// differs from the one the frames before gave them, with the others left
// transparent, and only the changed pixels' colours reduced to its palette:
// the file shows the given pictures (exactly where a frame has at most 256
// colours), and the unchanged parts of a table scene cost next to nothing
// however many colours the table has.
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
