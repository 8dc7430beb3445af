/*
 * Links one socket with the relay client in both directions; the bound handlers hold both by
 * reference, so socket and client must live as long as the handlers may run.
 */
#include "netplay/RelaySocket.h"

#include <QTcpSocket>

#include "engine/GameState.h"

TClientSocket& CS() {
    static TClientSocket* socket = new TClientSocket;
    return *socket;
}

bool SendTourMessage20(const std::string& text, TClientSocket& socket) {
    return socket.SendText(TourFrame20(text, Game.MySeat));
}

void SocketRelayEvents::SendText(const std::string& bytes) {
    socket_.SendText(bytes);
}

void SocketRelayEvents::CloseConnection() {
    // A socket that does not exist or is not connected skips the flush, but Close is called in
    // either case.
    if (QTcpSocket* s = socket_.Socket(); s && s->state() == QAbstractSocket::ConnectedState)
        s->flush();
    socket_.Close();
}

void BindRelaySocket(TClientSocket& socket, TourRelayClient& client) {
    socket.OnConnect = [&socket, &client] { client.CSWrite(socket.Active()); };
    socket.OnRead = [&socket, &client] { client.CSRead(socket.ReceiveText()); };
    socket.OnDisconnect = [&client] { client.CSDisconnect(); };
    socket.OnError = [&client](const QString&) { client.CSError(); };
}
