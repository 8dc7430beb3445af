#pragma once
// The sign-in window: signs a player in to a slot of the club file with the
// slot's password, or takes a new player's name and password; with network
// play on it also opens the LAN game as host or client and waits for the
// other side in the waiting window. It fills Club.CurrentSlot.
//
// Callers set Game.PlayerSlot (1-5 a slot, 6 a new player), clear
// Game.StartConfirmed, then
//     (new TFormPassword(parent))->exec();
// and start a game when Game.StartConfirmed is set.
#include "core/SecondaryWindow.h"

#include <array>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TForm1;
class TGifAnimator;
class TQivCardsButton;

// The server address a client may type: exactly three dots, not at the end,
// and four parts of one to three digits each (a part may stand for a value
// above 255; connecting then fails).
bool IsServerAddressText(const QString& text);
// The port a host listens on or a client connects to: digits only, 1-65535;
// 0 when the text is not one.
int PortOfText(const QString& text);
// A typed player name as the club file keeps it: Windows-1251 bytes, at most
// `maxBytes` of them. False for a name the code page cannot hold, one with
// control characters, or a longer one.
bool NameBytesOf(const QString& name, int maxBytes, std::string& bytes);

class TFormPassword : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormPassword(QWidget* parent = nullptr);

    QLineEdit* Edit1; // name
    QLineEdit* Edit2; // password
    QLineEdit* Edit3; // password again (new players)
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4; // the message line
    QGroupBox* RadioGroup1;
    QRadioButton* RadioServer;
    QRadioButton* RadioClient;
    QLabel* Label5;
    QLineEdit* Edit4; // server address
    QLabel* Label6;
    QLineEdit* Edit5; // port
    QLabel* Label7;
    QSpinBox* SpinEdit1;
    TQivCardsButton* Button1; // "Ok"
    TQivCardsButton* Button2; // "Cancel"
    TQivCardsButton* Button3; // own addresses
    TQivCardsButton* Button4; // "?": the router help
    std::array<QLineEdit*, 6> EditIP{};
    TGifAnimator* RxGIFAn1;
    TGifAnimator* RxGIFAn2;

    // ---- Handlers (public so that tests drive the window as a user would) ----
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    // 0 the host, 1 the client.
    void RadioGroup1Click(int itemIndex);
    void Edit4Change();
    void Edit5Change();

    // Network play was on when the window was shown.
    bool NetworkMode() const { return network_; }

protected:
    void LayoutForLook(TWindowLook look) override;
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrepareForShow();
    void ApplyFonts();
    void Fail(const QString& text, QWidget* focus);
    // The LAN part of "Ok": opens the socket of the chosen role and waits.
    void StartLanGame();

    bool network_ = false;
    bool prepared_ = false;
    bool filtering_ = false; // a typing filter is putting text back
};

// The main window's "ChangeName" command during a game against the
// computer: the sign-in window in new-player mode takes the new name and
// password; a club slot's line is filed again under them.
void ChangePlayerName(TForm1& form);
