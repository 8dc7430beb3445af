/*
 * Defines the one Game object the engine shares, supplies its reset to default values and builds
 * the two club file paths.
 */
#include "engine/GameState.h"

#include "core/ClubFiles.h"
#include "platform/Folders.h"
#include "platform/ProgramState.h"

GameState Game;
namespace {
const TStateReset GameReset([] { Game = GameState{}; });
}

QString ClubFileOfGame() {
    return Folders::ProgramFolder() +
           QLatin1String(Core.NetworkGame ? ClubFileNetName : ClubFileLocalName);
}

QString LocalClubFile() {
    return Folders::ProgramFolder() + QLatin1String(ClubFileLocalName);
}
