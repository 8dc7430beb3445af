/*
 * Exercises the music player from playlist text to track changes, against a loopback HTTP server.
 * The parser tests hand text straight to ParseMusicPlaylist, while the fixture tests serve a page,
 * load it with LoadMusicPlaylist and then click the image buttons or call the timer's check by
 * hand. The player, window and server settings are global structs, so the fixture resets them
 * before and after a test. Stream states that need real playback are checked only where a media
 * backend exists; flags, addresses and volume are checked without one.
 */
#include "game/MusicPlayer.h"

#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "fakes/FakeHttpServer.h"
#include "game/MainWindow.h"
#include "game/TableLayout.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "support/MouseClick.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

const std::string Folder = "http://127.0.0.1:9/musik/";

// Numbers start at 1 like the player's arrays, so line i is expected in element i. The last line
// ends in a separator too, and the parser must not count a track after it: Lines(6) is expected to
// give 6.
std::string Lines(int n, const std::string& sep = "\n") {
    std::string page;
    for (int i = 1; i <= n; ++i)
        page += "Band_" + std::to_string(i) + "~Song_" + std::to_string(i) + ".mp3" + sep;
    return page;
}

// Builds a mono 16-bit PCM WAV in memory, so playback needs no file from outside. For 150 ms that
// is 8000 * 150 / 1000 = 1200 samples, or 2400 bytes of data.
std::string ToneWav(int ms) {
    const uint32_t rate = 8000, samples = rate * uint32_t(ms) / 1000;
    std::string b = "RIFF";
    // RIFF numbers are stored lowest byte first; shifting writes them so whatever the byte order
    // of the machine.
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(char(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(char(v));
        b.push_back(char(v >> 8));
    };
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of the
    // data header, then the samples. For 1200 samples it is 2436.
    u32(36 + samples * 2);
    b += "WAVEfmt ";
    // The fmt body is 16 bytes: PCM, one channel, the rate, bytes per second, bytes per frame,
    // bits per sample. The comma operator runs the calls from left to right, which keeps the
    // fields in order.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    b += "data";
    u32(samples * 2);
    // A sawtooth from 0 to 1900 that repeats every 20 samples, which is 400 Hz at this rate.
    for (uint32_t i = 0; i < samples; ++i)
        u16(uint16_t((i % 20) * 100));
    return b;
}

// Runs the event loop while it waits, because player state changes arrive through it; a plain
// sleep would hold them up. It gives up after 10 seconds.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // Asked once more, so a condition met during the last pass still counts; after a timeout this
    // is the false result.
    return done();
}

class MusicPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        MusicPlayer = TMyMediaPL{};
        Core = CoreState{};
        Win = MainWindowState{};
        Servers = ServerConfig{};
        // Has to follow the reset of Servers, which would wipe the address.
        Servers.SiteAddress = server.Url("/");
        // A fixed seed makes draws from Rng the same in each run.
        Rng::Seed(7);
        form.resize(1290, 850);
    }
    void TearDown() override {
        MusicPlayer = TMyMediaPL{};
        Core = CoreState{};
        Win = MainWindowState{};
        Servers = ServerConfig{};
    }
    // A loaded player in the large window size, off the title screen.
    void LoadLarge(const std::string& page) {
        // The page and the window state are in place before the load, which places the buttons:
        // with a height of 850 they are expected at y 780.
        server.SetPage("/musik/_playlist.html", page);
        Core.ScaleFactor = 1.5;
        Core.MainClientHeight = 850;
        Win.IntroShowing = false;
        LoadMusicPlaylist(form);
    }
    static bool MediaBackend() { return QMediaPlayer().isAvailable(); }

    FakeHttpServer server;
    QWidget form;
};

} // namespace

// The first "~" parts performer from title and later ones stay in the title. Underscores become
// blanks and ".mp3" goes from the texts only; the address keeps both. A "%" that starts a valid
// escape is left alone, while a bare one becomes %25, so "50%_off" turns into "50%25_off".
TEST(MusicPlaylist, ReadsPerformerTitleAndAddressOfEachLine) {
    struct Case {
        std::string line, artist, song, address;
    } cases[] = {
        {"A_B~C_D.mp3", "A B", "C D", Folder + "A_B~C_D.mp3"},
        {"Only_title.mp3", "", "Only title", Folder + "Only_title.mp3"},
        {"Band~Live", "Band", "Live", Folder + "Band~Live"},
        {"A~B~C.mp3.mp3", "A", "B~C", Folder + "A~B~C.mp3.mp3"},
        {"~.mp3", "", "", Folder + "~.mp3"},
        // Characters an address cannot hold are percent-encoded; the texts
        // are in the program's code page.
        {"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE~Song one?#.mp3", "\xCA\xE8\xED\xEE", "Song one?#",
         Folder + "%D0%9A%D0%B8%D0%BD%D0%BE~Song%20one%3F%23.mp3"},
        {"Rock%20Band~50%_off.mp3", "Rock%20Band", "50% off", Folder + "Rock%20Band~50%25_off.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TMyMediaPL pl;
        // The arrays are read from element 1, so the test stops here if the line gave no track.
        ASSERT_EQ(ParseMusicPlaylist(c.line, Folder, pl), 1);
        EXPECT_EQ(pl.Artists[1], c.artist);
        EXPECT_EQ(pl.Songs[1], c.song);
        EXPECT_EQ(pl.URL[1], c.address);
    }
}

TEST(MusicPlaylist, SplitsLinesAtEveryKindOfBreak) {
    for (const char* sep : {"\n", "\r\n", "\r"}) {
        TMyMediaPL pl;
        // The UTF-8 byte order mark in front must not end up in the first performer, which is why
        // element 1 is compared below.
        EXPECT_EQ(ParseMusicPlaylist("\xEF\xBB\xBF" + Lines(6, sep), Folder, pl), 6);
        EXPECT_EQ(pl.Artists[1], "Band 1");
        EXPECT_EQ(pl.Songs[6], "Song 6");
        EXPECT_EQ(pl.URL[6], Folder + "Band_6~Song_6.mp3");
    }
    TMyMediaPL pl;
    EXPECT_EQ(ParseMusicPlaylist("", Folder, pl), 0);
    // An empty line in the middle is a track (it will fail to play).
    EXPECT_EQ(ParseMusicPlaylist("a.mp3\n\nb.mp3", Folder, pl), 3);
    // With no file name to add, the address of the empty line is the folder alone.
    EXPECT_EQ(pl.URL[2], Folder);
}

// Tracks beyond the limit are dropped: 1500 lines leave 1000. A damaged line ends the reading, so
// the lines before it count and the good ones after it do not.
TEST(MusicPlaylist, KeepsItsLimitAndStopsAtADamagedLine) {
    TMyMediaPL pl;
    EXPECT_EQ(ParseMusicPlaylist(Lines(1500), Folder, pl), MusicPlaylistLimit);
    EXPECT_EQ(pl.Max, MusicPlaylistLimit);
    EXPECT_EQ(pl.Songs[MusicPlaylistLimit], "Song 1000");

    // In turn: a control byte, a lead byte without its continuation, an encoded surrogate, a lead
    // byte cut off by the line end, one character over the line limit, and a very long line.
    for (const std::string& bad :
         {std::string("bad\x01line.mp3"), std::string("not\xC3(utf8.mp3"),
          std::string("\xED\xA0\x80.mp3"), std::string("cut\xD0"),
          std::string(size_t(MusicPlaylistLineLimit) + 1, 'x'), std::string(5000000, 'y')}) {
        TMyMediaPL p;
        EXPECT_EQ(ParseMusicPlaylist(Lines(2) + bad + "\n" + Lines(3), Folder, p), 2);
        EXPECT_EQ(p.Max, 2);
    }
    TMyMediaPL p;
    // A line exactly at the limit is still accepted, the other side of the boundary tested above.
    EXPECT_EQ(ParseMusicPlaylist(std::string(size_t(MusicPlaylistLineLimit), 'z'), Folder, p), 1);
}

TEST_F(MusicPlayerTest, LoadsThePlaylistAndPreparesOneTrack) {
    LoadLarge(Lines(4));
    // Four lines: a track is prepared, but the player stays off.
    EXPECT_FALSE(MusicPlayer.Create);
    EXPECT_EQ(MusicPlayer.Max, 4);
    EXPECT_GE(MusicPlayer.N, 1);
    EXPECT_LE(MusicPlayer.N, 4);
    ASSERT_TRUE(Music.MusicStream);
    EXPECT_EQ(Music.MusicStream->Address(), MusicPlayer.URL[MusicPlayer.N]);
    EXPECT_EQ(Music.MusicStream->Volume(), 0.5f);
    ASSERT_TRUE(MusicPlayer.ImagePlay && MusicPlayer.ImageNext && MusicPlayer.ImageVol);
    // With Create off, drawing leaves the button hidden even though the window is large enough.
    DrawMusicButtons(1, false);
    EXPECT_TRUE(MusicPlayer.ImagePlay->isHidden());
    ASSERT_TRUE(Music.MusicTimer);
    EXPECT_EQ(Music.MusicTimer->interval(), 500);
    EXPECT_TRUE(Music.MusicTimer->isActive());

    // One line more switches the player on: five tracks are enough, four are not.
    LoadLarge(Lines(5));
    EXPECT_TRUE(MusicPlayer.Create);
    EXPECT_FALSE(MusicPlayer.Play);
    EXPECT_EQ(MusicPlayer.Volume, 50);
    EXPECT_EQ(server.Requests().back().path, "/musik/_playlist.html");
    EXPECT_EQ(MusicPlayer.ImageVol->geometry(), QRect(140, 780, 61, 61));
}

TEST_F(MusicPlayerTest, AMissingPlaylistOrSiteLeavesThePlayerOff) {
    server.SetPage("/musik/_playlist.html", "gone", 404);
    LoadMusicPlaylist(form);
    EXPECT_FALSE(MusicPlayer.Create);
    EXPECT_EQ(MusicPlayer.Max, 0);
    EXPECT_EQ(MusicPlayer.N, 0);
    EXPECT_EQ(Music.MusicStream->GetState(), StreamPlayer::State::None);

    // An empty page yields no tracks, so no track is chosen and the stream gets no address.
    LoadLarge("");
    EXPECT_EQ(MusicPlayer.N, 0);
    EXPECT_EQ(Music.MusicStream->GetState(), StreamPlayer::State::None);

    const size_t asked = server.Requests().size();
    Servers.SiteAddress = "file:///etc/";
    LoadMusicPlaylist(form);
    EXPECT_FALSE(MusicPlayer.Create);
    EXPECT_EQ(server.Requests().size(), asked);
}

TEST_F(MusicPlayerTest, ButtonsShowOnlyInTheLargeSizesOffTheTitleScreen) {
    // isVisible needs a shown parent, whereas isHidden reports only the button's own flag.
    form.show();
    LoadLarge(Lines(8));
    for (uint8_t k = 1; k <= 3; ++k)
        DrawMusicButtons(k, false);
    EXPECT_TRUE(MusicPlayer.ImagePlay->isVisible());
    EXPECT_FALSE(MusicPlayer.ImagePlay->isHidden());
    EXPECT_FALSE(MusicPlayer.ImageVol->isHidden());
    EXPECT_EQ(MusicPlayer.ImagePlay->geometry(), QRect(10, 780, 61, 61));
    EXPECT_EQ(MusicPlayer.ImageNext->geometry(), QRect(75, 780, 61, 61));
    // The picture is drawn (the resource is there).
    EXPECT_GT(qAlpha(MusicPlayer.ImagePlay->Picture().pixel(30, 30)), 0);

    // One call for button 3 is enough to hide all three when the scale is too small.
    Core.ScaleFactor = 1.0;
    DrawMusicButtons(3, false);
    EXPECT_TRUE(MusicPlayer.ImagePlay->isHidden());
    EXPECT_TRUE(MusicPlayer.ImageNext->isHidden());
    EXPECT_TRUE(MusicPlayer.ImageVol->isHidden());

    Core.ScaleFactor = 2.0;
    Win.IntroShowing = true;
    DrawMusicButtons(1, false);
    EXPECT_TRUE(MusicPlayer.ImagePlay->isHidden());
    Win.IntroShowing = false;
    DrawMusicButtons(1, false);
    EXPECT_FALSE(MusicPlayer.ImagePlay->isHidden());
}

TEST_F(MusicPlayerTest, ATableOnABackgroundOfItsOwnRedrawsTheButtons) {
    // The program's own window; its information page on a dead port.
    TempProgramFolder tmp;
    Servers.ConfigPageScrambled = ScrambleText("http://127.0.0.1:1/x", Servers.ScrambleKeyPages);
    TForm1 main;
    server.SetPage("/musik/_playlist.html", Lines(5));
    // Set after the window is made, since making one resets the screen state.
    Core.ScaleFactor = 1.5;
    Core.MainClientHeight = 850;
    Win.IntroShowing = false;
    LoadMusicPlaylist(main);
    ASSERT_TRUE(MusicPlayer.Create);
    // The menu's background in the purple design; the table's is the texture.
    Core.MenuDesign = 1;
    Core.TableDesign = 0;
    Core.BackgroundJpeg = QImage(1290, 850, QImage::Format_RGB32);
    Core.BackgroundJpeg.fill(Qt::red);
    for (uint8_t k = 1; k <= 3; ++k)
        DrawMusicButtons(k, false);
    // A deep copy keeps the picture as drawn over red, for the comparison after LayoutTable.
    const QImage onTheMenu = MusicPlayer.ImageVol->Picture().copy();
    LayoutTable(main);
    // Makes sure the background really changed under the volume button; otherwise an unchanged
    // picture would prove nothing.
    ASSERT_NE(Core.BackgroundJpeg.pixel(140, 780), QColor(Qt::red).rgb());
    EXPECT_NE(MusicPlayer.ImageVol->Picture(), onTheMenu);
}

// Clicks right of the middle (x 30) raise the volume and clicks left of it lower it, while x 30
// and x 0 do nothing. A second click at a bound changes nothing: Volume is a byte, so 0 - 5 must
// not wrap to 251.
TEST_F(MusicPlayerTest, VolumeStepsByFiveWithinItsBounds) {
    LoadLarge(Lines(5));
    struct Case {
        int from, x;
        std::vector<int> after;
    } cases[] = {
        {95, 40, {100, 100}}, {5, 10, {0, 0}}, {50, 35, {55}}, {50, 25, {45}},
        {50, 30, {50}},       {50, 0, {50}},   {50, 60, {55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " at x " << c.x);
        MusicPlayer.Volume = uint8_t(c.from);
        for (int v : c.after) {
            Click(MusicPlayer.ImageVol, QPoint(c.x, 30));
            EXPECT_EQ(MusicPlayer.Volume, v);
            EXPECT_FLOAT_EQ(Music.MusicStream->Volume(), v / 100.0f);
        }
    }
    EXPECT_FALSE(MusicPlayer.ImageVol->isHidden());
}

TEST_F(MusicPlayerTest, PlayPausesAndNextChoosesAnotherTrack) {
    LoadLarge(Lines(6));
    const int first = MusicPlayer.N;
    Click(MusicPlayer.ImagePlay, QPoint(30, 30));
    EXPECT_TRUE(MusicPlayer.Play);
    if (MediaBackend()) {
        EXPECT_EQ(Music.MusicStream->GetState(), StreamPlayer::State::Playing);
    }
    // Play starts the track prepared by the load instead of choosing a new one.
    EXPECT_EQ(Music.MusicStream->Address(), MusicPlayer.URL[first]);
    Click(MusicPlayer.ImagePlay, QPoint(30, 30));
    EXPECT_FALSE(MusicPlayer.Play);
    if (MediaBackend()) {
        EXPECT_EQ(Music.MusicStream->GetState(), StreamPlayer::State::Stopped);
    }

    // Changed in the state without a click, so 0.35 on the stream shows that Next hands over the
    // stored volume.
    MusicPlayer.Volume = 35;
    for (int i = 0; i < 5; ++i) {
        Click(MusicPlayer.ImageNext, QPoint(30, 30));
        ASSERT_GE(MusicPlayer.N, 1);
        ASSERT_LE(MusicPlayer.N, 6);
        EXPECT_TRUE(MusicPlayer.Play);
        EXPECT_EQ(Music.MusicStream->Address(), MusicPlayer.URL[MusicPlayer.N]);
        EXPECT_FLOAT_EQ(Music.MusicStream->Volume(), 0.35f);
        const std::string n = std::to_string(MusicPlayer.N);
        EXPECT_EQ(MusicPlayer.ImagePlay->toolTip().toStdString(), "Band " + n + "  :  Song " + n);
    }
}

TEST_F(MusicPlayerTest, TheTimerMovesOnWhenATrackEndsOrFails) {
    if (!MediaBackend()) GTEST_SKIP() << "no media backend here";
    // Each track gets a page, since any of the five may be chosen.
    for (int i = 1; i <= 5; ++i)
        server.SetPage("/musik/Band_" + std::to_string(i) + "~Song_" + std::to_string(i) + ".mp3",
                       ToneWav(150));
    LoadLarge(Lines(5));
    Music.MusicTimer->stop(); // stepped by hand below

    // Paused at the start: nothing moves.
    MusicTrackEndCheck();
    EXPECT_FALSE(MusicPlayer.Play);

    MusicPlayToggle();
    StreamPlayer* stream = Music.MusicStream;
    // The end of the track is reported through the event loop, so the test has to wait for it
    // before the check is called.
    ASSERT_TRUE(WaitFor([&] { return stream->GetState() == StreamPlayer::State::Ended; }));
    MusicTrackEndCheck();
    EXPECT_NE(stream->GetState(), StreamPlayer::State::Ended);
    EXPECT_TRUE(MusicPlayer.Play);
    EXPECT_EQ(stream->Address(), MusicPlayer.URL[MusicPlayer.N]);

    // A track that cannot be played is passed over at the next tick.
    stream->CreateUrl("ftp://127.0.0.1/x.mp3");
    MusicTrackEndCheck();
    EXPECT_TRUE(MusicPlayer.Play);
    // The address is one from the playlist again, no longer the ftp one.
    EXPECT_EQ(stream->Address(), MusicPlayer.URL[MusicPlayer.N]);
    EXPECT_NE(stream->GetState(), StreamPlayer::State::Failed);
}
