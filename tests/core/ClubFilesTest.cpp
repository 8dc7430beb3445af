#include "core/ClubFiles.h"
#include "core/ClubState.h"
#include "core/Numbers.h"
#include "support/FakeDialogs.h"
#include "support/RefusedWrites.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Builds a slot line of 59 columns: name in 1-20, rating in 21-30, games in 31-37, a space, score
// in 39-44 and the password code in 45-59. The tests cut stored lines at these columns, so a
// changed width here shifts what they compare.
std::string Slot(const std::string& name, double rating, int games, int score,
                 const std::string& code = std::string(15, '1')) {
    std::string n = name;
    // Resizing pads a short name with spaces and also cuts one longer than 20 characters, so the
    // fields behind it keep their columns.
    n.resize(20, ' ');
    return n + FormatMillionths(rating) + PadLeft(games, 7) + " " + PadLeft(score, 6) + code;
}

// A top-ten line has 26 columns: the name in 1-20 and the score, right-aligned, in 21-26.
std::string Place(const std::string& name, int score) {
    std::string n = name;
    n.resize(20, ' ');
    return n + PadLeft(score, 6);
}

std::string Name(const std::string& line) {
    std::string n = ClubColumns(line, 1, 20);
    // On a blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return n.substr(0, n.find_last_not_of(' ') + 1);
}

class ClubFiles : public ::testing::Test {
protected:
    // Club is a global shared with the other tests of the program. It is reset before a test so
    // that no earlier flag counts, and again afterwards so that none leaks out.
    void SetUp() override { Club = ClubState{}; }
    void TearDown() override { Club = ClubState{}; }

    QString Path() const { return folder.Program() + "Zorvak.clb"; }
    void Store(ClubText lines, bool sums = true) {
        if (sums) ComputeClubChecksums(lines);
        folder.Write("Zorvak.clb", ClubFileBytes(lines));
    }
    ClubText Stored() const {
        auto lines = ReadClubFileLines(Path());
        // A non-fatal check, because ASSERT cannot be used in a function that returns a value.
        // After a failure the caller gets an empty ClubText and its own comparisons fail as well.
        EXPECT_TRUE(lines && ClubLinesWellFormed(*lines));
        return lines ? ToClubText(*lines) : ClubText{};
    }
    // Slots with the given ratings (names "P<rating>"), the rest empty.
    ClubText WithSlots(std::initializer_list<double> ratings) {
        // The ratings fill the lines from 1 upwards in the order given, without sorting, so a
        // caller lists them from best to worst. More than five would run into the top-ten lines.
        ClubText lines = NewClubText();
        int n = 1;
        for (double r : ratings)
            lines[n++] = Slot('P' + FormatHundredths(0, r), r, 10, 100);
        return lines;
    }
    bool Verify() { return VerifyClubFile(Path(), nullptr); }
    QString Quoted(const char* text) const { return QString(text) + " \"" + Path() + "\"!"; }

    TempProgramFolder folder;
    FakeDialogs dialogs;
};

} // namespace

// Seeding creates both files with matching checksums, and a second seeding must leave an existing
// file alone.
TEST_F(ClubFiles, SeededFilesVerifyAndAreCountedOnce) {
    ASSERT_TRUE(SeedClubFiles(folder.Program()));
    for (const char* name : {"Zorvak.clb", "Zorvak.net"}) {
        QString path = folder.Program() + name;
        EXPECT_FALSE(CheckClubFileLines(path).Malformed);
        EXPECT_TRUE(VerifyClubFile(path, nullptr)) << name;
        EXPECT_EQ(Club.ClubMarker, NewClubMarker);
        EXPECT_NE(Club.ClubMarker, "kuv");
        EXPECT_FALSE(Club.ClubFileBadAttributes);
    }
    EXPECT_TRUE(dialogs.shown.empty());
    // Five slot lines of 59, ten top-ten lines of 26 and two last lines of 28 columns, each with a
    // two-byte CR LF: 305 + 280 + 60 = 645 bytes.
    EXPECT_EQ(folder.Read("Zorvak.clb").size(), size_t(5 * 61 + 10 * 28 + 2 * 30));

    // A player's records survive a second seeding.
    ClubText lines = WithSlots({4.5});
    Store(lines);
    std::string before = folder.Read("Zorvak.clb");
    ASSERT_TRUE(SeedClubFiles(folder.Program()));
    EXPECT_EQ(folder.Read("Zorvak.clb"), before);
}

TEST_F(ClubFiles, EveryByteOfLinesOneToSixteenIsGuarded) {
    ClubText sound = WithSlots({3.0, 1.5});
    ComputeClubChecksums(sound);
    int position = 0;
    for (int n = 1; n <= 16; ++n) {
        for (size_t col = 0; col < sound[n].size(); ++col) {
            ++position;
            ClubText changed = sound;
            // Flipping the lowest bit changes any byte whatever its value and keeps the line's
            // length, so the checksum is what has to notice it.
            changed[n][col] = char(changed[n][col] ^ 0x01);
            EXPECT_NE(ClubChecksumsOf(changed), ClubChecksumsOf(sound)) << position;
            // The file check itself at the first and last column of each line.
            if (col != 0 && col + 1 != sound[n].size()) continue;
            Store(changed, false);
            Club = ClubState{};
            // Clearing on each round means that the comparison after the loops sees the messages
            // of the last round alone: exactly one.
            dialogs.Clear();
            EXPECT_FALSE(Verify()) << "line " << n << " column " << col + 1;
            EXPECT_TRUE(Club.ClubFileCorrupt);
        }
    }
    // The count proves that the loops visited the whole summed text: 5 * 59 + 10 * 26 + 28 = 583
    // columns.
    EXPECT_EQ(position, ClubJoinedLength);
    EXPECT_EQ(dialogs.Texts(), QStringList{Quoted("The incorrect file")});

    // Columns 1-10 of line 17 are not summed.
    for (size_t col = 0; col < 10; ++col) {
        ClubText changed = sound;
        changed[17][col] = col == 0 ? '1' : 'x';
        Store(changed, false);
        EXPECT_TRUE(Verify()) << col + 1;
    }
    // A checksum field that is not a number.
    ClubText text = sound;
    // Offset 16 with length 6 covers columns 17 to 22, the second six-digit field after the ten
    // unsummed columns. The length stays the same, so the line is still well formed and the letter
    // is what makes it fail.
    text[17].replace(16, 6, "12a456");
    Store(text, false);
    EXPECT_FALSE(Verify());
}

TEST_F(ClubFiles, GameMark) {
    struct {
        int mark;
        int cycle;
        bool sound;
    } cases[] = {
        {132, 125, true}, {131, 125, false}, {133, 125, false}, {132, 124, false}, {32, 25, false}};
    for (auto c : cases) {
        ClubText lines = NewClubText();
        lines[16][0] = char(c.mark);
        lines[16][1] = char(c.cycle);
        Store(lines); // checksums match: only the mark can fail
        Club = ClubState{};
        EXPECT_EQ(Verify(), c.sound) << c.mark << " " << c.cycle;
    }
}

// A missing file sets its own flag, shows one error box and closes the window passed in, while the
// other tests pass a null window.
TEST_F(ClubFiles, MissingFileClosesTheWindow) {
    QWidget window;
    window.show();
    EXPECT_FALSE(VerifyClubFile(Path(), &window));
    EXPECT_TRUE(Club.ClubFileMissing);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dialogs.Texts(), QStringList{Quoted("Can`t find the file")});
    EXPECT_EQ(dialogs.shown[0].type, Dialogs::MsgType::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, Dialogs::mbOK);

    // The rewriting operations report it and create nothing.
    dialogs.Clear();
    EXPECT_FALSE(DeleteClubSlot(Path(), 1));
    EXPECT_FALSE(InsertClubResult(Slot("A", 1, 1, 1), Path(), false).Stored);
    EXPECT_FALSE(folder.Exists("Zorvak.clb"));
    // One message from the deletion and one from the insertion.
    EXPECT_EQ(dialogs.Texts().size(), 2);
}

// Each broken content must be reported by the line check, by verification and by both rewriting
// operations, and must still be on disk byte for byte afterwards.
TEST_F(ClubFiles, MalformedAndDamagedFilesAreRefusedWithoutHarm) {
    ClubText sound = WithSlots({2.0});
    ComputeClubChecksums(sound);
    std::string good = ClubFileBytes(sound);
    std::string sixteen = good.substr(0, good.rfind("\r\n", good.size() - 3) + 2);
    ClubText wide = sound;
    wide[3] += ' '; // a 60-character slot line with matching sums
    ClubText shortLines;
    for (int n = 1; n <= 17; ++n)
        shortLines[n] = std::string(size_t(n % 4), '#');
    // The sums column asks for fresh checksums, so that the wide line is refused for its width and
    // not for a wrong sum. The binary case gives its length because a string built from a plain
    // literal would stop at the leading zero byte; the ninth byte is the literal's own terminator.
    struct {
        const char* what;
        std::string bytes;
        bool sums;
    } cases[] = {
        {"16 lines", sixteen, false},
        {"18 lines", good + "x\r\n", false},
        {"a wide line", ClubFileBytes(wide), true},
        {"short lines", ClubFileBytes(shortLines), false},
        {"empty", "", false},
        {"one byte", "\x84", false},
        {"line ends only", std::string(40, '\n'), false},
        {"binary", std::string("\0\xff\r\x84}\n\r\r", 9) + std::string(300, '\0'), false},
        {"too large", std::string(200000, 'x'), false},
    };
    for (auto& c : cases) {
        std::string bytes = c.bytes;
        if (c.sums) {
            ClubText t = wide;
            ComputeClubChecksums(t);
            bytes = ClubFileBytes(t);
        }
        folder.Write("Zorvak.clb", bytes);
        Club = ClubState{};
        dialogs.Clear();
        EXPECT_TRUE(CheckClubFileLines(Path()).Malformed) << c.what;
        EXPECT_FALSE(Verify()) << c.what;
        EXPECT_TRUE(Club.ClubFileCorrupt) << c.what;
        EXPECT_FALSE(DeleteClubSlot(Path(), 1)) << c.what;
        EXPECT_FALSE(InsertClubResult(Slot("A", 1, 1, 1), Path(), true).Stored) << c.what;
        // The code can be empty or come from a damaged line; what counts is that reading it
        // neither fails nor returns more than the 15 columns of the field.
        EXPECT_EQ(ReadSlotPasswordCode(1, Path()).size() <= 15, true) << c.what;
        EXPECT_EQ(folder.Read("Zorvak.clb"), bytes) << c.what;
        // Three messages, one each from Verify, DeleteClubSlot and InsertClubResult. The line
        // check and the reading of the password code stay silent.
        EXPECT_EQ(dialogs.Texts(), QStringList(3, Quoted("The incorrect file"))) << c.what;
    }

    // A folder where the file should be.
    QFile::remove(Path());
    // A folder of that name exists but cannot be read as a file, so it counts as malformed and not
    // as missing. It is removed below to make room for a real file again.
    ASSERT_TRUE(QDir().mkdir(Path()));
    dialogs.Clear();
    EXPECT_TRUE(CheckClubFileLines(Path()).Malformed);
    EXPECT_FALSE(Verify());
    EXPECT_FALSE(DeleteClubSlot(Path(), 2));
    EXPECT_EQ(dialogs.Texts(), QStringList(2, Quoted("The incorrect file")));
    QDir().rmdir(Path());

    // A sound file is refused while the start-up line check has flagged it.
    folder.Write("Zorvak.clb", good);
    Club = ClubState{};
    Club.ClubFileMalformed = true;
    EXPECT_FALSE(Verify());
    Club = ClubState{};
    EXPECT_TRUE(Verify());
}

// Columns count from 1 and both ends are included, so 2 to 4 of "abcdef" is "bcd". A range past
// the end is clipped, an inverted one is empty, and a single column past the end gives a zero
// character.
TEST_F(ClubFiles, ColumnsOfShortLines) {
    EXPECT_EQ(ClubColumns("abcdef", 2, 4), "bcd");
    EXPECT_EQ(ClubColumns("abcdef", 5, 30), "ef");
    EXPECT_EQ(ClubColumns("abc", 45, 59), "");
    EXPECT_EQ(ClubColumns("", 1, 1), "");
    EXPECT_EQ(ClubColumns("abc", 3, 2), "");
    EXPECT_EQ(ClubColumn("abc", 3), 'c');
    EXPECT_EQ(ClubColumn("abc", 37), '\0');
    EXPECT_TRUE(IsEmptySlot(EmptySlotLine()));
    EXPECT_TRUE(IsEmptySlot("short"));
    EXPECT_FALSE(IsEmptySlot(Slot("A", 1, 1, 1)));
    // Line 17 shorter than ten columns keeps what it has.
    ClubText lines;
    lines[17] = "1";
    ComputeClubChecksums(lines);
    EXPECT_EQ(lines[17], "1         000000000000000000");
}

TEST_F(ClubFiles, LineCheckAndLanguageFlag) {
    EXPECT_FALSE(CheckClubFileLines(Path()).Exists);
    Store(NewClubText('1'));
    ClubLineCheck check = CheckClubFileLines(Path());
    EXPECT_TRUE(check.Exists);
    EXPECT_FALSE(check.Malformed);
    EXPECT_TRUE(check.RussianFlag);
    Store(NewClubText('0'));
    EXPECT_FALSE(CheckClubFileLines(Path()).RussianFlag);
    // LF alone also ends a line.
    std::string bytes = folder.Read("Zorvak.clb");
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    folder.Write("Zorvak.clb", bytes);
    EXPECT_FALSE(CheckClubFileLines(Path()).Malformed);
}

// Deleting a slot moves the ones below it up by one and leaves slot 5 empty. With P5 to P1 stored,
// deleting slot 3 gives P5, P4, P2, P1 and an empty line.
TEST_F(ClubFiles, DeleteSlot) {
    struct {
        int slot;
        std::vector<std::string> names; // "" for an empty slot
    } cases[] = {
        {1, {"P4,00", "P3,00", "P2,00", "P1,00", ""}},
        {3, {"P5,00", "P4,00", "P2,00", "P1,00", ""}},
        {5, {"P5,00", "P4,00", "P3,00", "P2,00", ""}},
    };
    for (auto& c : cases) {
        Store(WithSlots({5, 4, 3, 2, 1}));
        // Read permission for others is set so that a rewrite falling back to default permissions
        // can show up. The mask 0x7077 below leaves out Qt's user bits (0x0700), which describe
        // the current user and not the file's own mode.
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        EXPECT_TRUE(DeleteClubSlot(Path(), uint8_t(c.slot)));
        // The rewrite keeps the file's permissions (owner, group, others).
        EXPECT_EQ(QFile::permissions(Path()) & 0x7077,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        ClubText lines = Stored();
        for (int i = 1; i <= 5; ++i) {
            if (c.names[size_t(i - 1)].empty())
                EXPECT_EQ(lines[i], EmptySlotLine()) << c.slot;
            else
                EXPECT_EQ(Name(lines[i]), c.names[size_t(i - 1)]) << c.slot << " " << i;
        }
        EXPECT_TRUE(Verify());
    }
    Store(WithSlots({5, 4, 3, 2, 1}));
    std::string before = folder.Read("Zorvak.clb");
    // Slot numbers outside 1 to 5 are refused without a message and without touching the file; 6
    // and above would otherwise reach the top-ten lines.
    for (int slot : {0, 6, 7, 8, 255})
        EXPECT_FALSE(DeleteClubSlot(Path(), uint8_t(slot)));
    EXPECT_EQ(folder.Read("Zorvak.clb"), before);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The new line goes above the first slot whose rating is not higher, and the rest move down. In a
// full list the fifth drops out: 3 inserted into 5, 4, 3, 2, 1 lands in slot 3 and pushes P1,00
// off. With five better ratings the index is 0 and the list stays.
TEST_F(ClubFiles, InsertByRating) {
    struct {
        std::vector<double> ratings;
        double rating;
        int slot; // 0: five better players
        std::vector<std::string> names;
    } cases[] = {
        {{5, 3, 1}, 6, 1, {"New", "P5,00", "P3,00", "P1,00", ""}},
        {{5, 3, 1}, 3, 2, {"P5,00", "New", "P3,00", "P1,00", ""}}, // an equal rating goes above
        {{5, 3, 1}, 2, 3, {"P5,00", "P3,00", "New", "P1,00", ""}},
        {{5, 3, 1}, -4, 4, {"P5,00", "P3,00", "P1,00", "New", ""}},
        {{5, 4, 3, 2, 1}, 3, 3, {"P5,00", "P4,00", "New", "P3,00", "P2,00"}},
        {{5, 4, 3, 2, 1}, 0.5, 0, {"P5,00", "P4,00", "P3,00", "P2,00", "P1,00"}},
        {{}, -99.99, 1, {"New", "", "", "", ""}},
    };
    for (auto& c : cases) {
        ClubText lines = NewClubText();
        int n = 1;
        for (double r : c.ratings)
            lines[n++] = Slot('P' + FormatHundredths(0, r), r, 10, 100);
        Store(lines);
        std::string line = Slot("New", c.rating, 11, 150);
        ClubInsertResult r = InsertClubResult(line, Path(), false);
        EXPECT_EQ(r.SlotIndex, c.slot) << c.rating;
        EXPECT_EQ(r.Place, 0);
        ClubText stored = Stored();
        for (int i = 1; i <= 5; ++i) {
            const std::string& want = c.names[size_t(i - 1)];
            if (want.empty())
                EXPECT_EQ(stored[i], EmptySlotLine()) << c.rating << " " << i;
            else
                EXPECT_EQ(Name(stored[i]), want) << c.rating << " " << i;
        }
        if (c.slot) {
            EXPECT_EQ(stored[c.slot], line); // stored as given
        }
        EXPECT_TRUE(Verify()) << c.rating;
    }
    EXPECT_TRUE(dialogs.shown.empty());
    // A line of the wrong length or an empty slot line is an error of the caller, so it throws
    // instead of showing a message.
    EXPECT_THROW(InsertClubResult("too short", Path(), false), std::invalid_argument);
    EXPECT_THROW(InsertClubResult(EmptySlotLine(), Path(), false), std::invalid_argument);
}

// A closed cycle puts the score into the top ten as well as the slot. The table holds 1000 down to
// 100, so 600 enters above the old 600 at place 5 and the 100 falls off, while 50 gets place 0 and
// changes nothing there.
TEST_F(ClubFiles, ClosedCycleEntersTheTopTen) {
    struct {
        int score;
        int place;
        std::vector<int> scores; // the top ten afterwards
    } cases[] = {
        {600, 5, {1000, 900, 800, 700, 600, 600, 500, 400, 300, 200}}, // equal is beaten
        {1500, 1, {1500, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        {50, 0, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
        {100, 10, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
    };
    for (auto& c : cases) {
        ClubText lines = WithSlots({1});
        for (int p = 1; p <= 10; ++p)
            lines[p + 5] = Place('T' + std::to_string(p), 1100 - 100 * p);
        Store(lines);
        // Rating 2 beats the stored 1, so the new line always takes slot 1, which the checks below
        // rely on.
        ClubInsertResult r = InsertClubResult(Slot("Cycler", 2, 25, c.score), Path(), true);
        EXPECT_TRUE(r.Stored);
        EXPECT_EQ(r.Place, c.place) << c.score;
        EXPECT_EQ(r.Score, c.score);
        ClubText stored = Stored();
        for (int p = 1; p <= 10; ++p) {
            EXPECT_EQ(ClubColumns(stored[p + 5], 21, 26), PadLeft(c.scores[size_t(p - 1)], 6))
                << c.score << " place " << p;
        }
        if (c.place) {
            EXPECT_EQ(stored[c.place + 5], Place("Cycler", c.score));
        }
        // The slot's cycle starts again, whether or not it reached the ten.
        EXPECT_EQ(Name(stored[1]), "Cycler");
        EXPECT_EQ(ClubColumns(stored[1], 39, 44), "     0");
        EXPECT_TRUE(Verify());
    }
    // Without a closed cycle the top ten and the cycle score stay.
    ClubText lines = NewClubText();
    Store(lines);
    InsertClubResult(Slot("Runner", 2, 24, 700), Path(), false);
    ClubText stored = Stored();
    EXPECT_EQ(stored[6], EmptyTopTenLine());
    EXPECT_EQ(ClubColumns(stored[1], 39, 44), "   700");
}

TEST_F(ClubFiles, UnwritableFolderKeepsTheOldFile) {
    // The full disk binds root too, so this runs wherever the suite does;
    // the read-only folder binds root only where it can give up its right.
    for (const Refusal way : {Refusal::FullDisk, Refusal::ReadOnlyFolder}) {
        SCOPED_TRACE(RefusalName(way));
        dialogs.Clear();
        Store(WithSlots({5, 4, 3}));
        const std::string before = folder.Read("Zorvak.clb");
        {
            // The refusal lasts as long as this object, so the block ends before the folder is
            // inspected and the file verified.
            RefusedWrites refused(way, folder.Program());
            if (!refused.Holds()) {
                ASSERT_NE(way, Refusal::FullDisk) << "a file took bytes past the size limit";
                std::printf("this process writes into a read-only folder: that case not run\n");
                continue;
            }
            EXPECT_FALSE(DeleteClubSlot(Path(), 1));
            EXPECT_EQ(dialogs.Texts(), QStringList{"Error of disk writing!"});
            dialogs.Clear();
            // A closed cycle and the slot are written together: one message.
            EXPECT_FALSE(InsertClubResult(Slot("New", 9, 25, 900), Path(), true).Stored);
            EXPECT_EQ(dialogs.Texts(), QStringList{"Error of disk writing!"});
        }
        EXPECT_EQ(folder.Read("Zorvak.clb"), before);
        // No second file may remain in the folder after a failed write, so a temporary copy would
        // be noticed here.
        EXPECT_EQ(folder.Entries(), QStringList{"Zorvak.clb"});
        EXPECT_TRUE(Verify());
    }
}

// A sound file without write permission still verifies, but with a warning and a flag. Both
// rewriting operations then return failure silently and leave the bytes alone.
TEST_F(ClubFiles, ReadOnlyFileIsVerifiedButNeverRewritten) {
    Store(WithSlots({5, 4}));
    std::string before = folder.Read("Zorvak.clb");
    QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_TRUE(Verify());
    EXPECT_TRUE(Club.ClubFileBadAttributes);
    EXPECT_EQ(dialogs.Texts(),
              QStringList{"The file \"" + Path() +
                          "\" has incorrect attributes!\n\rThe work of the program will be "
                          "incorrect!"});
    dialogs.Clear();
    EXPECT_FALSE(DeleteClubSlot(Path(), 1));
    EXPECT_FALSE(InsertClubResult(Slot("New", 9, 1, 9), Path(), false).Stored);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(folder.Read("Zorvak.clb"), before);
    // Write permission is given back before the fixture removes its folder, since some systems
    // refuse to delete a read-only file.
    QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
}

// A password is padded with spaces to five characters before it is encoded into 15 digits.
// Trailing spaces therefore make no difference, and an empty password has a code of its own, equal
// to that of five spaces.
TEST_F(ClubFiles, SlotPasswordCode) {
    std::string empty = EncodeSlotPassword("");
    EXPECT_EQ(empty.size(), 15u);
    EXPECT_EQ(empty.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(empty, EncodeSlotPassword("     "));
    EXPECT_EQ(EncodeSlotPassword("abc"), EncodeSlotPassword("abc  "));
    EXPECT_EQ(PadSlotPassword("abc"), "abc  ");
    EXPECT_NE(EncodeSlotPassword("abc"), EncodeSlotPassword("abd"));
    EXPECT_NE(EncodeSlotPassword("abc"), EncodeSlotPassword("ABC"));
    EXPECT_NE(EncodeSlotPassword("abc"), empty);
    // The code depends on the key.
    std::string code = EncodeSlotPassword("\xC0\xE1\xE2"); // Cyrillic letters
    // The key is read from the global Club at the time of encoding, so the same three bytes now
    // give another code.
    Club.SlotPasswordKey = "another key";
    EXPECT_NE(EncodeSlotPassword("\xC0\xE1\xE2"), code);
    Club = ClubState{};

    ClubText lines = NewClubText();
    lines[2] = Slot("Pat", 1, 1, 1, EncodeSlotPassword("pw"));
    Store(lines);
    std::string stored = ReadSlotPasswordCode(2, Path());
    EXPECT_EQ(stored, EncodeSlotPassword("pw"));
    EXPECT_TRUE(SlotPasswordMatches("pw", stored));
    EXPECT_TRUE(SlotPasswordMatches("pw   ", stored));
    EXPECT_FALSE(SlotPasswordMatches("pw2", stored));
    // A stored code of the wrong length is simply no match.
    EXPECT_FALSE(SlotPasswordMatches("pw", "123"));
    // Slot 6 would be a top-ten line, so it yields an empty code, just as a file that does not
    // exist does.
    EXPECT_EQ(ReadSlotPasswordCode(6, Path()), "");
    EXPECT_EQ(ReadSlotPasswordCode(1, folder.Program() + "none"), "");
}
