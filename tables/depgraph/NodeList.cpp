/*
 * Keeps shared nodes in a vector in insertion order and, from the first non-empty key on, an index
 * that finds them by key. Once the index exists, its key column runs parallel to the entries, so
 * an append or removal has to change both, and the map too when the entry has a key. Nodes are
 * matched by pointer, not by content.
 */
#include "tables/depgraph/NodeList.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/CaseFold.h"
#include "platform/VBError.h"

namespace codrovan {

namespace {

// Folds each character as FoldedEqual does: keys that compare equal must hash alike, or the map
// would miss them. The transparent tag lets a lookup take a view without building a string.
struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view key) const {
        std::uint64_t h = 1469598103934665603ull;
        for (char16_t c : key) h = (h ^ CaseFold::Fold(c)) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (CaseFold::Fold(a[i]) != CaseFold::Fold(b[i])) return false;
        return true;
    }
};

}  // namespace

struct NodeList::KeyIndex {
    // The key of each entry, parallel to the entries; empty for an entry stored without one.
    std::vector<std::u16string> keyAt;
    // Holds its own reference to each keyed node, so a map entry left behind by a removal would
    // keep the node alive.
    std::unordered_map<std::u16string, NodeRef, FoldedHash, FoldedEqual> byKey;
};

NodeList NodeList::Absent() {
    NodeList list;
    list.present_ = false;
    return list;
}

// The index is duplicated, while the nodes stay shared between both lists.
NodeList::NodeList(const NodeList& other)
    : items_(other.items_),
      keys_(other.keys_ ? std::make_unique<KeyIndex>(*other.keys_) : nullptr),
      present_(other.present_) {}

NodeList& NodeList::operator=(const NodeList& other) {
    if (this != &other) {
        // The copy is complete before this list changes, so a failed allocation leaves it as it
        // was.
        NodeList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Defined here, where KeyIndex is complete, because the unique_ptr member must be able to delete
// one.
NodeList::NodeList() = default;
NodeList::NodeList(NodeList&& other) noexcept = default;
NodeList& NodeList::operator=(NodeList&& other) noexcept = default;
NodeList::~NodeList() = default;

const NodeRef& NodeList::Item(std::int32_t position) const {
    if (position < 1 || position > Count()) throw VBError(9, "NodeList.Item", "Subscript out of range");
    return items_[static_cast<std::size_t>(position - 1)];
}

const NodeRef& NodeList::Item(std::u16string_view key) const {
    if (keys_) {
        auto found = keys_->byKey.find(key);
        if (found != keys_->byKey.end()) return found->second;
    }
    throw VBError(5, "NodeList.Item", "Invalid procedure call or argument");
}

bool NodeList::Exists(std::u16string_view key) const {
    return keys_ && keys_->byKey.find(key) != keys_->byKey.end();
}

void NodeList::Add(NodeRef node, std::u16string_view key) {
    if (!present_) throw VBError(91, "NodeList.Add", "Object variable or With block variable not set");
    if (!key.empty()) {
        if (!keys_) {
            keys_ = std::make_unique<KeyIndex>();
            // Earlier entries get empty keys: after two keyless adds, adding "A" makes keyAt "",
            // "", "A".
            keys_->keyAt.resize(items_.size());
        }
        if (keys_->byKey.find(key) != keys_->byKey.end())
            throw VBError(457, "NodeList.Add",
                          "This key is already associated with an element of this collection");
        // The node is copied here because the push_back below moves it away.
        keys_->byKey.emplace(std::u16string(key), node);
    }
    if (keys_) keys_->keyAt.emplace_back(key);
    items_.push_back(std::move(node));
}

void NodeList::Remove(std::int32_t position) {
    if (position < 1 || position > Count()) throw VBError(9, "NodeList.Remove", "Subscript out of range");
    const auto index = static_cast<std::size_t>(position - 1);
    if (keys_) {
        auto& key = keys_->keyAt[index];
        // Must precede the keyAt erase, after which key would refer to the next entry's text.
        if (!key.empty()) keys_->byKey.erase(key);
        keys_->keyAt.erase(keys_->keyAt.begin() + static_cast<std::ptrdiff_t>(index));
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool NodeList::Contains(const clsDepGraphNode* node) const {
    for (const auto& item : items_)
        if (item.get() == node) return true;
    return false;
}

bool NodeList::RemoveFirst(const clsDepGraphNode* node) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == node) {
            Remove(static_cast<std::int32_t>(i + 1));
            return true;
        }
    }
    return false;
}

void NodeList::RemoveEvery(const clsDepGraphNode* node) {
    if (!keys_) {
        items_.erase(std::remove_if(items_.begin(), items_.end(),
                                    [node](const NodeRef& item) { return item.get() == node; }),
                     items_.end());
        return;
    }
    // Going from the back, a removal shifts only entries already checked, so none is skipped.
    for (std::size_t i = items_.size(); i-- > 0;)
        if (items_[i].get() == node) Remove(static_cast<std::int32_t>(i + 1));
}

void NodeList::RemoveFirstEntries(const std::vector<NodeRef>& nodes) {
    std::unordered_set<const clsDepGraphNode*> pending;
    for (const NodeRef& node : nodes) pending.insert(node.get());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // The set gives up a node at its first match, so later duplicates stay: removing A and C
        // from A, B, A, C leaves B, A. A node given twice still removes one entry.
        if (pending.erase(items_[i].get()) != 0) {
            if (keys_ && !keys_->keyAt[i].empty()) keys_->byKey.erase(keys_->keyAt[i]);
            continue;
        }
        if (kept != i) {
            items_[kept] = std::move(items_[i]);
            if (keys_) keys_->keyAt[kept] = std::move(keys_->keyAt[i]);
        }
        ++kept;
    }
    items_.resize(kept);
    if (keys_) keys_->keyAt.resize(kept);
}

}  // namespace codrovan
