#pragma once
// The account window of the online club: six tabs, of which the first,
// "My account", creates an account, logs in and out, switches the play for
// the world rating and keeps the account in the user file. Made by its
// opener each time and shown modally:
//     (new TFAcc1(parent))->exec();
// The other five tabs ("My results", "Top 10", "Qivs", "About me",
// "President") are pages with a picture each, ImageN2 .. ImageN6, that
// TAccountTabPort fills.
#include "core/SecondaryWindow.h"
#include "platform/Ports.h"

#include <QImage>
#include <array>
#include <functional>

class ImageControl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMovie;
class QTabWidget;
class TCountryPicker;
class TFAcc1;
class TQivCardsButton;

// What draws the tabs 2 to 6; the main window implements it (see
// platform/Ports.h). MakeTab runs once per tab as the window is made, after
// the reads and tab 1's controls: a tab adds its controls as children of
// window.TabSheets[tab] (its picture window.TabPictures[tab] covers the
// page) and sets its buttons' looks (the refresh buttons' Kontur is
// !Core.NewButtons). DrawTab runs for every tab once the window's look is
// set, and again each time the tab is chosen. Without one the tabs show
// their empty pictures.
class TAccountTabPort {
public:
    virtual ~TAccountTabPort() = default;
    virtual void MakeTab(TFAcc1& window, int tab) = 0;
    virtual void DrawTab(TFAcc1& window, int tab) = 0;
};

class TFAcc1 : public TSecondaryWindow {
    Q_OBJECT
public:
    // Makes the window and reads what it shows from the service (the reads
    // block, as every request of the program does).
    explicit TFAcc1(QWidget* parent = nullptr);
    ~TFAcc1() override;

    // Fits the captions, then makes the pages as high as their pictures.
    void FitTexts() override;

    // ---- Controls ----
    ImageControl* ImageIco = nullptr; // the icon with the state lamp
    QTabWidget* PageControl1 = nullptr;
    // Index 1..6; index 0 unused.
    std::array<QWidget*, 7> TabSheets{};
    std::array<ImageControl*, 7> TabPictures{}; // ImageN1 .. ImageN6
    ImageControl* ImageN1 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
              *Edit5 = nullptr, *Edit6 = nullptr;
    TCountryPicker* CountryPicker = nullptr;
    QComboBox* ComboBox1 = nullptr; // continents (the picker's)
    QComboBox* ComboBox2 = nullptr; // countries with flags (the picker's)
    QComboBox* ComboBox3 = nullptr; // sex
    QCheckBox* CheckBox1 = nullptr; // hide password
    QCheckBox* CheckBox2 = nullptr; // play global rating
    TQivCardsButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                    *ButtonOk = nullptr;
    QLabel* RxGIFAn1 = nullptr; // the star of the state

    // Grey looks' background ("BGAccount"); null when the program lacks it.
    QImage AccountBackground;

    // ---- What the window does ----
    // Fills, enables and captions tab 1 from CurrentUser and UserState,
    // rates the four fields and draws their lamps. Runs no change handler.
    void UpdateAccountControls();
    // Tab 1's picture, then UpdateAccountControls.
    void DrawAccountTab();
    // The icon with the lamp of `state` over the window's background.
    void DrawAccountWindowIcon(int state);
    // The country box for CurrentUser.Country2.
    void FillCountryPicker();
    // The star of the current state.
    void ShowStateStar();

    void Button1Click(); // create
    void Button2Click(); // log in / sign out
    void Button3Click(); // save the user file
    void Button4Click(); // delete the user file
    void CheckBox2Click();

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void MakeTabOne();
    void SetFonts();
    void FillCaptions();
    // After a change of the player's in an edit: store, rate, enable.
    void FieldEdited(QLineEdit* edit);
    void RateFields();
    void ApplyEnabling();
    void DrawFieldLamps();
    void TabShown(int index);
    void RedrawDesign3Caption();
    void AfterStateChange();

    std::array<int, 4> ratings_{1, 1, 1, 1}; // nick, city, password, e-mail
    // Whether saving and deleting the user file are offered, before the lock
    // of a rating game.
    bool offerSave_ = false;
    bool offerDelete_ = false;
    QMovie* star_ = nullptr;
};
