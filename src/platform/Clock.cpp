#include "platform/Clock.h"
#include "platform/SteadyClock.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace Clock {
namespace {
std::function<QDateTime()> g_now;
// Read by the audio threads too, from inside a library's callback: no lock
// and no first-use initialisation there. A replaced clock is never freed, as
// a thread may be reading it; tests replace it a few times in a run. Every
// one made stays on the list of those made (replaced on one thread only).
struct SteadyClock {
    std::function<qint64()> now;
    const SteadyClock* older;
};
const SteadyClock* g_made = nullptr;
std::atomic<const SteadyClock*> g_steady{nullptr};
} // namespace
QDateTime Now() {
    return g_now ? g_now() : QDateTime::currentDateTime();
}
void Set(std::function<QDateTime()> now) {
    g_now = std::move(now);
}
qint64 SteadyMs() {
    if (const SteadyClock* steady = g_steady.load(std::memory_order_acquire)) return steady->now();
    // From the system's own fixed moment (its start): nothing to set up.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
void SetSteady(std::function<qint64()> nowMs) {
    const SteadyClock* next = nullptr;
    if (nowMs) g_made = next = new SteadyClock{std::move(nowMs), g_made};
    g_steady.store(next, std::memory_order_release);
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
