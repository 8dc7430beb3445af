#include "platform/AudioThreads.h"

#include "platform/SteadyClock.h"

#include <array>
#include <cstdio>
#include <unistd.h>

namespace AudioThreads {
namespace {

struct Counts {
    std::atomic<int> leftBehind{0};
    std::atomic<int> cameBack{0};
};
std::array<Counts, KindCount> g_counts;

Counts& Of(Kind kind) {
    return g_counts[size_t(kind)];
}

} // namespace

void Watch::Enter() {
    busySince_ = Clock::SteadyMs();
}

bool Watch::Stuck() const {
    const qint64 since = busySince_;
    return since >= 0 && Clock::SteadyMs() - since > StuckMs;
}

bool Watch::GiveUp() {
    std::lock_guard lock(m_);
    if (givenUp_) return false;
    givenUp_ = true;
    // One that has ended already is not left anywhere.
    if (!ended_) ++Of(kind_).leftBehind;
    return true;
}

void Watch::Ended() {
    std::lock_guard lock(m_);
    if (ended_) return;
    ended_ = true;
    busySince_ = -1;
    if (givenUp_) {
        --Of(kind_).leftBehind;
        ++Of(kind_).cameBack;
    }
}

std::shared_ptr<Watch> NewWatch(Kind kind) {
    return std::make_shared<Watch>(kind);
}

int LeftBehind() {
    int n = 0;
    for (const Counts& c : g_counts)
        n += c.leftBehind;
    return n;
}

int LeftBehind(Kind kind) {
    return Of(kind).leftBehind;
}

int CameBack(Kind kind) {
    return Of(kind).cameBack;
}

bool MayStart(Kind kind) {
    return LeftBehind(kind) < MostLeftBehind;
}

int EndProcess(int code) {
    if (LeftBehind() <= 0) return code;
    // Everything of the program's own has been saved and closed by now.
    std::fflush(nullptr);
    _exit(code);
}

} // namespace AudioThreads
