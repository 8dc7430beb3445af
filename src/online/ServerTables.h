#pragma once
// The shared tables of the World Top Ten service: the score tables and the
// chat board are all tables of rows, one per identifier. Four requests:
// count, read the first ten rows, read ten rows around an own row, write a
// row. Requests never throw and show nothing; they report through their
// result and success flag, and their output rows hold the defaults when
// they fail.
#include <cstdint>
#include <string>
#include <string_view>

#include "online/WebTransport.h"
#include "platform/Array1.h"

// The game identifier sent with every request, and the tables built on it.
inline constexpr int32_t OnlineGameId = 32;
inline constexpr int32_t TableDesktop = OnlineGameId;       // cycle scores sent from here
inline constexpr int32_t TableMobile = OnlineGameId + 100;  // the mobile edition's
inline constexpr int32_t TableAccount = OnlineGameId + 300; // cycle scores of accounts
inline constexpr int32_t TableChat = 100;                   // the chat board
// Table and statistics reads wait no longer than this for each next byte of
// their reply; the requests after them have the client's own time-outs.
inline constexpr long TableReadTimeoutMs = 3000;
// The program version written with every row.
inline constexpr const char* RowVersion = "5.7f";

// One row of a server table; an empty row has Nick "#".
struct TQivRecord {
    int32_t RID = 0; // never read from replies
    int32_t GID = 0;
    int32_t Score = 0;         // chat board: the message number
    std::string Nick = "#";    //
    std::string Country = "#"; // desktop and chat tables: a country code; accounts: a key
    std::string City = "#";
    std::string R07 = "#";  // sex, "M" or "W"
    std::string R08 = "#";  // the writer's version
    std::string R09 = "#";  // chat board: the time stamp
    std::string R10 = "#*"; // chat board: the message text
    int32_t Place = 0;
    bool operator==(const TQivRecord&) const = default;
};

using TQivRecords = Array1<TQivRecord, 10>;

// Every row set to the empty row of table `identifier`.
void ClearTableRows(TQivRecords& rows, int32_t identifier);
// Reads the rows of a table reply into `rows` (which the caller has
// cleared): field 1 the place, 3 the score, 4 to 10 nick, country, city,
// R07 to R10. True for a reply in the table's form (ServiceRows), an empty
// table too; a row short of a field or with no number where one stands is
// passed over, the rows after it move up. False, with `rows` untouched,
// for a reply of another form or one whose rows all fail so.
bool ParseTableRows(std::string_view reply, TQivRecords& rows);

// The number of rows of a table; 0 and failure when the reply carries no
// number.
int32_t ReadTableCount(WebClient& client, const std::string& address, int32_t identifier, bool& ok);
// The first ten rows of a table; only a reply in the table's form counts.
void ReadServerTable(WebClient& client, const std::string& address, int32_t identifier,
                     TQivRecords& rows, bool& ok);
// Up to ten rows around the row of `nick` and `city`, as the service picks
// them.
void ReadServerTableNear(WebClient& client, const std::string& address, const std::string& nick,
                         const std::string& city, int32_t identifier, TQivRecords& rows, bool& ok);
// Writes one row and returns its place; -1 and failure when the reply
// carries no place. R10 goes out with "*" after it.
int32_t WriteServerRecord(WebClient& client, const std::string& address, int32_t identifier,
                          const std::string& nick, const std::string& city,
                          const std::string& country, int32_t score, const std::string& R7,
                          const std::string& R9, const std::string& R10, bool& ok);
