#pragma once
// The main window's part in a round: the table's events for the round engine
// (drawing into the zones, card flights, sounds, messages), the steps of the
// window around the deal, when the table holds a peer's messages back, and
// the start of a local game.
#include <functional>
#include <string>

#include "engine/RoundEngine.h"
#include "engine/TableEvents.h"
#include "platform/Ports.h"

class TForm1;

// Whether a peer's message must wait: a card is in flight, or a handler at
// the table waits in a modal window. (In the menu, the lobby's and the
// sign-in window's handlers wait for the very messages that start a game.)
bool TableHoldsMessages();

// The round engine's table: draws into the main window's zones.
class WindowTableEvents : public TableEvents {
public:
    explicit WindowTableEvents(TForm1& form) : form_(form) {}

    void DrawHand(int player, bool faceUp) override;
    void DrawTable(int stockIndex) override;
    void DrawTableSlot(int player) override;
    void DrawTableCard(int player) override;
    void DrawScoreboards() override;
    void DrawNamePlates() override;
    void FlyCardToTable(int player, int slot, int fromX, const TStr2& code) override;
    void FlyCardOff(int player, int winner, const TStr2& code) override;
    void FlyCardFromStock(int player) override;
    void PlaySound(std::string_view name, bool wait) override;
    void ShowScoreSheet() override;
    void SendMessage(MessageChannel channel, const std::string& text) override;
    int HandZoneWidth(int player) override;

private:
    TForm1& form_;
};

// What the window's round takes from later parts of the program: the score
// sheet window and the LAN and relay channels. The main window implements
// it (see platform/Ports.h); without one both are skipped.
class TRoundWindowPort {
public:
    virtual ~TRoundWindowPort() = default;
    virtual void ShowScoreSheet() = 0;
    virtual void SendMessage(MessageChannel channel, const std::string& text) = 0;
};

// StartRound with the window's steps around it: the table laid out and its
// zones shown before the deal, the round buttons, panel and hints after.
StartRoundResult StartRoundOnWindow(TForm1& form, int mode);

// One press of the round button on the window: the engine's step, with the
// next deal laid out on the window when the press deals it.
void PressRoundButtonOnWindow(TForm1& form);

// Starts a local game once the player's record is in Club.CurrentSlot and
// Game.PlayerSlot is set (what the sign-in window leaves): the menu is
// left and the game dealt.
void StartLocalGame(TForm1& form);
// A new player's game (slot 6) with this name and password, filled as the
// sign-in window fills them.
void StartNewPlayerGame(TForm1& form, const std::string& name, const std::string& password);

// Leaves the table for the menu screen: the table hidden, the menu built,
// Timer1 on, the music again, help context 1.
void ReturnToMenu(TForm1& form);
