#pragma once
// Connects the main window's radio, about, adverts and support commands.
class TForm1;

void WireExtras(TForm1& form);
// The radio window (or, when the radio cannot be used, what is missing).
void OpenRadioWindow(TForm1& form);
