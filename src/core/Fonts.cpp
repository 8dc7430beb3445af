#include "core/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QRawFont>
#include <QStringList>
#include <algorithm>

Q_LOGGING_CATEGORY(lcFonts, "zorvak.core.fonts")

namespace {

// fonts-wine installs these as TTF files without registering them with
// fontconfig.
constexpr const char* WineFontFolder = "/usr/share/wine/fonts/";
constexpr const char* WineFonts[] = {"fixedsys.ttf", "ms_sans_serif.ttf"};

struct Substitute {
    const char* family;
    const char* lookAlikes[2];
};
constexpr Substitute Substitutes[] = {
    {"Comic Sans MS", {"Comic Neue", "DejaVu Sans"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Fixedsys", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
};

// The letters beyond plain ASCII that each interface language writes with;
// the wide scripts of Chinese, Japanese and Korean come from their CJK family.
const char* const LanguageLetters[10] = {
    "",
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя",
    "ÄÖÜäöüß",
    "ÀÂÆÇÈÉÊËÎÏÔŒÙÛÜàâæçèéêëîïôœùûüÿ«»",
    "ÁÉÍÑÓÚÜáéíñóúü¡¿",
    "",
    "ÀÈÉÌÍÒÓÙàèéìíòóù",
    "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž",
    "",
    "",
};

// Look-alikes with Latin, Latin Extended and Cyrillic letters, by pitch.
constexpr const char* ProportionalCovering[] = {"Liberation Sans", "DejaVu Sans"};
constexpr const char* FixedCovering[] = {"Liberation Mono", "DejaVu Sans Mono"};

QString ResolvedFamily(const QString& family) {
    // In a list of families Qt takes the first one installed and skips the
    // substitutes, so a family is resolved to its look-alike on its own.
    return QFontInfo(QFont(family)).family();
}

bool HasGlyph(const QRawFont& raw, char32_t c) {
    if (!raw.isValid()) return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
    return !glyphs.isEmpty() && glyphs.first() != 0;
}

bool FaceHasLetters(const QString& face, const QString& letters) {
    const QRawFont raw = QRawFont::fromFont(QFont(face));
    for (const char32_t c : letters.toUcs4())
        if (!HasGlyph(raw, c)) return false;
    return true;
}

int ClampLanguage(int language) {
    return language >= 0 && language < 10 ? language : 0;
}

} // namespace

void RegisterFontSubstitutes() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* name : WineFonts) {
        const QString path = QString::fromLatin1(WineFontFolder) + QString::fromLatin1(name);
        if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) < 0)
            qCWarning(lcFonts) << "cannot load" << path;
    }
    for (const Substitute& s : Substitutes) {
        const QString family = QString::fromLatin1(s.family);
        if (QFontDatabase::hasFamily(family)) continue;
        QStringList found;
        for (const char* a : s.lookAlikes)
            if (QFontDatabase::hasFamily(QString::fromLatin1(a))) found << QString::fromLatin1(a);
        if (!found.isEmpty()) QFont::insertSubstitutions(family, found);
    }
}

QString LanguageFace(const QString& family, int language) {
    language = ClampLanguage(language);
    static QHash<QString, QString> faces;
    const QString key = QString::number(language) + QLatin1Char('|') + family;
    if (auto it = faces.constFind(key); it != faces.constEnd()) return *it;
    RegisterFontSubstitutes();
    QString face = ResolvedFamily(family);
    const QString letters = QString::fromUtf8(LanguageLetters[language]);
    if (!letters.isEmpty() && !FaceHasLetters(face, letters)) {
        const bool fixed = QFontInfo(QFont(face)).fixedPitch();
        for (const char* candidate : fixed ? FixedCovering : ProportionalCovering) {
            const QString c = QString::fromLatin1(candidate);
            if (QFontDatabase::hasFamily(c) && FaceHasLetters(c, letters)) {
                face = c;
                break;
            }
        }
    }
    faces.insert(key, face);
    return face;
}

QString CjkFamily(int language) {
    switch (ClampLanguage(language)) {
    case 8:
        return QStringLiteral("Noto Sans CJK JP");
    case 9:
        return QStringLiteral("Noto Sans CJK KR");
    default:
        return QStringLiteral("Noto Sans CJK SC");
    }
}

QFont LanguageFont(const QFont& font, int language) {
    QFont f(font);
    const QString own = font.families().value(0, font.family());
    f.setFamilies({LanguageFace(own, language), CjkFamily(language)});
    return f;
}

void AddCjkFallback(QFont& font, int language) {
    font = LanguageFont(font, language);
}

QFont ScalableFont(const QFont& font) {
    const QFontInfo info(font);
    if (QFontDatabase::isSmoothlyScalable(info.family(), info.styleName())) return font;
    for (const char* candidate : info.fixedPitch() ? FixedCovering : ProportionalCovering) {
        const QString c = QString::fromLatin1(candidate);
        if (!QFontDatabase::hasFamily(c)) continue;
        QFont f(font);
        QStringList families =
            font.families().isEmpty() ? QStringList{font.family()} : font.families();
        families[0] = c;
        f.setFamilies(families);
        return f;
    }
    return font;
}

bool FontCoversText(const QFont& font, const QString& text) {
    QList<QRawFont> raws;
    const QStringList families =
        font.families().isEmpty() ? QStringList{font.family()} : font.families();
    for (const QString& family : families) {
        QFont single(font);
        single.setFamilies({family});
        raws << QRawFont::fromFont(single);
    }
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20) continue;
        if (std::none_of(raws.cbegin(), raws.cend(),
                         [c](const QRawFont& raw) { return HasGlyph(raw, c); }))
            return false;
    }
    return true;
}
