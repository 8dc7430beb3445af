#pragma once
// The one gate in front of the window's handlers. Handlers run inside modal
// windows and the blocking card flight, so a click, a timer tick or a peer's
// message can arrive while one is under way:
// - a click or tick that finds the gate held is dropped; one that finds it
//   open runs with the gate held (Connect, Gated, Click);
// - what a peer sends (LAN messages, relay frames, the end of the move
//   clock) waits in one queue while its source says it cannot take it yet;
//   each source's events come in the order they arrived, tried again every
//   RetryMs (Deliver, Defer); each runs with the gate held, as a click.
// No handler holds the gate by hand: it is connected through it.
#include <QMetaObject>
#include <QObject>
#include <cstddef>
#include <functional>
#include <utility>

#include "platform/HttpClient.h"

namespace TableGate {

// How soon the waiting remote events are tried again.
inline constexpr int RetryMs = 20;

// Whether a handler is under way (the gate is held), and how many are.
bool Busy();
int Depth();

// Whether the gate is held by more than the remote events under way: a
// click, a tick or work that holds it (Holding). A remote event's own hold
// keeps clicks and ticks out, not the other remote events.
bool HeldBeyondRemote();

namespace Detail {
// Holds the gate for its lifetime; holds nest. A remote hold is a remote
// event's.
class Hold {
public:
    explicit Hold(bool remote = false);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    bool remote_;
};
} // namespace Detail

// Runs `run` with the gate held, whether or not it is held already: work
// that must run (a lost connection's message, the closing question) keeps
// clicks and ticks out while its modal window shows. Returns run's result.
template <class F> decltype(auto) Holding(F&& run) {
    Detail::Hold hold;
    return std::forward<F>(run)();
}

// Runs a remote event (what a peer sent) with the gate held, as a click,
// and as one action to the requests it makes (the end of a network game
// writes its results, as a click does).
template <class F> decltype(auto) Remote(F&& run) {
    const HttpAction action;
    Detail::Hold hold(true);
    return std::forward<F>(run)();
}

// What the gate does while a connected handler runs: holds it (the usual
// case), or leaves it open (a handler whose modal window lets the menu's
// timers go on under it, and lets no other command in by being modal).
enum class While { Held, Open };

// A click or tick: dropped while the gate is held, else run. True when it ran.
// It is one action to the requests it makes (HttpAction): together they
// hold the window no longer than the policy's budget.
template <class F> bool Click(F&& run, While mode = While::Held) {
    if (Busy()) return false;
    const HttpAction action;
    if (mode == While::Held)
        Holding(std::forward<F>(run));
    else
        std::forward<F>(run)();
    return true;
}

// `handler` behind the gate, for the controls' callbacks (OnClick,
// OnMouseUp...): called with the callback's arguments when the gate lets
// it in.
template <class F> auto Gated(F handler, While mode = While::Held) {
    return [handler = std::move(handler), mode](auto&&... args) {
        Click([&] { handler(std::forward<decltype(args)>(args)...); }, mode);
    };
}

// Connects a signal to a handler that takes no arguments, through the gate.
template <class Sender, class Signal, class F>
QMetaObject::Connection Connect(const Sender* sender, Signal signal, const QObject* context,
                                F handler, While mode = While::Held) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler), mode] { Click(handler, mode); });
}

// ---- Remote events ----

// Whether a source can take its event now (the table is free of flights
// and waiting handlers, say). Each source has its own condition; the queue
// and the retry are the gate's.
using Ready = std::function<bool()>;

// Delivers `event` at once when its source is ready and none of its
// earlier events waits; otherwise it waits at the back of the queue.
void Deliver(const void* source, Ready ready, std::function<void()> event);
// Puts `event` at the back of the queue without trying it now.
void Defer(const void* source, Ready ready, std::function<void()> event);
// Delivers the waiting events, oldest first, whose sources are ready; a
// source that is not holds back only its own later events. What is left is
// tried again after RetryMs.
void Retry();
// Forgets the waiting events of a source (its connection closed, or the
// source is going away).
void Forget(const void* source);
// How many events wait.
size_t Waiting();

// Open, with nothing waiting (a test's fresh start).
void Reset();

} // namespace TableGate
