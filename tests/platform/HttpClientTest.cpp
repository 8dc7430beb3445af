#include "platform/HttpClient.h"
#include "fakes/FakeHttpServer.h"
#include "platform/Shell.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

std::string ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

} // namespace

TEST(HttpClient, GetReturnsBodyAndStatus) {
    FakeHttpServer server;
    server.SetPage("/page.txt", "hello\r\nworld");
    server.SetPage("/gone", "nope", 500);
    HttpClient client;

    const HttpResponse r = client.Get(server.Url("/page.txt"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello\r\nworld");

    const HttpResponse missing = client.Get(server.Url("/none"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    const HttpResponse failed = client.Get(server.Url("/gone"));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.status, 500);
    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
}

TEST(HttpClient, PostFormKeepsEightBitBytesAndSeparators) {
    FakeHttpServer server;
    server.SetPage("/post.php", "done");
    HttpClient client;
    const std::string cyrillic = "\xC8\xE2\xE0\xED \xB9\x31"; // "Иван №1" in Windows-1251
    const HttpResponse r =
        client.PostForm(server.Url("/post.php"),
                        {{"nick", cyrillic}, {"odd", "a&b=c+d e%"}, {"empty", ""}, {"x y", "1"}});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "done");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const FakeRequest& req = requests[0];
    EXPECT_EQ(req.method, "POST");
    const auto type = req.headers.find("Content-Type");
    ASSERT_NE(type, req.headers.end());
    EXPECT_EQ(type->second, "application/x-www-form-urlencoded");
    EXPECT_EQ(req.form.at("nick"), cyrillic);
    EXPECT_EQ(req.form.at("odd"), "a&b=c+d e%");
    EXPECT_EQ(req.form.at("empty"), "");
    EXPECT_EQ(req.form.at("x y"), "1");
    EXPECT_EQ(req.body, "nick=%C8%E2%E0%ED%20%B91&odd=a%26b%3Dc%2Bd%20e%25&empty=&x%20y=1");
}

TEST(HttpClient, FailuresComeBackAsErrors) {
    HttpClient client;
    int deadPort = 0;
    {
        FakeHttpServer gone;
        deadPort = gone.Port();
    }
    const HttpResponse dead = client.Get("http://127.0.0.1:" + std::to_string(deadPort) + "/x");
    EXPECT_FALSE(dead.ok);
    EXPECT_EQ(dead.status, 0);
    EXPECT_FALSE(dead.error.empty());

    FakeHttpServer server;
    server.SetPage("/slow", "late", 200, 2000);
    HttpOptions quick;
    quick.totalTimeoutMs = 300;
    const HttpResponse slow = client.Get(server.Url("/slow"), quick);
    EXPECT_FALSE(slow.ok);
    EXPECT_FALSE(slow.error.empty());
}

TEST(HttpClient, OnlyWebSchemesAreSpoken) {
    FakeHttpServer server;
    server.SetPage("/a", "a");
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
    HttpClient client;
    const std::vector<std::string> refused = {"file:///etc/passwd",
                                              "ftp://" + hostPort + "/a",
                                              "gopher://" + hostPort + "/a",
                                              "//" + hostPort + "/a",
                                              "http:///a",
                                              ""};
    for (const std::string& url : refused) {
        EXPECT_FALSE(client.Get(url).ok) << url;
        EXPECT_FALSE(client.PostForm(url, {{"a", "b"}}).ok) << url;
    }
    EXPECT_TRUE(server.Requests().empty());

    EXPECT_TRUE(IsHttpUrl(std::string("HTTPS://example.invalid/x")));
    EXPECT_TRUE(IsHttpUrl(QStringLiteral("http://127.0.0.1:8080/")));
    for (const char* bad : {"javascript:alert(1)", "http://a.invalid/x y", "http://a.invalid/\r\n",
                            "http://a.invalid/\xE9", "https:no-host"})
        EXPECT_FALSE(IsHttpUrl(std::string(bad))) << bad;
}

TEST(HttpClient, DownloadReplacesTheFileOnlyWhenComplete) {
    TempProgramFolder folder;
    FakeHttpServer server;
    server.SetPage("/lib.dll", std::string("MZ\0\x01payload", 11));
    server.SetPage("/slow.dll", "never", 200, 2000);
    const QString target = folder.Program() + QStringLiteral("Lib.dll");
    folder.Write(QStringLiteral("Lib.dll"), "old file");
    HttpClient client;

    EXPECT_FALSE(client.DownloadToFile(server.Url("/missing.dll"), target));
    EXPECT_EQ(ReadAll(target), "old file");
    HttpOptions quick;
    quick.totalTimeoutMs = 300;
    EXPECT_FALSE(client.DownloadToFile(server.Url("/slow.dll"), target, quick));
    EXPECT_EQ(ReadAll(target), "old file");
    EXPECT_FALSE(client.DownloadToFile("file:///etc/hostname", target));
    EXPECT_EQ(ReadAll(target), "old file");

    EXPECT_TRUE(client.DownloadToFile(server.Url("/lib.dll"), target));
    EXPECT_EQ(ReadAll(target), std::string("MZ\0\x01payload", 11));

    const QString fresh = folder.Program() + QStringLiteral("New.dll");
    EXPECT_FALSE(client.DownloadToFile(server.Url("/missing.dll"), fresh));
    EXPECT_FALSE(QFile::exists(fresh));
    // No temporary file is left beside the target.
    EXPECT_EQ(QDir(folder.Program()).entryList(QDir::Files).size(), 1);
}

TEST(Shell, OpenLinkAcceptsOnlyWebAddresses) {
    std::vector<QUrl> opened;
    SetOpenLinkHandler([&opened](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    for (const char* bad : {"file:///etc/passwd", "ftp://example.invalid/", "mailto:a@b.invalid",
                            "javascript:alert(1)", "/usr/bin/xterm", "", "http://"})
        EXPECT_FALSE(OpenLink(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(OpenLink(QStringLiteral("https://www.zorvak.invalid/news?id=5")));
    EXPECT_TRUE(OpenLink(QStringLiteral("HTTP://127.0.0.1/")));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://www.zorvak.invalid/news?id=5"));
    SetOpenLinkHandler({});
}
