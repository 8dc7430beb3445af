#pragma once
// The font of a drop-down list fitted to its entries.
#include <QFont>

class QComboBox;

// Fits the list's font to its longest entry as the closed list shows it,
// from `given` down to the readable floor (FitReadableFont): `closedPicture`
// is the width a picture beside the chosen entry takes from the closed
// list's text (0 when it shows none). The dropped-down list is made as wide
// as its widest entry with `openPicture` beside it, so none is cut there.
void FitListToEntries(QComboBox* box, const QFont& given, int closedPicture = 0,
                      int openPicture = 0);
