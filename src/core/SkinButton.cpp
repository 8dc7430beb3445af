/*
 * Paints a push button from PNG skin pictures. A paint makes a clear frame, points the button's
 * canvas at it and calls PaintSkin, which lays the skin over the canvas's picture, then adds the
 * caption, the OnDrawButton hook and the focus mark. Skins and classic face colours go through one
 * recolouring function, so caps and face match. Two caches save work: recoloured pictures are
 * shared by all buttons in an unlocked static map, and each button keeps its finished skin under a
 * key of everything that shapes it. Setters therefore clear no cache; they store a value, and
 * several ask for a paint, which compares the key.
 */
#include "core/SkinButton.h"
#include "core/SkinFaceRows.h"

#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/Resources.h"
#include "core/Word.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

Q_LOGGING_CATEGORY(lcSkinButton, "zorvak.core.skinbutton")

namespace {

// Clamps before the cast, since converting an out-of-range floating value to a byte is undefined.
// Under the default rounding mode ties go to the even number, so 178.5 gives 178.
uint8_t RoundByte(long double v) {
    return static_cast<uint8_t>(std::clamp<long double>(std::nearbyintl(v), 0, 255));
}

// Ties go to even here too: 6.5 gives 6 and 17.5 gives 18, which decides the odd pixel when
// something is centred.
int RoundInt(long double v) {
    return static_cast<int>(std::nearbyintl(v));
}

using SkinFaceRows::Face30;
using SkinFaceRows::Face45;
using SkinFaceRows::Face60;

// One pixel through the recolouring table and the lightening. `nearRed`
// limits the purple step and the lightening of the new look's skins.
void Recolour(uint8_t& r, uint8_t& g, uint8_t& b, TColorSB colour, bool newLookSkin, bool nearRed,
              uint8_t light) {
    // Holds the old red while DBlue overwrites it.
    uint8_t t;
    switch (colour) {
    case DRed:
        break;
    case DGreen:
        std::swap(r, g);
        break;
    // The old red goes to both green and blue: 200,20,30 becomes 30,200,200.
    case DBlue:
        t = r;
        r = b;
        g = t;
        b = t;
        break;
    case DNavy:
        std::swap(r, b);
        break;
    case DYellow:
        g = r;
        break;
    case DViolet:
        b = r;
        break;
    // Only pixels where red is strictly the largest part change, so greys and white keep their
    // colour.
    case DOrang:
        if (r > g && r > b) {
            b = RoundByte(b * 0.7L);
            // Reads the blue already reduced on the line before, so the order matters: 200,20,30
            // first gets blue 21, then green 21 + 72 = 93.
            g = RoundByte(b + RoundByte(std::abs(int(r) - int(b)) * 0.4L));
        }
        break;
    case DCards:
        if (!newLookSkin) {
            // Blue must take the red before red is scaled down: 200,20,30 becomes 140,0,200 here,
            // and 120,14,200 in the new look's branch.
            b = r;
            g = 0;
            r = RoundByte(r * 0.7L);
        } else if (nearRed) {
            b = r;
            g = RoundByte(g * 0.7L);
            r = RoundByte(r * 0.6L);
        }
        break;
    }
    // Moves each part towards white by `light` percent of the distance left: 55 at 50 percent
    // becomes 155. It works on the recoloured values, while nearRed was decided by the caller
    // beforehand. A percentage above 100 ends at 255 through the clamp in RoundByte.
    if (light != 0 && (!newLookSkin || nearRed)) {
        auto lighten = [light](uint8_t c) {
            return RoundByte(c + (255 - c) * (long double)light / 100);
        };
        r = lighten(r);
        g = lighten(g);
        b = lighten(b);
    }
}

// Name prefixes for the two looks, and the cap width in pixels at the height `base`; other heights
// scale the cap in proportion.
struct SkinSet {
    const char* classic;
    const char* fresh;
    int cap;
    int base;
};

// Picks the first set whose base is not below the height, and the last set for anything taller
// than 60. A height of 40 takes the second set, whose cap becomes 13 * 40 / 45, rounded to 12.
const SkinSet& SetForHeight(int h) {
    static const SkinSet sets[3] = {
        {"R29", "Q29", 8, 30}, {"R44", "Q44", 13, 45}, {"R59", "Q59", 17, 60}};
    return h <= 30 ? sets[0] : h <= 45 ? sets[1] : sets[2];
}

// Turns a failed load and a null picture alike into an exception, so the drawing code needs no
// null test.
QImage LoadSkin(const QString& name) {
    QImage png;
    if (!LoadPngFromModule(name, QString(), png) || png.isNull())
        throw ResourceModules::ResourceNotFound(QString(), name);
    return png;
}

// The skin pictures decoded and recoloured once for the run and shared by
// every button: they come from the program's own set, which never changes.
QImage SharedSkin(const QString& name, TColorSB colour, bool newLook, uint8_t light) {
    // Entries stay until the program ends, one for each combination of name, colour, look and
    // lightening asked for. If loading throws, nothing is stored and the next call tries again.
    static std::map<std::tuple<QString, int, bool, int>, QImage> cache;
    const auto key = std::make_tuple(name, int(colour), newLook, int(light));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    QImage png = LoadSkin(name);
    if (colour != DRed || light != 0) RecolourSkin(png, colour, newLook, light);
    // QImage shares its pixels until one holder writes, so storing and returning the picture
    // copies no pixel data, and a caller that alters its copy leaves the cached one alone.
    cache.emplace(key, png);
    return png;
}

} // namespace

// Other heights get a reference to one static empty list, so the result stays valid after the
// call. A caller that indexes it must first know the height is 30, 45 or 60.
const std::vector<TColor>& FaceRows(int height) {
    static const std::vector<TColor> none;
    switch (height) {
    case 30:
        return Face30;
    case 45:
        return Face45;
    case 60:
        return Face60;
    default:
        return none;
    }
}

TColor RecolourColour(TColor colour, TColorSB kind, uint8_t light) {
    // Returns before ColorToRGB, so an unchanged colour keeps the form it came in.
    if (kind == DRed && light == 0) return colour;
    colour = ColorToRGB(colour);
    uint8_t r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    // Passes the classic look, for which nearRed does not matter: purple and lightening apply to
    // every colour, as they do to the classic pictures.
    Recolour(r, g, b, kind, false, true, light);
    return RGBColor(r, g, b);
}

void RecolourSkin(QImage& png, TColorSB colour, bool newLook, uint8_t light) {
    if (png.isNull()) return;
    // The loop reads and writes QRgb values directly, so it needs 32-bit pixels whose colours are
    // not premultiplied by alpha.
    if (png.format() != QImage::Format_ARGB32) png = png.convertToFormat(QImage::Format_ARGB32);
    for (int y = png.height() - 1; y >= 0; --y) {
        auto* line = reinterpret_cast<QRgb*>(png.scanLine(y));
        for (int x = 0; x < png.width(); ++x) {
            uint8_t r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // Strictly within 180 of pure red, on the pixel as loaded.
            const int dr = r - 255;
            // Must be worked out before Recolour, which changes r, g and b in place. 200,100,100
            // gives 23025, below 32400, and counts as near; 120,100,100 gives 38225 and does not.
            const bool nearRed = dr * dr + g * g + b * b < 180 * 180;
            Recolour(r, g, b, colour, newLook, nearRed, light);
            line[x] = qRgba(r, g, b, qAlpha(line[x]));
        }
    }
}

// ---- The button ----

TQivCardsButton::TQivCardsButton(QWidget* parent) : QPushButton(parent) {
    resize(100, 30);
    // The skin's transparent corners show the window under the button.
    setAttribute(Qt::WA_NoSystemBackground, true);
}

TQivCardsButton::~TQivCardsButton() = default;

void TQivCardsButton::SetColorSB(TColorSB c) {
    if (c == colorSB_) return;
    colorSB_ = c;
    repaint();
}

void TQivCardsButton::SetKLightSB(uint8_t percent) {
    if (percent == kLightSB_) return;
    kLightSB_ = percent;
    repaint();
}

// Only a change of value resizes the button. Painting goes by height(), not by this setting, so a
// height set by resize() alone is drawn as well, with scaled caps.
void TQivCardsButton::SetHeightSB(THeightSB h) {
    if (h == heightSB_) return;
    heightSB_ = h;
    resize(width(), h == D30 ? 30 : h == D45 ? 45 : 60);
    update();
}

void TQivCardsButton::SetFontColor(TColor c) {
    fontColor_ = c;
    update();
}

void TQivCardsButton::SetGlyph(const QImage& glyph) {
    glyph_ = glyph;
    update();
}

void TQivCardsButton::SetLayout(TButtonLayout l) {
    layout_ = l;
    update();
}

// The margin is not part of the skin key, because it moves only the caption and never the glyph.
void TQivCardsButton::SetMargin(int m) {
    margin_ = m;
    update();
}

// The focus mark needs this flag as well as the keyboard focus in the state handed to PaintSkin.
void TQivCardsButton::SetButtonStyle(bool isDefault) {
    if (isDefault == isFocused_) return;
    isFocused_ = isDefault;
    repaint();
}

TOwnerDrawState TQivCardsButton::ItemState() const {
    TOwnerDrawState s;
    s.Selected = isDown();
    s.Disabled = !isEnabled();
    s.Focus = hasFocus();
    return s;
}

// DrawSkinLayer works out the same width for itself; the two must agree or the caption box no
// longer fits the drawn caps.
int TQivCardsButton::CapWidth() const {
    const SkinSet& set = SetForHeight(height());
    return RoundInt(static_cast<long double>(set.cap) * height() / set.base);
}

TRect TQivCardsButton::TextRect(TRect rect) const {
    const int H = height();
    // 1, 2 or 3 for the standard heights 30, 45 and 60, and 0 for any other; the drawing methods
    // use the same numbering.
    const int k = H == 30 ? 1 : H == 45 ? 2 : H == 60 ? 3 : 0;
    const int q = CapWidth();
    if (nata_) {
        rect.Top -= 1;
        rect.Bottom -= 1;
    }
    if (margin_ != -1) {
        const int gw = glyph_.isNull() ? 0 : glyph_.width();
        // Makes room for the glyph, its inset and a gap of 10. At height 30 a glyph 16 wide is
        // drawn from 15 to 31, and the caption starts at 16 + 25 = 41. The margin's size plays no
        // part, only whether it is -1.
        const int grow = gw + (k == 0 ? q + 10 : (k == 1 ? 25 : k == 2 ? 28 : 30));
        if (layout_ == blGlyphLeft)
            rect.Left += grow;
        else if (layout_ == blGlyphRight)
            rect.Right -= grow;
    }
    return rect;
}

TRect TQivCardsButton::CaptionBoxOf(const TRect& textRect) const {
    // The caption keeps off the caps (and the right cap off the last
    // column), with a pixel or two of air.
    const int inset = CapWidth() + CaptionAir;
    TRect box = textRect;
    // With a margin and the glyph on the left, TextRect has already moved the left edge, so only
    // the other cases are held off the cap here.
    if (margin_ == -1 || layout_ != blGlyphLeft) box.Left = std::max(box.Left, inset);
    // The extra pixel is there because the right cap starts at W - q - 1. A button of 100 by 30
    // has caps of 8 and an inset of 10, so its caption lies between 10 and 89.
    box.Right = std::min(box.Right, width() - 1 - inset);
    if (margin_ != -1 && layout_ == blGlyphRight) box.Right = std::min(box.Right, textRect.Right);
    return box;
}

// These numbers repeat the top and bottom insets of the frame PaintSkin draws; change both
// together, or wide letters will touch the frame.
int TQivCardsButton::FocusFrameInset() const {
    if (nata_ || !kontur_) return 0;
    const int H = height();
    switch (H == 30 ? 1 : H == 45 ? 2 : H == 60 ? 3 : 0) {
    case 0:
        return H <= 20 ? 3 : H <= 30 ? 4 : H <= 60 ? 5 : 6;
    case 1:
        return 4;
    case 2:
        return 5;
    default:
        return 6;
    }
}

QFont TQivCardsButton::FitCaptionFont(const QFont& font, const TRect& textRect) const {
    const TRect box = CaptionBoxOf(textRect);
    const QString shown = StripAccelerator(text());
    // Lowered below only for captions with wide letters: at height 30 the frame inset is 4, which
    // leaves at most 30 - 2 * 6 = 18.
    int height = box.Height();
    // Wide letters fill their face's square: centred on the button they
    // keep a pixel of air inside the focus frame (its line is a pixel wide).
    if (const int inset = FocusFrameInset(); inset > 0 && TextCells(shown) > shown.size())
        height = std::min(height, this->height() - 2 * (inset + 1 + 1));
    const QFont given = LanguageFont(font, CurrentLanguage());
    QFont fitted = FitFont(given, shown, box.Width(), height);
    // Not below the readable floor for the frame's sake: the floor's size
    // then, or smaller only as the width needs.
    if (const int floor = ReadableFloorPixels(given);
        height < box.Height() && FontPixels(fitted) < floor) {
        // The second fit ignores the frame and is then cut back to the floor. With a floor of 12,
        // a first fit of 10 and a second of 15 give 12; a second fit of 9 stays 9, because the box
        // allows no more.
        fitted = FitFont(given, shown, box.Width(), box.Height());
        if (FontPixels(fitted) > floor) {
            fitted = ScalableFont(given);
            fitted.setPixelSize(floor);
        }
    }
    return fitted;
}

TRect TQivCardsButton::CaptionBox() const {
    return CaptionBoxOf(TextRect({0, 0, width(), height()}));
}

QFont TQivCardsButton::CaptionFont() const {
    return FitCaptionFont(font(), TextRect({0, 0, width(), height()}));
}

bool TQivCardsButton::skinCache_ = true;

// Applies to all buttons and repaints none. A layer already kept is not dropped, and is used again
// after switching back on if its key still matches.
void TQivCardsButton::SetSkinCache(bool on) {
    skinCache_ = on;
}

// Whatever this method reads from the button must also be in SkinKey; otherwise a change to it
// would go on showing the old layer. Later steps draw over earlier ones, so the glyph comes last.
void TQivCardsButton::DrawSkinLayer(QImage& work, bool sharedParts) const {
    const int W = width(), H = height();
    const int k = H == 30 ? 1 : H == 45 ? 2 : H == 60 ? 3 : 0;
    TCanvas wc(&work);

    // 2. Skin set and cap width.
    const SkinSet& set = SetForHeight(H);
    const QString prefix = QString::fromLatin1(nata_ ? set.fresh : set.classic);
    const int c = set.cap;
    const int q = RoundInt(static_cast<long double>(c) * H / set.base);
    const bool recolour = colorSB_ != DRed || kLightSB_ != 0;
    auto skin = [&](const char* part) {
        const QString name = prefix + QLatin1String(part);
        if (sharedParts) return SharedSkin(name, colorSB_, nata_, kLightSB_);
        QImage png = LoadSkin(name);
        if (recolour) RecolourSkin(png, colorSB_, nata_, kLightSB_);
        return png;
    };

    // 3, 4. The caps; the last column and row stay the background's.
    for (int side = 0; side < 2; ++side) {
        QImage cap = skin(side == 0 ? "_L" : "_R");
        // With a width of 100 and caps of 8, the right cap fills columns 91 to 98 and leaves
        // column 99 untouched.
        const int x = side == 0 ? 0 : W - q - 1;
        if (k != 0 || !smooth_) {
            wc.StretchDraw({x, 0, x + q, H - 1}, cap);
        } else {
            // Resizes this call's own QImage, not the picture in the shared map.
            ResizePngBilinear(cap, q, H - 1);
            wc.Draw(x, 0, cap);
        }
    }
    // 5. Middle from the slice.
    if (k == 0 || colorSB_ == DCards) wc.StretchDraw({q, 0, W - q, H - 1}, skin("_2"));
    // 6. Classic face rows at the standard heights.
    if (k != 0 && !nata_ && colorSB_ != DCards) {
        const auto& rows = FaceRows(H);
        // Draws rows 0 to H - 2, so the table must hold at least H - 1 colours. At these heights
        // the scale is 1, and c equals the scaled cap width q.
        for (int i = 1; i <= H - 1; ++i) {
            wc.Pen.Color = RecolourColour(rows[i - 1], colorSB_, kLightSB_);
            wc.MoveTo(c, i - 1);
            wc.LineTo(W - c - 1, i - 1);
        }
    }
    // 7. The new look's middle at the standard heights.
    if (k != 0 && nata_) wc.StretchDraw({q, 0, W - q, H - 1}, skin("_2"));

    // 8. Glyph.
    const int glyphInset = k == 0 ? RoundInt(q * 1.6L) : (k == 1 ? 15 : k == 2 ? 18 : 20);
    if (!glyph_.isNull() && layout_ != blGlyphTop) {
        // Centres the glyph in the H - 1 rows the skin covers: at height 30 a glyph 16 high gives
        // 6.5, rounded to 6. blGlyphBottom keeps this row and centres the glyph across the width
        // too.
        const int gy = RoundInt((H - 1 - glyph_.height()) / 2.0L);
        int gx = glyphInset;
        if (layout_ == blGlyphRight)
            gx = W - glyph_.width() - glyphInset;
        else if (layout_ == blGlyphBottom)
            gx = RoundInt((W - glyph_.width()) / 2.0L);
        wc.DrawTransparent(gx, gy, glyph_);
    }
}

void TQivCardsButton::PaintSkin(TCanvas& canvas, TRect rect, const TOwnerDrawState& state) {
    const int W = width(), H = height();
    const bool pressed = state.Selected;
    const int s = pressed ? 1 : 0;
    const int k = H == 30 ? 1 : H == 45 ? 2 : H == 60 ? 3 : 0;
    const int q = CapWidth();

    // 1. The work picture starts as what the canvas shows.
    QImage work(W, H, QImage::Format_ARGB32_Premultiplied);
    work.fill(Qt::transparent);
    if (canvas.Target()) {
        QPainter p(&work);
        // Source mode copies the canvas's pixels with their alpha instead of blending them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, *canvas.Target());
    }

    // 2-8. The skin depends on neither the press nor the focus nor the
    // caption, so it is made once per look and laid over the work picture;
    // over a clear picture (a paint) that gives exactly the same pixels.
    if (skinCache_) {
        // The glyph is compared by its cacheKey, which changes when the picture's contents do, so
        // no pixels need comparing.
        const SkinKey key{W, H, colorSB_, kLightSB_, nata_, smooth_, layout_, glyph_.cacheKey()};
        if (skinLayer_.isNull() || !(key == skinKey_)) {
            QImage layer(W, H, QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            DrawSkinLayer(layer, true);
            // Stored only once drawing has finished: if a skin picture is missing, the exception
            // leaves the old layer and its key together.
            skinLayer_ = layer;
            skinKey_ = key;
        }
        QPainter p(&work);
        p.drawImage(0, 0, skinLayer_);
    } else {
        DrawSkinLayer(work, false);
    }

    // 9. Onto the canvas, shifted when pressed.
    canvas.CopyRect({s, s, s + W, s + H}, work, {0, 0, W, H});

    // 10-12. Caption.
    if (pressed) {
        rect.Left += 1;
        rect.Right += 1;
        rect.Top += 1;
        rect.Bottom += 1;
    }
    // The transparency flag and the font are put back after the caption, but pen and brush are
    // not: a caller with its own canvas must set them again.
    const bool oldTransparent = canvas.TransparentText;
    canvas.TransparentText = true;
    TColor captionColour = fontColor_;
    if (lightFont_ && mouseInPos_) captionColour = colorMouse_;
    if (lightFont_) canvas.Brush.Style = TBrushStyle::bsClear;
    const TRect tr = TextRect(rect);
    int format = DT_SINGLELINE | DT_VCENTER;
    if (margin_ == -1) format |= DT_CENTER;
    const QFont ownFont = canvas.Font.Q();
    // Fitted as the button stands, so that pressing never changes the size.
    canvas.Font.SetQ(FitCaptionFont(ownFont, TextRect({0, 0, W, H})));
    // A disabled button never shows the hover colour: it is silver with grayDis_ and keeps its
    // normal colour without.
    canvas.Font.Color = state.Disabled ? (grayDis_ ? clSilver : fontColor_) : captionColour;
    const QString shown = StripAccelerator(text());
    if (TextCells(shown) > shown.size()) {
        // Wide letters come from a fallback face whose line the caption's
        // font does not measure: the letters themselves are centred.
        const QFontMetrics fm(canvas.Font.Q());
        const QRect ink = fm.tightBoundingRect(shown);
        const int w = fm.horizontalAdvance(shown);
        const int x = margin_ == -1 ? tr.Left + (tr.Width() - w) / 2 : tr.Left;
        // ink.top() is negative for letters above the baseline. In a box from 0 to 30, ink 16 high
        // with top -14 gives a baseline of 7 + 14 = 21, so the ink starts at 7. Subtracting the
        // ascent below turns the baseline into the top of the line.
        const int baseline = tr.Top + (tr.Height() - ink.height()) / 2 - ink.top();
        const QRect oldClip = canvas.TextClip;
        canvas.TextClip = tr.ToQRect();
        canvas.TextOut(x, baseline - fm.ascent(), shown);
        canvas.TextClip = oldClip;
    } else {
        canvas.DrawText(tr, text(), format);
    }
    // Put back before OnDrawButton runs, so the handler starts with the caller's font. The handler
    // gets the rectangle already moved by the press, and the focus mark is drawn over its work.
    canvas.Font.SetQ(ownFont);
    // 13.
    canvas.TransparentText = oldTransparent;
    if (OnDrawButton) OnDrawButton(this, rect, state);

    // 14. Focus mark.
    if (!(state.Focus && isFocused_ && kontur_)) return;
    if (!nata_) {
        TColor mark = 0xC8C8FF;
        switch (colorSB_) {
        case DRed:
        case DYellow:
            mark = 0xC8C8FF;
            break;
        case DGreen:
            mark = 0xFFC8C8;
            break;
        case DBlue:
        case DNavy:
            mark = 0xC8FFC8;
            break;
        case DViolet:
            mark = 0xC8FFFF;
            break;
        case DOrang:
            mark = 0x4080FF;
            break;
        case DCards:
            mark = 0x32AFC8;
            break;
        }
        canvas.Pen.Color = mark;
        canvas.Pen.Style = TPenStyle::psSolid;
        canvas.Brush.Style = TBrushStyle::bsClear;
        const int b = H <= 20 ? 3 : H <= 30 ? 4 : H <= 60 ? 5 : 6;
        switch (k) {
        case 0: {
            // Other heights scale the side inset with the cap: at height 40 the cap is 12, so the
            // frame starts 10 pixels in from each side and 5 from the top.
            const int d = RoundInt(q * 0.8L);
            canvas.RoundRect(s + d, s + b, W + s - d, H + s - b, 2 * b, 2 * b);
            break;
        }
        case 1:
            canvas.RoundRect(s + 7, s + 4, W + s - 7, H + s - 4, 7, 7);
            break;
        case 2:
            canvas.RoundRect(s + 9, s + 5, W + s - 9, H + s - 5, 9, 9);
            break;
        default:
            canvas.RoundRect(s + 11, s + 6, W + s - 11, H + s - 6, 11, 11);
            break;
        }
    } else {
        TColor dot = 0x00FFFF;
        switch (colorSB_) {
        case DRed:
            dot = 0x00FFFF;
            break;
        case DYellow:
            dot = 0x0000FF;
            break;
        case DGreen:
        case DBlue:
            dot = 0xFF0000;
            break;
        case DNavy:
            dot = 0x00FF00;
            break;
        case DViolet:
        case DOrang:
            dot = 0xFFFFFF;
            break;
        case DCards:
            dot = 0xFFB4DC;
            break;
        }
        canvas.Pen.Color = dot;
        canvas.Pen.Style = TPenStyle::psSolid;
        canvas.Brush.Color = dot;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        // The dot's diameter. On a button of 100 by 30 the dots are 4 wide, from 10 to 14 and from
        // 86 to 90, and start at row 13.
        const int g = H <= 20 ? 3 : H <= 30 ? 4 : H <= 45 ? 5 : H <= 60 ? 6 : 7;
        const int e = k == 0 ? q : (k == 1 ? 10 : k == 2 ? 13 : 15);
        const int y = s + RoundInt(H / 2.0L - g / 2.0L);
        canvas.Ellipse(s + e, y, s + e + g, y + g);
        canvas.Ellipse(W + s - e - g, y, W + s - e, y + g);
    }
}

void TQivCardsButton::paintEvent(QPaintEvent*) {
    QImage frame(width(), height(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    canvas_.SetTarget(&frame);
    // Font, brush and pen are set afresh for each paint, because PaintSkin and the handler leave
    // theirs changed.
    canvas_.Font = TFont(font(), fontColor_);
    canvas_.Brush = TBrush{clBtnFace, TBrushStyle::bsSolid};
    canvas_.Pen = TPen{};
    try {
        PaintSkin(canvas_, {0, 0, width(), height()}, ItemState());
        // Cleared by a good paint, so a later failure is logged again. When a skin picture is
        // missing, nothing has reached the frame yet and the button shows as clear.
        paintFailed_ = false;
    } catch (const std::exception& e) {
        // Painting goes on at every repaint: say it once, not in a box each time.
        if (!paintFailed_) qCWarning(lcSkinButton) << "cannot paint button:" << e.what();
        paintFailed_ = true;
    }
    // The frame is a local picture, so the canvas must let go of it before this method returns.
    canvas_.SetTarget(nullptr);
    QPainter p(this);
    p.drawImage(0, 0, frame);
}

void TQivCardsButton::enterEvent(QEnterEvent* e) {
    QPushButton::enterEvent(e);
    // Set before repaint(), which paints at once and reads it for the hover colour. The callback
    // runs last, after the button has finished its own work.
    mouseInPos_ = true;
    repaint();
    if (OnMouseEnter) OnMouseEnter(this);
}

void TQivCardsButton::leaveEvent(QEvent* e) {
    QPushButton::leaveEvent(e);
    mouseInPos_ = false;
    repaint();
    if (OnMouseLeave) OnMouseLeave(this);
}

void TQivCardsButton::focusInEvent(QFocusEvent* e) {
    QPushButton::focusInEvent(e);
    SetButtonStyle(true);
}

void TQivCardsButton::focusOutEvent(QFocusEvent* e) {
    QPushButton::focusOutEvent(e);
    SetButtonStyle(false);
}

void TQivCardsButton::changeEvent(QEvent* e) {
    QPushButton::changeEvent(e);
    // The caption's colour depends on the enabled state and its fitted size on the font; neither
    // is in the skin key, so the kept layer is reused.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) update();
}

void TQivCardsButton::mousePressEvent(QMouseEvent* e) {
    QPushButton::mousePressEvent(e);
    // Comes after the base handler, which changes isDown(), the source of the pressed state.
    update();
}

void TQivCardsButton::mouseReleaseEvent(QMouseEvent* e) {
    QPushButton::mouseReleaseEvent(e);
    update();
}
