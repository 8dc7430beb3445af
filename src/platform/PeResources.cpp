/*
 * Turns the bytes of a PE image into a flat list of resource entries. Image::Parse hands them to a
 * Parser, whose Run walks the headers, records the sections, finds the resource table through them
 * and descends its three levels. Each leaf becomes an Entry holding a file offset, not a copy of
 * the data. All multi-byte reads go through View, which throws Error when a range leaves its
 * bytes, so a damaged file ends the parse with no Image returned. Image::Find then searches the
 * finished list.
 */
#include "platform/PeResources.h"

#include <algorithm>

namespace PeResources {
namespace {

// Bounds-checked little-endian reads over one byte range.
class View {
public:
    // Borrows the bytes: they must outlive the view.
    View(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    size_t Size() const { return n_; }
    // Written as a subtraction so that a huge offset or length cannot wrap around. With 100 bytes,
    // offset 98 and length 4, the test is 4 <= 2, which fails.
    bool Has(size_t off, size_t len) const { return off <= n_ && len <= n_ - off; }
    uint16_t U16(size_t off) const {
        Need(off, 2);
        return uint16_t(d_[off] | d_[off + 1] << 8);
    }
    uint32_t U32(size_t off) const {
        Need(off, 4);
        return uint32_t(d_[off]) | uint32_t(d_[off + 1]) << 8 | uint32_t(d_[off + 2]) << 16 |
               uint32_t(d_[off + 3]) << 24;
    }
    void Need(size_t off, size_t len) const {
        if (!Has(off, len)) throw Error("truncated or damaged file");
    }
    // Does no check of its own; Run calls it only with an offset that Map has accepted.
    const uint8_t* Data(size_t off) const { return d_ + off; }

private:
    const uint8_t* d_;
    size_t n_;
};

struct Section {
    uint32_t Va = 0;
    uint32_t Raw = 0;   // bytes present in the file
    uint32_t RawAt = 0; // file offset
};

class Parser {
public:
    Parser(const uint8_t* d, size_t n) : file_(d, n) {}

    void Run(bool& plus, std::vector<Entry>& out) {
        // The 64 bytes cover the field at 0x3C, which holds the offset of the PE header.
        if (file_.Size() < 64 || file_.U16(0) != 0x5A4D) throw Error("not a PE image");
        const size_t pe = file_.U32(0x3C);
        if (!file_.Has(pe, 24) || file_.U32(pe) != 0x00004550) throw Error("not a PE image");
        const size_t coff = pe + 4;
        const unsigned sections = file_.U16(coff + 2);
        const size_t optSize = file_.U16(coff + 16);
        const size_t opt = coff + 20;
        file_.Need(opt, optSize);
        if (optSize < 2) throw Error("no optional header");
        const uint16_t magic = file_.U16(opt);
        size_t dirCountAt, dirsAt;
        // The two header forms differ in where the directory table starts: 96 bytes in for PE32,
        // 112 for PE32+. The count sits in the four bytes before it.
        if (magic == 0x10B) {
            dirCountAt = opt + 92;
            dirsAt = opt + 96;
            plus = false;
        } else if (magic == 0x20B) {
            dirCountAt = opt + 108;
            dirsAt = opt + 112;
            plus = true;
        } else {
            throw Error("unknown optional header");
        }
        if (dirCountAt + 4 > opt + optSize) throw Error("optional header too short");
        const uint32_t dirCount = file_.U32(dirCountAt);
        // The resource table is the third directory, at index 2, so three 8-byte slots must fit
        // inside the optional header: at least 120 bytes for PE32 and 136 for PE32+.
        if (dirCount < 3 || dirsAt + 3 * 8 > opt + optSize) throw Error("no resource table");
        const uint32_t rsrcRva = file_.U32(dirsAt + 2 * 8);
        const uint32_t rsrcSize = file_.U32(dirsAt + 2 * 8 + 4);

        const size_t secTable = opt + optSize;
        file_.Need(secTable, size_t(sections) * 40);
        for (unsigned i = 0; i < sections; ++i) {
            const size_t s = secTable + 40 * i;
            Section sec;
            sec.Va = file_.U32(s + 12);
            uint32_t rawSize = file_.U32(s + 16);
            sec.RawAt = file_.U32(s + 20);
            // Only the bytes really in the file count.
            if (sec.RawAt >= file_.Size())
                rawSize = 0;
            else
                rawSize = uint32_t(std::min<size_t>(rawSize, file_.Size() - sec.RawAt));
            sec.Raw = rawSize;
            sections_.push_back(sec);
        }
        if (rsrcRva == 0 || rsrcSize == 0) return; // a library without resources

        size_t rsrcAt = 0, rsrcAvail = 0;
        // 16 bytes is the fixed part of a resource directory, ahead of its entries.
        if (!Map(rsrcRva, 16, rsrcAt, rsrcAvail)) throw Error("resource table outside the file");
        rsrc_ = View(file_.Data(rsrcAt), rsrcAvail);
        Directory(0, 0, out);
    }

private:
    // An RVA range to a file offset; `avail` is how many bytes follow it in
    // the same section.
    bool Map(uint64_t rva, uint64_t len, size_t& at, size_t& avail) const {
        // For a section with Va 0x1000, Raw 0x200 and RawAt 0x400, the RVA 0x1010 gives offset
        // 0x410 with 0x1F0 bytes available. A range that starts in a section but runs past its
        // file bytes is refused, and even an empty range must start inside one.
        for (const Section& s : sections_) {
            if (rva >= s.Va && rva - s.Va < s.Raw) {
                const uint64_t in = rva - s.Va;
                if (len > s.Raw - in) return false;
                at = size_t(s.RawAt + in);
                avail = size_t(s.Raw - in);
                return true;
            }
        }
        return false;
    }

    Key ReadKey(uint32_t field) const {
        // With the top bit clear the field is the number itself; with it set, the other 31 bits
        // are an offset from the start of the resource table to a 16-bit length followed by that
        // many UTF-16 units.
        if (!(field & 0x80000000u)) return Key::Number(uint16_t(field & 0xFFFF));
        const size_t at = field & 0x7FFFFFFFu;
        const size_t len = rsrc_.U16(at);
        rsrc_.Need(at + 2, 2 * len);
        // Many entries may point at one long name: bound what is copied.
        stringChars_ += len;
        if (stringChars_ > MaxNameChars) throw Error("too many resource names");
        QString s;
        s.reserve(qsizetype(len));
        for (size_t i = 0; i < len; ++i)
            s.append(QChar(rsrc_.U16(at + 2 + 2 * i)));
        Key k;
        k.Name = s;
        return k;
    }

    // level 0: types, 1: names, 2: languages.
    void Directory(size_t at, int level, std::vector<Entry>& out) {
        // Named entries are counted at 12 and numbered ones at 14; both kinds follow in one array
        // of 8-byte records.
        const size_t count = size_t(rsrc_.U16(at + 12)) + rsrc_.U16(at + 14);
        rsrc_.Need(at + 16, 8 * count);
        for (size_t i = 0; i < count; ++i) {
            // The count runs over the whole tree, since many entries may lead to the same
            // directory. The fixed depth of three levels ends any loop in the offsets.
            if (++visited_ > MaxEntries) throw Error("too many resource entries");
            const size_t e = at + 16 + 8 * i;
            const uint32_t nameField = rsrc_.U32(e);
            const uint32_t target = rsrc_.U32(e + 4);
            const bool isDir = target & 0x80000000u;
            const size_t child = target & 0x7FFFFFFFu;
            if (level < 2) {
                if (!isDir) throw Error("resource tree damaged");
                // Kept for the leaves below: each leaf takes its type and name from here.
                path_[level] = ReadKey(nameField);
                Directory(child, level + 1, out);
                continue;
            }
            if (isDir) throw Error("resource tree too deep");
            // The leaf's record is found relative to the resource table, but the data address
            // inside it is an RVA of the image, so it goes through Map.
            const uint32_t dataRva = rsrc_.U32(child);
            const uint32_t dataSize = rsrc_.U32(child + 4);
            size_t fileAt = 0, avail = 0;
            if (!Map(dataRva, dataSize, fileAt, avail))
                throw Error("resource data outside the file");
            Entry en;
            en.Type = path_[0];
            en.Name = path_[1];
            en.Language = uint16_t(nameField & 0xFFFF);
            en.Offset = fileAt;
            en.Size = dataSize;
            out.push_back(std::move(en));
        }
    }

    View file_;
    View rsrc_{nullptr, 0};
    std::vector<Section> sections_;
    Key path_[2];
    size_t visited_ = 0;
    mutable size_t stringChars_ = 0;
};

} // namespace

Key Key::Text(const QString& name) {
    if (name.size() > 1 && name[0] == '#') {
        bool ok = false;
        uint id = name.mid(1).toUInt(&ok, 10);
        // "#0", "#70000" and "#abc" fail this test and stay ordinary names.
        if (ok && id > 0 && id <= 0xFFFF) return Number(uint16_t(id));
    }
    Key k;
    k.Name = name;
    return k;
}

bool Key::Matches(const Key& other) const {
    // A number never matches a name, because a named key has Id 0.
    if (Id != 0 || other.Id != 0) return Id == other.Id;
    return Name.compare(other.Name, Qt::CaseInsensitive) == 0;
}

QString Key::ToString() const {
    return Id ? QStringLiteral("#%1").arg(Id) : Name;
}

Image Image::Parse(const uint8_t* data, size_t size) {
    // Null with size 0 passes here and is then refused by Run as too short.
    if (!data && size) throw Error("no data");
    Parser p(data, size);
    Image img;
    p.Run(img.pe32Plus_, img.entries_);
    return img;
}

const Entry* Image::Find(const Key& type, const Key& name) const {
    const Entry* best = nullptr;
    for (const Entry& e : entries_) {
        // The strict comparison keeps the first of equal languages; of 1033 and 1031 it returns
        // 1031. The pointer refers into the image's own list and lives no longer than that.
        if (e.Type.Matches(type) && e.Name.Matches(name) && (!best || e.Language < best->Language))
            best = &e;
    }
    return best;
}

} // namespace PeResources
