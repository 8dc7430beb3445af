#pragma once
// The world statistics of the game on the statistics service: the read of
// the figures, the start-up post, the post after every game and the
// "I like this game!" vote. Requests never throw and show nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "online/WebTransport.h"
#include "platform/Array1.h"

struct TQivStat {
    int32_t GID = 0;
    int32_t Stat1 = 0;         // starts
    int32_t Stat2 = 0;         // installations
    int32_t Stat3 = 0;         // likes
    std::string Stat4;         // nick of the last like
    Array1<int32_t, 12> StatX; // per-game sums; 1 to 6 are shown
    int32_t StatY = 0;
    std::string StatZ;
    bool operator==(const TQivStat&) const = default;
};

using TGameResultValues = Array1<int32_t, 12>;

// Fills `stat` from a statistics reply in the service's form: the first
// block, closed by "*", blank-separated: 1 Stat1, 2 Stat2, 3 Stat3, 4 Stat4,
// 5 to 16 StatX, 17 StatY, 18 StatZ. False, with `stat` untouched, for a
// reply without a whole block of eighteen or with a number that is none.
bool ParseGameStats(std::string_view reply, TQivStat& stat);

// Reads the statistics of game `gid`; `stat` starts with GID = gid and
// everything else cleared, and is given also on failure. Any reply that
// arrives counts as success.
void ReadGameStats(WebClient& client, const std::string& address, int32_t gid, TQivStat& stat,
                   bool& ok);
// The start-up post: stat1 = 1, stat2 = 1 until the installation was once
// counted.
bool PostGameStat12(WebClient& client, const std::string& address, int32_t gid, int32_t stat1,
                    int32_t stat2, bool& ok);
// The vote: stat3 = 1, stat4 = the voter's nick.
bool PostGameStat34(WebClient& client, const std::string& address, int32_t gid, int32_t stat3,
                    const std::string& stat4, bool& ok);
// The post after every game, R1 to R12.
bool PostGameResults(WebClient& client, const std::string& address, int32_t gid,
                     const TGameResultValues& values, bool& ok);

// What a finished game posts: R1 = 1 for a game against the computer, R2 = 1
// when such a game closed a 25-game cycle, R3 its score when won, R4 minus
// its score when lost, R5 = 1 for a network game on the host, R6 = 1 for a
// tournament game on seat 1; all else 0.
TGameResultValues GameResultValues(bool networkGame, bool tournamentGame, bool lanHost,
                                   bool tournamentSeat1, int32_t gameNumber, int32_t score);

// The captions of the ten figures shown (Stat1, Stat2, Stat3, Stat4, StatX[1]
// to StatX[6]) in the interface language, without the ":".
QString StatCaption(int row);
