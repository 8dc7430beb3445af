#pragma once
// A real FTP server on 127.0.0.1 for the tests: Debian's pyftpdlib, started
// as a child process on a free port, serving one folder to one user, and
// stopped when the object goes. Passive transfers only; no TLS, so a client
// that asks for TLS first goes on in plain FTP.
#include <QProcess>
#include <QString>
#include <memory>

class FakeFtpServer {
public:
    // Serves `root` (which must exist) to `user` with `password`.
    FakeFtpServer(const QString& root, const QString& user, const QString& password);
    ~FakeFtpServer();
    FakeFtpServer(const FakeFtpServer&) = delete;
    FakeFtpServer& operator=(const FakeFtpServer&) = delete;

    // False when the server did not start (pyftpdlib missing); port 0 then.
    bool Running() const { return port_ != 0; }
    int Port() const { return port_; }

private:
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
};
