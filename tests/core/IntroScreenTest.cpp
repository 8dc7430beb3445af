// The title screen: letter places and colours per frame, the runners' lap,
// the club-file check of the first call, and one rendered frame.
#include "core/IntroScreen.h"
#include "core/Canvas.h"
#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/Languages.h"
#include "support/TempFolder.h"

#include <QPainter>

#include <QDir>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Frame n (1-based) as the timer draws it: the colour of each letter, then
// the ring's step that ends the frame.
std::vector<IntroRing> RingsOfFrames(int frames) {
    IntroRing ring = IntroInitialRing();
    int32_t count = 0;
    std::vector<IntroRing> shown;
    for (int n = 1; n <= frames; ++n) {
        shown.push_back(ring);
        AdvanceIntroRing(ring, count);
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 10);
    }
    return shown;
}

std::string ClubBytes(int lines, char languageFlag) {
    ClubText text = NewClubText(languageFlag);
    std::string bytes;
    for (int n = 1; n <= lines; ++n)
        bytes += (n <= ClubLineCount ? text[n] : text[1]) + "\r\n";
    return bytes;
}

class IntroScreen : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Core = CoreState{};
        Club = ClubState{};
        Intro = IntroState{};
    }
    TempProgramFolder folder_;
};

} // namespace

TEST(IntroLetters, StartAndKerningFollowTheTitle) {
    struct Case {
        const char* title;
        std::vector<int> x;
    };
    const std::vector<Case> cases = {
        {"ZORVAK", {303, 329, 355, 381, 407, 433}},
        {"ЗОРЬВАК", {290, 316, 342, 368, 394, 420, 446}},
        {"佐瓦克", {342, 368, 394}},
        {"WIN", {343, 380, 391}},
        {"A", {368}},
        // Q widens what follows; a hyphen narrows it like an I.
        {"QA", {351, 383}},
        {"A-B", {348, 377, 390}},
        // Cyrillic wide letters count as wide.
        {"ЖЮ", {345, 379}},
        {"", {}},
        // Longer than ten: the start is 0 (then kerned) and only ten letters
        // are drawn.
        {"ABCDEFGHIJK", {6, 32, 58, 84, 110, 136, 162, 188, 217, 228}},
    };
    for (const Case& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        EXPECT_EQ(IntroLetterPositions(title), c.x) << c.title;
        EXPECT_EQ(IntroTitleLetters(title).size(), size_t(title.toUcs4().size())) << c.title;
    }
    EXPECT_EQ(IntroLetterPositions(TitleTextUpper(0)).front(), 303);
    EXPECT_EQ(IntroLetterPositions(TitleTextUpper(1)).front(), 290);
    EXPECT_EQ(IntroLetterPositions(TitleTextUpper(5)).front(), 342);
}

TEST(IntroLetters, ColoursPassOneLetterToTheRightEveryTenFrames) {
    const std::vector<IntroRing> frames = RingsOfFrames(50);
    auto colour = [&](int frame, int letter) {
        return IntroLetterColour(frames[size_t(frame - 1)], letter);
    };
    // The first ring: letter 1 purple, 2 aqua, 6 green, 10 lime.
    EXPECT_EQ(colour(1, 1), clPurple);
    EXPECT_EQ(colour(1, 2), clAqua);
    EXPECT_EQ(colour(1, 6), clGreen);
    EXPECT_EQ(colour(1, 10), clLime);
    for (int f = 1; f <= 11; ++f)
        EXPECT_EQ(frames[size_t(f - 1)], frames[0]) << "frame " << f;
    // From frame 12 each letter takes the colour the letter before it had,
    // letter 1 that of letter 10; the next step shows on frame 22.
    EXPECT_EQ(colour(12, 1), clLime);
    EXPECT_EQ(colour(12, 2), clPurple);
    for (int f : {12, 22, 32}) {
        for (int k = 2; k <= 10; ++k)
            EXPECT_EQ(colour(f, k), colour(f - 1, k - 1)) << "frame " << f << " letter " << k;
        EXPECT_EQ(colour(f, 1), colour(f - 1, 10));
        EXPECT_EQ(frames[size_t(f - 1)], frames[size_t(f + 8)]) << "frames " << f << ".." << f + 9;
    }
    EXPECT_NE(frames[20], frames[21]);
}

TEST(IntroRunners, RunClockwiseRoundTheTrackInOneLap) {
    QPoint p(549, 68);
    StepIntroRunner(1, p);
    EXPECT_EQ(p, QPoint(550, 69));

    const IntroRunners starts = IntroRunnerStarts();
    const QPoint firstStep[4] = {QPoint(156, 68), QPoint(550, 69), QPoint(155, 361),
                                 QPoint(549, 362)};
    for (int r = 1; r <= 4; ++r) {
        QPoint at = starts[r];
        StepIntroRunner(r, at);
        EXPECT_EQ(at, firstStep[r - 1]) << "runner " << r;
        int frames = 1;
        std::set<std::pair<int, int>> seen;
        while (at != starts[r] && frames < 5000) {
            // Always on the track, always one step at a time.
            EXPECT_TRUE(at.x() == 155 || at.x() == 550 || at.y() == 68 || at.y() == 362);
            EXPECT_TRUE(at.x() >= 155 && at.x() <= 550 && at.y() >= 68 && at.y() <= 362);
            EXPECT_TRUE(seen.insert({at.x(), at.y()}).second) << "runner " << r;
            const QPoint before = at;
            StepIntroRunner(r, at);
            EXPECT_LE(std::abs(at.x() - before.x()), 1);
            EXPECT_LE(std::abs(at.y() - before.y()), 1);
            ++frames;
        }
        EXPECT_TRUE(frames == 1375 || frames == 1376) << "runner " << r << ": " << frames;
    }
}

TEST_F(IntroScreen, ClubFileCheckSetsMalformedAndRussianOnlyWithoutASavedLanguage) {
    struct Case {
        const char* what;
        int lines; // 0: no file
        char flag;
        bool settingsGaveLanguage;
        bool malformed;
        uint8_t language;
    };
    const Case cases[] = {
        {"well formed, flagged Russian, first start", 17, '1', false, false, 1},
        {"well formed, flagged Russian, saved language", 17, '1', true, false, 3},
        {"well formed, not flagged", 17, '0', false, false, 3},
        {"16 lines flagged Russian", 16, '1', false, true, 3},
        {"40 lines", 40, '1', false, true, 3},
        {"no file", 0, '1', false, true, 3}, // Malformed left as it was (true)
    };
    for (const Case& c : cases) {
        Core = CoreState{};
        Club = ClubState{};
        Core.LanguageIndex = 3;
        Core.SettingsGaveLanguage = c.settingsGaveLanguage;
        QFile::remove(folder_.Program() + ClubFileLocalName);
        if (c.lines > 0)
            folder_.Write(ClubFileLocalName, ClubBytes(c.lines, c.flag));
        else
            Club.ClubFileMalformed = true;
        QImage window(760, 500, QImage::Format_RGB32);
        PrepareIntroScreen(window);
        EXPECT_EQ(Club.ClubFileMalformed, c.malformed) << c.what;
        EXPECT_EQ(Core.LanguageIndex, c.language) << c.what;
        EXPECT_FALSE(Intro.IntroBitmap.isNull()) << c.what;
    }
}

TEST_F(IntroScreen, FramesDrawTitleRunnersAndLogosAndCopyToTheWindow) {
    QImage window(760, 500, QImage::Format_RGB32);
    window.fill(Qt::white);
    const QImage untouched = window;
    PrepareIntroScreen(window);
    EXPECT_EQ(window, untouched); // the first call shows nothing
    ASSERT_EQ(Intro.IntroBitmap.size(), window.size());
    ASSERT_FALSE(Intro.RunnerPictures[0].isNull());
    EXPECT_EQ(Intro.RunnerPictures[0].size(), QSize(60, 70));

    DrawIntroFrame(window);
    EXPECT_EQ(window, Intro.IntroBitmap);
    auto at = [&](int x, int y) { return FromQRgb(window.pixel(x, y)); };
    // Black outside the frames, silver between them.
    EXPECT_EQ(at(5, 5), clBlack);
    EXPECT_EQ(at(700, 480), clBlack);
    EXPECT_EQ(at(140, 300), clSilver);
    EXPECT_EQ(at(300, 160), clSilver);
    // Runner 1 stands at its start, drawn opaque: silver where it is
    // transparent (its clear edge), a green box inside.
    EXPECT_EQ(at(155, 68), clSilver);
    const QRgb box = window.pixel(155 + 12, 68 + 55);
    EXPECT_GT(qGreen(box), qRed(box) + 40);
    // The logos are there.
    EXPECT_NE(at(250 + 32, 270 + 32), clSilver);
    EXPECT_NE(at(445 + 32, 270 + 32), clSilver);
    // The first letter is purple, the sixth green, each inside its cell.
    auto countColour = [&](int x, TColor c) {
        int n = 0;
        for (int y = 175; y < 235; ++y)
            for (int dx = 0; dx < 30; ++dx)
                n += at(x + dx, y) == c;
        return n;
    };
    EXPECT_GT(countColour(303, clPurple), 40);
    EXPECT_GT(countColour(433, clGreen), 40);
    EXPECT_EQ(countColour(303, clGreen), 0);
    EXPECT_EQ(Intro.IntroFrameCount, 1);
    EXPECT_EQ(Intro.IntroRunnerPositions[1], QPoint(156, 68));

    for (int i = 0; i < 29; ++i)
        DrawIntroFrame(window);
    // After 30 frames runner 1 stands 30 pixels on; the trail of its right
    // edge is not erased, and the colours have moved on twice.
    EXPECT_EQ(Intro.IntroRunnerPositions[1], QPoint(185, 68));
    EXPECT_EQ(Intro.IntroLetterColours[1], IntroInitialRing()[3]);
    if (qEnvironmentVariableIsSet("ZORVAK_SNAPSHOTS"))
        window.save(qEnvironmentVariable("ZORVAK_SNAPSHOTS") + "/intro30.png");

    ReleaseIntroScreen();
    EXPECT_TRUE(Intro.IntroBitmap.isNull());
    const QImage before = window;
    DrawIntroFrame(window); // nothing once left
    EXPECT_EQ(window, before);
}

TEST_F(IntroScreen, LaterFramesCopyOnlyWhatTheyDrew) {
    QImage window(760, 500, QImage::Format_RGB32);
    window.fill(Qt::white);
    PrepareIntroScreen(window);
    EXPECT_EQ(DrawIntroFrame(window), QRegion(window.rect())); // the first shows all
    EXPECT_EQ(window, Intro.IntroBitmap);
    auto area = [](const QRegion& r) {
        qint64 a = 0;
        for (const QRect& q : r)
            a += qint64(q.width()) * q.height();
        return a;
    };
    for (int frame = 2; frame <= 40; ++frame) {
        const QRegion changed = DrawIntroFrame(window);
        // The window holds the whole picture, as a copy of it all would
        // leave it, from a copy of a small part.
        ASSERT_EQ(window, Intro.IntroBitmap) << frame;
        EXPECT_LT(area(changed), area(QRegion(window.rect())) / 5) << frame;
    }
    // A window picture drawn on since the last frame gets all of it again.
    window.fill(Qt::white);
    EXPECT_EQ(DrawIntroFrame(window), QRegion(window.rect()));
    EXPECT_EQ(window, Intro.IntroBitmap);
}

// The frames the timer draws hold the very pixels of the frames drawn step
// by step as written: each letter put out on its own in its font, each
// runner made opaque on silver as it is drawn. English and a CJK title.
TEST_F(IntroScreen, FramesKeepThePixelsOfTheStepByStepDrawing) {
    for (const int language : {0, 5}) {
        Reset();
        Core.LanguageIndex = uint8_t(language);
        QImage window(760, 500, QImage::Format_RGB32);
        PrepareIntroScreen(window);
        QImage expected = Intro.IntroBitmap.copy();
        const QString title = TitleTextUpper(language);
        for (int frame = 1; frame <= 25; ++frame) {
            const IntroRing ring = Intro.IntroLetterColours;
            const IntroRunners runners = Intro.IntroRunnerPositions;
            DrawIntroFrame(window);
            TCanvas canvas(&expected);
            canvas.Brush.Style = TBrushStyle::bsClear;
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(44);
            f.setBold(true);
            AddCjkFallback(f, language);
            canvas.Font.SetQ(f);
            const std::vector<QString> letters = IntroTitleLetters(title);
            const std::vector<int> x = IntroLetterPositions(title);
            for (size_t i = 0; i < x.size(); ++i) {
                canvas.Font.Color = IntroLetterColour(ring, int(i) + 1);
                canvas.TextOut(x[i], IntroLetterTop, letters[i]);
            }
            for (int r = 1; r <= IntroRunnerCount; ++r) {
                const QImage& picture = Intro.RunnerPictures[size_t(r - 1)];
                QImage opaque(picture.size(), QImage::Format_RGB32);
                opaque.fill(ToQColor(clSilver));
                QPainter(&opaque).drawImage(0, 0, picture);
                canvas.Draw(runners[r].x(), runners[r].y(), opaque);
            }
            ASSERT_EQ(Intro.IntroBitmap, expected) << "language " << language << " frame " << frame;
        }
        ReleaseIntroScreen();
    }
}
