#pragma once
// A fresh program for a test of the main window: every program-wide state
// back at its defaults, and the start-up's information page on a dead
// loopback port, so that making a window sends nothing anywhere.
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "engine/GameState.h"
#include "game/MainCommands.h"
#include "game/MainWindow.h"
#include "game/MenuScreen.h"
#include "game/Notices.h"
#include "game/SidePanels.h"
#include "online/OnlineState.h"

inline void ResetWindowTestState() {
    Core = CoreState{};
    Game = GameState{};
    Club = ClubState{};
    Online = OnlineState{};
    Win = MainWindowState{};
    Panels = SidePanelsState{};
    Notices = NoticesState{};
    Menu = MenuScreenState{};
    Commands = CommandsState{};
    Servers = ServerConfig{};
    Servers.ConfigPageScrambled = ScrambleText("http://127.0.0.1:1/x", Servers.ScrambleKeyPages);
}
