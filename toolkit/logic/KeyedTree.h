#pragma once
// The program's one tree: nodes with a unique key, a text, an icon slot, an optional number tag,
// a sort flag and an expanded flag, kept without a window so that reports and tree windows fill
// and read the same structure. A view follows it through its observers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace codrovan {

class KeyedTree {
  public:
    // A node's handle; handles of removed nodes may be reused by later nodes.
    using NodeId = int32_t;
    static constexpr NodeId kNoNode = -1;
    using Tag = std::optional<int64_t>;

    // What a view needs to follow the tree. Row numbers are 0-based positions among the parent's
    // children; the parent kNoNode stands for the top level.
    class Observer {
      public:
        virtual ~Observer() = default;
        virtual void BeforeAdd(NodeId parent, int row) {}
        virtual void AfterAdd(NodeId node) {}
        virtual void BeforeRemove(NodeId parent, int firstRow, int lastRow) {}
        virtual void AfterRemove() {}
        // Text, icon or tag changed.
        virtual void Changed(NodeId node) {}
        // The children of the node changed order (its sort flag was set).
        virtual void BeforeReorder(NodeId parent) {}
        virtual void AfterReorder(NodeId parent) {}
        virtual void Expanded(NodeId node) {}
        virtual void Collapsed(NodeId node) {}
    };

    KeyedTree();

    void AddObserver(Observer* observer);
    void RemoveObserver(Observer* observer);

    // A node as the last child of parent (kNoNode: at the top level), or in text order when the
    // parent is sorted. A key already in use gives kNoNode and changes nothing.
    NodeId Add(NodeId parent, std::u16string key, std::u16string text, int32_t icon = 0, Tag tag = {});
    // Removes the node with its subtree.
    void Remove(NodeId node);
    // Removes every child of the node, with their subtrees; the node stays.
    void RemoveChildren(NodeId node);
    void Clear();

    // The node with the key (exact letter case), kNoNode when absent.
    NodeId Find(std::u16string_view key) const;
    // True for a handle of a node in the tree.
    bool Contains(NodeId node) const;
    int32_t Count() const { return count_; }

    const std::u16string& Key(NodeId node) const { return nodes_[node].key; }
    const std::u16string& Text(NodeId node) const { return nodes_[node].text; }
    int32_t Icon(NodeId node) const { return nodes_[node].icon; }
    const Tag& TagOf(NodeId node) const { return nodes_[node].tag; }
    bool Sorted(NodeId node) const { return nodes_[node].sorted; }
    bool IsExpanded(NodeId node) const { return nodes_[node].expanded; }
    // kNoNode for a top-level node.
    NodeId Parent(NodeId node) const;
    int32_t ChildCount(NodeId node) const;
    NodeId Child(NodeId node, int32_t row) const;
    // The node's position among its siblings.
    int32_t Row(NodeId node) const { return nodes_[node].row; }
    NodeId NextSibling(NodeId node) const;

    void SetText(NodeId node, std::u16string text);
    void SetIcon(NodeId node, int32_t icon);
    void SetTag(NodeId node, Tag tag);
    // Switching the flag on sorts the children once; later children are inserted in order.
    void SetSorted(NodeId node, bool sorted);
    // Raises Expanded or Collapsed when the state changes.
    void SetExpanded(NodeId node, bool expanded);
    // Moves a node whose text changed to its place among the children of a sorted parent, as
    // sorting the parent again would, without sorting the other children again.
    void Resort(NodeId node);

  private:
    static constexpr NodeId kRoot = 0;
    struct Node {
        std::u16string key;
        std::u16string text;
        int32_t icon = 0;
        Tag tag;
        bool sorted = false;
        bool expanded = false;
        bool used = false;
        NodeId parent = kNoNode;
        int32_t row = 0;
        std::vector<NodeId> children;
    };
    NodeId Inner(NodeId parent) const { return parent == kNoNode ? kRoot : parent; }
    NodeId Outer(NodeId parent) const { return parent == kRoot ? kNoNode : parent; }
    void Free(NodeId node);
    void Renumber(Node& parent, size_t from);

    std::vector<Node> nodes_;
    std::vector<NodeId> free_;
    std::unordered_map<std::u16string, NodeId> keys_;
    std::vector<Observer*> observers_;
    int32_t count_ = 0;
};

}  // namespace codrovan
