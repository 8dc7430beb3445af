/*
 * Points the program's folder setting into a temporary directory and takes the folder lock for as
 * long as the object lives, while the file helpers resolve their names against that same setting.
 */
#include "support/TempFolder.h"

#include "platform/FolderLock.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

TempProgramFolder::TempProgramFolder() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    Folders::SetProgramFolder(dir_.path() + "/Qiv/Zorvak");
    // Taken as the start-up takes it: the program's files are this run's.
    FolderLock::Take();
}

// The folder's lock goes with it, for the next test's folder.
TempProgramFolder::~TempProgramFolder() {
    if (FolderLock::Held()) FolderLock::Release();
}

void TempProgramFolder::Write(const QString& name, const std::string& bytes) const {
    // Joined without a separator, so Program() has to end in a slash.
    QFile f(Program() + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + name.toStdString());
    f.write(bytes.data(), qint64(bytes.size()));
}

std::string TempProgramFolder::Read(const QString& name) const {
    QFile f(Program() + name);
    // A file that cannot be opened reads as empty, just like one without content; Exists() tells a
    // missing file from an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

QStringList TempProgramFolder::Entries(QDir::Filters filters) const {
    QStringList names = QDir(Program()).entryList(filters);
    names.removeAll(QLatin1String(FolderLock::FileName));
    return names;
}

bool TempProgramFolder::Exists(const QString& name) const {
    return QFileInfo::exists(Program() + name);
}
