#pragma once
// One program at a relay table for the tests over 127.0.0.1: a relay
// client of ours with its own copy of the program-wide state and a simple
// player, and the event loop run until a condition holds.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <random>
#include <utility>

#include "core/CoreState.h"
#include "engine/RoundEngine.h"
#include "engine/RoundRules.h"
#include "engine/TableEvents.h"
#include "netplay/RelaySocket.h"
#include "online/TourServer.h"

// One program at the table: its own copy of the program-wide state, swapped
// in around everything it does.
struct Side : public SocketRelayEvents, public TableEvents {
    explicit Side(int seat) : SocketRelayEvents(socket) {
        game.MySeat = uint8_t(seat);
        game.PlayerNames[1] = seat == 1 ? "Bob" : "Ann";
        game.MyTourClient.Nick = seat == 1 ? "Ann" : "Bob";
        tour.TourTable = 3; // a game to 5 points
        BindRelaySocket(socket, client);
        for (auto* f : {&socket.OnConnect, &socket.OnRead, &socket.OnDisconnect}) {
            auto inner = *f;
            *f = [this, inner] { Inside([&] { inner(); }); };
        }
        auto inner = socket.OnError;
        socket.OnError = [this, inner](const QString& e) { Inside([&] { inner(e); }); };
        socket.OnRead = [this] { Inside([this] { Deliver(socket.ReceiveText()); }); };
    }

    // How the bytes that arrived reach the relay client: as they were read,
    // one byte at a time, in pieces of 1 to 45 bytes across the frames, or
    // held back and merged with the next reads until this side acts.
    enum class Delivery { AsRead, ByteByByte, Ragged, Merged };
    void Deliver(const std::string& bytes) {
        switch (delivery) {
        case Delivery::AsRead:
            client.CSRead(bytes);
            return;
        case Delivery::ByteByByte:
            for (const char c : bytes)
                client.CSRead(std::string(1, c));
            return;
        case Delivery::Ragged:
            for (size_t at = 0; at < bytes.size();) {
                const size_t n = std::uniform_int_distribution<size_t>(1, 45)(pieces);
                client.CSRead(bytes.substr(at, n));
                at += n;
            }
            return;
        case Delivery::Merged:
            held += bytes;
            return;
        }
    }

    template <class F> void Inside(F&& f) {
        std::swap(Game, game);
        std::swap(TourRelay, relay);
        std::swap(Tour, tour);
        SetTableEvents(this);
        f();
        SetTableEvents(nullptr);
        std::swap(Game, game);
        std::swap(TourRelay, relay);
        std::swap(Tour, tour);
    }

    void ConnectTo(int port) {
        relay.RelayState = 1;
        menu = true;
        socket.Address = "127.0.0.1";
        socket.Port = port;
        ASSERT_TRUE(socket.Open());
    }

    // The player: presses the round button when it may, else plays its
    // first card that the rules allow.
    void Act() {
        if (!held.empty()) Inside([this] { client.CSRead(std::exchange(held, std::string())); });
        Inside([this] {
            if (!Game.TournamentGame || (TourRelay.RelayState == 10 && !Game.Button7Enabled))
                return;
            if (Game.Button7Enabled) {
                PressRoundButton();
                client.AfterLocalStep();
                return;
            }
            if (!Game.TableActive || Game.RoundState != 2 || Game.Phase != 2) return;
            for (int s = 1; s <= 6; ++s) {
                if (!Cards::IsCard(Game.Hands[2][s])) continue;
                if (SubmitMove(2, s, MoveSource::Mouse) == MoveResult::Played) {
                    client.AfterLocalStep();
                    return;
                }
            }
        });
    }
    void Tick() {
        Inside([this] { client.TimerTimerTimer(); });
    }

    // ---- Relay events ----
    void ShowAttention(const QString& a, const QString& b) override {
        attention.push_back(a.toStdString() + " | " + b.toStdString());
    }
    void DrawMoveTimer(int p, int s) override {
        if (s >= 0) lastDial[p] = s;
    }
    bool MenuScreenShowing() override { return menu; }
    void LeaveMenuScreen() override { menu = false; }

    // ---- Table events ----
    void SendMessage(MessageChannel channel, const std::string& text) override {
        if (channel == MessageChannel::Relay) client.SendTourMessage20(text);
    }
    // A trick is decided: both cards by seat, and the winning seat.
    void DrawScoreboards() override {
        if (Game.Phase != 3 || !Cards::IsCard(Game.TableCard[1]) ||
            !Cards::IsCard(Game.TableCard[2]))
            return;
        const int me = Game.MySeat, other = 3 - me;
        const int winner = Game.Leader == "me" ? me : other;
        std::string cards[3];
        cards[me] = Game.TableCard[2];
        cards[other] = Game.TableCard[1];
        tricks.push_back(cards[1] + cards[2] + char('0' + winner));
    }

    GameState game;
    TourRelayState relay;
    TourServerState tour;
    TClientSocket socket;
    TourRelayClient client{static_cast<SocketRelayEvents&>(*this)};
    bool menu = true;
    Delivery delivery = Delivery::AsRead;
    std::string held;
    std::mt19937 pieces{3};
    std::vector<std::string> attention, tricks;
    int lastDial[3] = {-1, -1, -1};
};

// Runs the event loop, with `step` after each pass, until `done` or 20 s.
template <class Step, class Done> bool RunUntil(Step step, Done done) {
    QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        step();
    }
    return true;
}
