// The saved inputs of the LAN framer's and the relay frames' fuzz targets.
#include "../../fuzz/LanFramerFuzzOne.h"
#include "../../fuzz/RelayFramesFuzzOne.h"
#include "support/CorpusReplay.h"

TEST(FramerCorpus, LanFramer) {
    ReplayCorpus("lanframer", LanFramerFuzzOne);
}
TEST(FramerCorpus, RelayFrames) {
    ReplayCorpus("relayframes", RelayFramesFuzzOne);
}
