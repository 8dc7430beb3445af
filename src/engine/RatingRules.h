#pragma once
// The rules of an account's rating: its game record and the formulas that
// charge a game in advance and settle it afterwards.
#include <cstdint>
#include <string>

// The account's record of this game. Best5..ScoL travel with the record but
// no request sends or reads them.
struct TQivGame {
    int32_t Kon = 0;      // games played in all
    int32_t Score = 0;    // score of the current 25-game session
    int32_t Sessions = 0; // completed sessions
    double Rating = 0.0;
    char PlayNow = 'N';
    int32_t R1 = 0;
    std::string R2 = "#";
    int32_t Place = 0; // from ReadPlaceByRating; never sent
    int32_t Best = 0;  // best session score
    int32_t Best5 = 0, Best6 = 0, Best7 = 0, Best8 = 0;
    int32_t KonL = 0; // games of the current session (0..24)
    char WindA = 0, WindB = 0;
    uint8_t WhoL = 0, SkL = 0;
    int32_t Bank = 0;
    uint8_t DoBank = 0;
    int32_t Win = 0, WinL = 0, Won = 0, WonL = 0, Nih = 0, NihL = 0, Sco = 0, ScoL = 0;
    bool operator==(const TQivGame&) const = default;
};

// ---- Rating formulas (callers pass d = 25) ----

// The rating after n more games worth -p points in all, K games in total,
// from the old rating R. K = 0 returns R.
double RatingAfterDeals(int32_t K, int32_t n, int32_t p, int32_t d, double R);
// The rating after a + b points are added to K games without a new game.
// K = 0 returns R.
double RatingAddPoints(int32_t K, int32_t a, int32_t b, int32_t d, double R);
