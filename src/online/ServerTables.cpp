#include "online/ServerTables.h"

#include <optional>

namespace {

// A read of rows: clears them, asks with the read time-out, and fills what
// the reply gives.
void ReadRows(WebClient& client, const std::string& address, WebBody form, const WebFields& fields,
              int32_t identifier, TQivRecords& rows, bool& ok) {
    ClearTableRows(rows, identifier);
    ok = false;
    const WebTimeouts shortWait(client, TableReadTimeoutMs);
    const WebReply reply = client.Post(address, form, fields);
    if (!reply.ok) return;
    ok = ParseTableRows(reply.text, rows);
}

} // namespace

void ClearTableRows(TQivRecords& rows, int32_t identifier) {
    TQivRecord empty;
    empty.GID = identifier;
    rows.Fill(empty);
}

bool ParseTableRows(std::string_view reply, TQivRecords& rows) {
    // A page of someone else's or a reply cut short would show as an empty
    // table, or give the chat a newest number that is none; an empty table
    // is one, and a row without its fields among rows that read costs that
    // row alone.
    const auto blocks = ServiceRows(reply, size_t(TQivRecords::Count));
    if (!blocks) return false;
    TQivRecords read = rows;
    int n = 0;
    for (const std::string& block : *blocks) {
        const std::vector<std::string> f = BlockFields(block, ' ');
        if (f.size() <= 10) continue;
        TQivRecord row = read[n + 1];
        auto number = [&f](size_t k, int32_t& out) { return TakeNumberField(f, k, out); };
        auto text = [&f](size_t k, std::string& out) { TakeTextField(f, k, out); };
        if (!number(1, row.Place) || !number(3, row.Score)) continue;
        text(4, row.Nick);
        text(5, row.Country);
        text(6, row.City);
        text(7, row.R07);
        text(8, row.R08);
        text(9, row.R09);
        text(10, row.R10);
        read[++n] = row;
    }
    // Rows of which not one reads are no table of the service's.
    if (n == 0 && !blocks->empty()) return false;
    rows = read;
    return true;
}

int32_t ReadTableCount(WebClient& client, const std::string& address, int32_t identifier,
                       bool& ok) {
    ok = false;
    const WebReply reply = client.Post(
        address, WebBody::List, {{"rgid", std::to_string(identifier)}}, WebCharset::Declared);
    if (!reply.ok) return 0;
    const std::optional<int32_t> count = ServiceTailNumber(reply.text);
    if (!count) return 0;
    ok = true;
    return *count;
}

void ReadServerTable(WebClient& client, const std::string& address, int32_t identifier,
                     TQivRecords& rows, bool& ok) {
    ReadRows(client, address, WebBody::List, {{"gid", std::to_string(identifier)}}, identifier,
             rows, ok);
}

void ReadServerTableNear(WebClient& client, const std::string& address, const std::string& nick,
                         const std::string& city, int32_t identifier, TQivRecords& rows, bool& ok) {
    ReadRows(client, address, WebBody::Text,
             {{"gid", std::to_string(identifier)}, {"nick", nick}, {"city", city}}, identifier,
             rows, ok);
}

int32_t WriteServerRecord(WebClient& client, const std::string& address, int32_t identifier,
                          const std::string& nick, const std::string& city,
                          const std::string& country, int32_t score, const std::string& R7,
                          const std::string& R9, const std::string& R10, bool& ok) {
    ok = false;
    const WebFields fields = {{"gid", std::to_string(identifier)},
                              {"nick", nick},
                              {"city", city},
                              {"country", country},
                              {"score", std::to_string(score)},
                              {"R7", R7},
                              {"R8", RowVersion},
                              {"R9", R9},
                              {"R10", R10 + "*"}};
    const WebReply reply = client.Post(address, WebBody::Text, fields);
    if (!reply.ok) return -1;
    const std::optional<int32_t> place = ServiceTailNumber(reply.text);
    if (!place) return -1;
    ok = true;
    return *place;
}
