#pragma once
// The start's hold on the program folder (FolderLock), with the boxes that
// say why a start cannot have it.
#include "platform/FolderLock.h"

#include <QString>

// Takes the program folder's lock for this run, once at start-up, before any
// of the folder's files is read or written. A copy running on this machine is
// refused with a box, as is a lock that keeps changing while the user is
// asked. A lock that names another computer, or names no program at all, is
// shown with what it names and taken over when the user answers Yes. A folder
// where no lock can be made (read-only) starts without it. False when this
// start ends: nothing of the folder has been touched then.
bool TakeProgramFolder();

// The question asked about a lock that names another computer or no program;
// the computer's name is kept on one line.
QString TakeOverQuestion(FolderLock::State state, const std::optional<FolderLock::Holder>& holder,
                         const QString& folder);
// The time a lock was taken, as the question shows it: local time, to the
// minute.
QString LockTakenText(const QDateTime& taken);
