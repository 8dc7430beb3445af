/*
 * Keeps one shared set of FTP settings, fills it from a small text file, checks a picked photo and
 * stores its bytes on the server. Settings have to be loaded before an upload, which takes host,
 * port, login and folder from that shared state when it runs. The photo check hands back the
 * file's raw bytes; the upload sends what it is given without checking the image again.
 */
#include "online/PhotoUpload.h"

#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "online/AccountTabs.h"
#include "platform/ProgramState.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPhotoUpload, "zorvak.online.photos")

PhotoFtpSettings PhotoFtp;
namespace {
const TStateReset PhotoFtpReset([] { PhotoFtp = PhotoFtpSettings{}; });
}

bool LoadPhotoFtpSettings(const QString& path) {
    if (!QFile::exists(path)) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 maxLine = 1024;
    // Reads at most 32 pieces of up to 1024 bytes, so a huge file ends early. A longer line comes
    // in several pieces, each counting towards the 32.
    for (int n = 0; n < 32 && !file.atEnd(); ++n) {
        std::string line = file.readLine(maxLine).toStdString();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // The first "=" splits the line, so "password=a=b" gives the value "a=b". Spaces are not
        // trimmed: "host = x" has the name "host " and is skipped.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (name == "host") {
            PhotoFtp.PhotoFtpHost = value;
        } else if (name == "user") {
            PhotoFtp.PhotoFtpUser = value;
        } else if (name == "password") {
            PhotoFtp.PhotoFtpPassword = value;
        } else if (name == "folder") {
            PhotoFtp.PhotoFtpFolder = value;
        } else if (name == "port") {
            bool ok = false;
            const int port = QString::fromStdString(value).toInt(&ok);
            // A value such as "70000" or "21x" leaves the port as it was.
            if (ok && port > 0 && port < 65536) PhotoFtp.PhotoFtpPort = port;
        }
    }
    return true;
}

bool LoadMemberPhoto(const QString& path, std::string& bytes, QImage& photo) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.size() > PhotoMaxBytes) return false;
    // Asking for one byte over the limit catches a file that grew after the size check.
    const QByteArray data = file.read(PhotoMaxBytes + 1);
    if (data.size() > PhotoMaxBytes) return false;
    QImage decoded;
    // The JPEG decoder itself decides, not the file's name.
    if (!decoded.loadFromData(data, "JPEG")) return false;
    if (decoded.width() != PhotoWidth || decoded.height() != PhotoHeight) return false;
    bytes.assign(data.constData(), size_t(data.size()));
    photo = std::move(decoded);
    return true;
}

FtpResult UploadMemberPhoto(const std::string& nick, const std::string& jpegBytes,
                            const FtpOptions& options) {
    if (!IsValidNickForPath(nick)) {
        FtpResult refused;
        refused.failure = FtpFailure::Refused;
        refused.error = "not an account nick";
        return refused;
    }
    FtpClient client(PhotoFtp.PhotoFtpHost, PhotoFtp.PhotoFtpPort, PhotoFtp.PhotoFtpUser,
                     UnscrambleText(PhotoFtp.PhotoFtpPassword, Servers.ScrambleKeyAccounts));
    // The folder "photos/" and the nick "Ann" give "photos/Ann.jpg".
    const FtpResult r = client.Store(PhotoFtp.PhotoFtpFolder + nick + ".jpg", jpegBytes, options);
    if (!r.ok) qCDebug(lcPhotoUpload) << "photo upload failed:" << r.error.c_str();
    return r;
}
