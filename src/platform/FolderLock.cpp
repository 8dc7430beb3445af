#include "platform/FolderLock.h"

#include "platform/Folders.h"

#include <QLockFile>
#include <QLoggingCategory>
#include <memory>

Q_LOGGING_CATEGORY(lcFolderLock, "zorvak.platform.folderlock")

namespace {

std::unique_ptr<QLockFile> g_lock;
QString g_folder;
bool g_inUse = false;

} // namespace

bool FolderLock::Take() {
    const QString folder = Folders::ProgramFolder();
    if (g_lock && g_folder == folder) return true;
    Release();
    g_inUse = false;
    auto lock = std::make_unique<QLockFile>(folder + QLatin1String(FileName));
    // Never stale by its age: a copy that has run for hours still holds it.
    // A lock whose process is gone is stale all the same.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        qint64 pid = 0;
        QString host, app;
        lock->getLockInfo(&pid, &host, &app);
        g_inUse = lock->error() == QLockFile::LockFailedError;
        qCWarning(lcFolderLock) << "the program folder is in use:" << folder << "process" << pid
                                << "error" << int(lock->error());
        return false;
    }
    g_lock = std::move(lock);
    g_folder = folder;
    return true;
}

void FolderLock::Release() {
    g_lock.reset();
    g_folder.clear();
}

bool FolderLock::InUse() {
    return g_inUse;
}

bool FolderLock::Held() {
    return g_lock && g_folder == Folders::ProgramFolder();
}
