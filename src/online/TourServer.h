#pragma once
// The tournament service's requests: the ten lobby tables, taking and
// leaving a seat, a seated player's record, the service's state and the
// player's new tournament record, and the opponents' photos at each round.
// Requests never throw and show nothing: they report through their result
// and success flag; the records hold their defaults (or what was read
// before a bad field) when they fail.
#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "engine/TourClient.h"
#include "online/WebTransport.h"
#include "platform/Array1.h"

// One lobby table with its two seats. A seat whose text fields hold "X" is free.
struct TQivTable {
    std::string IP = "0.0.0.0"; // the table's relay address
    int32_t Port = 0;
    std::string Free = "X";
    int32_t R1 = 0;
    std::string R2 = "X";
    std::string Nick1 = "X";
    int32_t Score1 = 0, Kon1 = 0, Rating1 = 0;
    std::string Country1 = "X", City1 = "X", Sex1 = "M", IP1 = "X";
    std::string Nick2 = "X";
    int32_t Score2 = 0, Kon2 = 0, Rating2 = 0;
    std::string Country2 = "X", City2 = "X", Sex2 = "M", IP2 = "X";
    bool operator==(const TQivTable&) const = default;
};
using TQivTables = Array1<TQivTable, 10>;

// The tournament's tables and seats as this program holds them. A test
// resets it with `Tour = TourServerState{}`.
struct TourServerState {
    // The table 1..10 of the tournament game (tables 1-5 play to 5 points).
    uint8_t TourTable = 0;
    // The seat held in the lobby, 0 none; a deal clears both.
    uint8_t LobbyTable = 0;
    uint8_t LobbySeat = 0;
    // Entry 1 the opponent, 2 the local player of the current table.
    Array1<TQivClient, 4> SeatClients;
};
extern TourServerState Tour;

// The tournament service's request address: the setting, unscrambled.
std::string TourServerAddress();
// The ten-table read waits no longer than this for each next byte.
inline constexpr long TourTablesReadTimeoutMs = 3000;
// Actions of RegisterSeat.
enum : int { SeatFree = 0, SeatTake = 1, SeatLeave = 2 };

// ---- Bodies (the fields in the order they are sent) ----

WebFields TourTablesFields(int32_t gid);
WebFields RegisterSeatFields(int32_t gid, int seat, int table, int action,
                             const TQivClient& player);
WebFields SeatClientFields(int32_t gid, int seat, int table);
WebFields ServerInfoFields(int32_t gid);
WebFields RatingPlaceFields(int32_t gid, const std::string& nick);

// A public address as a service page gives it, without its line end and
// surrounding blanks.
std::string TrimPublicAddress(std::string_view address);

// ---- Replies (pure), each in the service's own form: a page that holds
// the marks or the look of a block somewhere is no reply ----

// Fills table 10 from the first row, 9 from the second and so on; fields
// 2..22 of a row in the table's field order. False for a reply that is not
// the service's, and at the first row short of a field or number that is no
// number; what was read before stays.
bool ReadTourTablesReply(std::string_view reply, TQivTables& tables);
// 0 registered ("ok"), 2 taken ("is"): the reply's head is that mark; 1 for
// anything else. `answered` is set for "ok" and "is".
int ReadRegisterSeatReply(std::string_view reply, bool& answered);
// The first block's eight fields over the record; true, with the record as
// it was, for the service's reply without a block. False for a reply that
// is not the service's, a block short of a field or a bad number; the
// record is then as it was.
bool ReadSeatClientReply(std::string_view reply, TQivClient& client);
// The state character and the welcome text of the first block, as above.
bool ReadServerInfoReply(std::string_view reply, char& state, std::string& text);
// Score, games and rating of the first block, as above; the score stays -1
// when the service's reply holds none.
bool ReadRatingPlaceReply(std::string_view reply, int32_t& score, int32_t& games, int32_t& rating);

// ---- Requests: client, tournament address, game identifier, then their own values ----

void ReadTourTables(WebClient& http, const std::string& url, int32_t gid, TQivTables& tables,
                    bool& ok);
// The player's IP goes out trimmed of its line end.
int RegisterSeat(WebClient& http, const std::string& url, int32_t gid, int seat, int table,
                 int action, const TQivClient& player, bool& answered);
void ReadSeatClient(WebClient& http, const std::string& url, int32_t gid, int seat, int table,
                    TQivClient& client, bool& ok);
// The state character ('X' when unread); the text empty when unread.
char ReadServerInfo(WebClient& http, const std::string& url, int32_t gid, std::string& text,
                    bool& ok);
// The score (-1 when none); games and rating keep the caller's values
// unless the reply gives them.
int32_t ReadRatingPlace(WebClient& http, const std::string& url, int32_t gid,
                        const std::string& nick, int32_t& games, int32_t& rating, bool& ok);

// ---- The opponents' photos ----

// True when a nick may name a file: not empty and made only of the
// characters a passport text allows (no path separator, no drive colon).
bool IsHistoryPhotoNick(const std::string& nick);
// "History/" + nick + ".bmp" in the program folder.
QString HistoryPhotoPath(const std::string& nick);
// At each round of a tournament game: reads both seats of Tour.TourTable
// into Tour.SeatClients (1 the opponent, 2 the local player, by
// Game.MySeat), sets the player names, and saves each player's photo (or
// the no-photo picture of the player's sex) as History/<nick>.bmp.
void LoadTournamentOpponents(int count);
