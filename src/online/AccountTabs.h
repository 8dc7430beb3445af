#pragma once
// Tabs 2 to 6 of the account window: "My results", "Top 10", "Qivs",
// "About me" and "President". Each tab is a widget that fills its page of
// the window's tab control with one 702 x 452 picture (ImageN2 .. ImageN6)
// and its own buttons, and draws itself every time its page is shown. The
// window only creates them, one call per page:
//
//     TAccountTabLinks links{ReadFlagOfGameRecord, ReadFlagOfTopTen};
//     new TResultsTab(TabSheet2, links);
//     new TTopTenTab(TabSheet3, links);
//     new TQivsTab(TabSheet4);
//     new TAboutMeTab(TabSheet5);
//     new TPresidentTab(TabSheet6);
//
// They read and write the program-wide account state (Online, Game) and
// make their requests on the shared web client.
#include "core/Canvas.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class ImageControl;
class QLineEdit;
class QSpinBox;
class TGifAnimator;
class TQivCardsButton;
struct TInfo14;

// What the tabs keep between redraws and between openings of the window.
struct AccountTabsState {
    int32_t TransferAmount = 0; // Qivs to transfer
    std::string TransferNick;   // who receives them (8-bit)
    // The payment page of the maker's site; "100" is appended when opened.
    std::string PaymentPage = "https://www.zorvak.invalid/pay.php?qivs=";
};

extern AccountTabsState AccountTabs;

// The outcomes of the window's reads that the tabs show and their refresh
// buttons renew; the window keeps the flags.
struct TAccountTabLinks {
    bool& GameRecordReadOk;
    bool& TopTenReadOk;
};

// ---- Pure rules of the tabs ----

// The rating rounded to the thousandth (ties to even) with "," as the
// decimal mark and always three decimals: 2 -> "2,000", -1.5 -> "-1,500".
QString FormatRating(double rating);
// The balance's font height and its drop below y 35, by its size.
struct TBalanceFont {
    int Height;
    int Dy;
};
TBalanceFont BalanceFont(int32_t balance);
// The president tab's row under (x, y): 1 .. 12, or 0 outside the rows and
// on the lines between them.
int PresidentRowAt(int x, int y);
// Over the president's rows the cursor is the hand.
bool PresidentRowsArea(int x, int y);
// The text of profile row 1 .. 12 of the president tab.
const std::string& PresidentRowText(const TInfo14& info, int row);
// Rows 4, 6, 7 and 9 .. 12 are addresses opened in the browser (when they
// are http or https ones); the others are copied.
bool PresidentRowOpens(int row);
// The nick a photo path or address may be built from: one the account
// form rates valid.
bool IsValidNickForPath(const std::string& nick);

// ---- The tabs ----

class TAccountTab : public QWidget {
    Q_OBJECT
public:
    TAccountTab(QWidget* page, const QString& pictureName);
    ImageControl* Picture = nullptr; // ImageN2 .. ImageN6, 702 x 452
    virtual void DrawTab() = 0;

    static constexpr int PictureWidth = 702;
    static constexpr int PictureHeight = 452;

protected:
    void showEvent(QShowEvent* e) override;
    // The gradient of every tab picture, then a clear brush; returns the
    // canvas ready for text.
    void FillBackground(TCanvas& canvas) const;
    // Comic Sans MS, bold, of that cell height.
    void SetFont(TCanvas& canvas, int height) const;
    // A skinned button on the tab, running `handler` after the click effect.
    TQivCardsButton* MakeButton(const QString& name, QRect at, std::function<void()> handler);
    // The band of a row: its colour blending to white.
    static void DrawBand(TCanvas& canvas, TColor colour, int x1, int y1, int x2, int y2);
    static void DrawBadges(TCanvas& canvas);
};

class TResultsTab : public TAccountTab {
    Q_OBJECT
public:
    TResultsTab(QWidget* page, TAccountTabLinks links);
    TQivCardsButton* ButtonRef2 = nullptr;
    void DrawTab() override { DrawResultsTab(); }
    void DrawResultsTab();
    void ButtonRef2Click();

private:
    TAccountTabLinks links_;
};

class TTopTenTab : public TAccountTab {
    Q_OBJECT
public:
    TTopTenTab(QWidget* page, TAccountTabLinks links);
    TQivCardsButton* ButtonRef3 = nullptr;
    void DrawTab() override { DrawTopTenTab(); }
    void DrawTopTenTab();
    void ButtonRef3Click();

private:
    TAccountTabLinks links_;
};

class TQivsTab : public TAccountTab {
    Q_OBJECT
public:
    explicit TQivsTab(QWidget* page);
    TQivCardsButton* ButtonRef4 = nullptr;
    TQivCardsButton* ButtonQivsAddMe = nullptr;
    TQivCardsButton* ButtonQivsAddUs = nullptr;
    QSpinBox* SpinQivsAddUs = nullptr;
    QLineEdit* EditQivsAddUs = nullptr;
    TGifAnimator* RxGIFAnD = nullptr;
    void DrawTab() override { DrawQivsTab(); }
    void DrawQivsTab();
    void ButtonRef4Click();
    void ButtonQivsAddMeClick();
    void ButtonQivsAddUsClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Set while the tab fills its own controls, so their change handlers do
    // not redraw the tab from within the redraw.
    bool filling_ = false;
};

class TAboutMeTab : public TAccountTab {
    Q_OBJECT
public:
    explicit TAboutMeTab(QWidget* page);
    TQivCardsButton* ButtonAva1 = nullptr;
    void DrawTab() override { DrawAboutMeTab(); }
    void DrawAboutMeTab();
    void ButtonAva1Click();
    // Opens the profile editor and waits for it; tests replace it.
    static std::function<void(QWidget* parent)> OpenProfileEditor;
};

class TPresidentTab : public TAccountTab {
    Q_OBJECT
public:
    explicit TPresidentTab(QWidget* page);
    void DrawTab() override { DrawPresidentTab(); }
    void DrawPresidentTab();
    // The mouse button released at (x, y) of the picture.
    void PictureMouseUp(int x, int y);
};

// ---- Shared by the tabs and the profile editor ----

// The fourteen profile rows: the icon picture, the field, in the order of
// the about-me tab.
struct TProfileRow {
    const char* Icon;
    std::string TInfo14::*Field;
};
extern const TProfileRow ProfileRows[14];
// A program picture, or an empty one when the program lacks it.
QImage AccountPicture(const QString& name);
// The member's photo or the placeholder of the sex, then the frame at
// (frameX, frameY), the photo 20 pixels inside it.
void DrawMemberPhoto(TCanvas& canvas, bool loaded, const QImage& photo, char sex, int frameX,
                     int frameY);
