#pragma once
// The tournament lobby on the main window: the tournament picture opens it,
// and in a tournament game the name plates show the players' pictures.
class TForm1;

void WireTournamentLobby(TForm1& form);
