#pragma once
// The support window: an appeal and four payment channels, each with its
// heading and a read-only field holding the maker's account there.
#include "core/SecondaryWindow.h"

#include <array>

class ImageControl;
class QLabel;
class QLineEdit;
class TQivCardsButton;

class TFormThank : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormThank(QWidget* parent = nullptr);
    ~TFormThank() override;

    ImageControl* Image1 = nullptr;
    ImageControl* ImageBg = nullptr;
    QLabel* LabelBg = nullptr;
    // Channels 1..4: ImageY1/ImageZ1/ImageE1/ImageR1, their frames and
    // fields EditY, EditZ, EditE, EditR.
    std::array<ImageControl*, 4> Headings{};
    std::array<ImageControl*, 4> Frames{};
    std::array<QLineEdit*, 4> Edits{};
    TQivCardsButton* Button1 = nullptr;

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;

private:
    void FillBoxBackground(ImageControl* c);
};
