/*
 * Shows speech-bubble windows that point at a control or a screen position and hold text or a
 * picture. Settings travel as one quoted name=value string, CustomProperty: the Show functions
 * build it, ShowHintBalloon appends the room measured on the screen, and a content function reads
 * it back, fills the main panel and sizes it. After that the corner is chosen, the window is
 * shaped and the border drawn, so content has to run before placement. A balloon ends through
 * Release, reached from its timer, from the application-wide watcher or from CloseHintBalloons.
 * Open balloons are found through WindowRegistry, and they outlive the control object that started
 * them.
 */
#include "core/HintBalloon.h"

#include "core/CoreState.h"
#include "core/Resources.h"
#include "core/WindowRegistry.h"
#include "platform/Checked.h"
#include "platform/ResourceModules.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// Rounds in the current floating-point mode, which by default sends halves to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4.
int RoundInt(long double v) {
    return static_cast<int>(std::nearbyintl(v));
}

// ---- Descriptions: each entry quoted with ', an embedded ' doubled ----

QString Quote(const QString& s) {
    // The quoting lets a value hold semicolons and quotes and still come back whole from
    // SplitDescription: it's becomes 'it''s'.
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Reverses Quote for a whole list: 'a=1';'b=x;y' yields a=1 and b=x;y, since a semicolon inside
// quotes does not separate. Unquoted items are taken as they stand up to the next semicolon. An
// empty string gives an empty list, a trailing semicolon adds no empty item, and an unclosed quote
// takes the rest of the string.
QStringList SplitDescription(const QString& d) {
    QStringList out;
    qsizetype i = 0;
    while (i < d.size()) {
        QString item;
        if (d[i] == QLatin1Char('\'')) {
            ++i;
            while (i < d.size()) {
                if (d[i] == QLatin1Char('\'')) {
                    // Two quotes in a row are one literal quote and the item goes on; a single one
                    // closes the item.
                    if (i + 1 < d.size() && d[i + 1] == QLatin1Char('\'')) {
                        item += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += d[i++];
            }
            // Anything between the closing quote and the next semicolon is dropped.
            while (i < d.size() && d[i] != QLatin1Char(';'))
                ++i;
        } else {
            while (i < d.size() && d[i] != QLatin1Char(';'))
                item += d[i++];
        }
        // On the last item this moves i past the end, which the loop condition accepts.
        ++i; // the ';'
        out << item;
    }
    return out;
}

// A bitmap resource of the program: its bytes are the DIB without the file
// header, which is put back so the image reader takes it.
QImage LoadBitmapResource(const QString& name) {
    QByteArray dib;
    if (!ResourceModules::Load(QString(), ResourceModules::Type::Bitmap, name, dib)) return {};
    // Data that already starts with a file header needs no rebuilding.
    if (dib.startsWith("BM")) return QImage::fromData(dib, "BMP");
    // The fields read below reach up to byte 35, so a shorter block must be turned away before u32
    // indexes into it.
    if (dib.size() < 40) return {};
    // Assembles a little-endian value byte by byte; the uint8_t casts keep bytes of 0x80 and above
    // from being sign-extended.
    auto u32 = [&](int at) {
        return uint32_t(uint8_t(dib[at])) | uint32_t(uint8_t(dib[at + 1])) << 8 |
               uint32_t(uint8_t(dib[at + 2])) << 16 | uint32_t(uint8_t(dib[at + 3])) << 24;
    };
    const uint32_t headerSize = u32(0);
    const int bitCount = uint8_t(dib[14]) | uint8_t(dib[15]) << 8;
    const uint32_t compression = u32(16), colours = u32(32);
    // These limits also keep the offset sum below small enough not to overflow.
    if (headerSize < 40 || headerSize > uint32_t(dib.size()) || colours > 256) return {};
    // A colour count of 0 means the full palette for depths up to 8 bits, so 4 bits give 16
    // entries; deeper pictures then have none.
    const uint32_t palette = colours ? colours : (bitCount <= 8 ? 1u << bitCount : 0u);
    // With a plain 40-byte header, compression 3 (bit fields) puts three 4-byte colour masks
    // between header and pixels; longer headers hold the masks themselves.
    const uint32_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    // Where the pixels start, counted from the file's first byte. An 8-bit picture with a 40-byte
    // header and a colour count of 0 gives 14 + 40 + 0 + 256 * 4 = 1078.
    const uint32_t offset = 14 + headerSize + masks + palette * 4;
    QByteArray file("BM");
    auto put = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            file.append(char((v >> (8 * k)) & 0xFF));
    };
    // After "BM" come the file size, four reserved bytes and the pixel offset: 2 + 4 + 4 + 4 makes
    // the 14 bytes counted above.
    put(uint32_t(14 + dib.size()));
    put(0);
    put(offset);
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

QFont BalloonFont(const QString& name, int points) {
    TFont f;
    f.SetName(name);
    f.SetSize(points);
    return f.Q();
}

// Changes the palette alone. A child widget paints its Window colour as background when
// autoFillBackground is on, so callers switch that on separately where a filled background is
// needed.
void SetColours(QWidget* w, TColor background, TColor text) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(background));
    pal.setColor(QPalette::Base, ToQColor(background));
    pal.setColor(QPalette::WindowText, ToQColor(text));
    w->setPalette(pal);
}

// Clicks and the program losing the screen close balloons. One watcher
// serves every balloon and is installed on the application as it starts:
// an event filter installed while an event is going through the
// application's filters shifts their list, so the filter that was running
// is handed the same event again. A balloon must therefore never install a
// filter as it is shown: shown from a mouse-enter handler in such a filter,
// it would make that handler see the same Enter again and show another
// balloon, without end.
class BalloonWatcher : public QObject {
public:
    using QObject::QObject;
    // Returns false in every case, so the press that closes a balloon still reaches its target.
    // The loop runs over a copied list, and Release defers deletion, so the pointers stay valid
    // while balloons are being closed. One press can pass the filter more than once, for the
    // native window and then for the widget; balloons already releasing are no longer in the list.
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            for (TALHintBalloon* b : OpenHintBalloons())
                if (b->ClosesOnPressAt(watched)) b->Release();
            break;
        // The state change is delivered to the application object itself; each state other than
        // active closes all open balloons.
        case QEvent::ApplicationStateChange:
            if (watched == qApp && QGuiApplication::applicationState() != Qt::ApplicationActive)
                CloseHintBalloons();
            break;
        default:
            break;
        }
        return false;
    }
};

// Does nothing while a watcher is alive. The application deletes its child watcher when it goes,
// the QPointer then reads null, and a later application object gets a watcher of its own.
void InstallBalloonWatcher() {
    static QPointer<BalloonWatcher> watcher; // goes with its application
    if (!qApp || watcher) return;
    watcher = new BalloonWatcher(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace

// Before any event is dispatched, for every application object made.
Q_COREAPP_STARTUP_FUNCTION(InstallBalloonWatcher)

QString BalloonDescription(const std::vector<std::pair<QString, QString>>& entries) {
    // The name and value are quoted together, so Title with the value Don't becomes
    // 'Title=Don''t'.
    QStringList parts;
    for (const auto& [name, value] : entries)
        parts << Quote(name + QLatin1Char('=') + value);
    return parts.join(QLatin1Char(';'));
}

// The first entry with the name wins, and the item is split at its first equals sign, so a value
// may contain more of them. A missing name and an empty value both come back as an empty string,
// which callers reading numbers with toInt see as 0.
QString BalloonValue(const QString& description, const QString& name) {
    for (const QString& item : SplitDescription(description)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0 && item.left(eq) == name) return item.mid(eq + 1);
    }
    return QString();
}

// Adds at the end and replaces nothing. Because BalloonValue takes the first match, a name already
// in the description keeps its earlier value.
QString AppendBalloonValue(const QString& description, const QString& name, const QString& value) {
    const QString entry = Quote(name + QLatin1Char('=') + value);
    return description.isEmpty() ? entry : description + QLatin1Char(';') + entry;
}

// ---- Placement ----

BalloonRoom MeasureBalloonRoom(QPoint point, const std::optional<TRect>& target,
                               const TRect& screen) {
    // Works out how large a panel may be in each of the four corners around the target, then picks
    // the corner with the largest area. That area's sides become the size limit for the content,
    // before its real size is known.
    BalloonRoom r;
    r.X = point.x();
    r.Y = point.y();
    // A target replaces the given point by its own centre. Halves are cut to whole pixels: a
    // target 101 wide gives Hw 50.
    if (target) {
        r.Hw = (target->Right - target->Left) / 2;
        r.Hh = (target->Bottom - target->Top) / 2;
        r.X = target->Left + r.Hw;
        r.Y = target->Top + r.Hh;
    }
    // Each sum starts from a 64-bit value so it cannot wrap before CheckedCast narrows it to 32
    // bits.
    auto room = [](int64_t v) { return CheckedCast<int32_t>(v); };
    // Sideways the balloon may overlap the target by the arrow offset, while up and down it loses
    // the arrow's height; both keep 10 pixels from the screen edge. With X 500, Hw 50 and a screen
    // starting at 0, Left is 440 plus the arrow offset.
    r.Left = room(int64_t(r.X) - screen.Left - r.Hw + BalloonArrowOffset - 10);
    r.Top = room(int64_t(r.Y) - screen.Top - r.Hh - BalloonArrowHeight - 10);
    r.Right = room(int64_t(screen.Right) - r.X - r.Hw + BalloonArrowOffset - 10);
    r.Bottom = room(int64_t(screen.Bottom) - r.Y - r.Hh - BalloonArrowHeight - 10);
    const int32_t tl = CheckedMul<int32_t>(r.Left, r.Top),
                  bl = CheckedMul<int32_t>(r.Left, r.Bottom),
                  tr = CheckedMul<int32_t>(r.Right, r.Top),
                  br = CheckedMul<int32_t>(r.Right, r.Bottom);
    // Equal areas go to the earlier branch, in the order top left, bottom left, top right, bottom
    // right.
    if (tl >= bl && tl >= tr && tl >= br) {
        r.Largest = bapTopLeft;
        r.MaxWidth = r.Left;
        r.MaxHeight = r.Top;
    } else if (bl >= tr && bl >= br) {
        r.Largest = bapBottomLeft;
        r.MaxWidth = r.Left;
        r.MaxHeight = r.Bottom;
    } else if (tr >= br) {
        r.Largest = bapTopRight;
        r.MaxWidth = r.Right;
        r.MaxHeight = r.Top;
    } else {
        r.Largest = bapBottomRight;
        r.MaxWidth = r.Right;
        r.MaxHeight = r.Bottom;
    }
    return r;
}

// Takes the first corner that has room for the finished panel, starting with the requested one,
// then derives the window's size and position from it. All results are tied to the geometry in
// BalloonShapeFor, so the two must be changed together.
BalloonPlacement PlaceBalloon(const BalloonRoom& room, const TRect& target, QSize panel,
                              TALHintBalloonArrowPosition requested) {
    static const TALHintBalloonArrowPosition cycle[4] = {bapTopLeft, bapTopRight, bapBottomLeft,
                                                         bapBottomRight};
    const int pw = panel.width(), ph = panel.height();
    auto fits = [&](TALHintBalloonArrowPosition a) {
        switch (a) {
        case bapTopLeft:
            return pw <= room.Left && ph <= room.Top;
        case bapTopRight:
            return pw <= room.Right && ph <= room.Top;
        case bapBottomLeft:
            return pw <= room.Left && ph <= room.Bottom;
        default:
            return pw <= room.Right && ph <= room.Bottom;
        }
    };
    BalloonPlacement p;
    // Kept when no corner has room, since the content was laid out for this one's limits.
    p.Arrow = room.Largest;
    // Requesting bapBottomLeft starts at index 2 and tries bottom left, bottom right, top left,
    // top right. A value not in the table gives 4 % 4 = 0 and starts at top left.
    const int start = int(std::find(cycle, cycle + 4, requested) - cycle) % 4;
    for (int i = 0; i < 4; ++i) {
        const auto a = cycle[(start + i) % 4];
        if (fits(a)) {
            p.Arrow = a;
            break;
        }
    }
    const bool top = p.Arrow == bapTopLeft || p.Arrow == bapTopRight;
    const bool left = p.Arrow == bapTopLeft || p.Arrow == bapBottomLeft;
    // The corner of the target that faces the balloon: a balloon up and to the left points at the
    // target's top left corner.
    p.Anchor = QPoint(left ? target.Left : target.Right, top ? target.Top : target.Bottom);
    // Both branches leave the rounded body one row taller than the panel. With ph 60, the body
    // from BalloonShapeFor has h - AH + 2 = 61 rows above the target, and h - (AH + 2) = 61 rows
    // below it. The extra row shows the border beyond the panel.
    if (top) {
        p.PanelTop = 0;
        p.ClientHeight = ph + BalloonArrowHeight - 1;
    } else {
        p.PanelTop = BalloonArrowHeight + 2;
        p.ClientHeight = p.PanelTop + ph + 1;
    }
    // However small the panel is, the window stays wide enough for the arrow and its offset.
    p.ClientWidth = std::max(pw + 1, BalloonArrowOffset + BalloonArrowWidth + 1);
    p.ClientHeight = std::max(p.ClientHeight, BalloonArrowHeight + 2);
    const int w = p.ClientWidth, h = p.ClientHeight;
    // Puts the arrow's tip on the anchor: the tip lies at column w - BalloonArrowOffset for a
    // balloon to the left, and at column BalloonArrowOffset for one to the right.
    const int x =
        left ? p.Anchor.x() - (w - BalloonArrowOffset) : p.Anchor.x() - BalloonArrowOffset;
    // The tip is at row h when the balloon is above and at row 2 when it is below, hence the
    // different shifts.
    const int y = top ? p.Anchor.y() - h : p.Anchor.y() - 2;
    p.WindowPos = QPoint(x, y);
    return p;
}

// Gives the body rectangle and a right-angled triangle for the arrow, in window coordinates. The
// upright side of the triangle runs down to or up from the tip, at the column PlaceBalloon lines
// up with the anchor. Above the target the body overlaps the arrow's base by two rows; below it
// the base sits on the body's first row.
BalloonShape BalloonShapeFor(TALHintBalloonArrowPosition arrow, int w, int h) {
    constexpr int AH = BalloonArrowHeight, AW = BalloonArrowWidth, AO = BalloonArrowOffset;
    BalloonShape s;
    switch (arrow) {
    case bapTopLeft:
        s.Body = {0, 0, w, h - AH + 2};
        s.Arrow = {QPoint(w - AW - AO, h - AH), QPoint(w - AO, h), QPoint(w - AO, h - AH)};
        break;
    case bapTopRight:
        s.Body = {0, 0, w, h - AH + 2};
        s.Arrow = {QPoint(AO, h - AH), QPoint(AO, h), QPoint(AO + AW, h - AH)};
        break;
    case bapBottomRight:
        s.Body = {0, AH + 2, w, h};
        s.Arrow = {QPoint(AO, 2), QPoint(AO, AH + 2), QPoint(AO + AW, AH + 2)};
        break;
    case bapBottomLeft:
        s.Body = {0, AH + 2, w, h};
        s.Arrow = {QPoint(w - AO, 2), QPoint(w - AO, AH + 2), QPoint(w - AO - AW, AH + 2)};
        break;
    }
    return s;
}

// Builds the shape one pixel row at a time, shortening rows in the corner zones at both ends by
// the same inset. An empty or inverted rectangle gives an empty region.
QRegion RoundRectRegion(const TRect& r, int ellipseWidth, int ellipseHeight) {
    if (r.Width() <= 0 || r.Height() <= 0) return QRegion();
    // Half axes of the corner ellipse, limited so that opposite corners never overlap in a small
    // rectangle.
    const double a = std::min(ellipseWidth, r.Width()) / 2.0;
    const double b = std::min(ellipseHeight, r.Height()) / 2.0;
    QRegion region;
    for (int y = r.Top; y < r.Bottom; ++y) {
        // Distance of the row's centre into the corner zone, from the top
        // or from the bottom.
        const double yc = y + 0.5;
        double dy = 0;
        if (yc < r.Top + b)
            dy = r.Top + b - yc;
        else if (yc > r.Bottom - b)
            dy = yc - (r.Bottom - b);
        int inset = 0;
        if (dy > 0 && b > 0) {
            // Capped at 1 so that the square root cannot get a negative argument.
            const double t = std::min(1.0, dy / b);
            // Finds the first column whose centre lies inside the ellipse. With a 7 by 7 ellipse
            // both half axes are 3.5: the top row has dy 3, the curve is about 1.70 in, and the
            // inset is 2; the next two rows get 1 and 0.
            inset = int(std::ceil(a - a * std::sqrt(1 - t * t) - 0.5));
        }
        if (r.Width() - 2 * inset > 0) region += QRect(r.Left + inset, y, r.Width() - 2 * inset, 1);
    }
    return region;
}

// Body and arrow become one region, so RegionFrame draws a single outline around both with no line
// across the join.
QRegion BalloonRegion(const BalloonShape& shape) {
    QPolygon triangle;
    for (const QPoint& p : shape.Arrow)
        triangle << p;
    return RoundRectRegion(shape.Body, 7, 7) + QRegion(triangle, Qt::OddEvenFill);
}

// Draws a one-pixel line just inside the region's edge and leaves the other pixels transparent, so
// the fill painted under it shows through.
QImage RegionFrame(const QRegion& region, QSize size, TColor colour) {
    const int w = size.width(), h = size.height();
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (w <= 0 || h <= 0) return out;
    // The region is first spread into one byte per pixel, which makes the four neighbour tests for
    // each pixel plain lookups.
    std::vector<uint8_t> in(size_t(w) * h, 0);
    for (const QRect& r : region) {
        // Clipping to the image keeps the fill inside the buffer. QRect's right and bottom are
        // inclusive, hence <= and + 1 below.
        const QRect c = r.intersected(QRect(0, 0, w, h));
        for (int y = c.top(); y <= c.bottom(); ++y)
            std::fill(in.begin() + y * w + c.left(), in.begin() + y * w + c.right() + 1, 1);
    }
    // Positions outside the image count as outside the region, so a shape touching the image edge
    // still gets its border there.
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && in[y * w + x]; };
    const QRgb c = ToQRgb(colour);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inside(x, y) &&
                (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)))
                out.setPixel(x, y, c);
    return out;
}

// ---- Content layout ----

TextContentLayout LayoutTextContent(std::optional<QSize> iconSize, std::optional<QSize> titleSize,
                                    const std::function<int(int)>& textHeight, int bestWidth,
                                    int maxWidth, int maxHeight) {
    // Places icon and title side by side with the text below them, then searches for a text width
    // that keeps the panel within the limits. The order is best width, wider if too tall, narrower
    // if too wide, widened for a long title, and scrolling when it still does not fit.
    TextContentLayout L;
    // Stays -1 when there is neither icon nor title, and the text then starts at the top margin.
    int below = -1;
    if (iconSize) {
        L.Icon = TRect{10, 10, 10 + iconSize->width(), 10 + iconSize->height()};
        below = std::max(below, L.Icon->Bottom);
    }
    if (titleSize) {
        // An icon 32 pixels wide ends at 42, so the title starts at 50; without an icon it starts
        // at the margin of 10.
        const int left = L.Icon ? L.Icon->Right + 8 : 10;
        L.Title = TRect{left, 12, left + titleSize->width(), 12 + titleSize->height()};
        below = std::max(below, L.Title->Bottom);
    }
    const int top = below >= 0 ? below + 8 : 10;
    int width = 0;
    // A label narrower than this would only grow taller.
    constexpr int MinWidth = 10;
    // Sets the text rectangle and the panel size together, so the two agree after each trial
    // width. The width is at least 1, and the panel adds a margin of 10 to the right and below.
    auto fit = [&](int w) {
        width = std::max(w, 1);
        L.Text = {10, top, 10 + width, top + textHeight(width)};
        L.Panel = QSize(L.Text.Right + 10, L.Text.Bottom + 10);
    };
    // The 20 pixels are the two side margins: a best width of 300 gives text 280 wide, from 10 to
    // 290, and a panel of 300.
    fit(bestWidth - 20);
    if (L.Panel.height() > maxHeight) {
        // Too tall at the best width, so start from the widest text allowed and narrow it in steps
        // of 10 while there is height to spare.
        fit(maxWidth - 10 - 10);
        while (L.Panel.height() < maxHeight && width > bestWidth && width > MinWidth) {
            const int before = width;
            fit(width - 10);
            // The last step made the text too tall, so go back to the width before it.
            if (L.Panel.height() > maxHeight) {
                fit(before);
                break;
            }
        }
    }
    // Trades spare height for width when the panel is too wide.
    while (L.Panel.width() > maxWidth && L.Panel.height() < maxHeight && width > MinWidth)
        fit(width - 10);
    // A title reaching past the text decides the width. If it ends at 400, the panel becomes 410
    // wide and the text runs from 10 to 400, which may also save lines.
    if (L.Title && L.Panel.width() < L.Title->Right + 10) {
        const int panelWidth = L.Title->Right + 10;
        fit(L.Title->Right - L.Text.Left);
        L.Panel = QSize(panelWidth, L.Text.Bottom + 10);
    }
    if (L.Panel.width() > maxWidth || L.Panel.height() > maxHeight) {
        // Room of 20 pixels for the vertical scroll bar. When the limit does not allow it, the
        // text gives up the 20 pixels instead. The new size is kept in pw and ph because fit
        // overwrites L.Panel.
        int pw = L.Panel.width() + 20, ph = L.Panel.height();
        if (pw > maxWidth) {
            pw = maxWidth;
            fit(width - 20);
        }
        ph = std::min(ph, maxHeight);
        // At least one pixel each way, since ShowHintBalloon discards a balloon whose panel is
        // empty.
        L.Panel = QSize(std::max(pw, 1), std::max(ph, 1));
        L.Scroll = true;
        // Keeps a bottom margin inside the scrolled area, whose height is taken from Text.Bottom.
        if (L.Panel.height() < L.Text.Bottom + 10) L.Text.Bottom += 10;
    }
    return L;
}

// Shrinks and never enlarges, keeping the proportions: height first, then width. An 800 by 600
// picture within 300 by 300 becomes 400 by 300 and then 300 by 225. Limits of zero or less end in
// an empty size, which CreatePictureContent treats as nothing to show.
QSize FitPicture(QSize picture, int maxWidth, int maxHeight) {
    int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0) return QSize(std::max(w, 0), std::max(h, 0));
    if (h > maxHeight) {
        w = RoundInt(static_cast<long double>(maxHeight) / h * w);
        h = maxHeight;
    }
    // The check for w > 0 avoids dividing by zero when the height step has already reduced the
    // width to nothing.
    if (w > maxWidth && w > 0) {
        h = RoundInt(static_cast<long double>(maxWidth) / w * h);
        w = maxWidth;
    }
    return QSize(std::max(w, 0), std::max(h, 0));
}

// ShowPictureBalloon uses the nick as a single file name, so an empty one, a leading dot, two dots
// in a row anywhere, path separators and control characters are refused.
bool IsSafePictureNick(const QString& nick) {
    if (nick.isEmpty() || nick.startsWith(QLatin1Char('.'))) return false;
    if (nick.contains(QLatin1String(".."))) return false;
    for (QChar c : nick) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
        // The category test also covers the control characters from 0x80 to 0x9F.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// ---- The balloon window ----

TALHintBalloon::TALHintBalloon()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
    // Together with the window flags this leaves activation and keyboard focus with the window the
    // user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    mainPanel_ = new QWidget(this);
    mainPanel_->move(0, 0);
    // A child widget does not fill its own background by default.
    mainPanel_->setAutoFillBackground(true);
    // OpenHintBalloons looks in this registry; a balloon missing from it would not be closed by a
    // press or by CloseHintBalloons.
    WindowRegistry::Register(this);
}

TALHintBalloon::~TALHintBalloon() = default;

// Each slide value is the matching wipe value plus 0x40000, for example 0x40001 and 1. Reveal does
// not use these numbers but switches on the enum itself. A value outside the enum gives 0, the
// same as batNone.
uint32_t TALHintBalloon::TranslateAnimation(TALHintBalloonAnimationType animation) {
    switch (animation) {
    case batNone:
        return 0;
    case batBlend:
        return 0x80000;
    case batCenter:
        return 0x10;
    case batSlideLeftToRight:
        return 0x40001;
    case batSlideRightToLeft:
        return 0x40002;
    case batSlideTopToBottom:
        return 0x40004;
    case batSlideBottomToTop:
        return 0x40008;
    case batWipeLeftToRight:
        return 1;
    case batWipeRightToLeft:
        return 2;
    case batWipeTopToBottom:
        return 4;
    case batWipeBottomToTop:
        return 8;
    }
    return 0;
}

// Measures the room, lets content fill the panel, places and shapes the window, then shows it.
// With a source, left and top are ignored and the source's rectangle is the target. The balloon
// may already be released on return, when content left the panel empty.
void TALHintBalloon::ShowHintBalloon(const TALHintBalloonCreateContentProcess& content, int left,
                                     int top, QWidget* source, int duration,
                                     TALHintBalloonArrowPosition arrow,
                                     TALHintBalloonAnimationType animation,
                                     unsigned animationSpeed) {
    // The target in screen coordinates.
    std::optional<TRect> target;
    QPoint point(left, top);
    // Remembered so that TakeBalloonTurn can tell whose balloon is open.
    source_ = source;
    if (source) {
        const QPoint origin = source->mapToGlobal(QPoint(0, 0));
        target = TRect{origin.x(), origin.y(), origin.x() + source->width(),
                       origin.y() + source->height()};
        point = QPoint(target->Left + (target->Right - target->Left) / 2,
                       target->Top + (target->Bottom - target->Top) / 2);
    }
    // The centre of the target decides the screen. A point on no screen falls back to the primary
    // one, and without any screen a fixed 800 by 600 area is used.
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const TRect screenRect = screen ? TRect::FromQRect(screen->geometry()) : TRect{0, 0, 800, 600};
    const BalloonRoom room = MeasureBalloonRoom(point, target, screenRect);
    // Both limits must be in CustomProperty before content runs, because the content functions
    // read them from there.
    CustomProperty = AppendBalloonValue(CustomProperty, QStringLiteral("MainPanelMaxWidth"),
                                        QString::number(room.MaxWidth));
    CustomProperty = AppendBalloonValue(CustomProperty, QStringLiteral("MainPanelMaxHeight"),
                                        QString::number(room.MaxHeight));
    if (content) content(this);
    // Placement needs the size content gave the panel, so this is the first point at which an
    // empty balloon can be dropped. It was never shown.
    if (mainPanel_->width() <= 0 || mainPanel_->height() <= 0) {
        // Nothing to show (a picture that cannot be read).
        Release();
        return;
    }
    // Without a source the target is an empty rectangle, which makes all four of its corners the
    // point itself.
    if (!target) target = TRect{point.x(), point.y(), point.x(), point.y()};

    const BalloonPlacement place = PlaceBalloon(room, *target, mainPanel_->size(), arrow);
    arrow_ = place.Arrow;
    mainPanel_->move(0, place.PanelTop);
    // The size has to be set before the shape and border below, which are computed from width()
    // and height().
    setFixedSize(place.ClientWidth, place.ClientHeight);
    move(place.WindowPos);

    shape_ = BalloonRegion(BalloonShapeFor(arrow_, width(), height()));
    SetWindowShape(shape_);
    // Cuts the panel back so that it does not cover the border painted beneath it. With b 1 and a
    // panel 200 wide, columns 1 to 199 remain; the body is 201 wide, so the border stays visible
    // in columns 0 and 200.
    const int b = BorderWidth;
    if (b > 0)
        mainPanel_->setMask(RoundRectRegion(
            {b, b, mainPanel_->width() - b + 1, mainPanel_->height() - b + 1}, 7, 7));
    // A border colour of 0 counts as not set and is replaced by clRed.
    border_ = RegionFrame(shape_, size(), YBorderColor != 0 ? YBorderColor : clRed);

    if (animation != batNone && animationSpeed != 0) {
        animation_ = new QVariantAnimation(this);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        // Capped at ten seconds, which also makes the cast from unsigned harmless.
        animation_->setDuration(int(std::min<unsigned>(animationSpeed, 10000)));
        connect(animation_, &QVariantAnimation::valueChanged, this,
                [this, animation](const QVariant& v) { Reveal(v.toDouble(), animation); });
        // Applies the first step before show(), so the whole balloon does not flash up ahead of
        // its animation.
        Reveal(0.0, animation);
        animation_->start();
    }
    show();
    update();
    // With a duration of zero or less no timer is made, and the balloon stays until a press, a
    // change of application state or CloseHintBalloons ends it.
    if (duration > 0) {
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, &TALHintBalloon::Release);
        timer_->start(duration);
    }
}

void TALHintBalloon::SetWindowShape(const QRegion& region) {
    // The offscreen platform (tests, CI) has no window shapes.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) setMask(region);
}

// Shows the part of the balloon due at this progress by narrowing the window mask; nothing is
// moved or redrawn. Slides and wipes therefore look alike and share their cases. At 1.0 the full
// shape and opacity are restored.
void TALHintBalloon::Reveal(double progress, TALHintBalloonAnimationType animation) {
    if (progress >= 1.0) {
        SetWindowShape(shape_);
        setWindowOpacity(1.0);
        return;
    }
    const int w = width(), h = height();
    // Example: a width of 200 at progress 0.25 gives pw 50, so right to left shows columns 150 to
    // 199. One pixel is the minimum, which keeps the rectangle from being empty at progress 0.
    const int pw = std::max(1, int(w * progress)), ph = std::max(1, int(h * progress));
    QRect shown(0, 0, w, h);
    switch (animation) {
    // Blending changes the opacity alone; the full shape was already set by ShowHintBalloon.
    case batBlend:
        setWindowOpacity(progress);
        return;
    case batCenter:
        shown = QRect((w - pw) / 2, (h - ph) / 2, pw, ph);
        break;
    case batSlideLeftToRight:
    case batWipeLeftToRight:
        shown = QRect(0, 0, pw, h);
        break;
    case batSlideRightToLeft:
    case batWipeRightToLeft:
        shown = QRect(w - pw, 0, pw, h);
        break;
    case batSlideTopToBottom:
    case batWipeTopToBottom:
        shown = QRect(0, 0, w, ph);
        break;
    case batSlideBottomToTop:
    case batWipeBottomToTop:
        shown = QRect(0, h - ph, w, ph);
        break;
    case batNone:
        break;
    }
    // Intersecting with the balloon's own shape keeps the rounded corners and the arrow during the
    // animation.
    SetWindowShape(shape_.intersected(QRegion(shown)));
}

// May be called repeatedly; calls after the first do nothing. Deletion waits for the event loop
// because the call can come from the balloon's own timer or from the event filter, while the
// object is still in use. Until then pointers to it stay valid.
void TALHintBalloon::Release() {
    if (releasing_) return;
    releasing_ = true;
    if (timer_) timer_->stop();
    if (animation_) animation_->stop();
    hide();
    deleteLater();
}

// Fills the whole rectangle, since the window mask cuts it to the balloon's shape. The panel is a
// child and paints over this.
void TALHintBalloon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(YBGColor));
    p.drawImage(0, 0, border_);
}

// Answers no for a balloon already closing, and for a scroll bar, or a direct child of one, inside
// this balloon. For other objects it answers yes, including those that are not widgets, where the
// cast gives null.
bool TALHintBalloon::ClosesOnPressAt(QObject* watched) const {
    if (releasing_) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    const bool onOurScrollBar =
        w && isAncestorOf(w) &&
        (qobject_cast<QScrollBar*>(w) ||
         (w->parentWidget() && qobject_cast<QScrollBar*>(w->parentWidget())));
    return !onOurScrollBar;
}

// ---- Content ----

void CreateTextContent(TALHintBalloon* balloon) {
    // Creates the labels first because the layout needs their measured sizes, then lets
    // LayoutTextContent decide the rectangles and finally puts the labels in place.
    const QString d = balloon->CustomProperty;
    const TColor bg = balloon->YBGColor;
    QWidget* panel = balloon->MainPanel();
    SetColours(balloon, bg, balloon->YFColor2);
    SetColours(panel, bg, balloon->YFColor2);
    const QFont font = BalloonFont(balloon->YFontName, balloon->YFSize);
    QFont bold = font;
    bold.setBold(true);

    QLabel* icon = nullptr;
    const QString iconName = BalloonValue(d, QStringLiteral("IconeResName"));
    if (!iconName.isEmpty()) {
        const QImage bmp = LoadBitmapResource(iconName);
        // An icon that cannot be loaded gets no label, so the layout leaves no gap for it.
        if (!bmp.isNull()) {
            icon = new QLabel(panel);
            icon->setPixmap(QPixmap::fromImage(WithColourKey(bmp)));
            icon->resize(bmp.size());
        }
    }
    QLabel* title = nullptr;
    const QString titleText = BalloonValue(d, QStringLiteral("Title"));
    if (!titleText.isEmpty()) {
        title = new QLabel(panel);
        // Plain text on both labels, so markup in a title or message is shown as typed and not
        // interpreted.
        title->setTextFormat(Qt::PlainText);
        title->setFont(bold);
        SetColours(title, bg, balloon->YFColor1);
        title->setText(titleText);
        title->resize(title->sizeHint());
    }
    auto* text = new QLabel(panel);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFont(font);
    SetColours(text, bg, balloon->YFColor2);
    // Words break lines with LF CR.
    QString body = BalloonValue(d, QStringLiteral("Text"));
    body.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text->setText(body);

    const int best = BalloonValue(d, QStringLiteral("MainPanelBestWidth")).toInt();
    const int maxW = BalloonValue(d, QStringLiteral("MainPanelMaxWidth")).toInt();
    const int maxH = BalloonValue(d, QStringLiteral("MainPanelMaxHeight")).toInt();
    // The layout asks for the text height through a callback for each width it tries. An empty
    // body counts as 0 high, so it adds no blank line.
    const TextContentLayout L = LayoutTextContent(
        icon ? std::optional<QSize>(icon->size()) : std::nullopt,
        title ? std::optional<QSize>(title->size()) : std::nullopt,
        [&](int w) { return body.isEmpty() ? 0 : text->heightForWidth(w); }, best, maxW, maxH);

    // The labels' final parent: the panel itself, or the inner widget of a scroll area when the
    // text does not fit.
    QWidget* holder = panel;
    if (L.Scroll) {
        auto* box = new QScrollArea(panel);
        box->setFrameShape(QFrame::NoFrame);
        box->setGeometry(0, 0, L.Panel.width(), L.Panel.height());
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto* inner = new QWidget;
        int right = L.Text.Right, bottom = L.Text.Bottom;
        if (L.Title) right = std::max(right, L.Title->Right);
        // A scroll area leaves its widget at the size given here, and scroll bars appear where
        // that exceeds the viewport. setWidget takes ownership of inner.
        inner->resize(right, bottom);
        box->setWidget(inner);
        SetColours(box->viewport(), bg, balloon->YFColor2);
        SetColours(inner, bg, balloon->YFColor2);
        box->viewport()->setAutoFillBackground(true);
        inner->setAutoFillBackground(true);
        holder = inner;
    }
    if (icon) {
        icon->setParent(holder);
        icon->setGeometry(L.Icon->ToQRect());
    }
    if (title) {
        title->setParent(holder);
        title->setGeometry(L.Title->ToQRect());
    }
    text->setParent(holder);
    text->setGeometry(L.Text.ToQRect());
    // ShowHintBalloon reads this size for the placement and to see whether there is anything to
    // show.
    panel->resize(L.Panel);
}

void CreatePictureContent(TALHintBalloon* balloon) {
    // Set on the balloon as well as in the palettes, because paintEvent fills the area around the
    // panel from YBGColor.
    balloon->YBGColor = 0xE1FFFF;
    QWidget* panel = balloon->MainPanel();
    SetColours(balloon, balloon->YBGColor, clBlack);
    SetColours(panel, balloon->YBGColor, clBlack);
    const QImage picture(BalloonValue(balloon->CustomProperty, QStringLiteral("ImageFileName")));
    if (picture.isNull()) {
        // An explicit empty size is needed, since a new child widget starts with a default size
        // above zero; it makes ShowHintBalloon release the balloon.
        panel->resize(0, 0);
        return;
    }
    const QString d = balloon->CustomProperty;
    const QSize size = FitPicture(picture.size(), BalloonValue(d, "MainPanelMaxWidth").toInt(),
                                  BalloonValue(d, "MainPanelMaxHeight").toInt());
    if (size.isEmpty()) {
        panel->resize(0, 0);
        return;
    }
    auto* image = new QLabel(panel);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(QPixmap::fromImage(
        size == picture.size()
            ? picture
            : picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    image->setGeometry(0, 0, size.width(), size.height());
    panel->resize(size);
}

// ---- The control ----

TALHintBalloonControl::TALHintBalloonControl(QObject* owner) : QObject(owner) {}

// Copies the control's fonts and colours into a new balloon and shows it. The balloon needs
// nothing from the control afterwards, so the control may be deleted at once. The returned pointer
// is valid until the balloon has been released and the event loop deletes it.
TALHintBalloon* TALHintBalloonControl::ShowTextHintBalloon(TALHintBalloonMsgType msgType,
                                                           const QString& title,
                                                           const QString& text, int bestWidth,
                                                           int left, int top, QWidget* source,
                                                           TALHintBalloonArrowPosition arrow) {
    const char* icon = msgType == bmtInfo      ? "INFO"
                       : msgType == bmtError   ? "ERROR"
                       : msgType == bmtWarning ? "WARNING"
                                               : "";
    auto* b = new TALHintBalloon;
    b->CustomProperty =
        BalloonDescription({{QStringLiteral("IconeResName"), QLatin1String(icon)},
                            {QStringLiteral("Title"), title},
                            {QStringLiteral("Text"), text},
                            {QStringLiteral("MainPanelBestWidth"), QString::number(bestWidth)}});
    b->YFontName = FontName;
    b->YFColor1 = FColor1;
    b->YFColor2 = FColor2;
    b->YBorderColor = BorderColor;
    b->YBGColor = BGColor;
    b->YFSize = FSize;
    FALHintBalloon = b;
    b->ShowHintBalloon(CreateTextContent, left, top, source, Duration, arrow, AnimationType,
                       AnimationSpeed);
    return FALHintBalloon;
}

// Passes the file name on as the one entry of the description; CreatePictureContent loads the file
// while the balloon is being built.
TALHintBalloon* TALHintBalloonControl::ShowPictureHintBalloon(const QString& imageFileName,
                                                              int left, int top, QWidget* source,
                                                              TALHintBalloonArrowPosition arrow) {
    return ShowCustomHintBalloon(
        CreatePictureContent,
        BalloonDescription({{QStringLiteral("ImageFileName"), imageFileName}}), left, top, source,
        arrow);
}

TALHintBalloon*
TALHintBalloonControl::ShowCustomHintBalloon(const TALHintBalloonCreateContentProcess& content,
                                             const QString& description, int left, int top,
                                             QWidget* source, TALHintBalloonArrowPosition arrow) {
    // Unlike the text version this copies no font or colours: the balloon keeps its own values
    // unless content sets them.
    auto* b = new TALHintBalloon;
    b->CustomProperty = description;
    FALHintBalloon = b;
    b->ShowHintBalloon(content, left, top, source, Duration, arrow, AnimationType, AnimationSpeed);
    return FALHintBalloon;
}

// Returns a copy, so callers can release balloons while going through it. Balloons that are
// closing but not yet deleted are left out and so are neither counted nor taken for open.
std::vector<TALHintBalloon*> OpenHintBalloons() {
    std::vector<TALHintBalloon*> out;
    for (QWidget* w : WindowRegistry::Windows())
        if (auto* b = qobject_cast<TALHintBalloon*>(w); b && !b->Releasing()) out.push_back(b);
    return out;
}

// The leading :: selects the free function; without it the method would call itself.
int TALHintBalloonControl::CloseHintBalloons() {
    return ::CloseHintBalloons();
}

int CloseHintBalloons() {
    const auto open = OpenHintBalloons();
    for (TALHintBalloon* b : open)
        b->Release();
    return int(open.size());
}

namespace {

// One balloon at a time, once for each time the pointer enters a control:
// false while `control`'s own balloon is still open, otherwise the others
// are closed to make room.
bool TakeBalloonTurn(QWidget* control) {
    // A balloon of this control that is already closing is not in the list and does not block a
    // new one.
    for (TALHintBalloon* b : OpenHintBalloons())
        if (b->Source() == control) return false;
    CloseHintBalloons();
    return true;
}

} // namespace

QString PlainHintText(const QString& text) {
    // Qt tooltips guess whether a text is rich text. A text that would not be taken for markup is
    // returned unchanged; the others are escaped below so that their tags appear literally.
    if (!Qt::mightBeRichText(text)) return text;
    // Blanks stay as they are (no collapsing, no wrapping between words), as
    // in a plain hint; a line break is LF, with or without a CR beside it.
    QString lines = text;
    // The pairs must go before the single CR: replacing that first would turn CR LF into two line
    // breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Qt::convertFromPlainText(lines, Qt::WhiteSpacePre);
}

// Shows a text balloon for control through a temporary TALHintBalloonControl. Nothing happens
// without a control or while its own balloon is still open. A messageKind of 1 is info, 2 warning
// and 3 error; other values show no icon.
void ShowStyledTextBalloon(const QString& title, const QString& text, const QString& fontName,
                           TColor titleColour, TColor textColour, TColor backgroundColour,
                           TColor borderColour, int duration, int fontSize, int messageKind,
                           TALHintBalloonArrowPosition arrow, QWidget* control) {
    if (!control) return;
    if (!TakeBalloonTurn(control)) return;
    control->setToolTip(QString()); // the ordinary hint would cover the balloon
    auto* c = new TALHintBalloonControl(control);
    Core.HintBalloon = c;
    c->AnimationType = batCenter;
    c->AnimationSpeed = 200;
    c->Duration = duration;
    c->FontName = fontName;
    c->FSize = fontSize;
    c->FColor1 = titleColour;
    c->FColor2 = textColour;
    c->BGColor = backgroundColour;
    c->BorderColor = borderColour;
    const TALHintBalloonMsgType kind = messageKind == 1   ? bmtInfo
                                       : messageKind == 2 ? bmtWarning
                                       : messageKind == 3 ? bmtError
                                                          : bmtNone;
    // 300 is the preferred panel width. The position 10, 0 has no effect, because control is
    // passed as the source and its rectangle is used.
    c->ShowTextHintBalloon(kind, title, text, 300, 10, 0, control, arrow);
    // The balloon is a window without a parent and holds its own copies of the settings, so it
    // stays open after this.
    delete c;
}

// Shows the player's picture from the History folder beside image, in tournament games alone.
// Other balloons are closed before the file is looked for, so they go even when there is no
// picture to show.
void ShowPictureBalloon(const QString& playerName, TALHintBalloonArrowPosition arrow,
                        QWidget* image, bool tournamentGame) {
    if (!tournamentGame || !image) return;
    if (!TakeBalloonTurn(image)) return;
    auto* c = new TALHintBalloonControl(image);
    Core.HintBalloon = c;
    c->AnimationType = batNone;
    c->AnimationSpeed = 0;
    if (IsSafePictureNick(playerName)) {
        const QString file =
            GetProgramFolder() + QStringLiteral("History/") + playerName + QStringLiteral(".bmp");
        // Checking first avoids building a balloon that would be released at once. As above, the
        // position is ignored in favour of the image's rectangle.
        if (QFile::exists(file)) c->ShowPictureHintBalloon(file, 100, 100, image, arrow);
    }
    delete c;
}
