/*
 * Checks the readers that take server addresses, links and news from a small text page, along with
 * the lookup of the public and local IP addresses. A local fake server hands out the page; the
 * page address goes in scrambled, as do the server paths on the page, and those paths come back
 * still scrambled. A value counts only if it unscrambles to a web address. The last test shows
 * that readers share one fetch, even a failed one, while a page store is in use.
 */
#include "core/ServerPages.h"
#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "fakes/FakeHttpServer.h"

#include <gtest/gtest.h>

namespace {

class ServerPages : public testing::Test {
protected:
    void SetUp() override {
        Core = CoreState{};
        Servers = ServerConfig{};
    }
    void TearDown() override {
        Core = CoreState{};
        Servers = ServerConfig{};
    }
    // The page address as the start-up passes it: scrambled with the pages key.
    std::string Page(const std::string& path = "/info.txt") const {
        return ScrambleText(server.Url(path), Servers.ScrambleKeyPages);
    }
    std::string Pages(const std::string& plain) const {
        return ScrambleText(plain, Servers.ScrambleKeyPages);
    }
    std::string TopTen(int mode, bool& chat) {
        // The old content must be overwritten in every outcome; a reader that left the result
        // alone would return "junk".
        std::string result = "junk";
        FetchTopTenServerPath(Page(), mode, chat, result);
        return result;
    }
    FakeHttpServer server;
};

} // namespace

TEST_F(ServerPages, TopTenPathFromThePage) {
    // These addresses are only compared, never asked for. The result is expected in its scrambled
    // form, just as it stands on the page.
    const std::string patt = Pages("http://127.0.0.1:1/top.php");
    const std::string path = Pages("https://127.0.0.1:2/top.php");
    const struct {
        // Mode 2 reads WTGamesPatt and mode 1 WTGamesPath; mode 3 finds neither and gives "old".
        // WTGamesPause wins over an address on the same page, while CTGamesPause only turns chat
        // off. The marker may be followed by '=' or ':', and a value that does not unscramble to a
        // web address counts as "old".
        std::string page;
        int mode;
        std::string result;
        bool chat;
    } cases[] = {
        {"WTGamesPatt=" + patt + "#\r\nWTGamesPath=" + path + "#", 2, patt, true},
        {"WTGamesPatt=" + patt + "#\r\nWTGamesPath=" + path + "#", 1, path, true},
        {"WTGamesPatt=" + patt + "#", 3, "old", true},
        {"WTGamesPause\nWTGamesPatt=" + patt + "#", 2, "pause", true},
        {"CTGamesPause WTGamesPatt:" + patt + "#", 2, patt, false},
        {"CTGamesPause WTGamesPause", 2, "pause", false},
        {"nothing here", 2, "old", true},
        {"WTGamesPatt=" + patt, 2, patt, true},                                // runs to the end
        {"WTGamesPatt=" + patt + "#WTGamesPatt=" + path + "#", 2, patt, true}, // first counts
        {"WTGamesPatt=" + patt + "!#", 2, "old", true},
        {"WTGamesPatt=" + Pages("file:///etc/passwd") + "#", 2, "old", true},
        {"WTGamesPatt=garbage#", 2, "old", true},
    };
    for (const auto& c : cases) {
        server.SetPage("/info.txt", c.page);
        // Starts as the opposite of the expected value, so the reader must really set it.
        bool chat = !c.chat;
        EXPECT_EQ(TopTen(c.mode, chat), c.result) << c.page;
        EXPECT_EQ(chat, c.chat) << c.page;
    }
}

TEST_F(ServerPages, NoPageIsOld) {
    bool chat = false;
    EXPECT_EQ(TopTen(2, chat), "old"); // 404
    EXPECT_TRUE(chat);
    // Both pause words are in the body, but with status 500 the body must not be used: the answer
    // stays "old" and chat stays on.
    server.SetPage("/info.txt", "WTGamesPause CTGamesPause", 500);
    chat = false;
    EXPECT_EQ(TopTen(2, chat), "old");
    EXPECT_TRUE(chat);

    std::string stat = "junk", acc = "junk";
    FetchStatPath(Page(), stat);
    FetchAccPath(Page(), acc);
    EXPECT_EQ(stat, "");
    EXPECT_EQ(acc, "");

    server.Stop(); // no server at all
    chat = false;
    EXPECT_EQ(TopTen(2, chat), "old");
    EXPECT_TRUE(chat);
    // A failed fetch treats the two kinds of data differently: news already held is kept, while
    // the store and download links are cleared.
    Core.NewsPending = true;
    Core.NewsLines[0] = QStringLiteral("kept");
    Core.StoreLink = "http://old.invalid/";
    EXPECT_FALSE(FetchServerInfo(Page(), "NewsZorvak5.3", "DownLoad_Link_Zorvak",
                                 "Google_Play_Link_Zorvak"));
    EXPECT_TRUE(Core.NewsPending);
    EXPECT_EQ(Core.NewsLines[0], QStringLiteral("kept"));
    EXPECT_EQ(Core.StoreLink, "");
    EXPECT_EQ(Core.DownloadLink, "");
    // The built-in addresses lie under ".invalid" and fail without a request.
    chat = false;
    std::string result;
    FetchTopTenServerPath(Servers.ConfigPageScrambled, 2, chat, result);
    EXPECT_EQ(result, "old");
    EXPECT_EQ(GetPublicIp(), "");
}

TEST_F(ServerPages, StatAndAccountPaths) {
    const std::string stat = Pages("http://127.0.0.1:3/stat.php");
    // Account addresses have a key of their own. The same kind of address scrambled with the pages
    // key gives no web address and so an empty result, as a case below shows.
    const std::string acc = ScrambleText("http://127.0.0.1:4/acc.php", Servers.ScrambleKeyAccounts);
    const struct {
        std::string page, stat, acc;
    } cases[] = {
        {"StatPath=" + stat + "#\nAccPath=" + acc + "#\n", stat, acc},
        {"StatPath:" + stat + "#AccPath:" + acc, stat, acc},
        {"AccPath=" + acc + "#", "", acc},
        // An account value scrambled with the wrong key is no web address.
        {"StatPath=" + stat + "#AccPath=" + Pages("http://127.0.0.1:4/acc.php") + "#", stat, ""},
        {"StatPath=" + ScrambleText("ftp://x.invalid/", Servers.ScrambleKeyPages) + "#", "", ""},
    };
    for (const auto& c : cases) {
        server.SetPage("/info.txt", c.page);
        std::string s = "junk", a = "junk";
        FetchStatPath(Page(), s);
        FetchAccPath(Page(), a);
        EXPECT_EQ(s, c.stat) << c.page;
        EXPECT_EQ(a, c.acc) << c.page;
    }
}

TEST_F(ServerPages, InformationPage) {
    // The caller supplies the marker names, so the page can carry entries for other versions
    // without their being read.
    const auto info = [this] {
        return FetchServerInfo(Page(), "NewsZorvak5.3", "DownLoad_Link_Zorvak",
                               "Google_Play_Link_Zorvak");
    };
    server.SetPage("/info.txt",
                   "Google_Play_Link_Zorvak=https://store.invalid/app#\r\n"
                   "DownLoad_Link_Zorvak=http://dl.invalid/Zorvak.apk#\r\n"
                   "NewsZorvak5.3=Y#Новая версия!#Скачайте её#http://news.invalid/5#\r\n"
                   "NewsZorvak5.3=N#second#entry#ignored#\r\n");
    // The first news entry counts, so the second one with flag "N" must not replace it or clear
    // NewsPending. Its three texts end at their '#'.
    ASSERT_TRUE(info());
    EXPECT_EQ(Core.StoreLink, "https://store.invalid/app");
    EXPECT_EQ(Core.DownloadLink, "http://dl.invalid/Zorvak.apk");
    EXPECT_TRUE(Core.NewsPending);
    EXPECT_EQ(Core.NewsLines[0], QString::fromUtf8("Новая версия!"));
    EXPECT_EQ(Core.NewsLines[1], QString::fromUtf8("Скачайте её"));
    EXPECT_EQ(Core.NewsLines[2], QStringLiteral("http://news.invalid/5"));

    // Flag "N" still fills the lines; a non-web link is dropped.
    server.SetPage("/info.txt", "DownLoad_Link_Zorvak=file:///bin/sh#"
                                "NewsZorvak5.3:N#one#two#three#");
    // The store link is not on this page, so the one from the page before must be cleared, not
    // kept.
    ASSERT_TRUE(info());
    EXPECT_EQ(Core.StoreLink, "");
    EXPECT_EQ(Core.DownloadLink, "");
    EXPECT_FALSE(Core.NewsPending);
    EXPECT_EQ(Core.NewsLines[0], QStringLiteral("one"));
    EXPECT_EQ(Core.NewsLines[2], QStringLiteral("three"));

    // No news marker clears the news; a text without its "#" runs to the end.
    server.SetPage("/info.txt", "nothing");
    ASSERT_TRUE(info());
    EXPECT_FALSE(Core.NewsPending);
    EXPECT_TRUE(Core.NewsLines[0].isEmpty());
    server.SetPage("/info.txt", "NewsZorvak5.3=Y#only one");
    ASSERT_TRUE(info());
    EXPECT_TRUE(Core.NewsPending);
    // The fetched text ends with a line break even if the page has none, as the public address
    // below also shows. A news text that runs to the end keeps it, while a server path in the same
    // position comes back without it.
    EXPECT_EQ(Core.NewsLines[0], QStringLiteral("only one\r\n"));
    EXPECT_TRUE(Core.NewsLines[1].isEmpty());
}

TEST_F(ServerPages, PublicAddressAndLocalInterfaces) {
    Servers.SiteAddress = server.Url("/");
    server.SetPage("/get_ip.php", "203.0.113.7");
    EXPECT_EQ(GetPublicIp(), "203.0.113.7\r\n");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/get_ip.php");

    // Filled with old text so that slots without an address must be emptied. The addresses have to
    // stand at the front: once an empty slot is seen, no address may follow.
    Core.LocalIpAddresses.fill("stale");
    ListLocalInterfaces();
    bool seenEmpty = false, seenLoopback = false;
    for (const std::string& a : Core.LocalIpAddresses) {
        if (a.empty()) {
            seenEmpty = true;
            continue;
        }
        EXPECT_FALSE(seenEmpty) << "addresses come first";
        EXPECT_EQ(std::count(a.begin(), a.end(), '.'), 3) << a;
        seenLoopback |= a == "127.0.0.1";
    }
    EXPECT_TRUE(seenLoopback || !seenEmpty); // loopback is listed unless six came before it
}

TEST_F(ServerPages, ReadersInOneStoreShareOneFetch) {
    const std::string stat = Pages("http://127.0.0.1:3/stat.php");
    const std::string acc = ScrambleText("http://127.0.0.1:4/acc.php", Servers.ScrambleKeyAccounts);
    auto readAll = [this](std::string& top, std::string& s, std::string& a) {
        bool chat = false;
        const bool info = FetchServerInfo(Page(), "NewsZorvak5.3", "DownLoad_Link_Zorvak",
                                          "Google_Play_Link_Zorvak");
        FetchTopTenServerPath(Page(), 2, chat, top);
        FetchStatPath(Page(), s);
        FetchAccPath(Page(), a);
        return info;
    };
    server.SetPage("/info.txt",
                   "WTGamesPause#StatPath=" + stat + "#AccPath=" + acc + "#NewsZorvak5.3=Y#a#b#c#");
    std::string top, s, a;
    {
        // The store must outlive the object that puts it to use, so it is declared first. The
        // inner block ends both before the next reading.
        ServerPageStore store;
        const UseServerPages kept(store);
        EXPECT_TRUE(readAll(top, s, a));
        EXPECT_EQ(server.RequestsTo("/info.txt"), 1u);
        EXPECT_EQ(top, "pause");
        EXPECT_EQ(s, stat);
        EXPECT_EQ(a, acc);
        EXPECT_TRUE(Core.NewsPending);
        EXPECT_EQ(Core.NewsLines[2], QStringLiteral("c"));
    }
    // Without a store in use every reader asks.
    readAll(top, s, a);
    // The first four readers shared 1 request; now each of the four makes its own, and 1 + 4 = 5.
    EXPECT_EQ(server.RequestsTo("/info.txt"), 5u);

    // A server that takes the request and never answers: the failure is
    // kept too, so the page is asked for once.
    server.SetPage("/silent.txt", "late", 200, 60000);
    // A new store, so the failure kept here is that of the silent page alone. Three readers ask
    // for it and each gives its answer for no page.
    ServerPageStore store;
    const UseServerPages kept(store);
    bool chat = false;
    std::string result = "junk";
    EXPECT_FALSE(FetchServerInfo(Page("/silent.txt"), "NewsZorvak5.3", "DownLoad_Link_Zorvak",
                                 "Google_Play_Link_Zorvak"));
    FetchTopTenServerPath(Page("/silent.txt"), 2, chat, result);
    EXPECT_EQ(result, "old");
    EXPECT_TRUE(chat);
    FetchStatPath(Page("/silent.txt"), result);
    EXPECT_EQ(result, "");
    EXPECT_EQ(server.RequestsTo("/silent.txt"), 1u);
}
