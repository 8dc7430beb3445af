#pragma once
// The account window's places in the main window: its account picture
// opens the window plainly, and the rating-game check of slot 5 opens it
// with the rating game offered.
class TForm1;

// Installs both on `form`. The rating game's step is installed only when
// none is there yet, and cleared when the form goes away.
void WireAccountWindow(TForm1& form);
// The account picture's click: the window without the rating game, then
// the picture and the menu again when the state or the nick changed.
void OpenAccountWindow(TForm1& form);
