#include "platform/MidiPlayer.h"
#include "support/SteppedClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A type-0 file: one quarter note at 120 bpm (0.5 s), then the end.
QByteArray OneNote() {
    const unsigned char b[] = {'M',  'T',  'h',  'd', 0, 0, 0, 6,  0,    0,    0,  1,   0x01, 0xE0,
                               'M',  'T',  'r',  'k', 0, 0, 0, 13, 0x00, 0x90, 60, 100, // note on
                               0x83, 0x60, 0x80, 60,  0, // after 480 ticks, note off
                               0x00, 0xFF, 0x2F, 0x00};  // end of track
    return QByteArray(reinterpret_cast<const char*>(b), sizeof b);
}

QByteArray Bytes(std::initializer_list<int> b) {
    QByteArray out;
    for (int c : b)
        out.append(char(c));
    return out;
}

// A type-1 file: track 0 holds the tempo map, track 1 a note whose events
// go on in running status.
QByteArray TwoTracks(int divisionHigh, int divisionLow, std::initializer_list<int> tempoTrack) {
    const QByteArray tempo = Bytes(tempoTrack);
    const QByteArray notes =
        Bytes({0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0, // 480 ticks, running status
               0x00, 0xFF, 0x2F, 0x00});
    auto chunk = [](const char* tag, const QByteArray& body) {
        return QByteArray(tag) + Bytes({0, 0, 0, int(body.size())}) + body;
    };
    return chunk("MThd", Bytes({0, 1, 0, 2, divisionHigh, divisionLow})) + chunk("MTrk", tempo) +
           chunk("MTrk", notes);
}

int ThreadCount() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

struct MidiPlayerTest : testing::Test {
    QTemporaryDir dir;
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
};

} // namespace

TEST_F(MidiPlayerTest, RefusesAMissingOrForeignFile) {
    MidiPlayer p(MidiPlayer::Output::Manual);
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::NotOpen);
    p.Play();
    EXPECT_EQ(p.Error(), MidiPlayer::NotOpen);

    p.SetFileName(dir.filePath("none.mid"));
    p.Open();
    EXPECT_EQ(p.Error(), MidiPlayer::FileMissing);
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::NotOpen);

    p.SetFileName(Write("text.mid", "not a song at all"));
    p.Open();
    EXPECT_EQ(p.Error(), MidiPlayer::NotMidiFile);
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::NotOpen);
    EXPECT_FALSE(p.ErrorMessage().isEmpty());
}

TEST_F(MidiPlayerTest, PlaysStopsResumesEndsAndStartsAgain) {
    MidiPlayer p(MidiPlayer::Output::Manual);
    p.SetFileName(Write("song.mid", OneNote()));
    p.Open();
    ASSERT_EQ(p.Error(), MidiPlayer::NoError) << p.ErrorMessage().toStdString();
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Stopped);

    p.Play();
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Playing);
    p.Render(200);
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Playing);
    p.Stop();
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Stopped);
    p.Render(2000); // a stopped song does not advance
    p.Play();
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Playing);
    p.Render(200);
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Playing) << "resumed, not ended";

    // The note has ended and its sound died away: the player reports stopped.
    p.Render(6000);
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Stopped);
    EXPECT_EQ(p.Error(), MidiPlayer::NoError);

    // As the one-second check does: play again after the end.
    p.Play();
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Playing);
    p.Close();
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::NotOpen);
}

TEST(MidiSongLength, FollowsTheFilesTempoMapAndRefusesWhatIsNoSong) {
    const struct {
        const char* what;
        QByteArray file;
        qint64 ms;
    } cases[] = {
        {"one quarter at the default tempo", OneNote(), 500},
        {"a quarter of 0.25 s",
         TwoTracks(0x01, 0xE0, {0x00, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90, 0x00, 0xFF, 0x2F, 0x00}),
         250},
        {"half at 0.25 s, half at 1 s",
         TwoTracks(0x01, 0xE0,
                   {0x00, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90, 0x81, 0x70, 0xFF, 0x51, 3, 0x0F, 0x42,
                    0x40, 0x00, 0xFF, 0x2F, 0x00}),
         625},
        {"25 frames of 40 ticks a second", TwoTracks(0xE7, 40, {0x00, 0xFF, 0x2F, 0x00}), 480},
        {"no division", TwoTracks(0, 0, {0x00, 0xFF, 0x2F, 0x00}), -1},
        {"no header", QByteArray("MTrk\0\0\0\0", 8), -1},
        {"a text", QByteArray("not a song at all"), -1},
        {"a data byte with no status before it",
         TwoTracks(0x01, 0xE0, {0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00}), -1},
        {"a number over four bytes",
         TwoTracks(0x01, 0xE0, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00}), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MidiPlayer::SongLengthMs(c.file), c.ms) << c.what;

    // Every cut of a song reads as no song or as a shorter one, never past
    // its bytes (the sanitizer watches).
    const QByteArray whole = cases[2].file;
    for (qsizetype n = 0; n < whole.size(); ++n)
        EXPECT_LE(MidiPlayer::SongLengthMs(whole.left(n)), 625) << n << " bytes";
}

TEST_F(MidiPlayerTest, MissingSoundFontIsAnError) {
    qputenv("ZORVAK_SOUNDFONT", dir.filePath("none.sf2").toLocal8Bit());
    MidiPlayer p(MidiPlayer::Output::Manual);
    p.SetFileName(Write("song.mid", OneNote()));
    p.Open();
    qunsetenv("ZORVAK_SOUNDFONT");
    EXPECT_EQ(p.Error(), MidiPlayer::NoSoundFont);
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::NotOpen);
}

TEST_F(MidiPlayerTest, AutomaticOutputRunsNothingWhileNoSongPlays) {
    {
        // The synthesiser's own worker pool comes with its first sound.
        MidiPlayer warm(MidiPlayer::Output::Manual);
        warm.SetFileName(Write("warm.mid", OneNote()));
        warm.Open();
        warm.Play();
        warm.Render(50);
    }
    const int before = ThreadCount();
    SteppedClock clock;
    MidiPlayer p;
    p.SetFileName(Write("song.mid", OneNote()));
    p.Open();
    ASSERT_EQ(p.Error(), MidiPlayer::NoError) << p.ErrorMessage().toStdString();
    EXPECT_EQ(ThreadCount(), before) << "opened, not playing";
    p.Play();
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Playing);
    // Without a device the song is timed on this thread and ends on its own.
    if (!p.HasOutput()) {
        EXPECT_EQ(ThreadCount(), before);
        clock.now += 450;
        QCoreApplication::processEvents();
        EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Playing) << "not before its note is over";
        clock.now += 100;
        EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Stopped) << "the song ends in time";
        p.Play();
        EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Playing) << "and starts again";
    }
    p.Stop();
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Stopped);
    EXPECT_FALSE(p.HasOutput());
    EXPECT_EQ(ThreadCount(), before) << "stopped: nothing runs";
    p.Close();
}

// Without a device a stop pauses the song's clock and Play resumes it.
TEST_F(MidiPlayerTest, ASongTimedWithoutOutputResumesWhereItWasStopped) {
    SteppedClock clock;
    MidiPlayer p;
    // One quarter note of 2 s.
    p.SetFileName(Write(
        "slow.mid",
        TwoTracks(0x01, 0xE0, {0x00, 0xFF, 0x51, 3, 0x1E, 0x84, 0x80, 0x00, 0xFF, 0x2F, 0x00})));
    p.Open();
    ASSERT_EQ(p.Error(), MidiPlayer::NoError) << p.ErrorMessage().toStdString();
    p.Play();
    if (p.HasOutput()) GTEST_SKIP() << "a sound device times the song itself";
    clock.now += 1500;
    p.Stop();
    clock.now += 300; // stopped: not counted
    p.Play();
    ASSERT_EQ(p.GetMode(), MidiPlayer::Mode::Playing);
    // Half a second was left; from the start again it would be two.
    clock.now += 450;
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Playing);
    clock.now += 100;
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Stopped);
}

// A sound card's thread renders the song while the window's thread restarts,
// stops and reopens it, as the program does between its screens.
TEST_F(MidiPlayerTest, RestartsStopsAndReopensWhileAnotherThreadRenders) {
    MidiPlayer p(MidiPlayer::Output::Manual);
    p.SetFileName(Write("song.mid", OneNote()));
    p.Open();
    ASSERT_EQ(p.Error(), MidiPlayer::NoError) << p.ErrorMessage().toStdString();
    std::atomic<bool> run{true};
    std::atomic<int> blocks{0};
    std::thread card([&] {
        while (run) {
            p.Render(20);
            ++blocks;
        }
    });
    for (int i = 1; i <= 4000; ++i) {
        (void)p.GetMode();
        p.Play();
        if (i % 5 == 0) p.Stop();
        if (i % 200 == 0) p.Open();
        if (i % 500 == 0) p.Close();
        if (i % 3 == 0) std::this_thread::yield();
    }
    run = false;
    card.join();
    EXPECT_GT(blocks.load(), 0);
    p.Open();
    p.Play();
    EXPECT_EQ(p.Error(), MidiPlayer::NoError);
    EXPECT_EQ(p.GetMode(), MidiPlayer::Mode::Playing);
}
