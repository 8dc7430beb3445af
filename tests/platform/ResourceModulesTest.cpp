/*
 * Builds small PE libraries in a temporary program tree and checks how the loader finds a library,
 * reads a resource from it and reports what it cannot find. A library is looked for in the program
 * folder first and then in the folder above. The outcomes are kept apart: a library that is
 * missing or unreadable gives false, while a readable one without the resource throws. The last
 * tests cover the set embedded in the program and the copying of bundled libraries, which goes by
 * file times.
 */
#include "platform/ResourceModules.h"

#include "PeWriter.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ResourceModules::Type;

namespace {

// One resource for each type the tests load, with different bytes in each so that a mix-up of
// types shows. RCDATA and the bitmap are filed under numeric types, the other three under text
// names, so both kinds of type key are looked up.
std::string Library(PeWriter::Format f = PeWriter::Format::Pe32Plus) {
    using PeWriter::Key;
    auto bytes = PeWriter::Build(
        {
            {Key::Number(PeWriter::RtRcdata), Key::Text("GTouch"), 0, {'p', 'n', 'g'}},
            {Key::Text("JPEG"), Key::Text("FonG"), 0, {'j', 'p', 'g'}},
            {Key::Text("GIF"), Key::Text("GifMenu1"), 0, {'g', 'i', 'f'}},
            {Key::Text("ANICURSOR"), Key::Text("CurHand"), 0, {'a', 'n', 'i'}},
            {Key::Number(PeWriter::RtBitmap), Key::Text("Back"), 0, {'b', 'm', 'p'}},
        },
        f);
    return std::string(bytes.begin(), bytes.end());
}

// The loader's cache outlives a single test, and the tests reuse file names such as QivTest.dll,
// so it is emptied before each one.
struct ResourceModulesTest : testing::Test {
    TempProgramFolder folder;
    void SetUp() override { ResourceModules::ClearCache(); }
    // The name is joined on directly, so Shared() has to end in a separator. The file is closed on
    // return, which puts the bytes on disk before the loader looks. A failed open leaves only this
    // helper; the calling test runs on.
    void WriteShared(const QString& name, const std::string& bytes) {
        QFile f(folder.Shared() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }
};

} // namespace

TEST_F(ResourceModulesTest, ReadsEachTypeFromALibraryInTheProgramFolder) {
    folder.Write("QivTest.dll", Library());
    struct {
        Type type;
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {Type::Rcdata, "gtouch", "png"}, {Type::Jpeg, "FONG", "jpg"},
        {Type::Gif, "GifMenu1", "gif"},  {Type::AniCursor, "curhand", "ani"},
        {Type::Bitmap, "back", "bmp"},
    };
    // Most names are asked for in another case than they were stored in: "gtouch" must find
    // "GTouch", and "FONG" must find "FonG".
    for (auto& c : cases) {
        QByteArray out;
        EXPECT_TRUE(ResourceModules::Load("QivTest.dll", c.type, c.name, out)) << c.name;
        EXPECT_EQ(out, c.bytes) << c.name;
    }
    // The library name ignores case only where the file system does.
    EXPECT_EQ(ResourceModules::FindLibrary("QivTest.dll"), folder.Program() + "QivTest.dll");
}

TEST_F(ResourceModulesTest, FindsALibraryOnlyInTheFolderAbove) {
    // The 32-bit format is used here, so its headers are parsed too; the other tests build
    // Pe32Plus.
    WriteShared("QivUp.dll", Library(PeWriter::Format::Pe32));
    QByteArray out;
    EXPECT_TRUE(ResourceModules::Load("QivUp.dll", Type::Rcdata, "GTouch", out));
    EXPECT_EQ(out, "png");
    EXPECT_EQ(ResourceModules::FindLibrary("QivUp.dll"), folder.Shared() + "QivUp.dll");
    // The program folder wins over the folder above.
    folder.Write("QivUp.dll", std::string());
    // The file just written is empty, yet it wins: the search goes by the file being there, not by
    // its content.
    EXPECT_EQ(ResourceModules::FindLibrary("QivUp.dll"), folder.Program() + "QivUp.dll");
}

TEST_F(ResourceModulesTest, MissingOrUnreadableLibraryGivesFalseAndLeavesTheOutput) {
    // Cut after 700 bytes, the file starts as a real library and then breaks off, unlike
    // NotPe.dll, which is wrong from its first byte.
    folder.Write("Broken.dll", Library().substr(0, 700));
    folder.Write("NotPe.dll", "just text");
    for (const char* lib : {"Missing.dll", "Broken.dll", "NotPe.dll", "../Zorvak/Broken.dll",
                            "sub/Broken.dll", ".."}) {
        // Filled beforehand, so that clearing the output or writing part of a result would show.
        QByteArray out = "kept";
        EXPECT_FALSE(ResourceModules::Load(lib, Type::Rcdata, "GTouch", out)) << lib;
        EXPECT_EQ(out, "kept") << lib;
    }
}

TEST_F(ResourceModulesTest, ResourceMissingFromAPresentLibraryThrows) {
    folder.Write("QivTest.dll", Library());
    QByteArray out;
    // The library itself is readable here, so false would be the wrong answer: it would look the
    // same as an absent library.
    EXPECT_THROW(ResourceModules::Load("QivTest.dll", Type::Rcdata, "Nothing", out),
                 ResourceModules::ResourceNotFound);
    // Right name, wrong type.
    EXPECT_THROW(ResourceModules::Load("QivTest.dll", Type::Jpeg, "GTouch", out),
                 ResourceModules::ResourceNotFound);
}

TEST_F(ResourceModulesTest, ARewrittenLibraryIsReadAgain) {
    folder.Write("QivTest.dll", Library());
    QByteArray out;
    ASSERT_TRUE(ResourceModules::Load("QivTest.dll", Type::Rcdata, "GTouch", out));
    using PeWriter::Key;
    // Type 10 is RT_RCDATA, so the same type and name now lead to other bytes. They are four long
    // instead of three, which changes the content's length as well.
    auto v2 = PeWriter::Build({{Key::Number(10), Key::Text("GTouch"), 0, {'n', 'e', 'w', '!'}}},
                              PeWriter::Format::Pe32Plus);
    folder.Write("QivTest.dll", std::string(v2.begin(), v2.end()));
    // The cache is not cleared in between: the loader has to notice the changed file by itself, or
    // it would still give "png".
    ASSERT_TRUE(ResourceModules::Load("QivTest.dll", Type::Rcdata, "GTouch", out));
    EXPECT_EQ(out, "new!");
}

TEST_F(ResourceModulesTest, ProgramSetIsEmbedded) {
    QByteArray out;
    EXPECT_TRUE(ResourceModules::Load(QString(), Type::Rcdata, "wopenfo", out));
    // Both WAV sounds and animated cursors are RIFF containers, so the same four bytes open
    // either.
    EXPECT_TRUE(out.startsWith("RIFF"));
    EXPECT_TRUE(ResourceModules::Load(QString(), Type::AniCursor, "CurWait", out));
    EXPECT_TRUE(out.startsWith("RIFF"));
    EXPECT_TRUE(ResourceModules::Names(QString(), Type::Rcdata).contains("MIDISONG"));
    EXPECT_THROW(ResourceModules::Load(QString(), Type::Rcdata, "NoSuchSound", out),
                 ResourceModules::ResourceNotFound);
    EXPECT_THROW(ResourceModules::Load(QString(), Type::Jpeg, "WOpenFo", out),
                 ResourceModules::ResourceNotFound);
}

TEST_F(ResourceModulesTest, InstallsBundledLibrariesWhenMissingOrOlder) {
    QTemporaryDir built;
    // Writes a file and dates it ageSeconds back, so that old and new can be told apart without
    // waiting.
    auto put = [](const QString& path, const QByteArray& b, int ageSeconds) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        f.flush(); // before the time is set, or closing would set it again
        f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                      QFileDevice::FileModificationTime);
    };
    put(built.filePath("A.dll"), "built A", 100);
    put(built.filePath("B.dll"), "built B", 100);
    put(built.filePath("notes.txt"), "not a library", 100);
    put(folder.Shared() + "B.dll", "downloaded B", 10); // newer: kept

    // A.dll is not installed yet and is copied. The installed B.dll is 10 s old against 100 s for
    // the built one, so it stays. The result names just the files copied, and notes.txt is passed
    // over as no library.
    EXPECT_EQ(ResourceModules::InstallBundledLibraries(built.path(), folder.Shared()),
              QStringList{"A.dll"});
    QFile a(folder.Shared() + "A.dll"), b(folder.Shared() + "B.dll");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "built A");
    EXPECT_EQ(b.readAll(), "downloaded B");
    EXPECT_FALSE(QFile::exists(folder.Shared() + "notes.txt"));
    // A second start has nothing to do.
    EXPECT_TRUE(ResourceModules::InstallBundledLibraries(built.path(), folder.Shared()).isEmpty());
    // A rebuilt library replaces an older installed one.
    put(folder.Shared() + "B.dll", "old B", 1000);
    // The installed B.dll is now 1000 s old and the built one 100 s, so this time it is replaced;
    // A.dll, already installed, must not be named again.
    EXPECT_EQ(ResourceModules::InstallBundledLibraries(built.path(), folder.Shared()),
              QStringList{"B.dll"});
}
