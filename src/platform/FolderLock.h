#pragma once
// One running copy of the program per program folder. The folder's files
// (settings, club files, history, the journal of pending writes) are each
// read and replaced whole by the copy that runs on it; a second copy on the
// same folder would overwrite what the first wrote and finish the first's
// club writes beside it. The lock is Qt's lock file in the program folder:
// it names the process that holds it, so the lock of a copy that was killed
// is taken over by the next start.
#include <QString>

namespace FolderLock {
inline constexpr char FileName[] = "Zorvak.lock";
// Takes the current program folder for this process (letting go of another
// folder it held); true when it holds it now, false when another running
// process does or the lock cannot be made.
bool Take();
// True when the last Take failed because another running process holds the
// folder (not because the lock could not be made there, as in a read-only
// folder).
bool InUse();
// Lets go of the folder held, if any.
void Release();
// True when this process holds the current program folder.
bool Held();
} // namespace FolderLock
