#include "netplay/WaitWindow.h"

#include "core/CoreState.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/SecondaryWindow.h"
#include "core/SkinButton.h"
#include "core/WindowRegistry.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "netplay/LanSockets.h"
#include "words/Words.generated.h"

#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

namespace {

QFont FontOf(const QString& family, int nominal, const char* slot, bool bold) {
    QFont f(family);
    AddCjkFallback(f, CurrentLanguage());
    f.setPixelSize(std::max(1, int(ScaleFontSize(nominal, slot))));
    f.setBold(bold);
    return f;
}

} // namespace

TFormWait::TFormWait(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormWait"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(380, 190);
    // The button-style and font appliers find it by its name.
    WindowRegistry::Register(this);

    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    for (int i = 0; i < 4; ++i) {
        QLabel* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setGeometry(15, 12 + 30 * i, 350, 26);
        *labels[i] = l;
    }
    Button1 = new TQivCardsButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(40, 140, 140, 32);
    Button2 = new TQivCardsButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(200, 140, 140, 32);
    for (TQivCardsButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->SetFontColor(clWhite);
        b->SetColorMouse(clYellow);
    }
    connect(Button1, &QAbstractButton::clicked, this, [this] {
        TSecondaryWindow::ClickEffect();
        Button1Click();
    });
    connect(Button2, &QAbstractButton::clicked, this, [this] {
        TSecondaryWindow::ClickEffect();
        Button2Click();
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormWait::Timer1Timer);
    ApplyFonts();
}

void TFormWait::ApplyFonts() {
    for (TQivCardsButton* b : {Button1, Button2})
        b->setFont(FontOf(Core.FontDecor, 20, "decor", true));
    // The labels take the decor font's name at the serif slot's size.
    for (QLabel* l : {Label1, Label2, Label3, Label4})
        l->setFont(FontOf(Core.FontDecor, 16, "serif", false));
}

void TFormWait::Button1Click() {
    Game.StartConfirmed = true;
    accept();
}

void TFormWait::Button2Click() {
    CloseLanSocket(Game.NetRole);
    Game.ConnectStage = 0;
    QDialog::reject();
}

void TFormWait::reject() {
    // Leaving the window any other way gives up the wait as "Cancel" does,
    // so no socket is left open behind a closed window.
    Button2Click();
}

void TFormWait::Timer1Timer() {
    if (Game.ConnectFailed) Label1->setText(W::NoAccessibleGames());
}

void TFormWait::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) {
        setWindowTitle(W::PleaseWait());
        Button1->setText(W::SignInOk());
        Button2->setText(W::SignInCancel());
        for (TQivCardsButton* b : {Button1, Button2}) {
            b->SetNata(Core.NewButtons);
            b->update();
        }
        ApplyCursorsByKind(this);
        Timer1->start();
    }
    QDialog::showEvent(e);
}

void TFormWait::hideEvent(QHideEvent* e) {
    Timer1->stop();
    QDialog::hideEvent(e);
}

TFormWait& FormWait() {
    // Kept for the whole run, as the LAN handlers reach it between games.
    static TFormWait* window = new TFormWait;
    return *window;
}
