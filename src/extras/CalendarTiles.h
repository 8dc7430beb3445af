#pragma once
// The calendar tiles beside the menu: tile 1 the date with its zodiac sign,
// tile 2 the eastern year, tiles 3.. the day's holidays, each a 60 x 100
// picture with a hint. The pictures come from the calendar library.
#include <QImage>
#include <QString>
#include <cstdint>

#include "platform/Array1.h"

inline constexpr const char* CalendarLibrary = "QivCalendar01.dll";
inline constexpr int CalendarTileWidth = 60;
inline constexpr int CalendarTileHeight = 100;

// The day's tiles, indexed 1..8: 1 date, 2 eastern year, 3..8 holidays.
struct TInfoCal {
    Array1<QImage, 8> TB;
    // Plain text (never markup): show it as such.
    Array1<QString, 8> Hint;
};

// Draws today's tiles (the date from Clock::Now) over the pictures the caller
// has prepared in `tiles.TB` (60 x 100, pre-filled with the background; a
// null tile is made 60 x 100 and transparent) and sets
// their hints; `tileCount` becomes 2 + the number of holidays today. A day
// size or month size of 0 means 12 or 8 points. Returns false, drawing
// nothing and leaving `tileCount` alone, when the calendar library is found
// neither in the program folder nor in the folder above.
bool DrawCalendarTiles(const QString& fontName, int daySize, int monthSize, uint8_t& tileCount,
                       TInfoCal& tiles, uint8_t language);
