#include "netplay/WaitWindow.h"

#include "core/Canvas.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/Resources.h"
#include "core/SecondaryWindow.h"
#include "core/SkinButton.h"
#include "core/WindowRegistry.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "netplay/LanSockets.h"
#include "words/Words.generated.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcWait, "zorvak.netplay.wait", QtInfoMsg)

namespace {

// The two buttons stand one above the other at the right edge, wide enough
// for "Cancel" in every language; the labels take the room left of them.
constexpr int ButtonWidth = 112;
constexpr int ButtonsLeft = 540 - 4 - ButtonWidth;
constexpr int LabelWidth = ButtonsLeft - 6 - 66;

} // namespace

TFormWait::TFormWait(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormWait"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(540, 70);
    // The button-style and font appliers find it by its name.
    WindowRegistry::Register(this);

    try {
        if (!LoadJpegFromModule(QStringLiteral("GFormWait"), QString::fromLatin1(GraphicsLibrary),
                                Background))
            FallBackToDesign2();
    } catch (const std::exception& e) {
        // A library without this picture: the grey look for this window.
        qCWarning(lcWait) << e.what();
        Background = QImage();
    }

    RxGIFAnimator1 = new TGifAnimator(this, QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setGeometry(8, 5, 48, 60);
    RxGIFAnimator1->LoadFromResource(QStringLiteral("GPw"));

    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    for (int i = 0; i < 4; ++i) {
        QLabel* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setTextFormat(Qt::PlainText);
        // Labels 3 and 4 are kept for callers that hide them; they lie under
        // the first two.
        l->setGeometry(66, 8 + 30 * (i % 2), LabelWidth, 24);
        *labels[i] = l;
    }
    Label2->hide();
    Label3->hide();
    Label4->hide();
    Button1 = new TQivCardsButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(ButtonsLeft, 4, ButtonWidth, 30);
    Button2 = new TQivCardsButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(ButtonsLeft, 36, ButtonWidth, 30);
    for (TQivCardsButton* b : {Button1, Button2})
        b->setAutoDefault(false);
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
    Timer1->start();
    ApplyFonts();
}

void TFormWait::ApplyFonts() {
    for (TQivCardsButton* b : {Button1, Button2})
        b->setFont(SlotFont(Core.FontDecor, 20, "decor", true));
    // The labels take the decor font's name at the serif slot's size.
    for (QLabel* l : {Label1, Label2, Label3, Label4})
        l->setFont(SlotFont(Core.FontDecor, 16, "serif", false));
}

bool TFormWait::Purple() const {
    return Core.PurpleDesign && !Background.isNull();
}

void TFormWait::Button1Click() {
    Game.StartConfirmed = true;
    RxGIFAnimator1->SetAnimate(false);
    accept();
}

void TFormWait::Button2Click() {
    CloseLanSocket(Game.NetRole);
    Game.ConnectStage = 0;
    RxGIFAnimator1->SetAnimate(false);
    QDialog::reject();
}

void TFormWait::reject() {
    // Leaving the window any other way gives up the wait as "Cancel" does,
    // so no socket is left open behind a closed window.
    Button2Click();
}

void TFormWait::Timer1Timer() {
    if (!Game.ConnectFailed) return;
    Label1->setText(W::NoAccessibleGames());
    FitTextToBox(Label1);
}

void TFormWait::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) {
        const bool purple = Purple();
        SetFormColour(this, purple ? clBlack : clBtnFace);
        for (TQivCardsButton* b : {Button1, Button2}) {
            b->SetColorSB(purple ? DCards : DRed);
            b->SetFontColor(purple ? ButtonFontColour : clYellow);
            b->SetColorMouse(clYellow);
            b->SetNata(Core.NewButtons);
            b->update();
        }
        for (QLabel* l : {Label1, Label2, Label3, Label4}) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, ToQColor(purple ? clYellow : clBlack));
            l->setPalette(p);
        }
        setWindowTitle(W::PleaseWait());
        Label2->setText(W::SecondPlayerConnected());
        Button1->setText(W::SignInOk());
        Button2->setText(W::SignInCancel());
        ApplyCursorsByKind(this);
        // The callers set the status before they show the window.
        for (QLabel* l : {Label1, Label2, Label3, Label4})
            FitTextToBox(l);
        RxGIFAnimator1->SetAnimate(true);
    }
    QDialog::showEvent(e);
}

void TFormWait::hideEvent(QHideEvent* e) {
    RxGIFAnimator1->SetAnimate(false);
    QDialog::hideEvent(e);
}

void TFormWait::paintEvent(QPaintEvent* e) {
    if (Purple()) {
        QPainter p(this);
        p.drawImage(0, 0, Background);
    }
    QDialog::paintEvent(e);
}

TFormWait& FormWait() {
    // Kept for the whole run, as the LAN handlers reach it between games.
    static TFormWait* window = new TFormWait;
    return *window;
}
