#include <gtest/gtest.h>

#include "platform/YieldPacer.h"

namespace codrovan {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The first yield runs the events, the next ones only once the interval has passed since.
TEST(YieldPacer, RunsTheEventsOncePerInterval) {
    steady_clock::time_point now{};
    YieldPacer pacer(milliseconds(40), [&now] { return now; });
    std::vector<bool> due;
    for (int ms : {0, 10, 39, 40, 41, 79, 80, 500, 501}) {
        now = steady_clock::time_point{} + milliseconds(1000 + ms);
        due.push_back(pacer.Due());
    }
    EXPECT_EQ(due, (std::vector<bool>{true, false, false, true, false, false, true, true, false}));
}

// The coarse clock is the steady clock read at the last tick: its readings never go back and never
// pass a full reading made after them. A pacer on it runs the events at its first yield and, within
// an interval of an hour, not at the next.
TEST(YieldPacer, CoarseClockIsTheSteadyClock) {
    const auto first = YieldPacer::CoarseNow();
    const auto second = YieldPacer::CoarseNow();
    const auto steady = steady_clock::now();
    EXPECT_LE(first, second);
    EXPECT_LE(second, steady);
    YieldPacer pacer(std::chrono::hours(1));
    EXPECT_TRUE(pacer.Due());
    EXPECT_FALSE(pacer.Due());
}

}  // namespace
}  // namespace codrovan
