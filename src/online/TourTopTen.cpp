/*
 * Builds and sends two posts to the tournament service: one fetches a ranked list, the other
 * submits a value and gets back the place it takes. Both request functions set ok to false before
 * posting, so a failed post leaves it false, and the reply text decides the rest.
 */
#include "online/TourTopTen.h"

#include <optional>

#include "core/Scrambler.h"
#include "core/ServerConfig.h"

WebFields TourTop10Fields(int32_t gid, std::string_view key) {
    // The field's name carries the request: key "s" with gid 7 sends a field named "top10s7" whose
    // value is "0".
    return {{"top10" + std::string(key) + std::to_string(gid), "0"}, {"nick", "z"}};
}

WebFields TourValueFields(int32_t gid, std::string_view kind, int32_t value) {
    WebFields f = {{"place" + std::string(kind) + std::to_string(gid), "0"}};
    const std::string v = std::to_string(value);
    if (kind == TourKindScore)
        f.push_back({"score1", v});
    else if (kind == TourKindRating)
        f.push_back({"rating1", v});
    else if (kind == TourKindGames)
        f.push_back({"kon1", v});
    return f;
}

bool ParseTourTopRows(std::string_view reply, TQivRecords& rows) {
    const auto blocks = ServiceRows(reply, size_t(TQivRecords::Count));
    if (!blocks) return false;
    int n = 0;
    // A row without its fields among rows that read costs that row alone.
    for (const std::string& block : *blocks) {
        const std::vector<std::string> f = BlockFields(block, ' ');
        // The row is filled as a copy and stored only when its place and score have read, so a
        // skipped block uses up no slot: if the second of three blocks fails, the first and third
        // land in rows 1 and 2.
        TQivRecord row = rows[n + 1];
        if (f.size() <= 6 || !TakeNumberField(f, 1, row.Place) || !TakeNumberField(f, 6, row.Score))
            continue;
        TakeTextField(f, 2, row.Nick);
        TakeTextField(f, 3, row.City);
        TakeTextField(f, 4, row.Country);
        TakeTextField(f, 5, row.R07);
        rows[++n] = row;
    }
    // Rows of which not one reads are no table of the service's.
    return n > 0 || blocks->empty();
}

void ReadTourTop10(WebClient& client, const std::string& address, int32_t gid, std::string_view key,
                   TQivRecords& rows, bool& ok) {
    // Cleared before the post, so a failed request can't leave an earlier list in the rows.
    ClearTableRows(rows, gid);
    ok = false;
    const WebReply reply = client.Post(address, WebBody::List, TourTop10Fields(gid, key));
    if (!reply.ok) return;
    ok = ParseTourTopRows(reply.text, rows);
}

int32_t WriteTourValue(WebClient& client, const std::string& address, int32_t gid,
                       std::string_view kind, int32_t value, bool& ok) {
    ok = false;
    const WebReply reply = client.Post(address, WebBody::Text, TourValueFields(gid, kind, value));
    if (!reply.ok) return -1;
    const std::optional<int32_t> place = ServiceTailNumber(reply.text);
    if (!place) return -1;
    ok = true;
    return *place;
}
