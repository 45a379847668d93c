#pragma once
// An ordered collection of logical module views.
#include <cstdint>
#include <string>

#include "tables/LogModInfo.h"
#include "tables/ViewList.h"

namespace codrovan {

class LogModInfos : public ViewList<LogModInfo> {
  public:
    LogModInfos() : ViewList<LogModInfo>("LogModInfos") {}

    // Appends the view (a number is wrapped in a new view); duplicates are allowed.
    void Add(const LogModInfo& logMod) { Append(logMod); }
    void Add(int32_t logModuleNr) { Append(LogModInfo(logModuleNr)); }
    // Appends every item of the other collection; nothing for none.
    void Join(const LogModInfos* other) {
        if (other != nullptr) AppendAll(*other);
    }
    void Join(const LogModInfos& other) { AppendAll(other); }
    // A new collection without repeated module numbers (first occurrence kept).
    LogModInfos Unique() const { return UniqueOf<LogModInfos>(); }
    // Orders the items by qualified name, ignoring case.
    void SortByQualifiedName();
    // The items' qualified display names joined with ", "; empty for no items.
    std::u16string DisplayString() const;
};

}  // namespace codrovan
