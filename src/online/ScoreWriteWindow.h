#pragma once
#include <string>
#include <vector>
// The World Top Ten send window: after a local cycle of 25 games it offers
// the cycle's score (Game.CycleScore) to the world's desktop score table
// under the "My Passport" identity, sends it at most once and shows the
// place the service gives (Game.TopTenPlace, -1 for none). Esc does nothing
// here. The end of a game opens it with
//     (new TFormServerWrite(parent))->exec();
#include "core/SecondaryWindow.h"

#include "core/DrawHelpers.h"

// The caption of grey design 2: "WORLD TOP TEN" on the 265-pixel plate,
// kept between the diamonds at the plate's ends in a readable font it fits:
// one line, or two where a face too wide for one line needs them.
std::vector<TSpanText> ServerWriteCaption();

class ImageControl;
class TGifAnimator;
class TQivCardsButton;

class TFormServerWrite : public TSecondaryWindow {
    Q_OBJECT
public:
    static constexpr int CardWidth = 315;

    explicit TFormServerWrite(QWidget* parent = nullptr);
    ~TFormServerWrite() override;

    ImageControl* Image1 = nullptr;     // "Earth48", grey looks
    ImageControl* Image2 = nullptr;     // the score card
    TGifAnimator* RxGIFAn1 = nullptr;   //
    TQivCardsButton* Button1 = nullptr; // "Send"
    TQivCardsButton* Button2 = nullptr; // "Passport"
    TQivCardsButton* Button3 = nullptr; // "Close"

    // The passport allows sending (set on show and after an edit here).
    bool SendAllowed = false;
    // The score went out from this window.
    bool ScoreSent = false;
    // The journal entry of a send whose outcome was not told, read first
    // by the next Send.
    std::string PendingSend;
    // The first show is still to decide whether to ask for the passport.
    bool PassportPromptDue = true;

    // Button1: writes the score; on success shows the place, else says so.
    void SendScoreToTopTen();
    // Draws the card: nick, country and city, the score and the place.
    void DrawScoreCard();
    // Button2: "My Passport", then the card and the stricter condition.
    void Button2Click();
    // The first show's prompt: "My Passport" for the default nick.
    void FirstShowPrompt();

    // The rules: on show a nick and city rated valid; after an edit from
    // this window a Latin-only nick and a valid city.
    static bool SendAllowedOnShow();
    static bool SendAllowedAfterEdit();

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void SetFonts();
    void FillCaptions();
    void RedrawResizedCaption();
    void DrawIcon();
};
