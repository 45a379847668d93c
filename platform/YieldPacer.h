#pragma once
// Lets a window's events run at most once per interval while long work yields to it many times a
// second: each turn of the event loop polls the display, and an analysis yields for every file,
// step and procedure, so that turning it each time costs more than the work itself. The stop
// request and the status texts wait one interval at most.
#include <time.h>

#include <chrono>
#include <functional>
#include <utility>

namespace codrovan {

class YieldPacer {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The steady clock at the resolution of the kernel's tick (a few milliseconds, far below the
    // interval): an analysis of 100,000 lines asks for the time a quarter of a million times, and
    // the full clock costs five times as much a read.
    static std::chrono::steady_clock::time_point CoarseNow() {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) +
                                                     std::chrono::nanoseconds(now.tv_nsec));
    }
    explicit YieldPacer(std::chrono::milliseconds interval, Clock clock = &CoarseNow)
        : interval_(interval), clock_(std::move(clock)) {}
    // True at the first call, then once the interval has passed since the last true.
    bool Due() {
        const auto now = clock_();
        if (started_ && now - last_ < interval_) return false;
        started_ = true;
        last_ = now;
        return true;
    }

  private:
    std::chrono::milliseconds interval_;
    Clock clock_;
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

}  // namespace codrovan
