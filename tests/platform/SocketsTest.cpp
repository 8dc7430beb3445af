// The LAN sockets on the loopback address: connecting, bytes both ways as
// they were sent, disconnecting, and the errors a player can meet.
#include "platform/Sockets.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <functional>
#include <gtest/gtest.h>

#include <QTcpSocket>

namespace {

// Runs the event loop until `done` holds or five seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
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
