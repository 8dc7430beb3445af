/*
 * Starts a Python child process whose inline script runs the FTP server, then reads the port from
 * the child's first output line into port_. The destructor kills the child if it is still alive.
 */
#include "fakes/FakeFtpServer.h"

namespace {

// With "-c", argv[1] to argv[3] are root, user and password, in the order the constructor passes
// them. Without the flush the port line would sit in Python's pipe buffer while the constructor
// waits for it.
const char* const ServerScript = R"(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
handler.auth_failed_timeout = 0.1
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

} // namespace

FakeFtpServer::FakeFtpServer(const QString& root, const QString& user, const QString& password)
    : process_(std::make_unique<QProcess>()) {
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    // Debian's own interpreter, which has the package.
    process_->start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromLatin1(ServerScript), root, user, password});
    if (!process_->waitForStarted(5000)) return;
    // The first line is the port it listens on.
    for (int i = 0; i < 100 && !process_->canReadLine(); ++i)
        if (!process_->waitForReadyRead(100) && process_->state() != QProcess::Running) break;
    // The wait lasts about ten seconds at most and ends early when the child exits. Without a full
    // line port_ stays 0.
    if (!process_->canReadLine()) return;
    bool ok = false;
    const int port = QString::fromLatin1(process_->readLine()).trimmed().toInt(&ok);
    if (ok) port_ = port;
}

FakeFtpServer::~FakeFtpServer() {
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(3000);
    }
}
