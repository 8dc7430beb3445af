#pragma once
// The holiday calendar's logic: the built-in holiday table, the two Easter
// dates, the movable feasts resolved for a date, the zodiac sign, the
// eastern year and the hint texts. No drawing here.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

inline constexpr int HolidayCount = 82;

// Entry n (1..HolidayCount) of the holiday table as one line: the date field
// (10 characters), "#", the group code (3), "#", the picture name (9), "#",
// then ten names each ended by "#", stored Russian first, then English,
// German, French, Spanish, Chinese, Italian, Czech, Japanese, Korean.
// Throws std::out_of_range for another n.
QString HolidayEntry(int n);

// 1 in a leap year of the Gregorian calendar, else 0.
int LeapFlag(int year);

// Day and month of a day of the year (1 = 1 January). Returns false and
// writes nothing for a day outside 1..365 + leap.
bool DayOfYearToDate(int dayOfYear, int leap, int& day, int& month);

// Days between the Julian and the Gregorian calendar in March of a year
// (13 for 1900-2099, 14 for 2100-2199, ...).
int JulianGregorianDifference(int year);
// Easter Sunday as a day of the Gregorian year: Orthodox (the Julian
// computus moved to the Gregorian calendar) and Catholic (the Gregorian
// computus). Years from 1583 on.
int OrthodoxEasterDayOfYear(int year);
int CatholicEasterDayOfYear(int year);

// One holiday of the day, parsed from its resolved entry.
struct TInfoX {
    QString Year;                // "0000", or the year of the event
    QString Who;                 // the group code
    QString Res;                 // the picture name
    std::array<QString, 10> Str; // the names by interface language
};

// Every entry of the holiday table, in order.
QStringList HolidayTable();
// The date field of each entry resolved for `date`: movable feasts become
// "DD.MM.0000" ("00.00.0000" when a weekday rule does not match); a field
// that cannot be read is left as it stands.
std::vector<QString> ResolveHolidayDates(const QDate& date, const QStringList& entries);
// One entry (with its date field resolved) read into its parts.
TInfoX ParseHolidayEntry(const QString& entry);
// The holidays of `date` in the order of `entries` (the holiday table when
// not given). An entry whose date field cannot be read is skipped.
std::vector<TInfoX> HolidaysOn(const QDate& date, const QStringList& entries);
std::vector<TInfoX> HolidaysOn(const QDate& date);

// The zodiac sign of a day, 0 Aries .. 11 Pisces, and its picture "R_01"..
int ZodiacSign(int day, int month);
QString ZodiacPicture(int sign);
// The eastern-calendar animal of a Gregorian year, 0 Rat .. 11 Pig, and its
// picture.
int EasternYearAnimal(int year);
QString EasternYearPicture(int animal);

// Words of the calendar in a language 0..9 (another index gives English).
QString MonthName(int language, int month); // month 1..12
QString ZodiacName(int language, int sign);
QString EasternYearName(int language, int animal);
// The group word of a group code; empty for "ALL", "RU-" and any other code.
QString HolidayGroupName(int language, const QString& code);

// The hint of a holiday tile: the name, and in brackets the anniversary
// (when the entry has a year before `currentYear`) and the group word.
QString HolidayHint(const TInfoX& holiday, int currentYear, int language);

// Every picture the calendar draws: the tile background, the zodiac signs,
// the animals and the pictures of the holiday table.
QStringList CalendarPictureNames();
