#pragma once
// The six flag lists of the country tables (14 x 12 pictures, one per
// country index, index 0 the "Unknown" flag) and the small pictures drawn
// beside a player's name: the flag of a country code and the sex icon.
#include <string_view>
#include <vector>

#include <QImage>
#include <QString>

class TCanvas;

inline constexpr int FlagWidth = 14;
inline constexpr int FlagHeight = 12;

// One continent's flags, read from the program's pictures named after the
// list ("ILEuro" + the three-digit index).
struct TFlagList {
    QString Name;
    std::vector<QImage> Images;

    int Count() const { return int(Images.size()); }
    // Draws flag `index` with its top left corner at (x, y); an index
    // outside the list draws nothing.
    void Draw(TCanvas& canvas, int x, int y, int index) const;
};

// The list of continent 1..6 (ILEuro, ILAsia, ILNAme, ILSAme, ILOcea,
// ILAfri), read on first use; nullptr for another continent. A picture the
// program lacks stays empty and draws nothing.
const TFlagList* FlagList(int continent);
// The flag of a country, or an empty picture when there is none.
QImage CountryFlagImage(int continent, int index);

// Draws the flag of a five-character country code ("6-012") at (x, y). A
// code that is not one (a continent outside 1..6, an index past the list,
// characters that are no digits: another client's row may hold anything)
// draws nothing.
void DrawCountryFlag(std::string_view code, int x, int y, TCanvas& canvas);

// "FaceMan16" for "M", else "FaceWoman16", at (x, y).
void DrawSexIcon(std::string_view sex, int x, int y, TCanvas& canvas);
