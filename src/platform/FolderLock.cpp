/*
 * Takes, judges and releases the lock file of the program folder. Take makes a lock object,
 * Attempt tries it and has Judge weigh what ReadHolder found, and Finish records the result. The
 * result and the holder stay in globals for the later questions. TakeOver relies on them too: it
 * acts by force only on what the last attempt recorded, so a Take has to come first.
 */
#include "platform/FolderLock.h"

#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <memory>

Q_LOGGING_CATEGORY(lcFolderLock, "zorvak.platform.folderlock")

namespace {

// Set only while a lock is held. Destroying the QLockFile unlocks and removes its file.
std::unique_ptr<QLockFile> g_lock;
QString g_folder;
// Starts as Held, so InUse() is false before the first Take. Whether a lock is really held is told
// by g_lock, not by this.
FolderLock::State g_state = FolderLock::State::Held;
std::optional<FolderLock::Holder> g_holder;

// A lock file is a few short lines; more than this is not one.
constexpr qint64 LockFileCap = 4096;

QString LockPath(const QString& folder) {
    return folder + QLatin1String(FolderLock::FileName);
}

bool ProcessRuns(qint64 pid) {
    // Zero and negative numbers address process groups in kill, not one process.
    if (pid <= 0) return false;
    // Signal 0 delivers nothing and only tests for the process. EPERM means that it exists but
    // belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

std::unique_ptr<QLockFile> NewLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(LockPath(folder));
    // Never stale by its age: a copy that has run for hours still holds it.
    // A lock whose process is gone from this machine is stale all the same.
    lock->setStaleLockTime(0);
    return lock;
}

// One attempt to make the lock, judged.
FolderLock::State Attempt(QLockFile& lock, const QString& folder) {
    const bool made = lock.tryLock(0);
    // Any other error, such as a missing permission, means that no lock file could be created,
    // which Judge reports as CannotMake.
    const bool exists = !made && lock.error() == QLockFile::LockFailedError;
    // Replaced on each attempt, and cleared when the lock was made. If the file vanishes between
    // the attempt and this read there is no holder, which counts as Unreadable.
    g_holder = exists ? FolderLock::ReadHolder(LockPath(folder)) : std::nullopt;
    return FolderLock::Judge(made, exists, g_holder, FolderLock::Machine::Current(),
                             g_holder && ProcessRuns(g_holder->Pid));
}

const char* StateName(FolderLock::State state) {
    switch (state) {
    case FolderLock::State::Held:
        return "held";
    case FolderLock::State::AliveHere:
        return "held by a running process on this machine";
    case FolderLock::State::DeadHere:
        return "left by a process gone from this machine";
    case FolderLock::State::OtherMachine:
        return "held on another machine";
    case FolderLock::State::Unreadable:
        return "a lock file that names nobody";
    case FolderLock::State::CannotMake:
        return "no lock can be made";
    }
    return "?";
}

// On failure the lock object dies here; as it never got the lock, the other holder's file stays.
bool Finish(std::unique_ptr<QLockFile> lock, const QString& folder, FolderLock::State state) {
    g_state = state;
    if (state == FolderLock::State::Held) {
        g_lock = std::move(lock);
        g_folder = folder;
        return true;
    }
    qCWarning(lcFolderLock) << "the program folder cannot be taken:" << folder << "-"
                            << StateName(state) << "- holder" << (g_holder ? g_holder->Pid : 0)
                            << (g_holder ? g_holder->Host : QString()) << "error"
                            << int(lock->error());
    return false;
}

} // namespace

FolderLock::Machine FolderLock::Machine::Current() {
    return {QSysInfo::machineHostName(), QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId()};
}

FolderLock::State FolderLock::Judge(bool made, bool exists, const std::optional<Holder>& holder,
                                    const Machine& here, bool running) {
    if (made) return State::Held;
    if (!exists) return State::CannotMake;
    if (!holder) return State::Unreadable;
    // The machine id settles it when the lock names one; two machines may
    // well share a host name.
    const bool sameMachine = !holder->MachineId.isEmpty() && !here.MachineId.isEmpty()
                                 ? holder->MachineId == here.MachineId
                                 : holder->Host.isEmpty() || holder->Host == here.Host;
    if (!sameMachine) return State::OtherMachine;
    // Process ids are reused after a restart: if the lock names process 1200 from an earlier boot,
    // a process 1200 running now is a different one. When either boot id is unknown, only the
    // process check decides.
    const bool earlierBoot =
        !holder->BootId.isEmpty() && !here.BootId.isEmpty() && holder->BootId != here.BootId;
    return running && !earlierBoot ? State::AliveHere : State::DeadHere;
}

std::optional<FolderLock::Holder> FolderLock::ReadHolder(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.read(LockFileCap);
    const QList<QByteArray> lines = bytes.split('\n');
    bool ok = false;
    Holder h;
    // A missing line reads as empty. Only the process id is required; a shorter file just leaves
    // the later fields empty.
    h.Pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || h.Pid <= 0) return std::nullopt;
    h.App = QString::fromUtf8(lines.value(1).trimmed());
    h.Host = QString::fromUtf8(lines.value(2).trimmed());
    h.MachineId = lines.value(3).trimmed();
    h.BootId = lines.value(4).trimmed();
    h.Taken = QFileInfo(file).lastModified();
    return h;
}

bool FolderLock::Take() {
    const QString folder = Folders::ProgramFolder();
    // Without this, a second call would find this process's own lock and report the folder as in
    // use.
    if (g_lock && g_folder == folder) return true;
    // The old folder is let go before the new one is tried, so a failed Take leaves this process
    // holding neither.
    Release();
    auto lock = NewLock(folder);
    State state = Attempt(*lock, folder);
    if (state == State::DeadHere) {
        // Qt's own check let it stand (the holder's process id taken by
        // another process, or a lock from before this machine's last boot):
        // once more without it.
        lock->removeStaleLockFile();
        state = Attempt(*lock, folder);
        // One retry only. A lock that still stands is reported as in use, so callers never see
        // DeadHere as a result.
        if (state == State::DeadHere) state = State::AliveHere;
    }
    return Finish(std::move(lock), folder, state);
}

bool FolderLock::TakeOver() {
    // A lock held by a running process on this machine is thus never removed by force; it goes
    // through the ordinary Take.
    if (g_state != State::OtherMachine && g_state != State::Unreadable) return Take();
    const QString folder = Folders::ProgramFolder();
    // Only the lock that was judged: one that names someone else by now is
    // judged again.
    if (ReadHolder(LockPath(folder)) != g_holder) return Take();
    Release();
    auto lock = NewLock(folder);
    qCInfo(lcFolderLock) << "taking over the program folder's lock:" << folder << "from process"
                         << (g_holder ? g_holder->Pid : 0)
                         << (g_holder ? g_holder->Host : QString());
    // A failed removal matters only if the file is still there; its holder may have removed it in
    // the meantime.
    if (!QFile::remove(LockPath(folder)) && QFile::exists(LockPath(folder)))
        return Finish(std::move(lock), folder, State::CannotMake);
    // Another copy may have made its lock just after the removal; this attempt then finds it and
    // the takeover fails.
    State state = Attempt(*lock, folder);
    if (state == State::DeadHere) state = State::AliveHere;
    return Finish(std::move(lock), folder, state);
}

// The recorded state and holder stay, so TakeOver can still log whom it replaced.
void FolderLock::Release() {
    g_lock.reset();
    g_folder.clear();
}

bool FolderLock::InUse() {
    return g_state == State::AliveHere || g_state == State::OtherMachine ||
           g_state == State::Unreadable;
}

FolderLock::State FolderLock::LastState() {
    return g_state;
}

std::optional<FolderLock::Holder> FolderLock::LastHolder() {
    return g_holder;
}

bool FolderLock::Held() {
    // The program folder can change after a Take. This is then false, though the old folder's lock
    // stays until the next Take or Release.
    return g_lock && g_folder == Folders::ProgramFolder();
}
