#pragma once
// The World Top Ten and statistics pages of the web service, as the client
// knows them, on a FakeHttpServer: tables of rows kept per identifier (the
// score tables and the chat board) and the world statistics per game. It
// can be told to refuse ("no"), fail (HTTP 500), hang, or send damaged
// replies. Text is kept as the client sends it (Windows-1251).
//
// Replies: a count "$" + n; a table read one "$" row per row, "place rid
// score nick country city R7 R8 R9 R10" (R10 was stored with its "*", which
// ends the row); a write "ok$" + place; the statistics "$" + the 18 fields +
// "*"; a statistics post "$:ok#".
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/FakeHttpServer.h"

class FakeQivTables {
public:
    // Lost, for writes alone: the row is stored, then a proxy's error page
    // comes back in place of the answer.
    enum class Mode { Normal, Refuse, Fail, Hang, Damaged, Lost };

    struct Row {
        int32_t Score = 0;
        std::string Nick, Country, City, R7, R8 = "5.7f", R9 = "#", R10 = "#*";
    };

    struct Stats {
        int32_t Starts = 0, UniqueStarts = 0, Likes = 0;
        std::string LastLike = "#";
        int32_t Sums[12] = {};
        int32_t Y = 0;
        std::string Z = "#";
    };

    // Serves the tables on `tablesPath` and the statistics on `statsPath`.
    explicit FakeQivTables(FakeHttpServer& server, std::string tablesPath = "/qiv/top10.php",
                           std::string statsPath = "/qiv/stat.php");

    std::string TablesUrl() const { return server_.Url(tablesPath_); }
    std::string StatsUrl() const { return server_.Url(statsPath_); }

    void SetMode(Mode mode, int hangMs = 4000);
    // Writes alone answer as `mode` says (Normal: as every other request);
    // reads go on as SetMode says.
    void SetWriteMode(Mode mode);
    // The next `times` requests whose fields the test picks are served as
    // usual (a write stores its row), and then their answer stalls for
    // `stallMs`, past the client's time-out.
    using FieldTest = std::function<bool(const std::map<std::string, std::string>&)>;
    void StallRepliesWhen(FieldTest test, int times = 1, int stallMs = 1000);
    // Called under the tables' lock with each request's fields before it
    // is served, with the tables to change: other players' rows arriving
    // between the client's requests. True refuses the request ("no",
    // nothing served). Empty clears it.
    using Interference = std::function<bool(const std::map<std::string, std::string>&,
                                            std::map<int32_t, std::vector<Row>>&)>;
    void InterfereWhen(Interference interfere);
    void AddRow(int32_t table, const Row& row);
    // Rows best first (highest score), as they are served.
    std::vector<Row> Rows(int32_t table) const;
    void SetStats(int32_t gid, const Stats& stats);
    Stats StatsOf(int32_t gid) const;

    // The reply bodies, for tests of the rules alone.
    static std::string RowText(int place, const Row& row);

private:
    FakeReply Tables(const FakeRequest& r);
    FakeReply Serve(const FakeRequest& r);
    FakeReply Statistics(const FakeRequest& r);
    FakeReply Special() const; // the reply of a non-normal mode, except Damaged

    FakeHttpServer& server_;
    std::string tablesPath_, statsPath_;
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Normal;
    int hangMs_ = 4000;
    Mode writeMode_ = Mode::Normal;
    FieldTest stallWhen_;
    Interference interfere_;
    int stallLeft_ = 0;
    int stallMs_ = 1000;
    std::map<int32_t, std::vector<Row>> tables_;
    std::map<int32_t, Stats> stats_;
};
