#pragma once
// The tournament relay's frames. Every frame a client sends is a text of at
// most 19 bytes filled with '#' to 20, whose 20th byte is the sender's seat
// digit; the relay's deal is the one longer frame, 'b' and 128 bytes. The
// stream has no other framing, so the reader cuts it by the first byte of
// each frame, keeps a frame that has not arrived whole until its rest
// comes, and finds the frames again where a send of another length put the
// stream out of step.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t RelayFrameSize = 20;
inline constexpr size_t RelayDealSize = 129;
// The most of the relay's own frames that may wait to be acted on: the
// relay sends a few a game. Beyond it the relay is broken.
inline constexpr size_t RelayRoundByteCap = 64 * 1024;
// Chat lines of the opponent shown in one round; more are dropped.
inline constexpr int RelayChatLinesPerRound = 100;

// The text (cut to 19 bytes) filled with '#' to 20 bytes, the last being
// the first digit of `mySeat`.
std::string TourFrame20(std::string_view text, int mySeat);

// What a frame is by its first byte: the relay's own ("a", "T", "e"; the
// deal is told apart by where it comes), one the relay passes on from the
// other seat ("s", "h", "O"), or none of the known forms.
enum class RelayFrameKind { RelaysOwn, PassedOn, Unknown };
RelayFrameKind KindOfRelayFrame(std::string_view frame);

class RelayFrameReader {
public:
    // A deal may come next (the connection was made, "bnext" went out, the
    // round is over on seat 2): the next frame beginning with 'b' is read
    // as a deal of 129 bytes. Anywhere else a 'b' begins no frame, so that
    // it cannot swallow the frames behind it.
    void ExpectDeal() { dealExpected_ = true; }
    bool DealExpected() const { return dealExpected_; }
    // A deal has been cut and waits to be acted on.
    bool DealQueued() const { return dealsQueued_ > 0; }

    // Cuts what arrived into whole frames. Bytes that begin no whole frame
    // of a known form are skipped one by one up to the next one that does;
    // the other seat's chat beyond the round's lines, and a move or step of
    // the other seat while the same one still waits, are dropped here: what
    // waits stays bounded, and no frame the game needs is lost.
    void Append(std::string_view bytes);
    // The next whole frame, in order.
    std::optional<std::string> Next();
    // Bytes waiting: whole frames not yet taken and a frame's first part.
    size_t Pending() const { return queuedBytes_ + partial_.size(); }
    // More of the relay's own frames waiting than any relay sends.
    bool Overflowed() const { return ownBytes_ > RelayRoundByteCap; }
    // Frames and runs of skipped bytes dropped so far.
    size_t Dropped() const { return dropped_; }
    void Clear();

private:
    // Whether `frame` (20 bytes) is one whole frame of a known form.
    static bool IsWholeFrame(std::string_view frame);
    void Skip();
    void Cut(std::string_view frame);

    // Bytes after the last whole frame: less than a frame (or a deal).
    std::string partial_;
    std::deque<std::string> frames_;
    size_t queuedBytes_ = 0;
    size_t ownBytes_ = 0;
    int dealsQueued_ = 0;
    bool dealExpected_ = false;
    bool skipping_ = false;
    int chatLines_ = 0;
    size_t dropped_ = 0;
};

// A deal frame: 'b', 32 distinct card codes, their rank digits and their
// counting digits, each matching its card.
bool IsValidRelayDeal(std::string_view frame);
// The sender's seat of a 20-byte frame: 1 or 2, 0 for any other byte.
int FrameSenderSeat(std::string_view frame);
// A chat frame's text: up to its first '#' (the whole frame without one).
std::string ChatTextOf(std::string_view frame);
// Whether a frame holds a control byte (no text a program of ours sends).
bool HasControlBytes(std::string_view frame);
