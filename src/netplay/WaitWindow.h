#pragma once
// The LAN waiting window: shown while a host waits for the other player or a
// client for the host's game; 540 x 70, the status line and the
// second-player line beside a small animation, "Ok" and "Cancel" at the
// right. Made once and kept for the whole run; in the purple look it paints
// its background from the graphics library.
//
// Whoever shows it sets Label1 and the buttons first. "Ok" (enabled by the
// LAN handshake on the host) means the game starts: Game.StartConfirmed is
// set. "Cancel", Esc and the close box give up: the socket of Game.NetRole is
// closed and Game.ConnectStage goes back to 0.
#include <QDialog>
#include <QImage>

class QLabel;
class TGifAnimator;
class QTimer;
class TQivCardsButton;

class TFormWait : public QDialog {
    Q_OBJECT
public:
    explicit TFormWait(QWidget* parent = nullptr);

    QLabel* Label1; // the status line
    QLabel* Label2; // "The second player was connected...", shown by the handshake
    QLabel* Label3;
    QLabel* Label4;
    TQivCardsButton* Button1; // "Ok"
    TQivCardsButton* Button2; // "Cancel"
    TGifAnimator* RxGIFAnimator1;
    // While Game.ConnectFailed is set, each tick says that no game answers.
    QTimer* Timer1;

    void Button1Click();
    void Button2Click();
    void Timer1Timer();
    // The fonts of the buttons and labels (from the font settings).
    void ApplyFonts();

    void reject() override;

    // The purple look's background (empty when the library lacks it).
    QImage Background;
    bool Purple() const;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};

// The program's waiting window, made on first use.
TFormWait& FormWait();
