/*
 * Plays both ends of a network deal in one process. HostDeal sets up the host, deals from a fixed
 * seed and returns the message; the tests then feed that message, whole or damaged, to
 * ReadDealMessage. Host and client share the one global Game, so the host's state has to be copied
 * before Game is reset for the client. Seats are mirrored between the two: player 1 on one side is
 * player 2 on the other.
 */
#include <gtest/gtest.h>

#include "TableRecorder.h"
#include "engine/DealMessage.h"
#include "engine/RoundEngine.h"
#include "platform/Clock.h"

namespace {

class DealMessageTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    TableRecorder rec;

    // A host's deal: seeded shuffle, its message as sent.
    std::string HostDeal(uint8_t starter, bool fivePoints) {
        ResetGameState();
        Core.NetworkGame = true;
        Core.GameToFivePoints = fivePoints ? 1 : 0;
        Game.NetRole = 1;
        Game.PlayerSlot = 6;
        Game.GameNumber = 1;
        Rng::Seed(99);
        StartRound(0);
        // Set after the deal, so that the caller's choice stands, and before the message is built,
        // which carries it as its starter digit.
        Game.RoundStarter = starter;
        return BuildDealMessage();
    }
};

TEST_F(DealMessageTest, HostSendsTheDealAndTheClientTakesItMirrored) {
    const std::string sent = HostDeal(1, true);
    EXPECT_EQ(rec.With("send"), (std::vector<std::string>{"send lan " + Game.LanDealMessage}));
    EXPECT_EQ(Game.ConnectStage, 3);
    // One letter, 32 cards of two characters, 32 rank digits, 32 counting flags, the starter digit
    // and a two-digit target: 1 + 64 + 32 + 32 + 1 + 2 = 132.
    ASSERT_EQ(sent.size(), 132u);
    EXPECT_EQ(sent.substr(130), "05");
    EXPECT_EQ(sent[129], '1');
    const GameState host = Game;

    // The client: waits for the deal, then takes it and deals mode 1.
    ResetGameState();
    Core.NetworkGame = true;
    Game.NetRole = 2;
    Game.LanClientAwaitingDeal = true;
    Game.PlayerSlot = 6;
    // Until the deal has been read, starting a round opens no table and does not count up the
    // round number.
    EXPECT_EQ(StartRound(0), StartRoundResult::AwaitingDeal);
    EXPECT_EQ(Game.RoundNumber, 0);
    EXPECT_FALSE(Game.TableActive);

    ASSERT_TRUE(ReadDealMessage(sent));
    EXPECT_EQ(Game.Deck, host.Deck);
    EXPECT_EQ(Game.DeckRank, host.DeckRank);
    EXPECT_EQ(Game.DeckCounting, host.DeckCounting);
    EXPECT_EQ(Game.TargetPoints, 5);
    EXPECT_EQ(Game.RoundStarter, 2); // "1": the client leads, as its own player 2
    EXPECT_EQ(StartRound(1), StartRoundResult::TableOpened);
    EXPECT_EQ(Game.RoundNumber, 1);
    EXPECT_EQ(Game.Phase, 2);
    EXPECT_FALSE(Game.Button7Enabled); // the host starts the round
    // Hands are the host's, seen from the other side (both sorted alike).
    EXPECT_EQ(Game.Hands[1], host.Hands[2]);
    EXPECT_EQ(Game.Hands[2], host.Hands[1]);
    EXPECT_EQ(Game.HandCount[1], 6);
    EXPECT_EQ(Game.HandCount[2], 6);

    // The argument is evaluated first, so Game holds the host's state when the message is read.
    // Starter 2 must then turn into 1 and the target into 10.
    EXPECT_TRUE(ReadDealMessage(HostDeal(2, false)));
    EXPECT_EQ(Game.RoundStarter, 1);
    EXPECT_EQ(Game.TargetPoints, 10);
}

TEST_F(DealMessageTest, MalformedMessagesAreRefused) {
    const std::string good = HostDeal(2, false);
    ASSERT_TRUE(IsValidDealMessage(good));
    // Overwrites as many bytes as it is given, so the length stays 132 and a refusal comes from
    // the content, not the size.
    auto with = [&](size_t at, std::string bytes) {
        std::string m = good;
        m.replace(at, bytes.size(), bytes);
        return m;
    };
    // Swap two cards but keep the rank digits: they no longer match.
    std::string swapped = good;
    std::swap(swapped[1], swapped[3]);
    std::swap(swapped[2], swapped[4]);
    // With two cards of one rank the digits would still match after the swap and the message would
    // be a valid deal, so that case falls back to a wrong letter.
    const bool sameRank = good[1] == good[3];
    struct Case {
        const char* what;
        std::string message;
    };
    const Case cases[] = {
        {"empty", ""},
        {"short", good.substr(0, 131)},
        {"long", good + "0"},
        {"two deals in one", good + good},
        {"wrong letter", with(0, "B")},
        {"repeated card", with(3, good.substr(1, 2))},
        {"not a card", with(1, "##")},
        {"face down", with(1, "00")},
        {"unknown rank", with(1, "6\xF7")},
        {"unknown suit", with(2, "x")},
        {"rank digit", with(65, good[65] == '8' ? "7" : "8")},
        {"rank digit not a digit", with(65, "x")},
        {"counting flag", with(97, good[97] == '1' ? "0" : "1")},
        {"starter 0", with(129, "0")},
        {"starter 3", with(129, "3")},
        {"target 5", with(130, " 5")},
        {"target 20", with(130, "20")},
        {"swapped cards", sameRank ? with(0, "x") : swapped},
    };
    // A refused message must leave the deal in place untouched, so deck and hands are compared
    // with this copy after every attempt.
    const GameState before = Game;
    for (const auto& c : cases) {
        EXPECT_FALSE(IsValidDealMessage(c.message)) << c.what;
        EXPECT_FALSE(ReadDealMessage(c.message)) << c.what;
        EXPECT_EQ(Game.Deck, before.Deck) << c.what;
        EXPECT_EQ(Game.Hands, before.Hands) << c.what;
    }
}

} // namespace
