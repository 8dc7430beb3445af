// The start's hold on the program folder: a copy running on this machine is
// refused, a lock from another machine is shown and taken over only on Yes,
// and a start that ends leaves the folder's files as they were.
#include "core/ProgramFolderLock.h"

#include "core/CoreState.h"
#include "support/FakeDialogs.h"
#include "support/RefusedWrites.h"
#include "support/SelfProcess.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace {

// The second copy: this test program started again on a folder, which takes
// the folder's lock, writes "held" beside it and waits to be killed (30 s at
// most), before any test is set up.
[[maybe_unused]] const bool g_holderRole = [] {
    const char* folder = std::getenv("ZORVAK_LOCK_HOLDER");
    if (!folder) return false;
    Folders::SetProgramFolder(QString::fromLocal8Bit(folder));
    if (!FolderLock::Take()) _exit(3);
    QFile marker(Folders::ProgramFolder() + QStringLiteral("held"));
    if (marker.open(QIODevice::WriteOnly)) marker.write("held");
    marker.close();
    std::this_thread::sleep_for(std::chrono::seconds(30));
    _exit(4);
}();

// Every file under a folder, with its bytes and its time.
using Snapshot = std::map<QString, std::pair<QByteArray, QDateTime>>;
Snapshot SnapshotOf(const QString& root) {
    Snapshot s;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        s[path] = {f.readAll(), it.fileInfo().lastModified()};
    }
    return s;
}

class ProgramFolderLockTest : public testing::Test {
protected:
    TempProgramFolder folder;
    FakeDialogs dialogs;
    QString Path() const { return folder.Program() + QLatin1String(FolderLock::FileName); }
    // These tests take the lock themselves, as the start does: the one a
    // temporary program folder takes for the run is let go first.
    void SetUp() override { FolderLock::Release(); }
    QString Shown() const { return QDir::toNativeSeparators(folder.Program()); }

    void WriteForeignLock(const QDateTime& taken) const {
        folder.Write(QLatin1String(FolderLock::FileName),
                     "31337\nzorvak\nfar-away\n0123456789abcdef0123456789abcdef\n"
                     "11111111-2222-3333-4444-555555555555\n");
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(taken, QFileDevice::FileModificationTime));
    }
};

TEST_F(ProgramFolderLockTest, ACopyRunningOnThisMachineIsRefusedAndAKilledOneIsTakenOverSilently) {
    folder.Write(QStringLiteral("Zorvak.ini"), "[Main]\nLanguage=0\n");
    {
        SelfProcess holder({"ZORVAK_LOCK_HOLDER=" + folder.Program().toStdString()});
        for (int i = 0; i < 3000 && !folder.Exists(QStringLiteral("held")); ++i)
            QThread::msleep(10);
        ASSERT_TRUE(folder.Exists(QStringLiteral("held")));
        const Snapshot before = SnapshotOf(folder.Shared());

        EXPECT_FALSE(TakeProgramFolder());
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, ShownDialog::Plain);
        EXPECT_EQ(dialogs.shown[0].text, W::ProgramFolderInUse().arg(Shown()));
        EXPECT_FALSE(FolderLock::Held());
        EXPECT_EQ(SnapshotOf(folder.Shared()), before);
        dialogs.Clear();
        holder.Kill();
    }
    // The killed copy's lock is still there, naming a process gone from this
    // machine: taken without a word.
    ASSERT_TRUE(QFile::exists(Path()));
    EXPECT_TRUE(TakeProgramFolder());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(FolderLock::Held());
}

TEST_F(ProgramFolderLockTest, ALockOfAnotherMachineIsTakenOverOnYesAndLeftOnNo) {
    const QDateTime taken(QDate(2026, 3, 14), QTime(9, 26), Qt::LocalTime);
    WriteForeignLock(taken);
    const Snapshot before = SnapshotOf(folder.Shared());
    const QString question = W::ProgramFolderLockedElsewhere().arg(
        Shown(), QStringLiteral("far-\u2060away"), QStringLiteral("31337"),
        QStringLiteral("2026-03-14 09:26"));

    dialogs.answers = {Dialogs::Result::No};
    EXPECT_FALSE(TakeProgramFolder());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.toStdString(), question.toStdString());
    EXPECT_EQ(dialogs.shown[0].buttons, Dialogs::mbYes | Dialogs::mbNo);
    EXPECT_FALSE(FolderLock::Held());
    EXPECT_EQ(SnapshotOf(folder.Shared()), before);

    dialogs.Clear();
    dialogs.answers = {Dialogs::Result::Yes};
    EXPECT_TRUE(TakeProgramFolder());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.toStdString(), question.toStdString());
    EXPECT_TRUE(FolderLock::Held());
    const std::optional<FolderLock::Holder> now = FolderLock::ReadHolder(Path());
    ASSERT_TRUE(now);
    EXPECT_EQ(now->Pid, QCoreApplication::applicationPid());
}

TEST_F(ProgramFolderLockTest, TheQuestionNamesTheMachineTheProcessAndTheTimeInEveryLanguage) {
    FolderLock::Holder h;
    h.Pid = 31337;
    h.Host = QStringLiteral("far-away");
    h.Taken = QDateTime(QDate(2026, 3, 14), QTime(9, 26), Qt::LocalTime);
    const auto saved = Core.LanguageIndex;
    for (int language = 0; language < 10; ++language) {
        Core.LanguageIndex = uint8_t(language);
        const QString text =
            TakeOverQuestion(FolderLock::State::OtherMachine, h, QStringLiteral("/f/"));
        // The computer's name stays on one line.
        for (const QString& part : {QStringLiteral("/f/"), QStringLiteral("far-\u2060away"),
                                    QStringLiteral("31337"), QStringLiteral("2026-03-14 09:26")})
            EXPECT_TRUE(text.contains(part)) << language << " " << part.toStdString();
        const QString unreadable =
            TakeOverQuestion(FolderLock::State::Unreadable, std::nullopt, QStringLiteral("/f/"));
        EXPECT_TRUE(unreadable.contains(QStringLiteral("/f/")) &&
                    unreadable.contains(QStringLiteral("Zorvak.lock")))
            << language;
    }
    Core.LanguageIndex = saved;
    // What the file names is shown as plain text, whatever it holds.
    h.Host = QStringLiteral("<b>far</b>\nbox");
    const QString odd = TakeOverQuestion(FolderLock::State::OtherMachine, h, QStringLiteral("/f/"));
    EXPECT_TRUE(odd.contains(QStringLiteral("?b?far??b??box"))) << odd.toStdString();
    // The time is the local one the lock file's time stands for.
    EXPECT_EQ(LockTakenText(h.Taken.toUTC()), QStringLiteral("2026-03-14 09:26"));
}

TEST_F(ProgramFolderLockTest, ALockFileThatNamesNobodyIsAskedAbout) {
    folder.Write(QLatin1String(FolderLock::FileName), "");
    dialogs.answers = {Dialogs::Result::No};
    EXPECT_FALSE(TakeProgramFolder());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              W::ProgramFolderLockUnreadable().arg(Shown(), QStringLiteral("Zorvak.lock")));
    EXPECT_TRUE(QFile::exists(Path()));
    dialogs.answers = {Dialogs::Result::Yes};
    EXPECT_TRUE(TakeProgramFolder());
    EXPECT_TRUE(FolderLock::Held());
}

TEST_F(ProgramFolderLockTest, AFolderWhereNoLockCanBeMadeStartsWithoutOne) {
    RefusedWrites refused(Refusal::ReadOnlyFolder, folder.Program());
    if (!refused.Holds()) GTEST_SKIP() << "this process writes into a read-only folder";
    EXPECT_TRUE(TakeProgramFolder());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(FolderLock::Held());
}

} // namespace
