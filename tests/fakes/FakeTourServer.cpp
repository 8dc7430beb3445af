/*
 * Answers every tournament request on one page, with Serve choosing the reply by which field is
 * present: the table list, then seat takes and seat reads, then the service's state, then ratings.
 * Takes change the same tables that the test's setters fill, all under one mutex, while photos go
 * straight to the HTTP server as pages. Tables and seats are numbered from 1, so slot 0 of each
 * array is never served.
 */
#include "fakes/FakeTourServer.h"

// The handler captures this object. As the last member, server_ is destroyed before the tables and
// records the handler uses.
FakeTourServer::FakeTourServer() {
    server_.Handle("/tour.php", [this](const FakeRequest& r) { return Serve(r); });
}

void FakeTourServer::SetTable(int n, const std::string& relayIp, int port) {
    std::lock_guard lock(mutex_);
    // at() throws for a table number outside the array instead of writing past it.
    tables_.at(size_t(n)).Ip = relayIp;
    tables_.at(size_t(n)).Port = port;
}

// Overwrites whoever sits there, without the check a client's take goes through. A player with an
// empty nick frees the seat.
void FakeTourServer::Seat(int n, int seat, const FakeTourPlayer& player) {
    std::lock_guard lock(mutex_);
    tables_.at(size_t(n)).Seats.at(size_t(seat)) = player;
}

std::string FakeTourServer::SeatNick(int n, int seat) const {
    std::lock_guard lock(mutex_);
    return tables_.at(size_t(n)).Seats.at(size_t(seat)).Nick;
}

void FakeTourServer::SetRecord(const FakeTourPlayer& player) {
    std::lock_guard lock(mutex_);
    records_[player.Nick] = player;
}

void FakeTourServer::SetServerInfo(char state, const std::string& text) {
    std::lock_guard lock(mutex_);
    state_ = state;
    info_ = text;
}

void FakeTourServer::SetPhoto(const std::string& nick, const std::string& jpeg) {
    server_.SetPage("/photos/" + nick + ".jpg", jpeg);
}

// A free seat still gives eight fields, so those after it in a table's line keep their positions.
// The order differs from the struct's: the three numbers follow the nick.
std::string FakeTourServer::SeatFields(const FakeTourPlayer& p) {
    if (p.Nick.empty()) return "X 0 0 0 X X M X";
    return p.Nick + " " + std::to_string(p.Score) + " " + std::to_string(p.Kon) + " " +
           std::to_string(p.Rating) + " " + p.Country + " " + p.City + " " + p.Sex + " " + p.IP;
}

FakeReply FakeTourServer::Serve(const FakeRequest& request) {
    std::lock_guard lock(mutex_);
    const auto& f = request.form;
    const auto has = [&](const std::string& k) { return f.count(k) > 0; };
    const auto get = [&](const std::string& k) {
        const auto it = f.find(k);
        return it == f.end() ? std::string() : it->second;
    };
    // Missing or non-numeric text gives -1, which the range checks on the table number turn into
    // "no".
    const auto num = [&](const std::string& k) {
        try {
            return std::stoi(get(k));
        } catch (...) {
            return -1;
        }
    };
    if (has("readtable10")) {
        // Table 10 first, down to table 1.
        std::string reply = "ok";
        for (int n = 10; n >= 1; --n) {
            const Table& t = tables_[size_t(n)];
            reply += '$' + std::to_string(n) + " " + t.Ip + " " + std::to_string(t.Port) +
                     " 1 0 X " + SeatFields(t.Seats[1]) + " " + SeatFields(t.Seats[2]) + "*";
        }
        return {200, reply};
    }
    // The seat is part of the field names: a take of seat 2 sends "clienton2" with "nick2",
    // "city2" and so on, while "num" and "can" carry no seat digit.
    for (const int s : {1, 2}) {
        const std::string seat = std::to_string(s);
        if (has("clienton" + seat)) {
            const int n = num("num");
            if (n < 1 || n > 10) return {200, "no"};
            FakeTourPlayer& held = tables_[size_t(n)].Seats[size_t(s)];
            const std::string nick = get("nick" + seat);
            if (num("can") == 1) {
                // With "Ann" seated, "Bob" gets "is", but "Ann" may take the seat again, which
                // refreshes her details.
                if (!held.Nick.empty() && held.Nick != nick) return {200, "is"};
                // The values follow the member order of FakeTourPlayer. A number that was not sent
                // is stored as -1.
                held = {nick,
                        get("country" + seat),
                        get("city" + seat),
                        get("sex" + seat),
                        get("ip" + seat),
                        num("score" + seat),
                        num("kon" + seat),
                        num("rating" + seat)};
            } else {
                // Any "can" other than 1, or none at all, frees the seat whoever holds it.
                held = FakeTourPlayer{};
            }
            return {200, "ok"};
        }
        if (has("readclient" + seat)) {
            const int n = num("num");
            if (n < 1 || n > 10) return {200, "no"};
            const FakeTourPlayer& held = tables_[size_t(n)].Seats[size_t(s)];
            if (held.Nick.empty()) return {200, "ok"}; // the service's reply without a record
            return {200, '$' + SeatFields(held) + "$"};
        }
    }
    if (has("serverinforead")) return {200, std::string("$") + state_ + " " + info_ + "$"};
    // Only the start of this field's name is fixed, so the fields are searched by prefix. The
    // player comes from "nick" alone.
    for (const auto& [name, value] : f) {
        if (name.rfind("readrating", 0) == 0) {
            const auto it = records_.find(get("nick"));
            if (it == records_.end()) return {200, "ok"}; // no record yet
            const FakeTourPlayer& p = it->second;
            return {200, '$' + std::to_string(p.Score) + " " + std::to_string(p.Kon) + " " +
                             std::to_string(p.Rating) + "$"};
        }
    }
    return {404, "unknown request"};
}
