// Measures the CPU the program takes while it stands still on the title
// screen, the menu and an idle table, with the music on or off. Prints one
// line per screen: the share of one core (user + system time over wall
// time) and the number of threads. Run by bench/music-cpu.sh.
#include "core/ClubFiles.h"
#include "core/CoreState.h"
#include "core/Fonts.h"
#include "core/Resources.h"
#include "core/Settings.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/Notices.h"
#include "game/RoundWindow.h"
#include "game/StartUp.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/ResourceModules.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "../WholeProgram.h"

namespace {

using namespace WholeProgram;

void Measure(const char* screen, bool music, int seconds) {
    RunFor(2000); // let the screen settle
    const double share = CoreShare(seconds * 1000);
    std::printf("%-6s music %-3s  %6.2f %% of a core  %2d threads\n", screen, music ? "on" : "off",
                share, Threads());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    ZorvakApplication app(argc, argv);
    const bool music = argc < 2 || std::string(argv[1]) != "off";
    const int seconds = argc >= 3 ? std::atoi(argv[2]) : 30;

    QTemporaryDir dir;
    if (!PrepareRun(dir)) return 1;

    TForm1 form;
    if (!StartUp(form)) return 2;
    // As the player's tick in the options would.
    Core.MusicOn = music;
    if (form.MediaPlayer1()) PlayMidi(music, *form.MediaPlayer1());

    Measure("title", music, seconds);
    form.LeaveTitleScreen();
    Measure("menu", music, seconds);
    StartNewPlayerGame(form, "Bench", "");
    if (!Game.TableActive) return 3;
    Measure("table", music, seconds);
    // Closing from the table would ask whether to leave the game.
    dir.remove();
    std::_Exit(0);
}
