#pragma once
// The adverts window: four adverts picked at random from an index page on
// the maker's site, each a picture, a name and a link; a refresh picture
// picks four again.
//
// The index (UTF-8 text) is a run of keys each followed by its value:
// "SecAdv0000=" and the count in three digits, then per entry nnn
// "SecAdv" nnn "I=" (picture address), "N=" (name), "L=" (link), each value
// ending before "##" (or at the end of the text).
#include "core/SecondaryWindow.h"

#include <QImage>
#include <array>
#include <functional>
#include <optional>
#include <string>

class ImageControl;
class TQivCardsButton;

inline constexpr int AdvertSlots = 4;
inline constexpr int AdvertLinkLimit = 255;

// The count of the index, at most 255; nothing without "SecAdv0000=" and
// three digits.
std::optional<int> AdvertCount(const std::string& index);
// The value of `key` at its first place in the index; empty when missing.
std::string AdvertValue(const std::string& index, const std::string& key);
// Entry `number` (1..999) of the index: its name, its link (empty when
// longer than AdvertLinkLimit) and its picture's address, each empty when
// missing.
struct TAdvertEntry {
    QString Name;
    std::string Link;
    std::string Picture;
};
TAdvertEntry AdvertEntry(const std::string& index, int number);
// Four distinct entry numbers 1..count (count of 4 or more) from Rng.
std::array<int, AdvertSlots> PickAdverts(int count);

class TFormAdv : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormAdv(QWidget* parent = nullptr);
    ~TFormAdv() override;

    ImageControl* Image1 = nullptr; // the gift icon of the grey looks
    ImageControl* Image2 = nullptr; // the refresh button
    std::array<ImageControl*, AdvertSlots> ImageAdv{};
    TQivCardsButton* Button1 = nullptr;
    std::array<QImage, AdvertSlots> AdvertPictures;

    // Loads and draws the four slots; true when the index failed.
    bool LoadAdverts();
    // Slot i (0..3) as a bar ("AdvBar1", or "AdvBar2" when lit), picture
    // and name; pressed moves the picture and name one pixel.
    void DrawSlot(int i, bool lit, bool pressed);
    void SlotClick(int i);

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void SetCursors() override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void DrawResourcePicture(ImageControl* c, const QString& name, bool pressed);
    void PaintAdvertBackground(ImageControl* c);
};
