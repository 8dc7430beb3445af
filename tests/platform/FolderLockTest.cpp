// The program folder's lock: who holds it is read from the lock file, a
// copy gone from this machine is taken over, and a lock that names another
// machine is left alone until it is taken over on purpose.
#include "platform/FolderLock.h"

#include "support/RefusedWrites.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

using FolderLock::Holder;
using FolderLock::Machine;
using FolderLock::State;

// A made-up machine handed to Judge in place of the real one, so the table below gives the same
// answers wherever the tests run.
const Machine Here{QStringLiteral("here"), "aaaa", "boot-now"};

// The process id and program name are the same in each holder made here, so the cases differ only
// in host, machine id and boot id. An empty id stands for a lock file that gave none.
Holder Named(const char* host, const QByteArray& id, const QByteArray& boot) {
    Holder h;
    h.Pid = 4242;
    h.App = QStringLiteral("zorvak");
    h.Host = QString::fromLatin1(host);
    h.MachineId = id;
    h.BootId = boot;
    return h;
}

TEST(FolderLockJudge, TellsThisMachineAliveOrDeadFromAnotherMachineAndNoLock) {
    struct Case {
        const char* what;
        bool made, exists;
        // With no holder, `exists` decides: a file that is there but names nobody is Unreadable,
        // and no file at all after a failed attempt is CannotMake.
        std::optional<Holder> holder;
        // Whether the named process runs is passed in, not looked up. It only counts once machine
        // and boot fit: the earlier-boot case passes true and still expects DeadHere, since
        // process ids are given out anew after a restart.
        bool running;
        State expected;
    };
    // The machine id outranks the host name: "renamed" with id "aaaa" is still this machine, while
    // "here" with "bbbb" is another one. The host name decides only where the id is empty, and a
    // lock with neither counts as dead here. An empty boot id is not taken for an earlier boot, as
    // the "renamed" case shows.
    const Case cases[] = {
        {"made", true, false, std::nullopt, false, State::Held},
        {"cannot be made", false, false, std::nullopt, false, State::CannotMake},
        {"names nobody", false, true, std::nullopt, false, State::Unreadable},
        {"this machine, running", false, true, Named("here", "aaaa", "boot-now"), true,
         State::AliveHere},
        {"this machine, gone", false, true, Named("here", "aaaa", "boot-now"), false,
         State::DeadHere},
        {"this machine, an earlier boot", false, true, Named("here", "aaaa", "boot-then"), true,
         State::DeadHere},
        {"this machine under another host name", false, true, Named("renamed", "aaaa", ""), true,
         State::AliveHere},
        {"another machine", false, true, Named("far", "bbbb", "boot-far"), false,
         State::OtherMachine},
        {"another machine of the same host name", false, true, Named("here", "bbbb", "boot-now"),
         false, State::OtherMachine},
        {"no machine id, this host", false, true, Named("here", "", ""), true, State::AliveHere},
        {"no machine id, this host, gone", false, true, Named("here", "", ""), false,
         State::DeadHere},
        {"no machine id, another host", false, true, Named("far", "", ""), false,
         State::OtherMachine},
        {"no host at all", false, true, Named("", "", ""), false, State::DeadHere},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderLock::Judge(c.made, c.exists, c.holder, Here, c.running), c.expected)
            << c.what;
}

class FolderLockTest : public testing::Test {
protected:
    // Built before SetUp runs, so the lock it takes is already there for SetUp to let go.
    TempProgramFolder folder;
    QString Path() const { return folder.Program() + QLatin1String(FolderLock::FileName); }
    // These tests take the lock themselves, as the start does: the one a
    // temporary program folder takes for the run is let go first.
    void SetUp() override { FolderLock::Release(); }

    // A lock file as a copy on another machine leaves it, taken at `taken`.
    void WriteForeignLock(const char* host, qint64 pid, const QDateTime& taken) const {
        // One value a line: process id, program, host, machine id, boot id. The time is not in the
        // text; ReadHolder's `Taken` is checked against the file's modification time.
        folder.Write(QLatin1String(FolderLock::FileName),
                     std::to_string(pid) + "\nzorvak\n" + host +
                         "\n0123456789abcdef0123456789abcdef\n"
                         "11111111-2222-3333-4444-555555555555\n");
        // ReadWrite keeps the bytes just written, where WriteOnly alone would empty the file. The
        // time is set after the write because writing would renew it. A failed ASSERT leaves only
        // this helper, not the test that called it.
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(taken, QFileDevice::FileModificationTime));
    }
};

TEST_F(FolderLockTest, ALockOfAnotherMachineIsReadAndLeftUntilTakenOver) {
    const QDateTime taken(QDate(2026, 3, 14), QTime(9, 26));
    WriteForeignLock("far-away", 31337, taken);
    // Kept to show, after two refused calls of Take, that neither of them touched the other
    // machine's file.
    const std::string foreign = folder.Read(QLatin1String(FolderLock::FileName));

    EXPECT_FALSE(FolderLock::Take());
    EXPECT_EQ(FolderLock::LastState(), State::OtherMachine);
    // Refused because somebody else holds it, so the folder is in use though not held by this
    // process. A folder where no lock can be made gives false for both.
    EXPECT_TRUE(FolderLock::InUse());
    EXPECT_FALSE(FolderLock::Held());
    ASSERT_TRUE(FolderLock::LastHolder());
    const Holder h = *FolderLock::LastHolder();
    EXPECT_EQ(h.Pid, 31337);
    EXPECT_EQ(h.Host, QStringLiteral("far-away"));
    EXPECT_EQ(h.App, QStringLiteral("zorvak"));
    EXPECT_EQ(h.MachineId, QByteArray("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(h.Taken, taken);
    // Asked again, the same: the lock is never stale by itself.
    EXPECT_FALSE(FolderLock::Take());
    EXPECT_EQ(folder.Read(QLatin1String(FolderLock::FileName)), foreign);

    // TakeOver follows a refused Take, and goes ahead here because the file is still the one that
    // Take reported.
    ASSERT_TRUE(FolderLock::TakeOver());
    EXPECT_TRUE(FolderLock::Held());
    EXPECT_FALSE(FolderLock::InUse());
    const std::optional<Holder> now = FolderLock::ReadHolder(Path());
    ASSERT_TRUE(now);
    EXPECT_EQ(now->Pid, QCoreApplication::applicationPid());
    // Judges the new file as a second copy on this machine would find it: not made by the asker,
    // already there, its process running. AliveHere also shows that the identity written to the
    // file matches Machine::Current().
    EXPECT_EQ(FolderLock::Judge(false, true, now, Machine::Current(), true), State::AliveHere);
    FolderLock::Release();
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(FolderLockTest, ATakeOverOfALockThatChangedMeanwhileJudgesItAgain) {
    WriteForeignLock("far-away", 31337, QDateTime(QDate(2026, 3, 14), QTime(9, 26)));
    ASSERT_FALSE(FolderLock::Take());
    // While the user was asked, the lock was let go and taken on a third
    // machine.
    QFile::remove(Path());
    // Same machine and boot id as the first lock, since the helper writes fixed ones; only host,
    // process id and time tell the two apart.
    WriteForeignLock("third", 777, QDateTime(QDate(2026, 3, 15), QTime(8, 0)));
    const std::string third = folder.Read(QLatin1String(FolderLock::FileName));
    EXPECT_FALSE(FolderLock::TakeOver());
    EXPECT_EQ(FolderLock::LastState(), State::OtherMachine);
    // The refusal also renews LastHolder, so a second question to the user can name "third" and
    // not the "far-away" lock that is gone.
    ASSERT_TRUE(FolderLock::LastHolder());
    EXPECT_EQ(FolderLock::LastHolder()->Host, QStringLiteral("third"));
    EXPECT_EQ(folder.Read(QLatin1String(FolderLock::FileName)), third);
    // Let go there meanwhile: the take-over simply takes it.
    QFile::remove(Path());
    EXPECT_TRUE(FolderLock::TakeOver());
    EXPECT_TRUE(FolderLock::Held());
}

TEST_F(FolderLockTest, ALockOfThisMachineWhoseHolderIsGoneIsTakenAtOnce) {
    // The real host and ids are needed here, because Take judges against the machine it runs on;
    // made-up ones would come out as OtherMachine.
    const QString host = QSysInfo::machineHostName();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A process id no process has (above the kernel's largest), and a
    // running process (init) named in a lock from before this boot.
    const Case cases[] = {
        {"a process that is gone", "99999999\nzorvak\n" + host.toStdString() + "\n" +
                                       QSysInfo::machineUniqueId().toStdString() + "\n" +
                                       QSysInfo::bootUniqueId().toStdString() + "\n"},
        {"an earlier boot", "1\nzorvak\n" + host.toStdString() + "\n" +
                                QSysInfo::machineUniqueId().toStdString() + "\nan-earlier-boot\n"},
    };
    for (const Case& c : cases) {
        folder.Write(QLatin1String(FolderLock::FileName), c.bytes);
        EXPECT_TRUE(FolderLock::Take()) << c.what;
        // The state after success is Held, not the DeadHere that allowed it: the dead lock is
        // replaced within the one call, with no TakeOver. The process id read back below proves
        // the file was rewritten.
        EXPECT_EQ(FolderLock::LastState(), State::Held) << c.what;
        const std::optional<Holder> now = FolderLock::ReadHolder(Path());
        ASSERT_TRUE(now) << c.what;
        EXPECT_EQ(now->Pid, QCoreApplication::applicationPid()) << c.what;
        FolderLock::Release();
    }
}

// Without a holder nobody can tell whether the lock is alive, so Take refuses and LastHolder stays
// empty. TakeOver still works with no holder to compare, and the Release lets the next round start
// unheld.
TEST_F(FolderLockTest, ALockFileThatNamesNobodyIsAskedAboutNotTakenSilently) {
    for (const std::string bytes : {"", "not a lock\n"}) {
        folder.Write(QLatin1String(FolderLock::FileName), bytes);
        EXPECT_FALSE(FolderLock::Take());
        EXPECT_EQ(FolderLock::LastState(), State::Unreadable);
        EXPECT_FALSE(FolderLock::LastHolder());
        EXPECT_TRUE(FolderLock::TakeOver());
        EXPECT_TRUE(FolderLock::Held());
        FolderLock::Release();
    }
}

TEST_F(FolderLockTest, AFolderWhereNoLockCanBeMadeIsNotInUse) {
    RefusedWrites refused(Refusal::ReadOnlyFolder, folder.Program());
    // Some processes, such as those run by root, may write despite the folder's permissions; the
    // refusal cannot be staged for them.
    if (!refused.Holds()) GTEST_SKIP() << "this process writes into a read-only folder";
    EXPECT_FALSE(FolderLock::Take());
    EXPECT_EQ(FolderLock::LastState(), State::CannotMake);
    // Failing to make a lock is no sign of another copy, so a read-only folder must not be
    // reported as in use.
    EXPECT_FALSE(FolderLock::InUse());
    EXPECT_FALSE(FolderLock::Held());
}

} // namespace
