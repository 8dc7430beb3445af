/*
 * Keeps the game history in numbered text files of fixed-width lines: game lines, a summary line
 * starting with "$", then a line of three totals over all lines before it. AppendHistory sets the
 * paths, looks for the first file that is invalid or has room, and rewrites that file whole with
 * the new games and a fresh summary and totals. Examine recomputes the same sums on reading, so
 * writer and reader must agree on columns and order. The paths live in History, and
 * SetHistoryPaths must have run before HistoryFilePath or CheckHistoryFile is used.
 */
#include "engine/HistoryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "core/ClubFiles.h"
#include "core/Numbers.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/ProgramState.h"
#include "words/Words.generated.h"

HistoryState History;
namespace {
const TStateReset HistoryReset([] { History = HistoryState{}; });
}

namespace {

constexpr int ChecksumColumns = 99; // the sums cover columns 1-99
constexpr int NameWidth = 51;

// Right-aligns the text and cuts an overlong one at its end; "16.12.26" in width 10 gets two
// blanks in front.
std::string FitRight(std::string_view text, size_t width) {
    std::string s(text.substr(0, std::min(text.size(), width)));
    s.insert(0, width - s.size(), ' ');
    return s;
}

// The fixed-width pattern of a Qt date format: single-letter day and month
// numbers get two digits, a short year stays two digits and any longer one
// four; names and quoted text stay as they are.
QString FixedWidthPattern(const QString& pattern) {
    QString out;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            // Quoted text is copied with its quotes, so a letter d, M or y inside it is not taken
            // for a field. Without a closing quote the rest of the pattern is copied.
            qsizetype j = i + 1;
            while (j < n && pattern[j] != QLatin1Char('\''))
                ++j;
            out += pattern.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            qsizetype j = i;
            while (j < n && pattern[j] == c)
                ++j;
            const qsizetype run = j - i;
            // For example, "d/M/yy" becomes "dd/MM/yy", while "MMM" keeps its length because it
            // stands for a name.
            if (c == QLatin1Char('y'))
                out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            else
                out += run <= 2 ? QString(2, c) : pattern.mid(i, run);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Reads file k: its game lines (those before the summary line) when asked,
// and whether it passes the check.
HistoryFileCheck Examine(int fileNumber, std::vector<std::string>* gameLines) {
    // Valid is set only once all three totals match, and the caller's game lines are filled only
    // then. The date is set earlier, so a readable file that fails the check still reports one.
    HistoryFileCheck result;
    const QString path = HistoryFilePath(fileNumber);
    const QFileInfo info(path);
    if (!info.isFile()) return result;
    auto lines = ReadHistoryFileLines(path);
    if (!lines) return result;
    result.Date = QLocale::c().toString(info.lastModified().date(), HistoryDatePattern());
    int64_t a = 0, b = 0, c = 0;
    int games = 0;
    for (size_t i = 0; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        if (line.size() < size_t(HistoryLineWidth)) return result;
        const HistorySums s = HistoryLineSums(line);
        // The sums are taken before the "$" test, so the summary line counts too, just as
        // AppendHistory adds it before computing the totals.
        a += s.A;
        b += s.B;
        c += s.C;
        if (line[0] != '$') {
            ++games;
            continue;
        }
        if (i + 1 >= lines->size()) return result;
        const std::string& totals = (*lines)[i + 1];
        if (totals.size() < size_t(HistoryTotalsWidth)) return result;
        const int64_t want[3] = {a, b, c};
        // Each total fills ten columns: "0000012345" is read as 12345. Ten digits cannot overflow
        // the 64-bit value.
        for (int f = 0; f < 3; ++f) {
            const std::string field = totals.substr(size_t(f) * 10, 10);
            // A decimal integer: blanks in front, an optional sign, digits.
            size_t p = field.find_first_not_of(' ');
            if (p == std::string::npos) return result;
            bool negative = false;
            if (field[p] == '-' || field[p] == '+') negative = field[p++] == '-';
            if (p >= field.size()) return result;
            int64_t v = 0;
            for (; p < field.size(); ++p) {
                if (field[p] < '0' || field[p] > '9') return result;
                v = v * 10 + (field[p] - '0');
            }
            if ((negative ? -v : v) != want[f]) return result;
        }
        result.Valid = true;
        result.GameLines = games;
        // Leaves out the summary and totals lines, which have to be rebuilt after games are added.
        if (gameLines) gameLines->assign(lines->begin(), lines->begin() + ptrdiff_t(i));
        return result;
    }
    return result; // no summary line
}

bool WriteWhole(const QString& path, const std::string& bytes) {
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the previous history in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return Folders::CommitSave(file);
}

} // namespace

void SetHistoryPaths() {
    QString base = QString::fromLatin1(ClubFileLocalName);
    // Drops the four-character extension; file 3 then gets a name ending in "_I0003.hst".
    base.chop(4); // ".clb"
    History.HistoryFolder = Folders::ProgramFolder() + QStringLiteral("History");
    History.HistoryFilePrefix =
        History.HistoryFolder + QLatin1Char('/') + base + QStringLiteral("_I");
}

QString HistoryFilePath(int fileNumber) {
    return History.HistoryFilePrefix +
           QStringLiteral("%1.hst").arg(fileNumber, 4, 10, QLatin1Char('0'));
}

// Adds up the bytes of all columns (A), of every second (B) and of every third (C), counting
// columns from 1. For "ABCDEF", bytes 65 to 70, A is 405, B is 66+68+70 = 204 and C is 67+70 =
// 137.
HistorySums HistoryLineSums(std::string_view line) {
    HistorySums s;
    const size_t n = std::min(line.size(), size_t(ChecksumColumns));
    for (size_t i = 0; i < n; ++i) {
        // Without the cast, bytes above 127, such as Cyrillic letters, would count as negative
        // where char is signed.
        const int v = static_cast<unsigned char>(line[i]);
        const size_t column = i + 1;
        s.A += v;
        if (column % 2 == 0) s.B += v;
        if (column % 3 == 0) s.C += v;
    }
    return s;
}

std::string HistoryLineChecksum(std::string_view line) {
    const HistorySums s = HistoryLineSums(line);
    // Five digits are enough: 99 columns of at most 255 add up to 25245.
    return PadLeft(s.A, 5, '0') + PadLeft(s.B, 5, '0') + PadLeft(s.C, 5, '0');
}

QString HistoryDatePattern() {
    const QString pattern = History.ShortDateFormat.isEmpty()
                                ? QLocale::system().dateFormat(QLocale::ShortFormat)
                                : History.ShortDateFormat;
    const QString fixed = FixedWidthPattern(pattern);
    // The date column holds ten characters: a locale whose short date is
    // longer ("16 Dec 2026") would lose its year there, so such a locale
    // gets the plain numeric form.
    static const QDate Widest(2000, 12, 28); // two-digit day and month
    if (CodePage::FromUnicode(QLocale::c().toString(Widest, fixed)).size() > 10)
        return QStringLiteral("dd.MM.yyyy");
    return fixed;
}

std::string HistoryDateText(const QDate& date) {
    // Digits in the file are always ASCII, whatever the locale writes.
    std::string text = CodePage::FromUnicode(QLocale::c().toString(date, HistoryDatePattern()));
    // Names vary in length, so a pattern that passed with the sample date can still be too wide
    // for another; "September" is a letter longer than "December".
    if (text.size() > 10)
        text = QLocale::c().toString(date, QStringLiteral("dd.MM.yyyy")).toStdString();
    return text;
}

// The fields fill 5+10+51+3+10+10+1+9 = 99 columns, exactly those the checksum covers, so it must
// be appended last. Changing a width means changing ChecksumColumns as well.
std::string BuildHistoryLine(const HisStr& entry, std::string_view time, std::string_view date) {
    std::string line;
    line.reserve(HistoryLineWidth);
    line += FitRight(time, 5);
    line += FitRight(date, 10);
    // A line break in a peer's or a tournament nick would split the line.
    std::string name = entry.HName.substr(0, std::min(entry.HName.size(), size_t(NameWidth)));
    for (char& ch : name)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    name.resize(NameWidth, ' ');
    line += name;
    // Numbers that could not fit their columns are held at the widest value
    // that does, so the columns never shift.
    line += PadLeft(std::clamp<int64_t>(entry.HKon, -99, 999), 3);
    line += PadLeft(std::clamp<int64_t>(entry.HRes, -999999999, 999999999), 10);
    // NaN is replaced first because it compares false with both limits and clamp would pass it
    // through. The limits are the widest values that fit ten characters with two decimals.
    const double rating =
        std::isnan(entry.HRei) ? 0.0 : std::clamp(entry.HRei, -999999.99, 9999999.99);
    line += FormatHundredths(10, rating);
    static const char Kinds[4] = {'L', 'A', 'T', 'N'};
    line += entry.Ac < 4 ? Kinds[entry.Ac] : 'L';
    line += std::string(9, '#');
    line += HistoryLineChecksum(line);
    return line;
}

std::string HistorySummaryLine() {
    // The leading "$" marks the end of the games for Examine; game lines start with the time, so
    // they do not collide with it.
    std::string line = "$";
    line += HistoryGameMark;
    line += '}';
    line.resize(ChecksumColumns, '#');
    line += HistoryLineChecksum(line);
    return line;
}

std::string HistoryTotalsLine(const std::vector<std::string>& lines) {
    int64_t a = 0, b = 0, c = 0;
    for (const std::string& line : lines) {
        const HistorySums s = HistoryLineSums(line);
        a += s.A;
        b += s.B;
        c += s.C;
    }
    return PadLeft(a, 10, '0') + PadLeft(b, 10, '0') + PadLeft(c, 10, '0');
}

bool SetDamagedFileAside(const QString& path) {
    // "<name>.bad", or "<name>.bad2", ... when an older one is there already.
    QString aside = path + QStringLiteral(".bad");
    // Tries ".bad", then ".bad2" up to ".bad999"; when all are taken it returns false and the file
    // keeps its name.
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        if (n > 999) return false;
        aside = path + QStringLiteral(".bad") + QString::number(n);
    }
    return QFile::rename(path, aside);
}

HistoryFileCheck CheckHistoryFile(int fileNumber) {
    return Examine(fileNumber, nullptr);
}

std::optional<std::vector<std::string>> ReadHistoryFileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (file.size() > HistoryMaxFileBytes) return std::nullopt;
    // Reads one byte past the limit, so a file that grew after the size test is still refused.
    const QByteArray bytes = file.read(HistoryMaxFileBytes + 1);
    if (bytes.size() > HistoryMaxFileBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    std::vector<std::string> lines;
    std::string current;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            // CR LF counts as one break, a lone CR or LF as one too. Blank lines are kept as empty
            // strings, which Examine refuses as too short when they come before the summary.
            if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            current += ch;
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

bool AppendHistory(const std::vector<HisStr>& entries) {
    SetHistoryPaths();
    int target = 0;
    std::vector<std::string> lines;
    for (int k = 1; k <= History.MaxFileNumber; ++k) {
        std::vector<std::string> kept;
        const HistoryFileCheck check = Examine(k, &kept);
        if (!check.Valid) { // missing or damaged: begun afresh
            // No lines are taken over here, so the new file holds just the given entries.
            target = k;
            // A damaged file is not appended to, but its games are kept
            // aside rather than lost under the new one.
            if (QFileInfo(HistoryFilePath(k)).isFile() &&
                !SetDamagedFileAside(HistoryFilePath(k))) {
                Dialogs::ShowMessage(W::CantSaveHistory());
                return false;
            }
            break;
        }
        // Tested once before adding, so all entries of a call land in the same file.
        if (check.GameLines < HistoryMaxGameLines) {
            target = k;
            lines = std::move(kept);
            break;
        }
    }
    if (target == 0) { // every file is full: nothing is overwritten
        Dialogs::ShowMessage(W::CantSaveHistory());
        return false;
    }

    // Read once, so every entry of the call carries the same time and date.
    const QDateTime now = Clock::Now();
    const std::string time = now.time().toString(QStringLiteral("HH:mm")).toStdString();
    const std::string date = HistoryDateText(now.date());
    for (const HisStr& entry : entries)
        lines.push_back(BuildHistoryLine(entry, time, date));
    lines.push_back(HistorySummaryLine());
    // Computed with the summary already in the list but before the totals line joins it, which is
    // the range Examine sums.
    const std::string totals = HistoryTotalsLine(lines);
    lines.push_back(totals);

    std::string bytes;
    bytes.reserve(lines.size() * (HistoryLineWidth + 2));
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    // The folder has to exist first, since QSaveFile does not create it.
    if (!QDir().mkpath(History.HistoryFolder) || !WriteWhole(HistoryFilePath(target), bytes)) {
        Dialogs::ShowMessage(W::CantSaveHistory());
        return false;
    }
    return true;
}
