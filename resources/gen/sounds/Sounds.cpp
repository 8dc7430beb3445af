// The game's sounds, synthesised from sine partials and shaped noise so that
// each is short, clean and easy to tell from the others.
#include "GenCommon.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Buffer = std::vector<float>;

Buffer Silence(double seconds) {
    return Buffer(size_t(seconds * Rate), 0.0f);
}

// Adds `src` into `dst` starting at `at` seconds, growing `dst` as needed.
void Mix(Buffer& dst, const Buffer& src, double at, float gain = 1.0f) {
    size_t off = size_t(at * Rate);
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[off + i] += gain * src[i];
}

// A struck tone: partials (multiple, weight), a short attack and an
// exponential decay with time constant `decay` seconds.
Buffer Bell(double freq, double seconds, double decay,
            std::initializer_list<std::pair<double, double>> partials = {{1, 1}}) {
    Buffer b(size_t(seconds * Rate));
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / Rate;
        double env = std::min(1.0, t / 0.004) * std::exp(-t / decay);
        double v = 0;
        for (auto [m, w] : partials)
            v += w * std::sin(2 * Pi * freq * m * t);
        b[i] = float(env * v);
    }
    return b;
}

// A tone gliding from f0 to f1 with a gentle envelope.
Buffer Glide(double f0, double f1, double seconds, double brightness) {
    Buffer b(size_t(seconds * Rate));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / Rate, x = t / seconds;
        double f = f0 * std::pow(f1 / f0, x);
        phase += 2 * Pi * f / Rate;
        double env = std::min(1.0, t / 0.01) * std::pow(1 - x, 1.5);
        b[i] = float(env * (std::sin(phase) + brightness * std::sin(3 * phase) / 3 +
                            brightness * std::sin(5 * phase) / 5));
    }
    return b;
}

// Deterministic noise, low-passed by a one-pole filter (0 < smooth < 1).
Buffer Noise(double seconds, double decay, double smooth, uint32_t seed) {
    Buffer b(size_t(seconds * Rate));
    uint32_t s = seed;
    double y = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        double n = double(s >> 8) / double(1u << 24) * 2 - 1;
        y = smooth * y + (1 - smooth) * n;
        double t = double(i) / Rate;
        b[i] = float(y * std::min(1.0, t / 0.001) * std::exp(-t / decay));
    }
    return b;
}

double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Peak to `peak`, with 5 ms fades so no sound starts or ends with a click.
Buffer Finish(Buffer b, float peak = 0.7f) {
    float m = 0;
    for (float v : b)
        m = std::max(m, std::fabs(v));
    if (m > 0) {
        for (float& v : b)
            v *= peak / m;
    }
    size_t fade = std::min(b.size() / 2, size_t(0.005 * Rate));
    for (size_t i = 0; i < fade; ++i) {
        float g = float(i) / float(fade);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
    return b;
}

const std::initializer_list<std::pair<double, double>> Chime = {{1, 1}, {2, 0.35}, {3, 0.1}};
const std::initializer_list<std::pair<double, double>> Soft = {{1, 1}, {2, 0.15}};

void Make() {
    // A window opens: two quick rising chime notes.
    {
        Buffer b = Silence(0.42);
        Mix(b, Bell(Note(76), 0.30, 0.09, Chime), 0.0);
        Mix(b, Bell(Note(83), 0.32, 0.11, Chime), 0.09);
        Gen::SaveWav(Finish(b, 0.6f), Rate, "WOpenFo");
    }
    // A new chat message: a soft "ding-dong".
    {
        Buffer b = Silence(0.7);
        Mix(b, Bell(Note(81), 0.5, 0.18, Chime), 0.0);
        Mix(b, Bell(Note(77), 0.5, 0.2, Chime), 0.2);
        Gen::SaveWav(Finish(b, 0.6f), Rate, "WToMenK");
    }
    // A move that is not allowed: two short low buzzes.
    {
        Buffer b = Silence(0.34);
        Buffer buzz = Glide(150, 140, 0.12, 0.9);
        Mix(b, buzz, 0.0);
        Mix(b, buzz, 0.17);
        Gen::SaveWav(Finish(b, 0.6f), Rate, "WWrongs");
    }
    // A card put on the table: a brief papery slap with a soft thump.
    {
        Buffer b = Noise(0.11, 0.018, 0.55, 7);
        Mix(b, Bell(110, 0.09, 0.025, Soft), 0.0, 0.8f);
        Gen::SaveWav(Finish(b, 0.75f), Rate, "WHodsDo");
    }
    // A good game: a rising major arpeggio.
    {
        Buffer b = Silence(0.75);
        int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            Mix(b, Bell(Note(notes[i]), 0.45, 0.15, Chime), 0.09 * i);
        Gen::SaveWav(Finish(b), Rate, "WKoGood");
    }
    // A bad game: a slow falling minor figure.
    {
        Buffer b = Silence(0.9);
        int notes[] = {67, 63, 60};
        for (int i = 0; i < 3; ++i)
            Mix(b, Bell(Note(notes[i]), 0.5, 0.2, Soft), 0.18 * i);
        Gen::SaveWav(Finish(b), Rate, "WKoBads");
    }
    // Shuffling and dealing: a riffle of short card clicks.
    {
        Buffer b = Silence(0.62);
        for (int i = 0; i < 14; ++i) {
            double at = 0.02 + 0.04 * i - 0.0012 * i * (i % 3);
            Mix(b, Noise(0.04, 0.006, 0.35, 100 + i), at, float(0.6 + 0.4 * ((i * 5) % 7) / 6.0));
        }
        Gen::SaveWav(Finish(b, 0.65f), Rate, "WTasoKo");
    }
    // The stock has run out: two low, soft notes.
    {
        Buffer b = Silence(0.5);
        Mix(b, Bell(Note(67), 0.25, 0.09, Soft), 0.0);
        Mix(b, Bell(Note(62), 0.3, 0.1, Soft), 0.17);
        Gen::SaveWav(Finish(b, 0.6f), Rate, "WKoloNo");
    }
    // The opponent took the round: a falling glide.
    {
        Buffer b = Glide(420, 180, 0.5, 0.4);
        Gen::SaveWav(Finish(b, 0.55f), Rate, "WKoBadX");
    }
    // The player took the round: a short fanfare ending on a held chord.
    {
        Buffer b = Silence(0.9);
        Mix(b, Bell(Note(67), 0.15, 0.06, Chime), 0.0);
        Mix(b, Bell(Note(67), 0.15, 0.06, Chime), 0.1);
        for (int n : {72, 76, 79})
            Mix(b, Bell(Note(n), 0.65, 0.25, Chime), 0.2);
        Gen::SaveWav(Finish(b), Rate, "WKoGutX");
    }
    // The end of a cycle, best result: a fanfare climbing to a held, bright chord.
    {
        Buffer b = Silence(1.4);
        int notes[] = {67, 72, 76, 79};
        for (int i = 0; i < 4; ++i)
            Mix(b, Bell(Note(notes[i]), 0.3, 0.1, Chime), 0.11 * i);
        for (int n : {72, 76, 79, 84})
            Mix(b, Bell(Note(n), 1.0, 0.35, Chime), 0.48, 0.8f);
        Gen::SaveWav(Finish(b), Rate, "WFiBest");
    }
    // A good result (the top ten): a friendly rising third and fifth.
    {
        Buffer b = Silence(1.0);
        Mix(b, Bell(Note(69), 0.35, 0.12, Chime), 0.0);
        Mix(b, Bell(Note(73), 0.35, 0.12, Chime), 0.14);
        for (int n : {69, 73, 76})
            Mix(b, Bell(Note(n), 0.7, 0.25, Soft), 0.3, 0.8f);
        Gen::SaveWav(Finish(b), Rate, "WFiGood");
    }
    // A bad result: a slow sigh down a minor scale with a dull close.
    {
        Buffer b = Silence(1.3);
        int notes[] = {65, 63, 62, 58};
        for (int i = 0; i < 4; ++i)
            Mix(b, Bell(Note(notes[i]), 0.55, 0.22, Soft), 0.22 * i);
        Mix(b, Glide(160, 110, 0.5, 0.2), 0.75, 0.5f);
        Gen::SaveWav(Finish(b), Rate, "WFiBads");
    }
    // The move timer: a high tick and a lower tock.
    {
        Buffer a = Bell(2000, 0.035, 0.006, {{1, 1}, {2.7, 0.3}});
        Mix(a, Noise(0.01, 0.002, 0.2, 3), 0.0, 0.3f);
        Gen::SaveWav(Finish(a, 0.5f), Rate, "STimerA");
        Buffer b = Bell(1150, 0.045, 0.008, {{1, 1}, {2.3, 0.3}});
        Mix(b, Noise(0.012, 0.002, 0.3, 4), 0.0, 0.3f);
        Gen::SaveWav(Finish(b, 0.5f), Rate, "STimerB");
    }
}

} // namespace

int main(int argc, char** argv) {
    return GenMain(argc, argv, Make);
}
