// The relay's 20-byte frames and the reader that cuts the stream into them.
#include <gtest/gtest.h>

#include "RelayRecorder.h"
#include "netplay/RelayFrames.h"

TEST(RelayFrames, TextIsFilledToTwentyWithTheSeatLast) {
    const struct {
        std::string text;
        int seat;
        std::string frame;
    } cases[] = {
        {"bnext", 2, "bnext" + std::string(14, '#') + "2"},
        {"hsitkon2", 1, "hsitkon2" + std::string(11, '#') + "1"},
        {"s" + std::string(15, 'x'), 1, "s" + std::string(15, 'x') + "###1"},
        {"connect2", 2, "connect2" + std::string(11, '#') + "2"},
        // A text that would push the seat out is cut to 19 bytes.
        {std::string(25, 'y'), 1, std::string(19, 'y') + "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TourFrame20(c.text, c.seat), c.frame) << c.text;
}

TEST(RelayFrames, ReaderCutsMergedSplitAndDealFrames) {
    const std::string o = "O" + std::string(18, '#') + "1";
    const std::string hhod = "hhod" + Cards::CodeOfNumber(5) + std::string(13, '#') + "1";
    const std::string deal = DealFrame(DeckInOrder());
    const std::string chat = TourFrame20("shello", 2);
    ASSERT_EQ(deal.size(), RelayDealSize);
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> frames;
        size_t pending;
    } cases[] = {
        {"two frames in one read", {o + hhod}, {o, hhod}, 0},
        {"a deal followed by more", {deal + o + chat}, {deal, o, chat}, 0},
        {"a frame split over reads", {hhod.substr(0, 7), hhod.substr(7)}, {hhod}, 0},
        {"a deal split over reads",
         {deal.substr(0, 20), deal.substr(20, 100), deal.substr(120)},
         {deal},
         0},
        {"a partial frame waits", {o + chat.substr(0, 5)}, {o}, 5},
    };
    for (const auto& c : cases) {
        RelayFrameReader reader;
        std::vector<std::string> got;
        for (const auto& chunk : c.chunks) {
            reader.Append(chunk);
            while (auto f = reader.Next())
                got.push_back(*f);
        }
        EXPECT_EQ(got, c.frames) << c.name;
        EXPECT_EQ(reader.Pending(), c.pending) << c.name;
    }
    // Byte by byte gives the same frames.
    RelayFrameReader reader;
    std::vector<std::string> got;
    for (const char b : deal + o + hhod) {
        reader.Append(std::string(1, b));
        while (auto f = reader.Next())
            got.push_back(*f);
    }
    EXPECT_EQ(got, (std::vector<std::string>{deal, o, hhod}));
}

TEST(RelayFrames, DealsAndSeatBytesAreChecked) {
    const std::string good = DealFrame(DeckInOrder());
    EXPECT_TRUE(IsValidRelayDeal(good));
    std::string twice = good;
    twice.replace(3, 2, good.substr(1, 2)); // card 1 twice
    std::string badDigit = good;
    badDigit[70] = 'x';
    std::string badCount = good;
    badCount[100] = '7';
    for (const auto& d : {twice, badDigit, badCount, good.substr(0, 128)})
        EXPECT_FALSE(IsValidRelayDeal(d));

    EXPECT_EQ(FrameSenderSeat(TourFrame20("shi", 1)), 1);
    EXPECT_EQ(FrameSenderSeat(TourFrame20("shi", 2)), 2);
    EXPECT_EQ(FrameSenderSeat(TourFrame20("shi", 3)), 0);
    EXPECT_EQ(ChatTextOf("sa#b" + std::string(15, '#') + "1"), "sa");
}
