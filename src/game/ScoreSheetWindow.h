#pragma once
// The score sheet of the current game (Game.CurrentScoreSheet): seven rows of
// a title and a value on a paper scroll, the player's name in the caption,
// a few animations and "Ok". Shown after a game's sum-up and from the
// table's context menu.
#include "core/SecondaryWindow.h"
#include "platform/Array1.h"

#include <QFont>
#include <QLoggingCategory>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcResults)

class ImageControl;
class QLabel;
class TGifAnimator;
class TQivCardsButton;

// A font of a slot ("decor", "serif", ...) at a nominal pixel height scaled
// by the slot's percentage, with the CJK forms of the interface language.
// Shared by the results windows.
QFont ResultsFont(const QString& family, int nominal, const char* slot, bool bold = false);

// Where the score sheet's controls stand in one look.
struct TCountLayout {
    int ClientHeight = 500;
    int Image0Height = 0, Panel1Top = 0, Image1Top = 0; // grey looks only
    int Label1Top = 0;
    std::array<int, 7> TitleTops{};
    std::array<int, 7> ValueTops{};
    int Button1Top = 0;
    QPoint Gif1At;
    int Gif23Top = 0;
};
TCountLayout CountLayout(TWindowLook look);

// The box a row title (1-7) keeps to: from its left edge to a gap before the
// value column, and down to the next row's top (the last row one row high).
inline constexpr int CountColumnGap = 4;
inline constexpr int CountRowHeight = 25;
QSize CountTitleBox(const TCountLayout& layout, int row, int titleLeft, int valueLeft);

// A row title's font and lines in a width: the given font on one line or
// two, or smaller where two lines do not hold it, down to the readable
// floor; Width is the widest line, Height the lines' height.
struct TCountTitleFit {
    QFont Font;
    int Lines = 1;
    int Width = 0;
    int Height = 0;
};
TCountTitleFit FitCountTitle(const QFont& given, const QString& text, int width);

// The two club animations at the bottom of the sheet (program GIFs "GClub…"
// in the grey looks, the graphics library's "Gif…" in the purple one); the
// second is empty in LAN and tournament games.
std::pair<QString, QString> CountClubAnimations(bool tournament, bool lanGame, uint8_t userState,
                                                bool purple);

// The program's picture of the account state lamp: "LampR24", "LampY24" or
// "LampG24" for user state 1, 2 or 3; empty for another state.
QString StateLampName(uint8_t userState);

class TFormCount : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormCount(QWidget* parent = nullptr);
    ~TFormCount() override;

    ImageControl* Image1 = nullptr; // the scroll behind the rows (grey looks)
    ImageControl* Image2 = nullptr; // account icon and lamp (purple look)
    QLabel* Label1 = nullptr;       // "Information about game"
    Array1<QLabel*, 7> TitleLabels; // Label1a .. Label7a
    Array1<QLabel*, 7> ValueLabels; // Label1b .. Label7b
    TGifAnimator* RxGIFAn1 = nullptr;
    TGifAnimator* RxGIFAn2 = nullptr;
    TGifAnimator* RxGIFAn3 = nullptr;
    TQivCardsButton* Button1 = nullptr;

    void SetCountWindowFonts();

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FillTexts();
    void LoadAnimations();
    void DrawAccountPictures();
};

// The score sheet of Game.CurrentScoreSheet, modal; the window frees itself.
// It plays no opening sound: the menu command plays "WOpenFo" itself.
void ShowScoreSheet(QWidget* parent);
