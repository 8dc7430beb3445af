#include "netplay/LanSockets.h"

#include "engine/GameState.h"

// Both live until the program ends: the LAN handlers keep their callbacks
// set on them between games.
TServerSocket& ServerSocket1() {
    static TServerSocket* socket = new TServerSocket;
    return *socket;
}

TClientSocket& ClientSocket1() {
    static TClientSocket* socket = new TClientSocket;
    return *socket;
}

void CloseLanSocket(uint8_t netRole) {
    if (netRole == NetRoles::Host)
        ServerSocket1().Close();
    else if (netRole == NetRoles::Client)
        ClientSocket1().Close();
}
