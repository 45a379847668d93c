#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "tables/KeyedValues.h"

namespace codrovan {
namespace {

// Keys as the member index makes them: a module number in the high half, a name number in the
// low one.
uint64_t Key(uint32_t module, uint32_t name) {
    return static_cast<uint64_t>(module) << 32 | name;
}

TEST(KeyedValues, FindsWhatWasKeptAndNothingElse) {
    KeyedValues<int32_t> values;
    EXPECT_EQ(values.Find(Key(1, 1)), nullptr);
    EXPECT_EQ(values[Key(1, 1)], 0);  // made value-initialised
    values[Key(1, 1)] = 7;
    values[Key(1, 2)] = 8;
    ASSERT_NE(values.Find(Key(1, 1)), nullptr);
    EXPECT_EQ(*values.Find(Key(1, 1)), 7);
    EXPECT_EQ(*values.Find(Key(1, 2)), 8);
    EXPECT_EQ(values.Find(Key(2, 1)), nullptr);
    EXPECT_EQ(values.Size(), 2u);
    values = {};
    EXPECT_EQ(values.Find(Key(1, 1)), nullptr);
    EXPECT_EQ(values.Size(), 0u);
}

// Random keeps and looks over few or many keys (long runs of collisions, growth through several
// sizes, keys of one module side by side) answer as an ordered map does, key by key.
TEST(KeyedValues, AnswersAsAnOrderedMapThroughGrowth) {
    struct Case {
        uint32_t modules, names;
        int steps;
    };
    const std::vector<Case> cases = {{1, 4, 500}, {3, 40, 5000}, {300, 2, 20000}, {2000, 500, 200000}};
    std::mt19937 random(612);
    for (const Case& c : cases) {
        KeyedValues<int32_t> values;
        std::map<uint64_t, int32_t> oracle;
        std::uniform_int_distribution<uint32_t> module(1, c.modules), name(1, c.names);
        std::uniform_int_distribution<int> action(0, 2);
        for (int step = 0; step < c.steps; ++step) {
            const uint64_t key = Key(module(random), name(random));
            if (action(random) == 0) {
                values[key] = step;
                oracle[key] = step;
            } else {
                const int32_t* found = values.Find(key);
                const auto expected = oracle.find(key);
                ASSERT_EQ(found != nullptr, expected != oracle.end()) << c.modules << " step " << step;
                if (found) {
                    ASSERT_EQ(*found, expected->second) << c.modules << " step " << step;
                }
            }
            ASSERT_EQ(values.Size(), oracle.size());
        }
        for (const auto& [key, value] : oracle) {
            ASSERT_NE(values.Find(key), nullptr);
            EXPECT_EQ(*values.Find(key), value);
        }
    }
}

}  // namespace
}  // namespace codrovan
