/*
 * Turns an interface language index into codes and title texts, and swaps the translation of Qt's
 * own words. Each public function sends its index through Clamp before a table is read, so -1 or
 * 10 reads entry 0 and never goes past an array's end.
 */
#include "core/Languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

int Clamp(int language) {
    return (language >= 0 && language < LanguageCount) ? language : 0;
}

} // namespace

QString LanguageCode(int language) {
    return QString::fromLatin1(LanguageCodes[Clamp(language)]);
}

QString VoiceCode(int language) {
    // The switch sees the clamped index, so 12 becomes 0 and gives "Eng", while 8 gives "Jap"
    // although LanguageCode(8) gives "Eng".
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

bool InstallPlatformTranslations(int language) {
    static constexpr const char* QtLocales[LanguageCount] = {"en",    "ru", "de", "fr", "es",
                                                             "zh_CN", "it", "cs", "ja", "ko"};
    // One translator for the program's life: removed and reloaded on a change
    // of language so that Qt's words follow it at once.
    static QPointer<QTranslator> translator;
    if (!QCoreApplication::instance()) return false;
    // The application owns the translator and deletes it with itself; the QPointer then turns
    // null, so a later application gets a new one.
    if (!translator) translator = new QTranslator(QCoreApplication::instance());
    QCoreApplication::removeTranslator(translator);
    const int l = Clamp(language);
    // The old translation is already removed here, so English needs no file.
    if (l == 0) return false;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + QLatin1String(QtLocales[l]), dir))
        return false;
    return QCoreApplication::installTranslator(translator);
}
