#pragma once
// The members' photos: the check of a chosen photo and its upload by FTP
// into the folder that the photo address serves over HTTP. Where the photos
// go is the installation's choice: the four settings below are empty until
// the optional file "QivPhotoFtp.ini" of the program folder gives them, and
// then the upload cannot connect.
#include <QImage>
#include <QString>
#include <string>

#include "platform/FtpClient.h"

struct PhotoFtpSettings {
    std::string PhotoFtpHost;
    std::string PhotoFtpUser;
    // Kept scrambled under the accounts key, unscrambled at each use; never
    // logged or shown.
    std::string PhotoFtpPassword;
    // Joined directly to the file name, so it carries its own trailing "/".
    std::string PhotoFtpFolder;
    int PhotoFtpPort = 21;
};

extern PhotoFtpSettings PhotoFtp;

// The settings file's name in the program folder.
inline const QString PhotoFtpSettingsFileName = QStringLiteral("QivPhotoFtp.ini");
// Reads "name=value" lines (host, user, password in its scrambled form,
// folder, port) over the current settings; a missing file changes nothing.
// False when the file is there but cannot be read.
bool LoadPhotoFtpSettings(const QString& path);

// The size and kind every photo must have.
inline constexpr int PhotoWidth = 200;
inline constexpr int PhotoHeight = 250;
inline constexpr qint64 PhotoMaxBytes = qint64(2) << 20;

// Reads the file and decodes it as a JPEG (whatever its name says) of
// exactly 200 x 250 pixels. False, with `bytes` and `photo` untouched, for
// anything else, also for a file larger than PhotoMaxBytes.
bool LoadMemberPhoto(const QString& path, std::string& bytes, QImage& photo);

// Stores the photo's bytes unchanged as PhotoFtpFolder + nick + ".jpg".
// A nick that is no account nick is never made part of a remote path.
FtpResult UploadMemberPhoto(const std::string& nick, const std::string& jpegBytes,
                            const FtpOptions& options = {});
