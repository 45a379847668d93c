#pragma once
// Ordered list of node references (1-based). Lists built by queries hold references and own
// nothing; the same node may stand in several lists.
#include <memory>
#include <string_view>
#include <vector>

namespace codrovan {

class xmlNode;
using xmlNodePtr = std::shared_ptr<xmlNode>;

class XMLNodes {
  public:
    // Appends a node and returns it (the reference holds until the list changes).
    const xmlNodePtr& Add(xmlNodePtr newNode);
    xmlNodePtr First() const { return items_.empty() ? nullptr : items_.front(); }
    xmlNodePtr Last() const { return items_.empty() ? nullptr : items_.back(); }
    // Evaluates a slash path with this list as the starting set.
    XMLNodes GetNodes(std::u16string_view xPath) const;
    // 1-based; an index outside 1..Count is error 9.
    xmlNodePtr Item(long index) const;
    long Count() const { return static_cast<long>(items_.size()); }
    // Appends, in their order, the nodes of newNodes not already in the list (by identity).
    void Join(const XMLNodes& newNodes);
    void Remove(long index);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    // The nodes, taken out of the list, which is left empty.
    std::vector<xmlNodePtr> Take() { return std::move(items_); }

    // The children of every node of the list, in order, without duplicates.
    XMLNodes ChildNodes() const;
    // One path step: a name test ("*", "." or empty, or an element name) and an optional index.
    XMLNodes SelectStep(std::u16string_view step) const;

  private:
    std::vector<xmlNodePtr> items_;
};

}  // namespace codrovan
