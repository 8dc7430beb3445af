// Card flights across a dealt table, slanting (stock to hand), level and
// upright, at sizes 1 and 5 and speeds 4 and 6, with each step repainting the
// one rectangle round the card's two places (the flight as it is) against
// the region of the two places (the flight as it was, kept here for
// comparison: a slanting step makes it three rectangles, and every picture
// under the card is drawn through them). Real time, as the player sees it;
// counters: flight_ms and step_us (a flight's time over its drawn steps).
// Offscreen by default; QT_QPA_PLATFORM=xcb under Xvfb counts the copies to
// the X server too.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QRegion>
#include <chrono>

#include "BenchProgram.h"
#include "WholeProgram.h"
#include "core/ImageControl.h"
#include "game/CardFlight.h"
#include "game/RoundWindow.h"
#include "game/TableLayout.h"

namespace {

// A game dealt on the main window at a window size, its timers stopped.
std::unique_ptr<TForm1> TableWindow(int windowSize) {
    WholeProgram::ServersOnAClosedPort();
    auto form = Bench::MenuWindow(windowSize);
    Core.FlyCardsOn = false;
    StartNewPlayerGame(*form, "Bench", "");
    QCoreApplication::processEvents();
    for (QTimer* t : {form->Timer1, form->Timer2, form->TimerCal, form->TimerGIF})
        t->stop();
    return form;
}

// The flight as it was: FlyCard but for the repaint of each step, which was
// the region of the card's old and new places.
void RegionFlight(TForm1& form, int x0, int y0, int x1, int y1) {
    ImageControl& overlay = *form.FlightOverlay;
    const int speed = std::clamp<int>(Core.CardSpeed, 1, 6);
    const std::vector<QPoint> path = FlightPath(x0, y0, x1, y1);
    const QSize size = form.size();
    if (overlay.geometry() != QRect(QPoint(0, 0), size) || overlay.Picture().size() != size)
        overlay.SetBounds(0, 0, size.width(), size.height());
    overlay.SetTransparent(true);
    overlay.SetPainted(true);
    if (overlay.isHidden()) {
        overlay.Picture().fill(Qt::transparent);
        overlay.show();
    }
    TSprite sprite = MakeCardSprite("00", x0, y0);
    auto rect = [&] { return QRect(sprite.Left, sprite.Top, sprite.Width, sprite.Height); };
    auto erase = [&](const QRect& r) {
        QPainter p(&overlay.Picture());
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(r, Qt::transparent);
    };
    auto draw = [&] {
        QPainter p(&overlay.Picture());
        p.drawImage(sprite.Left, sprite.Top, sprite.Picture);
    };
    FlightPacer pacer;
    draw();
    overlay.repaint(rect());
    TableView.CardInFlight = true;
    for (size_t i = 0; i < path.size(); ++i) {
        if (!FlightStepDrawn(speed, i, path.size())) continue;
        const QRect old = rect();
        sprite.Left = path[i].x();
        sprite.Top = path[i].y();
        erase(old);
        draw();
        overlay.repaint(QRegion(old).united(rect()));
        pacer.Drawn();
        pacer.Pause(FlightPause(speed, TableView.FlightPauseCounter));
    }
    const QRect r = rect();
    erase(r);
    overlay.repaint(r.adjusted(-2, -2, 2, 2));
    overlay.SetPainted(false);
    TableView.CardInFlight = false;
}

enum Direction { Slanting, Level, Upright };

// Arguments: the one rectangle (1) or the region of the two places (0),
// direction, window size, speed; the two repaints of a flight run one
// after the other.
void BM_FlightOverTheTable(benchmark::State& state) {
    const bool rectangle = state.range(0) != 0;
    const auto direction = Direction(state.range(1));
    auto form = TableWindow(int(state.range(2)));
    const int speed = int(state.range(3));
    // From the stock to the human's hand; along the hand; from the hand up
    // to the table.
    const QPoint stock = form->ImageKoloda->pos();
    const QPoint hand = form->ImageCards2->pos();
    const QPoint table = form->ImageStol->pos();
    QPoint from, to;
    switch (direction) {
    case Slanting:
        from = stock;
        to = hand;
        break;
    case Level:
        from = hand;
        to = hand + QPoint(form->ImageCards2->width() - Core.CardWidth, 0);
        break;
    case Upright:
        from = QPoint(table.x(), hand.y());
        to = table;
        break;
    }
    Core.CardSpeed = uint8_t(speed);
    auto fly = [&] {
        TableView.FlightPauseCounter = 0;
        if (rectangle)
            FlyCard(*form, from.x(), from.y(), to.x(), to.y(), "00", true);
        else
            RegionFlight(*form, from.x(), from.y(), to.x(), to.y());
        // The repaints a flight leaves behind are part of its cost.
        QCoreApplication::processEvents();
    };
    fly();
    size_t steps = 0;
    for (size_t i = 0, n = FlightPath(from.x(), from.y(), to.x(), to.y()).size(); i < n; ++i)
        if (FlightStepDrawn(speed, i, n)) ++steps;
    double total = 0;
    int64_t flights = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        fly();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        state.SetIterationTime(ms / 1000);
        total += ms;
        ++flights;
    }
    const double flight = flights ? total / double(flights) : 0;
    state.counters["flight_ms"] = flight;
    state.counters["steps"] = double(steps);
    state.counters["step_us"] = steps ? flight * 1000 / double(steps) : 0;
    Core.CardSpeed = 4;
}
BENCHMARK(BM_FlightOverTheTable)
    ->ArgsProduct({{0, 1}, {Slanting, Level, Upright}, {1, 5}, {4, 6}})
    ->ArgNames({"rect", "dir", "size", "speed"})
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
