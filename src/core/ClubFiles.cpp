/*
 * Reads, checks, edits and rewrites a fixed-width text file of seventeen lines: five slots, ten
 * top-ten places, a line of identity bytes and a line that ends in three checksums. Lines and
 * columns count from 1, and ClubColumns and ClubColumn do that counting for the other functions.
 * An edit goes through ReadForRewrite, a change to the ClubText in memory, then RewriteClubFile,
 * which renews the checksums and writes the file whole. VerifyClubFile accepts a file only when
 * shape, checksums and identity bytes agree, and leaves a flag in Club that later stops
 * RewriteClubFile from writing.
 */
#include "core/ClubFiles.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QSaveFile>
#include <QWidget>

#include "core/ClubState.h"
#include "core/Numbers.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "words/Words.generated.h"

namespace {

// A club file is about 650 bytes; anything much larger is not one, and is
// not read whole into memory.
constexpr qint64 MaxClubFileSize = 64 * 1024;

// Widths without the line end. A slot has its rating in columns 21-30, its cycle score in 39-44
// and its password code in 45-59. A top-ten line is a slot's columns 1-20 plus a six-column score,
// 20 + 6 = 26.
constexpr int SlotWidth = 59;
constexpr int TopTenWidth = 26;
constexpr int TailWidth = 28;

// "text" with the path in double quotes and "!".
QString WithQuotedPath(const QString& text, const QString& path) {
    return text + QStringLiteral(" \"") + path + QStringLiteral("\"!");
}

// An integer written right-aligned with blanks (leading blanks and a sign
// allowed, nothing after the digits).
std::optional<int64_t> ParseClubInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    text.remove_prefix(i);
    // std::from_chars accepts a minus sign but no plus, so the plus is taken off by hand. A field
    // of nothing but blanks gives nullopt, not 0.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Anything left after the digits, as in "12#", fails, and so does a number too large for 64
    // bits.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string SixDigits(int32_t value) {
    return PadLeft(value, 6, '0');
}

// Reads the file for a rewrite; reports a file that has vanished or no
// longer has the club-file shape instead of writing over it.
std::optional<ClubText> ReadForRewrite(const QString& path) {
    if (!QFileInfo::exists(path)) {
        Dialogs::ErrorBox(WithQuotedPath(W::CantFindFile(), path));
        return std::nullopt;
    }
    auto lines = ReadClubFileLines(path);
    if (!lines || !ClubLinesWellFormed(*lines)) {
        Dialogs::ErrorBox(WithQuotedPath(W::IncorrectFile(), path));
        return std::nullopt;
    }
    return ToClubText(*lines);
}

// A rating for filing: an empty slot or one that does not read has none.
std::optional<double> SlotRating(std::string_view line) {
    if (ClubColumn(line, 21) == '#' || ClubColumn(line, 21) == '\0') return std::nullopt;
    try {
        return ParseDecimal(ClubColumns(line, 21, 30), 0);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// QSaveFile collects the bytes in a temporary file, so a return before the commit leaves the old
// club file as it was.
bool WriteWhole(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return Folders::CommitSave(file);
}

} // namespace

int ClubLineWidth(int line) {
    if (line >= 1 && line <= 5) return SlotWidth;
    if (line >= 6 && line <= 15) return TopTenWidth;
    if (line == 16 || line == 17) return TailWidth;
    return 0;
}

// Both ends are inclusive and clipped to the line: columns 21-30 of a 26-character line give its
// last six characters. A range wholly outside the line gives an empty string.
std::string ClubColumns(std::string_view line, int first, int last) {
    if (first < 1) first = 1;
    if (last < first || size_t(first) > line.size()) return {};
    size_t count = std::min(size_t(last - first + 1), line.size() - size_t(first - 1));
    return std::string(line.substr(size_t(first - 1), count));
}

// '\0' stands for a column the line does not have, so callers can test short lines without a
// length check.
char ClubColumn(std::string_view line, int column) {
    if (column < 1 || size_t(column) > line.size()) return '\0';
    return line[size_t(column - 1)];
}

// 37 + 1 + 21 makes the 59 characters of a slot. The '#' in column 37 is what IsEmptySlot looks
// for, the one in column 21 what SlotRating does.
std::string EmptySlotLine() {
    return std::string(37, '#') + ' ' + std::string(21, '#');
}

// The score is a readable 0, so a finished cycle of 0 or more takes an empty place while a
// negative one does not.
std::string EmptyTopTenLine() {
    return std::string(20, '#') + "     0";
}

bool IsEmptySlot(std::string_view slotLine) {
    char c = ClubColumn(slotLine, 37);
    return c == '#' || c == '\0';
}

std::optional<std::vector<std::string>> ReadClubFileLines(const QString& path, int maxLines) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Only a regular file of a plausible size is read (never a device or a
    // pipe, which could block or never end).
    if (file.isSequential() || file.size() > MaxClubFileSize) return std::nullopt;
    QByteArray bytes = file.read(file.size());
    // A short read, or a size that changed meanwhile, counts as unreadable, so no partial file is
    // passed on.
    if (file.error() != QFileDevice::NoError || bytes.size() != file.size()) return std::nullopt;
    std::vector<std::string> lines;
    qsizetype i = 0, n = bytes.size();
    // Empty lines are kept, but a line end at the very end of the file adds none: "a", CRLF, CRLF,
    // "b", CRLF gives "a", "" and "b".
    while (i < n && int(lines.size()) < maxLines) {
        qsizetype start = i;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        lines.emplace_back(bytes.constData() + start, size_t(i - start));
        if (i < n && bytes[i] == '\r') {
            ++i;
            if (i < n && bytes[i] == '\n') ++i;
        } else if (i < n) {
            ++i; // a bare LF
        }
    }
    return lines;
}

// Splitting stops at the wanted line and the file's shape is not checked; nullopt also covers a
// file with too few lines.
std::optional<std::string> ReadClubLine(const QString& path, int line) {
    if (line < 1 || line > ClubLineCount) return std::nullopt;
    auto lines = ReadClubFileLines(path, line);
    if (!lines || int(lines->size()) < line) return std::nullopt;
    return (*lines)[size_t(line - 1)];
}

bool ClubLinesWellFormed(const std::vector<std::string>& lines) {
    if (lines.size() != size_t(ClubLineCount)) return false;
    for (int n = 1; n <= ClubLineCount; ++n)
        if (int(lines[size_t(n - 1)].size()) != ClubLineWidth(n)) return false;
    return true;
}

ClubText ToClubText(const std::vector<std::string>& lines) {
    ClubText text;
    for (int n = 1; n <= ClubLineCount && size_t(n) <= lines.size(); ++n)
        text[n] = lines[size_t(n - 1)];
    return text;
}

std::string ClubFileBytes(const ClubText& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

ClubLineCheck CheckClubFileLines(const QString& path) {
    ClubLineCheck check;
    check.Exists = QFileInfo::exists(path);
    if (!check.Exists) return check;
    // One line more than the format has is asked for, so that a surplus line shows as a wrong
    // count instead of being cut off unnoticed.
    auto lines = ReadClubFileLines(path, ClubLineCount + 1);
    check.Malformed = !lines || !ClubLinesWellFormed(*lines);
    check.RussianFlag = !check.Malformed && ClubColumn((*lines)[16], 1) == '1';
    return check;
}

ClubChecksums ClubChecksumsOf(const ClubText& lines) {
    ClubChecksums sums;
    int position = 0;
    for (int n = 1; n <= 16; ++n) {
        for (char c : lines[n]) {
            if (++position > ClubJoinedLength) return sums;
            // Without the unsigned cast, letters above 127 could count as negative where char is
            // signed.
            int32_t b = static_cast<unsigned char>(c);
            sums.A += b;
            if (position % 2 == 0) sums.B += b;
            if (position % 3 == 0) sums.C += b;
        }
    }
    return sums;
}

void ComputeClubChecksums(ClubText& lines) {
    ClubChecksums sums = ClubChecksumsOf(lines);
    std::string head = ClubColumns(lines[17], 1, 10);
    head.resize(10, ' ');
    lines[17] = head + SixDigits(sums.A) + SixDigits(sums.B) + SixDigits(sums.C);
}

// The blanks are part of what EncodeSlotPassword hashes, so another padding would no longer match
// the stored codes.
std::string PadSlotPassword(std::string_view password) {
    std::string padded(password);
    if (padded.size() < 5) padded.resize(5, ' ');
    return padded;
}

// The code is an HMAC-SHA256 of the padded password under Club.SlotPasswordKey, cut to its first
// eight bytes, read high byte first. Another key or byte order would make every stored code fail.
std::string EncodeSlotPassword(std::string_view password) {
    std::string padded = PadSlotPassword(password);
    QByteArray mac = QMessageAuthenticationCode::hash(
        QByteArray(padded.data(), qsizetype(padded.size())),
        QByteArray(Club.SlotPasswordKey.data(), qsizetype(Club.SlotPasswordKey.size())),
        QCryptographicHash::Sha256);
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | static_cast<unsigned char>(mac[i]);
    value %= 1000000000000000ULL; // 15 decimal digits, as the file's column holds
    std::string digits = std::to_string(value);
    // The remainder has at most 15 digits, so the count of zeros cannot go below 0; a value of 42
    // gets thirteen of them.
    return std::string(15 - digits.size(), '0') + digits;
}

// An empty result, for a bad slot number or an unreadable file, never matches in
// SlotPasswordMatches, because a real code has 15 digits.
std::string ReadSlotPasswordCode(uint8_t slot, const QString& path) {
    if (slot < 1 || slot > ClubSlotCount) return {};
    auto line = ReadClubLine(path, slot);
    if (!line) return {};
    return ClubColumns(*line, 45, 59);
}

bool SlotPasswordMatches(std::string_view typedPassword, std::string_view storedCode) {
    std::string code = EncodeSlotPassword(typedPassword);
    if (storedCode.size() != code.size()) return false;
    unsigned char diff = 0; // compare every digit, whatever differs first
    for (size_t i = 0; i < code.size(); ++i)
        diff |= static_cast<unsigned char>(code[i] ^ storedCode[i]);
    return diff == 0;
}

// A missing or incorrect file closes the main window, if one is given, and returns false. Bad
// attributes are only reported: the file still counts as verified and can be read, but not
// rewritten.
bool VerifyClubFile(const QString& path, QWidget* mainWindow) {
    Club.ClubFileMissing = false;
    if (!QFileInfo::exists(path)) {
        Club.ClubFileMissing = true;
        Dialogs::ErrorBox(WithQuotedPath(W::CantFindFile(), path));
        if (mainWindow) mainWindow->close();
        return false;
    }
    bool correct = !Club.ClubFileMalformed;
    ClubText lines;
    if (correct) {
        // The shape is checked here too: the start-up line check covers only
        // the local file.
        auto read = ReadClubFileLines(path);
        correct = read && ClubLinesWellFormed(*read);
        if (correct) lines = ToClubText(*read);
    }
    if (correct) {
        auto a = ParseClubInteger(ClubColumns(lines[17], 11, 16));
        auto b = ParseClubInteger(ClubColumns(lines[17], 17, 22));
        auto c = ParseClubInteger(ClubColumns(lines[17], 23, 28));
        ClubChecksums sums = ClubChecksumsOf(lines);
        // A checksum field that does not parse fails the file just as a wrong sum does.
        correct = a && b && c && *a == sums.A && *b == sums.B && *c == sums.C;
    }
    if (correct) {
        // The comparison is made on unsigned bytes because a stored value above 127 would be
        // negative in a signed char. NewClubText writes these same two bytes.
        correct = static_cast<unsigned char>(ClubColumn(lines[16], 1)) == ClubGameId + 100 &&
                  static_cast<unsigned char>(ClubColumn(lines[16], 2)) == ClubCycleLength + 100;
    }
    if (!correct) {
        Club.ClubFileCorrupt = true;
        Dialogs::ErrorBox(WithQuotedPath(W::IncorrectFile(), path));
        if (mainWindow) mainWindow->close();
        return false;
    }
    Club.ClubMarker = ClubColumns(lines[17], 7, 9);
    // Read-only and hidden are the attributes a Linux file can have; a link
    // is judged by its target.
    QFileInfo info(path);
    // Both tests are needed: the owner's write bit can be set while this process may not write,
    // and a privileged process may write although the bit is clear.
    bool readOnly = !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable();
    bool hidden = info.fileName().startsWith(QLatin1Char('.'));
    Club.ClubFileBadAttributes = readOnly || hidden;
    if (Club.ClubFileBadAttributes) {
        Dialogs::ErrorBox(W::TheFile() + QLatin1Char('"') + path + QLatin1Char('"') +
                          W::FileHasBadAttributes());
    }
    return true;
}

// The checksums in `lines` are renewed even when nothing is written. Bad attributes give false
// without a message, since VerifyClubFile, which sets the flag and so has to run first, has
// already shown one.
bool RewriteClubFile(const QString& path, ClubText& lines) {
    ComputeClubChecksums(lines);
    if (Club.ClubFileBadAttributes) return false;
    if (!WriteWhole(path, ClubFileBytes(lines))) {
        Dialogs::ErrorBox(W::DiskWriteError());
        return false;
    }
    return true;
}

// The slots below move up and the last becomes empty: deleting slot 2 moves 3, 4 and 5 to 2, 3 and
// 4. The top ten stays as it is.
bool DeleteClubSlot(const QString& path, uint8_t slot) {
    if (slot < 1 || slot > ClubSlotCount) return false;
    auto lines = ReadForRewrite(path);
    if (!lines) return false;
    for (int i = slot; i <= ClubSlotCount - 1; ++i)
        (*lines)[i] = (*lines)[i + 1];
    (*lines)[ClubSlotCount] = EmptySlotLine();
    return RewriteClubFile(path, *lines);
}

// Files the line under its rating and, when the cycle is complete, its cycle score in the top ten.
// Both lists run from best to worst, and whatever is pushed off the end is lost.
ClubInsertResult InsertClubResult(const std::string& slotLine, const QString& path,
                                  bool cycleComplete) {
    // Check the line first: a line of another width would leave a file that
    // stops every later start.
    if (slotLine.size() != size_t(SlotWidth))
        throw std::invalid_argument("a club slot line has 59 characters");
    double rating = ParseDecimal(ClubColumns(slotLine, 21, 30), 0);
    std::optional<int64_t> cycleScore = ParseClubInteger(ClubColumns(slotLine, 39, 44));
    if (!cycleScore) throw std::invalid_argument("the slot line's cycle score is not a number");

    ClubInsertResult result;
    std::string line = slotLine;
    if (cycleComplete) result.Score = int32_t(*cycleScore);
    auto lines = ReadForRewrite(path);
    if (!lines) return result;

    if (cycleComplete) {
        for (int p = 1; p <= ClubTopTenCount; ++p) {
            // A place whose score does not read is beaten by any cycle.
            auto placeScore = ParseClubInteger(ClubColumns((*lines)[p + 5], 21, 26));
            // A tie goes to the newcomer: with places at 900, 700 and 500, a new 700 takes place 2
            // and the old 700 moves to 3.
            if (!placeScore || *placeScore <= *cycleScore) {
                // Copying from the bottom up keeps each line from being overwritten before it has
                // moved.
                for (int n = 15; n > p + 5; --n)
                    (*lines)[n] = (*lines)[n - 1];
                (*lines)[p + 5] = ClubColumns(line, 1, 20) + ClubColumns(line, 39, 44);
                result.Place = uint8_t(p);
                break;
            }
        }
        // Offset 38 is column 39. A completed cycle starts again from 0 in the slot, whether or
        // not it won a place; this must follow the top-ten copy, which still needs the score.
        line.replace(38, 6, "     0");
    }

    for (int i = 1; i <= ClubSlotCount; ++i) {
        std::optional<double> slotRating = SlotRating((*lines)[i]);
        if (IsEmptySlot((*lines)[i]) || !slotRating || rating >= *slotRating) {
            for (int n = ClubSlotCount; n > i; --n)
                (*lines)[n] = (*lines)[n - 1];
            (*lines)[i] = line;
            result.SlotIndex = i;
            break;
        }
    }
    if (result.SlotIndex == 0 && result.Place == 0) return result; // nothing changed
    // SlotIndex and Place are set before the write, so only Stored tells whether the result
    // reached the disk.
    result.Stored = RewriteClubFile(path, *lines);
    return result;
}

ClubText NewClubText(char languageFlag) {
    ClubText lines;
    for (int n = 1; n <= ClubSlotCount; ++n)
        lines[n] = EmptySlotLine();
    for (int n = 6; n <= 15; ++n)
        lines[n] = EmptyTopTenLine();
    lines[16] =
        std::string(1, char(ClubGameId + 100)) + char(ClubCycleLength + 100) + std::string(26, '#');
    // The flag and five blanks put the marker at column 7, where VerifyClubFile reads it;
    // ComputeClubChecksums then adds the sums from column 11.
    lines[17] = std::string(1, languageFlag) + "     " + NewClubMarker + " ";
    ComputeClubChecksums(lines);
    return lines;
}

// The file names are appended directly, so programFolder must end with a separator.
bool SeedClubFiles(const QString& programFolder) {
    bool ok = true;
    for (const char* name : {ClubFileLocalName, ClubFileNetName}) {
        QString path = programFolder + QString::fromLatin1(name);
        if (QFileInfo::exists(path)) continue; // keep a player's records
        // WriteWhole stands before `ok` so that a failure on the first file does not skip the
        // second.
        ok = WriteWhole(path, ClubFileBytes(NewClubText())) && ok;
    }
    return ok;
}
