#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <vector>

namespace Folders {
namespace {

QString g_program;

std::vector<std::function<void(const QString&)>>& Steps() {
    static std::vector<std::function<void(const QString&)>> steps;
    return steps;
}

QString WithSlash(QString p) {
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
    if (QFileInfo::exists(folder + settingsFileName)) return false;
    QDir().mkpath(folder);
    for (auto& step : Steps())
        step(folder);
    return true;
}

} // namespace Folders
