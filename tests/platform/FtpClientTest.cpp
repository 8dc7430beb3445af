// The FTP client against a real FTP server on 127.0.0.1: what arrives, a
// refused log-in, a dead server, and the remote names it will not send.
#include "platform/FtpClient.h"

#include "fakes/FakeFtpServer.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, which then fails the comparison with the bytes
// sent. It is opened without the Text flag, so line ends come back as they are stored.
std::string ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Short limits, so a silent server costs seconds at most. The total exceeds the other two together
// (2000 + 3000 < 10000), leaving room for either to run out first.
FtpOptions Quick() {
    FtpOptions o;
    o.connectTimeoutMs = 2000;
    o.inactivityTimeoutMs = 3000;
    o.totalTimeoutMs = 10000;
    return o;
}

// A port on 127.0.0.1 where nothing listens any more.
int DeadPort() {
    // Port 0 lets the system pick a free one. The number must be read before close(), after which
    // serverPort() gives 0.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    return port;
}

} // namespace

TEST(FtpClient, StoresTheBytesUnchangedUnderTheRemoteNameAndReplacesAnOldFile) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("photos")));
    FakeFtpServer server(root.path(), QStringLiteral("club"), QStringLiteral("s3cret"));
    ASSERT_TRUE(server.Running()) << "python3-pyftpdlib is needed";
    // Every byte value, CR LF included: a text-mode transfer would change them.
    std::string bytes;
    // 768 bytes, each value three times, as the mask wraps 256 back to 0. The tail adds a CR LF
    // pair, a lone LF and a lone CR.
    for (int i = 0; i < 3 * 256; ++i)
        bytes += char(i & 0xFF);
    bytes += "\r\n\n\r";
    // "old" goes first and the 772 bytes second, under the same name. Reading once after both
    // shows replacement; an appending store would leave 775 bytes.
    for (const std::string& content : {std::string("old"), bytes}) {
        FtpClient client("127.0.0.1", server.Port(), "club", "s3cret");
        const FtpResult r = client.Store("photos/Ann.jpg", content, Quick());
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.failure, FtpFailure::None);
    }
    EXPECT_EQ(ReadAll(root.filePath(QStringLiteral("photos/Ann.jpg"))), bytes);
}

TEST(FtpClient, ARefusedLogInADeadServerAndNoServerFailWithoutHanging) {
    QTemporaryDir root;
    FakeFtpServer server(root.path(), QStringLiteral("club"), QStringLiteral("s3cret"));
    ASSERT_TRUE(server.Running());
    const struct {
        const char* what;
        std::string host;
        int port;
        std::string password;
        FtpFailure failure;
    } cases[] = {
        {"wrong password", "127.0.0.1", server.Port(), "wrong", FtpFailure::LogIn},
        {"dead server", "127.0.0.1", DeadPort(), "s3cret", FtpFailure::Connect},
        {"no host set", "", 21, "", FtpFailure::Refused},
    };
    for (const auto& c : cases) {
        FtpClient client(c.host, c.port, "club", c.password);
        const FtpResult r = client.Store("Ann.jpg", "jpeg", Quick());
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.failure, c.failure) << c.what << ": " << r.error;
        // The error text must not give the password away. An empty password would be found at
        // position 0 of any text and fail the check, so a character not expected in a message is
        // searched for instead.
        EXPECT_EQ(r.error.find(c.password.empty() ? "\x01" : c.password), std::string::npos)
            << c.what;
    }
    // A failed store leaves nothing behind, not even an empty file.
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::Files).isEmpty());
}

// An empty URL means refused. A leading slash becomes %2F, because a plain one would only separate
// host from path; # and ? are encoded or they would end the path. A CR LF could start a second FTP
// command, here DELE, and a host with @ or / would change the log-in or the path.
TEST(FtpClient, TheRemoteNameIsOnePercentEncodedPathAndNeverLeavesItsFolder) {
    const struct {
        std::string host, path, url;
    } cases[] = {
        {"127.0.0.1", "Ann.jpg", "ftp://127.0.0.1:21/Ann.jpg"},
        {"ftp.example", "www/avatars/Ann.jpg", "ftp://ftp.example:21/www/avatars/Ann.jpg"},
        {"ftp.example", "/avatars/Ann.jpg", "ftp://ftp.example:21/%2Favatars/Ann.jpg"},
        {"ftp.example", "a b#?%.jpg", "ftp://ftp.example:21/a%20b%23%3F%25.jpg"},
        {"ftp.example", "../Ann.jpg", ""},
        {"ftp.example", "avatars//Ann.jpg", ""},
        {"ftp.example", "avatars/", ""},
        {"ftp.example", "Ann\r\nDELE x.jpg", ""},
        {"user:pw@ftp.example", "Ann.jpg", ""},
        {"ftp.example/x", "Ann.jpg", ""},
        {"", "Ann.jpg", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FtpClient::StoreUrl(c.host, 21, c.path), c.url) << c.host << " " << c.path;
    EXPECT_EQ(FtpClient::StoreUrl("h", 0, "a.jpg"), "");
}

TEST(FtpClient, AFileOverTheCapIsNotSent) {
    FtpOptions o = Quick();
    o.maxBytes = 10;
    // Nothing listens on this port, so TooLarge instead of Connect shows that the size, 11 bytes
    // against a cap of 10, is checked before connecting.
    FtpClient client("127.0.0.1", DeadPort(), "u", "p");
    const FtpResult r = client.Store("a.jpg", std::string(11, 'x'), o);
    EXPECT_EQ(r.failure, FtpFailure::TooLarge);
}
