// The world statistics window against the fake statistics service: the
// figures it shows, a failed read, the vote, its looks and the cell
// gradient.
#include <gtest/gtest.h>

#include "PeWriter.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/LineBreaks.h"
#include "core/Resources.h"
#include "core/SecondaryWindow.h"
#include "core/Settings.h"
#include "core/SkinButton.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivTables.h"
#include "online/ServerTables.h"
#include "online/StatWindow.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/DrawnText.h"
#include "support/FakeDialogs.h"
#include "support/ImageBytes.h"
#include "support/TempFolder.h"
#include "support/TestLibrary.h"
#include "words/Words.generated.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QLabel>
#include <QPointer>
#include <QRawFont>
#include <QTextLayout>
#include <QTimer>

namespace {

using Mode = FakeQivTables::Mode;

const QColor BackgroundBlue(20, 40, 200);
const QColor Design1Magenta(255, 0, 255);
const QColor Design3Cyan(0, 255, 255);

bool Near(QColor a, QColor b, int tol = 40) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

QColor Rgb(TColor c) {
    return ToQColor(c);
}

class StatWindow : public testing::Test {
protected:
    TempProgramFolder folder;
    FakeDialogs dialogs;
    FakeHttpServer server;
    FakeQivTables fake{server};

    void SetUp() override {
        Core = CoreState{};
        Club = ClubState{};
        Core.StatServer = fake.StatsUrl();
        Core.SaluteButtons = 0;
        Core.VoteSent = false;
        ResourceModules::ClearCache();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
    }
    void TearDown() override {
        SoundPlayer::SetHook({});
        ResourceModules::ClearCache();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The graphics library with the statistics window's pictures.
    void WriteLibrary() {
        TestLibrary lib;
        QImage bg(420, 600, QImage::Format_RGB32);
        bg.fill(BackgroundBlue);
        lib.Add("JPEG", 0, "GFormStat", Encode(bg, "JPEG"));
        QImage caption(420, 110, QImage::Format_ARGB32);
        caption.fill(Qt::transparent);
        for (const char* name : {"GFormStatEng", "GFormStatRus", "GFormStatChi"})
            lib.Add("", PeWriter::RtRcdata, name, Encode(caption, "PNG"));
        QImage strip(19 * 48, 48, QImage::Format_ARGB32);
        strip.fill(QColor(250, 120, 0));
        lib.Add("", PeWriter::RtRcdata, "GIcon48Stat", Encode(strip, "PNG"));
        QImage design1(300, 48, QImage::Format_ARGB32);
        design1.fill(Design1Magenta);
        lib.Add("", PeWriter::RtRcdata, "WorldStats", Encode(design1, "PNG"));
        QImage design3(300, 100, QImage::Format_ARGB32);
        design3.fill(Qt::transparent);
        for (int y = 40; y < 80; ++y)
            for (int x = 100; x < 200; ++x)
                design3.setPixelColor(x, y, Design3Cyan);
        lib.Add("", PeWriter::RtRcdata, "GFormStatL", Encode(design3, "PNG"));
        folder.Write(GraphicsLibrary, lib.Image());
        ResourceModules::ClearCache();
    }

    static void SetLook(TWindowLook look) {
        Core.PurpleDesign = look == TWindowLook::Purple;
        Core.AuxDesign = look == TWindowLook::Grey1 ? 1 : look == TWindowLook::Grey3 ? 3 : 2;
    }

    FakeQivTables::Stats ServedStats() {
        FakeQivTables::Stats s;
        s.Starts = 1234;
        s.UniqueStarts = 56;
        s.Likes = 7;
        s.LastLike = "\xC2\xE0\xF1\xFF"; // Вася
        for (int k = 0; k < 12; ++k)
            s.Sums[k] = 10 * (k + 1);
        fake.SetStats(OnlineGameId, s);
        return s;
    }

    // Texts of the values shown: the grid's in the grey looks, the labels'
    // in the purple one.
    static QStringList Shown(const TFStat& w) {
        QStringList l;
        for (int k = 0; k < 10; ++k)
            l << (w.Look() == TWindowLook::Purple ? w.ValueLabels[size_t(k)]->text()
                                                  : w.SG->Cells[1][size_t(k)]);
        return l;
    }

    QImage Screenshot(QWidget* w, const QString& name) {
        const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QByteArray shots = qgetenv("ZORVAK_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            shot.save(QString::fromLocal8Bit(shots) + '/' + name + ".png", "PNG");
        }
        return shot;
    }

    size_t VotesPosted() const {
        size_t n = 0;
        for (const FakeRequest& r : server.Requests())
            n += r.form.count("stat3");
        return n;
    }
};

const QStringList ServedTexts = {QStringLiteral("1234"), QStringLiteral("56"), QStringLiteral("7"),
                                 QStringLiteral("Вася"), QStringLiteral("10"), QStringLiteral("20"),
                                 QStringLiteral("30"),   QStringLiteral("40"), QStringLiteral("50"),
                                 QStringLiteral("60")};

} // namespace

TEST(StatGradient, RowsRunFromTheFirstColourToTheSecond) {
    QImage img(30, 60, QImage::Format_RGB32);
    img.fill(Qt::black);
    TCanvas canvas(&img);
    canvas.Brush.Style = TBrushStyle::bsClear;
    const TColor from = RGBColor(255, 204, 204), to = clWhite;
    DrawGradientRowsTall(from, to, 5, 10, 25, 30, canvas);
    for (int i = 0; i < 20; ++i) {
        // 204 + 51 i / 19, halves to even.
        const int g = int(std::nearbyint(204 + 51.0 * i / 19));
        EXPECT_EQ(img.pixelColor(15, 10 + i), QColor(255, g, g)) << i;
    }
    EXPECT_EQ(img.pixelColor(15, 10), Rgb(from));
    EXPECT_EQ(img.pixelColor(15, 29), Rgb(to));
    // The lower edges spill below the cell; nothing lands above it or
    // outside x1 .. x2 - 1.
    EXPECT_EQ(img.pixelColor(15, 30), Rgb(from));
    EXPECT_EQ(img.pixelColor(15, 9), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(25, 15), QColor(Qt::black));

    // No rows, and one row (which has nothing to blend to).
    img.fill(Qt::black);
    DrawGradientRowsTall(from, to, 5, 10, 25, 10, canvas);
    DrawGradientRowsTall(from, to, 5, 10, 25, 5, canvas);
    EXPECT_EQ(img.pixelColor(15, 10), QColor(Qt::black));
    DrawGradientRowsTall(from, to, 5, 40, 25, 41, canvas);
    EXPECT_EQ(img.pixelColor(15, 40), Rgb(from));
}

TEST(StatGrid, CellsAreFramedGradientsOfTheirRowColours) {
    TStatGrid grid;
    const QImage face = grid.Render();
    EXPECT_EQ(grid.GridSize(), QSize(400, 252));
    EXPECT_EQ(face.pixelColor(100, 0), QColor(255, 204, 204));   // row 0's top line
    EXPECT_EQ(face.pixelColor(100, 23), QColor(Qt::white));      // its bottom line
    EXPECT_EQ(face.pixelColor(100, 24), Rgb(clGray));            // the line between rows
    EXPECT_EQ(face.pixelColor(100, 50), QColor(204, 255, 204));  // row 2
    EXPECT_EQ(face.pixelColor(100, 100), QColor(204, 204, 255)); // row 4
    // Column 1 reaches four pixels into column 0: its frame stands there.
    EXPECT_EQ(face.pixelColor(244, 10), Rgb(clGray));
    EXPECT_EQ(face.pixelColor(246, 0), QColor(255, 204, 204));
}

// A caption too long for its column at the readable floor takes the room
// the figures leave in theirs, and shows whole, clear of the figures' cell
// (drawn four pixels over the caption's).
TEST(StatGrid, ALongCaptionWidensItsColumnAndShowsWhole) {
    RecordPaintedTexts(true);
    TStatGrid grid;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(18);
    grid.setFont(f);
    QFont floor = f;
    floor.setPixelSize(ReadableFloorPixels(f));
    QString longCaption = QStringLiteral("Lost");
    while (QFontMetrics(floor).horizontalAdvance(longCaption) < 260)
        longCaption += QStringLiteral(" lost");
    for (int k = 0; k < TStatGrid::RowCount; ++k) {
        grid.Cells[0][size_t(k)] = QStringLiteral("Starts:");
        grid.Cells[1][size_t(k)] = QStringLiteral("1873245");
    }
    grid.Cells[0][7] = longCaption;
    grid.Cells[1][3] = QStringLiteral("Konstantin77");
    grid.WidenForTexts(0);
    const QSize size = grid.GridSize();
    grid.Render();
    EXPECT_EQ(size, QSize(400, 252));
    int seen = 0;
    for (const TPaintedText& t : PaintedTexts(&grid.Face())) {
        SCOPED_TRACE(t.Text.toStdString());
        ++seen;
        EXPECT_FALSE(t.Cut);
        EXPECT_GE(FontPixels(t.Font), ReadableFloorPixels(f));
        if (t.Text == longCaption) {
            EXPECT_LT(t.Ink.right(), grid.CellRect(1, 7).Left - 5);
        }
    }
    EXPECT_EQ(seen, 2 * TStatGrid::RowCount);
    RecordPaintedTexts(false);
}

// Every look once: its size and pictures, and the figures the service
// served in the grid (grey) or the labels (purple).
TEST_F(StatWindow, EachLookShowsTheServedFigures) {
    WriteLibrary();
    ServedStats();
    for (TWindowLook look :
         {TWindowLook::Grey1, TWindowLook::Grey2, TWindowLook::Grey3, TWindowLook::Purple}) {
        SCOPED_TRACE(int(look));
        SetLook(look);
        QPointer<TFStat> w = new TFStat;
        w->show();
        ASSERT_EQ(w->Look(), look);
        EXPECT_TRUE(w->StatReadOk);
        EXPECT_EQ(Shown(*w), ServedTexts);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Statistics"));
        EXPECT_EQ(w->Button2->text(), QStringLiteral("I like this game!"));
        EXPECT_TRUE(w->Button2->isEnabled());
        const QImage shot = Screenshot(w, QStringLiteral("stat-look%1").arg(int(look) + 1));
        const bool purple = look == TWindowLook::Purple;
        EXPECT_EQ(w->SG->isVisible(), !purple);
        EXPECT_EQ(w->NameLabels[0]->isVisible(), purple);
        const QPoint caption = w->Image0->pos();
        switch (look) {
        case TWindowLook::Grey1:
            EXPECT_EQ(w->size(), QSize(420, 460));
            EXPECT_TRUE(Near(shot.pixelColor(caption + QPoint(150, 20)), Design1Magenta));
            break;
        case TWindowLook::Grey2:
            EXPECT_EQ(w->size(), QSize(420, 475));
            EXPECT_EQ(w->SG->pos(), QPoint(10, 80));
            break;
        case TWindowLook::Grey3:
            EXPECT_EQ(w->size(), QSize(420, 530));
            EXPECT_EQ(w->Image0->height(), 100);
            // The name picture at (10, -17) of the caption.
            EXPECT_TRUE(Near(shot.pixelColor(caption + QPoint(160, 40)), Design3Cyan));
            break;
        case TWindowLook::Purple:
            EXPECT_EQ(w->size(), QSize(420, 600));
            EXPECT_TRUE(Near(shot.pixelColor(10, 590), BackgroundBlue));
            EXPECT_EQ(w->NameLabels[0]->text(), QStringLiteral("Number of starts:"));
            EXPECT_EQ(w->ValueLabels[5]->y(), 282);
            EXPECT_EQ(w->ValueLabels[0]->objectName(), QStringLiteral("Label12"));
            EXPECT_EQ(w->ValueLabels[9]->objectName(), QStringLiteral("Label02"));
            EXPECT_TRUE(w->Timer48->isActive());
            break;
        }
        if (!purple) {
            EXPECT_EQ(w->SG->Cells[0][0], QStringLiteral("Number of starts:"));
            EXPECT_EQ(w->SG->Cells[0][9], QStringLiteral("Games played Online:"));
            // Row 0 of the grid on the screen: its colour at the top.
            const QPoint cell = w->SG->pos() + QPoint(1 + 200, 1);
            EXPECT_EQ(shot.pixelColor(cell), QColor(255, 204, 204));
        }
        EXPECT_TRUE(dialogs.shown.empty());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
    // One read each time the window was shown.
    EXPECT_EQ(server.Requests().size(), 4u);
}

// The caption of design 2 speaks the interface language and keeps inside its
// plate at a readable size; the purple caption of the built library leaves
// the icon's square free in every language.
TEST_F(StatWindow, TheCaptionsKeepToTheirPlaceInEveryLanguage) {
    ResourceModules::InstallBundledLibraries(QStringLiteral(ZORVAK_BINARY_DIR "/addons"),
                                             folder.Shared());
    ResourceModules::ClearCache();
    const QFont given = SerifFont(40, true);
    const int room = 300 - 2 * CaptionPlateEnd - 1;
    for (int language = 0; language < LanguageCount; ++language) {
        SCOPED_TRACE(language);
        Core.LanguageIndex = uint8_t(language);
        const QString word = W::StatWorldStats().toUpper();
        EXPECT_TRUE(TextFits(FitReadableFont(given, word, room), word, room)) << word.toStdString();
        if (language == 1) {
            EXPECT_NE(word, QStringLiteral("WORLD STATS"));
        }
        QImage caption;
        ASSERT_TRUE(LoadPngFromModule(QStringLiteral("GFormStat") + LanguageCode(language),
                                      QString::fromLatin1(GraphicsLibrary), caption));
        const QRect icon(78, 30, 48, 48);
        int covered = 0;
        for (int y = icon.top(); y <= icon.bottom(); ++y)
            for (int x = icon.left(); x <= icon.right(); ++x)
                covered += qAlpha(caption.pixel(x, y)) > 0;
        EXPECT_EQ(covered, 0);
    }
    Core.LanguageIndex = 0;
}

TEST_F(StatWindow, AFailedReadShowsNoConnectAndNothingElse) {
    WriteLibrary();
    ServedStats();
    QStringList failed(10, QString());
    failed[0] = QStringLiteral("No Connect");
    struct Case {
        Mode mode;
        TWindowLook look;
    };
    const Case cases[] = {{Mode::Fail, TWindowLook::Grey2},
                          {Mode::Damaged, TWindowLook::Grey2},
                          {Mode::Damaged, TWindowLook::Purple}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode) * 10 + int(c.look));
        fake.SetMode(c.mode);
        SetLook(c.look);
        auto* w = new TFStat;
        w->show();
        EXPECT_FALSE(w->StatReadOk);
        EXPECT_EQ(Shown(*w), failed);
        w->close();
    }
    // A dead server.
    Core.StatServer = "http://127.0.0.1:1/stat.php";
    auto* w = new TFStat;
    w->show();
    EXPECT_EQ(Shown(*w), failed);
    w->close();
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StatWindow, TheVoteIsPostedOnceAndSaved) {
    WriteLibrary();
    ServedStats();
    SetLook(TWindowLook::Purple);
    Core.PassportNick = "Ann";
    auto* w = new TFStat;
    w->show();
    ASSERT_TRUE(w->Button2->isEnabled());
    w->Button2->click();
    EXPECT_EQ(VotesPosted(), 1u);
    EXPECT_EQ(server.Requests().back().body, "gid=32&stat3=1&stat4=Ann");
    EXPECT_EQ(fake.StatsOf(OnlineGameId).Likes, 8);
    EXPECT_FALSE(w->Button2->isEnabled());
    EXPECT_TRUE(Core.VoteSent);
    // The shown likes rise by one and the last like is the voter's.
    EXPECT_EQ(w->ValueLabels[2]->text(), QStringLiteral("8"));
    EXPECT_EQ(w->ValueLabels[3]->text(), QStringLiteral("Ann"));
    w->Button2->click(); // disabled: nothing more is sent
    EXPECT_EQ(VotesPosted(), 1u);
    w->close();
    EXPECT_TRUE(dialogs.shown.empty());

    // Another voter's nick is shown as it stands, never as markup.
    fake.SetStats(OnlineGameId, [] {
        FakeQivTables::Stats s;
        s.LastLike = "<b>x</b>";
        return s;
    }());
    w = new TFStat;
    w->show();
    EXPECT_EQ(w->ValueLabels[3]->text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(w->ValueLabels[3]->textFormat(), Qt::PlainText);
    w->close();

    CoreState saved;
    ASSERT_TRUE(folder.Exists(SettingsFileName));
    TakeSettingsLines(SplitSettingsLines(folder.Read(SettingsFileName)), saved);
    EXPECT_TRUE(saved.VoteSent);

    // Opened again: the button stays disabled, in the grey looks too.
    SetLook(TWindowLook::Grey2);
    w = new TFStat;
    w->show();
    EXPECT_FALSE(w->Button2->isEnabled());
    w->close();
}

TEST_F(StatWindow, AnIncognitoVoterIsAskedForANick) {
    ServedStats();
    // A nick with a blank is asked again; Cancel then sends nothing.
    dialogs.inputs = {{true, QStringLiteral("A b")}, {false, QString()}};
    auto* w = new TFStat;
    w->show();
    w->Button2->click();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const ShownDialog& d : dialogs.shown) {
        EXPECT_EQ(d.kind, ShownDialog::Input);
        EXPECT_EQ(d.text, QStringLiteral("Nick"));
        EXPECT_EQ(d.line2, QStringLiteral("Nick"));
    }
    EXPECT_EQ(VotesPosted(), 0u);
    EXPECT_FALSE(Core.VoteSent);
    EXPECT_TRUE(w->Button2->isEnabled());
    EXPECT_EQ(Core.PassportNick, "Incognito");

    // A good answer becomes the passport nick and is sent.
    dialogs.Clear();
    dialogs.inputs = {{true, QStringLiteral("Борис")}};
    w->Button2->click();
    EXPECT_EQ(Core.PassportNick, "\xC1\xEE\xF0\xE8\xF1");
    EXPECT_EQ(fake.StatsOf(OnlineGameId).LastLike, Core.PassportNick);
    EXPECT_TRUE(Core.VoteSent);
    EXPECT_FALSE(w->Button2->isEnabled());
    w->close();
}

TEST_F(StatWindow, AFailedVoteChangesNothingAndSaysNothing) {
    ServedStats();
    Core.PassportNick = "Ann";
    auto* w = new TFStat;
    w->show();
    for (Mode mode : {Mode::Refuse, Mode::Damaged, Mode::Fail}) {
        SCOPED_TRACE(int(mode));
        fake.SetMode(mode);
        w->Button2->click();
        EXPECT_TRUE(w->Button2->isEnabled());
        EXPECT_FALSE(Core.VoteSent);
    }
    EXPECT_EQ(VotesPosted(), 3u);
    EXPECT_FALSE(folder.Exists(SettingsFileName));
    EXPECT_TRUE(dialogs.shown.empty());
    w->close();
}

// Purple: every caption stands on its figure's baseline, also where it is
// drawn in a CJK face, whose line is taller than the figures' face's; and a
// CJK caption's colon comes from the same face as its letters.
TEST_F(StatWindow, EachCaptionStandsOnItsFiguresBaseline) {
    ServedStats();
    WriteLibrary();
    SetLook(TWindowLook::Purple);
    for (const int language : {0, 8, 9, 5, 1}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        Core.LanguageIndex = uint8_t(language);
        QPointer<TFStat> w = new TFStat;
        w->show();
        QCoreApplication::processEvents(); // the window fits its texts after its show
        ASSERT_EQ(w->Look(), TWindowLook::Purple);
        ASSERT_TRUE(w->StatReadOk);
        Screenshot(w, QStringLiteral("stat-purple-%1").arg(language));
        for (int k = 0; k < 10; ++k) {
            QLabel* caption = w->NameLabels[size_t(k)];
            QLabel* figure = w->ValueLabels[size_t(k)];
            SCOPED_TRACE(caption->text().toStdString());
            EXPECT_NEAR(LastLetterBottom(caption), LastLetterBottom(figure), 1);
            if (language == 8 || language == 9 || language == 5) {
                // The joiners that keep its words whole are drawn as nothing.
                const QString text = WithoutJoiners(caption->text());
                EXPECT_EQ(FacesDrawing(caption->font(), text).size(), 1)
                    << FacesDrawing(caption->font(), text).join(", ").toStdString();
            }
        }
        w->close();
        delete w;
    }
    Core.LanguageIndex = 0;
}
