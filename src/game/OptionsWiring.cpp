#include "game/OptionsWiring.h"

#include "game/MainWindow.h"
#include "game/RoundWindow.h"
#include "options/OptionsWindow.h"
#include "options/SpeedWindow.h"

#include <QAction>

void WireOptionsWindow(TForm1& form) {
    // No busy guard while the window is open: the menu's timers (the candle
    // flames, the clock) keep running under it, and being modal it lets no
    // other command in.
    QObject::connect(form.Button10, &QPushButton::clicked, &form, [f = &form] {
        if (BusyGuard::Active()) return;
        ShowOptionsWindow(f);
    });
    form.Button10->setEnabled(true);
    QObject::connect(form.MSpeed, &QAction::triggered, &form, [f = &form] {
        if (BusyGuard::Active()) return;
        BusyGuard busy;
        ShowSpeedWindow(f);
    });
    form.MSpeed->setEnabled(true);
}
