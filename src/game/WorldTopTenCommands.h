#pragma once
// The main window's ways into the world top-ten viewer: the World Top Ten
// picture of the side panel and, in the purple look, the champions button.
class TForm1;

// The champions button after its sound and ripple: the local top ten window
// in the grey looks, the viewer on the club file's table in the purple one.
void OpenChampions(TForm1& form);
// Connects the World Top Ten picture and starts the viewer's choice of
// period; called once when the main window is made.
void WireWorldTopTen(TForm1& form);
