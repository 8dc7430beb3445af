// One action's requests share one budget: however many sites stall, the
// window's thread is held no longer than the policy's actionMs, and a site
// that timed out is not waited on again in the same action.
#include "fakes/HostileHttpServer.h"
#include "platform/HttpClient.h"
#include "support/ShortHttpPolicy.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Sites that take the request and never answer.
std::vector<std::unique_ptr<HostileHttpServer>> StallingSites(int n) {
    std::vector<std::unique_ptr<HostileHttpServer>> sites;
    for (int i = 0; i < n; ++i)
        sites.push_back(std::make_unique<HostileHttpServer>(Hostile::SilentAfterRequest));
    return sites;
}

int Connections(const std::vector<std::unique_ptr<HostileHttpServer>>& sites) {
    int n = 0;
    for (const auto& s : sites)
        n += s->Connections();
    return n;
}

} // namespace

TEST(HttpAction, RequestsInARowShareOneBudget) {
    // Each stall waits its 200 ms read time-out; ten of them would hold the
    // thread two seconds, the budget allows one.
    const ShortHttpPolicy policy(200);
    HttpPolicy().actionMs = 1000;
    auto sites = StallingSites(10);
    HttpClient client;
    HttpAction::ResetRecord();
    int failed = 0;
    {
        const HttpAction action;
        for (const auto& s : sites)
            failed += client.Get(s->Url("/page")).ok ? 0 : 1;
    }
    EXPECT_EQ(failed, 10);
    // Every stall lasts 200 ms at least, so no more than five fit in the
    // budget (and a sixth cut short); the rest never connect.
    EXPECT_LE(Connections(sites), 6);
    EXPECT_GE(Connections(sites), 1);
    // The policy's record: its last request is cut to what was left (a
    // generous bound, the machine may be slow).
    EXPECT_LT(HttpAction::LongestStretchMs(), 1000 + 1500);
    EXPECT_GE(HttpAction::LongestStretchMs(), 200);

    // Without an action every request keeps its own limits.
    auto more = StallingSites(2);
    for (const auto& s : more)
        EXPECT_FALSE(client.Get(s->Url("/page")).ok);
    EXPECT_EQ(Connections(more), 2);
}

TEST(HttpAction, ASiteThatTimedOutFailsTheActionsLaterRequestsAtOnce) {
    const ShortHttpPolicy policy(100);
    HttpPolicy().actionMs = 60000;
    HostileHttpServer stalling(Hostile::SilentAfterRequest);
    HostileHttpServer other(Hostile::Body, "fine");
    HttpClient client;
    {
        const HttpAction action;
        const HttpResponse first = client.Get(stalling.Url("/a"));
        EXPECT_FALSE(first.ok);
        EXPECT_EQ(first.failure, HttpFailure::Stalled);
        // The same site (another page, a POST, a download): no new wait.
        EXPECT_EQ(client.PostBody(stalling.Url("/b"), "x=1").failure, HttpFailure::TimedOut);
        {
            // A nested click or hold joins the action: no second budget.
            const HttpAction nested;
            EXPECT_EQ(client.Get(stalling.Url("/c")).failure, HttpFailure::TimedOut);
        }
        EXPECT_EQ(stalling.Connections(), 1);
        // Another site still answers.
        EXPECT_TRUE(client.Get(other.Url("/")).ok);
    }
    // The next action tries the site again.
    {
        const HttpAction action;
        EXPECT_FALSE(client.Get(stalling.Url("/a")).ok);
    }
    EXPECT_EQ(stalling.Connections(), 2);
}

TEST(HttpAction, AModalLoopEndsTheStretchAndItsClicksAreActionsOfTheirOwn) {
    const ShortHttpPolicy policy(100);
    HttpPolicy().actionMs = 1000;
    HostileHttpServer stalling(Hostile::SilentAfterRequest);
    HttpClient client;
    const HttpAction action;
    EXPECT_FALSE(client.Get(stalling.Url("/a")).ok);
    ASSERT_EQ(stalling.Connections(), 1);
    // The thread is held: the budget runs down.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_LE(HttpAction::LeftMs(), 400);

    // A modal window's loop waits for events: a click in it (here a timer)
    // is an action of its own, which asks the site again.
    QEventLoop loop;
    bool asked = false;
    QTimer::singleShot(10, &loop, [&] {
        EXPECT_GT(HttpAction::LeftMs(), 400);
        EXPECT_FALSE(client.Get(stalling.Url("/b")).ok);
        asked = true;
        loop.quit();
    });
    loop.exec();
    ASSERT_TRUE(asked);
    EXPECT_EQ(stalling.Connections(), 2);
    // Back in the action: the window answered meanwhile, so its stretch
    // starts again, and the site it found silent stays silent to it.
    EXPECT_GT(HttpAction::LeftMs(), 400);
    EXPECT_EQ(client.Get(stalling.Url("/c")).failure, HttpFailure::TimedOut);
    EXPECT_EQ(stalling.Connections(), 2);
}

TEST(HttpAction, AFreshActionAndASettlingReadAskASiteThatTimedOutAgain) {
    const ShortHttpPolicy policy(100);
    HttpPolicy().actionMs = 60000;
    HostileHttpServer stalling(Hostile::SilentAfterRequest);
    HttpClient client;
    const HttpAction action;
    EXPECT_FALSE(client.Get(stalling.Url("/write")).ok);
    ASSERT_EQ(stalling.Connections(), 1);
    EXPECT_EQ(client.Get(stalling.Url("/again")).failure, HttpFailure::TimedOut);
    EXPECT_EQ(stalling.Connections(), 1);
    {
        // The read that tells what became of the write is made all the same.
        const HttpSettling settling;
        EXPECT_EQ(client.Get(stalling.Url("/read")).failure, HttpFailure::Stalled);
    }
    EXPECT_EQ(stalling.Connections(), 2);
    {
        // A step the player asked for anew: its own budget and record.
        const HttpAction fresh(HttpAction::Fresh);
        EXPECT_EQ(client.Get(stalling.Url("/repeat")).failure, HttpFailure::Stalled);
        EXPECT_EQ(client.Get(stalling.Url("/repeat")).failure, HttpFailure::TimedOut);
        {
            // A scope inside it joins it.
            const HttpAction nested;
            EXPECT_EQ(client.Get(stalling.Url("/nested")).failure, HttpFailure::TimedOut);
        }
    }
    EXPECT_EQ(stalling.Connections(), 3);
    // Back in the click: the site is still known to be silent.
    EXPECT_EQ(client.Get(stalling.Url("/after")).failure, HttpFailure::TimedOut);
    EXPECT_EQ(stalling.Connections(), 3);
}

TEST(HttpAction, ASettlingReadKeepsToTheActionsBudget) {
    const ShortHttpPolicy policy(100);
    HttpPolicy().actionMs = 150;
    HostileHttpServer stalling(Hostile::SilentAfterRequest);
    HttpClient client;
    const HttpAction action;
    EXPECT_FALSE(client.Get(stalling.Url("/write")).ok);
    EXPECT_FALSE(client.Get(stalling.Url("/write")).ok);
    // However the site answered, once the budget is spent nothing waits.
    const HttpSettling settling;
    const int before = stalling.Connections();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(client.Get(stalling.Url("/read")).ok);
    EXPECT_LE(stalling.Connections(), before + 1);
    EXPECT_LE(HttpAction::LeftMs(), 0);
}
