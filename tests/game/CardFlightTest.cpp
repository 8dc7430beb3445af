// The card flight: its path and pauses as pure functions, and a real flight
// over a window with its overlay (offscreen), watched at every pause.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <random>

#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "game/CardFlight.h"
#include "game/TableLayout.h"

namespace {

TEST(CardFlightPath, FollowsTheLongerAxisAndEndsAtTheTarget) {
    const auto along = FlightPath(100, 50, 300, 50);
    ASSERT_EQ(along.size(), 200u);
    for (size_t k = 0; k < along.size(); ++k)
        EXPECT_EQ(along[k], QPoint(101 + int(k), 50));

    // y leads; x follows round(10 * k / 100), halves going to the even side.
    const auto steep = FlightPath(0, 0, 10, 100);
    ASSERT_EQ(steep.size(), 100u);
    EXPECT_EQ(steep[4], QPoint(0, 5));   // 0.5 -> 0
    EXPECT_EQ(steep[14], QPoint(2, 15)); // 1.5 -> 2
    EXPECT_EQ(steep[24], QPoint(2, 25)); // 2.5 -> 2
    EXPECT_EQ(steep.back(), QPoint(10, 100));

    const auto diagonal = FlightPath(10, 10, 7, 13);
    EXPECT_EQ(diagonal, (std::vector<QPoint>{{9, 11}, {8, 12}, {7, 13}}));

    EXPECT_TRUE(FlightPath(40, 40, 40, 40).empty());
}

TEST(CardFlightPath, EveryStepMovesAtMostOnePixelAndTheLastIsTheTarget) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-50, 1600);
    for (int i = 0; i < 300; ++i) {
        const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        const auto path = FlightPath(x0, y0, x1, y1);
        const size_t steps = size_t(std::max(std::abs(x1 - x0), std::abs(y1 - y0)));
        ASSERT_EQ(path.size(), steps);
        if (steps == 0) continue;
        EXPECT_EQ(path.back(), QPoint(x1, y1));
        QPoint prev(x0, y0);
        for (const QPoint& p : path) {
            EXPECT_LE(std::abs(p.x() - prev.x()), 1);
            EXPECT_LE(std::abs(p.y() - prev.y()), 1);
            prev = p;
        }
    }
}

TEST(CardFlightPause, BySpeedWithTheSharedCounter) {
    const struct {
        int speed;
        uint8_t counter;
        std::vector<int> pauses;
    } cases[] = {
        {1, 0, {2, 2, 2}},
        {2, 0, {1, 1, 1}},
        {3, 0, {0, 1, 0, 1}},
        {4, 0, {0, 0, 1, 0, 0, 1}},
        {5, 0, {0, 0, 0}},
        {6, 0, {0, 0, 0}},
        // Left at 2 by speed 4: speed 3 first resets it, without a pause.
        {3, 2, {0, 0, 1, 0, 1}},
        {4, 7, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        uint8_t counter = c.counter;
        std::vector<int> got;
        for (size_t i = 0; i < c.pauses.size(); ++i)
            got.push_back(FlightPause(c.speed, counter));
        EXPECT_EQ(got, c.pauses) << "speed " << c.speed << " from " << int(c.counter);
    }
    EXPECT_FALSE(FlightStepDrawn(6, 0, 5));
    EXPECT_TRUE(FlightStepDrawn(6, 1, 5));
    EXPECT_TRUE(FlightStepDrawn(6, 0, 1));
    EXPECT_TRUE(FlightStepDrawn(5, 0, 5));
}

// The pauses on a clock of the test's own, whose sleeps end late and whose
// steps may draw slower right after a sleep: a flight lasts its pauses and
// its drawing, however late each sleep ends and however slow a step after
// a sleep (while that is less than a pause), and drawing slower than the
// pauses does not eat them.
TEST(CardFlightPacer, SleepsToDeadlinesFromTheFlightsStart) {
    using namespace std::chrono_literals;
    using Clock = FlightPacer::SteadyClock;
    const struct {
        int speed;
        Clock::duration draw, late, afterSleep;
    } cases[] = {
        {4, 140us, 400us, 0us}, // 300 steps: 100 pauses of 1 ms
        {4, 140us, 50us, 300us},  {3, 140us, 900us, 0us},  {3, 100us, 200us, 600us},
        {1, 60us, 1500us, 200us}, {2, 1200us, 100us, 0us}, {2, 10us, 0us, 0us},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        const Clock::time_point start{};
        Clock::time_point t = start;
        int sleeps = 0;
        bool slept = false;
        FlightPacer pacer([&] { return t; },
                          [&](Clock::time_point due) {
                              EXPECT_GT(due, t);
                              t = due + c.late;
                              ++sleeps;
                              slept = true;
                          });
        uint8_t counter = 0;
        Clock::duration pauses{0};
        for (int step = 0; step < 300; ++step) {
            t += c.draw + (slept ? c.afterSleep : 0us);
            slept = false;
            pacer.Drawn();
            const int ms = FlightPause(c.speed, counter);
            pauses += std::chrono::milliseconds(ms);
            pacer.Pause(ms);
        }
        const Clock::duration planned = pauses + 300 * c.draw;
        EXPECT_GE(t - start, planned);
        EXPECT_LE(t - start, planned + c.late);
        EXPECT_GT(sleeps, 0);
    }
}

// A white window with a flight overlay over it; with no deck loaded a card
// is its bare classic outline.
class CardFlightWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        TableView = TableViewState{};
        window.setFixedSize(400, 300);
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, Qt::white);
        window.setPalette(pal);
        overlay = new ImageControl(&window, "FlightOverlay");
        overlay->SetClickThrough(true);
        overlay->hide();
        window.show();
    }
    void TearDown() override {
        Core = CoreState{};
        TableView = TableViewState{};
    }
    QWidget window;
    ImageControl* overlay = nullptr;
};

TEST_F(CardFlightWindow, SpriteIsTheCardAsTheTableDrawsIt) {
    const TSprite s = MakeCardSprite("00", 3, 4);
    EXPECT_EQ(QRect(s.Left, s.Top, s.Width, s.Height), QRect(3, 4, 71, 96));
    // The classic outline, whose sides stop short of the corners.
    EXPECT_EQ(qAlpha(s.Picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(s.Picture.pixel(70, 95)), 0);
    EXPECT_EQ(s.Picture.pixel(35, 0), qRgb(0, 0, 0));
    EXPECT_EQ(s.Picture.pixel(0, 48), qRgb(0, 0, 0));
}

TEST_F(CardFlightWindow, FlightShowsTheCardAtEachStepAndTakesItOffAtTheEnd) {
    Core.CardSpeed = 2; // a pause after every step
    // The first black pixel of the sprite in reading order, to find the card.
    const QImage sprite = MakeCardSprite("00", 0, 0).Picture;
    QPoint first(-1, -1);
    for (int y = 0; y < sprite.height() && first.x() < 0; ++y)
        for (int x = 0; x < sprite.width() && first.x() < 0; ++x)
            if (sprite.pixel(x, y) == qRgb(0, 0, 0)) first = QPoint(x, y);
    std::vector<QPoint> seen;
    int inFlight = 0;
    TableView.FlightSleep = [&](int ms) {
        EXPECT_EQ(ms, 1);
        // The speed is read once: a change during the flight does not count.
        Core.CardSpeed = 5;
        if (TableView.CardInFlight && overlay->isVisible()) ++inFlight;
        // Where the card is: the black pixels of the overlay.
        const QImage& pic = overlay->Picture();
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                if (pic.pixel(x, y) == qRgb(0, 0, 0)) {
                    seen.push_back(QPoint(x, y) - first);
                    return;
                }
        seen.emplace_back(-1, -1);
    };
    FlyCard(window, *overlay, nullptr, 20, 10, 60, 30, "00", true);

    const auto path = FlightPath(20, 10, 60, 30);
    ASSERT_EQ(seen.size(), path.size());
    EXPECT_EQ(seen, path);
    EXPECT_EQ(inFlight, int(path.size()));
    EXPECT_FALSE(TableView.CardInFlight);
    EXPECT_FALSE(overlay->Painted());
    // Taken off: the overlay is clear again and the window shows through.
    EXPECT_EQ(overlay->Picture().pixel(90, 70), 0u);
    EXPECT_EQ(window.grab().toImage().pixel(90, 70), qRgb(255, 255, 255));
}

// What the window shows, as the screen has it.
QImage Shown(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(CardFlightWindow, ControlsUnderTheOverlayShowAroundTheCardAndTheFlightEndsAsBefore) {
    // A coloured picture under the overlay, stacked below it as on the table.
    auto* under = new ImageControl(&window, "ImageStol");
    under->SetBounds(100, 80, 200, 150);
    under->Clear(QColor(0, 128, 0));
    under->stackUnder(overlay);
    under->show();
    const QImage before = Shown(window);
    Core.CardSpeed = 2;
    const TSprite card = MakeCardSprite("00", 0, 0);
    int steps = 0;
    TableView.FlightSleep = [&](int) {
        ++steps;
        if (steps != 60) return;
        // Half-way: the card at its place, the picture and the window beside it.
        const QImage now = Shown(window);
        const QPoint at = FlightPath(20, 10, 220, 160)[59];
        EXPECT_EQ(now.pixel(at + QPoint(35, 0)), qRgb(0, 0, 0));
        const QPoint beside = at + QPoint(card.Width + 3, 40);
        EXPECT_EQ(now.pixel(beside), before.pixel(beside));
        EXPECT_EQ(now.pixel(at + QPoint(-3, 40)), before.pixel(at + QPoint(-3, 40)));
    };
    FlyCard(window, *overlay, nullptr, 20, 10, 220, 160, "00", true);
    EXPECT_EQ(steps, 200);
    // With the card taken off, every pixel is as it was.
    EXPECT_EQ(Shown(window), before);
    // Flying again works on the overlay left in place.
    FlyCard(window, *overlay, nullptr, 220, 160, 20, 10, "00", true);
    EXPECT_EQ(Shown(window), before);
}

// Each step of a slanting, level or upright flight, either way, repaints the
// one rectangle round the card's old and new places: every picture under it
// is drawn through a plain rectangle, never a region of several.
TEST_F(CardFlightWindow, EachStepRepaintsOneRectangleRoundBothPlaces) {
    struct PaintWatch : QObject {
        std::vector<QRegion> regions;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                regions.push_back(static_cast<QPaintEvent*>(e)->region());
            return false;
        }
    } watch;
    overlay->installEventFilter(&watch);
    // Repaints reach the overlay once the window is on the screen.
    for (int i = 0; i < 1000 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(window.windowHandle()->isExposed());
    Core.CardSpeed = 5;
    const TSprite card = MakeCardSprite("00", 0, 0);
    const struct {
        QPoint from, to;
    } flights[] = {{{20, 10}, {220, 160}},
                   {{220, 160}, {20, 10}},
                   {{20, 100}, {300, 100}},
                   {{150, 10}, {150, 190}},
                   {{10, 190}, {300, 20}}};
    for (const auto& f : flights) {
        SCOPED_TRACE(testing::Message()
                     << f.from.x() << "," << f.from.y() << " to " << f.to.x() << "," << f.to.y());
        watch.regions.clear();
        FlyCard(window, *overlay, nullptr, f.from.x(), f.from.y(), f.to.x(), f.to.y(), "00", true);
        EXPECT_EQ(std::count_if(watch.regions.begin(), watch.regions.end(),
                                [](const QRegion& r) { return r.rectCount() != 1; }),
                  0);
        // Each step's places, both inside what it repainted.
        QRect at(f.from, QSize(card.Width, card.Height));
        size_t painted = 0;
        for (const QPoint& p : FlightPath(f.from.x(), f.from.y(), f.to.x(), f.to.y())) {
            const QRect next(p, at.size());
            const QRect want = at.united(next) & window.rect();
            const bool shown =
                std::any_of(watch.regions.begin(), watch.regions.end(),
                            [&](const QRegion& r) { return r.boundingRect().contains(want); });
            if (shown) ++painted;
            at = next;
        }
        EXPECT_EQ(painted, FlightPath(f.from.x(), f.from.y(), f.to.x(), f.to.y()).size());
    }
    overlay->removeEventFilter(&watch);
    EXPECT_EQ(FlightStepRepaint(QRect(0, 0, 71, 96), QRect(1, 1, 71, 96)), QRect(0, 0, 72, 97));
}

TEST_F(CardFlightWindow, FlightToItsOwnPlaceReturnsAtOnce) {
    int sleeps = 0;
    TableView.FlightSleep = [&](int) { ++sleeps; };
    Core.CardSpeed = 1;
    FlyCard(window, *overlay, nullptr, 50, 50, 50, 50, "00", true);
    EXPECT_EQ(sleeps, 0);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_FALSE(TableView.CardInFlight);
}

TEST_F(CardFlightWindow, WithoutRestoreTheCardStaysOnTheWindowPicture) {
    Core.CardSpeed = 6;
    QImage canvas(400, 300, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    FlyCard(window, *overlay, &canvas, 0, 0, 100, 100, "00", false);
    EXPECT_EQ(canvas.pixel(135, 100), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(50, 50), qRgb(255, 255, 255));
    // The landed card is the window picture's; the overlay holds nothing.
    EXPECT_FALSE(overlay->Painted());
    for (const QPoint p : {QPoint(135, 100), QPoint(100, 100), QPoint(50, 50)})
        EXPECT_EQ(qAlpha(overlay->Picture().pixel(p)), 0);
}

} // namespace
