#include "platform/Clock.h"
#include "platform/SteadyClock.h"

#include <QElapsedTimer>
#include <mutex>
#include <stdexcept>

namespace Clock {
namespace {
std::function<QDateTime()> g_now;
// Read by the audio threads too: replaced and read under its lock.
std::mutex g_steadyMutex;
std::function<qint64()> g_steady;
} // namespace
QDateTime Now() {
    return g_now ? g_now() : QDateTime::currentDateTime();
}
void Set(std::function<QDateTime()> now) {
    g_now = std::move(now);
}
qint64 SteadyMs() {
    std::function<qint64()> steady;
    {
        std::lock_guard lock(g_steadyMutex);
        steady = g_steady;
    }
    if (steady) return steady();
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}
void SetSteady(std::function<qint64()> nowMs) {
    std::lock_guard lock(g_steadyMutex);
    g_steady = std::move(nowMs);
}
} // namespace Clock

namespace Rng {
std::mt19937& Engine() {
    static std::mt19937 engine(5489u);
    return engine;
}
void Seed(uint32_t seed) {
    Engine().seed(seed);
}
void SeedRandomly() {
    std::random_device rd;
    Engine().seed(rd());
}
int Below(int n) {
    return Below(Engine(), n);
}
int Below(std::mt19937& engine, int n) {
    if (n < 1) throw std::invalid_argument("Rng::Below needs n >= 1");
    // Our own reduction instead of std::uniform_int_distribution, whose draws
    // differ between standard libraries: a seed must deal the same cards
    // everywhere. The engine's output is fixed by the standard; the lowest
    // 2^32 mod n values are rejected so that every result is equally likely.
    const uint32_t bound = uint32_t(n);
    const uint32_t rejectBelow = (0u - bound) % bound;
    for (;;) {
        const uint32_t r = uint32_t(engine());
        if (r >= rejectBelow) return int(r % bound);
    }
}
} // namespace Rng
