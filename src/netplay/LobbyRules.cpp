/*
 * Answers the lobby window's questions from the arguments it is given; the functions keep no
 * state, so they can be called in any order.
 */
#include "netplay/LobbyRules.h"

#include "platform/CodePage.h"
#include "words/Words.generated.h"

TTableSeatViews TableSeatViews(int table, const std::string& nick1, const std::string& nick2,
                               int32_t score1, int32_t score2, int lobbyTable, int lobbySeat) {
    // Table numbers begin at 1, so 0 means that the player holds no seat.
    const bool seated = lobbyTable != 0;
    const TSeatView take{W::MenuTakeThePlace(), !seated, uint8_t(seated ? 50 : 0)};
    auto view = [&](int seat, const std::string& nick, int32_t score, bool offered) {
        if (nick != "X") {
            if (lobbyTable == table && lobbySeat == seat)
                return TSeatView{W::LobbyLogOff(), true, 0};
            return TSeatView{CodePage::ToUnicode(nick) + QStringLiteral(" : ") +
                                 QString::number(score),
                             false, 50};
        }
        // Seat 2 of a table without a first player thus reads as free but cannot be clicked.
        return offered ? take : TSeatView{W::LobbyFree(), false, 50};
    };
    return {view(1, nick1, score1, true), view(2, nick2, score2, nick1 != "X")};
}

int RelayPortFor(int64_t basePort, int table) {
    const int64_t port = basePort + table;
    // Base 65530 serves tables 1 to 5; table 6 would be 65536 and gives 0.
    return port >= 1 && port <= 65535 ? int(port) : 0;
}

std::string LobbyAddress(std::string_view address) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!address.empty() && blank(address.front()))
        address.remove_prefix(1);
    while (!address.empty() && blank(address.back()))
        address.remove_suffix(1);
    // Compared after trimming, so the same text with a line end behind it also counts as empty.
    if (address == "0.0.0.0") return {};
    return std::string(address);
}

bool RefuseSameAddress(std::string_view seat1Ip, std::string_view ownIp,
                       std::string_view relayAddress, const std::string& ownNick,
                       const std::string& adminNick) {
    if (LobbyAddress(seat1Ip) != LobbyAddress(ownIp)) return false;
    if (LobbyAddress(relayAddress) == "127.0.0.1") return false;
    return ownNick != adminNick;
}

int WelcomeFontSize(int length) {
    // The longest limit is tested first: with 40 first, a text of 60 characters would get 24 and
    // not 20.
    if (length >= 55) return 20;
    if (length >= 40) return 24;
    return 28;
}

TQivClient FreeSeatRecord(char sex) {
    TQivClient c;
    c.Nick = 'X';
    c.Country = 'X';
    c.City = 'X';
    c.Sex = sex;
    c.IP = 'X';
    return c;
}

QString TableRulesText(int table) {
    return W::OptGameTo5() + QStringLiteral(": ") + (table <= 5 ? W::LobbyYes() : W::LobbyNo());
}
