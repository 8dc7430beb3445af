// The news and chat notices against a loopback news page and chat board, the
// small state files in the shared folder, the TimerCal polling, and the
// radio's stored defaults.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

#include "core/ClubFiles.h"
#include "core/CoreState.h"
#include "core/LinkMessage.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivTables.h"
#include "game/MainWindow.h"
#include "game/Notices.h"
#include "game/SidePanels.h"
#include "online/ServerTables.h"
#include "platform/CodePage.h"
#include "platform/ResourceModules.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// Shared set-up for the notice and radio tests: a temporary program folder, a loopback server for
// pages and tables, and recorders for sounds and opened links. The code under test works on global
// structs, so a test sets those and the small files, calls one function, and then reads both back.
class NoticesTest : public testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        Game = GameState{};
        Win = MainWindowState{};
        Panels = SidePanelsState{};
        Notices = NoticesState{};
        Servers = ServerConfig{};
        // Scrambled with the key of the freshly reset Servers, so this must come after the resets.
        // The address points at a port where nothing answers, which keeps the information page
        // from being loaded.
        Servers.ConfigPageScrambled =
            ScrambleText("http://127.0.0.1:1/x", Servers.ScrambleKeyPages);
        Servers.SiteAddress = server.Url("/");
        Core.TopTenServer = tables.TablesUrl();
        SetNewsPage(server.Url("/news"));
        // The hook and the link handler below capture this fixture, so TearDown must remove them
        // before it is destroyed. The handler returns true to report the link as opened, and no
        // browser starts.
        SoundPlayer::SetHook([this](const QByteArray& wav, bool) { sounds.push_back(wav); });
        SetOpenLinkHandler([this](const QUrl& u) {
            opened.push_back(u.toString());
            return true;
        });
    }
    void TearDown() override {
        SoundPlayer::SetHook(nullptr);
        SetOpenLinkHandler({});
        chatWindow.reset();
        noChat.reset();
        Servers = ServerConfig{};
    }

    // A chat window of the test's own (`show`), or none at all.
    struct FakeChatWindow final : TTestPorts<TChatWindowPort> {
        std::function<void()> show;
        explicit FakeChatWindow(std::function<void()> s) : show(std::move(s)) {}
        void ShowChatWindow() override { show(); }
    };
    std::optional<FakeChatWindow> chatWindow;
    std::optional<TAbsentPorts<TChatWindowPort>> noChat;
    // Both are emptied before one is filled, so the old port object is gone before the new one is
    // made. An empty function chooses the absent port.
    void ChatWindow(std::function<void()> show) {
        chatWindow.reset();
        noChat.reset();
        if (show)
            chatWindow.emplace(std::move(show));
        else
            noChat.emplace();
    }

    void SetNewsPage(const std::string& url) {
        Notices.NewsPageScrambled = ScrambleText(url, Servers.ScrambleKeyNews);
    }
    // A failed ASSERT in a helper leaves only the helper; the test is marked as failed but goes
    // on. The file is opened without text translation, so line ends are stored exactly as given.
    void WriteShared(const char* name, const std::string& bytes) const {
        QFile f(tmp.Shared() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    std::string ReadShared(const char* name) const {
        QFile f(tmp.Shared() + name);
        if (!f.open(QIODevice::ReadOnly)) return "<none>";
        const QByteArray b = f.readAll();
        return std::string(b.constData(), size_t(b.size()));
    }
    // Counts requests with exactly this path and the GET method, so traffic to the tables does not
    // disturb the number.
    size_t GetsOf(const std::string& path) const {
        size_t n = 0;
        for (const FakeRequest& r : server.Requests())
            n += r.path == path && r.method == "GET";
        return n;
    }
    // The board keeps a message's number in the Score column; the chat checks compare that.
    static FakeQivTables::Row Message(int32_t number) {
        FakeQivTables::Row row;
        row.Score = number;
        row.Nick = "Nick";
        return row;
    }
    void ChatRow(int32_t number) { tables.AddRow(TableChat, Message(number)); }
    // The window is built at the first call and reused after that, so the place of the first call
    // decides when the screen state is reset. A test that wants a fresh window empties `form`
    // first.
    TForm1& Form() {
        if (!form) {
            form = std::make_unique<TForm1>();
            Core.BackgroundJpeg = QImage(760, 500, QImage::Format_RGB32);
            Core.BackgroundJpeg.fill(Qt::blue);
        }
        return *form;
    }
    // Gives the bytes of a sound resource, to compare with what the sound hook recorded.
    static QByteArray Sound(const char* name) {
        QByteArray wav;
        ResourceModules::Load(QString(), ResourceModules::Type::Rcdata, QLatin1String(name), wav);
        return wav;
    }

    // Members are destroyed in reverse order: the window goes first, while the folder and the
    // server still exist, and `tables` goes before the server it was built on.
    TempProgramFolder tmp;
    FakeHttpServer server;
    FakeQivTables tables{server};
    std::vector<QByteArray> sounds;
    std::vector<QString> opened;
    std::unique_ptr<TForm1> form;
};

// ---- News ----

TEST_F(NoticesTest, NewsIsNewOnlyWhenThePageNumberIsAboveTheOpenedOne) {
    // The number is read from the first marker followed by five digits; with none, or with a
    // failed request, it is 0. News needs a number above both the stored one and 0: 12 beats 11,
    // but not 12 or 13. A missing or unreadable file counts as 0, so 12 is news there too. The 0
    // case must be excluded on its own, or a stored -3 would make a page without a number look
    // new.
    const struct {
        const char* stored; // nullptr: no file
        int status;
        std::string page;
        bool news;
        int32_t latest;
    } cases[] = {
        {"11\r\n", 200, "<p>QivNews00012</p>", true, 12},
        {"12\r\n", 200, "<p>QivNews00012</p>", false, 12},
        {"13\r\n", 200, "<p>QivNews00012</p>", false, 12},
        {nullptr, 200, "QivNews00012", true, 12},
        {"junk\r\n", 200, "QivNews00012", true, 12},
        {"11", 200, "Новости QivNews00020 QivNews00099", true, 20}, // first marker, UTF-8
        {"0", 200, "no marker here", false, 0},
        {"0", 200, "QivNews12a45", false, 0},
        {"0", 200, "QivNews", false, 0},
        {"11", 500, "QivNews00012", false, 0},
        // A damaged file below zero: a page that has no number is still nothing new.
        {"-3\r\n", 500, "QivNews00012", false, 0},
        {"-3\r\n", 200, "no marker here", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page + " / " + std::to_string(c.status));
        // Removed for each case, or the one without a file would find the file of the case before.
        QFile::remove(tmp.Shared() + NewsStateFileName);
        if (c.stored) WriteShared(NewsStateFileName, c.stored);
        server.SetPage("/news", c.page, c.status);
        // A value no check can leave behind here, so a check that does not set the number is
        // noticed.
        Notices.LatestNewsNumber = -1;
        EXPECT_EQ(CheckNews(), c.news);
        EXPECT_EQ(Notices.LatestNewsNumber, c.latest);
    }
    // A site that does not answer is nothing new.
    SetNewsPage("http://127.0.0.1:1/news");
    EXPECT_FALSE(CheckNews());
    EXPECT_EQ(Notices.LatestNewsNumber, 0);
}

TEST_F(NoticesTest, OpeningTheNewsStoresTheNumberAndNeverLowersIt) {
    TForm1& f = Form(); // made first: a new window resets the screen state
    server.SetPage("/news", "QivNews00012");
    WriteShared(NewsStateFileName, "7\r\n");
    Panels.NewsNoticeState = 1;
    ASSERT_TRUE(CheckNews());
    OpenNewsPage(f);
    EXPECT_EQ(ReadShared(NewsStateFileName), "12\r\n");
    EXPECT_EQ(opened, std::vector<QString>{QString::fromStdString(server.Url("/news"))});
    EXPECT_EQ(Panels.NewsNoticeState, 0);
    EXPECT_TRUE(f.RxGIFAnNews->isHidden());
    EXPECT_FALSE(CheckNews()); // the round trip: 12 is now opened

    // A failed check leaves 0, which must not overwrite what was opened.
    server.SetPage("/news", "down", 503);
    EXPECT_FALSE(CheckNews());
    // The number in memory is 0 now while the file holds 12; the save must keep the higher one.
    SaveNewsNoticeState();
    EXPECT_EQ(ReadShared(NewsStateFileName), "12\r\n");
    server.SetPage("/news", "QivNews00012");
    // 12 is still the opened number, so the page coming back is not announced again.
    EXPECT_FALSE(CheckNews());
}

TEST_F(NoticesTest, OnlyAWebAddressIsOpenedAsTheNewsPage) {
    TForm1& f = Form(); // made first: a new window resets the screen state
    SetNewsPage("file:///etc/passwd");
    Panels.NewsNoticeState = 1;
    OpenNewsPage(f);
    EXPECT_TRUE(opened.empty());
    // The notice is cleared although no link was opened.
    EXPECT_EQ(Panels.NewsNoticeState, 0);
}

// ---- Chat ----

TEST_F(NoticesTest, ChatIsNewOnlyWhenTheBoardIsAheadOfTheSeenMessage) {
    // The file holds the last seen number, then 0 or 1 for newest at the bottom, then 0 or 1 for
    // opening on a new message. The board's greatest number counts whatever the row order: {3, 7}
    // gives 7 and {5, 4} gives 5. An unreadable number counts as 0, and a missing option line as
    // off. Without a file the seen number is 1, so message 1 alone is not new but message 2 is. An
    // empty or failing board gives 0, and 0 is not news even against a stored -2.
    const struct {
        const char* stored; // nullptr: no file
        std::vector<int32_t> rows;
        FakeQivTables::Mode mode;
        bool news;
        int32_t last, shown;
        bool bottom, openOnNew;
    } cases[] = {
        {nullptr, {1}, FakeQivTables::Mode::Normal, false, 1, 1, false, false},
        {nullptr, {2, 1}, FakeQivTables::Mode::Normal, true, 2, 1, false, false},
        {"5\r\n1\r\n1\r\n", {5, 4}, FakeQivTables::Mode::Normal, false, 5, 5, true, true},
        {"5\r\n0\r\n1\r\n", {3, 7}, FakeQivTables::Mode::Normal, true, 7, 5, false, true},
        {"x\r\n1\r\n", {3}, FakeQivTables::Mode::Normal, true, 3, 0, true, false},
        {"5\n1\n1\n", {}, FakeQivTables::Mode::Normal, false, 0, 5, true, true},
        {"5\r\n1\r\n1\r\n", {9}, FakeQivTables::Mode::Fail, false, 0, 5, true, true},
        {"5\r\n1\r\n1\r\n", {9}, FakeQivTables::Mode::Damaged, false, 0, 5, true, true},
        {"5\r\n1\r\n1\r\n", {9}, FakeQivTables::Mode::Refuse, false, 0, 5, true, true},
        // A damaged file below zero and a board that cannot be read: nothing new.
        {"-2\r\n0\r\n0\r\n", {9}, FakeQivTables::Mode::Fail, false, 0, -2, false, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        // Each case gets its own server and board, so rows and failure modes do not carry over;
        // TopTenServer has to be pointed at the new one.
        FakeHttpServer s;
        FakeQivTables board(s);
        for (int32_t n : c.rows)
            board.AddRow(TableChat, Message(n));
        board.SetMode(c.mode);
        Core.TopTenServer = board.TablesUrl();
        QFile::remove(tmp.Shared() + ChatStateFileName);
        if (c.stored) WriteShared(ChatStateFileName, c.stored);
        EXPECT_EQ(CheckChat(), c.news);
        EXPECT_EQ(Notices.ChatLastNumber, c.last);
        EXPECT_EQ(Notices.ChatShownNumber, c.shown);
        EXPECT_EQ(Notices.ChatNewestAtBottom, c.bottom);
        EXPECT_EQ(Notices.ChatOpenOnNew, c.openOnNew);
        // The first check also creates the missing file with its defaults.
        if (!c.stored) {
            EXPECT_EQ(ReadShared(ChatStateFileName), "1\r\n0\r\n0\r\n");
        }
    }
}

TEST_F(NoticesTest, ChatStateRoundTripsAndItsNumberNeverGoesDown) {
    ChatRow(9);
    WriteShared(ChatStateFileName, "4\r\n0\r\n0\r\n");
    ASSERT_TRUE(CheckChat());
    // Only the option is changed by hand; the 9 saved below comes from the check.
    Notices.ChatNewestAtBottom = true;
    SaveChatNoticeState();
    EXPECT_EQ(ReadShared(ChatStateFileName), "9\r\n1\r\n0\r\n");
    EXPECT_FALSE(CheckChat());
    EXPECT_TRUE(Notices.ChatNewestAtBottom);
    EXPECT_FALSE(Notices.ChatOpenOnNew);

    // The chat window's options saved after a failed check keep 9.
    tables.SetMode(FakeQivTables::Mode::Fail);
    EXPECT_FALSE(CheckChat());
    EXPECT_EQ(Notices.ChatLastNumber, 0);
    // Set after the check, because a check reads the options from the file again and would put
    // this back to off.
    Notices.ChatOpenOnNew = true;
    SaveChatNoticeState();
    // The new option is stored, but the 0 left by the failed check does not replace the 9.
    EXPECT_EQ(ReadShared(ChatStateFileName), "9\r\n1\r\n1\r\n");
}

TEST_F(NoticesTest, OpeningTheChatCountsTheNewestAsSeen) {
    TForm1& f = Form(); // made first: a new window resets the screen state
    ChatRow(6);
    WriteShared(ChatStateFileName, "2\r\n1\r\n0\r\n");
    ASSERT_TRUE(CheckChat());
    Core.ChatEnabled = true;
    Win.MenuScreenShowing = true;
    Panels.ChatNoticeState = 1;
    int shown = 0;
    // Runs while the window counts as open, which makes the order visible: the notice is still
    // pending at this moment.
    ChatWindow([&] {
        ++shown;
        EXPECT_EQ(Panels.ChatNoticeState, 1); // cleared when the window has closed
    });
    OpenChatWindow(f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Panels.ChatNoticeState, 0);
    // The newest number found by the check, 6, replaces the 2, and the two options are written
    // back unchanged.
    EXPECT_EQ(ReadShared(ChatStateFileName), "6\r\n1\r\n0\r\n");
    EXPECT_TRUE(f.RxGIFAnChat->isHidden());
    EXPECT_FALSE(CheckChat());

    // Without a chat window nothing counts as seen, and nothing sounds.
    ChatWindow(nullptr);
    // Higher than the stored 6, so counting it as seen would show up as a 9 in the file.
    Notices.ChatLastNumber = 9;
    Panels.ChatNoticeState = 1;
    // Drops what the first opening may have played, so only the second one is judged.
    sounds.clear();
    OpenChatWindow(f);
    EXPECT_EQ(Panels.ChatNoticeState, 1);
    EXPECT_EQ(ReadShared(ChatStateFileName), "6\r\n1\r\n0\r\n");
    EXPECT_TRUE(sounds.empty());
}

TEST_F(NoticesTest, TheChatCommandAndSirenWaitForTheChatWindow) {
    // Collects any message box, and the last line of the test expects none, with or without a chat
    // window.
    FakeDialogs dialogs;
    ASSERT_TRUE(SeedClubFiles(tmp.Program()));
    WriteShared(ChatStateFileName, "2\r\n0\r\n0\r\n");
    ChatRow(6);
    Core.ChatEnabled = true;
    // sendEvent delivers the release before it returns, so the results can be read on the next
    // lines.
    auto releaseOn = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // The order matters. The run without a window leaves 2 in the file, so message 6 is new again
    // for the second run; the run with a window stores 6, after which the menu would find nothing
    // new.
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "with a chat window" : "without a chat window");
        int shown = 0;
        if (window) ChatWindow([&] { ++shown; });
        // Dropping the old window makes Form build a new one, which starts at the title screen
        // again.
        form.reset();
        TForm1& f = Form();
        // The program's own window brings the chat window; here it is gone.
        if (!window) ChatWindow(nullptr);
        f.LeaveTitleScreen();
        ASSERT_TRUE(Win.MenuScreenShowing);
        ASSERT_EQ(Panels.ChatNoticeState, 1); // the menu found message 6
        ASSERT_FALSE(f.RxGIFAnChat->isHidden());
        // The menu command is disabled when there is no chat window to open, and the siren then
        // has no hint text either.
        EXPECT_EQ(f.MChat->isEnabled(), window);
        EXPECT_EQ(f.RxGIFAnChat->toolTip().isEmpty(), !window);
        releaseOn(f.RxGIFAnChat);
        EXPECT_EQ(shown, window ? 1 : 0);
        EXPECT_EQ(Panels.ChatNoticeState, window ? 0 : 1);
        EXPECT_EQ(ReadShared(ChatStateFileName), window ? "6\r\n0\r\n0\r\n" : "2\r\n0\r\n0\r\n");
        if (window) {
            // The command opens the window a second time, although the notice has already been
            // cleared.
            f.MChat->trigger();
            EXPECT_EQ(shown, 2);
        }
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().join(" | ").toStdString();
}

// ChatEnabled is not switched on here, unlike in the tests that open the chat. The user gets one
// message, and the notice and the stored number stay as they were.
TEST_F(NoticesTest, APausedChatOnlySaysSo) {
    TForm1& f = Form(); // made first: a new window resets the screen state
    WriteShared(ChatStateFileName, "2\r\n0\r\n0\r\n");
    Notices.ChatLastNumber = 6;
    Panels.ChatNoticeState = 1;
    bool shown = false;
    ChatWindow([&] { shown = true; });
    // In place before the call, so that the dialog opened by it is answered and recorded.
    ModalAnswers answers;
    OpenChatWindow(f);
    EXPECT_EQ(answers.Seen.size(), 1);
    EXPECT_EQ(LastLinkMessage().Line1, W::ChatUnavailable());
    EXPECT_FALSE(shown);
    EXPECT_EQ(Panels.ChatNoticeState, 1);
    EXPECT_EQ(ReadShared(ChatStateFileName), "2\r\n0\r\n0\r\n");
}

// ---- Polling ----

TEST_F(NoticesTest, PollCountersAskTheNewsEveryThirdTickAndTheChatEveryNinetieth) {
    // NoticePollTick works only on the values passed in, so the loop feeds the returned counters
    // back, as the program would from one timer tick to the next.
    uint8_t news = 0, chat = 0;
    std::vector<int> newsTicks, chatTicks;
    for (int tick = 1; tick <= 200; ++tick) {
        const TNoticeTick t = NoticePollTick(news, chat, 0, 0, true);
        if (t.CheckNews) newsTicks.push_back(tick);
        if (t.CheckChat) chatTicks.push_back(tick);
        news = t.NewsPollCounter;
        chat = t.ChatPollCounter;
    }
    // Stops the test before the range of three below could run past the end of a shorter list.
    ASSERT_GE(newsTicks.size(), 3u);
    // The first three ticks raise the counter from 0 to 3, and tick 4 finds 3, checks and restarts
    // it at 1, not 0. Two more ticks bring it back to 3, so the next check falls on tick 7.
    EXPECT_EQ(std::vector<int>(newsTicks.begin(), newsTicks.begin() + 3),
              (std::vector<int>{4, 7, 10}));
    // By the same count tick 91 finds 90 and restarts at 1, and tick 181 finds 90 again.
    EXPECT_EQ(chatTicks, (std::vector<int>{91, 181}));

    // Pending notices and a hidden menu stop the checks; the counters go on
    // and wrap from 255 to 0.
    EXPECT_EQ(NoticePollTick(3, 90, 1, 1, true), (TNoticeTick{false, false, 4, 91}));
    // Only the news needs the menu: with it hidden the news counter just moves on to 4, while the
    // chat is checked and restarts at 1.
    EXPECT_EQ(NoticePollTick(3, 90, 0, 0, false), (TNoticeTick{false, true, 4, 1}));
    EXPECT_EQ(NoticePollTick(255, 255, 1, 1, true), (TNoticeTick{false, false, 0, 0}));
    // One below both thresholds: nothing is checked yet, and the next tick would do both.
    EXPECT_EQ(NoticePollTick(2, 89, 0, 0, true), (TNoticeTick{false, false, 3, 90}));
}

TEST_F(NoticesTest, PollOnTheMenuShowsNewsAndANewChatMessageSounds) {
    TForm1& f = Form(); // made first: a new window resets the screen state
    server.SetPage("/news", "QivNews00003");
    ChatRow(4);
    WriteShared(NewsStateFileName, "1\r\n");
    WriteShared(ChatStateFileName, "2\r\n0\r\n1\r\n");
    Win.MenuScreenShowing = true;
    Core.ChatEnabled = true;
    int chatWindows = 0;
    ChatWindow([&] { ++chatWindows; });
    // Both counters start at their thresholds, so a single poll checks the news and the chat.
    Notices.NewsPollCounter = 3;
    Notices.ChatPollCounter = 90;
    PollNotices(f);
    EXPECT_EQ(Panels.NewsNoticeState, 1);
    EXPECT_EQ(Panels.ChatNoticeState, 1);
    EXPECT_FALSE(f.RxGIFAnNews->isHidden());
    EXPECT_FALSE(f.RxGIFAnChat->isHidden());
    // Exactly one sound for two new notices: the chat message sounds and the news appears
    // silently.
    EXPECT_EQ(sounds, std::vector<QByteArray>{Sound("WToMenK")});
    // The third line of the chat file asks for opening on a new message, but on the menu the siren
    // is shown instead.
    EXPECT_EQ(chatWindows, 0); // not at the table
    EXPECT_EQ(Notices.NewsPollCounter, 1);
    EXPECT_EQ(Notices.ChatPollCounter, 1);

    // Pending notices: no more requests, however long the menu shows.
    const size_t posts = server.Requests().size();
    // Both counters are past their thresholds, yet the pending notices keep the poll from asking
    // the server.
    Notices.NewsPollCounter = 200;
    Notices.ChatPollCounter = 200;
    PollNotices(f);
    EXPECT_EQ(server.Requests().size(), posts);
}

TEST_F(NoticesTest, PollAtTheTableOpensTheChatOnANewMessageWhenAsked) {
    TForm1& f = Form(); // made first: a new window resets the screen state
    server.SetPage("/news", "QivNews00003");
    ChatRow(4);
    WriteShared(ChatStateFileName, "2\r\n0\r\n1\r\n");
    // The table is in play and the menu is not showing, which is what separates this from the test
    // before.
    Game.TableActive = true;
    Core.ChatEnabled = true;
    int chatWindows = 0;
    ChatWindow([&] { ++chatWindows; });
    Notices.NewsPollCounter = 3;
    Notices.ChatPollCounter = 90;
    PollNotices(f);
    EXPECT_EQ(GetsOf("/news"), 0u); // the news waits for the menu
    EXPECT_EQ(chatWindows, 1);
    // Opening the window counts the message as seen, so no notice is left and 4 is stored.
    EXPECT_EQ(Panels.ChatNoticeState, 0);
    EXPECT_EQ(ReadShared(ChatStateFileName), "4\r\n0\r\n1\r\n");
}

// ---- Radio ----

class RadioDefaultsTest : public NoticesTest {
protected:
    // The base set-up comes first because it resets Core, which would undo the list setting. The
    // library is only two bytes here; its presence as a file is enough to make the radio usable in
    // these tests.
    void SetUp() override {
        NoticesTest::SetUp();
        Core.RadioListFromServer = false;
        WriteShared(RadioLibraryName, "MZ");
        WriteShared(RadioListFileName, "station list");
    }
};

TEST_F(RadioDefaultsTest, RadioNeedsItsLibraryAndAStationList) {
    LoadRadioDefaults();
    // With no state file stored yet, the first load gives the built-in station.
    EXPECT_EQ(Notices.RadioState, BuiltInRadioStation(true));
    EXPECT_EQ(Notices.RadioState.Volume, 30);

    // The library counts only as a file in the program or the shared folder.
    // Without it the radio is off, and the station stored is kept for a run
    // that has the radio: nothing is saved over it.
    const std::string stored =
        "Radio X\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n1\r\n70\r\n3\r\n";
    WriteShared(RadioStateFileName, stored);
    QFile::remove(tmp.Shared() + RadioLibraryName);
    // The state in memory is blank from here on, so a save that went through would wipe the stored
    // station.
    Notices.RadioState = TRadio{};
    LoadRadioDefaults();
    EXPECT_FALSE(Notices.RadioState.CanUse);
    EXPECT_FALSE(Notices.RadioState.Enabled);
    SaveRadioDefaults();
    EXPECT_EQ(ReadShared(RadioStateFileName), stored);
    // The library now lies in the program folder instead of the shared one. That is enough, and
    // the stored station is read.
    tmp.Write(RadioLibraryName, "MZ");
    LoadRadioDefaults();
    EXPECT_TRUE(Notices.RadioState.CanUse);
    EXPECT_EQ(Notices.RadioState.Name, QStringLiteral("Radio X"));
    EXPECT_TRUE(Notices.RadioState.Enabled);

    // Without a station list the same; what was loaded before stays but is
    // off.
    QFile::remove(tmp.Shared() + RadioListFileName);
    LoadRadioDefaults();
    EXPECT_FALSE(Notices.RadioState.CanUse);
    EXPECT_FALSE(Notices.RadioState.Enabled);
    EXPECT_EQ(Notices.RadioState.Volume, 70); // the rest stays as it was
    // Enabled is off in memory while the fifth stored line is 1; a save that went through would
    // turn it into 0.
    SaveRadioDefaults();
    EXPECT_EQ(ReadShared(RadioStateFileName), stored);
}

// The options window asks again after a download or a change of the list's
// source: the choices of this run stay, only the radio's use is decided anew.
TEST_F(RadioDefaultsTest, ALaterLoadKeepsThisRunsChoices) {
    WriteShared(RadioStateFileName,
                "Radio X\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n0\r\n70\r\n3\r\n");
    LoadRadioDefaults();
    // A reference to the live state, so the assignments below act as the user's choices in the
    // options window.
    TRadio& r = Notices.RadioState;
    r.Name = QStringLiteral("Radio Y");
    r.Enabled = true;
    r.Volume = 90;
    r.KakStations = 5;
    // A copy is needed because `r` changes together with the live state. If the next load read the
    // file again, it would bring back Radio X, off, 70 and 3.
    const TRadio chosen = r;
    LoadRadioDefaults();
    EXPECT_EQ(Notices.RadioState, chosen);
}

TEST_F(RadioDefaultsTest, ListFromTheServerMustDownload) {
    Core.RadioListFromServer = true;
    server.SetPage("/downloads/progr/cards/QivRadio.rad", "list from the server");
    LoadRadioDefaults();
    EXPECT_TRUE(Notices.RadioState.CanUse);
    EXPECT_EQ(ReadShared(RadioServerListFileName), "list from the server");

    // A failed download makes the radio unusable even with a list on disk.
    server.SetPage("/downloads/progr/cards/QivRadio.rad", "gone", 404);
    // The argument forces a new download; the plain call further down relies on the result already
    // known.
    LoadRadioDefaults(true);
    EXPECT_FALSE(Notices.RadioState.CanUse);
    // The failed download does not touch the list fetched earlier.
    EXPECT_EQ(ReadShared(RadioServerListFileName), "list from the server");
    // and it stays so for the run, without asking again.
    LoadRadioDefaults();
    EXPECT_FALSE(Notices.RadioState.CanUse);
    // One request from the first load and one from the forced load; the last load added none.
    EXPECT_EQ(GetsOf("/downloads/progr/cards/QivRadio.rad"), 2u);
}

TEST_F(RadioDefaultsTest, StoredStationReplacesTheBuiltInOneWithFallbacks) {
    const TRadio builtIn = BuiltInRadioStation(true);
    // The file has seven lines: name, address, country, picture, on or off, volume and filter.
    // Volume is rounded to tens within 0 to 100, so 35 gives 40, 34 gives 30 and -5 gives 0. The
    // filter ends at 27, so 28 and 255 both become 27, and text becomes 0. Without their lines,
    // volume is 30 and filter 0. An empty name or a cut station falls back to the built-in
    // station, but option lines that are there still count: on, 50 and 2 survive an empty name.
    const struct {
        std::string file;
        QString name;
        bool enabled;
        int volume, filter;
    } cases[] = {
        {"Radio X\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n1\r\n70\r\n3\r\n", "Radio X", true,
         70, 3},
        {"Radio X\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n0\r\n100\r\n255\r\n", "Radio X",
         false, 100, 27},
        // Out of range or between steps: brought into the window's steps.
        {"Radio X\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n1\r\n35\r\n27\r\n", "Radio X", true,
         40, 27},
        {"Radio X\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n1\r\n34\r\n28\r\n", "Radio X", true,
         30, 27},
        {"Radio X\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n1\r\n101\r\n256\r\n", "Radio X", true,
         100, 27},
        {"Radio X\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n1\r\n-5\r\nx\r\n", "Radio X", true, 0,
         0},
        {"Radio X\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n1\r\n", "Radio X", true, 30, 0},
        {"Radio X\r\nhttp://x/s.mp3\r\n", builtIn.Name, false, 30, 0},
        {"\r\nhttp://x/s.mp3\r\nGermany\r\nRRADIO_X\r\n1\r\n50\r\n2\r\n", builtIn.Name, true, 50,
         2},
        {std::string("\0\xff\xfe\r\r\n\n\x01", 9), builtIn.Name, false, 30, 0},
        {"", builtIn.Name, false, 30, 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        WriteShared(RadioStateFileName, c.file);
        Notices.RadioState = TRadio{};
        // Without clearing this flag the load would keep the state of the run and not read the
        // file of this case.
        Notices.RadioStateLoaded = false;
        LoadRadioDefaults();
        const TRadio& r = Notices.RadioState;
        EXPECT_TRUE(r.CanUse);
        EXPECT_EQ(r.Name, c.name);
        // Name and address change together: the built-in name must come with the built-in address,
        // even when the file held a usable one.
        EXPECT_EQ(r.URL, c.name == builtIn.Name ? builtIn.URL : "http://x/s.mp3");
        EXPECT_EQ(r.Enabled, c.enabled);
        EXPECT_EQ(r.Volume, c.volume);
        EXPECT_EQ(r.KakStations, c.filter);
    }
}

TEST_F(RadioDefaultsTest, SavedStationRoundTripsAndAnEmptyOneSavesTheBuiltIn) {
    LoadRadioDefaults();
    TRadio& r = Notices.RadioState;
    r.Name = QStringLiteral("Радио Ретро");
    r.URL = "http://x/retro.mp3";
    r.Country = QStringLiteral("Russian Federation");
    r.Resurs = QStringLiteral("RRADIO_LOGO_RETRO");
    r.Enabled = true;
    r.Volume = 80;
    r.KakStations = 4;
    // A copy, because `r` refers to the live state, which is cleared before the file is read back.
    const TRadio saved = r;
    SaveRadioDefaults();
    // The name is written in the program's code page, not in UTF-8, so the expected text is
    // converted the same way.
    EXPECT_EQ(ReadShared(RadioStateFileName),
              CodePage::FromUnicode(saved.Name) +
                  "\r\nhttp://x/retro.mp3\r\nRussian Federation\r\nRRADIO_LOGO_RETRO\r\n1\r\n80\r\n"
                  "4\r\n");
    // The next run reads it back.
    r = TRadio{};
    // Clearing the flag stands for a program start, so the comparison tests the file and not what
    // was left in memory.
    Notices.RadioStateLoaded = false;
    LoadRadioDefaults();
    EXPECT_EQ(r, saved);

    r.Name.clear();
    SaveRadioDefaults();
    // Saving without a name replaces the state in memory as well as the file, so the volume of 80
    // and the filter of 4 chosen above are gone too.
    EXPECT_EQ(r, BuiltInRadioStation(true));
    EXPECT_EQ(ReadShared(RadioStateFileName),
              CodePage::FromUnicode(QStringLiteral("Авторадио Moscow")) + "\r\n" +
                  Notices.BuiltInRadioUrl +
                  "\r\nRussian Federation\r\nRRADIO_LOGO_AVTORADIO\r\n0\r\n30\r\n0\r\n");
}

} // namespace
