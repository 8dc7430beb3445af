/*
 * Exercises how the table background is named, loaded and fitted to the window. Fixture tests
 * write fabricated resource libraries into a temporary program folder, set the texture, design and
 * window fields of the global Core, call LoadTableBackground, then read the picture, the possibly
 * corrected settings and the recorded dialogs back. Since loaded libraries are cached, the cache
 * has to be cleared whenever a library file changes. The art tests at the end bypass the loader
 * and parse the libraries of the build tree directly, skipping when these have not been built.
 */
#include "core/Backgrounds.h"

#include "PeWriter.h"
#include "core/CardArtShared.h"
#include "core/CardPictures.h"
#include "core/CoreState.h"
#include "core/Resources.h"
#include "platform/PeResources.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>
#include <optional>

namespace {

using PeWriter::Key;

// Encodes a one-colour picture in memory; the buffer writes straight into the byte array, which is
// then copied into the returned vector. JPEG is lossy even at quality 95, so pixels that went
// through here are compared with Near and not for equality.
std::vector<uint8_t> Jpeg(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 95);
    return {b.begin(), b.end()};
}

// The resource type is the text "JPEG" and not a number, matching the type key that the art tests
// below look up.
PeWriter::Resource JpegRes(const std::string& name, std::vector<uint8_t> bytes) {
    return {Key::Text("JPEG"), Key::Text(name), 0, std::move(bytes)};
}

// The tolerance is per channel and strict: against 120, a value of 131 passes and 132 fails.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

// Googletest builds a new fixture object for each test, so the folder and the dialogs start
// afresh, while Core and the module cache are global and have to be reset by hand in SetUp.
struct BackgroundsTest : testing::Test {
    TempProgramFolder folder;
    FakeDialogs dialogs;
    QImage builtInSmall, builtInLarge;

    void SetUp() override {
        Core = CoreState{};
        ResourceModules::ClearCache();
        // Reference pictures for the fallback tests, taken before a test body has written any
        // library. A failed ASSERT in SetUp also keeps the test body from running against null
        // images.
        ASSERT_TRUE(LoadJpegFromModule("FonG", QString(), builtInSmall));
        ASSERT_TRUE(LoadJpegFromModule("FonGB", QString(), builtInLarge));
    }
    // Builds the library in memory and writes it to the program folder. The cache is cleared after
    // the write, so the next load reads the new file and not an image remembered from an earlier
    // load.
    void Library(const QString& name, const std::vector<PeWriter::Resource>& res) {
        auto b = PeWriter::Build(res, PeWriter::Format::Pe32Plus);
        folder.Write(name, std::string(b.begin(), b.end()));
        ResourceModules::ClearCache();
    }
    // Stands in for the real window by setting the client area along with the size number. Only 1
    // and 3 have their own areas; other numbers, including the 5 used here, get 1520 by 1000.
    static void WindowSize(int size) {
        Core.WindowSize = uint8_t(size);
        Core.MainClientWidth = size == 1 ? 760 : size == 3 ? 990 : 1520;
        Core.MainClientHeight = size == 1 ? 500 : size == 3 ? 650 : 1000;
    }
    QStringList Messages() const { return dialogs.Texts(); }
    // Builds the expected text from the generated word, so the tests don't depend on its wording.
    static QString CantFind(const char* lib) {
        return W::CantFindFile() + ' ' + QString::fromLatin1(lib);
    }
};

} // namespace

// A name is "Fon", the texture in two digits, a colour suffix, and a final B for window sizes
// other than 1: texture 5, colour 5, size 4 gives Fon05 + B2 + B. Texture 2 in colour 0 has the
// special names FonG and FonGB. A texture outside 1 to 10 or a colour outside 0 to 6 gives an
// empty name.
TEST(BackgroundNames, FollowTextureColourAndWindowSize) {
    struct Case {
        int texture, colour, size;
        const char* name;
    };
    // The list type is spelled out because a loop over nested braces alone can't deduce Case.
    for (const Case& c : std::initializer_list<Case>{{5, 0, 1, "Fon05Gr"},
                                                     {5, 1, 1, "Fon05Re"},
                                                     {5, 2, 2, "Fon05OrB"},
                                                     {5, 3, 1, "Fon05Ye"},
                                                     {5, 4, 1, "Fon05B1"},
                                                     {5, 5, 4, "Fon05B2B"},
                                                     {10, 6, 1, "Fon10Fi"},
                                                     {10, 6, 5, "Fon10FiB"},
                                                     {1, 0, 3, "Fon01GrB"},
                                                     {2, 0, 1, "FonG"},
                                                     {2, 0, 5, "FonGB"},
                                                     {2, 1, 1, "Fon02Re"},
                                                     {0, 0, 1, ""},
                                                     {11, 0, 1, ""},
                                                     {3, 7, 1, ""},
                                                     {3, -1, 1, ""},
                                                     {-1, 0, 1, ""}})
        EXPECT_EQ(BackgroundPictureName(c.texture, c.colour, c.size), QString::fromLatin1(c.name))
            << c.texture << "/" << c.colour << "/" << c.size;
}

TEST_F(BackgroundsTest, TheBuiltInTextureNeedsNoLibraryAndFitsTheWindow) {
    EXPECT_EQ(builtInSmall.size(), QSize(760, 500));
    EXPECT_EQ(builtInLarge.size(), QSize(1920, 922));
    // No library at all in the folder: texture 2 in colour 0 never asks for one.
    for (int size : {1, 3, 5}) {
        // Has to come before the load, which fits the picture to the client area. Size 1 matches
        // the small picture exactly, while 990 by 650 and 1520 by 1000 need the large one to be
        // resized.
        WindowSize(size);
        EXPECT_TRUE(LoadTableBackground(false)) << size;
        EXPECT_EQ(Core.BackgroundJpeg.size(), QSize(Core.MainClientWidth, Core.MainClientHeight));
    }
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Core.BackgroundPicture, 2);
}

// Texture 0 is a valid choice and not an error: the call succeeds and leaves the current picture
// alone. The odd 3 by 3 image is a marker that any load would replace.
TEST_F(BackgroundsTest, NoPictureLoadsNothing) {
    Core.BackgroundPicture = 0;
    Core.BackgroundJpeg = QImage(3, 3, QImage::Format_RGB32);
    EXPECT_TRUE(LoadTableBackground(false));
    EXPECT_EQ(Core.BackgroundJpeg.size(), QSize(3, 3));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(BackgroundsTest, LibraryTexturesAtWindowSizesOneAndFive) {
    // The two sizes get clearly different colours, so one pixel tells which was picked. Texture 7
    // in colour 4 asks for Fon07B1 at window size 1 and for Fon07B1B at size 5.
    Library(BackgroundLibrary, {JpegRes("Fon07B1", Jpeg(760, 500, QColor(20, 120, 140))),
                                JpegRes("Fon07B1B", Jpeg(1920, 922, QColor(200, 40, 40)))});
    Core.BackgroundPicture = 7;
    Core.BackgroundColour = 4;
    WindowSize(1);
    EXPECT_TRUE(LoadTableBackground(false));
    EXPECT_EQ(Core.BackgroundJpeg.size(), QSize(760, 500));
    EXPECT_TRUE(Near(Core.BackgroundJpeg.pixelColor(100, 100), QColor(20, 120, 140)));
    WindowSize(5);
    EXPECT_TRUE(LoadTableBackground(false));
    // The 1920 by 922 picture is fitted to the client area without keeping its proportions.
    EXPECT_EQ(Core.BackgroundJpeg.size(), QSize(1520, 1000));
    EXPECT_TRUE(Near(Core.BackgroundJpeg.pixelColor(700, 500), QColor(200, 40, 40)));
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Core.BackgroundPicture, 7);
    EXPECT_EQ(Core.BackgroundColour, 4);
}

// A library that is missing, lacks the picture, holds a damaged one or is no
// library at all: the same message, the built-in texture, the settings reset.
TEST_F(BackgroundsTest, AnUnusableLibraryFallsBackToTheBuiltInTexture) {
    enum Kind { Missing, Partial, DamagedPicture, NotALibrary };
    for (Kind kind : {Missing, Partial, DamagedPicture, NotALibrary}) {
        SCOPED_TRACE(int(kind));
        ResourceModules::ClearCache();
        // Each round starts without a library, whatever the round before it left behind.
        QFile::remove(folder.Program() + BackgroundLibrary);
        // The settings below ask for Fon03Ye, so a sound library that holds just Fon03Or counts as
        // unusable.
        if (kind == Partial)
            Library(BackgroundLibrary, {JpegRes("Fon03Or", Jpeg(760, 500, Qt::red))});
        // Here the name is found but its four bytes are no JPEG, so the failure comes at decoding
        // and not at lookup.
        if (kind == DamagedPicture) Library(BackgroundLibrary, {JpegRes("Fon03Ye", {1, 2, 3, 4})});
        // This write does not clear the cache itself; the clearing at the top of the round covers
        // it, as nothing is loaded in between.
        if (kind == NotALibrary) folder.Write(BackgroundLibrary, "MZ but nothing more");
        dialogs.Clear();
        Core.BackgroundPicture = 3;
        Core.BackgroundColour = 3;
        WindowSize(1);
        EXPECT_FALSE(LoadTableBackground(false));
        EXPECT_EQ(Messages(), QStringList{CantFind(BackgroundLibrary)});
        EXPECT_EQ(Core.BackgroundPicture, 2);
        EXPECT_EQ(Core.BackgroundColour, 0);
        // Exact equality is possible because the small picture already has the client size of 760
        // by 500.
        EXPECT_EQ(Core.BackgroundJpeg, builtInSmall);
    }
}

TEST_F(BackgroundsTest, DesignOneIsStretchedInEverySize) {
    Library(GraphicsLibrary, {JpegRes("BGLilu", Jpeg(192, 92, QColor(120, 0, 200)))});
    Core.MenuDesign = 1;
    Core.PurpleDesign = true;
    for (int size : {1, 5}) {
        WindowSize(size);
        EXPECT_TRUE(LoadTableBackground(true));
        EXPECT_EQ(Core.BackgroundJpeg.size(), QSize(Core.MainClientWidth, Core.MainClientHeight));
        // The point (300, 200) lies outside the original 192 by 92 pixels, so it has the colour
        // only if the picture really was enlarged.
        EXPECT_TRUE(Near(Core.BackgroundJpeg.pixelColor(300, 200), QColor(120, 0, 200)));
    }
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Core.MenuDesign, 1);
}

// Two fallbacks in a row: the design picture can't be found, so the designs are switched off and
// the ordinary texture is tried, which fails too and ends at the built-in one. The messages must
// come in that order, one for each library.
TEST_F(BackgroundsTest, WithoutTheGraphicsLibraryTheDesignsGoOffAndBothLibrariesAreReported) {
    Library(GraphicsLibrary, {JpegRes("SomethingElse", Jpeg(8, 8, Qt::white))}); // no BGLilu
    Core.PurpleDesign = true;
    Core.MenuDesign = 1;
    Core.TableDesign = 1;
    Core.BackgroundPicture = 9;
    Core.BackgroundColour = 6;
    WindowSize(5);
    EXPECT_FALSE(LoadTableBackground(true));
    EXPECT_EQ(Messages(), (QStringList{CantFind(GraphicsLibrary), CantFind(BackgroundLibrary)}));
    EXPECT_FALSE(Core.PurpleDesign);
    EXPECT_EQ(Core.MenuDesign, 0);
    EXPECT_EQ(Core.TableDesign, 0);
    EXPECT_EQ(Core.BackgroundPicture, 2);
    // The expected picture goes through the same stretching while the client area is still that of
    // size 5, so the two can be compared pixel by pixel.
    EXPECT_EQ(Core.BackgroundJpeg, StretchToClient(builtInLarge));
}

// Settings out of range are corrected without a message and the call still returns true, unlike a
// library that can't be used. A bad colour also resets a valid texture: 4 with colour 7 becomes 2
// with colour 0. Texture 0 stays 0 and gets only its colour corrected.
TEST_F(BackgroundsTest, DamagedSettingsFallBackQuietly) {
    struct Case {
        int picture, colour, wantPicture, wantColour;
        bool loads;
    };
    for (const Case& c : std::initializer_list<Case>{{11, 0, 2, 0, true},
                                                     {250, 3, 2, 0, true},
                                                     {-4, 1, 2, 0, true},
                                                     {4, 7, 2, 0, true},
                                                     {4, -1, 2, 0, true},
                                                     {0, 9, 0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.picture << "/" << c.colour);
        // Emptied in each round, so that a picture found afterwards was loaded by this call and is
        // not left from the previous case.
        Core.BackgroundJpeg = QImage();
        Core.BackgroundPicture = c.picture;
        Core.BackgroundColour = c.colour;
        WindowSize(1);
        EXPECT_TRUE(LoadTableBackground(false));
        EXPECT_EQ(Core.BackgroundPicture, c.wantPicture);
        EXPECT_EQ(Core.BackgroundColour, c.wantColour);
        EXPECT_EQ(!Core.BackgroundJpeg.isNull(), c.loads);
    }
    EXPECT_TRUE(Messages().isEmpty());
}

// ---- The generated art ----

namespace {

// Reads a built library as plain bytes and parses its resources without loading it as a module. If
// the file can't be opened, image stays empty, so callers must test it before they call Size,
// which dereferences it unchecked.
struct BuiltLibrary {
    QByteArray bytes;
    std::optional<PeResources::Image> image;
    explicit BuiltLibrary(const char* name) {
        QFile f(QStringLiteral(ZORVAK_BINARY_DIR "/addons/") + QString::fromLatin1(name));
        if (!f.open(QIODevice::ReadOnly)) return;
        bytes = f.readAll();
        image = PeResources::Image::Parse(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                          size_t(bytes.size()));
    }
    // The picture's size from its header, or an invalid size when it is missing.
    QSize Size(const PeResources::Key& type, const QString& name) const {
        const PeResources::Entry* e = image->Find(type, PeResources::Key::Text(name));
        if (!e) return {};
        // The entry's offset counts from the start of the file, so the picture can be cut straight
        // out of the bytes read.
        QByteArray data = bytes.mid(qsizetype(e->Offset), qsizetype(e->Size));
        QBuffer buf(&data);
        return QImageReader(&buf).size();
    }
};

} // namespace

TEST(BackgroundArt, EveryTextureAndColourExistsInBothSizes) {
    const BuiltLibrary lib(BackgroundLibrary);
    if (!lib.image) GTEST_SKIP() << "background library not built";
    const auto jpeg = PeResources::Key::Text(QStringLiteral("JPEG"));
    for (int texture = 1; texture <= BackgroundTextures; ++texture)
        for (int colour = 0; colour < BackgroundColours; ++colour) {
            // This combination comes from the program itself, so the library needn't hold it.
            if (IsBuiltInBackground(texture, colour)) continue;
            const QString small = BackgroundPictureName(texture, colour, 1);
            EXPECT_EQ(lib.Size(jpeg, small), QSize(760, 500)) << small.toStdString();
            // Size 3 stands for all the larger windows, which share the name ending in B.
            const QString large = BackgroundPictureName(texture, colour, 3);
            EXPECT_EQ(lib.Size(jpeg, large), QSize(1920, 922)) << large.toStdString();
        }
    const BuiltLibrary graphics(GraphicsLibrary);
    // An assertion and not a skip: once the background library has been built, the graphics
    // library is required as well.
    ASSERT_TRUE(graphics.image);
    EXPECT_TRUE(graphics.Size(jpeg, DesignOnePicture).isValid());
}

TEST(BackArt, EveryBackExistsAtItsSize) {
    using namespace CardArt;
    // The program's style 0: bitmaps for the classic size, PNGs for the wide one.
    for (int pic = 1; pic <= BackPictureCount(0); ++pic)
        for (bool turned : {false, true}) {
            QByteArray dib;
            const QString classic = BackName(0, pic, turned, BackSize::Classic);
            ASSERT_TRUE(
                ResourceModules::Load(QString(), ResourceModules::Type::Bitmap, classic, dib));
            EXPECT_EQ(DecodeDib(dib).size(), turned ? QSize(ClassicHeight, ClassicWidth)
                                                    : QSize(ClassicWidth, ClassicHeight))
                << classic.toStdString();
            QImage png;
            const QString wide = BackName(0, pic, turned, BackSize::Wide);
            ASSERT_TRUE(LoadPngFromModule(wide, QString(), png));
            EXPECT_EQ(png.size(),
                      turned ? QSize(LargeHeight, WideWidth) : QSize(WideWidth, LargeHeight))
                << wide.toStdString();
            // Full transparency at the very corner lets the table show through there.
            EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0) << "rounded corner";
        }

    const BuiltLibrary lib(BackLibrary);
    // The program's own backs have been checked by now, so a missing library skips just the
    // remaining part.
    if (!lib.image) GTEST_SKIP() << "back library not built";
    const auto rcdata = PeResources::Key::Number(10);
    for (int style = 0; style < BackStyleCount; ++style)
        for (BackSize size : {BackSize::Classic, BackSize::Wide, BackSize::Narrow}) {
            if (style == 0 && size != BackSize::Narrow) continue; // those are the program's
            const QSize up(BackWidth(size), BackHeight(size));
            for (int pic = 1; pic <= BackPictureCount(style); ++pic) {
                const QString n = BackName(style, pic, false, size);
                const QString r = BackName(style, pic, true, size);
                EXPECT_EQ(lib.Size(rcdata, n), up) << n.toStdString();
                // A turned back has width and height swapped, not a size of its own.
                EXPECT_EQ(lib.Size(rcdata, r), up.transposed()) << r.toStdString();
            }
        }
}
