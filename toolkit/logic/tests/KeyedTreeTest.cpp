/*
 * Exercises a tree whose nodes are found by a unique key and which tells its observers about
 * changes. Nodes are added below a parent, or at the top level with kNoNode, and are then read
 * back by row, key or sibling. A parent's sort flag orders its present children and places later
 * ones, while a renamed child is put in its place by Resort. A recording observer turns the
 * notifications into strings, so the tests can compare their order as well as their number.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "toolkit/logic/KeyedTree.h"

namespace codrovan {
namespace {

using NodeId = KeyedTree::NodeId;

// Reads by row, so the result shows the order a view would display.
std::vector<std::u16string> ChildTexts(const KeyedTree& tree, NodeId node) {
    std::vector<std::u16string> texts;
    for (int32_t row = 0; row < tree.ChildCount(node); ++row)
        texts.push_back(tree.Text(tree.Child(node, row)));
    return texts;
}

// The node ids are ignored; just the kind of event and the rows are kept. Add, remove and reorder
// are announced before the change, the other three as something that has happened.
struct Recorder : KeyedTree::Observer {
    std::vector<std::string> events;
    void BeforeAdd(NodeId, int row) override { events.push_back("add " + std::to_string(row)); }
    void BeforeRemove(NodeId, int first, int last) override {
        events.push_back("remove " + std::to_string(first) + "-" + std::to_string(last));
    }
    void Changed(NodeId) override { events.push_back("change"); }
    void BeforeReorder(NodeId) override { events.push_back("reorder"); }
    void Expanded(NodeId) override { events.push_back("expand"); }
    void Collapsed(NodeId) override { events.push_back("collapse"); }
};

TEST(KeyedTreeTest, SortFlagOrdersOnceAndInsertsInTextOrder) {
    KeyedTree tree;
    NodeId top = tree.Add(KeyedTree::kNoNode, u"P", u"Project");
    for (const char16_t* text : {u"c", u"A", u"b"}) tree.Add(top, std::u16string(u"K") + text, text);
    EXPECT_EQ(ChildTexts(tree, top), (std::vector<std::u16string>{u"c", u"A", u"b"}));
    tree.SetSorted(top, true);
    EXPECT_EQ(ChildTexts(tree, top), (std::vector<std::u16string>{u"A", u"b", u"c"}));
    tree.Add(top, u"Ka2", u"a2");
    // "D" lands after "c", so the order ignores case; by character code it would stand right after
    // "A".
    tree.Add(top, u"Kd", u"D");
    EXPECT_EQ(ChildTexts(tree, top), (std::vector<std::u16string>{u"A", u"a2", u"b", u"c", u"D"}));
    // Rows follow the order.
    EXPECT_EQ(tree.Row(tree.Find(u"Kd")), 4);
    EXPECT_EQ(tree.NextSibling(tree.Find(u"Ka2")), tree.Find(u"Kb"));
}

TEST(KeyedTreeTest, ResortMovesOneRenamedNodeToItsPlace) {
    KeyedTree tree;
    NodeId top = tree.Add(KeyedTree::kNoNode, u"P", u"Project");
    tree.SetSorted(top, true);
    for (const char16_t* text : {u"b", u"d", u"f", u"h"}) tree.Add(top, std::u16string(u"K") + text, text);
    Recorder recorder;
    tree.AddObserver(&recorder);
    // Still between its neighbours: nothing moves and no view hears of it.
    tree.SetText(tree.Find(u"Kd"), u"e");
    // "e" still fits between "b" and "f", so the one event recorded comes from SetText.
    tree.Resort(tree.Find(u"Kd"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"change"}));
    // The steps build on each other and move a node to the end, to the front and into the middle:
    // b, e, f, h becomes e, f, h, z, then a, e, f, h, then a, c, e, f. Keys don't change with the
    // text, so "Kb" finds the node even when it reads "z".
    for (const auto& [key, text, order] :
         std::vector<std::tuple<std::u16string, std::u16string, std::u16string>>{
             {u"Kb", u"z", u"efhz"}, {u"Kb", u"a", u"aefh"}, {u"Kh", u"c", u"acef"}}) {
        tree.SetText(tree.Find(key), text);
        tree.Resort(tree.Find(key));
        std::u16string got;
        for (const std::u16string& t : ChildTexts(tree, top)) got += t;
        EXPECT_EQ(got, order);
        // After a move each child's own row must agree with its position, including the siblings
        // that were shifted.
        for (int32_t row = 0; row < tree.ChildCount(top); ++row)
            EXPECT_EQ(tree.Row(tree.Child(top, row)), row);
    }
    // The tree was given a pointer and the recorder is destroyed before the tree, so it is taken
    // off first.
    tree.RemoveObserver(&recorder);
}

TEST(KeyedTreeTest, KeysAreUniqueCaseSensitiveAndLeaveWithTheirSubtree) {
    KeyedTree tree;
    NodeId a = tree.Add(KeyedTree::kNoNode, u"A", u"a", 3, 7);
    NodeId b = tree.Add(a, u"B", u"b");
    tree.Add(b, u"C", u"c");
    // A key is unique in the whole tree, not just among siblings: "B" sits below "A", yet adding
    // it at the top level is refused with kNoNode.
    EXPECT_EQ(tree.Add(KeyedTree::kNoNode, u"B", u"again"), KeyedTree::kNoNode);
    EXPECT_NE(tree.Add(KeyedTree::kNoNode, u"b", u"other case"), KeyedTree::kNoNode);
    EXPECT_EQ(tree.Count(), 4);
    EXPECT_EQ(tree.Find(u"x"), KeyedTree::kNoNode);
    EXPECT_EQ(tree.Icon(a), 3);
    EXPECT_EQ(tree.TagOf(a), 7);
    EXPECT_EQ(tree.Parent(b), a);
    EXPECT_EQ(tree.Parent(a), KeyedTree::kNoNode);

    tree.Remove(b);
    // Removing "B" takes its child "C" along, so of four nodes "A" and the lower-case "b" are
    // left.
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(tree.Find(u"B"), KeyedTree::kNoNode);
    EXPECT_EQ(tree.Find(u"C"), KeyedTree::kNoNode);
    EXPECT_FALSE(tree.Contains(b));
    EXPECT_EQ(tree.ChildCount(a), 0);
    // The key is free again.
    EXPECT_NE(tree.Add(a, u"C", u"c"), KeyedTree::kNoNode);
}

TEST(KeyedTreeTest, ObserversHearEveryChange) {
    KeyedTree tree;
    Recorder recorder;
    tree.AddObserver(&recorder);
    NodeId a = tree.Add(KeyedTree::kNoNode, u"A", u"a");
    tree.Add(a, u"B", u"b");
    tree.Add(a, u"C", u"a");
    tree.SetText(a, u"z");
    tree.SetSorted(a, true);
    tree.SetExpanded(a, true);
    // Setting the state a node already has is silent, so a single "expand" is expected.
    tree.SetExpanded(a, true);
    tree.SetExpanded(a, false);
    // Both children are announced as one range, 0-1, not one by one.
    tree.RemoveChildren(a);
    tree.Remove(a);
    tree.RemoveObserver(&recorder);
    // Adds nothing to the log, since the recorder is no longer registered.
    tree.Add(KeyedTree::kNoNode, u"D", u"d");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"add 0", "add 0", "add 1", "change", "reorder",
                                                         "expand", "collapse", "remove 0-1", "remove 0-0"}));
}

// An observer that opens a node again as it is closed: the later observers hear the opening only,
// so a view never ends up closed on a node the tree holds open.
TEST(KeyedTreeTest, AStateTurnedBackByAnObserverReachesTheRestOnce) {
    KeyedTree tree;
    struct KeepsOpen : KeyedTree::Observer {
        KeyedTree* tree = nullptr;
        // Calls back into the tree while it is still telling its observers about the collapse.
        void Collapsed(NodeId node) override { tree->SetExpanded(node, true); }
    } keeper;
    keeper.tree = &tree;
    Recorder later;
    // The order of registration matters: the keeper must hear the collapse before the recorder for
    // the reversal to come first.
    tree.AddObserver(&keeper);
    tree.AddObserver(&later);
    const NodeId a = tree.Add(KeyedTree::kNoNode, u"A", u"a");
    tree.SetExpanded(a, true);
    tree.SetExpanded(a, false);
    EXPECT_TRUE(tree.IsExpanded(a));
    // The second "expand" comes from the keeper's nested call; the outer "collapse" is then no
    // longer passed on.
    EXPECT_EQ(later.events, (std::vector<std::string>{"add 0", "expand", "expand"}));
}

}  // namespace
}  // namespace codrovan
