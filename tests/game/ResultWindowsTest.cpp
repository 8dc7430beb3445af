// The score sheet, the end-of-cycle window and the local top ten.
#include "game/EndCycleWindow.h"
#include "game/ScoreSheetWindow.h"
#include "game/TopTenWindow.h"

#include "PeWriter.h"
#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/LineBreaks.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/TextRooms.h"
#include "engine/GameState.h"
#include "online/OnlineState.h"
#include "platform/CodePage.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/DrawnText.h"
#include "support/FakeDialogs.h"
#include "support/ImageBytes.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using PeWriter::Key;
using RT = ResourceModules::Type;

const TWindowLook AllLooks[] = {TWindowLook::Grey1, TWindowLook::Grey2, TWindowLook::Grey3,
                                TWindowLook::Purple};

// A GIF of `frames` 1 x 1 frames, 100 ms each.
QByteArray TestGif(int frames) {
    QByteArray g("GIF89a");
    g.append("\x01\x00\x01\x00\x80\x00\x00", 7); // 1 x 1, two global colours
    g.append("\x00\x00\x00\xff\xff\xff", 6);     // black, white
    for (int i = 0; i < frames; ++i) {
        g.append("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8); // 100 ms
        g.append("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        g.append("\x02\x02\x44\x01\x00", 5); // clear, pixel 0, end
    }
    g.append('\x3b');
    return g;
}

bool ProgramHas(RT type, const QString& name) {
    return ResourceModules::Names(QString(), type).contains(name, Qt::CaseInsensitive);
}

// Pixels of exactly this colour inside a rectangle of a picture.
int CountColour(const QImage& img, QRect r, TColor colour) {
    const QRgb want = ToQRgb(colour) & 0xFFFFFF;
    int n = 0;
    r &= img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == want;
    return n;
}

struct ResultWindowsTest : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;
    std::vector<QByteArray> played;

    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        Club = ClubState{};
        Online = OnlineState{};
        ResourceModules::ClearCache();
        SoundPlayer::SetHook([this](const QByteArray& w, bool) { played.push_back(w); });
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SoundPlayer::SetHook({});
        ResourceModules::ClearCache();
    }

    // The graphics library with the pictures of both windows' looks and the
    // purple look's club animations.
    void WriteLibrary() {
        std::vector<PeWriter::Resource> res;
        auto add = [&](const char* type, uint16_t typeId, const QString& name, QByteArray data) {
            res.push_back({typeId ? Key::Number(typeId) : Key::Text(type),
                           Key::Text(name.toStdString()),
                           0,
                           {data.begin(), data.end()}});
        };
        auto png = [&](const QString& name, int w, int h, QColor c) {
            QImage img(w, h, QImage::Format_ARGB32);
            img.fill(c);
            add("", PeWriter::RtRcdata, name, Encode(img, "PNG"));
        };
        for (auto [shortName, size, strip] : {std::tuple{"Count", QSize(325, 500), "GIcon48COunt"},
                                              std::tuple{"EndG", QSize(620, 720), "GIcon48WT"}}) {
            QImage bg(size, QImage::Format_RGB32);
            bg.fill(QColor(60, 0, 90));
            add("JPEG", 0, QStringLiteral("GForm") + shortName, Encode(bg, "JPEG"));
            png(QStringLiteral("GForm%1Eng").arg(shortName), 300, 40, Qt::transparent);
            png(strip, 48 * 10, 48, QColor(0, 200, 0));
        }
        png("CountInfo", 300, 48, Qt::magenta);
        png("GFormCountL", 200, 100, Qt::cyan);
        png("EndGameEng", 550, 48, Qt::magenta);
        for (const char* g : {"GifA", "GifB", "GifC", "GifE", "GifF", "GifG"})
            add("GIF", 0, QString::fromLatin1(g), TestGif(4));
        auto b = PeWriter::Build(res, PeWriter::Format::Pe32Plus);
        folder.Write(GraphicsLibrary, std::string(b.begin(), b.end()));
        ResourceModules::ClearCache();
    }

    static void SetLook(TWindowLook look) {
        Core.PurpleDesign = look == TWindowLook::Purple;
        Core.AuxDesign = look == TWindowLook::Grey1 ? 1 : look == TWindowLook::Grey3 ? 3 : 2;
    }

    // The window as shown, saved when ZORVAK_SHOTS names a folder.
    static QImage Render(QWidget* w, const QString& name) {
        QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QByteArray shots = qgetenv("ZORVAK_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            shot.save(QString::fromLocal8Bit(shots) + '/' + name + ".png");
        }
        EXPECT_FALSE(shot.isNull());
        return shot;
    }

    void FillSheet() {
        Game.CurrentScoreSheet = {"126", "1", "40", "-5", "35", "0,40", "0,28"};
        Club.CurrentSlot[0] = CodePage::FromUnicode(QStringLiteral("Иван")) + std::string(16, ' ');
    }

    // A club file whose first four places are taken.
    std::string ClubWithTopTen() {
        ClubText t = NewClubText();
        const char* names[4] = {"Anna", "Boris", "Clara", "Dmitri"};
        for (int p = 1; p <= 4; ++p) {
            std::string name = names[p - 1];
            name.resize(20, ' ');
            const std::string score = std::to_string(500 - 100 * p);
            t[p + 5] = name + std::string(6 - score.size(), ' ') + score;
        }
        ComputeClubChecksums(t);
        return ClubFileBytes(t);
    }
};

// ---- Score sheet ----

TEST_F(ResultWindowsTest, ScoreSheetPlacesItsRowsForEachLook) {
    WriteLibrary();
    FillSheet();
    struct Expect {
        QSize size;
        int label1Top, title1Top, title7Top, value1Top, value7Top, buttonTop;
        QPoint gif1, gif2;
        QSize gif2Size;
    };
    // In the grey looks the abacus stands under row 7's title (25 high),
    // not over it.
    const Expect expect[4] = {
        {{325, 510}, 120, 155, 320, 152, 317, 475, {112, 345}, {50, 350}, {60, 75}},
        {{325, 525}, 135, 170, 335, 167, 332, 490, {112, 360}, {50, 365}, {60, 75}},
        {{325, 560}, 170, 205, 370, 202, 367, 525, {112, 395}, {50, 400}, {60, 75}},
        {{325, 500}, 120, 158, 339, 155, 335, 465, {115, 370}, {10, 380}, {70, 70}},
    };
    for (TWindowLook look : AllLooks) {
        SCOPED_TRACE(int(look));
        SetLook(look);
        QPointer<TFormCount> w = new TFormCount;
        w->show();
        ASSERT_EQ(w->Look(), look);
        const Expect& e = expect[int(look)];
        const bool purple = look == TWindowLook::Purple;
        EXPECT_EQ(w->size(), e.size);
        EXPECT_EQ(w->Label1->y(), e.label1Top);
        EXPECT_EQ(w->Label1->x(), purple ? 5 : 10);
        // The first title, at the caption size on two lines, and the last
        // stand on the line of their values.
        const QLabel* title1 = w->TitleLabels[1];
        EXPECT_EQ(title1->font().pixelSize(), ResultsFont(Core.FontSerif, 16, "serif").pixelSize());
        EXPECT_EQ(title1->x(), purple ? 55 : 63);
        for (int i : {1, 7}) {
            const QLabel* title = w->TitleLabels[i];
            const QLabel* value = w->ValueLabels[i];
            EXPECT_EQ(title->y() + LabelBaseline(title), value->y() + LabelBaseline(value)) << i;
            EXPECT_GE(title->y(), i == 1 ? e.title1Top : e.title7Top) << i;
        }
        // A first title on two lines lifts its row a few pixels.
        EXPECT_EQ(w->ValueLabels[1]->x(), 200);
        EXPECT_EQ(w->ValueLabels[1]->size(), QSize(73, 25));
        EXPECT_LE(w->ValueLabels[1]->y(), e.value1Top);
        EXPECT_GE(w->ValueLabels[1]->y(), e.value1Top - 8);
        EXPECT_EQ(w->ValueLabels[7]->y(), e.value7Top);
        EXPECT_EQ(w->Button1->geometry(), QRect(2, e.buttonTop, 315, 30));
        EXPECT_EQ(w->RxGIFAn1->geometry(), QRect(e.gif1, QSize(100, 90)));
        EXPECT_EQ(w->RxGIFAn2->geometry(), QRect(e.gif2, e.gif2Size));
        EXPECT_EQ(w->RxGIFAn3->x(), purple ? 245 : 215);
        EXPECT_EQ(w->Image1->isVisible(), !purple);
        EXPECT_EQ(w->Image2->isVisible(), purple);
        if (!purple) {
            EXPECT_EQ(w->Image1->y(), w->Panel1->y() + 10);
        }
        // The sheet's texts as given, and the player's padded name.
        EXPECT_EQ(w->ValueLabels[4]->text(), QStringLiteral("-5"));
        EXPECT_EQ(w->ValueLabels[7]->text(), QStringLiteral("0,28"));
        EXPECT_EQ(w->TitleLabels[2]->text(), QStringLiteral("Number of round in a current cycle:"));
        EXPECT_EQ(w->Label1->text(), QStringLiteral("Information about game"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Player:  Иван") + QString(16, ' '));
        EXPECT_EQ(w->Label1->palette().color(QPalette::WindowText),
                  ToQColor(purple ? clYellow : clMaroon));
        EXPECT_EQ(w->Timer48->isActive(), purple);
        Render(w, QStringLiteral("count-look%1").arg(int(look) + 1));
        EXPECT_TRUE(dialogs.shown.empty());
        w->Button1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

// Each title's first line stands on its value's baseline, in every look and
// in languages of Latin, Cyrillic and CJK faces: measured on the drawn
// value's last figure, which stands on the baseline.
TEST_F(ResultWindowsTest, ScoreSheetTitlesStandOnTheirValuesBaseline) {
    WriteLibrary();
    FillSheet();
    for (TWindowLook look : AllLooks)
        for (int language : {0, 1, 2, 8, 9, 5}) {
            SCOPED_TRACE(testing::Message() << "look " << int(look) << ", language " << language);
            SetLook(look);
            Core.LanguageIndex = uint8_t(language);
            QPointer<TFormCount> w = new TFormCount;
            w->show();
            if (look == TWindowLook::Grey2 || look == TWindowLook::Purple)
                Render(w, QStringLiteral("count-baselines-look%1-%2")
                              .arg(int(look) + 1)
                              .arg(LanguageCode(language)));
            for (int i = 1; i <= 7; ++i) {
                QLabel* title = w->TitleLabels[i];
                SCOPED_TRACE(title->text().toStdString());
                EXPECT_NEAR(title->y() + LabelBaseline(title), LastLetterBottom(w->ValueLabels[i]),
                            1);
                // Clear of the next row's title.
                if (i < 7) {
                    EXPECT_LE(title->geometry().bottom(), w->TitleLabels[i + 1]->y());
                }
            }
            delete w.data();
        }
    Core.LanguageIndex = 0;
}

// Every row title at the caption size of its neighbours ("The initial
// score:"), on two lines where one does not hold it, whole in its box, clear
// of the rows around it and of its value's figures; in every look, in the
// languages of Latin and Cyrillic letters and in Japanese, with short and
// long figures.
TEST_F(ResultWindowsTest, ScoreSheetTitlesKeepTheCaptionSizeOfTheirNeighbours) {
    WriteLibrary();
    const TCount sheets[] = {{"126", "1", "40", "-5", "35", "0,40", "0,28"},
                             {"4521", "25", "-1250", "-999", "12345", "-10,25", "99,99"}};
    for (const TCount& sheet : sheets)
        for (TWindowLook look : AllLooks)
            for (int language : {0, 1, 2, 3, 4, 6, 7, 8}) {
                SCOPED_TRACE(testing::Message() << "look " << int(look) << ", language " << language
                                                << ", games " << sheet.Count_KonAll);
                SetLook(look);
                Core.LanguageIndex = uint8_t(language);
                Game.CurrentScoreSheet = sheet;
                QPointer<TFormCount> w = new TFormCount;
                w->show();
                QCoreApplication::processEvents();
                if (sheet.Count_KonAll == "126" &&
                    (look == TWindowLook::Grey2 || look == TWindowLook::Purple))
                    Render(w, QStringLiteral("count-captions-look%1-%2")
                                  .arg(int(look) + 1)
                                  .arg(LanguageCode(language)));
                const int caption = w->TitleLabels[3]->font().pixelSize();
                EXPECT_EQ(caption, ResultsFont(Core.FontSerif, 16, "serif").pixelSize());
                for (int i = 1; i <= 7; ++i) {
                    const QLabel* title = w->TitleLabels[i];
                    const QLabel* value = w->ValueLabels[i];
                    SCOPED_TRACE(WithoutJoiners(title->text()).toStdString());
                    EXPECT_EQ(title->font().pixelSize(), caption);
                    EXPECT_TRUE(WrappedTextFits(title->font(), title->text(), title->width(),
                                                title->height()));
                    const QFontMetrics vm(value->font());
                    const int figures =
                        value->x() + value->width() - vm.horizontalAdvance(value->text());
                    EXPECT_LE(title->x() + title->width(), figures);
                    if (i < 7) {
                        EXPECT_LE(title->geometry().bottom(), w->TitleLabels[i + 1]->y());
                    }
                }
                EXPECT_GE(w->RxGIFAn1->y(), w->TitleLabels[7]->geometry().bottom());
                EXPECT_LE(w->RxGIFAn1->geometry().bottom(), w->Button1->y());
                delete w.data();
            }
    Core.LanguageIndex = 0;
}

TEST_F(ResultWindowsTest, ScoreSheetClubAnimationsByKindOfGame) {
    struct Case {
        bool tournament, lan;
        uint8_t userState;
        const char *second, *third;
    } cases[] = {
        {true, true, 3, "GClubE", ""},         {false, true, 3, "GClubG", ""},
        {false, false, 3, "GClubA", "GClubB"}, {false, false, 2, "GClubC", "GClubF"},
        {false, false, 1, "GClubC", "GClubF"},
    };
    for (const Case& c : cases) {
        const auto grey = CountClubAnimations(c.tournament, c.lan, c.userState, false);
        EXPECT_EQ(grey.first, QLatin1String(c.second));
        EXPECT_EQ(grey.second, QLatin1String(c.third));
        auto purple = CountClubAnimations(c.tournament, c.lan, c.userState, true);
        EXPECT_EQ(purple.first, QString::fromLatin1(c.second).replace("GClub", "Gif"));
        EXPECT_EQ(purple.second, QString::fromLatin1(c.third).replace("GClub", "Gif"));
    }
    EXPECT_EQ(StateLampName(1), QStringLiteral("LampR24"));
    EXPECT_EQ(StateLampName(3), QStringLiteral("LampG24"));
    EXPECT_TRUE(StateLampName(0).isEmpty());
}

// In the purple look the library's club pictures stand still with
// animations off, and the second one moves only in a local game.
TEST_F(ResultWindowsTest, ScoreSheetPurpleAnimationsFollowTheSetting) {
    WriteLibrary();
    FillSheet();
    for (bool lan : {false, true})
        for (bool gifOn : {true, false}) {
            SCOPED_TRACE(testing::Message() << "lan " << lan << " gif " << gifOn);
            SetLook(TWindowLook::Purple);
            Core.NetworkGame = lan;
            Core.GifAnimationOn = gifOn;
            auto* w = new TFormCount;
            w->show();
            EXPECT_FALSE(w->RxGIFAn2->Empty());
            EXPECT_EQ(w->RxGIFAn2->Animate(), gifOn);
            EXPECT_EQ(w->RxGIFAn3->Empty(), lan);
            EXPECT_EQ(w->RxGIFAn3->Animate(), gifOn && !lan);
            w->close();
        }
}

TEST_F(ResultWindowsTest, ScoreSheetGreyAnimationsAndFonts) {
    FillSheet();
    Core.GifAnimationOn = false;
    Core.FontSerif = QStringLiteral("DejaVu Serif");
    auto* w = new TFormCount;
    w->show();
    EXPECT_EQ(w->Look(), TWindowLook::Grey2);
    // The initial score's title keeps its face when the serif slot changes
    // (families as resolved to the installed look-alikes).
    const auto family = [](const QString& f) { return QFontInfo(QFont(f)).family(); };
    EXPECT_EQ(w->TitleLabels[3]->font().family(), family(QStringLiteral("Comic Sans MS")));
    EXPECT_EQ(w->TitleLabels[1]->font().family(), family(QStringLiteral("DejaVu Serif")));
    EXPECT_NE(w->TitleLabels[1]->font().family(), w->TitleLabels[3]->font().family());
    EXPECT_EQ(w->ValueLabels[1]->font().pixelSize(), 24);
    if (ProgramHas(RT::Gif, QStringLiteral("GGenCount"))) {
        EXPECT_FALSE(w->RxGIFAn1->Animate());
        EXPECT_EQ(w->RxGIFAn1->FrameIndex(), std::min(14, w->RxGIFAn1->FrameCount() - 1));
    }
    // The bottom pictures move even with animations off.
    if (ProgramHas(RT::Gif, QStringLiteral("GClubC"))) {
        EXPECT_TRUE(w->RxGIFAn2->Animate());
    }
    if (ProgramHas(RT::Gif, QStringLiteral("GClubF"))) {
        EXPECT_TRUE(w->RxGIFAn3->Animate());
    }
    w->close();
}

// ---- End of cycle ----

TEST_F(ResultWindowsTest, EndCycleSheetByResult) {
    // Local play, first place, a signed-in player on a club slot.
    TEndCycleSheet s = EndCycleSheet(1, 812, 0, 2, false, false);
    EXPECT_EQ(s.Class, TResultClass::Best);
    EXPECT_EQ(s.Sound, QStringLiteral("WFiBest"));
    EXPECT_EQ(s.Animation, QStringLiteral("GEndBest"));
    EXPECT_FALSE(s.Loop);
    EXPECT_EQ(s.StillFrame, 25);
    EXPECT_EQ(s.StopFrame, 25);
    EXPECT_EQ(s.ClubAnimation, QStringLiteral("GClubF"));
    ASSERT_EQ(s.Lines.size(), 4u);
    EXPECT_EQ(s.Lines[0].Text, QStringLiteral("CONGRATULATIONS!!!"));
    EXPECT_EQ(s.Lines[1].Text, QStringLiteral("Your result - the best!"));
    EXPECT_EQ(s.Lines[2].Text, QStringLiteral("Result: 812"));
    EXPECT_EQ(s.Lines[3].Text, QStringLiteral("You become a Master of the Order!"));
    EXPECT_EQ(s.Lines[0].Colour, clPurple);
    EXPECT_EQ(s.Lines[2].Colour, clGreen);
    EXPECT_EQ(s.PlacePicture, QStringLiteral("GPlace01"));
    EXPECT_EQ(s.MedalY, 370);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.Lines[size_t(i)].Y, 100 + 75 * i);
    EXPECT_EQ(s.TextLeft, 50);

    // Account play outside the top ten.
    s = EndCycleSheet(14, 321, 0, 3, false, false);
    EXPECT_EQ(s.Class, TResultClass::None);
    EXPECT_EQ(s.Lines[0].Text, QStringLiteral("Our regrets..."));
    EXPECT_EQ(s.Lines[2].Text, QStringLiteral("Result: 321 ; Place: 14"));
    EXPECT_EQ(s.Lines[3].Text, QStringLiteral("You have not hitted in ten best players..."));
    EXPECT_EQ(s.Lines[1].Height, 20);
    EXPECT_EQ(s.Lines[0].Colour, clNavy);
    EXPECT_TRUE(s.Loop);
    EXPECT_EQ(s.Animation, QStringLiteral("GEndBads"));
    EXPECT_EQ(s.StillFrame, 24);
    EXPECT_TRUE(s.PlacePicture.isEmpty());
    EXPECT_EQ(s.ClubAnimation, QStringLiteral("GClubB"));
    // The same in the purple look: smaller lines, the result in red.
    s = EndCycleSheet(14, 321, 0, 3, false, true);
    EXPECT_EQ(s.Lines[1].Height, 18);
    EXPECT_EQ(s.Lines[2].Colour, clRed);
    EXPECT_EQ(s.Lines[0].Colour, clYellow);
    EXPECT_EQ(s.ClubAnimation, QStringLiteral("GifB"));

    // Account play, first place with 25 Qivs: the compact rows and the Qivs.
    for (bool purple : {false, true}) {
        s = EndCycleSheet(1, 950, 25, 3, false, purple);
        EXPECT_TRUE(s.ShowQivs);
        ASSERT_EQ(s.Lines.size(), 5u);
        EXPECT_EQ(s.Lines[3].Text, QStringLiteral("You become the Vice-President of the order!"));
        EXPECT_EQ(s.Lines[4].Text, QStringLiteral("You get 25 Qivs!!!"));
        const int grey[5] = {80, 120, 160, 200, 360}, violet[5] = {40, 105, 170, 235, 300};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(s.Lines[size_t(i)].Y, (purple ? violet : grey)[i]);
        EXPECT_EQ(s.Lines[4].Colour, purple ? TColor(0x00C800) : clRed);
        EXPECT_EQ(s.TextLeft, purple ? 0 : 50);
        // The heading passes the account icon: it keeps to the room left of it.
        EXPECT_EQ(s.AccountIcon, purple ? QRect(328, 15, 32, 32) : QRect(358, 70, 32, 32));
        EXPECT_LT(s.Lines[0].X2, s.AccountIcon.left());
        EXPECT_EQ(s.Lines[2].X2, s.TextRight);
    }
    // Without an account the heading has the sheet's whole width.
    EXPECT_EQ(EndCycleSheet(1, 812, 0, 2, false, false).Lines[0].X2, 400);
    EXPECT_EQ(EndCycleSheet(1, 950, 25, 3, false, false).MedalY, 240);
    // A failed transfer of the Qivs shows none, at the ordinary places.
    s = EndCycleSheet(1, 950, -1, 3, false, false);
    EXPECT_FALSE(s.ShowQivs);
    EXPECT_EQ(s.Lines.size(), 4u);
    EXPECT_EQ(s.Lines[0].Y, 100);

    // A LAN game, and a place in the top ten.
    s = EndCycleSheet(1, 300, 0, 2, true, false);
    EXPECT_EQ(s.Lines[3].Text, QStringLiteral("You become a Bachelor of the Order!"));
    EXPECT_EQ(s.ClubAnimation, QStringLiteral("GClubG"));
    s = EndCycleSheet(10, 300, 0, 1, false, false);
    EXPECT_EQ(s.Class, TResultClass::Good);
    EXPECT_EQ(s.Lines[1].Text, QStringLiteral("Good result!"));
    EXPECT_EQ(s.Lines[3].Text, QStringLiteral("You have hitted in top ten players!"));
    EXPECT_EQ(s.Lines[0].Colour, clMaroon);
    EXPECT_EQ(s.PlacePicture, QStringLiteral("GPlace10"));
    EXPECT_EQ(s.StopFrame, 24);
    // No place in local play.
    s = EndCycleSheet(0, -40, 0, 1, false, false);
    EXPECT_EQ(s.Lines[2].Text, QStringLiteral("Result: -40"));
    EXPECT_EQ(s.StillFrame, 3);
    // A server place far out (no wrap to a small place).
    EXPECT_EQ(EndCycleSheet(257, 5, 0, 3, false, false).Class, TResultClass::None);
}

TEST_F(ResultWindowsTest, EndCycleWindowInEachLook) {
    WriteLibrary();
    Game.LastSessionPlace = 1;
    Game.LastSessionScore = 950;
    Game.QivsEarned = 25;
    Game.UserState = 3;
    const bool haveSound = ProgramHas(RT::Rcdata, QStringLiteral("WFiBest"));
    for (TWindowLook look : AllLooks) {
        SCOPED_TRACE(int(look));
        played.clear();
        SetLook(look);
        QPointer<TFormEndGame> w = new TFormEndGame;
        w->show();
        ASSERT_EQ(w->Look(), look);
        const bool purple = look == TWindowLook::Purple;
        const int g = int(look);
        const int heights[3] = {690, 705, 760}, image1Tops[3] = {75, 90, 145},
                  buttonTops[3] = {655, 670, 725}, clubTops[3] = {480, 495, 550},
                  resultTops[3] = {220, 240, 280};
        if (purple) {
            EXPECT_EQ(w->size(), QSize(620, 720));
            EXPECT_EQ(w->Image1->geometry(), QRect(110, 160, 400, 360));
            EXPECT_TRUE(w->Image2->isVisible());
            EXPECT_EQ(w->RxGIFAn1->geometry(), QRect(517, 260, 100, 200));
            EXPECT_EQ(w->RxGIFAn2->geometry(), QRect(527, 42, 70, 70));
            EXPECT_FALSE(w->RxGIFAn2->Empty()); // "GifB" from the library
            EXPECT_EQ(w->Button1->geometry(), QRect(220, 680, 180, 30));
        } else {
            EXPECT_EQ(w->size(), QSize(560, heights[g]));
            EXPECT_EQ(w->Image1->geometry(), QRect(5, image1Tops[g], 450, 570));
            EXPECT_FALSE(w->Image2->isVisible());
            EXPECT_EQ(w->RxGIFAn1->geometry(), QRect(455, resultTops[g], 100, 200));
            EXPECT_EQ(w->RxGIFAn2->geometry(), QRect(335, clubTops[g], 60, 75));
            EXPECT_EQ(w->Button1->y(), buttonTops[g]);
        }
        EXPECT_TRUE(w->RxGIFAn1->isVisible());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("The completion of game"));
        // The compact rows: the heading at 80 (grey) or 40 (purple), the
        // Qivs number in yellow on the transfer picture.
        const QImage sheet = w->Image1->Picture();
        const TColor heading = purple ? clYellow : clPurple;
        EXPECT_GT(CountColour(sheet, QRect(0, purple ? 40 : 80, 450, 30), heading), 20);
        const QImage& numberOn = purple ? w->Image2->Picture() : sheet;
        EXPECT_GT(CountColour(numberOn, purple ? QRect(430, 50, 128, 44) : QRect(161, 410, 128, 44),
                              clYellow),
                  20);
        if (haveSound) {
            EXPECT_EQ(played.size(), 1u);
        }
        Render(w, QStringLiteral("endgame-look%1").arg(g + 1));
        EXPECT_TRUE(dialogs.shown.empty());
        w->Button1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

// The fanfare animations stop on their last frame (best 25, good 24); the
// no-place one loops. With animations off they stand on 25, 24 or 3.
TEST_F(ResultWindowsTest, EndCycleResultAnimationFrames) {
    struct Case {
        int place;
        int stop; // -1: keeps looping
    } cases[] = {{1, 25}, {4, 24}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        Game.LastSessionPlace = c.place;
        Game.UserState = 2;
        auto* w = new TFormEndGame;
        w->show();
        w->RxGIFAn1->LoadFromBytes(TestGif(30));
        w->RxGIFAn1->SetAnimate(true);
        // As the animation's timer would: only while it runs.
        for (int i = 0; i < 40 && w->RxGIFAn1->Animate(); ++i)
            w->RxGIFAn1->Step();
        if (c.stop >= 0) {
            EXPECT_EQ(w->RxGIFAn1->FrameIndex(), c.stop);
            EXPECT_FALSE(w->RxGIFAn1->Animate());
        } else {
            EXPECT_EQ(w->RxGIFAn1->FrameIndex(), 40 % 30);
            EXPECT_TRUE(w->RxGIFAn1->Animate());
        }
        w->close();

        Core.GifAnimationOn = false;
        w = new TFormEndGame;
        w->show();
        EXPECT_EQ(w->Sheet().StillFrame, c.place == 1 ? 25 : c.place > 1 ? 24 : 3);
        if (w->RxGIFAn1->FrameCount() > 25) {
            EXPECT_EQ(w->RxGIFAn1->FrameIndex(), w->Sheet().StillFrame);
            EXPECT_FALSE(w->RxGIFAn1->Animate());
        }
        if (w->RxGIFAn2->FrameCount() > 1) {
            EXPECT_TRUE(w->RxGIFAn2->Animate());
        }
        w->close();
        Core.GifAnimationOn = true;
    }
}

// ---- Local top ten ----

TEST_F(ResultWindowsTest, TopTenRowsFromTheClubFile) {
    folder.Write(ClubFileNetName, ClubWithTopTen());
    const auto lines = ReadClubFileLines(folder.Program() + ClubFileNetName);
    ASSERT_TRUE(lines);
    const auto rows = LocalTopTenRows(*lines);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].Name, QStringLiteral("Anna") + QString(16, ' '));
    EXPECT_EQ(rows[0].Score, QStringLiteral("   400"));
    EXPECT_EQ(rows[0].Y, 150);
    EXPECT_EQ(rows[2].Colour, clRed);
    EXPECT_EQ(rows[3].Colour, clNavy); // place 4 is the first in navy
    EXPECT_EQ(rows[3].Y, 249);
    // An empty place shows its filler as stored.
    EXPECT_EQ(rows[9].Name, QString(20, '#'));
    EXPECT_EQ(rows[9].Score, QStringLiteral("     0"));
    // Short files and short lines give no rows or shorter texts.
    EXPECT_TRUE(LocalTopTenRows(std::vector<std::string>(14, "x")).empty());
    auto damaged = *lines;
    damaged[5] = "Short";
    EXPECT_EQ(LocalTopTenRows(damaged)[0].Name, QStringLiteral("Short"));
    EXPECT_TRUE(LocalTopTenRows(damaged)[0].Score.isEmpty());
    // The fixed headings read the same in every language.
    for (uint8_t lang : {0, 1, 5}) {
        Core.LanguageIndex = lang;
        EXPECT_EQ(LocalTopTenHeading(true), QStringLiteral("WINDOWS. NET GAMES"));
        EXPECT_EQ(LocalTopTenHeading(false), QStringLiteral("WINDOWS. LOCAL GAMES WITH PC"));
    }
}

TEST_F(ResultWindowsTest, TopTenWindowDrawsTheNetClubFile) {
    folder.Write(ClubFileNetName, ClubWithTopTen());
    Core.NetworkGame = true; // no local club file: the rows come from the other
    QPointer<TFormTopTen> w = new TFormTopTen;
    w->show();
    EXPECT_EQ(w->size(), QSize(460, 700));
    EXPECT_FALSE(w->Image0->isVisible());
    EXPECT_EQ(w->Image1->geometry(), QRect(5, 5, 450, 570));
    EXPECT_EQ(w->Button1->geometry(), QRect(310, 647, 120, 45));
    EXPECT_EQ(w->RxGIFAn1->geometry(), QRect(50, 575, 240, 120));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Top Ten"));
    const QImage sheet = w->Image1->Picture();
    EXPECT_GT(CountColour(sheet, QRect(0, 85, 450, 25), clMaroon), 20); // heading
    // The places are drawn smaller than the headings here (the empty places'
    // names are made to fit their column), so fewer pixels are of the pure
    // colour.
    EXPECT_GT(CountColour(sheet, QRect(70, 150, 300, 25), clRed), 10);  // place 1
    EXPECT_GT(CountColour(sheet, QRect(70, 249, 300, 25), clNavy), 10); // place 4
    EXPECT_EQ(CountColour(sheet, QRect(70, 249, 300, 25), clRed), 0);
    if (ProgramHas(RT::Gif, QStringLiteral("GClubG"))) {
        TGifAnimator ref;
        ref.LoadFromResource(QStringLiteral("GClubG"));
        EXPECT_EQ(w->RxGIFAn2->CurrentFrame(), ref.CurrentFrame());
    }
    Render(w, QStringLiteral("topten"));
    // Esc closes it.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// A club file that cannot be read, or is short, gives the headings alone
// and no message; the purple design setting is left alone.
TEST_F(ResultWindowsTest, TopTenWithoutAReadableClubFileShowsHeadingsOnly) {
    WriteLibrary();
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        if (present) folder.Write(ClubFileLocalName, "line 1\r\nline 2\r\n");
        Core.PurpleDesign = true;
        auto* w = new TFormTopTen;
        w->show();
        EXPECT_EQ(w->Look(), TWindowLook::Grey2);
        EXPECT_TRUE(Core.PurpleDesign);
        EXPECT_FALSE(w->Timer48->isActive());
        const QImage sheet = w->Image1->Picture();
        EXPECT_GT(CountColour(sheet, QRect(0, 85, 450, 25), clMaroon), 20);
        EXPECT_EQ(CountColour(sheet, QRect(0, 140, 450, 350), clRed), 0);
        EXPECT_EQ(CountColour(sheet, QRect(0, 140, 450, 350), clNavy), 0);
        EXPECT_TRUE(dialogs.shown.empty());
        w->Button1->click();
    }
}

} // namespace
