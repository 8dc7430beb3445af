#include "core/TableGate.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <vector>

namespace TableGate {
namespace {

struct Queued {
    const void* source;
    Ready ready;
    std::function<void()> event;
};

int g_depth = 0;
int g_remoteDepth = 0;
std::deque<Queued> g_queue;
QPointer<QTimer> g_retry;

void ArmRetry() {
    if (!g_retry) {
        g_retry = new QTimer(QCoreApplication::instance());
        g_retry->setSingleShot(true);
        QObject::connect(g_retry, &QTimer::timeout, [] { Retry(); });
    }
    if (!g_retry->isActive()) g_retry->start(RetryMs);
}

bool Queues(const void* source) {
    return std::any_of(g_queue.begin(), g_queue.end(),
                       [source](const Queued& q) { return q.source == source; });
}

} // namespace

namespace Detail {
Hold::Hold(bool remote) : remote_(remote) {
    ++g_depth;
    if (remote_) ++g_remoteDepth;
}
Hold::~Hold() {
    --g_depth;
    if (remote_) --g_remoteDepth;
}
} // namespace Detail

bool Busy() {
    return g_depth > 0;
}

bool HeldBeyondRemote() {
    return g_depth > g_remoteDepth;
}

int Depth() {
    return g_depth;
}

void Deliver(const void* source, Ready ready, std::function<void()> event) {
    if (!Queues(source) && (!ready || ready())) {
        // As a click: no click or tick gets in while a window it opens shows.
        Remote(event);
        return;
    }
    Defer(source, std::move(ready), std::move(event));
}

void Defer(const void* source, Ready ready, std::function<void()> event) {
    g_queue.push_back({source, std::move(ready), std::move(event)});
    ArmRetry();
}

void Retry() {
    for (;;) {
        // The first event whose source is ready and has nothing older
        // waiting; a source that is not ready holds only its own events.
        std::vector<const void*> held;
        auto next = g_queue.begin();
        for (; next != g_queue.end(); ++next) {
            if (std::find(held.begin(), held.end(), next->source) != held.end()) continue;
            if (!next->ready || next->ready()) break;
            held.push_back(next->source);
        }
        if (next == g_queue.end()) break;
        // It leaves the queue before it runs, with the gate held against
        // clicks and ticks: one that opens a modal window lets the others
        // through meanwhile, in their order.
        Queued event = std::move(*next);
        g_queue.erase(next);
        Remote(event.event);
    }
    if (!g_queue.empty()) ArmRetry();
}

void Forget(const void* source) {
    std::erase_if(g_queue, [source](const Queued& w) { return w.source == source; });
}

size_t Waiting() {
    return g_queue.size();
}

void Reset() {
    g_depth = 0;
    g_remoteDepth = 0;
    g_queue.clear();
    if (g_retry) g_retry->stop();
}

} // namespace TableGate
