#pragma once
// One input through the readers of the tournament service's replies, two
// ways. The first byte picks the way:
//  - even: the bytes are a reply. Each reader must come out exactly as a
//    plain model of its promise says: the fields in their order, a number
//    that is no number stops the read (false), what was read before it
//    stays, and nothing after it is touched.
//  - odd: the bytes are the values of the records. They are written into a
//    reply the way the service sends it and must read back equal.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "online/ServerTables.h"
#include "online/TourServer.h"
#include "online/TourTopTen.h"
#include "online/WebTransport.h"

namespace tourfuzz {

// The kinds of a record's fields in the order the reply gives them.
enum class Kind { Text, Number, Char };

// A record's fields as texts, for the model and the comparison.
using Fields = std::vector<std::string>;

// The model of every reader here: walks the reply's fields in order over
// the record's fields (kinds[i] is field i + 1 of the block). A text is
// taken; a number is taken when it is one, else the walk stops (false); a
// character takes the field's first one when the field is not empty; an
// absent field leaves its record field as it was.
inline bool ModelRead(const std::vector<std::string>& block, const std::vector<Kind>& kinds,
                      Fields& record) {
    for (size_t i = 0; i < kinds.size(); ++i) {
        const size_t n = i + 1;
        if (n >= block.size()) continue;
        const std::string& v = block[n];
        switch (kinds[i]) {
        case Kind::Text:
            record[i] = v;
            break;
        case Kind::Number: {
            const auto x = ParseInt32(v);
            if (!x) return false;
            record[i] = std::to_string(*x);
            break;
        }
        case Kind::Char:
            if (!v.empty()) record[i] = std::string(1, v[0]);
            break;
        }
    }
    return true;
}

// The model of a reply that carries one record: the service's form, a bare
// mark or a lone "$" reads as nothing to take; a block short of `fields`
// fields, or a number that is none, reads as a failure and leaves the
// record as it was.
inline bool ModelRecord(std::string_view reply, size_t fields, const std::vector<Kind>& kinds,
                        Fields& record) {
    const ServiceReply r = ReadServiceReply(reply);
    if (!r.CarriesData()) return false;
    if (r.Data.empty() || r.Data == "$") return true;
    const auto block = ServiceBlock(reply, '$');
    if (!block) return false;
    const auto f = BlockFields(*block);
    if (f.size() <= fields) return false;
    Fields read = record;
    if (!ModelRead(f, kinds, read)) return false;
    record = read;
    return true;
}

inline std::string N(int32_t v) {
    return std::to_string(v);
}

// ---- The lobby tables: fields 2..22 of a row ----

inline const std::vector<Kind>& TableKinds() {
    using K = Kind;
    static const std::vector<Kind> k = {
        K::Text, // field 1, the table's number: not read
        K::Text,   K::Number, K::Text,   K::Number, K::Text, K::Text, K::Number,
        K::Number, K::Number, K::Text,   K::Text,   K::Text, K::Text, K::Text,
        K::Number, K::Number, K::Number, K::Text,   K::Text, K::Text, K::Text,
    };
    return k;
}

inline Fields TableFields(const TQivTable& t) {
    return {"",        t.IP,         N(t.Port),  t.Free,  N(t.R1), t.R2,  t.Nick1, N(t.Score1),
            N(t.Kon1), N(t.Rating1), t.Country1, t.City1, t.Sex1,  t.IP1, t.Nick2, N(t.Score2),
            N(t.Kon2), N(t.Rating2), t.Country2, t.City2, t.Sex2,  t.IP2};
}

// A table that differs from the defaults in every field, so that a field
// the reader should not touch shows when it was touched.
inline TQivTable MarkedTable(int n) {
    TQivTable t;
    const std::string m = "was" + N(n);
    t.IP = m + "ip";
    t.Port = 1000 + n;
    t.Free = m + "free";
    t.R1 = -n;
    t.R2 = m + "r2";
    t.Nick1 = m + "n1";
    t.Score1 = 11 * n;
    t.Kon1 = 12 * n;
    t.Rating1 = 13 * n;
    t.Country1 = m + "c1";
    t.City1 = m + "t1";
    t.Sex1 = "W";
    t.IP1 = m + "i1";
    t.Nick2 = m + "n2";
    t.Score2 = 21 * n;
    t.Kon2 = 22 * n;
    t.Rating2 = 23 * n;
    t.Country2 = m + "c2";
    t.City2 = m + "t2";
    t.Sex2 = "W";
    t.IP2 = m + "i2";
    return t;
}

// How the service writes one table's row.
inline std::string TableRow(int n, const TQivTable& t) {
    const Fields f = TableFields(t);
    std::string row = "$" + N(n);
    for (size_t i = 1; i < f.size(); ++i)
        row += " " + f[i];
    return row + "*";
}

// ---- A seated player: fields 1..8 ----

inline const std::vector<Kind>& ClientKinds() {
    using K = Kind;
    static const std::vector<Kind> k = {K::Text, K::Number, K::Number, K::Number,
                                        K::Text, K::Text,   K::Char,   K::Text};
    return k;
}

inline Fields ClientFields(const TQivClient& c) {
    return {c.Nick, N(c.Score), N(c.Kon), N(c.Rating), c.Country, c.City, std::string(1, c.Sex),
            c.IP};
}

inline std::string ClientBlock(const TQivClient& c) {
    const Fields f = ClientFields(c);
    std::string b = "$" + f[0];
    for (size_t i = 1; i < f.size(); ++i)
        b += " " + f[i];
    return b + "$";
}

// ---- A top-ten row: place, nick, city, country, sex, score ----

inline const std::vector<Kind>& TopKinds() {
    using K = Kind;
    static const std::vector<Kind> k = {K::Number, K::Text, K::Text, K::Text, K::Text, K::Number};
    return k;
}

inline Fields TopFields(const TQivRecord& r) {
    return {N(r.Place), r.Nick, r.City, r.Country, r.R07, N(r.Score)};
}

// The values of a round trip, drawn from the input.
class Draw {
public:
    Draw(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    uint8_t Byte() { return at_ < n_ ? p_[at_++] : 0; }
    int32_t Int() {
        // Small numbers most of the time, the whole range sometimes.
        const uint8_t pick = Byte();
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | Byte();
        return pick % 4 == 0 ? int32_t(v) : int32_t(v % 2001) - 1000;
    }
    // A word without the reply's marks and separator (empty sometimes).
    std::string Word() {
        std::string w;
        const size_t len = Byte() % 9;
        for (size_t i = 0; i < len; ++i) {
            const char c = char(Byte());
            w += (c == ' ' || c == '$' || c == '*') ? 'x' : c;
        }
        return w;
    }
    char Letter() {
        const char c = Word().append("M")[0];
        return c;
    }

private:
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
};

inline TQivTable DrawTable(Draw& d) {
    TQivTable t;
    t.IP = d.Word();
    t.Port = d.Int();
    t.Free = d.Word();
    t.R1 = d.Int();
    t.R2 = d.Word();
    t.Nick1 = d.Word();
    t.Score1 = d.Int();
    t.Kon1 = d.Int();
    t.Rating1 = d.Int();
    t.Country1 = d.Word();
    t.City1 = d.Word();
    t.Sex1 = d.Word();
    t.IP1 = d.Word();
    t.Nick2 = d.Word();
    t.Score2 = d.Int();
    t.Kon2 = d.Int();
    t.Rating2 = d.Int();
    t.Country2 = d.Word();
    t.City2 = d.Word();
    t.Sex2 = d.Word();
    t.IP2 = d.Word();
    return t;
}

// ---- The two ways ----

inline void AsReply(std::string_view reply) {
    // An empty body is a reply that never came: no table reads from it.
    const bool blank = reply.find_first_not_of(" \t\r\n") == std::string_view::npos;
    // The lobby tables: row r fills table 10 - r.
    {
        TQivTables tables, want;
        for (int n = 1; n <= 10; ++n)
            tables[n] = MarkedTable(n);
        std::vector<Fields> model(11);
        for (int n = 1; n <= 10; ++n)
            model[size_t(n)] = TableFields(tables[n]);
        const auto rows = ServiceRows(reply, 10);
        bool modelOk = rows.has_value() && !blank;
        if (rows) FuzzCheck(rows->size() <= 10);
        for (size_t r = 0; rows && r < rows->size() && modelOk; ++r) {
            const auto fields = BlockFields((*rows)[r]);
            // A row short of its fields is refused before it is read.
            modelOk = fields.size() > TableKinds().size();
            if (!modelOk) break;
            // Field 1 of a row (the table's number) is not read.
            Fields& f = model[10 - r];
            const std::string kept = f[0];
            modelOk = ModelRead(fields, TableKinds(), f);
            f[0] = kept;
        }
        const bool ok = ReadTourTablesReply(reply, tables);
        FuzzCheck(ok == modelOk);
        for (int n = 1; n <= 10; ++n)
            FuzzCheck(TableFields(tables[n]) == model[size_t(n)]);
    }

    // Taking a seat.
    {
        bool answered = true;
        const int r = ReadRegisterSeatReply(reply, answered);
        // Only the reply's head books a seat or says it is taken.
        const ReplyMark mark = ReadServiceReply(reply).Mark;
        FuzzCheck(r == (mark == ReplyMark::Is ? 2 : mark == ReplyMark::Ok ? 0 : 1));
        FuzzCheck(answered == (r != 1));
    }

    // A seated player.
    {
        TQivClient c{"wasnick", 7, 8, 9, "wascountry", "wascity", 'W', "wasip"};
        Fields model = ClientFields(c);
        const bool modelOk = ModelRecord(reply, ClientKinds().size(), ClientKinds(), model);
        const bool ok = ReadSeatClientReply(reply, c);
        FuzzCheck(ok == modelOk);
        FuzzCheck(ClientFields(c) == model);
    }

    // The service's state.
    {
        char state = 'X';
        std::string text = "wastext";
        Fields model = {"X", "wastext"};
        const bool modelOk = ModelRecord(reply, 2, {Kind::Char, Kind::Text}, model);
        FuzzCheck(ReadServerInfoReply(reply, state, text) == modelOk);
        FuzzCheck(std::string(1, state) == model[0] && text == model[1]);
    }

    // The player's tournament record.
    {
        int32_t score = -1, games = 5, rating = 6;
        Fields model = {N(score), N(games), N(rating)};
        const bool modelOk =
            ModelRecord(reply, 3, {Kind::Number, Kind::Number, Kind::Number}, model);
        const bool ok = ReadRatingPlaceReply(reply, score, games, rating);
        FuzzCheck(ok == modelOk);
        FuzzCheck((Fields{N(score), N(games), N(rating)}) == model);
    }

    // The top ten: row n fills entry n.
    {
        TQivRecords rows;
        ClearTableRows(rows, 32);
        std::vector<Fields> model(11);
        for (int n = 1; n <= 10; ++n)
            model[size_t(n)] = TopFields(rows[n]);
        // A row that does not read costs that row alone; rows of which not
        // one reads are refused.
        const auto blocks = ServiceRows(reply, size_t(TQivRecords::Count));
        size_t taken = 0;
        for (size_t r = 0; blocks && r < blocks->size(); ++r) {
            const auto fields = BlockFields((*blocks)[r], ' ');
            Fields read = model[taken + 1];
            if (fields.size() > TopKinds().size() && ModelRead(fields, TopKinds(), read))
                model[++taken] = read;
        }
        const bool modelOk = blocks && !blank && (taken > 0 || blocks->empty());
        const TQivRecords before = rows;
        const bool ok = ParseTourTopRows(reply, rows);
        FuzzCheck(ok == modelOk);
        for (int n = 1; n <= 10; ++n) {
            FuzzCheck(TopFields(rows[n]) == model[size_t(n)]);
            // The fields the reply does not carry are never touched.
            FuzzCheck(rows[n].RID == before[n].RID && rows[n].GID == before[n].GID &&
                      rows[n].R08 == before[n].R08 && rows[n].R09 == before[n].R09 &&
                      rows[n].R10 == before[n].R10);
        }
    }
}

inline void AsRecords(Draw& d) {
    // The lobby tables, table 10 first, as many as the input asks.
    {
        const int count = d.Byte() % 11;
        TQivTables sent;
        std::string reply = "ok";
        for (int n = 10; n > 10 - count; --n) {
            sent[n] = DrawTable(d);
            reply += TableRow(n, sent[n]);
        }
        TQivTables read;
        FuzzCheck(ReadTourTablesReply(reply, read));
        FuzzCheck(read == sent);
    }
    // A seated player.
    {
        TQivClient sent{d.Word(), d.Int(),  d.Int(),    d.Int(),
                        d.Word(), d.Word(), d.Letter(), d.Word()};
        TQivClient read;
        FuzzCheck(ReadSeatClientReply(ClientBlock(sent), read));
        FuzzCheck(read == sent);
    }
    // The service's state and the player's record.
    {
        const char state = d.Letter();
        const std::string text = d.Word();
        char readState = 'X';
        std::string readText;
        ReadServerInfoReply(std::string("$") + state + " " + text + "$", readState, readText);
        FuzzCheck(readState == state && readText == text);

        const int32_t score = d.Int(), games = d.Int(), rating = d.Int();
        int32_t s = -1, g = 0, r = 0;
        FuzzCheck(
            ReadRatingPlaceReply("$" + N(score) + " " + N(games) + " " + N(rating) + "$", s, g, r));
        FuzzCheck(s == score && g == games && r == rating);
    }
    // The top ten.
    {
        const int count = d.Byte() % 11;
        TQivRecords sent, read;
        ClearTableRows(sent, 32);
        ClearTableRows(read, 32);
        std::string reply = "ok";
        for (int n = 1; n <= count; ++n) {
            TQivRecord& row = sent[n];
            row.Place = n;
            row.Nick = d.Word();
            row.City = d.Word();
            row.Country = d.Word();
            row.R07 = d.Word();
            row.Score = d.Int();
            reply += "$" + N(n) + " " + row.Nick + " " + row.City + " " + row.Country + " " +
                     row.R07 + " " + N(row.Score) + "*";
        }
        FuzzCheck(ParseTourTopRows(reply, read));
        FuzzCheck(read == sent);
    }
}

} // namespace tourfuzz

inline void TourRepliesFuzzOne(const uint8_t* data, size_t size) {
    if (size == 0) return;
    if (data[0] & 1) {
        tourfuzz::Draw d(data + 1, size - 1);
        tourfuzz::AsRecords(d);
    } else {
        tourfuzz::AsReply(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    }
}
