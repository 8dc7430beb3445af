/*
 * Checks how cards and backs are named, how large they are, and how the loaders fill Core from the
 * program or from card libraries. The loader tests write made-up libraries into a temporary
 * folder, set the scale and the deck and back indexes, call LoadDeckFaces or LoadDeckBacks, then
 * inspect the pictures, the corrected indexes and the messages. Faces are stored in the libraries
 * with an ellipse inverted, which the loader has to undo. Core, the clock, the random generator
 * and the module cache are shared, so tests reset or seed what they use. The last tests run the
 * same loaders on the libraries the build made.
 */
#include "core/CardPictures.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "platform/Clock.h"
#include "platform/ResourceModules.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

#include "PeWriter.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace CardArt;
using PeWriter::Key;

namespace {

// ---- Names and tables ----

TEST(CardNames, FacesByDeckRankAndSize) {
    struct Case {
        int deck, entry;
        bool classic;
        const char* name;
    };
    // Entries go by rank in groups of four, with the suits in the order Ch, Bu, Kr, Pi. Entry 23
    // is index 22: 22 / 4 = 5 is the sixth rank, 3Q, and 22 % 4 = 2 is the third suit, Kr. The
    // suffix can change within a deck: deck 7 has Mod on its seven and ace but Cro on its jack and
    // king. Large pictures end in an additional B.
    const Case cases[] = {
        {7, 1, false, "Ch07ModB"},  {7, 17, false, "Ch2JCroB"},  {7, 29, false, "Ch5AModB"},
        {7, 25, true, "Ch4KCro"},   {1, 13, true, "Ch10Med"},    {1, 13, false, "Ch10MedB"},
        {0, 32, true, "Pi5A"},      {0, 32, false, "Pi5AB"},     {0, 1, true, "Ch07"},
        {6, 30, false, "Bu5ACorB"}, {6, 14, true, "Bu10Mod"},    {19, 23, true, "Kr3QCl2"},
        {19, 11, true, "Kr09Sea"},  {27, 4, false, "Pi07BigB"},  {27, 28, false, "Pi4KUSRB"},
        {40, 2, true, "Bu07Fra"},   {45, 20, false, "Pi2JChiB"}, {47, 31, true, "Kr5ACze"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaceName(c.deck, c.entry, c.classic), QLatin1String(c.name))
            << c.deck << " " << c.entry;
}

TEST(CardNames, LibrariesAndWidths) {
    // Deck 0 is the program's own and has no library; a number past the last deck, such as 48,
    // gives an empty name too.
    EXPECT_TRUE(DeckLibrary(0).isEmpty());
    EXPECT_EQ(DeckLibrary(1), "QivCards06A.dll");
    EXPECT_EQ(DeckLibrary(31), "QivCards06A.dll");
    EXPECT_EQ(DeckLibrary(32), "QivCards06B.dll");
    EXPECT_EQ(DeckLibrary(39), "QivCards06B.dll");
    EXPECT_EQ(DeckLibrary(40), "QivCards06C.dll");
    EXPECT_EQ(DeckLibrary(47), "QivCards06C.dll");
    EXPECT_TRUE(DeckLibrary(48).isEmpty());
    for (int d = 0; d < DeckCount; ++d) {
        // Width belongs to the deck and not to its library: decks 40 and 45 are wide while their
        // neighbours in the same library are narrow.
        const bool wide = d <= 27 || d == 40 || d == 45;
        EXPECT_EQ(Decks[size_t(d)].Wide, wide) << d;
    }
}

TEST(CardNames, Backs) {
    // A name is "Ob", the picture in two digits, a day part, R if turned, the style's suffix, then
    // U for narrow or B for wide. The day part does not identify the picture, since 6 and 7 both
    // carry Su.
    EXPECT_EQ(BackName(3, 6, false, BackSize::Classic), "Ob06SuCar");
    EXPECT_EQ(BackName(0, 1, false, BackSize::Narrow), "Ob01MoU");
    EXPECT_EQ(BackName(0, 1, true, BackSize::Narrow), "Ob01MoRU");
    EXPECT_EQ(BackName(0, 7, true, BackSize::Wide), "Ob07SuRB");
    EXPECT_EQ(BackName(0, 7, false, BackSize::Classic), "Ob07Su");
    // Traced: Ob, 10, XX for a picture beyond the weekdays, R for turned, Rus for the style, B for
    // wide. The name is formed although this style counts only seven pictures.
    EXPECT_EQ(BackName(12, 10, true, BackSize::Wide), "Ob10XXRRusB");
    // Styles 8 to 11 are the ones with ten pictures, and they are also the ones whose back is
    // drawn at random below.
    for (int s = 0; s < BackStyleCount; ++s)
        EXPECT_EQ(BackPictureCount(s), s >= 8 && s <= 11 ? 10 : 7) << s;
}

TEST(CardNames, CodesToEntries) {
    EXPECT_EQ(CardEntryOfCode("7\xF7"), 1);     // seven of hearts
    // The ten is written with the single character 1, so a code is exactly two bytes. Its entry is
    // three full ranks plus the second suit: 3 * 4 + 2 = 14.
    EXPECT_EQ(CardEntryOfCode("1\xE1"), 14);    // ten of diamonds
    EXPECT_EQ(CardEntryOfCode("\xC2\xEA"), 19); // jack of clubs
    EXPECT_EQ(CardEntryOfCode("\xD2\xEF"), 32); // ace of spades
    // Both bytes must be known and nothing may follow: a third character, an unknown rank or a
    // plain letter as the suit gives 0.
    for (const char* no : {"##", "00", "", "7", "7\xF7x", "X\xF7", "7h"})
        EXPECT_EQ(CardEntryOfCode(no), 0) << no;
    Core = CoreState{};
    EXPECT_EQ(CardFaceBitmap("##"), nullptr);
    EXPECT_EQ(CardFacePng("00"), nullptr);
    // The pointer leads into Core itself and is no copy, so a later load changes what it shows.
    EXPECT_EQ(CardFacePng("\xC4\xF7"), &Core.FacePngs[21]);
    EXPECT_EQ(CardFaceBitmap("9\xEF"), &Core.FaceBitmaps[12]);
}

// ---- The restoring ellipse ----

TEST(CardInversion, RoundTripAndRegion) {
    for (const QSize size : {QSize(69, 94), QSize(146, 198), QSize(126, 198), QSize(198, 126)}) {
        // This format keeps colour and alpha unmultiplied, so random pixels read back exactly as
        // they were set.
        QImage img(size, QImage::Format_ARGB32);
        // A fixed seed makes the random picture, and with it any failure, repeatable.
        QRandomGenerator rng(7);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, rng.generate());
        QImage stored = img;
        InvertEllipse(stored);
        EXPECT_NE(stored, img);
        const int w = size.width(), h = size.height();
        // Corners and the margin stay; the middle is inverted.
        EXPECT_EQ(stored.pixel(0, 0), img.pixel(0, 0));
        // The last row before the margin ends is untouched and the first row past it is inverted;
        // the row at the margin itself is left unchecked.
        EXPECT_EQ(stored.pixel(w / 2, InvertMargin - 1), img.pixel(w / 2, InvertMargin - 1));
        EXPECT_EQ(stored.pixel(InvertMargin - 1, h / 2), img.pixel(InvertMargin - 1, h / 2));
        // The mask flips the three colour bytes and leaves alpha alone. Since flipping twice gives
        // the old value, the same function serves for storing and for restoring.
        EXPECT_EQ(stored.pixel(w / 2, h / 2), img.pixel(w / 2, h / 2) ^ 0x00FFFFFFu);
        EXPECT_EQ(stored.pixel(w / 2, InvertMargin + 1),
                  img.pixel(w / 2, InvertMargin + 1) ^ 0x00FFFFFFu);
        // Alpha is kept, and a second pass gives the picture back.
        EXPECT_EQ(qAlpha(stored.pixel(w / 2, h / 2)), qAlpha(img.pixel(w / 2, h / 2)));
        InvertEllipse(stored);
        EXPECT_EQ(stored, img);
    }
}

// ---- Card width and inset ----

TEST(CardGeometry, WidthAndInsetTable) {
    struct Case {
        double scale;
        bool wide;
        int width, height, classic;
    };
    // Below 1.3 each deck is 71 by 96, narrow ones included. From 1.3 the wide width is 71 and the
    // narrow one 61 times the scale: 61 * 1.7 = 103.7 gives 104. From 2.0 on the size stops
    // growing and stays at that of the pictures, 146 or 126 by 198.
    const Case cases[] = {
        {1.0, true, 71, 96, 1},    {1.0, false, 71, 96, 1},   {1.29, false, 71, 96, 1},
        {1.3, true, 92, 125, 0},   {1.3, false, 79, 125, 0},  {1.7, true, 121, 163, 0},
        {1.7, false, 104, 163, 0}, {1.9, false, 116, 182, 0}, {2.0, true, 146, 198, 2},
        {2.0, false, 126, 198, 2}, {2.6, true, 146, 198, 2},  {2.6, false, 126, 198, 2},
    };
    for (const Case& c : cases) {
        Core = CoreState{};
        Core.ScaleFactor = c.scale;
        Core.WideCardFaces = c.wide;
        UpdateCardWidth();
        EXPECT_EQ(Core.CardWidth, c.width) << c.scale << " " << c.wide;
        EXPECT_EQ(Core.CardHeight, c.height) << c.scale;
        EXPECT_EQ(Core.ClassicCards, c.classic) << c.scale;
    }
    for (int size = 1; size <= 5; ++size) {
        EXPECT_EQ(CardInsetFor(true, size), 0);
        // Only narrow decks are inset, and not in the smallest window, where they are drawn at the
        // full classic width.
        EXPECT_EQ(CardInsetFor(false, size), size == 1 ? 0 : 5);
    }
}

// ---- The back of the day ----

TEST(WeekdayBack, RulesWithInjectedDateAndRandom) {
    const QDate saturday(2024, 6, 15), wednesday(2024, 6, 12);
    int calls = 0;
    // Replaces the random source. Nine is no weekday number, so it shows up only when the random
    // choice was used, and the counter shows whether the source was asked.
    auto nine = [&] {
        ++calls;
        return 9;
    };
    // Without the flag the back is the day number counted from Monday, so Saturday is 6 and
    // Wednesday 3. With the flag it is 7 on any day.
    EXPECT_EQ(WeekdayBackIndex(saturday, false, 3, nine), 6);
    EXPECT_EQ(WeekdayBackIndex(wednesday, false, 0, nine), 3);
    EXPECT_EQ(WeekdayBackIndex(wednesday, true, 12, nine), 7);
    // The other styles must not draw a number at all, as that would advance a seeded sequence.
    EXPECT_EQ(calls, 0);
    for (int style : {8, 9, 10, 11}) {
        EXPECT_EQ(WeekdayBackIndex(wednesday, false, style, nine), 9);
        EXPECT_EQ(WeekdayBackIndex(saturday, true, style, nine), 9); // random wins
    }
    // Four styles, asked twice each.
    EXPECT_EQ(calls, 8);

    Core = CoreState{};
    // Fixes the date to a Saturday, so that the variant without parameters can be tested on any
    // day.
    Clock::Set([] { return QDateTime(QDate(2024, 6, 15), QTime(12, 0)); });
    Core.CardBacksIndex = 3;
    PickWeekdayBack();
    EXPECT_EQ(Core.BackPictureIndex, 6);
    Core.CardBacksIndex = 8;
    Core.OneDeckAlways = true;
    // With the same seed the second loop has to repeat the first draw for draw, which holds only
    // if each pick uses the generator in the same way.
    Rng::Seed(5);
    std::vector<int> seen;
    for (int i = 0; i < 200; ++i) {
        PickWeekdayBack();
        seen.push_back(Core.BackPictureIndex);
    }
    Rng::Seed(5);
    for (int i = 0; i < 200; ++i) {
        PickWeekdayBack();
        EXPECT_EQ(Core.BackPictureIndex, seen[size_t(i)]);
    }
    // The range is 1 to 10 with both ends reached; the fixed seed makes this repeatable and not a
    // matter of chance.
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 1);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 10);
    // The injected clock is global and would otherwise stay in force for the tests that follow.
    Clock::Set({});
}

// ---- The loaders with fixture libraries ----

std::vector<uint8_t> Png(QSize size, QRgb colour, bool invert) {
    // PNG is lossless, so loaded pictures can be compared exactly. With invert set, the picture is
    // stored the way a library keeps a face, and only a loader that restores it gets the plain
    // colour back.
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    if (invert) InvertEllipse(img);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return {b.begin(), b.end()};
}

constexpr QRgb FaceColour = 0xFF10A040;
constexpr QRgb BackColour = 0xFF2040C0;

// Common ground for the loader tests: an empty program folder, recorded dialogs, and Core and the
// module cache reset before each test.
struct CardLoaders : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;

    void SetUp() override {
        Core = CoreState{};
        ResourceModules::ClearCache();
    }

    // Every face of a deck in one size, stored the way the libraries store
    // them; `skip` leaves one name out.
    static void AddFaces(std::vector<PeWriter::Resource>& res, int deck, bool classic,
                         const QString& skip = {}) {
        const QSize size(FaceWidth(classic, Decks[size_t(deck)].Wide), FaceHeight(classic));
        for (int e = 1; e <= CardCount; ++e) {
            const QString name = FaceName(deck, e, classic);
            // Leaves a gap under that name; a caller may then add its own resource there, such as
            // a damaged picture.
            if (name == skip) continue;
            res.push_back(
                {Key::Number(10), Key::Text(name.toStdString()), 0, Png(size, FaceColour, true)});
        }
    }
    // Adds each back upright and turned. Unlike the faces, backs are stored plainly, without the
    // inverted ellipse.
    static void AddBacks(std::vector<PeWriter::Resource>& res, int style, BackSize size) {
        const QSize up(BackWidth(size), BackHeight(size));
        for (int i = 1; i <= BackPictureCount(style); ++i) {
            res.push_back({Key::Number(10),
                           Key::Text(BackName(style, i, false, size).toStdString()), 0,
                           Png(up, BackColour, false)});
            res.push_back({Key::Number(10), Key::Text(BackName(style, i, true, size).toStdString()),
                           0, Png(up.transposed(), BackColour, false)});
        }
    }
    // Does not clear the module cache, so libraries must be written before the first load, or the
    // caller has to clear the cache.
    void Write(const QString& name, const std::vector<PeWriter::Resource>& res) {
        auto b = PeWriter::Build(res, PeWriter::Format::Pe32Plus);
        folder.Write(name, std::string(b.begin(), b.end()));
    }
    QStringList Messages() const {
        QStringList out;
        // Keeps only the dialogs of the Link kind, in which the missing library is reported; other
        // kinds are left out.
        for (const ShownDialog& d : dialogs.shown)
            if (d.kind == ShownDialog::Link) out << d.text;
        return out;
    }
    static QString Missing(const char* library) {
        return W::CantFindFile() + ' ' + QLatin1String(library);
    }
    // Large mode at the given scale (classic below 1.3).
    static void Mode(double scale, int windowSize) {
        // Sets only the mode. Card width, inset and the wide flag are left to LoadDeckFaces, so
        // that the tests can check what it makes of them.
        Core.ScaleFactor = scale;
        Core.ClassicCards = scale < 1.3 ? 1 : scale < 2.0 ? 0 : 2;
        Core.WindowSize = uint8_t(windowSize);
    }
    // Compares alpha as well as colour. An image without pixels counts as matching.
    static bool AllPixels(const QImage& img, QRgb c) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != c) return false;
        return true;
    }
};

TEST_F(CardLoaders, BuiltInDeckInBothModes) {
    Mode(1.0, 1);
    EXPECT_TRUE(LoadDeckFaces());
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(Core.WideCardFaces);
    EXPECT_EQ(Core.CardWidth, 71);
    for (int e = 1; e <= CardCount; ++e)
        EXPECT_EQ(Core.FaceBitmaps[e].size(), QSize(69, 94)) << e;
    // All ten slots are filled although this style counts only seven pictures.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(Core.BackBitmaps[i].size(), QSize(69, 94));
        EXPECT_EQ(Core.BackBitmapsSideways[i].size(), QSize(94, 69));
    }
    Mode(2.0, 5);
    EXPECT_TRUE(LoadDeckFaces());
    EXPECT_EQ(Core.CardWidth, 146);
    EXPECT_EQ(Core.CardInset, 0);
    for (int e = 1; e <= CardCount; ++e)
        EXPECT_EQ(Core.FacePngs[e].size(), QSize(146, 198)) << e;
    EXPECT_EQ(Core.BackPngs[1].size(), QSize(146, 198));
    EXPECT_EQ(Core.BackPngsSideways[7].size(), QSize(198, 146));
}

TEST_F(CardLoaders, LibraryDeckIsRestored) {
    std::vector<PeWriter::Resource> res;
    // Only the large pictures are written, as scale 1.7 asks for no others.
    AddFaces(res, 7, false);
    Write("QivCards06A.dll", res);
    Mode(1.7, 4);
    Core.CardFacesIndex = 7;
    EXPECT_TRUE(LoadDeckFaces());
    EXPECT_TRUE(Messages().isEmpty());
    // The index is unchanged, which tells a real load from a fallback to deck 0.
    EXPECT_EQ(Core.CardFacesIndex, 7);
    EXPECT_TRUE(Core.WideCardFaces);
    EXPECT_EQ(Core.CardInset, 0);
    // At scale 1.7 this is 71 * 1.7 = 120.7, rounded to 121.
    EXPECT_EQ(Core.CardWidth, ScaleSize(71));
    for (int e = 1; e <= CardCount; ++e)
        EXPECT_TRUE(AllPixels(Core.FacePngs[e], FaceColour)) << e;
}

TEST_F(CardLoaders, NarrowDeckTakesNarrowBacksFromTheBackLibrary) {
    std::vector<PeWriter::Resource> a, b;
    AddFaces(a, 28, false);
    AddFaces(a, 28, true);
    Write("QivCards06A.dll", a);
    // Wide and classic backs of style 0 come from the program, but its narrow ones are in the
    // second library, so a narrow deck needs two libraries at once.
    AddBacks(b, 0, BackSize::Narrow);
    AddBacks(b, 8, BackSize::Classic);
    Write("QivCards06B.dll", b);

    Mode(1.7, 3);
    Core.CardFacesIndex = 28;
    EXPECT_TRUE(LoadDeckFaces());
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_FALSE(Core.WideCardFaces);
    // Both follow from the narrow deck: window size 3 gives the inset of 5, and 61 * 1.7 = 103.7
    // gives the width of 104.
    EXPECT_EQ(Core.CardInset, 5);
    EXPECT_EQ(Core.CardWidth, 104);
    EXPECT_EQ(Core.FacePngs[1].size(), QSize(126, 198));
    EXPECT_TRUE(AllPixels(Core.BackPngs[1], BackColour));
    EXPECT_EQ(Core.BackPngs[7].size(), QSize(126, 198));
    EXPECT_EQ(Core.BackPngsSideways[7].size(), QSize(198, 126));

    // Style 8 in classic mode: ten backs of each kind.
    Mode(1.0, 1);
    // Needs no new write: the classic faces and the backs of style 8 were put into the libraries
    // before the first load.
    Core.CardBacksIndex = 8;
    EXPECT_TRUE(LoadDeckFaces());
    EXPECT_EQ(Core.CardWidth, 71);
    EXPECT_EQ(Core.CardInset, 0);
    EXPECT_TRUE(AllPixels(Core.FaceBitmaps[32], FaceColour));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(AllPixels(Core.BackBitmaps[i], BackColour)) << i;
        EXPECT_EQ(Core.BackBitmapsSideways[i].size(), QSize(94, 69));
    }
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(CardLoaders, MissingPartialOrCorruptDeckLibraryFallsBackToDeckZero) {
    struct Case {
        const char* what;
        int deck;
        std::function<void(CardLoaders&)> make;
        const char* library;
    };
    const Case cases[] = {
        {"missing", 5, [](CardLoaders&) {}, "QivCards06A.dll"},
        {"partial", 33,
         [](CardLoaders& t) {
             std::vector<PeWriter::Resource> res;
             // One face of 32 is enough to reject the whole deck, so no mix of two decks can
             // remain.
             AddFaces(res, 33, false, FaceName(33, 20, false));
             t.Write("QivCards06B.dll", res);
         },
         "QivCards06B.dll"},
        {"not a library", 41,
         [](CardLoaders& t) { t.folder.Write("QivCards06C.dll", std::string(5000, 'x')); },
         "QivCards06C.dll"},
        {"damaged picture", 45,
         [](CardLoaders& t) {
             std::vector<PeWriter::Resource> res;
             // The same gap as above, but filled with bytes that begin like a PNG and then break
             // off, so the name is found and decoding fails.
             AddFaces(res, 45, false, FaceName(45, 3, false));
             res.push_back({Key::Number(10),
                            Key::Text(FaceName(45, 3, false).toStdString()),
                            0,
                            {0x89, 'P', 'N', 'G', 1, 2, 3}});
             t.Write("QivCards06C.dll", res);
         },
         "QivCards06C.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before the library is written and loaded, or a module remembered from the
        // previous round could answer instead.
        ResourceModules::ClearCache();
        dialogs.Clear();
        c.make(*this);
        Mode(1.7, 4);
        Core.CardFacesIndex = uint8_t(c.deck);
        Core.CardBacksIndex = 0;
        EXPECT_FALSE(LoadDeckFaces());
        // Exactly one message, however many pictures were affected.
        EXPECT_EQ(Messages(), QStringList{Missing(c.library)});
        // Deck 0 with deck 0's rules: wide, no inset, plain pictures.
        EXPECT_EQ(Core.CardFacesIndex, 0);
        EXPECT_TRUE(Core.WideCardFaces);
        EXPECT_EQ(Core.CardInset, 0);
        EXPECT_EQ(Core.CardWidth, ScaleSize(71));
        EXPECT_EQ(Core.FacePngs[1].size(), QSize(146, 198));
        EXPECT_EQ(Core.BackPngs[1].size(), QSize(146, 198));
        // Overwrites all three libraries with empty files, so the next round starts with none that
        // can be used.
        for (const char* lib : {"QivCards06A.dll", "QivCards06B.dll", "QivCards06C.dll"})
            folder.Write(lib, std::string());
    }
}

// The faces load but their narrow backs have no library. Narrow faces can't be paired with the
// program's wide backs, so the deck itself gives way to deck 0, and the user is told once and not
// for both steps.
TEST_F(CardLoaders, NarrowDeckWithoutTheBackLibraryFallsBackOnce) {
    std::vector<PeWriter::Resource> a;
    AddFaces(a, 29, false);
    Write("QivCards06A.dll", a);
    Mode(1.3, 2);
    Core.CardFacesIndex = 29;
    Core.CardBacksIndex = 0;
    LoadDeckFaces();
    EXPECT_EQ(Messages(), QStringList{Missing("QivCards06B.dll")});
    EXPECT_EQ(Core.CardFacesIndex, 0);
    EXPECT_EQ(Core.CardBacksIndex, 0);
    EXPECT_TRUE(Core.WideCardFaces);
    EXPECT_EQ(Core.CardInset, 0);
    EXPECT_EQ(Core.CardWidth, ScaleSize(71));
    EXPECT_EQ(Core.FacePngs[1].size(), QSize(146, 198));
    EXPECT_EQ(Core.BackPngs[1].size(), QSize(146, 198));

    // A library style with a narrow deck: the same, from the back loader.
    dialogs.Clear();
    Core.CardFacesIndex = 29;
    Core.CardBacksIndex = 4;
    LoadDeckFaces();
    EXPECT_EQ(Messages(), QStringList{Missing("QivCards06B.dll")});
    EXPECT_EQ(Core.CardFacesIndex, 0);
    EXPECT_EQ(Core.CardBacksIndex, 0);

    // With a wide deck only the style falls back.
    dialogs.Clear();
    // Builds on the step before it: the deck is already back at 0 and wide, so only the backs are
    // loaded and only the style has to change.
    Core.CardBacksIndex = 4;
    EXPECT_FALSE(LoadDeckBacks());
    EXPECT_EQ(Messages(), QStringList{Missing("QivCards06B.dll")});
    EXPECT_EQ(Core.CardBacksIndex, 0);
    EXPECT_EQ(Core.BackPngs[1].size(), QSize(146, 198));
}

TEST_F(CardLoaders, DamagedSettingsFallBackWithoutMessage) {
    Mode(1.0, 1);
    // Each is one past its last valid value: decks end at 47 and styles at 12. Both are corrected
    // to 0 silently, as no library is to blame.
    Core.CardFacesIndex = 48;
    Core.CardBacksIndex = 13;
    EXPECT_FALSE(LoadDeckFaces());
    EXPECT_EQ(Core.CardFacesIndex, 0);
    EXPECT_EQ(Core.CardBacksIndex, 0);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Core.BackBitmaps[1].size(), QSize(69, 94));
    // For the back loader alone a bad style counts as corrected and the call succeeds, whereas the
    // bad deck above made LoadDeckFaces return false.
    Core.CardBacksIndex = 200;
    EXPECT_TRUE(LoadDeckBacks());
    EXPECT_EQ(Core.CardBacksIndex, 0);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST(CardBitmaps, DibWithoutFileHeader) {
    QImage img(5, 3, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    img.setPixel(0, 0, qRgb(255, 0, 0));
    // Pure red and pure blue survive the reduction to 16 bits, so the decoded pixels can be
    // compared exactly.
    const QByteArray file = EncodeBmp16(img, false);
    // The BMP file header is 14 bytes long; without it the data has the form in which bitmaps are
    // kept as resources.
    const QImage back = DecodeDib(file.mid(14));
    ASSERT_EQ(back.size(), img.size());
    // The alpha byte is forced on both sides, as only the colour matters here.
    EXPECT_EQ(back.pixel(0, 0) | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(back.pixel(4, 2) | 0xFF000000u, 0xFF0000FFu);
    EXPECT_EQ(DecodeDib(file), back); // with the header too
    EXPECT_TRUE(DecodeDib(QByteArray(12, 'x')).isNull());
    EXPECT_TRUE(DecodeDib(QByteArray()).isNull());
    // A header may not claim more than the decoder should ever allocate.
    for (const auto& [w, h] : {std::pair{30000, 3}, {5, -30000}, {0, 3}, {-5, 3}}) {
        QByteArray big = file;
        // Width and height are at 18 and 22 in the file, which is 4 and 8 into the info header
        // after the 14 bytes. A negative height is legal in a BMP and means rows from the top
        // down, so -30000 has to be refused for its magnitude and not for its sign.
        qToLittleEndian<int32_t>(w, big.data() + 18);
        qToLittleEndian<int32_t>(h, big.data() + 22);
        EXPECT_TRUE(DecodeDib(big).isNull()) << w << "x" << h;
        EXPECT_TRUE(DecodeDib(big.mid(14)).isNull()) << w << "x" << h;
    }
}

// The libraries the build made hold every face and back the loaders ask for.
struct BuiltCardLibraries : CardLoaders {
    void SetUp() override {
        // The override replaces the base version, so the reset of Core and the cache has to be
        // called explicitly.
        CardLoaders::SetUp();
        for (const char* lib : {LibraryA, LibraryB, LibraryC}) {
            QFile f(QStringLiteral(ZORVAK_BINARY_DIR "/addons/") + QLatin1String(lib));
            // A skip in SetUp also keeps the test body from running, so one missing library skips
            // the whole test.
            if (!f.open(QIODevice::ReadOnly)) GTEST_SKIP() << lib << " not built";
            // Copied into the temporary program folder, which is where the loaders look.
            folder.Write(QLatin1String(lib), f.readAll().toStdString());
        }
    }
};

TEST_F(BuiltCardLibraries, EveryDeckLoadsInEveryMode) {
    // One scale on each side of 1.3, so that both the classic and the large pictures of each deck
    // are asked for.
    for (const double scale : {1.0, 1.7}) {
        for (int deck = 0; deck < DeckCount; ++deck) {
            SCOPED_TRACE(deck);
            Mode(scale, scale < 1.3 ? 1 : 3);
            Core.CardFacesIndex = uint8_t(deck);
            Core.CardBacksIndex = 0;
            ASSERT_TRUE(LoadDeckFaces());
            // A deck that fell back would have been changed to 0.
            ASSERT_EQ(Core.CardFacesIndex, deck);
            const bool classic = scale < 1.3;
            const QSize size(FaceWidth(classic, Decks[size_t(deck)].Wide), FaceHeight(classic));
            for (int e = 1; e <= CardCount; ++e) {
                const QImage& face = classic ? Core.FaceBitmaps[e] : Core.FacePngs[e];
                ASSERT_EQ(face.size(), size) << e;
                // Restored: on the paper of a pip card's left edge, a pixel just
                // inside the ellipse matches one above it outside the ellipse.
                if (e > 16) continue;
                // For a height of 94 these are rows 47 and 94 * 35 / 100 = 32 in the same column.
                // Had the ellipse stayed inverted, light paper would be dark in one row and light
                // in the other, far more than 40 grey levels apart.
                const int in = qGray(face.pixel(InvertMargin, size.height() / 2));
                const int out = qGray(face.pixel(InvertMargin, size.height() * 35 / 100));
                EXPECT_LT(std::abs(in - out), 40) << e;
            }
        }
    }
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(BuiltCardLibraries, EveryBackStyleLoadsInEveryMode) {
    // The trailing underscore keeps this type from hiding the fixture's Mode function, which is
    // called in the loop.
    struct Mode_ {
        double scale;
        int deck;
    };
    // The three cases cover classic, wide and narrow backs; deck 28 is there because it is narrow.
    for (const Mode_ m : {Mode_{1.0, 0}, Mode_{1.7, 0}, Mode_{1.7, 28}}) {
        Mode(m.scale, m.scale < 1.3 ? 1 : 3);
        Core.CardFacesIndex = uint8_t(m.deck);
        Core.CardBacksIndex = 0;
        // Comes before the size is chosen, since loading the faces sets the wide flag that tells
        // wide backs from narrow ones.
        ASSERT_TRUE(LoadDeckFaces());
        const bool classic = m.scale < 1.3;
        const BackSize size = classic              ? BackSize::Classic
                              : Core.WideCardFaces ? BackSize::Wide
                                                   : BackSize::Narrow;
        for (int style = 0; style < BackStyleCount; ++style) {
            SCOPED_TRACE(style);
            Core.CardBacksIndex = uint8_t(style);
            ASSERT_TRUE(LoadDeckBacks());
            // All ten slots are checked for each style, including the styles with only seven
            // pictures of their own.
            for (int i = 1; i <= 10; ++i) {
                const QImage& up = classic ? Core.BackBitmaps[i] : Core.BackPngs[i];
                const QImage& side =
                    classic ? Core.BackBitmapsSideways[i] : Core.BackPngsSideways[i];
                ASSERT_EQ(up.size(), QSize(BackWidth(size), BackHeight(size))) << i;
                ASSERT_EQ(side.size(), QSize(BackHeight(size), BackWidth(size))) << i;
            }
        }
    }
    EXPECT_TRUE(Messages().isEmpty());
}

} // namespace
