// Pixel rules of the canvas and the drawing, resizing, recolouring and
// scaling helpers.
#include "core/DrawHelpers.h"
#include "core/Canvas.h"
#include "core/CoreState.h"
#include "core/Fonts.h"
#include "core/Resources.h"
#include "core/WindowRegistry.h"
#include "platform/Checked.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Blue is the default because the tests paint with other colours, so a pixel that is still blue
// was not touched.
QImage Blank(int w, int h, TColor c = clBlue) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(ToQColor(c));
    return img;
}

// Converts back to TColor, which drops QImage's alpha byte, so expected values can be written as
// plain colour constants.
TColor At(const QImage& img, int x, int y) {
    return FromQRgb(img.pixel(x, y));
}

struct PixelCase {
    int x, y;
    TColor colour;
};

void ExpectPixels(const QImage& img, const std::vector<PixelCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(At(img, c.x, c.y), c.colour) << "pixel " << c.x << "," << c.y;
}

class ScaleFactors : public testing::Test {
protected:
    // The scaling and table colour helpers read their settings from the global Core. Resetting it
    // on both sides keeps the factors set here from reaching other tests.
    void SetUp() override { Core = CoreState{}; }
    void TearDown() override { Core = CoreState{}; }
};

} // namespace

// TColor holds blue, green and red from high to low: 0x123456 is red 0x56, green 0x34, blue 0x12,
// the reverse of QRgb. A plain colour loses its top byte in ColorToRGB, so 0x7F00FF00 becomes
// 0x00FF00, while the system colour clBtnFace is first resolved to a real grey.
TEST(Canvas, ColoursAreBgrWithRedInTheLowByte) {
    EXPECT_EQ(ToQRgb(0x0000FF), qRgb(255, 0, 0));
    EXPECT_EQ(ToQRgb(0x123456), qRgb(0x56, 0x34, 0x12));
    EXPECT_EQ(FromQRgb(qRgb(1, 2, 3)), 0x030201u);
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0u);
    EXPECT_EQ(ColorToRGB(0x7F00FF00), 0x00FF00u);
}

TEST(Canvas, LinesLeaveOutTheirEndAndRectanglesTheirRightAndBottomEdges) {
    QImage img = Blank(12, 12);
    TCanvas c(&img);
    c.Pen.Color = clRed;
    c.MoveTo(1, 1);
    // From (1,1) this paints x = 1 to 4 and leaves (5,1) blue. The pen position still moves to the
    // end point, so a chain of LineTo calls has no gaps.
    c.LineTo(5, 1);
    c.MoveTo(1, 3);
    c.LineTo(4, 6); // diagonal
    c.Pen.Color = clLime;
    c.Brush.Color = clWhite;
    // Covers x = 6 to 9 and y = 6 to 8: the pen draws the border inside the given bounds and the
    // brush fills what remains, here (7,7) and (8,7).
    c.Rectangle(6, 6, 10, 9);
    ExpectPixels(img, {{1, 1, clRed},
                       {4, 1, clRed},
                       {5, 1, clBlue},
                       {0, 1, clBlue},
                       {1, 3, clRed},
                       {3, 5, clRed},
                       {4, 6, clBlue},
                       {6, 6, clLime},
                       {9, 6, clLime},
                       {10, 6, clBlue},
                       {6, 8, clLime},
                       {6, 9, clBlue},
                       {7, 7, clWhite},
                       {8, 7, clWhite},
                       {9, 7, clLime},
                       {7, 8, clLime}});
    // The end of the last LineTo; drawing a rectangle does not move the pen position.
    EXPECT_EQ(c.PenPos, QPoint(4, 6));

    // Without a pen the filled area is one pixel smaller.
    QImage img2 = Blank(6, 6);
    TCanvas c2(&img2);
    c2.Pen.Style = TPenStyle::psClear;
    c2.Brush.Color = clYellow;
    // With the pen cleared, bounds of 1 to 4 fill just 1 and 2 in each direction, because the
    // border's last row and column are given up too.
    c2.Rectangle(1, 1, 4, 4);
    ExpectPixels(img2, {{1, 1, clYellow}, {2, 2, clYellow}, {3, 2, clBlue}, {2, 3, clBlue}});
}

TEST(Canvas, TextIsPlacedByItsTopLeftCorner) {
    QImage img = Blank(80, 40, clWhite);
    TCanvas c(&img);
    c.Font.SetName(QStringLiteral("DejaVu Sans"));
    c.Font.SetHeight(-20);
    c.Font.Color = clBlack;
    c.Brush.Style = TBrushStyle::bsClear;
    c.TextOut(10, 12, QStringLiteral("HH"));
    // 99 lies outside the 80 x 40 picture. If no text was drawn both values stay at 99 and the
    // upper limits below fail.
    int top = 99, left = 99;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (At(img, x, y) != clWhite) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
    // The cap height starts below the top of the text cell, never above it.
    EXPECT_GE(top, 12);
    EXPECT_LE(top, 12 + c.TextHeight("H") / 2);
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 13);
    // After TextOut the pen position is at the right end of the text and still at the height of
    // its top edge. The alignment tests use this to work out where a text began.
    EXPECT_EQ(c.PenPos, QPoint(10 + c.TextWidth("HH"), 12));

    // A solid brush is the text background.
    QImage img2 = Blank(80, 40, clWhite);
    TCanvas c2(&img2);
    c2.Brush.Color = clYellow;
    c2.TextOut(0, 0, QStringLiteral("i"));
    EXPECT_EQ(At(img2, 0, 0), clYellow);
}

// Both helpers include their last coordinate, unlike the canvas calls: the outline from (1,1) to
// (4,3) paints column 4 and row 3, and the line down to (6,8) paints that point too.
TEST(DrawHelpers, OutlineAndLineWithEnd) {
    QImage img = Blank(10, 10);
    TCanvas c(&img);
    c.Pen.Color = clRed;
    DrawRectOutline(1, 1, 4, 3, c);
    c.Pen.Color = clYellow;
    DrawLineWithEnd(6, 5, 6, 8, c);
    ExpectPixels(img, {{1, 1, clRed},
                       {4, 1, clRed},
                       {4, 3, clRed},
                       {1, 3, clRed},
                       {2, 2, clBlue},
                       {5, 1, clBlue},
                       {6, 5, clYellow},
                       {6, 8, clYellow},
                       {7, 7, clBlue},
                       {6, 9, clBlue}});
}

// The corners are inclusive, so (20,15) is painted and (21,15) is not. Both bevels are two pixels
// wide, and the inner one starts five pixels in, from (5,5) to (15,10). Where light and dark sides
// meet the bevels differ: the outer one has white at (0,15), the inner one black at (5,10).
TEST(DrawHelpers, BevelFrame) {
    QImage img = Blank(25, 20);
    TCanvas c(&img);
    DrawBevelFrame(0, 0, 20, 15, c);
    ExpectPixels(img, {// outer bevel: white top and left, black bottom and right
                       {0, 0, clWhite},
                       {10, 0, clWhite},
                       {0, 10, clWhite},
                       {1, 1, clWhite},
                       {0, 15, clWhite},
                       {1, 15, clBlack},
                       {20, 15, clBlack},
                       {20, 0, clBlack},
                       {19, 14, clBlack},
                       {19, 1, clBlack},
                       {2, 14, clBlack},
                       {21, 15, clBlue},
                       // silver between the bevels
                       {3, 3, clSilver},
                       {10, 12, clSilver},
                       // inner bevel: black top and left, white bottom and right
                       {5, 5, clBlack},
                       {6, 6, clBlack},
                       {15, 5, clBlack},
                       {5, 10, clBlack},
                       {15, 10, clWhite},
                       {14, 9, clWhite},
                       {15, 6, clWhite},
                       {6, 10, clWhite},
                       {10, 8, clSilver}});
    // The helper does not restore the canvas: a caller finds the brush silver and the pen white,
    // and must set its own colours before drawing on.
    EXPECT_EQ(c.Brush.Color, clSilver);
    EXPECT_EQ(c.Pen.Color, clWhite);
}

TEST(DrawHelpers, TextAlignment) {
    QImage img = Blank(200, 30, clWhite);
    TCanvas c(&img);
    const QString text = QStringLiteral("Wide enough text");
    const int w = c.TextWidth(text);
    // PenPos follows the text's right end, so start = PenPos - width.
    DrawTextCentered(text, 50, 50 + w + 7, 3, c);
    EXPECT_EQ(c.PenPos.x() - w, 50 + 3);
    DrawTextCentered(text, 50, 50 + w - 5, 3, c); // 5 too wide: 2 left of x1
    EXPECT_EQ(c.PenPos.x() - w, 48);
    DrawTextRight(text, 190, 3, c);
    EXPECT_EQ(c.PenPos.x(), 190);
}

// The shadow colour halves each channel, with halves going to the even number: 255 gives 127.5 and
// so 128, while 5 gives 2.5 and so 2.
TEST(DrawHelpers, ShadowText) {
    EXPECT_EQ(ShadowColour(clWhite), 0x808080u);
    EXPECT_EQ(ShadowColour(RGBColor(5, 3, 1)), RGBColor(2, 2, 0));
    EXPECT_EQ(ShadowColour(RGBColor(255, 254, 7)), RGBColor(128, 127, 4));

    QImage img = Blank(120, 60, clBlack);
    TCanvas c(&img);
    c.Font.SetName(QStringLiteral("DejaVu Sans"));
    c.Font.SetHeight(-40);
    c.Font.SetBold(true);
    // Without a background fill, the pixels around the letters stay black, so white and grey can
    // come from the text and its shadow alone.
    c.Brush.Style = TBrushStyle::bsClear;
    const QImage before = img;
    c.Font.Color = clRed;
    // An unknown alignment letter draws nothing and leaves the font colour alone. A known one, as
    // below, leaves the font in the text colour.
    DrawShadowText(QStringLiteral("H"), 10, 100, 5, c, clWhite, 'x');
    EXPECT_EQ(img, before);
    EXPECT_EQ(c.Font.Color, clRed);

    // The shadow must show up as exactly half of white, 0x808080, beside the white text itself.
    DrawShadowText(QStringLiteral("H"), 10, 100, 5, c, clWhite, 'l');
    EXPECT_EQ(c.Font.Color, clWhite);
    bool white = false, shadow = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            white |= At(img, x, y) == clWhite;
            shadow |= At(img, x, y) == 0x808080u;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(shadow);
}

// Right and bottom bounds are left out, so 1,0 to 5,3 paints columns 1 to 4 in rows 0 to 2. The
// first row has colour 1 and the last colour 2, so with three rows the middle one lies exactly
// half way.
TEST(DrawHelpers, GradientRows) {
    const TColor c1 = RGBColor(255, 0, 10), c2 = RGBColor(0, 255, 15);
    QImage img = Blank(8, 8);
    TCanvas c(&img);
    DrawGradientRows(c1, c2, 1, 2, 5, 2, c); // no rows
    EXPECT_EQ(img, Blank(8, 8));
    DrawGradientRows(c1, c2, 1, 0, 5, 3, c);
    ExpectPixels(img, {{1, 0, c1},
                       {4, 0, c1},
                       {5, 0, clBlue},
                       {0, 0, clBlue},
                       {1, 1, RGBColor(128, 128, 12)}, // 127.5, 127.5, 12.5 to even
                       {1, 2, c2},
                       {1, 3, clBlue}});
    // A single row has no distance between first and last over which to blend, so it must take
    // colour 1 without any division by zero.
    DrawGradientRows(c1, c2, 1, 5, 5, 6, c); // one row: colour 1
    ExpectPixels(img, {{2, 5, c1}, {2, 6, clBlue}});
}

// A source or a target that is one pixel wide is left unchanged, size included: bilinear blending
// needs two neighbours in each direction.
TEST(DrawHelpers, ResizeLeavesThinPicturesAndSizesAlone) {
    QImage thin(1, 5, QImage::Format_ARGB32);
    thin.fill(qRgba(1, 2, 3, 4));
    QImage copy = thin;
    ResizePngBilinear(copy, 10, 10);
    EXPECT_EQ(copy, thin);
    QImage wide(5, 5, QImage::Format_ARGB32);
    wide.fill(qRgba(1, 2, 3, 4));
    copy = wide;
    ResizePngBilinear(copy, 1, 8);
    EXPECT_EQ(copy, wide);
}

// Formats that store an index or a grey value instead of colour channels are refused with an
// exception, and the picture must be unchanged after it.
TEST(DrawHelpers, ResizeRefusesPaletteAndGreyPictures) {
    Core = CoreState{};
    for (QImage::Format f : {QImage::Format_Indexed8, QImage::Format_Grayscale8}) {
        QImage img = QImage(4, 4, QImage::Format_RGB32).convertToFormat(f);
        const QImage before = img;
        try {
            ResizePngBilinear(img, 8, 8);
            // Reached if nothing was thrown. The try block is used instead of EXPECT_THROW because
            // the message text is checked as well.
            ADD_FAILURE() << "no error for format " << f;
        } catch (const PngFormatError& e) {
            EXPECT_STREQ(e.what(), "Only COLOR_RGBALPHA and COLOR_RGB formats are supported");
        }
        EXPECT_EQ(img, before);
    }
}

// Source positions are target * (source size - 1) / target size, here steps of 1/4. The red in the
// top row is thus 101 * 0.25 = 25.25, 50.5 and 75.75, stored as 25, 50 and 76. At (3,3) both
// positions are 0.75, giving 199.875 and so 200: the last source pixel is approached but never
// reached.
TEST(DrawHelpers, ResizeIsBilinearInSinglePrecision) {
    // Channel values of a 2 x 2 picture; the weights are exact binary
    // fractions, so the sums are exact and 50.5 goes to the even 50.
    QImage img(2, 2, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(0, 0, 0, 0));
    img.setPixel(1, 0, qRgba(101, 0, 0, 255));
    img.setPixel(0, 1, qRgba(200, 0, 0, 255));
    img.setPixel(1, 1, qRgba(255, 0, 0, 255));
    ResizePngBilinear(img, 4, 4);
    ASSERT_EQ(img.size(), QSize(4, 4));
    EXPECT_EQ(img.format(), QImage::Format_ARGB32);
    struct Case {
        int x, y, red, alpha;
    } cases[] = {{0, 0, 0, 0},     {1, 0, 25, 64},   {2, 0, 50, 128}, {3, 0, 76, 191},
                 {0, 2, 100, 128}, {2, 2, 139, 191}, {3, 3, 200, 239}};
    for (const auto& c : cases) {
        EXPECT_EQ(qRed(img.pixel(c.x, c.y)), c.red) << c.x << "," << c.y;
        EXPECT_EQ(qAlpha(img.pixel(c.x, c.y)), c.alpha) << c.x << "," << c.y;
    }

    // Pixels where single precision gives another byte than double would:
    // (10,4) is 152 and (3,12) 205 in double precision.
    const int values[2][4] = {{43, 199, 253, 145}, {79, 166, 76, 74}};
    QImage g(2, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) {
            // The table is indexed by column first, so each inner list is one column of the
            // picture from top to bottom.
            const int v = values[x][y];
            g.setPixel(x, y, qRgb(v, v, v));
        }
    ResizePngBilinear(g, 21, 16);
    struct Grey {
        int x, y, v;
    } greys[] = {{0, 0, 43}, {20, 15, 79}, {10, 4, 153}, {3, 12, 204}, {9, 12, 162}, {5, 7, 197}};
    for (const auto& c : greys) {
        EXPECT_EQ(qRed(g.pixel(c.x, c.y)), c.v) << c.x << "," << c.y;
        EXPECT_EQ(qBlue(g.pixel(c.x, c.y)), c.v) << c.x << "," << c.y;
        EXPECT_EQ(qAlpha(g.pixel(c.x, c.y)), 255) << "an RGB source resizes to opaque";
    }
}

// Equal sizes are no shortcut. The step is (3 - 1) / 3, so target column 1 reads position 0.67 and
// gets 60, and column 2 reads 1.33 and gets 120. A caller who wants the picture unchanged must not
// call this at all.
TEST(DrawHelpers, ResizeToTheSameSizeResamples) {
    QImage img(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        img.setPixel(0, y, qRgb(0, 0, 0));
        img.setPixel(1, y, qRgb(90, 0, 0));
        img.setPixel(2, y, qRgb(180, 0, 0));
    }
    ResizePngBilinear(img, 3, 2);
    EXPECT_EQ(qRed(img.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(img.pixel(1, 0)), 60);
    EXPECT_EQ(qRed(img.pixel(2, 1)), 120);
}

// The source number picks the channel that carries the colour: 1 red, 2 green, 3 blue. Most
// targets then copy or swap channels: source 1 with target 4 swaps red and green, with target 3 it
// copies red into green. Target 8 makes grey from all three, 0.3 * 200 + 0.59 * 100 + 0.11 * 40 =
// 123.4 and so 123. Unknown sources or targets leave the pixel alone, except that grey works with
// any source.
TEST(DrawHelpers, RecolourPixelTable) {
    struct Case {
        int source, target;
        uint8_t r, g, b; // in
        uint8_t er, eg, eb;
    } cases[] = {
        {1, 1, 200, 100, 40, 200, 100, 40},
        {1, 2, 200, 100, 40, 200, 97, 28},
        {1, 3, 200, 100, 40, 200, 200, 40},
        {1, 4, 200, 100, 40, 100, 200, 40},
        {1, 5, 200, 100, 40, 40, 200, 200},
        {1, 6, 200, 100, 40, 40, 100, 200},
        {1, 7, 200, 100, 40, 200, 100, 200},
        {1, 8, 200, 100, 40, 123, 123, 123},
        {2, 1, 200, 100, 40, 100, 200, 40},
        {2, 2, 200, 100, 40, 200, 100, 40},
        {2, 3, 200, 100, 40, 100, 100, 40},
        {2, 4, 200, 100, 40, 200, 100, 40},
        {2, 5, 200, 100, 40, 200, 100, 100},
        {2, 6, 200, 100, 40, 200, 40, 100},
        {2, 7, 200, 100, 40, 100, 40, 100},
        {3, 1, 200, 100, 40, 40, 100, 200},
        {3, 2, 200, 100, 40, 200, 100, 40},
        {3, 3, 200, 100, 40, 40, 40, 100},
        {3, 4, 200, 100, 40, 200, 40, 100},
        {3, 5, 200, 100, 40, 200, 40, 40},
        {3, 6, 200, 100, 40, 200, 100, 40},
        {3, 7, 200, 100, 40, 40, 100, 40},
        // orange only where red is strictly the largest channel
        {1, 2, 100, 200, 50, 100, 200, 50},
        {1, 2, 200, 200, 10, 200, 200, 10},
        // grey with any source; 76.5 goes to the even 76
        {1, 8, 255, 0, 0, 76, 76, 76},
        {3, 8, 0, 0, 255, 28, 28, 28},
        {0, 8, 0, 0, 255, 28, 28, 28},
        {0, 1, 1, 2, 3, 1, 2, 3},
        {1, 9, 1, 2, 3, 1, 2, 3},
    };
    for (const auto& c : cases) {
        // RecolourPixel writes its result into these variables, so they are copies and the table
        // keeps its input.
        uint8_t r = c.r, g = c.g, b = c.b;
        RecolourPixel(c.source, c.target, r, g, b);
        EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({c.er, c.eg, c.eb}))
            << "source " << c.source << " target " << c.target;
    }
}

// Source 1 with target 6 swaps red and blue in every pixel, while the alpha of 77 must come
// through untouched.
TEST(DrawHelpers, RecolourPngKeepsAlpha) {
    QImage img(3, 2, QImage::Format_ARGB32);
    img.fill(qRgba(200, 100, 40, 77));
    RecolourPng(img, 1, 6);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(img.pixel(x, y), qRgba(40, 100, 200, 77));
}

// ScaleX multiplies the position by its own factor and adds half of the room left over where that
// factor exceeds the common one: for 10 and width 100 that is 10 * 2.0 + 100 * (2.0 - 1.5) / 2 =
// 45. Halves go to the even number, also below zero, where -4.5 becomes -4.
TEST_F(ScaleFactors, ScaleXYAndSize) {
    Core.ScaleFactorX = 2.0;
    Core.ScaleFactorY = 1.5;
    Core.ScaleFactor = 1.5;
    EXPECT_EQ(ScaleX(0, 760), 190);
    EXPECT_EQ(ScaleX(10, 100), 20 + 25);
    EXPECT_EQ(ScaleX(10, 1), 20 + 0); // 0.25 rounds to 0
    EXPECT_EQ(ScaleX(10, 2), 20 + 0); // 0.5 goes to the even 0
    EXPECT_EQ(ScaleX(10, 6), 20 + 2); // 1.5 goes to 2
    EXPECT_EQ(ScaleY(5, 999), 8);     // equal factors: 7.5 to 8, width ignored
    EXPECT_EQ(ScaleY(3, 7), 4);       // 4.5 to 4
    EXPECT_EQ(ScaleSize(5), 8);
    EXPECT_EQ(ScaleSize(-3), -4);
    // A result beyond 32 bits must raise IntOverflow instead of wrapping round. The factor 1e300
    // checks the same for a product far outside any integer type.
    EXPECT_THROW(ScaleX(INT32_MAX, 0), IntOverflow);
    EXPECT_THROW(ScaleSize(INT32_MAX), IntOverflow);
    Core.ScaleFactorX = 1e300;
    EXPECT_THROW(ScaleX(1000, 0), IntOverflow);
}

// Menu design 1 overrides everything with 0xC80078. Otherwise picture 0 gives green whatever the
// colour number, and picture 2 selects by number from 0 to 6; a number outside that range returns
// the fallback passed in.
TEST_F(ScaleFactors, TableColour) {
    const TColor keep = 0x123456;
    struct Case {
        int colour, picture, menu;
        TColor expected;
    } cases[] = {{0, 2, 0, clGreen}, {1, 2, 0, clMaroon}, {2, 2, 0, 0x004080}, {3, 2, 0, clOlive},
                 {4, 2, 0, clTeal},  {5, 2, 0, clNavy},   {6, 2, 0, clPurple}, {7, 2, 0, keep},
                 {5, 0, 0, clGreen}, {5, 0, 1, 0xC80078}, {9, 2, 1, 0xC80078}};
    for (const auto& c : cases) {
        Core.BackgroundColour = c.colour;
        Core.BackgroundPicture = c.picture;
        Core.MenuDesign = uint8_t(c.menu);
        EXPECT_EQ(TableColour(keep), c.expected) << c.colour << " " << c.picture << " " << c.menu;
    }

    auto form = std::make_unique<QWidget>();
    form->setObjectName(QStringLiteral("Form1"));
    WindowRegistry::Register(form.get());
    // BackgroundPicture is still 2 from the last case of the table, and this part depends on it:
    // with 0 the form would turn green instead of teal.
    Core.BackgroundColour = 4;
    Core.MenuDesign = 0;
    ApplyTableColour();
    EXPECT_EQ(FormColour(form.get()), clTeal);
    // With a number outside the table, the form's present colour serves as the fallback, so it
    // stays teal.
    Core.BackgroundColour = 42;
    ApplyTableColour();
    EXPECT_EQ(FormColour(form.get()), clTeal);
}

TEST(DrawHelpers, IsFormOpenFollowsLiveRegisteredWindows) {
    auto a = std::make_unique<QWidget>();
    auto b = std::make_unique<QWidget>();
    a->setObjectName(QStringLiteral("FormChat"));
    b->setObjectName(QStringLiteral("FormNews"));
    EXPECT_FALSE(IsFormOpen(QStringLiteral("FormChat")));
    WindowRegistry::Register(a.get());
    WindowRegistry::Register(b.get());
    // The same window is registered twice on purpose. Destroying it once below must be enough to
    // make it count as closed, with no second entry left behind.
    WindowRegistry::Register(a.get());
    EXPECT_TRUE(IsFormOpen(QStringLiteral("FormChat")));
    EXPECT_FALSE(IsFormOpen(QStringLiteral("formchat")));
    // The window is destroyed without being unregistered, so the registry has to notice the end of
    // the object by itself. The name comparison above is case-sensitive.
    a.reset();
    EXPECT_FALSE(IsFormOpen(QStringLiteral("FormChat")));
    EXPECT_TRUE(IsFormOpen(QStringLiteral("FormNews")));
    WindowRegistry::Unregister(b.get());
    EXPECT_FALSE(IsFormOpen(QStringLiteral("FormNews")));
}

// The index counts from 1 and is advanced before drawing, wrapping from the last frame to 1. The
// helper first restores the background under the frame, so transparent parts show the background
// and not the frame drawn before.
TEST(DrawHelpers, StripFrame) {
    // Three 48 x 48 frames: red, green, and a transparent one with a blue dot.
    QImage strip(144, 48, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            strip.setPixel(x, y, qRgb(255, 0, 0));
            strip.setPixel(48 + x, y, qRgb(0, 255, 0));
        }
    strip.setPixel(96 + 7, 7, qRgb(0, 0, 255));
    QImage background = Blank(200, 100, clYellow);
    background.setPixel(30, 20, ToQRgb(clWhite));
    QImage target = Blank(200, 100, clBlack);
    TCanvas c(&target);

    uint8_t index = 3;
    // Index 3 of 3 wraps to 1, so the red frame appears and covers 48 pixels from 10 to 57.
    DrawStripFrame(c, 10, 10, index, 3, background, strip);
    EXPECT_EQ(index, 1);
    ExpectPixels(target, {{10, 10, clRed}, {57, 57, clRed}, {58, 58, clBlack}, {9, 9, clBlack}});
    index = 2;
    // Frame 3 overlaps the red square drawn before. Its empty parts now show the background at the
    // same coordinates, including the white pixel at (30,20), and the blue dot at (7,7) lands on
    // (32,22).
    DrawStripFrame(c, 25, 15, index, 3, background, strip);
    EXPECT_EQ(index, 3);
    ExpectPixels(target, {{26, 16, clYellow}, {30, 20, clWhite}, {32, 22, clBlue}});
    index = 30;
    DrawStripFrame(c, 0, 0, index, 30, background, strip);
    EXPECT_EQ(index, 1);
    // At 255 the index must wrap by comparison with the count; adding one first would turn the
    // 8-bit value into 0, which is no frame.
    index = 255;
    DrawStripFrame(c, 0, 0, index, 255, background, strip);
    EXPECT_EQ(index, 1);
}

TEST(DrawHelpers, ProgramPicturesAndTheScroll) {
    QImage blank;
    ASSERT_TRUE(LoadPngFromModule(QStringLiteral("GFree"), QString(), blank));
    ASSERT_EQ(blank.size(), QSize(10, 10));
    // Colour type 6 is PNG's RGB with alpha. It matters here because each pixel of this picture is
    // fully transparent white.
    EXPECT_EQ(PngColourType(blank), 6);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(blank.convertToFormat(QImage::Format_ARGB32).pixel(x, y), 0x00FFFFFFu);

    QImage scroll;
    ASSERT_TRUE(LoadPngFromModule(QStringLiteral("GSvitok"), QString(), scroll));
    EXPECT_EQ(scroll.size(), QSize(450, 570));
    EXPECT_EQ(PngColourType(scroll), 6);

    QImage picture = Blank(460, 600);
    DrawScrollPicture(picture);
    // Outside the paper the picture must have been filled with light grey; the blue it started
    // with may not show at the corners.
    ExpectPixels(picture, {{0, 0, 0xF0F0F0}, {455, 590, 0xF0F0F0}, {459, 599, 0xF0F0F0}});
    const TColor paper = At(picture, 225, 300);
    EXPECT_GT(GetRValue(paper), 200);
    EXPECT_GT(GetRValue(paper), GetBValue(paper) + 20) << "warm parchment";
}

namespace {

// The rows of a picture that hold any light pixel.
std::pair<int, int> InkRows(const QImage& img) {
    // Stays at -1 for both rows if the picture holds no light pixel, which the caller checks
    // before it compares heights.
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) > 128) {
                if (top < 0) top = y;
                bottom = y;
                // One light pixel is enough for a row; the break leaves the inner loop and the
                // search goes on with the next row.
                break;
            }
    return {top, bottom};
}

} // namespace

// A line whose letters come from the CJK fallback face is centred by that
// face's height, so that a 30-pixel button shows it whole, as an unclipped
// drawing of the same text does.
TEST(CanvasTextTest, FallbackLettersKeepWholeInTheirLine) {
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(20);
    font.setBold(true);
    AddCjkFallback(font, 5);
    const QString text = QStringLiteral("确定");
    QImage free(200, 80, QImage::Format_RGB32);
    free.fill(Qt::black);
    {
        // The reference drawing has 80 rows and no clipping, so its ink height is the full height
        // of the letters. The painter sits in its own block so that it has finished before the
        // pixels are read.
        QPainter p(&free);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 200, 80), Qt::AlignCenter | Qt::TextDontClip, text);
    }
    QImage line(200, 30, QImage::Format_RGB32);
    line.fill(Qt::black);
    TCanvas canvas(&line);
    canvas.Font.SetQ(font);
    canvas.Font.Color = clWhite;
    canvas.TransparentText = true;
    canvas.DrawText({0, 0, 200, 30}, text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    const auto [freeTop, freeBottom] = InkRows(free);
    const auto [top, bottom] = InkRows(line);
    ASSERT_GE(freeTop, 0);
    // Ink starting at row 1 or lower and ending above the last row shows that the letters were not
    // cut at either edge. The height is then compared with the reference, with one row allowed for
    // a different pixel alignment.
    ASSERT_GE(top, 1);
    EXPECT_LT(bottom, line.height() - 1);
    EXPECT_GE(bottom - top, freeBottom - freeTop - 1);
}

namespace {

// The lowest row holding ink, on a white picture.
int InkBottom(const QImage& img) {
    // Searches upwards from the last row, so the first dark pixel found gives the answer; -1 means
    // that the picture is blank.
    for (int y = img.height() - 1; y >= 0; --y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)).lightness() < 128) return y;
    return -1;
}

} // namespace

// A text drawn smaller to fit its room stands on the line a text of the
// full size stands on; one too long even at the floor shows whole words
// only.
TEST(TextInRoom, ShrunkTextKeepsItsBaselineAndNoWordIsCut) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(20);
    // Draws into a room of the given width between rows 5 and 35 and returns the picture together
    // with the helper's answer whether the whole text was shown.
    auto draw = [&](const QString& text, int width) {
        QImage img = Blank(width, 40, clWhite);
        TCanvas canvas(&img);
        canvas.Font.SetQ(f);
        canvas.Font.Color = clBlack;
        canvas.TransparentText = true;
        canvas.Brush.Style = TBrushStyle::bsClear;
        const bool whole = DrawTextInRoom(text, {0, 5, width, 35}, canvas, 'l');
        return std::pair{img, whole};
    };
    // Capitals only: their ink ends on the baseline.
    const QString word = QStringLiteral("HEIGHT");
    const int full = QFontMetrics(f).horizontalAdvance(word);
    const auto [wide, wideWhole] = draw(word, full + 4);
    // Nine tenths of the full width force a smaller size that still shows the whole word, while
    // the drawing above has four pixels to spare. Equal ink bottoms then mean equal baselines.
    const auto [narrow, narrowWhole] = draw(word, full * 9 / 10);
    EXPECT_TRUE(wideWhole);
    EXPECT_TRUE(narrowWhole);
    EXPECT_EQ(InkBottom(narrow), InkBottom(wide));

    // Too long at the floor in a one-line room: the words that fit and an
    // ellipsis, never part of a word.
    const QString words = QStringLiteral("ALPHA BETA GAMMA DELTA");
    QFont floor = f;
    floor.setPixelSize(ReadableFloorPixels(f));
    // The room fits two words and the first letter of the third. Cutting by letters would show a
    // piece of GAMMA, so the expected text ends after BETA with the ellipsis in the space left
    // over.
    const int room = QFontMetrics(floor).horizontalAdvance(QStringLiteral("ALPHA BETA G"));
    EXPECT_EQ(WholeWordsElided(floor, words, room), QStringLiteral("ALPHA BETA\u2026"));
    // Even where not one word fits, the result is the ellipsis and not an empty string.
    EXPECT_EQ(WholeWordsElided(floor, words, 5), QStringLiteral("\u2026"));
    // The helper reports false here, which is how a caller learns that words were left out.
    EXPECT_FALSE(draw(words, room).second);
}
