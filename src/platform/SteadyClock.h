#pragma once
// The program's monotonic clock, for how long something has lasted (a song
// timed without a sound device, an animation's frames); tests may step it
// by hand. Defined beside the program's calendar clock (Clock.cpp).
#include <QtGlobal>
#include <functional>

namespace Clock {
// Milliseconds since some fixed moment of the run, never going back.
qint64 SteadyMs();
// Replaces the clock; an empty function restores the real one.
void SetSteady(std::function<qint64()> nowMs);
} // namespace Clock
