// Wrapped texts in the windows: Japanese lines break between words in the
// about and support windows in every look, and a button's wide letters keep
// air inside its focus frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QTextLayout>
#include <memory>

#include "WindowTestState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Languages.h"
#include "core/LineBreaks.h"
#include "core/SkinButton.h"
#include "extras/AboutWindow.h"
#include "extras/SupportWindow.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

namespace {

constexpr int Japanese = 8;

// The lines a label shows its text in, as it lays them out.
QStringList LabelLines(const QLabel* label) {
    const QString text = label->text();
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lines << WithoutJoiners(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

struct WrapWindows : testing::Test {
    TempProgramFolder tmp;
    FakeDialogs dialogs;

    void SetUp() override {
        ResetWindowTestState();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        // The purple look needs the graphics library the build makes.
        if (QFile::exists(QStringLiteral(ZORVAK_BINARY_DIR "/addons/QivCGraph1.dll")))
            ResourceModules::InstallBundledLibraries(QStringLiteral(ZORVAK_BINARY_DIR "/addons"),
                                                     tmp.Shared());
        ResourceModules::ClearCache();
    }
    void TearDown() override {
        SoundPlayer::SetHook(nullptr);
        Core = CoreState{};
        ResourceModules::ClearCache();
    }
    static void SetLook(bool purple) {
        Core.PurpleDesign = purple;
        Core.AuxDesign = 2;
        Core.LanguageIndex = Japanese;
    }
    // The window as a player sees it: shown, fitted, and made active.
    static void Open(QWidget* w) {
        w->show();
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(w);
        w->activateWindow();
        QCoreApplication::processEvents();
    }
};

// Each word stands whole on one line of the label.
void ExpectWordsWhole(const QLabel* label, const QStringList& words) {
    const QStringList lines = LabelLines(label);
    SCOPED_TRACE(lines.join(QStringLiteral(" / ")).toStdString());
    EXPECT_GT(lines.size(), 1) << "the text does not wrap here";
    for (const QString& word : words) {
        const bool whole = std::any_of(lines.cbegin(), lines.cend(),
                                       [&](const QString& line) { return line.contains(word); });
        EXPECT_TRUE(whole) << word.toStdString() << " is cut between two lines";
    }
}

TEST_F(WrapWindows, JapaneseAboutNoteKeepsItsWordsWhole) {
    for (bool purple : {false, true}) {
        SCOPED_TRACE(purple ? "purple" : "grey 2");
        SetLook(purple);
        auto w = std::make_unique<TFormAbout>();
        Open(w.get());
        ASSERT_EQ(w->Look() == TWindowLook::Purple, purple);
        ExpectWordsWhole(w->Label10, {QStringLiteral("効果音"), QStringLiteral("使われています"),
                                      QStringLiteral("感謝します")});
        // Shown again as the window becomes active once more.
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(w.get(), &activation);
        ExpectWordsWhole(w->Label10, {QStringLiteral("効果音"), QStringLiteral("使われています")});
    }
}

TEST_F(WrapWindows, JapaneseSupportAppealKeepsItsWordsWhole) {
    SetLook(true);
    auto w = std::make_unique<TFormThank>();
    Open(w.get());
    if (w->Look() != TWindowLook::Purple) GTEST_SKIP() << "no graphics library in this build";
    ExpectWordsWhole(w->LabelBg, {QStringLiteral("ご支援を"), QStringLiteral("ゲームを")});
}

// A caption in a CJK face fills its face's square: on a button that draws a
// focus frame it stays clear of the frame, above and below, in the looks of
// the purple statistics window's buttons.
TEST(SkinButtonCaption, WideLettersKeepAirInsideTheFocusFrame) {
    Core = CoreState{};
    Core.LanguageIndex = Japanese;
    QWidget owner;
    TQivCardsButton b(&owner);
    b.setGeometry(10, 10, 400, 30);
    b.SetHeightSB(D30);
    b.SetColorSB(DCards);
    b.SetNata(false); // the look that frames the focus
    QFont f(Core.FontDecor);
    f.setPixelSize(20);
    f.setBold(true);
    b.setFont(f);
    for (const char* text : {"このゲームが好き！", "我喜欢这个游戏！", "이 게임이 좋아요!", "OK"}) {
        SCOPED_TRACE(text);
        b.setText(QString::fromUtf8(text));
        const int inset = b.FocusFrameInset();
        ASSERT_GT(inset, 0);
        const QRect ink = QFontMetrics(b.CaptionFont()).tightBoundingRect(b.text());
        // The frame's line is a pixel wide, and a pixel of air inside it.
        EXPECT_LE(ink.height(), b.height() - 2 * (inset + 1 + 1));
        EXPECT_GE(FontPixels(b.CaptionFont()), ReadableFloorPixels(f));
        // ZORVAK_SHOTS=<folder> keeps the focused button for a look by eye.
        if (const QByteArray shots = qgetenv("ZORVAK_SHOTS"); !shots.isEmpty()) {
            owner.resize(420, 50);
            owner.show();
            b.SetButtonStyle(true);
            b.setFocus();
            QCoreApplication::processEvents();
            b.grab().save(QString::fromLocal8Bit(shots) +
                          QStringLiteral("/focus-frame-%1.png").arg(b.text().size()));
        }
    }
    Core = CoreState{};
}

} // namespace
