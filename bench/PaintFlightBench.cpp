// The skinned buttons' share of a whole-window repaint, with the kept skin
// and with the skin drawn from its pictures at every paint; and the fixed
// cost of a card flight (a one-pixel flight and the repaints it leaves),
// against the flight that grabbed the window and showed a window-sized
// overlay, kept here for comparison. Offscreen by default; run it with
// QT_QPA_PLATFORM=xcb under Xvfb to count the copies to the X server too.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchProgram.h"
#include "core/CardDrawing.h"
#include "core/ImageControl.h"
#include "core/SkinButton.h"
#include "game/CardFlight.h"
#include "game/TableLayout.h"

namespace {

// Arguments: window size, skin kept (1) or drawn at every paint (0).
void BM_WholeWindowRepaint(benchmark::State& state) {
    auto form = Bench::MenuWindow(int(state.range(0)));
    TQivCardsButton::SetSkinCache(state.range(1) != 0);
    form->repaint();
    for (auto _ : state)
        form->repaint();
    TQivCardsButton::SetSkinCache(true);
}
BENCHMARK(BM_WholeWindowRepaint)
    ->Args({5, 0})
    ->Args({5, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ButtonRepaint(benchmark::State& state) {
    auto form = Bench::MenuWindow(5);
    TQivCardsButton::SetSkinCache(state.range(0) != 0);
    TQivCardsButton* b = form->Button1;
    b->repaint();
    for (auto _ : state)
        b->repaint();
    TQivCardsButton::SetSkinCache(true);
}
BENCHMARK(BM_ButtonRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The flight as it was: the window grabbed and copied twice, a window-sized
// opaque overlay shown and painted, and hidden again at the end.
void GrabbingFlight(TForm1& form, int x0, int y0, int x1, int y1) {
    ImageControl& overlay = *form.FlightOverlay;
    overlay.hide();
    const QSize size = form.size();
    if (overlay.geometry() != QRect(QPoint(0, 0), size))
        overlay.SetBounds(0, 0, size.width(), size.height());
    overlay.SetPainted(true);
    QImage shot = form.grab().toImage();
    shot.setDevicePixelRatio(1.0);
    const QImage backdrop = shot.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    overlay.Picture() = backdrop.copy();
    overlay.setAttribute(Qt::WA_OpaquePaintEvent, true);
    TSprite sprite = MakeCardSprite("00", x0, y0);
    auto draw = [&] {
        QPainter p(&overlay.Picture());
        p.drawImage(sprite.Left, sprite.Top, sprite.Picture);
    };
    auto erase = [&](const QRect& r) {
        QPainter p(&overlay.Picture());
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(r.topLeft(), backdrop, r);
    };
    draw();
    overlay.show();
    overlay.repaint();
    for (const QPoint& at : FlightPath(x0, y0, x1, y1)) {
        const QRect old(sprite.Left, sprite.Top, sprite.Width, sprite.Height);
        sprite.Left = at.x();
        sprite.Top = at.y();
        erase(old);
        draw();
        overlay.repaint(old.adjusted(-2, -2, 2, 2)
                            .united(QRect(sprite.Left, sprite.Top, sprite.Width, sprite.Height)));
    }
    const QRect r(sprite.Left, sprite.Top, sprite.Width, sprite.Height);
    erase(r);
    overlay.repaint(r.adjusted(-2, -2, 2, 2));
    overlay.hide();
    overlay.setAttribute(Qt::WA_OpaquePaintEvent, false);
    overlay.SetPainted(false);
}

// Arguments: window size, today's flight (1) or the grabbing one (0), and
// the length of the flight in pixels (1: its fixed cost).
void BM_Flight(benchmark::State& state) {
    auto form = Bench::MenuWindow(int(state.range(0)));
    Core.CardSpeed = 6;
    const bool now = state.range(1) != 0;
    const int length = int(state.range(2));
    auto fly = [&] {
        if (now)
            FlyCard(*form, 200, 150, 200 + length, 150, "00", true);
        else
            GrabbingFlight(*form, 200, 150, 200 + length, 150);
        // The repaints a flight leaves behind are part of its cost.
        QCoreApplication::processEvents();
    };
    fly();
    for (auto _ : state)
        fly();
}
BENCHMARK(BM_Flight)
    ->Args({5, 0, 1})
    ->Args({5, 1, 1})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Args({5, 0, 300})
    ->Args({5, 1, 300})
    ->Unit(benchmark::kMicrosecond);

// A 300 px flight at size 5 at the speed given, against its planned time:
// the pauses (FlightPause over its steps) plus the drawing time, which is
// the same flight at speed 6 (no pauses), measured first. Real time, as
// the player sees it; run it under Xvfb with QT_QPA_PLATFORM=xcb for the
// copies to the X server. Counters: flight_ms, planned_ms (pauses +
// drawing), pauses_ms, drawing_ms and over_planned (flight / planned - 1).
void BM_FlightAgainstPlan(benchmark::State& state) {
    constexpr int Length = 300;
    auto form = Bench::MenuWindow(5);
    const int speed = int(state.range(0));
    auto fly = [&](int at) {
        Core.CardSpeed = uint8_t(at);
        const auto t0 = std::chrono::steady_clock::now();
        FlyCard(*form, 200, 150, 200 + Length, 150, "00", true);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        QCoreApplication::processEvents();
        return ms;
    };
    // The drawing alone: the median of a few flights at speed 6.
    std::vector<double> draws;
    for (int i = 0; i < 9; ++i)
        draws.push_back(fly(6));
    std::sort(draws.begin(), draws.end());
    const double drawing = draws[draws.size() / 2];
    double pauses = 0;
    {
        uint8_t counter = 0;
        for (size_t i = 0; i < size_t(Length); ++i)
            if (FlightStepDrawn(speed, i, size_t(Length))) pauses += FlightPause(speed, counter);
    }
    double total = 0;
    int64_t flights = 0;
    for (auto _ : state) {
        TableView.FlightPauseCounter = 0;
        const double ms = fly(speed);
        state.SetIterationTime(ms / 1000);
        total += ms;
        ++flights;
    }
    const double flight = flights ? total / double(flights) : 0;
    state.counters["flight_ms"] = flight;
    state.counters["pauses_ms"] = pauses;
    state.counters["drawing_ms"] = drawing;
    state.counters["planned_ms"] = pauses + drawing;
    state.counters["over_planned"] = flight / (pauses + drawing) - 1;
    Core.CardSpeed = 6;
}
BENCHMARK(BM_FlightAgainstPlan)
    ->Arg(4)
    ->Arg(6)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
