/*
 * Checks the one-based item swap on a vector, and a key lookup that accepts either a vector of key
 * and value pairs or a std::map.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "vbruntime/CollFunc.h"

namespace codrovan {
namespace {

TEST(CollFunc, SwapCollectionItems) {
    std::vector<std::u16string> items = {u"a", u"b", u"c"};
    CollFunc::SwapCollectionItems(items, 1, 3);
    EXPECT_EQ(items, (std::vector<std::u16string>{u"c", u"b", u"a"}));
    CollFunc::SwapCollectionItems(items, 2, 2);
    EXPECT_EQ(items, (std::vector<std::u16string>{u"c", u"b", u"a"}));
    // Counting starts at 1, so position 0 is already out of range. FAIL reports a call that
    // returns without throwing, which the catch block alone would let pass.
    try {
        CollFunc::SwapCollectionItems(items, 0, 1);
        FAIL() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
    EXPECT_THROW(CollFunc::SwapCollectionItems(items, 1, 4), VBError);
}

TEST(CollFunc, ExistsInCollection) {
    std::vector<std::pair<std::u16string, int>> keyed = {{u"Form1", 1}, {u"Module1", 2}};
    // Keys held in pairs match without regard to letter case: u"form1" finds u"Form1".
    EXPECT_TRUE(CollFunc::ExistsInCollection(keyed, u"form1"));
    EXPECT_TRUE(CollFunc::ExistsInCollection(keyed, u"MODULE1"));
    EXPECT_FALSE(CollFunc::ExistsInCollection(keyed, u"Form2"));
    EXPECT_FALSE(CollFunc::ExistsInCollection(std::vector<std::pair<std::u16string, int>>{}, u"x"));

    std::map<std::u16string, int> map = {{u"a", 1}};
    EXPECT_TRUE(CollFunc::ExistsInCollection(map, u"a"));
    EXPECT_FALSE(CollFunc::ExistsInCollection(map, u"b"));
}

}  // namespace
}  // namespace codrovan
