#pragma once
// The built-in service settings: scrambler keys and the addresses of the
// maker's services in scrambled form. The built-in addresses lie under the
// reserved domain ".invalid", so an installation without a server fails at
// once; tests point them at 127.0.0.1 by assigning to `Servers`.
#include <cstdint>
#include <string>

struct ServerConfig {
    uint16_t ScrambleKeyPages = 0x5A3C;      // configuration page, top ten and statistics
    uint16_t ScrambleKeyNews = 0x7E21;       // advert index, news page, support fields
    uint16_t ScrambleKeyAccounts = 0xC94B;   // account service, photos, stored password
    uint16_t ScrambleKeyTournament = 0x36D7; // tournament service

    std::string ConfigPageScrambled;       // with ScrambleKeyPages
    std::string TopTenServerScrambled;     // with ScrambleKeyPages
    std::string StatServerScrambled;       // with ScrambleKeyPages
    std::string AccountServerScrambled;    // with ScrambleKeyAccounts
    std::string TournamentServerScrambled; // with ScrambleKeyTournament
    // The maker's web site, plain, with trailing '/' ("get_ip.php", downloads).
    std::string SiteAddress = "http://www.zorvak.invalid/";
    ServerConfig();
};

extern ServerConfig Servers;
