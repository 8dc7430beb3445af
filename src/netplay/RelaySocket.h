#pragma once
// The relay connection `CS` and what ties it to the relay client: the
// socket's events go to the client's handlers, and the client's writes and
// closes go to the socket.
#include <string>

#include "netplay/TourRelay.h"
#include "platform/Sockets.h"

// The program's relay connection, made on first use and kept for the run.
TClientSocket& CS();

// `text` as one 20-byte frame of the own seat (Game.MySeat), written to
// `socket` (the lobby's "disA"). False when the socket is not connected.
bool SendTourMessage20(const std::string& text, TClientSocket& socket);

// Relay events that write to and close a socket; a window derives from it
// for the rest.
class SocketRelayEvents : public RelayEvents {
public:
    explicit SocketRelayEvents(TClientSocket& socket) : socket_(socket) {}
    void SendText(const std::string& bytes) override;
    // What was written is pushed out before the connection is dropped, so a
    // "TOut" reaches the relay.
    void CloseConnection() override;
    TClientSocket& Socket() const { return socket_; }

private:
    TClientSocket& socket_;
};

// Routes the socket's connect, read, disconnect and error events to the
// client's CSWrite, CSRead, CSDisconnect and CSError.
void BindRelaySocket(TClientSocket& socket, TourRelayClient& client);
