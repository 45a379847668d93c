/*
 * Times three phases on a single keyed tree: the sorted fill, look-ups by key and the removal. The
 * test passes or fails on node counts alone; the times are only printed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testsupport/BenchmarkClock.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {
namespace {

// 200,000 nodes under 2,000 sorted parents, looked up by key and removed again.
TEST(TreeBenchmark, SortedFillAndRemoval) {
    KeyedTree tree;
    auto start = testing::BenchmarkClock::now();
    for (int p = 0; p < 2000; ++p) {
        std::string key = "P" + std::to_string(p);
        KeyedTree::NodeId parent = tree.Add(KeyedTree::kNoNode, std::u16string(key.begin(), key.end()),
                                            std::u16string(key.begin(), key.end()));
        // Set while the parent is still empty, so each child is put in its place on insertion.
        tree.SetSorted(parent, true);
        for (int c = 0; c < 100; ++c) {
            // Texts arrive out of order, so each insert searches its place.
            std::string text = "N" + std::to_string((c * 37) % 100) + "_" + std::to_string(p);
            // 37 and 100 share no factor, so the numbers 0 to 99 each occur once per parent, in
            // the order 0, 37, 74, 11 and so on.
            tree.Add(parent, std::u16string(text.begin(), text.end()),
                     std::u16string(text.begin(), text.end()));
        }
    }
    double fill = testing::SecondsSince(start);
    // 2,000 parents plus 2,000 times 100 children.
    ASSERT_EQ(tree.Count(), 202000);
    start = testing::BenchmarkClock::now();
    int found = 0;
    for (int p = 0; p < 2000; ++p) {
        std::string key = "N5_" + std::to_string(p);
        found += TreeViewFunc::NodeKeyExists(tree, std::u16string(key.begin(), key.end()));
    }
    double lookUp = testing::SecondsSince(start);
    EXPECT_EQ(found, 2000);
    start = testing::BenchmarkClock::now();
    // The parents themselves stay, so row p remains valid throughout; Clear then removes them.
    for (int p = 0; p < 2000; ++p) TreeViewFunc::RemoveChildren(tree, tree.Child(KeyedTree::kNoNode, p));
    tree.Clear();
    double removal = testing::SecondsSince(start);
    EXPECT_EQ(tree.Count(), 0);
    std::printf("fill %.3f s, 2000 look-ups %.6f s, removal %.3f s\n", fill, lookUp, removal);
}

}  // namespace
}  // namespace codrovan
