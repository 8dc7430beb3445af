#pragma once
// The profile editor: the fourteen texts of the signed-in member's club
// profile and the profile photo. "Update info" saves the texts and reads
// them back; a click on the photo chooses a new one (a JPEG of exactly
// 200 x 250), which "Refresh photo" uploads and fetches again. The about-me
// tab of the account window opens it with
//     (new TFAcc2(parent))->exec();
#include "core/SecondaryWindow.h"

#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <string>

class ImageControl;
class QLabel;
class QLineEdit;
class TQivCardsButton;

class TFAcc2 : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFAcc2(QWidget* parent = nullptr);
    ~TFAcc2() override;

    // The rows in the order of the about-me tab (Name1 .. YouTube).
    std::array<ImageControl*, 14> RowIcons{};
    std::array<QLineEdit*, 14> RowEdits{};
    ImageControl* Image1 = nullptr; // the photo, 240 x 290
    ImageControl* ImageIco = nullptr;
    QLabel* Label1 = nullptr;
    TQivCardsButton* ButtonOkI = nullptr;    // "Update info"
    TQivCardsButton* ButtonOKF = nullptr;    // "Refresh photo"
    TQivCardsButton* ButtonCancel = nullptr; // "Close"

    bool ProfileFirstPaint = true;
    // The photo chosen and not yet uploaded.
    QString ChosenPhotoPath;

    // The edit of a field by its name in the profile ("Name1", "Skype"...).
    QLineEdit* Edit(const char* objectName) const;

    void Image1Click();
    void ButtonOkIClick();
    void ButtonOKFClick();
    void DrawProfileAccountIcon(int state);

    // The picture-open dialog: a file name, or empty when cancelled. Tests
    // answer it.
    static std::function<QString(QWidget* parent)> ChoosePhotoFile;

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;

private:
    void FirstFill();
    void DrawPhoto(const QImage& photo, bool loaded);
    bool filling_ = false;
};
