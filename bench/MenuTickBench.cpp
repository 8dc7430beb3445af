// One tick of the main window's 20 ms timer on the menu screen and on the
// title screen, drawing and painting included (offscreen by default; run it
// with QT_QPA_PLATFORM=xcb under Xvfb to count the copy to the X server too).
// The "Whole" variants repaint the whole window on every tick, for
// comparison.
#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "core/IntroScreen.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/MenuScreen.h"
#include "options/Appliers.h"
#include "platform/Application.h"
#include "platform/Folders.h"

namespace {

using Bench::MenuWindow;
using Bench::TheProgram;

void MenuTick(benchmark::State& state, bool whole) {
    auto form = MenuWindow(int(state.range(0)));
    for (auto _ : state) {
        form->ShowMainScreen(1);
        if (whole) form->update();
        QCoreApplication::processEvents();
    }
}

void BM_MenuTick(benchmark::State& state) {
    MenuTick(state, false);
}
void BM_MenuTickWholeRepaint(benchmark::State& state) {
    MenuTick(state, true);
}
// The small window and the full screen (clock and statistics panel shown).
BENCHMARK(BM_MenuTick)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuTickWholeRepaint)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

void IntroTick(benchmark::State& state, bool whole) {
    TheProgram();
    Core = CoreState{};
    Intro = IntroState{};
    ImageControl image;
    image.SetBounds(0, 0, 760, 500);
    image.show();
    PrepareIntroScreen(image.Picture());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const QRegion changed = DrawIntroFrame(image.Picture());
        if (whole)
            image.update();
        else
            image.update(changed);
        QCoreApplication::processEvents();
    }
    ReleaseIntroScreen();
}

void BM_IntroTick(benchmark::State& state) {
    IntroTick(state, false);
}
void BM_IntroTickWholeRepaint(benchmark::State& state) {
    IntroTick(state, true);
}
BENCHMARK(BM_IntroTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntroTickWholeRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
