#pragma once
// One fuzz input through the reader: shared by the fuzz target and the test
// that replays the saved inputs.
#include "platform/PeResources.h"

#include <cstdlib>

inline void PeResourcesFuzzOne(const uint8_t* data, size_t size) {
    try {
        const PeResources::Image img = PeResources::Image::Parse(data, size);
        for (const PeResources::Entry& e : img.Entries()) {
            if (e.Offset > size || e.Size > size - e.Offset) std::abort();
            const PeResources::Entry* f = img.Find(e.Type, e.Name);
            if (!f || !f->Type.Matches(e.Type) || !f->Name.Matches(e.Name)) std::abort();
            volatile uint8_t sink = 0;
            for (size_t i = 0; i < e.Size; i += 4096)
                sink = sink ^ data[e.Offset + i];
            (void)sink;
        }
    } catch (const PeResources::Error&) {
    }
}
