// The radio on this test program's sound server when the server dies, or
// hangs and then dies: it comes back by itself with its station and volume,
// and a station chosen while the old one's thread is stuck on the hanging
// server is the only one that plays once the server goes on, also after the
// radio's own retries, with every thread given up back again; a program
// whose stream thread hangs on the server quits promptly, its radio file
// written. The stations are tones of their own pitch served from 127.0.0.1.
#include "fakes/FakeHttpServer.h"
#include "game/Notices.h"
#include "game/Radio.h"
#include "platform/AudioThreads.h"
#include "sound/SoundServer.h"
#include "support/SelfProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using std::chrono::milliseconds;

constexpr int StationRate = 8000;

// A mono 16-bit WAV of a tone of `hz`, long enough to outlast a test.
std::string StationWav(double hz, int seconds = 50) {
    const uint32_t samples = uint32_t(StationRate * seconds);
    std::string b;
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(char(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(char(v));
        b.push_back(char(v >> 8));
    };
    b += "RIFF";
    u32(36 + samples * 2);
    b += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(StationRate), u32(StationRate * 2), u16(2), u16(16);
    b += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(uint16_t(int16_t(16000 * std::sin(2 * M_PI * hz * i / StationRate))));
    return b;
}

// What a stretch of the recording holds: its pitch by its zero crossings
// and its loudest sample.
struct Heard {
    double hz = 0;
    int peak = 0;
};
Heard Listen(const std::vector<int16_t>& s, long from, long to) {
    Heard h;
    from = std::max(from, 1L);
    to = std::min<long>(to, long(s.size()));
    if (to - from < MonitorRecording::Rate / 10) return h;
    int crossings = 0;
    for (long i = from; i < to; ++i) {
        if ((s[size_t(i - 1)] < 0) != (s[size_t(i)] < 0)) ++crossings;
        h.peak = std::max(h.peak, std::abs(int(s[size_t(i)])));
    }
    h.hz = crossings / 2.0 * MonitorRecording::Rate / double(to - from);
    return h;
}

// The radio in a program of its own (RadioChild in SoundTestMain.cpp), in
// the program folder `dir`, on this program's sound server.
class RadioProgram : public SelfProcess {
public:
    RadioProgram(const QString& dir, const std::string& first, const std::string& second)
        : SelfProcess({"ZORVAK_RADIO_CHILD=" + dir.toStdString(),
                       "ZORVAK_RADIO_URLS=" + first + " " + second},
                      "ZORVAK_RADIO_"),
          dir_(dir) {}
    // Leaves the mark `name` in its folder.
    void Mark(const char* name) const {
        QFile f(dir_ + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

private:
    QString dir_;
};

class RadioOnAFailingServer : public testing::Test {
protected:
    struct Station {
        const char* path;
        double hz;
    };
    static constexpr Station One = {"/one.wav", 300};
    static constexpr Station Two = {"/two.wav", 1100};

    void SetUp() override {
        if (!QMediaPlayer().isAvailable()) GTEST_SKIP() << "no media backend here";
        server = TheSoundServer();
        ASSERT_TRUE(server && server->Running()) << (server ? server->Failure() : "no server");
        Record();
        for (const Station& s : {One, Two})
            stations.SetPage(s.path, StationWav(s.hz));
        SetRadioStreamPlayer(nullptr); // the program's own
        Notices.RadioState.Volume = 60;
        Notices.RadioState.Enabled = true;
    }
    // For 2 s one stream plays, and the station `gone` is never heard
    // beside it.
    void StaysAlone(const Station& gone) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 2000 && !HasFailure()) {
            LoopFor(200);
            EXPECT_EQ(Streams(), 1);
            EXPECT_FALSE(Plays(gone)) << "lately " << Lately().hz << " Hz, peak " << Lately().peak;
        }
    }
    void TearDown() override {
        StopRadioStream();
        if (server && !server->Running()) server->Start();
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
    void Tune(const Station& s) {
        Notices.RadioState.URL = stations.Url(s.path);
        StartRadioStream();
    }

    // The window's loop runs until `done` holds, at most `boundMs`.
    static bool LoopUntil(const std::function<bool()>& done, int boundMs) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > boundMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(milliseconds(10));
        }
        return true;
    }
    static void LoopFor(int ms) {
        LoopUntil([] { return false; }, ms);
    }

    // The last 300 ms recorded.
    Heard Lately() const {
        const std::vector<int16_t> s = recording->Samples();
        const long to = long(s.size());
        return Listen(s, to - MonitorRecording::Rate * 3 / 10, to);
    }
    // The station plays: its pitch is heard at a steady loudness.
    bool Plays(const Station& s) const {
        const Heard h = Lately();
        return h.peak > 1500 && std::abs(h.hz - s.hz) < s.hz * 0.1;
    }
    int Streams() const {
        std::istringstream lines(server->Pactl("list short sink-inputs"));
        int n = 0;
        for (std::string line; std::getline(lines, line);)
            n += !line.empty();
        return n;
    }

    // The station is heard; `fault` befalls the server; the same station is
    // heard again, as loud, within 5 s of the server's return.
    template <class Fault> void ComesBackThrough(Fault fault) {
        Tune(One);
        ASSERT_TRUE(LoopUntil([&] { return Plays(One); }, 20000)) << "the station was not heard";
        const int loudness = Lately().peak;
        fault();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(LoopUntil([&] { return Plays(One); }, 5000))
            << "not back within 5 s; lately " << Lately().hz << " Hz, peak " << Lately().peak;
        const Heard again = Lately();
        EXPECT_NEAR(again.peak, loudness, loudness * 0.25) << "the volume was not kept";
        EXPECT_EQ(Notices.RadioState.URL, stations.Url(One.path));
        EXPECT_TRUE(LoopUntil([&] { return Streams() == 1; }, 5000)) << Streams() << " streams";
    }

    PulseServer* server = nullptr;
    std::unique_ptr<MonitorRecording> recording;
    FakeHttpServer stations;
};

TEST_F(RadioOnAFailingServer, ComesBackAfterTheServerIsKilledAndRestarted) {
    ComesBackThrough([&] {
        recording.reset();
        server->Kill();
        LoopFor(1000);
        Restart();
    });
}

TEST_F(RadioOnAFailingServer, ComesBackAfterTheServerHangsAndIsKilledAndRestarted) {
    ComesBackThrough([&] {
        server->Freeze();
        LoopFor(3000);
        recording.reset();
        server->Kill();
        LoopFor(500);
        Restart();
    });
}

TEST_F(RadioOnAFailingServer, AStationChosenWhileTheOldIsStuckPlaysAloneOnceTheServerGoesOn) {
    Tune(One);
    ASSERT_TRUE(LoopUntil([&] { return Plays(One); }, 20000)) << "the station was not heard";
    // Switched off, then on again with another station while the server
    // hangs: that station's stream is stuck connecting to it.
    StopRadioStream();
    ASSERT_TRUE(LoopUntil([&] { return Streams() == 0; }, 10000));
    server->Freeze();
    LoopFor(300);
    Tune(Two);
    LoopFor(3500);
    // Changed while it is stuck.
    Tune(One);
    LoopFor(1000);
    server->Thaw();
    EXPECT_TRUE(LoopUntil([&] { return Plays(One); }, 20000))
        << "the station chosen last was not heard; lately " << Lately().hz << " Hz";
    EXPECT_TRUE(LoopUntil([&] { return Streams() == 1; }, 10000)) << Streams() << " streams";
    // And it stays alone: the old station is never heard beside it (a
    // loaded machine may leave a short gap in the sound, which is no fault).
    StaysAlone(Two);
    EXPECT_TRUE(LoopUntil([&] { return Plays(One); }, 10000)) << "lately " << Lately().hz << " Hz";
}

TEST_F(RadioOnAFailingServer, AStationChangedWhileTheOldHangsBeingFreedPlaysAloneAfterTheRetries) {
    const int leftBefore = AudioThreads::LeftBehind(AudioThreads::Kind::Stream);
    Tune(One);
    ASSERT_TRUE(LoopUntil([&] { return Plays(One); }, 20000)) << "the station was not heard";
    // The playing station is freed on its thread while the server hangs:
    // the thread hangs with it, and the radio gives it up and tries again
    // on fresh threads, more than once, while the server still hangs.
    server->Freeze();
    LoopFor(300);
    Tune(Two);
    LoopFor(2 * AudioThreads::StuckMs + 1000);
    EXPECT_GT(AudioThreads::LeftBehind(AudioThreads::Kind::Stream), leftBefore)
        << "no thread was given up";
    server->Thaw();
    EXPECT_TRUE(LoopUntil([&] { return Plays(Two); }, 20000))
        << "the station chosen last was not heard; lately " << Lately().hz << " Hz";
    EXPECT_TRUE(LoopUntil([&] { return Streams() == 1; }, 10000)) << Streams() << " streams";
    StaysAlone(One);
    // Every thread given up has freed what it made and ended, beside the
    // one that plays: this program is still here to count them.
    EXPECT_TRUE(LoopUntil(
        [&] { return AudioThreads::LeftBehind(AudioThreads::Kind::Stream) == leftBefore; }, 20000))
        << AudioThreads::LeftBehind(AudioThreads::Kind::Stream) << " threads still left behind";
    EXPECT_TRUE(LoopUntil([&] { return Plays(Two); }, 10000)) << "lately " << Lately().hz << " Hz";
}

TEST_F(RadioOnAFailingServer, AProgramQuitsPromptlyWithItsStreamThreadStuckAndKeepsItsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RadioProgram program(dir.path(), stations.Url(One.path), stations.Url(Two.path));
    ASSERT_TRUE(LoopUntil([&] { return Plays(One); }, 20000)) << "the station was not heard";
    // A station change while the server hangs: the old station's freeing
    // hangs on it, past the time a call is given up.
    server->Freeze();
    LoopFor(300);
    program.Mark("change");
    LoopFor(AudioThreads::StuckMs + 1000);
    program.Mark("quit");
    int status = 0;
    const long ms = program.WaitForEnd(status, 30000);
    server->Thaw();
    ASSERT_GE(ms, 0) << "the program did not end";
    EXPECT_LT(ms, 5000) << "the program took " << ms << " ms to end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The radio's file was written before the quit waited on the sound.
    QFile file(dir.filePath(QStringLiteral("QivRadio.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the radio's file was not written";
    const QByteArray kept = file.readAll();
    EXPECT_TRUE(kept.contains(QByteArray::fromStdString(stations.Url(Two.path))))
        << "the radio's file holds: " << kept.constData();
    std::printf("the program ended %ld ms after it quit\n", ms);
}

} // namespace
