/*
 * Checks that the first item gets no separator and that the closing dots are joined like any other
 * item.
 */
#include <gtest/gtest.h>

#include <string>

#include "passes/findings/TabOrders.h"

namespace codrovan {
namespace {

TEST(TabOrders, AppendListItem) {
    std::u16string list;
    TabOrders::AppendListItem(list, u"a->b");
    EXPECT_EQ(list, u"a->b");
    TabOrders::AppendListItem(list, u"...");
    EXPECT_EQ(list, u"a->b, ...");
}

}  // namespace
}  // namespace codrovan
