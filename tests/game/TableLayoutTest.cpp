// The table's zones, round buttons, chat entry and font heights at the
// window sizes 1, 3 and 5, with the scale factors set as the window-size
// applier sets them; the font slots; trimming; and the layout applied to the
// main window's controls.
#include <gtest/gtest.h>

#include "core/CoreState.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/TableLayout.h"
#include "platform/Checked.h"

namespace {

// One row of expected results per window size: SetWindowSize copies the inputs into Core, and the
// zone test compares the rectangles and font heights with what the layout functions return.
// Rectangles are left, top, right, bottom in pixels, written out as literals so that the layout
// code is not checked against its own arithmetic.
struct SizeCase {
    int windowSize, clientW, clientH;
    double factor;
    // The height must agree with both hand rectangles, whose bottom is top plus card height: 10 +
    // 96 = 106 at size 1, 512 + 125 = 637 at size 3.
    int cardW, cardH;
    TRect hand1, hand2, score1, score2, plate1, plate2, stock, table, panel, memo;
    // Button8 begins where Button7 ends, for example at 340, 442 and 680, so a change to one
    // rectangle's shared edge needs the same change in the other.
    TRect edit1, bitBtn1, button7, button8;
    // Not every height follows the scale factor. The chat entry's 14 becomes 18 at 1.3, but the
    // menu buttons' 20 becomes 23 there, not 26, so new values cannot be found by multiplying.
    int edit1Font, menuButtonsFont, slotButtonsFont;
};

// Card sizes: classic below 1.3, ScaleSize(71 x 96) from 1.3, 146 x 198 from 2.0.
const SizeCase Sizes[] = {
    {1,
     760,
     500,
     1.0,
     71,
     96,
     {125, 10, 625, 106},
     {125, 394, 625, 490},
     {53, 120, 208, 215},
     {53, 285, 208, 380},
     {300, 115, 460, 135},
     {300, 370, 460, 390},
     {581, 130, 681, 296},
     {343, 150, 417, 350},
     {53, 220, 208, 280},
     {615, 373, 745, 463},
     {615, 472, 709, 492},
     {710, 464, 745, 499},
     {550, 310, 710, 340},
     {550, 340, 710, 370},
     14,
     20,
     11},
    {3,
     990,
     650,
     1.3,
     92,
     125,
     {163, 13, 813, 138},
     {163, 512, 813, 637},
     {69, 156, 271, 280},
     {69, 371, 271, 495},
     {390, 150, 598, 176},
     {390, 481, 598, 507},
     {755, 169, 885, 385},
     {446, 195, 542, 455},
     {69, 286, 271, 364},
     {800, 485, 969, 602},
     {800, 613, 922, 639},
     {923, 603, 969, 649},
     {715, 403, 923, 442},
     {715, 442, 923, 481},
     18,
     23,
     21},
    {5,
     1520,
     1000,
     2.0,
     146,
     198,
     {250, 20, 1250, 218},
     {250, 788, 1250, 986},
     {106, 240, 416, 430},
     {106, 570, 416, 760},
     {600, 230, 920, 270},
     {600, 740, 920, 780},
     {1162, 260, 1362, 592},
     {686, 300, 834, 700},
     {106, 440, 416, 560},
     {1230, 746, 1490, 926},
     {1230, 943, 1418, 983},
     {1420, 928, 1490, 998},
     {1100, 620, 1420, 680},
     {1100, 680, 1420, 740},
     28,
     36,
     32},
};

// Writes only to Core, and has to run before the layout functions, which take no size argument and
// read the program-wide state instead.
void SetWindowSize(const SizeCase& c) {
    Core.WindowSize = uint8_t(c.windowSize);
    Core.MainClientWidth = c.clientW;
    Core.MainClientHeight = c.clientH;
    // With all three factors equal the centring offset is zero, so a zone's left edge is just its
    // scaled value: 343 * 1.3 = 445.9, giving 446. The full-screen test covers unequal factors.
    Core.ScaleFactorX = Core.ScaleFactorY = Core.ScaleFactor = c.factor;
    // The comparisons are strict, so a factor on a bound belongs to the upper group: 1.0 gives 1,
    // 1.3 gives 0 and 2.0 gives 2.
    Core.ClassicCards = c.factor < 1.3 ? 1 : c.factor < 2.0 ? 0 : 2;
    Core.CardWidth = c.cardW;
    Core.CardHeight = c.cardH;
}

class TableLayoutTest : public ::testing::Test {
protected:
    // The layout reads and writes program-wide state, so each test starts from default values and
    // sets only the fields it depends on.
    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        TableView = TableViewState{};
    }
    // Resetting TableView also drops the RedrawMusicButtons callback, which in the last test
    // refers to a local variable that is gone by now.
    void TearDown() override {
        Core = CoreState{};
        TableView = TableViewState{};
    }
};

TEST_F(TableLayoutTest, ZonesButtonsAndFontsAtWindowSizes) {
    for (const SizeCase& c : Sizes) {
        SCOPED_TRACE(c.windowSize);
        SetWindowSize(c);
        ComputeTableZones();
        const auto& v = TableView;
        EXPECT_EQ(v.HandZone.Rect(1), c.hand1);
        EXPECT_EQ(v.HandZone.Rect(2), c.hand2);
        EXPECT_EQ(v.ScoreZone.Rect(1), c.score1);
        EXPECT_EQ(v.ScoreZone.Rect(2), c.score2);
        EXPECT_EQ(v.PlateZone.Rect(1), c.plate1);
        EXPECT_EQ(v.PlateZone.Rect(2), c.plate2);
        EXPECT_EQ(v.StockZone, c.stock);
        EXPECT_EQ(v.TableZone, c.table);
        EXPECT_EQ(v.PanelZone, c.panel);
        EXPECT_EQ(v.MemoZone, c.memo);
        // Players 3 and 4 and the help picture have no place; the hands of
        // 3 and 4 keep the card height.
        EXPECT_EQ(v.HelpZone, TRect{});
        for (int p = 3; p <= 4; ++p) {
            EXPECT_EQ(v.HandZone.Rect(p), (TRect{0, 0, 0, c.cardH}));
            EXPECT_EQ(v.ScoreZone.Rect(p), TRect{});
            EXPECT_EQ(v.PlateZone.Rect(p), TRect{});
        }

        // The places are returned as values and no control is touched, so this test needs no
        // window.
        const ChatPlace chat = ChatEntryPlaces();
        EXPECT_EQ(chat.Edit1, c.edit1);
        EXPECT_EQ(chat.Edit1FontHeight, c.edit1Font);
        EXPECT_EQ(chat.BitBtn1, c.bitBtn1);
        const RoundButtonPlace buttons = RoundButtonPlaces();
        EXPECT_EQ(buttons.Button7, c.button7);
        EXPECT_EQ(buttons.Button8, c.button8);

        const MainFormFontHeights f = ComputeMainFormFonts();
        EXPECT_EQ(f.RoundAndMenuButtons, c.menuButtonsFont);
        EXPECT_EQ(f.SlotButtons, c.slotButtonsFont);
        // Only the smallest window has plain slot buttons in the fixed font; sizes 3 and 5 expect
        // bold in the other slot's font.
        EXPECT_EQ(f.SlotButtonsBold, c.windowSize != 1);
        EXPECT_EQ(f.SlotButtonsFont, c.windowSize == 1 ? Core.FontFixed : Core.FontConew);
        EXPECT_EQ(f.WaitButtons, 20); // the waiting window is not scaled
        EXPECT_EQ(f.WaitLabels, 16);
    }
}

TEST_F(TableLayoutTest, FullScreenCentresZonesOnTheStretchedAxes) {
    // A wide screen: x stretched by 2, y and sizes by 1.5.
    Core.WindowSize = 2;
    Core.ScaleFactorX = 2.0;
    Core.ScaleFactorY = Core.ScaleFactor = 1.5;
    Core.CardHeight = 144;
    ComputeTableZones();
    // Left = round(343 * 2) + round((2 - 1.5) * 74 / 2), 18.5 going to 18.
    EXPECT_EQ(TableView.TableZone, (TRect{686 + 18, 225, 686 + 18 + 111, 225 + 300}));
    const RoundButtonPlace b = RoundButtonPlaces();
    // The buttons stretch with the x factor instead of being centred: 550 * 2 = 1100 and 710 * 2 =
    // 1420, a width of 320. The table zone above keeps its shape, 74 * 1.5 = 111 wide.
    EXPECT_EQ(b.Button7, (TRect{1100, 465, 1420, 510}));
    EXPECT_EQ(b.Button8.Top, 510);
}

// Keys must match exactly: a capital letter or a trailing space makes the slot unknown, and the
// height is then 0, not the unscaled size.
TEST_F(TableLayoutTest, ScaleFontSizeBySlot) {
    struct Case {
        const char* key;
        int32_t percent, size, expected;
    } cases[] = {
        {"decor", 100, 20, 20}, {"decor", 150, 20, 30},
        {"decor", 125, 20, 25}, {"serif", 125, 10, 12}, // 12.5 goes to the even neighbour
        {"fixed", 125, 14, 18},                         // 17.5 likewise
        {"conew", 50, 33, 16},  {"Decor", 150, 20, 0},
        {"", 100, 20, 0},       {"decor ", 100, 20, 0},
    };
    for (const Case& c : cases) {
        Core = CoreState{};
        // All four slots get the same percentage, so one expected height serves whichever known
        // key the case names.
        Core.FontScaleDecor = Core.FontScaleSerif = Core.FontScaleFixed = Core.FontScaleConew =
            c.percent;
        EXPECT_EQ(ScaleFontSize(c.size, c.key), c.expected) << c.key << " " << c.percent;
    }
    // A percentage outside 50-150 counts as 100, and a height beyond 32 bits
    // is held at the bound: nothing a settings file holds can throw here.
    const struct {
        int32_t percent, size, expected;
    } unsafe[] = {
        {200, 20, 20},
        {100000, 20, 20},
        {INT32_MAX, 20, 20},
        {INT32_MIN, 20, 20},
        {49, 20, 20},
        {151, 20, 20},
        {150, 2000000000, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {150, INT32_MIN, INT32_MIN},
        {50, INT32_MIN, -1073741824},
    };
    // 49 and 151 lie just outside the accepted range. 150 percent of 2000000000 would be
    // 3000000000, above INT32_MAX, and is held there; half of INT32_MIN still fits and comes out
    // exactly.
    for (const auto& c : unsafe) {
        Core.FontScaleDecor = c.percent;
        EXPECT_EQ(ScaleFontSize(c.size, "decor"), c.expected) << c.percent << " " << c.size;
    }
}

// Both overloads, for std::string and QString, must agree. A text of nothing but spaces stays
// whole, and leading spaces are kept.
TEST_F(TableLayoutTest, TrimTrailingSpaces) {
    const struct {
        const char *in, *out;
    } cases[] = {{"Mr.X                ", "Mr.X"},
                 {"Mr X  ", "Mr X"},
                 {"   ", "   "},
                 {"", ""},
                 {"Anna", "Anna"},
                 {" lead", " lead"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrimTrailingSpaces(std::string(c.in)), c.out);
        EXPECT_EQ(TrimTrailingSpaces(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
}

TEST_F(TableLayoutTest, LayoutPlacesTheWindowsControls) {
    SetWindowSize(Sizes[2]);
    Core.CardInset = 5;
    // Equal designs: the background and the music buttons stay untouched.
    Core.MenuDesign = Core.TableDesign = 0;
    Core.BackgroundJpeg = QImage(4, 4, QImage::Format_RGB32);
    Core.BackgroundJpeg.fill(Qt::red);
    // The key changes whenever the image is altered or replaced, so it is read after the fill and
    // compared once the layout has run.
    const qint64 background = Core.BackgroundJpeg.cacheKey();
    TForm1 form;
    // In place of the window's own redraw.
    int musicRedraws = 0;
    TableView.RedrawMusicButtons = [&] { ++musicRedraws; };
    // Shown first, so that the hidden state checked below is the work of the layout calls.
    // isHidden reports the control's own flag, whether or not the form is on screen.
    form.Button1->show();
    form.Panel2->show();
    LayoutTable(form);
    LayoutRoundButtons(form);

    EXPECT_EQ(form.ImageCards2->geometry(), Sizes[2].hand2.ToQRect());
    // The picture has to be as large as the control too, since geometry alone would not show a
    // canvas left at its old size.
    EXPECT_EQ(form.ImageCards2->Picture().size(), Sizes[2].hand2.ToQRect().size());
    EXPECT_EQ(form.ImageStol->geometry(), Sizes[2].table.ToQRect());
    EXPECT_EQ(form.ImageMemo->geometry(), Sizes[2].memo.ToQRect());
    EXPECT_EQ(form.Edit1->geometry(), Sizes[2].edit1.ToQRect());
    EXPECT_EQ(form.BitBtn1->geometry(), Sizes[2].bitBtn1.ToQRect());
    EXPECT_EQ(form.Button7->geometry(), Sizes[2].button7.ToQRect());
    EXPECT_EQ(form.Button8->geometry(), Sizes[2].button8.ToQRect());
    EXPECT_EQ(form.Button7->ColorSB(), DRed);
    EXPECT_EQ(form.Button7->FontColor(), clWhite);
    EXPECT_TRUE(form.Button1->isHidden());
    EXPECT_TRUE(form.Panel2->isHidden());
    EXPECT_EQ(Core.BackgroundJpeg.cacheKey(), background);
    EXPECT_EQ(musicRedraws, 0);

    // Table design 2 gives the round buttons the card skin. (With equal
    // designs the background is the menu's.)
    Core.MenuDesign = Core.TableDesign = 1;
    // LayoutTable alone is enough to change the buttons' skin and colours; LayoutRoundButtons is
    // not called again.
    LayoutTable(form);
    EXPECT_EQ(form.Button8->ColorSB(), DCards);
    EXPECT_EQ(form.Button8->FontColor(), TableView.ButtonFontColour);
    EXPECT_EQ(form.Button8->ColorMouse(), clYellow);

    // Leaving the table hides it and slows Timer1 back down.
    form.Timer1->setInterval(200);
    form.ImageCards2->show();
    form.Button7->show();
    form.Edit1->show();
    // The timer was set to 200 and the controls were shown just before, so the interval of 20 and
    // the hidden flags can only come from this call.
    HideTableZones(form);
    EXPECT_EQ(form.Timer1->interval(), 20);
    EXPECT_TRUE(form.ImageCards2->isHidden());
    EXPECT_TRUE(form.Button7->isHidden());
    EXPECT_TRUE(form.Edit1->isHidden());
}

} // namespace
