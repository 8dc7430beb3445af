// The whole program's figures, one window size a run (bench/figures.sh):
// the CPU it takes standing still on the title, the menu and an idle table
// (music off), beside a plain window repainting as often (the floor), and
// its resident set at the table, after a right click on a
// card (the card's name spoken from the voice library), after sounds, and
// with every add-on library in use (a library deck and back, a library
// background, the graphics and voice libraries).
//   zorvak_figures SIZE SOUNDS(on|off) SECONDS [cpu]
// Prints "name value unit" lines. Under valgrind's callgrind each CPU
// measure is dumped on its own ("callgrind.out.*" parts named for the
// screen), for instruction counts where the clock is too noisy.
#include "core/Backgrounds.h"
#include "core/CardPictures.h"
#include "core/CoreState.h"
#include "core/Resources.h"
#include "engine/GameState.h"
#include "engine/HandOrder.h"
#include "game/MainWindow.h"
#include "game/Notices.h"
#include "game/RoundWindow.h"
#include "game/StartUp.h"
#include "options/Appliers.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include "../WholeProgram.h"

namespace {

using namespace WholeProgram;

int g_size = 1;

void Cpu(const char* screen, int seconds) {
    RunFor(2000); // let the screen settle
    const std::string name = std::string(screen) + "-size" + std::to_string(g_size);
    CALLGRIND_ZERO_STATS;
    const double share = CoreShare(seconds * 1000);
    CALLGRIND_DUMP_STATS_AT(name.c_str());
    std::printf("cpu_%s_size%d %.2f %%_of_a_core\n", screen, g_size, share);
    std::fflush(stdout);
}

// The floor under the menu and the title: a plain window that repaints two
// flame-sized rectangles on a 20 ms timer, as the menu's tick does, and
// nothing else. What the program takes above it is its own.
void RepaintAnchor(int seconds) {
    struct Plain : QWidget {
        int Frame = 0;
        void paintEvent(QPaintEvent* e) override {
            QPainter p(this);
            for (const QRect& r : e->region())
                p.fillRect(r, Frame % 2 ? Qt::yellow : Qt::red);
        }
    } window;
    window.resize(760, 500);
    window.show();
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, &window, [&window] {
        ++window.Frame;
        window.update(56, 60, 86, 44);
        window.update(616, 60, 86, 44);
    });
    tick.start();
    RunFor(2000);
    const double share = CoreShare(seconds * 1000);
    std::printf("cpu_anchor_20ms_repaint %.2f %%_of_a_core\n", share);
    std::fflush(stdout);
}

void Rss(const char* what) {
    // Freed memory goes back to the system before it is counted.
    RunFor(1500);
    std::printf("rss_%s_size%d %.1f MB %d threads\n", what, g_size, RssMb(), Threads());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    ZorvakApplication app(argc, argv);
    g_size = argc >= 2 ? std::atoi(argv[1]) : 1;
    const bool sounds = argc < 3 || std::string(argv[2]) != "off";
    const int seconds = argc >= 4 ? std::atoi(argv[3]) : 20;

    // The floor first, before the program's own windows exist.
    if (g_size == 1) RepaintAnchor(seconds);

    QTemporaryDir dir;
    if (!PrepareRun(dir)) return 1;

    TForm1 form;
    if (!StartUp(form)) return 2;
    Core.MusicOn = false;
    if (form.MediaPlayer1()) PlayMidi(false, *form.MediaPlayer1());
    Core.SoundOn = sounds;

    if (g_size == 1) Cpu("title", seconds);
    Core.WindowSize = uint8_t(g_size);
    form.LeaveTitleScreen();
    if (Core.WindowSize != g_size) {
        std::fprintf(stderr, "figures: the screen holds no window of size %d\n", g_size);
        return 4;
    }
    Cpu("menu", seconds);
    StartNewPlayerGame(form, "Bench", "");
    if (!Game.TableActive) return 3;
    Cpu("table", seconds);
    // "cpu" after the seconds: the CPU figures alone.
    if (argc >= 5 && std::string(argv[4]) == "cpu") {
        dir.remove();
        std::_Exit(0);
    }

    Rss("table");
    // A right click on the first card of the own hand speaks it.
    ImageControl* hand = form.ImageCards2;
    for (int x = 0; x < hand->width(); ++x)
        if (CardAtX(2, x) != 0) {
            if (hand->OnMouseUp) hand->OnMouseUp(Qt::RightButton, QPoint(x, 5), Qt::NoModifier);
            break;
        }
    RunFor(3000); // the name is spoken
    Rss("table_after_right_click");

    // The game's sounds, heard or not as the setting says.
    for (const char* s : {"WOpenFo", "WOpenFo", "WOpenFo"}) {
        PlayWavResource(QString::fromLatin1(s), false, Core.SoundOn);
        RunFor(1000);
    }
    std::printf("sounds %s\n", sounds ? "on" : "off");
    Rss("table_after_sounds");

    // Every library in use: a deck of library A with a library back, a
    // library background, and once more a card spoken.
    Core.CardFacesIndex = 5;
    Core.CardBacksIndex = 3;
    const bool deck = LoadDeckFaces();
    Core.BackgroundPicture = 5;
    Core.BackgroundColour = 1;
    const bool background = LoadTableBackground(false);
    form.update();
    SayCard(Game.Hands[2][1], false);
    RunFor(3000);
    std::printf("libraries deck %s background %s\n", deck ? "loaded" : "missing",
                background ? "loaded" : "missing");
    Rss("every_library");

    // Closing from the table would ask whether to leave the game.
    dir.remove();
    std::_Exit(0);
}
