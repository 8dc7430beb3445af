#pragma once
// The window that closes a 25-game cycle (a club slot's cycle, or an
// account's run): how the cycle's score placed, with a fanfare, an
// animation, the score, a medal with the place and, in account play, the
// Qivs earned.
#include "core/Canvas.h"
#include "core/SecondaryWindow.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

class ImageControl;
class TGifAnimator;
class TQivCardsButton;

// best = place 1; good = places 2 to 10; none = no place (0, or above 10 in
// account play).
enum class TResultClass { Best, Good, None };
TResultClass ResultClassOf(int32_t place);

// One line of text on the sheet: centred between X1 and X2 (the sheet's
// text edges, or left of the account icon where the line passes it) at y,
// in a nominal font height of the serif slot.
struct TSheetLine {
    QString Text;
    int Y = 0;
    int Height = 0;
    TColor Colour = clBlack;
    int X1 = 0, X2 = 0;
};

// Everything the sheet shows for one result.
struct TEndCycleSheet {
    TResultClass Class = TResultClass::None;
    bool ShowQivs = false;
    QString Sound;         // "WFiBest", "WFiGood", "WFiBads"
    QString Animation;     // "GEndBest", "GEndGood", "GEndBads"
    bool Loop = false;     // only the no-place animation repeats
    int StillFrame = 0;    // the frame shown when animations are off
    int StopFrame = -1;    // the frame a running animation stops on (-1 none)
    QString ClubAnimation; // "GClub…" (program) or "Gif…" (graphics library)
    int TextLeft = 0, TextRight = 0;
    // The account icon on the sheet (account play only; else empty).
    QRect AccountIcon;
    // Heading, verdict, result, remark, then the Qivs line when shown.
    std::vector<TSheetLine> Lines;
    // The medal and place pictures (best and good): "GPlace01".."GPlace10";
    // the grey looks draw the medal under it at (173, MedalY).
    QString PlacePicture;
    int MedalY = 0;
};

// The sheet of a result. `userState` is the account state (3 playing for
// the world rating); a LAN game takes the LAN texts and animation first.
TEndCycleSheet EndCycleSheet(int32_t place, int32_t score, int32_t qivsEarned, uint8_t userState,
                             bool lanGame, bool purple);

class TFormEndGame : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormEndGame(QWidget* parent = nullptr);
    ~TFormEndGame() override;

    ImageControl* Image1 = nullptr;   // the sheet
    ImageControl* Image2 = nullptr;   // place and Qivs pictures (purple look)
    TGifAnimator* RxGIFAn1 = nullptr; // the result animation
    TGifAnimator* RxGIFAn2 = nullptr; // the club animation
    TQivCardsButton* Button1 = nullptr;

    // What this showing draws (fixed when the window is shown).
    const TEndCycleSheet& Sheet() const { return sheet_; }

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormActivate();
    void DrawSheet();
    void FrameChanged();

    TEndCycleSheet sheet_;
    bool activated_ = false;
};

// Shows the window for Game.LastSessionPlace, Game.LastSessionScore and
// Game.QivsEarned, in the kind of play given by Game.UserState and
// Core.NetworkGame; modal, the window frees itself. It has no opening sound
// of its own: its fanfare plays at once.
void ShowEndCycleWindow(QWidget* parent);
