#pragma once
#include "database/IdentInfo.h"
#include "database/ViewList.h"

namespace codrovan {

class IdentInfos : public ViewList<IdentInfo> {
  public:
    IdentInfos() : ViewList<IdentInfo>("IdentInfos") {}

    void Add(const IdentInfo& ident) { Append(ident); }
    void Join(const IdentInfos& other) { AppendAll(other); }
};

}  // namespace codrovan
