#include "tables/StructEntryNrDecoder.h"

#include "tables/AnalysisContext.h"
#include "tables/Tables.h"
#include "vbruntime/BinarySearcher.h"

namespace codrovan {

namespace {

// The comparison of BinarySearch_Compare for one structure.
int CompareWith(int64_t number, const StructRecord& rec) {
    const int64_t base = rec.EntryBase;
    const int64_t count = static_cast<int64_t>(rec.Entries.size());
    if (number <= base) return 1;
    if (number > base + count) return -1;
    return 0;
}

}  // namespace

bool StructEntryNrDecoder::Decode(int32_t structEntryNr) {
    number_ = structEntryNr;
    // Every reference to a structure's entry is decoded, some several times: the search reads the
    // table directly instead of through an owner's answer per probe.
    const StructTable& structs = Structs();
    const int32_t count = structs.Count();
    // The ranges of the structures do not overlap (each starts where the one before it ends, and
    // entries are only added to the last), so the structure that held the last number, when it
    // holds this one too, is the one the search would find: references to the entries of one
    // structure mostly come together.
    if (structNr_ >= 1 && structNr_ <= count && CompareWith(number_, structs[structNr_]) == 0) {
        entryNr_ = number_ - structs[structNr_].EntryBase;
        return true;
    }
    // The passes over the reference table meet the entries of many structures in turn, and the
    // same entries again and again.
    int32_t& guess = guesses_[static_cast<uint32_t>(number_) % kGuesses];
    if (guess >= 1 && guess <= count && CompareWith(number_, structs[guess]) == 0) {
        structNr_ = guess;
        entryNr_ = number_ - structs[guess].EntryBase;
        return true;
    }
    const int32_t index =
        BinarySearcher::Search(count, [&](int32_t nr) { return CompareWith(number_, structs[nr]); });
    if (index < 1 || index > count) {
        structNr_ = entryNr_ = 0;
        return false;
    }
    guess = index;
    structNr_ = index;
    entryNr_ = number_ - structs[index].EntryBase;
    return true;
}

int StructEntryNrDecoder::BinarySearch_Compare(int32_t index) const {
    return CompareWith(number_, Structs()[index]);
}

StructEntryNrDecoder& StructEntryNrDecoder::Shared() {
    return AnalysisContext::Current().Part<StructEntryNrDecoder>();
}

}  // namespace codrovan
