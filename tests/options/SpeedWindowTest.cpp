/*
 * Checks that the speed window's slider writes Core.CardSpeed at once, that the speed sets the
 * pace of the strip's timer, and that the window falls back to a grey look without the graphics
 * library.
 */
#include "options/SpeedWindow.h"

#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "platform/ResourceModules.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct SpeedWindowTest : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;
    void SetUp() override {
        Core = CoreState{};
        ResourceModules::ClearCache();
    }
    // Delivers the deletion that closing the window posted, as no event loop runs here; the window
    // pointer is dead afterwards.
    static void Gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

TEST(SpeedStrip, IntervalFollowsTheSpeed) {
    // The interval is clamped at both ends: speeds 0 and 1 give 110, and 9 gives the same 25 as 6.
    const int expected[8][2] = {{0, 110}, {1, 110}, {2, 95}, {3, 80},
                                {4, 65},  {5, 40},  {6, 25}, {9, 25}};
    for (const auto& e : expected)
        EXPECT_EQ(SpeedStripInterval(e[0]), e[1]) << e[0];
}

TEST_F(SpeedWindowTest, TheSliderWritesTheSpeedAndTheCloseBoxKeepsIt) {
    Core.CardSpeed = 2;
    auto* w = new TFormSpeed;
    w->show();
    EXPECT_EQ(w->TrackBar1->value(), 2);
    EXPECT_EQ(Core.CardSpeed, 2);
    w->TrackBar1->setValue(6);
    EXPECT_EQ(Core.CardSpeed, 6);
    // Called by hand instead of waiting; the tick takes up the new speed, and 6 gives 25.
    w->Timer48Tick();
    EXPECT_EQ(w->Timer48->interval(), 25);

    // Esc does nothing.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &esc);
    EXPECT_TRUE(w->isVisible());
    w->close(); // the close box
    Gone();
    EXPECT_EQ(Core.CardSpeed, 6);
}

TEST_F(SpeedWindowTest, WithoutTheGraphicsLibraryItOpensInGreyTwo) {
    Core.PurpleDesign = true;
    auto* w = new TFormSpeed;
    w->show();
    EXPECT_EQ(w->Look(), TWindowLook::Grey2);
    EXPECT_EQ(w->size(), QSize(310, 275));
    EXPECT_TRUE(w->Image1->isVisible());
    EXPECT_FALSE(Core.PurpleDesign);
    // The fallback is silent here.
    EXPECT_TRUE(dialogs.shown.empty());
    w->close();
    Gone();
}
