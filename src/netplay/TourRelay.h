#pragma once
// The tournament game's relay client below its window: "connect" on the
// relay connection, the frames received (chat, deals, the opponent's moves
// and steps, the end of the game, the opponent gone or out of time), the
// 26-second move clock, and the clock's hand-over after the local player's
// own steps. It works on the global Game and TourRelay state and reaches
// the window (socket, sounds, dials, memo, the Attention window) only
// through RelayEvents, so it runs without a window.
#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "netplay/RelayFrames.h"

// The relay's program-wide state. A test resets it with
// `TourRelay = TourRelayState{}`.
struct TourRelayState {
    // 0 no relay connection, 1 connecting (the lobby), 2 connected
    // ("connect" sent), 10 finished (game over, opponent gone, a time-out).
    uint8_t RelayState = 0;
    // Whose move clock runs: 2 the local player, 1 the opponent.
    uint8_t ClockOwner = 0;
    int32_t ClockSeconds = 0;
    // The window's 1000 ms clock timer runs (the window follows it through
    // RelayEvents::SetClockTimer).
    bool ClockTimerOn = false;
    // Ticks the opponent's clock has stood at 0 without a move or its report.
    int32_t OverdueSeconds = 0;
    // Seat 1 has sent "bnext": nobody can act, and no clock runs, until the
    // relay's deal comes; the ticks waited for it.
    bool AwaitingDeal = false;
    int32_t DealWaitSeconds = 0;
};
extern TourRelayState TourRelay;

inline constexpr int32_t MoveClockSeconds = 26;
// The opponent's run-out clock is reported by the relay ("T"); when
// neither that nor a move of the opponent comes this long after it, the
// connection is taken for lost.
inline constexpr int32_t RelaySilenceSeconds = 30;
// Seat 1 waits this long for the deal after "bnext": longer than seat 2
// waits from its round's end (the opponent's clock and the silence above),
// so that a relay that does not deal ends the game as a lost connection on
// both seats.
inline constexpr int32_t RelayDealWaitSeconds = MoveClockSeconds + RelaySilenceSeconds + 4;

// What the relay client asks of the window around it. Defaults do nothing
// except StartRound, which runs the round engine's.
class RelayEvents {
public:
    virtual ~RelayEvents() = default;
    // Writes the bytes to the relay connection as they are.
    virtual void SendText(const std::string& /*bytes*/) {}
    // Deactivates the relay connection (what was written still goes out).
    virtual void CloseConnection() {}
    // A sound of the program's set, not waited for (when sounds are on).
    virtual void PlaySound(std::string_view /*name*/) {}
    // A table memo line; its first character is dropped by the memo.
    virtual void AddMemoLine(int /*colourKey*/, const std::string& /*text*/) {}
    // The move-clock dial of player 1 or 2; -1 clears it.
    virtual void DrawMoveTimer(int /*player*/, int /*seconds*/) {}
    // The modal Attention window with two lines. Everything the relay
    // client changes is done before it is called.
    virtual void ShowAttention(const QString& /*line1*/, const QString& /*line2*/) {}
    // The lobby window closes (the first deal after connecting).
    virtual void CloseLobby() {}
    // The main window leaves its menu screen for the table; true while the
    // menu screen shows.
    virtual void LeaveMenuScreen() {}
    virtual bool MenuScreenShowing() { return false; }
    // Starts the round engine's round (0 a new game, 1 the next round) on
    // the table.
    virtual void StartRound(int mode);
    // The chat entry and its send button.
    virtual void SetChatEnabled(bool /*on*/) {}
    // The 1000 ms clock timer is switched on or off.
    virtual void SetClockTimer(bool /*on*/) {}
    // Game's round buttons, Phase or captions changed outside the round
    // engine: the window mirrors them.
    virtual void GameStateChanged() {}
};

// The player (1 the opponent, 2 the local player) who must act next: play
// a card, collect a trick, begin, continue or sum up a round.
int PlayerToActNext();

class TourRelayClient {
public:
    explicit TourRelayClient(RelayEvents& events) : events_(events) {}

    // The relay connection became writable: "connect" + the seat while the
    // lobby is connecting; then RelayState 2 and GameNumber 0.
    void CSWrite(bool connectionActive);
    // Bytes that arrived on the relay connection; whole frames are acted
    // on in order, a partial frame waits for its rest.
    void CSRead(std::string_view received);
    // The two halves of CSRead: the bytes are cut into frames (what is
    // dropped, is dropped now, so that frames kept waiting stay bounded),
    // and the waiting frames are acted on.
    void Receive(std::string_view received);
    void ActOnReceived();
    // The connection failed: swallowed, ConnectFailed set, the connection
    // closed; in a running game it ends as a lost connection.
    void CSError();
    // The relay connection was lost.
    void CSDisconnect();
    // One tick of the 1000 ms move clock.
    void TimerTimerTimer();

    // `text` as one 20-byte frame of the own seat (Game.MySeat).
    void SendTourMessage20(const std::string& text);
    // A chat line of the own seat: sent and shown; an empty line sends nothing.
    void SendChat(const std::string& text);
    // The move clock passes to player p with 26 seconds, the other dial cleared.
    void GiveClockTo(int player);
    // After the local player's own step (a card played, the round button
    // pressed): seat 1's sum-up finishes the relay game, anything else hands
    // the clock to the player who must act next.
    void AfterLocalStep();

    // Frames received and not yet whole.
    size_t PendingBytes() const { return reader_.Pending(); }
    // Forgets them (the connection was closed on this side).
    void DropPending() { reader_.Clear(); }

private:
    void ActOn(const std::string& frame);
    void ReadDeal(const std::string& frame);
    void ReadMove(const std::string& frame);
    void StopClock();
    // The game ends on this side: the connection closed, Button8 "Exit to
    // menu", Phase 5.
    void EndGameHere();
    void LostConnection();
    // The relay's own data are broken (a damaged deal, a flood of its own
    // frames): the connection is dropped, as a lost one in a game. Frames
    // the relay passes on from the other seat never lead here.
    void DropHostileRelay(const char* what);
    // Where the game stands, the relay may deal next.
    bool AtDealPoint() const;

    RelayEvents& events_;
    RelayFrameReader reader_;
    bool reading_ = false;
};
