// Every caption of every language keeps to its box at the smallest and the
// largest window size: each text is measured in the font it is drawn with
// (after the fitting that makes a too-wide text smaller) against the box the
// layout gives it, every one of its characters has a glyph in that font, and
// the fitting made a button's caption no smaller than its readable floor. The
// main window's buttons are measured in both of its looks.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTextBoundaryFinder>

#include "WindowTestState.h"
#include "core/Canvas.h"
#include "core/ClubFiles.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/Languages.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "engine/HistoryFiles.h"
#include "engine/RoundRules.h"
#include "game/HistoryWindow.h"
#include "game/MainWindow.h"
#include "game/ScoreSheetWindow.h"
#include "game/TableLayout.h"
#include "game/TopTenWindow.h"
#include "options/Appliers.h"
#include "options/Captions.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// The smallest size a fitted text may come to.
constexpr int MinReadablePixels = 8;

// One text as drawn: its font and the box it must keep to. A wrapped text
// may take several lines of the box.
struct Measured {
    std::string where;
    QString text;
    QFont font;
    int width = 0, height = 0;
    bool wrapped = false;
    // The smallest the fitting may make it: a button's readable floor, else
    // the least size any fitted text may come to.
    int floor = MinReadablePixels;
};
using Out = std::vector<Measured>;

void AddButton(Out& out, const std::string& where, const TQivCardsButton* b) {
    const TRect box = b->CaptionBox();
    out.push_back({where, StripAccelerator(b->text()), b->CaptionFont(), box.Width(), box.Height(),
                   false, ReadableFloorPixels(LanguageFont(b->font(), CurrentLanguage()))});
}

void AddLabel(Out& out, const std::string& where, const QLabel* l) {
    out.push_back({where, l->text(), l->font(), l->width(), l->height(), l->wordWrap()});
}

// With ZORVAK_SCREENSHOT_DIR set, the windows are saved there to be looked at.
void Shoot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("ZORVAK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w->grab().save(dir + QStringLiteral("/textfit-%1-%2-size%3.png")
                             .arg(name, LanguageCode(Core.LanguageIndex))
                             .arg(Core.WindowSize));
}

class TextFitTest : public testing::Test {
public:
    void SetUp() override {
        ResetWindowTestState();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        // The card skins of design 1 come from the graphics library the
        // build makes.
        if (QFile::exists(QStringLiteral(ZORVAK_BINARY_DIR "/addons/QivCGraph1.dll")))
            ResourceModules::InstallBundledLibraries(QStringLiteral(ZORVAK_BINARY_DIR "/addons"),
                                                     tmp.Shared());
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

    // The menu at a window size in a language, captioned as the language
    // option leaves it.
    void Build(int size, int language) {
        Core.LanguageIndex = uint8_t(language);
        SetScreenSizeForTests(QSize(1920, 1080));
        Core.WindowSize = uint8_t(size);
        ApplyWindowSize();
        ASSERT_EQ(Core.WindowSize, size);
        LocalizeOptionsAndMenu(true);
    }

    void MenuButtons(Out& out) {
        const std::pair<const char*, QWidget*> buttons[] = {
            {"Button1", form->Button1},   {"Button6", form->Button6},   {"Button9", form->Button9},
            {"Button10", form->Button10}, {"Button11", form->Button11}, {"BMode", form->BMode},
            {"BHistory", form->BHistory}, {"Panel4", form->Panel4}};
        for (const auto& [name, w] : buttons)
            AddButton(out, std::string("menu ") + name, static_cast<TQivCardsButton*>(w));
        // The other records header too.
        Core.RecordsViewMode = 2;
        LocalizeOptionsAndMenu(true);
        AddButton(out, "menu Panel4 view 2", static_cast<TQivCardsButton*>(form->Panel4));
        Core.RecordsViewMode = 1;
    }

    void TableButtons(Out& out) {
        LayoutRoundButtons(*form);
        for (RoundCaption c : {RoundCaption::ToBeginOfRound, RoundCaption::Ok,
                               RoundCaption::NextRound, RoundCaption::ToSumUpOfGame}) {
            form->Button7->setText(CaptionText(c));
            AddButton(out, "table Button7", form->Button7);
        }
        form->Button8->setText(W::ExitToMenu());
        AddButton(out, "table Button8", form->Button8);
    }

    void HistoryWindow(Out& out) {
        History = HistoryState{};
        History.HistoryFirstShow = true;
        auto* w = new TFHistory;
        w->show();
        const QFont gridFont = w->SG->horizontalHeader()->font();
        for (int c = 0; c < w->SG->columnCount(); ++c) {
            const QString text = w->SG->horizontalHeaderItem(c)->text();
            out.push_back({"history header " + std::to_string(c), text,
                           HistoryCellFont(gridFont, text, w->SG->columnWidth(c)),
                           HistoryCellTextRoom(w->SG->columnWidth(c)), 0});
        }
        // The words and the widest numbers that data rows hold, in their
        // columns.
        const std::pair<int, QString> cells[] = {
            {0, QStringLiteral("23:59")},  {1, QStringLiteral("31.12.2024")},
            {3, QStringLiteral("999")},    {4, QStringLiteral("-999999")},
            {5, QStringLiteral("-99,99")}, {6, W::HistoryLocal()},
            {6, W::HistoryNet()},          {6, W::HistoryAccount()},
            {6, W::HistoryTourney()}};
        for (const auto& [c, text] : cells)
            out.push_back({"history cell " + std::to_string(c), text,
                           HistoryCellFont(w->SG->font(), text, w->SG->columnWidth(c)),
                           HistoryCellTextRoom(w->SG->columnWidth(c)), 0});
        out.push_back({"history list", w->ListBox1->item(0)->text(), w->ListBox1->item(0)->font(),
                       w->ListTextRoom(), 0});
        AddButton(out, "history Ok", w->Button1);
        Shoot(w, QStringLiteral("history%1").arg(Core.LanguageIndex));
        w->close();
    }

    void ScoreSheet(Out& out) {
        // The widest values a sheet holds.
        TCount& sheet = Game.CurrentScoreSheet;
        sheet.Count_KonAll = "99999";
        sheet.Count_KonCur = "25";
        sheet.Count_ScoBeg = "-9999";
        sheet.Count_ScoCur = "-9999";
        sheet.Count_ScoAll = "-99999";
        sheet.Count_ReiBeg = "-99,99";
        sheet.Count_ReiCur = "-99,99";
        for (bool purple : {false, true}) {
            Core.PurpleDesign = purple;
            auto* w = new TFormCount;
            w->show();
            const std::string look = purple ? "score sheet purple " : "score sheet grey ";
            AddLabel(out, look + "Label1", w->Label1);
            for (int i = 1; i <= 7; ++i) {
                AddLabel(out, look + "title " + std::to_string(i), w->TitleLabels[i]);
                AddLabel(out, look + "value " + std::to_string(i), w->ValueLabels[i]);
            }
            AddButton(out, look + "Ok", w->Button1);
            Shoot(w, QStringLiteral("count%1-%2").arg(purple).arg(Core.LanguageIndex));
            w->close();
        }
        Core.PurpleDesign = false;
    }

    void TopTen(Out& out) {
        ClubText club = NewClubText();
        std::vector<std::string> lines(club.begin(), club.end());
        const auto rows = LocalTopTenRows(lines);
        EXPECT_EQ(rows.size(), 10u);
        for (bool net : {false, true})
            for (const TSpanText& t :
                 LocalTopTenTexts(rows, net, ResultsFont(Core.FontSerif, 20, "serif")))
                out.push_back({"top ten", t.Text, t.Font, t.X2 - t.X1, 0});
        auto* w = new TFormTopTen;
        w->show();
        AddButton(out, "top ten Ok", w->Button1);
        Shoot(w, QStringLiteral("topten%1").arg(Core.LanguageIndex));
        w->close();
    }

    // The text fits its box in the font it is drawn with, every character
    // has a glyph, and the fitting kept it readable.
    static void Check(const Measured& m) {
        // A few words are empty on purpose in some languages.
        if (m.text.isEmpty()) return;
        const std::string what = m.where + " \"" + m.text.toStdString() + "\"";
        EXPECT_TRUE(FontCoversText(m.font, m.text))
            << what << " has no glyph in " << m.font.families().join(',').toStdString();
        if (m.wrapped) {
            EXPECT_TRUE(WrappedTextFits(m.font, m.text, m.width, m.height))
                << what << " wrapped in " << m.width << " x " << m.height;
            // Lines break between words (or, in CJK, between characters),
            // never inside one too wide for the box.
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, m.text);
            const QFontMetrics fm(m.font);
            for (int from = 0, to = breaks.toNextBoundary(); to != -1;
                 from = to, to = breaks.toNextBoundary())
                EXPECT_LE(fm.horizontalAdvance(m.text.mid(from, to - from).trimmed()), m.width)
                    << what << " is wrapped inside a word";
        } else {
            const QFontMetrics fm(m.font);
            EXPECT_LE(fm.horizontalAdvance(m.text), m.width) << what;
            if (m.height > 0) {
                EXPECT_LE(fm.tightBoundingRect(m.text).height(), m.height) << what;
            }
        }
        EXPECT_GE(FontPixels(m.font), m.floor) << what;
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(TextFitTest, EveryCaptionOfEveryLanguageKeepsToItsBox) {
    using Collect = void (TextFitTest::*)(Out&);
    struct Surface {
        const char* name;
        Collect collect;
        bool everyLook; // the main window's buttons, drawn in each look
    };
    const Surface surfaces[] = {
        {"menu buttons", &TextFitTest::MenuButtons, true},
        {"table buttons", &TextFitTest::TableButtons, true},
        {"history window", &TextFitTest::HistoryWindow, false},
        {"score sheet", &TextFitTest::ScoreSheet, false},
        {"local top ten", &TextFitTest::TopTen, false},
    };
    // The main window's looks: the plain skins, and the card skins with the
    // new buttons.
    const struct {
        const char* name;
        uint8_t design;
        bool newButtons;
    } looks[] = {{"design 0", 0, false}, {"design 1", 1, true}};
    for (int size : {1, 5})
        for (int language = 0; language < LanguageCount; ++language)
            for (const auto& look : looks) {
                const bool first = &look == &looks[0];
                Core.MenuDesign = Core.TableDesign = look.design;
                Core.NewButtons = look.newButtons;
                Build(size, language);
                ApplyButtonStyle();
                if (first) Shoot(form.get(), QStringLiteral("menu%1").arg(language));
                for (const Surface& surface : surfaces) {
                    if (!first && !surface.everyLook) continue;
                    SCOPED_TRACE(testing::Message()
                                 << surface.name << ", " << look.name << ", size " << size
                                 << ", language " << LanguageCode(language).toStdString()
                                 << language);
                    Out out;
                    (this->*surface.collect)(out);
                    ASSERT_FALSE(out.empty());
                    for (const Measured& m : out)
                        Check(m);
                }
            }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join('|').toStdString();
}

} // namespace
