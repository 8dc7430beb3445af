#include "platform/Clock.h"

#include <stdexcept>

namespace Clock {
namespace {
std::function<QDateTime()> g_now;
}
QDateTime Now() {
    return g_now ? g_now() : QDateTime::currentDateTime();
}
void Set(std::function<QDateTime()> now) {
    g_now = std::move(now);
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
    if (n < 1) throw std::invalid_argument("Rng::Below needs n >= 1");
    std::uniform_int_distribution<int> d(0, n - 1);
    return d(Engine());
}
} // namespace Rng
