#pragma once
// One input as what a LAN peer sends, fed to the framer in pieces the input
// itself chooses. Every message it yields is one of the protocol's forms,
// and nothing is made up: the messages, the bytes dropped and the bytes
// still waiting add up to what arrived.
#include <cstdint>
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
    for (size_t at = 0; at < bytes.size();) {
        const size_t piece = 1 + (step + at) % 40;
        framer.Append(bytes.substr(at, piece));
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
    }
    FuzzCheck(yielded + framer.Dropped() + framer.Pending() == bytes.size());
}
