#pragma once
// What the account form does with the accounts service, apart from its
// window: the reads made when the window opens, creating an account,
// logging in, signing out and the rating-game switch. They work on the
// program-wide account state (Online, Game.CurrentGame) and report to the
// player through the Attention window.
#include <QDate>
#include <cstdint>

// The reads made as the window opens, in order: the rating top ten, the
// own game record and its place (when signed in), the member count, the
// own photo and profile (when signed in), the president's profile and photo.
void ReadAccountWindowData();

// The account fields of a form with nobody signed in: no city or e-mail,
// the default country, male, no registration (nick and password stay).
void ResetAccountFields();

// Creates CurrentUser's account, registered on `today`; 0 created (signed
// in, state 2), 1 nick taken, 2 failed (both: state 1). Shows the outcome.
int CreateAccount(const QDate& today);
// Logs in with CurrentUser's nick and password: true (state 2, the account
// read) or false ("Login failed!", nothing changed but the read flags).
bool LogInAccount();
// State 1; the fields stay so the player may log in again at once.
void SignOutAccount();
// "Play global rating": state 3 when ticked in state 2, 2 when unticked in
// state 3; nothing otherwise.
void SetRatingGame(bool on);
