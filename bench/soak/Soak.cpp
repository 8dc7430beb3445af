// The whole program played for a long while, sounds and music on: whole
// games against the computer through the window's own controls at the
// fastest card speed, then a stay on the menu. Run by bench/soak.sh, under
// Xvfb with a sound server of the run's own.
//
//   zorvak_soak GAMES MENU_MINUTES
//   zorvak_soak fault table|menu CUE DONE
//
// Prints the resident set, threads and open files at each game's end and
// each minute on the menu. The fault run plays at the table, or sits on the
// menu with the music on and then starts a game; it creates the file CUE
// for bench/soak.sh to befall the sound server, plays on until DONE exists
// and 8 s more, then quits as the program does. It prints the window's
// longest unanswered stretch from the cue to the quit, and the moment it
// quit (epoch ms), from which the script counts the seconds to its end.
//
//   zorvak_soak newplayer MENU_MS BACKTRACE_FILE
//
// The title screen left, MENU_MS on the menu with the song playing, then
// "New Player" clicked as a player clicks it. A watch on a thread of its own
// takes a backtrace of every thread (gdb -batch -p) into BACKTRACE_FILE
// once the window's thread has waited 5 s without turning its loop (one
// busy drawing meanwhile is no stop), and ends the run with
// status 9; a run whose sign-in window came ends with 0.
#include "core/CoreState.h"
#include "core/Resources.h"
#include "engine/GameState.h"
#include "engine/RoundRules.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "platform/Application.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/MouseClick.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

#include "../WholeProgram.h"

#if __has_include("platform/AudioThreads.h")
#include "platform/AudioThreads.h"
#define ZORVAK_END_PROCESS(code) AudioThreads::EndProcess(code)
#else
#define ZORVAK_END_PROCESS(code) (code)
#endif

namespace {

using namespace WholeProgram;

QElapsedTimer g_clock;

void Figures(const char* when, int n) {
    std::printf("%s %d: %.0f s, rss %.1f MB, %d threads, %d open files\n", when, n,
                double(g_clock.elapsed()) / 1000, RssMb(), Threads(), OpenFiles());
    std::fflush(stdout);
}

// Plays the game at the table to its sum-up as a player would: the round
// button, a legal card of the hand, the computer's moves on its timer.
// The start-up, then the menu with sounds and music on and the cards
// flying at the fastest speed.
bool StartPlaying(TForm1& form) {
    if (!StartUp(form)) return false;
    Core.SoundOn = true;
    Core.MusicOn = true;
    if (form.MediaPlayer1()) PlayMidi(true, *form.MediaPlayer1());
    form.LeaveTitleScreen();
    Core.FlyCardsOn = true;
    Core.CardSpeed = 6;
    return true;
}

enum class Turn { Played, Waited, Stuck };

// One turn of the player at the table: the round button, else a legal card
// of the hand when the player is to move, else a moment for the computer,
// which moves on its timer while the window's loop runs.
Turn PlayOneTurn(TForm1& form, std::mt19937& human) {
    QApplication::processEvents();
    if (form.Button7->isEnabled()) {
        Click(form.Button7);
        return Turn::Played;
    }
    if (Game.TableActive && Game.RoundState == 2 && Game.Phase == 2) {
        std::vector<int> legal;
        for (int s = 1; s <= 6; ++s)
            if (Cards::IsCard(Game.Hands[2][s]) && !(Game.Leader == "co" && MustFollowSuit(s)))
                legal.push_back(s);
        if (legal.empty()) return Turn::Stuck;
        const int s = legal[human() % legal.size()];
        Click(form.ImageCards2, Qt::LeftButton,
              QPoint(Game.HandSlotX[2][s] + 4, Core.CardHeight / 2));
        return Turn::Played;
    }
    RunFor(20);
    return Turn::Waited;
}

bool PlayToTheEnd(TForm1& form, std::mt19937& human) {
    for (int step = 0; step < 20000 && !Game.GameSummedUp; ++step)
        if (PlayOneTurn(form, human) == Turn::Stuck) return false;
    return Game.GameSummedUp;
}

// The longest stretch between two turns of the window's loop while it runs.
class Stretches {
public:
    Stretches() {
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        tick_.start(10);
    }
    qint64 Longest() const { return std::max(longest_, clock_.elapsed() - last_); }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

// At the table: plays for `ms`, a new game when one ends.
void PlayAtTheTable(TForm1& form, std::mt19937& human, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (!Game.TableActive || Game.GameSummedUp) {
            if (Game.GameSummedUp) Click(form.Button8);
            StartLocalGame(form);
        }
        if (PlayOneTurn(form, human) == Turn::Stuck) RunFor(20);
    }
}

int FaultRun(int argc, char** argv) {
    ZorvakApplication app(argc, argv);
    const bool menu = std::string(argv[2]) == "menu";
    const QString cue = QString::fromLocal8Bit(argv[3]), done = QString::fromLocal8Bit(argv[4]);
    QTemporaryDir dir;
    if (!PrepareRun(dir)) return 1;
    FakeDialogs dialogs;
    ModalAnswers modal;
    Stretches stretches;
    {
        TForm1 form;
        if (!StartPlaying(form)) return 2;
        std::mt19937 human(7);
        StartNewPlayerGame(form, "Soak", "");
        if (menu) {
            Click(form.Button8);
            RunFor(3000); // the song plays on the menu
        } else {
            PlayAtTheTable(form, human, 3000);
        }
        QFile(cue).open(QIODevice::WriteOnly);
        stretches.Start();
        if (menu) {
            // A new game stops the song; its end starts it again.
            RunFor(1500);
            StartLocalGame(form);
        }
        QElapsedTimer bound;
        bound.start();
        while (!QFile::exists(done) && bound.elapsed() < 120000)
            PlayAtTheTable(form, human, 200);
        PlayAtTheTable(form, human, 8000);
        std::printf("longest unanswered stretch: %lld ms\n", (long long)stretches.Longest());
        std::printf("quit at %lld\n", (long long)QDateTime::currentMSecsSinceEpoch());
        std::fflush(stdout);
        form.close();
    }
    return 0;
}

// The CPU time of the window's (the main) thread so far, from /proc.
qint64 WindowThreadCpuMs() {
    QFile f(QStringLiteral("/proc/self/task/%1/stat").arg(getpid()));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = f.readAll();
    // The fields after the name in parentheses: utime and stime are the
    // 12th and 13th of them.
    const QList<QByteArray> f2 = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f2.size() < 13) return 0;
    return (f2[11].toLongLong() + f2[12].toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

// How many times the window's thread has gone to sleep of itself so far: a
// thread that waits in its loop's poll goes many times a second, one that
// hangs on a lock or a join not once.
qint64 WindowThreadSleeps() {
    QFile f(QStringLiteral("/proc/self/task/%1/status").arg(getpid()));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:")) return line.mid(24).trimmed().toLongLong();
    return 0;
}

// Whether the window's thread sleeps now (not running, nor waiting for a core).
bool WindowThreadAsleep() {
    QFile f(QStringLiteral("/proc/self/task/%1/stat").arg(getpid()));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = f.readAll();
    const qsizetype at = line.lastIndexOf(')') + 2;
    return at < line.size() && (line[at] == 'S' || line[at] == 'D');
}

// The window's thread stopped: every thread's stack, then the run ends.
[[noreturn]] void TakeBacktrace(const std::string& file) {
    const std::string command = "gdb -batch -p " + std::to_string(getpid()) +
                                " -ex 'thread apply all bt' >" + file + " 2>&1";
    std::printf("the window's thread stopped for 5 s; backtrace in %s\n", file.c_str());
    std::fflush(stdout);
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "soak: gdb failed\n");
    std::_Exit(9);
}

int NewPlayerRun(int argc, char** argv) {
    ZorvakApplication app(argc, argv);
    const int menuMs = std::atoi(argv[2]);
    const std::string backtrace = argv[3];
    QTemporaryDir dir;
    if (!PrepareRun(dir)) return 1;
    FakeDialogs dialogs;
    std::atomic<qint64> turned{QDateTime::currentMSecsSinceEpoch()};
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout,
                     [&] { turned = QDateTime::currentMSecsSinceEpoch(); });
    beat.start(50);
    std::atomic<bool> over{false};
    // Only a thread that hangs counts: one busy drawing (it took 10 % of a
    // core or more meanwhile), or one that a loaded machine leaves waiting
    // in its loop's poll or for a core (it went to sleep of itself more than
    // twice, or it is not asleep now), is no stop.
    std::thread watch([&] {
        qint64 cpuAt = WindowThreadCpuMs(), sleepsAt = WindowThreadSleeps();
        while (!over) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const qint64 stopped = QDateTime::currentMSecsSinceEpoch() - turned;
            if (stopped < 1000) {
                cpuAt = WindowThreadCpuMs();
                sleepsAt = WindowThreadSleeps();
            }
            if (stopped > 5000) {
                if (WindowThreadCpuMs() - cpuAt < stopped / 10 &&
                    WindowThreadSleeps() - sleepsAt <= 2 && WindowThreadAsleep())
                    TakeBacktrace(backtrace);
                std::printf("the window's thread was busy or kept waiting %lld ms\n",
                            (long long)stopped);
                turned = QDateTime::currentMSecsSinceEpoch();
            }
        }
    });
    int code = 0;
    {
        TForm1 form;
        if (!StartPlaying(form)) {
            code = 2;
        } else {
            RunFor(menuMs);
            // The sign-in window is modal: it is closed as soon as it shows.
            bool came = false;
            QTimer close;
            QObject::connect(&close, &QTimer::timeout, [&] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    came = true;
                    w->close();
                }
            });
            close.start(100);
            Click(form.Button6);
            close.stop();
            RunFor(500);
            code = came ? 0 : 3;
        }
        over = true;
        watch.join();
        form.close();
    }
    return code;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "newplayer")
        return ZORVAK_END_PROCESS(NewPlayerRun(argc, argv));
    if (argc >= 5 && std::string(argv[1]) == "fault")
        return ZORVAK_END_PROCESS(FaultRun(argc, argv));
    ZorvakApplication app(argc, argv);
    const int games = argc >= 2 ? std::atoi(argv[1]) : 10;
    const int minutes = argc >= 3 ? std::atoi(argv[2]) : 30;
    g_clock.start();

    QTemporaryDir dir;
    if (!PrepareRun(dir)) return 1;
    FakeDialogs dialogs; // "leave the game?" and the like: the first button
    ModalAnswers modal;  // the score sheet and every other modal window: closed

    TForm1 form;
    if (!StartPlaying(form)) return 2;
    Figures("start", 0);

    std::mt19937 human(7);
    uint8_t slot = 0;
    for (int g = 1; g <= games; ++g) {
        if (g == 1) {
            StartNewPlayerGame(form, "Soak", "");
            slot = Game.PlayerSlot;
        } else {
            Game.PlayerSlot = slot;
            StartLocalGame(form);
        }
        if (!Game.TableActive) {
            std::fprintf(stderr, "soak: game %d did not start\n", g);
            return 3;
        }
        if (!PlayToTheEnd(form, human)) {
            std::fprintf(stderr, "soak: game %d did not end\n", g);
            return 4;
        }
        Click(form.Button8); // "Exit to menu" files the game
        RunFor(1000);
        Figures("game", g);
        std::printf("  last route of a sound: %d (0 the audio output)\n",
                    int(SoundPlayer::LastRoute()));
    }
    for (int m = 1; m <= minutes; ++m) {
        RunFor(60 * 1000);
        Figures("menu minute", m);
    }
    std::printf("soak done: %d games, %d minutes on the menu\n", games, minutes);
    std::fflush(stdout);
    dir.remove();
    std::_Exit(0);
}
