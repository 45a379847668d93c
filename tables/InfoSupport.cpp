/*
 * Wraps table numbers in view objects and scans the tables to gather collections of such views.
 * The New functions hand their number straight to the view's constructor and do not check its
 * range here. The scans run from 1 up to and including the table's Count, so their results keep
 * table order unless sorted. Nothing here writes to a table or keeps state between calls.
 */
#include "tables/InfoSupport.h"

#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/StringList.h"

namespace codrovan::InfoSupport {

LogModInfo NewLogModInfo(int32_t newLogModuleNr) {
    return LogModInfo(newLogModuleNr);
}

PhysModInfo NewPhysModInfo(int32_t newVBModuleNr) {
    return PhysModInfo(newVBModuleNr);
}

ProcInfo NewProcInfo(int32_t newProcNr) {
    return ProcInfo(newProcNr);
}

ProjInfo NewProjInfo(int32_t newProjNr) {
    return ProjInfo(newProjNr);
}

ParamInfo NewParamInfo(int32_t newLocalIdentNr) {
    return ParamInfo(newLocalIdentNr);
}

ConstInfo NewConstInfo(int32_t newIdentNr, bool isLocalIdent) {
    return ConstInfo(newIdentNr, isLocalIdent);
}

IdentInfo NewIdentInfo(int32_t newIdentNr, bool isLocalIdent) {
    return IdentInfo(newIdentNr, isLocalIdent);
}

LogModInfos GetAllLogModInfos() {
    LogModInfos result;
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr) result.Add(nr);
    return result;
}

LogModInfos GetLogModInfosSorted() {
    // The list pairs each qualified name with its module number, so the number travels with its
    // name through the sort and can be read back as Data.
    StringList<int64_t> list;
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr)
        list.Add(modVBModule::LogModuleQualifiedName(nr), nr);
    list.Sort(StringListSortMode::Text);
    LogModInfos result;
    for (int32_t index = 1; index <= list.Count(); ++index)
        result.Add(static_cast<int32_t>(list.Data(index)));
    return result;
}

LogModInfos GetLogModInfosExceptState(int32_t state) {
    LogModInfos result;
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr)
        if (LogModules()[nr].SourceState != state) result.Add(nr);
    return result;
}

LogModInfos GetLogModInfosOfType(UnifiedModuleType unifiedType) {
    LogModInfos result;
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr)
        if (modLogModule::GetUnifiedType(nr) == unifiedType) result.Add(nr);
    return result;
}

ConstInfos GetConstInfos(bool allNonLocal, bool allLocal) {
    ConstInfos result;
    // The two tables number their entries separately, so a number alone is ambiguous: each view
    // also gets isLocal. False comes first, which puts the Ident constants ahead of the local
    // ones.
    for (const bool isLocal : {false, true}) {
        if (!(isLocal ? allLocal : allNonLocal)) continue;
        const IdentTable& table = isLocal ? LocalIdents() : Idents();
        for (int32_t nr = 1; nr <= table.Count(); ++nr)
            if (table[nr].IsConst) result.Add(ConstInfo(nr, isLocal));
    }
    return result;
}

ProcInfos ProcInfosFromArray(const std::optional<std::vector<int32_t>>& numbers) {
    ProcInfos result;
    if (numbers)
        for (int32_t nr : *numbers) result.Add(nr);
    return result;
}

ProcInfos ProcInfosFromList(const std::vector<int32_t>& numbers, int32_t count) {
    ProcInfos result;
    // Caps count at the last existing element: with 4 elements (0 to 3) and a count of 5, last is
    // 3. The size is cast to a signed type before the subtraction, so an empty vector gives -1 and
    // the loop does not run.
    const int32_t last = std::min<int32_t>(count, static_cast<int32_t>(numbers.size()) - 1);
    for (int32_t index = 1; index <= last; ++index) result.Add(numbers[static_cast<size_t>(index)]);
    return result;
}

}  // namespace codrovan::InfoSupport
