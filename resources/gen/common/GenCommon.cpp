/*
 * Gives resource generators their output side and a few drawing helpers. GenMain resets the output
 * folder, stores its path and the extra arguments in two globals, then runs the generator's
 * callback. The Save functions build file paths from that stored folder, so they belong inside the
 * callback. Errors travel as exceptions from Fail up to GenMain, which prints them and turns them
 * into an exit code.
 */
#include "GenCommon.h"

#include <QPainter>
#include <QTransform>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <gif_lib.h>

namespace Gen {
namespace {
// Set by GenMain before the callback runs, ending in '/', so a file path is plain concatenation.
QString g_out;
QStringList g_args;

// A short write counts as failure too, so a full disk cannot pass for success.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        Fail("cannot write " + path);
}
} // namespace

// Throws instead of exiting, so locals are destroyed on the way up to GenMain; callers need no
// return after it.
void Fail(const QString& why) {
    throw Failure(why.toStdString());
}
QString OutDir() {
    return g_out;
}
const QStringList& Args() {
    return g_args;
}

void SavePng(const QImage& image, const QString& name) {
    if (image.isNull()) Fail("empty picture " + name);
    if (!image.save(g_out + name + ".png", "PNG")) Fail("cannot write " + name + ".png");
}

void SaveJpeg(const QImage& image, const QString& name, int quality) {
    if (image.isNull()) Fail("empty picture " + name);
    // JPEG has no alpha channel, hence the conversion to an opaque format first.
    if (!image.convertToFormat(QImage::Format_RGB32).save(g_out + name + ".jpg", "JPEG", quality))
        Fail("cannot write " + name + ".jpg");
}

// Low byte first whatever the host's byte order: 0x1234 is appended as 34 12.
void PutU16(QByteArray& b, uint16_t v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void PutU32(QByteArray& b, uint32_t v) {
    PutU16(b, uint16_t(v & 0xFFFF));
    PutU16(b, uint16_t(v >> 16));
}

void SaveWav(const std::vector<float>& samples, int sampleRate, const QString& name) {
    if (samples.empty()) Fail("empty sound " + name);
    QByteArray w;
    const uint32_t data = uint32_t(samples.size() * 2);
    w.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data. Three samples give data 6, RIFF size 42 and a file of 50 bytes.
    PutU32(w, 36 + data);
    w.append("WAVEfmt ");
    PutU32(w, 16);
    PutU16(w, 1); // PCM
    PutU16(w, 1); // mono
    PutU32(w, uint32_t(sampleRate));
    // Bytes per second: one channel of 2 bytes, so 44100 Hz gives 88200.
    PutU32(w, uint32_t(sampleRate) * 2);
    PutU16(w, 2);
    PutU16(w, 16);
    w.append("data");
    PutU32(w, data);
    for (float s : samples) {
        // NaN and both infinities become silence; only finite values are clamped. Full scale maps
        // to -32767..32767, so -32768 is never written.
        float c = std::isfinite(s) ? std::fmax(-1.0f, std::fmin(1.0f, s)) : 0.0f;
        PutU16(w, uint16_t(int16_t(std::lrint(c * 32767.0f))));
    }
    WriteFile(g_out + name + ".wav", w);
}

void SaveBytes(const QByteArray& bytes, const QString& fileName) {
    WriteFile(g_out + fileName, bytes);
}

void SaveGif(const std::vector<QImage>& frames, const std::vector<int>& delaysCs,
             const QString& name, bool loop) {
    if (frames.empty() || frames.size() != delaysCs.size()) Fail("bad GIF frames for " + name);
    const QSize size = frames.front().size();
    const QString path = g_out + name + ".gif";
    int err = 0;
    GifFileType* g = EGifOpenFileName(QFile::encodeName(path).constData(), false, &err);
    if (!g) Fail("cannot create " + path);
    // Must come before the screen descriptor, which writes the version into the file header;
    // transparency and looping need GIF89a.
    EGifSetGifVersion(g, true);
    // Closes the encoder before throwing, since nothing else would release it.
    auto check = [&](int rc, const char* what) {
        if (rc != GIF_OK) {
            EGifCloseFile(g, &err);
            Fail(QString("GIF %1 failed for %2").arg(what, name));
        }
    };
    check(EGifPutScreenDesc(g, size.width(), size.height(), 8, 0, nullptr), "screen");
    if (loop) {
        unsigned char netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // Sub-block id 1, then a 16-bit repeat count, where 0 means without end.
        unsigned char loops[] = {1, 0, 0};
        check(EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE), "loop");
        check(EGifPutExtensionBlock(g, sizeof netscape, netscape), "loop");
        check(EGifPutExtensionBlock(g, sizeof loops, loops), "loop");
        check(EGifPutExtensionTrailer(g), "loop");
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        QImage argb = frames[i].convertToFormat(QImage::Format_ARGB32);
        if (argb.size() != size) Fail("GIF frames differ in size: " + name);
        // Index 0 is transparent; the rest comes from Qt's colour reduction.
        QImage opaque = argb.convertToFormat(QImage::Format_RGB32);
        QImage ind = opaque.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        QList<QRgb> table = ind.colorTable();
        // Slot 0 is reserved for transparency, which leaves 255 for colours.
        if (table.size() > 255) table.resize(255);
        ColorMapObject* map = GifMakeMapObject(256, nullptr);
        map->Colors[0] = {0, 0, 0};
        // Colours move up one slot, so table[0] lands in map entry 1; unused entries are black.
        for (int c = 0; c < 255; ++c) {
            QRgb v = c < table.size() ? table[c] : 0;
            map->Colors[c + 1] = {GifByteType(qRed(v)), GifByteType(qGreen(v)),
                                  GifByteType(qBlue(v))};
        }
        // Disposal method 2 clears the frame before the next one, so transparent pixels don't show
        // the old picture; bit 0 turns transparency on and the last byte names index 0. The delay
        // is little-endian: 300 becomes 44, 1.
        unsigned char gce[4] = {uint8_t((2 << 2) | 1), uint8_t(delaysCs[i] & 0xFF),
                                uint8_t(delaysCs[i] >> 8), 0};
        check(EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce), "frame control");
        int rc = EGifPutImageDesc(g, 0, 0, size.width(), size.height(), false, map);
        // Freed before rc is checked, because check may throw and the map would leak.
        GifFreeMapObject(map);
        check(rc, "image");
        std::vector<GifPixelType> row(size.width());
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            const uchar* idx = ind.constScanLine(y);
            // Alpha comes from the ARGB copy, the colour from the indexed one, shifted to match
            // the map: index 7 is written as 8, while 254 and 255 both become 255.
            for (int x = 0; x < size.width(); ++x)
                row[x] = qAlpha(src[x]) < 128 ? 0 : GifPixelType(std::min<int>(idx[x], 254) + 1);
            check(EGifPutLine(g, row.data(), size.width()), "line");
        }
    }
    if (EGifCloseFile(g, &err) != GIF_OK) Fail("cannot finish " + path);
}

} // namespace Gen

int GenMain(int argc, char** argv, const std::function<void()>& make) {
    // Qt reads this when the application object is built, so it must be set first; no display is
    // then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [ARGS...]\n", argv[0]);
        return 2;
    }
    try {
        QDir dir(args[1]);
        // Everything already in the folder is deleted, so no stale output survives a run.
        if (dir.exists() && !dir.removeRecursively()) Gen::Fail("cannot empty " + args[1]);
        if (!QDir().mkpath(args[1])) Gen::Fail("cannot create " + args[1]);
        Gen::g_out = QDir(args[1]).absolutePath() + '/';
        Gen::g_args = args.mid(2);
        make();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

namespace Gen {

QImage Blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels until it is filled.
    img.fill(Qt::transparent);
    return img;
}

void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

QPainterPath SuitPath(Suit s) {
    QPainterPath p;
    // The club's circles and rectangle overlap; the default odd-even rule would punch holes there.
    p.setFillRule(Qt::WindingFill);
    switch (s) {
    case Suit::Heart:
        p.moveTo(50, 96);
        p.cubicTo(22, 72, 0, 52, 0, 30);
        p.cubicTo(0, 12, 13, 2, 27, 2);
        p.cubicTo(38, 2, 46, 9, 50, 19);
        p.cubicTo(54, 9, 62, 2, 73, 2);
        p.cubicTo(87, 2, 100, 12, 100, 30);
        p.cubicTo(100, 52, 78, 72, 50, 96);
        break;
    case Suit::Diamond:
        p.moveTo(50, 0);
        p.quadTo(66, 28, 90, 50);
        p.quadTo(66, 72, 50, 100);
        p.quadTo(34, 72, 10, 50);
        p.quadTo(34, 28, 50, 0);
        break;
    case Suit::Spade:
        p.moveTo(50, 2);
        p.cubicTo(70, 26, 100, 42, 100, 62);
        p.cubicTo(100, 77, 89, 86, 76, 86);
        p.cubicTo(66, 86, 58, 81, 54, 73);
        p.quadTo(56, 90, 68, 99);
        p.lineTo(32, 99);
        p.quadTo(44, 90, 46, 73);
        p.cubicTo(42, 81, 34, 86, 24, 86);
        p.cubicTo(11, 86, 0, 77, 0, 62);
        p.cubicTo(0, 42, 30, 26, 50, 2);
        break;
    case Suit::Club:
        p.addEllipse(QPointF(50, 26), 23, 23);
        p.addEllipse(QPointF(25, 60), 23, 23);
        p.addEllipse(QPointF(75, 60), 23, 23);
        // Fills the gap between the three circles, for instance at (50, 50), which none of them
        // reaches.
        p.addRect(QRectF(42, 30, 16, 34));
        p.moveTo(47, 62);
        p.quadTo(46, 88, 32, 99);
        p.lineTo(68, 99);
        p.quadTo(54, 88, 53, 62);
        p.closeSubpath();
        break;
    }
    return p;
}

QPainterPath TextPath(const QString& text, const QFont& font, QPointF centre, double maxWidth) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    double scale = 1;
    // Only shrinks: a 200-wide text with maxWidth 100 gets 0.5, a narrower one keeps 1. Empty text
    // has width 0 and so never reaches the division when maxWidth is not negative.
    if (b.width() > maxWidth) scale = maxWidth / b.width();
    QTransform t;
    // Points go through these steps in reverse: the outline's centre moves to the origin, is
    // scaled there, then moves to `centre`. Scaling first would shift the text off centre.
    t.translate(centre.x(), centre.y());
    t.scale(scale, scale);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

} // namespace Gen
