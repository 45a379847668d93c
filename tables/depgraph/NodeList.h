#pragma once
// The ordered list of graph nodes that edges, group members and a graph's nodes are kept in:
// 1-based positions in insertion order, an optional text key per entry (unique in the list,
// compared without regard to case, as the keys of a VB collection are). The same node may stand
// in a list more than once.
//
// A list is either present (possibly empty) or absent: a graph's release step and Destroy leave
// a node's lists absent so that the references between neighbours no longer hold each other
// alive. Reading an absent list finds it empty; adding to one is an error.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace codrovan {

class clsDepGraphNode;
using NodeRef = std::shared_ptr<clsDepGraphNode>;

class NodeList {
  public:
    NodeList();
    static NodeList Absent();

    NodeList(const NodeList& other);
    NodeList& operator=(const NodeList& other);
    NodeList(NodeList&& other) noexcept;
    NodeList& operator=(NodeList&& other) noexcept;
    ~NodeList();

    bool IsPresent() const { return present_; }
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

    // The entry at a 1-based position; outside the list: error 9.
    const NodeRef& Item(std::int32_t position) const;
    // The entry stored under a key; a key not in the list: error 5.
    const NodeRef& Item(std::u16string_view key) const;
    bool Exists(std::u16string_view key) const;

    // Appends the node, under the key when it is not empty. A key already in the list: error
    // 457, and nothing is added; an absent list: error 91.
    void Add(NodeRef node, std::u16string_view key = {});
    // Removes the entry at a 1-based position (error 9 outside the list); later entries move
    // down by one.
    void Remove(std::int32_t position);

    // Tests by identity, not by equal fields.
    bool Contains(const clsDepGraphNode* node) const;
    // Removes the first entry that is the node; false when there is none.
    bool RemoveFirst(const clsDepGraphNode* node);
    // Removes every entry that is the node.
    void RemoveEvery(const clsDepGraphNode* node);
    // Removes the first entry of each of the nodes, in one pass over the list.
    void RemoveFirstEntries(const std::vector<NodeRef>& nodes);

    auto begin() const { return items_.cbegin(); }
    auto end() const { return items_.cend(); }
    // The entry at a 0-based index, unchecked, for the inner loops of the graph algorithms.
    clsDepGraphNode* At(std::size_t index) const { return items_[index].get(); }

  private:
    struct KeyIndex;

    std::vector<NodeRef> items_;
    // Only lists that hold keys pay for the index: edge lists never do.
    std::unique_ptr<KeyIndex> keys_;
    bool present_ = true;
};

}  // namespace codrovan
