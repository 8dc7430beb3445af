#pragma once
// A fresh program for a test of the main window: every program-wide state
// back at its defaults (ResetProgramState), and every server address on a
// dead loopback port, so that making a window sends nothing anywhere (not
// even a name look-up).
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
#include "platform/ProgramState.h"

inline void ResetWindowTestState() {
    ResetProgramState();
    Servers.ConfigPageScrambled = ScrambleText("http://127.0.0.1:1/x", Servers.ScrambleKeyPages);
    Servers.SiteAddress = "http://127.0.0.1:1/";
    for (std::string* a : {&Servers.TopTenServerScrambled, &Servers.StatServerScrambled})
        *a = ScrambleText("http://127.0.0.1:1/s", Servers.ScrambleKeyPages);
    Servers.AccountServerScrambled =
        ScrambleText("http://127.0.0.1:1/a", Servers.ScrambleKeyAccounts);
    Servers.TournamentServerScrambled =
        ScrambleText("http://127.0.0.1:1/t", Servers.ScrambleKeyTournament);
    Notices.NewsPageScrambled = ScrambleText("http://127.0.0.1:1/n", Servers.ScrambleKeyNews);
}
