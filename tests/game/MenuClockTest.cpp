// The menu clock's pictures and the statistics panel's pages: what each page
// shows for a reply, a failed request and the numbers at the edges, the
// place of the value's digits, and the reads against a loopback service.
#include <gtest/gtest.h>

#include <climits>

#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "fakes/FakeHttpServer.h"
#include "game/MainWindow.h"
#include "game/MenuClock.h"
#include "online/OnlineState.h"
#include "online/WebTransport.h"
#include "platform/HttpClient.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// Builds the time of day from its parts, so a case can set the milliseconds that decide whether
// the separator is drawn.
std::vector<TPictureAt> Clock(int h, int m, int s, int ms) {
    return ClockPictures(QTime(h, m, s, ms));
}

TEST(MenuClockTest, ClockDrawsHoursWithoutLeadingZeroAndBlinksInTheSecondHalf) {
    // At 9:05 the picture for the tens of the hours is left out, yet the 9 keeps its place at 34
    // instead of moving left. The minutes keep their leading zero.
    EXPECT_EQ(Clock(9, 5, 0, 0),
              (std::vector<TPictureAt>{
                  {"GBClock9", 34, 15}, {"GBClock0", 61, 15}, {"GBClock5", 81, 15}}));
    // From 501 ms the separator joins as a fifth picture. The vectors are compared in order, so it
    // must come last, although it stands between the hours and the minutes.
    EXPECT_EQ(Clock(10, 0, 0, 501), (std::vector<TPictureAt>{{"GBClock1", 14, 15},
                                                             {"GBClock0", 34, 15},
                                                             {"GBClock0", 61, 15},
                                                             {"GBClock0", 81, 15},
                                                             {"GBClockP", 55, 24}}));
    // The separator needs more than 500 ms; the hours run to 23.
    EXPECT_EQ(Clock(23, 59, 59, 500).size(), 4u);
    EXPECT_EQ(Clock(23, 59, 59, 500)[0], (TPictureAt{"GBClock2", 14, 15}));
}

TEST(MenuClockTest, GamesCountIsShortenedToThreeDigitsAndASuffix) {
    // The count is cut, not rounded, at each step of a thousand: 999,999 becomes 999 K and not
    // 1000 K, and INT32_MAX, 2,147,483,647, becomes 2 G. A negative count passes through whole and
    // without a suffix.
    const struct {
        int32_t count;
        const char* text;
        const char* suffix;
    } cases[] = {{0, "0", ""},
                 {999, "999", ""},
                 {1000, "1", "K"},
                 {999'999, "999", "K"},
                 {1'234'567, "1", "M"},
                 {999'999'999, "999", "M"},
                 {1'000'000'000, "1", "G"},
                 {INT32_MAX, "2", "G"},
                 {-5, "-5", ""}};
    for (const auto& c : cases) {
        // The suffix starts as a wrong value, so the cases that expect an empty one prove that the
        // function clears it.
        QString suffix = "x";
        EXPECT_EQ(ShortCountText(c.count, suffix), c.text) << c.count;
        EXPECT_EQ(suffix, c.suffix) << c.count;
    }
}

TEST(MenuClockTest, IqPercentageIsRoundedHalfToEvenAndNeverOverflows) {
    // The figure is the share of stat4 in the sum of both: 1 and 3 give 3 / 4, so 75. Two empty
    // counters give 0 instead of a division by zero. Two INT32_MAX add up to 4,294,967,294, which
    // does not fit 32 bits, so the sum has to be formed in a wider type. With -3 and 4 the sum is
    // 1, hence 400.
    const struct {
        int32_t stat3, stat4;
        const char* text;
    } cases[] = {{0, 0, "0"},
                 {1, 3, "75"},
                 {7, 1, "12"}, // 12.5
                 {5, 3, "38"}, // 37.5
                 {0, 2'000'000'000, "100"},
                 {INT32_MAX, INT32_MAX, "50"},
                 {1'500'000'000, 1'500'000'000, "50"},
                 {-3, 4, "400"}};
    for (const auto& c : cases)
        EXPECT_EQ(IqPercentText(c.stat3, c.stat4), c.text) << c.stat3 << " " << c.stat4;
}

TEST(MenuClockTest, EachPageShowsItsFigureAndTellsAFailedReadInItsHint) {
    // Page 1 is worked out from entries 3 and 4, and page 2 shows entry 1 in its shortened form, 1
    // with the suffix M.
    TQivStat stat;
    stat.StatX[1] = 1'234'567;
    stat.StatX[3] = 1;
    stat.StatX[4] = 3;
    TStatusPanel p = StatusPanelFromStats(1, stat, true);
    EXPECT_EQ(p.Value, "75");
    EXPECT_EQ(p.Hint, W::ClockDynamicIq());
    p = StatusPanelFromStats(2, stat, true);
    EXPECT_EQ(p.Value, "1");
    EXPECT_EQ(p.Suffix, "M");
    EXPECT_EQ(p.DigitPage, 2);
    // A successful read of empty statistics gives a single 0, which keeps it apart from the 00 of
    // a failed read.
    p = StatusPanelFromStats(1, TQivStat{}, true);
    EXPECT_EQ(p.Value, "0");
    // The statistics are still filled in here, so the 00 shows that the failure flag wins over
    // whatever the record holds.
    p = StatusPanelFromStats(1, stat, false);
    EXPECT_EQ(p.Value, "00");
    EXPECT_EQ(p.Hint, W::ClockDynamicIq() + ": " + W::ClockNoConnect());

    TQivRecord best;
    best.Nick = "Ann";
    best.Country = "1-007";
    best.Score = -12;
    p = StatusPanelFromTable(3, best, true);
    EXPECT_EQ(p.Value, "-12");
    EXPECT_EQ(p.Flag, "1-007");
    EXPECT_EQ(p.Hint, W::ClockBestWindows() + "Ann");
    p = StatusPanelFromTable(4, best, true);
    EXPECT_TRUE(p.Flag.empty()); // only the desktop table shows the flag
    // A read that worked but brought no leader shows 00 as a failed one does; the hint tells the
    // two apart.
    p = StatusPanelFromTable(3, TQivRecord{}, true);
    EXPECT_EQ(p.Value, "00");
    EXPECT_EQ(p.Hint, W::ClockBestWindows() + W::ClockNobody());
    // The other checks build their expected text from the same words as the code, so they would
    // not notice a changed wording or a lost space. This literal does.
    EXPECT_EQ(W::ClockBestWindows.In(0) + W::ClockNobody.In(0), "Best Windows Player: No");
    p = StatusPanelFromTable(5, best, false);
    EXPECT_EQ(p.Hint, W::ClockBestAccount() + W::ClockNoConnect());

    // The first argument becomes DigitPage and the second Page. Unlike page 2, the count is not
    // shortened, so all seven digits arrive in Value.
    p = StatusPanelFromCount(6, 6, 1'234'567, true);
    EXPECT_EQ(p.Value, "1234567");
    EXPECT_TRUE(ValueDigitPlaces(p.Value.size()).empty()); // seven digits: none drawn
    p = StatusPanelFromCount(6, 6, 0, false);
    EXPECT_EQ(p.Hint, W::QivsWord() + ": " + W::ClockNoConnect());
    // Page 7 stands in for page 6 here: the hint follows the source page, while the digits stay
    // those of page 6.
    p = StatusPanelFromCount(6, 7, 0, false);
    EXPECT_EQ(p.Hint, W::ClockClubMembers() + " " + W::ClockNoConnect());
    EXPECT_EQ(p.DigitPage, 6);
    EXPECT_EQ(p.Page, 7);

    // The source of page 6 depends on the state: 0 and 1 lead to page 7, 2 and 3 leave page 6
    // itself.
    for (int state : {0, 1})
        EXPECT_EQ(StatusSourcePage(6, state), 7);
    for (int state : {2, 3})
        EXPECT_EQ(StatusSourcePage(6, state), 6);
    EXPECT_EQ(StatusPageIcon(6), "GQivs128");
    EXPECT_EQ(StatusDigitSet(7), "GNClock");
}

TEST(MenuClockTest, ValueDigitsNarrowAsTheValueGrows) {
    // Three digits stand 20 apart. For longer values the second coordinate depends on the length:
    // 15 for four digits, 12 for five, 9 for six.
    EXPECT_EQ(ValueDigitPlaces(1), (std::vector<TDigitPlace>{{50, 0}}));
    EXPECT_EQ(ValueDigitPlaces(3), (std::vector<TDigitPlace>{{29, 0}, {49, 0}, {69, 0}}));
    EXPECT_EQ(ValueDigitPlaces(4).back(), (TDigitPlace{72, 15}));
    EXPECT_EQ(ValueDigitPlaces(5).front(), (TDigitPlace{28, 12}));
    EXPECT_EQ(ValueDigitPlaces(6).back(), (TDigitPlace{60, 9}));
    // Lengths outside 1 to 6 give no places at all, so a caller that walks the list draws nothing.
    EXPECT_TRUE(ValueDigitPlaces(0).empty());
    EXPECT_TRUE(ValueDigitPlaces(7).empty());
}

// The reads of the pages against a loopback service.
class StatusPanelServiceTest : public testing::Test {
protected:
    // The shared state is reset first, because the addresses are written into it afterwards and
    // the scrambling below takes its key from the fresh Servers.
    void SetUp() override {
        Core = CoreState{};
        Online = OnlineState{};
        Servers = ServerConfig{};
        // The neighbouring 1 and 3 in this reply are the two counters behind page 1, which
        // therefore shows 75.
        server.Handle("/stat", [](const FakeRequest&) {
            return FakeReply{200, "$10 20 30 Ann 1234567 0 1 3 0 0 0 0 0 0 0 0 0 #*"};
        });
        // The leader is given for gid 32 alone; another gid gets a record of # marks. Pages 3 and
        // 4 thus show different results if they ask for different tables.
        server.Handle("/top", [](const FakeRequest& r) {
            return FakeReply{200, r.form.at("gid") == "32" ? "$1 x 1500 Ann 1-007 Tula M 5.7f # #*"
                                                           : "$1 x 0 # # # # # # #*"};
        });
        server.Handle("/acc", [this](const FakeRequest&) {
            return FakeReply{200, "ok$1234", accountsDelayMs};
        });
        Core.StatServer = server.Url("/stat");
        Core.TopTenServer = server.Url("/top");
        // The account address is kept scrambled, unlike the two above, and must be scrambled with
        // the key that Servers holds at the time of the read.
        Core.AccountServer = ScrambleText(server.Url("/acc"), Servers.ScrambleKeyAccounts);
    }
    void TearDown() override { Servers = ServerConfig{}; }

    FakeHttpServer server;
    WebClient client;
    // The /acc handler reads this at the time of the request, so a test can still change it after
    // SetUp. It is in milliseconds.
    int accountsDelayMs = 0;
};

TEST_F(StatusPanelServiceTest, PagesReadTheirServices) {
    EXPECT_EQ(FetchStatusPanel(1, 1, client).Value, "75");
    const TStatusPanel best = FetchStatusPanel(3, 1, client);
    EXPECT_EQ(best.Value, "1500");
    EXPECT_EQ(best.Hint, W::ClockBestWindows() + "Ann");
    EXPECT_EQ(FetchStatusPanel(4, 1, client).Hint, W::ClockBestAndroid() + W::ClockNobody());
    // Without an account page 6 asks for the member count.
    const TStatusPanel members = FetchStatusPanel(6, 1, client);
    EXPECT_EQ(members.Value, "1234");
    EXPECT_EQ(members.Page, 7);
    EXPECT_EQ(members.DigitPage, 6);
    // The last request the service received is the one for the member count, and its form must
    // carry label1.
    EXPECT_EQ(server.Requests().back().form.count("label1"), 1u);
}

TEST_F(StatusPanelServiceTest, AnUnreachableServerLeavesZeroZero) {
    // The addresses set up before stay in place, but nothing answers there any more.
    server.Stop();
    const TStatusPanel p = FetchStatusPanel(1, 1, client);
    EXPECT_EQ(p.Value, "00");
    EXPECT_EQ(p.Hint, W::ClockDynamicIq() + ": " + W::ClockNoConnect());
}

TEST_F(StatusPanelServiceTest, MemberCountWaitsNoLongerThanTheOtherPages) {
    // A reply after 3.5 s would come in time for a usual wait this long.
    const HttpTimeoutPolicy saved = HttpPolicy();
    // Both limits go above the 3500 ms delay. If either stayed below it, the general policy could
    // end the wait, and the test would prove nothing about the limit of the page itself.
    HttpPolicy().inactivityMs = HttpPolicy().totalMs = 10000;
    accountsDelayMs = 3500;
    const TStatusPanel p = FetchStatusPanel(7, 2, client);
    // The policy is shared by the whole process, so it is put back before the results are judged.
    HttpPolicy() = saved;
    EXPECT_EQ(p.Value, "00");
    EXPECT_EQ(p.Hint, W::ClockClubMembers() + " " + W::ClockNoConnect());
}

// The two displays on a real main window.
class MenuClockWindowTest : public testing::Test {
protected:
    // The state is reset and the configuration address pointed at port 1 of the loopback before
    // the window is built, so the window starts from known values.
    void SetUp() override {
        Core = CoreState{};
        Online = OnlineState{};
        Win = MainWindowState{};
        Servers = ServerConfig{};
        Servers.ConfigPageScrambled =
            ScrambleText("http://127.0.0.1:1/x", Servers.ScrambleKeyPages);
        form = std::make_unique<TForm1>();
    }
    // The window goes first, while the settings it was built with still stand.
    void TearDown() override {
        form.reset();
        Servers = ServerConfig{};
    }
    // Declared before the form, so the folder exists when the window is built and outlives it.
    TempProgramFolder tmp;
    std::unique_ptr<TForm1> form;
};

TEST_F(MenuClockWindowTest, DisplaysHideBelowScaleOnePointSixAndDrawFromIt) {
    // Both displays are shown first, so finding them hidden afterwards proves that the drawing
    // calls hid them.
    form->ImClock1->show();
    form->ImClock2->show();
    DrawClock(*form);
    DrawOnlineStatusPanel(*form, 1);
    EXPECT_TRUE(form->ImClock1->isHidden());
    EXPECT_TRUE(form->ImClock2->isHidden());

    Core.ScaleFactor = 1.7;
    // The clock gets a wrong size of 10 by 10 on purpose: drawing must keep its corner and bring
    // it to 115 by 64.
    form->ImClock1->SetBounds(40, 300, 10, 10);
    form->ImClock2->SetBounds(600, 300, 115, 64);
    form->ImClock1->show();
    form->ImClock2->show();
    DrawClock(*form);
    EXPECT_EQ(form->ImClock1->geometry(), QRect(40, 300, 115, 64));
    EXPECT_EQ(form->ImClock1->Picture().size(), QSize(115, 64));
    TStatusPanel page;
    page.Hint = "figure";
    // Seven characters with the sign, a length for which ValueDigitPlaces gives no places. The
    // panel must still stay visible and carry its hint.
    page.Value = "-123456";
    DrawStatusPanel(*form, page);
    EXPECT_EQ(form->ImClock2->toolTip(), "figure");
    EXPECT_FALSE(form->ImClock2->isHidden());
}

} // namespace
