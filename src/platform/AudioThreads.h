#pragma once
// The threads that call into an audio library: the sound worker, the music's
// outputs and the stream thread. A call there may never return (a sound
// server that hangs holds it; one that dies may leave it waiting), so every
// such thread keeps a Watch, and one rule holds for all of them:
//
// - The window's thread waits on an audio thread at most WaitMs in one call.
//   It never takes a lock that an audio thread holds across a call into a
//   library: the locks they share guard a few fields, nothing more. A
//   thread it stopped waiting for is given up.
// - The program's end has one deadline for all of them together: from
//   BeginQuit on, every wait of the window on an audio thread ends by
//   QuitWaitMs after it (QuitWaitLeftMs), and what has not ended by then is
//   left behind. The program's files are written before BeginQuit.
// - A call into the library that has not returned after StuckMs is stuck
//   (a thread that lives inside the library's loop beats instead, and is
//   stuck once it has not beaten for StuckMs). Whoever finds it so gives the
//   thread up; nothing else does.
// - A thread given up takes no more work, and nobody else waits for it,
//   touches what it owns or frees it: it is left behind with all of it. The
//   thread itself may still touch only what it owns and its Watch. When its
//   call returns it stops and frees what it owns, reports nothing to anyone,
//   and ends; it has then come back.
// - While MostLeftBehind threads of one kind are left behind, no fresh one of
//   that kind is started: its work is skipped until one comes back.
// - The media backend keeps one connection to the sound server for the
//   whole process, freed with the last of its outputs, and does not guard
//   it against a second thread. So the stream threads take turns in it
//   (BackendTurn): each of them holds the turn for every call it makes into
//   the backend, from the making of a player to its freeing, and for every
//   event the backend's objects handle on it (TakeTurnForEvents); a thread
//   given up holds it as well for the freeing it does as it ends. A stuck
//   thread keeps the turn: the others wait for it on their own threads,
//   never the window's, which takes no turn. The sound thread's fallback
//   player takes it for its calls too. No other thread makes, calls or
//   frees the backend's players.
//
// A program that still has a thread left behind at its end ends without its
// static destructors (EndProcess): the libraries' own teardown could wait on
// that thread for ever. The times are those of Clock::SteadyMs.
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>

namespace AudioThreads {

enum class Kind { Sound, Music, Stream };
constexpr int KindCount = 3;

constexpr int WaitMs = 100;
constexpr int QuitWaitMs = 500;
constexpr int StuckMs = 2000;
constexpr int MostLeftBehind = 3;

class Watch {
public:
    explicit Watch(Kind kind) : kind_(kind) {}
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    Kind GetKind() const { return kind_; }

    // The thread: a call that may not return begins, beats (still alive
    // inside the library's loop), is over.
    void Enter();
    void Beat() { Enter(); }
    void Leave() { busySince_ = -1; }
    bool Busy() const { return busySince_ >= 0; }
    // Anyone: the call under way has lasted StuckMs.
    bool Stuck() const;

    // Anyone; the first call counts. Returns whether this call gave it up.
    bool GiveUp();
    bool GivenUp() const { return givenUp_; }
    // The thread, as its very last act: it has ended (come back, when it
    // had been given up).
    void Ended();
    bool HasEnded() const { return ended_; }

private:
    const Kind kind_;
    std::atomic<qint64> busySince_{-1};
    std::mutex m_; // orders giving up and ending
    std::atomic<bool> givenUp_{false};
    std::atomic<bool> ended_{false};
};

// A watch for a fresh thread of `kind`, shared by its owner and the thread.
std::shared_ptr<Watch> NewWatch(Kind kind);

// Threads given up and not ended; given up and ended since.
int LeftBehind();
int LeftBehind(Kind kind);
int CameBack(Kind kind);
// Whether a fresh thread of `kind` may be started.
bool MayStart(Kind kind);

// The program's end begins: the first call starts the one deadline of its
// waits. The window's thread only.
void BeginQuit();
bool Quitting();
// What is left of that deadline, in ms (0 once it has passed); without a
// quit under way, `otherwise`.
int QuitWaitLeftMs(int otherwise);
// A bound of the window's wait on an audio thread: `ms`, cut to what is
// left of the quit's deadline once it has begun.
int WaitBoundMs(int ms);

// The stream threads' turn in the media backend (see above). Recursive: a
// call made inside an event the thread handles holds it already.
std::recursive_mutex& BackendTurn();
// The calling thread takes the turn for its calls and events from now on
// (a stream thread, as it starts); its waits for the turn count on `watch`
// as a call under way.
void TakeTurnForEvents(std::shared_ptr<Watch> watch);
// The turn, waited for, on a thread that takes it; nothing on any other.
std::unique_lock<std::recursive_mutex> TakeTurn();

// The end of main(), after the application object has gone: returns `code`,
// or, with a thread left behind, ends the process at once with it.
int EndProcess(int code);

} // namespace AudioThreads
