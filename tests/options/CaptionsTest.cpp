/*
 * Checks LocalizeOptionsAndMenu, which puts the interface language of Core.LanguageIndex into the
 * main window, the standard message buttons and the dialog titles. The options window and the menu
 * screen are reached through TCaptionPort; the fixture implements that port itself and records the
 * calls in steps, so both their presence and their order can be tested. A language or mode set in
 * Core shows only after the next call. The argument is true for the start-up call and false for a
 * change made later.
 */
#include "options/Captions.h"
#include "platform/Dialogs.h"

#include "core/CoreState.h"
#include "core/Languages.h"
#include "core/WindowRegistry.h"
#include "game/MainWindow.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct CaptionsTest : testing::Test, TTestPorts<TCaptionPort> {
    TempProgramFolder folder;
    std::unique_ptr<TForm1> form;
    std::vector<std::string> steps;
    // While this is true, the language and mode captions are not drawn; a test that expects them
    // has to clear it first.
    bool intro = true;

    void SetUp() override {
        Core = CoreState{};
        form = std::make_unique<TForm1>();
    }
    void TearDown() override { form.reset(); }

    // The options window's and the menu screen's side, recorded.
    void LayoutOptionsWindow() override { steps.push_back("layout"); }
    // Notes the text Button6 has at the moment of the call, which reveals whether the main window
    // was already translated by then.
    void OptionsCaptions() override {
        steps.push_back("options " + form->Button6->text().toStdString());
    }
    void DrawLanguageFlag() override { steps.push_back("flag"); }
    bool IntroShowing() override { return intro; }
    void DrawLanguageCaption() override { steps.push_back("language caption"); }
    void DrawModeCaption(bool net) override { steps.push_back(net ? "mode net" : "mode local"); }

    // The order is fixed, because the tests compare by position: 0 is the window title, 1 is
    // Button6 and 8 is the Quit action.
    std::vector<std::string> MainTexts() const {
        std::vector<std::string> t;
        t.push_back(form->windowTitle().toStdString());
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(form->Button6),
                                   static_cast<QAbstractButton*>(form->Button9),
                                   static_cast<QAbstractButton*>(form->Button10),
                                   static_cast<QAbstractButton*>(form->Button11),
                                   static_cast<QAbstractButton*>(form->BMode),
                                   static_cast<QAbstractButton*>(form->BHistory)})
            t.push_back(b->text().toStdString());
        for (QAction* a : {form->GenCount, form->Quit, form->ChangeName, form->MSpeed, form->Help,
                           form->About, form->MRadio, form->MChat})
            t.push_back(a->text().toStdString());
        return t;
    }
};

} // namespace

TEST_F(CaptionsTest, MainMenuCaptionsInTheInterfaceLanguage) {
    const std::vector<std::string> english = {
        "Zorvak", "New Player", "Top Ten",       "Options",      "Exit",
        "Mode",   "History",    "General score", "Exit to menu", "To change a name",
        "Speed",  "Help",       "About",         "Radio",        "Chat"};
    LocalizeOptionsAndMenu(true);
    EXPECT_EQ(MainTexts(), english);

    Core.LanguageIndex = 1;
    LocalizeOptionsAndMenu(true);
    const std::vector<std::string> russian = MainTexts();
    EXPECT_EQ(russian[0], TitleText(1).toStdString());
    EXPECT_EQ(russian[1], "Новый игрок");
    EXPECT_EQ(russian[8], "Выход в меню");
    // Every caption of every language is a real text.
    for (int lang = 0; lang < 10; ++lang) {
        Core.LanguageIndex = uint8_t(lang);
        LocalizeOptionsAndMenu(true);
        for (const std::string& t : MainTexts())
            EXPECT_FALSE(t.empty()) << lang;
    }
}

TEST_F(CaptionsTest, StandardButtonsAndMessageTitlesSpeakTheLanguage) {
    // Builds a new box on each call, so the text is the one a dialog opened at that moment would
    // show.
    auto yesText = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text();
    };
    LocalizeOptionsAndMenu(true);
    const QString english = yesText();
    EXPECT_EQ(english, QStringLiteral("&Yes"));
    EXPECT_EQ(Dialogs::CurrentTitles().Confirm, QStringLiteral("Confirm"));
    const struct {
        int language;
        const char* confirm;
    } cases[] = {{1, "Подтверждение"}, {2, "Bestätigung"}, {8, "確認"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Core.LanguageIndex = uint8_t(c.language);
        LocalizeOptionsAndMenu(true);
        // The button only has to differ from English, while the title below is compared word for
        // word.
        EXPECT_NE(yesText(), english);
        EXPECT_EQ(Dialogs::CurrentTitles().Confirm, QString::fromUtf8(c.confirm));
    }
    // Going back to English must bring "&Yes" back; a translation left installed would show up
    // here.
    Core.LanguageIndex = 0;
    LocalizeOptionsAndMenu(true);
    EXPECT_EQ(yesText(), english);
}

TEST_F(CaptionsTest, RecordsHeaderFollowsTheViewMode) {
    auto* header = qobject_cast<QAbstractButton*>(form->Panel4);
    // The cast gives null if Panel4 is no button, and the test must stop before header is used.
    ASSERT_NE(header, nullptr) << "the records header is a button";
    Core.RecordsViewMode = 1;
    LocalizeOptionsAndMenu(true);
    EXPECT_EQ(header->text(), QStringLiteral(" The members of club    Games    Score "));
    // Mode 2 changes the last column from Score to Rating. The spaces belong to the expected text.
    Core.RecordsViewMode = 2;
    LocalizeOptionsAndMenu(true);
    EXPECT_EQ(header->text(), QStringLiteral(" The members of club    Games   Rating "));
}

TEST_F(CaptionsTest, StartUpCallTouchesOnlyTheMainWindow) {
    QDialog options;
    options.setObjectName(QStringLiteral("FormOptions"));
    // Registered on purpose: without an options window, the empty list below would not show that
    // the start-up call skips it.
    WindowRegistry::Register(&options);
    LocalizeOptionsAndMenu(true);
    EXPECT_TRUE(steps.empty()); // no options window, no captions pictures on the intro
}

TEST_F(CaptionsTest, WithTheOptionsWindowOpenItComesFirst) {
    Core.NetworkGame = true;
    // With the intro gone the two captions are drawn even if no options window exists, and
    // NetworkGame selects "mode net".
    intro = false;
    LocalizeOptionsAndMenu(false); // the options window is not open
    EXPECT_EQ(steps, (std::vector<std::string>{"language caption", "mode net"}));

    steps.clear();
    QDialog options;
    options.setObjectName(QStringLiteral("FormOptions"));
    WindowRegistry::Register(&options);
    // The call above left Button6 in English. "options New Player" in the steps is thus the old
    // text; had the main window been translated first, it would read "Neuer Spieler".
    Core.LanguageIndex = 2;
    LocalizeOptionsAndMenu(false);
    // The options window before the main window takes the new language.
    EXPECT_EQ(steps, (std::vector<std::string>{"layout", "options New Player", "flag",
                                               "language caption", "mode net"}));
    EXPECT_EQ(form->Button6->text(), QStringLiteral("Neuer Spieler"));
}
