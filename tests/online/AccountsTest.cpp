/*
 * Runs the account client's calls over HTTP against a fake service and checks both directions: the
 * form fields that reached the service and the values the client read from the reply. The service
 * tests share one fixture, which holds the fake, the client and one stored account, and which
 * resets the global Online and Core state around each test. Most of them first make a normal call,
 * then walk a table of damaged, refused or late replies to pin down what the caller's variables
 * hold after a failure. The fake's mode and fixed reply last from one case to the next until they
 * are set again. The number formatting and user file tests at the end need no service.
 */
#include "online/Accounts.h"
#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "fakes/FakeQivService.h"
#include "online/OnlineState.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using Mode = FakeQivService::Mode;
using Fields = std::map<std::string, std::string>;

// How the fake answers one case: a mode, or a fixed reply text.
struct Serve {
    // Declaring the other constructors removes the implicit default one, and the tables need it:
    // "{}" as a case means normal mode with the fake answering from its own accounts.
    Serve() = default;
    // Left implicit so that a bare mode converts to a Serve, as in the table entry {Mode::Hang} or
    // the call Use({m}).
    Serve(Mode m) : mode(m) {}
    Serve(Mode m, std::string reply) : mode(m), fixed(std::move(reply)) {}
    Mode mode = Mode::Normal;
    // No value and an empty string differ: without a value the fake composes its own answer, while
    // "" is a reply whose body is empty.
    std::optional<std::string> fixed;
};

// The stored account that the expected values below are taken from, such as balance 120 in R04.
// Its city is a trap: a client that searched the whole reply for the refusal "no" would turn away
// this valid login.
FakeAccount Anna() {
    FakeAccount a;
    a.Pw = "pw1";
    a.City = "Torino"; // holds "no"
    a.Country1 = "Italy";
    a.Country2 = "1-045";
    a.Sex = "W";
    a.EMail = "anna@mail.it";
    a.DateR = "01.02.2020";
    a.R01 = a.R02 = a.R03 = "xxx";
    a.R04 = 120;
    a.Info = {"Anna", "Bianchi", "I know", "555",  "a@b.it", "skype.a", "anna.it",
              "ok.a", "vk.a",    "tg.a",   "fb.a", "tw.a",   "ig.a",    "yt.a"};
    // The order is that of the saved record: Kon, Best, Rating, Sessions, KonL, Score, R1, R2.
    // Tests rely on the positions; index 2 is the rating.
    a.Games["crdzor"] = {"30", "410", "21.5", "1", "5", "120", "0", "#"};
    return a;
}

class Accounts : public testing::Test {
protected:
    // Online and Core are globals, so they start from defaults here; otherwise a server address or
    // avatar left by one test would reach the next.
    void SetUp() override {
        Online = OnlineState{};
        Core = CoreState{};
        http.ConnectTimeoutMs = 2000;
        http.ReadTimeoutMs = 2000;
        fake.AddAccount("Anna", Anna());
    }
    void TearDown() override {
        fake.Stop();
        Online = OnlineState{};
        Core = CoreState{};
    }
    // Sets up the fake for one case. Call it before the request it is meant for, since the
    // settings stay in force for later requests too.
    void Use(const Serve& s) {
        // A hang lasts past the client's time-out.
        fake.SetMode(s.mode, 4000);
        // Passing no value also matters: it clears the fixed text of the case before, which would
        // otherwise still be served.
        fake.SetFixedReply(s.fixed);
        // Makes the client give up after 0.3 seconds instead of 2. The short limit is not
        // restored, so it also holds for the rest of that test.
        if (s.mode == Mode::Hang) http.ReadTimeoutMs = 300;
    }
    FakeQivService fake;
    WebClient http;
    // Initialised from the fake, so it must stay declared after it; members are built in
    // declaration order.
    const std::string url = fake.Url();
    // The game's prefix in field names: with it a record read sends "crdzorbest" and a top ten
    // read sends "crdzorkon".
    const std::string P = "crdzor";
};

} // namespace

// The result is a code: 0 for a new account, 1 for a nick already taken, 2 for any other outcome.
// The password holds "&" and "=" on purpose: sent unencoded, "p&w=1" would arrive as two fields,
// pw=p and w=1.
TEST_F(Accounts, RegisterAccount) {
    TQivUser user;
    user.Nick = "Boris";
    user.Pw = "p&w=1";
    user.City = "Kiev";
    user.Country1 = "Ukraine";
    user.Country2 = "1-050";
    user.Sex = 'M';
    user.EMail = "b@b.ua";
    user.R01 = user.R02 = user.R03 = "xxx";
    ASSERT_EQ(RegisterAccount(http, url, user), 0);
    // Compares the whole map, so an extra field fails as well as a missing one. The date and R04
    // to R06 were not set above and go out as their defaults.
    EXPECT_EQ(fake.LastFields(), (Fields{{"nick", "Boris"},
                                         {"pw", "p&w=1"},
                                         {"city", "Kiev"},
                                         {"country1", "Ukraine"},
                                         {"country2", "1-050"},
                                         {"sex", "M"},
                                         {"email", "b@b.ua"},
                                         {"dater", "00.00.0000"},
                                         {"R01", "xxx"},
                                         {"R02", "xxx"},
                                         {"R03", "xxx"},
                                         {"R04", "0"},
                                         {"R05", "0"},
                                         {"R06", "0"}}));
    // Stops the test here if the account was not stored, because the next line dereferences the
    // result.
    ASSERT_TRUE(fake.Account("Boris"));
    EXPECT_EQ(fake.Account("Boris")->Pw, "p&w=1");

    // Blanks and line ends around the mark are ignored, so " ok\n" still gives 0 and "is\r\n"
    // gives 1. A reply without a clear mark must give 2, not be taken for success.
    const struct {
        Serve serve;
        std::string nick;
        int result;
    } cases[] = {
        {{}, "Anna", 1}, // taken
        {{Mode::Normal, "is\r\n"}, "Carla", 1},
        {{Mode::Normal, " ok\n"}, "Carla", 0},
        // A mark counts only as the whole head of the reply.
        {{Mode::Normal, "ok, is taken"}, "Carla", 2},
        {{Mode::Normal, "book"}, "Carla", 2},
        {{Mode::Refuse}, "Carla", 2},
        {{Mode::Fail}, "Carla", 2},
        {{Mode::Hang}, "Carla", 2},
        {{Mode::Normal, ""}, "Carla", 2},
    };
    for (const auto& c : cases) {
        Use(c.serve);
        user.Nick = c.nick;
        EXPECT_EQ(RegisterAccount(http, url, user), c.result) << c.nick;
    }
}

// A good reply is "ok", then twelve fields parted by single blanks between two "$" marks: "Rome
// Italy 1-045 M e d r r r 12 0 0" gives country2 1-045 as the third, sex M as the fourth and R04 =
// 12 as the tenth. Two blanks in a row mean an empty field, not one wide gap, and "12a" is no
// number. Either fault rejects the whole block.
TEST_F(Accounts, LogIn) {
    const struct {
        Serve serve;
        std::string pw;
        bool ok;
        std::string city, country2;
        char sex;
        std::string dateR;
        int32_t r04;
    } cases[] = {
        {{}, "pw1", true, "Torino", "1-045", 'W', "01.02.2020", 120},
        {{}, "wrong", false, "#", "#", '#', "00.00.0000", 0},
        {{Mode::Normal, "ok$Rome Italy 1-045 M e d r r r 12 0 0$"},
         "pw1",
         true,
         "Rome",
         "1-045",
         'M',
         "d",
         12},
        // Only the account's whole block signs in; whatever fails leaves
        // the defaults, never half an account.
        {{Mode::Normal, "ok"}, "pw1", false, "#", "#", '#', "00.00.0000", 0},
        {{Mode::Normal, ""}, "pw1", false, "#", "#", '#', "00.00.0000", 0},
        {{Mode::Normal, "x"}, "pw1", false, "#", "#", '#', "00.00.0000", 0},
        {{Mode::Normal, "ok$Rome Italy 1-045  e d r r r 12 0 0$"},
         "pw1",
         false,
         "#",
         "#",
         '#',
         "00.00.0000",
         0}, // empty sex field
        {{Mode::Normal, "ok$Rome Italy 1-045 M e d r r r 12a 0 0$"},
         "pw1",
         false,
         "#",
         "#",
         '#',
         "00.00.0000",
         0},
        {{Mode::Normal, "ok$Rome Italy 1-045 M e d r r r 12 0$"},
         "pw1",
         false,
         "#",
         "#",
         '#',
         "00.00.0000",
         0}, // a field short
        {{Mode::Normal, "ok$Rome Italy 1-045 M e d r r r 12 0 0"},
         "pw1",
         false,
         "#",
         "#",
         '#',
         "00.00.0000",
         0}, // cut before its end
        {{Mode::Normal, "no$Rome$"}, "pw1", false, "#", "#", '#', "00.00.0000", 0},
        {{Mode::Damage}, "pw1", false, "#", "#", '#', "00.00.0000", 0},
        {{Mode::Fail}, "pw1", false, "#", "#", '#', "00.00.0000", 0},
        {{Mode::Hang}, "pw1", false, "#", "#", '#', "00.00.0000", 0},
    };
    for (const auto& c : cases) {
        Use(c.serve);
        TQivUser user;
        // These two are not part of the login reply, so they must survive a successful login as
        // well as a failed one.
        user.PwC = "scrambled";
        user.Info.About = "kept";
        // Starts as the opposite of the expected result, so a call that forgets to set it fails
        // the case.
        bool ok = !c.ok;
        LogIn(http, url, "Anna", c.pw, user, ok);
        SCOPED_TRACE(c.serve.fixed.value_or("mode " + std::to_string(int(c.serve.mode))));
        EXPECT_EQ(ok, c.ok);
        // Nick and password are taken from the arguments, so they are set even when the login
        // fails and the other account fields fall back to defaults.
        EXPECT_EQ(user.Nick, "Anna");
        EXPECT_EQ(user.Pw, c.pw);
        EXPECT_EQ(user.City, c.city);
        EXPECT_EQ(user.Country2, c.country2);
        EXPECT_EQ(user.Sex, c.sex);
        EXPECT_EQ(user.DateR, c.dateR);
        EXPECT_EQ(user.R04, c.r04);
        EXPECT_EQ(user.PwC, "scrambled");
        EXPECT_EQ(user.Info.About, "kept");
    }
    // The last cases share this nick and password, so the newest request is known. The label0
    // field goes with a login.
    EXPECT_EQ(fake.LastFields(), (Fields{{"nick", "Anna"}, {"pw", "pw1"}, {"label0", "0"}}));
}

// Rows are indexed by place, starting at 1, and their country is the code from Country2, not the
// name. Unlike a login, a row with an empty sex field is still accepted and keeps the default 'M'.
TEST_F(Accounts, ReadTopTen) {
    FakeAccount b = Anna();
    b.City = "Kiev";
    b.Country2 = "1-050";
    b.Sex = "M";
    // Raises Boris to 30.25, above Anna's 21.5, so the expected order differs from both the order
    // of adding and the alphabet.
    b.Games[P][2] = "30.25";
    fake.AddAccount("Boris", b);
    FakeAccount newcomer = Anna();
    newcomer.Games.clear(); // no record: not in the table
    fake.AddAccount("Carla", newcomer);

    TQivTop10Rows rows;
    bool ok = false;
    ReadTopTen(http, url, P, rows, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(fake.LastFields(), (Fields{{"crdzorkon", "0"}}));
    EXPECT_EQ(rows[1], (TQivTop10{"Boris", "Kiev", "1-050", 'M', 30.25}));
    EXPECT_EQ(rows[2], (TQivTop10{"Anna", "Torino", "1-045", 'W', 21.5}));
    EXPECT_EQ(rows[3], TQivTop10{});

    // Builds rows such as "$1 N1 C K 1-001 M 1,5*": opened by "$", closed by "*", with a decimal
    // comma that must read as 1.5. Twelve rows are more than the table's ten places, and place 10
    // must still hold N10.
    std::string twelve = "ok";
    for (int i = 1; i <= 12; ++i)
        twelve += '$' + std::to_string(i) + " N" + std::to_string(i) + " C K 1-001 M 1,5*";
    const struct {
        Serve serve;
        bool ok;
        std::string nick1, country1, nick10;
        char sex1;
        double rating1;
    } cases[] = {
        {{Mode::Normal, twelve}, true, "N1", "1-001", "N10", 'M', 1.5},
        {{Mode::Normal, "$1 X C K 1-002  5*"}, true, "X", "1-002", "", 'M', 5},
        // A row that does not read costs that row; a table of which none
        // reads, or one cut short, leaves every row empty.
        {{Mode::Normal, "$1 X C K*"}, false, "", "", "", 'M', 0}, // fields missing
        {{Mode::Normal, "$1 X C K 1-002 W 5*$2 Y C K 1-003 W abc*"},
         true,
         "X",
         "1-002",
         "",
         'W',
         5},
        {{Mode::Normal, "ok$1 X C K 1-002 W 5"}, false, "", "", "", 'M', 0}, // cut short
        {{Mode::Normal, "no"}, false, "", "", "", 'M', 0},
        // The service's empty table; an empty body is none.
        {{Mode::Normal, "$"}, true, "", "", "", 'M', 0},
        {{Mode::Normal, "ok"}, true, "", "", "", 'M', 0},
        {{Mode::Normal, ""}, false, "", "", "", 'M', 0},
        {{Mode::Fail}, false, "", "", "", 'M', 0},
        {{Mode::Hang}, false, "", "", "", 'M', 0},
    };
    for (const auto& c : cases) {
        Use(c.serve);
        // Plants old names in the first and last place, so a read that leaves earlier rows
        // standing is noticed.
        rows[1].Nick = rows[10].Nick = "stale";
        ReadTopTen(http, url, P, rows, ok);
        SCOPED_TRACE(c.serve.fixed.value_or("mode"));
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(rows[1].Nick, c.nick1);
        EXPECT_EQ(rows[1].Country, c.country1);
        EXPECT_EQ(rows[1].Sex, c.sex1);
        EXPECT_DOUBLE_EQ(rows[1].Rating, c.rating1);
        EXPECT_EQ(rows[10].Nick, c.nick10);
    }
}

TEST_F(Accounts, PlaceAndMemberCount) {
    bool ok = false;
    // The place is one more than the number of better records: only Anna's 21.5 lies above 7.25,
    // which gives 2.
    EXPECT_EQ(ReadPlaceByRating(http, url, P, 7.25, ok), 2);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fake.LastFields(), (Fields{{"crdzorrating", "7.25"}}));
    EXPECT_EQ(ReadMemberCount(http, url, ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fake.LastFields(), (Fields{{"label1", "0"}}));

    // The last number after a "$" counts: "$12$7" gives 7, and "$12$" gives 12 because nothing
    // follows its final mark. Negative numbers are refused, which leaves -1 free to signal
    // failure.
    const struct {
        Serve serve;
        int32_t value;
    } cases[] = {
        {{Mode::Normal, "$12$7"}, 7}, {{Mode::Normal, "$12$"}, 12}, {{Mode::Normal, "ok$"}, -1},
        {{Mode::Normal, "$-3"}, -1},  {{Mode::Damage}, -1},         {{Mode::Fail}, -1},
        {{Mode::Hang}, -1},
    };
    for (const auto& c : cases) {
        Use(c.serve);
        SCOPED_TRACE(c.serve.fixed.value_or("mode"));
        EXPECT_EQ(ReadPlaceByRating(http, url, P, 1.0, ok), c.value);
        EXPECT_EQ(ok, c.value >= 0);
        // Both calls read a single number in the same reply form, so one expected value serves for
        // both.
        EXPECT_EQ(ReadMemberCount(http, url, ok), c.value);
        EXPECT_EQ(ok, c.value >= 0);
    }
}

// A change sends the difference, not the new balance: -20 on a balance of 120 leaves 100 in the
// account. The returned flag and the ok argument must agree.
TEST_F(Accounts, QivsBalance) {
    bool ok = false;
    EXPECT_EQ(ReadQivsBalance(http, url, "Anna", ok), 120);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fake.LastFields(), (Fields{{"nick", "Anna"}, {"labelqivread", "0"}}));
    EXPECT_TRUE(ChangeQivsBalance(http, url, "Anna", -20, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(fake.LastFields(), (Fields{{"nick", "Anna"}, {"labelqivsave", "0"}, {"R04", "-20"}}));
    EXPECT_EQ(fake.Account("Anna")->R04, 100);
    EXPECT_FALSE(ChangeQivsBalance(http, url, "Nobody", 25, ok));
    EXPECT_FALSE(ok);

    // A balance may be negative, and a failed read returns 0, which is also a possible balance;
    // only ok tells them apart. The closing "$" is required, since "$-5" could be the start of a
    // longer number.
    const struct {
        Serve serve;
        std::string nick;
        bool ok;
        int32_t balance;
    } reads[] = {
        {{}, "Nobody", false, 0},
        {{Mode::Normal, "ok$12a$"}, "Anna", false, 0},
        {{Mode::Normal, "ok"}, "Anna", false, 0},
        {{Mode::Normal, "$-5$"}, "Anna", true, -5},
        {{Mode::Normal, "$-5"}, "Anna", false, 0}, // cut before its end
        {{Mode::Damage}, "Anna", false, 0},
        {{Mode::Fail}, "Anna", false, 0},
        {{Mode::Hang}, "Anna", false, 0},
    };
    for (const auto& c : reads) {
        Use(c.serve);
        SCOPED_TRACE(c.serve.fixed.value_or(c.nick));
        EXPECT_EQ(ReadQivsBalance(http, url, c.nick, ok), c.balance);
        EXPECT_EQ(ok, c.ok);
    }
    // The mark has to be the reply itself apart from line ends. Finding "ok" somewhere in the
    // text, as in "book" or an HTML page, must not count as a stored change.
    const struct {
        Serve serve;
        bool ok;
    } changes[] = {
        {{Mode::Normal, "ok\r\n"}, true},
        {{Mode::Normal, "book"}, false},
        {{Mode::Normal, "<p>cookies: ok</p>"}, false},
        {{Mode::Refuse}, false},
        {{Mode::Fail}, false},
        {{Mode::Hang}, false},
    };
    for (const auto& c : changes) {
        Use(c.serve);
        EXPECT_EQ(ChangeQivsBalance(http, url, "Anna", 1, ok), c.ok);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST_F(Accounts, ProfileInfo) {
    TInfo14 info;
    bool ok = false;
    ReadProfileInfo(http, url, "Anna", info, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(fake.LastFields(), (Fields{{"nick", "Anna"}, {"labelinforead", "0"}}));
    EXPECT_EQ(info.About, "I know");
    EXPECT_EQ(info.Skype, "skype.a");
    EXPECT_EQ(info.WebSite, "anna.it");
    EXPECT_EQ(info.YouTube, "yt.a");

    // A percent sign, an ampersand and blanks have to come through form encoding unchanged, which
    // the field check and the read back below both confirm.
    info.About = "I like 50% & more";
    info.Skype = "new.skype";
    EXPECT_TRUE(SaveProfileInfo(http, url, "Anna", info, ok));
    EXPECT_TRUE(ok);
    // Kept as a copy, because the next request replaces the fake's last fields.
    const Fields sent = fake.LastFields();
    // The fourteen profile texts plus the account name and the label. A save names the account in
    // "namei", whereas a read uses "nick".
    EXPECT_EQ(sent.size(), 16u);
    EXPECT_EQ(sent.at("namei"), "Anna");
    EXPECT_EQ(sent.at("labelinfosave"), "0");
    EXPECT_EQ(sent.at("about"), "I like 50% & more");
    EXPECT_EQ(sent.at("website"), "anna.it");
    EXPECT_EQ(sent.at("skype"), "new.skype");
    TInfo14 back;
    ReadProfileInfo(http, url, "Anna", back, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back, info);
    EXPECT_FALSE(SaveProfileInfo(http, url, "Nobody", info, ok));

    // The texts are parted by "~". Empty ones are valid, so the first case must overwrite "kept"
    // in About with an empty text; only a wrong count makes the block fail.
    const struct {
        Serve serve;
        bool ok;
        std::string name1, about;
    } cases[] = {
        {{Mode::Normal, "ok$A~B~~~~~~~~~~~~$"}, true, "A", ""},
        // A block short of its fourteen texts, or none, takes nothing.
        {{Mode::Normal, "ok$A~B$"}, false, "kept", "kept"},
        {{Mode::Normal, "ok"}, false, "kept", "kept"},
        {{Mode::Refuse}, false, "kept", "kept"},
        {{Mode::Fail}, false, "kept", "kept"},
        {{Mode::Hang}, false, "kept", "kept"},
    };
    for (const auto& c : cases) {
        Use(c.serve);
        TInfo14 i;
        i.Name1 = i.About = "kept";
        ReadProfileInfo(http, url, "Anna", i, ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(i.Name1, c.name1);
        EXPECT_EQ(i.About, c.about);
    }
    for (const Mode m : {Mode::Refuse, Mode::Fail, Mode::Hang}) {
        Use({m});
        EXPECT_FALSE(SaveProfileInfo(http, url, "Anna", info, ok));
    }
}

// A read either fills the record or leaves it alone. The bare "ok" of an account without a record
// counts as success: Kon and Rating go to 0 and R2 to "#", while the caller's Best of 7 stays.
TEST_F(Accounts, ReadGameRecord) {
    // Values unlike both the defaults and the stored record, so that kept, reset and newly read
    // fields can be told apart. KonL is left at its default, hence the 0 expected after failures.
    TQivGame mine;
    mine.Kon = 99;
    mine.Best = 7;
    mine.Rating = 5.5;
    mine.R2 = "mine";
    mine.Bank = 3;

    const struct {
        Serve serve;
        std::string nick, pw;
        bool ok;
        int32_t kon, best, konl;
        double rating;
        std::string r2;
    } cases[] = {
        {{}, "Anna", "pw1", true, 30, 410, 5, 21.5, "#"},
        {{Mode::Normal, "ok$30 410 21,5 1 5 120 0 Torino$"},
         "Anna",
         "pw1",
         true,
         30,
         410,
         5,
         21.5,
         "Torino"},
        {{Mode::Normal, "ok"}, "Anna", "pw1", true, 0, 7, 0, 0, "#"}, // a new account
        // Failures leave the caller's record exactly as it was.
        {{}, "Anna", "wrong", false, 99, 7, 0, 5.5, "mine"},
        {{Mode::Damage}, "Anna", "pw1", false, 99, 7, 0, 5.5, "mine"},
        {{Mode::Normal, "ok$30 410 2x.5$"}, "Anna", "pw1", false, 99, 7, 0, 5.5, "mine"},
        // Only the service's bare "ok" means "no record yet"; an empty body,
        // a stray word or an error page is a failed read.
        {{Mode::Normal, ""}, "Anna", "pw1", false, 99, 7, 0, 5.5, "mine"},
        {{Mode::Normal, "x"}, "Anna", "pw1", false, 99, 7, 0, 5.5, "mine"},
        {{Mode::Normal, "<html><body>Bad gateway: look later</body></html>"},
         "Anna",
         "pw1",
         false,
         99,
         7,
         0,
         5.5,
         "mine"},
        {{Mode::Fail}, "Anna", "pw1", false, 99, 7, 0, 5.5, "mine"},
        {{Mode::Hang}, "Anna", "pw1", false, 99, 7, 0, 5.5, "mine"},
    };
    for (const auto& c : cases) {
        Use(c.serve);
        SCOPED_TRACE(c.serve.fixed.value_or(c.pw));
        // A fresh copy for each case, so one successful read cannot colour the next case.
        TQivGame g = mine;
        bool ok = !c.ok;
        ReadGameRecord(http, url, c.nick, c.pw, P, g, ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(g.Kon, c.kon);
        EXPECT_EQ(g.Best, c.best);
        EXPECT_EQ(g.KonL, c.konl);
        EXPECT_DOUBLE_EQ(g.Rating, c.rating);
        EXPECT_EQ(g.R2, c.r2);
        EXPECT_EQ(g.Bank, 3); // carried, never read
        // A successful read sets the flag to 'N', also for a new account; a failed one leaves it
        // untouched.
        EXPECT_EQ(g.PlayNow, c.ok ? 'N' : mine.PlayNow);
    }
    // The table ended with a hanging service, so normal answers are restored before the request's
    // fields are checked.
    fake.SetMode(Mode::Normal);
    fake.SetFixedReply(std::nullopt);
    bool ok = false;
    TQivGame g;
    ReadGameRecord(http, url, "Anna", "pw1", P, g, ok);
    EXPECT_EQ(fake.LastFields(), (Fields{{"nick", "Anna"}, {"pw", "pw1"}, {"crdzorbest", "0"}}));
}

TEST_F(Accounts, SaveGameRecord) {
    TQivGame g;
    g.Kon = 26;
    g.Best = 410;
    // Gives a rating without a short decimal form, so the field check below shows how it is
    // rounded for sending.
    g.Rating = RatingAfterDeals(26, 1, 300, 25, 20.0);
    g.Sessions = 1;
    g.KonL = 1;
    g.Score = -300;
    g.R1 = 4;
    g.R2 = "r2";
    ASSERT_TRUE(SaveGameRecord(http, url, "Anna", "pw1", P, g));
    EXPECT_EQ(fake.LastFields(), (Fields{{"nick", "Anna"},
                                         {"pw", "pw1"},
                                         {"crdzorkon", "26"},
                                         {"crdzorbest", "410"},
                                         {"crdzorrating", "7.77076923076923"},
                                         {"crdzorses", "1"},
                                         {"crdzorkonl", "1"},
                                         {"crdzorscore", "-300"},
                                         {"crdzorR1", "4"},
                                         {"crdzorR2", "r2"}}));
    TQivGame back;
    bool ok = false;
    ReadGameRecord(http, url, "Anna", "pw1", P, back, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.Kon, 26);
    EXPECT_EQ(back.Score, -300);
    // The rating travels with fifteen significant digits, so what comes back may differ from the
    // original in the last places; an exact comparison would be too strict.
    EXPECT_NEAR(back.Rating, g.Rating, 1e-12);
    EXPECT_EQ(back.R2, "r2");

    EXPECT_FALSE(SaveGameRecord(http, url, "Anna", "wrong", P, g));
    for (const Mode m : {Mode::Refuse, Mode::Fail, Mode::Hang}) {
        Use({m});
        EXPECT_FALSE(SaveGameRecord(http, url, "Anna", "pw1", P, g));
    }
}

// Checks raw bodies, because the parsed field maps of the other tests hide the separators. A
// balance change joins its fields with "&", a login with "&&". A blank is sent as "+" and an
// ampersand inside a value as %26.
TEST_F(Accounts, WireBytesOfEachKind) {
    bool ok = false;
    ChangeQivsBalance(http, url, "Anna", -20, ok);
    TQivUser user;
    LogIn(http, url, "\xC0nna", "p w&", user, ok); // 1251 "А" goes out as UTF-8
    const auto requests = fake.Requests();
    // Guards the indexing below: exactly the two calls above may have reached the service.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "nick=Anna&labelqivsave=0&R04=-20");
    EXPECT_EQ(requests[1].body, "nick=%D0%90nna&&pw=p+w%26&&label0=0");

    QImage jpeg(4, 5, QImage::Format_RGB32);
    jpeg.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(jpeg.save(&buffer, "JPEG"));
    fake.SetPhoto("Anna", bytes.toStdString());
    // The folder is held scrambled and DownloadAvatar takes it from Online, not from an argument,
    // so the test has to store it scrambled with the accounts key.
    Online.AvatarFolder = ScrambleText(fake.PhotoFolder(), Servers.ScrambleKeyAccounts);
    EXPECT_TRUE(DownloadAvatar("Anna", 1));
    const FakeRequest get = fake.Requests().back();
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.path, "/photos/Anna.jpg");
}

// The slot picks the target in Online: 1 is the own picture, 2 the president's, and a seat's slot
// is its index plus 10, so 14 fills SeatAvatars[4]. Slot 3 has no target and fails.
TEST_F(Accounts, DownloadAvatar) {
    QImage jpeg(20, 25, QImage::Format_RGB32);
    jpeg.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(jpeg.save(&buffer, "JPEG"));
    fake.SetPhoto("Anna", bytes.toStdString());
    // Can be downloaded but not decoded, so this case reaches the failure after the transfer.
    fake.SetPhoto("Junk", "not a picture");
    Online.AvatarFolder = ScrambleText(fake.PhotoFolder(), Servers.ScrambleKeyAccounts);
    // Only its size matters: 3 by 3 against the photo's 20 by 25 shows whether a picture was
    // replaced. Its pixels are not initialised and must not be compared.
    const QImage old(3, 3, QImage::Format_RGB32);

    const struct {
        std::string nick;
        uint8_t slot;
        bool ok;
        QImage* picture;
    } cases[] = {
        {"Anna", 1, true, &Online.OwnAvatar},
        {"Anna", 2, true, &Online.PresidentAvatar},
        {"Anna", 14, true, &Online.SeatAvatars[4]},
        {"Nobody", 1, false, &Online.OwnAvatar}, // no photo: the old one stays
        {"Junk", 11, false, &Online.SeatAvatars[1]},
        {"Anna", 3, false, &Online.OwnAvatar},
    };
    for (const auto& c : cases) {
        *c.picture = old;
        EXPECT_EQ(DownloadAvatar(c.nick, c.slot), c.ok) << c.nick << int(c.slot);
        EXPECT_EQ(c.picture->size(), c.ok ? QSize(20, 25) : QSize(3, 3));
    }
    // The nick is converted from code page 1251 to UTF-8 and percent-encoded. The slash becomes
    // %2F too, so the nick remains one path segment below the folder.
    EXPECT_EQ(AvatarUrl("http://h/p/", "a b/../\xC0"), "http://h/p/a%20b%2F..%2F%D0%90.jpg");
}

// The other tests pass the plain address; this one stores it scrambled in Core and lets
// AccountServerAddress turn it back. Reading Anna's 120 shows that the result is usable.
TEST_F(Accounts, AccountServerIsUnscrambledAtUse) {
    Core.AccountServer = ScrambleText(url, Servers.ScrambleKeyAccounts);
    bool ok = false;
    EXPECT_EQ(ReadQivsBalance(http, AccountServerAddress(), "Anna", ok), 120);
    EXPECT_TRUE(ok);
}

// At most fifteen significant digits are written, without trailing zeros. Values closer to zero
// than 0.00001 become "0" with no minus sign, and large ones use an exponent without a plus, as in
// "1E15".
TEST(AccountNumbers, FormatDecimalDot) {
    const struct {
        double x;
        std::string text;
    } cases[] = {
        {0.000009, "0"},
        {-0.000009, "0"},
        {-2.5, "-2.5"},
        {10.0, "10"},
        {0.00001, "0.00001"},
        {7.770769230769231, "7.77076923076923"},
        {123456.789, "123456.789"},
        {1e15, "1E15"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDecimalDot(c.x), c.text) << c.x;
}

// The first line must match the heading exactly, including case and trailing blanks; nick and
// password follow on lines of their own. Both kinds of line end are accepted, the last line may
// lack one, and the nick's bytes are returned unconverted.
TEST(UserFile, ReadUserFile) {
    TempProgramFolder folder;
    const QString path = folder.Shared() + "QivUser.qiv";
    const struct {
        std::optional<std::string> content;
        bool ok;
        std::string nick, pw;
    } cases[] = {
        {std::nullopt, false, "", ""},
        {"Qiv User File\r\nAnna\r\nAbC9+/\r\n", true, "Anna", "AbC9+/"},
        {"Qiv User File\nAnna\nAbC9\n", true, "Anna", "AbC9"},
        {"Qiv User File\r\n\xC0nna\r\nx", true, "\xC0nna", "x"},
        {"Qiv User File \r\nAnna\r\nx\r\n", false, "", ""},
        {"QIV USER FILE\r\nAnna\r\nx\r\n", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        // Removes the file of the case before, so that a case without content really tests a
        // missing file, as distinct from an empty one.
        QFile::remove(path);
        if (c.content) {
            // Scoped to this block so that the file is closed, and its content written out, before
            // ReadUserFile opens it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content->data(), qint64(c.content->size()));
        }
        // Starts with old values because a failed read must empty both, not leave them as they
        // were.
        std::string nick = "old", pw = "old";
        EXPECT_EQ(ReadUserFile(nick, pw), c.ok) << c.content.value_or("<missing>");
        EXPECT_EQ(nick, c.nick);
        EXPECT_EQ(pw, c.pw);
    }
}
