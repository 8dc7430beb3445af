#pragma once
// One input as what a LAN peer sends, fed to the framer in pieces the input
// itself chooses. Every message it yields is one of the protocol's forms,
// and nothing is made up: the messages, the bytes dropped and the bytes
// still waiting add up to what arrived.
//
// With bit 7 of the first byte the pieces come with their moments, some a
// pause after the ones before: what the framer tells of the pieces still
// waiting (where each begins, whether it came after a pause, whether it
// came by itself) must hold for every piece, however many bytes before it
// have been handed out.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "netplay/LanProtocol.h"

inline bool IsKnownLanForm(const std::string& m) {
    const auto starts = [&m](std::string_view head) {
        return m.compare(0, head.size(), head) == 0;
    };
    if (starts("qiv")) return m.size() == Lan::HandshakeSize;
    if (starts("connect2")) return m.size() == Lan::HandshakeAnswerSize;
    if (starts("hhod")) return m.size() == Lan::MoveSize;
    if (m == Lan::RoundStart || m == Lan::YourStep || m == Lan::Abort) return true;
    if (starts("b")) return m.size() == 132;
    if (starts("s")) return m.size() >= 1 && m.size() <= Lan::ChatMessageMax;
    return false;
}

inline void LanFramerFuzzOne(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const uint8_t step = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    LanFramer framer;
    size_t yielded = 0;
    std::string m;
    const bool stamped = (step & 0x80) != 0;
    qint64 ms = 0;
    // Where each stamped piece begins in the stream, and whether after a pause.
    struct Start {
        size_t at;
        bool gap;
    };
    std::deque<Start> starts;
    const auto checkPieces = [&] {
        // Every byte handed out or dropped left from the front.
        const size_t front = yielded + framer.Dropped(), end = front + framer.Pending();
        while (starts.size() > 1 && starts[1].at <= front)
            starts.pop_front();
        for (size_t i = 0; i < starts.size(); ++i) {
            const size_t from = std::max(starts[i].at, front);
            const size_t to = i + 1 < starts.size() ? starts[i + 1].at : end;
            if (from >= end) break;
            FuzzCheck(framer.GapAt(from - front) == (from > front && starts[i].gap));
            FuzzCheck(framer.ArrivedAlone(from - front, to - from));
        }
    };
    for (size_t at = 0; at < bytes.size();) {
        const size_t piece = 1 + (step + at) % 40;
        if (stamped) {
            const bool pause = (step + at) % 3 == 0;
            const bool gap = pause && framer.Pending() > 0;
            ms += pause ? framer.GapMs() : 1;
            framer.Append(bytes.substr(at, piece), ms);
            if (framer.Pending() == 0)
                starts.clear();
            else
                starts.push_back({at, gap});
        } else {
            framer.Append(bytes.substr(at, piece));
        }
        at += piece;
        const auto drain = [&] {
            while (framer.Next(m)) {
                FuzzCheck(IsKnownLanForm(m));
                yielded += m.size();
            }
        };
        drain();
        // Every fifth piece the stream goes quiet, and at its end: a chat
        // held for its tail is taken as it is.
        if (at >= bytes.size() || (step + at) % 5 == 0)
            while (framer.TakeHeld(m)) {
                FuzzCheck(IsKnownLanForm(m) && m[0] == 's');
                yielded += m.size();
                drain();
            }
        FuzzCheck(framer.Pending() <= 4096);
        if (stamped) checkPieces();
    }
    FuzzCheck(yielded + framer.Dropped() + framer.Pending() == bytes.size());
}
