#include "platform/GifWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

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

TEST(GifWriter, AReducedPictureIsWrittenAsTheWholeOne) {
    QImage few(30, 20, QImage::Format_RGB32);
    few.fill(qRgb(10, 20, 30));
    for (int x = 0; x < 30; ++x)
        few.setPixel(x, x % 20, qRgb(x * 8, 0, 255));
    const std::vector<QImage> pictures{Gradient(false), Gradient(true), few};
    std::vector<GifWriter::Frame> whole, reduced;
    for (size_t n = 0; n < pictures.size(); ++n) {
        const int delay = 100 * int(n + 1);
        whole.push_back({pictures[n], delay});
        const QImage small = GifWriter::ReduceToIndexed8(pictures[n]);
        EXPECT_EQ(small.format(), QImage::Format_Indexed8);
        EXPECT_EQ(small.size(), pictures[n].size());
        EXPECT_LE(small.sizeInBytes() * 3, pictures[n].sizeInBytes());
        reduced.push_back({small, delay});
    }
    const QByteArray expected = GifWriter::Encode(whole);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(GifWriter::Encode(reduced) == expected);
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
