#include "core/Languages.h"

namespace {

int Clamp(int language) {
    return (language >= 0 && language < LanguageCount) ? language : 0;
}

} // namespace

QString LanguageCode(int language) {
    return QString::fromLatin1(LanguageCodes[Clamp(language)]);
}

QString VoiceCode(int language) {
    switch (Clamp(language)) {
    case 8:
        return QStringLiteral("Jap");
    case 9:
        return QStringLiteral("Kor");
    default:
        return LanguageCode(language);
    }
}

QString TitleText(int language) {
    return QString::fromUtf8(TitleTexts[Clamp(language)]);
}

QString TitleTextUpper(int language) {
    return QString::fromUtf8(TitleTextsUpper[Clamp(language)]);
}
