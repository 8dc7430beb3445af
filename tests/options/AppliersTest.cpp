#include "options/Appliers.h"

#include "core/CoreState.h"
#include "core/SecondaryWindow.h"
#include "core/SkinButton.h"
#include "core/WindowRegistry.h"
#include "game/MainWindow.h"
#include "platform/ResourceModules.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The menu screen's side of the main window, recorded.
struct RecordedMenuScreen final : TTestPorts<TMainScreenPort> {
    std::vector<std::string>& steps;
    explicit RecordedMenuScreen(std::vector<std::string>& s) : steps(s) {}
    void ShowMainScreen(int mode) override { steps.push_back("menu" + std::to_string(mode)); }
    // A pressed button would add a "p", so a plain "music1" in an expected list also says that the
    // button was drawn unpressed.
    void DrawMusicButtons(int b, bool pressed) override {
        steps.push_back("music" + std::to_string(b) + (pressed ? "p" : ""));
    }
};

struct AppliersTest : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
    std::vector<std::string> steps;
    // Keeps a reference to steps, which must therefore be declared before it.
    RecordedMenuScreen menuScreen{steps};

    // Core and the resource cache are cleared before the form is built, so that its constructor
    // does not meet what an earlier test left.
    void SetUp() override {
        Core = CoreState{};
        ResourceModules::ClearCache();
        form = std::make_unique<TForm1>();
    }
    void TearDown() override {
        SetScreenSizeForTests({});
        // Destroys the form while the recorder still exists. Left to the fixture's destructor, the
        // recorder would go first, as it is declared later.
        form.reset();
    }
};

} // namespace

TEST(WindowSizes, TableOfSizesAndTheScreensThatOfferThem) {
    struct Row {
        int size, w, h;
        double scale;
        const char* hint;
    };
    // Size 2 is the full screen: its row holds only zeros and an empty hint, since its measures
    // come from the screen.
    for (const Row& r : {Row{1, 760, 500, 1.0, "760 x 500"}, Row{2, 0, 0, 0, ""},
                         Row{3, 990, 650, 1.3, "990 x 650"}, Row{4, 1290, 850, 1.7, "1290 x 850"},
                         Row{5, 1520, 1000, 2.0, "1520 x 1000"}}) {
        const TWindowSizeRow row = WindowSizeRow(r.size);
        EXPECT_EQ(row.ClientWidth, r.w) << r.size;
        EXPECT_EQ(row.ClientHeight, r.h) << r.size;
        EXPECT_EQ(row.Scale, r.scale) << r.size;
        EXPECT_STREQ(row.Hint, r.hint) << r.size;
    }
    struct Screen {
        int w, h, largest;
    };
    // A fixed size is offered if its width fits and its height fits with 20 to spare: size 3 needs
    // 990 x 670, so 1000 x 669 misses it by one. Size 2 is the answer when neither 3, 4 nor 5
    // fits.
    for (const Screen& s :
         {Screen{800, 600, 2}, Screen{989, 700, 2}, Screen{1000, 669, 2}, Screen{990, 670, 3},
          Screen{1366, 768, 3}, Screen{1280, 1024, 3}, Screen{1600, 900, 4}, Screen{1519, 1100, 4},
          Screen{1520, 1020, 5}, Screen{1920, 1080, 5}})
        EXPECT_EQ(LargestOfferedWindowSize(QSize(s.w, s.h)), s.largest) << s.w << "x" << s.h;
}

TEST(WindowSizes, FullScreenScaleIsTheSmallerOfTheTwo) {
    // The base is 760 x 500: 1920 / 760 is about 2.526 and 1040 / 500 is 2.08, so the height sets
    // the uniform scale. In the tall case below, the width does.
    const TScale wide = ScaleOfClient(1920, 1040);
    EXPECT_NEAR(wide.X, 2.526, 0.001);
    EXPECT_DOUBLE_EQ(wide.Y, 2.08);
    EXPECT_DOUBLE_EQ(wide.Uniform, 2.08);
    const TScale tall = ScaleOfClient(800, 1000);
    EXPECT_DOUBLE_EQ(tall.Uniform, 800.0 / 760);
}

TEST_F(AppliersTest, EachSizeGivesItsClientSizeScalesAndCards) {
    struct Case {
        int size, screenW, screenH;
        int clientW, clientH;
        double scale;
        int cardW, cardH, classic; // with the built-in (wide) deck
    };
    // Where classic is 0, the card is 71 x 96 times the scale, rounded: at 1.3 that is 92.3 x
    // 124.8, so 92 x 125. Classic 1 and 2 have fixed sizes, which is why scale 2.0 and 2.08 both
    // give 146 x 198.
    for (const Case& c : {Case{1, 1920, 1080, 760, 500, 1.0, 71, 96, 1},
                          Case{3, 1920, 1080, 990, 650, 1.3, 92, 125, 0},
                          Case{4, 1920, 1080, 1290, 850, 1.7, 121, 163, 0},
                          Case{5, 1920, 1080, 1520, 1000, 2.0, 146, 198, 2},
                          Case{2, 1920, 1040, 1920, 1040, 2.08, 146, 198, 2},
                          Case{2, 1366, 705, 1366, 705, 1.41, 100, 135, 0},
                          // A stored size the screen no longer holds: the
                          // largest it offers.
                          Case{5, 1280, 1024, 990, 650, 1.3, 92, 125, 0},
                          Case{3, 1000, 669, 1000, 669, 1.316, 93, 126, 0}}) {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.screenW);
        // All cases share one form and one recorder, so the steps of the case before must go
        // first.
        steps.clear();
        SetScreenSizeForTests(QSize(c.screenW, c.screenH));
        // ApplyWindowSize may replace this value: 5 becomes 3 on 1280 x 1024, and 3 becomes 2 on
        // 1000 x 669. The checks below therefore ask Core.WindowSize and not c.size.
        Core.WindowSize = uint8_t(c.size);
        Core.SaveGamesAsGif = true;
        ApplyWindowSize();
        EXPECT_EQ(Core.MainClientWidth, c.clientW);
        EXPECT_EQ(Core.MainClientHeight, c.clientH);
        EXPECT_NEAR(Core.ScaleFactor, c.scale, 0.005);
        // Only the full screen may stretch the axes differently: 1366 x 705 gives about 1.797
        // across and 1.41 down.
        if (Core.WindowSize == 2) {
            EXPECT_DOUBLE_EQ(Core.ScaleFactorX, double(c.clientW) / 760);
            EXPECT_DOUBLE_EQ(Core.ScaleFactorY, double(c.clientH) / 500);
        } else {
            // The fixed sizes take the table's scale on both axes.
            EXPECT_EQ(Core.ScaleFactorX, c.scale);
            EXPECT_EQ(Core.ScaleFactorY, c.scale);
        }
        EXPECT_EQ(form->size(), QSize(c.clientW, c.clientH));
        EXPECT_EQ(form->Canvas.size(), QSize(c.clientW, c.clientH));
        EXPECT_EQ(Core.BackgroundJpeg.size(), QSize(c.clientW, c.clientH));
        EXPECT_EQ(Core.CardWidth, c.cardW);
        EXPECT_EQ(Core.CardHeight, c.cardH);
        EXPECT_EQ(Core.ClassicCards, c.classic);
        EXPECT_EQ(Core.CardInset, 0); // the built-in deck is wide
        // Recording as GIF only in the small window.
        EXPECT_EQ(Core.SaveGamesAsGif, Core.WindowSize == 1);
        EXPECT_EQ(steps, (std::vector<std::string>{"menu0", "music1", "music2", "music3"}));
    }
    // Neither the fallback to another size nor the switching off of GIF recording shows a message.
    EXPECT_TRUE(dialogs.shown.empty());
}

// Size 3 clears the GIF flag and the return to size 1 does not bring it back; it has to be set
// again.
TEST_F(AppliersTest, BackToTheSmallWindowLeavesGifRecordingOff) {
    SetScreenSizeForTests(QSize(1920, 1080));
    Core.SaveGamesAsGif = true;
    Core.WindowSize = 3;
    ApplyWindowSize();
    Core.WindowSize = 1;
    ApplyWindowSize();
    EXPECT_FALSE(Core.SaveGamesAsGif);
    EXPECT_EQ(form->size(), QSize(760, 500));
}

TEST_F(AppliersTest, ButtonStyleReachesTheMainAndTheWaitingWindow) {
    QDialog wait;
    wait.setObjectName(QStringLiteral("FormWait"));
    WindowRegistry::Register(&wait);
    auto* waitButton = new TQivCardsButton(&wait);
    // Going on and then off proves the change in both directions, whatever style the buttons start
    // with.
    for (bool on : {true, false}) {
        Core.NewButtons = on;
        ApplyButtonStyle();
        for (auto* b : form->findChildren<TQivCardsButton*>())
            EXPECT_EQ(b->Nata(), on) << b->objectName().toStdString();
        EXPECT_EQ(waitButton->Nata(), on);
    }
}

TEST_F(AppliersTest, CursorSetOfTheSetting) {
    Core.OwnCursor = 0;
    ApplyCursorSet(false);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    for (QWidget* b : {static_cast<QWidget*>(form->Button1), static_cast<QWidget*>(form->Button7),
                       static_cast<QWidget*>(form->Button11), static_cast<QWidget*>(form->BMode),
                       static_cast<QWidget*>(form->BHistory), static_cast<QWidget*>(form->BitBtn1)})
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor) << b->objectName().toStdString();
    EXPECT_EQ(form->Edit1->cursor().shape(), Qt::IBeamCursor);

    Core.OwnCursor = 1;
    ApplyCursorSet(false);
    EXPECT_EQ(form->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(form->Button1->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(form->Edit1->cursor().shape(), Qt::BitmapCursor);
    // Every picture cursor has the shape BitmapCursor, so the shape alone cannot tell hand from
    // I-beam. Copies of one QPixmap share a cache key, which identifies the picture.
    EXPECT_EQ(form->Button1->cursor().pixmap().cacheKey(), HandCursor().pixmap().cacheKey());
    EXPECT_EQ(form->Edit1->cursor().pixmap().cacheKey(), IBeamCursor().pixmap().cacheKey());
}

TEST_F(AppliersTest, CursorSetOfTheOptionsWindowWhenAsked) {
    QDialog options;
    options.setObjectName(QStringLiteral("FormOptions"));
    WindowRegistry::Register(&options);
    auto* ok = new TQivCardsButton(&options);
    Core.OwnCursor = 0;
    // With false the options window is left alone even though it is registered; the argument
    // decides, not the registry.
    ApplyCursorSet(false);
    EXPECT_NE(ok->cursor().shape(), Qt::PointingHandCursor);
    ApplyCursorSet(true);
    EXPECT_EQ(ok->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(options.cursor().shape(), Qt::ArrowCursor);
}
