#include "netplay/RelayFrames.h"

#include <QLoggingCategory>
#include <algorithm>

#include "engine/DealMessage.h"

Q_LOGGING_CATEGORY(lcRelayFrames, "zorvak.netplay.relayframes", QtInfoMsg)

std::string TourFrame20(std::string_view text, int mySeat) {
    std::string frame(text.substr(0, RelayFrameSize - 1));
    frame.resize(RelayFrameSize, '#');
    frame[RelayFrameSize - 1] = std::to_string(mySeat).front();
    return frame;
}

RelayFrameKind KindOfRelayFrame(std::string_view frame) {
    if (frame.empty()) return RelayFrameKind::Unknown;
    switch (frame[0]) {
    case 'a':
    case 'T':
    case 'e':
        return RelayFrameKind::RelaysOwn;
    case 's':
    case 'h':
    case 'O':
        return RelayFrameKind::PassedOn;
    default:
        return RelayFrameKind::Unknown;
    }
}

void RelayFrameReader::Append(std::string_view bytes) {
    size_t at = 0;
    // The first part of a frame left from the last read comes first.
    if (!partial_.empty()) {
        const size_t want = partialSize_ - partial_.size();
        if (bytes.size() < want) {
            partial_.append(bytes);
            return;
        }
        partial_.append(bytes.substr(0, want));
        at = want;
        std::string frame = std::move(partial_);
        partial_.clear();
        Cut(frame);
    }
    while (at < bytes.size()) {
        // A frame's size is settled by its first byte when it arrives.
        partialSize_ = bytes[at] == 'b' && dealExpected_ ? RelayDealSize : RelayFrameSize;
        if (bytes.size() - at < partialSize_) break;
        Cut(bytes.substr(at, partialSize_));
        at += partialSize_;
    }
    partial_.assign(bytes.substr(at));
}

void RelayFrameReader::Cut(std::string_view frame) {
    if (frame.size() == RelayDealSize) {
        // The deal begins a round: the other seat's budget starts again.
        dealExpected_ = false;
        passedOnBytes_ = 0;
        chatLines_ = 0;
        ++dealsQueued_;
    } else {
        switch (KindOfRelayFrame(frame)) {
        case RelayFrameKind::RelaysOwn:
            break;
        case RelayFrameKind::PassedOn: {
            const bool chat = frame[0] == 's';
            if (passedOnBytes_ + frame.size() > RelayRoundByteCap ||
                (chat && chatLines_ >= RelayChatLinesPerRound)) {
                if (dropped_++ % 4096 == 0)
                    qCWarning(lcRelayFrames)
                        << "dropping the other seat's frames: too many this round";
                return;
            }
            passedOnBytes_ += frame.size();
            if (chat) ++chatLines_;
            break;
        }
        case RelayFrameKind::Unknown:
            ++dropped_;
            return;
        }
    }
    queuedBytes_ += frame.size();
    frames_.emplace_back(frame);
}

std::optional<std::string> RelayFrameReader::Next() {
    if (frames_.empty()) return std::nullopt;
    std::string frame = std::move(frames_.front());
    frames_.pop_front();
    queuedBytes_ -= frame.size();
    if (frame.size() == RelayDealSize) --dealsQueued_;
    return frame;
}

void RelayFrameReader::Clear() {
    *this = RelayFrameReader{};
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

bool HasControlBytes(std::string_view frame) {
    return std::any_of(frame.begin(), frame.end(), [](char c) { return uint8_t(c) < 0x20; });
}
