#pragma once
// The program's two LAN sockets: the host's server socket and the client's
// socket. Made on first use and kept for the whole run.
#include <cstdint>

#include "platform/Sockets.h"

TServerSocket& ServerSocket1();
TClientSocket& ClientSocket1();

// Closes the socket of a LAN role: 1 the host's server socket, 2 the client
// socket; any other role closes nothing.
void CloseLanSocket(uint8_t netRole);
