/*
 * Turns a list of resources into the bytes of a DLL that has one section and no code. BuildSection
 * sorts the resources into a tree and lays out directories, data entries, names and data as one
 * block; Build then writes the headers and places that block behind them. The tree is walked
 * twice, first to add up sizes and then to write through running positions, so a change to what
 * one walk counts must be matched in the other. Bad input throws Error before an image is
 * returned.
 */
#include "PeWriter.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace PeWriter {
namespace {

// Only a to z change, done by hand so that the locale has no say in the stored names.
std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return s;
}

// Named entries come first, sorted by name; then numbered ones by number,
// the order the loader's binary search expects.
struct KeyLess {
    // An Id of 0 marks a named key. Names compare in upper case, so "card" and "CARD" are one key
    // in the maps below and count as duplicates.
    bool operator()(const Key& a, const Key& b) const {
        bool an = a.Id == 0, bn = b.Id == 0;
        if (an != bn) return an;
        if (an) return Upper(a.Name) < Upper(b.Name);
        return a.Id < b.Id;
    }
};

// A byte buffer written at given positions, low byte first, as the PE format wants it.
class Out {
public:
    std::vector<uint8_t> b;
    // The buffer grows with zeros when a write ends past it. Bytes of the value above the given
    // width are dropped without notice: 0x1234 in two bytes gives 34 12, in one byte just 34.
    void At(size_t pos, uint64_t v, int bytes) {
        if (b.size() < pos + bytes) b.resize(pos + bytes);
        for (int i = 0; i < bytes; ++i)
            b[pos + i] = uint8_t(v >> (8 * i));
    }
    void U16(size_t pos, uint64_t v) { At(pos, v, 2); }
    void U32(size_t pos, uint64_t v) { At(pos, v, 4); }
    void U64(size_t pos, uint64_t v) { At(pos, v, 8); }
};

// Rounds up to the next multiple: Align(13, 8) is 20 / 8 * 8 = 16, and Align(16, 8) stays 16. The
// step must not be zero.
size_t Align(size_t v, size_t a) {
    return (v + a - 1) / a * a;
}

// Numbers pass at once. For names, the length limit keeps the 16-bit character count in range, and
// plain ASCII lets writeKey widen each byte to one UTF-16 unit.
void CheckKey(const Key& k) {
    if (k.Id != 0) return;
    if (k.Name.empty()) throw Error("empty resource name");
    if (k.Name.size() > 1000) throw Error("resource name too long: " + k.Name.substr(0, 40));
    for (unsigned char c : k.Name) {
        if (c < 0x20 || c > 0x7E) throw Error("resource name is not printable ASCII: " + k.Name);
    }
}

// Where the section lies in memory. Data entries hold addresses counted from the image base, so
// this must agree with the section header that Build writes.
constexpr uint32_t SectionRva = 0x1000;
constexpr uint32_t FileAlign = 0x200;
constexpr uint32_t SectionAlign = 0x1000;

// The resource section's bytes, with data entries pointing at `SectionRva`.
std::vector<uint8_t> BuildSection(const std::vector<Resource>& resources) {
    using Langs = std::map<uint16_t, const Resource*>;
    using Names = std::map<Key, Langs, KeyLess>;
    // Type, then name, then language. The map order is the order of the entries on disk, and the
    // leaves point into the caller's list, which must stay unchanged until the data is copied.
    std::map<Key, Names, KeyLess> tree;
    for (const Resource& r : resources) {
        CheckKey(r.Type);
        CheckKey(r.Name);
        // A new slot starts as null, so a pointer already in it means the same type, name and
        // language came before.
        auto& slot = tree[r.Type][r.Name][r.Language];
        if (slot) {
            throw Error("duplicate resource " +
                        (r.Name.Id ? std::to_string(r.Name.Id) : r.Name.Name));
        }
        slot = &r;
    }

    // Sizes of the three directory levels, then data entries, strings, data.
    size_t dirBytes = 16 + 8 * tree.size();
    size_t leaves = 0, strBytes = 0;
    // A string takes a two-byte count and two bytes a character, with no terminator: "ABC" needs
    // 8. A number sits in the entry itself and needs nothing here.
    auto strSize = [](const Key& k) { return k.Id ? 0 : 2 + 2 * k.Name.size(); };
    for (auto& [type, names] : tree) {
        dirBytes += 16 + 8 * names.size();
        strBytes += strSize(type);
        for (auto& [name, langs] : names) {
            dirBytes += 16 + 8 * langs.size();
            strBytes += strSize(name);
            leaves += langs.size();
        }
    }
    // One resource of type 10 named "A" has three directories of 24 bytes, so its data entry is at
    // 72, strings begin at 88, end at 92, and the data starts at 96.
    size_t dataEntryBase = dirBytes;
    size_t strBase = dataEntryBase + 16 * leaves;
    size_t blobBase = Align(strBase + strBytes, 8);
    size_t total = blobBase;
    for (const Resource& r : resources)
        total = Align(total + r.Data.size(), 8);
    // The top bit of an offset is a flag in directory entries, so offsets and addresses must stay
    // below 0x80000000.
    if (total > 0x7FFFFFFFu - SectionRva) throw Error("resources too large for one library");

    Out o;
    // Full size from the start, because the data is later copied straight into the buffer, which
    // does not grow for it.
    o.b.assign(total, 0);
    size_t dirPos = 0, leafPos = dataEntryBase, strPos = strBase, blobPos = blobBase;
    // Fills the first half of an entry: the number, or the string's offset with the top bit set.
    // That offset counts from the start of the section.
    auto writeKey = [&](size_t entry, const Key& k) {
        if (k.Id) {
            o.U32(entry, k.Id);
            return;
        }
        o.U32(entry, 0x80000000u | uint32_t(strPos));
        std::string up = Upper(k.Name);
        o.U16(strPos, up.size());
        for (size_t i = 0; i < up.size(); ++i)
            o.U16(strPos + 2 + 2 * i, uint8_t(up[i]));
        strPos += 2 + 2 * up.size();
    };
    // Writes the two entry counts, reserves room for the entries and returns the position of the
    // first. Moving dirPos at once puts the next directory right behind.
    auto writeDir = [&](size_t count, size_t named) {
        size_t at = dirPos;
        o.U16(at + 12, named);
        o.U16(at + 14, count - named);
        dirPos += 16 + 8 * count;
        return at + 16;
    };
    auto namedCount = [](const auto& m) {
        return size_t(std::count_if(m.begin(), m.end(), [](auto& e) { return e.first.Id == 0; }));
    };

    // Breadth-first: root, then all type directories, then all name directories.
    size_t rootEntries = writeDir(tree.size(), namedCount(tree));
    // The second half of each entry is the offset of its child, which is not known until that
    // directory gets its place, so the entry positions are kept.
    std::vector<std::tuple<size_t, const Names*>> typeDirs;
    size_t i = 0;
    for (auto& [type, names] : tree) {
        size_t e = rootEntries + 8 * i++;
        writeKey(e, type);
        typeDirs.emplace_back(e, &names);
    }
    std::vector<std::tuple<size_t, const Langs*>> nameDirs;
    for (auto& [entry, names] : typeDirs) {
        // dirPos must be read before writeDir moves it on. The top bit says that the target is
        // another directory.
        o.U32(entry + 4, 0x80000000u | uint32_t(dirPos));
        size_t first = writeDir(names->size(), namedCount(*names));
        size_t j = 0;
        for (auto& [name, langs] : *names) {
            size_t e = first + 8 * j++;
            writeKey(e, name);
            nameDirs.emplace_back(e, &langs);
        }
    }
    for (auto& [entry, langs] : nameDirs) {
        o.U32(entry + 4, 0x80000000u | uint32_t(dirPos));
        size_t first = writeDir(langs->size(), 0);
        size_t j = 0;
        for (auto& [lang, res] : *langs) {
            size_t e = first + 8 * j++;
            o.U32(e, lang);
            // No top bit here: the target is a data entry, and the tree ends.
            o.U32(e + 4, leafPos);
            // Unlike the offsets in the tree, this is an address from the image base, hence the
            // added SectionRva.
            o.U32(leafPos, SectionRva + blobPos);
            o.U32(leafPos + 4, res->Data.size());
            o.U32(leafPos + 8, 1252); // code page, informational
            leafPos += 16;
            std::copy(res->Data.begin(), res->Data.end(), o.b.begin() + blobPos);
            blobPos = Align(blobPos + res->Data.size(), 8);
        }
    }
    // A member is not moved on return by itself; without the move the whole section would be
    // copied.
    return std::move(o.b);
}

} // namespace

std::vector<uint8_t> Build(const std::vector<Resource>& resources, Format format) {
    const bool plus = format == Format::Pe32Plus;
    std::vector<uint8_t> section = BuildSection(resources);

    const size_t peOff = 0x80;
    const size_t coffOff = peOff + 4;
    const size_t optOff = coffOff + 20;
    const size_t optSize = plus ? 240 : 224;
    const size_t secOff = optOff + optSize;
    // Either format fits in one file block: the section table ends at 432 for PE32+ and at 416 for
    // PE32, and both round up to 512.
    const uint32_t headers = uint32_t(Align(secOff + 40, FileAlign));
    // File and memory round differently: a section of 700 bytes takes 1024 in the file, while the
    // image spans 4096 + 700, rounded up to 8192.
    const uint32_t rawSize = uint32_t(Align(section.size(), FileAlign));
    const uint32_t imageSize = uint32_t(Align(SectionRva + section.size(), SectionAlign));

    Out o;
    o.b.assign(headers, 0);
    o.U16(0, 0x5A4D); // "MZ"
    o.U32(0x3C, peOff);
    o.U32(peOff, 0x00004550); // "PE\0\0"

    o.U16(coffOff + 0, plus ? 0x8664 : 0x014C);
    o.U16(coffOff + 2, 1); // sections
    o.U16(coffOff + 16, optSize);
    // executable image, DLL; PE32 also 32-bit machine, PE32+ large-address aware
    o.U16(coffOff + 18, plus ? 0x2022 : 0x2102);

    size_t p = optOff;
    o.U16(p + 0, plus ? 0x20B : 0x10B);
    o.At(p + 2, 2, 1); // linker version 2.40, informational
    o.At(p + 3, 40, 1);
    o.U32(p + 8, rawSize); // initialised data
    // entry point 0: a resource-only library has no code
    size_t q; // offset of the fields after the image base
    // PE32+ has an 8-byte image base at 24, PE32 a 4-byte one at 28, so the fields after it start
    // at 32 in both.
    if (plus) {
        o.U64(p + 24, 0x180000000ull);
        q = p + 32;
    } else {
        o.U32(p + 28, 0x10000000u); // after BaseOfData
        q = p + 32;
    }
    o.U32(q + 0, SectionAlign);
    o.U32(q + 4, FileAlign);
    o.U16(q + 8, 4);  // OS version 4.0
    o.U16(q + 16, 4); // subsystem version 4.0
    o.U32(q + 24, imageSize);
    o.U32(q + 28, headers);
    o.U16(q + 36, 2); // Windows GUI
    size_t r = q + 40;
    // Stack and heap sizes, reserve before commit. They are 8 bytes wide in PE32+ and 4 in PE32,
    // which accounts for the 16 bytes between the two optional header sizes.
    if (plus) {
        o.U64(r + 0, 0x200000);
        o.U64(r + 8, 0x1000);
        o.U64(r + 16, 0x100000);
        o.U64(r + 24, 0x1000);
        r += 32;
    } else {
        o.U32(r + 0, 0x200000);
        o.U32(r + 4, 0x1000);
        o.U32(r + 8, 0x100000);
        o.U32(r + 12, 0x1000);
        r += 16;
    }
    o.U32(r + 4, 16); // data directories
    size_t dirs = r + 8;
    o.U32(dirs + 2 * 8, SectionRva); // resource table
    o.U32(dirs + 2 * 8 + 4, section.size());
    // Adds up to 240 or 224 bytes when the fields above are right; a slip in them would put the
    // section table in the wrong place.
    if (dirs + 16 * 8 != secOff) throw Error("internal: optional header size");

    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (int k = 0; k < 8; ++k)
        o.b[secOff + k] = uint8_t(name[k]);
    // The true size goes here and the padded one in the raw size field, so the zeros at the end
    // are not taken for resource data.
    o.U32(secOff + 8, section.size());
    o.U32(secOff + 12, SectionRva);
    o.U32(secOff + 16, rawSize);
    o.U32(secOff + 20, headers);
    o.U32(secOff + 36, 0x40000040u); // initialised data, readable

    // Adds the section's room, padding included, behind the headers; the copy then fills all but
    // the padding.
    o.b.resize(size_t(headers) + rawSize, 0);
    std::copy(section.begin(), section.end(), o.b.begin() + headers);
    return std::move(o.b);
}

} // namespace PeWriter
