/*
 * Checks a set of 32-bit integers whose members are numbered from 1 in the order they first
 * arrive. Small sets built by Make are compared with literal lists, because the order of the
 * members matters as much as their presence. The large case checks each insertion against a
 * std::map that records the expected number.
 */
#include <gtest/gtest.h>

#include <map>

#include "vbruntime/SetOfLong.h"

namespace codrovan {
namespace {

SetOfLong Make(std::initializer_list<std::int32_t> values) {
    SetOfLong s;
    for (auto v : values) s.Store(v);
    return s;
}

TEST(SetOfLong, NumbersValuesByFirstInsertion) {
    SetOfLong s;
    EXPECT_EQ(s.Store(42), 1);
    EXPECT_EQ(s.Store(-7), 2);
    EXPECT_EQ(s.Store(42), 1);
    EXPECT_EQ(s.Store(0), 3);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(s.GetData(1), 42);
    EXPECT_EQ(s.GetData(2), -7);
    EXPECT_EQ(s.GetData(3), 0);
    // Past the last number GetData gives 0, just as it does for the stored 0 above, so a result of
    // 0 alone does not show that a number is in use.
    EXPECT_EQ(s.GetData(4), 0);
    EXPECT_EQ(s.Find(-7), 2);
    EXPECT_EQ(s.Find(5), 0);
    EXPECT_EQ(s.GetSortedList(), (std::vector<std::int32_t>{-7, 0, 42}));
    EXPECT_TRUE(SetOfLong().GetSortedList().empty());
}

TEST(SetOfLong, CombinesSets) {
    const SetOfLong a = Make({1, 2, 3, 4});
    const SetOfLong b = Make({6, 4, 2, 8});
    EXPECT_EQ(a.Union(b).Values(), (std::vector<std::int32_t>{1, 2, 3, 4, 6, 8}));
    EXPECT_EQ(a.Intersection(b).Values(), (std::vector<std::int32_t>{2, 4}));
    // The receiver sets the order: b holds 6, 4, 2, 8, so the common values come out as 4, 2.
    EXPECT_EQ(b.Intersection(a).Values(), (std::vector<std::int32_t>{4, 2}));
    EXPECT_FALSE(a.IsDisjoint(b));
    EXPECT_TRUE(a.IsDisjoint(Make({5, 7})));
    EXPECT_TRUE(a.IsDisjoint(SetOfLong()));
    SetOfLong c = a.Copy();
    c.StoreSet(Make({9, 1}));
    EXPECT_EQ(c.Values(), (std::vector<std::int32_t>{1, 2, 3, 4, 9}));
    EXPECT_EQ(a.Count(), 4);
    // Storing a set into itself has to end and add nothing, as each value is already present.
    c.StoreSet(c);
    EXPECT_EQ(c.Count(), 5);
}

TEST(SetOfLong, LargeSetsNumberAsSmallOnesDo) {
    // Past a few values the set keeps an index: numbers, finds and copies stay as before, also for
    // values that fall on one slot (multiples of large powers of two) and for negative ones.
    SetOfLong s;
    std::map<std::int32_t, std::int32_t> expected;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The first kind spans -2048 to 2047 and repeats often, the second keeps just the top byte
        // and so has at most 256 values, the third uses the full range.
        const std::int32_t value = i % 3 == 0   ? static_cast<std::int32_t>(seed >> 20) - 2048
                                   : i % 3 == 1 ? static_cast<std::int32_t>((seed >> 24) << 24)
                                                : static_cast<std::int32_t>(seed);
        // The size is read before the insertion, so the first value gets 1; for a value already
        // present emplace changes nothing and yields the old number.
        const auto [it, added] = expected.emplace(value, static_cast<std::int32_t>(expected.size()) + 1);
        ASSERT_EQ(s.Store(value), it->second) << i;
    }
    EXPECT_EQ(s.Count(), static_cast<std::int32_t>(expected.size()));
    const SetOfLong copy = s.Copy();
    for (const auto& [value, number] : expected) {
        EXPECT_EQ(copy.Find(value), number);
        EXPECT_EQ(copy.GetData(number), value);
    }
    // The probe must not have been generated by chance, or the misses expected below would be
    // wrong.
    ASSERT_EQ(expected.count(999999937), 0u);
    EXPECT_FALSE(copy.Contains(999999937));
    EXPECT_EQ(copy.Find(999999937), 0);
}

}  // namespace
}  // namespace codrovan
