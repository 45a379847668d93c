#pragma once
// Helpers for ordered and keyed containers.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PathResolve.h"
#include "platform/VBError.h"

namespace codrovan::CollFunc {

// Exchanges the items at two 1-based positions; a position outside the container raises
// error 9 (Subscript out of range).
template <class T>
void SwapCollectionItems(std::vector<T>& items, int32_t index1, int32_t index2) {
    const auto size = static_cast<int64_t>(items.size());
    if (index1 < 1 || index2 < 1 || index1 > size || index2 > size)
        throw VBError(9, "CollFunc.SwapCollectionItems", "Subscript out of range");
    std::swap(items[index1 - 1], items[index2 - 1]);
}

// True when the keyed list holds an entry under the key; keys compare without regard to case.
template <class T>
bool ExistsInCollection(const std::vector<std::pair<std::u16string, T>>& collection,
                        std::u16string_view key) {
    for (const auto& entry : collection)
        if (PathResolve::EqualsNoCase(entry.first, key)) return true;
    return false;
}

// True when a keyed container (with `contains` or `Exists`) holds the key; the container's own
// comparison decides about case.
template <class Container>
bool ExistsInCollection(const Container& collection, std::u16string_view key) {
    if constexpr (requires { collection.Exists(key); }) {
        return collection.Exists(key);
    } else {
        return collection.contains(typename Container::key_type(key));
    }
}

}  // namespace codrovan::CollFunc
