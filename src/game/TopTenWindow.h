#pragma once
// The local top ten: the ten best cycle scores of the club file in use
// ("Zorvak.net" for network games, else "Zorvak.clb") with the players'
// names, on a paper scroll. It has one look: the purple design shows the
// local tables in the world top-ten viewer instead, so this window stays
// grey whatever the design setting, and changes no setting.
#include "core/Canvas.h"
#include "core/DrawHelpers.h"
#include "core/SecondaryWindow.h"

#include <QString>
#include <string>
#include <vector>

class ImageControl;
class TGifAnimator;
class TQivCardsButton;

// One place of the sheet.
struct TTopTenRow {
    int Place = 0;
    QString Name;  // columns 1-20 of the club line, as stored
    QString Score; // columns 21-26
    TColor Colour = clNavy;
    int Y = 0;
};
// The ten places from the lines of a club file (places are lines 6-15);
// none when the file has fewer than 15 lines.
std::vector<TTopTenRow> LocalTopTenRows(const std::vector<std::string>& clubLines);
// The fixed heading of the sheet, the same in every language.
QString LocalTopTenHeading(bool networkGame);
// Every text of the sheet in its span and in the font it is drawn with, from
// the sheet's font (the serif slot at 20): the heading across the sheet, the
// column headings, and each place's number, name and score. The places share
// one font, made smaller until every number, name and score keeps to its
// column, so that no name runs into its score.
std::vector<TSpanText> LocalTopTenTexts(const std::vector<TTopTenRow>& rows, bool networkGame,
                                        const QFont& font);

class TFormTopTen : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormTopTen(QWidget* parent = nullptr);
    ~TFormTopTen() override;

    ImageControl* Image1 = nullptr; // the sheet
    TGifAnimator* RxGIFAn1 = nullptr;
    TGifAnimator* RxGIFAn2 = nullptr;
    TQivCardsButton* Button1 = nullptr;

    // Reads the club file in use and draws the sheet on Image1 (over the
    // scroll already there).
    void DrawLocalTopTen();

protected:
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

// The local top ten, modal; the window frees itself. The menu command plays
// "WOpenFo" and the click effect before.
void ShowLocalTopTen(QWidget* parent);
