#pragma once
// The program's clock and random source, both replaceable by tests.
#include <QDateTime>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>

namespace Clock {
QDateTime Now();
// Replaces the clock; an empty function restores the system clock.
void Set(std::function<QDateTime()> now);
} // namespace Clock

namespace Rng {
// The one generator of the program, seeded once at start.
std::mt19937& Engine();
void Seed(uint32_t seed);
// Seeds from the system's entropy source.
void SeedRandomly();
// Uniform integer in 0..n-1 (n >= 1), the same for a seed on every platform.
int Below(int n);
// The same draw from a generator of the caller's own (a test's fake server
// or a benchmark draws nothing from the program's).
int Below(std::mt19937& engine, int n);
// Shuffles [first, last) by Fisher-Yates on Below: unlike std::shuffle, the
// same order for a seed on every platform.
template <class It> void Shuffle(It first, It last, std::mt19937& engine) {
    for (auto n = last - first; n > 1; --n)
        std::iter_swap(first + (n - 1), first + Below(engine, int(n)));
}
} // namespace Rng
