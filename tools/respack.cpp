// Packs the outputs of the resource generators into a set: a Windows
// resource DLL or a Qt resource list for the program's embedded set.
//
//   zorvak_respack dll [--pe32] OUT.dll DIR...
//   zorvak_respack qrc OUT.qrc DIR...
//   zorvak_respack embed OUT.cpp IN.rcc
//
// "embed" writes a C++ file that links a binary Qt resource file into the
// program with .incbin and registers it at start: no giant byte array for
// the compiler, and the file names the data's hash, so a compiler cache sees
// every change.
//
// Every file of each DIR is one resource: its name without the extension is
// the resource name, the extension the type (see resources/README.md).
#include "PeWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A resource still on disk. The name keeps the file's own case, and ResourceBytes reads the
// content when an output is made.
struct Item {
    PeWriter::Key type;
    std::string name;
    fs::path file;
};

// The cast matters: toupper is undefined for negative values, which a plain char can hold for
// bytes outside ASCII.
std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper((unsigned char)c));
    return s;
}

// The extension comes with its dot and in either case. False means the file has no place in this
// set, and type is left as it was; cursors are accepted for the program's set but not for a DLL.
bool TypeOf(std::string ext, PeWriter::Key& type, bool programSet) {
    ext = Upper(ext);
    if (ext == ".PNG" || ext == ".WAV" || ext == ".MID" || ext == ".BIN" || ext == ".TXT")
        type = PeWriter::Key::Number(PeWriter::RtRcdata);
    else if (ext == ".JPG")
        type = PeWriter::Key::Text("JPEG");
    else if (ext == ".GIF")
        type = PeWriter::Key::Text("GIF");
    else if (ext == ".ANI")
        type = PeWriter::Key::Text("ANICURSOR");
    else if (ext == ".BMP")
        type = PeWriter::Key::Number(PeWriter::RtBitmap);
    else if (ext == ".CUR" && programSet)
        type = PeWriter::Key::Number(PeWriter::RtCursor);
    else
        return false;
    return true;
}

// Gives "#10" for a numbered type and "JPEG" for a named one; the mark keeps the number 10 apart
// from a type named "10". Both the duplicate check and the paths in the Qt list use it.
std::string TypeFolder(const PeWriter::Key& k) {
    if (!k.Id) return Upper(k.Name);
    std::string s(1, '#'); // built in steps: GCC 12 warns wrongly on "#" + string
    s += std::to_string(k.Id);
    return s;
}

// An empty file gives an empty vector, while one that cannot be opened throws.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A bitmap resource holds the DIB without the 14-byte file header.
std::vector<uint8_t> ResourceBytes(const Item& it) {
    std::vector<uint8_t> d = ReadFile(it.file);
    if (it.type.Id == PeWriter::RtBitmap) {
        // The size is checked first, so the two signature bytes can be read and a 40-byte info
        // header still fits after the cut.
        if (d.size() < 14 + 40 || d[0] != 'B' || d[1] != 'M')
            throw std::runtime_error("not a BMP file: " + it.file.string());
        d.erase(d.begin(), d.begin() + 14);
    }
    return d;
}

// Works through the input once, so the ampersands it adds are not escaped again.
std::string XmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
        case '&':
            o += "&amp;";
            break;
        case '<':
            o += "&lt;";
            break;
        case '>':
            o += "&gt;";
            break;
        case '"':
            o += "&quot;";
            break;
        default:
            o += c;
        }
    }
    return o;
}

// Takes the files directly inside each folder; subfolders are passed over. A file of unknown type
// stops the run instead of being left out.
std::vector<Item> Collect(const std::vector<std::string>& dirs, bool programSet) {
    std::vector<Item> items;
    // Shared by all folders, so a clash between two of them is found too.
    std::map<std::string, fs::path> seen;
    for (const std::string& d : dirs) {
        if (!fs::is_directory(d)) throw std::runtime_error("no such folder: " + d);
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(d)) {
            if (e.is_regular_file()) files.push_back(e.path());
        }
        // A directory iterator has no set order. Sorting makes the output the same from run to
        // run, with the folders themselves kept in the order given.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            Item it;
            if (!TypeOf(f.extension().string(), it.type, programSet))
                throw std::runtime_error("unknown resource type of " + f.string());
            it.name = f.stem().string();
            it.file = f;
            // Built from type and name, not from the extension: a.png and A.wav both become
            // "#10/A" and clash, while a.png and a.jpg can stand side by side.
            std::string key = TypeFolder(it.type) + "/" + Upper(it.name);
            // On a clash emplace keeps the first entry, so the message can name both files.
            auto [pos, fresh] = seen.emplace(key, f);
            if (!fresh)
                throw std::runtime_error("resource " + key + " twice: " + pos->second.string() +
                                         " and " + f.string());
            items.push_back(std::move(it));
        }
    }
    return items;
}

// Writes beside the target and then renames, so that a reader does not meet a half-written file
// and a write reported as failed leaves the old one in place.
void WriteAtomically(const fs::path& out, const std::string& bytes) {
    fs::create_directories(out.parent_path());
    fs::path tmp = out;
    tmp += ".part";
    {
        // The block closes the stream before the rename; otherwise bytes still in its buffer could
        // be missing from the renamed file.
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o.write(bytes.data(), std::streamsize(bytes.size()));
        if (!o) throw std::runtime_error("cannot write " + tmp.string());
    }
    // Same folder, so same file system, where a rename can replace the target in one step.
    fs::rename(tmp, out);
}

// Returns 0 when the output is written and 2 for a wrong command line; other failures are thrown
// and left to main.
int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        std::cerr << "usage: zorvak_respack dll [--pe32] OUT.dll DIR... | qrc OUT.qrc DIR...\n";
        return 2;
    }
    std::string mode = args[0];
    // With the mode gone, the output path is args[0], once the DLL option is taken off too.
    args.erase(args.begin());
    if (mode == "dll") {
        auto format = PeWriter::Format::Pe32Plus;
        if (!args.empty() && args[0] == "--pe32") {
            format = PeWriter::Format::Pe32;
            args.erase(args.begin());
        }
        // Needed in this mode alone: taking off the option can leave nothing, while the count
        // check above guarantees the others an argument.
        if (args.empty()) throw std::runtime_error("no output file");
        fs::path out = args[0];
        std::vector<Item> items = Collect({args.begin() + 1, args.end()}, false);
        std::vector<PeWriter::Resource> res;
        for (const Item& it : items) {
            // File names become string keys even when they are digits, so 12.png is the name "12"
            // and not number 12. Language 0 is the neutral one.
            res.push_back({it.type, PeWriter::Key::Text(it.name), 0, ResourceBytes(it)});
        }
        std::vector<uint8_t> dll = PeWriter::Build(res, format);
        WriteAtomically(out, std::string(dll.begin(), dll.end()));
        return 0;
    }
    if (mode == "qrc") {
        // Made absolute because its folder is also the base for the stripped bitmaps, whose paths
        // go into the list.
        fs::path out = fs::absolute(args[0]);
        std::vector<Item> items = Collect({args.begin() + 1, args.end()}, true);
        std::string x = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/zorvak\">\n";
        for (const Item& it : items) {
            fs::path file = fs::absolute(it.file);
            // The Qt resource compiler packs files as they are, so a bitmap must be stripped on
            // disk first. Collect allows each bitmap name once, so two copies cannot land on the
            // same file.
            if (it.type.Id == PeWriter::RtBitmap) {
                // The stripped copy lives beside the list.
                fs::path dib = out.parent_path() / "dib" / (Upper(it.name) + ".dib");
                std::vector<uint8_t> d = ResourceBytes(it);
                WriteAtomically(dib, std::string(d.begin(), d.end()));
                file = dib;
            }
            // The alias fixes the path at run time: card.png is found as :/zorvak/#10/CARD,
            // whatever folder it came from.
            x += "  <file alias=\"" + XmlEscape(TypeFolder(it.type) + "/" + Upper(it.name)) +
                 "\">" + XmlEscape(file.string()) + "</file>\n";
        }
        x += "</qresource>\n</RCC>\n";
        WriteAtomically(out, x);
        return 0;
    }
    if (mode == "embed") {
        if (args.size() != 2) throw std::runtime_error("embed needs OUT.cpp IN.rcc");
        const fs::path in = fs::absolute(args[1]);
        const std::vector<uint8_t> data = ReadFile(in);
        uint64_t h = 1469598103934665603ull; // FNV-1a
        // The multiplication is meant to wrap; for unsigned 64-bit values that is well defined.
        for (uint8_t b : data)
            h = (h ^ b) * 1099511628211ull;
        std::string path = in.string();
        // The path goes unescaped into a comment line and a quoted string inside a string literal,
        // and each of these characters would end or change one of them.
        for (char c : path) {
            if (c == '"' || c == '\\' || c == '\n')
                throw std::runtime_error("unusable path " + path);
        }
        // Sixteen hex digits and the closing zero. Padding with zeros keeps the symbol's length
        // the same for every hash.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
        const std::string sym = std::string("zorvak_program_rcc_") + hash;
        std::string cpp;
        cpp += "// Generated by zorvak_respack from " + path + "\n";
        cpp += "// content hash " + std::string(hash) + ", " + std::to_string(data.size());
        cpp += " bytes\n#include <QResource>\n";
        // Escaped twice: the doubled backslash here leaves a \n in the generated file, which its
        // compiler turns into a line break for the assembler. The last directive returns to the
        // section that was current before.
        cpp += "asm(\".section .rodata\\n.balign 16\\n.global " + sym + "\\n.hidden " + sym;
        cpp += "\\n" + sym + ":\\n.incbin \\\"" + path + "\\\"\\n.byte 0\\n.previous\");\n";
        cpp += "extern \"C\" const unsigned char " + sym + "[];\n";
        // The constant exists for its initialiser, which registers the data during start-up. The
        // bytes stay in the program's read-only data, so they outlive every use by Qt.
        cpp +=
            "namespace {\nconst bool registered = QResource::registerResource(" + sym + ");\n}\n";
        WriteAtomically(fs::absolute(args[0]), cpp);
        return 0;
    }
    std::cerr << "zorvak_respack: unknown mode " << mode << "\n";
    return 2;
}

} // namespace

// PeWriter's Error is a runtime_error, so bad resource names end here as well, with a message and
// exit code 1 that a build can act on.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "zorvak_respack: " << e.what() << "\n";
        return 1;
    }
}
