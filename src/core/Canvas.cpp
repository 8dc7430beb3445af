/*
 * Draws lines, shapes, text and pictures on a QImage that the caller owns, and can keep a log of
 * what was drawn. SetTarget first brings the image to a 32-bit format; drawing calls then read the
 * current Pen, Brush and Font, turn their TColor values into Qt colours and paint through a
 * short-lived QPainter or, for thin lines, pixel by pixel. While recording is on, TextOut, Draw
 * and StretchDraw also add entries to two maps keyed by the target's address. Those entries stay
 * until the target is forgotten or recording is turned off.
 */
#include "core/Canvas.h"

#include "core/Fonts.h"
#include "core/LineBreaks.h"
#include "core/PaintedPictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

// A high byte of FF marks a system colour and the low byte is its index: clBtnFace, FF00000F, has
// index 15 and gives F0F0F0. An index not listed gives black.
TColor ColorToRGB(TColor c) {
    if ((c & 0xFF000000u) == 0xFF000000u) {
        // The classic Windows system colours, fixed.
        switch (c & 0xFF) {
        case 5:
            return 0xFFFFFF; // window
        case 8:
            return 0x000000; // window text
        case 15:
            return 0xF0F0F0; // button face
        case 16:
            return 0xA0A0A0; // button shadow
        case 17:
            return 0x6D6D6D; // grey text
        case 18:
            return 0x000000; // button text
        case 20:
            return 0xFFFFFF; // button highlight
        case 24:
            // Bytes run blue, green, red, so this is a pale yellow: red FF, green FF, blue E1.
            return 0xE1FFFF; // info background
        default:
            return 0x000000;
        }
    }
    // clNone has the high byte 1F, not FF, so it ends here and comes out as white, FFFFFF. Callers
    // that give clNone a meaning must test for it before converting.
    return c & 0x00FFFFFFu;
}

// Red and blue change places on the way: clRed, 0000FF, becomes the QRgb FFFF0000.
QRgb ToQRgb(TColor c) {
    c = ColorToRGB(c);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

QColor ToQColor(TColor c) {
    return QColor::fromRgb(ToQRgb(c));
}

// The alpha is dropped, so the result has a high byte of zero and can equal neither clNone nor a
// system colour.
TColor FromQRgb(QRgb c) {
    return RGBColor(qRed(c), qGreen(c), qBlue(c));
}

TColor FromQColor(const QColor& c) {
    return FromQRgb(c.rgb());
}

// ---- Fonts ----

TFont::TFont() {
    RegisterFontSubstitutes();
    font_ = QFont(QStringLiteral("MS Sans Serif"));
    SetSize(8);
}

TFont::TFont(const QFont& f, TColor color) : Color(color), font_(f) {
    RegisterFontSubstitutes();
    // A QFont set up in points reports a pixel size of -1. It is turned into pixels here because
    // Size and Height both read the pixel size.
    if (font_.pixelSize() <= 0) SetSize(std::max(1, int(std::lround(f.pointSizeF()))));
}

void TFont::SetName(const QString& name) {
    RegisterFontSubstitutes();
    font_.setFamily(name);
}

int TFont::Size() const {
    return int(std::lround(font_.pixelSize() * 72.0 / 96.0));
}

void TFont::SetSize(int points) {
    // Points at 96 pixels per inch; halves round away from zero.
    int px = int(std::lround(std::abs(points) * 96.0 / 72.0));
    // QFont accepts only pixel sizes above zero, so 0 points becomes 1 pixel. A negative size
    // counts as its absolute value.
    font_.setPixelSize(std::max(1, px));
}

// The sign is ignored: 13 and -13 both store 13 pixels, and Height then returns -13.
void TFont::SetHeight(int h) {
    font_.setPixelSize(std::max(1, std::abs(h)));
}

void TFont::SetQ(const QFont& f) {
    font_ = f;
    if (font_.pixelSize() <= 0) SetSize(std::max(1, int(std::lround(f.pointSizeF()))));
}

// ---- Canvas ----

namespace {

// Converts the caller's own image in place. Plot depends on this, since setPixel on an indexed
// image would take the colour for a palette index.
void Prepare(QImage* img) {
    if (!img || img->isNull()) return;
    switch (img->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        *img = img->convertToFormat(img->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
    }
}

void SetupPen(QPainter& p, const TPen& pen) {
    if (pen.Style == TPenStyle::psClear) {
        p.setPen(Qt::NoPen);
        return;
    }
    QPen qp(ToQColor(pen.Color));
    qp.setWidth(pen.Width <= 1 ? 1 : pen.Width);
    // Flat caps keep a wide line from running past its end points, and miter joins keep the
    // corners of wide rectangles square.
    qp.setCapStyle(Qt::FlatCap);
    qp.setJoinStyle(Qt::MiterJoin);
    p.setPen(qp);
}

void SetupBrush(QPainter& p, const TBrush& brush) {
    if (brush.Style == TBrushStyle::bsClear)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(ToQColor(brush.Color));
}

// A line longer than this is drawn by Qt, which clips it.
constexpr int kMaxPlottedSteps = 1 << 16;

} // namespace

TCanvas::TCanvas(QImage* target) {
    SetTarget(target);
}

// Null is allowed: drawing calls then do nothing. The format is checked only here, so call this
// again after giving the image another format.
void TCanvas::SetTarget(QImage* target) {
    target_ = target;
    Prepare(target_);
}

// Clips one pixel at a time, so a line may start or end outside the picture. The target must not
// be null; LineTo and SetPixel check that first.
void TCanvas::Plot(int x, int y, QRgb c) {
    if (x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return;
    target_->setPixel(x, y, c);
}

void TCanvas::LineTo(int x, int y) {
    const QPoint from = PenPos;
    // The pen moves even when nothing is drawn, so a chain of LineTo calls keeps its shape with a
    // clear pen or no target.
    PenPos = QPoint(x, y);
    if (!target_ || target_->isNull() || Pen.Style == TPenStyle::psClear) return;
    int dx = std::abs(x - from.x()), dy = std::abs(y - from.y());
    int steps = std::max(dx, dy);
    if (steps == 0) return;
    if (Pen.Width > 1 || steps > kMaxPlottedSteps) {
        QPainter p(target_);
        p.setRenderHint(QPainter::Antialiasing, false);
        SetupPen(p, Pen);
        p.drawLine(from, QPoint(x, y));
        return;
    }
    // Bresenham, leaving out the end point.
    const QRgb c = ToQRgb(Pen.Color);
    int sx = x > from.x() ? 1 : -1, sy = y > from.y() ? 1 : -1;
    int px = from.x(), py = from.y();
    if (dx >= dy) {
        // err tells when to step sideways. From (0,0) to (4,2) it starts at 2*2-4 = 0 and the loop
        // plots (0,0), (1,0), (2,1), (3,1); the pen's new place (4,2) stays unplotted, so the next
        // line can begin there without drawing it twice.
        int err = 2 * dy - dx;
        for (int i = 0; i < steps; ++i) {
            Plot(px, py, c);
            if (err > 0) {
                py += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            px += sx;
        }
    } else {
        // The same walk for steep lines, with x and y in each other's roles.
        int err = 2 * dx - dy;
        for (int i = 0; i < steps; ++i) {
            Plot(px, py, c);
            if (err > 0) {
                px += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            py += sy;
        }
    }
}

void TCanvas::FillRect(const TRect& r) {
    if (!target_ || target_->isNull() || r.Right <= r.Left || r.Bottom <= r.Top) return;
    if (Brush.Style == TBrushStyle::bsClear) return;
    QPainter p(target_);
    // Source mode replaces the pixels, alpha included, so the filled area becomes opaque even on a
    // transparent picture.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r.ToQRect(), ToQColor(Brush.Color));
}

// Takes the colour from the brush and ignores both its style and the pen; the inside is left
// alone.
void TCanvas::FrameRect(const TRect& r) {
    if (!target_ || target_->isNull() || r.Right <= r.Left || r.Bottom <= r.Top) return;
    QPainter p(target_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QColor c = ToQColor(Brush.Color);
    p.fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    p.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    p.fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    p.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (!target_ || target_->isNull()) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (Pen.Style == TPenStyle::psClear) {
        // With (0,0,10,10) this fills pixels 0 to 8 each way, one less than the outlined form
        // covers.
        FillRect({x1, y1, x2 - 1, y2 - 1});
        return;
    }
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    if (Pen.Width > 1) {
        QPainter p(target_);
        p.setRenderHint(QPainter::Antialiasing, false);
        SetupPen(p, Pen);
        SetupBrush(p, Brush);
        int w = Pen.Width;
        // Qt centres the stroke on the rectangle's edge, so the rectangle is moved in by half the
        // pen. For 0 to 10 with a pen of 2 it starts at 1 and is 8 wide, and the stroke reaches
        // exactly from 0 to 10.
        p.drawRect(QRect(x1 + w / 2, y1 + w / 2, x2 - x1 - w, y2 - y1 - w));
        return;
    }
    // Must come before the painter below is opened, because FillRect opens its own and an image
    // takes only one active painter. At two pixels wide or high the inside is empty and FillRect
    // returns at once.
    FillRect({x1 + 1, y1 + 1, x2 - 1, y2 - 1});
    QPainter p(target_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QColor c = ToQColor(Pen.Color);
    p.fillRect(QRect(x1, y1, x2 - x1, 1), c);
    p.fillRect(QRect(x1, y2 - 1, x2 - x1, 1), c);
    p.fillRect(QRect(x1, y1, 1, y2 - y1), c);
    p.fillRect(QRect(x2 - 1, y1, 1, y2 - y1), c);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
    if (!target_ || target_->isNull() || x2 - x1 < 1 || y2 - y1 < 1) return;
    QPainter p(target_);
    p.setRenderHint(QPainter::Antialiasing, false);
    SetupPen(p, Pen);
    SetupBrush(p, Brush);
    // Qt's one-pixel outline reaches one pixel beyond the given size, hence the -1: 0 to 10
    // becomes width 9 and covers pixels 0 to 9. w and h are whole corner diameters, while Qt wants
    // radii.
    p.drawRoundedRect(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1), w / 2.0, h / 2.0, Qt::AbsoluteSize);
}

// Unlike Rectangle, corners in reverse order are not swapped; nothing is drawn for them.
void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!target_ || target_->isNull() || x2 - x1 < 1 || y2 - y1 < 1) return;
    QPainter p(target_);
    p.setRenderHint(QPainter::Antialiasing, false);
    SetupPen(p, Pen);
    SetupBrush(p, Brush);
    p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void TCanvas::Polygon(const std::vector<QPoint>& points) {
    if (!target_ || target_->isNull() || points.size() < 2) return;
    QPainter p(target_);
    p.setRenderHint(QPainter::Antialiasing, false);
    SetupPen(p, Pen);
    SetupBrush(p, Brush);
    p.drawPolygon(points.data(), int(points.size()));
}

// Measures with the same TextFont choice that TextOut draws with, so both agree on the width. No
// target is needed.
int TCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(TextFont(Font.Q(), text)).horizontalAdvance(text);
}

// The height belongs to the chosen font whatever the text, and equals the height of the background
// TextOut fills.
int TCanvas::TextHeight(const QString&) const {
    return QFontMetrics(Font.Q()).height();
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const int w = TextWidth(text);
    // The pen moves to the right end of the text, even without a target, so a following text can
    // continue from PenPos.
    PenPos = QPoint(x + w, y);
    if (!target_ || target_->isNull() || text.isEmpty()) return;
    // A text of another script comes whole in a face that has its letters,
    // standing on the line of the font asked for.
    const QFontMetrics line(Font.Q());
    const QFont drawn = TextFont(Font.Q(), text);
    if (!TransparentText && Brush.Style == TBrushStyle::bsSolid)
        FillRect({x, y, x + w, y + line.height()});
    QPainter p(target_);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!TextClip.isEmpty()) p.setClipRect(TextClip);
    p.setFont(drawn);
    p.setPen(ToQColor(Font.Color));
    // This form of drawText takes the baseline, so the ascent is added to get from the top: y 10
    // with an ascent of 9 draws at 19.
    p.drawText(QPoint(x, y + line.ascent()), text);
    if (RecordTexts && RecordingPaintedTexts()) {
        const QRect ink =
            QFontMetrics(drawn).tightBoundingRect(text).translated(x, y + line.ascent());
        AddPaintedText(target_, {text, QPoint(x, y), ink, TextRoom, drawn, drawn});
    }
}

void TCanvas::DrawText(const TRect& r, const QString& text, int flags) {
    if (!target_ || target_->isNull() || text.isEmpty()) return;
    const bool prefix = !(flags & DT_NOPREFIX);
    // Used for measuring only. Qt gets the text with its marks and hides them itself, so "&File"
    // must be measured as "File".
    const QString shown = prefix ? StripAccelerator(text) : text;
    const QFont drawn = TextFont(Font.Q(), shown);
    QFontMetrics fm(drawn);
    QPainter p(target_);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!(flags & DT_NOCLIP)) p.setClipRect(r.ToQRect());
    p.setFont(drawn);
    p.setPen(ToQColor(Font.Color));
    const bool opaque = !TransparentText && Brush.Style == TBrushStyle::bsSolid;
    if (flags & DT_SINGLELINE) {
        // A line whose letters come from a fallback face (CJK) is as high as
        // that face makes it, not as the chosen font's metrics say.
        const int w = fm.horizontalAdvance(shown),
                  h = std::max(fm.height(), p.boundingRect(QRect(0, 0, w + 1, fm.height()),
                                                           Qt::AlignLeft | Qt::AlignTop, shown)
                                                .height());
        int x = r.Left, y = r.Top;
        // Text wider than the room hangs out evenly: 120 pixels centred in 0 to 100 start at -10.
        // Centring wins when DT_RIGHT is set too, as DT_VCENTER wins over DT_BOTTOM below.
        if (flags & DT_CENTER)
            x = r.Left + (r.Width() - w) / 2;
        else if (flags & DT_RIGHT)
            x = r.Right - w;
        if (flags & DT_VCENTER)
            y = r.Top + (r.Height() - h) / 2;
        else if (flags & DT_BOTTOM)
            y = r.Bottom - h;
        if (opaque) p.fillRect(QRect(x, y, w, h), ToQColor(Brush.Color));
        // Only without accelerators, since drawing at a baseline point cannot turn '&' into an
        // underline.
        if (drawn != Font.Q() && !prefix) {
            // A stand-in face keeps the line of the font asked for.
            const QFontMetrics line(Font.Q());
            const int top = flags & DT_VCENTER  ? r.Top + (r.Height() - line.height()) / 2
                            : flags & DT_BOTTOM ? r.Bottom - line.height()
                                                : r.Top;
            p.drawText(QPoint(x, top + line.ascent()), text);
            return;
        }
        p.drawText(QRect(x, y, w + 1, h),
                   Qt::AlignLeft | Qt::AlignTop | (prefix ? Qt::TextShowMnemonic : 0), text);
        return;
    }
    // Several lines start at the top; DT_VCENTER and DT_BOTTOM count only together with
    // DT_SINGLELINE.
    int align = Qt::AlignTop;
    if (flags & DT_CENTER)
        align |= Qt::AlignHCenter;
    else if (flags & DT_RIGHT)
        align |= Qt::AlignRight;
    else
        align |= Qt::AlignLeft;
    // Lines break between words, in Japanese too.
    const QString lines = flags & DT_WORDBREAK ? KeepWordsWhole(text) : text;
    if (flags & DT_WORDBREAK) align |= Qt::TextWordWrap;
    if (prefix) align |= Qt::TextShowMnemonic;
    // Measured with the same flags and text as the drawing below, so the background lies behind
    // the laid-out lines and not over the whole of r.
    if (opaque) p.fillRect(p.boundingRect(r.ToQRect(), align, lines), ToQColor(Brush.Color));
    p.drawText(r.ToQRect(), align, lines);
}

void TCanvas::Draw(int x, int y, const QImage& picture) {
    if (!target_ || target_->isNull() || picture.isNull()) return;
    QPainter p(target_);
    p.drawImage(QPoint(x, y), picture);
    if (RecordingPaintedTexts())
        AddPaintedPicture(target_, QRect(QPoint(x, y), picture.size()), picture);
}

void TCanvas::DrawTransparent(int x, int y, const QImage& picture) {
    Draw(x, y, WithColourKey(picture));
}

void TCanvas::StretchDraw(const TRect& r, const QImage& picture) {
    if (!target_ || target_->isNull() || picture.isNull() || r.Width() <= 0 || r.Height() <= 0)
        return;
    QPainter p(target_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(r.ToQRect(), picture);
    // The log gets the pixels at their drawn size, scaled by the same nearest-pixel rule, so each
    // entry matches its rectangle.
    if (RecordingPaintedTexts())
        AddPaintedPicture(target_, r.ToQRect(),
                          picture.size() == r.ToQRect().size()
                              ? picture
                              : picture.scaled(r.ToQRect().size(), Qt::IgnoreAspectRatio,
                                               Qt::FastTransformation));
}

void TCanvas::CopyRect(const TRect& dest, const QImage& source, const TRect& sourceRect) {
    if (!target_ || target_->isNull() || source.isNull()) return;
    QPainter p(target_);
    // Alpha is copied instead of blended. If the two rectangles differ in size, the part is
    // stretched.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dest.ToQRect(), source, sourceRect.ToQRect());
}

// Returns clNone outside the picture, a value no real pixel can give.
TColor TCanvas::Pixel(int x, int y) const {
    if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height())
        return clNone;
    return FromQRgb(target_->pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    if (target_ && !target_->isNull()) Plot(x, y, ToQRgb(c));
}

QImage WithColourKey(const QImage& picture) {
    if (picture.isNull() || picture.hasAlphaChannel()) return picture;
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    // The top byte is set on both sides of the comparison, so only the colour counts. Every pixel
    // of that colour is cleared, also those enclosed by the drawing.
    const QRgb key = img.pixel(0, img.height() - 1) | 0xFF000000u;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return img;
}

QString StripAccelerator(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after a mark is copied without being looked at, which is how "&&" yields
        // one '&'. A mark at the very end is dropped: "A&&B &C&" gives "A&B C".
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        out += text[i];
    }
    return out;
}

// ---- What was painted ----

namespace {

bool recordingTexts = false;
// The key is only an address. A new image at the address of an old one would take over its
// entries, so owners call ForgetPaintedTexts when a picture goes away.
std::map<const QImage*, std::vector<TPaintedText>> paintedTexts;
std::map<const QImage*, std::vector<TPaintedPicture>> paintedPictures;
// A picture redrawn many times without being forgotten keeps its newest.
constexpr size_t MaxPaintedTexts = 400;
constexpr size_t MaxPaintedPictures = 200;

} // namespace

void RecordPaintedTexts(bool on) {
    recordingTexts = on;
    // Turning recording off empties both logs, so read the results first; references handed out
    // earlier are no longer valid.
    if (!on) {
        paintedTexts.clear();
        paintedPictures.clear();
    }
}

bool RecordingPaintedTexts() {
    return recordingTexts;
}

// Looks up with find so that asking creates no entry. The reference points into the log: later
// painting changes it, and forgetting the picture ends it.
const std::vector<TPaintedText>& PaintedTexts(const QImage* picture) {
    static const std::vector<TPaintedText> none;
    const auto it = paintedTexts.find(picture);
    return it == paintedTexts.end() ? none : it->second;
}

void AddPaintedText(const QImage* picture, TPaintedText text) {
    if (!recordingTexts || !picture) return;
    std::vector<TPaintedText>& texts = paintedTexts[picture];
    // A text with a room replaces whatever was logged for that room, so "12" painted over "11"
    // leaves just "12". A text without a room replaces only another roomless one at the same
    // point.
    std::erase_if(texts, [&](const TPaintedText& t) {
        return text.Room.isEmpty() ? t.Room.isEmpty() && t.At == text.At : t.Room == text.Room;
    });
    // New entries go to the end, so the first one is the oldest.
    if (texts.size() >= MaxPaintedTexts) texts.erase(texts.begin());
    texts.push_back(std::move(text));
}

void ForgetPaintedTexts(const QImage* picture) {
    paintedTexts.erase(picture);
    paintedPictures.erase(picture);
}

const std::vector<TPaintedPicture>& PaintedPictures(const QImage* picture) {
    static const std::vector<TPaintedPicture> none;
    const auto it = paintedPictures.find(picture);
    return it == paintedPictures.end() ? none : it->second;
}

void AddPaintedPicture(const QImage* picture, const QRect& at, const QImage& pixels) {
    if (!recordingTexts || !picture || pixels.isNull()) return;
    std::vector<TPaintedPicture>& pictures = paintedPictures[picture];
    // A picture covering the whole target hides the earlier ones, so their entries go. The logged
    // texts are kept. This reads the target's size, so the target must still exist.
    if (at.contains(picture->rect())) pictures.clear();
    if (pictures.size() >= MaxPaintedPictures) pictures.erase(pictures.begin());
    // QImage shares its pixels and copies them on change, so the entry keeps its content if the
    // caller later paints on the source.
    pictures.push_back({at, pixels});
}
