#pragma once
// The ten interface languages: the codes that end the names of pictures and
// sounds with text, and the product title in each language. Indexed by the
// interface language (Core.LanguageIndex), 0..9.
#include <QString>

inline constexpr int LanguageCount = 10;

// Picture names: Japanese and Korean have no pictures of their own and use
// the English ones.
inline constexpr const char* LanguageCodes[LanguageCount] = {"Eng", "Rus", "Deu", "Fra", "Spa",
                                                             "Chi", "Ita", "Cze", "Eng", "Eng"};

// The product title (UTF-8), in mixed case and in capitals.
inline constexpr const char* TitleTexts[LanguageCount] = {"Zorvak", "Зорьвак", "Zorvak", "Zorvak",
                                                          "Zorvak", "佐瓦克",  "Zorvak", "Zorvak",
                                                          "Zorvak", "Zorvak"};
inline constexpr const char* TitleTextsUpper[LanguageCount] = {
    "ZORVAK", "ЗОРЬВАК", "ZORVAK", "ZORVAK", "ZORVAK",
    "佐瓦克", "ZORVAK",  "ZORVAK", "ZORVAK", "ZORVAK"};

// The functions clamp an index outside 0..9 to English.
QString LanguageCode(int language);
// The code of the spoken card names and of the options window's flags: as
// LanguageCode, but "Jap" and "Kor" for Japanese and Korean.
QString VoiceCode(int language);
QString TitleText(int language);
QString TitleTextUpper(int language);

// Qt's own words (the standard buttons "Yes", "No", "OK"...) in the interface
// language, from the translations the system's Qt ships; English, or a
// language whose file is missing, leaves Qt's own English. Returns whether a
// translation is in use.
bool InstallPlatformTranslations(int language);
