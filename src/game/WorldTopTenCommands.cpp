/*
 * Opens the top-ten window that suits the current look, and connects the side panel's picture to
 * the world viewer.
 */
#include "game/WorldTopTenCommands.h"

#include "core/CoreState.h"
#include "core/ImageControl.h"
#include "core/TableGate.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "game/TopTenWindow.h"
#include "online/OnlineState.h"
#include "online/TopTenViewer.h"

void OpenChampions(TForm1& form) {
    if (Core.PurpleDesign)
        OpenWorldTopTenLocal(&form);
    else
        ShowLocalTopTen(&form);
}

void WireWorldTopTen(TForm1& form) {
    Online.TopTenPeriod = 1;
    TForm1* f = &form;
    // The click goes through the table gate, unlike OpenChampions, which opens directly.
    form.ImageAdvR2->OnClick = TableGate::Gated([f] { OpenWorldTopTen(f); });
}
