// The relay's 20-byte frames and the reader that cuts the stream into them.
#include <gtest/gtest.h>

#include <algorithm>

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
        reader.ExpectDeal();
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
    reader.ExpectDeal();
    std::vector<std::string> got;
    for (const char b : deal + o + hhod) {
        reader.Append(std::string(1, b));
        while (auto f = reader.Next())
            got.push_back(*f);
    }
    EXPECT_EQ(got, (std::vector<std::string>{deal, o, hhod}));
}

TEST(RelayFrames, ABOnlyBeginsADealWhereOneCanCome) {
    const std::string deal = DealFrame(DeckInOrder());
    const std::string start = TourFrame20("hsitkon2", 1);
    const std::string move = TourFrame20("hhod" + Cards::CodeOfNumber(1), 1);
    const std::string injected = TourFrame20("bogus", 1);
    const auto read = [](RelayFrameReader& reader, const std::string& bytes) {
        std::vector<std::string> got;
        for (const char b : bytes) {
            reader.Append(std::string(1, b));
            while (auto f = reader.Next())
                got.push_back(*f);
        }
        return got;
    };
    RelayFrameReader reader;
    reader.ExpectDeal();
    // The deal where one is due; mid-round a "b" frame is 20 bytes, dropped,
    // and the frames behind it come whole.
    EXPECT_EQ(read(reader, deal + start + injected + move),
              (std::vector<std::string>{deal, start, move}));
    EXPECT_FALSE(reader.DealExpected());
    EXPECT_EQ(reader.Dropped(), 1u);
    EXPECT_EQ(reader.Pending(), 0u);
    // After "bnext" the next deal is taken again.
    reader.ExpectDeal();
    EXPECT_EQ(read(reader, start + deal), (std::vector<std::string>{start, deal}));
}

TEST(RelayFrames, TheOtherSeatsFloodIsDroppedWhileItsMovesGoOn) {
    RelayFrameReader reader;
    reader.ExpectDeal();
    reader.Append(DealFrame(DeckInOrder()));
    ASSERT_TRUE(reader.Next());
    // 70 KiB of chat: the round's first lines are kept, the rest dropped as
    // they are cut; a move behind them still comes.
    const std::string chat = TourFrame20("sflood", 1);
    const std::string move = TourFrame20("hhod" + Cards::CodeOfNumber(1), 1);
    size_t most = 0;
    for (int n = 0; n < 70 * 1024 / 20; ++n) {
        reader.Append(chat);
        most = std::max(most, reader.Pending());
    }
    reader.Append(move);
    std::vector<std::string> got;
    while (auto f = reader.Next())
        got.push_back(*f);
    ASSERT_EQ(got.size(), size_t(RelayChatLinesPerRound) + 1);
    EXPECT_EQ(got.back(), move);
    EXPECT_LE(most, RelayChatLinesPerRound * RelayFrameSize + RelayFrameSize);
    // A move or step again while the same one waits is never the game's: it
    // waits once, and the different frames behind it all come.
    const std::string step = TourFrame20("O", 1);
    for (size_t n = 0; n < 2 * RelayRoundByteCap / RelayFrameSize; ++n)
        reader.Append(n % 2 ? move : step);
    reader.Append(TourFrame20("hsitkon2", 1));
    EXPECT_LE(reader.Pending(), 4 * RelayFrameSize);
    EXPECT_FALSE(reader.Overflowed());
    std::vector<std::string> kept;
    while (auto f = reader.Next())
        kept.push_back(*f);
    EXPECT_EQ(kept, (std::vector<std::string>{step, move, TourFrame20("hsitkon2", 1)}));
    // Once taken, the same step is read again.
    reader.Append(step);
    EXPECT_EQ(reader.Next().value_or(std::string()), step);
    // The next deal opens a new budget.
    while (reader.Next()) {
    }
    reader.ExpectDeal();
    reader.Append(DealFrame(DeckInOrder()) + chat);
    EXPECT_TRUE(reader.Next());
    EXPECT_EQ(reader.Next().value_or(std::string()), chat);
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

TEST(RelayFrames, AStreamOutOfStepFindsItsFramesAgain) {
    const std::string move = TourFrame20("hhod" + Cards::CodeOfNumber(3), 1);
    const std::string chat = TourFrame20("sail", 1);
    const std::string start = TourFrame20("hsitkon2", 1);
    const std::string own = "e" + std::string(18, '#') + "0";
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> frames;
    } cases[] = {
        // The chunk after a 19-byte send would begin "ail...": no verdict.
        {"a send of 19 bytes", chat.substr(0, 19) + chat + move, {chat, move}},
        // The chunk after a 21-byte send would begin "T" + a round start.
        {"a send of 21 bytes", chat + "T" + start + move, {chat, start, move}},
        {"garbage of every length",
         "xyz" + move + std::string(7, '#') + chat + "\x01\x02" + start,
         {move, chat, start}},
        {"the relay's own frame after a short send", move.substr(0, 12) + own + move, {own, move}},
        {"a verdict letter among fill", "a" + std::string(10, '#') + start, {start}},
    };
    for (const auto& c : cases) {
        for (const bool byByte : {false, true}) {
            RelayFrameReader reader;
            std::vector<std::string> got;
            const auto take = [&](std::string_view b) {
                reader.Append(b);
                while (auto f = reader.Next())
                    got.push_back(*f);
            };
            if (byByte)
                for (const char b : c.bytes)
                    take(std::string_view(&b, 1));
            else
                take(c.bytes);
            EXPECT_EQ(got, c.frames) << c.name << (byByte ? ", byte by byte" : "");
            EXPECT_LT(reader.Pending(), RelayFrameSize) << c.name;
        }
    }
}
