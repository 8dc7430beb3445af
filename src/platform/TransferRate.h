#pragma once
// The minimum rate of a download: at least minBytes moved in every stretch
// of one window once connected. The bytes moved so far are sampled a few
// times a window, oldest first, reaching back one window: a rate that falls
// is caught one window after the fall however fast the bytes came before,
// and a server that drips a byte now and then gains nothing.
#include <chrono>
#include <cstdint>
#include <deque>
#include <utility>

class MinimumRate {
public:
    using Clock = std::chrono::steady_clock;

    MinimumRate() = default;
    MinimumRate(int64_t minBytes, std::chrono::milliseconds window)
        : minBytes_(minBytes), window_(window) {}

    bool Active() const { return minBytes_ > 0 && window_.count() > 0; }

    // Connected: the first stretch begins.
    void Start(Clock::time_point now) {
        start_ = now;
        moved_.assign(1, {now, 0});
    }

    // `total` bytes have moved by `now`. False once a whole window moved
    // fewer than minBytes.
    bool Holds(Clock::time_point now, int64_t total) {
        if (!Active()) return true;
        if (moved_.empty()) Start(now);
        if (now - moved_.back().first >= window_ / 8) moved_.emplace_back(now, total);
        while (moved_.size() > 1 && moved_[1].first <= now - window_)
            moved_.pop_front();
        return now - start_ < window_ || moved_.front().first > now - window_ ||
               total - moved_.front().second >= minBytes_;
    }

private:
    int64_t minBytes_ = 0;
    std::chrono::milliseconds window_{0};
    Clock::time_point start_;
    std::deque<std::pair<Clock::time_point, int64_t>> moved_;
};
