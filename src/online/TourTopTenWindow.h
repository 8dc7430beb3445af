#pragma once
// The tournament top ten: the ten best players of the online tournament by
// score, rating or games on a paper scroll, and the signed-in player's own
// place in the chosen list (a medal for places 1 to 10). Shown by the
// tournament lobby in the grey looks only (the purple look shows the
// tournament in the world viewer instead):
//     OpenTournamentTopTen(parent);
#include "core/SecondaryWindow.h"
#include "online/ServerTables.h"

#include <QString>
#include <cstdint>
#include <vector>

class ImageControl;
class TGifAnimator;
class TQivCardsButton;
class QButtonGroup;
class QGroupBox;
class QRadioButton;

// The key of a kind (0 "s", 1 "r", 2 "k"; another kind counts as score) and
// the own value of that kind from the player's tournament record.
const char* TourTopTenKey(int kind);
int32_t TourTopTenOwnValue(int kind);

// What the window shows for its own place: the medal with its place picture
// ("GPlace01" .. "GPlace10") for places 1 to 10, else the words and the
// number; nothing when no place was read.
struct TOwnPlaceView {
    bool Medal = false;
    QString PlacePicture; // with the medal
    QString Caption;      // "Your place:" without the medal
    QString Number;
    bool operator==(const TOwnPlaceView&) const = default;
};
TOwnPlaceView OwnPlaceView(int32_t place, bool read);

// A text the window drew (for whoever checks what it shows).
struct TTourTopText {
    QString Text;
    int X = 0, Y = 0;
};

class TFormTourTop10 : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormTourTop10(QWidget* parent = nullptr);
    ~TFormTourTop10() override;

    ImageControl* Image1 = nullptr; // the 48 x 48 icon
    ImageControl* Image2 = nullptr; // the scroll with the list
    ImageControl* Image3 = nullptr; // hidden
    QGroupBox* RG = nullptr;
    QRadioButton* RGItems[3] = {};
    QButtonGroup* RGGroup = nullptr;
    TGifAnimator* RxGIFAn1 = nullptr;
    TQivCardsButton* Button1 = nullptr; // "Ok"

    // What the last ShowTourTopTen read and drew.
    bool ListReadOk = false;
    int32_t OwnPlace = -1;
    bool OwnPlaceRead = false;
    TOwnPlaceView OwnView;
    std::vector<TTourTopText> Texts;

    void SetTourTopTenFonts();
    // Reads the list and the own place of the chosen kind and draws them.
    void ShowTourTopTen();
    void RGClick(int index);

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void DrawCaption();
};

// The lobby's "Top 10": in the purple look the world viewer on the
// tournament table, in the grey looks this window; opened modal.
TSecondaryWindow* NewTournamentTopTen(QWidget* parent);
void OpenTournamentTopTen(QWidget* parent);
