#include "platform/GifWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

struct ReadBack {
    QList<QImage> Frames;
    QList<int> Delays;
    QSize Size;
};

ReadBack Decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    ReadBack r;
    r.Size = reader.size();
    for (;;) {
        QImage img = reader.read();
        if (img.isNull()) break;
        r.Frames.push_back(img.convertToFormat(QImage::Format_RGB32));
        // Qt reports the delay of the frame just read.
        r.Delays.push_back(reader.nextImageDelay());
    }
    return r;
}

// Red follows x, green y, blue a smooth mix or a scattered one: 65 536
// different colours either way.
QImage Gradient(bool scattered) {
    QImage img(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            img.setPixel(x, y, qRgb(x, y, scattered ? (x * 7 + y * 3) & 0xFF : (x + y) / 2));
    return img;
}

struct GifReadBuffer {
    QByteArray Bytes;
    qsizetype At;
};

int ReadFromBuffer(GifFileType* gif, GifByteType* out, int length) {
    auto* b = static_cast<GifReadBuffer*>(gif->UserData);
    const int n = int(std::min<qsizetype>(length, b->Bytes.size() - b->At));
    std::copy_n(b->Bytes.constData() + b->At, n, reinterpret_cast<char*>(out));
    b->At += n;
    return n;
}

int MaxChannelError(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

TEST(GifWriter, FewColoursComeBackExactly) {
    QImage img(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x % 16) * 17, (y % 16) * 17, 200)); // 256 colours
    const GifWriter::IndexedImage reduced = GifWriter::ReducePalette(img);
    std::set<QRgb> distinct;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            distinct.insert(img.pixel(x, y));
    EXPECT_EQ(reduced.Palette.size(), qsizetype(distinct.size()));

    const ReadBack r = Decode(GifWriter::Encode({{img, 100}}));
    ASSERT_EQ(r.Frames.size(), 1);
    EXPECT_EQ(MaxChannelError(r.Frames[0], img.convertToFormat(QImage::Format_RGB32)), 0);

    // One colour still makes a valid (two-entry) colour table.
    QImage flat(5, 5, QImage::Format_RGB32);
    flat.fill(qRgb(1, 2, 3));
    const ReadBack f = Decode(GifWriter::Encode({{flat, 10}}));
    ASSERT_EQ(f.Frames.size(), 1);
    EXPECT_EQ(f.Frames[0].pixel(4, 4), qRgb(1, 2, 3));
}

TEST(GifWriter, ManyColoursAreReducedCloselyTo256) {
    for (const auto& [scattered, bound] : {std::pair{false, 12}, std::pair{true, 40}}) {
        const QImage img = Gradient(scattered);
        EXPECT_EQ(GifWriter::ReducePalette(img).Palette.size(), 256);
        const ReadBack r = Decode(GifWriter::Encode({{img, 100}}));
        ASSERT_EQ(r.Frames.size(), 1);
        EXPECT_LE(MaxChannelError(r.Frames[0], img), bound) << "scattered " << scattered;
    }
}

TEST(GifWriter, FramesKeepTheirOrderDelaysAndSizes) {
    QImage a(40, 30, QImage::Format_RGB32), b(40, 30, QImage::Format_RGB32),
        c(20, 10, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::blue);
    c.fill(Qt::green);
    const ReadBack r = Decode(GifWriter::Encode({{a, 1000}, {b, 250}, {c, 5000}}));
    EXPECT_EQ(r.Size, QSize(40, 30));
    ASSERT_EQ(r.Frames.size(), 3);
    EXPECT_EQ(r.Delays, (QList<int>{1000, 250, 5000}));
    EXPECT_EQ(r.Frames[0].pixel(39, 29), qRgb(255, 0, 0));
    EXPECT_EQ(r.Frames[1].pixel(0, 0), qRgb(0, 0, 255));
    // The smaller frame is drawn at the top left over the one before it.
    EXPECT_EQ(r.Frames[2].pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(r.Frames[2].pixel(39, 29), qRgb(0, 0, 255));
}

TEST(GifWriter, UnusableInputGivesNoBytesAndAReason) {
    QString why;
    EXPECT_TRUE(GifWriter::Encode({}, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_TRUE(GifWriter::Encode({{QImage(), 100}}, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}

TEST(GifWriter, AReducedPictureShowsAsTheWholeOne) {
    QImage few(30, 20, QImage::Format_RGB32);
    few.fill(qRgb(10, 20, 30));
    for (int x = 0; x < 30; ++x)
        few.setPixel(x, x % 20, qRgb(x * 8, 0, 255));
    for (const QImage& picture : {Gradient(false), Gradient(true), few}) {
        const QImage small = GifWriter::ReduceToIndexed8(picture);
        EXPECT_EQ(small.format(), QImage::Format_Indexed8);
        EXPECT_EQ(small.size(), picture.size());
        EXPECT_LE(small.sizeInBytes() * 3, picture.sizeInBytes());
        const ReadBack whole = Decode(GifWriter::Encode({{picture, 100}}));
        const ReadBack reduced = Decode(GifWriter::Encode({{small, 100}}));
        ASSERT_EQ(whole.Frames.size(), 1);
        ASSERT_EQ(reduced.Frames.size(), 1);
        EXPECT_TRUE(reduced.Frames[0] == whole.Frames[0]);
    }
}

TEST(GifWriter, AnIndexedPictureShowsItsOwnColours) {
    QImage img(4, 3, QImage::Format_Indexed8);
    img.setColorTable({qRgb(255, 0, 0), qRgba(0, 0, 255, 128), qRgb(0, 255, 0)});
    img.fill(1);
    img.setPixel(3, 2, 2);
    ReadBack r = Decode(GifWriter::Encode({{img, 10}}));
    ASSERT_EQ(r.Frames.size(), 1);
    EXPECT_EQ(r.Frames[0].pixel(0, 0), qRgb(0, 0, 255)); // alpha ignored
    EXPECT_EQ(r.Frames[0].pixel(3, 2), qRgb(0, 255, 0));
    // A pixel naming no colour of the table: the picture is reduced as Qt
    // shows it, never written with an index the file's table lacks.
    img.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    r = Decode(GifWriter::Encode({{img, 10}}));
    ASSERT_EQ(r.Frames.size(), 1);
    EXPECT_EQ(r.Frames[0].pixel(0, 0), qRgb(0, 0, 255));
}

// A table-like round: a speckled felt, a card moving over it, a frame that
// changes nothing, one of too many colours, and a smaller one. Every frame
// decodes to the whole picture as it was given (exactly, or closely where it
// has more colours than a GIF holds), though after the first only what
// changed is written.
TEST(GifWriter, FramesWrittenAsDifferencesDecodeToTheWholePictures) {
    QImage felt(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < felt.height(); ++y)
        for (int x = 0; x < felt.width(); ++x)
            felt.setPixel(x, y, qRgb(0, 100 + (x * 7 + y * 13) % 40, 30));
    std::vector<QImage> pictures;
    for (int step = 0; step < 6; ++step) {
        QImage f = felt.copy();
        for (int y = 10 + step * 3; y < 50 + step * 3; ++y)
            for (int x = 20 + step * 9; x < 48 + step * 9; ++x)
                f.setPixel(x, y, y == 10 + step * 3 ? qRgb(0, 0, 0) : qRgb(250, 250, 240));
        pictures.push_back(f);
    }
    pictures.push_back(pictures.back()); // nothing changed
    QImage busy = pictures.back().copy();
    for (int y = 60; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            busy.setPixel(x, y, qRgb(x, y * 2, (x * y) & 0xFF));
    pictures.push_back(busy);
    pictures.push_back(felt); // back to the felt: the busy part changes again
    QImage small(50, 40, QImage::Format_RGB32);
    small.fill(qRgb(200, 0, 0));
    pictures.push_back(small);

    std::vector<GifWriter::Frame> frames;
    for (const QImage& p : pictures)
        frames.push_back({p, 100});
    const QByteArray bytes = GifWriter::Encode(frames);
    const ReadBack r = Decode(bytes);
    ASSERT_EQ(r.Frames.size(), qsizetype(pictures.size()));
    EXPECT_EQ(r.Size, QSize(160, 120));
    for (size_t n = 0; n + 1 < pictures.size(); ++n) {
        const QImage& shown = r.Frames[qsizetype(n)];
        if (n == 7)
            EXPECT_LE(MaxChannelError(shown, pictures[n]), 40);
        else
            EXPECT_TRUE(shown == pictures[n]) << "frame " << n;
    }
    // The smaller frame lies over the top left of the one before it.
    const QImage& last = r.Frames.back();
    EXPECT_EQ(last.pixel(49, 39), qRgb(200, 0, 0));
    EXPECT_EQ(last.pixel(100, 100), felt.pixel(100, 100));

    // The moving card costs a fraction of whole frames.
    const std::vector<GifWriter::Frame> moving(frames.begin(), frames.begin() + 6);
    const qsizetype one = GifWriter::Encode({frames[0]}).size();
    EXPECT_LT(GifWriter::Encode(moving).size() * 2, one * 6);
}

// A card moving over a picture of far more colours than a palette holds,
// then a frame clear but for one pixel: only the changed pixels are written
// (the unchanged ones stay as shown, however the next frame's colours fall
// into a palette), all of it close to the pictures; giflib reads it all.
TEST(GifWriter, OnlyChangedPixelsAreWrittenHoweverManyColoursThePictureHas) {
    const QImage base = Gradient(false);
    std::vector<GifWriter::Frame> frames;
    for (int step = 0; step < 5; ++step) {
        QImage f = base.copy();
        for (int y = 40 + 9 * step; y < 100 + 9 * step; ++y)
            for (int x = 30 + 20 * step; x < 70 + 20 * step; ++x)
                f.setPixel(x, y, y % 10 ? qRgb(250, 250, 240) : qRgb(200, 0, 0));
        frames.push_back({f, 100});
    }
    QImage dot(base.size(), QImage::Format_ARGB32);
    dot.fill(Qt::transparent);
    dot.setPixel(5, 6, qRgb(0, 0, 255));
    frames.push_back({dot, 100});

    const QByteArray bytes = GifWriter::Encode(frames);
    const ReadBack r = Decode(bytes);
    ASSERT_EQ(r.Frames.size(), qsizetype(frames.size()));
    auto card = [](int n) { return QRect(30 + 20 * n, 40 + 9 * n, 40, 60); };
    for (int n = 0; n < 5; ++n) {
        const QImage& shown = r.Frames[n];
        EXPECT_LE(MaxChannelError(shown, frames[size_t(n)].Image), 40) << n;
        if (n == 0) continue;
        // Outside the card's two places every pixel is as the frame before showed it.
        QImage before = r.Frames[n - 1].copy(), now = shown.copy();
        for (const QRect& place : {card(n - 1), card(n)}) {
            QPainter(&before).fillRect(place, Qt::black);
            QPainter(&now).fillRect(place, Qt::black);
        }
        EXPECT_TRUE(now == before) << n;
    }
    QImage last = r.Frames[4].copy();
    last.setPixel(5, 6, qRgb(0, 0, 255));
    EXPECT_TRUE(r.Frames[5] == last);
    // Each moving step costs a small part of the first, whole frame.
    const qsizetype first = GifWriter::Encode({frames[0]}).size();
    EXPECT_LT(bytes.size(), 2 * first);

    GifReadBuffer source{bytes, 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&source, ReadFromBuffer, &code);
    ASSERT_NE(gif, nullptr) << code;
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, int(frames.size()));
    EXPECT_EQ(gif->SWidth, base.width());
    DGifCloseFile(gif, &code);
}

// The encoder fed frame by frame gives the file Encode gives; a frame
// larger than the screen stops it with a reason.
TEST(GifWriter, EncoderFrameByFrame) {
    QImage a(30, 20, QImage::Format_RGB32), b(30, 20, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::red);
    b.setPixel(4, 5, qRgb(0, 0, 255));
    GifWriter::Encoder encoder(QSize(30, 20));
    EXPECT_TRUE(encoder.Add({a, 100}));
    EXPECT_TRUE(encoder.Add({b, 200}));
    EXPECT_TRUE(encoder.Finish() == GifWriter::Encode({{a, 100}, {b, 200}}));

    GifWriter::Encoder tooSmall(QSize(10, 10));
    EXPECT_FALSE(tooSmall.Add({a, 100}));
    QString why;
    EXPECT_TRUE(tooSmall.Finish(&why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    GifWriter::Encoder none(QSize(10, 10));
    EXPECT_TRUE(none.Finish(&why).isEmpty());
}
