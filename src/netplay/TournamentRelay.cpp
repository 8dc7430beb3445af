/*
 * Joins one relay client to the socket and to a window that can be swapped at run time. The client
 * calls the forwarder: writes and closes stay with the base class built on CS(), and the other
 * events pass through the window pointer when it is set. Client and forwarder are made on first
 * use and never deleted.
 */
#include "netplay/TournamentRelay.h"

namespace {

// Writes and closes go to the socket; everything else to the window.
class ForwardingRelayEvents : public SocketRelayEvents {
public:
    ForwardingRelayEvents() : SocketRelayEvents(CS()) {}
    // Not owned. Whoever installs a window must clear this before destroying it, or the next event
    // calls a dead object.
    RelayEvents* window = nullptr;

    void PlaySound(std::string_view name) override {
        if (window) window->PlaySound(name);
    }
    void AddMemoLine(int key, const std::string& text) override {
        if (window) window->AddMemoLine(key, text);
    }
    void DrawMoveTimer(int player, int seconds) override {
        if (window) window->DrawMoveTimer(player, seconds);
    }
    void ShowAttention(const QString& line1, const QString& line2) override {
        if (window) window->ShowAttention(line1, line2);
    }
    void CloseLobby() override {
        if (window) window->CloseLobby();
    }
    void LeaveMenuScreen() override {
        if (window) window->LeaveMenuScreen();
    }
    bool MenuScreenShowing() override { return window && window->MenuScreenShowing(); }
    void StartRound(int mode) override {
        // Not dropped like the other events: without a window the engine must still start the
        // round.
        if (window)
            window->StartRound(mode);
        else
            RelayEvents::StartRound(mode);
    }
    void SetChatEnabled(bool on) override {
        if (window) window->SetChatEnabled(on);
    }
    void SetClockTimer(bool on) override {
        if (window) window->SetClockTimer(on);
    }
    void GameStateChanged() override {
        if (window) window->GameStateChanged();
    }
};

ForwardingRelayEvents& Forwarder() {
    static ForwardingRelayEvents* events = new ForwardingRelayEvents;
    return *events;
}

} // namespace

TourRelayClient& TournamentRelay() {
    static TourRelayClient* client = [] {
        auto* c = new TourRelayClient(Forwarder());
        BindRelaySocket(CS(), *c);
        return c;
    }();
    return *client;
}

void SetTournamentRelayWindow(RelayEvents* window) {
    // Makes and binds the client, even when the window is nullptr.
    TournamentRelay();
    Forwarder().window = window;
}
