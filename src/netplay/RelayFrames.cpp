#include "netplay/RelayFrames.h"

#include "engine/DealMessage.h"

std::string TourFrame20(std::string_view text, int mySeat) {
    std::string frame(text.substr(0, RelayFrameSize - 1));
    frame.resize(RelayFrameSize, '#');
    frame[RelayFrameSize - 1] = std::to_string(mySeat).front();
    return frame;
}

std::optional<std::string> RelayFrameReader::Next() {
    if (buffer_.empty()) return std::nullopt;
    const size_t size = buffer_[0] == 'b' ? RelayDealSize : RelayFrameSize;
    if (buffer_.size() < size) return std::nullopt;
    std::string frame = buffer_.substr(0, size);
    buffer_.erase(0, size);
    return frame;
}

bool IsValidRelayDeal(std::string_view frame) {
    if (frame.size() != RelayDealSize) return false;
    // The LAN deal's layout without its starter and target: the same checks
    // with a starter and target that always pass.
    return IsValidDealMessage(std::string(frame) + "105");
}

int FrameSenderSeat(std::string_view frame) {
    if (frame.size() < RelayFrameSize) return 0;
    const char c = frame[RelayFrameSize - 1];
    return c == '1' ? 1 : c == '2' ? 2 : 0;
}

std::string ChatTextOf(std::string_view frame) {
    return std::string(frame.substr(0, frame.find('#')));
}
