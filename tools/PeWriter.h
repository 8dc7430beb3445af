#pragma once
// Writes Windows resource-only DLLs (PE32 or PE32+ with a single .rsrc
// section): our add-on libraries and the test fixtures. Plain C++, no Qt.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace PeWriter {

// A resource type or name: a number (Id != 0) or a string.
struct Key {
    uint16_t Id = 0;
    std::string Name; // ASCII; stored upper-case, as a resource compiler does
    static Key Number(uint16_t id) { return Key{id, {}}; }
    static Key Text(std::string name) { return Key{0, std::move(name)}; }
};

struct Resource {
    Key Type;
    Key Name;
    uint16_t Language = 0;
    std::vector<uint8_t> Data;
};

enum class Format { Pe32, Pe32Plus };

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The DLL image. Throws Error on duplicate type/name/language, empty or
// non-ASCII names, or a section too big for 32-bit offsets.
std::vector<uint8_t> Build(const std::vector<Resource>& resources, Format format);

// Resource type numbers used by the program.
constexpr uint16_t RtCursor = 1;
constexpr uint16_t RtBitmap = 2;
constexpr uint16_t RtRcdata = 10;

} // namespace PeWriter
