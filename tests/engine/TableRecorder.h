#pragma once
// Test helpers of the card game: a recorder of the table's events and small
// builders of hands and game states.
#include <initializer_list>
#include <string>
#include <vector>

#include "core/ClubState.h"
#include "core/CoreState.h"
#include "engine/Cards.h"
#include "engine/GameState.h"
#include "engine/TableEvents.h"

// Records every event as one short line ("sound WHodsDo wait", "send lan o").
class TableRecorder : public TableEvents {
public:
    TableRecorder() { SetTableEvents(this); }
    ~TableRecorder() override { SetTableEvents(nullptr); }

    void DrawHand(int p, bool) override { Log("hand " + std::to_string(p)); }
    void DrawTable(int stock) override { Log("stock " + std::to_string(stock)); }
    void DrawTableSlot(int p) override { Log("clear " + std::to_string(p)); }
    void DrawTableCard(int p) override { Log("table " + std::to_string(p)); }
    void FlyCardToTable(int p, int slot, int, const TStr2&) override {
        Log("fly " + std::to_string(p) + " slot " + std::to_string(slot));
    }
    void FlyCardOff(int p, int winner, const TStr2&) override {
        Log("off " + std::to_string(p) + " to " + std::to_string(winner));
    }
    void FlyCardFromStock(int p) override { Log("draw " + std::to_string(p)); }
    void PlaySound(std::string_view name, bool wait) override {
        Log("sound " + std::string(name) + (wait ? " wait" : ""));
    }
    void SendMessage(MessageChannel c, const std::string& text) override {
        Log(std::string(c == MessageChannel::Lan ? "send lan " : "send relay ") + text);
    }
    void ShowScoreSheet() override { Log("sheet"); }

    // Lines that start with `prefix`.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> r;
        for (const auto& l : log)
            if (l.rfind(prefix, 0) == 0) r.push_back(l);
        return r;
    }
    void Log(std::string line) { log.push_back(std::move(line)); }
    std::vector<std::string> log;
};

// A card code from readable text: rank "7" "8" "9" "10" "J" "Q" "K" "A", suit
// "h" "d" "c" "s" ("Qh", "10c").
inline TStr2 C(std::string_view text) {
    const char suitLetter = text.back();
    const std::string_view rank = text.substr(0, text.size() - 1);
    static const char* ranks[] = {"", "7", "8", "9", "10", "J", "Q", "K", "A"};
    int r = 0;
    for (int i = 1; i <= 8; ++i)
        if (rank == ranks[i]) r = i;
    const char suit = suitLetter == 'h'   ? Cards::Hearts
                      : suitLetter == 'd' ? Cards::Diamonds
                      : suitLetter == 'c' ? Cards::Clubs
                                          : Cards::Spades;
    return Cards::Code(r, suit);
}

// Puts the cards into player p's hand, slots from 1, the rest empty ("-" is
// an empty slot in between). Does not sort.
inline void SetHand(int p, std::initializer_list<std::string_view> cards) {
    Game.Hands[p].Fill(TStr2(Cards::Empty));
    Game.HandRank[p].Fill(Cards::EmptyRank);
    Game.HandCounting[p].Fill(Cards::EmptyCounting);
    int s = 1, n = 0;
    for (auto t : cards) {
        if (t != "-") {
            const TStr2 c = C(t);
            Game.Hands[p][s] = c;
            Game.HandRank[p][s] = Cards::RankOf(c);
            Game.HandCounting[p][s] = Cards::CountingOf(c);
            ++n;
        }
        ++s;
    }
    Game.HandCount[p] = uint8_t(n);
}

// Fresh program-wide state for one test.
inline void ResetGameState() {
    Game = GameState{};
    Core = CoreState{};
    Club = ClubState{};
}
