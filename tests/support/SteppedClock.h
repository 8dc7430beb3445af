#pragma once
// The program's steady clock (Clock::SteadyMs) stepped by the test while it
// lives: what is timed by it moves when the test says the time has passed,
// however busy the machine is. Audio threads read it too.
#include "platform/SteadyClock.h"

#include <atomic>

class SteppedClock {
public:
    SteppedClock() {
        Clock::SetSteady([this] { return now.load(); });
    }
    ~SteppedClock() { Clock::SetSteady({}); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    std::atomic<qint64> now{1000};
};
