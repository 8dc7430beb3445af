/*
 * Ties the radio, about, adverts and support controls of the main window to what they open. Two
 * paths lead to OpenRadioWindow: the radio menu command and a right click on the radio icon.
 */
#include "game/ExtrasWiring.h"

#include "core/CoreState.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "core/TableGate.h"
#include "extras/AboutWindow.h"
#include "extras/AdvertsWindow.h"
#include "extras/SupportWindow.h"
#include "game/MainCommands.h"
#include "game/MainWindow.h"
#include "game/Notices.h"
#include "game/Radio.h"
#include "game/RadioWindow.h"
#include "game/RoundWindow.h"
#include "game/SidePanels.h"
#include "words/Words.generated.h"

#include <QAction>
#include <QPointer>

void OpenRadioWindow(TForm1& form) {
    if (!Notices.RadioState.CanUse) {
        ShowLinkMessage(W::MenuCantFind() + QLatin1Char(' ') + QLatin1String(RadioListFileName) +
                        QStringLiteral(" + ") + QLatin1String(RadioLibraryName));
        return;
    }
    auto* w = new TFormRadio(&form);
    w->PlaysOpenSound = false;
    TForm1* f = &form;
    // Set before exec(), which does not return until the window is closed; the indicator can so
    // follow changes while it is open.
    w->OnRadioChanged = [f] { DrawRadioIndicator(*f); };
    w->exec();
}

void WireExtras(TForm1& form) {
    // The handlers run long after this function has returned, so they copy a pointer to the form.
    TForm1* f = &form;
    form.About->setEnabled(true);
    TableGate::Connect(form.MRadio, &QAction::triggered, &form, [f] { OpenRadioWindow(*f); });
    TableGate::Connect(form.About, &QAction::triggered, &form,
                       [f] { (new TFormAbout(f))->exec(); });
    // Left button: on and off; right button: the radio window.
    form.ImRadio->OnMouseDown =
        TableGate::Gated([f](Qt::MouseButton b, QPoint, Qt::KeyboardModifiers) {
            // The flag is true only for the left button, so a middle click reaches the icon's
            // handler as false.
            if (b == Qt::RightButton)
                OpenRadioWindow(*f);
            else
                RadioIconMouseDown(*f, b == Qt::LeftButton);
        });
    form.ImageAdvL1->OnClick = TableGate::Gated([f] { (new TFormAdv(f))->exec(); });
    form.ImageAdvR1->OnClick = TableGate::Gated([f] { (new TFormThank(f))->exec(); });
}
