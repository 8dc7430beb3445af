#pragma once
// The HTTP layer's time-out policy shortened to a fraction of a second for
// the life of a test, so that a server that stalls or drips costs the test
// that long instead of the program's seconds. Loopback servers answer in
// well under these limits.
#include "platform/HttpClient.h"

class ShortHttpPolicy {
public:
    // `ms` is the inactivity limit and the rate window; the others follow.
    explicit ShortHttpPolicy(long ms = 100) : saved_(HttpPolicy()) {
        HttpTimeoutPolicy& p = HttpPolicy();
        p.connectMs = 3 * ms;
        p.inactivityMs = ms;
        p.totalMs = 3 * ms;
        p.downloadConnectMs = 3 * ms;
        p.downloadRateWindowMs = ms;
        p.progressAfterMs = ms;
        p.progressEveryMs = ms / 4;
        // Room for a few stalls in one action; the tests of the budget set
        // their own.
        p.actionMs = 10 * ms;
    }
    ~ShortHttpPolicy() { HttpPolicy() = saved_; }
    ShortHttpPolicy(const ShortHttpPolicy&) = delete;
    ShortHttpPolicy& operator=(const ShortHttpPolicy&) = delete;

private:
    HttpTimeoutPolicy saved_;
};
