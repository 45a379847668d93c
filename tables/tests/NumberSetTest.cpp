#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "tables/NumberSet.h"

namespace codrovan {
namespace {

// Dependency pairs as the file table keys them: file a in the high half, file b in the low one.
uint32_t Pair(uint32_t a, uint32_t b) {
    return a << 16 | b;
}

TEST(NumberSet, InsertsOnceFindsAndErases) {
    NumberSet set;
    EXPECT_FALSE(set.Contains(Pair(1, 2)));
    EXPECT_FALSE(set.Erase(Pair(1, 2)));
    EXPECT_TRUE(set.Insert(Pair(1, 2)));
    EXPECT_FALSE(set.Insert(Pair(1, 2)));
    EXPECT_TRUE(set.Contains(Pair(1, 2)));
    EXPECT_FALSE(set.Contains(Pair(2, 1)));
    EXPECT_EQ(set.Size(), 1u);
    EXPECT_TRUE(set.Erase(Pair(1, 2)));
    EXPECT_FALSE(set.Contains(Pair(1, 2)));
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_TRUE(set.Insert(Pair(1, 2)));
    set.Clear();
    EXPECT_FALSE(set.Contains(Pair(1, 2)));
    EXPECT_TRUE(set.Insert(Pair(32767, 32767)));
    EXPECT_TRUE(set.Contains(Pair(32767, 32767)));
}

// Random inserts and erases over few keys (long runs of collisions, removals inside them,
// growth between them) answer as an ordered set does, key by key.
TEST(NumberSet, AnswersAsAnOrderedSetThroughGrowthAndRemovals) {
    struct Case {
        uint32_t files;  // keys are pairs of files 1 to files
        int steps;
    };
    const std::vector<Case> cases = {{4, 2000}, {40, 20000}, {600, 200000}};
    std::mt19937 random(186);
    for (const Case& c : cases) {
        NumberSet set;
        std::set<uint32_t> oracle;
        std::uniform_int_distribution<uint32_t> file(1, c.files);
        std::uniform_int_distribution<int> action(0, 9);
        for (int step = 0; step < c.steps; ++step) {
            const uint32_t key = Pair(file(random), file(random));
            // More inserts than erases, so that the set grows through several sizes.
            if (action(random) < 6)
                ASSERT_EQ(set.Insert(key), oracle.insert(key).second) << c.files << " step " << step;
            else
                ASSERT_EQ(set.Erase(key), oracle.erase(key) == 1) << c.files << " step " << step;
            ASSERT_EQ(set.Size(), oracle.size());
        }
        for (uint32_t a = 1; a <= c.files && a <= 64; ++a)
            for (uint32_t b = 1; b <= c.files && b <= 64; ++b)
                EXPECT_EQ(set.Contains(Pair(a, b)), oracle.count(Pair(a, b)) == 1) << a << "," << b;
        for (uint32_t key : oracle) EXPECT_TRUE(set.Contains(key)) << key;
    }
}

// The set holds its keys in one array of at most twice the room they need: 4 bytes a key and
// a load of at most three quarters, where a node set spends an allocation on each.
TEST(NumberSet, KeepsItsKeysInOneFlatArray) {
    NumberSet set;
    for (uint32_t a = 1; a <= 600; ++a)
        for (uint32_t b = 1; b <= 500; ++b) set.Insert(Pair(a, b));
    EXPECT_EQ(set.Size(), 300000u);
    EXPECT_LE(set.SlotBytes(), 300000u * 4 * 4 / 3 * 2);
    EXPECT_GE(set.SlotBytes(), 300000u * 4 * 4 / 3);
}

}  // namespace
}  // namespace codrovan
