#pragma once
// The push button of every window: painted from three red skin pictures of
// the program (left cap, right cap, middle) recoloured to one of eight
// colours and lightened by a percentage, with its caption, an optional
// glyph, a pressed offset, a hover colour and a focus mark.
#include "core/Canvas.h"

#include <QImage>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <vector>

enum TColorSB { DRed, DGreen, DBlue, DNavy, DYellow, DViolet, DOrang, DCards };
enum THeightSB { D30, D45, D60 };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// The parts of an owner-drawn item's state the button paints from.
struct TOwnerDrawState {
    bool Selected = false; // pressed
    bool Disabled = false;
    bool Focus = false;
};

using TDrawButtonEvent =
    std::function<void(QWidget* control, const TRect& rect, const TOwnerDrawState& state)>;

// The classic face, one colour a pixel row (row 1 first), at the heights 30,
// 45 and 60; empty for any other height.
const std::vector<TColor>& FaceRows(int height);
// A colour recoloured to `kind` and lightened by `light` percent; unchanged
// for DRed with no lightening.
TColor RecolourColour(TColor colour, TColorSB kind, uint8_t light);
// The same for every pixel of a skin picture (alpha stays). In the new look
// the purple recolouring and the lightening touch only the pixels close to
// pure red.
void RecolourSkin(QImage& png, TColorSB colour, bool newLook, uint8_t light);

class TQivCardsButton : public QPushButton {
    Q_OBJECT
public:
    explicit TQivCardsButton(QWidget* parent = nullptr);
    ~TQivCardsButton() override;

    TColorSB ColorSB() const { return colorSB_; }
    void SetColorSB(TColorSB c);
    TColor ColorMouse() const { return colorMouse_; }
    void SetColorMouse(TColor c) { colorMouse_ = c; }
    bool LightFont() const { return lightFont_; }
    void SetLightFont(bool on) { lightFont_ = on; }
    bool GrayDis() const { return grayDis_; }
    void SetGrayDis(bool on) { grayDis_ = on; }
    THeightSB HeightSB() const { return heightSB_; }
    void SetHeightSB(THeightSB h);
    uint8_t KLightSB() const { return kLightSB_; }
    void SetKLightSB(uint8_t percent);
    bool Kontur() const { return kontur_; }
    void SetKontur(bool on) { kontur_ = on; }
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool on) { smooth_ = on; }
    bool Nata() const { return nata_; }
    void SetNata(bool on) { nata_ = on; }

    // The caption's colour (the button font's colour).
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor c);
    // A glyph drawn with its caption; without an alpha channel its
    // bottom-left pixel's colour is transparent.
    const QImage& Glyph() const { return glyph_; }
    void SetGlyph(const QImage& glyph);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout l);
    // -1 centres the caption; any other value aligns it left.
    int Margin() const { return margin_; }
    void SetMargin(int m);

    bool MouseInPos() const { return mouseInPos_; }
    bool IsFocused() const { return isFocused_; }
    // Tells the button whether it is the active button of its window.
    void SetButtonStyle(bool isDefault);
    // The state a paint would use now.
    TOwnerDrawState ItemState() const;

    TCanvas& Canvas() { return canvas_; }

    TDrawButtonEvent OnDrawButton;
    std::function<void(TQivCardsButton*)> OnMouseEnter, OnMouseLeave;

    // The box the caption is fitted into: the text rectangle between the
    // caps. A caption too wide for it is drawn smaller (CaptionFont).
    TRect CaptionBox() const;
    // The font the caption is drawn in now: the button's font in the faces of
    // the interface language, made smaller until the caption fits its box.
    QFont CaptionFont() const;
    // How far from the top and the bottom the focus frame runs (0 for a
    // look that marks the focus with two dots at the sides).
    int FocusFrameInset() const;

    // Paints the button into `canvas` (whose picture is the button's size)
    // over what it already shows. Throws when a skin picture is missing.
    void PaintSkin(TCanvas& canvas, TRect rect, const TOwnerDrawState& state);

    // On (the default), a button makes its skin once per size, colour and
    // look and reuses it; off, every paint draws it from the pictures again
    // (kept to compare the two).
    static void SetSkinCache(bool on);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    static constexpr int CaptionAir = 2;
    int CapWidth() const;
    // The caption's rectangle in an item rectangle (before the press offset).
    TRect TextRect(TRect rect) const;
    TRect CaptionBoxOf(const TRect& textRect) const;
    QFont FitCaptionFont(const QFont& font, const TRect& textRect) const;
    // The caps, the middle, the face rows and the glyph, drawn over `work`.
    void DrawSkinLayer(QImage& work, bool sharedParts) const;

    // What the kept skin was made for.
    struct SkinKey {
        int W = 0, H = 0;
        TColorSB Colour = DRed;
        uint8_t Light = 0;
        bool Nata = false, Smooth = false;
        TButtonLayout Layout = blGlyphLeft;
        qint64 Glyph = 0;
        bool operator==(const SkinKey&) const = default;
    };
    static bool skinCache_;
    SkinKey skinKey_;
    QImage skinLayer_;

    TCanvas canvas_;
    bool isFocused_ = false;
    TColor colorMouse_ = 0;
    bool lightFont_ = false;
    TColorSB colorSB_ = DRed;
    uint8_t kLightSB_ = 0;
    THeightSB heightSB_ = D30;
    bool grayDis_ = false;
    bool mouseInPos_ = false;
    bool kontur_ = true;
    bool smooth_ = true;
    bool nata_ = false;
    TColor fontColor_ = clBtnText;
    QImage glyph_;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    bool paintFailed_ = false;
};
