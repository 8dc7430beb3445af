#pragma once
// A resource library that a window test writes into the program folder:
// each resource by its type (a number, or a name where the number is 0) and
// its name, built as the PE32+ image the program's resource reader opens.
#include "PeWriter.h"

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

struct TestLibrary {
    std::vector<PeWriter::Resource> Resources;

    void Add(const char* type, uint16_t typeId, const char* name, const QByteArray& data) {
        Resources.push_back({typeId ? PeWriter::Key::Number(typeId) : PeWriter::Key::Text(type),
                             PeWriter::Key::Text(name), 0,
                             std::vector<uint8_t>(data.begin(), data.end())});
    }
    std::string Image() const {
        const auto b = PeWriter::Build(Resources, PeWriter::Format::Pe32Plus);
        return std::string(b.begin(), b.end());
    }
};
