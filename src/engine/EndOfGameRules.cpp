/*
 * Turns the state of a finished game into texts and decisions, without showing or writing anything
 * itself. The plan and the history entry share one test for a LAN game, so both class a game
 * alike, and the series decision reads its flags from a finished plan.
 */
#include "engine/EndOfGameRules.h"

#include "core/ClubState.h"
#include "core/Numbers.h"
#include "engine/GameState.h"
#include "engine/HistoryFiles.h"

namespace {

constexpr int32_t CycleLength = 25;

// The two names of a network or tournament game, the own one first.
std::string BothNames() {
    return TrimRight(Game.PlayerNames[2]) + "/" + TrimRight(Game.PlayerNames[1]);
}

} // namespace

bool IsLanGameOnTable() {
    return (Game.NetRole == NetRoles::Host || Game.NetRole == NetRoles::Client) &&
           !Game.TournamentGame;
}

std::string BuildClubSlotLine(const std::string& name20, double ratingAfter, int32_t gameNumber,
                              int32_t scoreAfter, const std::string& passwordCode) {
    // Name 20, game number 7, blank 1, score 6 and code 15 make 49 columns, which leaves 10 of the
    // 59 for the rating.
    std::string line = PadRight(name20.substr(0, 20), 20);
    line += FormatMillionths(ratingAfter);
    line += PadLeft(gameNumber, 7, ' ');
    line += ' ';
    line += PadLeft(scoreAfter, 6, ' ');
    line += PadRight(passwordCode.substr(0, 15), 15);
    return line;
}

HisStr BuildHistoryEntry(int32_t gameResult, double ratingAfter, uint8_t userState) {
    HisStr h;
    const bool lan = IsLanGameOnTable();
    h.HName = lan ? BothNames() : Club.CurrentSlot[0];
    h.HKon = Game.DealsPerGame;
    h.HRes = gameResult;
    h.HRei = ratingAfter;
    // Ac picks the kind letter in BuildHistoryLine: 0 "L", 1 "A", 2 "T", 3 "N".
    if (Game.TournamentGame)
        h.Ac = 2;
    else if (lan)
        h.Ac = 3;
    else
        h.Ac = userState == UserStates::RatingGame ? 1 : 0;
    return h;
}

TEndOfGamePlan PlanEndOfGame(uint8_t userState) {
    TEndOfGamePlan p;
    p.Tournament = Game.TournamentGame;
    p.Lan = IsLanGameOnTable();
    p.CycleEnd = Game.GameNumber % CycleLength == 0;
    p.LocalPlayer = userState <= UserStates::SignedIn && !p.Tournament;
    // A LAN game can show the cycle windows too; only the sending step below excludes it.
    p.ShowCycleWindows = p.CycleEnd && p.LocalPlayer;
    p.SendCycleToTopTen = p.ShowCycleWindows && !p.Lan;
    p.CloseConnection = Game.NetRole >= NetRoles::Host;
    return p;
}

bool WritesAccountSeries(const TEndOfGamePlan& plan, uint8_t userState, bool seriesClosed) {
    return userState == UserStates::RatingGame && seriesClosed && !plan.Lan && !plan.Tournament;
}
