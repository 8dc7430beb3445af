// The entry point of the fuzz targets that check one reader each: the
// target's CMake rule names the header and the function that takes one
// input (the same function the tests replay the saved inputs through).
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

#include FUZZ_HEADER

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_ONE(data, size);
    return 0;
}
