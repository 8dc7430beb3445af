#pragma once
// Sine tones as PCM WAV sounds, in the formats the sound tests play.
#include <QByteArray>
#include <QtMath>
#include <cstdint>

struct Format {
    int rate, channels, bits;
};
// What the game's sounds come in, and one more of each kind.
constexpr Format Formats[] = {{22050, 1, 16}, {11025, 1, 8}, {44100, 2, 16}};
// Eight formats, more than the player keeps outputs for.
constexpr Format ManyFormats[] = {{22050, 1, 16}, {11025, 1, 8},  {44100, 2, 16}, {8000, 1, 16},
                                  {16000, 2, 8},  {32000, 1, 16}, {48000, 2, 16}, {24000, 2, 8}};

// A sine tone as a PCM WAV, loud enough to tell from silence.
inline QByteArray Tone(const Format& f, int ms, double hz = 440) {
    const int frames = f.rate * ms / 1000;
    const int bytesPerSample = f.bits / 8;
    QByteArray samples;
    samples.reserve(frames * f.channels * bytesPerSample);
    for (int i = 0; i < frames; ++i) {
        const double v = 0.5 * qSin(2 * M_PI * hz * i / f.rate);
        for (int c = 0; c < f.channels; ++c) {
            if (f.bits == 8) {
                samples.append(char(uint8_t(128 + int(v * 127))));
            } else {
                const int16_t s = int16_t(v * 32767);
                samples.append(char(s & 0xFF)).append(char((s >> 8) & 0xFF));
            }
        }
    }
    QByteArray w("RIFF");
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) { w.append(char(v & 0xFF)).append(char(v >> 8)); };
    u32(uint32_t(36 + samples.size()));
    w.append("WAVEfmt ");
    u32(16), u16(1), u16(uint16_t(f.channels)), u32(uint32_t(f.rate));
    u32(uint32_t(f.rate * f.channels * bytesPerSample));
    u16(uint16_t(f.channels * bytesPerSample)), u16(uint16_t(f.bits));
    w.append("data");
    u32(uint32_t(samples.size()));
    return w + samples;
}
