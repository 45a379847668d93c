/*
 * Checks that DeadStats sorts liveness states into slots and adds them up. The first test feeds
 * random states and keeps its own tallies by the same rules; the second uses empty statistics and
 * a short list of identifiers. AddIdent raises only the count, AddProcedure also the two line
 * figures. The totals in slots 57 to 60 are available after Done.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "tables/metricdata/DeadStats.h"

namespace codrovan {
namespace {

// The states that count as dead when signature uses count as live, and those of them that are
// exposed (dead, but something outside could still use the element).
bool DeadCountingSignaturesLive(int32_t s) {
    // 24 and 42 to 46 are left out on purpose: they are the states dead only by signature.
    return s == 3 || s == 14 || s == 16 || s == 17 || (s >= 21 && s <= 23) || (s >= 25 && s <= 41) ||
           (s >= 49 && s <= 56);
}
bool Exposed(int32_t s) {
    for (int32_t e : {14, 22, 23, 27, 29, 31, 33, 35, 37, 39, 41, 50, 52, 54, 56})
        if (s == e) return true;
    return false;
}

TEST(DeadStatsTest, RandomStatesAddUpToTheTotals) {
    std::mt19937 random(56);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        DeadStats stats;
        std::array<int32_t, 61> count{}, lines{}, lloc{};
        for (int k = 0; k < 400; ++k) {
            const int32_t state = std::uniform_int_distribution<int32_t>(0, 56)(random);
            // A state that does not count as dead is tallied in slot 2, whatever its number, so 0
            // or 24 also ends up there.
            const int32_t slot = DeadCountingSignaturesLive(state) ? state : 2;
            ++count[slot];
            // Every third entry is an identifier: 134 of 400 raise the count without adding lines.
            if (k % 3 == 0) {
                stats.AddIdent(state);
                continue;
            }
            const int32_t n = std::uniform_int_distribution<int32_t>(1, 300)(random);
            // Drawn up to n, so a procedure has at most as many logical lines as lines.
            const int32_t l = std::uniform_int_distribution<int32_t>(0, n)(random);
            stats.AddProcedure(state, n, l);
            lines[slot] += n;
            lloc[slot] += l;
        }
        EXPECT_EQ(stats.TotalCount(DeadStats::kAllStates), 0);  // totals wait for Done
        stats.Done();
        for (int32_t slot = 0; slot <= 56; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(stats.Count(slot), count[slot]);
            EXPECT_EQ(stats.Lines(slot), lines[slot]);
            EXPECT_EQ(stats.LLOC(slot), lloc[slot]);
        }
        // Signature-only states are live here: counted in slot 2, never in their own slots.
        for (int32_t slot : {24, 42, 43, 44, 45, 46}) EXPECT_EQ(stats.Count(slot), 0);
        // The same two sums must hold for counts, lines and logical lines: live plus dead (57) is
        // everything (60), and the two kinds of dead code (58 and 59) make up 57.
        for (auto read : {&DeadStats::TotalCount, &DeadStats::Lines, &DeadStats::LLOC}) {
            EXPECT_EQ((stats.*read)(2) + (stats.*read)(57), (stats.*read)(60));
            EXPECT_EQ((stats.*read)(58) + (stats.*read)(59), (stats.*read)(57));
        }
        int32_t exposedLines = 0;
        for (int32_t s = 0; s <= 56; ++s)
            if (DeadCountingSignaturesLive(s) && Exposed(s)) exposedLines += lines[s];
        EXPECT_EQ(stats.Lines(DeadStats::kDeadExposed), exposedLines);
        // Guards against empty groups, for which the sums above would hold trivially.
        EXPECT_GT(stats.TotalCount(DeadStats::kDeadExposed), 0);
        EXPECT_GT(stats.TotalCount(DeadStats::kDeadNotExposed), 0);
    }
}

TEST(DeadStatsTest, EmptyAndIdentifierOnlyStatistics) {
    DeadStats empty;
    empty.Done();
    // Runs one past each end, so slots -1 and 61 must give 0 too.
    for (int32_t slot = -1; slot <= 61; ++slot) {
        EXPECT_EQ(empty.Count(slot), 0) << slot;
        EXPECT_EQ(empty.Lines(slot), 0) << slot;
        EXPECT_EQ(empty.LLOC(slot), 0) << slot;
    }

    DeadStats idents;
    // 3, 3 and 14 are dead, and of these just 14 is exposed. With the four live entries that makes
    // 7.
    for (int32_t state : {3, 3, 14, 0, 42, 100, -7}) idents.AddIdent(state);
    idents.Done();
    EXPECT_EQ(idents.Count(3), 2);
    EXPECT_EQ(idents.Count(2), 4);  // 0, 42 and the states outside 0 to 56 count as live
    EXPECT_EQ(idents.TotalCount(DeadStats::kAllDead), 3);
    EXPECT_EQ(idents.TotalCount(DeadStats::kDeadExposed), 1);
    EXPECT_EQ(idents.TotalCount(DeadStats::kAllStates), 7);
    for (int32_t slot : {2, 3, 14, 57, 58, 59, 60}) {
        EXPECT_EQ(idents.Lines(slot), 0) << slot;
        EXPECT_EQ(idents.LLOC(slot), 0) << slot;
    }
}

}  // namespace
}  // namespace codrovan
