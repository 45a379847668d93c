#pragma once
// An ordered collection of project views.
#include <cstdint>

#include "tables/ProjInfo.h"
#include "tables/ViewList.h"

namespace codrovan {

class ProjInfos : public ViewList<ProjInfo> {
  public:
    ProjInfos() : ViewList<ProjInfo>("ProjInfos") {}

    // Appends the view (a number is wrapped in a new view); duplicates are allowed.
    void Add(const ProjInfo& proj) { Append(proj); }
    void Add(int32_t projNr) { Append(ProjInfo(projNr)); }
    // Appends every item of the other collection, duplicates included.
    void Join(const ProjInfos& other) { AppendAll(other); }
};

}  // namespace codrovan
