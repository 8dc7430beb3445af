#pragma once
// What every fuzz input shares: a check that stops the run on a broken
// promise, and message boxes that answer at once (a reader that reports a
// damaged file must not wait for a click).
#include <cstdlib>

#include "platform/Dialogs.h"

inline void FuzzCheck(bool condition) {
    if (!condition) std::abort();
}

class QuietDialogs : public Dialogs::Provider {
public:
    Dialogs::Result MessageDlg(const QString&, Dialogs::MsgType, int buttons) override {
        ++Shown;
        return (buttons & Dialogs::mbOK) ? Dialogs::Result::OK : Dialogs::Result::No;
    }
    void ShowMessage(const QString&) override { ++Shown; }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    bool LinkMessage(const QString&, const QString&, const QString&) override {
        ++Shown;
        return true;
    }
    int Shown = 0;
};

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

// A private folder for the readers that work on files; it lives as long as
// the process.
inline QString FuzzFolder() {
    static QTemporaryDir dir;
    return dir.path() + QLatin1Char('/');
}

inline bool FuzzWriteFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

inline std::string FuzzReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}
