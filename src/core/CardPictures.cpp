#include "core/CardPictures.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/LinkMessage.h"
#include "core/Resample.h"
#include "core/Resources.h"
#include "platform/Clock.h"
#include "platform/ResourceModules.h"
#include "words/Words.generated.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QSet>
#include <QtEndian>
#include <array>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcCards, "zorvak.core.cards")

using namespace CardArt;
using ResourceModules::Type;

namespace {

// One loader run is the outermost call of either loader with whatever it
// calls in turn; each missing library is reported once in it.
int g_runDepth = 0;
QSet<QString> g_reported;

struct RunGuard {
    RunGuard() {
        if (g_runDepth++ == 0) g_reported.clear();
    }
    ~RunGuard() { --g_runDepth; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
};

void ReportMissing(const QString& library) {
    if (g_reported.contains(library)) return;
    g_reported.insert(library);
    ShowLinkMessage(W::CantFindFile() + QLatin1Char(' ') + library);
}

// The picture at exactly w x h: taken as it is when it has that size, else
// drawn at (0, 0) on a white picture of that size (a bitmap given that size
// and then assigned the picture).
QImage Sized(const QImage& img, int w, int h) {
    if (img.width() == w && img.height() == h) return img;
    QImage out(w, h, QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    return out;
}

// A PNG of a library: nullopt when the library is not there, lacks the
// picture, or holds something that is no picture of that size.
std::optional<QImage> LibraryPng(const QString& library, const QString& name, int w, int h) {
    QByteArray bytes;
    try {
        if (!ResourceModules::Load(library, Type::Rcdata, name, bytes)) return std::nullopt;
    } catch (const ResourceModules::ResourceNotFound&) {
        qCWarning(lcCards) << library << "has no picture" << name;
        return std::nullopt;
    }
    QImage img;
    if (!img.loadFromData(bytes, "PNG") || img.width() != w || img.height() != h) {
        qCWarning(lcCards) << library << "holds no usable picture" << name;
        return std::nullopt;
    }
    return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32
                                                     : QImage::Format_RGB32);
}

// The program's own pictures are part of the build: a missing one throws.
QImage ProgramPng(const QString& name) {
    QImage img;
    LoadPngFromModule(name, QString(), img);
    return img;
}

QImage ProgramBitmap(const QString& name) {
    QByteArray dib;
    ResourceModules::Load(QString(), Type::Bitmap, name, dib);
    QImage img = DecodeDib(dib);
    if (img.isNull()) throw ResourceError("bitmap resource " + name.toStdString() + " is damaged");
    return img.convertToFormat(QImage::Format_RGB32);
}

// Faces 1..32 of a library deck, restored; nullopt when any is missing.
std::optional<std::vector<QImage>> LibraryFaces(int deck, bool classic) {
    const QString library = DeckLibrary(deck);
    const int w = FaceWidth(classic, Decks[size_t(deck)].Wide), h = FaceHeight(classic);
    std::vector<QImage> faces;
    for (int e = 1; e <= CardCount; ++e) {
        std::optional<QImage> img = LibraryPng(library, FaceName(deck, e, classic), w, h);
        if (!img) return std::nullopt;
        InvertEllipse(*img);
        faces.push_back(std::move(*img));
    }
    return faces;
}

std::vector<QImage> ProgramFaces(bool classic) {
    std::vector<QImage> faces;
    for (int e = 1; e <= CardCount; ++e)
        faces.push_back(classic ? ProgramBitmap(FaceName(0, e, true))
                                : ProgramPng(FaceName(0, e, false)));
    return faces;
}

struct Backs {
    std::vector<QImage> Upright, Turned;
};

std::optional<Backs> LibraryBacks(int style, BackSize size) {
    const QString library = QString::fromLatin1(BackLibrary);
    const int w = BackWidth(size), h = BackHeight(size);
    Backs b;
    for (int i = 1; i <= BackPictureCount(style); ++i) {
        std::optional<QImage> up = LibraryPng(library, BackName(style, i, false, size), w, h);
        if (!up) return std::nullopt;
        b.Upright.push_back(std::move(*up));
    }
    for (int i = 1; i <= BackPictureCount(style); ++i) {
        std::optional<QImage> turned = LibraryPng(library, BackName(style, i, true, size), h, w);
        if (!turned) return std::nullopt;
        b.Turned.push_back(std::move(*turned));
    }
    return b;
}

Backs ProgramBacks(bool classic) {
    Backs b;
    const BackSize size = classic ? BackSize::Classic : BackSize::Wide;
    for (int turned = 0; turned < 2; ++turned) {
        for (int i = 1; i <= BackPictureCount(0); ++i) {
            const QString name = BackName(0, i, turned != 0, size);
            (turned ? b.Turned : b.Upright)
                .push_back(classic ? ProgramBitmap(name) : ProgramPng(name));
        }
    }
    return b;
}

// Puts the backs into the tables. Entries past the style's last picture
// repeat its pictures, so that an index kept from a ten-picture style still
// shows a back of the current one.
void StoreBacks(const Backs& b, bool classic) {
    const int n = int(b.Upright.size());
    for (int i = 1; i <= 10; ++i) {
        const size_t k = size_t((i - 1) % n);
        if (classic) {
            Core.BackBitmaps[i] = Sized(b.Upright[k], ClassicWidth, ClassicHeight);
            Core.BackBitmapsSideways[i] = Sized(b.Turned[k], ClassicHeight, ClassicWidth);
        } else {
            Core.BackPngs[i] = b.Upright[k];
            Core.BackPngsSideways[i] = b.Turned[k];
        }
    }
}

uint32_t Le32(const QByteArray& b, int at) {
    return qFromLittleEndian<uint32_t>(b.constData() + at);
}

} // namespace

QImage DecodeDib(const QByteArray& dib) {
    // A header that claims a huge picture would have the decoder allocate
    // it, whatever the few bytes that follow hold.
    const auto sidesFit = [&dib](qsizetype at) {
        if (dib.size() < at + 8) return false;
        const int64_t w = int32_t(Le32(dib, at)), h = int32_t(Le32(dib, at + 4));
        return w > 0 && w <= DibMaxSide && h != 0 && h >= -DibMaxSide && h <= DibMaxSide;
    };
    if (dib.startsWith("BM")) return sidesFit(18) ? QImage::fromData(dib, "BMP") : QImage();
    if (dib.size() < 40) return {};
    const uint32_t headerSize = Le32(dib, 0);
    if (headerSize < 40 || headerSize > uint32_t(dib.size()) || !sidesFit(4)) return {};
    const int bitCount = qFromLittleEndian<uint16_t>(dib.constData() + 14);
    const uint32_t compression = Le32(dib, 16);
    uint32_t colours = Le32(dib, 32);
    if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
    if (colours > 256) return {};
    uint32_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    const uint32_t offset = 14 + headerSize + masks + colours * 4;
    QByteArray file("BM", 2);
    char t[4];
    qToLittleEndian(uint32_t(14 + dib.size()), t);
    file.append(t, 4);
    file.append(4, '\0');
    qToLittleEndian(offset, t);
    file.append(t, 4);
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

int CardEntryOfCode(std::string_view code) {
    if (code.size() != 2) return 0;
    // Rank and suit bytes of code page 1251: 7 8 9 1(0) В Д К Т and ч б к п.
    static constexpr std::array<uint8_t, 8> ranks = {'7', '8', '9', '1', 0xC2, 0xC4, 0xCA, 0xD2};
    static constexpr std::array<uint8_t, 4> suits = {0xF7, 0xE1, 0xEA, 0xEF};
    int rank = 0, suit = -1;
    for (int r = 0; r < 8; ++r)
        if (ranks[size_t(r)] == uint8_t(code[0])) rank = r + 1;
    for (int s = 0; s < 4; ++s)
        if (suits[size_t(s)] == uint8_t(code[1])) suit = s;
    if (rank == 0 || suit < 0) return 0;
    return 4 * (rank - 1) + suit + 1;
}

const QImage* CardFaceBitmap(std::string_view code) {
    const int e = CardEntryOfCode(code);
    return e ? &Core.FaceBitmaps[e] : nullptr;
}

const QImage* CardFacePng(std::string_view code) {
    const int e = CardEntryOfCode(code);
    return e ? &Core.FacePngs[e] : nullptr;
}

int32_t CardInsetFor(bool wideFaces, int windowSize) {
    return wideFaces || windowSize == 1 ? 0 : 5;
}

void UpdateCardWidth() {
    // The card-size table: each row that holds overrides the one before.
    int32_t w = 71, h = 96;
    uint8_t classic = 1;
    if (Core.ScaleFactor >= 1.3) {
        w = ScaleSize(Core.WideCardFaces ? 71 : 61);
        h = ScaleSize(96);
        classic = 0;
    }
    if (Core.ScaleFactor >= 2.0) {
        w = Core.WideCardFaces ? WideWidth : NarrowWidth;
        h = 198;
        classic = 2;
    }
    Core.CardWidth = w;
    Core.CardHeight = h;
    Core.ClassicCards = classic;
}

bool LoadDeckFaces() {
    RunGuard run;
    bool result = true;
    const bool classic = Core.ClassicCards == 1;
    int deck = Core.CardFacesIndex;
    if (deck >= DeckCount) {
        deck = 0;
        Core.CardFacesIndex = 0;
        result = false;
    }
    std::vector<QImage> faces;
    if (deck != 0) {
        std::optional<std::vector<QImage>> lib = LibraryFaces(deck, classic);
        if (lib) {
            faces = std::move(*lib);
        } else {
            ReportMissing(DeckLibrary(deck));
            result = false;
            deck = 0;
            Core.CardFacesIndex = 0;
        }
    }
    // From here on a fallback is deck 0 with deck 0's own rules.
    if (deck == 0) faces = ProgramFaces(classic);
    for (int e = 1; e <= CardCount; ++e) {
        if (classic)
            Core.FaceBitmaps[e] = Sized(faces[size_t(e - 1)], ClassicWidth, ClassicHeight);
        else
            Core.FacePngs[e] = faces[size_t(e - 1)];
    }
    Core.WideCardFaces = Decks[size_t(deck)].Wide;
    Core.CardInset = CardInsetFor(Core.WideCardFaces, Core.WindowSize);
    UpdateCardWidth();
    ClearScaledCardCache();
    LoadDeckBacks();
    return result;
}

bool LoadDeckBacks() {
    RunGuard run;
    int style = Core.CardBacksIndex;
    if (style >= BackStyleCount) {
        // A damaged settings file: the built-in backs, no message.
        style = 0;
        Core.CardBacksIndex = 0;
    }
    const bool classic = Core.ClassicCards == 1;
    const bool fromProgram = style == 0 && (Core.WideCardFaces || classic);
    if (!fromProgram) {
        const BackSize size = classic              ? BackSize::Classic
                              : Core.WideCardFaces ? BackSize::Wide
                                                   : BackSize::Narrow;
        if (std::optional<Backs> b = LibraryBacks(style, size)) {
            StoreBacks(*b, classic);
            ClearScaledCardCache();
            return true;
        }
        ReportMissing(QString::fromLatin1(BackLibrary));
        Core.CardBacksIndex = 0;
        if (!classic && !Core.WideCardFaces) {
            // The program has no narrow backs: the built-in deck too, which
            // loads the built-in backs through its own call of this routine.
            Core.CardFacesIndex = 0;
            LoadDeckFaces();
            return false;
        }
        StoreBacks(ProgramBacks(classic), classic);
        ClearScaledCardCache();
        return false;
    }
    StoreBacks(ProgramBacks(classic), classic);
    ClearScaledCardCache();
    return true;
}

int WeekdayBackIndex(const QDate& today, bool oneDeckAlways, int backStyle,
                     const std::function<int()>& random1to10) {
    int index = today.dayOfWeek(); // Monday 1 .. Sunday 7
    if (oneDeckAlways) index = 7;
    if (backStyle >= 8 && backStyle <= 11) index = random1to10();
    return index;
}

void PickWeekdayBack() {
    Core.BackPictureIndex =
        uint8_t(WeekdayBackIndex(Clock::Now().date(), Core.OneDeckAlways, Core.CardBacksIndex,
                                 [] { return Rng::Below(10) + 1; }));
}
