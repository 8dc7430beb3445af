// Feeds arbitrary bytes to the PE resource reader. Every input must end in a
// parsed image or PeResources::Error, never a crash, a hang or a read
// outside the input.
#include "platform/PeResources.h"

#include "PeResourcesFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PeResourcesFuzzOne(data, size);
    return 0;
}
