/*
 * Tests the history files, which store one fixed-width line per finished game, then a summary line
 * and a totals line. BuildHistoryLine makes the game lines, AppendHistory adds them to a numbered
 * file and CheckHistoryFile decides whether a file is still valid. The fixture gives each test a
 * program folder of its own, fresh global state, a fixed clock and dialogs that record what was
 * shown. The tests hold the byte layout, the choice of file when one is full or damaged, and the
 * rule that a failed save leaves existing games as they were.
 */
#include "engine/HistoryFiles.h"

#include "core/ClubState.h"
#include "core/CoreState.h"
#include "engine/GameState.h"
#include "platform/Clock.h"
#include "support/FakeDialogs.h"
#include "support/RefusedWrites.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

std::string Blanks(size_t n) {
    return std::string(n, ' ');
}

struct HistoryFiles : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;

    void SetUp() override {
        // All four globals start from their defaults, so no test sees paths, limits or results
        // left by another. SetHistoryPaths has to come after the reset of History, which holds the
        // folder it sets.
        Core = CoreState{};
        Game = GameState{};
        Club = ClubState{};
        History = HistoryState{};
        History.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        // Lines appended without a time of their own get this one, so they can be expected as
        // "09:07" and "05.03.2024".
        Clock::Set([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 30)); });
        SetHistoryPaths();
    }
    // An empty function takes the fixed time away again, so it does not reach tests that run
    // later.
    void TearDown() override { Clock::Set({}); }

    static HisStr Entry(std::string name, int result = 100, double rating = 1.0, uint8_t ac = 0) {
        return {std::move(name), 1, result, rating, ac};
    }
    // The path relative to the program folder, with the number padded to four digits: 1 gives
    // History/Zorvak_I0001.hst.
    static QString Name(int k) {
        return QStringLiteral("History/Zorvak_I%1.hst").arg(k, 4, 10, QChar('0'));
    }

    // A whole file of `games` game lines, written directly.
    void WriteFile(int k, int games, const std::string& name = "Mr.X") {
        std::vector<std::string> lines;
        for (int i = 0; i < games; ++i)
            lines.push_back(BuildHistoryLine(Entry(name, i), "10:00", "01.02.2024"));
        lines.push_back(HistorySummaryLine());
        const std::string totals = HistoryTotalsLine(lines);
        lines.push_back(totals);
        WriteLines(k, lines);
    }
    void WriteLines(int k, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& l : lines)
            bytes += l + "\r\n";
        // The files are written without AppendHistory, so the folder may not exist yet.
        QDir().mkpath(folder.Program() + "History");
        folder.Write(Name(k), bytes);
    }
    std::vector<std::string> Lines(int k) {
        // A file that cannot be read has no lines to give, and value() then throws, which fails
        // the test.
        return ReadHistoryFileLines(HistoryFilePath(k)).value();
    }
};

} // namespace

TEST_F(HistoryFiles, GameLinesHoldTheirColumns) {
    struct Case {
        const char* what;
        HisStr entry;
        std::string time, date;
        std::string expected; // columns 1-99
    };
    // The columns add up to 99: time 5, date 10, name 51, then 3, result 10, rating 10, one letter
    // for the kind of game and nine '#'. Text is aligned left in the name and right in the others,
    // and the rating has a decimal comma.
    const std::string local = "09:07"
                              "05.03.2024"
                              "Mr.X" +
                              Blanks(47) +
                              "  1"
                              "       600"
                              "      6,00"
                              "L#########";
    const Case cases[] = {
        {"local", Entry("Mr.X", 600, 6.0, 0), "09:07", "05.03.2024", local},
        {"account", Entry("Ann", -250, -2.5, 1), "23:59", "05.03.2024",
         "23:59"
         "05.03.2024"
         "Ann" +
             Blanks(48) +
             "  1"
             "      -250"
             "     -2,50"
             "A#########"},
        {"tournament", Entry("Nick", 0, 0.0, 2), "00:00", "05.03.2024",
         "00:00"
         "05.03.2024"
         "Nick" +
             Blanks(47) +
             "  1"
             "         0"
             "      0,00"
             "T#########"},
        {"network", Entry("Ann/Bob", 1300, 8.22, 3), "12:30", "05.03.2024",
         "12:30"
         "05.03.2024"
         "Ann/Bob" +
             Blanks(44) +
             "  1"
             "      1300"
             "      8,22"
             "N#########"},
        {"short date and time right-aligned", Entry("Mr.X", 600, 6.0, 0), "9:07", "5.3.24",
         " 9:07"
         "    5.3.24"
         "Mr.X" +
             Blanks(47) +
             "  1"
             "       600"
             "      6,00"
             "L#########"},
        {"long date cut to ten", Entry("Mr.X", 600, 6.0, 0), "09:07", "Tuesday, 5 March 2024",
         "09:07"
         "Tuesday, 5"
         "Mr.X" +
             Blanks(47) +
             "  1"
             "       600"
             "      6,00"
             "L#########"},
        {"line breaks and tabs in a name become blanks", Entry("Ann\r\nBob\tX", 600, 6.0, 0),
         "09:07", "05.03.2024",
         "09:07"
         "05.03.2024"
         "Ann  Bob X" +
             Blanks(41) +
             "  1"
             "       600"
             "      6,00"
             "L#########"},
        {"a long name is cut to 51", Entry(std::string(60, 'z'), 600, 6.0, 0), "09:07",
         "05.03.2024",
         "09:07"
         "05.03.2024" +
             std::string(51, 'z') +
             "  1"
             "       600"
             "      6,00"
             "L#########"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = BuildHistoryLine(c.entry, c.time, c.date);
        // 99 columns and three sums of five digits each: 99 + 15 = 114.
        ASSERT_EQ(line.size(), 114u);
        EXPECT_EQ(line.substr(0, 99), c.expected);
        EXPECT_EQ(line.substr(99), HistoryLineChecksum(c.expected));
    }
    // Sums worked out by hand: all bytes, even columns, columns divisible by 3.
    EXPECT_EQ(HistoryLineChecksum(local), "038510186301264");
    // The same sums for the summary line: all bytes give 36 + 132 + 125 + 96 x 35 = 3653, even
    // columns 132 + 48 x 35 = 1812, and every third column 125 + 32 x 35 = 1245. The byte \x84
    // must count as 132, so the bytes have to be added as unsigned values.
    const std::string summary = HistorySummaryLine();
    EXPECT_EQ(summary, "$\x84}" + std::string(96, '#') + "036530181201245");
}

TEST_F(HistoryFiles, CheckRecomputesTheSumsAndComparesTheTotals) {
    using Edit = std::function<void(std::vector<std::string>&)>;
    struct Case {
        const char* what;
        Edit edit;
        bool valid;
    };
    const Case cases[] = {
        {"a good file", [](auto&) {}, true},
        {"a byte edited in columns 1-99", [](auto& l) { l[1][40] = 'Q'; }, false},
        {"a byte edited in the summary line", [](auto& l) { l[3][50] = '*'; }, false},
        {"only a stored checksum edited", [](auto& l) { l[0].replace(99, 5, "99999"); }, true},
        {"a stored checksum that is no number", [](auto& l) { l[2].replace(104, 5, "abcde"); },
         true},
        {"a game line shorter than 114", [](auto& l) { l[1].resize(113); }, false},
        {"a truncated totals line", [](auto& l) { l[4].resize(29); }, false},
        {"a totals field that is no number", [](auto& l) { l[4][15] = 'x'; }, false},
        {"a total one too high", [](auto& l) { l[4][29] = char(l[4][29] + 1); }, false},
        {"no totals line", [](auto& l) { l.pop_back(); }, false},
        {"no summary line", [](auto& l) { l.resize(3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, since the case before has left its edit in the same file.
        WriteFile(1, 3);
        auto lines = Lines(1);
        ASSERT_EQ(lines.size(), 5u);
        c.edit(lines);
        WriteLines(1, lines);
        const HistoryFileCheck check = CheckHistoryFile(1);
        EXPECT_EQ(check.Valid, c.valid);
        // The number of games is expected only of a valid file; for the others nothing is asked of
        // it.
        if (c.valid) {
            EXPECT_EQ(check.GameLines, 3);
        }
    }
    EXPECT_FALSE(CheckHistoryFile(2).Valid); // missing
    // The date is the file's own, in the history's pattern.
    WriteFile(1, 1);
    QFile f(HistoryFilePath(1));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Qt sets a file's time only while it is open, and closing it comes before the check reads the
    // date back.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2023, 12, 31), QTime(12, 0)),
                              QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(CheckHistoryFile(1).Date, QStringLiteral("31.12.2023"));
}

TEST_F(HistoryFiles, AFileLargerThanAnyHistoryIsNotReadWhole) {
    // Well formed, but far more lines than a file may hold.
    WriteFile(1, 2000);
    // 2000 games take 2000 x 116 + 116 + 32 = 232148 bytes. The assertion makes sure the file
    // really is over the limit, so that the refusal below is due to its size.
    ASSERT_GT(QFileInfo(HistoryFilePath(1)).size(), HistoryMaxFileBytes);
    EXPECT_FALSE(ReadHistoryFileLines(HistoryFilePath(1)).has_value());
    EXPECT_FALSE(CheckHistoryFile(1).Valid);
}

TEST_F(HistoryFiles, AppendBeginsAndContinuesTheFirstFile) {
    ASSERT_FALSE(QFileInfo::exists(History.HistoryFolder));
    ASSERT_TRUE(AppendHistory({Entry("Mr.X", 600, 6.0)}));
    const std::string first = BuildHistoryLine(Entry("Mr.X", 600, 6.0), "09:07", "05.03.2024");
    std::vector<std::string> expected = {first, HistorySummaryLine()};
    // The totals cover the lines above them, so they are worked out while the list holds just the
    // game and the summary.
    expected.push_back(HistoryTotalsLine(expected));
    EXPECT_EQ(Lines(1), expected);
    EXPECT_EQ(folder.Read(Name(1)).substr(114, 2), "\r\n");
    EXPECT_EQ(folder.Read(Name(1)).size(), 2 * 116u + 32);

    // A later time shows that the second append stamps only its own line and leaves the first one
    // byte for byte as it was.
    Clock::Set([] { return QDateTime(QDate(2024, 3, 6), QTime(21, 15)); });
    ASSERT_TRUE(AppendHistory({Entry("Ann/Bob", -40, 2.0, 3)}));
    const auto lines = Lines(1);
    // Two games, one summary and one totals line: the new game goes in before the closing lines,
    // which are replaced, not repeated.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1].substr(0, 15), "21:1506.03.2024");
    EXPECT_EQ(lines[1][89], 'N');
    const HistoryFileCheck check = CheckHistoryFile(1);
    EXPECT_TRUE(check.Valid);
    EXPECT_EQ(check.GameLines, 2);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(HistoryFiles, AnEditedStoredChecksumDoesNotCostTheFile) {
    WriteFile(1, 2);
    auto lines = Lines(1);
    // Overwrites the first of the three stored sums, in columns 100-104, and leaves the game's own
    // columns alone.
    lines[0].replace(99, 5, "00000");
    WriteLines(1, lines);
    ASSERT_TRUE(AppendHistory({Entry("Mr.X")}));
    // The totals come from the lines themselves, so the file stays valid and
    // keeps its games.
    const HistoryFileCheck check = CheckHistoryFile(1);
    EXPECT_TRUE(check.Valid);
    EXPECT_EQ(check.GameLines, 3);
    // The edited sum is carried over as it stands; appending does not mend old lines.
    EXPECT_EQ(Lines(1)[0], lines[0]);
    EXPECT_FALSE(QFileInfo::exists(HistoryFilePath(2)));
}

TEST_F(HistoryFiles, The841stGameBeginsTheNextFile) {
    // One game below the limit of 840, so the first append fills the file and the second has to go
    // elsewhere.
    WriteFile(1, 839);
    ASSERT_TRUE(AppendHistory({Entry("Mr.X")}));
    EXPECT_EQ(CheckHistoryFile(1).GameLines, 840);
    EXPECT_FALSE(QFileInfo::exists(HistoryFilePath(2)));
    const std::string full = folder.Read(Name(1));
    // A full file takes 840 x 116 + 116 + 32 = 97588 bytes.
    EXPECT_LT(full.size(), 98000u);

    ASSERT_TRUE(AppendHistory({Entry("Mr.X")}));
    EXPECT_EQ(folder.Read(Name(1)), full);
    const HistoryFileCheck second = CheckHistoryFile(2);
    EXPECT_TRUE(second.Valid);
    EXPECT_EQ(second.GameLines, 1);
}

TEST_F(HistoryFiles, ADamagedFileIsBegunAfresh) {
    // Files 1, 2 and 4 are full and 5 has room. The damaged file 3 is still the one to be used,
    // because the search goes upwards and stops there before it reaches 5.
    for (int k = 1; k <= 5; ++k)
        WriteFile(k, k == 5 ? 3 : 840);
    auto lines = Lines(3);
    // Changes one byte in the name column and keeps the length, so only the totals can tell that
    // the file was altered.
    lines[500][20] = '?';
    WriteLines(3, lines);
    const std::string fourth = folder.Read(Name(4)), fifth = folder.Read(Name(5));

    const std::string damaged = folder.Read(Name(3));

    ASSERT_TRUE(AppendHistory({Entry("Newcomer")}));
    const HistoryFileCheck third = CheckHistoryFile(3);
    EXPECT_TRUE(third.Valid);
    EXPECT_EQ(third.GameLines, 1);
    EXPECT_EQ(Lines(3)[0].substr(15, 8), "Newcomer");
    EXPECT_EQ(folder.Read(Name(4)), fourth);
    EXPECT_EQ(folder.Read(Name(5)), fifth);
    // The damaged file's 840 games are kept aside, not overwritten.
    EXPECT_EQ(folder.Read(Name(3) + ".bad"), damaged);

    // Damaged again: the first copy aside stays, the new one gets its own name.
    lines = Lines(3);
    lines[0][20] = '?';
    WriteLines(3, lines);
    const std::string again = folder.Read(Name(3));
    ASSERT_TRUE(AppendHistory({Entry("Third")}));
    EXPECT_EQ(folder.Read(Name(3) + ".bad"), damaged);
    EXPECT_EQ(folder.Read(Name(3) + ".bad2"), again);
}

TEST_F(HistoryFiles, WhenEveryFileIsFullNothingIsOverwritten) {
    // With the limit at two files, both full, there is no number left to begin.
    History.MaxFileNumber = 2;
    WriteFile(1, 840);
    WriteFile(2, 840);
    const std::string one = folder.Read(Name(1)), two = folder.Read(Name(2));
    EXPECT_FALSE(AppendHistory({Entry("Mr.X")}));
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Cann`t save history!")});
    EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Plain);
    EXPECT_EQ(folder.Read(Name(1)), one);
    EXPECT_EQ(folder.Read(Name(2)), two);
    // Counts every file in the folder, so a third history file or a copy set aside would show up
    // too.
    EXPECT_EQ(QDir(History.HistoryFolder).entryList(QDir::Files).size(), 2);
}

TEST_F(HistoryFiles, AFailedSaveLeavesTheOldFileWhole) {
    // The full disk binds root too, so this runs wherever the suite does;
    // the read-only folder binds root only where it can give up its right.
    WriteFile(1, 5);
    const std::string before = folder.Read(Name(1));
    const QString dir = History.HistoryFolder;
    for (const Refusal way : {Refusal::FullDisk, Refusal::ReadOnlyFolder}) {
        SCOPED_TRACE(RefusalName(way));
        // Each way of failing must show exactly one message, so the one from the turn before is
        // removed first.
        dialogs.Clear();
        {
            // The refusal lasts only for this block; the files are looked at after it has ended.
            RefusedWrites refused(way, dir);
            if (!refused.Holds()) {
                // A full disk has to work everywhere, so it fails the test if it does not hold,
                // while the read-only folder may be skipped.
                ASSERT_NE(way, Refusal::FullDisk) << "a file took bytes past the size limit";
                std::printf("this process writes into a read-only folder: that case not run\n");
                continue;
            }
            EXPECT_FALSE(AppendHistory({Entry("Mr.X")}));
        }
        EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Cann`t save history!")});
        EXPECT_EQ(folder.Read(Name(1)), before);
        // The history file must be alone in its folder: a save that fails may not leave a
        // half-written file beside it.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files),
                  QStringList{QStringLiteral("Zorvak_I0001.hst")});
    }

    // A file where the history folder should be: no folder can be made
    // there, by root neither, and the file stays as it was.
    QDir(dir).removeRecursively();
    folder.Write("History", "not a folder");
    dialogs.Clear();
    EXPECT_FALSE(AppendHistory({Entry("Mr.X")}));
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("Cann`t save history!")});
    EXPECT_EQ(folder.Read("History"), "not a folder");
}

TEST_F(HistoryFiles, TheDatePatternKeepsItsWidth) {
    const QDate d(2024, 3, 5);
    // A single d or M is widened to two digits, so 5 March takes as much room as 25 December; a
    // quoted letter is kept as text. "d MMM yyyy" would need 2 + 1 + 3 + 1 + 4 = 11 characters
    // with a three-letter month, one more than the column has.
    const std::pair<const char*, const char*> cases[] = {
        {"d/M/yy", "05/03/24"},
        {"M/d/yyyy", "03/05/2024"},
        {"yyyy-MM-dd", "2024-03-05"},
        {"d'd' M", "05d 03"},
        // Longer than the ten-character column: the numeric form keeps the year.
        {"d MMM yyyy", "05.03.2024"},
        {"dddd, d MMMM yyyy", "05.03.2024"},
    };
    for (auto [pattern, text] : cases) {
        History.ShortDateFormat = QString::fromLatin1(pattern);
        EXPECT_EQ(HistoryDateText(d), text) << pattern;
    }
    // Without a pattern the exact form is left open; only the equal width of a short and a long
    // date is required.
    History.ShortDateFormat.clear();
    EXPECT_EQ(HistoryDateText(d).size(), HistoryDateText(QDate(2024, 12, 25)).size());

    // A stored line keeps time, date and name in their own columns.
    History.ShortDateFormat = QStringLiteral("d MMM yyyy");
    ASSERT_TRUE(AppendHistory({Entry("Tester")}));
    const std::string line = Lines(1)[0];
    // The whole date text must fill the ten columns exactly, or the name would no longer begin at
    // offset 15.
    EXPECT_EQ(line.substr(5, 10), HistoryDateText(Clock::Now().date()));
    EXPECT_EQ(line.substr(15, 6), "Tester");
}
