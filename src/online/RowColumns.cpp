#include "online/RowColumns.h"

#include "core/DrawHelpers.h"
#include "core/Fonts.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// The width of a text as it is drawn among texts of `font` (a text of
// another script comes in a face that has its letters).
int DrawnWidth(const QFont& font, const QString& text) {
    return std::max(QFontMetrics(font).horizontalAdvance(text),
                    QFontMetrics(TextFont(font, text)).horizontalAdvance(text));
}

int Widest(const QFont& font, const QStringList& texts) {
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, DrawnWidth(font, t));
    return widest;
}

// The room a city keeps however wide the nicks are.
constexpr int LeastCityRoom = 80;
// Between the city column and the scores.
constexpr int ScoreGap = 8;

TNameColumns Columns(const QFont& font, const QStringList& nicks, const QStringList& scores,
                     const TNameColumns& designed, int scoreRight) {
    const int cityEnd = std::max(designed.CityRight, scoreRight - Widest(font, scores) - ScoreGap);
    const int gap = designed.CityLeft - designed.NickRight;
    const int farthest = std::max(designed.NickRight, cityEnd - LeastCityRoom - gap);
    TNameColumns c = designed;
    c.NickRight =
        std::clamp(designed.NickLeft + Widest(font, nicks) + 2, designed.NickRight, farthest);
    c.CityLeft = c.NickRight + gap;
    c.CityRight = cityEnd;
    return c;
}

} // namespace

TRowLayout RowLayout(const QFont& font, const QStringList& nicks, const QStringList& cities,
                     const QStringList& scores, const TNameColumns& designed, int scoreRight) {
    const int full = FontPixels(font), floor = ReadableFloorPixels(font);
    TRowLayout layout;
    for (int px = full; px >= floor; --px) {
        layout.Font = font;
        if (px != full) layout.Font.setPixelSize(px);
        layout.Columns = Columns(layout.Font, nicks, scores, designed, scoreRight);
        const TNameColumns& c = layout.Columns;
        if (c.NickLeft + Widest(layout.Font, nicks) + 2 <= c.NickRight &&
            Widest(layout.Font, cities) <= c.CityRight - c.CityLeft)
            break;
    }
    return layout;
}
