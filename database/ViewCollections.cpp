// Members of the view collections that read the tables.
#include <unordered_set>

#include "database/LogModInfos.h"
#include "database/ProcInfos.h"
#include "database/ProcModule.h"
#include "database/modVBModule.h"

namespace codrovan {

void LogModInfos::SortByQualifiedName() {
    SortByText([](const LogModInfo& view) { return view.QualifiedName(); });
}

std::u16string LogModInfos::DisplayString() const {
    std::u16string text;
    for (const LogModInfo& view : items_) {
        if (&view != &items_.front()) text += u", ";
        text += view.DisplayName(1);
    }
    return text;
}

LogModInfos ProcInfos::GetLogModInfos() const {
    LogModInfos result;
    std::unordered_set<int32_t> seen;
    for (const ProcInfo& proc : items_) {
        const int32_t logModuleNr = proc.LogModInfo().Nr();
        if (seen.insert(logModuleNr).second) result.Add(logModuleNr);
    }
    return result;
}

void ProcInfos::SortByDisplayName() {
    SortByText([](const ProcInfo& view) { return ProcModule::GetDisplayName(view.Nr(), false, true); });
}

}  // namespace codrovan
