#include "netplay/RelayFrames.h"

#include <QLoggingCategory>
#include <algorithm>

#include "engine/Cards.h"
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

namespace {

bool AllFill(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '#'; });
}

bool IsSeatDigit(char c) {
    return c == '1' || c == '2';
}

} // namespace

bool RelayFrameReader::IsWholeFrame(std::string_view f) {
    // What a program sends: its text, '#' up to byte 19, its seat digit.
    const char seat = f[RelayFrameSize - 1];
    const std::string_view body = f.substr(0, RelayFrameSize - 1);
    switch (f[0]) {
    case 's':
        // At most 15 bytes of text: the fill begins by byte 17.
        return IsSeatDigit(seat) && AllFill(body.substr(16));
    case 'h':
        if (!IsSeatDigit(seat)) return false;
        if (body.substr(0, 4) == "hhod")
            return Cards::IsCard(body.substr(4, 2)) && AllFill(body.substr(6));
        return body.substr(0, 8) == "hsitkon2" && AllFill(body.substr(8));
    case 'O':
        return IsSeatDigit(seat) && AllFill(body.substr(1));
    case 'a':
    case 'T':
    case 'e':
        // The relay's own are known by their first letter; relays fill them
        // with '#', blanks, zero bytes or digits, never with a letter (as a
        // chunk out of step ends: with the next frame's first one).
        return std::all_of(f.begin() + 1, f.end(), [](char c) {
            return c == '#' || c == ' ' || c == '\0' || (c >= '0' && c <= '9');
        });
    default:
        return false;
    }
}

void RelayFrameReader::Append(std::string_view bytes) {
    partial_.append(bytes);
    const std::string_view all(partial_);
    size_t at = 0;
    while (at < all.size()) {
        const std::string_view rest = all.substr(at);
        if (rest[0] == 'b' && dealExpected_) {
            if (rest.size() < RelayDealSize) break;
            skipping_ = false;
            Cut(rest.substr(0, RelayDealSize));
            at += RelayDealSize;
            continue;
        }
        if (rest.size() < RelayFrameSize) {
            if (std::string_view("shOaTe").find(rest[0]) == std::string_view::npos) {
                Skip();
                ++at;
                continue;
            }
            break;
        }
        if (!IsWholeFrame(rest.substr(0, RelayFrameSize))) {
            // Out of step, or no frame of ours: the next byte may begin one.
            Skip();
            ++at;
            continue;
        }
        skipping_ = false;
        Cut(rest.substr(0, RelayFrameSize));
        at += RelayFrameSize;
    }
    partial_.erase(0, at);
}

void RelayFrameReader::Skip() {
    if (!skipping_) {
        skipping_ = true;
        if (dropped_++ % 4096 == 0) qCInfo(lcRelayFrames) << "skipping bytes that begin no frame";
    }
}

void RelayFrameReader::Cut(std::string_view frame) {
    if (frame.size() == RelayDealSize) {
        // The deal begins a round: the other seat's chat starts again.
        dealExpected_ = false;
        chatLines_ = 0;
        ++dealsQueued_;
    } else if (KindOfRelayFrame(frame) == RelayFrameKind::RelaysOwn) {
        ownBytes_ += frame.size();
    } else if (frame[0] == 's') {
        if (chatLines_ >= RelayChatLinesPerRound) {
            if (dropped_++ % 4096 == 0)
                qCWarning(lcRelayFrames) << "dropping the other seat's chat: too much this round";
            return;
        }
        ++chatLines_;
    } else if (std::find(frames_.begin(), frames_.end(), frame) != frames_.end()) {
        // The same move or step twice is never the game's: between two of
        // them the other seat needs this side's answer to the first.
        if (dropped_++ % 4096 == 0)
            qCWarning(lcRelayFrames) << "dropping a repeated frame of the other seat";
        return;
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
    if (KindOfRelayFrame(frame) == RelayFrameKind::RelaysOwn) ownBytes_ -= frame.size();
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
