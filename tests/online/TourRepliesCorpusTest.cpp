// The saved inputs of the tournament replies' fuzz target.
#include "../../fuzz/TourRepliesFuzzOne.h"
#include "support/CorpusReplay.h"

TEST(TourRepliesCorpus, EverySavedInputKeepsTheReadersPromises) {
    ReplayCorpus("tourreplies", TourRepliesFuzzOne);
}
