#pragma once
// Reader of the resource section of Windows PE images (PE32 and PE32+).
// Data only: nothing is loaded or run. The files come from downloads, so every
// offset and size is checked against the file before it is used.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <QString>

namespace PeResources {

// The file is not a PE image or its resource section is damaged.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A resource type or name: a number (Id != 0) or a string.
struct Key {
    uint16_t Id = 0;
    QString Name;
    static Key Number(uint16_t id) { return Key{id, {}}; }
    // "#123" is the number 123, as the platform spells numbered names.
    static Key Text(const QString& name);
    // Numbers equal, names equal ignoring case.
    bool Matches(const Key& other) const;
    QString ToString() const;
};

struct Entry {
    Key Type;
    Key Name;
    uint16_t Language = 0;
    size_t Offset = 0; // in the file, checked: Offset + Size <= file size
    size_t Size = 0;
};

class Image {
public:
    // Parses the headers and the whole resource tree; throws Error.
    static Image Parse(const uint8_t* data, size_t size);

    bool IsPe32Plus() const { return pe32Plus_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // The entry of that type and name (the lowest language when there are
    // several), or nullptr.
    const Entry* Find(const Key& type, const Key& name) const;

private:
    bool pe32Plus_ = false;
    std::vector<Entry> entries_;
};

// Limits that keep a hostile file from costing much time or memory.
constexpr size_t MaxEntries = 200000;     // directory entries visited in all
constexpr size_t MaxNameChars = 1u << 22; // characters of all names together

} // namespace PeResources
