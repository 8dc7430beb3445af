/*
 * Plays short generated WAV files from a local HTTP server through the stream player and follows
 * its states. CreateUrl refuses a bad address at once; otherwise it returns while the stream is
 * still loading, and the outcome arrives through the event loop. The tests therefore run that loop
 * in WaitFor before they look at a later state. Position and length are compared throughout, since
 * their being equal is what marks the end of a stream.
 */
#include "platform/StreamPlayer.h"

#include "fakes/FakeHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QThread>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A mono 16-bit PCM WAV of a soft tone.
std::string ToneWav(int ms, int rate = 8000) {
    // 400 ms at 8000 Hz gives 3200 samples, or 6400 bytes of data. The product is taken in 32
    // bits: 40000 ms at 44100 Hz makes 1,764,000,000, which still fits, but about 98 s at that
    // rate would not.
    const uint32_t samples = uint32_t(rate) * uint32_t(ms) / 1000;
    std::string b;
    // WAV numbers are little-endian, so the low byte goes first whatever the machine's own order.
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(char(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(char(v));
        b.push_back(char(v >> 8));
    };
    b += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 of the 44 header bytes plus the data,
    // 6436 for 3200 samples.
    u32(36 + samples * 2);
    b += "WAVEfmt ";
    // The format chunk is 16 bytes long: PCM, one channel, the rate, bytes per second, 2 bytes per
    // frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(uint16_t(int16_t(3000 * std::sin(i * 0.3))));
    return b;
}

// Runs the event loop until `done` holds or 10 s have passed.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns as soon as nothing is pending, so without this pause the loop
        // would spin.
        QThread::msleep(5);
    }
    // Asked once more, so that a condition met in the last turn still counts.
    return done();
}

class StreamPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip here also keeps the test body from running, so machines without a backend report
        // no failures.
        if (!QMediaPlayer().isAvailable()) GTEST_SKIP() << "no media backend here";
        server.SetPage("/musik/tone.wav", ToneWav(400));
    }
    // Declared before the player and so destroyed after it: the stream is gone before its server.
    FakeHttpServer server;
    StreamPlayer player;
};

} // namespace

TEST_F(StreamPlayerTest, RefusesAddressesThatAreNotHttpStreams) {
    // Besides foreign schemes, the list has a space, a line break that would add a header line to
    // the request, and an address without a host.
    for (const char* address :
         {"", "file:///etc/passwd", "ftp://127.0.0.1/a.mp3", "http://127.0.0.1/a b.mp3",
          "http://127.0.0.1/a\r\nX: y", "javascript:alert(1)", "http://"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(player.CreateUrl(address));
        EXPECT_EQ(player.GetState(), StreamPlayer::State::Failed);
        EXPECT_EQ(player.Length(), -1);
        EXPECT_EQ(player.Position(), -1);
        player.Play(); // does nothing
        EXPECT_EQ(player.GetState(), StreamPlayer::State::Failed);
    }
    player.Free();
    EXPECT_EQ(player.GetState(), StreamPlayer::State::None);
    EXPECT_EQ(player.Length(), player.Position());
}

TEST_F(StreamPlayerTest, PreparesPlaysPausesResumesAndReachesTheEnd) {
    ASSERT_TRUE(player.CreateUrl(server.Url("/musik/tone.wav")));
    EXPECT_EQ(player.GetState(), StreamPlayer::State::Loading);
    player.SetVolume(0.5f);
    // Waits for Loading to end, not for Ready, so a failure shows at once in the next line instead
    // of using up the 10 s.
    ASSERT_TRUE(WaitFor([&] { return player.GetState() != StreamPlayer::State::Loading; }));
    ASSERT_EQ(player.GetState(), StreamPlayer::State::Ready);
    // Prepared, not started: the position stays at the start, short of the
    // length.
    EXPECT_TRUE(WaitFor([&] { return player.Length() > 0; }));
    EXPECT_GE(player.Position(), 0);
    EXPECT_LT(player.Position(), player.Length());

    player.Play();
    EXPECT_EQ(player.GetState(), StreamPlayer::State::Playing);
    player.Stop();
    EXPECT_EQ(player.GetState(), StreamPlayer::State::Stopped);
    // A stopped stream must not look like one that has ended.
    EXPECT_NE(player.Position(), player.Length());
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == StreamPlayer::State::Ended; }));
    EXPECT_EQ(player.Position(), player.Length());
    // A failed stream has -1 for both values, which would be equal too; a positive length rules
    // that out.
    EXPECT_GT(player.Length(), 0);
    EXPECT_FLOAT_EQ(player.Volume(), 0.5f);
}

// The first start of a stream that was prepared and then left waiting (the
// music player prepares its first track at start-up) plays on past its first
// buffer.
TEST_F(StreamPlayerTest, TheFirstPlayOfAStreamLeftWaitingPlaysOn) {
    // Sent as it comes (chunked, no length): the stream cannot seek.
    server.Handle("/musik/long.wav", [](const FakeRequest&) {
        // 40 s of sound is 3,528,000 bytes after the header. The reply's body holds the 44 header
        // bytes alone, and streamBytes covers the remaining length.
        std::string wav = ToneWav(40000, 44100);
        FakeReply r(200, wav.substr(0, 44));
        r.streamBytes = int64_t(wav.size()) - 44;
        return r;
    });
    ASSERT_TRUE(player.CreateUrl(server.Url("/musik/long.wav")));
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == StreamPlayer::State::Ready; }));
    // The condition never holds, so this simply runs the loop for 2 s while the prepared stream
    // waits.
    WaitFor([] { return false; }, 2000);
    player.Play();
    // The position counts bytes, so this asks for one second's worth of progress.
    EXPECT_TRUE(WaitFor([&] { return player.Position() >= StreamPlayer::BytesPerSecond; }))
        << "stalled at " << player.Position();
    EXPECT_EQ(player.GetState(), StreamPlayer::State::Playing);
}

TEST_F(StreamPlayerTest, AMissingOrForeignStreamFailsAndANewOneReplacesIt) {
    server.SetPage("/musik/none.mp3", "not found", 404);
    server.SetPage("/musik/junk.mp3", std::string(3000, 'x'));
    for (const char* path : {"/musik/none.mp3", "/musik/junk.mp3"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(player.CreateUrl(server.Url(path)));
        // Play comes while the stream is still loading, and must not hide the failure that
        // follows.
        player.Play();
        ASSERT_TRUE(WaitFor([&] { return player.GetState() == StreamPlayer::State::Failed; }));
        EXPECT_EQ(player.Length(), -1);
        EXPECT_EQ(player.Position(), -1);
    }
    // The failed stream is freed by the next one, which works.
    ASSERT_TRUE(player.CreateUrl(server.Url("/musik/tone.wav")));
    EXPECT_EQ(player.Address(), server.Url("/musik/tone.wav"));
    EXPECT_TRUE(WaitFor([&] { return player.GetState() == StreamPlayer::State::Ready; }));
}
