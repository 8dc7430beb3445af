#pragma once
// The tournament relay's frames. Every frame a client sends is a text of at
// most 19 bytes filled with '#' to 20, whose 20th byte is the sender's seat
// digit; the relay's deal is the one longer frame, 'b' and 128 bytes. The
// stream has no other framing, so the reader cuts it by the first byte of
// each frame and keeps a frame that has not arrived whole until its rest
// comes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t RelayFrameSize = 20;
inline constexpr size_t RelayDealSize = 129;

// The text (cut to 19 bytes) filled with '#' to 20 bytes, the last being
// the first digit of `mySeat`.
std::string TourFrame20(std::string_view text, int mySeat);

class RelayFrameReader {
public:
    void Append(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole frame: 129 bytes when it begins with 'b', else 20.
    // Nothing while the frame's rest has not arrived.
    std::optional<std::string> Next();
    size_t Pending() const { return buffer_.size(); }
    void Clear() { buffer_.clear(); }

private:
    std::string buffer_;
};

// A deal frame: 'b', 32 distinct card codes, their rank digits and their
// counting digits, each matching its card.
bool IsValidRelayDeal(std::string_view frame);
// The sender's seat of a 20-byte frame: 1 or 2, 0 for any other byte.
int FrameSenderSeat(std::string_view frame);
// A chat frame's text: up to its first '#' (the whole frame without one).
std::string ChatTextOf(std::string_view frame);
