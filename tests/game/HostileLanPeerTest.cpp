// The real main window as a LAN host against hostile clients over
// 127.0.0.1: a silent connection gives up the seat, and a flood mid-game
// ends the game with the host's message and the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTcpSocket>

#include "LanWindowTest.h"
#include "WindowTestState.h"
#include "core/ClubFiles.h"
#include "engine/DealMessage.h"
#include "game/LanPlay.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "netplay/LanProtocol.h"
#include "netplay/LanSession.h"
#include "netplay/LanSockets.h"
#include "netplay/WaitWindow.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

namespace {

// Plays both ends of a LAN game in one process: the window's session listens while plain sockets
// on the same machine act as the other side. ListenAsHost has to come before Connect, which reads
// the port from the listening socket. The tests then wait with Until for a change of state and
// judge the outcome by the global game state, the recorded dialogs and the client socket's own
// view of the connection.
class HostileLanPeerTest : public LanWindowTest {
protected:
    void Connect(QTcpSocket& s) {
        s.connectToHost(QStringLiteral("127.0.0.1"), quint16(ServerSocket1().ListeningPort()));
    }

    FakeDialogs dialogs;
};

} // namespace

TEST_F(HostileLanPeerTest, ASilentConnectionGivesUpTheSeatToARealPlayer) {
    TForm1 form;
    ListenAsHost();
    ASSERT_TRUE(MainLanSession());
    // Shortened before the silent client connects, so that its wait for a handshake is over in 200
    // ms.
    MainLanSession()->Limits().HandshakeTimeoutMs = 200;
    QTcpSocket silent, player;
    Connect(silent);
    ASSERT_TRUE(Until([&] { return silent.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(Game.ConnectStage, 1);
    Connect(player);
    player.write(QByteArray::fromStdString(Lan::BuildHandshake(32, "Guest")));
    ASSERT_TRUE(Until([] { return Game.ConnectStage == 2; }));
    EXPECT_TRUE(FormWait().Label2->isVisibleTo(&FormWait()));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(HostileLanPeerTest, AFloodMidGameEndsItWithTheHostsMessageAndTheMenu) {
    TForm1 form;
    ListenAsHost();
    QTcpSocket peer;
    Connect(peer);
    peer.write(QByteArray::fromStdString(Lan::BuildHandshake(32, "Guest")));
    ASSERT_TRUE(Until([] { return Game.ConnectStage == 2; }));
    Game.StartConfirmed = true;
    StartLocalGame(form);
    ASSERT_TRUE(Game.TableActive);
    // Taken before the hostile bytes go out, so that the equal count at the end shows hand 1
    // neither lost nor gained a card.
    const int held = Game.HandCount[1];
    // Moves it may not make, then megabytes of noise.
    peer.write(QByteArray::fromStdString(Lan::BuildMove(Game.Hands[2][1]) + "hhod##"));
    // 3 << 20 is 3,145,728 bytes, queued on the same stream, so they reach the host behind the two
    // moves.
    peer.write(QByteArray(3 << 20, 'x'));
    ASSERT_TRUE(Until([&] { return !dialogs.shown.empty(); }));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Client has interrupted game!")));
    EXPECT_TRUE(Until([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(Win.MenuScreenShowing);
    EXPECT_FALSE(Game.TableActive);
    EXPECT_EQ(Game.HandCount[1], held);
    EXPECT_LE(MainLanSession()->HostFramer().Pending(), MainLanSession()->HostFramer().Cap());
    EXPECT_TRUE(Net.PeerDisconnected);
}
