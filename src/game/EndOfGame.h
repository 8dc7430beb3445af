#pragma once
// The end of a summed-up game: the account's rating game is settled, the
// game is filed in the history, the statistics post goes out, the club
// file's slot and local top ten take the result, the 25-game cycle windows
// show, an account's closed series is written to the world table, and the
// window goes back to the menu.
#include <cstdint>
#include <string>

#include "engine/EndOfGameRules.h"
#include "platform/Ports.h"

class TForm1;

// What the end of a game takes from windows and services of other parts of
// the program; the main window implements it (see platform/Ports.h).
// Without one the windows are skipped with a log line and the LAN
// connection is closed on the program's LAN sockets.
class TEndOfGamePort {
public:
    virtual ~TEndOfGamePort() = default;
    virtual void RefreshSidePanels() = 0; // the menu's side panels
    virtual void DrawWaitBar(bool shown) = 0;
    // The World Top Ten send window (reads Game.CycleScore, writes
    // Game.TopTenPlace).
    virtual void ShowServerWriteWindow() = 0;
    // The tournament's new score of the own seat (-1 and ok false when
    // nothing was read), with its games and rating.
    virtual int32_t ReadRatingPlace(bool& ok, int32_t& games, int32_t& rating) = 0;
    // The end-of-cycle window (TFormEndGame).
    virtual void ShowEndCycleWindow() = 0;
    // Closes the LAN connection of the given role (1 host, 2 client).
    virtual void CloseLanSocket(uint8_t netRole) = 0;
};

// Files the game and returns to the menu screen (see the top of the file).
void FinishGame(TForm1& form, int32_t gameResult, int deals);
