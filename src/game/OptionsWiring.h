#pragma once
// Connects the options window and the card speed window to the main window:
// the Options button and the speed item, and the steps through which those
// windows reach the menu screen, the music and the radio.
class TForm1;

void WireOptionsWindow(TForm1& form);
