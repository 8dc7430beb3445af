// The main window's start-up against a fake web service, its close question,
// "Exit to menu" and the help command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/Fonts.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "engine/GameState.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivService.h"
#include "game/EndOfGame.h"
#include "game/LanPlay.h"
#include "game/MainCommands.h"
#include "game/MainWindow.h"
#include "game/MenuScreen.h"
#include "game/Notices.h"
#include "game/Radio.h"
#include "game/RoundWindow.h"
#include "game/SidePanels.h"
#include "game/StartUp.h"
#include "game/TableLayout.h"
#include "netplay/TourLobby.h"
#include "netplay/WaitWindow.h"
#include "online/AccountWindow.h"
#include "online/OnlineState.h"
#include "online/PassportPort.h"
#include "online/RatingGame.h"
#include "online/TopTenViewer.h"
#include "options/Appliers.h"
#include "options/Captions.h"
#include "options/OptionsWindow.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// Takes the main window from its queued start-up through title screen, menu and table to its
// close, against a web service on the local machine and files in a temporary folder. SetUp resets
// the shared globals and serves a config page whose scrambled addresses lead the start-up to the
// fake statistics and account pages. The helpers write club files and bring a window to the screen
// a test begins on. The tests then press buttons and read back the globals, the recorded requests,
// the dialogs and the files on disk.
std::string PadRight(std::string s, size_t n) {
    s.resize(std::max(s.size(), n), ' ');
    return s;
}

// A club slot line: name, rating, games, cycle score, the password's code.
std::string SlotLine(const std::string& name, int games) {
    std::string g = std::to_string(games);
    // The columns are fixed: 20 for the name and 10 for the rating put the games count at offset
    // 30, seven wide, so 3 becomes six blanks and a 3. PadRight does not cut, so a name over 20
    // characters would shift the rest, and a count over seven digits would make the unsigned 7 -
    // g.size() wrap.
    return PadRight(name, 20) + "  0,000000" + std::string(7 - g.size(), ' ') + g + " " + "    40" +
           EncodeSlotPassword(PadSlotPassword(""));
}

// The fixture holds no window. Each test makes its own, because files, globals and service answers
// often have to be in place before the start-up reads them, and some tests need two windows in a
// row.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        Club = ClubState{};
        Online = OnlineState{};
        Win = MainWindowState{};
        Servers = ServerConfig{};
        // Nothing is expected to listen on this port, so requests to the site fail unless a test
        // points the address at a server of its own.
        Servers.SiteAddress = "http://127.0.0.1:1/";
        server.Handle("/stat", [](const FakeRequest&) { return FakeReply{200, "$ ok#"}; });
        // By default the account page refuses, so no test is signed in unless it brings its own
        // account service.
        server.Handle("/acc", [](const FakeRequest&) { return FakeReply{200, "no"}; });
        // The page and its address are scrambled with keys held in Servers, so both lines must
        // follow the reset of Servers above.
        server.SetPage("/config", ConfigPage());
        Servers.ConfigPageScrambled = ScrambleText(server.Url("/config"), Servers.ScrambleKeyPages);
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
    }
    void TearDown() override {
        SoundPlayer::SetHook(nullptr);
        // The opener is static and the help test's one captures that test's locals by reference,
        // so it must not outlive the test.
        TForm1::HelpOpener = nullptr;
        TForm1::HelpFolder.clear();
        Servers = ServerConfig{};
    }

    // The two addresses are scrambled with different keys, one for pages and one for accounts.
    // accountsUrl is read when the page is built, so a test that sets it must serve a new page
    // afterwards.
    std::string ConfigPage() const {
        return "StatPath=" + ScrambleText(server.Url("/stat"), Servers.ScrambleKeyPages) +
               "#\r\nAccPath=" +
               ScrambleText(accountsUrl.empty() ? server.Url("/acc") : accountsUrl,
                            Servers.ScrambleKeyAccounts) +
               "#\r\nNewsZorvak5.3=N#";
    }
    std::vector<FakeRequest> RequestsTo(const std::string& path) const {
        std::vector<FakeRequest> r;
        for (const auto& q : server.Requests())
            if (q.path == path && q.method == "POST") r.push_back(q);
        return r;
    }
    // Writes a club file whose line 17 carries `marker`.
    void WriteClubFile(const char* name, const std::string& marker,
                       const std::vector<std::string>& slotLines = {}) {
        ClubText lines = NewClubText();
        // Overwrites three characters in place, so the marker must have exactly three letters to
        // keep the line's length.
        lines[17].replace(6, 3, marker);
        for (size_t i = 0; i < slotLines.size(); ++i)
            lines[int(i) + 1] = slotLines[i];
        // Must follow the last edit: the checksums then match the lines, even where a test damages
        // a slot line on purpose.
        ComputeClubChecksums(lines);
        tmp.Write(QString::fromLatin1(name), ClubFileBytes(lines));
    }
    // Shows the window and lets its queued start-up run.
    void Start(TForm1& form) {
        form.show();
        EXPECT_FALSE(form.StartUpDone()); // queued, not run inside the show
        // The limit of 100 passes turns a start-up that hangs in the queue into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 100 && !form.StartUpDone(); ++i)
            QApplication::processEvents();
        // A failed ASSERT leaves this helper only; the calling test goes on unless it wraps the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(form.StartUpDone());
    }
    // The table of a game of club slot `slot` (0: a new player).
    void ToTable(TForm1& form, int slot) {
        Start(form);
        form.LeaveTitleScreen();
        if (slot == 0) {
            StartNewPlayerGame(form, "Newbie", "");
        } else {
            // StartLocalGame takes no slot argument, so the slot has to stand in Game before the
            // call.
            Game.PlayerSlot = uint8_t(slot);
            StartLocalGame(form);
        }
        ASSERT_TRUE(Game.TableActive);
        ASSERT_FALSE(Win.MenuScreenShowing);
    }
    // Reads the club file on disk, not the program's state, so it shows what was really saved. The
    // name comes back padded to 20 characters, which is why the tests compare it with PadRight; a
    // missing line or an empty slot gives an empty string.
    std::string SlotName(int slot) {
        const auto line = ReadClubLine(tmp.Program() + "Zorvak.clb", slot);
        return line && !IsEmptySlot(*line) ? line->substr(0, 20) : std::string();
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    FakeHttpServer server;
    std::string accountsUrl; // empty: the server's refusing "/acc"
};

} // namespace

// The launch is posted by both windows, but stat2 is "1" for the first and "0" for the second,
// once the installation has been counted.
TEST_F(MainWindowTest, StartUpPostsTheLaunchAndCountsTheInstallationOnce) {
    SeedSettingsFile(tmp.Program()); // a new installation: not yet counted
    {
        TForm1 form;
        Start(form);
        ASSERT_EQ(RequestsTo("/stat").size(), 1u);
        EXPECT_EQ(RequestsTo("/stat")[0].form.at("gid"), "32");
        EXPECT_EQ(RequestsTo("/stat")[0].form.at("stat1"), "1");
        EXPECT_EQ(RequestsTo("/stat")[0].form.at("stat2"), "1");
        EXPECT_TRUE(Core.InstallCounted);
        form.close();
    }
    {
        // Core is not reset between the two windows; only the window itself is new.
        TForm1 form;
        Start(form);
        ASSERT_EQ(RequestsTo("/stat").size(), 2u);
        EXPECT_EQ(RequestsTo("/stat")[1].form.at("stat2"), "0");
        form.close();
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join(" | ").toStdString();
}

TEST_F(MainWindowTest, MissingClubFileClosesWithoutSavingSettings) {
    SeedSettingsFile(tmp.Program());
    // Taken before the window exists, so the comparison at the end catches a write by the start-up
    // as well as one by the close.
    const std::string settings = tmp.Read("Zorvak.ini");
    QFile::remove(tmp.Program() + "Zorvak.clb");
    TForm1 form;
    // The start-up must report itself done on this early way out too, or the helper's assertion
    // would fail.
    Start(form);
    EXPECT_FALSE(form.isVisible());
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.shown[0].text.contains(W::CantFindFile()))
        << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(tmp.Read("Zorvak.ini"), settings);
    EXPECT_TRUE(RequestsTo("/stat").empty());
    EXPECT_TRUE(RequestsTo("/acc").empty());
}

TEST_F(MainWindowTest, MarkerKuvSkipsTheLaunchPostAndTheStartUpSave) {
    // The marker goes into Zorvak.net; the seeded Zorvak.clb stays as it is, so the club-file
    // check still passes.
    WriteClubFile("Zorvak.net", "kuv");
    TForm1 form;
    Start(form);
    EXPECT_EQ(Club.ClubMarker, "kuv");
    EXPECT_TRUE(RequestsTo("/stat").empty());
    // No settings file was seeded here, so its mere existence tells whether the program has saved.
    EXPECT_FALSE(tmp.Exists("Zorvak.ini"));
    form.close(); // the settings are still saved on the way out
    EXPECT_TRUE(tmp.Exists("Zorvak.ini"));
}

TEST_F(MainWindowTest, StoredPasswordIsSentWithDashesForBlankHashAndDollar) {
    QFile user(tmp.Shared() + "QivUser.qiv");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    // The user file holds a heading, the nick and the password scrambled with the accounts key. It
    // keeps the password as typed; the dashes come in at sign-in.
    user.write(("Qiv User File\r\nAnna\r\n" + ScrambleText("a b#c$d", Servers.ScrambleKeyAccounts) +
                "\r\n")
                   .c_str());
    user.close();
    // The account's password is the one the sign-in sends.
    FakeQivService accounts;
    FakeAccount anna;
    anna.Pw = "a-b-c-d";
    anna.City = "Tula";
    accounts.AddAccount("Anna", anna);
    accountsUrl = accounts.Url();
    // The page served by SetUp still carries the refusing address, so it is built again now that
    // accountsUrl is set.
    server.SetPage("/config", ConfigPage());

    TForm1 form;
    Start(form);
    ASSERT_EQ(accounts.Requests().size(), 1u);
    EXPECT_EQ(accounts.LastFields().at("pw"), "a-b-c-d");
    EXPECT_EQ(accounts.LastFields().at("nick"), "Anna");
    EXPECT_EQ(Game.UserState, 2);
    EXPECT_TRUE(Online.UserFileSaved);
    EXPECT_EQ(Online.CurrentUser.City, "Tula");
    // After the sign-in the dashed form is what is kept, scrambled again with the accounts key.
    EXPECT_EQ(Online.CurrentUser.PwC, ScrambleText("a-b-c-d", Servers.ScrambleKeyAccounts));
    form.close();

    // A refused sign-in leaves the player signed out.
    accounts.SetMode(FakeQivService::Mode::Refuse);
    // A second window is needed because the sign-in from the stored file belongs to the start-up.
    // UserState drops from 2, signed in, to 1.
    TForm1 again;
    Start(again);
    EXPECT_EQ(Game.UserState, 1);
    EXPECT_TRUE(Online.UserFileSaved);
    // Blank, hash and dollar each become one dash and the x stays, so the length does not change.
    EXPECT_EQ(SignInPassword(" #$x"), "---x");
}

TEST_F(MainWindowTest, CloseFromTheTableAsksAndNoKeepsTheGame) {
    // Two slots are needed: with Boris below Anna, giving up slot 1 shows as Boris moving into it.
    WriteClubFile("Zorvak.clb", "zvk", {SlotLine("Anna", 3), SlotLine("Boris", 1)});
    TForm1 form;
    ToTable(form, 1);
    // Drops whatever was shown on the way to the table, so the count of one below is the close
    // question alone.
    dialogs.Clear();
    dialogs.answers = {Dialogs::Result::No};
    form.close();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, W::LeaveFromGame() + " " + W::AllDataLost());
    EXPECT_EQ(dialogs.shown[0].buttons, Dialogs::mbYes | Dialogs::mbNo);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(Game.TableActive);
    EXPECT_EQ(SlotName(1), PadRight("Anna", 20));

    // The first answer has been used up, so the second close needs its own. The list of shown
    // dialogs is not cleared, as it is not counted again.
    dialogs.answers = {Dialogs::Result::Yes};
    form.close();
    EXPECT_FALSE(form.isVisible());
    // Leaving a slot's game gives the slot up; the one below moves up.
    EXPECT_EQ(SlotName(1), PadRight("Boris", 20));
    EXPECT_TRUE(tmp.Exists("Zorvak.ini"));
}

TEST_F(MainWindowTest, RadioWaitsForTheMenuAndTheMenuTicksUnderTheOptionsWindow) {
    TForm1 form;
    Start(form);
    // The radio item stays off on the title screen.
    EXPECT_FALSE(form.MRadio->isEnabled());
    form.LeaveTitleScreen();
    ASSERT_TRUE(Win.MenuScreenShowing);
    EXPECT_TRUE(form.MRadio->isEnabled());
    // The candle flames go on while the options window is open.
    ModalAnswers modal;
    // Starts at -1 so that three outcomes stay apart: the window did not open, it opened without a
    // tick (0), and the flames moved (1).
    int ticked = -1;
    modal.On(QStringLiteral("FormOptions"), [&](QDialog* d) {
        const uint8_t before = Menu.FlameStep;
        // Fires the timer's signal directly, so the test does not wait for the real interval.
        QMetaObject::invokeMethod(form.Timer1, "timeout"); // through the table gate
        ticked = Menu.FlameStep != before;
        d->close();
    });
    form.Button10->click();
    // The click returns once the modal window is closed, so the handler's results can be read
    // here.
    EXPECT_EQ(modal.Seen, QStringList{QStringLiteral("FormOptions")});
    EXPECT_EQ(ticked, 1);
    dialogs.Clear();
    form.close();
}

// The station list from the site is read once a run: the options window's
// openings and tab switches ask the site nothing more.
TEST_F(MainWindowTest, TheOptionsWindowAndItsTabsFetchTheStationListOnceARun) {
    // A server of its own for the site, separate from the fixture's, so that requests for the
    // station list can be counted alone.
    FakeHttpServer site;
    site.SetPage(std::string("/") + RadioListSitePath, "");
    // Kept to be put back at the end, because the address set next belongs to a server that goes
    // away with this test.
    const ServerConfig servers = Servers;
    Servers.SiteAddress = site.Url("/");
    Core.RadioListFromServer = true;
    TForm1 form;
    Start(form);
    form.LeaveTitleScreen();
    // Counted after the start-up, so the later comparisons show only what the options window adds.
    const size_t before = site.RequestsTo(std::string("/") + RadioListSitePath);
    EXPECT_EQ(before, 1u) << "the start-up reads it";
    ModalAnswers modal;
    modal.On(QStringLiteral("FormOptions"), [](QDialog* d) {
        QTabWidget* tabs = static_cast<TFormOptions*>(d)->PageControl1;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Lets work queued by the tab switch run, so a request made late would still be
            // counted.
            QApplication::processEvents();
        }
        d->close();
    });
    form.Button10->click();
    form.Button10->click();
    EXPECT_EQ(modal.Seen.size(), 2);
    EXPECT_EQ(site.RequestsTo(std::string("/") + RadioListSitePath), before);
    // Picking the site's list anew reads it anew.
    modal.On(QStringLiteral("FormOptions"), [](QDialog* d) {
        auto* w = static_cast<TFormOptions*>(d);
        // Clicking a radio button that is already checked changes nothing, so the choice moves to
        // the other item first. The click on item 0 is then a real change and brings the count
        // from 1 to 2.
        w->RGRadio->Item(1)->click();
        w->RGRadio->Item(0)->click();
        d->close();
    });
    form.Button10->click();
    EXPECT_EQ(site.RequestsTo(std::string("/") + RadioListSitePath), before + 1);
    Servers = servers;
    Core.RadioListFromServer = false;
    dialogs.Clear();
    form.close();
}

// The counterpart of closing from the table: no game is running, so no question comes and no
// answer is prepared.
TEST_F(MainWindowTest, CloseFromTheMenuAsksNothing) {
    TForm1 form;
    Start(form);
    form.LeaveTitleScreen();
    ASSERT_TRUE(Win.MenuScreenShowing);
    dialogs.Clear();
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
}

// The answer decides whether the window leaves the table; the slot decides whether the club file
// changes. Slot 1 with Yes gives Anna up and Boris moves in, while a new player who leaves has no
// slot to lose and Anna stays.
TEST_F(MainWindowTest, ExitToMenuGivesUpOnlyAClubSlot) {
    const struct {
        int slot; // 0: a new player
        Dialogs::Result answer;
        bool leaves;
        std::string slot1After;
    } cases[] = {
        {1, Dialogs::Result::No, false, "Anna"},
        {1, Dialogs::Result::Yes, true, "Boris"},
        {0, Dialogs::Result::Yes, true, "Anna"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Written anew for each case, since the case before may have given up a slot.
        WriteClubFile("Zorvak.clb", "zvk", {SlotLine("Anna", 3), SlotLine("Boris", 1)});
        TForm1 form;
        ToTable(form, c.slot);
        dialogs.Clear();
        dialogs.answers = {c.answer};
        form.QuitClick();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, W::LeaveToMainMenu() + "\n\r" + W::AllDataLost());
        // Three signs of the same state must agree: the menu flag, the table flag and the visible
        // table button.
        EXPECT_EQ(Win.MenuScreenShowing, c.leaves);
        EXPECT_EQ(Game.TableActive, !c.leaves);
        EXPECT_EQ(form.Button7->isVisible(), !c.leaves);
        EXPECT_EQ(SlotName(1), PadRight(c.slot1After, 20));
        // After the No case the game is still on and the close asks again. The slot was checked
        // before this, because a Yes here gives it up.
        dialogs.answers = {Dialogs::Result::Yes};
        form.close();
    }
}

TEST_F(MainWindowTest, HelpOpensItsEnglishContentsAndTellsWhenNothingOpensThem) {
    // The help is installed beside the program; the tests read the sources.
    TForm1::HelpFolder = QStringLiteral(ZORVAK_SOURCE_DIR "/resources/help");
    std::vector<QUrl> opened;
    bool browser = true;
    // Captures browser by reference, so the value each case sets later decides what the opener
    // reports.
    TForm1::HelpOpener = [&](const QUrl& url) {
        opened.push_back(url);
        return browser;
    };
    // What the player is told, in the language of the case.
    const auto excuse = [] { return W::HelpExcuse() + "\n\r" + W::HelpNotTranslated(); };
    const auto notOpened = [] { return W::HelpNotOpened(); };
    // Language 0 gets no excuse; languages 1 and 8 do. A browser that fails adds its own message
    // after it, so the last case shows both in that order.
    const struct {
        int language;
        bool browser;
        // Functions rather than texts, because this table is built before the loop changes
        // LanguageIndex; each text is made only when it is compared.
        std::vector<std::function<QString()>> told;
    } cases[] = {
        {0, true, {}},
        {1, true, {excuse}},
        {0, false, {notOpened}},
        {8, false, {excuse, notOpened}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.browser);
        Core.LanguageIndex = uint8_t(c.language);
        browser = c.browser;
        dialogs.Clear();
        opened.clear();
        // The window is neither shown nor started: the help command works without the start-up.
        TForm1 form;
        form.HelpClick();
        ASSERT_EQ(opened.size(), 1u);
        // The same English page is asked for in each language, once, even when the opener fails.
        EXPECT_TRUE(opened[0].isLocalFile());
        EXPECT_TRUE(opened[0].toLocalFile().endsWith("/help/index.html"));
        ASSERT_EQ(dialogs.shown.size(), c.told.size());
        for (size_t i = 0; i < c.told.size(); ++i)
            EXPECT_TRUE(dialogs.shown[i].text.startsWith(c.told[i]()))
                << dialogs.shown[i].text.toStdString();
    }
    Core.LanguageIndex = 0;
}

TEST_F(MainWindowTest, AClubFileLostAfterTheMenuWasBuiltIsToldAndTheMenuComesBack) {
    const QString path = tmp.Program() + "Zorvak.clb";
    std::string damaged = SlotLine("Anna", 3);
    // Offset 30 is the 20 of the name plus the 10 of the rating. The replacement is seven
    // characters long as well, so the columns after it stay in place.
    damaged.replace(30, 7, "   xyz "); // the games column
    const struct {
        const char* what;
        bool remove;
        QString word;
    } cases[] = {
        {"gone", true, W::CantFindFile()},
        {"damaged", false, W::IncorrectFile()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is good while the menu is built; it is lost or damaged only once the menu
        // stands.
        WriteClubFile("Zorvak.clb", "zvk", {SlotLine("Anna", 3)});
        TForm1 form;
        Start(form);
        form.LeaveTitleScreen();
        ASSERT_TRUE(Win.MenuScreenShowing);
        if (c.remove) {
            ASSERT_TRUE(QFile::remove(path));
        } else {
            // The helper works out the checksums again, so they match the damaged line and the bad
            // games column is what the program meets.
            WriteClubFile("Zorvak.clb", "zvk", {damaged});
        }
        dialogs.Clear();
        Game.PlayerSlot = 1;
        StartLocalGame(form);
        ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.Texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.shown[0].text, c.word + " \"" + path + "\"!");
        // Starting a game had to be undone as a whole: the menu buttons are back, the table's
        // button and cards are hidden, and "Exit to menu" is off.
        EXPECT_TRUE(Win.MenuScreenShowing);
        EXPECT_FALSE(Game.TableActive);
        // isHidden looks at the widget's own state, unlike isVisible, which also depends on the
        // parents being shown.
        EXPECT_FALSE(form.Button1->isHidden());
        EXPECT_FALSE(form.Button6->isHidden());
        EXPECT_TRUE(form.Button7->isHidden());
        EXPECT_TRUE(form.ImageCards2->isHidden());
        EXPECT_FALSE(form.Quit->isEnabled());
        form.close();
    }
}

TEST_F(MainWindowTest, ExitToMenuFromARecordedGameGivesTheMenuItsBackground) {
    TForm1 form;
    Start(form);
    form.LeaveTitleScreen();
    // The copy keeps its pixels when the program puts another image into Core, and QImage compares
    // by content.
    const QImage menuBackground = Core.BackgroundJpeg;
    ASSERT_FALSE(menuBackground.isNull());
    // Set before the game starts, so that the recording and its timer begin with it.
    Core.SaveGamesAsGif = true;
    StartNewPlayerGame(form, "Newbie", "");
    ASSERT_TRUE(Game.TableActive);
    ASSERT_TRUE(form.TimerGIF->isActive());
    ASSERT_NE(Core.BackgroundJpeg, menuBackground); // the recording's felt
    dialogs.answers = {Dialogs::Result::Yes};
    form.QuitClick();
    EXPECT_TRUE(Win.MenuScreenShowing);
    EXPECT_FALSE(form.TimerGIF->isActive());
    EXPECT_EQ(Core.BackgroundJpeg, menuBackground);
    form.close();
}

TEST_F(MainWindowTest, TopTenOpensWithTheOpeningSound) {
    // Declared before the window, so the list is still there if a sound plays while the window is
    // being destroyed.
    std::vector<QByteArray> sounds;
    SoundPlayer::SetHook([&](const QByteArray& wav, bool) { sounds.push_back(wav); });
    QByteArray opening;
    ResourceModules::Load(QString(), ResourceModules::Type::Rcdata, QStringLiteral("WOpenFo"),
                          opening);
    // Without this guard an empty resource could match an empty sound and the test would prove
    // nothing.
    ASSERT_FALSE(opening.isEmpty());
    TForm1 form;
    ModalAnswers modal;
    modal.On(QStringLiteral("FormTopTen"), [](QDialog* d) { d->reject(); });
    form.Button9Click();
    EXPECT_EQ(modal.Seen, QStringList{QStringLiteral("FormTopTen")});
    // The whole list is compared, so a second sound or a different one fails as well.
    EXPECT_EQ(sounds, std::vector<QByteArray>{opening});
}

TEST_F(MainWindowTest, TheWaitingWindowTakesTheButtonStyleAndTheFonts) {
    TForm1 form;
    // FormWait hands out a reference to the one waiting window, which the registry must know under
    // its name.
    TFormWait& wait = FormWait();
    EXPECT_EQ(WindowRegistry::FindByName(QStringLiteral("FormWait")), &wait);
    // Both values are tried, so a style that is applied but cannot be taken back would show.
    for (bool on : {true, false}) {
        Core.NewButtons = on;
        ApplyButtonStyle();
        EXPECT_EQ(wait.Button1->Nata(), on);
        EXPECT_EQ(wait.Button2->Nata(), on);
    }
    // The font applier reaches it through the main window; its heights are
    // the slots' own, whatever the window's scale.
    Core.FontScaleDecor = 150;
    Core.FontScaleSerif = 50;
    Core.ScaleFactor = 2.0;
    form.ApplyFonts();
    // Button1 is 20 pixels high at the default and 30 at 150 percent. The doubled ScaleFactor must
    // not count, or this would be 60.
    EXPECT_EQ(wait.Button1->font().pixelSize(), 30);
    EXPECT_TRUE(wait.Button2->font().bold());
    EXPECT_EQ(wait.Label1->font().pixelSize(), 8);
    Core = CoreState{};
    form.ApplyFonts();
    EXPECT_EQ(wait.Button1->font().pixelSize(), 20);
}

// The radio's stored choice outlives a run in which the radio could not be
// used: with the default settings the station list comes from the site,
// which does not answer here.
TEST_F(MainWindowTest, AnUnusableRadioLeavesItsStoredStationAlone) {
    const std::string stored =
        "Radio X\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n1\r\n70\r\n3\r\n";
    // The order matters: the second pass removes the club file and nothing puts it back.
    for (bool clubFileGone : {false, true}) {
        SCOPED_TRACE(clubFileGone ? "closed by the club-file check" : "closed from the menu");
        // Clears the radio state left in memory by the pass before, so the stored station can only
        // come from the file.
        Notices = NoticesState{};
        QFile radio(tmp.Shared() + RadioStateFileName);
        ASSERT_TRUE(radio.open(QIODevice::WriteOnly | QIODevice::Truncate));
        radio.write(stored.data(), qint64(stored.size()));
        radio.close();
        if (clubFileGone) {
            ASSERT_TRUE(QFile::remove(tmp.Program() + "Zorvak.clb"));
        }
        {
            // The inner block destroys the window before the file is read back, so a write during
            // its destruction would be caught too.
            TForm1 form;
            Start(form);
            if (!clubFileGone) {
                ASSERT_TRUE(form.isVisible());
                EXPECT_TRUE(Core.RadioListFromServer);
                EXPECT_FALSE(Notices.RadioState.CanUse);
                form.LeaveTitleScreen();
                form.close();
            }
            EXPECT_FALSE(form.isVisible());
        }
        ASSERT_TRUE(radio.open(QIODevice::ReadOnly));
        // Compared byte for byte: the file must be left alone, not merely saved again with a
        // similar content.
        EXPECT_EQ(radio.readAll().toStdString(), stored);
        radio.close();
    }
}

// With the radio on, leaving the title screen turns the music off. The
// player's first tick on "Music" afterwards is kept, plays, and is stored.
TEST_F(MainWindowTest, TheMusicTickAfterAStartWithTheRadioOnIsKeptAndPlays) {
    // Reports that the stream opened but plays nothing, so the program behaves as with a working
    // radio and touches no network.
    struct QuietRadio : TRadioStreamPlayer {
        bool CreateUrl(const std::string&) override { return true; }
        void Play() override {}
        void SetVolume(float) override {}
        void Free() override {}
    };
    SetRadioStreamPlayer(std::make_unique<QuietRadio>());
    Notices = NoticesState{};
    Opt = OptionsState{};
    {
        TForm1 form;
        Start(form);
        ASSERT_TRUE(Core.MusicOn);
        ASSERT_TRUE(form.MediaPlayer1());
        EXPECT_EQ(form.MediaPlayer1()->GetMode(), MidiPlayer::Mode::Playing);
        // Set after the start-up and before leaving the title screen, which is the step that looks
        // at the radio and stops the music.
        Notices.RadioState.Enabled = true;
        Notices.RadioState.URL = "http://127.0.0.1:1/radio";
        form.LeaveTitleScreen();
        EXPECT_FALSE(Core.MusicOn);
        EXPECT_EQ(form.MediaPlayer1()->GetMode(), MidiPlayer::Mode::Stopped);

        ModalAnswers modal;
        modal.On(QStringLiteral("FormOptions"), [](QDialog* d) {
            // The music is off by now, so this one click ticks the box on; accept then closes the
            // window as OK does.
            static_cast<TFormOptions*>(d)->CheckBox2->click();
            d->accept();
        });
        form.Button10->click();
        EXPECT_EQ(modal.Seen, QStringList{QStringLiteral("FormOptions")});
        EXPECT_TRUE(Core.MusicOn);
        EXPECT_EQ(form.MediaPlayer1()->GetMode(), MidiPlayer::Mode::Playing);
        form.close();
    }
    SetRadioStreamPlayer(nullptr);
    Core = CoreState{};
    // Forced to false so that the true expected below can only come from the stored settings and
    // not from a default.
    Core.MusicOn = false;
    LoadSettings();
    EXPECT_TRUE(Core.MusicOn) << "stored at exit";
}

// The program's own main window, as the program makes it, gives every part
// below it its side for as long as it lives, and connects its commands.
TEST_F(MainWindowTest, TheProgramsOwnWindowGivesEveryPartItsSideWhileItLives) {
    // One entry for each port that the window should serve. A port added to the window belongs in
    // this list too; the vectors below take their length from it.
    const auto bound = [] {
        return std::vector<bool>{
            PortOf<TMainScreenPort>() != nullptr,  PortOf<TOptionsPort>() != nullptr,
            PortOf<TCaptionPort>() != nullptr,     PortOf<TCalendarPort>() != nullptr,
            PortOf<TChatWindowPort>() != nullptr,  PortOf<TRadioStreamPort>() != nullptr,
            PortOf<TRoundWindowPort>() != nullptr, PortOf<TEndOfGamePort>() != nullptr,
            PortOf<TRatingGamePort>() != nullptr,  PortOf<TAccountTabPort>() != nullptr,
            PortOf<TPassportPort>() != nullptr,    PortOf<TLobbyPort>() != nullptr,
        };
    };
    const std::vector<bool> none(bound().size(), false), all(bound().size(), true);
    // Emptied first, so the callbacks checked later are those this window has set.
    TableView = TableViewState{};
    // Also checks that the windows of earlier tests have let go of their ports.
    EXPECT_EQ(bound(), none);
    {
        // As the program starts: the seeded folder, the bundled libraries,
        // the fonts, the main window with the waiting window, shown and
        // started.
        SeedSettingsFile(tmp.Program());
        ResourceModules::InstallBundledLibraries();
        RegisterFontSubstitutes();
        TForm1 form;
        // Called only for its effect of making the waiting window.
        FormWait();
        Start(form);
        ASSERT_TRUE(form.isVisible());
        form.LeaveTitleScreen();
        ASSERT_TRUE(Win.MenuScreenShowing);
        EXPECT_EQ(bound(), all);
        // The download command asks the desktop and fetches with the
        // program's own client: only a test gives it a side.
        EXPECT_FALSE(PortOf<TDownloadPort>());
        EXPECT_TRUE(form.Button10->isEnabled());
        EXPECT_TRUE(form.MSpeed->isEnabled());
        EXPECT_TRUE(form.MRadio->isEnabled());
        EXPECT_TRUE(form.MChat->isEnabled());
        EXPECT_TRUE(form.ImTR->OnClick);
        EXPECT_TRUE(TableView.RedrawMusicButtons);
        EXPECT_FALSE(TableView.FlightSleep) << "empty means a blocking sleep";
        form.close();
    }
    // The ports must be free again once the window is destroyed, or later calls would reach an
    // object that is gone.
    EXPECT_EQ(bound(), none);
}

// Enter presses the button that has the focus, on the menu and at the
// table, as Space does; on a button without the focus it does nothing.
TEST_F(MainWindowTest, EnterPressesTheFocusedButtonOnTheMenuAndAtTheTable) {
    WriteClubFile("Zorvak.clb", "zvk", {SlotLine("Anna", 3)});
    TForm1 form;
    Start(form);
    form.LeaveTitleScreen();
    ASSERT_TRUE(Win.MenuScreenShowing);
    form.activateWindow();
    // Activation reaches the window through the event loop, and a button has the focus only in an
    // active window.
    for (int i = 0; i < 100 && !form.isActiveWindow(); ++i)
        QApplication::processEvents();
    // Sends the key straight to the given widget, past the usual routing to the focused one. That
    // is how a button without the focus can receive Enter at all, and it must then ignore it.
    auto enter = [](QWidget* w, int key = Qt::Key_Return) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    };
    ModalAnswers modal;
    // The first slot's password is asked in the sign-in window, which the
    // answers close.
    form.Button1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form.Button1->hasFocus());
    enter(form.Button2); // not the focused one
    EXPECT_TRUE(modal.Seen.isEmpty());
    enter(form.Button1);
    EXPECT_EQ(modal.Seen, QStringList{QStringLiteral("FormPassword")});

    // At the table, "To Begin of Round" deals on Enter (the keypad's too).
    ASSERT_NO_FATAL_FAILURE(StartNewPlayerGame(form, "Newbie", ""));
    ASSERT_TRUE(Game.TableActive);
    ASSERT_EQ(Game.Button7Caption, RoundCaption::ToBeginOfRound);
    // The sign-in window took the activation away, so the main window has to win it back before
    // Button7 can have the focus.
    form.activateWindow();
    for (int i = 0; i < 100 && !form.isActiveWindow(); ++i)
        QApplication::processEvents();
    form.Button7->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form.Button7->hasFocus()) << form.Button7->isVisible() << form.isActiveWindow();
    // Key_Enter is the keypad's key and Key_Return, the lambda's default, the main one; both have
    // to press the button.
    enter(form.Button7, Qt::Key_Enter);
    // The button's caption changes with the stage of the round, so a new caption shows that the
    // press was carried out.
    EXPECT_NE(Game.Button7Caption, RoundCaption::ToBeginOfRound);
    // The game is still on, so the close asks and needs a Yes.
    dialogs.answers = {Dialogs::Result::Yes};
    form.close();
}
