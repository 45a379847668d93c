#include <gtest/gtest.h>

#include "common/SetOfLong.h"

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
    EXPECT_EQ(b.Intersection(a).Values(), (std::vector<std::int32_t>{4, 2}));
    EXPECT_FALSE(a.IsDisjoint(b));
    EXPECT_TRUE(a.IsDisjoint(Make({5, 7})));
    EXPECT_TRUE(a.IsDisjoint(SetOfLong()));
    SetOfLong c = a.Copy();
    c.StoreSet(Make({9, 1}));
    EXPECT_EQ(c.Values(), (std::vector<std::int32_t>{1, 2, 3, 4, 9}));
    EXPECT_EQ(a.Count(), 4);
    c.StoreSet(c);
    EXPECT_EQ(c.Count(), 5);
}

}  // namespace
}  // namespace codrovan
