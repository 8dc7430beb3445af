#pragma once
// Drawing on a picture with the pixel rules the program's layouts were made
// for: no antialiasing of shapes, a line leaves out its end pixel, a
// rectangle covers Left..Right-1 and Top..Bottom-1, text is placed by its
// top-left corner. Colours are TColor values ($00BBGGRR, red in the low
// byte); ToQColor is the one place where they become Qt colours.
#include <cstdint>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// System colours: $FF000000 + the system colour index, resolved by
// ColorToRGB to fixed values so that drawing is the same on every desktop.
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clGrayText = 0xFF000011;
constexpr TColor clBtnText = 0xFF000012;
constexpr TColor clBtnHighlight = 0xFF000014;
constexpr TColor clInfoBk = 0xFF000018;
constexpr TColor clNone = 0x1FFFFFFF;

// A system colour as its RGB value; any other colour with its high byte
// cleared.
TColor ColorToRGB(TColor c);
QColor ToQColor(TColor c);
QRgb ToQRgb(TColor c); // opaque
TColor FromQColor(const QColor& c);
TColor FromQRgb(QRgb c);
constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}
constexpr uint8_t GetRValue(TColor c) {
    return uint8_t(c);
}
constexpr uint8_t GetGValue(TColor c) {
    return uint8_t(c >> 8);
}
constexpr uint8_t GetBValue(TColor c) {
    return uint8_t(c >> 16);
}

// A rectangle by its edges; Right and Bottom are exclusive.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect FromQRect(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    bool operator==(const TRect&) const = default;
};

enum class TPenStyle { psSolid, psClear };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
};
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

// A font by name, size and style, with its colour. Sizes in points are at
// 96 pixels per inch; Height < 0 is the character height in pixels.
class TFont {
public:
    TFont();
    explicit TFont(const QFont& f, TColor color = clWindowText);

    QString Name() const { return font_.family(); }
    void SetName(const QString& name);
    int Size() const;
    void SetSize(int points);
    int Height() const { return -font_.pixelSize(); }
    void SetHeight(int h);
    bool Bold() const { return font_.bold(); }
    void SetBold(bool on) { font_.setBold(on); }
    bool Italic() const { return font_.italic(); }
    void SetItalic(bool on) { font_.setItalic(on); }
    bool Underline() const { return font_.underline(); }
    void SetUnderline(bool on) { font_.setUnderline(on); }
    bool StrikeOut() const { return font_.strikeOut(); }
    void SetStrikeOut(bool on) { font_.setStrikeOut(on); }

    const QFont& Q() const { return font_; }
    void SetQ(const QFont& f);

    TColor Color = clWindowText;

private:
    QFont font_;
};

// DrawText formats.
enum : int {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_NOPREFIX = 0x800,
};

class TCanvas {
public:
    // Draws on `target`, which must outlive the canvas. A picture that is
    // not 32 bits a pixel is converted first.
    explicit TCanvas(QImage* target = nullptr);
    void SetTarget(QImage* target);
    QImage* Target() const { return target_; }
    int Width() const { return target_ ? target_->width() : 0; }
    int Height() const { return target_ ? target_->height() : 0; }

    TPen Pen;
    TBrush Brush;
    TFont Font;
    QPoint PenPos;
    // Text background: when false (the default) text is drawn on the brush
    // colour while the brush is solid; when true it never is.
    bool TransparentText = false;
    // Not empty: text is cut at this rectangle.
    QRect TextClip;
    // The room the texts drawn next were laid out in, recorded with them
    // (empty: none).
    QRect TextRoom;
    // Off: the texts drawn are not recorded (whoever draws them records
    // them with their room).
    bool RecordTexts = true;

    void MoveTo(int x, int y) { PenPos = QPoint(x, y); }
    // Line from the pen position to (x, y) without the end pixel.
    void LineTo(int x, int y);
    // Outline with the pen, inside with the brush; with a clear pen the
    // filled area is one pixel smaller on the right and at the bottom.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // The rectangle filled with the brush, no outline.
    void FillRect(const TRect& r);
    // A one-pixel frame in the brush colour.
    void FrameRect(const TRect& r);
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Polygon(const std::vector<QPoint>& points);

    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // Text in a rectangle with DT_* flags; '&' marks an accelerator unless
    // DT_NOPREFIX. Draws on the brush colour unless TransparentText or a
    // clear brush.
    void DrawText(const TRect& r, const QString& text, int flags);

    // Draws a picture at (x, y), blending by its alpha.
    void Draw(int x, int y, const QImage& picture);
    // Draws a picture whose bottom-left pixel colour is transparent.
    void DrawTransparent(int x, int y, const QImage& picture);
    // Draws a picture stretched into `r` (nearest pixel), blending by alpha.
    void StretchDraw(const TRect& r, const QImage& picture);
    // Copies a part of a picture, replacing what is there.
    void CopyRect(const TRect& dest, const QImage& source, const TRect& sourceRect);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

private:
    void Plot(int x, int y, QRgb c);
    QImage* target_ = nullptr;
};

// ---- What was painted ----
// While recording is on (the fit check turns it on), every text a canvas
// draws is kept with the picture it went on, so that painted texts can be
// measured against the room they were given as a control's text is.
struct TPaintedText {
    QString Text;
    QPoint At;        // where it was drawn (its top left)
    QRect Ink;        // where its letters lie (inside Room when it was cut there)
    QRect Room;       // the room it was laid out in; empty when drawn at a point
    QFont Font;       // as drawn
    QFont Given;      // before it was made smaller to fit
    bool Cut = false; // too long even at its floor, cut at its room
};
void RecordPaintedTexts(bool on);
bool RecordingPaintedTexts();
// The texts painted on the picture since it was last forgotten; a text
// drawn again in the same room (or, without one, at the same point)
// replaces the one before.
const std::vector<TPaintedText>& PaintedTexts(const QImage* picture);
void AddPaintedText(const QImage* picture, TPaintedText text);
// A picture that is drawn anew or goes away.
void ForgetPaintedTexts(const QImage* picture);

// The bottom-left pixel's colour made transparent (a bitmap drawn
// "transparent"); a picture with an alpha channel is returned unchanged.
QImage WithColourKey(const QImage& picture);
// The text of a caption with its accelerator marks removed ("&&" is '&').
QString StripAccelerator(const QString& text);
