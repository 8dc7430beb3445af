/*
 * Reads a game's figures from the statistics service and posts new ones to it. ReadGameStats
 * clears the record and lets ParseGameStats fill it from a complete reply only. The posts share
 * PostStatus, which wants both a delivered reply and a good service status in its text.
 * GameResultValues works out the twelve values that PostGameResults sends after a game.
 */
#include "online/GameStats.h"

#include <optional>

#include "online/ServerTables.h"
#include "words/Words.generated.h"

namespace {

bool PostStatus(WebClient& client, const std::string& address, const WebFields& fields, bool& ok) {
    const WebReply reply = client.Post(address, WebBody::Text, fields);
    ok = reply.ok && ServiceStatusOk(reply.text);
    return ok;
}

} // namespace

bool ParseGameStats(std::string_view reply, TQivStat& stat) {
    // Only the whole block of figures counts: a page of someone else's or a
    // reply cut short would show as the game's statistics.
    const std::optional<std::string> block = ServiceBlock(reply, '*');
    if (!block) return false;
    const std::vector<std::string> f = BlockFields(*block, ' ');
    // Fields 1 to 18 are read, so at least 19 entries must be there; entry 0 is not used.
    if (f.size() <= 18) return false;
    // Works on a copy: a bad number in field 9, say, returns false with the caller's record
    // unchanged.
    TQivStat read = stat;
    auto number = [&f](size_t k, int32_t& out) { return TakeNumberField(f, k, out); };
    auto text = [&f](size_t k, std::string& out) { TakeTextField(f, k, out); };
    if (!number(1, read.Stat1) || !number(2, read.Stat2) || !number(3, read.Stat3)) return false;
    text(4, read.Stat4);
    for (int k = 1; k <= 12; ++k)
        if (!number(size_t(4 + k), read.StatX[k])) return false;
    if (!number(17, read.StatY)) return false;
    text(18, read.StatZ);
    stat = read;
    return true;
}

void ReadGameStats(WebClient& client, const std::string& address, int32_t gid, TQivStat& stat,
                   bool& ok) {
    stat = TQivStat{};
    stat.GID = gid;
    ok = false;
    // A named object, so that it lives until the function returns and the post runs within its
    // lifetime.
    const WebTimeouts shortWait(client, TableReadTimeoutMs);
    const WebReply reply = client.Post(address, WebBody::List, {{"gid", std::to_string(gid)}});
    if (!reply.ok) return;
    // A reply that does not parse leaves ok false and the cleared record with its GID.
    ok = ParseGameStats(reply.text, stat);
}

bool PostGameStat12(WebClient& client, const std::string& address, int32_t gid, int32_t stat1,
                    int32_t stat2, bool& ok) {
    return PostStatus(client, address,
                      {{"gid", std::to_string(gid)},
                       {"stat1", std::to_string(stat1)},
                       {"stat2", std::to_string(stat2)}},
                      ok);
}

bool PostGameStat34(WebClient& client, const std::string& address, int32_t gid, int32_t stat3,
                    const std::string& stat4, bool& ok) {
    return PostStatus(
        client, address,
        {{"gid", std::to_string(gid)}, {"stat3", std::to_string(stat3)}, {"stat4", stat4}}, ok);
}

bool PostGameResults(WebClient& client, const std::string& address, int32_t gid,
                     const TGameResultValues& values, bool& ok) {
    WebFields fields = {{"gid", std::to_string(gid)}};
    // All twelve values are sent, zeros included, under the names R1 to R12.
    for (int k = 1; k <= 12; ++k)
        fields.emplace_back('R' + std::to_string(k), std::to_string(values[k]));
    return PostStatus(client, address, fields, ok);
}

TGameResultValues GameResultValues(bool networkGame, bool tournamentGame, bool lanHost,
                                   bool tournamentSeat1, int32_t gameNumber, int32_t score) {
    TGameResultValues r;
    // A lost game number 50 with score -30 sets r[1] = 1, r[2] = 1 and r[4] = 30; a score of 0
    // sets neither r[3] nor r[4].
    if (!networkGame && !tournamentGame) {
        r[1] = 1;
        if (gameNumber % 25 == 0) r[2] = 1;
        if (score > 0) r[3] = score;
        // A score of INT32_MIN cannot be negated; no game scores near it.
        if (score < 0 && score != INT32_MIN) r[4] = -score;
    }
    if (networkGame && !tournamentGame && lanHost) r[5] = 1;
    if (tournamentGame && tournamentSeat1) r[6] = 1;
    return r;
}

// The figure StatX[k] has its caption in row k + 3, for k from 1 to 6; a row outside 0..9 gets an
// empty text.
QString StatCaption(int row) {
    switch (row) {
    case 0:
        return W::StatStarts();
    case 1:
        return W::StatUniqueStarts();
    case 2:
        return W::StatLikes();
    case 3:
        return W::StatLastLike();
    case 4:
        return W::StatGamesWithPc();
    case 5:
        return W::StatCyclesWithPc();
    case 6:
        return W::StatPeopleWon();
    case 7:
        return W::StatPeopleLost();
    case 8:
        return W::StatGamesNet();
    case 9:
        return W::StatGamesOnline();
    default:
        return QString();
    }
}
