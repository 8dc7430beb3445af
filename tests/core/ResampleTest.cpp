/*
 * Checks the Spline36 kernel, the image resampler of the same name, and the cache of scaled card
 * pictures. Flat colours and a single sharp edge make the expected pixels predictable without
 * computing filter weights by hand. The cache is shared between calls, so its test clears it
 * before counting entries and again at the end.
 */
#include "core/Resample.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// One at zero and zero at the other whole distances means a sample taken exactly on a source pixel
// returns that pixel unchanged.
TEST(Resample, KernelShape) {
    EXPECT_DOUBLE_EQ(Spline36(0), 1.0);
    for (double x : {1.0, 2.0, 3.0, -1.0, -2.0, 3.5})
        EXPECT_NEAR(Spline36(x), 0.0, 1e-12) << x;
    EXPECT_DOUBLE_EQ(Spline36(0.4), Spline36(-0.4));
    EXPECT_LT(Spline36(1.5), 0.0); // the negative lobe that keeps edges sharp
}

// A flat picture stays exactly flat only if the weights add up to one for each output pixel,
// including near borders and in a 1 by 1 source, where the kernel reaches past the image.
TEST(Resample, ExactSizeAndFlatColour) {
    const QSize sources[] = {{146, 198}, {126, 198}, {198, 146}, {1, 1}, {3, 200}};
    const QSize targets[] = {{71, 96},   {92, 125}, {104, 163}, {146, 198},
                             {300, 400}, {1, 1},    {2, 7},     {198, 126}};
    const QRgb flat = qRgb(37, 200, 90);
    for (const QSize s : sources) {
        QImage src(s, QImage::Format_RGB32);
        src.fill(flat);
        for (const QSize t : targets) {
            const QImage out = ResampleSpline36(src, t.width(), t.height());
            ASSERT_EQ(out.size(), t) << s.width() << "x" << s.height();
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    ASSERT_EQ(out.pixel(x, y), flat) << x << "," << y;
        }
    }
    EXPECT_TRUE(ResampleSpline36(QImage(), 10, 10).isNull());
    EXPECT_TRUE(ResampleSpline36(QImage(5, 5, QImage::Format_RGB32), 0, 10).isNull());
}

TEST(Resample, KeepsAnEdgeWhereItWas) {
    // Left half black, right half white: halving keeps the step in the middle.
    QImage src(100, 10, QImage::Format_RGB32);
    src.fill(Qt::white);
    // The temporary painter ends with this statement, so the drawing is finished before src is
    // read.
    QPainter(&src).fillRect(0, 0, 50, 10, Qt::black);
    const QImage out = ResampleSpline36(src, 50, 5);
    EXPECT_EQ(qRed(out.pixel(10, 2)), 0);
    EXPECT_EQ(qRed(out.pixel(40, 2)), 255);
    // Source column 50 maps to output column 25; columns 23 and 26 lie close to that step, so they
    // get some tolerance for the filter's spread.
    EXPECT_LT(qRed(out.pixel(23, 2)), 40);
    EXPECT_GT(qRed(out.pixel(26, 2)), 215);
}

TEST(Resample, ScaledCardsAreCachedPerPictureAndSize) {
    ClearScaledCardCache();
    QImage face(146, 198, QImage::Format_ARGB32);
    face.fill(qRgba(255, 255, 255, 255));
    face.setPixel(0, 0, qRgba(0, 0, 0, 0)); // a transparent corner goes black
    const QImage& a = ScaledCardPicture(face, 92, 125);
    EXPECT_EQ(a.size(), QSize(92, 125));
    EXPECT_EQ(&ScaledCardPicture(face, 92, 125), &a);
    EXPECT_EQ(ScaledCardCacheSize(), 1);
    ScaledCardPicture(face, 104, 141);
    EXPECT_EQ(ScaledCardCacheSize(), 2);
    EXPECT_EQ(ScaledCardPicture(face, 104, 141).pixel(50, 70), qRgb(255, 255, 255));
    // Enlarged three times, the single corner pixel still dominates the output corner; shrinking
    // would blend it with its white neighbours.
    EXPECT_LT(qRed(ScaledCardPicture(face, 146 * 3, 198 * 3).pixel(0, 0)), 128);

    // A changed picture is another picture.
    QImage other = face;
    // Filling detaches this copy from face, which stays white. Both are then requested at one
    // size, so a cache keyed by size alone would return the wrong colour.
    other.fill(qRgb(10, 20, 30));
    EXPECT_EQ(ScaledCardPicture(other, 92, 125).pixel(40, 40), qRgb(10, 20, 30));
    EXPECT_EQ(ScaledCardPicture(face, 92, 125).pixel(40, 40), qRgb(255, 255, 255));
    ClearScaledCardCache();
    EXPECT_EQ(ScaledCardCacheSize(), 0);
}

} // namespace
