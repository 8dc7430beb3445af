#pragma once
// The country model of the online club: six continent tables of countries,
// the five-character country code ("1-001": continent digit, '-', index) and
// the rating of passport texts. The English name is what every window shows,
// in every language; the key (blank-free, at most 15 characters) is what an
// account stores, because the accounts service sends it back in
// blank-separated fields.
//
// The tables are plain constant data, so the flag generator reads the same
// order as the program.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include <QString>

struct TCountryRow {
    const char* Name; // English
    const char* Key;
    bool operator==(const TCountryRow& o) const {
        return std::string_view(Name) == o.Name && std::string_view(Key) == o.Key;
    }
};

namespace CountryTables {

// clang-format off
inline constexpr TCountryRow Europe[] = {
    {"Unknown", "Unknown"}, {"Russia", "Russia"}, {"Albania", "Albania"},
    {"Andorra", "Andorra"}, {"Austria", "Austria"}, {"Belarus", "Belarus"},
    {"Belgium", "Belgium"}, {"Bosnia & Herzegovina", "Bosnia_Herz."},
    {"Bulgaria", "Bulgaria"}, {"Croatia", "Croatia"},
    {"Czech Republic", "Czech_Republic"}, {"Denmark", "Denmark"},
    {"Estonia", "Estonia"}, {"Faroe Islands", "Faroe_Islands"},
    {"Finland", "Finland"}, {"France", "France"}, {"Germany", "Germany"},
    {"Gibraltar", "Gibraltar"}, {"Greece", "Greece"}, {"Guernsey", "Guernsey"},
    {"Hungary", "Hungary"}, {"Iceland", "Iceland"}, {"Ireland", "Ireland"},
    {"Isle of Man", "Isle_of_Man"}, {"Italy", "Italy"}, {"Jersey", "Jersey"},
    {"Latvia", "Latvia"}, {"Liechtenstein", "Liechtenstein"},
    {"Lithuania", "Lithuania"}, {"Luxembourg", "Luxembourg"},
    {"Macedonia", "Macedonia"}, {"Malta", "Malta"}, {"Moldova", "Moldova"},
    {"Monaco", "Monaco"}, {"Netherlands", "Netherlands"}, {"Norway", "Norway"},
    {"Poland", "Poland"}, {"Portugal", "Portugal"}, {"Romania", "Romania"},
    {"San Marino", "San_Marino"}, {"Serbia-Montenegro", "Serbia-Mont."},
    {"Slovakia", "Slovakia"}, {"Slovenia", "Slovenia"}, {"Spain", "Spain"},
    {"Sweden", "Sweden"}, {"Switzerland", "Switzerland"}, {"Ukraine", "Ukraine"},
    {"Vatican City", "Vatican_City"}, {"United Kingdom", "United_Kingdom"},
};

inline constexpr TCountryRow Asia[] = {
    {"Unknown", "Unknown"}, {"Afghanistan", "Afghanistan"}, {"Armenia", "Armenia"},
    {"Azerbaijan", "Azerbaijan"}, {"Bahrain", "Bahrain"},
    {"Bangladesh", "Bangladesh"}, {"Bhutan", "Bhutan"},
    {"British Indian Ocean Territory", "B.I.O.T."}, {"Brunei", "Brunei"},
    {"Cambodia", "Cambodia"}, {"China", "China"}, {"Cyprus", "Cyprus"},
    {"East Timor", "East_Timor"}, {"Georgia", "Georgia"},
    {"Hong Kong", "Hong_Kong"}, {"India", "India"}, {"Indonesia", "Indonesia"},
    {"Iran", "Iran"}, {"Iraq", "Iraq"}, {"Israel", "Israel"}, {"Japan", "Japan"},
    {"Jordan", "Jordan"}, {"Kazakhstan", "Kazakhstan"}, {"Kuwait", "Kuwait"},
    {"Kyrgyzstan", "Kyrgyzstan"}, {"Laos", "Laos"}, {"Lebanon", "Lebanon"},
    {"Macau", "Macau"}, {"Malaysia", "Malaysia"}, {"Maledives", "Maledives"},
    {"Mongolia", "Mongolia"}, {"Myanmar", "Myanmar"}, {"Nepal", "Nepal"},
    {"North Korea", "North_Korea"}, {"Oman", "Oman"}, {"Pakistan", "Pakistan"},
    {"Philippines", "Philippines"}, {"Qatar", "Qatar"},
    {"Saudi Arabia", "Saudi_Arabia"}, {"Singapore", "Singapore"},
    {"South Korea", "South_Korea"}, {"Sri-Lanka", "Sri-Lanka"},
    {"Syria", "Syria"}, {"Taiwan", "Taiwan"}, {"Tajikistan", "Tajikistan"},
    {"Thailand", "Thailand"}, {"Turkey", "Turkey"},
    {"Turkmenistan", "Turkmenistan"}, {"United Arab Emirates", "UAE"},
    {"Uzbekistan", "Uzbekistan"}, {"Vietnam", "Vietnam"}, {"Yemen", "Yemen"},
};

inline constexpr TCountryRow NorthAmerica[] = {
    {"Unknown", "Unknown"}, {"Anguilla", "Anguilla"},
    {"Antigua and Barbuda", "Antigua-Barbuda"}, {"Aruba", "Aruba"},
    {"Bahamas", "Bahamas"}, {"Barbados", "Barbados"}, {"Belize", "Belize"},
    {"Bermuda", "Bermuda"}, {"British Virgin Islands", "BVI"},
    {"Canada", "Canada"}, {"Cayman Islands", "Cayman_Islands"},
    {"Costa Rica", "Costa_Rica"}, {"Cuba", "Cuba"}, {"Dominica", "Dominica"},
    {"Dominican Republic", "Dominican_Rep."}, {"El Salvador", "El_Salvador"},
    {"Greenland", "Greenland"}, {"Grenada", "Grenada"},
    {"Guatemala", "Guatemala"}, {"Haiti", "Haiti"}, {"Honduras", "Honduras"},
    {"Jamaica", "Jamaica"}, {"Martinique", "Martinique"}, {"Mexico", "Mexico"},
    {"Montserrat", "Montserrat"}, {"Nicaragua", "Nicaragua"},
    {"Panama", "Panama"}, {"Puerto Rico", "Puerto_Rico"},
    {"Saint Kitts and Nevis", "Saint_Kitts_N."}, {"Saint Lucia", "Saint_Lucia"},
    {"Saint Pierre and Miquelon", "Saint_Pierre_M."},
    {"Saint Vincent and the Grenadines", "S.V._Grenadines"},
    {"Trinidad and Tobago", "Trinidad_Tobago"},
    {"Turks and Caicos Islands", "Turks_Caicos_I."}, {"USA", "USA"},
    {"Virgin Islands", "Virgin_Islands"},
};

inline constexpr TCountryRow SouthAmerica[] = {
    {"Unknown", "Unknown"}, {"Argentina", "Argentina"}, {"Bolivia", "Bolivia"},
    {"Brazil", "Brazil"}, {"Chile", "Chile"}, {"Colombia", "Colombia"},
    {"Equador", "Equador"}, {"Falkland Islands", "Falkland_Isl."},
    {"Guyana", "Guyana"}, {"Paraquay", "Paraquay"}, {"Peru", "Peru"},
    {"South Georgia", "South_Georgia"}, {"Suriname", "Suriname"},
    {"Uruquay", "Uruquay"}, {"Venezuela", "Venezuela"},
};

inline constexpr TCountryRow Oceania[] = {
    {"Unknown", "Unknown"}, {"American Samoa", "American_Samoa"},
    {"Australia", "Australia"}, {"Cook Islands", "Cook_Islands"},
    {"Fiji", "Fiji"}, {"French Polynesia", "Fr._Polynesia"}, {"Guam", "Guam"},
    {"Kiribati", "Kiribati"}, {"Marshall Islands", "Marshall_Isl."},
    {"Micronesia", "Micronesia"}, {"Nauru", "Nauru"},
    {"New Zealand", "New_Zealand"}, {"Niue", "Niue"},
    {"Norfolk Island", "Norfolk_Island"},
    {"Northern Mariana Islands", "N._Mariana_Isl."}, {"Palau", "Palau"},
    {"Papua New Guinea", "Papua_New_G."}, {"Pitcairn Islands", "Pitcairn_Isl."},
    {"Samoa", "Samoa"}, {"Solomon Islands", "Solomon_Islands"},
    {"Tonga", "Tonga"}, {"Tuvalu", "Tuvalu"}, {"Vanuatu", "Vanuatu"},
    {"Wallis and Futuna", "Wallis-Futuna"},
};

// Index 12 has a key of its own: an empty key would break the
// blank-separated rows in which the accounts service returns it.
inline constexpr TCountryRow Africa[] = {
    {"Unknown", "Unknown"}, {"Algeria", "Algeria"}, {"Angola", "Angola"},
    {"Benin", "Benin"}, {"Botswana", "Botswana"},
    {"Burkina Faso", "Burkina_Faso"}, {"Burundi", "Burundi"},
    {"Cameroon", "Cameroon"}, {"Cape Verde", "Cape_Verde"},
    {"Central African Republic", "CAR"}, {"Chad", "Chad"},
    {"Comoros", "Comoros"}, {"Congo Republic", "Congo_Republic"},
    {"Congo Democratic Republic", "Congo_DR"}, {"Djibouti", "Djibouti"},
    {"Egypt", "Egypt"}, {"Equatorial Guinea", "Eq._Guinea"},
    {"Eritrea", "Eritrea"}, {"Ethiopia", "Ethiopia"}, {"Gabon", "Gabon"},
    {"Gambia", "Gambia"}, {"Ghana", "Ghana"}, {"Guinea", "Guinea"},
    {"Guinea-Bissau", "Guinea-Bissau"},
    {"Ivory Coast (Cote Divoire)", "Cote_Divoire"}, {"Kenya", "Kenya"},
    {"Lesotho", "Lesotho"}, {"Liberia", "Liberia"}, {"Libya", "Libya"},
    {"Madagascar", "Madagascar"}, {"Malawi", "Malawi"}, {"Mali", "Mali"},
    {"Mauretania", "Mauretania"}, {"Mauritius", "Mauritius"},
    {"Morocco", "Morocco"}, {"Mozambique", "Mozambique"},
    {"Namibia", "Namibia"}, {"Niger", "Niger"}, {"Nigeria", "Nigeria"},
    {"Rwanda", "Rwanda"}, {"Saint Helena", "Saint_Helena"},
    {"Sao Tome and Principe", "Sao_Tome_Pr."}, {"Senegal", "Senegal"},
    {"Seychelles", "Seychelles"}, {"Sierra Leone", "Sierra_Leone"},
    {"Somalia", "Somalia"}, {"South Africa", "South_Africa"},
    {"Sudan", "Sudan"}, {"Swaziland", "Swaziland"}, {"Tanzania", "Tanzania"},
    {"Togo", "Togo"}, {"Tunisia", "Tunisia"}, {"Uganda", "Uganda"},
    {"Zambia", "Zambia"}, {"Zimbabwe", "Zimbabwe"},
};
// clang-format on

struct Continent {
    const TCountryRow* Rows;
    int Count;
    const char* FlagList; // the flag list's name, also its pictures' prefix
};

// By continent digit 1..6; entry 0 is unused.
inline constexpr Continent Continents[7] = {
    {nullptr, 0, ""},
    {Europe, int(std::size(Europe)), "ILEuro"},
    {Asia, int(std::size(Asia)), "ILAsia"},
    {NorthAmerica, int(std::size(NorthAmerica)), "ILNAme"},
    {SouthAmerica, int(std::size(SouthAmerica)), "ILSAme"},
    {Oceania, int(std::size(Oceania)), "ILOcea"},
    {Africa, int(std::size(Africa)), "ILAfri"},
};

static_assert(std::size(Europe) == 49 && std::size(Asia) == 52 && std::size(NorthAmerica) == 36 &&
              std::size(SouthAmerica) == 15 && std::size(Oceania) == 24 && std::size(Africa) == 55);

} // namespace CountryTables

enum : int {
    ContinentEurope = 1,
    ContinentAsia = 2,
    ContinentNorthAmerica = 3,
    ContinentSouthAmerica = 4,
    ContinentOceania = 5,
    ContinentAfrica = 6,
};

// The row of a country; index 0, an index past the table and a continent
// outside 1..6 give the "Unknown" row.
TCountryRow GetCountryNames(int continent, int index);
// Rows of a continent's table, 0 for a continent outside 1..6.
int CountryCount(int continent);

// Reads a country code: the first character is the continent digit and
// characters 3 to 5 the index. False when either is not made of digits or
// the text is shorter than five characters (the second character is not
// looked at). Continent and index are not checked against the tables.
bool ParseCountryCode(std::string_view code, int& continent, int& index);
// "C-NNN".
std::string MakeCountryCode(int continent, int index);
// The country whose key is `key` (exact match, not "Unknown"); false when
// there is none.
bool FindCountryByKey(std::string_view key, int& continent, int& index);

// Rates a nick (mode 1), a city (mode 2) or a single typed character (mode
// 0), read as code page 1251 bytes: 1 bad, 2 valid with Cyrillic letters, 3
// valid without.
enum : int { PassportKey = 0, PassportNickText = 1, PassportCityText = 2 };
int RatePassportText(std::string_view text, int mode);
// The same for a text from a window (characters the code page lacks are bad).
int RatePassportText(const QString& text, int mode);
