#pragma once
// Test helpers of the relay: a recorder of the relay client's events and a
// builder of deal frames.
#include <functional>
#include <string>
#include <vector>

#include "engine/Cards.h"
#include "engine/GameState.h"
#include "netplay/TourRelay.h"

// Records every event as one short line ("send connect1###...", "sound
// STimerA", "dial 2 25", "attention A | B"); the round start runs the
// engine's.
class RelayRecorder : public RelayEvents {
public:
    void SendText(const std::string& bytes) override {
        sent.push_back(bytes);
        Log("send " + bytes);
    }
    void CloseConnection() override {
        closed = true;
        Log("close");
    }
    void PlaySound(std::string_view name) override { Log("sound " + std::string(name)); }
    void AddMemoLine(int key, const std::string& text) override {
        Log("memo " + std::to_string(key) + " " + text);
    }
    void DrawMoveTimer(int p, int s) override {
        Log("dial " + std::to_string(p) + " " + std::to_string(s));
    }
    void ShowAttention(const QString& a, const QString& b) override {
        Log("attention " + a.toStdString() + " | " + b.toStdString());
        if (onAttention) onAttention();
    }
    void CloseLobby() override { Log("lobby closed"); }
    bool MenuScreenShowing() override { return menu; }
    void LeaveMenuScreen() override { menu = false; }
    void StartRound(int mode) override {
        Log("round " + std::to_string(mode));
        RelayEvents::StartRound(mode);
    }
    void SetChatEnabled(bool on) override { Log(on ? "chat on" : "chat off"); }
    void SetClockTimer(bool on) override { Log(on ? "timer on" : "timer off"); }

    void Log(const std::string& line) { log.push_back(line); }
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    std::vector<std::string> log, sent;
    bool closed = false;
    bool menu = true;
    std::function<void()> onAttention;
};

// A deal frame of the 32 cards in the order of `numbers` (card numbers 1..32).
inline std::string DealFrame(const std::vector<int>& numbers) {
    std::string codes, ranks, counting;
    for (const int n : numbers) {
        const TStr2 code = Cards::Code(Cards::RankOfNumber(n), Cards::SuitOfNumber(n));
        codes += code;
        ranks += char('0' + Cards::RankOf(code));
        counting += char('0' + Cards::CountingOf(code));
    }
    return "b" + codes + ranks + counting;
}
inline std::vector<int> DeckInOrder() {
    std::vector<int> v;
    for (int n = 1; n <= 32; ++n)
        v.push_back(n);
    return v;
}
