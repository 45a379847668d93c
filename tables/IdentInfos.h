#pragma once
// Ordered collections of identifier and constant views.
#include <cstdint>

#include "tables/IdentInfo.h"
#include "tables/ViewList.h"

namespace codrovan {

class IdentInfos : public ViewList<IdentInfo> {
  public:
    IdentInfos() : ViewList<IdentInfo>("IdentInfos") {}

    void Add(const IdentInfo& ident) { Append(ident); }
    void Join(const IdentInfos& other) { AppendAll(other); }
    // Some item is that identifier: the same number in the same table. A local and a
    // module-level identifier of the same number are different identifiers.
    bool Contains(int32_t identNr, bool isLocal) const;
    bool Contains(const IdentInfo& ident) const { return Contains(ident.Nr(), ident.IsLocal()); }
    // Orders the items by name, ignoring case.
    void SortByName();
};

class ConstInfos : public ViewList<ConstInfo> {
  public:
    ConstInfos() : ViewList<ConstInfo>("ConstInfos") {}

    void Add(const ConstInfo& constant) { Append(constant); }
    // A number alone does not tell which table it counts in.
    bool Contains(int32_t) const = delete;
    // Orders the items by their resolved values: texts first in binary order, then numbers and
    // Booleans (True as -1, False as 0) in ascending order.
    void SortByValue();
};

}  // namespace codrovan
