#pragma once
// The LAN protocol between a host and a client: the message forms, the
// framer that peels messages off the unframed TCP stream, and the dispatcher
// that acts on one message against the round engine. No window here: what a
// message asks of the window goes through LanPeerEvents.
//
// Every message is 8-bit text (card codes as their code-page bytes):
//   "qiv" + game id (2 digits) + "25" + "connect1" + name (20)   35 bytes
//   "connect2" + name (20)                                       28 bytes
//   "b" + 131 (the deal, engine/DealMessage.h)                   132 bytes
//   "hsitkon2"                                                    8 bytes
//   "hhod" + card code                                            6 bytes
//   "o"                                                           1 byte
//   "s" + chat text (at most 15 bytes)                        2..16 bytes
//   "abort" (never sent; ignored)                                 5 bytes
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QtGlobal>

#include "engine/Cards.h"

namespace Lan {

inline constexpr size_t NameSize = 20;
inline constexpr size_t HandshakeSize = 15 + NameSize;      // "qiv3225connect1" + name
inline constexpr size_t HandshakeAnswerSize = 8 + NameSize; // "connect2" + name
inline constexpr size_t MoveSize = 6;
inline constexpr size_t ChatTextMax = 15;
inline constexpr size_t ChatMessageMax = 1 + ChatTextMax;
inline const std::string RoundStart = "hsitkon2";
inline const std::string YourStep = "o";
inline const std::string Abort = "abort";

// A name as it goes on the wire: cut or padded with blanks to 20 bytes.
std::string WireName(const std::string& name);
std::string BuildHandshake(int gameId, const std::string& name);
std::string BuildHandshakeAnswer(const std::string& name);
std::string BuildMove(const TStr2& card);
// The text's bytes in the code page, cut to 15 bytes.
std::string ChatBytes(const QString& text);
// "s" + ChatBytes. A line ending in "o" or "O" gets a trailing blank (in
// place of its 15th byte when it has 15): a chat has no length on the wire,
// and a peer's reader could take a line that ends in "o" for the line and
// a step.
std::string BuildChat(const QString& text);
// Whether BuildChat sends every letter of the text: at most 15 bytes, and
// not 15 that end in "o" or "O" (its blank would be a 16th). The chat entry
// takes no more than this.
bool ChatGoesWhole(const QString& text);

// The peer's name of a handshake ("qiv" + id + "25" + "connect1" + name) or
// of an answer ("connect2" + name): the bytes after the fixed part up to the
// last but one (the last byte of the message is dropped, as peers expect).
// False when the fixed part does not match (another program or game).
bool ParseHandshake(std::string_view message, int gameId, std::string& name);
bool ParseHandshakeAnswer(std::string_view message, std::string& name);

} // namespace Lan

// ---- Framing ----

// How long the message at the front of `buffer` is: its length when it is
// all there; Wait when the front may be the start of a message still
// arriving; Garbage when it begins no known form; Held when the front is a
// message of `length` bytes that has no length of its own and may still
// grow: it waits for more bytes, and is whole once the stream goes quiet.
struct PeelResult {
    enum Kind { Message, Wait, Garbage, Held } kind;
    size_t length = 0;
};
using MessagePeeler = std::function<PeelResult(std::string_view buffer)>;

// A receive buffer of one connection that hands out whole messages. The
// peeler knows the protocol's forms; a front that begins no form is dropped
// with the rest of the buffer (a peer that speaks no known form gets
// nothing acted on), and so is a buffer that grows past the cap.
//
// Bytes may come with the moment they arrived. Bytes that come `gapMs` or
// more after the ones before begin a new run: the peer wrote them apart, so
// a message without a length of its own (a held one) ends where its run
// does. Bytes without a moment continue the run before them.
class StreamFramer {
public:
    explicit StreamFramer(MessagePeeler peeler, size_t cap = 4096, qint64 gapMs = 100)
        : peeler_(std::move(peeler)), cap_(cap), gapMs_(gapMs) {}

    void Append(std::string_view bytes);
    void Append(std::string_view bytes, qint64 arrivalMs);
    // The next whole message, or false when none is complete yet.
    bool Next(std::string& message);
    // As Next, leaving the message at the front (garbage before it goes).
    bool Peek(std::string& message);
    // True when the front is a held message (see PeelResult::Held) that
    // reaches the end of what has arrived.
    bool Holding();
    // The stream went quiet: takes the held message at the front as whole.
    bool TakeHeld(std::string& message);
    // The same once no byte has come for gapMs by `nowMs`.
    bool TakeHeld(std::string& message, qint64 nowMs);
    bool PeekHeld(std::string& message, qint64 nowMs);
    // Drops the first `n` bytes (a message taken with Peek).
    void Erase(size_t n);
    // Puts a message taken with Next back at the front (it must wait).
    void PutBack(const std::string& message);
    // The bytes not yet handed out.
    const std::string& Buffer() const { return buffer_; }
    // Whether the byte at `offset` came a gap after the one before (the peer
    // wrote them apart).
    bool GapAt(size_t offset) const;
    // Whether the `length` bytes at `offset` arrived by themselves, apart
    // from the bytes around them however soon.
    bool ArrivedAlone(size_t offset, size_t length) const;
    // When the last bytes arrived (0 before any with a moment).
    qint64 LastArrivalMs() const { return lastMs_; }
    qint64 GapMs() const { return gapMs_; }
    void SetGapMs(qint64 ms) { gapMs_ = ms; }
    void Clear() {
        buffer_.clear();
        pieces_.clear();
    }
    size_t Pending() const { return buffer_.size(); }
    size_t Cap() const { return cap_; }
    // Bytes dropped so far (garbage and overflow).
    size_t Dropped() const { return dropped_; }
    // How often the buffer grew past the cap.
    size_t Overflows() const { return overflows_; }

private:
    // Drops garbage at the front; the length of the whole message then at
    // the front, or 0.
    size_t Front();
    size_t RunEnd(size_t from) const;
    void Add(std::string_view bytes, bool newPiece, bool gap, qint64 ms);

    // Bytes that arrived together; `gap`: after a pause, so a new run.
    struct Piece {
        size_t start;
        qint64 ms;
        bool gap;
    };
    MessagePeeler peeler_;
    size_t cap_;
    qint64 gapMs_;
    std::string buffer_;
    // Where each piece of the buffer begins (the first at 0), oldest first.
    std::deque<Piece> pieces_;
    qint64 lastMs_ = 0;
    size_t dropped_ = 0;
    size_t overflows_ = 0;
};

// The LAN protocol's forms. Chat has no length: it runs to at most 16
// bytes, and stops earlier where the rest begins a move, a round start, a
// handshake, a deal or "abort". A chat shorter than that at the end of what
// has arrived is held: the rest of it may still be on its way.
PeelResult PeelLanMessage(std::string_view buffer);

class LanFramer : public StreamFramer {
public:
    LanFramer() : StreamFramer(PeelLanMessage) {}
};

// ---- Acting on a message ----

// What a message asks of the table around the engine. Every call may do
// nothing (a test records them).
class LanPeerEvents {
public:
    virtual ~LanPeerEvents() = default;
    // Sends a message to the peer.
    virtual void Send(const std::string& /*message*/) {}
    // Host: a client shook hands (the waiting window's second-player line,
    // Ok enabled, Cancel disabled).
    virtual void HandshakeAccepted() {}
    // Host: the client left before the game started (back to waiting).
    virtual void HandshakeLost() {}
    // Client: the host answered; the waiting and sign-in windows close.
    virtual void HandshakeAnswered() {}
    // A chat line for the memo ("s" + text, as received), in colour `key`.
    virtual void ChatReceived(int /*key*/, const std::string& /*message*/) {}
    // Client: a deal was taken into the game state; lay out the round
    // (StartRound in its next-round form).
    virtual void DealReceived() {}
    // The round's state changed (a move, "o", the round start): show it.
    virtual void RoundChanged() {}
};

// Acts on one whole message for Game.NetRole (1 host, 2 client). Malformed
// messages, moves of cards player 1 does not hold or out of turn, steps
// where none is due, messages out of their stage, and everything but the
// handshake (or its answer) before the handshake are ignored. A chat line
// is shown as it came: where the peer's step arrived apart within its bytes,
// the reader splits the two first (LanSession).
void DispatchLanMessage(const std::string& message, int gameId, LanPeerEvents& events);

// A client's deal that comes while its round still runs (its player has
// not collected the last trick) waits until that round is closed: the host
// deals only after it heard that, so the deal went out on a step it took
// for the client's.
bool LanDealMustWait();

// True while a LAN game of `role` is running: the table is active, the role
// is the game's, and neither player reached the target.
bool LanGameInProgress(int role);

// "Client has interrupted game!" (role 1, the host hearing its client go) or
// "Server has interrupted game!" (role 2), a line feed, a carriage return and
// "Press OK for exit to the main menu...".
QString InterruptedGameText(int role);

// The hidden face-up switch: digits typed on the chat send button. True
// when the buffer reads 58142 (the buffer is emptied then); a non-digit
// spoils the buffer until Reset (the button gains or loses the focus).
class FaceUpKeyBuffer {
public:
    bool Type(QChar c);
    void Reset() { text_.clear(); }
    const QString& Text() const { return text_; }

private:
    QString text_;
};
