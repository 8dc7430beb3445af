#pragma once
// Connects the options window and the card speed window to the main window:
// the Options button and the speed item. The windows reach the menu screen,
// the music and the radio through the program's ports (ProgramPorts.h).
class TForm1;

void WireOptionsWindow(TForm1& form);
