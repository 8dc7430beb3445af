#pragma once
// Renaming a player in the club file: the player's slot line is replaced and
// filed again by its rating in a single rewrite, so the file never holds the
// player twice or not at all.
#include <cstdint>
#include <string>

#include <QString>

struct ClubRefileResult {
    bool Stored = false; // the file was rewritten
    int SlotIndex = 0;   // slot 1-5 that now holds the line
};

// Takes slot `slot` (1-5) out of the club file at `path` (the slots below
// move up) and files `slotLine` (59 characters) as InsertClubResult does
// without a closed cycle: in the first slot whose rating it equals or beats,
// or the first empty one. A file that is missing or has not the club-file
// shape is reported and left alone. Throws std::invalid_argument (writing
// nothing) for a slot number outside 1-5 or a line that is not 59
// characters or whose rating is not a number.
ClubRefileResult RefileClubSlot(const QString& path, uint8_t slot, const std::string& slotLine);
