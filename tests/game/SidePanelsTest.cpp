// The pictures around the menu's records table on a real main window:
// calendar tiles, link icons, account lamp, notice icons, captions, the wait
// bar. The art of the menu may be missing; the tests then check places,
// visibility and hints, and skip what needs a picture.
#include <gtest/gtest.h>

#include <QImage>
#include <optional>

#include "FakeCalendarPort.h"
#include "WindowTestState.h"
#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/Notices.h"
#include "game/SidePanels.h"
#include "online/OnlineState.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// Each test drives a real TForm1 by calling the panel functions directly, without waiting for
// timers or the mouse, and then reads the controls' places, hints and pictures. The functions take
// their input from the globals Core, Win, Panels and Notices, so a test sets those first and draws
// afterwards. SetUp starts at scale 1 in a 760 by 500 window; SetScale moves to another size, and
// a fresh draw must follow it.
class SidePanelsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWindowTestState();
        form = std::make_unique<TForm1>();
        SetScale(1, 760, 500);
    }
    void TearDown() override {
        // The fake goes before the window: in one test its function holds a reference to a local
        // of the test body, which has ended by now, so nothing may call it from here on.
        calendar.reset();
        form.reset();
        Servers = ServerConfig{};
    }

    // The window at a size, with a plain blue background.
    void SetScale(double s, int w, int h) {
        // The scale is not worked out from w and h, so callers must keep them in step: 1.6 goes
        // with 1216 by 800, while 1.3 takes 990 by 650, near the exact 988.
        Core.ScaleFactor = Core.ScaleFactorX = Core.ScaleFactorY = s;
        Core.MainClientWidth = w;
        Core.MainClientHeight = h;
        form->setFixedSize(w, h);
        Core.BackgroundJpeg = QImage(w, h, QImage::Format_RGB32);
        Core.BackgroundJpeg.fill(Background);
    }
    // A calendar that draws `count` tiles with hints "tile 1", "tile 2", ...
    void FakeCalendar(uint8_t count, bool there = true) {
        // A second call replaces the fake before it. The count and the flag are captured by value
        // because the function runs long after this call has returned.
        calendar.emplace([count, there](uint8_t& n, TInfoCal& tiles) {
            if (!there) return false;
            n = count;
            // All eight places get a hint, counted from 1, whatever the count is. A turn that ran
            // past a count of 3 would therefore show up as "tile 4".
            for (int i = 1; i <= 8; ++i)
                tiles.Hint[i] = QStringLiteral("tile %1").arg(i);
            return true;
        });
    }
    std::optional<FakeCalendarPort> calendar;

    // Opaque blue with its alpha byte set, since pixel() on an RGB32 image returns full alpha and
    // the tests compare the whole value.
    static constexpr QRgb Background = 0xFF0000FF;
    TempProgramFolder tmp;
    std::unique_ptr<TForm1> form;
};

TEST_F(SidePanelsTest, CalendarRightTileTurnsThroughTilesTwoToCount) {
    FakeCalendar(3);
    Win.MenuScreenShowing = true;
    ASSERT_TRUE(ShowCalendarTiles(*form));
    EXPECT_EQ(form->ImCalL->geometry(), QRect(150, 95, 60, 100));
    EXPECT_EQ(form->ImCalR->geometry(), QRect(550, 95, 60, 100));
    EXPECT_FALSE(form->ImCalL->isHidden());
    EXPECT_FALSE(form->ImCalR->isHidden());
    EXPECT_EQ(form->ImCalL->toolTip(), "tile 1");
    EXPECT_TRUE(form->TimerCal->isActive());
    EXPECT_EQ(form->TimerCal->interval(), 10000);

    // The list begins with the tile that the first draw chose. Three turns with a count of 3 then
    // go 2 to 3, back to 2, and to 3 again; tile 1 belongs to the left place and is left out of
    // the round.
    QStringList shown{form->ImCalR->toolTip()};
    for (int tick = 0; tick < 3; ++tick) {
        TurnCalendarTiles(*form);
        shown << form->ImCalR->toolTip();
    }
    EXPECT_EQ(shown, QStringList({"tile 2", "tile 3", "tile 2", "tile 3"}));
    EXPECT_EQ(form->ImCalL->toolTip(), "tile 1");
    // Tile 1 carries the background under the left place.
    EXPECT_EQ(Panels.CalendarInfo.TB[1].pixel(5, 5), Background);

    // Away from the menu the ticks hide both tiles.
    Win.MenuScreenShowing = false;
    TurnCalendarTiles(*form);
    EXPECT_TRUE(form->ImCalL->isHidden());
    EXPECT_TRUE(form->ImCalR->isHidden());
}

TEST_F(SidePanelsTest, CalendarWithOneTileLeavesTheRightPlaceEmpty) {
    FakeCalendar(1);
    Win.MenuScreenShowing = true;
    ASSERT_TRUE(ShowCalendarTiles(*form));
    EXPECT_FALSE(form->ImCalL->isHidden());
    EXPECT_TRUE(form->ImCalR->isHidden());
    TurnCalendarTiles(*form);
    EXPECT_TRUE(form->ImCalR->isHidden());
    // With one tile the range from 2 to the count is empty. The position still rests at 2, neither
    // running on nor falling back to the left place's tile.
    EXPECT_EQ(Panels.CalendarTilePos, 2);
}

TEST_F(SidePanelsTest, CalendarWithoutItsLibraryHidesTheTilesAndStopsTheTimer) {
    // Started once, before the loop: the first pass shows that the timer is stopped, the second
    // that it is not started again.
    form->TimerCal->start();
    for (bool noStep : {false, true}) {
        SCOPED_TRACE(noStep ? "no calendar step" : "library missing");
        // Two ways of having no calendar: a port whose function returns false, then no port at
        // all. The absence lasts until the end of its pass, over the fake left by the first one.
        std::optional<TAbsentPorts<TCalendarPort>> none;
        if (noStep)
            none.emplace();
        else
            FakeCalendar(3, false);
        // Shown by hand so that finding them hidden afterwards is the work of ShowCalendarTiles.
        form->ImCalL->show();
        form->ImCalR->show();
        EXPECT_FALSE(ShowCalendarTiles(*form));
        EXPECT_TRUE(form->ImCalL->isHidden());
        EXPECT_TRUE(form->ImCalR->isHidden());
        EXPECT_FALSE(form->TimerCal->isActive());
    }
}

TEST_F(SidePanelsTest, CalendarTilesAreCentredOnTheirScaledPlaces) {
    SetScale(2.0, 1520, 1000);
    FakeCalendar(2);
    ASSERT_TRUE(ShowCalendarTiles(*form));
    // 150 * 2 + (2 - 1) * 30, 95 * 2 + (2 - 1) * 50.
    EXPECT_EQ(form->ImCalL->geometry(), QRect(330, 240, 60, 100));
    // The tile keeps its 60 by 100 pixels while its place doubles to 120 by 200, so half the spare
    // room, 30 and 50, is added: 550 * 2 + 30 = 1130.
    EXPECT_EQ(form->ImCalR->geometry(), QRect(1130, 240, 60, 100));
}

TEST_F(SidePanelsTest, AccountIconLampAndHintFollowTheUserState) {
    const struct {
        // States 2 and 3 have lamps of their own; 0, 1 and 4 share the red one and its hint.
        int state;
        const char* lamp;
        QString hint;
    } cases[] = {{0, "LampR24", W::PanelNotLoggedIn()},
                 {1, "LampR24", W::PanelNotLoggedIn()},
                 {2, "LampY24", W::PanelLoggedIn()},
                 {3, "LampG24", W::PanelRatingGame()},
                 {4, "LampR24", W::PanelNotLoggedIn()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(AccountLampName(c.state), c.lamp);
        DrawMainAccountIcon(*form, c.state);
        EXPECT_EQ(form->ImAc->toolTip(), c.hint);
        EXPECT_FALSE(form->ImAc->isHidden());
        EXPECT_EQ(form->ImAc->Picture().size(), QSize(48, 48));
    }
    const QImage lamp = MenuPicture("LampR24");
    if (lamp.isNull()) GTEST_SKIP() << "no picture LampR24";
    DrawMainAccountIcon(*form, 4);
    // The lamp's opaque pixels stand at (24, 0) over the account picture.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (qAlpha(lamp.pixel(x, y)) == 255) {
                // One fully opaque pixel settles it and ends the test. A translucent one would be
                // mixed with the account picture below and could not be compared.
                EXPECT_EQ(form->ImAc->Picture().pixel(24 + x, y), lamp.pixel(x, y));
                return;
            }
}

TEST_F(SidePanelsTest, LinksPanelPlacesTheIconsAndOffersTheStoreFromScaleOnePointThree) {
    DrawLinksPanel(*form);
    EXPECT_EQ(form->ImageAdvL2->geometry(), QRect(5, 58, 48, 48));
    EXPECT_EQ(form->ImageAdvL2->toolTip(), W::PanelDownload() + " \"Zorvak.apk\"");
    EXPECT_EQ(form->ImTR->geometry(), QRect(5, 164, 48, 48));
    // 53 is the icon's 48 pixels and a margin of 5. The rows are 53 apart too: 58, 111, 164, 217.
    EXPECT_EQ(form->ImageAdvR2->geometry(), QRect(760 - 53, 58, 48, 48));
    EXPECT_EQ(form->ImageAdvR2->toolTip(), "World Top 10");
    EXPECT_EQ(form->ImAc->geometry(), QRect(760 - 53, 164, 48, 48));
    EXPECT_EQ(form->ImAc->toolTip(), W::PanelNotLoggedIn());
    // Under 1.3 there is no store icon even with a store link.
    Core.StoreLink = "https://store.example/zorvak";
    DrawLinksPanel(*form);
    EXPECT_TRUE(form->ImageAdvL3->isHidden());

    SetScale(1.3, 990, 650);
    DrawLinksPanel(*form);
    EXPECT_FALSE(form->ImageAdvL3->isHidden());
    EXPECT_EQ(form->ImageAdvL3->geometry(), QRect(5, 217, 48, 48));
    EXPECT_EQ(form->ImageAdvL3->toolTip(), "\"Zorvak\" " + W::PanelOnGooglePlay());
    EXPECT_EQ(form->ImageAdvR3->geometry(), QRect(990 - 53, 111, 48, 48));
    // The scale stays at 1.3 here, so the link alone decides, and an icon already on show must go
    // at the next draw.
    Core.StoreLink.clear();
    DrawLinksPanel(*form);
    EXPECT_TRUE(form->ImageAdvL3->isHidden());
}

TEST_F(SidePanelsTest, NoticeIconsAloneInTheSmallWindowAndOnTheShelfInLargeOnes) {
    auto layOut = [&](double s, int w, int h) {
        SetScale(s, w, h);
        // The icons are centred between these controls, so they must be placed before the draw.
        // Across, the room runs from Button6's right edge to RxGIFAn2's left, 480 to 590 at scale
        // 1; down, from Button5's bottom edge to the window's, 370 to 500.
        form->RxGIFAn2->setGeometry(w - 170, h - 210, 160, 200);
        form->Button6->setGeometry(w / 2 - 100, h - 120, 200, 30);
        form->Button5->setGeometry(w / 2 - 200, h - 160, 400, 30);
    };
    // Without a chat window: the program's own window brings one.
    std::optional<TAbsentPorts<TChatWindowPort>> noChat(std::in_place);
    // cx = (590 + 280 + 200) / 2 = 535, cy = (500 + 340 + 30) / 2 = 435.
    layOut(1.0, 760, 500);
    AnimateNoticeIcons(*form, 0, 0);
    EXPECT_TRUE(form->ImNews->isHidden());
    EXPECT_TRUE(form->RxGIFAnNews->isHidden());
    EXPECT_TRUE(form->RxGIFAnChat->isHidden());
    AnimateNoticeIcons(*form, 1, 0);
    EXPECT_FALSE(form->RxGIFAnNews->isHidden());
    EXPECT_TRUE(form->RxGIFAnChat->isHidden());
    // left round(535 - 15) - 25, top round(435 - 16.5) = 418 (half to even).
    EXPECT_EQ(form->RxGIFAnNews->geometry(), QRect(495, 418, 30, 33));
    EXPECT_EQ(form->RxGIFAnNews->toolTip(), "Qiv News!");
    AnimateNoticeIcons(*form, 0, 2);
    EXPECT_TRUE(form->RxGIFAnNews->isHidden());
    // A notice that has ended gives up its GIF as well as being hidden.
    EXPECT_TRUE(form->RxGIFAnNews->Empty());
    // Chat stands 15 right of the rounded 520 and news 25 left of it. Each keeps its own place
    // when the other is absent.
    EXPECT_EQ(form->RxGIFAnChat->geometry(), QRect(535, 418, 30, 33));
    // The chat siren offers itself only once there is a chat window to open.
    EXPECT_TRUE(form->RxGIFAnChat->toolTip().isEmpty());
    // The notice states stay the same for the next draw, so the hint can come from nothing but the
    // chat port.
    noChat.reset();
    AnimateNoticeIcons(*form, 0, 2);
    EXPECT_EQ(form->RxGIFAnChat->toolTip(), "Qiv Chat!");
    noChat.emplace();

    // cx = (1350 + 660 + 200) / 2 = 1105, cy = (1000 + 840 + 30) / 2 = 935.
    layOut(2.0, 1520, 1000);
    AnimateNoticeIcons(*form, 0, 1);
    EXPECT_FALSE(form->ImNews->isHidden());
    EXPECT_EQ(form->ImNews->geometry(), QRect(995, 872, 220, 125)); // round(872.5) = 872
    // On the shelf both icons stay in view, and the one without a notice stands still.
    EXPECT_FALSE(form->RxGIFAnNews->isHidden());
    EXPECT_FALSE(form->RxGIFAnChat->isHidden());
    // The same 15 is taken from cx, giving 1090, but here the icons stand 45 to either side of it.
    EXPECT_EQ(form->RxGIFAnNews->geometry(), QRect(1045, 927, 30, 33));
    EXPECT_EQ(form->RxGIFAnChat->geometry(), QRect(1135, 927, 30, 33));
    EXPECT_FALSE(form->RxGIFAnNews->Animate());
    if (form->RxGIFAnChat->FrameCount() < 2) GTEST_SKIP() << "no animated GIF GSirenaR";
    EXPECT_TRUE(form->RxGIFAnChat->Animate());
}

TEST_F(SidePanelsTest, RadioIndicatorStandsOnItsShelfFromScaleOnePointSix) {
    // The first argument goes before the second: when it is false the picture is GRadioB even
    // though the second is true.
    EXPECT_EQ(RadioStatePicture(false, true), "GRadioB");
    EXPECT_EQ(RadioStatePicture(true, false), "GRadioR");
    EXPECT_EQ(RadioStatePicture(true, true), "GRadioG");
    form->ImRadio->show();
    DrawRadioIndicator(*form);
    EXPECT_TRUE(form->ImRadio->isHidden());

    SetScale(1.6, 1216, 800);
    // This shelf lies on the other side of Button6, between RxGIFAn1's right edge at 170 and
    // Button6's left at 448. The middle is 309, less half the shelf's width of 220.
    form->RxGIFAn1->setGeometry(10, 590, 160, 200);
    form->Button6->setGeometry(448, 680, 320, 48);
    form->Button5->setGeometry(288, 620, 640, 48);
    Notices.RadioState.Name = "Radio Tula";
    DrawRadioIndicator(*form);
    EXPECT_FALSE(form->ImRadio->isHidden());
    // x: (10 + 160 + 448) / 2 - 110 = 199; y: (800 + 620 + 48) / 2 - 62.5 = 671.5 -> 672.
    EXPECT_EQ(form->ImRadio->geometry(), QRect(199, 672, 220, 125));
    EXPECT_EQ(form->ImRadio->toolTip(), W::PanelInternetRadio() + ": Radio Tula");
}

TEST_F(SidePanelsTest, ModeCaptionOnTheTitleScreenIsOnlyTheBackground) {
    Win.IntroShowing = true;
    DrawModeCaption(*form, false);
    EXPECT_EQ(form->ImElite->geometry(), QRect(205, 183, 350, 40));
    // A copy, because the second draw replaces the control's picture and the two are compared at
    // the end.
    const QImage picture = form->ImElite->Picture();
    ASSERT_EQ(picture.size(), QSize(350, 40));
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 7)
            ASSERT_EQ(picture.pixel(x, y), Background) << x << "," << y;

    if (MenuPicture("EliteEng").isNull()) GTEST_SKIP() << "no picture EliteEng";
    Win.IntroShowing = false;
    DrawModeCaption(*form, false);
    EXPECT_NE(form->ImElite->Picture(), picture);
}

TEST_F(SidePanelsTest, WaitBarShowsItsWordsInTheMiddleOfTheWindow) {
    SetScale(2.0, 1520, 1000);
    form->RxGIFAn1->show();
    DrawWaitBar(*form, true);
    EXPECT_TRUE(form->RxGIFAn1->isHidden());
    EXPECT_FALSE(form->ImageStol->isHidden());
    // The bar keeps its 350 by 80 pixels at scale 2: (1520 - 350) / 2 = 585 and (1000 - 80) / 2 =
    // 460.
    EXPECT_EQ(form->ImageStol->geometry(), QRect(585, 460, 350, 80));
    // The words are red; the art has no pure red of its own under them.
    const QImage& bar = form->ImageStol->Picture();
    int red = 0;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            red += (bar.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    EXPECT_GT(red, 20);
    DrawWaitBar(*form, false);
    EXPECT_TRUE(form->ImageStol->isHidden());
}

TEST_F(SidePanelsTest, RefreshSidePanelsDoesNothingUnlessGamesAreRecorded) {
    int calendarCalls = 0;
    calendar.emplace([&](uint8_t&, TInfoCal&) {
        ++calendarCalls;
        // False means no calendar, and the account and news icons must still be drawn after it.
        return false;
    });
    Core.SaveGamesAsGif = false;
    RefreshSidePanels(*form);
    EXPECT_EQ(calendarCalls, 0);
    EXPECT_TRUE(form->ImAc->isHidden());

    Core.SaveGamesAsGif = true;
    Panels.NewsNoticeState = 1;
    RefreshSidePanels(*form);
    EXPECT_EQ(calendarCalls, 1);
    EXPECT_FALSE(form->ImAc->isHidden());
    EXPECT_FALSE(form->RxGIFAnNews->isHidden());
}

} // namespace
