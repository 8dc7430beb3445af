#include "engine/GameState.h"

#include "core/ClubFiles.h"
#include "platform/Folders.h"

GameState Game;

QString ClubFileOfGame() {
    return Folders::ProgramFolder() +
           QLatin1String(Core.NetworkGame ? ClubFileNetName : ClubFileLocalName);
}

QString LocalClubFile() {
    return Folders::ProgramFolder() + QLatin1String(ClubFileLocalName);
}
