#include "core/TableGate.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class TableGateTest : public ::testing::Test {
protected:
    void SetUp() override { TableGate::Reset(); }
    void TearDown() override { TableGate::Reset(); }

    // Runs the event loop until `done` or a second has gone.
    static bool Until(const std::function<bool()>& done) {
        QDeadlineTimer limit(1000);
        while (!done() && !limit.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    std::vector<std::string> seen;
};

TEST_F(TableGateTest, AClickRunsHoldingTheGateAndOneInsideItIsDropped) {
    EXPECT_FALSE(TableGate::Busy());
    QPushButton button;
    TableGate::Connect(&button, &QPushButton::clicked, &button, [&] {
        seen.push_back("outer depth " + std::to_string(TableGate::Depth()));
        // A second click while the first runs (from its modal window).
        button.click();
        EXPECT_FALSE(TableGate::Click([&] { seen.push_back("inner"); }));
    });
    button.click();
    EXPECT_EQ(seen, std::vector<std::string>{"outer depth 1"});
    EXPECT_EQ(TableGate::Depth(), 0);

    // Work that must run holds the gate on top of what holds it; the holds
    // nest and are given back, also when the work throws.
    TableGate::Holding([&] {
        EXPECT_EQ(TableGate::Holding([] { return TableGate::Depth(); }), 2);
        EXPECT_THROW(TableGate::Holding([]() -> int { throw std::runtime_error("x"); }),
                     std::runtime_error);
        EXPECT_EQ(TableGate::Depth(), 1);
        button.click();
    });
    EXPECT_EQ(TableGate::Depth(), 0);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(TableGateTest, ACallbackBehindTheGateGetsItsArgumentsOrIsDropped) {
    std::function<void(int, const std::string&)> onMouse =
        TableGate::Gated([&](int button, const std::string& where) {
            seen.push_back(std::to_string(button) + where + std::to_string(TableGate::Depth()));
        });
    onMouse(1, "@");
    TableGate::Holding([&] { onMouse(2, "@"); });
    // A handler that leaves the gate open is still dropped while it is held.
    auto open = TableGate::Gated([&] { seen.push_back(std::to_string(TableGate::Depth())); },
                                 TableGate::While::Open);
    open();
    TableGate::Holding(open);
    EXPECT_EQ(seen, (std::vector<std::string>{"1@1", "0"}));
}

TEST_F(TableGateTest, RemoteEventsOfASourceComeInTheOrderTheyArrived) {
    bool lanReady = false, relayReady = true;
    const int lan = 0, relay = 0;
    auto from = [&](const int* source, bool* ready, const char* what) {
        TableGate::Deliver(
            source, [ready] { return *ready; }, [this, what] { seen.push_back(what); });
    };
    from(&relay, &relayReady, "relay 1"); // ready, nothing waits: at once
    from(&lan, &lanReady, "lan 1");
    from(&lan, &lanReady, "lan 2");
    // A source that cannot take its events holds back only its own.
    from(&relay, &relayReady, "relay 2");
    EXPECT_EQ(seen, (std::vector<std::string>{"relay 1", "relay 2"}));
    EXPECT_EQ(TableGate::Waiting(), 2u);
    // The retry keeps them while the source is not ready...
    QElapsedTimer clock;
    clock.start();
    Until([&] { return clock.elapsed() > 3 * TableGate::RetryMs; });
    EXPECT_EQ(TableGate::Waiting(), 2u);
    // ... and a ready event of the source still queues behind them.
    relayReady = false;
    from(&relay, &relayReady, "relay 3");
    lanReady = true;
    from(&lan, &lanReady, "lan 3");
    EXPECT_EQ(seen.size(), 2u);
    ASSERT_TRUE(Until([&] { return seen.size() == 5; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"relay 1", "relay 2", "lan 1", "lan 2", "lan 3"}));
    relayReady = true;
    ASSERT_TRUE(Until([] { return TableGate::Waiting() == 0; }));
    EXPECT_EQ(seen.back(), "relay 3");
}

TEST_F(TableGateTest, ADeliveredEventLetsTheOthersByAndAForgottenSourceNeverComes) {
    bool ready = false;
    const int lan = 0, relay = 0, clock = 0;
    TableGate::Defer(
        &relay, [&] { return ready; },
        [&] {
            seen.push_back("frames");
            // The frames end the game: its message has a source of its own
            // and nothing of it waits.
            TableGate::Deliver(&clock, {}, [&] { seen.push_back("message"); });
            // While it shows (a modal window), the retry goes on.
            TableGate::Retry();
        });
    TableGate::Defer(&relay, {}, [&] { seen.push_back("disconnect"); });
    TableGate::Defer(&lan, {}, [&] { seen.push_back("lan"); });
    TableGate::Forget(&lan);
    EXPECT_EQ(TableGate::Waiting(), 2u);
    TableGate::Retry();
    EXPECT_TRUE(seen.empty());
    ready = true;
    TableGate::Retry();
    EXPECT_EQ(seen, (std::vector<std::string>{"frames", "message", "disconnect"}));
    EXPECT_EQ(TableGate::Waiting(), 0u);
}

TEST_F(TableGateTest, ARemoteEventRunsHoldingTheGateSoItsModalWindowKeepsClicksAndTicksOut) {
    QPushButton button;
    TableGate::Connect(&button, &QPushButton::clicked, &button, [&] { seen.push_back("click"); });
    QTimer tick;
    tick.setInterval(1);
    TableGate::Connect(&tick, &QTimer::timeout, &tick, [&] { seen.push_back("tick"); });
    const int source = 0;
    bool ready = false;
    // The event opens a modal window: the event loop runs inside it while a
    // click and ticks arrive.
    const auto modal = [&] {
        seen.push_back("event depth " + std::to_string(TableGate::Depth()));
        tick.start();
        button.click();
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 10 * TableGate::RetryMs)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        tick.stop();
    };
    // At once, and from the queue.
    TableGate::Deliver(&source, {}, modal);
    TableGate::Deliver(
        &source, [&] { return ready; }, modal);
    ready = true;
    ASSERT_TRUE(Until([] { return TableGate::Waiting() == 0; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"event depth 1", "event depth 1"}));
    EXPECT_EQ(TableGate::Depth(), 0);
    button.click();
    EXPECT_EQ(seen.back(), "click");
}

} // namespace
