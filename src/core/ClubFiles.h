#pragma once
// The club files "Zorvak.clb" (games against the computer) and "Zorvak.net"
// (network games): five player slots in falling order of rating and the
// local top ten of closed 25-game cycles, in 17 fixed-width lines of
// Windows-1251 text ending in CR LF, guarded by three byte-sum checksums.
//
// Layout, columns counted from 1:
//   lines 1-5   (59) slot: name 1-20, rating 21-30 ("  0,000000"), games
//               31-37, blank 38, cycle score 39-44, password code 45-59;
//               an empty slot is 37 '#', a blank and 21 '#'
//   lines 6-15  (26) top ten, place 1 first: name 1-20, score 21-26
//   line 16     (28) the game mark: game id + 100, then 25 + 100 ('}')
//   line 17     (28) language flag 1, marker 7-9, checksums A 11-16, B 17-22,
//               C 23-28 over lines 1-16 joined (583 bytes)
//
// Every column read goes through ClubColumns/ClubColumn, which never reach
// past the end of a line, so a damaged file cannot cause an out-of-range
// read. Every rewrite goes through a temporary file renamed into place.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "platform/Array1.h"

class QWidget;

inline constexpr int ClubGameId = 32;      // the game mark of line 16 is this + 100
inline constexpr int ClubCycleLength = 25; // line 16 column 2 is this + 100
inline constexpr int ClubLineCount = 17;
inline constexpr int ClubJoinedLength = 583; // lines 1-16 joined
inline constexpr int ClubSlotCount = 5;
inline constexpr int ClubTopTenCount = 10;
inline constexpr const char* ClubFileLocalName = "Zorvak.clb";
inline constexpr const char* ClubFileNetName = "Zorvak.net";

// The 17 lines of a club file, 1-based, without their line ends.
using ClubText = Array1<std::string, ClubLineCount>;

// The width of line n (1..17): 59, 26 or 28.
int ClubLineWidth(int line);

// Columns first..last (1-based, inclusive) of a line; the part past the end
// of the line is left out (so a short line gives a shorter text).
std::string ClubColumns(std::string_view line, int first, int last);
// Column c of a line, or '\0' when the line is shorter.
char ClubColumn(std::string_view line, int column);

// The filler of an empty slot line (59 characters).
std::string EmptySlotLine();
// The filler of an empty top-ten place: 20 '#' and the score "     0".
std::string EmptyTopTenLine();
// An empty slot has '#' in column 37 (a line too short to have one counts as
// empty, so nothing is read from it).
bool IsEmptySlot(std::string_view slotLine);

// Reads the lines of a club file (CR LF, LF or a lone CR ends a line), at
// most `maxLines` of them. nullopt when the file cannot be opened or read,
// or is far larger than any club file.
std::optional<std::vector<std::string>> ReadClubFileLines(const QString& path,
                                                          int maxLines = ClubLineCount + 1);
// One line (1..17) of a club file; nullopt when the file cannot be read or
// has no such line.
std::optional<std::string> ReadClubLine(const QString& path, int line);
// Exactly 17 lines of the widths above.
bool ClubLinesWellFormed(const std::vector<std::string>& lines);
// The first 17 lines (missing ones empty).
ClubText ToClubText(const std::vector<std::string>& lines);
// The file's bytes: the 17 lines, each followed by CR LF.
std::string ClubFileBytes(const ClubText& lines);

// The line check the intro screen makes on the local club file at start-up
// (it reads no further than one line past the seventeenth). The caller sets
// Club.ClubFileMalformed := Malformed when the file exists, and switches to
// Russian when RussianFlag is set.
struct ClubLineCheck {
    bool Exists = false;
    bool Malformed = false;   // only meaningful when Exists
    bool RussianFlag = false; // well formed and line 17 begins with "1"
};
ClubLineCheck CheckClubFileLines(const QString& path);

// Sums over lines 1-16 joined, at most 583 bytes: A all bytes, B the bytes at
// even positions, C those at positions divisible by 3 (positions from 1).
struct ClubChecksums {
    int32_t A = 0, B = 0, C = 0;
    bool operator==(const ClubChecksums&) const = default;
};
ClubChecksums ClubChecksumsOf(const ClubText& lines);
// Writes the three sums as six digits into columns 11-28 of line 17, keeping
// its columns 1-10 (padded with blanks when line 17 is shorter).
void ComputeClubChecksums(ClubText& lines);

// Slot passwords. The file keeps a one-way keyed code of the password (a
// keyed hash of the password padded with blanks to five bytes, reduced to 15
// decimal digits, key Club.SlotPasswordKey); signing in compares codes.
std::string PadSlotPassword(std::string_view password);
std::string EncodeSlotPassword(std::string_view password);
// Columns 45-59 of slot line `slot` (1-5): the stored code; empty when the
// file or the line cannot be read.
std::string ReadSlotPasswordCode(uint8_t slot, const QString& path);
// The typed password (padded as above) has the stored code.
bool SlotPasswordMatches(std::string_view typedPassword, std::string_view storedCode);

// The start-up verification. A missing file or one that fails its checks
// (17 lines of the right widths, checksums, game mark) shows its message,
// sets Club.ClubFileMissing or Club.ClubFileCorrupt, closes `mainWindow`
// (when given) and returns false. A sound file sets Club.ClubMarker and
// Club.ClubFileBadAttributes (a file we may not write, or a hidden one: with
// a message) and returns true.
bool VerifyClubFile(const QString& path, QWidget* mainWindow);

// Removes slot 1-5 (the slots below move up, line 5 becomes empty) and
// rewrites the file; any other slot number does nothing. Returns true when
// the file was rewritten.
bool DeleteClubSlot(const QString& path, uint8_t slot);

// What InsertClubResult did. With a closed cycle the caller copies Place and
// Score to LastSessionPlace and LastSessionScore.
struct ClubInsertResult {
    bool Stored = false; // the file was rewritten
    uint8_t Place = 0;   // top-ten place 1-10 of the closed cycle, 0 for none
    int32_t Score = 0;   // the closed cycle's score
    int SlotIndex = 0;   // slot 1-5 that took the line, 0 when five were better
};
// Files the player's 59-character slot line after a game: with a closed
// cycle (`cycleComplete`) its score enters the top ten when it reaches a
// place (an equal score is beaten) and the line's cycle score starts again
// at 0; then the line takes the first slot whose rating it equals or beats,
// or the first empty one. Both changes are written in one rewrite. Throws
// std::invalid_argument (writing nothing) for a line that is not 59
// characters or whose rating or cycle score is not a number.
ClubInsertResult InsertClubResult(const std::string& slotLine, const QString& path,
                                  bool cycleComplete);

// Writes the 17 lines (checksums computed first) through a temporary file
// renamed into place. Writes nothing while Club.ClubFileBadAttributes is set.
// A failure shows "Error of disk writing!" once and leaves the old file whole.
bool RewriteClubFile(const QString& path, ClubText& lines);

// The contents of a new club file: five empty slots, an empty top ten, the
// game mark, the flags (the given language flag, the installation marker)
// and sound checksums.
ClubText NewClubText(char languageFlag = '0');
// The installation marker of new club files. Not "kuv", which would keep
// the start-up from counting the installation.
inline constexpr const char* NewClubMarker = "zvk";

// First-start seeding: writes "Zorvak.clb" and "Zorvak.net" into the program
// folder (with trailing '/'). An existing club file is kept as it is.
// Returns true when both files are there afterwards.
bool SeedClubFiles(const QString& programFolder);
