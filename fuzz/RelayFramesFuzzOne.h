#pragma once
// One input as what the relay sends from the start of a connection (a deal
// is due). Frames are 129 bytes when they begin with 'b' and 20 otherwise;
// the frames do not depend on how the stream was cut into reads; the deal,
// seat and chat readers take any frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "netplay/RelayFrames.h"

inline void RelayFramesFuzzOne(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const uint8_t step = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const auto frames = [&bytes](size_t (*piece)(size_t at, uint8_t step), uint8_t s) {
        RelayFrameReader reader;
        reader.ExpectDeal();
        std::vector<std::string> out;
        for (size_t at = 0; at < bytes.size();) {
            const size_t n = piece(at, s);
            reader.Append(bytes.substr(at, n));
            at += n;
            while (auto f = reader.Next())
                out.push_back(*f);
        }
        FuzzCheck(reader.Pending() < 129);
        return out;
    };
    const auto whole = frames([](size_t, uint8_t) { return size_t(1) << 20; }, 0);
    const auto cut = frames([](size_t at, uint8_t s) { return 1 + (s + at) % 40; }, step);
    FuzzCheck(whole == cut);
    for (const std::string& f : whole) {
        FuzzCheck(f.size() == (f[0] == 'b' ? 129u : 20u));
        const int seat = FrameSenderSeat(f);
        FuzzCheck(seat >= 0 && seat <= 2);
        FuzzCheck(ChatTextOf(f).size() <= f.size());
        (void)IsValidRelayDeal(f);
    }
}
