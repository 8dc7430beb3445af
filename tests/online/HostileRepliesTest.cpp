// Every request of the web service against replies that are not the
// service's: a captive portal's page, an empty body, a stray letter, a block
// cut short and a block short of a field. Each must fail and take nothing;
// the same request on its honest reply must pass, so that the table says
// something.
#include "fakes/FakeHttpServer.h"
#include "online/Accounts.h"
#include "online/GameStats.h"
#include "online/OnlineState.h"
#include "online/ServerTables.h"
#include "online/TourServer.h"
#include "online/TourTopTen.h"
#include "online/WebTransport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

namespace {

// A portal page holding every mark and the look of a row and a number.
const std::string kPortal =
    "<html><head><title>Wi-Fi</title></head><body><p>This network uses cookies: ok or no?</p>"
    "<p>Only $5 a day, $1 per hour*</p></body></html>";

// One row of the table. The functions under test differ in arguments and in how they report
// success, so each is wrapped in a function of one shape and the test can treat them alike. The
// wrapper also checks the outputs, because only it knows what a failure should leave there.
struct Request {
    const char* name;
    std::string honest;
    // The honest reply cut before its end mark, and with its last field
    // gone; none for replies that have no block.
    std::optional<std::string> truncated, shortOfAField;
    // Runs the request on the page; true when it reported success. It
    // fails the test when a failure left anything in its outputs.
    std::function<bool(WebClient&, const std::string&)> run;
};

// The wrappers outlive this function, so those that use the nick, the password or the game name
// capture them by copy; references would dangle once it returns.
std::vector<Request> Requests() {
    const std::string nick = "Anna", pw = "pw1", P = "crdzor";
    std::vector<Request> r;
    // Success is the return code 0 here, with no separate flag. The reply is a bare word, so there
    // is no block to cut.
    r.push_back({"RegisterAccount", "ok", std::nullopt, std::nullopt,
                 [=](WebClient& http, const std::string& url) {
                     TQivUser u;
                     u.Nick = nick;
                     return RegisterAccount(http, url, u) == 0;
                 }});
    // Twelve fields between two dollar signs. The short form has eleven but keeps both marks, so
    // the field count alone has to give it away.
    r.push_back({"LogIn", "ok$Torino Italy 1-045 W a@b.it 01.02.2020 xxx xxx xxx 120 0 0$",
                 "ok$Torino Italy 1-045 W a@b.it 01.02.2020 xxx xxx xxx 120 0 0",
                 "ok$Torino Italy 1-045 W a@b.it 01.02.2020 xxx xxx xxx 120 0$",
                 [=](WebClient& http, const std::string& url) {
                     TQivUser u;
                     bool ok = false;
                     LogIn(http, url, nick, pw, u, ok);
                     if (!ok) {
                         // The placeholders of a user who was not read. A city of "Torino" or a
                         // sex of 'W' here would mean that part of a broken block had been taken.
                         EXPECT_EQ(u.City, "#");
                         EXPECT_EQ(u.Sex, '#');
                         EXPECT_EQ(u.DateR, "00.00.0000");
                         EXPECT_EQ(u.R04, 0);
                     }
                     return ok;
                 }});
    // A row has seven fields and the block ends with a star. The short form drops the rating and
    // leaves six.
    r.push_back({"ReadTopTen", "ok$1 Anna Torino Italy 1-045 W 21.5*",
                 "ok$1 Anna Torino Italy 1-045 W 21.5", "ok$1 Anna Torino Italy 1-045 W*",
                 [=](WebClient& http, const std::string& url) {
                     TQivTop10Rows rows;
                     bool ok = false;
                     ReadTopTen(http, url, P, rows, ok);
                     if (!ok) {
                         // Rows are numbered 1 to 10, and each must still be a default row after a
                         // failure.
                         for (int i = 1; i <= 10; ++i)
                             EXPECT_EQ(rows[i], TQivTop10{});
                     }
                     return ok;
                 }});
    // The number ends with the reply itself, without a closing mark, so a cut version could not be
    // told from a shorter number and none is listed.
    r.push_back({"ReadPlaceByRating", "ok$2", std::nullopt, std::nullopt,
                 [=](WebClient& http, const std::string& url) {
                     bool ok = false;
                     const int32_t place = ReadPlaceByRating(http, url, P, 1.5, ok);
                     if (!ok) {
                         EXPECT_EQ(place, -1);
                     }
                     return ok;
                 }});
    r.push_back({"ReadMemberCount", "ok$5", std::nullopt, std::nullopt,
                 [=](WebClient& http, const std::string& url) {
                     bool ok = false;
                     // The count is -1 on failure, which keeps it apart from a count of zero.
                     const int32_t count = ReadMemberCount(http, url, ok);
                     if (!ok) {
                         EXPECT_EQ(count, -1);
                     }
                     return ok;
                 }});
    // "ok$$" has both marks and nothing between them. It must fail and not be read as a balance of
    // zero.
    r.push_back({"ReadQivsBalance", "ok$120$", "ok$120", "ok$$",
                 [=](WebClient& http, const std::string& url) {
                     bool ok = false;
                     const int32_t balance = ReadQivsBalance(http, url, nick, ok);
                     if (!ok) {
                         // Zero could also be a real balance, so a caller has to look at the flag
                         // to tell a failure from an empty account.
                         EXPECT_EQ(balance, 0);
                     }
                     return ok;
                 }});
    r.push_back({"ChangeQivsBalance", "ok", std::nullopt, std::nullopt,
                 [=](WebClient& http, const std::string& url) {
                     bool ok = false;
                     // Success is reported both by the return value and by the flag, and an honest
                     // reply has to set the two.
                     return ChangeQivsBalance(http, url, nick, 25, ok) && ok;
                 }});
    // Fourteen fields, a to n, separated by tildes instead of blanks; the short form stops at m
    // and has thirteen.
    r.push_back({"ReadProfileInfo", "ok$a~b~c~d~e~f~g~h~i~j~k~l~m~n$",
                 "ok$a~b~c~d~e~f~g~h~i~j~k~l~m~n", "ok$a~b~c~d~e~f~g~h~i~j~k~l~m$",
                 [=](WebClient& http, const std::string& url) {
                     TInfo14 info;
                     // Two fields are filled beforehand to show that a failed read leaves the
                     // caller's record as it was instead of clearing it. A reader that emptied the
                     // record first would fail the comparison below.
                     info.Name1 = info.YouTube = "kept";
                     bool ok = false;
                     ReadProfileInfo(http, url, nick, info, ok);
                     if (!ok) {
                         TInfo14 kept;
                         kept.Name1 = kept.YouTube = "kept";
                         EXPECT_EQ(info, kept);
                     }
                     return ok;
                 }});
    r.push_back({"SaveProfileInfo", "ok", std::nullopt, std::nullopt,
                 [=](WebClient& http, const std::string& url) {
                     bool ok = false;
                     return SaveProfileInfo(http, url, nick, TInfo14{}, ok) && ok;
                 }});
    // Eight fields in the honest block and seven in the short one, where the closing "#" is gone.
    r.push_back({"ReadGameRecord", "ok$30 410 21.5 1 5 120 0 #$", "ok$30 410 21.5 1 5 120 0 #",
                 "ok$30 410 21.5 1 5 120 0$", [=](WebClient& http, const std::string& url) {
                     TQivGame g;
                     g.Kon = 99;
                     g.Rating = 5.5;
                     g.R2 = "mine";
                     // Snapshot of a record with recognisable values. A failed read must change
                     // nothing in it, so the player's own figures survive a bad reply.
                     const TQivGame before = g;
                     bool ok = false;
                     ReadGameRecord(http, url, nick, pw, P, g, ok);
                     if (!ok) {
                         EXPECT_EQ(g, before);
                     }
                     return ok;
                 }});
    r.push_back({"SaveGameRecord", "ok", std::nullopt, std::nullopt,
                 [=](WebClient& http, const std::string& url) {
                     // This one reports through its return value alone.
                     return SaveGameRecord(http, url, nick, pw, P, TQivGame{});
                 }});
    // The honest reply has no "ok" before the number, unlike the member count's "ok$5". On failure
    // the result is 0, so the flag is needed to tell it from an empty table.
    r.push_back({"ReadTableCount", "$12", std::nullopt, std::nullopt,
                 [](WebClient& http, const std::string& url) {
                     bool ok = false;
                     const int32_t n = ReadTableCount(http, url, TableDesktop, ok);
                     if (!ok) {
                         EXPECT_EQ(n, 0);
                     }
                     return ok;
                 }});
    // One row of ten fields, shared by the two table reads below. Their short form has a single
    // "#" at the end and so nine fields.
    const std::string row = "ok$1 0 5 Ann 1-001 Oslo W 5.7f # #*";
    // Makes the wrapper for either read, since they differ only in the call and share the check of
    // the rows. The choice is captured by value because the returned function is run after this
    // one has ended.
    auto rowsRead = [](bool near) {
        return [near](WebClient& http, const std::string& url) {
            TQivRecords rows;
            bool ok = false;
            if (near)
                ReadServerTableNear(http, url, "Ann", "Oslo", TableChat, rows, ok);
            else
                ReadServerTable(http, url, TableChat, rows, ok);
            if (!ok) {
                TQivRecords empty;
                // Empty rows come from ClearTableRows for the table in question, so a failed read
                // has to leave the rows in that table's cleared state.
                ClearTableRows(empty, TableChat);
                for (int i = 1; i <= 10; ++i)
                    EXPECT_EQ(rows[i], empty[i]);
            }
            return ok;
        };
    };
    r.push_back({"ReadServerTable", row, "ok$1 0 5 Ann 1-001 Oslo W 5.7f # #",
                 "ok$1 0 5 Ann 1-001 Oslo W 5.7f #*", rowsRead(false)});
    r.push_back({"ReadServerTableNear", row, "ok$1 0 5 Ann 1-001 Oslo W 5.7f # #",
                 "ok$1 0 5 Ann 1-001 Oslo W 5.7f #*", rowsRead(true)});
    // The reply carries the place of the new record; -1 stands for no place, so that a failure
    // cannot pass for a rank.
    r.push_back({"WriteServerRecord", "ok$3", std::nullopt, std::nullopt,
                 [](WebClient& http, const std::string& url) {
                     bool ok = false;
                     const int32_t place = WriteServerRecord(http, url, TableChat, "Ann", "Oslo",
                                                             "1-001", 5, "W", "#", "#", ok);
                     if (!ok) {
                         EXPECT_EQ(place, -1);
                     }
                     return ok;
                 }});
    // The same eighteen fields as in the statistics tests, with no "ok" in front. The cut form
    // below drops just the final star, and the short one loses the "z", leaving seventeen.
    const std::string stats = "$10 20 30 Ann 1 2 3 4 5 6 7 8 9 10 11 12 7 z*";
    r.push_back({"ReadGameStats", stats, stats.substr(0, stats.size() - 1),
                 "$10 20 30 Ann 1 2 3 4 5 6 7 8 9 10 11 12 7*",
                 [](WebClient& http, const std::string& url) {
                     TQivStat s;
                     bool ok = false;
                     ReadGameStats(http, url, OnlineGameId, s, ok);
                     if (!ok) {
                         TQivStat empty;
                         // The game number comes from the call and not from the reply, so it is
                         // expected even after a failure.
                         empty.GID = OnlineGameId;
                         EXPECT_EQ(s, empty);
                     }
                     return ok;
                 }});
    // The posts of statistics expect this wording and not the plain "ok" of the account requests.
    r.push_back({"PostGameStat12", "$:ok#", std::nullopt, std::nullopt,
                 [](WebClient& http, const std::string& url) {
                     bool ok = false;
                     return PostGameStat12(http, url, OnlineGameId, 1, 1, ok) && ok;
                 }});
    // The tournament's requests read through the same reader.
    const std::string table = "ok$1 10.0.0.9 5000 F 3 R Ann 120 7 1500 1-024 Rome W 1.2.3.4 "
                              "X 0 0 0 X X M X*";
    r.push_back({"ReadTourTables", table, table.substr(0, table.size() - 1),
                 "ok$1 10.0.0.9 5000 F 3 R Ann 120 7 1500 1-024 Rome W 1.2.3.4 X 0 0 0 X X M*",
                 [](WebClient& http, const std::string& url) {
                     TQivTables tables;
                     bool ok = false;
                     ReadTourTables(http, url, OnlineGameId, tables, ok);
                     if (!ok) {
                         // Even a table whose first seat was readable must not be kept, so all ten
                         // entries are compared with default ones.
                         for (int i = 1; i <= 10; ++i)
                             EXPECT_EQ(tables[i], TQivTable{});
                     }
                     return ok;
                 }});
    // The values stand in the same order as a seat's eight fields in the row above.
    const TQivClient ann{"Ann", 120, 7, 1500, "1-024", "Rome", 'W', "1.2.3.4"};
    r.push_back({"RegisterSeat", "ok", std::nullopt, std::nullopt,
                 [=](WebClient& http, const std::string& url) {
                     bool answered = false;
                     const int result =
                         RegisterSeat(http, url, OnlineGameId, 1, 3, SeatTake, ann, answered);
                     // The result says whether the seat was registered, and the extra flag whether
                     // the service answered. The replies used here are not the service's, so a
                     // failure must also leave that flag false.
                     if (result != 0) {
                         EXPECT_FALSE(answered);
                     }
                     return result == 0;
                 }});
    // A lone seat with the same eight fields as in the table rows; the short form lacks the last
    // one, the address.
    r.push_back({"ReadSeatClient", "ok$Bob 5 1 900 2-001 Oslo M 5.6.7.8$",
                 "ok$Bob 5 1 900 2-001 Oslo M 5.6.7.8", "ok$Bob 5 1 900 2-001 Oslo M$",
                 [](WebClient& http, const std::string& url) {
                     TQivClient c;
                     bool ok = false;
                     ReadSeatClient(http, url, OnlineGameId, 2, 7, c, ok);
                     if (!ok) {
                         // The nick is empty and the rating 0 after a failure, although the broken
                         // blocks hold a readable "Bob" and 900.
                         EXPECT_EQ(c.Nick, "");
                         EXPECT_EQ(c.Rating, 0);
                         EXPECT_EQ(c.Sex, 'M');
                     }
                     return ok;
                 }});
    // A state letter and a text. "ok$Y$" has a valid letter but no text, and it must not be taken
    // as a state on its own.
    r.push_back({"ReadServerInfo", "ok$Y Welcome$", "ok$Y Welcome", "ok$Y$",
                 [](WebClient& http, const std::string& url) {
                     std::string text;
                     bool ok = false;
                     const char state = ReadServerInfo(http, url, OnlineGameId, text, ok);
                     if (!ok) {
                         // 'X' is the state of a failed read, so the 'Y' of a cut block must not
                         // get through.
                         EXPECT_EQ(state, 'X');
                         EXPECT_EQ(text, "");
                     }
                     return ok;
                 }});
    r.push_back({"ReadRatingPlace", "ok$1320 8 1510$", "ok$1320 8 1510", "ok$1320 8$",
                 [=](WebClient& http, const std::string& url) {
                     // Starting values that no reply contains. A failed read returns -1 and leaves
                     // these two alone, while a success may overwrite them.
                     int32_t games = 4, rating = 44;
                     bool ok = false;
                     const int32_t score =
                         ReadRatingPlace(http, url, OnlineGameId, nick, games, rating, ok);
                     if (!ok) {
                         EXPECT_EQ(score, -1);
                         EXPECT_EQ(games, 4);
                         EXPECT_EQ(rating, 44);
                     }
                     return ok;
                 }});
    // Six fields a row, against ten in the other server tables, and five in the short form. The
    // rows are still checked against cleared ones of the same record type.
    r.push_back({"ReadTourTop10", "ok$1 Anna Paris 1-001 W 90*", "ok$1 Anna Paris 1-001 W 90",
                 "ok$1 Anna Paris 1-001 W*", [](WebClient& http, const std::string& url) {
                     TQivRecords rows;
                     bool ok = false;
                     ReadTourTop10(http, url, OnlineGameId, TourKindScore, rows, ok);
                     if (!ok) {
                         TQivRecords empty;
                         ClearTableRows(empty, OnlineGameId);
                         for (int i = 1; i <= 10; ++i)
                             EXPECT_EQ(rows[i], empty[i]);
                     }
                     return ok;
                 }});
    r.push_back({"WriteTourValue", "ok$7", std::nullopt, std::nullopt,
                 [](WebClient& http, const std::string& url) {
                     bool ok = false;
                     // As with the table records, the place is -1 unless the reply was understood.
                     const int32_t place =
                         WriteTourValue(http, url, OnlineGameId, TourKindRating, 1500, ok);
                     if (!ok) {
                         EXPECT_EQ(place, -1);
                     }
                     return ok;
                 }});
    return r;
}

// Tables: a lone "$" with the success status is a table without rows.
const std::set<std::string> kTables = {"ReadTopTen", "ReadServerTable", "ReadServerTableNear",
                                       "ReadTourTables", "ReadTourTop10"};

} // namespace

// Each request first proves itself on the honest reply and then meets the bad ones. Several of
// those hold the letters "ok": inside "cookies", between tags, or as the first word of "ok no is".
// Searching the reply for "ok", or checking just its start, would let them through.
TEST(HostileReplies, EveryRequestTakesOnlyTheServicesOwnForm) {
    // This state is global, so it is reset to keep what an earlier test left there out of the
    // requests.
    Online = OnlineState{};
    FakeHttpServer server;
    WebClient http;
    // Two seconds bound the wait of each call, since the loops below make many of them.
    http.ConnectTimeoutMs = 2000;
    http.ReadTimeoutMs = 2000;
    const std::string url = server.Url("/service");
    for (const Request& req : Requests()) {
        SCOPED_TRACE(req.name);
        // The address stays the same throughout and the page behind it is exchanged, so the reply
        // is the only thing that changes between two runs.
        server.SetPage("/service", req.honest);
        EXPECT_TRUE(req.run(http, url)) << "the honest reply " << req.honest;

        // An empty body is no reply of the service's, for a table too.
        std::vector<std::string> hostile = {
            kPortal, "x", "<html>ok</html>", "ok no is", "This network uses cookies", ""};
        // Must come back as success with no rows, whereas the empty body in the list above is a
        // failure for the same requests. A reader has to tell "nothing in the table" from "nothing
        // received".
        if (kTables.count(req.name)) {
            server.SetPage("/service", "$");
            EXPECT_TRUE(req.run(http, url)) << "an empty table";
        }
        // Added only for requests whose replies have a block; the others meet the six general
        // replies.
        if (req.truncated) hostile.push_back(*req.truncated);
        if (req.shortOfAField) hostile.push_back(*req.shortOfAField);
        for (const std::string& reply : hostile) {
            SCOPED_TRACE("reply: " + reply);
            server.SetPage("/service", reply);
            // The wrapper returns false and checks its outputs in the same run. It builds new
            // records each time, so nothing from the honest reply can be mistaken for a leak.
            EXPECT_FALSE(req.run(http, url));
        }
    }
    server.Stop();
}
