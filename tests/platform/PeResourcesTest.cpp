/*
 * Builds small DLL images in memory, parses them, and checks both that resources are found and
 * that damaged images end in PeResources::Error. The damage tests change a good image at computed
 * offsets, so they depend on the writer's layout, with the resource section at file offset 0x200
 * and RVA 0x1000. Random damage and saved inputs go through the same function that the fuzz target
 * uses. The last test reads a DLL made by windres, so that the reader is not checked against our
 * own writer alone.
 */
#include "platform/PeResources.h"

#include "../../fuzz/PeResourcesFuzzOne.h"
#include "PeWriter.h"
#include "support/CorpusReplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using PeResources::Image;
using PeResources::Key;

namespace {

// Types and names come both as numbers and as text, because the resource tree stores the two
// differently. The two languages of "Multi" count as separate entries, so a parsed image has
// seven.
std::vector<PeWriter::Resource> Sample() {
    using PeWriter::Key;
    return {
        {Key::Number(PeWriter::RtRcdata), Key::Text("GTouch"), 0, {1, 2, 3, 4, 5}},
        {Key::Text("JPEG"), Key::Text("FonG"), 0, {0xFF, 0xD8, 0xFF, 0xE0}},
        {Key::Text("GIF"), Key::Text("GifMenu1"), 0, {'G', 'I', 'F', '8', '9', 'a'}},
        {Key::Text("ANICURSOR"), Key::Text("CURHAND"), 0, {'R', 'I', 'F', 'F'}},
        {Key::Number(PeWriter::RtBitmap), Key::Number(7), 0, {40, 0, 0, 0}},
        // Two languages of one name: the lower one is found.
        {Key::Number(PeWriter::RtRcdata), Key::Text("Multi"), 1049, {'r', 'u'}},
        {Key::Number(PeWriter::RtRcdata), Key::Text("Multi"), 1033, {'e', 'n'}},
    };
}

std::vector<uint8_t> Dll(PeWriter::Format f) {
    return PeWriter::Build(Sample(), f);
}

Image Parse(const std::vector<uint8_t>& b) {
    return Image::Parse(b.data(), b.size());
}

// Entry offsets are positions in the file, so the file passed in must be the same bytes the image
// was parsed from. A resource that is not found gives an empty result; no sample is empty, so the
// two cannot be confused.
std::vector<uint8_t> Bytes(const Image& img, const std::vector<uint8_t>& file, const Key& type,
                           const QString& name) {
    const PeResources::Entry* e = img.Find(type, Key::Text(name));
    if (!e) return {};
    return {file.begin() + e->Offset, file.begin() + e->Offset + e->Size};
}

// Little-endian, as PE fields are: 0x12345678 is stored as 78 56 34 12.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened before the shift. Left as a promoted int, a top byte of 0x80 or more
    // would not fit after shifting by 24.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

} // namespace

class PeFormats : public testing::TestWithParam<PeWriter::Format> {};

TEST_P(PeFormats, FindsEveryKindOfResourceIgnoringCase) {
    const auto file = Dll(GetParam());
    const Image img = Parse(file);
    EXPECT_EQ(img.IsPe32Plus(), GetParam() == PeWriter::Format::Pe32Plus);
    EXPECT_EQ(img.Entries().size(), Sample().size());

    const Key rcdata = Key::Number(10);
    EXPECT_EQ(Bytes(img, file, rcdata, "GTouch"), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Bytes(img, file, rcdata, "gtouch"), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Bytes(img, file, Key::Text("jpeg"), "FONG").size(), 4u);
    EXPECT_EQ(Bytes(img, file, Key::Text("Gif"), "gifmenu1").size(), 6u);
    EXPECT_EQ(Bytes(img, file, Key::Text("ANICURSOR"), "CurHand").size(), 4u);
    // "#7" is the text form of the number 7. The plain text "7" is a name of its own and finds
    // nothing, as checked below.
    EXPECT_EQ(Bytes(img, file, Key::Number(2), "#7").size(), 4u);
    // 1033 is below 1049, so the English bytes are found although the writer was given them
    // second.
    EXPECT_EQ(Bytes(img, file, rcdata, "Multi"), (std::vector<uint8_t>{'e', 'n'}));
    // The type matters, and a name is not its prefix.
    EXPECT_EQ(img.Find(Key::Text("JPEG"), Key::Text("GTouch")), nullptr);
    EXPECT_EQ(img.Find(rcdata, Key::Text("GTouc")), nullptr);
    EXPECT_EQ(img.Find(Key::Number(2), Key::Text("7")), nullptr);
}

TEST_P(PeFormats, RefusesTruncatedFiles) {
    const auto file = Dll(GetParam());
    size_t dataEnd = 0; // past this the file holds only padding
    const Image img = Parse(file);
    for (const auto& e : img.Entries())
        dataEnd = std::max(dataEnd, e.Offset + e.Size);
    // The sizes fall at the edges of the structures: 63 and 64 around the end of the DOS header,
    // 0x1FF and 0x200 around the start of the section. The last one cuts a single byte off the
    // furthest resource.
    for (size_t n : {size_t(0), size_t(1), size_t(63), size_t(64), size_t(0x80), size_t(0x90),
                     size_t(0x150), size_t(0x1FF), size_t(0x200), size_t(0x230), dataEnd - 1}) {
        // The smaller of the two sizes keeps the end iterator within the file.
        std::vector<uint8_t> cut(file.begin(), file.begin() + std::min(n, file.size()));
        EXPECT_THROW(Parse(cut), PeResources::Error) << "size " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, PeFormats,
                         testing::Values(PeWriter::Format::Pe32, PeWriter::Format::Pe32Plus),
                         [](const auto& tp) {
                             return tp.param == PeWriter::Format::Pe32 ? "Pe32" : "Pe32Plus";
                         });

TEST(PeResources, RefusesDamagedHeadersAndTrees) {
    const auto good = Dll(PeWriter::Format::Pe32Plus);
    // The DOS header holds the file offset of the PE header at 0x3C.
    const size_t pe = Get32(good, 0x3C);
    // The optional header follows the 4-byte signature and the 20-byte file header.
    const size_t opt = pe + 24;
    const size_t rsrc = 0x200; // the writer's section starts here
    // Offsets from opt are those of PE32+: the directory count at 108, the directories from 112 at
    // 8 bytes each, so the resource table is at 112 + 16, and the section table at 240. In the
    // tree, the root's entries start after its 16-byte header, and the high bit of an entry's
    // second field marks a subdirectory. Thus 0x80000000 points back at the root, and 0 makes the
    // entry a leaf.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"no MZ", [](auto& b) { b[0] = 'X'; }},
        {"PE header beyond the file", [](auto& b) { Put32(b, 0x3C, 0x7FFFFFF0); }},
        {"no PE signature", [&](auto& b) { b[pe] = 'X'; }},
        {"unknown optional header", [&](auto& b) { b[opt] = 0x07; }},
        {"optional header larger than the file",
         [&](auto& b) { b[pe + 20] = 0xFF, b[pe + 21] = 0xFF; }},
        {"too few data directories", [&](auto& b) { Put32(b, opt + 108, 2); }},
        {"resource table outside every section",
         [&](auto& b) { Put32(b, opt + 112 + 16, 0x90000); }},
        {"section raw data beyond the file",
         [&](auto& b) { Put32(b, opt + 240 + 20, 0x7FFFFF00); }},
        {"root entry points back at the root",
         [&](auto& b) { Put32(b, rsrc + 16 + 4, 0x80000000); }},
        {"leaf where a directory belongs", [&](auto& b) { Put32(b, rsrc + 16 + 4, 0); }},
        {"entry count beyond the section",
         [&](auto& b) { b[rsrc + 14] = 0xFF, b[rsrc + 15] = 0xFF; }},
        {"string name beyond the section",
         [&](auto& b) {
             // The first root entry is the named type "ANICURSOR".
             Put32(b, rsrc + 16, 0x80000000u | 0x7FFFFFF0u);
         }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that only one kind of damage is present at a time.
        auto b = good;
        c.damage(b);
        EXPECT_THROW(Parse(b), PeResources::Error) << c.what;
    }
}

TEST(PeResources, RefusesDataEntriesOutsideTheFile) {
    auto b = Dll(PeWriter::Format::Pe32);
    const Image img = Parse(b);
    // Find the data entry of one resource by its RVA and make its size huge.
    const PeResources::Entry& e = img.Entries().front();
    // Turns a file offset into an RVA: 0x300 in the file is 0x1100 in memory.
    const uint32_t rva = uint32_t(e.Offset - 0x200 + 0x1000);
    size_t at = 0;
    // A data entry starts with the RVA followed by the size. Matching both makes it unlikely that
    // other data is taken for the entry.
    for (size_t p = 0x200; p + 8 <= b.size(); p += 4) {
        if (Get32(b, p) == rva && Get32(b, p + 4) == e.Size) {
            at = p;
            break;
        }
    }
    ASSERT_NE(at, 0u);
    // Large enough to wrap a 32-bit sum: 0x1100 + 0xFFFFFFF0 comes out as 0x10F0, which would look
    // like a valid end.
    Put32(b, at + 4, 0xFFFFFFF0u);
    EXPECT_THROW(Parse(b), PeResources::Error);
    // The size is put back first, so that the second refusal can only come from the bad RVA.
    Put32(b, at + 4, uint32_t(e.Size));
    Put32(b, at, 0x7FFF0000u);
    EXPECT_THROW(Parse(b), PeResources::Error);
}

TEST(PeResources, BoundsTheWorkAHostileTreeCanCause) {
    // 65535 root entries, each named by one 65535-character string and each
    // pointing back at the root: without limits, billions of entries and
    // terabytes of names.
    const size_t n = 65535, dir = 16 + 8 * n, str = 2 + 2 * n;
    using PeWriter::Key;
    // One large resource makes the writer produce a section with room for the hand-made tree,
    // which then overwrites the writer's own.
    auto b = PeWriter::Build(
        {{Key::Number(10), Key::Text("X"), 0, std::vector<uint8_t>(dir + str + 64)}},
        PeWriter::Format::Pe32Plus);
    const size_t rsrc = 0x200;
    std::fill(b.begin() + rsrc, b.begin() + rsrc + dir + str, 0);
    b[rsrc + 12] = 0xFF, b[rsrc + 13] = 0xFF; // named entries
    for (size_t i = 0; i < n; ++i) {
        // The high bit marks a name given as a string, and every entry shares the one string
        // placed right after the directory.
        Put32(b, rsrc + 16 + 8 * i, 0x80000000u | uint32_t(dir));
        Put32(b, rsrc + 16 + 8 * i + 4, 0x80000000u);
    }
    // The string's length field, 65535. Its characters stay zero from the fill above.
    b[rsrc + dir] = 0xFF, b[rsrc + dir + 1] = 0xFF;
    EXPECT_THROW(Parse(b), PeResources::Error);
}

TEST(PeResources, SurvivesRandomDamage) {
    // The fuzz target runs this for real; a quick deterministic sweep here.
    const auto good = Dll(PeWriter::Format::Pe32Plus);
    // A fixed seed gives the same damage on every run, so a failure can be repeated.
    uint32_t s = 12345;
    for (int i = 0; i < 3000; ++i) {
        auto b = good;
        // Between one and four bytes are changed, depending on i.
        for (int k = 0; k < 1 + i % 4; ++k) {
            s = s * 1664525u + 1013904223u;
            // The lowest bits of such a generator repeat after a short period, so they are dropped
            // before choosing a position. The new value is taken from the top byte for the same
            // reason.
            const size_t at = (s >> 8) % b.size();
            s = s * 1664525u + 1013904223u;
            b[at] = uint8_t(s >> 24);
        }
        // Nothing is expected of the result, since damage may leave a readable image; the input
        // only has to be handled without a crash.
        PeResourcesFuzzOne(b.data(), b.size());
    }
}

TEST(PeResources, ReplaysTheSavedFuzzInputs) {
    ReplayCorpus("peresources", PeResourcesFuzzOne);
}

TEST(PeResources, ReadsWhatTheMingwToolsWrite) {
    QFile f(QStringLiteral(ZORVAK_BINARY_DIR "/fixtures/WindresTest.dll"));
    // The fixture depends on the build, so its absence skips the test and does not fail it.
    if (!f.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no windres fixture built";
    const QByteArray b = f.readAll();
    const std::vector<uint8_t> file(b.begin(), b.end());
    const Image img = Parse(file);
    EXPECT_TRUE(img.IsPe32Plus());
    const std::vector<uint8_t> payload = Bytes(img, file, Key::Number(10), "hello");
    EXPECT_EQ(std::string(payload.begin(), payload.end()),
              "Resource built by windres for the reader test.\n");
    // The same payload is stored under three keys, so the first one read serves as the reference
    // for the other two.
    EXPECT_EQ(Bytes(img, file, Key::Text("jpeg"), "MIXEDCASE"), payload);
    EXPECT_EQ(Bytes(img, file, Key::Text("GIF"), "#77"), payload);
}
