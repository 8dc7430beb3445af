#pragma once
// One running copy of the program per program folder. The folder's files
// (settings, club files, history, the journal of pending writes) are each
// read and replaced whole by the copy that runs on it; a second copy on the
// same folder would overwrite what the first wrote and finish the first's
// club writes beside it. The lock is Qt's lock file in the program folder:
// it names the process and the machine that hold it, so the lock of a copy
// that was killed on this machine is taken over by the next start. A lock
// that names another machine (a program folder on a home shared between
// machines) cannot be told alive or dead from here: the start asks whether
// to take it over.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace FolderLock {
inline constexpr char FileName[] = "Zorvak.lock";

// What a lock file names: the lines Qt's lock file holds (process id,
// application name, host name, machine id, boot id) and, as the time it was
// taken, the time the file was last written.
struct Holder {
    qint64 Pid = 0;
    QString App;
    QString Host;
    QByteArray MachineId;
    QByteArray BootId;
    QDateTime Taken;
    bool operator==(const Holder&) const = default;
};

// The machine this process runs on, as a lock file names it.
struct Machine {
    QString Host;
    QByteArray MachineId;
    QByteArray BootId;
    static Machine Current();
};

// What an attempt to take the folder found.
enum class State {
    Held,         // this process holds it
    AliveHere,    // a running process on this machine holds it
    DeadHere,     // the holder was on this machine and is gone: taken over
    OtherMachine, // the lock names another machine: alive or not, unknown
    Unreadable,   // a lock file that names nobody (empty or damaged)
    CannotMake,   // no lock can be made here (a read-only folder)
};

// The decision on a lock file that could not simply be made. `made` is true
// when it was made (then nothing else counts); `exists` is true when the
// attempt failed because a lock file is there, which `holder` describes
// (nullopt: it could not be read); `running` tells whether the holder's
// process runs on this machine. The machine is the holder's when the lock
// names this machine's id, or, naming none, this host or no host; a holder
// from an earlier boot of this machine is gone.
State Judge(bool made, bool exists, const std::optional<Holder>& holder, const Machine& here,
            bool running);

// Reads a lock file; nullopt when it cannot be read or names no process.
std::optional<Holder> ReadHolder(const QString& path);

// Takes the current program folder for this process (letting go of another
// folder it held); true when it holds it now. A lock of a process gone from
// this machine is taken over. Otherwise `LastState()` says why not.
bool Take();
// Takes the folder over from the holder the last Take found on another
// machine (or in an unreadable lock file): the lock file is removed and made
// anew. When the file names someone else by now, this is a new Take. True
// when this process holds the folder.
bool TakeOver();
// True when the last Take failed because another process holds the folder
// (on this machine or another), not because the lock cannot be made there,
// as in a read-only folder.
bool InUse();
// What the last Take (or TakeOver) found.
State LastState();
// The holder the last Take found in the lock file (nullopt: none read).
std::optional<Holder> LastHolder();
// Lets go of the folder held, if any.
void Release();
// True when this process holds the current program folder.
bool Held();
} // namespace FolderLock
