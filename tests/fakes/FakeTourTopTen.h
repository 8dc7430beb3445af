#pragma once
// The tournament server's two top-ten pages as the client knows them, on a
// FakeHttpServer: the ten best players by kind ("s" score, "r" rating, "k"
// games) and the place of a value in one of those lists. It can fail
// (HTTP 500), say "no", or damage its numbers. The requests are recorded by
// the server.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeHttpServer.h"

class FakeTourTopTen {
public:
    enum class Mode { Normal, Refuse, Fail, Damaged };

    struct Row {
        std::string Nick, City, Country = "1-001", Sex = "M";
        int32_t Value = 0; // the score, rating or games of the list's kind
    };

    explicit FakeTourTopTen(FakeHttpServer& server, std::string path = "/tour/qivtour.php");
    std::string Url() const { return server_.Url(path_); }

    void SetMode(Mode mode);
    // Rows of a list, best first as they are served.
    void SetRows(char kind, std::vector<Row> rows);
    // The place answered for a kind; without one the place is counted from
    // the rows (1 + the rows with a higher value).
    void SetPlace(char kind, std::optional<int32_t> place);

private:
    FakeReply Serve(const FakeRequest& r);

    FakeHttpServer& server_;
    std::string path_;
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Normal;
    std::map<char, std::vector<Row>> rows_;
    std::map<char, int32_t> places_;
};
