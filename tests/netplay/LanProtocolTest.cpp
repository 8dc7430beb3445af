// The LAN protocol below the windows: the message forms, the framer over
// every chunking of the stream, and the dispatcher against the engine.
#include <gtest/gtest.h>

#include "engine/DealMessage.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "engine/TableRecorder.h"
#include "netplay/LanProtocol.h"
#include "platform/Clock.h"

#include <vector>

namespace {

const std::string Name20 = "Mr.X                "; // 20 bytes

std::string Handshake(std::string_view id = "32") {
    return "qiv" + std::string(id) + "25connect1" + Name20;
}

// A real deal of a seeded shuffle, in the host's numbering.
std::string SeededDeal(uint8_t starter, uint8_t target) {
    Rng::Seed(7);
    ShuffleDeck();
    Game.RoundStarter = starter;
    Game.TargetPoints = target;
    return BuildDealMessage();
}

// Everything the dispatcher asks of the table, as short lines.
struct PeerRecorder : LanPeerEvents {
    void Send(const std::string& m) override { log.push_back("send " + m); }
    void HandshakeAccepted() override { log.push_back("accepted"); }
    void HandshakeLost() override { log.push_back("lost"); }
    void HandshakeAnswered() override { log.push_back("answered"); }
    void ChatReceived(int key, const std::string& m) override {
        log.push_back("chat " + std::to_string(key) + " " + m);
    }
    void DealReceived() override { log.push_back("deal"); }
    void RoundChanged() override { log.push_back("round"); }
    std::vector<std::string> log;
};

// Each chunk is one read. The stream goes quiet after the last read, and
// after each one when `quietBetween` (a chat line held for its tail is taken
// as it stands then).
std::vector<std::string> PeelAll(const std::vector<std::string>& chunks, bool quietBetween = true) {
    LanFramer f;
    std::vector<std::string> out;
    for (size_t i = 0; i < chunks.size(); ++i) {
        f.Append(chunks[i]);
        std::string m;
        while (f.Next(m))
            out.push_back(m);
        if ((quietBetween || i + 1 == chunks.size()) && f.TakeHeld(m)) out.push_back(m);
    }
    return out;
}

} // namespace

TEST(LanProtocolTest, EveryFormIsBuiltByteForByte) {
    EXPECT_EQ(Lan::BuildHandshake(32, "Mr.X"), "qiv3225connect1" + Name20);
    EXPECT_EQ(Lan::BuildHandshake(7, "Mr.X"), "qiv0725connect1" + Name20);
    EXPECT_EQ(Lan::BuildHandshake(32, "Mr.X").size(), 35u);
    EXPECT_EQ(Lan::BuildHandshakeAnswer("Host" + std::string(30, 'z')),
              "connect2Host" + std::string(16, 'z'));
    const TStr2 card = C("Qh");
    EXPECT_EQ(Lan::BuildMove(card), "hhod" + card);
    EXPECT_EQ(Lan::BuildMove(card), std::string("hhod\xC4\xF7"));
    // Chat counts bytes after conversion: Cyrillic is one byte a letter.
    EXPECT_EQ(Lan::BuildChat(QStringLiteral("hi")), "shi");
    EXPECT_EQ(Lan::BuildChat(QString::fromUtf8("Привет")), "s\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(Lan::BuildChat(QString(20, QLatin1Char('x'))).size(), 16u);
    // A line never ends in "o": its end would read as a step.
    EXPECT_EQ(Lan::BuildChat(QStringLiteral("Bravo")), "sBravo ");
    EXPECT_EQ(Lan::BuildChat(QStringLiteral("NO")), "sNO ");
    EXPECT_EQ(Lan::BuildChat(QString(14, QLatin1Char('x')) + QLatin1Char('o')),
              "s" + std::string(14, 'x') + " ");
    EXPECT_EQ(Lan::ChatBytes(QStringLiteral("Bravo")), "Bravo");
}

// What the chat entry may hold and what goes on the wire for it, at the
// line's last bytes: every letter goes, and a final "o" is followed by a
// blank, up to the 16 bytes of the longest chat.
TEST(LanProtocolTest, AChatGoesWholeUpToItsLastByte) {
    const QString x13(13, QLatin1Char('x')), x14(14, QLatin1Char('x')), x15(15, QLatin1Char('x'));
    const std::string b13(13, 'x'), b14(14, 'x'), b15(15, 'x');
    const struct {
        QString text;
        bool whole;
        std::string wire;
    } cases[] = {
        {x14, true, "s" + b14},
        {x13 + "o", true, "s" + b13 + "o "},
        {x13 + "O", true, "s" + b13 + "O "},
        {x15, true, "s" + b15},
        {x14 + "a", true, "s" + b14 + "a"},
        // 15 ending in "o": its blank would be a 16th byte.
        {x14 + "o", false, "s" + b14 + " "},
        {x14 + "O", false, "s" + b14 + " "},
        {QStringLiteral("Bravissimo ciao"), false, "sBravissimo cia "},
        {QStringLiteral("Bravissimo cia"), true, "sBravissimo cia"},
        {QStringLiteral("Ciao ciao ciao"), true, "sCiao ciao ciao "},
        // The Cyrillic "о" is a letter of its own on the wire.
        {x14 + QChar(0x043E), true, "s" + b14 + "\xEE"},
        {x15 + "x", false, "s" + b15},
        {x15 + "o", false, "s" + b15},
        {QString(), true, "s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Lan::ChatGoesWhole(c.text), c.whole);
        const std::string wire = Lan::BuildChat(c.text);
        EXPECT_EQ(wire, c.wire);
        EXPECT_LE(wire.size(), Lan::ChatMessageMax);
        // Whole: the wire holds every byte of the text.
        if (c.whole) {
            EXPECT_EQ(wire.substr(1, size_t(c.text.size())), Lan::ChatBytes(c.text));
        }
    }
}

TEST(LanProtocolTest, HandshakesAreParsedAsPeersSendThem) {
    std::string name;
    ASSERT_TRUE(Lan::ParseHandshake(Handshake(), 32, name));
    // The last byte of the message is always dropped.
    EXPECT_EQ(name, "Mr.X" + std::string(15, ' '));
    EXPECT_FALSE(Lan::ParseHandshake(Handshake("31"), 32, name));
    EXPECT_FALSE(Lan::ParseHandshake("qiv3226connect1" + Name20, 32, name));
    EXPECT_FALSE(Lan::ParseHandshake("xiv3225connect1" + Name20, 32, name));
    ASSERT_TRUE(Lan::ParseHandshakeAnswer("connect2" + Name20, name));
    EXPECT_EQ(name, "Mr.X" + std::string(15, ' '));
}

TEST(LanProtocolTest, FramerPeelsMergedAndSplitMessages) {
    GameState saved = Game;
    const std::string deal = SeededDeal(1, 10);
    Game = saved;
    const std::string move = Lan::BuildMove(C("10s"));
    // Chat has no length and is tested on its own below.
    const std::vector<std::string> stream = {
        Handshake(), "connect2" + Name20, deal, "hsitkon2", move, "o", "abort", move};
    std::string all;
    for (const auto& m : stream)
        all += m;

    // All in one read, byte by byte, and in chunks of every size up to 40.
    EXPECT_EQ(PeelAll({all}), stream);
    for (size_t n = 1; n <= 40; ++n) {
        std::vector<std::string> chunks;
        for (size_t i = 0; i < all.size(); i += n)
            chunks.push_back(all.substr(i, n));
        EXPECT_EQ(PeelAll(chunks), stream) << "chunks of " << n;
    }
}

TEST(LanProtocolTest, ChatStopsWhereTheNextMessageBegins) {
    const std::string move = Lan::BuildMove(C("As"));
    const struct {
        std::vector<std::string> chunks;
        std::vector<std::string> want;
    } cases[] = {
        {{"shello" + move}, {"shello", move}},
        {{"shi", "hsitkon2"}, {"shi", "hsitkon2"}},
        // A chat holding an "o", then the step in a later read.
        {{"sgood", "o"}, {"sgood", "o"}},
        {{"sabcabort"}, {"sabc", "abort"}},
        // At most 16 bytes: the rest is no known form and is stepped over.
        {{"s" + std::string(20, 'x') + "o"}, {"s" + std::string(15, 'x'), "o"}},
        // The host's loser sends its move and "o" back to back.
        {{move + "o"}, {move, "o"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeelAll(c.chunks), c.want) << c.chunks[0];
}

TEST(LanProtocolTest, AChatLineSplitAcrossReadsIsHeldForItsTail) {
    const std::string move = Lan::BuildMove(C("As"));
    const struct {
        std::vector<std::string> chunks;
        std::vector<std::string> want;
    } cases[] = {
        {{"sHel", "lo"}, {"sHello"}},
        {{"s", "H", "e", "y"}, {"sHey"}},
        // The tail ends where the next message begins, even one split too.
        {{"shi", "t", "hh", "od" + move.substr(4)}, {"shit", move}},
        {{"sab", "cab", "ort"}, {"sabc", "abort"}},
        // A joined line still ends at its longest form.
        {{"s" + std::string(10, 'x'), std::string(5, 'x') + "o"},
         {"s" + std::string(15, 'x'), "o"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeelAll(c.chunks, false), c.want) << c.chunks[0];
}

TEST(LanProtocolTest, FramerDropsWhatBeginsNoFormAndCapsItsBuffer) {
    LanFramer f;
    std::string m;
    f.Append("xyz");
    EXPECT_FALSE(f.Next(m));
    EXPECT_EQ(f.Pending(), 0u);
    f.Append("zzo");
    ASSERT_TRUE(f.Next(m));
    EXPECT_EQ(m, "o");
    // A partial deal waits; a flood past the cap is dropped.
    f.Append("b");
    EXPECT_FALSE(f.Next(m));
    EXPECT_EQ(f.Pending(), 1u);
    f.Append(std::string(5000, 'q'));
    EXPECT_EQ(f.Pending(), 0u);
    EXPECT_GE(f.Dropped(), 5000u);
    // "b" followed by no card code is no deal.
    f.Append("bxx");
    EXPECT_FALSE(f.Next(m));
    EXPECT_EQ(f.Pending(), 0u);
}

class LanDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        Core.NetworkGame = true;
        Club.CurrentSlot[0] = "Host" + std::string(16, ' ');
    }
    void TearDown() override { SetTableEvents(nullptr); }

    // A LAN round under way with player 1 to play.
    void RoundForPlayer1(int role) {
        Game.NetRole = uint8_t(role);
        Game.ConnectStage = role == 1 ? 3 : 2;
        Game.TableActive = true;
        Game.RoundState = 2;
        Game.Phase = 1;
        Game.Leader = "co";
        Game.StockIndex = 13;
        SetHand(1, {"Qh", "7s", "Ac", "9d", "10h", "Kc"});
        SetHand(2, {"Jh", "8s", "Ad", "9c", "10d", "Ks"});
    }
    void Dispatch(const std::string& m) { DispatchLanMessage(m, 32, rec); }
    PeerRecorder rec;
};

TEST_F(LanDispatchTest, HostShakesHandsOnceWithThisGameOnly) {
    Game.NetRole = 1;
    Game.ConnectStage = 1;
    Dispatch(Handshake("31"));
    EXPECT_EQ(Game.ConnectStage, 1);
    EXPECT_TRUE(rec.log.empty());

    Dispatch(Handshake());
    EXPECT_EQ(Game.ConnectStage, 2);
    EXPECT_EQ(Game.PlayerNames[1], "Mr.X" + std::string(15, ' '));
    EXPECT_EQ(Game.PlayerNames[2], Club.CurrentSlot[0]);
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"accepted", "send connect2" + Club.CurrentSlot[0]}));

    // A second handshake after it is ignored.
    rec.log.clear();
    Game.PlayerNames[1] = "kept";
    Dispatch(Handshake());
    EXPECT_TRUE(rec.log.empty());
    EXPECT_EQ(Game.PlayerNames[1], "kept");
}

TEST_F(LanDispatchTest, ClientTakesTheAnswerThenTheDealMirrored) {
    Game.NetRole = 2;
    Game.ConnectStage = 1;
    GameState before = Game;
    const std::string deal = SeededDeal(1, 5);
    const auto deck = Game.Deck;
    Game = before;

    // A deal before the handshake is no deal.
    Dispatch(deal);
    EXPECT_TRUE(rec.log.empty());

    Dispatch("connect2" + Name20);
    EXPECT_EQ(Game.ConnectStage, 2);
    EXPECT_TRUE(Game.StartConfirmed);
    EXPECT_EQ(Game.PlayerNames[1], "Mr.X" + std::string(15, ' '));

    Dispatch(deal);
    ASSERT_EQ(rec.log.back(), "deal");
    EXPECT_EQ(Game.RoundStarter, 2);
    EXPECT_EQ(Game.TargetPoints, 5);
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(Game.Hands[2][s], deck[s]);
        EXPECT_EQ(Game.Hands[1][s], deck[6 + s]);
    }
    EXPECT_EQ(Game.HandCount[1], 6);
    EXPECT_EQ(Game.HandCount[2], 6);
}

TEST_F(LanDispatchTest, MalformedDealsAreIgnored) {
    Game.NetRole = 2;
    Game.ConnectStage = 2;
    GameState before = Game;
    const std::string good = SeededDeal(2, 10);
    Game = before;
    auto with = [&](size_t at, std::string_view bytes) {
        std::string d = good;
        d.replace(at, bytes.size(), bytes);
        return d;
    };
    const std::string bad[] = {
        good.substr(0, 131), good + "0",    with(1, good.substr(3, 2)), // duplicate card
        with(65, "9"),       with(97, "2"), with(129, "3"),
        with(130, "07"),     with(1, "##"),
    };
    for (const auto& d : bad) {
        Dispatch(d);
        EXPECT_TRUE(rec.log.empty()) << "a bad deal was taken";
        EXPECT_EQ(Game.Deck[1], Cards::Empty);
    }
    Dispatch(good);
    EXPECT_EQ(rec.log, std::vector<std::string>{"deal"});
    EXPECT_EQ(Game.RoundStarter, 1);
    EXPECT_EQ(Game.TargetPoints, 10);
}

TEST_F(LanDispatchTest, MovesOfCardsPlayerOneDoesNotHoldAreIgnored) {
    for (int role : {1, 2}) {
        RoundForPlayer1(role);
        rec.log.clear();
        TableRecorder table;
        for (const std::string& bogus :
             {Lan::BuildMove(C("Jh")), std::string("hhod##"), std::string("hhodzz")}) {
            Dispatch(bogus);
            EXPECT_EQ(Game.HandCount[1], 6) << bogus;
        }
        EXPECT_TRUE(table.With("table").empty());

        Dispatch(Lan::BuildMove(C("Ac")));
        EXPECT_EQ(Game.HandCount[1], 5);
        EXPECT_EQ(Game.TableCard[1], C("Ac"));
        EXPECT_EQ(Game.Phase, 2);
        EXPECT_TRUE(Game.Timer1Enabled);
        EXPECT_EQ(rec.log, std::vector<std::string>{"round"});
        // The same card again, or out of turn, is no move.
        Dispatch(Lan::BuildMove(C("Qh")));
        EXPECT_EQ(Game.HandCount[1], 5);
        // A local move is not sent back on a remote one.
        EXPECT_TRUE(table.With("send").empty());
    }
}

TEST_F(LanDispatchTest, NothingButTheHandshakeIsHeardBeforeIt) {
    for (int role : {1, 2}) {
        RoundForPlayer1(role);
        Game.ConnectStage = 1;
        Game.Button7Enabled = false;
        rec.log.clear();
        for (const std::string& m : {std::string("shello"), std::string("o"),
                                     Lan::BuildMove(C("Ac")), std::string("hsitkon2")})
            Dispatch(m);
        EXPECT_TRUE(rec.log.empty()) << "role " << role;
        EXPECT_EQ(Game.HandCount[1], 6);
        EXPECT_FALSE(Game.Button7Enabled);
        Dispatch(role == 1 ? Handshake() : "connect2" + Name20);
        EXPECT_EQ(Game.ConnectStage, 2);
    }
}

TEST_F(LanDispatchTest, RoundStartStepsAndChat) {
    RoundForPlayer1(2);
    Game.RoundState = 1;
    Dispatch("hsitkon2x");
    EXPECT_EQ(Game.RoundState, 1) << "the round start is the whole message";
    Dispatch("hsitkon2");
    EXPECT_EQ(Game.RoundState, 2);
    EXPECT_EQ(Game.Button7Caption, RoundCaption::Ok);
    EXPECT_TRUE(Game.Timer1Enabled);

    // A step enables the round button only where the peer owes it.
    const struct {
        int role;
        uint8_t phase;
        const char* leader;
        bool due;
    } steps[] = {
        {2, Phases::Player1ToPlay, "co", false},    {2, Phases::Player2ToPlay, "me", false},
        {2, Phases::TrickComplete, "co", false},    {2, Phases::TrickComplete, "me", true},
        {1, Phases::TrickComplete, "me", true},     {1, Phases::RoundScored, "co", true},
        {2, Phases::RoundScored, "co", false},      {2, Phases::GameOver, "co", true},
        {2, Phases::NextRoundPending, "me", false},
    };
    for (const auto& c : steps) {
        Game.NetRole = uint8_t(c.role);
        Game.Phase = c.phase;
        Game.Leader = c.leader;
        Game.Button7Enabled = false;
        Dispatch("o");
        EXPECT_EQ(Game.Button7Enabled, c.due) << c.role << " " << int(c.phase) << c.leader;
    }
    Game.NetRole = 2;
    Game.Phase = 1;
    Game.Leader = "co";

    rec.log.clear();
    const GameState before = Game;
    Dispatch("abort");
    EXPECT_TRUE(rec.log.empty());
    Dispatch("shello");
    EXPECT_EQ(rec.log, std::vector<std::string>{"chat 2 shello"});
    Game.NetRole = 1;
    Dispatch("s");
    EXPECT_EQ(rec.log.back(), "chat 1 s");
    Game.NetRole = 2;
    EXPECT_EQ(Game.Phase, before.Phase);
}

TEST(LanProtocolTest, InterruptedGameTextNamesTheSideThatLeft) {
    EXPECT_EQ(
        InterruptedGameText(1),
        QStringLiteral("Client has interrupted game!\n\rPress OK for exit to the main menu..."));
    EXPECT_TRUE(InterruptedGameText(2).startsWith(QStringLiteral("Server has interrupted game!")));
}

TEST(LanProtocolTest, FaceUpSwitchReadsTheWholeNumber) {
    const struct {
        QString typed;
        int toggles;
    } cases[] = {
        {QStringLiteral("58142"), 1},  {QStringLiteral("5814258142"), 2},
        {QStringLiteral("58x142"), 0}, {QStringLiteral("158142"), 0},
        {QStringLiteral("058142"), 1}, {QStringLiteral("5814"), 0},
    };
    for (const auto& c : cases) {
        FaceUpKeyBuffer b;
        int toggles = 0;
        for (QChar ch : c.typed)
            toggles += b.Type(ch) ? 1 : 0;
        EXPECT_EQ(toggles, c.toggles) << c.typed.toStdString();
    }
    // A spoilt buffer works again once reset (the focus moved).
    FaceUpKeyBuffer b;
    for (QChar ch : QStringLiteral("58x"))
        b.Type(ch);
    b.Reset();
    int toggles = 0;
    for (QChar ch : QStringLiteral("58142"))
        toggles += b.Type(ch) ? 1 : 0;
    EXPECT_EQ(toggles, 1);
}

TEST_F(LanDispatchTest, ALineEndingInOIsShownWholeAndTakesNoStep) {
    for (int role : {1, 2}) {
        RoundForPlayer1(role);
        // This side won the trick and waits for the peer to collect it.
        Game.Phase = Phases::TrickComplete;
        Game.Leader = "me";
        Game.Button7Enabled = false;
        rec.log.clear();
        Dispatch("sBravo");
        EXPECT_EQ(rec.log, std::vector<std::string>{"chat " + std::to_string(role) + " sBravo"});
        EXPECT_FALSE(Game.Button7Enabled);
        Dispatch("o");
        EXPECT_TRUE(Game.Button7Enabled);
        // A stray step where none is owed sends nothing and changes nothing.
        Game.Button7Enabled = false;
        Game.Phase = Phases::Player1ToPlay;
        rec.log.clear();
        Dispatch("o");
        EXPECT_TRUE(rec.log.empty());
        EXPECT_FALSE(Game.Button7Enabled);
    }
}

// Reads as the socket hands them out: each piece with the moment it
// arrived. What came 100 ms or more after the bytes before was written
// apart, whatever read it came in.
TEST(LanProtocolTest, PiecesWrittenApartAreApartWhateverReadTheyCameIn) {
    using Pieces = std::vector<std::pair<std::string, qint64>>;
    const std::string move = Lan::BuildMove(C("As"));
    const struct {
        Pieces pieces;
        qint64 readAt;
        std::vector<std::string> want;
    } cases[] = {
        // The peer's line, then its step written 0.3 to 3 s later.
        {{{"sBravo", 1000}, {"o", 1300}}, 1400, {"sBravo", "o"}},
        {{{"sBRAVO", 1000}, {"o", 4000}}, 4200, {"sBRAVO", "o"}},
        {{{"sno", 1000}, {"o", 1500}, {move, 2600}}, 2700, {"sno", "o", move}},
        // A line cut by the link within a moment is one line.
        {{{"sHel", 1000}, {"lo", 1003}}, 1200, {"sHello"}},
        // A line written alone ends where its write does, even one that
        // the next write could continue.
        {{{"shi", 1000}, {"there", 1250}}, 1400, {"shi"}},
        // A fixed form goes on across a pause of the link.
        {{{"hho", 1000}, {move.substr(3), 1400}}, 1500, {move}},
        // One write of line and step is one run: the line takes the "o"
        // (the reader splits it where the step is owed).
        {{{"s\xEE\xEAo", 1000}}, 1200, {"s\xEE\xEAo"}},
        // Not yet quiet: the line may still grow.
        {{{"sBrav", 1000}}, 1050, {}},
    };
    for (const auto& c : cases) {
        LanFramer f;
        for (const auto& [bytes, ms] : c.pieces)
            f.Append(bytes, ms);
        std::vector<std::string> out;
        std::string m;
        while (f.Next(m) || f.TakeHeld(m, c.readAt))
            out.push_back(m);
        EXPECT_EQ(out, c.want) << c.pieces[0].first;
    }
    // Peek leaves the message and the gap behind it in place.
    LanFramer f;
    f.Append("sBravo", 0);
    f.Append("o", 500);
    std::string m;
    ASSERT_TRUE(f.Peek(m));
    EXPECT_EQ(m, "sBravo");
    EXPECT_TRUE(f.GapAt(6));
    EXPECT_FALSE(f.GapAt(5));
    f.Erase(m.size());
    ASSERT_TRUE(f.Next(m));
    EXPECT_EQ(m, "o");
}

// A move, a line and the step, each its own piece, the move taken before
// the rest is read: the pieces behind it keep their places, so the line is
// still a piece of its own and the step one apart from it, whether it came
// after a pause or on the line's heels.
TEST(LanProtocolTest, PiecesKeepTheirPlacesOnceTheMessageBeforeThemIsTaken) {
    const std::string move = Lan::BuildMove(C("As"));
    const struct {
        qint64 stepMs;
        bool stepBeforeTheMoveIsTaken;
        std::vector<std::string> want;
    } cases[] = {
        {1300, false, {"sBravo", "o"}},
        {1300, true, {"sBravo", "o"}},
        {31000, false, {"sBravo", "o"}},
        // Within the line's run the framer gives both as one line; the
        // pieces tell the reader where the step begins.
        {1040, false, {"sBravoo"}},
        {1040, true, {"sBravoo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepMs);
        LanFramer f;
        f.Append(move, 0);
        f.Append("sBravo", 1000);
        if (c.stepBeforeTheMoveIsTaken) f.Append("o", c.stepMs);
        std::string m;
        ASSERT_TRUE(f.Next(m));
        EXPECT_EQ(m, move);
        if (!c.stepBeforeTheMoveIsTaken) f.Append("o", c.stepMs);
        EXPECT_TRUE(f.ArrivedAlone(0, 6));
        EXPECT_TRUE(f.ArrivedAlone(6, 1));
        EXPECT_EQ(f.GapAt(6), c.stepMs - 1000 >= f.GapMs());
        std::vector<std::string> out;
        while (f.Next(m) || f.TakeHeld(m, c.stepMs + 200))
            out.push_back(m);
        EXPECT_EQ(out, c.want);
    }
    // Taking part of a piece leaves the rest of it a piece that begins the
    // buffer.
    LanFramer f;
    f.Append(move + "sBravo", 0);
    f.Append("o", 500);
    std::string m;
    ASSERT_TRUE(f.Next(m));
    EXPECT_TRUE(f.ArrivedAlone(0, 6));
    EXPECT_TRUE(f.GapAt(6));
    f.Erase(3);
    EXPECT_TRUE(f.ArrivedAlone(0, 3));
    EXPECT_TRUE(f.GapAt(3));
    EXPECT_FALSE(f.GapAt(0));
}
