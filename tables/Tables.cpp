#include "tables/Tables.h"

#include <string>

#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/TablesGeneration.h"

namespace codrovan {

void RaiseSubscriptOutOfRange(const char* table) {
    throw VBError(9, "Tables." + std::string(table), "Subscript out of range");
}

const std::u16string& RareText::Empty() {
    static const std::u16string kEmpty;
    return kEmpty;
}

const ProcRareFields& ProcRareBox::Empty() {
    static const ProcRareFields kEmpty;
    return kEmpty;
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

namespace {
uint64_t& Generation() {
    static uint64_t generation = 0;
    return generation;
}
}  // namespace

uint64_t TablesGeneration() {
    return Generation();
}

void FileTable::Reset() {
    Table<FileRecord>::Reset();
    PathIndex.clear();
    FileNameIndex.clear();
    ModuleNameIndex.clear();
    DependencyPairs.Clear();
    ContentBytes = 0;
    ++Generation();
}

AnalysisTables& AnalysisTables::MakeCurrent() {
    return AnalysisContext::Current();
}

}  // namespace codrovan
