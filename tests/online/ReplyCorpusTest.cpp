/*
 * Replays the saved "replies" inputs through the reply parsers' fuzz function.
 */
#include "../../fuzz/ReplyParsersFuzzOne.h"
#include "support/CorpusReplay.h"

TEST(ReplyParsers, ReplayTheSavedFuzzInputs) {
    ReplayCorpus("replies", ReplyParsersFuzzOne);
}
