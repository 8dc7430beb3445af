#include "game/OptionsWiring.h"

#include "core/TableGate.h"
#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "options/OptionsWindow.h"
#include "options/SpeedWindow.h"

#include <QAction>

void WireOptionsWindow(TForm1& form) {
    // The gate stays open while the window is: the menu's timers (the candle
    // flames, the clock) keep running under it, and being modal it lets no
    // other command in.
    TableGate::Connect(
        form.Button10, &QPushButton::clicked, &form, [f = &form] { ShowOptionsWindow(f); },
        TableGate::While::Open);
    form.Button10->setEnabled(true);
    TableGate::Connect(form.MSpeed, &QAction::triggered, &form,
                       [f = &form] { ShowSpeedWindow(f); });
    form.MSpeed->setEnabled(true);
}
