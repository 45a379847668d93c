/*
 * Checks a list of strings that each carry a data value, with positions counted from 1. Sorting
 * moves the data along with its string and also settles how Find compares afterwards: exactly
 * after mode 0, without regard to case after the other modes or while unsorted. Find returns the
 * first match and can pass each further one to a callback.
 */
#include <gtest/gtest.h>

#include "vbruntime/StringList.h"

namespace codrovan {
namespace {

StringList<int> Make(std::initializer_list<const char16_t*> texts) {
    StringList<int> list;
    int n = 0;
    // The data is 10 times the insertion position, so after a sort it still tells where a string
    // came from.
    for (auto t : texts) list.Add(t, ++n * 10);
    return list;
}

TEST(StringList, KeepsInsertionOrderUntilSorted) {
    auto list = Make({u"beta", u"Alpha", u"gamma"});
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(1), u"beta");
    EXPECT_EQ(list.Data(2), 20);
    EXPECT_THROW(list.Item(0), VBError);
    EXPECT_THROW(list.Data(4), VBError);
    StringList<std::vector<int>> arrays;  // an array value is kept as a copy
    std::vector<int> value = {1, 2};
    arrays.Add(u"x", value);
    // The array grows after it was added, and the list must still hold the two values it had then.
    value.push_back(3);
    EXPECT_EQ(arrays.Data(1).size(), 2u);
}

TEST(StringList, SortModes) {
    struct Case {
        int mode;
        std::vector<std::u16string> expected;
    } cases[] = {
        {0, {u"B", u"File10", u"File9", u"a", u"b", u"file2"}},
        {1, {u"a", u"b", u"B", u"File10", u"file2", u"File9"}},  // equal texts keep their order
        {2, {u"a", u"B", u"b", u"File10", u"file2", u"File9"}},
        {3, {u"a", u"B", u"b", u"file2", u"File9", u"File10"}},
    };
    for (const auto& c : cases) {
        auto list = Make({u"b", u"File10", u"a", u"B", u"file2", u"File9"});
        if (c.mode == 2) {  // ties in character-code order: "B" before "b" whatever the input order
            list = Make({u"b", u"File10", u"a", u"file2", u"B", u"File9"});
        }
        list.Sort(c.mode);
        EXPECT_EQ(list.ToArray(), c.expected) << "mode " << c.mode;
    }
    // Case is ignored by comparing capitals: "_" (between "Z" and "a") sorts after every letter.
    for (int mode : {1, 2, 3}) {
        // As capitals, "a_b" is "A_B" and "_" (0x5F) comes after "Z" (0x5A). Compared as small
        // letters it would come before "b" (0x62), and "a_b" would lead the list.
        auto underscore = Make({u"a_b", u"AZ", u"ab", u"\u00e9", u"E"});
        underscore.Sort(mode);
        EXPECT_EQ(underscore.ToArray(), (std::vector<std::u16string>{u"ab", u"AZ", u"a_b", u"E", u"\u00e9"}))
            << "mode " << mode;
        EXPECT_EQ(underscore.Find(u"A_B"), 3);
    }
    auto list = Make({u"b", u"a"});
    list.Sort(StringListSortMode::Text);
    EXPECT_EQ(list.Item(1), u"a");
    EXPECT_EQ(list.Data(1), 20);  // data goes with its string
    EXPECT_EQ(list.ToDataArray(), (std::vector<int>{20, 10}));
}

TEST(StringList, SortsByData) {
    StringList<int> list;
    list.Add(u"c", 2);
    list.Add(u"b", 1);
    list.Add(u"a", 2);
    // Equal data falls back to the string order: "a" and "c" both hold 2, and "a" comes first
    // although it was added last.
    list.SortByData();
    EXPECT_EQ(list.ToArray(), (std::vector<std::u16string>{u"b", u"a", u"c"}));
}

TEST(StringList, FindReportsEveryEqualString) {
    auto list = Make({u"Form1", u"module1", u"FORM1", u"Class1", u"form1"});
    list.Sort(2);  // Class1 FORM1 Form1 form1 module1
    std::vector<std::int32_t> found;
    // The flag arrives as false for the first match. Setting it asks for the next match, and it is
    // then still set when the following call comes.
    auto position = list.Find(u"form1", [&](std::int32_t index, bool& fetchDuplicates) {
        EXPECT_EQ(fetchDuplicates, !found.empty());
        found.push_back(index);
        fetchDuplicates = true;
    });
    EXPECT_EQ(position, 2);
    EXPECT_EQ(found, (std::vector<std::int32_t>{2, 3, 4}));
    found.clear();
    // A callback that leaves the flag alone gets the first match and no more.
    list.Find(u"form1", [&](std::int32_t index, bool&) { found.push_back(index); });
    EXPECT_EQ(found, (std::vector<std::int32_t>{2}));
    // A mere beginning of a stored string is no match, even though "module1" stands close by in
    // the order.
    EXPECT_EQ(list.Find(u"Module"), 0);
    EXPECT_EQ(list.Find(u"zzz"), 0);
    EXPECT_EQ(list.Find(u"CLASS1"), 1);

    // Without a sort, equal strings need not be neighbours, so the search has to go on past "z" to
    // reach position 5.
    auto unsorted = Make({u"x", u"Y", u"y", u"z", u"Y"});
    found.clear();
    EXPECT_EQ(unsorted.Find(u"y",
                            [&](std::int32_t index, bool& more) {
                                found.push_back(index);
                                more = true;
                            }),
              2);
    EXPECT_EQ(found, (std::vector<std::int32_t>{2, 3, 5}));
    unsorted.Sort(0);
    EXPECT_EQ(unsorted.Find(u"y"), 4);  // binary order compares exactly: Y Y x y z
    EXPECT_EQ(unsorted.Find(u"Y"), 1);
}

}  // namespace
}  // namespace codrovan
