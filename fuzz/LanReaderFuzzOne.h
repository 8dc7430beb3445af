#pragma once
// One input as what a LAN peer sends, read the way the session reads it:
// through the framer in pieces the input chooses, each message acted on by
// the dispatcher against a real round of the engine.
//
// The first byte picks the table: the host waiting for its client, the
// host in a round with player 1 to play, the client before the handshake,
// after it (waiting for the deal) or in a round with player 1 to play; and
// whether the local player answers (plays its turn and collects the trick
// as the round button would), so that the round moves on. The second byte
// picks the pieces and the shuffle. Bit 7 of the first byte hands the
// pieces to the dispatcher unframed: it promises to ignore a malformed
// message on its own.
//
// What must hold after every message: player 1 only ever plays a card it
// held, in its turn and by the follow-suit rule; the local hand changes
// only by a deal; the 32 cards stay 32 distinct cards across the hands, the
// table, the tricks taken and the stock; a deal taken is well formed; the
// connect stage only moves forward by a handshake; a name taken is at most
// 20 bytes; and the events raised match what the message did.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "engine/DealMessage.h"
#include "engine/GameState.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "engine/TableEvents.h"
#include "netplay/LanProtocol.h"
#include "platform/Clock.h"

namespace lanfuzz {

inline constexpr int GameId = 32;

// What the dispatcher asked of the table for one message.
struct Raised : LanPeerEvents {
    void Send(const std::string& m) override { sent.push_back(m); }
    void HandshakeAccepted() override { ++accepted; }
    void HandshakeLost() override { ++lost; }
    void HandshakeAnswered() override { ++answered; }
    void ChatReceived(int key, const std::string& m) override {
        ++chats;
        chatKey = key;
        chat = m;
    }
    void DealReceived() override { ++deals; }
    void RoundChanged() override { ++rounds; }
    int Total() const {
        return int(sent.size()) + accepted + lost + answered + chats + deals + rounds;
    }
    std::vector<std::string> sent;
    int accepted = 0, lost = 0, answered = 0, chats = 0, deals = 0, rounds = 0, chatKey = 0;
    std::string chat;
};

// The cards of a hand, in card order (drawing a hand sorts its slots).
inline std::vector<std::string> Held(int p) {
    std::vector<std::string> cards;
    for (int k = 1; k <= 64; ++k)
        if (Game.Hands[p][k] != Cards::Empty) cards.push_back(Game.Hands[p][k]);
    std::sort(cards.begin(), cards.end());
    return cards;
}

// The parts of the game state a message may touch.
struct Snapshot {
    std::vector<std::string> hand1, hand2;
    TStr2 table1, table2;
    Array1<TStr2, 32> deck;
    uint8_t stockIndex, stage, phase, roundState, historyNext;
    char ledSuit;
    std::string leader;
    std::string name1, name2;
    bool tableActive, startConfirmed;

    static Snapshot Take() {
        Snapshot s;
        s.hand1 = Held(1);
        s.hand2 = Held(2);
        s.table1 = Game.TableCard[1];
        s.table2 = Game.TableCard[2];
        s.deck = Game.Deck;
        s.stockIndex = Game.StockIndex;
        s.stage = Game.ConnectStage;
        s.phase = Game.Phase;
        s.roundState = Game.RoundState;
        s.historyNext = Game.TrickHistoryNext;
        s.ledSuit = Game.LedSuit;
        s.leader = Game.Leader;
        s.name1 = Game.PlayerNames[1];
        s.name2 = Game.PlayerNames[2];
        s.tableActive = Game.TableActive;
        s.startConfirmed = Game.StartConfirmed;
        return s;
    }
};

// The 32 cards, each once, across both hands, the table, the tricks taken
// and the stock; no card anywhere else in a hand. Before a deal nothing is
// anywhere.
inline void CheckCardsKept() {
    std::vector<int> seen(33, 0);
    int cards = 0;
    const auto count = [&](const TStr2& c, bool mayBeEmpty) {
        if (Cards::IsCard(c)) {
            ++seen[size_t(Cards::NumberOf(c))];
            ++cards;
        } else {
            FuzzCheck(mayBeEmpty && c == Cards::Empty);
        }
    };
    const bool dealt = Cards::IsCard(Game.Deck[1]);
    for (int p = 1; p <= 2; ++p) {
        int held = 0;
        for (int k = 1; k <= 64; ++k) {
            FuzzCheck(k <= 6 || Game.Hands[p][k] == Cards::Empty);
            count(Game.Hands[p][k], true);
            held += Cards::IsCard(Game.Hands[p][k]) ? 1 : 0;
        }
        FuzzCheck(held == Game.HandCount[p]);
    }
    count(Game.TableCard[1], true);
    count(Game.TableCard[2], true);
    if (!dealt) {
        FuzzCheck(cards == 0);
        return;
    }
    FuzzCheck(Game.TrickHistoryNext >= 1 && Game.TrickHistoryNext <= 33);
    for (int k = 1; k < Game.TrickHistoryNext; ++k)
        count(Game.TrickHistory[k], false);
    FuzzCheck(Game.StockIndex >= 13 && Game.StockIndex <= 33);
    for (int k = Game.StockIndex; k <= 32; ++k)
        count(Game.Deck[k], false);
    FuzzCheck(cards == 32);
    for (int n = 1; n <= 32; ++n)
        FuzzCheck(seen[size_t(n)] == 1);
}

// A deal taken: the deck is the 32 cards with their ranks and counting
// flags, the client holds positions 1-6 and the host 7-12.
inline void CheckDealTaken() {
    std::vector<bool> seen(33, false);
    for (int k = 1; k <= 32; ++k) {
        const TStr2& c = Game.Deck[k];
        const int n = Cards::NumberOf(c);
        FuzzCheck(n != 0 && !seen[size_t(n)]);
        seen[size_t(n)] = true;
        FuzzCheck(Game.DeckRank[k] == Cards::RankOf(c));
        FuzzCheck(Game.DeckCounting[k] == Cards::CountingOf(c));
    }
    for (int s = 1; s <= 6; ++s) {
        FuzzCheck(Game.Hands[2][s] == Game.Deck[s]);
        FuzzCheck(Game.Hands[1][s] == Game.Deck[6 + s]);
    }
    FuzzCheck(Game.RoundStarter == 1 || Game.RoundStarter == 2);
    FuzzCheck(Game.TargetPoints == 5 || Game.TargetPoints == 10);
}

// Checks one message's effect against the state before it.
inline void CheckMessage(const std::string& m, const Snapshot& b, const Raised& r) {
    const int role = Game.NetRole;
    FuzzCheck(r.lost == 0);
    FuzzCheck(Game.PlayerNames[1].size() <= Lan::NameSize);

    // Chat: passed on as it came, in the colour of this side.
    if (r.chats) {
        FuzzCheck(r.chats == 1 && r.Total() == 1);
        FuzzCheck(r.chat == m && m[0] == 's' && m.size() <= Lan::ChatMessageMax);
        FuzzCheck(r.chatKey == role);
    }

    // The handshake: the only way forward, once, with this game's id.
    if (r.accepted || r.answered) {
        FuzzCheck(r.accepted + r.answered == 1 && b.stage == 1 && Game.ConnectStage == 2);
        if (r.accepted) {
            FuzzCheck(role == 1 && m.size() == Lan::HandshakeSize &&
                      m.compare(0, 15, "qiv3225connect1") == 0);
            FuzzCheck(Game.PlayerNames[1] == m.substr(15, Lan::NameSize - 1));
            FuzzCheck(r.sent.size() == 1 &&
                      r.sent[0] == Lan::BuildHandshakeAnswer(Club.CurrentSlot[0]));
        } else {
            FuzzCheck(role == 2 && m.size() == Lan::HandshakeAnswerSize &&
                      m.compare(0, 8, "connect2") == 0);
            FuzzCheck(Game.PlayerNames[1] == m.substr(8, Lan::NameSize - 1));
            FuzzCheck(Game.StartConfirmed && r.sent.empty());
        }
        FuzzCheck(Game.PlayerNames[2] == Club.CurrentSlot[0]);
    } else {
        FuzzCheck(Game.ConnectStage == b.stage && r.sent.empty());
        FuzzCheck(Game.PlayerNames[1] == b.name1 && Game.PlayerNames[2] == b.name2);
    }

    // A deal: only a client that shook hands takes one, and only a whole one.
    if (r.deals) {
        FuzzCheck(r.deals == 1 && r.Total() == 1);
        FuzzCheck(role == 2 && b.stage >= 2 && IsValidDealMessage(m));
        CheckDealTaken();
        return;
    }
    FuzzCheck(Game.Deck == b.deck);
    FuzzCheck(Held(2) == b.hand2);

    // A move of player 1: one card it held leaves its hand for the table,
    // in its turn, following suit while the stock lasts.
    const std::vector<std::string> after = Held(1);
    FuzzCheck(std::includes(b.hand1.begin(), b.hand1.end(), after.begin(), after.end()));
    const size_t left = b.hand1.size() - after.size();
    TStr2 played;
    if (left == 1) {
        std::vector<std::string> gone;
        std::set_difference(b.hand1.begin(), b.hand1.end(), after.begin(), after.end(),
                            std::back_inserter(gone));
        played = gone.at(0);
    }
    FuzzCheck(left <= 1);
    if (left == 1) {
        FuzzCheck(m == Lan::BuildMove(played));
        FuzzCheck(b.tableActive && b.roundState == 2 && b.phase == 1);
        FuzzCheck(Game.TableCard[1] == played);
        if (b.leader != "co" && b.ledSuit != Cards::NoSuit && b.stockIndex <= 32 &&
            Cards::SuitOf(played) != b.ledSuit) {
            for (const std::string& c : b.hand1)
                FuzzCheck(Cards::SuitOf(c) != b.ledSuit);
        }
        FuzzCheck(r.rounds == 1 && r.Total() == 1);
        return;
    }
    FuzzCheck(Game.TableCard[1] == b.table1 && Game.TableCard[2] == b.table2);
    FuzzCheck(Game.StockIndex == b.stockIndex && Game.TrickHistoryNext == b.historyNext);
    FuzzCheck(Game.Phase == b.phase && Game.TableActive == b.tableActive);

    // The round changes only on "o" and, at a client's table, the round start.
    if (r.rounds) {
        FuzzCheck(r.rounds == 1 && r.Total() == 1);
        FuzzCheck(m == Lan::YourStep || (m == Lan::RoundStart && role == 2 && b.tableActive));
    } else {
        FuzzCheck(Game.RoundState == b.roundState);
    }
}

// The local player's side of the round, as the window plays it: its card
// (the first it may play) in its turn, and the trick collected.
inline void AnswerLocally() {
    if (!Game.TableActive || Game.RoundState != 2) return;
    if (Game.Phase == 2) {
        for (int s = 1; s <= 6; ++s)
            if (SubmitMove(2, s, MoveSource::Mouse) == MoveResult::Played) break;
        FuzzCheck(Game.Phase != 2);
    }
    if (Game.Phase == 3) CollectTrick();
}

// A round just dealt by the host with player 1 to lead it.
inline void DealRound(uint32_t seed) {
    Rng::Seed(seed);
    ShuffleDeck();
    DealHands();
    Game.StockIndex = 13;
    Game.TableActive = true;
    Game.RoundNumber = 1;
    Game.RoundState = 2;
    Game.RoundStarter = 1;
    Game.Phase = 1;
    Game.Leader = "co";
    Game.FirstDrawer = 1;
}

inline void SetTable(int table, uint32_t seed) {
    Game = GameState{};
    Core = CoreState{};
    Club = ClubState{};
    Core.NetworkGame = true;
    Core.FlyCardsOn = (seed & 1) != 0;
    Club.CurrentSlot[0] = "Host" + std::string(16, ' ');
    switch (table) {
    case 0: // the host waits for its client
        Game.NetRole = 1;
        Game.ConnectStage = 1;
        break;
    case 1: // the host in a round
        Game.NetRole = 1;
        Game.ConnectStage = 3;
        Game.PlayerNames[1] = "Mr.X" + std::string(15, ' ');
        DealRound(seed);
        break;
    case 2: // the client before the handshake
        Game.NetRole = 2;
        Game.ConnectStage = 1;
        break;
    case 3: // the client waits for the first deal
        Game.NetRole = 2;
        Game.ConnectStage = 2;
        Game.StartConfirmed = true;
        Game.PlayerNames[1] = "Host" + std::string(15, ' ');
        break;
    default: // the client in a round
        Game.NetRole = 2;
        Game.ConnectStage = 2;
        Game.StartConfirmed = true;
        Game.PlayerNames[1] = "Host" + std::string(15, ' ');
        DealRound(seed);
        break;
    }
}

} // namespace lanfuzz

inline void LanReaderFuzzOne(const uint8_t* data, size_t size) {
    using namespace lanfuzz;
    if (size < 2) return;
    const int table = (data[0] & 7) % 5;
    const bool answer = (data[0] & 8) != 0;
    const bool unframed = (data[0] & 0x80) != 0;
    const uint8_t step = data[1];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    SetTableEvents(nullptr);
    SetTable(table, step);
    CheckCardsKept();

    const auto act = [&](const std::string& m) {
        const Snapshot before = Snapshot::Take();
        Raised raised;
        DispatchLanMessage(m, GameId, raised);
        CheckMessage(m, before, raised);
        // The table lays out the deal it was told of.
        if (raised.deals) StartRound(1);
        CheckCardsKept();
        if (answer) {
            AnswerLocally();
            CheckCardsKept();
        }
        FuzzCheck(Game.ConnectStage >= before.stage);
    };

    LanFramer framer;
    std::string m;
    for (size_t at = 0; at < bytes.size();) {
        const size_t piece = 1 + (step + at) % 40;
        const std::string_view chunk = bytes.substr(at, piece);
        at += piece;
        if (unframed) {
            act(std::string(chunk));
            continue;
        }
        framer.Append(chunk);
        while (framer.Next(m))
            act(m);
        // Every fifth piece the stream goes quiet, and at its end: a chat
        // held for its tail is taken as it is.
        if (at >= bytes.size() || (step + at) % 5 == 0)
            while (framer.TakeHeld(m)) {
                act(m);
                while (framer.Next(m))
                    act(m);
            }
    }
    SetTableEvents(nullptr);
}
