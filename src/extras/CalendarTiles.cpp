#include "extras/CalendarTiles.h"

#include <QLoggingCategory>
#include <algorithm>
#include <vector>

#include "core/Canvas.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/Resources.h"
#include "extras/Calendar.h"
#include "platform/Clock.h"
#include "platform/ResourceModules.h"

Q_LOGGING_CATEGORY(lcCalendar, "zorvak.extras.calendar")

namespace {

constexpr int MaxHolidayTiles = 6;

// A picture of the calendar library; null when the library lacks it or it
// is damaged, so that one bad picture leaves only its own place empty.
QImage Picture(const QString& name) {
    QImage img;
    try {
        if (!LoadPngFromModule(name, QString::fromLatin1(CalendarLibrary), img)) return {};
    } catch (const ResourceModules::ResourceNotFound&) {
        qCWarning(lcCalendar) << "The calendar library has no picture" << name;
        return {};
    } catch (const ResourceError&) {
        qCWarning(lcCalendar) << "The calendar picture" << name << "cannot be read";
        return {};
    }
    return img;
}

void PrepareTile(QImage& tile) {
    if (!tile.isNull()) return;
    tile = QImage(CalendarTileWidth, CalendarTileHeight, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
}

void DrawPicture(TCanvas& canvas, int x, int y, const QImage& picture) {
    if (!picture.isNull()) canvas.Draw(x, y, picture);
}

// The tile background with one picture at (3, 27): the eastern year and
// the holidays.
void DrawPictureTile(QImage& tile, const QImage& base, const QString& pictureName) {
    PrepareTile(tile);
    TCanvas canvas(&tile);
    DrawPicture(canvas, 0, 0, base);
    DrawPicture(canvas, 3, 27, Picture(pictureName));
}

// The calendar library is there and can be read (it may still lack a
// picture).
bool LibraryUsable() {
    QByteArray bytes;
    try {
        return ResourceModules::Load(QString::fromLatin1(CalendarLibrary),
                                     ResourceModules::Type::Rcdata, QStringLiteral("R_BASE"),
                                     bytes);
    } catch (const ResourceModules::ResourceNotFound&) {
        return true;
    }
}

} // namespace

bool DrawCalendarTiles(const QString& fontName, int daySize, int monthSize, uint8_t& tileCount,
                       TInfoCal& tiles, uint8_t language) {
    if (!LibraryUsable()) return false;

    const QDate today = Clock::Now().date();
    const int lang = language <= 9 ? language : 0;
    std::vector<TInfoX> holidays = HolidaysOn(today);
    // The tiles hold six holidays; later entries of a crowded day are left out.
    if (holidays.size() > size_t(MaxHolidayTiles)) holidays.resize(size_t(MaxHolidayTiles));
    const QImage base = Picture(QStringLiteral("R_BASE"));

    // Tile 1: day number, month and zodiac sign; red on a Sunday.
    {
        QImage& tile = tiles.TB[1];
        PrepareTile(tile);
        TCanvas canvas(&tile);
        DrawPicture(canvas, 0, 0, base);
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Font.SetName(fontName);
        QFont font = canvas.Font.Q();
        AddCjkFallback(font, lang);
        canvas.Font.SetQ(font);
        canvas.Font.Color = today.dayOfWeek() == Qt::Sunday ? clRed : clBlack;
        canvas.Font.SetSize(daySize > 0 ? daySize : 12);
        DrawTextCentered(QString::number(today.day()), 0, CalendarTileWidth, 22, canvas);
        const QString month = MonthName(lang, today.month());
        int size = monthSize > 0 ? monthSize : 8;
        if (month.size() > 8) size = std::max(1, size - 1);
        canvas.Font.SetSize(size);
        DrawTextCentered(month, 0, CalendarTileWidth, 42, canvas);
        const int sign = ZodiacSign(today.day(), today.month());
        DrawPicture(canvas, 17, 65, Picture(ZodiacPicture(sign)));
        tiles.Hint[1] = ZodiacName(lang, sign);
    }

    // Tile 2: the animal of the eastern year.
    const int animal = EasternYearAnimal(today.year());
    DrawPictureTile(tiles.TB[2], base, EasternYearPicture(animal));
    tiles.Hint[2] = EasternYearName(lang, animal);

    // Tiles 3..: the day's holidays in table order.
    int tile = 3;
    for (const TInfoX& h : holidays) {
        DrawPictureTile(tiles.TB[tile], base, h.Res);
        tiles.Hint[tile] = HolidayHint(h, today.year(), lang);
        ++tile;
    }
    tileCount = uint8_t(2 + holidays.size());
    return true;
}
