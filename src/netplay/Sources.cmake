# The sources of zv_netplay: one a line, in alphabetical order (a new file goes in
# its place here; tests/SourcesCheck.cmake finds one left out).
set(_sources
    LanProtocol.cpp
    LanProtocol.h
    LanSession.cpp
    LanSession.h
    LanSockets.cpp
    LanSockets.h
    LobbyRules.cpp
    LobbyRules.h
    RelayFrames.cpp
    RelayFrames.h
    RelaySocket.cpp
    RelaySocket.h
    TourLobby.cpp
    TourLobby.h
    TourRelay.cpp
    TourRelay.h
    WaitWindow.cpp
    WaitWindow.h
)
