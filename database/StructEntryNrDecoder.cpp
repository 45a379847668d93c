#include "database/StructEntryNrDecoder.h"

#include "database/Tables.h"

namespace codrovan {

StructEntryNrDecoder::StructEntryNrDecoder()
    : searcher_([this](int32_t index) { return BinarySearch_Compare(index); }) {}

bool StructEntryNrDecoder::Decode(int32_t structEntryNr) {
    number_ = structEntryNr;
    const int32_t count = Structs().Count();
    const int32_t index = count > 0 ? searcher_.BinarySearch(count) : 0;
    if (index < 1 || index > count) {
        structNr_ = entryNr_ = 0;
        return false;
    }
    structNr_ = index;
    entryNr_ = number_ - Structs()[index].EntryBase;
    return true;
}

int StructEntryNrDecoder::BinarySearch_Compare(int32_t index) const {
    const StructRecord& rec = Structs()[index];
    const int64_t base = rec.EntryBase;
    const int64_t count = static_cast<int64_t>(rec.Entries.size());
    if (number_ <= base) return 1;
    if (number_ > base + count) return -1;
    return 0;
}

StructEntryNrDecoder& StructEntryNrDecoder::Shared() {
    static StructEntryNrDecoder decoder;
    return decoder;
}

}  // namespace codrovan
