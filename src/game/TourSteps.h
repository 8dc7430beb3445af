#pragma once
// The tournament's steps of the main window's flow that need no window of
// their own.

// Installs the end of game's read of the new tournament record.
void WireTournamentSteps();
