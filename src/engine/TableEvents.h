#pragma once
// What the round engine asks of the table around it: drawing, card flights,
// sounds and messages to the other program. The window (or a test recorder)
// installs an implementation; without one every call does nothing, so the
// engine plays whole games headless.
#include <string>
#include <string_view>

#include "engine/Cards.h"

// Where a message goes: the LAN peer (host or client socket) or the
// tournament relay.
enum class MessageChannel { Lan, Relay };

class TableEvents {
public:
    virtual ~TableEvents() = default;

    // Hand p has been sorted and positioned (Game.HandSlotX); draw its picture.
    virtual void DrawHand(int /*player*/, bool /*faceUp*/) {}
    // Draw the stock for Game.StockIndex (100: background only).
    virtual void DrawTable(int /*stockIndex*/) {}
    // Clear the table card of player p, or both with 0.
    virtual void DrawTableSlot(int /*player*/) {}
    // Draw player p's table card, Game.TableCard[p].
    virtual void DrawTableCard(int /*player*/) {}
    // Redraw both scoreboards and both name plates from the game state.
    virtual void DrawScoreboards() {}
    virtual void DrawNamePlates() {}

    // Card flights. The window computes the coordinates from its zones.
    // A card leaves hand slot `slot` of player p for the table; `fromX` is
    // where the card stood in the hand zone before the hand closed up.
    virtual void FlyCardToTable(int /*player*/, int /*slot*/, int /*fromX*/,
                                const TStr2& /*code*/) {}
    // Player p's table card leaves the window towards the trick's winner.
    virtual void FlyCardOff(int /*player*/, int /*winner*/, const TStr2& /*code*/) {}
    // A face-down card flies from the stock to player p's hand.
    virtual void FlyCardFromStock(int /*player*/) {}

    // A sound of the program's set ("WHodsDo", "WKoloNo", ...), waiting for
    // its end or played in the background.
    virtual void PlaySound(std::string_view /*name*/, bool /*wait*/) {}

    // The score sheet of the game just summed up (Game.CurrentScoreSheet) is
    // ready to be shown.
    virtual void ShowScoreSheet() {}

    // One message to the other program, 8-bit text as it stands.
    virtual void SendMessage(MessageChannel /*channel*/, const std::string& /*text*/) {}

    // Width of player p's hand zone in window pixels (the cards are laid out
    // over it). 500 is the zone of the small window.
    virtual int HandZoneWidth(int /*player*/) { return 500; }
};

// The events the engine uses; never null (a do-nothing set by default).
TableEvents& Events();
// Installs `events` (not owned); nullptr restores the do-nothing set.
void SetTableEvents(TableEvents* events);
