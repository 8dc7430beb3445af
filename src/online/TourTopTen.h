#pragma once
// The tournament server's two top-ten requests: the ten best players by a
// kind ("s" score, "r" rating, "k" games) and the place a value of that kind
// would take. Both go through the shared web client, never throw and report
// through their results.
#include <cstdint>
#include <string>
#include <string_view>

#include "online/ServerTables.h"
#include "online/TourServer.h"
#include "online/WebTransport.h"

// The kinds of the tournament's lists, as the server names them.
inline constexpr const char* TourKindScore = "s";
inline constexpr const char* TourKindRating = "r";
inline constexpr const char* TourKindGames = "k";

// The body fields of the two requests (pure, for the tests).
WebFields TourTop10Fields(int32_t gid, std::string_view key);
// Kind "s", "r" or "k"; another kind sends only the first field.
WebFields TourValueFields(int32_t gid, std::string_view kind, int32_t value);
// The "$" rows of a top-ten reply in the service's form into `rows` (which
// the caller has cleared): place, nick, city, country, R07 (the sex) and
// score. A row short of its fields or with a place or score that is no
// number is passed over; false for a reply that is not the service's or
// whose rows all fail so.
bool ParseTourTopRows(std::string_view reply, TQivRecords& rows);

// Ten rows, the empty ones with Nick "#"; ok once a reply has arrived and
// its numbers were all numbers.
void ReadTourTop10(WebClient& client, const std::string& address, int32_t gid, std::string_view key,
                   TQivRecords& rows, bool& ok);
// The place the server gives `value` in the list of `kind`; -1, and ok
// false, when the reply carries no number.
int32_t WriteTourValue(WebClient& client, const std::string& address, int32_t gid,
                       std::string_view kind, int32_t value, bool& ok);
