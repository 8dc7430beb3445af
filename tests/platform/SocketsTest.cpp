// The LAN sockets on the loopback address: connecting, bytes both ways as
// they were sent, disconnecting, and the errors a player can meet.
#include "platform/Sockets.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include <QTcpSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs the event loop until `done` holds or five seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A peer of the server's written to by hand, from another thread.
int ConnectRaw(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

int Threads() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

struct SocketsTest : testing::Test {
    TServerSocket server;
    TClientSocket client;

    void SetUp() override {
        server.ListenAddress = QStringLiteral("127.0.0.1");
        server.Port = 0;
        ASSERT_TRUE(server.Open()) << server.ErrorText().toStdString();
        client.Address = "127.0.0.1";
        client.Port = server.ListeningPort();
    }
};

} // namespace

TEST_F(SocketsTest, ConnectSendBothWaysAndDisconnect) {
    std::vector<std::string> events;
    std::string atServer, atClient;
    TCustomWinSocket* peer = nullptr;
    server.OnClientConnect = [&](TCustomWinSocket* p) {
        peer = p;
        events.push_back("accept");
    };
    server.OnClientRead = [&](TCustomWinSocket* p) { atServer += ReceiveText(p); };
    server.OnClientDisconnect = [&](TCustomWinSocket* p) {
        EXPECT_EQ(p, peer);
        events.push_back("gone");
    };
    client.OnConnect = [&] { events.push_back("connected"); };
    client.OnRead = [&] { atClient += client.ReceiveText(); };

    ASSERT_TRUE(client.Open());
    EXPECT_TRUE(client.Active());
    ASSERT_TRUE(WaitFor([&] { return client.Connected() && peer; }));
    EXPECT_EQ(server.ActiveConnections(), 1);
    EXPECT_EQ(server.Connections().front(), peer);
    // Small messages go out at once on both ends.
    EXPECT_EQ(peer->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    EXPECT_EQ(client.Socket()->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);

    // 8-bit bytes go as they are, with no framing added: two sends may
    // arrive as one text.
    const std::string cyrillic = "s\xCF\xF0\xE8\xE2\xE5\xF2";
    EXPECT_TRUE(client.SendText("qiv3225connect1Anna"));
    EXPECT_TRUE(client.SendText(cyrillic));
    ASSERT_TRUE(WaitFor([&] { return atServer.size() >= 19 + cyrillic.size(); }));
    EXPECT_EQ(atServer, "qiv3225connect1Anna" + cyrillic);
    EXPECT_TRUE(SendText(peer, std::string("connect2Boris\0\xFF", 15)));
    ASSERT_TRUE(WaitFor([&] { return atClient.size() >= 15; }));
    EXPECT_EQ(atClient, std::string("connect2Boris\0\xFF", 15));

    client.Close();
    EXPECT_FALSE(client.Active());
    EXPECT_FALSE(client.SendText("o"));
    ASSERT_TRUE(WaitFor([&] { return server.ActiveConnections() == 0; }));
    // Which side hears of the connection first is up to the system.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(std::count(events.begin(), events.end() - 1, "accept"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end() - 1, "connected"), 1);
    EXPECT_EQ(events.back(), "gone");
}

TEST_F(SocketsTest, ServerCloseDisconnectsTheClient) {
    bool disconnected = false;
    client.OnDisconnect = [&] { disconnected = true; };
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(WaitFor([&] { return client.Connected() && server.ActiveConnections() == 1; }));
    server.Close();
    EXPECT_FALSE(server.Active());
    EXPECT_EQ(server.ActiveConnections(), 0);
    ASSERT_TRUE(WaitFor([&] { return disconnected; }));
    EXPECT_FALSE(client.Active());
    // The server opens again on the same port.
    server.Port = client.Port;
    EXPECT_TRUE(server.Open()) << server.ErrorText().toStdString();
}

TEST_F(SocketsTest, ErrorsOfListeningAndConnecting) {
    // A port already listened on is refused with a reason.
    TServerSocket second;
    second.ListenAddress = QStringLiteral("127.0.0.1");
    second.Port = server.ListeningPort();
    EXPECT_FALSE(second.Open());
    EXPECT_FALSE(second.Active());
    EXPECT_FALSE(second.ErrorText().isEmpty());
    second.Port = 70000;
    EXPECT_FALSE(second.Open());

    // Nobody listening: the attempt ends in an error event.
    const int port = server.ListeningPort();
    server.Close();
    QString error;
    client.OnError = [&](const QString& e) { error = e; };
    client.Port = port;
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(WaitFor([&] { return !error.isEmpty(); }));
    EXPECT_FALSE(client.Active());

    // Host names are not looked up; bad ports are not tried.
    for (const auto& [address, p] : {std::pair<std::string, int>{"999.1.1.1", 25666},
                                     {"localhost", 25666},
                                     {"", 25666},
                                     {"127.0.0.1", 0},
                                     {"127.0.0.1", 65536}}) {
        client.Address = address;
        client.Port = p;
        EXPECT_FALSE(client.Open()) << address << ":" << p;
        EXPECT_FALSE(client.Active());
        EXPECT_FALSE(client.ErrorText().isEmpty());
    }
}

// The window's thread blocked (no event loop, as in a card's flight) while
// the peer writes: once it reads, every byte is there once, in order, in the
// pieces the peer wrote with the moments they came.
TEST_F(SocketsTest, BytesThatComeWhileTheThreadIsBlockedKeepTheirPiecesAndMoments) {
    struct Case {
        const char* name;
        std::vector<std::string> writes;
        int gapMs;
        qint64 readBuffer; // 0: unlimited
    };
    std::string flood;
    for (int i = 0; i < 3 * 1024 * 1024; ++i)
        flood += char('a' + i % 23);
    const Case cases[] = {
        {"pieces apart",
         {"hsitkon2", std::string("s\0\xFF", 3), "sBravo", "o", "h8t", std::string(700, 'x')},
         150,
         0},
        // More than the system holds for an unread connection: the writer
        // waits for the reads, and the window's own buffer is small.
        {"a flood", {flood}, 0, 64 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomWinSocket* peer = nullptr;
        server.OnClientConnect = [&](TCustomWinSocket* p) { peer = p; };
        const int fd = ConnectRaw(server.ListeningPort());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(WaitFor([&] { return peer != nullptr; }));
        if (c.readBuffer) peer->setReadBufferSize(c.readBuffer);
        std::vector<qint64> sent;
        std::thread writer([&] {
            for (const std::string& w : c.writes) {
                sent.push_back(ArrivalMs());
                EXPECT_TRUE(WriteAll(fd, w));
                std::this_thread::sleep_for(std::chrono::milliseconds(c.gapMs));
            }
        });
        // Blocked past the writes (or until the system's buffers are full).
        QThread::msleep(c.gapMs * c.writes.size() + 300);
        std::string expected;
        for (const std::string& w : c.writes)
            expected += w;
        std::vector<TArrival> got;
        size_t size = 0;
        ASSERT_TRUE(WaitFor([&] {
            for (TArrival& a : ReceiveArrivals(peer)) {
                size += a.bytes.size();
                got.push_back(std::move(a));
            }
            return size >= expected.size();
        }));
        const qint64 readMs = ArrivalMs();
        writer.join();
        std::string all;
        for (size_t i = 0; i < got.size(); ++i) {
            all += got[i].bytes;
            EXPECT_FALSE(got[i].bytes.empty());
            if (i) {
                EXPECT_GE(got[i].ms, got[i - 1].ms) << i;
            }
            EXPECT_LE(got[i].ms, readMs);
        }
        EXPECT_EQ(all.size(), expected.size());
        EXPECT_TRUE(all == expected) << "a byte lost, read twice or out of order";
        if (c.gapMs) {
            // Each write came apart, noted as it came, not when it was read.
            ASSERT_EQ(got.size(), c.writes.size());
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].bytes, c.writes[i]) << i;
                EXPECT_GE(got[i].ms, sent[i]) << i;
                if (i) {
                    EXPECT_GE(got[i].ms - got[i - 1].ms, c.gapMs / 2) << i;
                }
            }
            EXPECT_LT(got.front().ms, readMs - 300) << "stamped when read";
        }
        ::close(fd);
        ASSERT_TRUE(WaitFor([&] { return server.ActiveConnections() == 0; }));
    }
}

// Closing never waits on a peer: one that stays silent, or leaves bytes
// unread, lets the sockets go at once, and their watches with them.
TEST_F(SocketsTest, ClosingWithASilentPeerEndsAtOnce) {
    const int before = Threads();
    struct Case {
        const char* name;
        bool bytesUnread;
        bool clientSide;
    };
    for (const Case c : {Case{"server, silent", false, false}, Case{"server, unread", true, false},
                         Case{"client, silent", false, true}, Case{"client, unread", true, true}}) {
        SCOPED_TRACE(c.name);
        TCustomWinSocket* peer = nullptr;
        server.OnClientConnect = [&](TCustomWinSocket* p) { peer = p; };
        int fd = -1;
        if (c.clientSide) {
            ASSERT_TRUE(client.Open());
            ASSERT_TRUE(WaitFor([&] { return client.Connected() && peer; }));
            // The server's end writes and then stays silent.
            if (c.bytesUnread) {
                ASSERT_TRUE(SendText(peer, "hsitkon2"));
            }
        } else {
            fd = ConnectRaw(server.ListeningPort());
            ASSERT_GE(fd, 0);
            ASSERT_TRUE(WaitFor([&] { return peer != nullptr; }));
            if (c.bytesUnread) {
                ASSERT_TRUE(WriteAll(fd, "hsitkon2"));
            }
        }
        // The connection's watch runs.
        ASSERT_TRUE(WaitFor([&] { return Threads() > before; }));
        QThread::msleep(100);
        QElapsedTimer closing;
        closing.start();
        if (c.clientSide)
            client.Close();
        else
            server.Close();
        // A generous bound: only a wait on the peer would come near it.
        EXPECT_LT(closing.elapsed(), 2000);
        EXPECT_TRUE(WaitFor([&] { return Threads() == before; })) << "a watch left running";
        if (fd >= 0) ::close(fd);
        server.Close();
        ASSERT_TRUE(server.Open());
        client.Port = server.ListeningPort();
    }
}
