/*
 * Gives the end of game its way to read a player's games and rating from the tournament server.
 */
#include "game/TourSteps.h"

#include "engine/GameState.h"
#include "game/EndOfGame.h"
#include "online/OnlineState.h"
#include "online/ServerTables.h"
#include "online/TourServer.h"

void WireTournamentSteps() {
    EndOfGameSteps.ReadRatingPlace = [](bool& ok, int32_t& games, int32_t& rating) {
        // The current online user's nick stands in while the tournament client has none.
        const std::string& nick =
            Game.MyTourClient.Nick.empty() ? Online.CurrentUser.Nick : Game.MyTourClient.Nick;
        return ReadRatingPlace(SharedWebClient(), TourServerAddress(), OnlineGameId, nick, games,
                               rating, ok);
    };
}
