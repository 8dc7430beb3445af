// The saved inputs of the playlist page's fuzz target.
#include "../../fuzz/PlaylistFuzzOne.h"
#include "support/CorpusReplay.h"

TEST(PlaylistCorpus, ReplayTheSavedFuzzInputs) {
    ReplayCorpus("playlist", PlaylistFuzzOne);
}
