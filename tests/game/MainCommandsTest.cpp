// The main window's commands: balloon texts, the download and link checks,
// and the commands that open pages or files.
#include <gtest/gtest.h>

#include <QUrl>

#include "WindowTestState.h"
#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "game/MainCommands.h"
#include "game/MainWindow.h"
#include "game/Notices.h"
#include "online/OnlineState.h"
#include "platform/Folders.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// Checks the main window's commands on two levels: functions that turn state or a link into text
// are called directly, while commands that act run on a real window with their effects caught. The
// link handler, the fake dialogs and the port structs record what they are asked, so no browser,
// download or radio stream starts. TearDown undoes the hooks for the fixture's tests; the plain
// tests have no fixture, and the one that changes the globals resets them itself.
class MainCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWindowTestState();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        // Stands in for the desktop: it keeps the address and reports success, so a link that gets
        // through brings no "unavailable" message.
        SetOpenLinkHandler([this](const QUrl& u) {
            opened.push_back(u.toString());
            return true;
        });
        form = std::make_unique<TForm1>();
    }
    void TearDown() override {
        form.reset();
        // The handler holds a pointer to this fixture and would dangle if it stayed set after the
        // test.
        SetOpenLinkHandler(nullptr);
        SoundPlayer::SetHook(nullptr);
        Servers = ServerConfig{};
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    std::vector<QString> opened;
    std::unique_ptr<TForm1> form;
};

TEST(CommandTexts, AccountBalloonByUserState) {
    const QString nick = QStringLiteral("Ivan");
    EXPECT_EQ(
        AccountBalloon(1, nick),
        (TBalloonText{W::PanelNotLoggedIn(),
                      W::MenuLoginToAccount() + " / " + W::MenuCreateAccount(), bapBottomLeft}));
    EXPECT_EQ(AccountBalloon(2, nick), (TBalloonText{W::PanelLoggedIn(), nick, bapBottomLeft}));
    EXPECT_EQ(AccountBalloon(3, nick), (TBalloonText{W::PanelRatingGame(), nick, bapBottomLeft}));
    // State 9 has no text of its own and gets the signed-out title.
    EXPECT_EQ(AccountBalloon(9, nick).Title, W::PanelNotLoggedIn());
    // A control without a balloon gives an empty result, so the value is checked before it is
    // dereferenced.
    ASSERT_TRUE(MenuBalloon(QStringLiteral("ImageAdvL2")));
    EXPECT_EQ(MenuBalloon(QStringLiteral("ImageAdvL2"))->Text, QStringLiteral("\"Zorvak.apk\""));
    EXPECT_EQ(MenuBalloon(QStringLiteral("Button9"))->Text, QStringLiteral("25"));
    EXPECT_FALSE(MenuBalloon(QStringLiteral("ImageAdvL3")));
}

TEST(CommandTexts, GameNumberBalloonLines) {
    Game = GameState{};
    Online = OnlineState{};
    Core = CoreState{};
    const QString a = W::CountGamesAll() + " 50";
    const QString b = W::CountGamesCycle() + " 25 / 25";
    const QString c = W::MenuRoundInSession() + " 1 / 1";
    Game.UserState = 1;
    // 50 games are exactly two cycles of 25, and the last game of a cycle reads 25 / 25 rather
    // than 0 / 25.
    EXPECT_EQ(GameNumberBalloonText(50, 3), a + "\n\r" + b);
    Game.UserState = 3; // the account's session counts
    EXPECT_EQ(GameNumberBalloonText(50, 3),
              a + "\n\r" + W::CountGamesCycle() + " 3 / 25" + "\n\r" + c);
    // The flags add up: a tournament game drops the cycle line and keeps the round line, and a LAN
    // client awaiting its deal then gets no text at all.
    Game.TournamentGame = true;
    EXPECT_EQ(GameNumberBalloonText(50, 3), a + "\n\r" + c);
    Game.LanClientAwaitingDeal = true;
    EXPECT_TRUE(GameNumberBalloonText(50, 3).isEmpty());
    Game = GameState{};
    Online = OnlineState{};
}

// The proposed name must stay a single file name. In the third case %2F decodes to a slash, and
// a/../../evil.apk without its slashes is a....evil.apk. A link that ends in a slash or in ".."
// gives an empty name.
TEST(CommandTexts, DownloadNameKeepsNoPathOrQuery) {
    const struct {
        const char* link;
        const char* name;
    } cases[] = {
        {"https://x.invalid/files/Zorvak.apk", "Zorvak.apk"},
        {"https://x.invalid/get/Zorvak.apk?v=2#top", "Zorvak.apk"},
        {"https://x.invalid/a%2F..%2F..%2Fevil.apk", "a....evil.apk"},
        {"https://x.invalid/dl/..", ""},
        {"https://x.invalid/dl/", ""},
        {"Zorvak.apk", "Zorvak.apk"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedDownloadName(c.link), QString::fromLatin1(c.name)) << c.link;
    EXPECT_EQ(DownloadFilter(QStringLiteral("Zorvak.apk")), QStringLiteral("apk|*.apk|"));
    // A name without a dot has an empty extension, which leaves both halves of the filter without
    // one.
    EXPECT_EQ(DownloadFilter(QStringLiteral("readme")), QStringLiteral("|*.|"));
}

TEST_F(MainCommandsTest, DownloadOnlyFromTheWebIntoTheChosenFile) {
    // The save dialog answers the proposed name in the offered folder; the
    // download only records what it was asked.
    struct RecordedDownload final : TTestPorts<TDownloadPort> {
        // Each save question adds three entries to asked and each download two to fetched, so one
        // call compares as one flat list.
        QStringList asked, fetched;
        QString AskSaveFile(const QString& name, const QString& filter,
                            const QString& folder) override {
            asked << name << filter << folder;
            return folder + name;
        }
        bool Download(const std::string& url, const QString& path) override {
            fetched << QString::fromStdString(url) << path;
            return true;
        }
    } download;
    // The recorder is not passed to the command; deriving from TTestPorts is what puts it on the
    // download port.
    QStringList& asked = download.asked;
    QStringList& fetched = download.fetched;
    Core.DownloadLink = "https://x.invalid/files/Zorvak.apk";
    DownloadLinkedFile(*form, "m");
    EXPECT_EQ(asked, (QStringList{"Zorvak.apk", "apk|*.apk|", Folders::ProgramFolder()}));
    EXPECT_EQ(fetched, (QStringList{QString::fromStdString(Core.DownloadLink),
                                    Folders::ProgramFolder() + "Zorvak.apk"}));

    // Another scheme is never fetched.
    fetched.clear();
    Core.DownloadLink = "file:///etc/passwd";
    DownloadLinkedFile(*form, "m");
    // Only the fetch is checked; whether the save dialog was asked first is left open.
    EXPECT_TRUE(fetched.isEmpty());

    // No link: the Attention window says so.
    Core.DownloadLink.clear();
    DownloadLinkedFile(*form, "m");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "\"Zorvak\" " + W::MenuApkUnavailable());
}

TEST_F(MainCommandsTest, StoreAndProductPagesOpenOnlyWebLinks) {
    Core.StoreLink = "https://store.invalid/zorvak";
    OpenStorePage(*form, "m");
    EXPECT_EQ(opened, std::vector<QString>{"https://store.invalid/zorvak"});
    EXPECT_TRUE(dialogs.shown.empty());

    opened.clear();
    for (const char* bad : {"javascript:alert(1)", ""}) {
        Core.StoreLink = bad;
        OpenStorePage(*form, "m");
    }
    EXPECT_TRUE(opened.empty());
    // One message for each bad link, so shown[1] belongs to the empty one.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text,
              "\"Zorvak\" " + W::PanelOnGooglePlay() + " " + W::MenuTemporarilyUnavailable());

    OpenProductPage(*form);
    ASSERT_EQ(opened.size(), 1u);
    // Either address passes, so the test does not depend on what picks between them.
    EXPECT_TRUE(opened[0] == "http://www.zorvak.invalid/progr/cards.php#Label_Zorvak" ||
                opened[0] == "http://zorvak.invalid/progr/cards.html#Label_Zorvak")
        << opened[0].toStdString();
}

TEST_F(MainCommandsTest, CaptionStyleCyclesAndRadioNeedsItsLibrary) {
    const uint8_t first = Core.TitleCaptionStyle;
    // Seven clicks wrap round to the starting style; a change in the number of styles has to
    // change this count too.
    for (int i = 0; i < 7; ++i)
        form->ImCaption->OnClick();
    EXPECT_EQ(Core.TitleCaptionStyle, first);

    struct CountedStream final : TTestPorts<TRadioStreamPort> {
        int started = 0, stopped = 0;
        void StartRadioStream() override { ++started; }
        void StopRadioStream() override { ++stopped; }
    } stream;
    const int& started = stream.started;
    const int& stopped = stream.stopped;
    // Set by hand in both directions, so the result does not depend on the radio library being
    // installed.
    Notices.RadioState.CanUse = false;
    RadioIconMouseDown(*form, true);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.endsWith("QivRadio.rad + QivRadio02.dll"));
    EXPECT_EQ(started, 0);
    Notices.RadioState.CanUse = true;
    RadioIconMouseDown(*form, true);
    RadioIconMouseDown(*form, true);
    // The same press toggles: the first starts the stream, the second stops it and leaves Enabled
    // false.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(Notices.RadioState.Enabled);
}

} // namespace

// The rows sit on both sides of the edges: y 38 still belongs to the points area and 39 does not;
// x 46 and 94 belong to the numbers area, 45 and 95 do not. The last row takes a point inside the
// points area, but away from the table, and gets no hint.
TEST(ScoreboardHintTest, TellsThePointsAndTheNumbersAtTheTableOnly) {
    const struct {
        QPoint at;
        bool atTable;
        QString hint;
    } cases[] = {
        {{10, 0}, true, W::PointsOfCurrentRound()},
        {{10, 38}, true, W::PointsOfCurrentRound()},
        {{10, 39}, true, QString()},
        {{46, 41}, true, W::ScoreboardNumbers()},
        {{94, 60}, true, W::ScoreboardNumbers()},
        {{95, 60}, true, QString()},
        {{45, 60}, true, QString()},
        {{10, 10}, false, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreboardHint(c.at, c.atTable), c.hint) << c.at.x() << "," << c.at.y();
}
