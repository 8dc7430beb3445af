#include "platform/AudioThreads.h"

#include "platform/SteadyClock.h"

#include <algorithm>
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
// When (Clock::SteadyMs) the quit's waits end; -1 before the quit.
std::atomic<qint64> g_quitEndsAt{-1};
// The watch of a thread that takes the backend's turn.
thread_local std::shared_ptr<Watch> t_turnWatch;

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

void BeginQuit() {
    qint64 none = -1;
    g_quitEndsAt.compare_exchange_strong(none, Clock::SteadyMs() + QuitWaitMs);
}

bool Quitting() {
    return g_quitEndsAt >= 0;
}

int QuitWaitLeftMs(int otherwise) {
    const qint64 endsAt = g_quitEndsAt;
    if (endsAt < 0) return otherwise;
    return int(std::clamp<qint64>(endsAt - Clock::SteadyMs(), 0, QuitWaitMs));
}

int WaitBoundMs(int ms) {
    return std::min(ms, QuitWaitLeftMs(ms));
}

std::recursive_mutex& BackendTurn() {
    // Never destroyed: a thread left behind may still take it at the end.
    static auto* turn = new std::recursive_mutex;
    return *turn;
}

void TakeTurnForEvents(std::shared_ptr<Watch> watch) {
    t_turnWatch = std::move(watch);
}

std::unique_lock<std::recursive_mutex> TakeTurn() {
    Watch* w = t_turnWatch.get();
    if (!w) return {};
    std::unique_lock turn(BackendTurn(), std::try_to_lock);
    if (turn.owns_lock()) return turn;
    // Behind another thread's call: as long as that, this one is under way.
    const bool mark = !w->Busy();
    if (mark) w->Enter();
    turn.lock();
    if (mark) w->Leave();
    return turn;
}

int EndProcess(int code) {
    if (LeftBehind() <= 0) return code;
    // Everything of the program's own has been saved and closed by now.
    std::fflush(nullptr);
    _exit(code);
}

} // namespace AudioThreads
