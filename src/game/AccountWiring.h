#pragma once
// The account window's places in the main window: its account picture
// opens the window plainly, and the rating-game check of slot 5 opens it
// with the rating game offered.
class TForm1;

// Connects the account picture on `form`; the rating-game check reaches the
// window through the program's ports (ProgramPorts.h).
void WireAccountWindow(TForm1& form);
// The account picture's click: the window without the rating game, then
// the picture and the menu again when the state or the nick changed.
void OpenAccountWindow(TForm1& form);
