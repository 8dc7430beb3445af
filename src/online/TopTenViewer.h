#pragma once
// The World Top Ten viewer. In the grey looks it shows one of the three
// world score tables (desktop, mobile, account) on a paper scroll, chosen by
// three platform icons, with the table's number of games and the rows
// around the player's own. In the purple look it shows one of seven tables
// chosen down the left side: the account rating, the three score tables, the
// tournament's top ten by kind and the two local top tens of the club files.
// The callers set Online.TopTenTable (purple) or Online.TopTenPeriod (grey)
// and open it modally:
//     (new TFormServerRead(parent))->exec();
#include "core/Canvas.h"
#include "core/SecondaryWindow.h"
#include "online/Accounts.h"
#include "online/ServerTables.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ImageControl;
class TGifAnimator;
class TQivCardsButton;
class QTimer;

// ---- Pure parts ----

// A rating with a decimal comma and exactly three decimals: 5 -> "5,000",
// 4.25 -> "4,250", 2.3456 -> "2,346".
std::string FormatRating3(double value);
// The fixed English title of a purple table 1..7 (empty for another).
QString TopTenTitle(int table);
// The server table of a grey period (1 desktop, 2 mobile, 3 account).
int32_t TopTenPeriodTable(int period);
// The tournament list's key by kind (0 score "s", 1 rating "r", 2 games
// "k"; another kind counts as score).
const char* TourKindKey(int kind);
// The table the main window's entry opens: the score table already chosen
// (2, 3 or 4), else the desktop table 3.
uint8_t WorldTopTenEntryTable(uint8_t current);

// One place of a local top ten: characters 1-20 and 21-26 of its club line
// (a short line gives shorter texts).
struct TClubTopPlace {
    QString Name;
    QString Score;
    bool operator==(const TClubTopPlace&) const = default;
};
TClubTopPlace SplitClubTopLine(const std::string& line);
// The ten places of a club file (lines 6 to 15). A file that is missing,
// cannot be read or is cut short gives empty places for what it lacks.
std::array<TClubTopPlace, 10> ReadClubTopTen(const QString& path);

// The turned and resampled paper scroll both top-ten windows draw their rows
// on: "GSvitok" on a button-face picture one pixel larger, a quarter turn
// clockwise, resampled to 632 x 502, drawn at (-1, -1) over `picture`.
void DrawTurnedScroll(QImage& picture);

// A text the viewer drew, for whoever checks what it shows.
struct TTopTenText {
    int Image = 0; // 1 the table of the purple look, 2 the scroll or the own rows
    QString Text;
    int X = 0, Y = 0;
};

class TFormServerRead : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormServerRead(QWidget* parent = nullptr);
    ~TFormServerRead() override;

    ImageControl* Image01 = nullptr;         // the 48 x 48 icon of the grey looks
    ImageControl* Image1 = nullptr;          // purple: the table
    ImageControl* Image2 = nullptr;          // grey: the scroll; purple: count and own rows
    ImageControl* Image3 = nullptr;          // the refresh button
    ImageControl* Image4 = nullptr;          // purple: the kind box
    ImageControl* Image5 = nullptr;          // purple: the platform icon
    std::array<TGifAnimator*, 7> Choosers{}; // RxGIFAnA .. RxGIFAnG
    TGifAnimator* RxGIFAn0 = nullptr;        // purple: "GTopTen"
    TGifAnimator* RxGIFAn1 = nullptr;        // grey: the club animation
    TQivCardsButton* Button1 = nullptr;      // "Ok"
    TQivCardsButton* Button2 = nullptr;      // "Passport"
    QTimer* Timer1 = nullptr;                // shows the refresh button again

    // What the last ShowTopTenTable drew, and whether its table read.
    std::vector<TTopTenText> Texts;
    bool TableReadOk = false;

    // Reads the selected table and draws it.
    void ShowTopTenTable();
    // The purple look's choosers and kind box.
    void AnimateTopTenChooser(int table);
    void DrawTopTenPlatformIcon();
    void DrawTopTenKindBox();
    void LoadTopTenChoosers();
    void DrawRefreshButton(const QString& picture, bool pressed);

    // The handlers, as the mouse reaches them.
    void ChooserClick(int table);
    void Image2MouseDown(QPoint at);
    void Image2MouseMove(QPoint at);
    void Image4MouseUp(QPoint at);
    void RefreshClick();
    void Button2Click();

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowGrey();
    void ShowPurple();
    void DrawOwnRows(int image, const TQivRecords& rows, bool ok, const std::string& nick,
                     bool purple);
    void Text(TCanvas& canvas, int image, const QString& text, int x, int y);
    void TextRight(TCanvas& canvas, int image, const QString& text, int xRight, int y);
    void PlaceBeforeFlag(TCanvas& canvas, const QString& place, int x, int flagX, int y);
    void TextCentred(TCanvas& canvas, int image, const QString& text, int x1, int x2, int y);
    void RedrawRibbonCaption();
    void DrawIcon();
    void ClearWithBackground(ImageControl* image);
    QFont RowFont() const;
};

// The main window's World Top Ten entry: says that the tables are away when
// the service is off, else opens the viewer on the score table chosen
// before (the desktop table unless it was 2, 3 or 4).
void OpenWorldTopTen(QWidget* parent);
// The champions button of the purple look: the local top ten of the club
// file in use (table 6, or 7 for network games) in the viewer.
void OpenWorldTopTenLocal(QWidget* parent);
