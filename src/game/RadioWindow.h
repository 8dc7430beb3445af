#pragma once
// The internet radio window: a country, a station of that country, the
// on/off switch, the station's logo and the volume. The choices go straight
// into Notices.RadioState and the one radio stream; the stream plays on
// after the window has closed.
#include "core/SecondaryWindow.h"

#include <QImage>
#include <functional>
#include <string>
#include <vector>

class ImageControl;
class QComboBox;
class TQivCardsButton;

class TFormRadio : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormRadio(QWidget* parent = nullptr);
    ~TFormRadio() override;

    ImageControl* Image1 = nullptr; // the switch
    ImageControl* Image2 = nullptr; // frame and logo
    ImageControl* Image3 = nullptr; // the volume
    QComboBox* ComboBox1 = nullptr; // countries
    QComboBox* ComboBox2 = nullptr; // stations of the country
    TQivCardsButton* ButtonMinus = nullptr;
    TQivCardsButton* ButtonPlus = nullptr;
    TQivCardsButton* Button1 = nullptr; // "Ok"

    // The keys of the listed stations, entry by entry.
    std::vector<std::string> StationKeys;
    // The logo drawn last (its resource name in the radio library).
    QString DrawnLogo;
    QString DrawnVolume;

    // Called after the radio went on or off, or its station changed (the
    // main window redraws its indicator).
    std::function<void()> OnRadioChanged;

    // Fills the station list with the stations of country `filter` (1..28).
    void LoadStationList(int filter);
    // Takes the chosen station into RadioState; restarts the stream when
    // the radio is on.
    void StartSelectedStation();
    // 0: the switch pictures; 1: volume, frame and logo.
    void DrawRadioPictures(int mode);
    // 1 on, 2 off.
    void DrawRadioSwitch(int n);
    void SetRadioFonts();

    void Image1Click();
    void ButtonPlusClick();
    void ButtonMinusClick();
    void ComboBox1Click(int index);
    void ComboBox2Click(int index);

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;

private:
    void ClearBox(ImageControl* box);
    QImage switchOn_, switchOff_;
};
