/*
 * Checks how sounds, pictures, cursors and music are found by name in the program or in an add-on
 * library beside it, and what happens when one is absent. Tests on the fixture start from default
 * Core and Res globals, a cleared library cache and a temporary program folder; where they need a
 * library they build a small one with PeWriter, while a hook and fake dialogs record what would be
 * played or shown. The plain tests do without that set-up: they cover naming and routing rules,
 * real playback, and the libraries the build made, skipping when those are not there.
 */
#include "core/Resources.h"

#include "PeWriter.h"
#include "core/Canvas.h"
#include "core/CoreState.h"
#include "platform/ClickRipple.h"
#include "platform/Cursors.h"
#include "platform/PeResources.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QAudioDevice>
#include <QBuffer>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QMovie>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>

namespace {

// Card codes are two Windows-1251 bytes, rank then suit. The hex escapes keep them the same
// whatever encoding this source is read in.
const std::string AceOfSpades = "\xD2\xEF"; // "Тп"

// A tiny WAV that names itself, so a test can tell which one played.
std::vector<uint8_t> Wav(const std::string& tag) {
    // The RIFF size stays zero and no format or data chunk follows, so such a WAV can be
    // recognised by its tail but has no length to measure.
    std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (char c : tag)
        w.push_back(uint8_t(c));
    return w;
}

// Encodes one flat colour in memory. PNG is lossless, so a test can compare a loaded picture by
// exact colour and not only by size.
QByteArray Png(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

std::vector<uint8_t> V(const QByteArray& b) {
    return {b.begin(), b.end()};
}

// One call of the sound hook: the bytes handed over, and whether the caller asked to wait for the
// end.
struct Played {
    QByteArray wav;
    bool wait;
};

// gtest makes a new fixture object for each test, so the folder, the dialogs and the play log
// start empty. The globals live on between tests, which is why SetUp has to reset them.
struct ResourcesTest : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;
    std::vector<Played> played;

    void SetUp() override {
        // An earlier test may have left settings here, or a cached library of the same name from
        // its own folder. Without these resets a result would depend on the order of the tests.
        Core = CoreState{};
        Res = ResourceState{};
        ResourceModules::ClearCache();
        SoundPlayer::SetHook([this](const QByteArray& w, bool wait) {
            played.push_back({w, wait});
        });
    }
    // The hook points into this fixture and must be gone before the fixture is destroyed; a later
    // sound would otherwise be logged to a dead object.
    void TearDown() override { SoundPlayer::SetHook({}); }

    // Puts a PE32+ image with just these resources into the program folder. It does not clear the
    // cache, so a test that asks for a library first and writes it afterwards also proves that a
    // missing library is not remembered as missing.
    void WriteLibrary(const QString& name, const std::vector<PeWriter::Resource>& res) {
        auto b = PeWriter::Build(res, PeWriter::Format::Pe32Plus);
        folder.Write(name, std::string(b.begin(), b.end()));
    }
};

using PeWriter::Key;

} // namespace

// The name is joined from the suit, the rank and the language: ace of spades in language 2 gives
// "Pi" + "5A" + "Voice" + "Deu". Sevens and tens carry their number (07, 10), while jack, queen,
// king and ace become 2J, 3Q, 4K and 5A.
TEST(CardVoiceName, FollowsTheSuitRankLanguageScheme) {
    EXPECT_EQ(CardVoiceName(AceOfSpades, 2), "Pi5AVoiceDeu");
    EXPECT_EQ(CardVoiceName(AceOfSpades, 8), "Pi5AVoiceJap");
    EXPECT_EQ(CardVoiceName("7\xE1", 0), "Bu07VoiceEng");    // seven of diamonds
    EXPECT_EQ(CardVoiceName("1\xF7", 1), "Ch10VoiceRus");    // ten of hearts
    EXPECT_EQ(CardVoiceName("\xC2\xEA", 9), "Kr2JVoiceKor"); // jack of clubs
    EXPECT_EQ(CardVoiceName("\xC4\xEF", 5), "Pi3QVoiceChi"); // queen of spades
    EXPECT_EQ(CardVoiceName("\xCA\xE1", 7), "Bu4KVoiceCze"); // king of diamonds
    // A code has to be exactly two bytes, a known rank and a known suit. A Latin T or p looks like
    // the Cyrillic letter but is another byte, so it gives no name, just as one byte or three do.
    for (const char* none : {"##", "00", "", "T\xEF", "\xD2", "\xD2\xEF\xEF", "\xD2p"})
        EXPECT_EQ(CardVoiceName(none, 0), "") << none;
    // Languages run from 0 to 9, so 10 is the first index past the end; it gives an empty name and
    // no read outside the table.
    EXPECT_EQ(CardVoiceName(AceOfSpades, 10), "");
}

TEST(CardVoiceName, TheBuiltVoiceLibraryHasEveryName) {
    QFile f(QStringLiteral(ZORVAK_BINARY_DIR "/addons/QivCVoice3.dll"));
    if (!f.open(QIODevice::ReadOnly)) GTEST_SKIP() << "voice library not built";
    const QByteArray b = f.readAll();
    const auto img = PeResources::Image::Parse(reinterpret_cast<const uint8_t*>(b.constData()),
                                               size_t(b.size()));
    // Ranks seven to ace, where the ten is the single digit 1 (\x31), and the four suits. Together
    // with the language loop they cover the whole pack in every voice.
    const std::string ranks = "789\x31\xC2\xC4\xCA\xD2", suits = "\xE1\xF7\xEA\xEF";
    std::set<QString> names;
    for (int lang = 0; lang < 10; ++lang)
        for (char r : ranks)
            for (char s : suits) {
                const QString name = CardVoiceName(std::string{r, s}, lang);
                names.insert(name);
                // Key number 10 is the Windows resource type RCDATA. The assert has to come before
                // the entry is used, since Find gives null for a name the library lacks.
                const PeResources::Entry* e =
                    img.Find(PeResources::Key::Number(10), PeResources::Key::Text(name));
                ASSERT_NE(e, nullptr) << name.toStdString();
                // Offset counts from the start of the file, so the sound can be cut straight out
                // of the bytes read above.
                const QByteArray wav = b.mid(qsizetype(e->Offset), qsizetype(e->Size));
                EXPECT_GT(SoundPlayer::WavDurationMs(wav), 200) << name.toStdString();
            }
    // 8 ranks x 4 suits x 10 languages = 320. The set drops duplicates, so a smaller count means
    // that two cards or languages share a name.
    EXPECT_EQ(names.size(), 320u);
}

TEST_F(ResourcesTest, SayCardSpeaksFromTheVoiceLibraryInTheInterfaceLanguage) {
    // False is kept for a missing library, so a caller can tell that case from a card that merely
    // has no sound.
    EXPECT_FALSE(SayCard(AceOfSpades, false)) << "no voice library yet";
    EXPECT_TRUE(played.empty());

    // The two voices end in different tags, so the bytes the hook receives show which language was
    // chosen.
    WriteLibrary("QivCVoice3.dll", {{Key::Number(10), Key::Text("Pi5AVoiceDeu"), 0, Wav("deu")},
                                    {Key::Number(10), Key::Text("Pi5AVoiceJap"), 0, Wav("jap")}});
    Core.LanguageIndex = 2;
    EXPECT_TRUE(SayCard(AceOfSpades, false));
    Core.LanguageIndex = 8;
    EXPECT_TRUE(SayCard(AceOfSpades, true));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[0].wav.endsWith("deu"));
    EXPECT_FALSE(played[0].wait);
    EXPECT_TRUE(played[1].wav.endsWith("jap"));
    EXPECT_TRUE(played[1].wait);

    // No card, or a name the library lacks: nothing heard, still true.
    EXPECT_TRUE(SayCard("##", false));
    // Language 0 asks for "Pi5AVoiceEng", which this library does not hold. The count stays at 2
    // and the answer is still true.
    Core.LanguageIndex = 0;
    EXPECT_TRUE(SayCard(AceOfSpades, false));
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(ResourcesTest, PlayWavResourceHonoursSoundOn) {
    // The second argument asks to wait and the third is the sound switch. With the switch off
    // nothing reaches the hook, whether the name exists or not.
    PlayWavResource("WOpenFo", true, false);
    PlayWavResource("NoSuchSound", true, false);
    EXPECT_TRUE(played.empty());

    PlayWavResource("WHodsDo", true, true);
    // With the switch on, an unknown name is passed over without an exception, unlike the picture
    // and cursor loaders, which throw for one.
    PlayWavResource("NoSuchSound", false, true); // not heard, no error
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].wait);
    EXPECT_GT(SoundPlayer::WavDurationMs(played[0].wav), 0);
}

TEST_F(ResourcesTest, EveryGameSoundIsAShortDistinctWav) {
    std::set<QByteArray> seen;
    for (const char* name :
         {"WOpenFo", "WToMenK", "WWrongs", "WHodsDo", "WKoGood", "WKoBads", "WTasoKo", "WKoloNo",
          "WKoBadX", "WKoGutX", "STimerA", "STimerB", "WFiBest", "WFiGood", "WFiBads"}) {
        QByteArray wav;
        ASSERT_TRUE(ResourceModules::Load(QString(), ResourceModules::Type::Rcdata, name, wav))
            << name;
        // The bounds also catch a WAV that cannot be measured, because its duration comes back as
        // -1.
        const int ms = SoundPlayer::WavDurationMs(wav);
        EXPECT_GT(ms, 20) << name;
        EXPECT_LT(ms, 1500) << name;
        // insert reports false when the same bytes are already in the set, so two names sharing
        // one recording fail here.
        EXPECT_TRUE(seen.insert(wav).second) << name;
    }
}

TEST(SoundPlayer, WavDurationComesFromTheHeaderAndTheDataPresent) {
    // Builds a mono 16-bit WAV whose declared data length can differ from the bytes that really
    // follow. The length 16 is given for the first literal because it contains zero bytes, at
    // which a plain C string would end.
    auto wav = [](uint32_t rate, uint32_t declared, int present, uint16_t format = 1) {
        QByteArray w("RIFF\0\0\0\0WAVEfmt ", 16);
        auto u32 = [&](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
        u32(16), u16(format), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        w.append("data");
        u32(declared);
        w.append(QByteArray(present, '\0'));
        return w;
    };
    // One second takes 22050 samples x 2 bytes = 44100 bytes. The next case declares far more than
    // it holds, so the 4410 bytes present count: 4410 / 44100 = 100 ms.
    EXPECT_EQ(SoundPlayer::WavDurationMs(wav(22050, 44100, 44100)), 1000);
    EXPECT_EQ(SoundPlayer::WavDurationMs(wav(22050, 0xFFFFFFFF, 4410)), 100); // streamed header
    EXPECT_EQ(SoundPlayer::WavDurationMs(wav(22050, 100, 100, 3)), -1);       // not PCM
    EXPECT_EQ(SoundPlayer::WavDurationMs("RIFF"), -1);
    EXPECT_EQ(SoundPlayer::WavDurationMs(QByteArray()), -1);
}

TEST(SoundPlayer, ASoundGoesTheLightestWayThatCanBeHeard) {
    using SoundPlayer::Route;
    // Each row is one situation and the route it must lead to. The audio output needs all of
    // listed, pcm and supported, and no failure. Otherwise the media player is used if there is a
    // device, listed or only seen as hardware. A lost output overrides that: the fifth and sixth
    // rows differ in this flag alone, and the route changes from MediaPlayer to Nowhere.
    const struct {
        bool listed, pcm, supported, failed, hardware;
        Route route;
        bool lost = false;
    } cases[] = {
        {true, true, true, false, false, Route::AudioOutput},
        {true, true, true, false, true, Route::AudioOutput},
        {true, true, false, false, false, Route::MediaPlayer},  // a format the output refuses
        {true, false, false, false, false, Route::MediaPlayer}, // samples it cannot take
        {true, true, true, true, false, Route::MediaPlayer},    // the output failed before
        // It had worked: its server went away, and the media player would
        // meet the same one.
        {true, true, true, true, false, Route::Nowhere, true},
        // Or it no longer answers at all, where the system has a device too.
        {false, true, false, false, true, Route::Nowhere, true},
        {false, false, false, false, true, Route::Nowhere, true},
        {false, true, false, false, true, Route::MediaPlayer}, // a device Qt does not list
        {false, false, false, false, true, Route::MediaPlayer},
        {false, true, false, false, false, Route::Nowhere}, // no device at all
        {false, false, false, true, false, Route::Nowhere},
    };
    for (const auto& c : cases) {
        SoundPlayer::Situation s;
        s.OutputListed = c.listed;
        s.Pcm = c.pcm;
        s.FormatSupported = c.supported;
        s.OutputFailed = c.failed;
        s.PlaybackHardware = c.hardware;
        s.OutputLost = c.lost;
        // The rows have no label, so the flags are printed to tell which one failed.
        EXPECT_EQ(SoundPlayer::ChooseRoute(s), c.route)
            << c.listed << c.pcm << c.supported << c.failed << c.hardware << c.lost;
    }
}

// Runs without the fixture, so its hook does not catch the sounds and they take the player's real
// path. Returning at all is part of the test: a wait with no device, or on bytes that are no WAV,
// must come to an end.
TEST(SoundPlayer, PlaysWithoutADeviceAndNeverHangs) {
    QByteArray tick;
    ASSERT_TRUE(ResourceModules::Load(QString(), ResourceModules::Type::Rcdata, "STimerA", tick));
    SoundPlayer::Play(tick, false);
    SoundPlayer::Play(tick, true); // replaces the first and waits for its end
    SoundPlayer::Play("not a wav", true);
    SoundPlayer::Stop();
    if (!QMediaDevices::audioOutputs().isEmpty() || SoundPlayer::PlaybackHardwarePresent())
        return; // a device here: the sounds went where it can hear them
    // Nothing could hear them: they ended at once, and the media player's
    // libraries were never loaded for them.
    EXPECT_EQ(SoundPlayer::LastRoute(), SoundPlayer::Route::Nowhere);
    EXPECT_FALSE(SoundPlayer::MediaPlayerMade());
}

TEST_F(ResourcesTest, LoadsPicturesFromALibraryOrReportsItsAbsence) {
    // The picture is filled beforehand so that a loader which cleared or replaced it on failure
    // would be noticed.
    QImage png(3, 3, QImage::Format_ARGB32);
    png.fill(Qt::blue);
    EXPECT_FALSE(LoadPngFromModule("GTouch", GraphicsLibrary, png));
    EXPECT_EQ(png.pixelColor(0, 0), QColor(Qt::blue)) << "picture unchanged";

    QImage jpegSource(8, 8, QImage::Format_RGB32);
    jpegSource.fill(Qt::white);
    QByteArray jpeg;
    QBuffer jb(&jpeg);
    jb.open(QIODevice::WriteOnly);
    jpegSource.save(&jb, "JPEG");
    WriteLibrary(GraphicsLibrary,
                 {{Key::Number(10), Key::Text("GTouch"), 0, V(Png(20, 10, Qt::red))},
                  {Key::Number(10), Key::Text("Broken"), 0, {1, 2, 3}},
                  {Key::Text("JPEG"), Key::Text("FonG"), 0, V(jpeg)}});
    // The library holds "GTouch"; asking in lower case shows that look-ups ignore case.
    EXPECT_TRUE(LoadPngFromModule("gtouch", GraphicsLibrary, png));
    EXPECT_EQ(png.size(), QSize(20, 10));
    EXPECT_EQ(png.pixelColor(5, 5), QColor(Qt::red));
    // Once the library is there, failures are thrown and no longer returned: ResourceNotFound for
    // an unknown name, ResourceError for bytes that do not decode. The size check after both shows
    // that the last good picture is kept.
    EXPECT_THROW(LoadPngFromModule("Missing", GraphicsLibrary, png),
                 ResourceModules::ResourceNotFound);
    EXPECT_THROW(LoadPngFromModule("Broken", GraphicsLibrary, png), ResourceError);
    EXPECT_EQ(png.size(), QSize(20, 10));

    QImage j;
    EXPECT_TRUE(LoadJpegFromModule("FonG", GraphicsLibrary, j));
    EXPECT_EQ(j.size(), QSize(8, 8));
    // This library was never written, so the JPEG loader answers false just as the PNG loader did.
    EXPECT_FALSE(LoadJpegFromModule("FonG", "QivBackG03.dll", j));
}

TEST_F(ResourcesTest, LoadsGifsIntoAMovie) {
    std::vector<QImage> frames;
    QByteArray gif;
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::green);
        QBuffer b(&gif);
        b.open(QIODevice::WriteOnly);
        // The result of save is not relied on: a Qt without a GIF writer leaves the buffer empty,
        // and that is what the next check looks at.
        ASSERT_TRUE(img.save(&b, "GIF") || true);
    }
    if (gif.isEmpty()) {
        // Qt reads GIFs but does not write them: a 1x1 GIF by hand.
        const unsigned char one[] = {'G', 'I', 'F',  '8', '9',  'a',  1,    0,    1,    0, 0x80, 0,
                                     0,   0,   0x80, 0,   0xFF, 0xFF, 0xFF, ',',  0,    0, 0,    0,
                                     1,   0,   1,    0,   0,    2,    2,    0x44, 0x01, 0, ';'};
        gif = QByteArray(reinterpret_cast<const char*>(one), sizeof one);
    }
    WriteLibrary(GraphicsLibrary, {{Key::Text("GIF"), Key::Text("GifMenu1"), 0, V(gif)}});
    QMovie movie;
    EXPECT_TRUE(LoadGifFromModule("GifMenu1", GraphicsLibrary, movie));
    EXPECT_TRUE(movie.isValid());
    // QMovie has no current image until a frame has been read, so the jump must come before the
    // size is asked for.
    EXPECT_TRUE(movie.jumpToFrame(0));
    EXPECT_EQ(movie.currentImage().size(), QSize(1, 1));
    // Loading again replaces the first picture.
    EXPECT_TRUE(LoadGifFromModule("GifMenu1", GraphicsLibrary, movie));
    // A missing library is reported by false here too, even though the movie already holds a
    // picture.
    EXPECT_FALSE(LoadGifFromModule("GifMenu1", "QivNone.dll", movie));
}

TEST_F(ResourcesTest, DrawGraphicsPictureFallsBackWithoutTheLibrary) {
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::white);
    TCanvas canvas(&target);
    // Both settings start at values that need the library, so the fallback can be seen: purple is
    // switched off and AuxDesign goes from 3 to 2.
    Core.PurpleDesign = true;
    Core.AuxDesign = 3;
    DrawGraphicsPicture("GFormOpt", canvas, 5, 5);
    EXPECT_FALSE(Core.PurpleDesign);
    EXPECT_EQ(Core.AuxDesign, 2);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Link);
    EXPECT_EQ(dialogs.shown[0].text, "Can`t find the file QivCGraph1.dll");
    // This point lies inside the area the picture would have covered, so white shows that nothing
    // was drawn.
    EXPECT_EQ(target.pixelColor(10, 10), QColor(Qt::white));

    WriteLibrary(GraphicsLibrary,
                 {{Key::Number(10), Key::Text("GFormOpt"), 0, V(Png(10, 10, Qt::red))}});
    // The failed call above switched the purple design off; it is set again to show that a
    // successful draw leaves it alone.
    Core.PurpleDesign = true;
    DrawGraphicsPicture("GFormOpt", canvas, 5, 5);
    EXPECT_TRUE(Core.PurpleDesign);
    // A 10 x 10 picture at (5, 5) covers 5 to 14 both ways, so 4 and 15 are the nearest points
    // that must stay white.
    EXPECT_EQ(target.pixelColor(4, 4), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(14, 14), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(15, 15), QColor(Qt::white));
}

TEST_F(ResourcesTest, PrepareMidiSongWritesThePrivateFileAndOpensThePlayer) {
    QTemporaryDir tmp;
    // The file name is appended to TempFolder as it is, so the folder has to end in a slash.
    Res.TempFolder = tmp.path() + '/';
    {
        // The block ends the first player's life before the second one opens the same file. The
        // folder outlives both, so the file is still there.
        MidiPlayer player(MidiPlayer::Output::Manual);
        PrepareMidiSong(player);
        EXPECT_EQ(Res.MidiFileName, "temp32_25.mid");
        EXPECT_EQ(player.FileName(), Res.TempFolder + "temp32_25.mid");
        EXPECT_EQ(player.Error(), MidiPlayer::NoError);
        PlayMidi(true, player);
        EXPECT_EQ(player.GetMode(), MidiPlayer::Mode::Playing);
        PlayMidi(false, player);
        EXPECT_EQ(player.GetMode(), MidiPlayer::Mode::Stopped);
    }
    // A file left by an earlier run: the player is opened all the same.
    MidiPlayer again(MidiPlayer::Output::Manual);
    PrepareMidiSong(again);
    EXPECT_EQ(again.Error(), MidiPlayer::NoError);
    PlayMidi(true, again);
    EXPECT_EQ(again.GetMode(), MidiPlayer::Mode::Playing);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ResourcesTest, PrepareMidiSongReportsAnUnwritableFolder) {
    QTemporaryDir tmp;
    // The subfolder is never created, so the music file cannot be written into it.
    Res.TempFolder = tmp.filePath("missing/");
    MidiPlayer player(MidiPlayer::Output::Manual);
    PrepareMidiSong(player);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Can`t create music file!");
    EXPECT_EQ(dialogs.shown[0].buttons, Dialogs::mbOK);
    // After the failure the player was never opened. Asking it to play must leave it at NotOpen
    // and not raise an error.
    PlayMidi(true, player);
    EXPECT_EQ(player.GetMode(), MidiPlayer::Mode::NotOpen);
}

TEST_F(ResourcesTest, InitTempFolderGivesAPrivateFolder) {
    InitTempFolder();
    ASSERT_FALSE(Res.TempFolder.isEmpty());
    // Other code joins file names to this path directly, so the slash at the end is part of the
    // contract.
    EXPECT_TRUE(Res.TempFolder.endsWith('/'));
    QFileInfo fi(Res.TempFolder);
    EXPECT_TRUE(fi.isDir());
    // Masks out the read and write bits of group and others, which must all be clear; the owner's
    // bits and the execute bits are not checked.
    EXPECT_EQ(fi.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

// The program's own cursors are the options' red set.
static bool IsRed(QRgb c) {
    // The limits leave room for shading: (200, 40, 40) passes, while a half-transparent edge pixel
    // does not, whatever its colour.
    return qAlpha(c) == 255 && qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80;
}

TEST_F(ResourcesTest, CursorsDecodeFromMemory) {
    // hot is the click point the cursor must report; inside is a pixel of its drawn shape, which
    // must be red.
    struct {
        const char* name;
        QPoint hot, inside;
    } cases[] = {{"CURHAND", {10, 1}, {18, 24}},
                 {"CURWAIT", {16, 16}, {16, 6}},
                 {"CUREDIT", {16, 16}, {15, 15}}};
    for (auto& c : cases) {
        const QCursor cur = LoadAnimatedCursor(c.name);
        EXPECT_EQ(cur.pixmap().size(), QSize(32, 32)) << c.name;
        EXPECT_EQ(cur.hotSpot(), c.hot) << c.name;
        EXPECT_TRUE(IsRed(cur.pixmap().toImage().pixel(c.inside))) << c.name;
    }
    const QCursor arrow = LoadCursorResource("CURARROW");
    EXPECT_EQ(arrow.hotSpot(), QPoint(1, 1));
    const QImage a = arrow.pixmap().toImage();
    EXPECT_EQ(qAlpha(a.pixel(31, 31)), 0) << "transparent corner";
    EXPECT_TRUE(IsRed(a.pixel(3, 8))) << "inside the arrow";

    QByteArray ani;
    ASSERT_TRUE(ResourceModules::Load(QString(), ResourceModules::Type::AniCursor, "CURWAIT", ani));
    int frames = 0;
    Cursors::DecodeAni(ani, &frames);
    EXPECT_EQ(frames, 8);
    // Cut-off files must throw and not give half a cursor: empty, one byte short of the 12-byte
    // RIFF header, the header alone, two cuts further in, and all but the last byte.
    for (int n : {0, 11, 12, 40, 100, int(ani.size()) - 1})
        EXPECT_THROW(Cursors::DecodeAni(ani.left(n)), Cursors::Error) << n;
    EXPECT_THROW(LoadAnimatedCursor("NoCursor"), ResourceModules::ResourceNotFound);
    // The animation is decoded from memory, so no file may be left beside the program.
    EXPECT_FALSE(QFile::exists(folder.Program() + "AnimCards.ani"));
}

TEST_F(ResourcesTest, SaveResourceToFileWritesTheProgramsResource) {
    const QString path = folder.Program() + "song.mid";
    SaveResourceToFile("MidiSong", "RCDATA", path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "MThd" opens every standard MIDI file, so the bytes were written from their very start.
    EXPECT_TRUE(f.readAll().startsWith("MThd"));
    EXPECT_THROW(SaveResourceToFile("MidiSong", "RCDATA", folder.Program() + "no/such/dir/x"),
                 ResourceError);
    // The type is part of the look-up: MidiSong exists as RCDATA, so asking for it as GIF finds
    // nothing.
    EXPECT_THROW(SaveResourceToFile("MidiSong", "GIF", path), ResourceModules::ResourceNotFound);
}

TEST_F(ResourcesTest, ClickRippleDoesNothingOffscreen) {
    if (ClickRipple::Supported()) GTEST_SKIP() << "a real display, where the ripple shows";
    // The strip is supplied so that a missing picture cannot be the reason why nothing shows.
    WriteLibrary(GraphicsLibrary,
                 {{Key::Number(10), Key::Text("GTouch"), 0, V(Png(3000, 100, Qt::cyan))}});
    // A window under the pointer, where a ripple would show and repaint.
    QWidget window;
    window.resize(300, 200);
    window.show();
    QCoreApplication::processEvents();
    QCursor::setPos(window.mapToGlobal(QPoint(150, 100)));
    // Installed on the application, the filter sees the events of all its widgets. It only counts
    // and returns false, so each event still reaches its receiver.
    struct Watch : QObject {
        int shown = 0, painted = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            shown += e->type() == QEvent::Show;
            painted += e->type() == QEvent::Paint;
            return false;
        }
    } watch;
    // Taken after processEvents, so the test window's own showing is over before counting starts.
    // The filter is removed again before the checks, which leaves just the events delivered during
    // PlayClickRipple.
    const qsizetype windows = QApplication::topLevelWidgets().size();
    qApp->installEventFilter(&watch);
    PlayClickRipple();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.shown, 0);
    EXPECT_EQ(watch.painted, 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

TEST(GraphicsLibrary, TheBuiltLibraryHoldsTheRippleStrip) {
    QFile f(QStringLiteral(ZORVAK_BINARY_DIR "/addons/QivCGraph1.dll"));
    if (!f.open(QIODevice::ReadOnly)) GTEST_SKIP() << "graphics library not built";
    const QByteArray b = f.readAll();
    const auto img = PeResources::Image::Parse(reinterpret_cast<const uint8_t*>(b.constData()),
                                               size_t(b.size()));
    const PeResources::Entry* e =
        img.Find(PeResources::Key::Number(10), PeResources::Key::Text("GTouch"));
    ASSERT_NE(e, nullptr);
    QImage strip;
    ASSERT_TRUE(strip.loadFromData(b.mid(qsizetype(e->Offset), qsizetype(e->Size)), "PNG"));
    EXPECT_EQ(strip.size(), QSize(3000, 100));
    // The alpha channel lets the ripple lie over a window without hiding it behind a solid square.
    EXPECT_TRUE(strip.hasAlphaChannel());
}
