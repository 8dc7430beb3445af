#pragma once
// The picture format of the card decks and back styles, shared by the
// program's loaders (core/CardPictures) and the generators that make the
// pictures (resources/gen/faces_*, resources/gen/backs_*): the deck and back
// tables, the picture names and sizes, the restoring ellipse of the library
// faces and a 16-colour BMP writer. Qt Gui only (QImage), no widgets.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <array>
#include <cstdint>
#include <string_view>

namespace CardArt {

// ---- Sizes ----
inline constexpr int ClassicWidth = 69, ClassicHeight = 94; // classic pictures (turned: 94 x 69)
inline constexpr int WideWidth = 146, NarrowWidth = 126;    // large faces and backs
inline constexpr int LargeHeight = 198;

// The library faces are stored with the pixels inside an ellipse inverted; the
// ellipse's bounding box lies this many pixels inside the face on all four
// sides, for every face and size. The loader inverts the same region back.
inline constexpr int InvertMargin = 4;

// ---- Libraries ----
inline constexpr const char* LibraryA = "QivCards06A.dll"; // decks 1-31
inline constexpr const char* LibraryB = "QivCards06B.dll"; // decks 32-39 and every library back
inline constexpr const char* LibraryC = "QivCards06C.dll"; // decks 40-47
inline constexpr const char* BackLibrary = LibraryB;

inline constexpr int DeckCount = 48;      // 0 = the program's own deck
inline constexpr int BackStyleCount = 13; // 0 = the program's own backs

// ---- Deck table ----
struct DeckInfo {
    char Library;          // 0 = the program, else 'A', 'B' or 'C'
    const char* Prefix;    // jacks, queens, kings
    const char* PipPrefix; // sevens to tens
    const char* AcePrefix; // aces
    bool Wide;             // 146 x 198 large faces (else 126 x 198)
};

inline constexpr std::array<DeckInfo, DeckCount> Decks = {{
    {0, "", "", "", true},             // 0
    {'A', "Med", "Med", "Med", true},  // 1
    {'A', "Mod", "Mod", "Mod", true},  // 2
    {'A', "Anc", "Anc", "Anc", true},  // 3
    {'A', "Bar", "Bar", "Bar", true},  // 4
    {'A', "Cel", "Cel", "Cel", true},  // 5
    {'A', "Cor", "Mod", "Cor", true},  // 6
    {'A', "Cro", "Mod", "Mod", true},  // 7
    {'A', "Eng", "Eng", "Eng", true},  // 8
    {'A', "Fra", "Fra", "Fra", true},  // 9
    {'A', "His", "Mod", "Mod", true},  // 10
    {'A', "Nat", "Nat", "Nat", true},  // 11
    {'A', "Old", "Old", "Old", true},  // 12
    {'A', "Par", "Mod", "Mod", true},  // 13
    {'A', "Roy", "Roy", "Roy", true},  // 14
    {'A', "Sha", "Sha", "Sha", true},  // 15
    {'A', "Big", "Big", "Big", true},  // 16
    {'A', "004", "004", "004", true},  // 17
    {'A', "Lon", "Lon", "Lon", true},  // 18
    {'A', "Cl2", "Sea", "Sea", true},  // 19
    {'A', "Hea", "Sea", "Sea", true},  // 20
    {'A', "Sea", "Sea", "Sea", true},  // 21
    {'A', "Rhi", "Rhi", "Rhi", true},  // 22
    {'A', "Me2", "Me2", "Me2", true},  // 23
    {'A', "Doo", "Doo", "Doo", true},  // 24
    {'A', "Boy", "Rhi", "Boy", true},  // 25
    {'A', "Epi", "Epi", "Epi", true},  // 26
    {'A', "USR", "Big", "USR", true},  // 27
    {'A', "Pla", "Pla", "Pla", false}, // 28
    {'A', "SkN", "SkN", "SkN", false}, // 29
    {'A', "SkT", "SkT", "SkT", false}, // 30
    {'A', "SkF", "SkF", "SkF", false}, // 31
    {'B', "Bel", "Bel", "Bel", false}, // 32
    {'B', "Dia", "Dia", "Dia", false}, // 33
    {'B', "Kny", "Kny", "Kny", false}, // 34
    {'B', "Pas", "Pas", "Pas", false}, // 35
    {'B', "Rus", "Rus", "Rus", false}, // 36
    {'B', "Sla", "Sla", "Sla", false}, // 37
    {'B', "May", "May", "May", false}, // 38
    {'B', "Lub", "Lub", "Lub", false}, // 39
    {'C', "Fra", "Fra", "Fra", true},  // 40 (not deck 9's "Fra": another library)
    {'C', "Mus", "Mus", "Mus", false}, // 41
    {'C', "BS1", "BS1", "BS1", false}, // 42
    {'C', "BS2", "BS2", "BS2", false}, // 43
    {'C', "BS3", "BS3", "BS3", false}, // 44
    {'C', "Chi", "Chi", "Chi", true},  // 45
    {'C', "BIt", "BIt", "BIt", false}, // 46
    {'C', "Cze", "Cze", "Cze", false}, // 47
}};

// The library file of a deck 1-47; empty for deck 0 and anything else.
inline QString DeckLibrary(int deck) {
    if (deck < 1 || deck >= DeckCount) return {};
    switch (Decks[size_t(deck)].Library) {
    case 'A':
        return QString::fromLatin1(LibraryA);
    case 'B':
        return QString::fromLatin1(LibraryB);
    default:
        return QString::fromLatin1(LibraryC);
    }
}

// ---- Face names ----
// Card entries 1..32 run by rank (7, 8, 9, 10, jack, queen, king, ace) and
// within a rank by suit (hearts, diamonds, clubs, spades): entry 4(r-1)+s+1.
inline constexpr std::array<const char*, 4> SuitCodes = {"Ch", "Bu", "Kr", "Pi"};
inline constexpr std::array<const char*, 8> RankCodes = {"07", "08", "09", "10",
                                                         "2J", "3Q", "4K", "5A"};
inline constexpr int CardCount = 32;

// Rank 1..8 and suit 0..3 of a card entry 1..32.
constexpr int RankOfEntry(int entry) {
    return (entry - 1) / 4 + 1;
}
constexpr int SuitOfEntry(int entry) {
    return (entry - 1) % 4;
}

// The prefix a deck gives to a rank 1..8 (pips 1-4, courts 5-7, ace 8).
inline const char* PrefixForRank(const DeckInfo& d, int rank) {
    return rank <= 4 ? d.PipPrefix : rank <= 7 ? d.Prefix : d.AcePrefix;
}

// "Ch10Med", "Pi5AB", ...: the face of entry 1..32 in a deck 0..47, classic
// (no suffix) or large ("B").
inline QString FaceName(int deck, int entry, bool classic) {
    const DeckInfo& d = Decks.at(size_t(deck));
    const int rank = RankOfEntry(entry);
    return QString::fromLatin1(SuitCodes.at(size_t(SuitOfEntry(entry)))) +
           QString::fromLatin1(RankCodes.at(size_t(rank - 1))) +
           QString::fromLatin1(PrefixForRank(d, rank)) +
           (classic ? QString() : QStringLiteral("B"));
}

// Size of a face picture: 69 x 94 classic, else 146 x 198 (wide) or 126 x 198.
inline int FaceWidth(bool classic, bool wide) {
    return classic ? ClassicWidth : wide ? WideWidth : NarrowWidth;
}
inline int FaceHeight(bool classic) {
    return classic ? ClassicHeight : LargeHeight;
}

// ---- Back table ----
inline constexpr std::array<const char*, 10> BackStems = {
    "Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr",
    "Ob06Su", "Ob07Su", "Ob08XX", "Ob09XX", "Ob10XX"}; // pictures 1-7 are Monday..Sunday
inline constexpr std::array<const char*, BackStyleCount> BackPrefixes = {
    "", "Cl1", "Cl2", "Car", "Cro", "Che", "Dia", "Kni", "Ani", "Flo", "Pla", "Oth", "Rus"};

// Styles 8-11 have ten pictures, the others seven.
constexpr int BackPictureCount(int style) {
    return style >= 8 && style <= 11 ? 10 : 7;
}

// Back size suffixes: none in classic mode, "B" with a wide deck, "U" with a
// narrow one.
enum class BackSize { Classic, Wide, Narrow };

// "Ob06SuCar", "Ob01MoRU", ...: picture 1..10 of a style 0..12.
inline QString BackName(int style, int picture, bool turned, BackSize size) {
    QString n = QString::fromLatin1(BackStems.at(size_t(picture - 1)));
    if (turned) n += QLatin1Char('R');
    n += QString::fromLatin1(BackPrefixes.at(size_t(style)));
    if (size == BackSize::Wide) n += QLatin1Char('B');
    if (size == BackSize::Narrow) n += QLatin1Char('U');
    return n;
}

// Upright size of a back (turned: width and height swapped).
inline int BackWidth(BackSize size) {
    return size == BackSize::Classic ? ClassicWidth
           : size == BackSize::Wide  ? WideWidth
                                     : NarrowWidth;
}
inline int BackHeight(BackSize size) {
    return size == BackSize::Classic ? ClassicHeight : LargeHeight;
}

// What exists where:
// - program: faces "Ch07".."Pi5A" as 16-colour BITMAP resources (69 x 94) and
//   "Ch07B".."Pi5AB" as RCDATA PNG (146 x 198); backs of style 0 as BITMAP
//   "Ob01Mo".."Ob07Su" (69 x 94), "Ob01MoR".."Ob07SuR" (94 x 69) and RCDATA
//   PNG "Ob01MoB".."Ob07SuB" (146 x 198), "Ob01MoRB".."Ob07SuRB" (198 x 146).
// - deck libraries: every face name of their decks as RCDATA PNG, classic
//   (69 x 94) and large ("B"), stored with the ellipse inverted.
// - QivCards06B.dll, besides its decks: every back of styles 1-12 in the three
//   sizes (suffix none, "B", "U") upright and turned, and style 0's backs in
//   the narrow size ("Ob01MoU".."Ob07SuU", "Ob01MoRU".."Ob07SuRU"), as RCDATA
//   PNG. Backs are stored plain.

// ---- The restoring ellipse ----
// True for the pixels whose centre lies inside the ellipse with the bounding
// box (margin, margin) - (w - margin, h - margin).
inline bool InsideInvertEllipse(int x, int y, int w, int h, int margin = InvertMargin) {
    const double rx = (w - 2.0 * margin) / 2.0, ry = (h - 2.0 * margin) / 2.0;
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (x + 0.5 - w / 2.0) / rx, dy = (y + 0.5 - h / 2.0) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// Replaces the colour of every pixel inside the ellipse by its complement
// (alpha stays). Its own inverse; the picture becomes 32-bit ARGB (or RGB32
// when it has no alpha) first, so nothing is lost on the way.
inline void InvertEllipse(QImage& img, int margin = InvertMargin) {
    if (img.isNull()) return;
    const QImage::Format f = img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (img.format() != f) img = img.convertToFormat(f);
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (InsideInvertEllipse(x, y, w, h, margin)) row[x] ^= 0x00FFFFFFu;
    }
}

// ---- 16-colour bitmaps ----
// The 16 colours of the classic bitmaps (the standard VGA set).
inline constexpr std::array<QRgb, 16> Palette16 = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// The nearest of the 16 colours (alpha is ignored: draw on an opaque
// background first).
inline int NearestPalette16(QRgb c) {
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i < 16; ++i) {
        const int dr = qRed(c) - qRed(Palette16[size_t(i)]);
        const int dg = qGreen(c) - qGreen(Palette16[size_t(i)]);
        const int db = qBlue(c) - qBlue(Palette16[size_t(i)]);
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestD) bestD = d, best = i;
    }
    return best;
}

// A 4-bit BMP file (with its 14-byte file header) of the picture in the 16
// colours. Ordered dithering keeps shades readable.
inline QByteArray EncodeBmp16(const QImage& source, bool dither = true) {
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    const int stride = ((w * 4 + 31) / 32) * 4;
    const uint32_t pixelOffset = 14 + 40 + 16 * 4;
    QByteArray b;
    auto u16 = [&](uint16_t v) {
        char t[2];
        qToLittleEndian(v, t);
        b.append(t, 2);
    };
    auto u32 = [&](uint32_t v) {
        char t[4];
        qToLittleEndian(v, t);
        b.append(t, 4);
    };
    b.append("BM", 2);
    u32(pixelOffset + uint32_t(stride * h));
    u32(0);
    u32(pixelOffset);
    u32(40);
    u32(uint32_t(w));
    u32(uint32_t(h));
    u16(1);
    u16(4);
    u32(0);
    u32(uint32_t(stride * h));
    u32(2835);
    u32(2835);
    u32(16);
    u32(16);
    for (QRgb c : Palette16) {
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append('\0');
    }
    static constexpr int Bayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb c = src[x];
            if (dither) {
                const int t = (Bayer[y & 3][x & 3] - 8) * 2;
                c = qRgb(qBound(0, qRed(c) + t, 255), qBound(0, qGreen(c) + t, 255),
                         qBound(0, qBlue(c) + t, 255));
            }
            const int i = NearestPalette16(c);
            row[x / 2] = char(uint8_t(row[x / 2]) | (x % 2 ? i : i << 4));
        }
        b.append(row);
    }
    return b;
}

} // namespace CardArt
