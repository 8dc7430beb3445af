#pragma once
// The rows of a top ten: every nick whole in the rows' own font (neither
// smaller than its row nor cut: the sign-up takes twelve letters at most,
// also the widest capitals), the city column starting clear of the widest
// nick and reaching as far right as the scores leave room, and one font
// for the whole list, as large as lets its widest nick and widest city
// stand whole beside the scores.
#include <QFont>
#include <QStringList>

struct TNameColumns {
    int NickLeft = 0, NickRight = 0, CityLeft = 0, CityRight = 0;
    bool operator==(const TNameColumns&) const = default;
};

struct TRowLayout {
    QFont Font; // for every text of the rows
    TNameColumns Columns;
};

// `designed` is the layout for nicks that fit their column, at `font`; the
// scores are right-aligned to `scoreRight`. The font is the one given, or
// the largest smaller one down to the readable floor at which the widest
// nick and the widest city fit. A nick longer than the sign-up takes (a
// service may send anything) moves the city no further than leaves it a
// readable room; it is then made smaller, or cut, in its column.
TRowLayout RowLayout(const QFont& font, const QStringList& nicks, const QStringList& cities,
                     const QStringList& scores, const TNameColumns& designed, int scoreRight);
