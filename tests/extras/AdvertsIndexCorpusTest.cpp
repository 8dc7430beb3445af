// The saved inputs of the adverts index's fuzz target.
#include "../../fuzz/AdvertsIndexFuzzOne.h"
#include "support/CorpusReplay.h"

TEST(AdvertsIndexCorpus, ReplayTheSavedFuzzInputs) {
    ReplayCorpus("advertsindex", AdvertsIndexFuzzOne);
}
