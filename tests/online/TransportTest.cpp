/*
 * Pins the web transport from both ends. Table-driven tests feed the functions that build request
 * bodies and take replies apart, and a fixture posts through WebClient to a fake HTTP server. The
 * reply readers come in two sets: loose ones that look for a "$" or a mark anywhere, and the
 * Service ones, which first judge the head of the reply and give nothing for a foreign or refusing
 * one. Several inputs appear in both sets with different results, so a change to one set must not
 * be carried over to the other. The client tests depend on the global Online state, which the
 * fixture resets around each test.
 */
#include "fakes/FakeHttpServer.h"
#include "online/OnlineState.h"
#include "online/WebTransport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Stands for an empty optional in the tables, so that a missing block and an empty block ("") stay
// two different results.
const std::string kNone = "<none>";

std::string Show(const std::optional<std::string>& s) {
    return s ? *s : kNone;
}

} // namespace

// Fields are joined by a single "&" with none at the end, and an empty value keeps its "=". Bytes
// are escaped as they stand, so the six 1251 letters give six escapes. A space becomes %20 and "*"
// becomes %2A, both unlike the list body.
TEST(WebBodies, TextBodyKeepsEveryFieldOnItsOwn) {
    const struct {
        WebFields fields;
        std::string body;
    } cases[] = {
        {{{"nick", "Anna"}, {"labelqivsave", "0"}, {"R04", "-20"}},
         "nick=Anna&labelqivsave=0&R04=-20"},
        // A typed "&" or "=" never makes a field of its own.
        {{{"nick", "a&pw=b"}}, "nick=a%26pw%3Db"},
        {{{"about", "50% off"}}, "about=50%25%20off"},
        {{{"city", "\xCC\xEE\xF1\xEA\xE2\xE0"}}, "city=%CC%EE%F1%EA%E2%E0"}, // 1251 bytes
        {{{"R10", "5*"}, {"R8", "5.7f"}}, "R10=5%2A&R8=5.7f"},
        {{{"a", ""}, {"b", "x"}}, "a=&b=x"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildTextBody(c.fields), c.body);
}

// The joint is "&&", which a form parser reads as an empty field between two real ones; a single
// field has no joint. Here a space becomes "+", "*" stays plain and "~" is escaped. Text goes from
// 1251 to UTF-8 before escaping, so the one byte C0 yields the two escapes %D0%90.
TEST(WebBodies, ListBodyPutsAnEmptyFieldBetweenEachTwo) {
    const struct {
        WebFields fields;
        std::string body;
    } cases[] = {
        {{{"nick", "Anna"}, {"pw", "pw1"}, {"label0", "0"}}, "nick=Anna&&pw=pw1&&label0=0"},
        {{{"rgid", "332"}}, "rgid=332"},
        {{{"nick", "a b*-._~&=%"}}, "nick=a+b*-._%7E%26%3D%25"},
        {{{"nick", "\xC0\xFF"}}, "nick=%D0%90%D1%8F"}, // 1251 to UTF-8
        {{{"pw", "a\r\nb"}, {"x", "1"}}, "pw=a%0D%0Ab&&x=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildListBody(c.fields), c.body);
}

TEST(WebReplies, PairTestAndRefusal) {
    const struct {
        std::string reply, mark;
        bool has;
    } marks[] = {
        {"ok", "ok", true},  {"book", "ok", true},    {"o", "o", false},
        {"OK", "ok", false}, {"$Torino", "no", true}, {"", "ok", false},
    };
    for (const auto& c : marks)
        EXPECT_EQ(ReplyHas(c.reply, c.mark), c.has) << c.reply;

    const struct {
        std::string reply;
        bool refused;
    } refusals[] = {
        {"no", true},
        {"error: no such nick", true},
        {"ok$Torino Italy$", false}, // data, not a refusal
        {"ok$1~2~I know$", false},
        {"no$x$", true},
        {"n$o", false},
        {"", false},
    };
    for (const auto& c : refusals)
        EXPECT_EQ(ReplyRefused(c.reply), c.refused) << c.reply;
}

// The block starts behind the first "$" and runs to the end mark. Nothing at all behind the "$"
// means no block, but an end mark directly behind it, as in "ok$$x", means an empty one.
TEST(WebReplies, FirstBlock) {
    const struct {
        std::string reply;
        char end;
        std::string block;
    } cases[] = {
        {"ok$a b c$", '$', "a b c"},
        {"ok$a b$c d$", '$', "a b"},
        {"$120", '$', "120"}, // no end mark: the rest, last digit included
        {"ok$a*b$", '*', "a"},
        {"ok$$x", '$', ""},
        {"ok$", '$', kNone},
        {"ok", '$', kNone},
        {"", '$', kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(FirstBlock(c.reply, c.end)), c.block) << c.reply;
}

TEST(WebReplies, RowBlocks) {
    using Rows = std::vector<std::string>;
    std::string twelve;
    Rows ten;
    // Builds "$1*$2*" and so on up to 12 but expects only the first ten rows, which pins the limit
    // of RowBlocks.
    for (int i = 1; i <= 12; ++i) {
        twelve += '$' + std::to_string(i) + "*";
        if (i <= 10) ten.push_back(std::to_string(i));
    }
    const struct {
        std::string reply;
        Rows rows;
    } cases[] = {
        {"ok$a b*$c d*", {"a b", "c d"}},
        {"$a $b*", {"a $b", "b"}}, // a "$" inside a row opens a row too
        {"$a*$b", {"a", "b"}},     // the last row runs to the end
        {"ok$", {}},
        {"ok", {}},
        {twelve, ten},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowBlocks(c.reply), c.rows) << c.reply;
}

// Slot 0 is an empty filler, so the index equals the field's number in the block. Two separators
// in a row keep the empty field between them; dropping it would shift the numbers of all later
// fields.
TEST(WebReplies, BlockFieldsCountFromOne) {
    using F = std::vector<std::string>;
    EXPECT_EQ(BlockFields("a b c"), (F{"", "a", "b", "c"}));
    EXPECT_EQ(BlockFields("a  c"), (F{"", "a", "", "c"}));
    EXPECT_EQ(BlockFields(""), (F{"", ""}));
    EXPECT_EQ(BlockFields("x y~z", '~'), (F{"", "x y", "z"}));
    EXPECT_EQ(Show(FieldAt(BlockFields("a b"), 2)), "b");
    // Two fields fill slots 1 and 2, so 3 is past the end and must give an empty optional, not a
    // read out of range.
    EXPECT_EQ(Show(FieldAt(BlockFields("a b"), 3)), kNone);
}

// The number is read behind the last "$", except that a "$" ending the reply only closes the
// block: "$12$" gives 12. Digits count up to the first other character, so "$7x9" gives 7. A sign,
// a missing "$" or a value too large for 32 bits gives no number.
TEST(WebReplies, TailNumberAndStatus) {
    const struct {
        std::string reply;
        std::optional<int32_t> number;
    } tails[] = {
        {"$12$7", 7},          {"$12$", 12},          {"$12$a", std::nullopt},
        {"ok$123", 123},       {"$-3", std::nullopt}, {"$7x9", 7},
        {"123", std::nullopt}, {"$", std::nullopt},   {"$99999999999", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : tails)
        EXPECT_EQ(TailNumber(c.reply), c.number) << c.reply;

    // In the rows that pass, one character of any kind stands between the "$" and "ok". "$ok"
    // lacks it and fails, and what follows the pair is ignored.
    const struct {
        std::string reply;
        bool ok;
    } statuses[] = {
        {"$ ok", true},  {"x$1ok#junk", true}, {"$ok", false},   {"$ ok$", true},
        {"$ ko", false}, {"ok", false},        {"$ o#k", false},
    };
    for (const auto& c : statuses)
        EXPECT_EQ(StatusOk(c.reply), c.ok) << c.reply;
}

// The reply is trimmed and split at the first "$": the head decides the mark, and the data keeps
// its "$". An empty head is None if data follows and Foreign if nothing does. "Only $5 today"
// shows that a Foreign reply can still carry data, so callers must test Mark before using Data.
TEST(WebReplies, AMarkCountsOnlyAsTheWholeHead) {
    const struct {
        std::string reply;
        ReplyMark mark;
        std::string data;
    } cases[] = {
        {"ok", ReplyMark::Ok, ""},
        {" ok\r\n", ReplyMark::Ok, ""},
        {"no", ReplyMark::No, ""},
        {"is", ReplyMark::Is, ""},
        {"ok$a b$", ReplyMark::Ok, "$a b$"},
        {"ok \n$5\n", ReplyMark::Ok, "$5"},
        {"$12$7", ReplyMark::None, "$12$7"},
        {"", ReplyMark::Foreign, ""},
        {" \r\n", ReplyMark::Foreign, ""},
        {"book", ReplyMark::Foreign, ""},
        {"OK", ReplyMark::Foreign, ""},
        {"ok no", ReplyMark::Foreign, ""},
        {"<html>cookies: ok</html>", ReplyMark::Foreign, ""},
        {"Only $5 today", ReplyMark::Foreign, "$5 today"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const ServiceReply r = ReadServiceReply(c.reply);
        EXPECT_EQ(r.Mark, c.mark);
        EXPECT_EQ(r.Data, c.data);
    }
    EXPECT_TRUE(ServiceBareMark("ok\n", ReplyMark::Ok));
    // The lone "$" counts as data, so the mark is no longer bare.
    EXPECT_FALSE(ServiceBareMark("ok$", ReplyMark::Ok));
    EXPECT_FALSE(ServiceBareMark("", ReplyMark::Ok));
}

TEST(WebReplies, BlocksRowsAndNumbersInTheServicesForm) {
    // Unlike FirstBlock, the end mark is required: "ok$a b" gives no block here, where the loose
    // reader would return the rest.
    const struct {
        std::string reply;
        char end;
        std::string block;
    } blocks[] = {
        {"ok$a b c$", '$', "a b c"}, {"$a b$c$", '$', "a b"}, {"ok$a*b$", '*', "a"},
        {"ok$$", '$', ""},           {"ok$a b", '$', kNone},  {"no$a$", '$', kNone},
        {"x$a$", '$', kNone},        {"ok", '$', kNone},      {"ok$", '$', kNone},
    };
    for (const auto& c : blocks)
        EXPECT_EQ(Show(ServiceBlock(c.reply, c.end)), c.block) << c.reply;

    using Rows = std::vector<std::string>;
    // The optional and the list say different things: no value means the reply is not a table, an
    // empty list means a table without rows. A last row without its "*" voids the whole table, so
    // a reply cut off in mid-row does not pass for a shorter one. A "$" inside a row is plain text
    // here, while RowBlocks opens another row at it.
    const struct {
        std::string reply;
        std::optional<Rows> rows;
    } tables[] = {
        {"ok$a b*$c d*", Rows{"a b", "c d"}},
        {"$a*\r\n$b*\n", Rows{"a", "b"}},
        {"$a $b*", Rows{"a $b"}},
        {"ok", Rows{}},
        {"$a*$b", std::nullopt},
        // What a "*" in a message leaves of its row is passed over.
        {"$a*b*", Rows{"a"}},
        // A lone "$": a table without rows; an empty body is none.
        {"ok$", Rows{}},
        {"$", Rows{}},
        {"", std::nullopt},
        {" \r\n", std::nullopt},
        {"no", std::nullopt},
        {"<p>$5 a day*</p>", std::nullopt},
    };
    for (const auto& c : tables)
        EXPECT_EQ(ServiceRows(c.reply), c.rows) << c.reply;

    // The whole tail must be digits once the line end is trimmed, so "$7x9" gives nothing where
    // TailNumber gives 7.
    const struct {
        std::string reply;
        std::optional<int32_t> number;
    } tails[] = {
        {"$12$7", 7},           {"$12$", 12},
        {"ok$123\r\n", 123},    {"$7x9", std::nullopt},
        {"$-3", std::nullopt},  {"ok$", std::nullopt},
        {"no$5", std::nullopt}, {"<b>$5</b>", std::nullopt},
    };
    for (const auto& c : tails)
        EXPECT_EQ(ServiceTailNumber(c.reply), c.number) << c.reply;

    EXPECT_TRUE(ServiceStatusOk("$:ok#"));
    // StatusOk accepts this same reply; here the head "x" is foreign and settles it before the
    // status is looked at.
    EXPECT_FALSE(ServiceStatusOk("x$1ok#junk"));
    EXPECT_FALSE(ServiceStatusOk("no$:ok#"));
}

// The whole text must be one number with at most one sign and no blanks. 2147483648 is one above
// the largest int32_t and is refused, while -2147483648 is the smallest and still fits.
TEST(WebReplies, IntegerConversion) {
    const struct {
        std::string text;
        std::optional<int32_t> value;
    } cases[] = {
        {"120", 120},
        {"-20", -20},
        {"+5", 5},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {" 1", std::nullopt},
        {"+-1", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt32(c.text), c.value) << c.text;
    EXPECT_THROW(ToInt32("x"), std::invalid_argument);
}

// Each test gets its own server and client. The server is declared first and so is destroyed after
// the client.
class WebClientTest : public testing::Test {
protected:
    void SetUp() override {
        Online = OnlineState{};
        // Tests below compare against this value or rely on it being put back, so change it
        // together with them.
        http.ConnectTimeoutMs = 2000;
        http.ReadTimeoutMs = 5000;
    }
    void TearDown() override { Online = OnlineState{}; }
    FakeHttpServer server;
    WebClient http;
};

TEST_F(WebClientTest, SendsTheServiceHeadersAndTheBodyAsBuilt) {
    server.SetPage("/p", "ok");
    ASSERT_TRUE(http.Post(server.Url("/p"), WebBody::Text, {{"a", "1&b=2"}}).ok);
    ASSERT_TRUE(http.Post(server.Url("/p"), WebBody::List, {{"a", "1"}, {"b", "2"}}).ok);
    const auto requests = server.Requests();
    // Stops the test on a wrong count, because the lines below index both requests.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "a=1%26b%3D2");
    EXPECT_EQ(requests[1].body, "a=1&&b=2");
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, "POST");
        // A missing header turns into kNone, which fails the comparison readably instead of
        // dereferencing end().
        auto header = [&r](const std::string& name) {
            const auto it = r.headers.find(name);
            return it == r.headers.end() ? kNone : it->second;
        };
        EXPECT_EQ(header("User-Agent"), Online.UserAgent);
        // The line above would hold for any agent text in Online, even an empty one; the length
        // pins the default further.
        EXPECT_EQ(header("User-Agent").size(), 13u);
        EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(header("Accept"), "text/html, */*");
    }
}

TEST_F(WebClientTest, ReplyTextByCharset) {
    // The fake declares UTF-8: text-body replies are converted to the code
    // page, list-body replies are taken byte for byte.
    server.SetPage("/p", "ok \xD0\x96");
    EXPECT_EQ(http.Post(server.Url("/p"), WebBody::Text, {}).text, "ok \xC6");
    EXPECT_EQ(http.Post(server.Url("/p"), WebBody::List, {}).text, "ok \xD0\x96");
    EXPECT_EQ(http.Post(server.Url("/p"), WebBody::List, {}, WebCharset::Declared).text, "ok \xC6");
}

// A 500 counts as a failure even though its body says "ok": the status is kept and the text
// dropped. Schemes other than HTTP and a stopped server end the same way, with ok false and no
// exception.
TEST_F(WebClientTest, FailuresAreReportedNotThrown) {
    server.SetPage("/err", "ok", 500);
    const WebReply status = http.Post(server.Url("/err"), WebBody::Text, {});
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.status, 500);
    EXPECT_TRUE(status.text.empty());
    EXPECT_FALSE(http.Post("file:///etc/passwd", WebBody::Text, {}).ok);
    EXPECT_FALSE(http.Post("ftp://127.0.0.1/x", WebBody::Text, {}).ok);
    const std::string dead = server.Url("/p");
    server.Stop();
    EXPECT_FALSE(http.Post(dead, WebBody::List, {{"a", "1"}}).ok);
}

TEST_F(WebClientTest, GivesUpOnAServerThatNeverAnswers) {
    // The answer is held back for 20 s, far beyond the 300 ms read limit, so only the time-out can
    // end the request early.
    server.SetPage("/hang", "ok", 200, 20000);
    http.SetReadTimeout(300);
    const WebReply r = http.Post(server.Url("/hang"), WebBody::Text, {{"gid", "32"}});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    // The shorter time-out stays on the client for the next request.
    EXPECT_EQ(http.ReadTimeoutMs, 300);
    EXPECT_FALSE(http.Post(server.Url("/hang"), WebBody::List, {{"gid", "32"}}).ok);
    server.Stop();
}

TEST_F(WebClientTest, TheReadTimeOutIsThePauseAndAShortOneIsForItsReadsAlone) {
    // Eight bytes over 1.75 s, never more than 250 ms apart.
    FakeReply trickle(200, "ok");
    trickle.streamBytes = 8;
    trickle.chunkBytes = 1;
    trickle.chunkDelayMs = 250;
    // The handler holds trickle by reference, and the server outlives this test body. The Stop at
    // the end therefore has to come before trickle goes out of scope.
    server.Handle("/trickle", [&trickle](const FakeRequest&) { return trickle; });
    server.SetPage("/late", "ok late", 200, 1500);
    // One second is shorter than the whole reply but longer than each 250 ms gap. The post
    // succeeds only if the limit is measured between reads and not over the full transfer.
    http.ReadTimeoutMs = 1000;
    const WebReply slow = http.Post(server.Url("/trickle"), WebBody::List, {{"gid", "32"}});
    EXPECT_TRUE(slow.ok) << slow.error;
    EXPECT_EQ(slow.text, "okxxxxxx");

    http.ReadTimeoutMs = 5000;
    {
        // Sets a read limit of 500 ms and a connect limit of 1000 ms until the block closes, then
        // puts the old values back. The 1500 ms page fails inside the block and succeeds after it
        // under the restored 5000 ms.
        const WebTimeouts shortWait(http, 500, 1000);
        EXPECT_EQ(http.ConnectTimeoutMs, 1000);
        EXPECT_FALSE(http.Post(server.Url("/late"), WebBody::Text, {}).ok);
    }
    EXPECT_EQ(http.ReadTimeoutMs, 5000);
    EXPECT_EQ(http.ConnectTimeoutMs, 2000);
    const WebReply next = http.Post(server.Url("/late"), WebBody::Text, {});
    EXPECT_TRUE(next.ok) << next.error;
    EXPECT_EQ(next.text, "ok late");
    server.Stop();
}
