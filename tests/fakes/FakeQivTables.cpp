/*
 * Serves two pages on a borrowed FakeHttpServer, score tables and game statistics, from maps in
 * memory. A tables request enters through Tables, which lets Serve produce the answer and then may
 * stall it; Serve runs the interference hook, applies the mode, and picks count, write or read by
 * the fields present. Statistics follows the general mode but none of the hooks nor the write
 * mode. One non-recursive mutex guards the maps, modes and hooks, and the hooks run while it is
 * held, so a hook must not call this object's locking methods.
 */
#include "fakes/FakeQivTables.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/CodePage.h"

namespace {

// The whole text must be a number that fits: "12" gives 12, while "", "12x", "+5" and an
// overflowing value give nullopt, which the callers turn into their "no" reply.
std::optional<int32_t> Number(const std::map<std::string, std::string>& form,
                              const std::string& name) {
    const auto it = form.find(name);
    if (it == form.end()) return std::nullopt;
    const std::string& s = it->second;
    int32_t v = 0;
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
    return v;
}

std::string Field(const std::map<std::string, std::string>& form, const std::string& name) {
    const auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
}

// The fake server declares UTF-8: replies to text bodies are read by that
// charset, replies to list bodies byte for byte in the code page.
std::string Utf8(const std::string& cp1251) {
    return CodePage::ToUnicode(cp1251).toUtf8().toStdString();
}

} // namespace

// The handlers capture this object, so it must live as long as the server may call them. They are
// registered with the members because the parameters have been moved from.
FakeQivTables::FakeQivTables(FakeHttpServer& server, std::string tablesPath, std::string statsPath)
    : server_(server), tablesPath_(std::move(tablesPath)), statsPath_(std::move(statsPath)) {
    server_.Handle(tablesPath_, [this](const FakeRequest& r) { return Tables(r); });
    server_.Handle(statsPath_, [this](const FakeRequest& r) { return Statistics(r); });
}

void FakeQivTables::SetMode(Mode mode, int hangMs) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
    hangMs_ = hangMs;
}

void FakeQivTables::SetWriteMode(Mode mode) {
    std::lock_guard lock(mutex_);
    writeMode_ = mode;
}

// Goes in before the first lower score, so equal scores keep their order of arrival: a new 70
// among 90, 70, 50 becomes third. Serve places a client's write by the same rule, and both count
// on the rows being sorted already, so an interference hook has to keep that order too.
void FakeQivTables::AddRow(int32_t table, const Row& row) {
    std::lock_guard lock(mutex_);
    std::vector<Row>& rows = tables_[table];
    const auto at = std::find_if(rows.begin(), rows.end(),
                                 [&row](const Row& r) { return r.Score < row.Score; });
    rows.insert(at, row);
}

std::vector<FakeQivTables::Row> FakeQivTables::Rows(int32_t table) const {
    std::lock_guard lock(mutex_);
    const auto it = tables_.find(table);
    return it == tables_.end() ? std::vector<Row>() : it->second;
}

void FakeQivTables::SetStats(int32_t gid, const Stats& stats) {
    std::lock_guard lock(mutex_);
    stats_[gid] = stats;
}

FakeQivTables::Stats FakeQivTables::StatsOf(int32_t gid) const {
    std::lock_guard lock(mutex_);
    const auto it = stats_.find(gid);
    return it == stats_.end() ? Stats() : it->second;
}

// Place 3 with score 90, "Ann", "1-001", "Omsk", "M" and the default rest gives "$3 0 90 Ann 1-001
// Omsk M 5.7f # #*".
std::string FakeQivTables::RowText(int place, const Row& row) {
    // Field 2 (a row number of the service's own) is not read by the client.
    return '$' + std::to_string(place) + " 0 " + std::to_string(row.Score) + " " + row.Nick + " " +
           row.Country + " " + row.City + " " + row.R7 + " " + row.R8 + " " + row.R9 + " " +
           row.R10;
}

// Reads the mode without locking, so the caller must hold the mutex. Any mode but Refuse comes out
// as the HTTP 500, hence the callers' check beforehand.
FakeReply FakeQivTables::Special() const {
    if (mode_ == Mode::Refuse) return {200, "no", 0};
    return {500, "Internal Server Error", 0}; // Mode::Fail
}

void FakeQivTables::StallRepliesWhen(FieldTest test, int times, int stallMs) {
    std::lock_guard lock(mutex_);
    stallWhen_ = std::move(test);
    stallLeft_ = times;
    stallMs_ = stallMs;
}

// Serve takes and releases the mutex itself, so it has to be called before the lock here. The
// request has taken full effect by the time its answer is stalled.
FakeReply FakeQivTables::Tables(const FakeRequest& r) {
    FakeReply reply = Serve(r);
    std::lock_guard lock(mutex_);
    // Only requests the test picks use up the count. The longer delay wins: a hang of 4000 with a
    // stall of 1000 stays 4000.
    if (stallWhen_ && stallLeft_ > 0 && stallWhen_(r.form)) {
        --stallLeft_;
        reply.delayMs = std::max(reply.delayMs, stallMs_);
    }
    return reply;
}

void FakeQivTables::InterfereWhen(Interference interfere) {
    std::lock_guard lock(mutex_);
    interfere_ = std::move(interfere);
}

FakeReply FakeQivTables::Serve(const FakeRequest& r) {
    std::lock_guard lock(mutex_);
    // Runs ahead of the mode check, so the hook's changes to the tables stay even when the request
    // is then refused or failed.
    if (interfere_ && interfere_(r.form, tables_)) return {200, "no", 0};
    if (mode_ == Mode::Refuse || mode_ == Mode::Fail) return Special();
    // A general hang only delays the answer: the request is served in full and a write is stored.
    const int delay = mode_ == Mode::Hang ? hangMs_ : 0;
    const bool damaged = mode_ == Mode::Damaged;
    const auto& f = r.form;

    if (f.count("rgid")) {
        const std::optional<int32_t> t = Number(f, "rgid");
        if (!t) return {200, "no", delay};
        if (damaged) return {200, "$-3", delay};
        // An identifier not seen before gets an empty table here and answers "$0".
        return {200, '$' + std::to_string(tables_[*t].size()), delay};
    }
    const std::optional<int32_t> t = Number(f, "gid");
    if (!t) return {200, "no", delay};
    std::vector<Row>& rows = tables_[*t];

    // These writes return before anything is stored, including Hang, whose "ok$1" is fixed text
    // and not a computed place. Lost is left out because its row must be stored first.
    if (f.count("score") && writeMode_ != Mode::Normal && writeMode_ != Mode::Lost) {
        // a write told to go wrong
        if (writeMode_ == Mode::Refuse) return {200, "no", delay};
        if (writeMode_ == Mode::Damaged) return {200, "ok$", delay};
        if (writeMode_ == Mode::Hang) return {200, "ok$1", hangMs_};
        return {500, "Internal Server Error", delay};
    }
    if (f.count("score")) { // a write
        const std::optional<int32_t> score = Number(f, "score");
        if (!score) return {200, "no", delay};
        // The fields are listed in the order of Row's members, which this initialization depends
        // on.
        Row row{*score,         Field(f, "nick"), Field(f, "country"), Field(f, "city"),
                Field(f, "R7"), Field(f, "R8"),   Field(f, "R9"),      Field(f, "R10")};
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [&row](const Row& x) { return x.Score < row.Score; });
        // Worked out before the insert, which invalidates the iterator. With 90, 70, 50 a new 70
        // lands at index 2, so its place is 3.
        const size_t place = size_t(at - rows.begin()) + 1;
        rows.insert(at, row);
        if (writeMode_ == Mode::Lost) return {200, "<html>504 Gateway Time-out</html>", delay};
        if (damaged) return {200, "ok$", delay};
        return {200, "ok$" + std::to_string(place), delay};
    }

    // A read without a nick, or with one not in the table, starts at the top.
    size_t first = 0;
    const bool near = f.count("nick") > 0;
    if (near) {
        const std::string nick = Field(f, "nick"), city = Field(f, "city");
        // Nick and city must both match. As rows are sorted, the first match is the player's best
        // row.
        const auto own = std::find_if(rows.begin(), rows.end(), [&](const Row& x) {
            return x.Nick == nick && x.City == city;
        });
        if (own != rows.end()) {
            const size_t i = size_t(own - rows.begin());
            const size_t last = rows.size() > 10 ? rows.size() - 10 : 0;
            // Shows four rows above the player's own where possible, but keeps the window of ten
            // full at the end. Among 30 rows, index 12 gives places 9 to 18, and index 28 is held
            // back to start at 20, giving places 21 to 30.
            first = std::min(i > 4 ? i - 4 : 0, last);
        }
    }
    if (damaged) return {200, "$x 0 abc Nick 1-001 City M 5.7f # #*", delay};
    // An empty table is answered with the bare "ok".
    std::string body = "ok";
    for (size_t i = first; i < rows.size() && i < first + 10; ++i)
        body += RowText(int(i + 1), rows[i]);
    return {200, near ? Utf8(body) : body, delay};
}

FakeReply FakeQivTables::Statistics(const FakeRequest& r) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Refuse || mode_ == Mode::Fail) return Special();
    const int delay = mode_ == Mode::Hang ? hangMs_ : 0;
    const bool damaged = mode_ == Mode::Damaged;
    const auto& f = r.form;
    const std::optional<int32_t> gid = Number(f, "gid");
    if (!gid) return {200, "$:no#", delay};
    // A game not seen before starts from the default Stats, so reading it gives zeros and "#"
    // rather than a refusal.
    Stats& s = stats_[*gid];
    // The damaged form lacks the colon, yet the post it answers is still counted.
    const std::string ok = damaged ? "$ok#" : "$:ok#";

    if (f.count("stat1")) {
        const auto a = Number(f, "stat1"), b = Number(f, "stat2");
        // Both numbers are checked before either is added, so a bad one changes nothing.
        if (!a || !b) return {200, "$:no#", delay};
        s.Starts += *a;
        s.UniqueStarts += *b;
        return {200, ok, delay};
    }
    if (f.count("stat3")) {
        const auto a = Number(f, "stat3");
        if (!a) return {200, "$:no#", delay};
        s.Likes += *a;
        s.LastLike = Field(f, "stat4");
        return {200, ok, delay};
    }
    if (f.count("R1")) {
        // All twelve values are parsed before the first is added: a bad R7 must not leave R1 to R6
        // counted.
        int32_t add[12] = {};
        for (int k = 0; k < 12; ++k) {
            const auto v = Number(f, 'R' + std::to_string(k + 1));
            if (!v) return {200, "$:no#", delay};
            add[k] = *v;
        }
        for (int k = 0; k < 12; ++k)
            s.Sums[k] += add[k];
        return {200, ok, delay};
    }
    if (damaged) return {200, "$1 2 three*", delay};
    // Three counts, the last like, twelve sums, Y and Z make the 18 fields.
    std::string body = '$' + std::to_string(s.Starts) + " " + std::to_string(s.UniqueStarts) + " " +
                       std::to_string(s.Likes) + " " + s.LastLike;
    for (const int32_t v : s.Sums)
        body += ' ' + std::to_string(v);
    body += ' ' + std::to_string(s.Y) + " " + s.Z + "*";
    return {200, body, delay};
}
