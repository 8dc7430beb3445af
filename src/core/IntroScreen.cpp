#include "core/IntroScreen.h"

#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/Languages.h"
#include "core/Resources.h"
#include "platform/Folders.h"
#include "platform/ProgramState.h"
#include "words/Words.generated.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QLoggingCategory>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <array>

Q_LOGGING_CATEGORY(lcIntro, "zorvak.core.intro")

IntroState Intro;
namespace {
const TStateReset IntroReset([] { Intro = IntroState{}; });
}

namespace {

// The track of the runners: the corners of the rectangle they run round.
constexpr int TrackLeft = 155, TrackTop = 68, TrackRight = 550, TrackBottom = 362;

// One test of a runner's step: when the coordinate `onX ? x : y` equals
// `at`, the other coordinate (y for a test on x, x for a test on y) moves by
// `step`.
struct RunnerTest {
    bool onX;
    int at;
    int step;
};
// The four tests of each runner, applied in this order, each seeing the
// changes of those before it. All four runners go clockwise.
constexpr RunnerTest RunnerTests[IntroRunnerCount][4] = {
    {{false, TrackTop, +1},
     {false, TrackBottom, -1},
     {true, TrackLeft, -1},
     {true, TrackRight, +1}},
    {{true, TrackRight, +1},
     {false, TrackBottom, -1},
     {false, TrackTop, +1},
     {true, TrackLeft, -1}},
    {{true, TrackLeft, -1},
     {false, TrackBottom, -1},
     {false, TrackTop, +1},
     {true, TrackRight, +1}},
    {{false, TrackBottom, -1},
     {true, TrackLeft, -1},
     {false, TrackTop, +1},
     {true, TrackRight, +1}},
};

bool IsWideLetter(char32_t c) {
    return c == U'W' || c == U'M' || c == U'\u041C' || c == U'\u0416' || c == U'\u042E';
}

QString ClubFilePath() {
    return Folders::ProgramFolder() + QString::fromLatin1(ClubFileLocalName);
}

void SetFont(TCanvas& canvas, const char* family, int height, bool bold, TColor colour) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(height);
    f.setBold(bold);
    // The Chinese, Japanese and Korean texts take their own glyph forms.
    AddCjkFallback(f, Core.LanguageIndex);
    canvas.Font.SetQ(f);
    canvas.Font.Color = colour;
}

// A picture of the image list as it draws it with a background colour:
// opaque, that colour where the picture is transparent.
QImage OnColour(const QImage& picture, TColor colour) {
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(ToQColor(colour));
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

} // namespace

IntroRing IntroInitialRing() {
    return {0x000080, 0xFF0000, 0x00FFFF, 0x008000, 0x0000FF,
            0x800000, 0x4080FF, 0xFFFF00, 0x800080, 0x00FF00};
}

IntroRunners IntroRunnerStarts() {
    return {QPoint(TrackLeft, TrackTop), QPoint(TrackRight, TrackTop),
            QPoint(TrackLeft, TrackBottom), QPoint(TrackRight, TrackBottom)};
}

ReleaseDates ReleaseDateTexts() {
    ReleaseDates dates;
    for (int i = 0; i < 10; ++i)
        dates[size_t(i)] = W::ReleaseDate.In(i);
    return dates;
}

// ---- Pure steps ----

std::vector<QString> IntroTitleLetters(const QString& title) {
    std::vector<QString> letters;
    for (char32_t c : title.toUcs4())
        letters.push_back(QString::fromUcs4(&c, 1));
    return letters;
}

std::vector<int> IntroLetterPositions(const QString& title) {
    const QList<uint> chars = title.toUcs4();
    const int length = int(chars.size());
    int start = length >= 1 && length <= IntroMaxLetters ? 381 - 13 * length : 0;
    std::array<int, IntroMaxLetters + 1> offset{}; // 1-based
    auto later = [&](int p, int by) {
        for (int q = p + 1; q <= IntroMaxLetters; ++q)
            offset[size_t(q)] += by;
    };
    const int drawn = std::min(length, IntroMaxLetters);
    for (int p = 1; p <= drawn; ++p) {
        const char32_t c = chars[p - 1];
        if (IsWideLetter(c)) {
            later(p, 8);
            start -= 5;
        } else if (c == U'Q') {
            later(p, 6);
            start -= 4;
        } else if (c == U'I' || c == U'\u00CD') {
            later(p, -12);
            start += 6;
            offset[size_t(p)] += 3;
        } else if (c == U'-') {
            later(p, -10);
            start += 6;
            offset[size_t(p)] += 3;
        }
    }
    std::vector<int> x;
    for (int k = 1; k <= drawn; ++k)
        x.push_back(start + 26 * (k - 1) + offset[size_t(k)]);
    return x;
}

int IntroLetterSlot(int letter) {
    return letter >= 1 && letter <= 9 ? 10 - letter : 10;
}

TColor IntroLetterColour(const IntroRing& ring, int letter) {
    return ring[IntroLetterSlot(letter)];
}

void AdvanceIntroRing(IntroRing& ring, int32_t& frameCount) {
    if (frameCount == 10) {
        const TColor first = ring[1];
        for (int i = 1; i < IntroRingSize; ++i)
            ring[i] = ring[i + 1];
        ring[IntroRingSize] = first;
        frameCount = 0;
    }
    ++frameCount;
}

void StepIntroRunner(int runner, QPoint& position) {
    if (runner < 1 || runner > IntroRunnerCount) return;
    for (const RunnerTest& t : RunnerTests[runner - 1]) {
        if (t.onX && position.x() == t.at)
            position.ry() += t.step;
        else if (!t.onX && position.y() == t.at)
            position.rx() += t.step;
    }
}

// ---- Drawing ----

namespace {

void PrepareIntro(const ReleaseDates& releaseDates, const QString& version, const QImage& window) {
    // The club file's shape, and the Russian flag of an installation that
    // never chose its language: a language the player saved wins.
    const ClubLineCheck check = CheckClubFileLines(ClubFilePath());
    if (check.Exists) {
        Club.ClubFileMalformed = check.Malformed;
        if (check.RussianFlag && !Core.SettingsGaveLanguage) Core.LanguageIndex = 1;
    }

    Intro.IntroBitmap =
        QImage(std::max(1, window.width()), std::max(1, window.height()), QImage::Format_RGB32);
    Intro.IntroBitmap.fill(Qt::black);
    TCanvas canvas(&Intro.IntroBitmap);
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(0, 0, 760, 500);
    DrawBevelFrame(130, 50, 630, 450, canvas);
    DrawBevelFrame(230, 150, 530, 350, canvas);

    canvas.Brush.Style = TBrushStyle::bsClear;
    SetFont(canvas, "Comic Sans MS", 24, false, clRed);
    const int lang = CurrentLanguage();
    DrawTextCentered(releaseDates[size_t(lang)], 230, 530, 240, canvas);
    canvas.Font.Color = 0x646400;
    DrawTextCentered(version, 230, 530, 315, canvas);

    QImage logo;
    try {
        if (LoadPngFromModule(QString::fromLatin1(IntroLogoName), QString(), logo)) {
            canvas.Draw(250, 270, logo);
            canvas.Draw(445, 270, logo);
        }
    } catch (const std::exception& e) {
        // The title screen always draws, with or without its logo.
        qCWarning(lcIntro) << "no logo:" << e.what();
    }

    Intro.IntroRunnerPositions = IntroRunnerStarts();
    Intro.IntroLetterColours = IntroInitialRing();
    Intro.IntroFrameCount = 0;
    Intro.WindowShownKey = 0;
}

// What the title's letters need on every frame, worked out once for a title
// and language: the font, the letters shaped into glyphs at their places,
// and the band their ink may cover. Shaping a letter costs far more than
// drawing its glyphs, and a frame only changes their colours.
struct TitleLetters {
    QString Title;
    int Language = -1;
    QFont Font;
    int Ascent = 0;
    std::vector<QString> Letters;
    std::vector<int> X;
    // Each letter's glyphs (one run a font it needs) and where they go: the
    // layout's top left, so that the baseline lies where drawText puts it.
    std::vector<QList<QGlyphRun>> Glyphs;
    std::vector<QPointF> GlyphsAt;
    QRect Band;
};
TitleLetters CachedLetters;

const TitleLetters& LettersOf(const QString& title) {
    TitleLetters& t = CachedLetters;
    if (t.Language == Core.LanguageIndex && t.Title == title) return t;
    t = TitleLetters{};
    t.Title = title;
    t.Language = Core.LanguageIndex;
    t.Font = QFont(QStringLiteral("Arial"));
    t.Font.setPixelSize(44);
    t.Font.setBold(true);
    AddCjkFallback(t.Font, Core.LanguageIndex);
    const QFontMetrics fm(t.Font);
    t.Ascent = fm.ascent();
    t.Letters = IntroTitleLetters(title);
    t.X = IntroLetterPositions(title);
    for (size_t i = 0; i < t.X.size(); ++i) {
        // The ink may stand out of the letter's cell (and its smoothed edge a
        // pixel further).
        const QRect cell(t.X[i], IntroLetterTop, fm.horizontalAdvance(t.Letters[i]), fm.height());
        const QRect ink =
            fm.boundingRect(t.Letters[i]).translated(t.X[i], IntroLetterTop + t.Ascent);
        t.Band |= cell.united(ink).adjusted(-2, -2, 2, 2);
        QTextLayout layout(t.Letters[i], t.Font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        t.Glyphs.push_back(layout.glyphRuns());
        t.GlyphsAt.emplace_back(t.X[i],
                                IntroLetterTop + t.Ascent - (line.isValid() ? line.ascent() : 0));
    }
    return t;
}

// The runner pictures as the image list draws them, made once.
struct OpaqueRunner {
    qint64 Key = 0;
    QImage Picture;
};
std::array<OpaqueRunner, IntroRunnerCount> CachedRunners;

const QImage& OpaqueRunnerPicture(int index, const QImage& picture) {
    OpaqueRunner& r = CachedRunners[size_t(index)];
    if (r.Key != picture.cacheKey() || r.Picture.isNull()) {
        r.Key = picture.cacheKey();
        r.Picture = OnColour(picture, clSilver);
    }
    return r.Picture;
}

void DrawFrame(const QString& title, QImage& window, const IntroImageList& imageList,
               QRegion* changed) {
    // What this frame draws on the picture; only that goes to the window,
    // in few rectangles (each costs more than the pixels between letters).
    QRegion drawn;

    const TitleLetters& letters = LettersOf(title);
    {
        QPainter p(&Intro.IntroBitmap);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(letters.Font);
        for (size_t i = 0; i < letters.X.size(); ++i) {
            p.setPen(ToQColor(IntroLetterColour(Intro.IntroLetterColours, int(i) + 1)));
            for (const QGlyphRun& run : letters.Glyphs[i])
                p.drawGlyphRun(letters.GlyphsAt[i], run);
        }
        // Never cleared between frames: the runners leave a trail.
        for (int r = 1; r <= IntroRunnerCount; ++r) {
            const QImage& picture = imageList[size_t(r - 1)];
            if (picture.isNull()) continue;
            const QPoint at = Intro.IntroRunnerPositions[r];
            p.drawImage(at, OpaqueRunnerPicture(r - 1, picture));
            drawn += QRect(at, picture.size());
        }
    }
    drawn += letters.Band;
    AdvanceIntroRing(Intro.IntroLetterColours, Intro.IntroFrameCount);

    // Block copies, so the window never shows half a frame. The window gets
    // the whole picture when it does not hold the last frame (the first
    // frame, or a window picture replaced or drawn on since).
    const QRect all = window.rect();
    if (window.size() != Intro.IntroBitmap.size() || window.cacheKey() != Intro.WindowShownKey)
        drawn = all;
    drawn &= all;
    {
        QPainter target(&window);
        target.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : drawn)
            target.drawImage(r.topLeft(), Intro.IntroBitmap, r);
    }
    Intro.WindowShownKey = window.cacheKey();
    if (changed) *changed = drawn;

    for (int r = 1; r <= IntroRunnerCount; ++r)
        StepIntroRunner(r, Intro.IntroRunnerPositions[r]);
}

} // namespace

void DrawIntroScreen(uint8_t mode, const QString& title, const ReleaseDates& releaseDates,
                     const QString& version, QImage& window, const IntroImageList& imageList,
                     QRegion* changed) {
    if (changed) *changed = QRegion();
    if (mode == 0)
        PrepareIntro(releaseDates, version, window);
    else if (mode == 1 && !Intro.IntroBitmap.isNull())
        DrawFrame(title, window, imageList, changed);
}

IntroImageList LoadIntroImageList() {
    IntroImageList list;
    for (int i = 0; i < IntroRunnerCount; ++i) {
        const QString name = QString::fromLatin1(IntroRunnerPictureStem) + QString::number(i);
        try {
            LoadPngFromModule(name, QString(), list[size_t(i)]);
        } catch (const std::exception& e) {
            qCWarning(lcIntro) << "no runner picture" << name << e.what();
        }
    }
    return list;
}

void PrepareIntroScreen(QImage& window) {
    Intro.RunnerPictures = LoadIntroImageList();
    DrawIntroScreen(0, TitleTextUpper(Core.LanguageIndex), ReleaseDateTexts(),
                    QString::fromLatin1(IntroVersionText), window, Intro.RunnerPictures);
}

QRegion DrawIntroFrame(QImage& window) {
    // A frame draws neither the date nor the version.
    static const ReleaseDates unused;
    static const QString version = QString::fromLatin1(IntroVersionText);
    QRegion changed;
    DrawIntroScreen(1, TitleTextUpper(Core.LanguageIndex), unused, version, window,
                    Intro.RunnerPictures, &changed);
    return changed;
}

void ReleaseIntroScreen() {
    Intro.IntroBitmap = QImage();
    Intro.RunnerPictures = IntroImageList{};
    CachedLetters = TitleLetters{};
    CachedRunners = {};
}
