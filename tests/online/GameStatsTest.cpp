// The statistics requests against the fake service, the statistics reader
// and what a finished game posts.
#include <gtest/gtest.h>

#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivTables.h"
#include "online/GameStats.h"
#include "online/ServerTables.h"

namespace {

using Mode = FakeQivTables::Mode;

// Each test gets a fresh server, fake tables, client and flag. The flag is shared by the calls
// within one test, so it keeps its last value until a call or the test sets it again.
class GameStats : public testing::Test {
protected:
    // Must stay declared before the fake tables, which are built from a reference to it; members
    // are constructed in this order and destroyed in reverse.
    FakeHttpServer server;
    FakeQivTables fake{server};
    WebClient client;
    bool ok = false;

    // Needs at least one request to have reached the server, since back() on an empty list is
    // undefined.
    std::string LastBody() const { return server.Requests().back().body; }
};

} // namespace

TEST(GameStatsReply, ReadsTheFirstBlock) {
    TQivStat full;
    full.Stat1 = 10;
    full.Stat2 = 20;
    full.Stat3 = 30;
    full.Stat4 = "Ann";
    for (int k = 1; k <= 12; ++k)
        full.StatX[k] = k * 100;
    full.StatY = 7;
    full.StatZ = "z";
    // The eighteen fields are three counts, a nick, twelve sums, a number and a closing text. The
    // two cases with a bad number keep all eighteen, so they fail for the unreadable word alone.
    // In the page case the block is complete but does not start the reply.
    struct Case {
        const char* name;
        std::string reply;
        bool ok;
        TQivStat stat;
    };
    // Only the whole block of eighteen counts; anything else takes nothing.
    const Case cases[] = {
        {"full", "$10 20 30 Ann 100 200 300 400 500 600 700 800 900 1000 1100 1200 7 z*", true,
         full},
        {"line break after",
         "$10 20 30 Ann 100 200 300 400 500 600 700 800 900 1000 1100 1200 7 z*\n", true, full},
        {"three fields", "$1 2 3*", false, {}},
        {"no end mark",
         "$10 20 30 Ann 100 200 300 400 500 600 700 800 900 1000 1100 1200 7 zz9",
         false,
         {}},
        {"no block", "ok", false, {}},
        {"a page",
         "<p>$10 20 30 Ann 100 200 300 400 500 600 700 800 900 1000 1100 1200 7 z*</p>",
         false,
         {}},
        {"bad number",
         "$5 x 3 Ann 100 200 300 400 500 600 700 800 900 1000 1100 1200 7 z*",
         false,
         {}},
        {"bad sum", "$1 2 3 Ann 4 5 six 400 500 600 700 800 900 1000 1100 1200 7 z*", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQivStat s;
        EXPECT_EQ(ParseGameStats(c.reply, s), c.ok);
        // On failure the record must equal a default one. In "bad sum" six good fields come before
        // the word "six", and none of them may show up here.
        EXPECT_EQ(s, c.stat);
    }
}

TEST_F(GameStats, ReadSendsTheGameAndMapsTheFigures) {
    FakeQivTables::Stats s;
    s.Starts = 1234;
    s.UniqueStarts = 56;
    s.Likes = 7;
    s.LastLike = "\xC2\xE0\xF1\xFF"; // Вася, code page 1251
    // The fake counts its sums from 0 and the record from 1, so Sums[0] = 11 has to come back as
    // StatX[1].
    for (int k = 0; k < 12; ++k)
        s.Sums[k] = 11 * (k + 1);
    s.Y = 3;
    s.Z = "end";
    fake.SetStats(OnlineGameId, s);

    TQivStat stat;
    ReadGameStats(client, fake.StatsUrl(), OnlineGameId, stat, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LastBody(), "gid=32");
    EXPECT_EQ(client.ReadTimeoutMs, WebClient{}.ReadTimeoutMs); // not kept after the read
    // The reply's block carries no game number; this one comes from the argument of the call.
    EXPECT_EQ(stat.GID, 32);
    EXPECT_EQ(stat.Stat1, 1234);
    EXPECT_EQ(stat.Stat2, 56);
    EXPECT_EQ(stat.Stat3, 7);
    // The nick arrives as the same code page 1251 bytes, without conversion.
    EXPECT_EQ(stat.Stat4, s.LastLike);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(stat.StatX[k], 11 * k);
    EXPECT_EQ(stat.StatY, 3);
    EXPECT_EQ(stat.StatZ, "end");
}

TEST_F(GameStats, PostsSendTheirFieldsAndPassTheStatusTest) {
    EXPECT_TRUE(PostGameStat12(client, fake.StatsUrl(), OnlineGameId, 1, 1, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(LastBody(), "gid=32&stat1=1&stat2=1");

    // The vote's nick goes out whole, whatever it holds.
    EXPECT_TRUE(PostGameStat34(client, fake.StatsUrl(), OnlineGameId, 1, "Ann&stat3=9", ok));
    EXPECT_TRUE(ok);
    // The "&" and "=" travel as %26 and %3D; unescaped, the nick would add a second stat3 field to
    // the form.
    EXPECT_EQ(LastBody(), "gid=32&stat3=1&stat4=Ann%26stat3%3D9");

    // Slots count from 1 and start at zero. The body below carries all twelve, including the ten
    // never set here.
    TGameResultValues v;
    v[1] = 1;
    v[4] = 28;
    EXPECT_TRUE(PostGameResults(client, fake.StatsUrl(), OnlineGameId, v, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(LastBody(), "gid=32&R1=1&R2=0&R3=0&R4=28&R5=0&R6=0&R7=0&R8=0&R9=0&R10=0&R11=0&R12=0");

    // Looks at what the fake stored, which proves that the fields were decoded and counted, not
    // merely sent. R4 lands in Sums[3].
    const FakeQivTables::Stats s = fake.StatsOf(OnlineGameId);
    EXPECT_EQ(s.Starts, 1);
    EXPECT_EQ(s.UniqueStarts, 1);
    EXPECT_EQ(s.Likes, 1);
    EXPECT_EQ(s.LastLike, "Ann&stat3=9");
    EXPECT_EQ(s.Sums[0], 1);
    EXPECT_EQ(s.Sums[3], 28);
}

TEST_F(GameStats, FailuresAreReportedAndLeaveTheDefaults) {
    FakeQivTables::Stats s;
    s.Starts = 99;
    fake.SetStats(OnlineGameId, s);
    struct Case {
        Mode mode;
        bool readOk; // a reply without the figures is no read
    };
    const Case cases[] = {{Mode::Refuse, false}, {Mode::Fail, false}, {Mode::Damaged, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        fake.SetMode(c.mode);
        TQivStat stat;
        // A leftover that the failed read has to clear, as the record is compared with an empty
        // one below.
        stat.Stat4 = "stale";
        ReadGameStats(client, fake.StatsUrl(), 132, stat, ok);
        EXPECT_EQ(ok, c.readOk);
        EXPECT_EQ(stat.GID, 132);
        // Nothing is taken from a reply that is not the whole block.
        TQivStat cleared;
        // The game number is filled in even when the read fails, so it is the one field that
        // differs from a default record.
        cleared.GID = 132;
        EXPECT_EQ(stat, cleared);
        // Set to true before each post so that the false checked afterwards must have been written
        // by the call itself.
        ok = true;
        EXPECT_FALSE(PostGameStat12(client, fake.StatsUrl(), OnlineGameId, 1, 0, ok));
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_FALSE(PostGameStat34(client, fake.StatsUrl(), OnlineGameId, 1, "Ann", ok));
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_FALSE(PostGameResults(client, fake.StatsUrl(), OnlineGameId, {}, ok));
        EXPECT_FALSE(ok);
    }
    // A dead server.
    const std::string dead = fake.StatsUrl();
    // The address was copied beforehand, so the post goes to a place where nothing answers any
    // more.
    server.Stop();
    ok = true;
    EXPECT_FALSE(PostGameStat12(client, dead, OnlineGameId, 1, 1, ok));
    EXPECT_FALSE(ok);
}

TEST(GameStatsValues, WhatAFinishedGamePosts) {
    struct Case {
        const char* name;
        bool network, tournament, host, seat1;
        int32_t game, score;
        std::vector<std::pair<int, int32_t>> set; // all others 0
    };
    // A local game sets slot 1, and the 25th sets slot 2 as well. A win puts its points in slot 3,
    // a loss puts them in slot 4 without the sign, so -28 gives 28, and a draw fills neither.
    // Games between two players are reported by one side, the host in slot 5 or seat 1 in slot 6,
    // which keeps one game from counting twice.
    const Case cases[] = {
        {"lost to the computer", false, false, false, false, 7, -28, {{1, 1}, {4, 28}}},
        {"won to the computer", false, false, false, false, 3, 15, {{1, 1}, {3, 15}}},
        {"a drawn game", false, false, false, false, 3, 0, {{1, 1}}},
        {"the 25th game", false, false, false, false, 25, 4, {{1, 1}, {2, 1}, {3, 4}}},
        {"network host", true, false, true, false, 25, 9, {{5, 1}}},
        {"network client", true, false, false, false, 25, 9, {}},
        {"tournament seat 1", false, true, false, true, 25, -3, {{6, 1}}},
        {"tournament seat 2", false, true, false, false, 25, -3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with zeros, so a slot missing from the case's list is checked to be 0 as well.
        TGameResultValues expected;
        for (const auto& [k, v] : c.set)
            expected[k] = v;
        EXPECT_EQ(GameResultValues(c.network, c.tournament, c.host, c.seat1, c.game, c.score),
                  expected);
    }
}

TEST(GameStatsValues, CaptionsOfTheFigures) {
    EXPECT_EQ(StatCaption(0), QStringLiteral("Number of starts"));
    EXPECT_EQ(StatCaption(9), QStringLiteral("Games played Online"));
    // Index 10 has no caption and gives an empty text.
    EXPECT_TRUE(StatCaption(10).isEmpty());
}
