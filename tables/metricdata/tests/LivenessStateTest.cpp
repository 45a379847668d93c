/*
 * Pins the answers of the three DeadCode tests for each liveness state. A table gives four answers
 * per state, and those for the opposite flags of two tests are derived from it with SignatureOnly.
 * A second test covers numbers outside the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "tables/metricdata/LivenessState.h"

namespace codrovan {
namespace {

// For these states IsDead depends on its flag: dead with false, live with true.
bool SignatureOnly(int32_t state) {
    return state == 24 || (state >= 42 && state <= 46);
}

TEST(LivenessStateTest, EveryStateAgainstEveryDeadTest) {
    // Per state its answers to IsDead(False), IsDead(True), IsDeadNotExposed(True) and
    // IsDeadItself(False): 'x' dead, '-' not dead.
    const char* const kTests[] = {
        "----", "----", "----", "xxxx", "----", "----", "----", "----", "----", "----",  // 0-9
        "----", "----", "----", "----", "xx-x", "----", "xxxx", "xxxx", "----", "----",  // 10-19
        "----", "xxxx", "xx-x", "xx-x", "x--x", "xxxx", "xxxx", "xx-x", "xxxx", "xx-x",  // 20-29
        "xxxx", "xx-x", "xxx-", "xx--", "xxx-", "xx--", "xxx-", "xx--", "xxxx", "xx-x",  // 30-39
        "xxxx", "xx-x", "x--x", "x--x", "x--x", "x--x", "x--x", "----", "----", "xxxx",  // 40-49
        "xx-x", "xxxx", "xx-x", "xxxx", "xx-x", "xxxx", "xx-x",                          // 50-56
    };
    // Must hold before the loop, which reads one row for each state from 0 to the maximum.
    ASSERT_EQ(std::size(kTests), static_cast<size_t>(DeadCode::kMaxLivenessState + 1));
    for (int32_t state = 0; state <= DeadCode::kMaxLivenessState; ++state) {
        SCOPED_TRACE(state);
        const std::string tests = kTests[state];
        // State 14, "xx-x", is dead with either flag but exposed; state 32, "xxx-", is dead but
        // not dead itself.
        EXPECT_EQ(DeadCode::IsDead(state, false), tests[0] == 'x');
        EXPECT_EQ(DeadCode::IsDead(state, true), tests[1] == 'x');
        EXPECT_EQ(DeadCode::IsDeadNotExposed(state, true), tests[2] == 'x');
        EXPECT_EQ(DeadCode::IsDeadItself(state, false), tests[3] == 'x');
        // The other flag: IsDeadNotExposed(False) also counts the signature-only states as dead,
        // IsDeadItself(True) does not.
        EXPECT_EQ(DeadCode::IsDeadNotExposed(state, false), tests[2] == 'x' || SignatureOnly(state));
        // State 24 has an x in the last column, yet with true the answer is false; state 21 stays
        // dead with both.
        EXPECT_EQ(DeadCode::IsDeadItself(state, true), tests[3] == 'x' && !SignatureOnly(state));
    }
}

TEST(LivenessStateTest, StatesOutsideTheTableAreLive) {
    // -1 and 57 lie directly beside the valid range, 1000 far outside.
    for (int32_t state : {-1, 57, 1000}) {
        for (bool flag : {false, true}) {
            EXPECT_FALSE(DeadCode::IsDead(state, flag));
            EXPECT_FALSE(DeadCode::IsDeadNotExposed(state, flag));
            EXPECT_FALSE(DeadCode::IsDeadItself(state, flag));
        }
    }
}

}  // namespace
}  // namespace codrovan
