/*
 * Looks up the optional add-on files and downloads them by number. The lookup, the address and the
 * download all turn the number into a file name through AddOnFileName, and its empty result stops
 * each of them. A file may be found in either of two folders, but a download is written to the
 * shared one.
 */
#include "options/AddOns.h"

#include "core/ServerConfig.h"
#include "platform/Folders.h"
#include "platform/ProgramState.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcAddOns, "zorvak.options.addons")

AddOnState AddOns;
namespace {
const TStateReset AddOnsReset([] { AddOns = AddOnState{}; });
}

QString AddOnFileName(int fileNo) {
    if (fileNo < 1 || fileNo > int(AddOnFileNames.size())) return {};
    return QString::fromLatin1(AddOnFileNames[size_t(fileNo - 1)]);
}

bool AddOnFilePresent(const QString& fileName) {
    // A separator could lead out of the two folders, so such a name counts as absent.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')))
        return false;
    return QFileInfo::exists(Folders::SharedFolder() + fileName) ||
           QFileInfo::exists(Folders::ProgramFolder() + fileName);
}

bool AddOnFilePresent(int fileNo) {
    return AddOnFilePresent(AddOnFileName(fileNo));
}

std::string AddOnDownloadAddress(int fileNo) {
    const QString name = AddOnFileName(fileNo);
    if (name.isEmpty()) return {};
    std::string site = AddOns.SiteAddress.empty() ? Servers.SiteAddress : AddOns.SiteAddress;
    // The path added below brings its own leading slash, so the site must not end in one.
    while (!site.empty() && site.back() == '/')
        site.pop_back();
    return site + "/downloads/progr/cards/" + name.toStdString();
}

bool FetchAddOnFile(int fileNo, const HttpProgress& progress) {
    const QString name = AddOnFileName(fileNo);
    if (name.isEmpty()) return false;
    // A copy, so this call's progress handler does not stay in the shared settings.
    HttpOptions o = AddOns.Download;
    if (progress) o.progress = progress;
    HttpClient client;
    const HttpResponse r =
        client.Download(AddOnDownloadAddress(fileNo), Folders::SharedFolder() + name, o);
    if (!r.ok) qCWarning(lcAddOns) << "download of" << name << "failed:" << r.error.c_str();
    return r.ok;
}

QString DownloadProgressText(int64_t received, int64_t total) {
    // 700 of 1000 bytes give 70%; more than announced stays at 100%.
    if (total > 0)
        return QString::number(std::clamp<int64_t>(received * 100 / total, 0, 100)) +
               QLatin1Char('%');
    return QString::number(std::max<int64_t>(received, 0) / 1024) + QStringLiteral(" KB");
}
