// Cards, backs and the stock image on a picture: the classic outline, the
// scaled large pictures with their rounded corners, and the stock pile with
// its count.
#include "core/CardDrawing.h"
#include "core/Backgrounds.h"
#include "core/CardPictures.h"
#include "core/CoreState.h"
#include "core/Resample.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Card codes are single bytes: the rank, then a suit byte. A hex escape takes in every hex digit
// that follows, so a code with more text after it may need the literal split.
constexpr const char* SevenOfHearts = "7\xF7";
// These are TColor values, not QRgb; pictures are filled through ToQColor and read through
// FromQRgb so that both sides of a comparison have the same form.
constexpr TColor FaceColour = 0x2040C0, BackColour = 0x0000C8;

QImage Solid(int w, int h, TColor c, bool alpha = false) {
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    img.fill(ToQColor(c));
    return img;
}

// A background whose every pixel tells where it came from.
QImage Patterned(int w, int h) {
    // Red holds x and green holds y, both modulo 256. The pixel at (581, 130) has red 581 - 512 =
    // 69 and green 130, so a background copied from the wrong offset shows up.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, 77));
    return img;
}

TColor At(const QImage& img, int x, int y) {
    return FromQRgb(img.pixel(x, y));
}

// Fills the picture slots of Core with plain colours, so most tests draw without loading any files
// and can predict each pixel. LargeMode then switches from classic to scaled drawing.
class CardDrawing : public testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        // Scaled cards are kept between draws; without this, a test could be served pictures
        // scaled from an earlier test's faces.
        ClearScaledCardCache();
        // Card entries count from 1 to 32, so slot 0 is left alone. Classic faces are 69 by 94,
        // which leaves one pixel on each side for the outline of the 71 by 96 card.
        for (int i = 1; i <= 32; ++i) {
            Core.FaceBitmaps[i] = Solid(69, 94, FaceColour);
            Core.FacePngs[i] = Solid(146, 198, FaceColour, true);
        }
        for (int i = 1; i <= 7; ++i) {
            Core.BackBitmaps[i] = Solid(69, 94, BackColour);
            Core.BackBitmapsSideways[i] = Solid(94, 69, BackColour);
            Core.BackPngs[i] = Solid(146, 198, BackColour, true);
            Core.BackPngsSideways[i] = Solid(198, 146, BackColour, true);
        }
        Core.BackPictureIndex = 3;
        Core.BackgroundJpeg = Patterned(760, 500);
    }
    // Core is global, so the pictures and the mode set here would otherwise reach the next test.
    void TearDown() override { Core = CoreState{}; }
    // Window size and scale as the window-size applier sets them.
    static void LargeMode(int windowSize, double scale) {
        Core.WindowSize = uint8_t(windowSize);
        Core.ScaleFactor = Core.ScaleFactorX = Core.ScaleFactorY = scale;
        // The same thresholds as in the width table of the card picture tests: 1.0 gives 1
        // (classic), 1.3 gives 0 (scaled) and 2.0 gives 2 (full picture size).
        Core.ClassicCards = scale < 1.3 ? 1 : scale < 2.0 ? 0 : 2;
        Core.WideCardFaces = true;
        // Comes after the scale and the wide flag, as the width follows from both.
        UpdateCardWidth();
        // At 1.3 the height is 96 * 1.3 = 124.8, rounded to 125. From 2.0 on it is the picture's
        // own 198 and not 192.
        Core.CardHeight = scale >= 2.0 ? 198 : int(std::nearbyint(96 * scale));
    }
};

} // namespace

TEST_F(CardDrawing, ClassicCardHasItsOutlineAndItsFaceInside) {
    QImage img = Solid(90, 110, clWhite);
    DrawCardAt(5, 7, SevenOfHearts, img);
    // Offsets are relative to the card at (5, 7). The top line runs from 2 to 68 and the left line
    // from 2 to 93, which leaves the corners open. Right and bottom lines lie at 70 and 95, the
    // face fills 1 to 69 by 1 to 94, and 71 and 96 are already outside.
    const std::vector<std::pair<QPoint, TColor>> expected = {
        {{5 + 2, 7}, clBlack},       {{5 + 68, 7}, clBlack},       {{5 + 1, 7}, clWhite},
        {{5 + 69, 7}, clWhite},      {{5, 7 + 2}, clBlack},        {{5, 7 + 93}, clBlack},
        {{5, 7 + 1}, clWhite},       {{5, 7 + 94}, clWhite},       {{5 + 70, 7 + 50}, clBlack},
        {{5 + 40, 7 + 95}, clBlack}, {{5 + 1, 7 + 1}, FaceColour}, {{5 + 69, 7 + 94}, FaceColour},
        {{5 + 71, 7 + 50}, clWhite}, {{5 + 40, 7 + 96}, clWhite},
    };
    for (const auto& [p, c] : expected)
        EXPECT_EQ(At(img, p.x(), p.y()), c) << p.x() << "," << p.y();

    // The turned card is 96 wide and 71 high, with the same open corners: its top line ends at 93,
    // so 94 still shows the canvas.
    QImage side = Solid(110, 90, clWhite);
    DrawBackSideways(3, 4, side);
    EXPECT_EQ(At(side, 3 + 93, 4), clBlack);
    EXPECT_EQ(At(side, 3 + 95, 4 + 68), clBlack);
    EXPECT_EQ(At(side, 3 + 94, 4), clWhite);
    EXPECT_EQ(At(side, 3 + 1, 4 + 1), BackColour);
    EXPECT_EQ(At(side, 3 + 96, 4 + 30), clWhite);
}

TEST_F(CardDrawing, AnEmptySlotOrANonCardDrawsNothingInEitherMode) {
    for (double scale : {1.0, 1.3, 2.0}) {
        LargeMode(scale < 1.3 ? 1 : 3, scale);
        // On a patterned canvas any stray pixel changes the comparison. At 220 square it would
        // hold even the 146 by 198 card drawn at (2, 2), so nothing could go unseen by being
        // clipped.
        QImage img = Patterned(220, 220);
        const QImage before = img;
        for (const char* code : {"##", "00", "", "7"})
            DrawCardAt(2, 2, code, img);
        EXPECT_EQ(img, before) << "scale " << scale;
    }
}

TEST_F(CardDrawing, LargeCardsAreScaledWithRoundedCornersThatKeepTheCanvas) {
    LargeMode(3, 1.3);
    // 71 * 1.3 = 92.3 becomes 92, and 96 * 1.3 = 124.8 becomes 125.
    ASSERT_EQ(Core.CardWidth, 92);
    ASSERT_EQ(Core.CardHeight, 125);
    // A face whose colour is the corner colour of the colour-key method:
    // with the mask none of its pixels vanishes.
    for (int i = 1; i <= 32; ++i)
        Core.FacePngs[i] = Solid(146, 198, 0x030201, true);
    QImage img = Solid(120, 150, clWhite);
    DrawCardAt(10, 10, SevenOfHearts, img);
    // The last column and row of the card: 10 + 92 - 1 = 101 and 10 + 125 - 1 = 134. One step
    // further must be canvas again.
    const int r = 10 + Core.CardWidth - 1, b = 10 + Core.CardHeight - 1;
    for (const QPoint& corner : {QPoint(10, 10), QPoint(r, 10), QPoint(10, b), QPoint(r, b)})
        EXPECT_EQ(At(img, corner.x(), corner.y()), clWhite) << corner.x() << "," << corner.y();
    for (const QPoint& inside : {QPoint(10 + 46, 10), QPoint(10, 10 + 60), QPoint(r, 10 + 60),
                                 QPoint(10 + 46, b), QPoint(10 + 46, 10 + 60), QPoint(14, 14)})
        EXPECT_EQ(At(img, inside.x(), inside.y()), 0x030201u) << inside.x() << "," << inside.y();
    EXPECT_EQ(At(img, r + 1, 10 + 60), clWhite);
    EXPECT_EQ(At(img, 10 + 46, b + 1), clWhite);

    // Backs the same way, sideways with width and height swapped.
    QImage side = Solid(150, 120, clWhite);
    DrawBackSideways(0, 0, side);
    EXPECT_EQ(At(side, 0, 0), clWhite);
    EXPECT_EQ(At(side, 60, 45), BackColour);
    // Turned, the card is 125 wide, so column 124 is its last and 125 lies outside.
    EXPECT_EQ(At(side, Core.CardHeight - 1, 45), BackColour);
    EXPECT_EQ(At(side, Core.CardHeight, 45), clWhite);
}

// At scale 2.0 the card is exactly as large as its picture, so the face's own alpha shapes the
// corners and no rounding mask is laid over it.
TEST_F(CardDrawing, AFaceAtItsOwnSizeIsDrawnAsItIsWithItsAlpha) {
    LargeMode(5, 2.0);
    ASSERT_EQ(Core.CardWidth, 146);
    QImage face = Solid(146, 198, FaceColour, true);
    // The clear pixel must leave the canvas white, while the opaque yellow one must survive
    // although a rounding mask would have removed it.
    face.setPixel(0, 0, qRgba(0, 0, 0, 0));
    face.setPixel(2, 0, qRgba(255, 255, 0, 255)); // inside the mask's corner
    for (int i = 1; i <= 32; ++i)
        Core.FacePngs[i] = face;
    QImage img = Solid(150, 200, clWhite);
    DrawCardAt(0, 0, SevenOfHearts, img);
    EXPECT_EQ(At(img, 0, 0), clWhite);
    EXPECT_EQ(At(img, 2, 0), clYellow);
    EXPECT_EQ(At(img, 145, 197), FaceColour);
    EXPECT_EQ(ScaledCardCacheSize(), 0); // no resampling at all
}

TEST_F(CardDrawing, StockImageShowsPileAndCountForEachStockIndex) {
    struct Case {
        int stockIndex;
        int backs;   // sideways backs in the pile
        bool plaque; // the plaque and a count
    };
    // The number of cards left is 33 minus the index. Index 33 leaves none and draws nothing, 32
    // leaves one card and shows only the plaque, 27 leaves six and shows two backs, and 13 leaves
    // twenty and shows four. Index 100 gives a negative count and is treated as empty.
    const Case cases[] = {
        {100, 0, false}, {33, 0, false}, {32, 0, true}, {31, 1, true},
        {28, 1, true},   {27, 2, true},  {13, 4, true},
    };
    // Where the image sits in the window; its background must be copied from this offset and not
    // from the origin.
    const int left = 581, top = 130;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stockIndex);
        QImage img = Solid(100, 166, clWhite);
        DrawTable(img, left, top, c.stockIndex);
        // The background under the image everywhere the pile and plaque leave.
        EXPECT_EQ(At(img, 99, 165), FromQRgb(Core.BackgroundJpeg.pixel(left + 99, top + 165)));
        EXPECT_EQ(At(img, 5, 10), FromQRgb(Core.BackgroundJpeg.pixel(left + 5, top + 10)));
        EXPECT_EQ(StockPileBacks(33 - c.stockIndex), c.backs);
        // The bottom edges of the backs peek out one below the other, from
        // y 45 + 70 up by threes; the top back's top edge is black too.
        static constexpr int Tops[6] = {45, 42, 39, 36, 33, 30};
        for (int i = 0; i < 6; ++i) {
            // With four backs the tops are 45, 42, 39 and 36 and the bottom edges 115, 112, 109
            // and 106. Each back is drawn over the one before it and leaves a strip of that one's
            // lower edge visible.
            const bool drawn = i < c.backs;
            EXPECT_EQ(At(img, 50, Tops[i] + 70) == clBlack, drawn) << "back " << i + 1;
        }
        if (c.backs > 0) {
            EXPECT_EQ(At(img, 50, Tops[c.backs - 1]), clBlack);
            EXPECT_EQ(At(img, 50, Tops[c.backs - 1] + 1), BackColour);
        } else {
            EXPECT_EQ(At(img, 50, 80), FromQRgb(Core.BackgroundJpeg.pixel(left + 50, top + 80)));
        }
        // The count: blue digits between x 20 and 79 on the plaque.
        int blue = 0, blueOutside = 0;
        // Only the amount and the place of the blue are tested, not the digit shapes, which depend
        // on the font. The conditional picks which of the two counters is incremented.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                if (At(img, x, y) == clBlue) (x >= 20 && x < 79 && y >= 4 ? blue : blueOutside)++;
        EXPECT_EQ(blue > 5, c.plaque) << blue;
        EXPECT_EQ(blueOutside, 0);
        EXPECT_EQ(At(img, 20 + 16, 1 + 4) != At(Core.BackgroundJpeg, left + 36, top + 5), c.plaque);
    }
}

TEST_F(CardDrawing, StockCountWidensWithTwoDigitsAndFollowsTheScale) {
    // Two digits take more room than one, centred on the same middle.
    auto blueSpan = [](const QImage& img, int y0, int y1) {
        // Start values beyond either end, so the first blue pixel replaces both.
        int lo = 1000, hi = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (At(img, x, y) == clBlue) lo = std::min(lo, x), hi = std::max(hi, x);
        return std::pair{lo, hi};
    };
    QImage one = Solid(100, 166, clWhite), twenty = Solid(100, 166, clWhite);
    DrawTable(one, 0, 0, 32);
    DrawTable(twenty, 0, 0, 13);
    const auto [lo1, hi1] = blueSpan(one, 0, 40);
    const auto [lo20, hi20] = blueSpan(twenty, 0, 40);
    EXPECT_LT(lo20, lo1);
    EXPECT_GT(hi20, hi1);
    // The middle of the plaque, (20 + 79) / 2; the tolerance allows for the uneven shape of the
    // digits.
    EXPECT_NEAR((lo1 + hi1) / 2.0, 49.5, 4);
    EXPECT_NEAR((lo20 + hi20) / 2.0, 49.5, 4);

    // A larger window: the plaque, pile and count scale with ScaleSize.
    LargeMode(3, 1.3);
    // 100 by 166 at scale 1.3, rounded: 130 by 216. The plaque's edges move the same way, from 20
    // and 79 to 26 and 103.
    QImage big = Solid(130, 216, clWhite);
    DrawTable(big, 0, 0, 13);
    const auto [lo, hi] = blueSpan(big, 0, 60);
    EXPECT_NEAR((lo + hi) / 2.0, (26 + 103) / 2.0, 5);
    // Four backs at ScaleSize(45), (42), (39), (36): the top one at 47.
    EXPECT_EQ(At(big, 60, 47 + 10), BackColour);
    // The top back starts at 36 * 1.3 = 46.8, rounded to 47, so row 46 must still be background.
    EXPECT_EQ(At(big, 60, 46), FromQRgb(Core.BackgroundJpeg.pixel(60, 46)));
    // Optional output for looking at the results by eye; no check depends on it.
    if (qEnvironmentVariableIsSet("ZORVAK_SNAPSHOTS")) {
        twenty.save(qEnvironmentVariable("ZORVAK_SNAPSHOTS") + "/stock13.png");
        big.save(qEnvironmentVariable("ZORVAK_SNAPSHOTS") + "/stock13big.png");
    }
}

TEST_F(CardDrawing, TheProgramsOwnDeckDrawsInClassicAndLargeMode) {
    const TColor canvasColour = 0x123456;
    // Replaces the fixture's plain faces with the program's own deck.
    ASSERT_TRUE(LoadDeckFaces());
    QImage classic = Solid(80, 100, canvasColour);
    DrawCardAt(0, 0, SevenOfHearts, classic);
    EXPECT_EQ(At(classic, 0, 0), canvasColour);
    EXPECT_EQ(At(classic, 2, 0), clBlack);
    EXPECT_EQ(At(classic, 70, 93), clBlack);
    // The face sits one pixel inside the outline, so card pixel (1, 1) is face pixel (0, 0), and
    // (35, 48) is (34, 47).
    EXPECT_EQ(At(classic, 1, 1), FromQRgb(Core.FaceBitmaps[1].pixel(0, 0)));
    EXPECT_EQ(At(classic, 35, 48), FromQRgb(Core.FaceBitmaps[1].pixel(34, 47)));

    LargeMode(3, 1.5);
    // Loaded again after the change of mode, because large cards are drawn from FacePngs and
    // classic ones from FaceBitmaps.
    ASSERT_TRUE(LoadDeckFaces());
    ASSERT_EQ(Core.FacePngs[1].size(), QSize(146, 198));
    QImage large = Solid(120, 160, canvasColour);
    DrawCardAt(0, 0, SevenOfHearts, large);
    // Read from Core after the load and not written as numbers, so the corner checks follow
    // whatever width and height are in force.
    const int r = Core.CardWidth - 1, b = Core.CardHeight - 1;
    for (const QPoint& corner : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)})
        EXPECT_EQ(At(large, corner.x(), corner.y()), canvasColour);
    EXPECT_NE(At(large, Core.CardWidth / 2, Core.CardHeight / 2), canvasColour);
    EXPECT_NE(At(large, Core.CardWidth / 2, 0), canvasColour);
    EXPECT_EQ(At(large, r + 1, b / 2), canvasColour);
}
