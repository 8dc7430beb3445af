// The sound player on a real sound server: the program's PulseAudio server
// with a null sink, whose monitor is recorded. A sound must come out where
// one plays and nothing after a stop, and no sound that replaces another
// may crash the player, whatever the timing.
#include "core/Resources.h"
#include "platform/SoundPlayer.h"
#include "sound/SoundServer.h"
#include "sound/Tones.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <thread>

namespace {

using SoundPlayer::Route;
constexpr long PerMs = MonitorRecording::Rate / 1000;

class SoundOnANullSink : public testing::Test {
protected:
    void SetUp() override {
        // No server is a failure, never a skip: the path is otherwise untested.
        PulseServer* server = TheSoundServer();
        ASSERT_TRUE(server && server->Running()) << (server ? server->Failure() : "no server");
        recording = std::make_unique<MonitorRecording>(*server);
        ASSERT_TRUE(recording->Running()) << recording->Failure();
    }
    void TearDown() override { SoundPlayer::Stop(); }

    // Stops the sound and checks that it falls silent and stays so: `heard`
    // is where it was first heard, `lengthMs` how long it would have played.
    void ExpectStopSilences(long heard, int lengthMs) {
        SoundPlayer::Stop();
        const long silent = recording->WaitForSilence(heard, 300, 20000);
        ASSERT_GE(silent, 0) << "still sounding after the stop";
        EXPECT_LT(silent - heard, (lengthMs - 1500) * PerMs) << "the sound played on";
        EXPECT_LT(recording->WaitForSound(silent, 1000), 0) << "a sound after the stop";
    }

    std::unique_ptr<MonitorRecording> recording;
};

TEST_F(SoundOnANullSink, ASoundComesOutOfTheOutputAndAStopSilencesIt) {
    const long before = recording->Size();
    SoundPlayer::Play(Tone(Formats[0], 5000), false);
    const long heard = recording->WaitForSound(before, 20000);
    ASSERT_GE(heard, 0) << "nothing came out";
    EXPECT_EQ(SoundPlayer::LastRoute(), Route::AudioOutput);
    EXPECT_FALSE(SoundPlayer::MediaPlayerMade());
    ExpectStopSilences(heard, 5000);
}

TEST_F(SoundOnANullSink, WaitingSoundsOfEachFormatPlayInFull) {
    // Each waits for its end before the next replaces it, so together they
    // are heard about as long as they last; a format change on the way.
    const long before = recording->Size();
    for (int round = 0; round < 2; ++round)
        for (const Format& f : Formats)
            SoundPlayer::Play(Tone(f, 400, 300 + 100 * round), true);
    const long heard = recording->WaitForSound(before, 20000);
    ASSERT_GE(heard, 0) << "nothing came out";
    const long end = recording->WaitForSilence(heard, 1000, 20000);
    ASSERT_GE(end, 0);
    EXPECT_GE(recording->SoundMs(before, end), 6 * 400 * 8 / 10);
    EXPECT_EQ(SoundPlayer::LastRoute(), Route::AudioOutput);
}

TEST_F(SoundOnANullSink, AThousandSoundsReplacingEachOtherNeverCrash) {
    // Sounds of every format and length at random short intervals, most of
    // them cut off by the next while they play, a stop and a waiting sound
    // now and then.
    std::vector<QByteArray> sounds;
    for (const Format& f : Formats)
        for (int ms : {20, 80, 300})
            sounds.push_back(Tone(f, ms));
    std::mt19937 rng(40);
    for (int i = 0; i < 1000; ++i) {
        const QByteArray& wav = sounds[rng() % sounds.size()];
        if (rng() % 50 == 0) SoundPlayer::Stop();
        SoundPlayer::Play(wav, rng() % 500 == 0);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
    }
    // The player still plays, and still stops.
    const long before = recording->Size();
    SoundPlayer::Play(Tone(Formats[2], 5000), false);
    const long heard = recording->WaitForSound(before, 60000);
    ASSERT_GE(heard, 0) << "nothing came out after the storm";
    ExpectStopSilences(heard, 5000);
}

TEST_F(SoundOnANullSink, TheOutputClosesOnceASoundHasDrainedAndOpensForTheNext) {
    auto streams = [] { return TheSoundServer()->Pactl("list short sink-inputs"); };
    const long before = recording->Size();
    SoundPlayer::Play(Tone(Formats[0], 300), false);
    const long heard = recording->WaitForSound(before, 20000);
    ASSERT_GE(heard, 0);
    // The whole sound is heard before the output closes...
    const long end = recording->WaitForSilence(heard, 200, 20000);
    EXPECT_GE(recording->SoundMs(heard, end), 300 * 8 / 10);
    // ...and then no stream stays open on the server.
    std::string open = streams();
    for (int i = 0; i < 200 && !open.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        open = streams();
    }
    EXPECT_EQ(open, "") << "the output stayed open";
    const long again = recording->Size();
    SoundPlayer::Play(Tone(Formats[0], 300), false);
    EXPECT_GE(recording->WaitForSound(again, 20000), 0) << "the closed output did not open again";
}

TEST_F(SoundOnANullSink, SoundsOffAreNotHeardAndOnAreHeard) {
    // The game's own sounds, through the sound setting.
    const long before = recording->Size();
    PlayWavResource(QStringLiteral("WOpenFo"), false, false);
    EXPECT_LT(recording->WaitForSound(before, 1500), 0) << "heard with sounds off";
    PlayWavResource(QStringLiteral("WOpenFo"), false, true);
    const long heard = recording->WaitForSound(before, 20000);
    EXPECT_GE(heard, 0) << "not heard with sounds on";
    // Off again while one plays: the next is not heard.
    SoundPlayer::Stop();
    const long quiet = recording->WaitForSilence(heard, 300, 20000);
    ASSERT_GE(quiet, 0);
    PlayWavResource(QStringLiteral("WOpenFo"), false, false);
    EXPECT_LT(recording->WaitForSound(quiet, 1500), 0) << "heard with sounds off";
}

TEST_F(SoundOnANullSink, SoundsComeOutAgainOnceTheSoundServerIsBack) {
    const long before = recording->Size();
    SoundPlayer::Play(Tone(Formats[0], 300), true);
    ASSERT_GE(recording->WaitForSound(before, 20000), 0);
    recording.reset();
    // The server goes (a desktop's may restart); sounds meanwhile find no
    // output and must neither hang nor crash.
    PulseServer& server = *TheSoundServer();
    server.Stop();
    for (int i = 0; i < 10; ++i) {
        SoundPlayer::Play(Tone(Formats[i % 3], 100), i % 2 == 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    server.Start();
    ASSERT_TRUE(server.Running()) << server.Failure();
    recording = std::make_unique<MonitorRecording>(server);
    ASSERT_TRUE(recording->Running()) << recording->Failure();
    // Qt finds the server again after a few seconds; each sound tries the
    // output anew, so the sounds come out again.
    long heard = -1;
    for (int i = 0; i < 60 && heard < 0; ++i) {
        const long from = recording->Size();
        SoundPlayer::Play(Tone(Formats[0], 300), false);
        heard = recording->WaitForSound(from, 500);
    }
    EXPECT_GE(heard, 0) << "no sound since the server came back";
    EXPECT_EQ(SoundPlayer::LastRoute(), Route::AudioOutput);
}

} // namespace
