#pragma once
// "My Passport": the nick, country, city and sex under which a player
// without an account stands in the world top ten and the chat board. The
// window edits Core's four passport values in place while it is open (the
// settings writer saves them later); a lamp beside the nick and the city
// shows how each rates, and the window does not close while either is bad.
//
// Its openers call
//     ShowPassportWindow(parent);
// which returns once the window has closed.
#include "core/SecondaryWindow.h"

#include <QString>

class ImageControl;
class QComboBox;
class QLabel;
class QLineEdit;
class TCountryPicker;
class TFlagBox;
class TQivCardsButton;
class TStateLamp;

// Opens the passport window modally and returns when it has closed.
void ShowPassportWindow(QWidget* parent = nullptr);

// Whether a typed character may go into the nick or the city: a letter
// (Latin or Cyrillic), a digit or one of ! ( ) , - . @ _; Backspace too.
bool PassportKeyAllowed(QChar ch);

class TFormServerInfo : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormServerInfo(QWidget* parent = nullptr);
    ~TFormServerInfo() override;

    QLabel* Label1 = nullptr;     // "Nick:"
    QLabel* Label2 = nullptr;     // "Country:"
    QLabel* Label3 = nullptr;     // "City:"
    QLabel* Label4 = nullptr;     // "Sex:"
    QLineEdit* Edit1 = nullptr;   // nick
    QLineEdit* Edit2 = nullptr;   // city
    TStateLamp* Image3 = nullptr; // the nick's lamp
    TStateLamp* Image4 = nullptr; // the city's lamp
    TCountryPicker* Picker = nullptr;
    QComboBox* ComboBox1 = nullptr;     // continents (the picker's)
    TFlagBox* ComboBox2 = nullptr;      // countries (the picker's)
    QComboBox* ComboBox3 = nullptr;     // sex
    TQivCardsButton* Button1 = nullptr; // "Ok"
    ImageControl* Image1 = nullptr;     // the icon of the grey looks

    // Both texts rate at least 2 (valid).
    bool PassportOk = false;
    int NickRating() const { return nickRating_; }
    int CityRating() const { return cityRating_; }

    // The lamp of field 1 (nick) or 2 (city) for a rating 1..3.
    void DrawPassportLamp(int field, int rating);
    // The continent and country boxes from Core.PassportCountry.
    void FillPassportCountries();

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

public slots:
    void reject() override;

private:
    void SetFonts(TWindowLook look);
    // The three lists' fonts fitted to their entries.
    void FitLists();
    void FillTexts();
    void EditChanged(int field);
    // False, with the focus on the first bad field, while a field is bad.
    bool MayClose();
    void RedrawRibbonCaption();
    void DrawIcon();

    int nickRating_ = 1;
    int cityRating_ = 1;
    bool filling_ = false;
};
