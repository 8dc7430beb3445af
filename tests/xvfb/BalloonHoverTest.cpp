// Balloon hints on a real X server (Xvfb): the pointer rests on controls of
// the menu and the table as a user's would, so Enter and Leave come from the
// window system; the offscreen platform sends none for a new window. Run
// through run-under-xvfb.sh; every wait is bounded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <csignal>
#include <unistd.h>

#include "core/ClubFiles.h"
#include "core/HintBalloon.h"
#include "game/Scoreboard.h"
#include "game/TableLayout.h"
#include "game/WindowTestState.h"
#include "options/Appliers.h"
#include "platform/MidiPlayer.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

namespace {

constexpr int WaitMs = 5000;

QPoint Centre(QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

qsizetype TopLevels() {
    return QApplication::topLevelWidgets().size();
}

// With ZORVAK_SCREENSHOT_DIR set, what the screen shows is saved there.
void Screenshot(const QString& name) {
    const QString dir = qEnvironmentVariable("ZORVAK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name));
}

class BalloonHover : public testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: run through run-under-xvfb.sh";
        // A hang (a storm of balloons inside one event) ends the program.
        alarm(60);
        ResetWindowTestState(); // every address on a dead loopback port
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        Park();
        form = std::make_unique<TForm1>();
        Win.IntroShowing = false;
        Core.WindowSize = 1;
        ApplyWindowSize();
        form->move(40, 40);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), WaitMs));
        QTest::qWait(200);
        ASSERT_TRUE(OpenHintBalloons().empty());
    }
    void TearDown() override {
        CloseHintBalloons();
        form.reset();
        QTest::qWait(50);
        SoundPlayer::SetHook(nullptr);
        Servers = ServerConfig{};
        alarm(0);
    }
    // The pointer away from every window.
    static void Park() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCursor::setPos(screen.bottomRight() - QPoint(5, 5));
    }
    // Rests the pointer on `control` and waits for its balloon.
    TALHintBalloon* RestOn(QWidget* control) {
        QCursor::setPos(Centre(control));
        if (!QTest::qWaitFor([] { return !OpenHintBalloons().empty(); }, WaitMs)) return nullptr;
        return OpenHintBalloons().front();
    }
    // Exactly one balloon, at `control`, shown; and no window comes or goes
    // while the pointer stays.
    void ExpectOneSteadyBalloon(QWidget* control, TALHintBalloon* shown) {
        ASSERT_NE(shown, nullptr) << "no balloon at " << control->objectName().toStdString();
        QPointer<TALHintBalloon> b = shown;
        EXPECT_EQ(b->Source(), control);
        EXPECT_TRUE(QTest::qWaitFor([&] { return b && b->isVisible(); }, WaitMs));
        const qsizetype windows = TopLevels();
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(200);
            EXPECT_EQ(TopLevels(), windows) << "after " << (i + 1) * 200 << " ms";
            const auto open = OpenHintBalloons();
            ASSERT_EQ(open.size(), 1u);
            EXPECT_EQ(open[0], b.data());
        }
        EXPECT_TRUE(b && b->isVisible());
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(BalloonHover, RestingOnMenuControlsShowsOneBalloon) {
    const qsizetype before = TopLevels();
    for (QWidget* control :
         {static_cast<QWidget*>(form->Button9), static_cast<QWidget*>(form->ImHp),
          static_cast<QWidget*>(form->ImTR), static_cast<QWidget*>(form->ImAc)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_TRUE(control->isVisible());
        ExpectOneSteadyBalloon(control, RestOn(control));
        if (control == form->Button9) Screenshot(QStringLiteral("balloon-top-ten.png"));
        // Leaving closes it, and its window goes.
        Park();
        EXPECT_TRUE(QTest::qWaitFor([] { return OpenHintBalloons().empty(); }, WaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return TopLevels() == before; }, WaitMs));
    }
}

TEST_F(BalloonHover, RestingOnTheRoundPanelAtTheTable) {
    Win.MenuScreenShowing = false;
    Game.GameNumber = 3;
    LayoutTable(*form);
    DrawRoundPanel(*form);
    form->ImageKon->show();
    QTest::qWait(200);
    const qsizetype before = TopLevels();
    ExpectOneSteadyBalloon(form->ImageKon, RestOn(form->ImageKon));
    Park();
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenHintBalloons().empty(); }, WaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return TopLevels() == before; }, WaitMs));
}

TEST_F(BalloonHover, ClicksStillWorkWhileABalloonShows) {
    QPointer<TALHintBalloon> b = RestOn(form->Button9);
    ExpectOneSteadyBalloon(form->Button9, b);
    const uint8_t mode = Core.RecordsViewMode;
    QTest::mouseClick(form->BMode, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Core.RecordsViewMode != mode; }, WaitMs));
    // The click elsewhere closed the balloon.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.isNull(); }, WaitMs));
}

TEST_F(BalloonHover, BalloonGoesAfterItsTimeAndComesOncePerEntry) {
    QPointer<TALHintBalloon> b = RestOn(form->Button9);
    ASSERT_FALSE(b.isNull());
    const qsizetype windows = TopLevels();
    // The callers' 5 s, with room for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.isNull(); }, 5000 + WaitMs));
    QTest::qWait(500);
    EXPECT_TRUE(OpenHintBalloons().empty()) << "the pointer has not left and come back";
    EXPECT_EQ(TopLevels(), windows - 1);
    // Out and in again: a new balloon.
    Park();
    QTest::qWait(200);
    ExpectOneSteadyBalloon(form->Button9, RestOn(form->Button9));
}

TEST_F(BalloonHover, ControlAppearingUnderTheRestingPointer) {
    // The menu's button shows up where the pointer already rests.
    form->Button9->hide();
    QCursor::setPos(Centre(form->Button9));
    QTest::qWait(300);
    EXPECT_TRUE(OpenHintBalloons().empty());
    form->Button9->show();
    EXPECT_TRUE(QTest::qWaitFor([] { return !OpenHintBalloons().empty(); }, WaitMs));
    const auto open = OpenHintBalloons();
    ASSERT_EQ(open.size(), 1u);
    ExpectOneSteadyBalloon(form->Button9, open[0]);
}

} // namespace
