// The main window's start-up against a fake web service, its close question,
// "Exit to menu" and the help command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/Settings.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivService.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "game/StartUp.h"
#include "online/OnlineState.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

std::string PadRight(std::string s, size_t n) {
    s.resize(std::max(s.size(), n), ' ');
    return s;
}

// A club slot line: name, rating, games, cycle score, the password's code.
std::string SlotLine(const std::string& name, int games) {
    std::string g = std::to_string(games);
    return PadRight(name, 20) + "  0,000000" + std::string(7 - g.size(), ' ') + g + " " + "    40" +
           EncodeSlotPassword(PadSlotPassword(""));
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        Club = ClubState{};
        Online = OnlineState{};
        Win = MainWindowState{};
        Servers = ServerConfig{};
        Servers.SiteAddress = "http://127.0.0.1:1/";
        server.Handle("/stat", [](const FakeRequest&) { return FakeReply{200, "$ ok#"}; });
        server.Handle("/acc", [](const FakeRequest&) { return FakeReply{200, "no"}; });
        server.SetPage("/config", ConfigPage());
        Servers.ConfigPageScrambled = ScrambleText(server.Url("/config"), Servers.ScrambleKeyPages);
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
    }
    void TearDown() override {
        SoundPlayer::SetHook(nullptr);
        TForm1::HelpOpener = nullptr;
        TForm1::HelpFolder.clear();
        Servers = ServerConfig{};
    }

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
        lines[17].replace(6, 3, marker);
        for (size_t i = 0; i < slotLines.size(); ++i)
            lines[int(i) + 1] = slotLines[i];
        ComputeClubChecksums(lines);
        tmp.Write(QString::fromLatin1(name), ClubFileBytes(lines));
    }
    // Shows the window and lets its queued start-up run.
    void Start(TForm1& form) {
        form.show();
        EXPECT_FALSE(form.StartUpDone()); // queued, not run inside the show
        for (int i = 0; i < 100 && !form.StartUpDone(); ++i)
            QApplication::processEvents();
        ASSERT_TRUE(form.StartUpDone());
    }
    // The table of a game of club slot `slot` (0: a new player).
    void ToTable(TForm1& form, int slot) {
        Start(form);
        form.LeaveTitleScreen();
        if (slot == 0) {
            StartNewPlayerGame(form, "Newbie", "");
        } else {
            Game.PlayerSlot = uint8_t(slot);
            StartLocalGame(form);
        }
        ASSERT_TRUE(Game.TableActive);
        ASSERT_FALSE(Win.MenuScreenShowing);
    }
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
    const std::string settings = tmp.Read("Zorvak.ini");
    QFile::remove(tmp.Program() + "Zorvak.clb");
    TForm1 form;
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
    WriteClubFile("Zorvak.net", "kuv");
    TForm1 form;
    Start(form);
    EXPECT_EQ(Club.ClubMarker, "kuv");
    EXPECT_TRUE(RequestsTo("/stat").empty());
    EXPECT_FALSE(tmp.Exists("Zorvak.ini"));
    form.close(); // the settings are still saved on the way out
    EXPECT_TRUE(tmp.Exists("Zorvak.ini"));
}

TEST_F(MainWindowTest, StoredPasswordIsSentWithDashesForBlankHashAndDollar) {
    QFile user(tmp.Shared() + "QivUser.qiv");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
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
    server.SetPage("/config", ConfigPage());

    TForm1 form;
    Start(form);
    ASSERT_EQ(accounts.Requests().size(), 1u);
    EXPECT_EQ(accounts.LastFields().at("pw"), "a-b-c-d");
    EXPECT_EQ(accounts.LastFields().at("nick"), "Anna");
    EXPECT_EQ(Online.UserState, 2);
    EXPECT_TRUE(Online.UserFileSaved);
    EXPECT_EQ(Online.CurrentUser.City, "Tula");
    EXPECT_EQ(Online.CurrentUser.PwC, ScrambleText("a-b-c-d", Servers.ScrambleKeyAccounts));
    form.close();

    // A refused sign-in leaves the player signed out.
    accounts.SetMode(FakeQivService::Mode::Refuse);
    TForm1 again;
    Start(again);
    EXPECT_EQ(Online.UserState, 1);
    EXPECT_TRUE(Online.UserFileSaved);
    EXPECT_EQ(SignInPassword(" #$x"), "---x");
}

TEST_F(MainWindowTest, CloseFromTheTableAsksAndNoKeepsTheGame) {
    WriteClubFile("Zorvak.clb", "zvk", {SlotLine("Anna", 3), SlotLine("Boris", 1)});
    TForm1 form;
    ToTable(form, 1);
    dialogs.Clear();
    dialogs.answers = {Dialogs::Result::No};
    form.close();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, W::LeaveFromGame() + " " + W::AllDataLost());
    EXPECT_EQ(dialogs.shown[0].buttons, Dialogs::mbYes | Dialogs::mbNo);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(Game.TableActive);
    EXPECT_EQ(SlotName(1), PadRight("Anna", 20));

    dialogs.answers = {Dialogs::Result::Yes};
    form.close();
    EXPECT_FALSE(form.isVisible());
    // Leaving a slot's game gives the slot up; the one below moves up.
    EXPECT_EQ(SlotName(1), PadRight("Boris", 20));
    EXPECT_TRUE(tmp.Exists("Zorvak.ini"));
}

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
        WriteClubFile("Zorvak.clb", "zvk", {SlotLine("Anna", 3), SlotLine("Boris", 1)});
        TForm1 form;
        ToTable(form, c.slot);
        dialogs.Clear();
        dialogs.answers = {c.answer};
        form.QuitClick();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, W::LeaveToMainMenu() + "\n\r" + W::AllDataLost());
        EXPECT_EQ(Win.MenuScreenShowing, c.leaves);
        EXPECT_EQ(Game.TableActive, !c.leaves);
        EXPECT_EQ(form.Button7->isVisible(), !c.leaves);
        EXPECT_EQ(SlotName(1), PadRight(c.slot1After, 20));
        dialogs.answers = {Dialogs::Result::Yes};
        form.close();
    }
}

TEST_F(MainWindowTest, HelpOpensItsContentsAfterTheExcuseInEnglish) {
    // The help is installed beside the program; the tests read the sources.
    TForm1::HelpFolder = QStringLiteral(ZORVAK_SOURCE_DIR "/resources/help");
    std::vector<QUrl> opened;
    TForm1::HelpOpener = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        Core.LanguageIndex = uint8_t(language);
        dialogs.Clear();
        opened.clear();
        TForm1 form;
        form.HelpClick();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(opened[0].isLocalFile());
        EXPECT_TRUE(opened[0].toLocalFile().endsWith("/help/index.html"));
        EXPECT_EQ(dialogs.shown.size(), language == 0 ? 1u : 0u);
        if (language == 0) {
            EXPECT_EQ(dialogs.shown[0].text, W::HelpExcuse() + "\n\r" + W::HelpNotTranslated());
        }
    }
}
