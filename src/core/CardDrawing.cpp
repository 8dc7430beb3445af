#include "core/CardDrawing.h"

#include "core/Backgrounds.h"
#include "core/CardPictures.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Resample.h"
#include "core/Resources.h"
#include "platform/Checked.h"

#include <QLoggingCategory>
#include <QPainter>
#include <algorithm>
#include <map>
#include <tuple>

Q_LOGGING_CATEGORY(lcCardDrawing, "zorvak.core.carddrawing")

namespace {

bool Classic() {
    return Core.ClassicCards == 1;
}

// ---- Rounded corners ----
// The corners are cut with an alpha mask made from the rounded rectangle,
// not with a colour key, so no pixel of the picture itself can vanish.

using MaskKey = std::tuple<int, int, int>;  // width, height, corner
using RoundedKey = std::tuple<qint64, int>; // scaled picture, corner
constexpr size_t RoundedCacheLimit = 512;

// True inside the rounded rectangle (0, 0)-(w, h) with corner ellipses
// `corner` wide and high, drawn with the canvas's pixel rules.
const QImage& CornerMask(int w, int h, int corner) {
    static std::map<MaskKey, QImage> masks;
    const MaskKey key{w, h, corner};
    auto it = masks.find(key);
    if (it != masks.end()) return it->second;
    if (masks.size() >= 64) masks.clear();
    QImage mask(w, h, QImage::Format_RGB32);
    mask.fill(ToQColor(0x030201));
    TCanvas c(&mask);
    c.Pen.Color = clBlack;
    c.Brush.Color = clBlack;
    c.RoundRect(0, 0, w, h, corner, corner);
    return masks.emplace(key, mask).first->second;
}

const QImage& RoundedCard(const QImage& scaled, int corner) {
    static std::map<RoundedKey, QImage> cache;
    const RoundedKey key{scaled.cacheKey(), corner};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() >= RoundedCacheLimit) cache.clear();
    const QImage& mask = CornerMask(scaled.width(), scaled.height(), corner);
    QImage out = scaled.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((m[x] & 0x00FFFFFFu) != 0) row[x] = 0;
    }
    return cache.emplace(key, out).first->second;
}

// The classic outline of a card w x h at (x, y): four sides that stop two
// pixels short of each corner.
void ClassicOutline(int x, int y, int w, int h, TCanvas& canvas) {
    canvas.Pen.Color = clBlack;
    DrawLineWithEnd(x + 2, y, x + w - 3, y, canvas);
    DrawLineWithEnd(x + 2, y + h - 1, x + w - 3, y + h - 1, canvas);
    DrawLineWithEnd(x, y + 2, x, y + h - 3, canvas);
    DrawLineWithEnd(x + w - 1, y + 2, x + w - 1, y + h - 3, canvas);
}

void DrawPicture(int x, int y, const QImage* picture, TCanvas& canvas) {
    if (picture && !picture->isNull()) canvas.Draw(x, y, *picture);
}

// The back picture in use from a table of ten. A style with seven pictures
// has nothing at 8..10 (the style may have changed since the back was
// picked): its picture of the same weekday slot is taken instead.
const QImage* BackFrom(const Array1<QImage, 10>& table) {
    int i = Core.BackPictureIndex;
    if (i < 1 || i > 10) i = 1;
    if (table[i].isNull()) i = (i - 1) % 7 + 1;
    return table[i].isNull() ? nullptr : &table[i];
}

// A program picture loaded once (the program's own set never changes).
const QImage& ProgramPicture(const char* name) {
    static std::map<std::string, QImage> pictures;
    auto it = pictures.find(name);
    if (it != pictures.end()) return it->second;
    QImage img;
    try {
        LoadPngFromModule(QString::fromLatin1(name), QString(), img);
    } catch (const std::exception& e) {
        qCWarning(lcCardDrawing) << "no picture" << name << e.what();
    }
    return pictures.emplace(name, img).first->second;
}

// The plaque stretched to a size, smoothly, kept for the next draws.
const QImage& ScaledPlaque(const QImage& plaque, int w, int h) {
    static QImage scaled;
    static qint64 from = 0;
    if (scaled.isNull() || from != plaque.cacheKey() || scaled.width() != w ||
        scaled.height() != h) {
        scaled = plaque.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        from = plaque.cacheKey();
    }
    return scaled;
}

} // namespace

void DrawPngScaled(int x, int y, const QImage& picture, TCanvas& canvas, int width, int height,
                   bool rounded) {
    if (picture.isNull() || width < 1 || height < 1) return;
    if (picture.width() == width && picture.height() == height) {
        canvas.Draw(x, y, picture);
        return;
    }
    const QImage& scaled = ScaledCardPicture(picture, width, height);
    if (!rounded) {
        canvas.Draw(x, y, scaled);
        return;
    }
    canvas.Draw(x, y, RoundedCard(scaled, ScaleSize(8)));
}

void DrawCardAt(int x, int y, std::string_view code, TCanvas& canvas) {
    if (Classic()) {
        const QImage* face = CardFaceBitmap(code);
        if (!face) return; // "##" and anything that is no card
        ClassicOutline(x, y, ClassicCardWidth, ClassicCardHeight, canvas);
        DrawPicture(x + 1, y + 1, face, canvas);
        return;
    }
    const QImage* face = CardFacePng(code);
    if (face) DrawPngScaled(x, y, *face, canvas, Core.CardWidth, Core.CardHeight, true);
}

void DrawCardAt(int x, int y, std::string_view code, QImage& image) {
    TCanvas canvas(&image);
    DrawCardAt(x, y, code, canvas);
}

void DrawBackUpright(int x, int y, TCanvas& canvas) {
    if (Classic()) {
        ClassicOutline(x, y, ClassicCardWidth, ClassicCardHeight, canvas);
        DrawPicture(x + 1, y + 1, BackFrom(Core.BackBitmaps), canvas);
        return;
    }
    if (const QImage* back = BackFrom(Core.BackPngs))
        DrawPngScaled(x, y, *back, canvas, Core.CardWidth, Core.CardHeight, true);
}

void DrawBackUpright(int x, int y, QImage& image) {
    TCanvas canvas(&image);
    DrawBackUpright(x, y, canvas);
}

void DrawBackSideways(int x, int y, TCanvas& canvas) {
    if (Classic()) {
        ClassicOutline(x, y, ClassicCardHeight, ClassicCardWidth, canvas);
        DrawPicture(x + 1, y + 1, BackFrom(Core.BackBitmapsSideways), canvas);
        return;
    }
    if (const QImage* back = BackFrom(Core.BackPngsSideways))
        DrawPngScaled(x, y, *back, canvas, Core.CardHeight, Core.CardWidth, true);
}

void DrawBackSideways(int x, int y, QImage& image) {
    TCanvas canvas(&image);
    DrawBackSideways(x, y, canvas);
}

int StockPileBacks(int cardsLeft) {
    if (cardsLeft <= 1) return 0;
    return std::min(6, (cardsLeft - 1) / 5 + 1);
}

void DrawTable(QImage& image, int left, int top, int stockIndex) {
    TCanvas canvas(&image);
    if (!Core.BackgroundJpeg.isNull()) canvas.Draw(-left, -top, Core.BackgroundJpeg);
    if (stockIndex == StockBackgroundOnly) return;
    const int n = 33 - stockIndex;
    // An index past the empty stock has no cards either.
    if (n <= 0) return;

    const bool small = Core.WindowSize == 1;
    if (small) {
        canvas.Draw(20, 1, ProgramPicture(StockPlaqueSmall));
    } else {
        const QImage& plaque = ProgramPicture(StockPlaqueLarge);
        const int w = ScaleSize(58), h = ScaleSize(25);
        if (!plaque.isNull() && w > 0 && h > 0)
            canvas.Draw(ScaleSize(20), ScaleSize(1), ScaledPlaque(plaque, w, h));
    }

    static constexpr int PileTops[6] = {45, 42, 39, 36, 33, 30};
    const int k = StockPileBacks(n);
    for (int i = 0; i < k; ++i)
        DrawBackSideways(0, ScaleSize(PileTops[i]), canvas);

    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPixelSize(20);
    f.setBold(true);
    canvas.Font.SetQ(f);
    canvas.Font.Color = clBlue;
    canvas.Brush.Style = TBrushStyle::bsClear;
    const QString count = QString::number(n);
    const int y =
        small ? ScaleSize(4)
              : ScaleSize(1) + RoundHalfEven((ScaleSize(25) - canvas.TextHeight(count)) / 2.0);
    DrawTextCentered(count, ScaleSize(20), ScaleSize(79), y, canvas);
}
