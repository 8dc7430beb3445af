#pragma once
// The chat window "Qiv Games Chat": the ten newest messages of the chat
// board in ten bands (new ones marked), and a line to add one under the
// "My Passport" identity. The board is written at most once and re-read on
// demand at most once every 15 seconds. The main window's chat notice
// opens it with
//     (new TFormChat(port, parent))->exec();
#include "core/SecondaryWindow.h"
#include "online/ChatBoard.h"
#include "online/ServerTables.h"

#include <vector>

class ImageControl;
class QCheckBox;
class QLineEdit;
class QTimer;
class TQivCardsButton;

class TFormChat : public TSecondaryWindow {
    Q_OBJECT
public:
    static constexpr int BoardWidth = 700;
    static constexpr int BoardHeight = 500;
    static constexpr int PacingMs = 15000;

    explicit TFormChat(TChatPort port, QWidget* parent = nullptr);
    ~TFormChat() override;

    ImageControl* Image1 = nullptr; // the window icon of the grey looks
    ImageControl* Image2 = nullptr; // the board
    ImageControl* Image3 = nullptr; // the refresh button
    QLineEdit* Edit1 = nullptr;
    TQivCardsButton* Button3 = nullptr; // send, beside Edit1
    QCheckBox* CheckBox1 = nullptr;     // newest at the bottom
    QCheckBox* CheckBox2 = nullptr;     // open on a new message
    TQivCardsButton* Button1 = nullptr; // "Close"
    TQivCardsButton* Button2 = nullptr; // "Passport"
    QTimer* Timer1 = nullptr;           // the 15-second pace

    // The board as last read, and whether that read succeeded.
    TQivRecords Rows;
    bool ReadOk = false;
    // The numbers of the messages the board marks new, as last drawn.
    std::vector<int32_t> MarkedNew;

    // Reads the board and draws it; "No Connect" when it cannot be read.
    void RefreshChat();
    // Sends the text of Edit1 (nothing when it is empty).
    void SendChatMessage();
    // The 15-second tick: the line, the refresh button and the order option
    // come back.
    void Timer1Timer();
    // Button2: "My Passport", then the passport condition again.
    void Button2Click();
    // The passport allows writing (nick and city rated valid).
    static bool PassportAllowsWriting();

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void SetCursors() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void SetFonts();
    void FillCaptions();
    void ApplyPassportCondition();
    void DrawBands(TCanvas& canvas);
    void DrawIcon();
    void DrawPurpleBackdrop();
    // 0 normal, 1 under the mouse, 2 pressed.
    void DrawRefreshButton(int state);
    void CheckBox1Click();
    void CheckBox2Click();

    TChatPort port_;
    // Set by a sent message until the next tick: the line stays closed
    // whatever else asks again.
    bool waitingForTick_ = false;
    // The last send that failed: its board text and stamp. Sent again, it
    // keeps the stamp, so that a copy the service stored after all is found.
    std::string unsentText_, unsentStamp_;
    int refreshState_ = -1;
};
