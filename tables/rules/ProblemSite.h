#pragma once
// Where a problem lies, for the functions that raise a rule found in several places: each finder
// gives the place, the rule's owner raises it.
#include <cstdint>

#include "tables/rules/ProblemStore.h"

namespace codrovan {

// All a store needs of a problem besides its rule, value and text.
struct ProblemSite {
    int32_t FileNr = 0;
    int32_t ProcNr = 0;
    int32_t LineNr = 0;
    int32_t Reference = 0;
    ProblemRefType RefType{};
    int32_t VBModuleNr = 0;
};

}  // namespace codrovan
