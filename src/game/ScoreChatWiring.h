#pragma once
// Installs the World Top Ten send window and the chat window in the places
// the main window leaves for them: the end of a cycle, and the chat notice
// (its picture, the context-menu item and the timer's opening).
class TForm1;

void WireScoreAndChatWindows(TForm1& form);
