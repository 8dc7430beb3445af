#pragma once
// What the end of a summed-up game decides before anything is shown or
// filed: the club slot line, the history entry and which of the steps run.
// The main window carries the plan out (see game/EndOfGame.h).
#include <cstdint>
#include <string>

struct HisStr;

// A LAN game: this program is the host or the client of a network game that
// is not a tournament game.
bool IsLanGameOnTable();

// The player's 59-character club slot line after the game.
std::string BuildClubSlotLine(const std::string& name20, double ratingAfter, int32_t gameNumber,
                              int32_t scoreAfter, const std::string& passwordCode);

// The history entry of the game before a tournament's score is read;
// `userState` 3 marks an account's game.
HisStr BuildHistoryEntry(int32_t gameResult, double ratingAfter, uint8_t userState);

// Which steps of the end of the game run, from the game state and the
// account's state.
struct TEndOfGamePlan {
    bool Tournament = false;
    bool Lan = false;
    // The game closes a 25-game cycle.
    bool CycleEnd = false;
    // The club file takes the result (no account game, no tournament).
    bool LocalPlayer = false;
    // The cycle windows show, and for a game against the computer the
    // World Top Ten send window after them.
    bool ShowCycleWindows = false;
    bool SendCycleToTopTen = false;
    // The LAN or tournament connection ends with the game.
    bool CloseConnection = false;
};
TEndOfGamePlan PlanEndOfGame(uint8_t userState);

// A closed account series goes to the world table: an account game against
// the computer whose save closed the series.
bool WritesAccountSeries(const TEndOfGamePlan& plan, uint8_t userState, bool seriesClosed);
