#pragma once
// The rating game of a signed-in account. Before it starts the account's
// game record is charged as if the game had been lost by
// Game.RatingAdvanceCharge points, so a game abandoned half-way still counts;
// after it ends the charge is refunded with the real result and the
// account's 25-game session moves on.
#include <cstdint>
#include <string>

#include "platform/Ports.h"

// What the rating game needs of windows and of time; the main window
// implements it (see platform/Ports.h). Without one the check starts
// nothing.
class TRatingGamePort {
public:
    virtual ~TRatingGamePort() = default;
    // The account window, shown modally with Online.RatingCheckEnabled set.
    virtual void ShowAccountWindow() = 0;
    // Redraws the menu's account picture and the menu after a change of
    // account.
    virtual void AccountChanged(uint8_t userState) = 0;
};

// True when the rating game may start: the account window left the player
// signed in for the world rating and the record was charged (a charge whose
// reply was lost counts when the record read after it shows it; one that
// cannot be told is put back now or at the next chance). Sets
// Game.PlayerSlot 7 and Game.TableActive then.
bool CheckRatingGame();

// After every finished game. Without a rating game it only clears
// Online.RatingGameOn. After one it reads the record, refunds the charge with
// `gameResult`, moves the session on (closing it at 25 games, with
// `sessionScore` as its final score) and saves it, asking "Repeat?" while the
// save fails; a repeat first reads the record and sends the record worked
// out the first time only when the service does not hold it yet. A save
// still untold after No is kept and finished at the next chance.
// Returns true only when a save went through that closed the session.
// A closed session's result hands over to its series' entry in the journal
// of pending writes.
bool UpdateRatingGameRecord(int32_t gameResult, int32_t sessionScore);
// The Id of that series entry, after UpdateRatingGameRecord returned true.
std::string ClosedSeriesEntry();
