#include "database/Tables.h"

#include <string>

#include "database/XRefTable.h"
#include "database/modLogModule.h"
#include "platform/VBError.h"

namespace codrovan {

void RaiseSubscriptOutOfRange(const char* table) {
    throw VBError(9, "Tables." + std::string(table), "Subscript out of range");
}

const std::vector<int32_t>& ProcTable::ProcsOfFile(int32_t fileNr) const {
    if (indexedCount_ != Count()) {
        procsOfFile_.clear();
        for (int32_t nr = 1; nr <= Count(); ++nr) procsOfFile_[(*this)[nr].FileNr].push_back(nr);
        indexedCount_ = Count();
    }
    static const std::vector<int32_t> kNone;
    const auto found = procsOfFile_.find(fileNr);
    return found == procsOfFile_.end() ? kNone : found->second;
}

void FileTable::Reset() {
    Table<FileRecord>::Reset();
    PathIndex.clear();
    FileNameIndex.clear();
    ModuleNameIndex.clear();
    DependencyPairs.clear();
}

FileTable& Files() {
    static FileTable table;
    return table;
}

ProjTable& Projs() {
    static ProjTable table;
    return table;
}

IdentTable& Idents() {
    static IdentTable table("Ident", 100);
    return table;
}

IdentTable& LocalIdents() {
    static IdentTable table("LocalIdent", 1000);
    return table;
}

StructTable& Structs() {
    static StructTable table;
    return table;
}

CtrlTable& Ctrls() {
    static CtrlTable table;
    return table;
}

FRXEntryTable& FRXEntries() {
    static FRXEntryTable table;
    return table;
}

VBModuleTable& VBModules() {
    static VBModuleTable table;
    return table;
}

LogModuleTable& LogModules() {
    static LogModuleTable table;
    return table;
}

ProcTable& Procs() {
    static ProcTable table;
    return table;
}

AnalysisTotals& Totals() {
    static AnalysisTotals totals;
    return totals;
}

void ResetAnalysisTables() {
    modLogModule::DropModuleFileIndex();
    Idents().Reset();
    LocalIdents().Reset();
    XRefs().Reset();
    Structs().Reset();
    Projs().Reset();
    Files().Reset();
    VBModules().Reset();
    LogModules().Reset();
    Procs().Reset();
    Ctrls().Reset();
    FRXEntries().Reset();
    Totals().Reset();
}

}  // namespace codrovan
