#pragma once
// Program-wide state of the club files: the start-up check results, the
// marker of the file verified last, and the signed-in player's record.
// A test resets it with `Club = ClubState{}`.
#include <array>
#include <string>

#include "platform/Array1.h"

struct ClubState {
    // Columns 7-9 of line 17 of the club file verified last.
    std::string ClubMarker;
    // The local club file exists but has not 17 lines of the right widths.
    bool ClubFileMalformed = false;
    // The club file verified last does not exist.
    bool ClubFileMissing = false;
    // A club file failed its verification.
    bool ClubFileCorrupt = false;
    // The club file verified last is read-only, hidden or system: while set,
    // no club file is rewritten.
    bool ClubFileBadAttributes = false;
    // The current player's club record, 8-bit strings: [0] name padded to 20,
    // [1] password padded to 5 (or the slot's stored code once a club-slot
    // game has started), [2] the 15-digit password code, [3] games played,
    // [4] score of the running 25-game cycle.
    std::array<std::string, 5> CurrentSlot;
    // The slot line read from the club file when the game started.
    std::string ClubLineText;
    // Lines 1-9 of the club file as last read.
    Array1<std::string, 9> ClubLines;
    // Copies of lines 1-9 kept for the slot buttons and the sign-in window.
    Array1<std::string, 9> SlotLines;
    // Key of the slot password code kept in the club files. Changing it makes
    // every stored slot password unusable.
    std::string SlotPasswordKey = "Zorvak club slot password code, key 1";
};

extern ClubState Club;
