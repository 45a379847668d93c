#pragma once
// An ordered collection of procedure views.
#include <cstdint>

#include "tables/LogModInfos.h"
#include "tables/ProcInfo.h"
#include "tables/ViewList.h"

namespace codrovan {

class ProcInfos : public ViewList<ProcInfo> {
  public:
    ProcInfos() : ViewList<ProcInfo>("ProcInfos") {}

    // Appends the view (a number is wrapped in a new view); duplicates are allowed.
    void Add(const ProcInfo& proc) { Append(proc); }
    void Add(int32_t procNr) { Append(ProcInfo(procNr)); }
    // Appends every item of the other collection, duplicates included.
    void Join(const ProcInfos& other) { AppendAll(other); }
    // A new collection without repeated procedure numbers (first occurrence kept).
    ProcInfos Unique() const { return UniqueOf<ProcInfos>(); }
    // The logical modules of the items, each once, in order of first appearance.
    LogModInfos GetLogModInfos() const;
    // Orders the items by their fully qualified display names, ignoring case.
    void SortByDisplayName();
};

}  // namespace codrovan
