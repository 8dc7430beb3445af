#pragma once
// The country picker of the club's forms: a box of the six continents and
// an owner-drawn box of the chosen continent's countries, each with its
// flag. The flags are kept as 14 x 12 bitmaps on pure red, and an item is
// drawn with that red replaced by the item's background, so the flags stand
// on the list's own colour, selected or not.
//
// A window makes one picker, places its two boxes, and hears only the
// player's own choices through OnChange; setting a code in code (SetCode)
// runs no handler.
#include "online/CountryFlags.h"

#include <QComboBox>
#include <QImage>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QPainter;

// Pure red, the flag bitmaps' background.
inline constexpr QRgb FlagBitmapRed = 0xFFFF0000;

// The flag of a country on a 14 x 12 bitmap of pure red (where the flag is
// transparent, or the program lacks the picture, it stays red).
QImage CountryFlagBitmap(int continent, int index);
// `bitmap` with every pure red pixel replaced by `background`.
QImage FlagOnBackground(const QImage& bitmap, QColor background);
// How far an item's name stands from its left edge: the flag and its air.
inline constexpr int FlagItemIndent = FlagWidth + 8;
// One item of the flag box: the rectangle filled with `background`, the
// flag at (left + 2, top + 2) on that background, the name in `text` at
// (left + bitmap width + 8, top).
void DrawFlagItem(QPainter& p, const QRect& rect, const QImage& bitmap, const QString& name,
                  QColor background, QColor text);

// The owner-drawn box of countries: item height 18, each item a flag and
// the country's English name.
class TFlagBox : public QComboBox {
    Q_OBJECT
public:
    explicit TFlagBox(QWidget* parent = nullptr);
    // Fills the box with the countries of `continent` (1..6) and their flags;
    // nothing is selected afterwards.
    void FillContinent(int continent);
    int Continent() const { return continent_; }
    // The flag bitmaps of the current continent, by country index.
    const std::vector<QImage>& FlagBitmaps() const { return bitmaps_; }
    // The face of item `index` as the box draws it.
    QImage RenderItem(int index, bool selected) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int continent_ = 0;
    std::vector<QImage> bitmaps_;
};

class TCountryPicker : public QObject {
    Q_OBJECT
public:
    // Makes the two boxes as children of `parent` under the given names.
    TCountryPicker(QWidget* parent, const QString& continentName = QStringLiteral("ComboBox1"),
                   const QString& countryName = QStringLiteral("ComboBox2"));

    QComboBox* Continents = nullptr;
    TFlagBox* Countries = nullptr;

    // The continent words in the interface language (keeps the selection).
    void FillContinentWords();
    // Shows a five-character country code; a code that is none shows
    // "1-001"'s continent with nothing chosen in the country box. Runs no
    // handler.
    void SetCode(const std::string& code);
    // The code and the country key of what is shown ("1-000"/"Unknown" for
    // an index the box does not hold).
    const std::string& Code() const { return code_; }
    std::string Key() const;
    void SetEnabled(bool on);

    // A choice of the player's: a continent (its country becomes index 0)
    // or a country. Gets the new code and the country key.
    std::function<void(const std::string& code, const std::string& key)> OnChange;

private:
    void ContinentChosen(int item);
    void CountryChosen(int item);
    std::string code_ = "1-001";
};
