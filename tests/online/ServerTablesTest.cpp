// The shared table requests against the fake service over loopback, and the
// row reader on its own.
#include <gtest/gtest.h>

#include "core/CoreState.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivTables.h"
#include "online/ChatBoard.h"
#include "online/ServerTables.h"

// Readable failures.
void PrintTo(const TQivRecord& r, std::ostream* os) {
    *os << "{GID " << r.GID << ", Place " << r.Place << ", Score " << r.Score << ", " << r.Nick
        << ", " << r.Country << ", " << r.City << ", " << r.R07 << ", " << r.R08 << ", " << r.R09
        << ", " << r.R10 << "}";
}

namespace {

using Mode = FakeQivTables::Mode;

FakeQivTables::Row MakeRow(int32_t score, const std::string& nick, const std::string& city = "Rome",
                           const std::string& country = "1-024") {
    return {score, nick, country, city, "M", "5.7f", "#", "#*"};
}

class ServerTables : public testing::Test {
protected:
    FakeHttpServer server;
    FakeQivTables fake{server};
    WebClient client;
    TQivRecords rows;
    bool ok = false;

    std::string LastBody() const { return server.Requests().back().body; }
    std::map<std::string, std::string> LastForm() const { return server.Requests().back().form; }
};

} // namespace

TEST(ServerTableRows, ReadsOnlyAWholeTable) {
    struct Case {
        const char* name;
        std::string reply;
        bool ok;
        int rowsFilled;
        TQivRecord first; // only compared when rowsFilled > 0
    };
    TQivRecord full{0, 7, 500, "Ann", "1-024", "Rome", "W", "5.7f", "12:00", "hi", 1};
    // A message that holds a "$" is still one row.
    TQivRecord dollar = full;
    dollar.R10 = "5$_each";
    // Whatever fails leaves every row as cleared: a board of "#" rows, not
    // half a table or a newest number read from a page.
    const Case cases[] = {
        {"full", "ok$1 9 500 Ann 1-024 Rome W 5.7f 12:00 hi*", true, 1, full},
        {"no mark", "$1 9 500 Ann 1-024 Rome W 5.7f 12:00 hi*", true, 1, full},
        {"line breaks around", "ok\r\n$1 9 500 Ann 1-024 Rome W 5.7f 12:00 hi*\n", true, 1, full},
        {"a $ in a message", "ok$1 9 500 Ann 1-024 Rome W 5.7f 12:00 5$_each*", true, 1, dollar},
        {"empty table", "ok", true, 0, {}},
        // The service's empty table is a lone "$"; an empty body is a reply
        // that never came.
        {"final $ alone", "$", true, 0, {}},
        {"ok and a lone $", "ok$\r\n", true, 0, {}},
        {"empty reply", "", false, 0, {}},
        {"blank reply", "\r\n", false, 0, {}},
        // A "*" in a message cuts its row there; the rest of it up to its own
        // end mark is passed over, and the rows after it stand.
        {"a * in a message",
         "ok$1 9 500 Ann 1-024 Rome W 5.7f 12:00 hi*there*$1 9 500 Ann 1-024 Rome W 5.7f 12:00 hi*",
         true, 2, full},
        // A row short of its fields costs that row alone.
        {"odd row then a whole one", "ok$2 0 300 Bob*$1 9 500 Ann 1-024 Rome W 5.7f 12:00 hi*",
         true, 1, full},
        {"short row", "$2 0 300 Bob*", false, 0, {}},
        {"no end mark", "ok$1 9 500 Ann 1-024 Rome W 5.7f 12:00 hi", false, 0, {}},
        {"second row cut", "ok$1 9 500 Ann 1-024 Rome W 5.7f 12:00 hi*$2 0 4 Bo", false, 0, {}},
        {"junk between rows", "ok$1 9 500 Ann 1-024 Rome W 5.7f 12:00 hi*junk", false, 0, {}},
        {"place no number", "$x 0 300 Bob 1-024 Rome W 5.7f # #*", false, 0, {}},
        {"score no number", "$3 0 y Bob 1-024 Rome W 5.7f # #*", false, 0, {}},
        {"refused", "no", false, 0, {}},
        {"a page", "<html>ok$1 9 500 Ann 1-024 Rome W 5.7f 12:00 hi*</html>", false, 0, {}},
        {"text in no row form", "hello", false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQivRecords rows;
        ClearTableRows(rows, 7);
        EXPECT_EQ(ParseTableRows(c.reply, rows), c.ok);
        TQivRecord empty;
        empty.GID = 7;
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(rows[i], i <= c.rowsFilled ? c.first : empty) << "row " << i;
        }
    }
}

TEST(ServerTableRows, TakesAtMostTenRowsInOrder) {
    std::string reply;
    for (int i = 1; i <= 12; ++i)
        reply += '$' + std::to_string(i) + " 0 " + std::to_string(100 - i) + " N" +
                 std::to_string(i) + " 1-001 Oslo M 5.7f # #*";
    TQivRecords rows;
    ClearTableRows(rows, 32);
    ASSERT_TRUE(ParseTableRows(reply, rows));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(rows[i].Place, i);
        EXPECT_EQ(rows[i].Score, 100 - i);
        EXPECT_EQ(rows[i].Nick, "N" + std::to_string(i));
    }
}

TEST_F(ServerTables, EachRequestSendsItsFieldsAndMapsTheReply) {
    for (int i = 0; i < 15; ++i)
        fake.AddRow(TableDesktop, MakeRow(1000 - i * 10, 'P' + std::to_string(i + 1)));

    EXPECT_EQ(ReadTableCount(client, fake.TablesUrl(), TableDesktop, ok), 15);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LastBody(), "rgid=32");

    ReadServerTable(client, fake.TablesUrl(), TableDesktop, rows, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LastBody(), "gid=32");
    // The short wait was the read's own: later requests have the client's.
    EXPECT_EQ(client.ReadTimeoutMs, WebClient{}.ReadTimeoutMs);
    // The stored R10 ends with the "*" that closes the row.
    EXPECT_EQ(rows[1], (TQivRecord{0, 32, 1000, "P1", "1-024", "Rome", "M", "5.7f", "#", "#", 1}));
    EXPECT_EQ(rows[10].Nick, "P10");
    EXPECT_EQ(rows[10].Place, 10);

    // The own row is the 12th of 15: the service gives places 6 to 15.
    ReadServerTableNear(client, fake.TablesUrl(), "P12", "Rome", TableDesktop, rows, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LastBody(), "gid=32&nick=P12&city=Rome");
    EXPECT_EQ(rows[1].Place, 6);
    EXPECT_EQ(rows[7].Nick, "P12");
    EXPECT_EQ(rows[10].Place, 15);

    const int32_t place = WriteServerRecord(client, fake.TablesUrl(), TableAccount, "Zed", "Oslo",
                                            "Norway", 250, "W", "#", "#", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(place, 1);
    EXPECT_EQ(LastBody(),
              "gid=332&nick=Zed&city=Oslo&country=Norway&score=250&R7=W&R8=5.7f&R9=%23&R10=%23%2A");
    const auto stored = fake.Rows(TableAccount);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].R10, "#*");
}

TEST_F(ServerTables, TypedTextGoesOutWholeAndComesBackInTheCodePage) {
    // "Вася & Co=1" in code page 1251: the "&" and "=" stay inside the value.
    const std::string nick = "\xC2\xE0\xF1\xFF&Co=1";
    const std::string city = "\xCC\xEE\xF1\xEA\xE2\xE0"; // Москва
    bool wrote = false;
    EXPECT_EQ(WriteServerRecord(client, fake.TablesUrl(), TableChat, nick, city, "1-001", 5, "M",
                                "10:15", "hello", wrote),
              1);
    EXPECT_TRUE(wrote);
    const auto form = LastForm();
    EXPECT_EQ(form.at("nick"), nick);
    EXPECT_EQ(form.at("city"), city);
    EXPECT_EQ(form.at("R10"), "hello*");

    // A list read takes the reply bytes as they are, a text-body read by the
    // declared charset: both give the same 8-bit text.
    ReadServerTable(client, fake.TablesUrl(), TableChat, rows, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rows[1].City, city);
    EXPECT_EQ(rows[1].R09, "10:15");
    EXPECT_EQ(rows[1].R10, "hello");
    ReadServerTableNear(client, fake.TablesUrl(), nick, city, TableChat, rows, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rows[1].City, city);
    EXPECT_EQ(rows[1].Score, 5);
}

TEST_F(ServerTables, FailuresLeaveTheDefaults) {
    fake.AddRow(TableDesktop, MakeRow(900, "Ann"));
    struct Case {
        Mode mode;
        bool readOk; // a refusal is no table: the read fails
    };
    const Case cases[] = {{Mode::Refuse, false}, {Mode::Fail, false}, {Mode::Damaged, false}};
    TQivRecords empty;
    ClearTableRows(empty, TableDesktop);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        fake.SetMode(c.mode);
        ok = true;
        EXPECT_EQ(ReadTableCount(client, fake.TablesUrl(), TableDesktop, ok), 0);
        EXPECT_FALSE(ok);
        rows[1].Nick = "stale";
        ReadServerTable(client, fake.TablesUrl(), TableDesktop, rows, ok);
        EXPECT_EQ(ok, c.readOk);
        EXPECT_EQ(rows, empty);
        ReadServerTableNear(client, fake.TablesUrl(), "Ann", "Rome", TableDesktop, rows, ok);
        EXPECT_EQ(ok, c.readOk);
        EXPECT_EQ(rows, empty);
        ok = true;
        EXPECT_EQ(WriteServerRecord(client, fake.TablesUrl(), TableDesktop, "Bob", "Oslo", "1-035",
                                    10, "M", "#", "#", ok),
                  -1);
        EXPECT_FALSE(ok);
    }
}

TEST_F(ServerTables, DeadOrHangingServerFailsWithinTheTimeOut) {
    fake.AddRow(TableDesktop, MakeRow(900, "Ann"));
    fake.SetMode(Mode::Hang, 4000);
    ReadServerTable(client, fake.TablesUrl(), TableDesktop, rows, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rows[1].Nick, "#");

    const std::string dead = fake.TablesUrl();
    server.Stop();
    ok = true;
    EXPECT_EQ(ReadTableCount(client, dead, TableDesktop, ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(WriteServerRecord(client, dead, TableDesktop, "Bob", "Oslo", "1-035", 10, "M", "#",
                                "#", ok),
              -1);
    EXPECT_FALSE(ok);
}

TEST(ServerTableService, AnEmptyTableIsReadAndTheEmptyBoardTakesItsFirstMessage) {
    // The service answers an empty table with a lone "$".
    FakeHttpServer server;
    std::vector<std::string> written;
    server.HandleOthers([&written](const FakeRequest& r) {
        if (!r.form.count("score")) return FakeReply(200, "$");
        written.push_back(r.form.at("score"));
        return FakeReply(200, "ok$1");
    });
    WebClient http;
    const std::string url = server.Url("/top.php");
    // The own rows of a nick that has none.
    TQivRecords rows;
    bool ok = false;
    ReadServerTableNear(http, url, "Ann", "Rome", TableDesktop, rows, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rows[1].Nick, "#");
    // The first message of the board is number 1.
    Core.PassportNick = "Ann";
    const int32_t number = PostChatMessage(http, url, "hello", "12:00_01.01.2026_Zorvak", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(written, (std::vector<std::string>{"1"}));
    server.Stop();
    Core = CoreState{};
}
