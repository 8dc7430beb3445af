#include "core/Fonts.h"

#include "core/Word.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    // Behind a face Qt takes the letters it lacks from the substitutes:
    // Liberation Sans is as high as Comic Neue, DejaVu Sans is not.
    {"Comic Sans MS", {"Comic Neue", "Liberation Sans"}},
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

// Look-alikes with Latin, Latin Extended and Cyrillic letters, by pitch,
// for the faces of a whole interface language: their lines are as high as
// the faces they stand for, so that controls laid out for those keep their
// text.
constexpr const char* ProportionalCovering[] = {"Liberation Sans", "DejaVu Sans"};
constexpr const char* FixedCovering[] = {"Liberation Mono", "DejaVu Sans Mono"};
// For a single text drawn among texts of another face, where the line is
// the neighbours' and only the letters count: Andika's plain, rounded
// letters come nearest to Comic Neue's.
constexpr const char* ProportionalTextCovering[] = {"Andika", "Liberation Sans", "DejaVu Sans"};

QString ResolvedFamily(const QString& family) {
    // In a list of families Qt takes the first one installed and skips the
    // substitutes, so a family is resolved to its look-alike on its own.
    static QHash<QString, QString> resolved;
    if (auto it = resolved.constFind(family); it != resolved.constEnd()) return *it;
    const QString face = QFontInfo(QFont(family)).family();
    resolved.insert(family, face);
    return face;
}

bool HasGlyph(const QRawFont& raw, char32_t c) {
    if (!raw.isValid()) return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
    return !glyphs.isEmpty() && glyphs.first() != 0;
}

const QRawFont& RawFace(const QString& face) {
    static QHash<QString, QRawFont> raws;
    auto it = raws.find(face);
    if (it == raws.end()) {
        QFont f(face);
        f.setFamilies({face});
        it = raws.insert(face, QRawFont::fromFont(f));
    }
    return *it;
}

// Letters that the CJK family behind every face draws.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

bool HasWideLetter(const QString& text) {
    const QList<uint> letters = text.toUcs4();
    return std::any_of(letters.cbegin(), letters.cend(), [](uint c) { return IsWide(c); });
}

// The CJK family among a font's families, empty when it has none.
QString WideFace(const QStringList& families) {
    for (const QString& f : families)
        if (f.startsWith(QLatin1String("Noto Sans CJK"))) return f;
    return {};
}

bool FaceHasLetters(const QString& face, const QString& letters, bool skipWide = false) {
    const QRawFont& raw = RawFace(face);
    for (const char32_t c : letters.toUcs4()) {
        if (c < 0x20 || c == 0x2060 || (skipWide && IsWide(c))) continue;
        if (!HasGlyph(raw, c)) return false;
    }
    return true;
}

// ---- How a face comes out on the screen ----

struct FaceLook {
    int Cap = 0;       // rows of ink of a capital
    int Small = 0;     // rows of ink of a small letter
    double Weight = 0; // ink over the capitals' band of a sample line
};

FaceLook LookOf(const QFont& font) {
    const QFontMetrics fm(font);
    const QString sample = QStringLiteral("HIlmnoe");
    const int width = fm.horizontalAdvance(sample) + 2 * fm.height() + 4;
    QImage img(std::max(8, width), std::max(8, 3 * fm.height()), QImage::Format_Grayscale8);
    auto rows = [&](const QString& text) {
        img.fill(255);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(fm.height(), fm.height() + fm.ascent()), text);
        p.end();
        int top = -1, bottom = -1;
        double ink = 0;
        for (int y = 0; y < img.height(); ++y) {
            const uchar* line = img.constScanLine(y);
            for (int x = 0; x < img.width(); ++x) {
                ink += (255 - line[x]) / 255.0;
                if (line[x] < 128) {
                    if (top < 0) top = y;
                    bottom = y;
                }
            }
        }
        return std::pair<int, double>(top < 0 ? 0 : bottom - top + 1, ink);
    };
    FaceLook look;
    look.Cap = rows(QStringLiteral("H")).first;
    look.Small = rows(QStringLiteral("x")).first;
    const double ink = rows(sample).second;
    const int advance = std::max(1, fm.horizontalAdvance(sample));
    look.Weight = ink / (double(advance) * std::max(1, look.Cap));
    return look;
}

int PixelsOf(const QFont& font) {
    if (font.pixelSize() > 0) return font.pixelSize();
    return std::max(1, QFontInfo(font).pixelSize());
}

QFont InFace(const QFont& font, const QString& face) {
    QFont f(font);
    f.setFamilies({face});
    return f;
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

namespace {

// The weight of `face` whose strokes come out nearest those of `original`
// (its own face at its size and weight): the weight asked for while its
// strokes are within an eighth, else the face's installed weight that comes
// nearest.
QFont::Weight NearestWeight(const QFont& original, const QString& face) {
    const QFont::Weight asked = original.weight();
    const double want = StrokeWidth(original);
    if (want <= 0) return asked;
    auto off = [&](QFont::Weight w) {
        QFont f = InFace(original, face);
        f.setWeight(w);
        const double got = StrokeWidth(f);
        return got > 0 ? std::abs(std::log(got / want)) : 1e9;
    };
    double bestOff = off(asked);
    if (bestOff <= std::log(1.125)) return asked;
    QFont::Weight best = asked;
    for (const QString& style : QFontDatabase::styles(face)) {
        if (QFontDatabase::italic(face, style)) continue;
        const int w = QFontDatabase::weight(face, style);
        if (w <= 0 || w == asked) continue;
        const double o = off(QFont::Weight(w));
        if (o < bestOff) {
            best = QFont::Weight(w);
            bestOff = o;
        }
    }
    return best;
}

// MatchedFace; the size asked for stays while capitals and small letters are
// off by no more than a pixel or the share `keep` of their height. With
// `byStrokes` the face comes in the weight whose strokes are nearest the own
// face's (a text among texts of that face), else plain or bold as the font
// asks, bold where the own face's plain letters are clearly heavier.
QFont MatchFace(const QFont& font, const QString& face, double keep, bool byStrokes) {
    RegisterFontSubstitutes();
    const QString own = ResolvedFamily(font.families().value(0, font.family()));
    const int px = PixelsOf(font);
    const QString key = own + QLatin1Char('|') + face + QLatin1Char('|') + QString::number(px) +
                        QLatin1Char('|') + QString::number(font.weight()) +
                        (font.italic() ? QLatin1String("|i") : QLatin1String("")) +
                        QLatin1Char('|') + QString::number(keep) +
                        (byStrokes ? QLatin1String("|s") : QLatin1String(""));
    struct Match {
        int Pixels;
        QFont::Weight Weight;
    };
    static QHash<QString, Match> matches;
    auto it = matches.constFind(key);
    if (it == matches.constEnd()) {
        QFont original = InFace(font, own);
        original.setPixelSize(px);
        const FaceLook want = LookOf(original);
        QFont stand = InFace(original, face);
        // A face whose plain letters are clearly heavier (the bitmap
        // Fixedsys) is stood in for by bold ones; among the own face's
        // texts, by the weight of strokes as heavy.
        QFont::Weight weight = font.weight();
        if (byStrokes) {
            weight = NearestWeight(original, face);
        } else if (!font.bold()) {
            QFont plain(original);
            plain.setBold(false);
            QFont standPlain = InFace(plain, face);
            if (LookOf(plain).Weight > 1.15 * LookOf(standPlain).Weight) weight = QFont::Bold;
        }
        stand.setWeight(weight);
        // As high as the face: capitals and small letters within a pixel
        // keep the size asked for, else the size that comes nearest.
        auto off = [&](const FaceLook& l) {
            return std::abs(l.Cap - want.Cap) + std::abs(l.Small - want.Small);
        };
        int best = px;
        const FaceLook asked = LookOf(stand);
        auto beyond = [&](int got, int wanted) {
            return std::abs(got - wanted) > std::max(1.0, keep * wanted);
        };
        if (beyond(asked.Cap, want.Cap) || beyond(asked.Small, want.Small)) {
            int bestOff = off(asked);
            const int low = std::max(1, int(px * 0.6)), high = int(std::ceil(px * 1.6)) + 1;
            for (int p = low; p <= high; ++p) {
                QFont at(stand);
                at.setPixelSize(p);
                const int o = off(LookOf(at));
                if (o < bestOff || (o == bestOff && std::abs(p - px) < std::abs(best - px))) {
                    best = p;
                    bestOff = o;
                }
            }
        }
        it = matches.insert(key, {best, weight});
    }
    QFont matched(font);
    matched.setFamilies({face});
    matched.setPixelSize(it->Pixels);
    matched.setWeight(it->Weight);
    return matched;
}

} // namespace

QFont MatchedFace(const QFont& font, const QString& face) {
    // A face for a whole language keeps the size of the controls laid out
    // for the own face unless it comes out clearly smaller or larger.
    return MatchFace(font, face, 0.2, false);
}

QFont TextFont(const QFont& font, const QString& text) {
    // Plain ASCII, most texts drawn, is in every face.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return font;
    RegisterFontSubstitutes();
    const QStringList families =
        font.families().isEmpty() ? QStringList{font.family()} : font.families();
    const QString own = ResolvedFamily(families.value(0));
    if (HasWideLetter(text)) return WideTextFont(font, text);
    if (FaceHasLetters(own, text, true)) return font;
    QStringList candidates{LanguageFace(families.value(0), CurrentLanguage())};
    if (QFontInfo(InFace(font, own)).fixedPitch())
        for (const char* c : FixedCovering)
            candidates << QString::fromLatin1(c);
    else
        for (const char* c : ProportionalTextCovering)
            candidates << QString::fromLatin1(c);
    for (const QString& c : candidates) {
        if (c == own || !QFontDatabase::hasFamily(c) || !FaceHasLetters(c, text, true)) continue;
        // Among texts of the own face: in the weight that comes out as heavy
        // as theirs, so that a column reads in one weight.
        QFont f = MatchFace(font, c, 0, true);
        QStringList list = families;
        list[0] = c;
        f.setFamilies(list);
        return f;
    }
    return font;
}

QFont WideTextFont(const QFont& font, const QString& text) {
    const QStringList families =
        font.families().isEmpty() ? QStringList{font.family()} : font.families();
    if (!HasWideLetter(text)) return font;
    // A font without a CJK family takes the interface language's.
    QString wide = WideFace(families);
    if (wide.isEmpty()) wide = CjkFamily(CurrentLanguage());
    // The digits and stops among wide letters come from the wide face too,
    // not thinner from the face before it.
    QFont f(font);
    QStringList list = families;
    list.removeAll(wide);
    list.prepend(wide);
    f.setFamilies(list);
    return f;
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
    const QString own = font.families().value(0, font.family());
    const QString face = LanguageFace(own, language);
    // A face standing in for the family's own is matched to its height and
    // weight, so that the language reads as large as the others.
    QFont f = face == ResolvedFamily(own) ? QFont(font) : MatchedFace(font, face);
    QStringList families{face};
    // A text of another script (a player's name) takes its letters from a
    // face as high as this one rather than from the CJK family.
    static QHash<QString, QString> behind;
    auto it = behind.constFind(face);
    if (it == behind.constEnd()) {
        static const QString cyrillic = QStringLiteral("Жж");
        QString other;
        if (!FaceHasLetters(face, cyrillic)) {
            const bool fixed = QFontInfo(InFace(font, face)).fixedPitch();
            for (const char* candidate : fixed ? FixedCovering : ProportionalCovering) {
                const QString c = QString::fromLatin1(candidate);
                if (QFontDatabase::hasFamily(c) && FaceHasLetters(c, cyrillic)) {
                    other = c;
                    break;
                }
            }
        }
        it = behind.insert(face, other);
    }
    if (!it->isEmpty()) families << *it;
    families << CjkFamily(language);
    f.setFamilies(families);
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
        // Control characters and the word joiner are drawn as nothing.
        if (c < 0x20 || c == 0x2060) continue;
        if (std::none_of(raws.cbegin(), raws.cend(),
                         [c](const QRawFont& raw) { return HasGlyph(raw, c); }))
            return false;
    }
    return true;
}

// How heavy the strokes of a font come out, in pixels: twice the ink of a
// sample line over the length of its outline (a stroke w wide and l long has
// ink w l and an outline 2 l long), so that wide and narrow letters weigh
// alike.
double StrokeWidth(const QFont& font) {
    const QFontMetrics fm(font);
    const QString sample = QStringLiteral("HIlmnoeb");
    QImage img(fm.horizontalAdvance(sample) + 2 * fm.height(), 3 * fm.height(),
               QImage::Format_Grayscale8);
    img.fill(255);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(fm.height(), fm.height() + fm.ascent()), sample);
    p.end();
    double ink = 0, outline = 0;
    for (int y = 0; y + 1 < img.height(); ++y) {
        const uchar* line = img.constScanLine(y);
        const uchar* below = img.constScanLine(y + 1);
        for (int x = 0; x + 1 < img.width(); ++x) {
            const double v = (255 - line[x]) / 255.0;
            ink += v;
            outline += std::hypot((255 - line[x + 1]) / 255.0 - v, (255 - below[x]) / 255.0 - v);
        }
    }
    return outline > 0 ? 2 * ink / outline : 0;
}
