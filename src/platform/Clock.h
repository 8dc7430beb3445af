#pragma once
// The program's clock and random source, both replaceable by tests.
#include <QDateTime>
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
} // namespace Rng
