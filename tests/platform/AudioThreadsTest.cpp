/*
 * Checks the watches that guard audio threads against calls that never return. Enter, Beat and
 * Leave mark the progress of a call, and Stuck compares it with the clock. A thread given up
 * counts as left behind for its kind until it ends, and too many of them block new threads of that
 * kind. The counts are shared by the whole process, so tests compare with values taken at their
 * start or end what they gave up. The clock is stepped by hand, so no test waits for the real
 * bound.
 */
#include "platform/AudioThreads.h"
#include "support/SteppedClock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using AudioThreads::Kind;
using AudioThreads::StuckMs;

// The bound itself is still allowed: StuckMs is not stuck, StuckMs + 1 is. A beat starts the count
// again, so after a beat at StuckMs a look at StuckMs + 10 finds only 10 ms, and one at 2 *
// StuckMs + 1 finds the call stuck.
TEST(AudioThreads, ACallIsStuckOnlyOnceItHasLastedTheBound) {
    const struct {
        const char* what;
        qint64 enteredAt, beatAt; // -1: no beat
        bool left;
        qint64 lookAt;
        bool stuck;
    } cases[] = {
        {"idle", -1, -1, false, 10 * StuckMs, false},
        {"just in", 0, -1, false, 0, false},
        {"at the bound", 0, -1, false, StuckMs, false},
        {"past the bound", 0, -1, false, StuckMs + 1, true},
        {"returned in time", 0, -1, true, 10 * StuckMs, false},
        {"beats inside the library", 0, StuckMs, false, StuckMs + 10, false},
        {"stopped beating", 0, StuckMs, false, 2 * StuckMs + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SteppedClock clock;
        AudioThreads::Watch w(Kind::Sound);
        if (c.enteredAt >= 0) {
            // The times are shifted by 1000, so that entering at 0 is not the same as a clock
            // reading of 0.
            clock.now = 1000 + c.enteredAt;
            w.Enter();
        }
        if (c.beatAt >= 0) {
            clock.now = 1000 + c.beatAt;
            w.Beat();
        }
        if (c.left) w.Leave();
        clock.now = 1000 + c.lookAt;
        EXPECT_EQ(w.Stuck(), c.stuck);
    }
}

TEST(AudioThreads, AThreadGivenUpIsLeftBehindUntilItEndsAndThenHasComeBack) {
    for (Kind kind : {Kind::Sound, Kind::Music, Kind::Stream}) {
        // Earlier tests may have left their mark on these counts, so only the differences are
        // checked.
        const int left = AudioThreads::LeftBehind(kind), back = AudioThreads::CameBack(kind);
        auto a = AudioThreads::NewWatch(kind);
        auto b = AudioThreads::NewWatch(kind);
        auto ended = AudioThreads::NewWatch(kind);
        ended->Ended();
        EXPECT_TRUE(a->GiveUp());
        EXPECT_FALSE(a->GiveUp()) << "given up once";
        EXPECT_TRUE(b->GiveUp());
        // Giving up an ended thread still returns true, but it adds nothing to the count: three
        // watches are given up and two are left behind.
        EXPECT_TRUE(ended->GiveUp());
        // One that had ended before is not left anywhere.
        EXPECT_EQ(AudioThreads::LeftBehind(kind), left + 2);
        EXPECT_GE(AudioThreads::LeftBehind(), left + 2);
        a->Ended();
        // The second call must not count again: one thread comes back once.
        a->Ended();
        EXPECT_EQ(AudioThreads::LeftBehind(kind), left + 1);
        EXPECT_EQ(AudioThreads::CameBack(kind), back + 1);
        b->Ended();
        EXPECT_EQ(AudioThreads::LeftBehind(kind), left);
        EXPECT_EQ(AudioThreads::CameBack(kind), back + 2);
    }
}

TEST(AudioThreads, NoFreshThreadOfAKindWhileTooManyAreLeftBehind) {
    std::vector<std::shared_ptr<AudioThreads::Watch>> stuck;
    // Fills the kind up to its limit from whatever count it has now; each start before that must
    // still be allowed.
    while (AudioThreads::LeftBehind(Kind::Stream) < AudioThreads::MostLeftBehind) {
        EXPECT_TRUE(AudioThreads::MayStart(Kind::Stream));
        stuck.push_back(AudioThreads::NewWatch(Kind::Stream));
        stuck.back()->GiveUp();
    }
    EXPECT_FALSE(AudioThreads::MayStart(Kind::Stream));
    EXPECT_TRUE(AudioThreads::MayStart(Kind::Sound)) << "the other kinds go on";
    stuck.back()->Ended();
    EXPECT_TRUE(AudioThreads::MayStart(Kind::Stream)) << "one came back";
    // Brings the count down again for later tests. The last watch has ended already, and ending it
    // twice changes nothing.
    for (auto& w : stuck)
        w->Ended();
}

// A real thread inside a call that does not return: found stuck, given up,
// and back once the call returns.
TEST(AudioThreads, AStuckThreadFoundGivenUpAndComeBack) {
    SteppedClock clock;
    std::mutex m;
    std::condition_variable cv;
    bool release = false, inside = false;
    auto watch = AudioThreads::NewWatch(Kind::Music);
    const int back = AudioThreads::CameBack(Kind::Music);
    // The watch is captured by value, so the thread holds its own share of it.
    std::thread t([&, watch] {
        watch->Enter();
        {
            std::unique_lock lock(m);
            inside = true;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
        }
        watch->Leave();
        // What a given-up thread does as it comes back: it ends.
        watch->Ended();
    });
    {
        // The thread calls Enter before it sets inside, so from here on the watch is certain to be
        // within a call.
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return inside; });
    }
    EXPECT_FALSE(watch->Stuck());
    // The thread is still blocked, so moving the clock is all it takes to make the call too long.
    clock.now += StuckMs + 1;
    ASSERT_TRUE(watch->Stuck());
    ASSERT_TRUE(watch->GiveUp());
    EXPECT_GE(AudioThreads::LeftBehind(Kind::Music), 1);
    {
        // The flag changes under the mutex, so the waiting thread cannot miss it between its check
        // and its wait.
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    t.join();
    EXPECT_TRUE(watch->HasEnded());
    EXPECT_EQ(AudioThreads::CameBack(Kind::Music), back + 1);
    EXPECT_FALSE(watch->Stuck());
}

// The media backend's turn: a thread behind one that holds it waits, and
// counts as inside a call meanwhile; a thread that takes no turn (the
// window's) never waits for it.
TEST(AudioThreads, AThreadWaitingBehindTheBackendsTurnIsBusyAndTheWindowNeverWaits) {
    SteppedClock clock;
    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    std::atomic<bool> got{false};
    auto first = AudioThreads::NewWatch(Kind::Stream);
    auto second = AudioThreads::NewWatch(Kind::Stream);
    std::thread a([&, first] {
        // Enrols this thread, with its watch, among those that take turns. The main thread never
        // does this, so its TakeTurn below returns at once without a lock.
        AudioThreads::TakeTurnForEvents(first);
        // The turn is held until the lambda ends, so it stays taken for as long as this thread
        // waits for release.
        const auto turn = AudioThreads::TakeTurn();
        std::unique_lock lock(m);
        held = turn.owns_lock();
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return held; }));
    }
    EXPECT_FALSE(AudioThreads::TakeTurn().owns_lock()) << "the window took a turn";
    std::thread b([&, second] {
        AudioThreads::TakeTurnForEvents(second);
        const auto turn = AudioThreads::TakeTurn();
        got = turn.owns_lock();
    });
    // Nothing signals that the second thread has begun to wait, so this polls for up to 1000 * 10
    // ms, about ten seconds, and stops as soon as it is busy.
    for (int i = 0; i < 1000 && !second->Busy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(second->Busy()) << "its wait for the turn is no call under way";
    EXPECT_FALSE(got);
    clock.now += StuckMs + 1;
    // Waiting for the turn counts against the bound like any other call.
    EXPECT_TRUE(second->Stuck());
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    a.join();
    b.join();
    EXPECT_TRUE(got);
    EXPECT_FALSE(second->Busy());
}
