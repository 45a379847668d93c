#pragma once
// The keyed collection of the graph control's nodes and of each node's links: items in insertion
// order, addressed by key or by 1-based position, keys compared without regard to letter case
// through a hash, each key at most once. Failures are the collection's own numbers: 457 for a key
// already present, 5 for an absent key, 9 for a position out of range.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/VBError.h"

namespace codrovan {

template <class T>
class KeyedCollection {
  public:
    using Item = std::shared_ptr<T>;
    struct Entry {
        std::u16string key;
        Item item;
    };

    // source names the operation that reports a failure.
    explicit KeyedCollection(std::string source) : source_(std::move(source)) {}

    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Appends; a key already present in any letter case raises 457 and adds nothing.
    void Add(std::u16string_view key, Item item) {
        std::u16string folded = Fold(key);
        if (index_.count(folded)) Raise(457);
        entries_.push_back(Entry{std::u16string(key), std::move(item)});
        index_.emplace(std::move(folded), std::prev(entries_.end()));
    }
    // The item under key; absent raises 5.
    const Item& Get(std::u16string_view key) const {
        auto it = index_.find(Fold(key));
        if (it == index_.end()) Raise(5);
        return it->second->item;
    }
    // The item under key, or null.
    Item Find(std::u16string_view key) const {
        auto it = index_.find(Fold(key));
        return it == index_.end() ? nullptr : it->second->item;
    }
    // The item at a 1-based position; out of range raises 9. Positions are walked as a VB
    // collection walks them: the hosts ask for them rarely, keys are the fast road.
    const Item& At(int64_t position) const {
        if (position < 1 || position > int64_t(entries_.size())) Raise(9);
        auto it = entries_.begin();
        std::advance(it, position - 1);
        return it->item;
    }
    // Removes the item under key; absent raises 5.
    void Remove(std::u16string_view key) {
        auto it = index_.find(Fold(key));
        if (it == index_.end()) Raise(5);
        entries_.erase(it->second);
        index_.erase(it);
    }
    const Item& First() const { return entries_.front().item; }
    const Item& Last() const { return entries_.back().item; }

    // A copy of the items, for walks during which the collection changes.
    std::vector<Item> Items() const {
        std::vector<Item> out;
        out.reserve(entries_.size());
        for (const Entry& e : entries_) out.push_back(e.item);
        return out;
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    static std::u16string Fold(std::u16string_view key) {
        std::u16string out(key);
        for (char16_t& c : out) c = CaseFold::Fold(c);
        return out;
    }
    [[noreturn]] void Raise(int number) const;

    std::string source_;
    std::list<Entry> entries_;
    std::unordered_map<std::u16string, typename std::list<Entry>::iterator> index_;
};

// The standard texts of the collection's numbers.
[[noreturn]] void RaiseCollectionError(int number, const std::string& source);

template <class T>
void KeyedCollection<T>::Raise(int number) const {
    RaiseCollectionError(number, source_);
}

}  // namespace codrovan
