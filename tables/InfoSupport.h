#pragma once
// The one place where views of table entries are made, and a few whole-table lists of views.
// Every call makes new views; nothing is pooled or cached.
#include <cstdint>
#include <optional>
#include <vector>

#include "tables/IdentInfo.h"
#include "tables/IdentInfos.h"
#include "tables/LogModInfo.h"
#include "tables/LogModInfos.h"
#include "tables/ParamInfo.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProjInfo.h"
#include "tables/ProjInfos.h"

namespace codrovan::InfoSupport {

LogModInfo NewLogModInfo(int32_t newLogModuleNr);
PhysModInfo NewPhysModInfo(int32_t newVBModuleNr);
ProcInfo NewProcInfo(int32_t newProcNr);
ProjInfo NewProjInfo(int32_t newProjNr);
// A parameter: its number in the LocalIdent table.
ParamInfo NewParamInfo(int32_t newLocalIdentNr);
// A constant or identifier: its number in LocalIdent when isLocalIdent, else in Ident.
ConstInfo NewConstInfo(int32_t newIdentNr, bool isLocalIdent);
IdentInfo NewIdentInfo(int32_t newIdentNr, bool isLocalIdent);

// Every logical module in table order.
LogModInfos GetAllLogModInfos();
// Every logical module ordered by qualified name, ignoring case.
LogModInfos GetLogModInfosSorted();
// The logical modules, in table order, whose source state differs from state (0 leaves out the
// modules known only from libraries).
LogModInfos GetLogModInfosExceptState(int32_t state);
// The logical modules, in table order, of that unified type.
LogModInfos GetLogModInfosOfType(UnifiedModuleType unifiedType);

// Every constant of the Ident table in table order when allNonLocal, followed by every constant
// of the LocalIdent table when allLocal.
ConstInfos GetConstInfos(bool allNonLocal, bool allLocal);

// One view per procedure number of the list, from its first to its last element; an empty
// collection when there is no list.
ProcInfos ProcInfosFromArray(const std::optional<std::vector<int32_t>>& numbers);
// The elements 1 to count of a 1-based list of procedure numbers (element 0 unused); empty for a
// count of 0 or less.
ProcInfos ProcInfosFromList(const std::vector<int32_t>& numbers, int32_t count);

}  // namespace codrovan::InfoSupport
