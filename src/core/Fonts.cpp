#include "core/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcFonts, "zorvak.fonts")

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

void AddCjkFallback(QFont& font, int language) {
    const char* cjk = language == 8   ? "Noto Sans CJK JP"
                      : language == 9 ? "Noto Sans CJK KR"
                                      : "Noto Sans CJK SC";
    // In a list of families Qt takes the first one installed and skips the
    // substitutes, so the font's own family is resolved to its look-alike
    // first.
    QFont own(font);
    own.setFamilies({font.families().value(0, font.family())});
    font.setFamilies({QFontInfo(own).family(), QString::fromLatin1(cjk)});
}
