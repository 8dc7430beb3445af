#pragma once
// A tournament game on the main window: the relay client's window events
// (sounds, memo, dials, the Attention window, the round start, the chat
// entry and the move-clock timer), the relay channel of the window's
// messages, the clock's hand-over after the player's own steps, and the
// clean-up when the player leaves the table.
#include <string>

class TForm1;

// Installs the relay client's window events, the move clock's timer and
// the reading of the relay connection on the window.
// Called once when the window is made.
void WireTournamentPlay(TForm1& form);

// The relay's first deal is in the game: the table shows it, with the
// opponents, the dials, the chat and the clock. Does nothing when the
// window shows it already or when no tournament game was dealt.
void StartTournamentGame(TForm1& form);

// A message of the window (a move, a chat line) to the relay; dropped while
// no main window has the relay.
void SendToTournamentRelay(const std::string& text);

// After the player's own step in a tournament game (a card played, a
// press of an enabled round button): the move clock passes to the player
// who must act next, or stops when seat 1 has summed the game up.
void TournamentStepTaken();

// The relay connection of a tournament game closes and what arrived on it
// is forgotten, so that no late frame of the game reaches the lobby; the
// game stays a tournament game for its end-of-game processing.
void DetachTournamentRelay(TForm1& form);

// The player leaves a tournament game's table, or starts a local game after
// one: the clock stops, the relay connection closes, the game is no
// tournament game any more. Nothing happens outside a tournament game.
void LeaveTournamentGame(TForm1& form);

// The window's handler of TimerTimer (1000 ms): one tick of the move clock.
void TimerTimerTimer(TForm1& form);
