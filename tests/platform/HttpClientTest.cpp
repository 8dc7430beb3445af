/*
 * Runs the HTTP client against a fake server in the same process and judges it by status, failure
 * kind, body and what is left on disk. Replies come either as fixed pages or from handlers, and
 * most handlers capture a local FakeReply by reference, so that reply has to outlive the requests
 * made for it. Download tests that expect a failure first write "old file" to the target and read
 * it back afterwards, which shows whether a failed transfer touched it. Tests of time limits set
 * the request's own HttpOptions, the shared HttpPolicy(), or both. The last test swaps in its own
 * link handler to see which addresses reach it.
 */
#include "platform/HttpClient.h"
#include "fakes/FakeHttpServer.h"
#include "platform/Shell.h"
#include "platform/TransferRate.h"
#include "support/ShortHttpPolicy.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// An unreadable file gives "<missing>" rather than an empty string, so a test that expects an
// empty file cannot pass when there is no file at all.
std::string ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

} // namespace

TEST(HttpClient, GetReturnsBodyAndStatus) {
    FakeHttpServer server;
    server.SetPage("/page.txt", "hello\r\nworld");
    // A 500 with a body: the reply is complete, yet the client has to report it as not ok.
    server.SetPage("/gone", "nope", 500);
    HttpClient client;

    const HttpResponse r = client.Get(server.Url("/page.txt"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello\r\nworld");

    // No page is set for this path, so the server answers 404. The status is kept in the response
    // even though ok is false.
    const HttpResponse missing = client.Get(server.Url("/none"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    const HttpResponse failed = client.Get(server.Url("/gone"));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.status, 500);
    // Exactly three requests for three calls: an error status must not make the client ask again.
    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
}

TEST(HttpClient, PostFormKeepsEightBitBytesAndSeparators) {
    FakeHttpServer server;
    server.SetPage("/post.php", "done");
    HttpClient client;
    // The final 1 is written as \x31 because a hex escape takes every hex digit after it: "\xB91"
    // would be read as one oversized escape.
    const std::string cyrillic = "\xC8\xE2\xE0\xED \xB9\x31"; // "Иван №1" in Windows-1251
    // The fields hold what breaks a careless encoder: the separators & and =, a plus and a percent
    // sign inside a value, an empty value, and a space in a name.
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
    // This has to stop the test when the header is absent, because the next line dereferences the
    // iterator.
    ASSERT_NE(type, req.headers.end());
    EXPECT_EQ(type->second, "application/x-www-form-urlencoded");
    // These four compare the fields as the server decoded them; the raw body below pins the exact
    // encoding as well.
    EXPECT_EQ(req.form.at("nick"), cyrillic);
    EXPECT_EQ(req.form.at("odd"), "a&b=c+d e%");
    EXPECT_EQ(req.form.at("empty"), "");
    EXPECT_EQ(req.form.at("x y"), "1");
    // A space goes out as %20 and not as a plus, and a real plus as %2B. Bytes above 0x7F are
    // escaped one by one with no conversion to UTF-8, and the digit after %B9 stays bare, hence
    // %B91. The fields keep the order they were given in.
    EXPECT_EQ(req.body, "nick=%C8%E2%E0%ED%20%B91&odd=a%26b%3Dc%2Bd%20e%25&empty=&x%20y=1");
}

TEST(HttpClient, FailuresComeBackAsErrors) {
    HttpClient client;
    int deadPort = 0;
    {
        // The server lives only for this block. Its port was in use a moment ago and has no
        // listener once the block ends, so the connection below should fail.
        FakeHttpServer gone;
        deadPort = gone.Port();
    }
    const HttpResponse dead = client.Get("http://127.0.0.1:" + std::to_string(deadPort) + "/x");
    EXPECT_FALSE(dead.ok);
    // Status 0 means that no HTTP reply arrived, which tells this apart from an error status sent
    // by a server.
    EXPECT_EQ(dead.status, 0);
    EXPECT_FALSE(dead.error.empty());

    FakeHttpServer server;
    server.SetPage("/slow", "late", 200, 2000);
    HttpOptions quick;
    // The page is held back for 2000 ms, so a total of 300 ms runs out well before it arrives.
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
    // Several of these carry the address of the running server. A client that ignored or guessed
    // the scheme would reach it and leave a request behind, which the check after the loop would
    // see.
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

    // The scheme is compared without regard to case, and both the std::string and the QString form
    // are tried.
    EXPECT_TRUE(IsHttpUrl(std::string("HTTPS://example.invalid/x")));
    EXPECT_TRUE(IsHttpUrl(QStringLiteral("http://127.0.0.1:8080/")));
    // Refused in turn: another scheme, a space, a line break that could split a request header, a
    // raw byte above 0x7F, and a scheme with no // and host after it.
    for (const char* bad : {"javascript:alert(1)", "http://a.invalid/x y", "http://a.invalid/\r\n",
                            "http://a.invalid/\xE9", "https:no-host"})
        EXPECT_FALSE(IsHttpUrl(std::string(bad))) << bad;
}

TEST(HttpClient, DownloadReplacesTheFileOnlyWhenComplete) {
    TempProgramFolder folder;
    FakeHttpServer server;
    // The length is given because the data holds a zero byte: 4 bytes of header and 7 of "payload"
    // make 11. Built from the literal alone, the string would end after "MZ".
    server.SetPage("/lib.dll", std::string("MZ\0\x01payload", 11));
    server.SetPage("/slow.dll", "never", 200, 2000);
    const QString target = folder.Program() + QStringLiteral("Lib.dll");
    folder.Write(QStringLiteral("Lib.dll"), "old file");
    HttpClient client;

    // Three kinds of failure follow, each checked against the old contents: an error status, a
    // time-out and a refused scheme.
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
    // A failed download to a new name must not create the file, not even an empty one.
    EXPECT_FALSE(client.DownloadToFile(server.Url("/missing.dll"), fresh));
    EXPECT_FALSE(QFile::exists(fresh));
    // No temporary file is left beside the target.
    EXPECT_EQ(folder.Entries().size(), 1);
}

TEST(HttpClient, DownloadTakesOnlyAWhole200Reply) {
    TempProgramFolder folder;
    FakeHttpServer server;
    const std::string whole(100, 'w');
    // A 206 is a success status, but it carries 4 bytes of 100. Saving it would leave a broken
    // file under the final name.
    FakeReply piece{206, "MZab"};
    piece.headers = {{"Content-Range", "bytes 0-3/100"}};
    // The status is fine here; only the announced length shows that the reply ended early.
    FakeReply cut{200, "MZab"};
    cut.streamBytes = 4; // of the 100 it announces
    cut.declaredLength = 100;
    // The counterpart to the cut reply: ten chunks of 10 bytes add up to the 100 announced, so it
    // must be accepted.
    FakeReply announced{200, whole};
    announced.streamBytes = 100;
    announced.chunkBytes = 10;
    announced.declaredLength = 100;
    // A 204 has no content to save and fails, while an empty 200 is a whole reply and must leave
    // an empty file.
    const struct {
        FakeReply reply;
        bool ok;
    } cases[] = {
        {{204, ""}, false}, {piece, false}, {cut, false}, {{200, ""}, true}, {announced, true},
    };
    const QString target = folder.Program() + QStringLiteral("Lib.dll");
    HttpClient client;
    for (const auto& c : cases) {
        // Written anew for each case, since a successful one replaces it.
        folder.Write(QStringLiteral("Lib.dll"), "old file");
        server.Handle("/lib.dll", [&c](const FakeRequest&) { return c.reply; });
        const HttpResponse r = client.Download(server.Url("/lib.dll"), target);
        EXPECT_EQ(r.ok, c.ok) << c.reply.status << " " << r.error;
        // Only the streamed success leaves the 100 bytes; the other success is the empty reply.
        // After a failure the old contents must still be there.
        EXPECT_EQ(ReadAll(target),
                  c.ok ? std::string(c.reply.streamBytes ? whole : "") : "old file")
            << c.reply.status;
        EXPECT_EQ(folder.Entries().size(), 1) << c.reply.status;
    }
}

TEST(HttpClient, RepliesPastTheirCapFail) {
    TempProgramFolder folder;
    FakeHttpServer server;
    constexpr int64_t MiB = int64_t(1) << 20;
    // Each stream is bounded: a client that keeps reading gets at most this.
    FakeReply stream;
    stream.streamBytes = 8 * MiB;
    server.Handle("/stream", [&stream](const FakeRequest&) { return stream; });
    FakeReply exact;
    // Exactly as many bytes as the cap used below. The limit is inclusive, so this reply has to
    // pass.
    exact.streamBytes = MiB;
    server.Handle("/exact", [&exact](const FakeRequest&) { return exact; });
    FakeReply huge = stream; // announces a gigabyte
    huge.declaredLength = 1024 * MiB;
    server.Handle("/huge", [&huge](const FakeRequest&) { return huge; });
    HttpClient client;
    HttpOptions oneMiB;
    oneMiB.maxBytes = MiB;

    // The two paths go over the cap in different ways: /huge already announces too much, while
    // /stream sets no declared length, so the excess has to be noticed as the bytes arrive.
    for (const char* path : {"/stream", "/huge"}) {
        const HttpResponse r = client.Get(server.Url(path), oneMiB);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_EQ(r.failure, HttpFailure::TooLarge) << path << " " << r.error;
        // The part that was read before the cap is not handed to the caller.
        EXPECT_TRUE(r.body.empty()) << path;
    }
    // Service replies and pages have a small cap unless told otherwise.
    EXPECT_EQ(client.Get(server.Url("/stream")).failure, HttpFailure::TooLarge);
    const HttpResponse fits = client.Get(server.Url("/exact"), oneMiB);
    EXPECT_TRUE(fits.ok) << fits.error;
    EXPECT_EQ(fits.body.size(), size_t(MiB));

    const QString target = folder.Program() + QStringLiteral("Big.bin");
    folder.Write(QStringLiteral("Big.bin"), "old file");
    for (const char* path : {"/stream", "/huge"}) {
        const HttpResponse r = client.Download(server.Url(path), target, oneMiB);
        EXPECT_EQ(r.failure, HttpFailure::TooLarge) << path << " " << r.error;
        EXPECT_EQ(ReadAll(target), "old file") << path;
    }
    EXPECT_EQ(folder.Entries().size(), 1);
    // Downloads may be larger.
    EXPECT_TRUE(client.DownloadToFile(server.Url("/stream"), target));
    // No options are passed here, so the default limit for downloads applies. It lets through the
    // same 8 MiB that a plain Get refused above.
    EXPECT_EQ(QFileInfo(target).size(), 8 * MiB);
}

TEST(HttpClient, TheReadTimeOutIsTheLongestPauseNotTheWholeReply) {
    TempProgramFolder folder;
    FakeHttpServer server;
    // Seven bytes over 1.5 s, never more than 250 ms apart.
    FakeReply trickle;
    trickle.streamBytes = 7;
    trickle.chunkBytes = 1;
    trickle.chunkDelayMs = 250;
    server.Handle("/trickle", [&trickle](const FakeRequest&) { return trickle; });
    // Five bytes, then nothing while the server runs.
    FakeReply stall = trickle;
    // The first chunk is 5 of the 7 bytes; the next would be due only after 60 s, far beyond the
    // read limit.
    stall.chunkBytes = 5;
    stall.chunkDelayMs = 60000;
    server.Handle("/stall", [&stall](const FakeRequest&) { return stall; });
    server.SetPage("/silent", "late", 200, 60000);
    HttpClient client;
    HttpOptions o;
    // Four times the 250 ms pause, but less than the 1.5 s the whole trickle takes. The trickle
    // passes only if the wait starts afresh with each piece received.
    o.readTimeoutMs = 1000;
    o.totalTimeoutMs = 20000;

    const HttpResponse slow = client.Get(server.Url("/trickle"), o);
    EXPECT_TRUE(slow.ok) << slow.error;
    EXPECT_EQ(slow.body, std::string(7, 'x'));
    // One goes quiet in the middle of a reply, the other before sending anything. Both count as
    // Stalled.
    for (const char* path : {"/stall", "/silent"}) {
        const HttpResponse r = client.Get(server.Url(path), o);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_EQ(r.failure, HttpFailure::Stalled) << path << " " << r.error;
    }
    // The total still bounds a reply that keeps coming.
    HttpOptions shortTotal = o;
    // 1000 ms is less than the trickle's 1.5 s, while its 250 ms pauses stay within the read
    // limit. The failure must therefore be TimedOut and not Stalled.
    shortTotal.totalTimeoutMs = 1000;
    EXPECT_EQ(client.Get(server.Url("/trickle"), shortTotal).failure, HttpFailure::TimedOut);

    // Downloads have the read time-out too.
    const QString target = folder.Program() + QStringLiteral("Lib.dll");
    folder.Write(QStringLiteral("Lib.dll"), "old file");
    EXPECT_EQ(client.Download(server.Url("/stall"), target, o).failure, HttpFailure::Stalled);
    EXPECT_EQ(ReadAll(target), "old file");
    EXPECT_TRUE(client.DownloadToFile(server.Url("/trickle"), target, o));
    EXPECT_EQ(ReadAll(target), std::string(7, 'x'));
}

// The one policy decides every wait: a request's own longer limits do not
// lengthen it, and a download has a minimum rate instead of a total.
TEST(HttpClient, ThePolicyBoundsEveryRequestByItsKind) {
    // Limits a loaded machine's pauses cannot reach: every stream below
    // keeps coming ten times as often as the inactivity limit, and the
    // steady one moves four times the minimum rate.
    const ShortHttpPolicy policy(250);        // inactivity 250 ms, total 750 ms
    // HttpPolicy() gives access to shared settings, so this reaches the client without being
    // passed to it.
    HttpPolicy().downloadRateWindowMs = 1000; // at least 1024 bytes in each second
    TempProgramFolder folder;
    FakeHttpServer server;
    server.SetPage("/silent", "late", 200, 60000);
    // Keeps coming for about 1.2 s, 100 bytes every 25 ms: well above the
    // minimum rate, longer than the total limit.
    FakeReply steady;
    // 48 chunks at 25 ms make 1.2 s, which is also longer than the 1000 ms rate window, so the
    // rate is really put to the test before the stream ends.
    steady.streamBytes = 4800;
    steady.chunkBytes = 100;
    steady.chunkDelayMs = 25;
    steady.declaredLength = 4800;
    server.Handle("/steady", [&steady](const FakeRequest&) { return steady; });
    // A byte every 25 ms: never silent for the inactivity limit, far below
    // the minimum rate.
    FakeReply drip;
    // 40 bytes a second for about 2.5 s: long enough to outlast both the 750 ms total and the 1000
    // ms rate window.
    drip.streamBytes = 100;
    drip.chunkBytes = 1;
    drip.chunkDelayMs = 25;
    server.Handle("/drip", [&drip](const FakeRequest&) { return drip; });

    HttpOptions ownLong; // limits of a request's own, longer than the policy's
    ownLong.connectTimeoutMs = 20000;
    ownLong.readTimeoutMs = 20000;
    ownLong.totalTimeoutMs = 20000;
    HttpOptions download = ownLong;
    download.kind = HttpKind::Download;
    // Zero does not mean waiting for ever: the silent download below still has to end as Stalled.
    download.readTimeoutMs = download.totalTimeoutMs = 0;
    const QString target = folder.Program() + QStringLiteral("Lib.dll");
    HttpClient client;
    // The same stream can end differently by kind. The drip runs into the total limit as a page
    // and into the minimum rate as a download; the steady stream is too long for a page but
    // completes as a download.
    const struct {
        const char* path;
        HttpKind kind;
        HttpFailure failure;
    } cases[] = {
        {"/silent", HttpKind::Interactive, HttpFailure::Stalled},
        {"/drip", HttpKind::Interactive, HttpFailure::TimedOut},
        {"/steady", HttpKind::Interactive, HttpFailure::TimedOut},
        {"/silent", HttpKind::Download, HttpFailure::Stalled},
        {"/drip", HttpKind::Download, HttpFailure::Stalled},
        {"/steady", HttpKind::Download, HttpFailure::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.kind == HttpKind::Download ? " download" : ""));
        folder.Write(QStringLiteral("Lib.dll"), "old file");
        const HttpResponse r = c.kind == HttpKind::Download
                                   ? client.Download(server.Url(c.path), target, download)
                                   : client.Get(server.Url(c.path), ownLong);
        EXPECT_EQ(r.failure, c.failure) << r.error;
        // The Get cases never write the target, so for them this only confirms the old contents.
        // The one success is the steady download with its 4800 bytes.
        EXPECT_EQ(ReadAll(target), c.failure == HttpFailure::None ? std::string(4800, 'x')
                                                                  : std::string("old file"));
    }
}

// The minimum rate over a sliding window, on a clock of our own: 1000
// bytes in every second.
TEST(MinimumRate, EndsOneWindowAfterTheRateFallsWhateverCameBefore) {
    using namespace std::chrono_literals;
    // Any fixed start will do: the time is passed in with each call, so the test covers seconds of
    // transfer without sleeping.
    const MinimumRate::Clock::time_point t0{};
    // The floor itself is allowed: 100 bytes a tenth is 1000 a second and holds. At 99 the first
    // full second brings 990, so it ends at tenth 10 and not sooner, because no judgement is made
    // before a window has passed. The fast transfer stops moving at tenth 30 and ends at 40.
    const struct {
        const char* what;
        // Bytes moved by then, one entry each 100 ms.
        std::function<int64_t(int tenth)> moved;
        int failsAt; // the tenth of a second the transfer ends at, -1: never
    } cases[] = {
        {"steady 2000 bytes a second", [](int t) { return int64_t(t) * 200; }, -1},
        {"exactly the floor", [](int t) { return int64_t(t) * 100; }, -1},
        {"silent from the start", [](int) { return int64_t(0); }, 10},
        {"just under the floor", [](int t) { return int64_t(t) * 99; }, 10},
        // 20 KiB at once, then two bytes a second: over about a second
        // after the burst (one window and one sample), however large it was.
        {"a burst, then a drip", [](int t) { return int64_t(20480) + t / 5; }, 12},
        {"fast for 3 s, then silence", [](int t) { return int64_t(std::min(t, 30)) * 500; }, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MinimumRate rate(1000, 1000ms);
        rate.Start(t0);
        int failed = -1;
        // Samples are taken every 100 ms for up to 6 s, and the loop stops at the first failure.
        // If none comes, failed stays -1, which is what the holding cases expect.
        for (int t = 1; t <= 60 && failed < 0; ++t)
            if (!rate.Holds(t0 + t * 100ms, c.moved(t))) failed = t;
        EXPECT_EQ(failed, c.failsAt);
    }
    MinimumRate none;
    // A default-made object sets no floor, so even an hour without a byte holds, and Start is not
    // needed first.
    EXPECT_TRUE(none.Holds(t0 + 3600s, 0)) << "no floor set";
}

TEST(HttpClient, ALongDownloadReportsItsProgressAsItGoes) {
    const ShortHttpPolicy policy(100);
    // No minimum rate: however slowly a busy machine lets the server send,
    // the download ends with its last byte.
    HttpPolicy().downloadMinBytesPerSecond = 0;
    HttpPolicy().progressAfterMs = 800;
    TempProgramFolder folder;
    FakeHttpServer server;
    // At least 1.45 s: 100 bytes, then 100 more every 50 ms.
    FakeReply steady;
    // 30 chunks have 29 pauses of 50 ms between them, which gives the 1.45 s. That leaves about
    // 0.65 s after the 800 ms mark for reports to come in.
    steady.streamBytes = 3000;
    steady.chunkBytes = 100;
    steady.chunkDelayMs = 50;
    steady.declaredLength = 3000;
    server.Handle("/steady", [&steady](const FakeRequest&) { return steady; });
    server.SetPage("/quick", "quick");
    std::vector<std::pair<int64_t, int64_t>> seen;
    HttpOptions o;
    o.kind = HttpKind::Download;
    o.progress = [&seen](int64_t received, int64_t total) { seen.emplace_back(received, total); };
    HttpClient client;

    // A download done before the policy's 0.8 s says nothing.
    ASSERT_TRUE(client.DownloadToFile(server.Url("/quick"), folder.Program() + "q", o));
    EXPECT_TRUE(seen.empty());

    ASSERT_TRUE(client.DownloadToFile(server.Url("/steady"), folder.Program() + "s", o));
    // Stops the test when there are too few reports, since front() and back() below need a filled
    // list.
    ASSERT_GE(seen.size(), 3u);
    // Two reports may show the same count, but it must never go backwards. The check after the
    // loop asks for real growth overall.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1].first, seen[i].first);
    EXPECT_GT(seen.back().first, seen.front().first);
    EXPECT_EQ(seen.back().second, 3000);
}

TEST(Shell, OpenLinkAcceptsOnlyWebAddresses) {
    std::vector<QUrl> opened;
    // Stands in for the real opening of links: it records the address and reports success, so
    // nothing is launched by the test.
    SetOpenLinkHandler([&opened](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    // Besides other schemes the list has a bare local path, an empty string and an http address
    // with no host.
    for (const char* bad : {"file:///etc/passwd", "ftp://example.invalid/", "mailto:a@b.invalid",
                            "javascript:alert(1)", "/usr/bin/xterm", "", "http://"})
        EXPECT_FALSE(OpenLink(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(OpenLink(QStringLiteral("https://www.zorvak.invalid/news?id=5")));
    EXPECT_TRUE(OpenLink(QStringLiteral("HTTP://127.0.0.1/")));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://www.zorvak.invalid/news?id=5"));
    // The handler refers to the local vector, so it must be removed before the test returns; a
    // later OpenLink would otherwise write to a destroyed object.
    SetOpenLinkHandler({});
}
