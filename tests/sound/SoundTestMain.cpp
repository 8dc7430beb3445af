// main() of the sound tests: as every test program's, with a PulseAudio
// server of the program's own started first, so that the audio output the
// sound player finds is its null sink. ctest runs each test as a program of
// its own, each with its own server.
#include "game/Notices.h"
#include "game/Radio.h"
#include "game/StartUp.h"
#include "platform/Application.h"
#include "platform/AudioThreads.h"
#include "platform/SoundPlayer.h"
#include "sound/SoundServer.h"
#include "sound/Tones.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
PulseServer* g_server = nullptr;
}

PulseServer* TheSoundServer() {
    return g_server;
}

// A program of the sound player's own for the tests that need one to quit:
// on the server its parent names (PULSE_SERVER), a sound every 30 ms from
// its window's loop, one in four waited for, in the given number of formats.
// It keeps writing to STATS the longest a call to the player held it beyond
// the sound's own length, and the number of sound threads given up; once
// STATS.quit exists it quits and ends as the program does.
int SoundChild(int argc, char** argv, const QByteArray& stats, int formats) {
    ZorvakApplication app(argc, argv);
    std::vector<QByteArray> sounds;
    const int n = std::clamp(formats, 1, int(std::size(ManyFormats)));
    for (int i = 0; i < n; ++i)
        sounds.push_back(Tone(ManyFormats[i], 60, 300 + 50 * i));
    qint64 longest = 0;
    int i = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (QFile::exists(QString::fromLocal8Bit(stats + ".quit"))) {
            tick.stop();
            app.quit();
            return;
        }
        const bool wait = i % 4 == 0;
        QElapsedTimer t;
        t.start();
        SoundPlayer::Play(sounds[size_t(i++) % sounds.size()], wait);
        longest = std::max(longest, t.elapsed() - (wait ? 60 : 0));
        if (FILE* f = std::fopen((stats + ".new").constData(), "w")) {
            std::fprintf(f, "%lld %d %d\n", (long long)longest, SoundPlayer::ThreadsGivenUp(), i);
            std::fclose(f);
            std::rename((stats + ".new").constData(), stats.constData());
        }
    });
    tick.start(30);
    return app.exec();
}

// As the program's main() ends.
int EndSoundChild(int argc, char** argv, const QByteArray& stats, int formats) {
    return AudioThreads::EndProcess(SoundChild(argc, argv, stats, formats));
}

// A program of the radio's own for the test of its quit: with its program
// folder in DIR (its shared files in DIR itself), on the server its parent names, it plays the
// first address of ZORVAK_RADIO_URLS; once DIR/change exists it changes to the second; once
// DIR/quit exists it quits as the program does: the radio's file written
// first, then the end with its one deadline for the sound's threads.
int RadioChild(int argc, char** argv, const QString& dir) {
    ZorvakApplication app(argc, argv);
    if (!PrepareProgramFolder(dir + QStringLiteral("/Zorvak"))) return 3;
    const QList<QByteArray> urls = qgetenv("ZORVAK_RADIO_URLS").split(' ');
    if (urls.size() < 2) return 4;
    TRadio& r = Notices.RadioState;
    r.CanUse = true;
    r.Name = r.Country = r.Resurs = QStringLiteral("Test");
    r.Enabled = true;
    r.Volume = 60;
    r.URL = urls[0].toStdString();
    Notices.RadioStateLoaded = true;
    SetRadioStreamPlayer(nullptr);
    StartRadioStream();
    bool changed = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!changed && QFile::exists(dir + QStringLiteral("/change"))) {
            changed = true;
            r.URL = urls[1].toStdString();
            StartRadioStream();
        }
        if (QFile::exists(dir + QStringLiteral("/quit"))) {
            tick.stop();
            SaveRadioDefaults();
            app.quit();
        }
    });
    tick.start(20);
    const int code = app.exec();
    AudioThreads::BeginQuit();
    return code;
}

int main(int argc, char** argv) {
    const QByteArray radio = qgetenv("ZORVAK_RADIO_CHILD");
    if (!radio.isEmpty())
        return AudioThreads::EndProcess(RadioChild(argc, argv, QString::fromLocal8Bit(radio)));
    const QByteArray child = qgetenv("ZORVAK_SOUND_CHILD");
    if (!child.isEmpty())
        return EndSoundChild(argc, argv, child,
                             qEnvironmentVariableIntValue("ZORVAK_SOUND_FORMATS"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (runtime.isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    std::unique_ptr<PulseServer> server;
    if (!listing) server = std::make_unique<PulseServer>();
    g_server = server.get();
    // Where the server did not start, the tests fail; nothing reaches a
    // server of the machine's own.
    qputenv("PULSE_SERVER",
            server && server->Running()
                ? QByteArray::fromStdString(server->Address())
                : "unix:" + QFile::encodeName(runtime.filePath(QStringLiteral("none"))));
    testing::InitGoogleTest(&argc, argv);
    ZorvakApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
