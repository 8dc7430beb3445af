// The journal of writes whose outcome is not known yet: what it keeps
// survives a restart as it was, and a damaged file is reported and kept
// aside, never a crash, with the entries that still read used.
#include "online/PendingWrites.h"

#include "core/CoreState.h"
#include "engine/GameState.h"
#include "online/OnlineState.h"
#include "platform/FolderLock.h"
#include "support/FakeDialogs.h"
#include "support/RefusedWrites.h"
#include "support/SelfProcess.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

TPendingWrite ScoreEntry(int score) {
    TPendingWrite w;
    w.Kind = PendingKind::Score;
    w.Set("Nick", "A");
    w.Set("Score", score);
    return w;
}

// A second copy of the program on a folder, as a process of its own: this
// very test program started again, which takes the role below before its
// tests are even set up.
//   "try":  takes the folder and keeps an entry; exits 0 when both were
//           refused, 1 when both went through, 2 otherwise.
//   "hold": takes the folder, writes "held" beside it, and waits to be
//           killed (30 s at most).
[[maybe_unused]] const bool g_childRole = [] {
    const char* folder = std::getenv("ZORVAK_JOURNAL_CHILD");
    const char* role = std::getenv("ZORVAK_JOURNAL_ROLE");
    if (!folder || !role) return false;
    Folders::SetProgramFolder(QString::fromLocal8Bit(folder));
    const bool taken = FolderLock::Take();
    if (std::strcmp(role, "hold") == 0) {
        if (!taken) _exit(3);
        QFile marker(Folders::ProgramFolder() + QStringLiteral("held"));
        if (marker.open(QIODevice::WriteOnly)) marker.write("held");
        marker.close();
        std::this_thread::sleep_for(std::chrono::seconds(30));
        _exit(4);
    }
    // What it would tell is recorded, not shown.
    static FakeDialogs dialogs;
    const bool kept = !PendingWrites::Keep(ScoreEntry(7)).empty();
    _exit(!taken && !kept ? 0 : taken && kept ? 1 : 2);
}();

// A second copy of the program on the folder, in the role `role`.
class SecondCopy : public SelfProcess {
public:
    SecondCopy(const QString& folder, const char* role)
        : SelfProcess({"ZORVAK_JOURNAL_CHILD=" + folder.toStdString(),
                       std::string("ZORVAK_JOURNAL_ROLE=") + role},
                      "ZORVAK_JOURNAL_") {}
    // Its exit code, waited for at most 30 s (-1: it did not end).
    int Wait() { return ExitCode(30000); }
};

class PendingWritesTest : public testing::Test {
protected:
    TempProgramFolder folder;
    FakeDialogs dialogs;
    void SetUp() override {
        Game = GameState{};
        Online = OnlineState{};
        // Nothing asked leaves the machine.
        Core.TopTenServer = "http://127.0.0.1:1/top10.php";
    }
};

TEST_F(PendingWritesTest, EntriesComeBackAsTheyWereKept) {
    TPendingWrite transfer;
    transfer.Kind = PendingKind::Transfer;
    transfer.Set("From", "\xC0\xED\xED\xE0 x=1%"); // 8-bit, a blank, "=" and "%"
    transfer.Set("To", "Boris");
    transfer.Set("Amount", 7);
    transfer.Set("FromBefore", 110);
    transfer.Set("ToBefore", 0);
    TQivGame g;
    g.Kon = 11;
    g.Rating = 700.0 / 11 + 11.0 / 25;
    g.R2 = "#";
    TPendingWrite charge;
    charge.Kind = PendingKind::Charge;
    charge.Set("Nick", "Ace");
    charge.SetRecord("Charged", g);
    charge.SetRecord("Read", TQivGame{});
    const std::string a = PendingWrites::Keep(transfer);
    const std::string b = PendingWrites::Keep(charge);
    EXPECT_NE(a, b);

    const std::vector<TPendingWrite> read = PendingWrites::Load();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Kind, "transfer");
    EXPECT_EQ(read[0].Get("From"), "\xC0\xED\xED\xE0 x=1%");
    EXPECT_EQ(read[0].Int("Amount"), 7);
    const std::optional<TQivGame> back = read[1].Record("Charged");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kon, 11);
    EXPECT_EQ(back->Rating, g.Rating); // exactly, so it compares with what was read
    EXPECT_FALSE(read[1].Record("Settled"));

    // Replaced by its id, then dropped; no entries leave no file.
    TPendingWrite next = read[0];
    next.Set("Step", "debit");
    PendingWrites::Keep(next);
    EXPECT_EQ(PendingWrites::Find(a)->Get("Step"), "debit");
    EXPECT_EQ(PendingWrites::OfKind(PendingKind::Transfer, "To", "Boris").size(), 1u);
    PendingWrites::Drop(a);
    PendingWrites::Drop(b);
    EXPECT_TRUE(PendingWrites::Load().empty());
    EXPECT_FALSE(QFile::exists(PendingWrites::Path()));
}

TEST_F(PendingWritesTest, ADamagedJournalIsKeptAsideAndWhatReadsIsUsed) {
    const struct {
        const char* what;
        std::string text;
        size_t entries;
    } cases[] = {
        {"text before any entry", "garbage\n[Write]\nKind=score\nId=1\nNick=A\nScore=5\n", 1},
        {"a line that is no value",
         "[Write]\nKind=score\nId=1\n\x01\x02\xFF\n[Write]\nKind=score\nId=2\nNick=A\nScore=5\n",
         1},
        {"a broken escape", "[Write]\nKind=score\nId=1\nScore=5\nNick=%4\n", 0},
        {"an entry without its kind", "[Write]\nId=1\n[Write]\nKind=score\nId=2\nNick=A\nScore=5\n",
         1},
        {"no text at all", std::string("\0\0\0\xFE\xFF", 5), 0},
        {"cut off", "[Write]\nKind=sco", 0},
        // Well formed, but without what it would be settled by.
        {"a transfer without its amount",
         "[Write]\nKind=transfer\nId=1\nFrom=A\nTo=B\nFromBefore=1\nToBefore=x\n", 0},
        {"a charge without its record", "[Write]\nKind=charge\nId=1\nNick=A\nRead.Kon=3\n", 0},
        {"a kind of its own", "[Write]\nKind=gift\nId=1\nNick=A\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(PendingWrites::Path() + QStringLiteral(".damaged"));
        folder.Write(QLatin1String(PendingWrites::FileName), c.text);
        EXPECT_EQ(PendingWrites::Load().size(), c.entries);
        EXPECT_TRUE(QFile::exists(PendingWrites::Path() + QStringLiteral(".damaged")));
        // Nobody signed in: nothing is asked, and nothing breaks.
        FinishPendingWrites();
    }
    // A sound journal is not kept aside.
    QFile::remove(PendingWrites::Path() + QStringLiteral(".damaged"));
    folder.Write(QLatin1String(PendingWrites::FileName),
                 "; note\n\n[Write]\nKind=score\nId=4\nNick=A\nScore=9\n");
    EXPECT_EQ(PendingWrites::Load().size(), 1u);
    EXPECT_FALSE(QFile::exists(PendingWrites::Path() + QStringLiteral(".damaged")));
}

TEST_F(PendingWritesTest, AnEntryThatReadsWholeIsKeptWhateverLiesAroundIt) {
    const std::string entry = "[Write]\nKind=score\nId=5\nNick=A\nScore=9\n";
    const struct {
        const char* what;
        std::string text;
        size_t entries;
        bool told; // an entry could not be read whole
    } cases[] = {
        {"a text line after it", entry + "hello there\n", 1, false},
        {"binary bytes after it", entry + std::string("\x01\xFF\xFE\x00\x02\n", 6), 1, false},
        {"a name cut inside it", "[Write]\nKind=score\nId=5\nNi\nNick=A\nScore=9\n", 1, false},
        {"the same entry twice", entry + "\n" + entry, 1, false},
        {"a figure cut short at the end", "[Write]\nKind=score\nId=5\nNick=A\nScore=9", 0, true},
        {"a cut entry after a whole one", entry + "[Write]\nKind=score\nId=6\nNick=A\nSco", 1,
         true},
        {"a huge file", entry + std::string(50 << 20, 'x') + "\n", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.Clear();
        folder.Write(QLatin1String(PendingWrites::FileName), c.text);
        EXPECT_EQ(PendingWrites::Load().size(), c.entries);
        EXPECT_TRUE(QFile::exists(PendingWrites::Path() + QStringLiteral(".damaged")));
        FinishPendingWrites();
        // Told once, in plain words, never silently dropped.
        EXPECT_EQ(dialogs.Texts().contains(W::PendingUnreadable()), c.told);
        FinishPendingWrites();
        EXPECT_LE(dialogs.Texts().count(W::PendingUnreadable()), 1);
        QFile::remove(PendingWrites::Path() + QStringLiteral(".damaged"));
    }
}

TEST_F(PendingWritesTest, AJournalThatCannotBeStoredRefusesTheWriteAndKeepsWhatItHeld) {
    const std::string before = "[Write]\nKind=score\nId=5\nNick=A\nScore=9\n";
    for (const Refusal way : {Refusal::FullDisk, Refusal::ReadOnlyFolder}) {
        SCOPED_TRACE(RefusalName(way));
        folder.Write(QLatin1String(PendingWrites::FileName), before);
        ASSERT_EQ(PendingWrites::Load().size(), 1u);
        {
            const RefusedWrites refused(way, folder.Program());
            if (!refused.Holds()) GTEST_SKIP() << "the folder cannot be made to refuse writes";
            // Not stored: no Id, so the caller sends nothing.
            EXPECT_EQ(PendingWrites::Keep(ScoreEntry(3)), "");
            EXPECT_EQ(PendingWrites::Journal().Entries().size(), 1u);
        }
        EXPECT_EQ(folder.Read(QLatin1String(PendingWrites::FileName)), before);
        EXPECT_EQ(PendingWrites::Load().size(), 1u);
    }
    // A folder in the journal's place: nothing reads, nothing is kept, and
    // the member is told.
    QFile::remove(PendingWrites::Path());
    ASSERT_TRUE(QDir().mkpath(PendingWrites::Path()));
    EXPECT_TRUE(PendingWrites::Load().empty());
    EXPECT_EQ(PendingWrites::Keep(ScoreEntry(3)), "");
    FinishPendingWrites();
    EXPECT_TRUE(dialogs.Texts().contains(W::PendingUnreadable()));
}

TEST_F(PendingWritesTest, AFieldTwiceOrAMissingEndMakesTheEntryUnreadableAndIsToldOnce) {
    // What this program writes: its format line, and an end line closing
    // every entry.
    ASSERT_FALSE(PendingWrites::Keep(ScoreEntry(3)).empty());
    const std::string written = folder.Read(QLatin1String(PendingWrites::FileName));
    EXPECT_NE(written.find("\nFormat=2\n"), std::string::npos);
    EXPECT_NE(written.find("\nEnd=1\n"), std::string::npos);
    const std::string transfer = "[Write]\nKind=transfer\nAmount=7\nFrom=A\nFromBefore=9\nId=1\n"
                                 "Step=debit\nTo=B\nToBefore=0\nEnd=1\n";
    const std::string series =
        "[Write]\nKind=series\nCity=T\nId=2\nNick=A\nRows=1\nScore=5\nStep=write\nEnd=1\n";
    const std::string result = "[Write]\nKind=result\nCloses=1\nId=3\nNick=A\nRead.Best=0\n"
                               "Read.Kon=1\nRead.KonL=0\nRead.R1=0\nRead.R2=#\nRead.Rating=1\n"
                               "Read.Score=0\nRead.Sessions=0\nScore=5\nSettled.Best=0\n"
                               "Settled.Kon=1\nSettled.KonL=1\nSettled.R1=0\nSettled.R2=#\n"
                               "Settled.Rating=1\nSettled.Score=5\nSettled.Sessions=0\n";
    const struct {
        const char* what;
        std::string text;
        size_t entries;
        int unreadable;
    } cases[] = {
        // A damaged section line: the next entry's fields would overwrite the
        // transfer's.
        {"a section line damaged",
         "Format=2\n" + transfer +
             "[WritC]\nKind=score\nId=4\nNick=A\n"
             "Score=5\nEnd=1\n" +
             series,
         1, 1},
        {"the same without the format line",
         "[Write]\nKind=transfer\nAmount=7\nFrom=A\nFromBefore=9\nId=1\nStep=debit\nTo=B\n"
         "ToBefore=0\n[WritC]\nKind=score\nId=4\nNick=A\nScore=5\n",
         0, 1},
        {"a field twice", "Format=2\n" + series.substr(0, series.size() - 6) + "Rows=2\nEnd=1\n", 0,
         1},
        // Cut at a line boundary: the end line (and what stood before it) is
        // gone.
        {"an entry cut before its end", "Format=2\n" + transfer + result, 1, 1},
        {"a series cut before its count", "Format=2\n[Write]\nKind=series\nCity=T\nId=2\nNick=A\n",
         0, 1},
        // An older program's file still reads.
        {"an older file", result + "\n[Write]\nKind=score\nId=8\nNick=A\nScore=5\n", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(PendingWrites::Path() + QStringLiteral(".damaged"));
        folder.Write(QLatin1String(PendingWrites::FileName), c.text);
        EXPECT_EQ(PendingWrites::Load().size(), c.entries);
        EXPECT_EQ(PendingWrites::Journal().Unreadable(), c.unreadable);
        dialogs.Clear();
        FinishPendingWrites();
        EXPECT_EQ(dialogs.Texts().count(W::PendingUnreadable()), c.unreadable > 0 ? 1 : 0);
        // The next start, with the damaged file still there and kept aside as
        // it is: told already.
        if (c.unreadable > 0) {
            folder.Write(QLatin1String(PendingWrites::FileName), c.text);
            PendingWrites::Load();
            dialogs.Clear();
            FinishPendingWrites();
            EXPECT_FALSE(dialogs.Texts().contains(W::PendingUnreadable()));
        }
    }
}

TEST_F(PendingWritesTest, AStaleCopyOfADroppedEntryDoesNotComeBack) {
    const std::string id = PendingWrites::Keep(ScoreEntry(3));
    ASSERT_FALSE(id.empty());
    TPendingWrite stale = *PendingWrites::Find(id);
    ASSERT_TRUE(PendingWrites::Drop(id));
    stale.Set("Step", "credit");
    EXPECT_EQ(PendingWrites::Keep(stale), "");
    EXPECT_FALSE(PendingWrites::Find(id));
    EXPECT_TRUE(PendingWrites::Load().empty());
}

TEST_F(PendingWritesTest, IdsGrowAndAreNeverGivenTwiceAlsoAfterARestart) {
    const std::string a = PendingWrites::Keep(ScoreEntry(1));
    const std::string b = PendingWrites::Keep(ScoreEntry(2));
    ASSERT_FALSE(a.empty());
    EXPECT_LT(std::stoll(a), std::stoll(b));
    PendingWrites::Drop(a);
    // The next run, with b still kept, and again once the file is gone.
    PendingWrites::Load();
    const std::string c = PendingWrites::Keep(ScoreEntry(3));
    EXPECT_LT(std::stoll(b), std::stoll(c));
    PendingWrites::Drop(b);
    PendingWrites::Drop(c);
    EXPECT_FALSE(QFile::exists(PendingWrites::Path()));
    QThread::msleep(2); // the clock the Ids start from moves on
    PendingWrites::Load();
    EXPECT_LT(std::stoll(c), std::stoll(PendingWrites::Keep(ScoreEntry(4))));
}

TEST_F(PendingWritesTest, ASecondCopyOnTheFolderStoresNothingAndAKilledOneHoldsNothing) {
    // This process holds the folder: a second one can neither take it nor
    // keep an entry in its journal.
    ASSERT_FALSE(PendingWrites::Keep(ScoreEntry(1)).empty());
    ASSERT_TRUE(FolderLock::Held());
    const std::string kept = folder.Read(QLatin1String(PendingWrites::FileName));
    {
        SecondCopy second(folder.Program(), "try");
        EXPECT_EQ(second.Wait(), 0);
    }
    EXPECT_EQ(folder.Read(QLatin1String(PendingWrites::FileName)), kept);
    // Let go, a second copy takes it and keeps its entry.
    FolderLock::Release();
    {
        SecondCopy second(folder.Program(), "try");
        EXPECT_EQ(second.Wait(), 1);
    }
    // A copy that holds the folder and is killed leaves a stale lock,
    // which the next start takes over.
    {
        SecondCopy holder(folder.Program(), "hold");
        for (int i = 0; i < 3000 && !folder.Exists(QStringLiteral("held")); ++i)
            QThread::msleep(10);
        ASSERT_TRUE(folder.Exists(QStringLiteral("held")));
        EXPECT_FALSE(FolderLock::Take());
        holder.Kill();
    }
    EXPECT_TRUE(folder.Exists(QLatin1String(FolderLock::FileName)));
    EXPECT_TRUE(FolderLock::Take());
    EXPECT_EQ(PendingWrites::Load().size(), 2u);
}

} // namespace
