#pragma once
// The about window: the caption picture and icon, the version and release
// date, where the game comes from, a thank-you note, and two links: a page
// of the maker's site (one of two, at random each showing) and the mail
// address.
#include "core/SecondaryWindow.h"

class ImageControl;
class TGifAnimator;
class QLabel;
class QFrame;
class TQivCardsButton;

inline constexpr const char* ProgramVersionText = "V 5.7f";

class TFormAbout : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);
    ~TFormAbout() override;

    ImageControl* ImageCap = nullptr;
    ImageControl* Image1 = nullptr;
    ImageControl* Image2 = nullptr;
    ImageControl* Image3 = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr;
    QLabel* LabelSite = nullptr;
    QLabel* LabelMail = nullptr;
    QFrame* Bevel1 = nullptr;
    QFrame* PanelLinks = nullptr; // the link box
    // The link box's animated pictures over the site link and beside the mail.
    TGifAnimator* RxGIFAn1 = nullptr;
    TGifAnimator* RxGIFAn2 = nullptr;
    TQivCardsButton* Button1 = nullptr;

    void LabelSiteClick();
    void LabelMailClick();

protected:
    void LayoutForLook(TWindowLook look) override;
    void SetCursors() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FillTexts();
    void PaintBox(ImageControl* c);
};
