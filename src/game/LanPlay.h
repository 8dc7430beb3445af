#pragma once
// LAN play on the main window: the socket handlers of the host's
// ServerSocket1 and the client's ClientSocket1, the table chat (shared with
// the tournament relay), the hidden face-up switch on the chat button, and
// the window's side of a peer that leaves. The protocol itself lives in
// netplay (LanProtocol, LanSession); this file gives it the window.
#include <string>

#include <QString>

#include "engine/TableEvents.h"

class QKeyEvent;
class TForm1;
class LanSession;

// Installs everything below on the window: the session on the two LAN
// sockets, the chat entry's and send button's handlers. Called once when
// the window is made.
void WireLanPlay(TForm1& form);

// A message of the round to the peer: on the LAN session, or through the
// tournament relay.
void SendTableMessage(MessageChannel channel, const std::string& text);

// The window's LAN session (made by WireLanPlay).
LanSession* MainLanSession();

// ---- Table chat: Edit1 and its send button BitBtn1 ----

// Enter in the chat entry sends the line; true when the key was Enter (it
// is consumed then).
bool Edit1KeyPress(TForm1& form, int key);
void BitBtn1Click(TForm1& form);
// Sends the entry's text as "s" + text to the LAN peer (colour key NetRole)
// or through the relay in a tournament game (colour key MySeat), puts it in
// the memo and empties the entry. An empty entry sends nothing.
void SendTableChat(TForm1& form);
// A chat line that arrived ("s" + text, 8-bit): the sound and the memo line
// in the colour of `key`.
void ShowReceivedChat(TForm1& form, int key, const std::string& message);

// ---- The hidden face-up switch on BitBtn1 (LAN games only) ----
void BitBtn1Enter(TForm1& form);
void BitBtn1Exit(TForm1& form);
void BitBtn1KeyPress(TForm1& form, QChar c);

// The round start's memo and chat entry, in LAN and tournament games; the
// entry stays disabled while a LAN client waits for its first deal.
void ShowTableChat(TForm1& form, bool awaitingDeal = false);

// "Exit to menu" at the table closes the LAN socket of the role.
void CloseLanSocketOnQuit();
// Timer1 on the menu screen: the host closes its server socket once after
// its client left a game.
void CloseLanSocketAfterPeerLeft();

// The window's side of a peer gone (the handlers ServerSocket1ClientDisconnect
// and ClientSocket1Disconnect): a game in progress is ended with the message
// and the menu; the chat entry is disabled in every case.
void LanPeerLeft(TForm1& form, bool inProgress);
