// Scoreboard fields, the round panel's text, the table's card places, and
// the name plates' pictures and font heights.
#include <gtest/gtest.h>

#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "engine/GameState.h"
#include "game/NamePlates.h"
#include "game/Scoreboard.h"
#include "game/TableLayout.h"

namespace {

// Resets the global state before and after each test, so no test depends on what another left
// behind. The zones are computed last, since resetting TableView would discard them.
class ScoreboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        TableView = TableViewState{};
        // One flat colour lets a single pixel tell whether the background was restored.
        Core.BackgroundJpeg = QImage(760, 500, QImage::Format_RGB32);
        Core.BackgroundJpeg.fill(QColor(0, 100, 0));
        ComputeTableZones();
    }
    void TearDown() override {
        Core = CoreState{};
        Game = GameState{};
        TableView = TableViewState{};
    }
};

TEST_F(ScoreboardTest, FieldsByValueAndGameEnd) {
    using K = ScoreField::Kind;
    // During play the number is shown as it is; at the game's end a positive one gains a plus, so
    // 28 becomes "+28", while 0 stays "0". The two sentinels carry an action with empty text and
    // black instead of a number.
    const struct {
        int32_t counting;
        bool gameEnd;
        ScoreField expected;
    } cases[] = {
        {3, false, {K::Value, "3", clFuchsia}},
        {0, false, {K::Value, "0", clFuchsia}},
        {28, true, {K::Value, "+28", clRed}},
        {-28, true, {K::Value, "-28", clRed}},
        {0, true, {K::Value, "0", clRed}},
        {ScoreBlank, true, {K::Blank, "", clBlack}},
        {ScoreUnchanged, false, {K::Unchanged, "", clBlack}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanScoreboard(c.counting, 0, 0, c.gameEnd).Counting, c.expected)
            << c.counting << " " << c.gameEnd;
    // Only the counting field takes the sign: even at the game's end 7 stays "7" and 3 stays "3".
    const ScoreboardFields f = PlanScoreboard(ScoreUnchanged, 7, 3, true);
    EXPECT_EQ(f.Points, (ScoreField{K::Value, "7", clBlue}));
    EXPECT_EQ(f.Added, (ScoreField{K::Value, "3", clNavy}));
    // Sentinels act on their own field only, whatever the other two hold.
    EXPECT_EQ(PlanScoreboard(1, ScoreBlank, ScoreUnchanged, false).Points.Action, K::Blank);
    EXPECT_EQ(PlanScoreboard(1, 1, ScoreUnchanged, false).Added.Action, K::Unchanged);
}

TEST_F(ScoreboardTest, UnchangedValuesAndNoMarkerTouchOnlyTheMarkerField) {
    ImageControl board;
    board.SetBounds(53, 120, 155, 95);
    DrawScoreboard(1, board, true, 5, 4, 2, true);
    // A copy is needed because the next draw changes the board's own picture.
    const QImage before = board.Picture().copy();
    DrawScoreboard(1, board, false, ScoreUnchanged, ScoreUnchanged, ScoreUnchanged, false);
    const QImage& after = board.Picture();
    // Covers x 15 to 49 and y 50 to 80, which ends just left of the points field at x 55.
    const QRect markerField(15, 50, 35, 31);
    // The position check alone would also pass if the second draw changed nothing.
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(markerField.contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(changed, 0); // the hand is gone

    // A blank counting field wipes the number; the points stay.
    DrawScoreboard(1, board, false, ScoreBlank, ScoreUnchanged, ScoreUnchanged, false);
    // This board never receives a number, so its counting field shows what a wiped one looks like.
    // The points fields must differ, because the first board still shows its 4.
    ImageControl bare;
    bare.SetBounds(53, 120, 155, 95);
    DrawScoreboard(1, bare, false, ScoreUnchanged, ScoreUnchanged, ScoreUnchanged, true);
    const QRect countingField(15, 15, 125, 31), pointsField(55, 50, 45, 31);
    EXPECT_EQ(board.Picture().copy(countingField), bare.Picture().copy(countingField));
    EXPECT_NE(board.Picture().copy(pointsField), bare.Picture().copy(pointsField));
}

TEST_F(ScoreboardTest, ClearingOneTablePlaceLeavesTheOther) {
    ImageControl table;
    const TRect& z = TableView.TableZone;
    // The control has the zone's size, so the pixel positions below are relative to the zone's
    // corner.
    table.SetBounds(z.Left, z.Top, z.Width(), z.Height());
    // Red marks whatever the clearing has not touched.
    table.Picture().fill(Qt::red);
    // Place 1 is the upper one, around y 40, and place 0 the lower one, around y 150.
    DrawTableSlot(table, 1);
    const QRgb background = qRgb(0, 100, 0), red = qRgb(255, 0, 0);
    EXPECT_EQ(table.Picture().pixel(30, 40), background); // the upper card's place
    EXPECT_EQ(table.Picture().pixel(30, 150), red);       // the lower card stays
    DrawTableSlot(table, 0);
    EXPECT_EQ(table.Picture().pixel(30, 150), background);
}

TEST_F(ScoreboardTest, RoundPanelText) {
    // The expected text depends on the language, so the index is fixed here.
    Core.LanguageIndex = 0;
    EXPECT_EQ(RoundPanelText(3), "Round: 3");
}

TEST_F(ScoreboardTest, NamePlatePicturesAndFontHeights) {
    // The letter picks the colour, and the tested numbers other than 1 add a "B". A letter with no
    // plate, such as 'n', gives an empty name.
    EXPECT_EQ(PlatePictureName('y', 1), "SPYellow");
    EXPECT_EQ(PlatePictureName('y', 3), "SPYellowB");
    EXPECT_EQ(PlatePictureName('o', 5), "SPFioletB");
    EXPECT_EQ(PlatePictureName('b', 1), "SPBlue");
    EXPECT_EQ(PlatePictureName('g', 2), "SPGreenB");
    EXPECT_EQ(PlatePictureName('r', 1), "SPRed");
    EXPECT_EQ(PlatePictureName('n', 1), "");

    // Widths by height for a name of 160 pixels at 18.
    auto narrowingTo = [](int width18, int width16) {
        // Stands in for real font measuring, so the result does not depend on installed fonts.
        // Heights other than 18 and 16 measure 100.
        return [=](int32_t h) { return h == 18 ? width18 : h == 16 ? width16 : 100; };
    };
    // Heights are tried from 18 downwards until the name fits: 150 fits at 18, 160 does not. At
    // 16, 150 still fits but 151 is too wide, which leads to 14.
    EXPECT_EQ(NameFontHeight(narrowingTo(150, 140)), 18);
    EXPECT_EQ(NameFontHeight(narrowingTo(160, 150)), 16);
    EXPECT_EQ(NameFontHeight(narrowingTo(160, 151)), 14);
    Core.FontScaleSerif = 150;
    Core.ScaleFactor = 2.0;
    // A width of 0 fits at once, so the largest height is kept and only scaled: 18 * 2.0 gives the
    // 36.
    EXPECT_EQ(NameFontHeight([](int32_t) { return 0; }), 54); // 36 * 150 %
}

} // namespace
