#pragma once
// The tournament lobby's decisions that need no window: what a table's two
// seat buttons show, the relay port of a table, the same-address refusal,
// the welcome text's font size and the records sent to free a seat.
#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "engine/TourClient.h"

// One seat button: its caption, whether it can be clicked, its lightness.
struct TSeatView {
    QString Caption;
    bool Enabled = false;
    uint8_t Light = 50;
    bool operator==(const TSeatView&) const = default;
};
struct TTableSeatViews {
    TSeatView Seat1, Seat2;
};

// A seat is taken when its nick is not "X"; the player's own seat is the
// one at (lobbyTable, lobbySeat). Seat 2 is offered only once seat 1 is
// taken, and a player who holds a seat can take no other.
TTableSeatViews TableSeatViews(int table, const std::string& nick1, const std::string& nick2,
                               int32_t score1, int32_t score2, int lobbyTable, int lobbySeat);

// Table n's relay port: the base (table 1's port value - 1) + n; 0 when it
// lies outside 1..65535 (no port to connect to).
int RelayPortFor(int64_t basePort, int table);

// An address as the lobby compares and uses it: trimmed of blanks and line
// ends; the service's "no address" ("0.0.0.0") and a failed read both count
// as empty.
std::string LobbyAddress(std::string_view address);

// The refusal of seat 2 when seat 1 sits behind the player's own address:
// unless the relay runs on this machine ("127.0.0.1") or the player is the
// administrator. Two empty addresses count as the same.
bool RefuseSameAddress(std::string_view seat1Ip, std::string_view ownIp,
                       std::string_view relayAddress, const std::string& ownNick,
                       const std::string& adminNick);

// The nominal size of the welcome text: 28, 24 from 40 characters, 20 from 55.
int WelcomeFontSize(int length);

// The record that frees a seat: "X" everywhere, no score, with `sex`.
TQivClient FreeSeatRecord(char sex);

// Tables 1 to 5 play to 5 points: the rules text of a table's balloon and
// hint ("Game to 5 numbers: Yes" or "... No").
QString TableRulesText(int table);
