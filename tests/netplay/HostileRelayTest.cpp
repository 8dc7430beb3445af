// The relay client against relays that break the rules, over 127.0.0.1 and
// frame by frame: a damaged deal and silence end the connection with the
// program's own message and bounded buffers; junk, floods and oversized
// messages among the frames passed on from the opponent are skipped and the
// game goes on; frames of the wrong seat, out of turn or naming cards the
// opponent cannot hold play nothing; honest frames split at every byte or
// merged leave both sides agreeing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <algorithm>
#include <random>

#include "RelayRecorder.h"
#include "RelaySide.h"
#include "fakes/FakeRelay.h"
#include "fakes/HostileRelay.h"

namespace {

std::string Frame(const std::string& text, int seat) {
    return TourFrame20(text, seat);
}

std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = char(random() & 0xFF);
    return bytes;
}

// What the game holds of the cards: a move that plays nothing leaves it.
std::string CardsInPlay() {
    std::string s;
    for (int p = 1; p <= 2; ++p)
        for (int k = 1; k <= 6; ++k)
            s += Game.Hands[p][k];
    return s + Game.TableCard[1] + Game.TableCard[2] + char('0' + Game.Phase) +
           char('0' + Game.RoundState);
}

// The cards of a hand (sorted: the table sorts the hand it is dealt).
std::vector<std::string> HandOf(int p) {
    std::vector<std::string> v;
    for (int k = 1; k <= 6; ++k)
        v.push_back(Game.Hands[p][k]);
    std::sort(v.begin(), v.end());
    return v;
}
std::vector<std::string> DeckCards(const std::string& deal, int first) {
    std::vector<std::string> v;
    for (int k = first; k < first + 6; ++k)
        v.push_back(deal.substr(size_t(2 * k - 1), 2));
    std::sort(v.begin(), v.end());
    return v;
}

// One client of ours on the program-wide state, its socket bound as the
// program binds CS.
struct Client : public SocketRelayEvents {
    Client() : SocketRelayEvents(socket) { BindRelaySocket(socket, client); }
    void ShowAttention(const QString& a, const QString& b) override {
        attention.push_back(a.toStdString() + " | " + b.toStdString());
    }
    void AddMemoLine(int key, const std::string& text) override {
        memo.push_back(std::to_string(key) + " " + text);
    }
    bool MenuScreenShowing() override { return menu; }
    void LeaveMenuScreen() override { menu = false; }

    TClientSocket socket;
    TourRelayClient client{static_cast<SocketRelayEvents&>(*this)};
    std::vector<std::string> attention, memo;
    bool menu = true;
};

class HostileRelayTest : public testing::Test {
protected:
    void SetUp() override {
        savedCore = Core;
        Reset();
    }
    void Reset() {
        Game = GameState{};
        Core.FlyCardsOn = false;
        Core.SoundOn = false;
        TourRelay = TourRelayState{};
        Tour = TourServerState{};
        Tour.TourTable = 3;
        Game.PlayerNames[1] = "Bob";
    }
    void TearDown() override {
        Game = GameState{};
        TourRelay = TourRelayState{};
        Core = savedCore;
    }
    CoreState savedCore;
};

} // namespace

TEST_F(HostileRelayTest, WhatTheRelayItselfBreaksEndsTheConnectionWithBoundedBuffers) {
    const std::string deal = DealFrame(DeckInOrder());
    std::vector<std::string> dealByteByByte;
    for (const char c : deal)
        dealByteByByte.emplace_back(1, c);
    const std::string lost = "Lost connection with the server! | ";
    const struct {
        const char* what;
        std::vector<std::string> script;
        int gapMs;
        int ticks; // of the move clock once the script is out
        bool inGame;
    } cases[] = {
        {"a damaged deal in the lobby", {"b" + std::string(128, 'x')}, 0, 0, false},
        {"random bytes as the deal in the lobby", {"b" + RandomBytes(4096, 6)}, 0, 0, false},
        {"a deal split at every byte, then silence", dealByteByByte, 1,
         MoveClockSeconds + RelaySilenceSeconds, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        HostileRelay relay;
        relay.Script(c.script, c.gapMs);
        Client me;
        Game.MySeat = 2;
        TourRelay.RelayState = 1;
        me.socket.Address = "127.0.0.1";
        me.socket.Port = relay.Port();
        ASSERT_TRUE(me.socket.Open());

        size_t mostPending = 0;
        bool dealt = false;
        int ticks = c.ticks;
        QDeadlineTimer deadline(20000);
        while (!relay.ClientGone() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            mostPending = std::max(mostPending, me.client.PendingBytes());
            dealt = dealt || Game.TournamentGame;
            if (relay.ScriptDone() && Game.TournamentGame && ticks > 0) {
                --ticks;
                me.client.TimerTimerTimer();
            }
        }
        EXPECT_TRUE(relay.ClientGone());
        EXPECT_FALSE(me.socket.Active());
        EXPECT_LE(mostPending, RelayRoundByteCap);
        EXPECT_EQ(me.client.PendingBytes(), 0u);
        if (!c.inGame) {
            EXPECT_TRUE(Game.ConnectFailed); // for the lobby's watcher to report
            EXPECT_TRUE(me.attention.empty());
            continue;
        }
        EXPECT_EQ(me.attention, std::vector<std::string>{lost});
        EXPECT_EQ(Game.Phase, 5);
        EXPECT_TRUE(Game.Button8Enabled);
        EXPECT_FALSE(Game.Button7Enabled);
        // The deal came whole; seat 1 holds deck cards 1-6, none of them played.
        EXPECT_TRUE(dealt);
        EXPECT_EQ(HandOf(1), DeckCards(deal, 1));
        EXPECT_EQ(HandOf(2), DeckCards(deal, 7));
    }
}

TEST_F(HostileRelayTest, WhatTheOpponentPassesOnIsSkippedAndTheGameGoesOn) {
    const std::string deal = DealFrame(DeckInOrder());
    const std::string card = Cards::CodeOfNumber(1); // seat 1's
    // After the junk, the opponent begins the round and plays: both count.
    const std::string honest = Frame("hsitkon2", 1) + Frame("hhod" + card, 1);
    // Frames the opponent's program filled with random bytes.
    std::string randomFrames = RandomBytes(4000, 5);
    for (size_t at = 0; at < randomFrames.size(); at += RelayFrameSize)
        randomFrames[at] = "shO"[(at / RelayFrameSize) % 3];
    std::string chatFlood, stepFlood;
    for (int n = 0; n < 70 * 1024 / 20; ++n) {
        chatFlood += Frame("sflood" + std::to_string(n % 10), 1);
        stepFlood += Frame("O", 1);
    }
    // Sends of 19 and 21 bytes put the frames behind them out of step: what
    // then begins a chunk is a chat's "a" or a stray "T".
    const std::string short19 = Frame("shi", 1).substr(0, 18) + "1";
    const std::string long21 = Frame("shi", 1) + "T";
    const struct {
        const char* what;
        std::vector<std::string> script;
        std::string flood;
        size_t floodBytes;
        std::string memo; // a line the memo must show
    } cases[] = {
        {"control bytes in a chat frame",
         {deal, Frame(std::string("s\x01\x02hi"), 1), honest},
         "",
         0,
         "1 s??hi"},
        {"control bytes in a step", {deal, Frame(std::string("O\x07"), 1), honest}, "", 0, ""},
        {"an injected b frame mid-round", {deal, Frame("bad", 1), honest}, "", 0, ""},
        {"random frames", {deal, randomFrames, honest}, "", 0, ""},
        {"one oversized message", {deal, std::string(13108 * 20, 'x'), honest}, "", 0, ""},
        {"70 KiB of chat in one piece", {deal, chatFlood, honest}, "", 0, "1 sflood0"},
        {"1 MiB of chat", {deal}, Frame("sflood", 1), 52428 * RelayFrameSize, "1 sflood"},
        {"70 KiB of steps in one piece", {deal, stepFlood, honest}, "", 0, ""},
        {"1 MiB of steps", {deal}, Frame("O", 1), 52428 * RelayFrameSize, ""},
        {"a send of 19 bytes", {deal, short19 + Frame("sail", 1), honest}, "", 0, "1 sail"},
        {"a send of 21 bytes", {deal, long21, honest}, "", 0, ""},
        {"both in one piece",
         {deal, short19 + long21 + Frame("sail", 1) + honest},
         "",
         0,
         "1 sail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        HostileRelay relay;
        relay.Script(c.script);
        relay.Flood(c.flood, c.floodBytes);
        Client me;
        Game.MySeat = 2;
        TourRelay.RelayState = 1;
        me.socket.Address = "127.0.0.1";
        me.socket.Port = relay.Port();
        ASSERT_TRUE(me.socket.Open());

        size_t mostPending = 0;
        bool honestSent = c.floodBytes == 0;
        QDeadlineTimer deadline(30000);
        while (Game.HandCount[1] != 5 && !relay.ClientGone() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            mostPending = std::max(mostPending, me.client.PendingBytes());
            if (!honestSent && relay.FloodWritten() >= c.floodBytes) {
                relay.Write(honest);
                honestSent = true;
            }
        }
        // The game goes on: the connection open, nothing shown, and the
        // opponent's honest round start and card after the junk are played.
        EXPECT_FALSE(relay.ClientGone());
        EXPECT_TRUE(me.socket.Active());
        EXPECT_TRUE(me.attention.empty());
        EXPECT_LE(mostPending, RelayRoundByteCap);
        EXPECT_EQ(Game.RoundState, 2);
        EXPECT_EQ(Game.HandCount[1], 5);
        EXPECT_EQ(Game.TableCard[1], card);
        EXPECT_EQ(Game.Phase, 2);
        // No step of the junk let the player collect or close anything.
        EXPECT_FALSE(Game.Button7Enabled);
        EXPECT_NE(TourRelay.RelayState, 10);
        if (!c.memo.empty()) {
            EXPECT_NE(std::find(me.memo.begin(), me.memo.end(), c.memo), me.memo.end());
        }
        EXPECT_LE(me.memo.size(), size_t(RelayChatLinesPerRound));
    }
}

TEST_F(HostileRelayTest, ASilentRelayIsMetByTheClock) {
    RelayRecorder events;
    TourRelayClient client(events);
    Game.MySeat = 2; // seat 1 begins: the opponent's clock runs
    TourRelay.RelayState = 1;
    client.CSWrite(true);
    client.CSRead(DealFrame(DeckInOrder()));
    const auto tick = [&](int n) {
        for (int i = 0; i < n; ++i)
            client.TimerTimerTimer();
    };
    tick(MoveClockSeconds + RelaySilenceSeconds - 1);
    // A step of the opponent gives it a new clock and a new wait.
    client.CSRead(Frame("hsitkon2", 1));
    EXPECT_EQ(TourRelay.ClockSeconds, MoveClockSeconds);
    tick(MoveClockSeconds + RelaySilenceSeconds - 1);
    EXPECT_TRUE(events.With("attention ").empty());
    EXPECT_FALSE(events.closed);
    // Chat is no answer to a clock run out.
    client.CSRead(Frame("shello", 1));
    tick(1);
    EXPECT_EQ(events.With("attention "),
              std::vector<std::string>{"attention Lost connection with the server! | "});
    EXPECT_TRUE(events.closed);
    EXPECT_EQ(Game.Phase, 5);
    EXPECT_FALSE(TourRelay.ClockTimerOn);
}

TEST_F(HostileRelayTest, FramesOfTheWrongSeatOrOutOfTurnPlayNothing) {
    const std::string held1 = Cards::CodeOfNumber(1); // the opponent's on seat 2
    const std::string own = Cards::CodeOfNumber(7);   // seat 2's own
    const std::string stock = Cards::CodeOfNumber(13);
    const struct {
        const char* what;
        int seat;
        bool begun; // seat 1 has begun the round
        std::string frame;
    } cases[] = {
        {"a card before the round began", 2, false, Frame("hhod" + held1, 1)},
        {"a round begun by the own seat", 2, false, Frame("hsitkon2", 2)},
        {"a round begun towards seat 1", 1, false, Frame("hsitkon2", 2)},
        {"a round begun twice", 2, true, Frame("hsitkon2", 1)},
        {"the opponent's card with the own seat", 2, true, Frame("hhod" + held1, 2)},
        {"the opponent's card with no seat", 2, true, Frame("hhod" + held1, 0)},
        {"a card of the own hand", 2, true, Frame("hhod" + own, 1)},
        {"a card of the stock", 2, true, Frame("hhod" + stock, 1)},
        {"no card at all", 2, true, Frame("hhodZZ", 1)},
        {"an \"O\" of the own seat", 2, true, Frame("O", 2)},
        {"a card of the opponent in the own turn", 1, true,
         Frame("hhod" + Cards::CodeOfNumber(7), 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        RelayRecorder events;
        TourRelayClient client(events);
        Game.MySeat = uint8_t(c.seat);
        TourRelay.RelayState = 1;
        client.CSWrite(true);
        client.CSRead(DealFrame(DeckInOrder()));
        if (c.begun) {
            if (c.seat == 2)
                client.CSRead(Frame("hsitkon2", 1));
            else {
                Game.Button7Enabled = true;
                PressRoundButton();
            }
        }
        const std::string before = CardsInPlay();
        const auto clock = std::make_pair(TourRelay.ClockOwner, TourRelay.ClockSeconds);
        const bool button = Game.Button7Enabled;
        events.log.clear();
        events.sent.clear();
        client.CSRead(c.frame);
        EXPECT_EQ(CardsInPlay(), before);
        EXPECT_EQ(std::make_pair(TourRelay.ClockOwner, TourRelay.ClockSeconds), clock);
        EXPECT_EQ(Game.Button7Enabled, button);
        EXPECT_TRUE(events.sent.empty());
        EXPECT_TRUE(events.With("attention ").empty());
        EXPECT_FALSE(events.closed);
    }
}

TEST_F(HostileRelayTest, SplitMergedAndStrangersFramesLeaveBothSidesAgreeing) {
    const struct {
        Side::Delivery seat1, seat2;
        bool stranger;
    } cases[] = {
        {Side::Delivery::ByteByByte, Side::Delivery::Merged, false},
        {Side::Delivery::Ragged, Side::Delivery::ByteByByte, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.seat1) * 10 + int(c.seat2));
        FakeRelay relay(11);
        relay.PassStrangers(c.stranger);
        Side seat1(1), seat2(2);
        seat1.delivery = c.seat1;
        seat2.delivery = c.seat2;
        seat1.ConnectTo(relay.Port());
        seat2.ConnectTo(relay.Port());
        // A second client at the table that claims seat 1, then sends moves
        // of every card with seat bytes no player has, and steps of its own.
        QTcpSocket stranger;
        std::vector<std::string> spoofs{Frame("connect1", 1), Frame("O", 0), Frame("hsitkon2", 3)};
        for (int n = 1; n <= 32; ++n)
            spoofs.push_back(Frame("hhod" + Cards::CodeOfNumber(n), n % 2 ? 0 : 3));
        size_t spoofed = 0;
        if (c.stranger) stranger.connectToHost(QHostAddress::LocalHost, quint16(relay.Port()));

        const bool ended = RunUntil(
            [&] {
                if (c.stranger && relay.DealsSent() > 0 && spoofed < spoofs.size() &&
                    stranger.state() == QAbstractSocket::ConnectedState) {
                    const std::string& f = spoofs[spoofed++];
                    stranger.write(f.data(), qint64(f.size()));
                }
                seat1.Act();
                seat2.Act();
            },
            [&] { return seat1.game.GameSummedUp && seat2.game.GameSummedUp; });
        ASSERT_TRUE(ended) << "seat 1 phase " << int(seat1.game.Phase) << ", seat 2 phase "
                           << int(seat2.game.Phase);
        if (c.stranger) {
            EXPECT_EQ(spoofed, spoofs.size());
        }
        EXPECT_FALSE(seat1.tricks.empty());
        EXPECT_EQ(seat1.tricks, seat2.tricks);
        EXPECT_EQ(seat1.game.MatchPoints[1], seat2.game.MatchPoints[2]);
        EXPECT_EQ(seat1.game.MatchPoints[2], seat2.game.MatchPoints[1]);
        EXPECT_EQ(seat1.game.GameResult, -seat2.game.GameResult);
        EXPECT_TRUE(seat1.attention.empty());
        EXPECT_TRUE(seat2.attention.empty());
        EXPECT_EQ(seat1.client.PendingBytes(), 0u);
        EXPECT_EQ(seat2.client.PendingBytes(), 0u);
    }
}
