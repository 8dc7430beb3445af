#pragma once
// The end of a summed-up game: the account's rating game is settled, the
// game is filed in the history, the statistics post goes out, the club
// file's slot and local top ten take the result, the 25-game cycle windows
// show, an account's closed series is written to the world table, and the
// window goes back to the menu.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/EndOfGameRules.h"

class TForm1;

// Steps that belong to windows and services of other parts of the program.
// A step left empty is skipped with a log line.
struct TEndOfGameSteps {
    std::function<void()> RefreshSidePanels; // the menu's side panels
    std::function<void(int on)> DrawWaitBar; // 1 shown, 0 hidden
    // The World Top Ten send window (reads Game.CycleScore, writes
    // Game.TopTenPlace).
    std::function<void()> ShowServerWriteWindow;
    // The tournament's new score of the own seat (-1 and ok false when
    // nothing was read), with its games and rating.
    std::function<int32_t(bool& ok, int32_t& games, int32_t& rating)> ReadRatingPlace;
    // The end-of-cycle window; the lead's default opens TFormEndGame.
    std::function<void()> ShowEndCycleWindow;
    // Closes the LAN connection of the given role (1 host, 2 client); empty:
    // the program's LAN sockets.
    std::function<void(uint8_t netRole)> CloseLanSocket;
};
extern TEndOfGameSteps EndOfGameSteps;

// Files the game and returns to the menu screen (see the top of the file).
void FinishGame(TForm1& form, int32_t gameResult, int deals);
