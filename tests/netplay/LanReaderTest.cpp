// The LAN message reader: the saved inputs of its fuzz target, and the
// dispatcher's own refusal of a malformed handshake answer.
#include <gtest/gtest.h>

#include "../../fuzz/LanReaderFuzzOne.h"
#include "support/CorpusReplay.h"

TEST(LanReaderCorpus, EverySavedInputKeepsTheRoundSound) {
    ReplayCorpus("lanreader", LanReaderFuzzOne);
}

TEST(LanReaderTest, ClientTakesOnlyAWholeHandshakeAnswer) {
    lanfuzz::SetTable(2, 1);
    lanfuzz::Raised raised;
    const std::string answer = Lan::BuildHandshakeAnswer("Host");
    // Longer or shorter than the answer's form, its name would be longer or
    // cut: no answer, and the client keeps waiting for one.
    for (const std::string& bad : {answer + std::string(40, 'x'),
                                   answer.substr(0, answer.size() - 1), std::string("connect2")}) {
        DispatchLanMessage(bad, lanfuzz::GameId, raised);
        EXPECT_EQ(Game.ConnectStage, 1) << bad;
        EXPECT_TRUE(Game.PlayerNames[1].empty()) << bad;
        EXPECT_EQ(raised.Total(), 0) << bad;
    }
    DispatchLanMessage(answer, lanfuzz::GameId, raised);
    EXPECT_EQ(Game.ConnectStage, 2);
    EXPECT_EQ(Game.PlayerNames[1], "Host" + std::string(15, ' '));
    EXPECT_EQ(raised.answered, 1);
}
