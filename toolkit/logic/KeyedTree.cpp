/*
 * Stores the nodes in one vector whose indexes serve as handles, with a key map and a list of free
 * slots beside it. Slot 0 is a hidden root that callers address as kNoNode; Inner and Outer
 * translate between the two. Changes of structure or order are bracketed by a Before and an After
 * call to the observers, while the other setters report once the value is stored. Renumber keeps a
 * node's stored row equal to its place in the parent's list, which Remove, NextSibling and Resort
 * rely on.
 */
#include "toolkit/logic/KeyedTree.h"

#include <algorithm>

#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// Tree views order children by text without regard to letter case.
bool TextBefore(std::u16string_view a, std::u16string_view b) {
    // Strictly before: texts that differ only in case are not before each other, as the sorting
    // and searching below require.
    return VBBuiltins::StrComp(a, b, VBBuiltins::CompareMethod::Text) < 0;
}

}  // namespace

// The root has no entry in keys_ and is not counted, so a new tree has Count 0 and even the empty
// key is still available.
KeyedTree::KeyedTree() {
    nodes_.emplace_back();
    nodes_[kRoot].used = true;
    nodes_[kRoot].expanded = true;
}

void KeyedTree::AddObserver(Observer* observer) {
    observers_.push_back(observer);
}

void KeyedTree::RemoveObserver(Observer* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

KeyedTree::NodeId KeyedTree::Add(NodeId parent, std::u16string key, std::u16string text, int32_t icon,
                                 Tag tag) {
    NodeId inner = Inner(parent);
    // Both refusals come before the first observer call, so a view never sees a BeforeAdd without
    // its AfterAdd.
    if (!Contains(inner) || keys_.contains(key)) return kNoNode;
    std::vector<NodeId>& siblings = nodes_[inner].children;
    size_t row = siblings.size();
    if (nodes_[inner].sorted) {
        // Equal texts keep their order of arrival: "b" added to a, B, c lands at row 2, after B.
        auto at = std::upper_bound(
            siblings.begin(), siblings.end(), text,
            [this](const std::u16string& t, NodeId n) { return TextBefore(t, nodes_[n].text); });
        row = static_cast<size_t>(at - siblings.begin());
    }
    // The row is already fixed here, so a handler must not change the tree.
    for (Observer* o : observers_) o->BeforeAdd(parent, static_cast<int>(row));
    NodeId id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<NodeId>(nodes_.size());
        nodes_.emplace_back();
    }
    Node& n = nodes_[id];
    // A reused slot starts again from the defaults.
    n = Node{};
    n.key = std::move(key);
    n.text = std::move(text);
    n.icon = icon;
    n.tag = tag;
    n.used = true;
    n.parent = inner;
    keys_.emplace(n.key, id);
    // The parent is looked up again because emplace_back may have moved the vector's storage,
    // leaving siblings dangling.
    Node& p = nodes_[inner];
    p.children.insert(p.children.begin() + static_cast<std::ptrdiff_t>(row), id);
    Renumber(p, row);
    ++count_;
    for (Observer* o : observers_) o->AfterAdd(id);
    return id;
}

void KeyedTree::Renumber(Node& parent, size_t from) {
    for (size_t i = from; i < parent.children.size(); ++i)
        nodes_[parent.children[i]].row = static_cast<int32_t>(i);
}

void KeyedTree::Free(NodeId node) {
    // Depth first without recursion: deep trees of calls would exhaust the stack.
    std::vector<NodeId> pending{node};
    while (!pending.empty()) {
        NodeId id = pending.back();
        pending.pop_back();
        Node& n = nodes_[id];
        // The children are queued before the reset of the node wipes their list. Resetting also
        // clears used, which makes Contains false for the old handle.
        pending.insert(pending.end(), n.children.begin(), n.children.end());
        keys_.erase(n.key);
        n = Node{};
        free_.push_back(id);
        --count_;
    }
}

void KeyedTree::Remove(NodeId node) {
    if (node == kRoot || !Contains(node)) return;
    // Parent and row are read first, since Free resets the node. Observers hear of the subtree's
    // top row only, not of its descendants.
    NodeId parent = nodes_[node].parent;
    int32_t row = nodes_[node].row;
    for (Observer* o : observers_) o->BeforeRemove(Outer(parent), row, row);
    Node& p = nodes_[parent];
    p.children.erase(p.children.begin() + row);
    Renumber(p, static_cast<size_t>(row));
    Free(node);
    for (Observer* o : observers_) o->AfterRemove();
}

void KeyedTree::RemoveChildren(NodeId node) {
    NodeId inner = Inner(node);
    if (!Contains(inner) || nodes_[inner].children.empty()) return;
    int last = static_cast<int>(nodes_[inner].children.size()) - 1;
    for (Observer* o : observers_) o->BeforeRemove(node, 0, last);
    // The list is detached first, so the parent no longer refers to the slots that Free gives
    // back.
    std::vector<NodeId> children = std::move(nodes_[inner].children);
    nodes_[inner].children.clear();
    for (NodeId child : children) Free(child);
    for (Observer* o : observers_) o->AfterRemove();
}

void KeyedTree::Clear() {
    RemoveChildren(kNoNode);
}

KeyedTree::NodeId KeyedTree::Find(std::u16string_view key) const {
    auto it = keys_.find(std::u16string(key));
    return it == keys_.end() ? kNoNode : it->second;
}

bool KeyedTree::Contains(NodeId node) const {
    return node >= 0 && static_cast<size_t>(node) < nodes_.size() && nodes_[node].used;
}

KeyedTree::NodeId KeyedTree::Parent(NodeId node) const {
    return Outer(nodes_[node].parent);
}

int32_t KeyedTree::ChildCount(NodeId node) const {
    return static_cast<int32_t>(nodes_[Inner(node)].children.size());
}

KeyedTree::NodeId KeyedTree::Child(NodeId node, int32_t row) const {
    const std::vector<NodeId>& children = nodes_[Inner(node)].children;
    return row >= 0 && static_cast<size_t>(row) < children.size() ? children[row] : kNoNode;
}

KeyedTree::NodeId KeyedTree::NextSibling(NodeId node) const {
    // After the last sibling the row is out of range, and Child answers kNoNode.
    return Child(Parent(node), nodes_[node].row + 1);
}

void KeyedTree::SetText(NodeId node, std::u16string text) {
    // The node keeps its row. Under a sorted parent Resort must follow before the next Add, whose
    // binary search needs ordered siblings.
    nodes_[node].text = std::move(text);
    for (Observer* o : observers_) o->Changed(node);
}

void KeyedTree::SetIcon(NodeId node, int32_t icon) {
    nodes_[node].icon = icon;
    for (Observer* o : observers_) o->Changed(node);
}

void KeyedTree::SetTag(NodeId node, Tag tag) {
    nodes_[node].tag = tag;
    for (Observer* o : observers_) o->Changed(node);
}

void KeyedTree::SetSorted(NodeId node, bool sorted) {
    Node& n = nodes_[Inner(node)];
    if (n.sorted == sorted) return;
    n.sorted = sorted;
    // Switching the flag off leaves the children in their present order, and fewer than two need
    // no reorder notice.
    if (!sorted || n.children.size() < 2) return;
    for (Observer* o : observers_) o->BeforeReorder(node);
    std::stable_sort(n.children.begin(), n.children.end(),
                     [this](NodeId a, NodeId b) { return TextBefore(nodes_[a].text, nodes_[b].text); });
    Renumber(n, 0);
    for (Observer* o : observers_) o->AfterReorder(node);
}

void KeyedTree::Resort(NodeId node) {
    if (!Contains(node) || node == kRoot) return;
    Node& p = nodes_[nodes_[node].parent];
    if (!p.sorted) return;
    std::vector<NodeId>& siblings = p.children;
    const auto row = static_cast<size_t>(nodes_[node].row);
    const std::u16string& text = nodes_[node].text;
    // Already in order between its neighbours: a stable sort would leave it where it is.
    const bool afterPrevious = row == 0 || !TextBefore(text, nodes_[siblings[row - 1]].text);
    const bool beforeNext = row + 1 == siblings.size() || !TextBefore(nodes_[siblings[row + 1]].text, text);
    if (afterPrevious && beforeNext) return;
    NodeId parent = Outer(nodes_[node].parent);
    for (Observer* o : observers_) o->BeforeReorder(parent);
    // The node is taken out first, because the search needs the remaining siblings in order.
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(row));
    auto at =
        std::upper_bound(siblings.begin(), siblings.end(), text,
                         [this](const std::u16string& t, NodeId n) { return TextBefore(t, nodes_[n].text); });
    // The position is kept as a number because the insert may invalidate the iterator.
    const size_t to = static_cast<size_t>(at - siblings.begin());
    siblings.insert(at, node);
    // Rows before the smaller position are unaffected: a move from 4 to 1, or from 1 to 4,
    // renumbers from 1 on.
    Renumber(p, std::min(row, to));
    for (Observer* o : observers_) o->AfterReorder(parent);
}

void KeyedTree::SetExpanded(NodeId node, bool expanded) {
    // Unlike in SetSorted, kNoNode does not stand for the root here and is ignored.
    if (node == kNoNode || nodes_[node].expanded == expanded) return;
    nodes_[node].expanded = expanded;
    for (Observer* o : observers_) {
        // An observer that turned the state back (a tree that keeps its root open) has told every
        // observer of the newer state already; the stale notice goes no further.
        if (nodes_[node].expanded != expanded) return;
        if (expanded)
            o->Expanded(node);
        else
            o->Collapsed(node);
    }
}

}  // namespace codrovan
