// The sound player when its sound server dies, hangs, or hangs and then dies
// while sounds play. A program of the player's own (SoundChild in
// SoundTestMain.cpp) plays on this test program's server: its window's
// thread is never held long, its sounds come out of the output again once
// the server is back, and it ends promptly when it quits. The same for the
// music, played here.
#include "platform/MidiPlayer.h"
#include "platform/ResourceModules.h"
#include "sound/SoundServer.h"
#include "support/SelfProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The child program, started on this program's sound server.
class SoundProgram {
public:
    struct Stats {
        long longestMs = -1; // the longest call to the player, beyond the sound's length
        int givenUp = 0;     // sound threads given up
        int sounds = 0;      // sounds asked for
    };

    explicit SoundProgram(int formats)
        : stats_(dir_.filePath(QStringLiteral("stats")).toStdString()),
          process_(
              {"ZORVAK_SOUND_CHILD=" + stats_, "ZORVAK_SOUND_FORMATS=" + std::to_string(formats)},
              "ZORVAK_SOUND_") {}

    Stats Read() const {
        Stats s;
        std::ifstream in(stats_);
        in >> s.longestMs >> s.givenUp >> s.sounds;
        return s;
    }
    // Waits (bounded) until it has asked for `n` more sounds than it had.
    bool PlayOn(int n) const {
        const int until = Read().sounds + n;
        for (int i = 0; i < 3000; ++i) {
            if (Read().sounds >= until) return true;
            std::this_thread::sleep_for(milliseconds(10));
        }
        return false;
    }
    // Asks it to quit; the ms until it had ended (-1: not within 30 s) and
    // how it ended.
    long Quit(int& status) {
        std::ofstream(stats_ + ".quit") << "quit\n";
        return process_.WaitForEnd(status, 30000);
    }

private:
    QTemporaryDir dir_;
    std::string stats_;
    SelfProcess process_;
};

bool EndedWell(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SoundServerFaults : public testing::Test {
protected:
    void SetUp() override {
        server = TheSoundServer();
        ASSERT_TRUE(server && server->Running()) << (server ? server->Failure() : "no server");
        Record();
    }
    void Record() {
        recording = std::make_unique<MonitorRecording>(*server);
        ASSERT_TRUE(recording->Running()) << recording->Failure();
    }
    void Restart() {
        server->Start();
        ASSERT_TRUE(server->Running()) << server->Failure();
        Record();
    }

    // The program plays and is heard; `fault` befalls the server; then the
    // sounds are heard again, the window's thread was never held long, and
    // the program ends promptly when it quits.
    template <class Fault> void PlaysThrough(Fault fault) {
        SoundProgram program(3);
        const long before = recording->Size();
        ASSERT_GE(recording->WaitForSound(before, 20000), 0) << "nothing came out";
        fault();
        if (HasFatalFailure()) return;
        const auto back = Clock::now();
        const long from = recording->Size();
        const long heard = recording->WaitForSound(from, 20000);
        const long ms = long(std::chrono::duration_cast<milliseconds>(Clock::now() - back).count());
        EXPECT_GE(heard, 0) << "no sound since the server came back";
        EXPECT_LT(ms, 5000) << "heard again only after " << ms << " ms";
        ASSERT_TRUE(program.PlayOn(10));
        const SoundProgram::Stats stats = program.Read();
        EXPECT_LT(stats.longestMs, 500) << "the window's thread was held";
        int status = 0;
        const long quitMs = program.Quit(status);
        ASSERT_GE(quitMs, 0) << "the program did not end";
        EXPECT_LT(quitMs, 2000) << "the program took " << quitMs << " ms to end";
        EXPECT_TRUE(EndedWell(status)) << "status " << status;
        std::printf("heard again after %ld ms, longest call %ld ms, %d threads given up, "
                    "ended %ld ms after quitting\n",
                    ms, stats.longestMs, stats.givenUp, quitMs);
    }

    PulseServer* server = nullptr;
    std::unique_ptr<MonitorRecording> recording;
};

TEST_F(SoundServerFaults, TheServerKilledMidPlayAndRestarted) {
    PlaysThrough([&] {
        recording.reset();
        server->Kill();
        std::this_thread::sleep_for(milliseconds(1000));
        Restart();
    });
}

TEST_F(SoundServerFaults, TheServerStoppedForSecondsAndContinued) {
    PlaysThrough([&] {
        server->Freeze();
        std::this_thread::sleep_for(milliseconds(5000));
        server->Thaw();
    });
}

TEST_F(SoundServerFaults, TheServerStoppedWhileASoundConnectsThenKilledAndRestarted) {
    PlaysThrough([&] {
        server->Freeze();
        // Sounds go on meanwhile: one of them is connecting its stream.
        std::this_thread::sleep_for(milliseconds(1500));
        recording.reset();
        server->Kill();
        std::this_thread::sleep_for(milliseconds(500));
        Restart();
    });
}

TEST(SoundFormats, EightFormatsThroughThePlayerThenExitTenTimes) {
    // More formats than the player keeps outputs for: outputs are let go
    // while others play, and some are on their way out at the exit.
    for (int run = 1; run <= 10; ++run) {
        SoundProgram program(8);
        ASSERT_TRUE(program.PlayOn(60)) << "run " << run;
        int status = 0;
        const long ms = program.Quit(status);
        ASSERT_GE(ms, 0) << "run " << run << ": the program did not end";
        EXPECT_LT(ms, 2000) << "run " << run;
        EXPECT_TRUE(EndedWell(status)) << "run " << run << ": status " << status;
    }
}

} // namespace

namespace {

// The program's own song through the player's audio output, as on a desktop.
class MusicOnAHangingServer : public SoundServerFaults {
protected:
    void SetUp() override {
        SoundServerFaults::SetUp();
        if (HasFatalFailure()) return;
        QByteArray song;
        ASSERT_TRUE(ResourceModules::Load(QString(), ResourceModules::Type::Rcdata,
                                          QStringLiteral("MidiSong"), song));
        QFile f(dir.filePath(QStringLiteral("song.mid")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(song);
        f.close();
        player.SetFileName(f.fileName());
        player.Open();
        ASSERT_EQ(player.Error(), MidiPlayer::NoError);
    }
    // Runs the window's loop until the song is heard; the ms it took, or -1.
    long LoopUntilHeard(int boundMs) {
        const long from = recording->Size();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < boundMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (recording->WaitForSound(from, 0) >= 0) return long(t.elapsed());
            std::this_thread::sleep_for(milliseconds(20));
        }
        return -1;
    }
    // How long a call held the window's thread.
    template <class F> static long Held(F f) {
        QElapsedTimer t;
        t.start();
        f();
        return long(t.elapsed());
    }

    QTemporaryDir dir;
    MidiPlayer player;
};

TEST_F(MusicOnAHangingServer, StopAndPlayNeverWaitAndTheSongComesBackAfterAKill) {
    player.Play();
    ASSERT_GE(LoopUntilHeard(20000), 0) << "the song was not heard";
    server->Freeze();
    std::this_thread::sleep_for(milliseconds(300));
    // A new game stops the music and the end of one starts it: on a hanging
    // server neither waits for it.
    EXPECT_LT(Held([&] { player.Stop(); }), 500);
    EXPECT_LT(Held([&] { player.Play(); }), 500);
    EXPECT_LT(Held([&] { player.Stop(); }), 500);
    EXPECT_LT(Held([&] { player.Play(); }), 500);
    QElapsedTimer frozen;
    frozen.start();
    while (frozen.elapsed() < 2000)
        EXPECT_LT(Held([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }), 500);
    recording.reset();
    server->Kill();
    std::this_thread::sleep_for(milliseconds(500));
    Restart();
    const long ms = LoopUntilHeard(20000);
    EXPECT_GE(ms, 0) << "the song did not come back";
    EXPECT_LT(ms, 5000) << "back only after " << ms << " ms";
    EXPECT_LT(Held([&] { player.Close(); }), 500);
}

} // namespace
