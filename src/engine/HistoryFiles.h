#pragma once
// The history files: every finished game leaves one fixed-column line in
// "History/Zorvak_I<nnnn>.hst" below the program folder. A file holds up to
// 840 game lines, each with its own byte-sum checksums, closed by a summary
// line and a totals line; a file that fails its check is begun afresh by the
// next game. Windows-1251 text, lines ending in CR LF.
//
// Game line, columns from 1 (114 bytes):
//   1-5 time "hh:nn", 6-15 date (right-aligned), 16-66 name, 67-69 games,
//   70-79 result, 80-89 rating (two decimals, decimal comma), 90-99 kind
//   ("L", "A", "T" or "N" and nine '#'), 100-114 the line's checksums.
// Summary line: "$", the game mark (byte 0x84), "}", '#' up to column 99,
// its checksums. Totals line: three ten-digit sums of the checksums of every
// line above it.
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One finished game for the history.
struct HisStr {
    std::string HName; // the player, or "own/opponent" in a network game
    int32_t HKon = 1;  // games in the entry
    int32_t HRes = 0;  // the game's result
    double HRei = 0;   // the player's rating after the game
    uint8_t Ac = 0;    // 0 local, 1 account, 2 tournament, 3 network
};

// Program-wide state of the history. A test resets it with
// `History = HistoryState{}`.
struct HistoryState {
    // Program folder + "History/" + the local club file's base name + "_I".
    QString HistoryFilePrefix;
    // Program folder + "History".
    QString HistoryFolder;
    // The file the window shows: 0 none chosen yet in this run, -1 no valid
    // file.
    int32_t HistorySelectedFile = 0;
    // The grid row shown last (1 is the first game row).
    int32_t HistoryGridRow = 1;
    // Set by the history button before the window opens.
    bool HistoryFirstShow = false;
    // Date pattern of the history (Qt date format); empty is the system
    // locale's short date. Day, month and year numbers are always written
    // with their full width so every line has the same layout.
    QString ShortDateFormat;
    // The highest file number.
    int32_t MaxFileNumber = 9999;
};

extern HistoryState History;

inline constexpr int HistoryLineWidth = 114;
inline constexpr int HistoryTotalsWidth = 30;
inline constexpr int HistoryMaxGameLines = 840;
// A full file is a little under 98 000 bytes; anything much larger is no
// history file and is never read whole.
inline constexpr int64_t HistoryMaxFileBytes = 200 * 1024;
// The summary line's game mark: the game id (32) + 100.
inline constexpr char HistoryGameMark = char(0x84);

// Sets HistoryFilePrefix and HistoryFolder from the program folder and the
// local club file's name.
void SetHistoryPaths();
// The path of file k (1..9999) under HistoryFilePrefix.
QString HistoryFilePath(int fileNumber);

// The three sums of the first 99 bytes of a line: all bytes, those at even
// columns, those at columns divisible by 3 (columns from 1).
struct HistorySums {
    int64_t A = 0, B = 0, C = 0;
};
HistorySums HistoryLineSums(std::string_view line);
// The 15-character checksum text of a line: the three sums, five digits each.
std::string HistoryLineChecksum(std::string_view line);

// The Qt date pattern the history writes: the short date pattern with its
// day, month and year numbers at full width ("d/M/yy" becomes "dd/MM/yy").
QString HistoryDatePattern();
// A date in that pattern, as 8-bit text.
std::string HistoryDateText(const QDate& date);

// The game line of one entry. `time` and `date` are fitted to their columns
// (blanks on the left, a longer date cut to its first ten characters); every
// byte below 32 in the name becomes a blank.
std::string BuildHistoryLine(const HisStr& entry, std::string_view time, std::string_view date);
// The summary line with its checksums.
std::string HistorySummaryLine();
// The totals line over `lines` (game lines and the summary line), from each
// line's sums of columns 1-99.
std::string HistoryTotalsLine(const std::vector<std::string>& lines);

// What the check of one file found.
struct HistoryFileCheck {
    bool Valid = false;
    int GameLines = 0;
    QString Date; // the file's modification date in the history's pattern
};
// Checks file k: every line up to the summary line at least 114 bytes, and
// the totals line equal to the sums recomputed from columns 1-99 of those
// lines. A missing, unreadable or oversized file is not valid.
// Renames a damaged file to "<path>.bad" (or ".bad2", ...) so that a new one
// can take its place; false when it cannot be moved.
bool SetDamagedFileAside(const QString& path);
HistoryFileCheck CheckHistoryFile(int fileNumber);

// The lines of a history file (CR LF, LF or a lone CR ends a line); nullopt
// when it cannot be read or is larger than any history file.
std::optional<std::vector<std::string>> ReadHistoryFileLines(const QString& path);

// Appends the entries as game lines to the current history file and saves
// it; false (after "Cann`t save history!") when it could not be saved.
bool AppendHistory(const std::vector<HisStr>& entries);
