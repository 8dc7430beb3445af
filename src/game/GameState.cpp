/*
 * Defines Game, the one global object of shared game state.
 */
#include "game/GameState.h"

GameState Game;
