/*
 * Serves tournament top tens and places on one page of a borrowed server. Serve applies the mode,
 * then finds the field whose name carries the kind letter, and either lists that kind's rows or
 * answers a place, preset by the test or counted from the rows. The setters and Serve share one
 * mutex.
 */
#include "fakes/FakeTourTopTen.h"

#include <charconv>

FakeTourTopTen::FakeTourTopTen(FakeHttpServer& server, std::string path)
    : server_(server), path_(std::move(path)) {
    server_.Handle(path_, [this](const FakeRequest& r) { return Serve(r); });
}

void FakeTourTopTen::SetMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

// The rows are kept in the order given and numbered by position, so the test passes them best
// first.
void FakeTourTopTen::SetRows(char kind, std::vector<Row> rows) {
    std::lock_guard lock(mutex_);
    rows_[kind] = std::move(rows);
}

void FakeTourTopTen::SetPlace(char kind, std::optional<int32_t> place) {
    std::lock_guard lock(mutex_);
    if (place)
        places_[kind] = *place;
    else
        places_.erase(kind);
}

FakeReply FakeTourTopTen::Serve(const FakeRequest& r) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Fail) return {500, "Internal Server Error"};
    if (mode_ == Mode::Refuse) return {200, "no"};
    const bool damaged = mode_ == Mode::Damaged;
    for (const auto& [name, value] : r.form) {
        // "top10" + kind + "32" and "place" + kind + "32", each "=0".
        const bool top = name.rfind("top10", 0) == 0 && name.size() == 8;
        const bool place = name.rfind("place", 0) == 0 && name.size() == 8;
        // "top10s32" has five letters, the kind "s" and "32". The length test comes first, so
        // substr(6) is in range.
        if ((!top && !place) || name.substr(6) != "32" || value != "0") continue;
        const char kind = name[5];
        const std::vector<Row>& rows = rows_[kind];
        if (top) {
            std::string body = "ok";
            for (size_t i = 0; i < rows.size() && i < 10; ++i) {
                const Row& row = rows[i];
                // Damage touches only the value, leaving the rest of the row readable.
                body += '$' + std::to_string(i + 1) + " " + row.Nick + " " + row.City + " " +
                        row.Country + " " + row.Sex + " " +
                        (damaged ? std::string("x") : std::to_string(row.Value)) + "*";
            }
            return {200, body};
        }
        if (damaged) return {200, "ok$"};
        const auto fixed = places_.find(kind);
        if (fixed != places_.end()) return {200, "ok$" + std::to_string(fixed->second)};
        const char* valueName = kind == 's' ? "score1" : kind == 'r' ? "rating1" : "kon1";
        const auto v = r.form.find(valueName);
        if (v == r.form.end()) return {200, "no"};
        // Text that does not start with a number leaves this at 0.
        int32_t own = 0;
        std::from_chars(v->second.data(), v->second.data() + v->second.size(), own);
        int32_t n = 1;
        // Only strictly better rows count, so ties share a place: against 90, 70, 70 an own value
        // of 70 is second. With no rows the place is 1.
        for (const Row& row : rows)
            n += row.Value > own;
        return {200, "ok$" + std::to_string(n)};
    }
    return {200, "no"};
}
