// The pictures and animations of the result windows load under the names
// the windows ask for, at the sizes they are laid out for.
#include "core/Resources.h"
#include "platform/ResourceModules.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Size is that of the first frame. If nothing decodes, Frames stays 0 and Size stays invalid, so
// the caller's checks fail as well.
struct GifInfo {
    QSize Size;
    int Frames = 0;
};

// Reads frames until the reader gives a null image, which happens at the end and also on damaged
// data; a broken animation therefore shows up as too few frames. It uses EXPECT because gtest's
// ASSERT cannot be used in a function that returns a value.
GifInfo ReadGif(const QString& name, const QString& library) {
    QByteArray bytes;
    EXPECT_TRUE(LoadGifFromModule(name, library, bytes)) << name.toStdString();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    GifInfo info;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        if (info.Frames == 0) info.Size = frame.size();
        EXPECT_EQ(frame.size(), info.Size) << name.toStdString();
        ++info.Frames;
    }
    return info;
}

// If the loader answers false the image stays null and its size is 0 x 0, so the comparison in the
// calling test fails too.
QSize PngSize(const QString& name, const QString& library) {
    QImage img;
    EXPECT_TRUE(LoadPngFromModule(name, library, img)) << name.toStdString();
    return img.size();
}

QSize JpegSize(const QString& name, const QString& library) {
    QImage img;
    EXPECT_TRUE(LoadJpegFromModule(name, library, img)) << name.toStdString();
    return img.size();
}

// The languages that have pictures of their own. There are fewer than for the voices, whose names
// also use Jap and Kor.
const QStringList PictureCodes = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze"};
const char* const ClubLetters[] = {"A", "B", "C", "D", "E", "F", "G"};

TEST(ResultsArtTest, ProgramAnimationsHaveTheirSizesAndFrames) {
    struct Case {
        QString Name;
        QSize Size;
        int MinFrames;
    };
    // The number is a lower limit on the frames. For the club and prize animations 2 just means
    // that they move at all.
    std::vector<Case> cases = {
        {"GPw", {60, 75}, 2},         {"GGenCount", {100, 90}, 15}, {"GEndBest", {100, 200}, 26},
        {"GEndGood", {100, 200}, 25}, {"GEndBads", {100, 200}, 4},  {"GTopTen", {240, 120}, 2},
    };
    for (const char* l : ClubLetters)
        cases.push_back({QStringLiteral("GClub") + l, {60, 75}, 2});
    for (const Case& c : cases) {
        const GifInfo gif = ReadGif(c.Name, QString());
        EXPECT_EQ(gif.Size, c.Size) << c.Name.toStdString();
        EXPECT_GE(gif.Frames, c.MinFrames) << c.Name.toStdString();
    }
    // The fanfares stop on their finished picture: the frame the window
    // stands them on is their last.
    EXPECT_EQ(ReadGif("GEndBest", QString()).Frames, 26);
    EXPECT_EQ(ReadGif("GEndGood", QString()).Frames, 25);
}

TEST(ResultsArtTest, ProgramPicturesHaveTheirSizes) {
    // The number in a name is not always its size: GQivs128 has to be 64 x 64, while GQivsT128 is
    // 128 x 128.
    std::vector<std::pair<QString, QSize>> cases = {
        {"GMedal", {54, 80}},    {"GQivs128", {64, 64}}, {"GQivsT128", {128, 128}},
        {"Account48", {48, 48}}, {"LampR24", {24, 24}},  {"LampY24", {24, 24}},
        {"LampG24", {24, 24}},
    };
    // Places are padded to two digits, GPlace01 to GPlace10.
    for (int place = 1; place <= 10; ++place)
        cases.push_back({QStringLiteral("GPlace%1").arg(place, 2, 10, QLatin1Char('0')), {54, 30}});
    for (const auto& [name, size] : cases)
        EXPECT_EQ(PngSize(name, QString()), size) << name.toStdString();
    // The lamps tell the states apart by colour.
    QImage red, green;
    // The pictures are 24 x 24, so (12, 12) is in the middle of the lamp, away from its edge.
    LoadPngFromModule("LampR24", QString(), red);
    LoadPngFromModule("LampG24", QString(), green);
    EXPECT_GT(qRed(red.pixel(12, 12)), qGreen(red.pixel(12, 12)));
    EXPECT_GT(qGreen(green.pixel(12, 12)), qRed(green.pixel(12, 12)));
}

// The graphics library the build makes.
TEST(ResultsArtTest, BuiltLibraryHoldsTheResultWindowsPictures) {
    const QString built = QStringLiteral(ZORVAK_BINARY_DIR "/addons/") + GraphicsLibrary;
    if (!QFile::exists(built)) GTEST_SKIP() << "the add-on libraries are not built";
    // Libraries are looked for in the program folder, so the built one is copied into a temporary
    // one. Clearing the cache drops a library of the same name that an earlier test may have
    // loaded.
    TempProgramFolder folder;
    ASSERT_TRUE(QFile::copy(built, folder.Program() + GraphicsLibrary));
    ResourceModules::ClearCache();
    const QString lib = GraphicsLibrary;

    for (const char* l : ClubLetters) {
        const GifInfo gif = ReadGif(QStringLiteral("Gif") + l, lib);
        EXPECT_EQ(gif.Size, QSize(70, 70)) << l;
        EXPECT_GE(gif.Frames, 2) << l;
    }
    // Client is the window's inner size, which its background must match exactly. Frames is the
    // number of 48 x 48 icons side by side in Strip.
    struct Window {
        QString Short;
        QSize Client;
        QString Strip;
        int Frames;
        QString Design1; // "%1" stands for the language code
        QSize Design1Size;
        QString Design3; // empty: the caption lies on the ribbon
        QSize Design3Size;
    };
    const Window windows[] = {
        {"Pw", {430, 455}, "GIcon48Pw", 10, "Pw", {300, 48}, "GFormPwL", {280, 90}},
        {"Count",
         {325, 500},
         "GIcon48COunt",
         60,
         "CountInfo",
         {300, 48},
         "GFormCountL",
         {200, 100}},
        {"EndG", {620, 720}, "GIcon48WT", 20, "EndGame%1", {550, 48}, "", {}},
        {"History", {760, 500}, "GIcon48History", 10, "History%1", {610, 48}, "", {}},
    };
    for (const Window& w : windows) {
        const std::string who = w.Short.toStdString();
        EXPECT_EQ(JpegSize("GForm" + w.Short, lib), w.Client) << who;
        // For example, the 60 icons of GIcon48COunt make a strip of 2880 x 48.
        EXPECT_EQ(PngSize(w.Strip, lib), QSize(48 * w.Frames, 48)) << who;
        for (const QString& code : PictureCodes) {
            // The purple caption spans the whole client width and is 110 high: 430 x 110 for Pw,
            // in each picture language.
            EXPECT_EQ(PngSize("GForm" + w.Short + code, lib), QSize(w.Client.width(), 110)) << who;
            if (w.Design1.contains("%1")) {
                EXPECT_EQ(PngSize(w.Design1.arg(code), lib), w.Design1Size) << who;
            }
        }
        // A name without "%1" is one picture shared by all languages, so it is checked once,
        // outside the language loop.
        if (!w.Design1.contains("%1")) {
            EXPECT_EQ(PngSize(w.Design1, lib), w.Design1Size) << who;
        }
        if (!w.Design3.isEmpty()) {
            EXPECT_EQ(PngSize(w.Design3, lib), w.Design3Size) << who;
        }
    }
    // The temporary folder and its copy go away with this test, so the cache must not hand that
    // library on to later ones.
    ResourceModules::ClearCache();
}

} // namespace
