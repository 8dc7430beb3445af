/*
 * Paints frames, fitted and shadowed text, pictures and gradients on a TCanvas, and scales layout
 * coordinates by the factors held in Core. Fitting text to a widget or a room steps from the given
 * font down to ReadableFloorPixels and reports false when even that is too large. The widget
 * fitters store the given and the fitted values as properties on the control, so repeated calls
 * start from the original instead of shrinking further. Resizing and recolouring first ask
 * PngColourType about the format and then work on 32-bit pixels. Scaled coordinates and colour
 * channels round through RoundExtended and RoundByte.
 */
#include "core/DrawHelpers.h"

#include "core/TextRooms.h"

#include "core/CoreState.h"
#include "core/Fonts.h"
#include "core/LineBreaks.h"
#include "core/Resources.h"
#include "core/WindowRegistry.h"
#include "platform/Checked.h"
#include "words/Words.generated.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// The rounding of the layouts: to nearest, ties to even, on the extended
// precision value (long double is the x87 extended type here).
int64_t RoundExtended(long double v) {
    long double r = std::nearbyintl(v);
    // Written as a negated range so that NaN, which fails every comparison, also throws; the upper
    // bound is exclusive because 2^63 itself does not fit int64_t.
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) throw IntOverflow();
    return static_cast<int64_t>(r);
}

uint8_t RoundByte(long double v) {
    long double r = std::nearbyintl(v);
    return static_cast<uint8_t>(std::clamp<long double>(r, 0, 255));
}

} // namespace

// ---- Outlines and boxes ----

void DrawRectOutline(int x1, int y1, int x2, int y2, TCanvas& canvas) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y1);
    canvas.LineTo(x2, y2);
    canvas.LineTo(x1, y2);
    canvas.LineTo(x1, y1);
}

void DrawLineWithEnd(int x1, int y1, int x2, int y2, TCanvas& canvas) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
    canvas.LineTo(x2 + 1, y2 - 1);
}

// Later strokes cover earlier ones, so the order matters. White outlines with black right and
// bottom edges make the outer rim look raised; five pixels further in the colours swap and the
// inner rim looks sunken. The Brush is left silver and the Pen white.
void DrawBevelFrame(int x1, int y1, int x2, int y2, TCanvas& canvas) {
    canvas.Brush.Color = clSilver;
    canvas.Rectangle(x1, y1, x2, y2);
    canvas.Pen.Color = clWhite;
    DrawRectOutline(x1, y1, x2, y2, canvas);
    DrawRectOutline(x1 + 1, y1 + 1, x2 - 1, y2 - 1, canvas);
    canvas.Pen.Color = clBlack;
    DrawLineWithEnd(x1 + 1, y2, x2, y2, canvas);
    DrawLineWithEnd(x1 + 2, y2 - 1, x2, y2 - 1, canvas);
    DrawLineWithEnd(x2, y1, x2, y2, canvas);
    DrawLineWithEnd(x2 - 1, y1 + 1, x2 - 1, y2, canvas);
    DrawRectOutline(x1 + 5, y1 + 5, x2 - 5, y2 - 5, canvas);
    DrawRectOutline(x1 + 6, y1 + 6, x2 - 6, y2 - 6, canvas);
    canvas.Pen.Color = clWhite;
    DrawLineWithEnd(x1 + 6, y2 - 5, x2 - 5, y2 - 5, canvas);
    DrawLineWithEnd(x1 + 7, y2 - 6, x2 - 5, y2 - 6, canvas);
    DrawLineWithEnd(x2 - 5, y1 + 6, x2 - 5, y2 - 6, canvas);
    DrawLineWithEnd(x2 - 6, y1 + 7, x2 - 6, y2 - 6, canvas);
}

// ---- Text ----

void DrawTextCentered(const QString& text, int x1, int x2, int y, TCanvas& canvas) {
    // Integer division truncates towards zero, as the layouts expect.
    canvas.TextOut(x1 + (x2 - x1 - canvas.TextWidth(text)) / 2, y, text);
}

void DrawTextRight(const QString& text, int xRight, int y, TCanvas& canvas) {
    canvas.TextOut(xRight - canvas.TextWidth(text), y, text);
}

// ColorToRGB comes first because a system colour holds an index, not channels. Halving rounds ties
// to even: 255 gives 127.5 and then 128, 1 gives 0.5 and then 0.
TColor ShadowColour(TColor colour) {
    colour = ColorToRGB(colour);
    auto half = [](uint8_t c) { return RoundByte(c / 2.0L); };
    return RGBColor(half(GetRValue(colour)), half(GetGValue(colour)), half(GetBValue(colour)));
}

namespace {

void DrawAligned(const QString& text, int x1, int x2, int y, TCanvas& canvas, char align) {
    switch (align) {
    case 'l':
        canvas.TextOut(x1, y, text);
        break;
    case 'c':
        DrawTextCentered(text, x1, x2, y, canvas);
        break;
    case 'r':
        DrawTextRight(text, x2, y, canvas);
        break;
    default:
        break;
    }
}

} // namespace

void DrawShadowText(const QString& text, int x1, int x2, int y, TCanvas& canvas, TColor colour,
                    char align) {
    if (align != 'l' && align != 'c' && align != 'r') return;
    canvas.Font.Color = ShadowColour(colour);
    DrawAligned(text, x1 + 1, x2 + 1, y + 1, canvas, align);
    canvas.Font.Color = colour;
    DrawAligned(text, x1, x2, y, canvas, align);
}

// ---- Text in a box ----

int FontPixels(const QFont& font) {
    if (font.pixelSize() > 0) return font.pixelSize();
    return std::max(1, int(std::lround(font.pointSizeF() * 96.0 / 72.0)));
}

bool TextFits(const QFont& font, const QString& text, int width, int height) {
    const QFontMetrics fm(font);
    // The height is that of the ink: a face's line is often taller than the
    // box its text was laid out for while its letters are not.
    return fm.horizontalAdvance(text) <= width &&
           (height <= 0 || fm.tightBoundingRect(text).height() <= height);
}

namespace {

QFont AtPixels(const QFont& font, int pixels) {
    QFont f(font);
    f.setPixelSize(std::max(1, pixels));
    return f;
}

bool AllFit(const QFont& font, const QStringList& texts, int width, int height) {
    return std::all_of(texts.cbegin(), texts.cend(),
                       [&](const QString& t) { return TextFits(font, t, width, height); });
}

} // namespace

// Looks for the largest pixel size at which all the texts fit, keeping the given font when it
// already does. The search stops at 1 pixel even if that is still too large, so the result is no
// promise of a fit; FitReadableFont puts a floor under it.
QFont FitFont(const QFont& given, const QStringList& texts, int width, int height) {
    if (AllFit(given, texts, width, height)) return given;
    // A face of one size only cannot be made smaller.
    const QFont font = ScalableFont(given);
    if (AllFit(font, texts, width, height)) return font;
    const int full = FontPixels(font);
    // Widths grow about in step with the size: start from that guess, then
    // go down until everything fits and up while it still does.
    int widest = 1;
    for (const QString& t : texts)
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(t));
    // With a full size of 20, a width of 100 and a widest text of 160 the guess is 20 * 100 / 160
    // = 12. The product is 64-bit to avoid overflow, and `widest` starts at 1 so an empty text
    // cannot cause a division by zero.
    int px = std::clamp(int(int64_t(full) * std::max(width, 1) / widest), 1, full - 1);
    while (px > 1 && !AllFit(AtPixels(font, px), texts, width, height))
        --px;
    while (px + 1 < full && AllFit(AtPixels(font, px + 1), texts, width, height))
        ++px;
    return AtPixels(font, px);
}

QFont FitFont(const QFont& font, const QString& text, int width, int height) {
    return FitFont(font, QStringList{text}, width, height);
}

bool WrappedTextFits(const QFont& font, const QString& text, int width, int height) {
    // The test box is about a million pixels high, so only the width matters to the layout; a
    // single word wider than `width` fails the first test below.
    const QRect r =
        QFontMetrics(font).boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20),
                                        Qt::AlignLeft | Qt::TextWordWrap, KeepWordsWhole(text));
    return r.width() <= width && r.height() <= height;
}

QFont FitWrappedFont(const QFont& font, const QString& text, int width, int height) {
    if (WrappedTextFits(font, text, width, height)) return font;
    int px = FontPixels(font) - 1;
    while (px > 1 && !WrappedTextFits(AtPixels(font, px), text, width, height))
        --px;
    return AtPixels(font, px);
}

int ReadableFloorPixels(const QFont& font) {
    const int full = FontPixels(font);
    // Four fifths of the size rounded up, but at least 9 pixels and never more than the font
    // itself: 20 gives 16, 10 gives 9 and 8 stays 8. As the result never passes the full size,
    // loops from full down to this floor run at least once.
    return std::min(full, std::max(int(std::ceil(full * 0.8)), 9));
}

QFont FitReadableFont(const QFont& font, const QStringList& texts, int width, int height) {
    const QFont fitted = FitFont(font, texts, width, height);
    const int floor = ReadableFloorPixels(font);
    return FontPixels(fitted) >= floor ? fitted : AtPixels(ScalableFont(font), floor);
}

QFont FitReadableFont(const QFont& font, const QString& text, int width, int height) {
    return FitReadableFont(font, QStringList{text}, width, height);
}

namespace {

// What FitTextToBox remembers on a control: the font and width it was given
// and what it set, so a later fit starts again from what the window gave.
constexpr const char* GivenFontKey = "zvFitGivenFont";
// The fitted value serves as a mark: a control that still has this font is taken as untouched
// since the last fit. FitLineEditText and FitTabCaptions use the same two font keys.
constexpr const char* FittedFontKey = "zvFitFont";
constexpr const char* GivenWidthKey = "zvFitGivenWidth";
constexpr const char* FittedWidthKey = "zvFitWidth";
// Unlike font and width this is recorded once and never refreshed, so the wrapping found at the
// first fit is the one each later fit returns to.
constexpr const char* GivenWrapKey = "zvFitGivenWrap";

QString ControlText(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return StripAccelerator(b->text());
    return {};
}

// The box the control draws its text in.
QRect TextRoom(const QWidget* w, const QFont& font) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->contentsRect();
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b) return w->rect();
    // The style is asked with the metrics of the candidate font, not the control's present one, so
    // a size can be tried without setting it.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.fontMetrics = QFontMetrics(font);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement e = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        e = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        e = QStyle::SE_RadioButtonContents;
    QRect r = b->style()->subElementRect(e, &opt, b);
    // A push button keeps its caption off the frame.
    if (e == QStyle::SE_PushButtonContents) r.adjust(2, 0, -2, 0);
    return r;
}

// Only a single unwrapped line is measured by its ink; wrapped text and text with its own line
// breaks are measured by whole line heights.
bool TextFitsRoom(const QFont& font, const QString& text, const QSize& room, bool wrap) {
    if (wrap) return WrappedTextFits(font, text, room.width(), room.height());
    if (!text.contains(QLatin1Char('\n'))) return TextFits(font, text, room.width(), room.height());
    const QRect r =
        QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::AlignLeft, text);
    return r.width() <= room.width() && r.height() <= room.height();
}

} // namespace

// Tries in turn the given font, smaller sizes down to the readable floor, the same sizes wrapped
// (labels only), and then all of these again at a width that may reach up to maxRight. Returns
// false when nothing fits; the control then keeps the floor size.
bool FitTextToBox(QWidget* c, int maxRight) {
    // Start from what the window gave, unless it has given something else
    // since the last fit.
    const QVariant fittedFont = c->property(FittedFontKey);
    if (!fittedFont.isValid() || fittedFont.value<QFont>() != c->font())
        c->setProperty(GivenFontKey, c->font());
    // A text with wide letters is drawn whole in its CJK face.
    const QFont given =
        WideTextFont(c->property(GivenFontKey).value<QFont>(), WithoutJoiners(ControlText(c)));
    const QVariant fittedWidth = c->property(FittedWidthKey);
    // If the last fit widened a control from 100 to 130 and it is still 130, it goes back to 100;
    // if it is now 120, the window has set that and 120 becomes the given width.
    if (!fittedWidth.isValid() || fittedWidth.toInt() != c->width())
        c->setProperty(GivenWidthKey, c->width());
    else
        c->resize(c->property(GivenWidthKey).toInt(), c->height());
    auto* label = qobject_cast<QLabel*>(c);
    if (label) {
        // A label wraps between words, in Japanese too.
        if (const QString joined = KeepWordsWhole(label->text()); joined != label->text())
            label->setText(joined);
        if (!c->property(GivenWrapKey).isValid()) c->setProperty(GivenWrapKey, label->wordWrap());
        label->setWordWrap(c->property(GivenWrapKey).toBool());
    }
    // Records the width as it is at this moment, so it must run after any resize; otherwise the
    // next call would take the widened width for a given one.
    auto apply = [c](const QFont& f) {
        c->setFont(f);
        c->setProperty(FittedFontKey, f);
        c->setProperty(FittedWidthKey, c->width());
    };
    const QString text = ControlText(c);
    const bool givenWrap = label && label->wordWrap();
    if (text.isEmpty() || TextFitsRoom(given, text, TextRoom(c, given).size(), givenWrap)) {
        apply(given);
        return true;
    }
    const QFont scalable = ScalableFont(given);
    const int full = FontPixels(given), floor = ReadableFloorPixels(given);
    // Sets a font only on success. The text room is measured again for each size because a
    // button's room can depend on the font.
    auto fitDown = [&](bool wrap) {
        for (int px = full; px >= floor; --px) {
            const QFont f = px == full ? given : AtPixels(scalable, px);
            if (TextFitsRoom(f, text, TextRoom(c, f).size(), wrap)) {
                apply(f);
                return true;
            }
        }
        return false;
    };
    // Smaller, then wrapped, then wider.
    if (fitDown(givenWrap)) return true;
    if (label && !givenWrap) {
        label->setWordWrap(true);
        if (fitDown(true)) return true;
        label->setWordWrap(false);
    }
    const QFont smallest = AtPixels(scalable, floor);
    // A maxRight at or left of the present right edge rules out this step.
    if (maxRight > c->x() + c->width()) {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, QFontMetrics(smallest).horizontalAdvance(line));
        // The part of the control's width that is not text, such as a check box mark or a margin,
        // which has to be added to the text's width. With widest 90, frame 4, x 10 and maxRight
        // 100 the width becomes min(95, 90) = 90.
        const int frame = c->width() - TextRoom(c, smallest).width();
        c->resize(std::min(widest + frame + 1, maxRight - c->x()), c->height());
        if (fitDown(givenWrap)) return true;
        if (label && !givenWrap) {
            label->setWordWrap(true);
            if (fitDown(true)) return true;
            label->setWordWrap(false);
        }
    }
    apply(smallest);
    return false;
}

namespace {

bool LineFits(const QFont& font, const QString& text, int room) {
    // The edit scrolls as soon as the text and the cursor after it pass the
    // room.
    return int(std::lround(QFontMetricsF(font).horizontalAdvance(text))) + 1 <= room;
}

} // namespace

bool FitLineEditText(QLineEdit* e) {
    const QVariant fitted = e->property(FittedFontKey);
    if (!fitted.isValid() || fitted.value<QFont>() != e->font())
        e->setProperty(GivenFontKey, e->font());
    const QFont given = e->property(GivenFontKey).value<QFont>();
    const QString text = e->displayText();
    // The line starts two pixels inside its box and ends two before it.
    const int room = LineEditTextBox(e).width() - 2 * 2;
    const QFont scalable = ScalableFont(given);
    const int full = FontPixels(given), floor = ReadableFloorPixels(given);
    QFont font = AtPixels(scalable, floor);
    bool fits = false;
    for (int px = full; px >= floor; --px) {
        const QFont f = px == full ? given : AtPixels(scalable, px);
        if (LineFits(f, text, room)) {
            font = f;
            fits = true;
            break;
        }
    }
    e->setFont(font);
    e->setProperty(FittedFontKey, font);
    // A text still too long shows its start; one that fits keeps the cursor
    // where typing goes on.
    if (!fits) e->setCursorPosition(0);
    return fits;
}

bool FitTabCaptions(QTabBar* bar, int width) {
    const QVariant fitted = bar->property(FittedFontKey);
    if (!fitted.isValid() || fitted.value<QFont>() != bar->font())
        bar->setProperty(GivenFontKey, bar->font());
    const QFont given = bar->property(GivenFontKey).value<QFont>();
    const QFont scalable = ScalableFont(given);
    const int full = FontPixels(given), floor = ReadableFloorPixels(given);
    // sizeHint depends on the font the bar really has, so each candidate is set on the bar to be
    // measured. On success the last one tried is the right one; on failure the bar is left at the
    // floor size, and that is what gets recorded.
    auto rowWidth = [bar](const QFont& f) {
        bar->setFont(f);
        return bar->sizeHint().width();
    };
    for (int px = full; px >= floor; --px) {
        const QFont f = px == full ? given : AtPixels(scalable, px);
        if (rowWidth(f) <= width) {
            bar->setProperty(FittedFontKey, f);
            return true;
        }
    }
    bar->setProperty(FittedFontKey, bar->font());
    return false;
}

void DrawSpanText(const TSpanText& t, TCanvas& canvas) {
    const TFont own = canvas.Font;
    canvas.Font.SetQ(t.Font);
    canvas.Font.Color = t.Colour;
    canvas.RecordTexts = false;
    DrawAligned(t.Text, t.X1, t.X2, t.Y, canvas, t.Align);
    canvas.RecordTexts = true;
    if (RecordingPaintedTexts() && canvas.Target()) {
        const QFontMetrics fm(t.Font);
        const int w = fm.horizontalAdvance(t.Text);
        // Repeats the arithmetic of DrawAligned, so a change of alignment there has to be made
        // here as well or the record will not match the drawing.
        const int x = t.Align == 'c'   ? t.X1 + (t.X2 - t.X1 - w) / 2
                      : t.Align == 'r' ? t.X2 - w
                                       : t.X1;
        AddPaintedText(canvas.Target(),
                       {t.Text, QPoint(x, t.Y),
                        fm.tightBoundingRect(t.Text).translated(x, t.Y + fm.ascent()),
                        QRect(t.X1, t.Y, t.X2 - t.X1, fm.height()), t.Font, t.Font});
    }
    canvas.Font = own;
}

int KeptBaselineDrop(const QFont& given, const QFont& fitted, int height) {
    const QFontMetrics g(given), f(fitted);
    // How far smaller letters go down to stand on the given font's baseline: ascents 16 and 12 ask
    // for 4, but a fitted line of 15 in a height of 18 leaves only 3. The inner max keeps the
    // bounds in order when the line is higher than the room.
    return std::clamp(g.ascent() - f.ascent(), 0, std::max(0, height - f.height()));
}

QImage StretchMiddle(const QImage& picture, int width, int keep) {
    const int w = picture.width(), h = picture.height();
    if (picture.isNull() || width <= w || 2 * keep >= w) return picture;
    QImage out(width, h, picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Source mode copies the pixels with their alpha instead of blending them into the fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), picture, QRect(0, 0, keep, h));
    // With a 40-pixel picture, keep 10 and width 100, the 20 middle columns are spread over 80;
    // the ends stay as drawn and the height is never scaled.
    p.drawImage(QRect(keep, 0, width - 2 * keep, h), picture, QRect(keep, 0, w - 2 * keep, h));
    p.drawImage(QPoint(width - keep, 0), picture, QRect(w - keep, 0, keep, h));
    return out;
}

QString WholeWordsElided(const QFont& font, const QString& text, int width) {
    const QString dots = QStringLiteral("\u2026");
    const QFontMetrics fm(font);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QString kept;
    // Each step tries one more break position with the dots already counted in. If not even the
    // first piece fits, only the dots come back, and a text that fits still gets them, so this is
    // for texts known to be too long.
    for (int to = breaks.toNextBoundary(); to != -1; to = breaks.toNextBoundary()) {
        const QString head = text.left(to).trimmed();
        if (fm.horizontalAdvance(head + dots) > width) break;
        kept = head;
    }
    return kept + dots;
}

void DrawTextInSpan(const QString& text, int x1, int x2, int y, TCanvas& canvas, char align) {
    const int line = QFontMetrics(canvas.Font.Q()).height();
    DrawTextInRoom(text, {x1, y, x2, y + line}, canvas, align);
}

// Tries one line from the full size down to the floor, then wrapped lines over the same sizes, and
// last cuts the text at a word with dots, the only case that returns false. One line at the floor
// size is thus preferred to wrapped lines at the full size.
bool DrawTextInRoom(const QString& text, const TRect& room, TCanvas& canvas, char align,
                    bool shadow) {
    if (text.isEmpty() || room.Width() <= 0) return true;
    const QFont given = canvas.Font.Q();
    // The shadow needs one pixel more each way, so the text itself is laid out in a room that much
    // smaller.
    const int more = shadow ? 1 : 0;
    const int width = room.Width() - more, height = room.Height() - more;
    const QFont scalable = ScalableFont(given);
    const int full = FontPixels(given), floor = ReadableFloorPixels(given);
    auto at = [&](int px) { return px == full ? given : AtPixels(scalable, px); };
    // A room lower than a line of the font holds the line's ink as well.
    const bool low = height < QFontMetrics(given).height();
    // Measured in the face the canvas draws the text in, which for letters
    // of another script is a stand-in's.
    auto lineFits = [&](const QFont& f) {
        const QFontMetrics fm(TextFont(f, text));
        return fm.horizontalAdvance(text) <= width &&
               (!low || fm.ascent() + fm.tightBoundingRect(text).bottom() < height);
    };
    QFont font = at(floor);
    bool fits = false, wrapped = false;
    for (int px = full; px >= floor && !fits; --px)
        if (lineFits(at(px))) {
            font = at(px);
            fits = true;
        }
    // Wrapped only where the room has height for a second line.
    if (!fits && height >= 2 * QFontMetrics(at(floor)).lineSpacing())
        for (int px = full; px >= floor && !fits; --px)
            if (WrappedTextFits(at(px), text, width, height)) {
                font = at(px);
                fits = wrapped = true;
            }
    const TFont own = canvas.Font;
    const QRect oldClip = canvas.TextClip;
    const bool oldRecord = canvas.RecordTexts;
    const TColor colour = canvas.Font.Color;
    canvas.Font.SetQ(font);
    canvas.Font.Color = colour;
    canvas.RecordTexts = false;
    const QRect box = room.ToQRect();
    canvas.TextClip = box;
    const QFontMetrics fm(font);
    QRect ink;
    QPoint origin(room.Left, room.Top);
    if (wrapped) {
        const int flags = DT_WORDBREAK | DT_NOPREFIX |
                          (align == 'c'   ? DT_CENTER
                           : align == 'r' ? DT_RIGHT
                                          : DT_LEFT);
        const int qtFlags = Qt::AlignTop | Qt::TextWordWrap |
                            (align == 'c'   ? Qt::AlignHCenter
                             : align == 'r' ? Qt::AlignRight
                                            : Qt::AlignLeft);
        const TRect inner{room.Left, room.Top, room.Right - more, room.Bottom - more};
        if (shadow) {
            canvas.Font.Color = ShadowColour(colour);
            canvas.DrawText({inner.Left + 1, inner.Top + 1, inner.Right + 1, inner.Bottom + 1},
                            text, flags);
            canvas.Font.Color = colour;
        }
        canvas.DrawText(inner, text, flags);
        ink = fm.boundingRect(inner.ToQRect(), qtFlags, text);
    } else {
        const QString shown = fits ? text : WholeWordsElided(TextFont(font, text), text, width);
        const QFontMetrics drawn(TextFont(font, shown));
        const int w = drawn.horizontalAdvance(shown);
        // For a room from 10 to 110 with a shadow, `width` is 99: a text of 49 starts at 10 + 25 =
        // 35 when centred and at 110 - 1 - 49 = 60 when right-aligned. An unknown letter means
        // left here, where DrawAligned would draw nothing.
        int x = room.Left;
        if (align == 'c') x = room.Left + (width - w) / 2;
        if (align == 'r') x = room.Right - more - w;
        // On the line of the given font, as its neighbours in the row
        // stand, as far as the room's height lets the letters go down.
        const QRect letters = drawn.tightBoundingRect(shown);
        const int drop = std::clamp(QFontMetrics(given).ascent() - fm.ascent(), 0,
                                    std::max(0, height - 1 - (fm.ascent() + letters.bottom())));
        const int y = room.Top + drop;
        if (shadow) {
            canvas.Font.Color = ShadowColour(colour);
            canvas.TextOut(x + 1, y + 1, shown);
            canvas.Font.Color = colour;
        }
        canvas.TextOut(x, y, shown);
        origin = QPoint(x, y);
        ink = letters.translated(x, y + fm.ascent());
    }
    if (shadow) ink = ink.united(ink.translated(1, 1));
    if (!fits) ink = ink.intersected(box);
    canvas.Font = own;
    canvas.TextClip = oldClip;
    canvas.RecordTexts = oldRecord;
    // One entry stands for text and shadow together; it holds the full text even when a shortened
    // one was drawn.
    if (oldRecord && canvas.Target())
        AddPaintedText(canvas.Target(), {text, origin, ink, box, font, given, !fits});
    return fits;
}

// ---- Pictures ----

int PngColourType(const QImage& png) {
    // The numbers are PNG colour types: 2 is RGB, 6 is RGB with alpha, 3 is a palette. Greyscale
    // and other formats fall through to 0. Only 2 and 6 are accepted by ResizePngBilinear, which
    // throws otherwise, and by RecolourPng, which does nothing.
    switch (png.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBX64:
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB666:
    case QImage::Format_RGB444:
    case QImage::Format_BGR30:
    case QImage::Format_RGB30:
        return 2;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_A2RGB30_Premultiplied:
        return 6;
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 3;
    default:
        return 0;
    }
}

void ResizePngBilinear(QImage& png, int w, int h) {
    const int sw = png.width(), sh = png.height();
    // Blending needs two source pixels each way, so thinner pictures, and targets of one pixel,
    // are left as they are without an error.
    if (sw <= 1 || sh <= 1 || w <= 1 || h <= 1) return;
    const int type = PngColourType(png);
    if (type != 2 && type != 6) throw PngFormatError(W::PngFormatsOnly().toStdString());
    const bool alpha = type == 6;
    const QImage src = png.convertToFormat(QImage::Format_ARGB32);
    // The blank every resize starts from: white, fully transparent.
    QImage dst(w, h, QImage::Format_ARGB32);
    if (dst.isNull() || src.isNull()) throw std::length_error("picture too large");
    dst.fill(0x00FFFFFFu);

    // Single precision throughout, as the pictures were made with.
    const float rx = static_cast<float>(static_cast<long double>(w) / (sw - 1));
    const float ry = static_cast<float>(static_cast<long double>(h) / (sh - 1));
    for (int y = 0; y < h; ++y) {
        const float fy = static_cast<float>(y) / ry;
        int y0 = static_cast<int>(fy);
        float dy = fy - static_cast<float>(y0);
        if (y0 > sh - 2) { // only reachable through rounding at huge ratios
            y0 = sh - 2;
            dy = 1.0f;
        }
        const float wy[2] = {1.0f - dy, dy};
        const QRgb* rows[2] = {reinterpret_cast<const QRgb*>(src.constScanLine(y0)),
                               reinterpret_cast<const QRgb*>(src.constScanLine(y0 + 1))};
        auto* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) / rx;
            int x0 = static_cast<int>(fx);
            float dx = fx - static_cast<float>(x0);
            if (x0 > sw - 2) {
                x0 = sw - 2;
                dx = 1.0f;
            }
            const float wx[2] = {1.0f - dx, dx};
            float sr = 0, sg = 0, sb = 0, sa = 0;
            for (int i = 0; i < 2; ++i) {
                for (int j = 0; j < 2; ++j) {
                    const float wt = wx[i] * wy[j];
                    const QRgb p = rows[j][x0 + i];
                    // The product is exact in double; one rounding per sum.
                    sr = static_cast<float>(double(sr) + double(qRed(p)) * double(wt));
                    sg = static_cast<float>(double(sg) + double(qGreen(p)) * double(wt));
                    sb = static_cast<float>(double(sb) + double(qBlue(p)) * double(wt));
                    if (alpha) sa = static_cast<float>(double(sa) + double(qAlpha(p)) * double(wt));
                }
            }
            out[x] =
                qRgba(RoundByte(sr), RoundByte(sg), RoundByte(sb), alpha ? RoundByte(sa) : 255);
        }
    }
    // The result is ARGB32 in both cases, so a picture that came in as type 2 counts as type 6
    // from now on; its alpha is 255 throughout.
    png = dst;
}

void RecolourPixel(int source, int target, uint8_t& r, uint8_t& g, uint8_t& b) {
    if (target == 8) {
        // Grey works for every source. The weights add up to 1, so the sum stays within a byte:
        // (100, 50, 20) gives 30 + 29.5 + 2.2 = 61.7, stored as 62.
        const uint8_t grey = RoundByte(0.3L * r + 0.59L * g + 0.11L * b);
        r = g = b = grey;
        return;
    }
    uint8_t t;
    // The two codes form one two-digit key, so source 2 and target 7 is case 27. This stays
    // unambiguous only while the target is a single digit.
    switch (source * 10 + target) {
    case 12: // red to orange
        if (r > g && r > b) {
            // Blue is set first because green is built on it: (200, 50, 40) gives blue 28, then
            // green 28 + 0.4 * 172 = 28 + 69 = 97. Green ends between blue and red, so the
            // addition cannot pass 255. Pixels where red does not lead are left alone.
            b = RoundByte(std::min(b, g) * 0.7L);
            g = uint8_t(b + RoundByte(std::abs(int(r) - int(b)) * 0.4L));
        }
        break;
    case 13:
        g = r;
        break;
    case 14:
        std::swap(r, g);
        break;
    case 15:
        t = r;
        r = b;
        g = t;
        b = t;
        break;
    case 16:
        std::swap(r, b);
        break;
    case 17:
        b = r;
        break;
    case 21:
        std::swap(r, g);
        break;
    case 23:
        r = g;
        break;
    case 25:
        b = g;
        break;
    case 26:
        std::swap(g, b);
        break;
    case 27:
        // (40, 200, 50) becomes (200, 50, 200); `t` keeps the old green, which the next line
        // overwrites.
        t = g;
        g = b;
        r = t;
        b = t;
        break;
    case 31:
        std::swap(r, b);
        break;
    case 33:
        t = b;
        b = g;
        r = t;
        g = t;
        break;
    case 34:
        std::swap(g, b);
        break;
    case 35:
        g = b;
        break;
    case 37:
        r = b;
        break;
    default:
        break; // unchanged, also every unknown source or target
    }
}

void RecolourPng(QImage& png, int source, int target) {
    const int type = PngColourType(png);
    if (type != 2 && type != 6) return;
    // The loop reads each line as QRgb, which holds only for 32-bit formats with plain, not
    // premultiplied, colours.
    if (png.format() != QImage::Format_RGB32 && png.format() != QImage::Format_ARGB32)
        png = png.convertToFormat(type == 6 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = png.height() - 1; y >= 0; --y) {
        auto* line = reinterpret_cast<QRgb*>(png.scanLine(y));
        for (int x = 0; x < png.width(); ++x) {
            uint8_t r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            RecolourPixel(source, target, r, g, b);
            line[x] = qRgba(r, g, b, qAlpha(line[x]));
        }
    }
}

void DrawGradientRows(TColor colour1, TColor colour2, int x1, int yTop, int x2, int yBottom,
                      TCanvas& canvas) {
    // The number of steps, one less than the rows, since yBottom itself is not painted: yTop 0 and
    // yBottom 5 give n = 4, and a channel going from 200 to 100 takes 200, 175, 150, 125 and 100.
    const int n = yBottom - yTop - 1;
    if (n < 0) return;
    colour1 = ColorToRGB(colour1);
    colour2 = ColorToRGB(colour2);
    auto blend = [n](int c1, int c2, int i) -> uint8_t {
        if (n == 0) return uint8_t(c1);
        return RoundByte(c1 - static_cast<long double>(c1 - c2) / n * i);
    };
    for (int i = 0; i <= n; ++i) {
        canvas.Pen.Color = RGBColor(blend(GetRValue(colour1), GetRValue(colour2), i),
                                    blend(GetGValue(colour1), GetGValue(colour2), i),
                                    blend(GetBValue(colour1), GetBValue(colour2), i));
        canvas.Rectangle(x1, yTop + i, x2, yTop + i + 1);
    }
}

// ---- Layout scaling ----

namespace {

int32_t ScaleEdge(int32_t v, int32_t base, double axisFactor) {
    const long double f = axisFactor, uniform = Core.ScaleFactor;
    // The second term centres an item that grows by the uniform factor in a place that grows by
    // the axis factor. With v 100, base 200, axis factor 1.5 and uniform factor 1.25, the place
    // starts at 150 and is 300 wide while the item is 250 wide, so it starts at 150 + 25 = 175.
    const int64_t a = RoundExtended(v * f);
    const int64_t b = RoundExtended((f - uniform) * base / 2);
    return CheckedCast<int32_t>(CheckedAdd<int64_t>(a, b));
}

} // namespace

int32_t ScaleX(int32_t x, int32_t baseWidth) {
    return ScaleEdge(x, baseWidth, Core.ScaleFactorX);
}

int32_t ScaleY(int32_t y, int32_t baseHeight) {
    return ScaleEdge(y, baseHeight, Core.ScaleFactorY);
}

int32_t ScaleSize(int32_t length) {
    // Lengths use the uniform factor on both axes, so items keep their proportions while ScaleX
    // and ScaleY place them.
    return CheckedCast<int32_t>(RoundExtended(length * static_cast<long double>(Core.ScaleFactor)));
}

// ---- Windows ----

bool IsFormOpen(const QString& formName) {
    return WindowRegistry::FindByName(formName) != nullptr;
}

TColor TableColour(TColor current) {
    TColor c = current;
    switch (Core.BackgroundColour) {
    case 0:
        c = clGreen;
        break;
    case 1:
        c = clMaroon;
        break;
    case 2:
        c = 0x004080;
        break;
    case 3:
        c = clOlive;
        break;
    case 4:
        c = clTeal;
        break;
    case 5:
        c = clNavy;
        break;
    case 6:
        c = clPurple;
        break;
    default:
        break;
    }
    // The order gives the rank: BackgroundPicture 0 forces green over the chosen colour, and
    // MenuDesign 1 overrides both.
    if (Core.BackgroundPicture == 0) c = clGreen;
    if (Core.MenuDesign == 1) c = 0xC80078;
    return c;
}

TColor FormColour(const QWidget* form) {
    return form ? FromQColor(form->palette().color(QPalette::Window)) : clBtnFace;
}

void SetFormColour(QWidget* form, TColor colour) {
    if (!form) return;
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, ToQColor(colour));
    form->setPalette(pal);
    form->setAutoFillBackground(true);
}

void ApplyTableColour() {
    QWidget* form = WindowRegistry::FindByName(QStringLiteral("Form1"));
    // The present colour is passed in so that an unknown BackgroundColour leaves the window as it
    // is.
    if (form) SetFormColour(form, TableColour(FormColour(form)));
}

void DrawScrollPicture(QImage& picture) {
    TCanvas canvas(&picture);
    canvas.Pen.Color = clBtnFace;
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    // Filled first, so the picture is plain button face where the scroll does not cover it, or all
    // over when it cannot be loaded.
    canvas.Rectangle(0, 0, picture.width(), picture.height());
    QImage scroll;
    if (LoadPngFromModule(QStringLiteral("GSvitok"), QString(), scroll)) canvas.Draw(0, 0, scroll);
}

void DrawStripFrame(TCanvas& canvas, int x, int y, uint8_t& frameIndex, int frameCount,
                    const QImage& background, const QImage& strip) {
    // The index counts from 1 and moves on before drawing, so a start at 0 shows frame 1; after
    // the last frame, or after 255, the most a uint8_t holds, it returns to 1.
    int next = frameIndex + 1;
    if (next > frameCount || next > 255) next = 1;
    frameIndex = uint8_t(next);
    QImage work(48, 48, QImage::Format_RGB32);
    work.fill(Qt::black);
    {
        // Both pictures are shifted so that the wanted part lands at (0, 0): frame 3 starts 96
        // pixels into the strip. Painting the background first wipes out the previous frame, and
        // the braces end the painter before `work` is drawn.
        QPainter p(&work);
        p.drawImage(QPoint(-x, -y), background);
        p.drawImage(QPoint(-(frameIndex * 48 - 48), 0), strip);
    }
    canvas.Draw(x, y, work);
}

void LayoutChangedHook() {}
