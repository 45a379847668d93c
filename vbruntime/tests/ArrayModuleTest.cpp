/*
 * Pins the behaviour of the ArrayModule list helpers: appending, sorting, removing, comparing,
 * converting, joining and building ranges. Each test builds its own lists, so none depends on
 * another. The edge cases, such as empty lists, overflow and a step that misses the end, are part
 * of what callers may count on.
 */
#include <gtest/gtest.h>

#include <string>

#include "vbruntime/ArrayModule.h"

namespace codrovan {
namespace {

TEST(ArrayModule, AppendAndAppendItem) {
    std::vector<int32_t> list;  // an empty list becomes a one-element list
    ArrayModule::Append(list, 5);
    EXPECT_EQ(list, (std::vector<int32_t>{5}));
    ArrayModule::Append(list, std::vector<int32_t>{6, 7});  // every element of a list value
    EXPECT_EQ(list, (std::vector<int32_t>{5, 6, 7}));

    std::vector<std::vector<std::u16string>> pairs;  // a list value as one element
    ArrayModule::AppendItem(pairs, std::vector<std::u16string>{u"a", u"1"});
    ArrayModule::AppendItem(pairs, std::vector<std::u16string>{u"b", u"2"});
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1][0], u"b");
}

TEST(ArrayModule, SortAndUnique) {
    std::vector<std::u16string> names = {u"b", u"a", u"B", u"a"};
    // "B" is 0x42 and "a" 0x61, so the capital comes first; an order that ignores case would fail
    // here.
    ArrayModule::SelectionSort(names);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"B", u"a", u"a", u"b"}));  // binary order
    EXPECT_EQ(ArrayModule::UniqueSorted(names), (std::vector<std::u16string>{u"B", u"a", u"b"}));
    EXPECT_EQ(ArrayModule::UniqueSorted(std::vector<int>{}), std::vector<int>{});
    // Only neighbours are compared: the 1 after the 3 survives. A list must be sorted first to
    // lose all its repeats.
    EXPECT_EQ(ArrayModule::UniqueSorted(std::vector<int>{1, 1, 2, 2, 2, 3, 1}),
              (std::vector<int>{1, 2, 3, 1}));
}

TEST(ArrayModule, RemoveValue) {
    // count limits how many matches go, taken from the front: 2 removes the first two of the three
    // ones. -1 removes all of them and 0 none.
    struct Case {
        int32_t count;
        std::vector<int> left;
    } const cases[] = {{1, {2, 1, 3, 1}}, {2, {2, 3, 1}}, {-1, {2, 3}}, {0, {1, 2, 1, 3, 1}}};
    for (const Case& c : cases) {
        // Built anew for each case because RemoveValue changes the list in place.
        std::vector<int> list = {1, 2, 1, 3, 1};
        ArrayModule::RemoveValue(list, 1, c.count);
        EXPECT_EQ(list, c.left) << c.count;
    }
    std::vector<int> all = {4, 4};
    // Without a count every match is removed.
    ArrayModule::RemoveValue(all, 4);
    EXPECT_TRUE(all.empty());
}

TEST(ArrayModule, StartsWith) {
    const std::vector<int> list = {1, 2, 3};
    EXPECT_TRUE(ArrayModule::StartsWith(list, std::vector<int>{1, 2}));
    EXPECT_TRUE(ArrayModule::StartsWith(list, std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ArrayModule::StartsWith(list, std::vector<int>{}));
    EXPECT_FALSE(ArrayModule::StartsWith(list, std::vector<int>{2}));
    EXPECT_FALSE(ArrayModule::StartsWith(list, std::vector<int>{1, 2, 3, 4}));
}

TEST(ArrayModule, NumberConversions) {
    EXPECT_EQ(ArrayModule::ToByteArray(std::vector<int32_t>{0, 65, 255}), (std::vector<uint8_t>{0, 65, 255}));
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(ArrayModule::ToByteArray(std::vector<double>{2.5, 3.5}), (std::vector<uint8_t>{2, 4}));
    EXPECT_EQ(ArrayModule::ToLongArray(std::vector<int64_t>{-1, 2147483647}),
              (std::vector<int32_t>{-1, 2147483647}));
    EXPECT_EQ(ArrayModule::ToLongArray(std::vector<uint32_t>{7}), (std::vector<int32_t>{7}));
    // Caught by hand so that the error number can be checked as well; 256 is one more than a byte
    // holds.
    try {
        ArrayModule::ToByteArray(std::vector<int32_t>{256});
        FAIL() << "no overflow";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
    EXPECT_THROW(ArrayModule::ToLongArray(std::vector<int64_t>{1LL << 40}), VBError);
    EXPECT_THROW(ArrayModule::ToByteArray(std::vector<double>{-1.0}), VBError);
}

TEST(ArrayModule, JoinList) {
    using L = std::vector<std::u16string>;
    // The last separator stands only between the final two items, so two items use it alone.
    EXPECT_EQ(ArrayModule::JoinList(L{u"a", u"b", u"c"}, u", ", u" and "), u"a, b and c");
    EXPECT_EQ(ArrayModule::JoinList(L{u"a", u"b"}, u", ", u" and "), u"a and b");
    EXPECT_EQ(ArrayModule::JoinList(L{u"a"}, u", ", u" and "), u"a");
    EXPECT_EQ(ArrayModule::JoinList(L{}, u", ", u" and "), u"");
    // An empty last separator means the ordinary one is used throughout.
    EXPECT_EQ(ArrayModule::JoinList(L{u"a", u"b", u"c"}, u",", u""), u"a,b,c");
}

TEST(ArrayModule, LongRange) {
    using V = std::vector<int32_t>;
    EXPECT_EQ(ArrayModule::LongRange(20, 100, 20), (V{20, 40, 60, 80, 100}));  // the end on a step
    // The next step, 120, would pass 119, so the list ends at 100.
    EXPECT_EQ(ArrayModule::LongRange(20, 119, 20), (V{20, 40, 60, 80, 100}));
    EXPECT_EQ(ArrayModule::LongRange(0, 3, 1), (V{0, 1, 2, 3}));
    EXPECT_EQ(ArrayModule::LongRange(5, 5, 1), (V{5}));
    EXPECT_EQ(ArrayModule::LongRange(5, 4, 1), V{});
    // A negative step counts down: after 2 comes -2, which is below the end.
    EXPECT_EQ(ArrayModule::LongRange(10, 1, -4), (V{10, 6, 2}));
}

}  // namespace
}  // namespace codrovan
