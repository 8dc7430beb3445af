#pragma once
// One seated player of the online tournament as the tournament service
// keeps it. The own seat's record is Game.MyTourClient; the service's
// requests fill it (online/TourServer.h).
#include <cstdint>
#include <string>

struct TQivClient {
    std::string Nick;
    int32_t Score = 0;
    int32_t Kon = 0; // tournament games played
    int32_t Rating = 0;
    std::string Country; // the five-character country code
    std::string City;
    char Sex = 'M'; // 'M' or 'W'
    std::string IP; // the player's public address
    bool operator==(const TQivClient&) const = default;
};
