/*
 * Decides where the program keeps its files, fills a new folder, and looks after the temporary
 * copies that safe saving leaves behind. The program folder is one global path, set by Init or
 * SetProgramFolder, or by the first ProgramFolder call when neither ran. Seed steps have to be
 * added before SeedIfNew, which runs them in the order they were added. SaveCopyPattern builds the
 * name patterns that RemoveStaleCopies takes.
 */
#include "platform/Folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

Q_LOGGING_CATEGORY(lcFolders, "zorvak.platform.folders")

namespace Folders {
namespace {

// Empty until set, then absolute and ending in a slash, so callers append file names directly.
QString g_program;

std::vector<std::function<void(const QString&)>>& Steps() {
    // Created on first use, so a step can be added even while other files' globals are still being
    // initialised.
    static std::vector<std::function<void(const QString&)>> steps;
    return steps;
}

QString WithSlash(QString p) {
    // Cleaning drops a trailing slash except for the root: "/a//b/" becomes "/a/b/" and "/" stays
    // "/".
    p = QDir::cleanPath(p);
    if (!p.endsWith('/')) p += '/';
    return p;
}

} // namespace

bool Init(const QString& explicitFolder) {
    QString folder = explicitFolder;
    if (folder.isEmpty()) folder = qEnvironmentVariable("ZORVAK_FOLDER");
    if (folder.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
        folder = data + "/Qiv/Zorvak";
    }
    // Fixes a relative path now, so a later change of the working directory does not move the
    // folder.
    folder = QFileInfo(folder).absoluteFilePath();
    g_program = WithSlash(folder);
    return QDir().mkpath(g_program);
}

void SetProgramFolder(const QString& folder) {
    g_program = WithSlash(QFileInfo(folder).absoluteFilePath());
    QDir().mkpath(g_program);
}

QString ProgramFolder() {
    if (g_program.isEmpty()) Init();
    return g_program;
}

QString SharedFolder() {
    // Cut the program folder after its last-but-one separator.
    QString p = ProgramFolder();
    // Starting two from the end skips the closing slash: "/home/u/Qiv/Zorvak/" gives
    // "/home/u/Qiv/". A folder directly under the root gives "/".
    qsizetype last = p.lastIndexOf('/', p.size() - 2);
    if (last <= 0) return QStringLiteral("/");
    return p.left(last + 1);
}

QString TempFolder() {
    return WithSlash(QDir::tempPath());
}

void AddSeedStep(std::function<void(const QString&)> step) {
    Steps().push_back(std::move(step));
}

bool SeedIfNew(const QString& settingsFileName) {
    const QString folder = ProgramFolder();
    // The settings file alone marks a folder as used. If no step writes it, the next call runs the
    // steps again.
    if (QFileInfo::exists(folder + settingsFileName)) return false;
    QDir().mkpath(folder);
    for (auto& step : Steps())
        step(folder);
    return true;
}

bool CommitSave(QSaveFile& file) {
    // Flushing first brings out a failed write, such as on a full disk, while the old file is
    // still in place; it is replaced only by the commit at the end.
    if (!file.flush()) {
        file.cancelWriting();
        file.commit(); // discards the copy
        return false;
    }
    return file.commit();
}

QString SaveCopyPattern(const QString& namePattern) {
    // QSaveFile asks its temporary file for "<name>.XXXXXX", and each X
    // becomes one of A-Z and a-z.
    return QStringLiteral("(?:") + namePattern + QStringLiteral(")\\.[A-Za-z]{6}");
}

QStringList RemoveStaleCopies(const QString& base, const QString& subfolder,
                              const QStringList& patterns, int minAgeSeconds) {
    QStringList removed;
    QString folder = WithSlash(base);
    if (!subfolder.isEmpty()) {
        folder += subfolder;
        const QFileInfo sub(folder);
        // A link may lead anywhere: nothing is removed through it.
        if (sub.isSymLink() || !sub.isDir()) return removed;
        folder = WithSlash(folder);
    }
    // Anchored, so the whole name must match. A pattern that is not valid matches nothing and does
    // not stop the others.
    std::vector<QRegularExpression> names;
    for (const QString& p : patterns)
        names.emplace_back(QRegularExpression::anchoredPattern(p));
    // File times are the system's, so the age is measured on its clock.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& fi : entries) {
        if (fi.isSymLink() || !fi.isFile()) continue;
        const QString name = fi.fileName();
        const bool ours = std::any_of(names.begin(), names.end(), [&](const auto& re) {
            return re.isValid() && re.match(name).hasMatch();
        });
        // A young copy may belong to a save still under way. With 3600 seconds at 12:00, a copy
        // from 11:30 stays and one from 10:59 goes.
        if (!ours || fi.lastModified().toUTC() > before) continue;
        if (QFile::remove(fi.filePath()))
            removed << fi.filePath();
        else
            qCWarning(lcFolders) << "cannot remove the stale copy" << fi.filePath();
    }
    if (!removed.isEmpty()) qCInfo(lcFolders) << "removed stale copies" << removed;
    return removed;
}

} // namespace Folders
