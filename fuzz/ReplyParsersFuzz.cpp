// Feeds arbitrary bytes to the readers of the web service's replies.
#include "ReplyParsersFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplyParsersFuzzOne(data, size);
    return 0;
}
