#pragma once
// One side of a LAN game in a test process: its own game state, swapped in
// around every socket event of its session, playing through the same engine
// calls the window makes.
#include "core/TableGate.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "engine/TableRecorder.h"
#include "netplay/LanSession.h"

#include <QElapsedTimer>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace LanTest {

struct Side : LanSessionEvents, TableRecorder {
    explicit Side(int sideRole) : role(sideRole) {
        SetTableEvents(nullptr); // installed only while this side runs
        game.NetRole = uint8_t(role);
        game.ConnectStage = 1;
        game.PlayerSlot = 6;
        game.LanClientAwaitingDeal = role == 2;
        club.CurrentSlot[0] = Lan::WireName(role == 1 ? "Hostess" : "Guest");
        club.CurrentSlot[3] = "  0";
    }

    // ---- the session's events ----
    void Around(const std::function<void()>& run) override {
        Enter();
        run();
        Leave();
    }
    void Send(const std::string& m) override {
        if (m.rfind("hhod", 0) == 0) ++movesSent;
        session->Send(m);
    }
    // The table is busy a while after the own card that completes a trick
    // (its flight): what the peer sends meanwhile waits, as in the window.
    bool Busy() override {
        return busyMs > 0 && busyClock.isValid() && busyClock.elapsed() < busyMs;
    }
    void HandshakeAccepted() override { accepted = true; }
    void HandshakeAnswered() override { answered = true; }
    void DealReceived() override { StartRound(1); }
    void ChatReceived(int key, const std::string& m) override {
        chats.push_back(std::to_string(key) + m);
    }
    void PeerLeft(bool inProgress) override {
        left = true;
        leftInProgress = inProgress;
        leftText = InterruptedGameText(role);
    }
    // ---- the engine's messages ----
    void SendMessage(MessageChannel c, const std::string& m) override {
        if (c != MessageChannel::Lan) return;
        if (m.rfind("hhod", 0) == 0) ++movesSent;
        // A player who chats right before the step: both leave in one write.
        if (m == Lan::YourStep && !chatBeforeStep.empty()) {
            session->Send(chatBeforeStep[stepsGlued++ % chatBeforeStep.size()] + m);
            return;
        }
        session->Send(m);
    }
    void DrawTableCard(int p) override {
        played.push_back(std::to_string(p) + Game.TableCard[p]);
        // The peer's cards come from its messages: they play as a click does.
        if (p == 1 && !TableGate::Busy()) ++remoteOpenGate;
    }

    void Enter() {
        std::swap(Game, game);
        std::swap(Club, club);
        SetTableEvents(this);
    }
    void Leave() {
        SetTableEvents(nullptr);
        std::swap(Game, game);
        std::swap(Club, club);
    }

    // One step a player would take now, as the window's handlers take it:
    // the round button when it is enabled, else a legal card of the own hand.
    bool Act(std::mt19937& rnd) {
        bool acted = false;
        Around([&] {
            if (Busy()) return;
            if (!Game.TableActive || Game.GameSummedUp) return;
            if (Game.Button7Enabled) {
                // The player types a line first, then presses a moment later.
                // The line comes at a trick's collect or at a round's end
                // only, when `pressChatsAt` is set, as many as it says.
                bool handLeft = false;
                for (int s = 1; s <= 6; ++s)
                    handLeft = handLeft || Cards::IsCard(Game.Hands[2][s]);
                // The last trick's collect closes the round.
                const bool collect = Game.Phase == Phases::TrickComplete && handLeft;
                const bool roundEnd = Game.Phase == Phases::RoundScored ||
                                      Game.Phase == Phases::GameOver ||
                                      (Game.Phase == Phases::TrickComplete && !handLeft);
                const bool chatHere =
                    !chatBeforePress.empty() && !pressPending &&
                    (pressChatsAt == 0 || (collect && atCollect < pressChatsAt) ||
                     (roundEnd && atRoundEnd < pressChatsAt)) &&
                    (!chatBeforeStepsOnly || ((collect || roundEnd) && PressSendsStep()));
                if (chatHere) {
                    if (collect) ++atCollect;
                    if (roundEnd) ++atRoundEnd;
                    const std::string& text =
                        chatBeforePress[pressChats++ % chatBeforePress.size()];
                    session->Send(partChats ? "s" + text
                                            : Lan::BuildChat(QString::fromLatin1(text.c_str())));
                    pressPending = true;
                    pendingGapMs = roundEnd && roundEndGapMs >= 0 ? roundEndGapMs : pressGapMs;
                    pressClock.start();
                    acted = true;
                    return;
                }
                if (pressPending && pressClock.elapsed() < pendingGapMs) return;
                pressPending = false;
                PressRoundButton();
                acted = true;
                return;
            }
            if (Game.RoundState != 2 || Game.Phase != 2) return;
            std::vector<int> legal;
            const bool leads = Game.Leader == "me";
            for (int s = 1; s <= 6; ++s)
                if (Cards::IsCard(Game.Hands[2][s]) && (leads || !MustFollowSuit(s)))
                    legal.push_back(s);
            if (legal.empty()) return;
            const int slot = legal[rnd() % legal.size()];
            acted = SubmitMove(2, slot, MoveSource::Mouse) == MoveResult::Played;
            // The card that completes a trick flies while the peer collects
            // (and, with `busyEveryCard`, every card flies).
            if (acted && (busyEveryCard || Game.Phase == Phases::TrickComplete)) busyClock.start();
        });
        return acted;
    }

    // Whether pressing the round button now sends the peer its step: the
    // press is tried on a copy of the game, its messages caught.
    bool PressSendsStep() {
        struct Catch : TableEvents {
            void SendMessage(MessageChannel c, const std::string& m) override {
                step = step || (c == MessageChannel::Lan && m == Lan::YourStep);
            }
            bool step = false;
        } caught;
        const GameState saved = Game;
        const ClubState savedClub = Club;
        SetTableEvents(&caught);
        PressRoundButton();
        SetTableEvents(this);
        Game = saved;
        Club = savedClub;
        return caught.step;
    }

    int role;
    GameState game;
    ClubState club;
    std::unique_ptr<LanSession> session;
    bool accepted = false, answered = false, left = false, leftInProgress = false;
    QString leftText;
    std::vector<std::string> chats, played;
    // Chat messages ("s" + text) sent glued to the front of each "o".
    std::vector<std::string> chatBeforeStep;
    size_t stepsGlued = 0;
    // The peer's cards played with the table gate open.
    int remoteOpenGate = 0;
    // Lines typed, each in its own write, before every press of the round
    // button: built by our sender, or as the bare "s" + text of a peer that
    // knows no better (`partChats`).
    std::vector<std::string> chatBeforePress;
    bool partChats = false;
    size_t pressChats = 0;
    bool pressPending = false;
    QElapsedTimer pressClock;
    // How long after its line the player presses the button; at a round's
    // end `roundEndGapMs` when it is set.
    qint64 pressGapMs = 40, roundEndGapMs = -1, pendingGapMs = 0;
    // Lines only right before a press that sends the peer its step.
    bool chatBeforeStepsOnly = false;
    // Lines only before that many collects and that many round ends (0:
    // before every press).
    size_t pressChatsAt = 0, atCollect = 0, atRoundEnd = 0;
    // How long the table is busy after such a card (0: never).
    qint64 busyMs = 0;
    bool busyEveryCard = false;
    QElapsedTimer busyClock;
    // The moves this side sent (its own, and any sent again).
    size_t movesSent = 0;
};

// Played cards as "player card", in the other side's numbering.
inline std::vector<std::string> Mirrored(const std::vector<std::string>& cards) {
    std::vector<std::string> r;
    for (const auto& c : cards)
        r.push_back(std::string(1, c[0] == '1' ? '2' : '1') + c.substr(1));
    return r;
}

} // namespace LanTest
