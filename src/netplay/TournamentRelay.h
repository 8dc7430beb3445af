#pragma once
// The program's one tournament relay client, on the relay connection CS().
// Its socket events go to the client; what the client asks of the window
// goes to the window that installed itself (nothing but the socket before
// that, and the engine's round start).
#include "netplay/RelaySocket.h"

// The client, made and bound to CS() on first use and kept for the run.
TourRelayClient& TournamentRelay();

// Where the client's window events go; nullptr: only the socket's part
// (writes and closes) and the engine's round start.
void SetTournamentRelayWindow(RelayEvents* window);
