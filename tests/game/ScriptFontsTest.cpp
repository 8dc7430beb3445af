// Texts of every script drawn as large and as heavy as their neighbours: a
// Cyrillic row of the world top ten beside Latin ones, the round label and
// the menu's club heading in Russian and Czech beside English. Heights are
// measured on drawn pixels; each text comes whole from one face that has
// every one of its letters.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QTextLayout>
#include <map>
#include <set>

#include "PeWriter.h"
#include "WindowTestState.h"
#include "core/Canvas.h"
#include "core/ClubFiles.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/SecondaryWindow.h"
#include "core/SkinButton.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivTables.h"
#include "fakes/FakeTourTopTen.h"
#include "game/Scoreboard.h"
#include "game/TableLayout.h"
#include "online/ServerTables.h"
#include "online/TopTenViewer.h"
#include "online/TourTopTenWindow.h"
#include "options/Appliers.h"
#include "options/Captions.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/DrawnText.h"
#include "support/FakeDialogs.h"
#include "support/ImageBytes.h"
#include "support/TempFolder.h"
#include "support/TestLibrary.h"

namespace {

// With ZORVAK_SHOTS set, pictures are kept there to be looked at.
void Keep(const QImage& picture, const QString& name) {
    const QString dir = qEnvironmentVariable("ZORVAK_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

// The ink of a text: the rows it covers and how heavy its strokes are (inked
// pixels over the box of its ink).
struct Ink {
    int Top = -1, Bottom = -1;
    double Weight = 0;
    int Rows() const { return Top < 0 ? 0 : Bottom - Top + 1; }
};

// The ink inside `area` of pixels that `isInk` takes for the text's colour.
template <typename IsInk> Ink InkIn(const QImage& picture, const QRect& area, IsInk isInk) {
    Ink ink;
    int left = -1, right = -1, pixels = 0;
    const QRect r = area.intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!isInk(picture.pixel(x, y))) continue;
            ++pixels;
            if (ink.Top < 0) ink.Top = y;
            ink.Bottom = y;
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x);
        }
    if (pixels) ink.Weight = double(pixels) / double((right - left + 1) * ink.Rows());
    return ink;
}

// A text drawn alone in a font, black on white.
Ink InkOf(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    QImage img(fm.horizontalAdvance(text) + 2 * fm.height() + 4, 3 * fm.height(),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(fm.height(), fm.height() + fm.ascent()), text);
    p.end();
    return InkIn(img, img.rect(), [](QRgb c) { return qGray(c) < 128; });
}

// Every letter of the text has a glyph in the font's first family.
bool FirstFaceHasEveryLetter(const QFont& font, const QString& text) {
    QFont single(font);
    single.setFamilies({font.families().value(0, font.family())});
    const QRawFont raw = QRawFont::fromFont(single);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    return raw.isValid() && !glyphs.isEmpty() &&
           std::none_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return g == 0; });
}

// ---- The world top ten ----

class TopTenScripts : public testing::Test {
protected:
    TempProgramFolder folder;
    FakeDialogs dialogs;
    FakeHttpServer server;
    FakeQivTables tables{server};
    FakeTourTopTen tour{server};

    void SetUp() override {
        ResetWindowTestState();
        Core.SaluteButtons = 0;
        Core.SoundOn = false;
        Core.TopTenServer = tables.TablesUrl();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        // The purple look on a plain background, where the yellow rows can
        // be told from it pixel by pixel.
        TestLibrary lib;
        QImage bg(830, 645, QImage::Format_RGB32);
        bg.fill(QColor(20, 40, 200));
        lib.Add("JPEG", 0, "GFormTopTen", Encode(bg, "JPEG"));
        QImage clear(100, 40, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        for (const char* code : {"Eng", "Rus", "Deu", "Cze"})
            lib.Add("", PeWriter::RtRcdata, (std::string("GFormTopTen") + code).c_str(),
                    Encode(clear, "PNG"));
        QImage strip(20 * 48, 48, QImage::Format_ARGB32);
        strip.fill(QColor(250, 120, 0));
        lib.Add("", PeWriter::RtRcdata, "GIcon48WT", Encode(strip, "PNG"));
        folder.Write(GraphicsLibrary, lib.Image());
        ResourceModules::ClearCache();
        // Latin rows around a Cyrillic one ("Иван", "Киев").
        tables.AddRow(TableDesktop, {900, "Anna", "1-001", "Rome", "W"});
        tables.AddRow(TableDesktop, {800, "\xC8\xE2\xE0\xED", "6-004", "\xCA\xE8\xE5\xE2", "M"});
        tables.AddRow(TableDesktop, {700, "Marco", "1-010", "Verona", "M"});
        // The tournament's: a nick of twelve wide Cyrillic letters, drawn
        // smaller to fit its column, and a Cyrillic city ("Москва").
        Servers.TournamentServerScrambled = ScrambleText(tour.Url(), Servers.ScrambleKeyTournament);
        tour.SetRows('s', {{"Anna", "Rome", "1-001", "W", 90},
                           {std::string(1, '\xC6') + std::string(11, '\xE6'),
                            "\xCC\xEE\xF1\xEA\xE2\xE0", "6-004", "M", 80},
                           {"Marco", "Verona", "1-010", "M", 70}});
    }
    void TearDown() override {
        SoundPlayer::SetHook({});
        Servers = ServerConfig{};
        Core = CoreState{};
        ResourceModules::ClearCache();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(TopTenScripts, ACyrillicRowIsOneFaceAsHighAsTheLatinRows) {
    // Purple: yellow rows on the plain background, 31 pixels apart, the nick
    // from x 105, the city from 255. Grey: red rows on the scroll, 20 apart,
    // the nick from x 160, the city from 310.
    const auto yellow = [](QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 110; };
    const auto red = [](QRgb c) { return qRed(c) > 170 && qGreen(c) < 90 && qBlue(c) < 90; };
    for (const bool purple : {true, false}) {
        for (int language : {0, 1, 7}) {
            SCOPED_TRACE(testing::Message()
                         << (purple ? "purple" : "grey 2") << " language " << language);
            Core.LanguageIndex = uint8_t(language);
            Core.PurpleDesign = purple;
            Core.AuxDesign = 2;
            Online.TopTenTable = 3;
            Online.TopTenPeriod = 1;
            QPointer<TFormServerRead> w = new TFormServerRead;
            w->show();
            ASSERT_EQ(w->Look(), purple ? TWindowLook::Purple : TWindowLook::Grey2);
            ASSERT_TRUE(w->TableReadOk);
            const QImage& pic = (purple ? w->Image1 : w->Image2)->Picture();
            const QFont rowFont = SerifFont(20, true);
            Keep(pic, QStringLiteral("topten-%1-%2")
                          .arg(purple ? QStringLiteral("purple") : QStringLiteral("grey2"),
                               LanguageCode(language)));
            const int pitch = purple ? 31 : 20;
            auto cell = [&](int n, int x1, int x2) {
                const int y = purple ? 16 + 31 * n : 50 + 20 * n;
                return purple ? InkIn(pic, QRect(x1, y - 4, x2 - x1, pitch), yellow)
                              : InkIn(pic, QRect(x1, y - 2, x2 - x1, pitch), red);
            };
            const int nick = purple ? 105 : 160, city = purple ? 255 : 310;
            const Ink anna = cell(1, nick, city - 5), ivan = cell(2, nick, city - 5);
            const Ink rome = cell(1, city, city + 150), kiev = cell(2, city, city + 150);
            ASSERT_GT(anna.Rows(), 5);
            ASSERT_GT(ivan.Rows(), 5);
            // Capitals and small letters only: the capitals' height, on the
            // line of the row above.
            EXPECT_NEAR(ivan.Rows(), anna.Rows(), 1);
            EXPECT_NEAR(kiev.Rows(), rome.Rows(), 1);
            EXPECT_NEAR(ivan.Bottom - anna.Bottom, pitch, 1);
            EXPECT_NEAR(kiev.Bottom - rome.Bottom, pitch, 1);
            // The Cyrillic texts come whole from a face that has their letters.
            for (const QString& text : {QStringLiteral("Иван"), QStringLiteral("Киев")}) {
                const QFont drawn = TextFont(rowFont, text);
                EXPECT_TRUE(FirstFaceHasEveryLetter(drawn, text)) << drawn.family().toStdString();
                EXPECT_EQ(FacesDrawing(drawn, text).join(", "), drawn.family());
                // In the weight whose strokes come out as heavy as the Latin
                // rows' (bold in a face whose bold is as heavy, else the
                // weight nearest).
                const double latin = StrokeWidth(rowFont);
                EXPECT_NEAR(StrokeWidth(drawn), latin, latin / 8)
                    << drawn.family().toStdString() << " " << drawn.weight();
            }
            w->close();
            delete w;
        }
    }
}

// Whether the letters of a text come bold, one entry for each weight among
// the glyph runs of its layout in the font the canvas draws it in.
std::set<bool> BoldRuns(const QFont& font, const QString& text) {
    QTextLayout layout(text, TextFont(font, text));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::set<bool> bold;
    for (const QGlyphRun& run : layout.glyphRuns())
        bold.insert(run.rawFont().weight() >= QFont::DemiBold);
    return bold;
}

// Every text of a row with Cyrillic letters, drawn in a stand-in face, comes
// as heavy as the row's Latin texts (bold) and stands on the row's
// baseline, whatever size its column fits it to: the world top ten in both
// looks, the tournament's in grey, in languages of Latin and CJK faces.
TEST_F(TopTenScripts, EveryTextOfARowTakesItsWeightAndBaseline) {
    struct Case {
        const char* Name;
        bool Purple, Tournament;
    };
    const Case cases[] = {
        {"world top ten, purple", true, false},
        {"world top ten, grey 2", false, false},
        {"tournament top ten, grey 2", false, true},
    };
    const auto yellow = [](QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 110; };
    const auto red = [](QRgb c) { return qRed(c) > 170 && qGreen(c) < 90 && qBlue(c) < 90; };
    RecordPaintedTexts(true);
    for (const Case& c : cases) {
        for (int language : {0, 2, 8, 7}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", language " << language);
            Core.LanguageIndex = uint8_t(language);
            Core.PurpleDesign = c.Purple;
            Core.AuxDesign = 2;
            Online.TopTenTable = 3;
            Online.TopTenPeriod = 1;
            Online.TourTopTenKind = 0;
            QPointer<TSecondaryWindow> w;
            const QImage* pic = nullptr;
            if (c.Tournament) {
                auto* t = new TFormTourTop10;
                w = t;
                t->show();
                ASSERT_TRUE(t->ListReadOk);
                pic = &t->Image2->Picture();
            } else {
                auto* t = new TFormServerRead;
                w = t;
                t->show();
                ASSERT_TRUE(t->TableReadOk);
                pic = &(c.Purple ? t->Image1 : t->Image2)->Picture();
            }
            Keep(*pic, QStringLiteral("row-weight-%1-%2")
                           .arg(QString::fromLatin1(c.Name)
                                    .replace(QLatin1String(", "), "-")
                                    .replace(QLatin1Char(' '), QLatin1Char('-')),
                                QString::number(language)));
            const int pitch = c.Purple ? 31 : 20;
            // Each row's texts: their weights and the lowest row of their
            // ink (none of these letters goes below the baseline).
            std::map<int, std::vector<std::pair<QString, int>>> rows;
            std::set<bool> latin;
            double latinStrokes = 0;
            std::vector<double> cyrillicStrokes;
            int seen = 0;
            for (const TPaintedText& t : PaintedTexts(pic)) {
                if (t.Room.isEmpty() && t.At.y() < (c.Purple ? 40 : 60)) continue; // the title
                const bool isCyrillic = std::any_of(t.Text.cbegin(), t.Text.cend(), [](QChar ch) {
                    return ch.unicode() >= 0x400 && ch.unicode() < 0x500;
                });
                const QRect band(t.Room.isEmpty() ? t.Ink.left() - 1 : t.Room.left(), t.At.y() - 4,
                                 t.Room.isEmpty() ? t.Ink.width() + 2 : t.Room.width(), pitch);
                const Ink ink = c.Purple ? InkIn(*pic, band, yellow) : InkIn(*pic, band, red);
                rows[t.At.y() + pitch / 2 - (t.At.y() + pitch / 2) % pitch].push_back(
                    {t.Text, ink.Bottom});
                if (t.Text == QStringLiteral("Anna")) {
                    latin = BoldRuns(t.Font, t.Text);
                    latinStrokes = StrokeWidth(TextFont(t.Font, t.Text));
                }
                if (!isCyrillic) continue;
                ++seen;
                // One weight, its strokes as heavy as the Latin rows'.
                EXPECT_EQ(BoldRuns(t.Font, t.Text).size(), 1u) << t.Text.toStdString();
                cyrillicStrokes.push_back(StrokeWidth(TextFont(t.Font, t.Text)));
            }
            EXPECT_EQ(latin, std::set<bool>{true});
            for (const double strokes : cyrillicStrokes)
                EXPECT_NEAR(strokes, latinStrokes, latinStrokes / 8);
            EXPECT_EQ(seen, 2);
            for (const auto& [y, texts] : rows) {
                SCOPED_TRACE(y);
                for (const auto& [text, bottom] : texts)
                    EXPECT_NEAR(bottom, texts.front().second, 1)
                        << text.toStdString() << " beside " << texts.front().first.toStdString();
            }
            w->close();
            delete w;
        }
    }
    RecordPaintedTexts(false);
}

// ---- The round label ----

class RoundLabelScripts : public testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        TableView = TableViewState{};
        RecordPaintedTexts(true);
    }
    void TearDown() override {
        RecordPaintedTexts(false);
        Core = CoreState{};
        Game = GameState{};
        TableView = TableViewState{};
    }
    // The round label drawn in a language at a window size: the font it was
    // drawn in and the panel.
    std::pair<QFont, QImage> Draw(int language, int size) {
        Core.LanguageIndex = uint8_t(language);
        Core.WindowSize = uint8_t(size);
        const double s = size == 1 ? 1.0 : 2.0;
        Core.ScaleFactor = Core.ScaleFactorX = Core.ScaleFactorY = s;
        Core.BackgroundJpeg = QImage(int(760 * s), int(500 * s), QImage::Format_RGB32);
        Core.BackgroundJpeg.fill(QColor(0, 100, 0));
        ComputeTableZones();
        Game.RoundNumber = 1;
        ImageControl panel;
        const TRect& z = TableView.PanelZone;
        panel.SetBounds(z.Left, z.Top, z.Width(), z.Height());
        DrawRoundPanel(panel);
        for (const TPaintedText& t : PaintedTexts(&panel.Picture()))
            if (t.Text == RoundPanelText(1)) return {t.Font, panel.Picture()};
        ADD_FAILURE() << "no round label drawn";
        return {};
    }
};

TEST_F(RoundLabelScripts, TheRussianLabelIsOneFaceAsHighAsTheEnglish) {
    for (int size : {1, 5}) {
        SCOPED_TRACE(size);
        const auto [english, englishPanel] = Draw(0, size);
        const auto [russian, russianPanel] = Draw(1, size);
        Keep(englishPanel, QStringLiteral("round-label-Eng-size%1").arg(size));
        Keep(russianPanel, QStringLiteral("round-label-Rus-size%1").arg(size));
        const QString text = QStringLiteral("Раунд: 1");
        EXPECT_TRUE(FirstFaceHasEveryLetter(russian, text)) << russian.family().toStdString();
        EXPECT_EQ(FacesDrawing(russian, text).join(", "), russian.family());
        // Its capital and small letters as high as the English ones (letters
        // of the same shapes in either script).
        EXPECT_NEAR(InkOf(russian, QStringLiteral("Р")).Rows(),
                    InkOf(english, QStringLiteral("P")).Rows(), 1);
        EXPECT_NEAR(InkOf(russian, QStringLiteral("а")).Rows(),
                    InkOf(english, QStringLiteral("a")).Rows(), 1);
        EXPECT_EQ(russian.bold(), english.bold());
    }
}

// A label of wide letters comes whole from the language's CJK face, its
// number and its blank too, not the number from the face before it.
TEST_F(RoundLabelScripts, TheJapaneseLabelIsOneFaceItsNumberToo) {
    for (int size : {1, 5}) {
        SCOPED_TRACE(size);
        const auto [japanese, panel] = Draw(8, size);
        Keep(panel, QStringLiteral("round-label-Jpn-size%1").arg(size));
        const QString text = RoundPanelText(1);
        ASSERT_TRUE(text.endsWith(QStringLiteral(" 1"))) << text.toStdString();
        EXPECT_TRUE(FirstFaceHasEveryLetter(japanese, text)) << japanese.family().toStdString();
        EXPECT_EQ(FacesDrawing(japanese, text).join(", "), CjkFamily(8));
    }
}

// ---- The menu's club heading ----

class ClubHeadingScripts : public testing::Test {
protected:
    TempProgramFolder tmp;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        ResetWindowTestState();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        ResourceModules::ClearCache();
        form = std::make_unique<TForm1>();
        Win.IntroShowing = false;
    }
    void TearDown() override {
        form.reset();
        SoundPlayer::SetHook(nullptr);
        Servers = ServerConfig{};
        Core = CoreState{};
        ResourceModules::ClearCache();
    }
};

TEST_F(ClubHeadingScripts, TheHeadingReadsAsLargeAndHeavyInEveryLanguage) {
    for (int size : {1, 5}) {
        SetScreenSizeForTests(QSize(1920, 1080));
        Core.WindowSize = uint8_t(size);
        ApplyWindowSize();
        ASSERT_EQ(Core.WindowSize, size);
        Ink english;
        for (int language : {0, 2, 1, 7}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " language " << language);
            Core.LanguageIndex = uint8_t(language);
            LocalizeOptionsAndMenu(true);
            auto* plate = static_cast<TQivCardsButton*>(form->Panel4);
            const QString text = plate->text().trimmed();
            const QFont font = plate->CaptionFont();
            EXPECT_TRUE(FirstFaceHasEveryLetter(font, QString(text).remove(QLatin1Char(' '))))
                << font.family().toStdString() << ": " << text.toStdString();
            // The capitals' height and the strokes' weight, on letters of
            // the same shapes in either script.
            const QString sample = language == 1 ? QStringLiteral("НОН") : QStringLiteral("HOH");
            const Ink ink = InkOf(font, sample);
            if (language == 0) {
                english = ink;
            } else {
                EXPECT_NEAR(ink.Rows(), english.Rows(), 1);
                EXPECT_NEAR(ink.Weight, english.Weight, 0.15 * english.Weight);
            }
            Keep(plate->grab().toImage(),
                 QStringLiteral("club-heading-%1-size%2").arg(LanguageCode(language)).arg(size));
        }
    }
}

} // namespace
