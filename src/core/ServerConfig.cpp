/*
 * Scrambles the built-in service addresses with their keys and hands TStateReset a function that
 * rebuilds the global `Servers`.
 */
#include "core/ServerConfig.h"

#include "core/Scrambler.h"
#include "platform/ProgramState.h"

// The keys are declared before the strings, so they already hold their values when these
// initialisers use them.
ServerConfig::ServerConfig()
    : ConfigPageScrambled(
          ScrambleText("http://www.zorvak.invalid/config/zorvak_info.txt", ScrambleKeyPages)),
      TopTenServerScrambled(
          ScrambleText("http://top10.zorvak.invalid/qivtop10.php", ScrambleKeyPages)),
      StatServerScrambled(ScrambleText("http://stat.zorvak.invalid/qivstat.php", ScrambleKeyPages)),
      AccountServerScrambled(
          ScrambleText("http://acc.zorvak.invalid/qivacc.php", ScrambleKeyAccounts)),
      TournamentServerScrambled(
          ScrambleText("http://tour.zorvak.invalid/qivtour.php", ScrambleKeyTournament)) {}

ServerConfig Servers;
namespace {
const TStateReset ServersReset([] { Servers = ServerConfig{}; });
}
