/*
 * Checks a list of shared nodes that is read by one-based position or by an optional key whose
 * letter case does not matter. The first test takes one list through a chain of steps, so its
 * expectations depend on the adds and removals before them. The second covers the absent state,
 * which reads as empty but takes no entry.
 */
#include <gtest/gtest.h>

#include "tables/depgraph/NodeList.h"
#include "tables/depgraph/clsDepGraphNode.h"
#include "tables/depgraph/tests/GraphBuilder.h"

namespace codrovan {
namespace {

using testing::ErrorNumber;

TEST(NodeList, KeepsOrderAndKeysWithoutRegardToCase) {
    NodeRef a = clsDepGraphNode::New(), b = clsDepGraphNode::New(), c = clsDepGraphNode::New();
    NodeList list;
    list.Add(a, u"Proc1");
    list.Add(b);
    list.Add(c, u"Central");
    list.Add(a);  // the same node may stand twice
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(2), b);
    EXPECT_EQ(list.Item(4), a);
    EXPECT_EQ(list.Item(u"PROC1"), a);
    EXPECT_TRUE(list.Exists(u"central"));
    EXPECT_FALSE(list.Exists(u"Proc2"));

    // The key differs from Proc1 only in case, so it is refused, and the count shows that nothing
    // was added.
    EXPECT_EQ(ErrorNumber([&] { list.Add(b, u"proc1"); }), 457);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(ErrorNumber([&] { list.Item(u"Proc2"); }), 5);
    EXPECT_EQ(ErrorNumber([&] { list.Item(0); }), 9);
    EXPECT_EQ(ErrorNumber([&] { list.Item(5); }), 9);

    // Removing shifts the later entries down and frees the key.
    list.Remove(1);
    EXPECT_EQ(list.Item(1), b);
    EXPECT_EQ(list.Item(u"Central"), c);
    EXPECT_FALSE(list.Exists(u"Proc1"));
    list.Add(b, u"Proc1");
    EXPECT_EQ(list.Item(u"proc1"), b);

    // One pass removes the first entry of each node and keeps the keys of the rest.
    list.RemoveFirstEntries({b, a});
    // The list was b, c, a, b before the call; the two keyless entries went.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1), c);
    EXPECT_EQ(list.Item(2), b);
    EXPECT_EQ(list.Item(u"Central"), c);
    EXPECT_EQ(list.Item(u"Proc1"), b);

    // The copy has its own entries, so emptying it of b leaves the source list as it was.
    NodeList copy = list;
    copy.RemoveEvery(b.get());
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_FALSE(copy.Exists(u"Proc1"));
    EXPECT_EQ(list.Item(u"Proc1"), b);
}

TEST(NodeList, AbsentListReadsEmptyAndRefusesEntries) {
    NodeRef a = clsDepGraphNode::New();
    NodeList list = NodeList::Absent();
    EXPECT_FALSE(list.IsPresent());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Contains(a.get()));
    EXPECT_FALSE(list.RemoveFirst(a.get()));
    EXPECT_EQ(ErrorNumber([&] { list.Add(a); }), 91);
    EXPECT_TRUE(NodeList().IsPresent());
}

}  // namespace
}  // namespace codrovan
