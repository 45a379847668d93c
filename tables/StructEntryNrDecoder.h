#pragma once
// Turns a global entry number of the Struct table back into the structure and the position of
// the entry inside it. Structure k owns the numbers EntryBase + 1 to EntryBase + its entry count,
// so the ranges ascend with the table order and a binary search over the structures finds the
// owner.
#include <array>
#include <cstddef>
#include <cstdint>

namespace codrovan {

class StructEntryNrDecoder {
  public:
    StructEntryNrDecoder() = default;
    StructEntryNrDecoder(const StructEntryNrDecoder&) = delete;
    StructEntryNrDecoder& operator=(const StructEntryNrDecoder&) = delete;

    // True when the number lies in some structure's range; StructNr and EntryNr then give the
    // structure and the 1-based position. False otherwise, with both results 0.
    bool Decode(int32_t structEntryNr);
    int32_t StructNr() const { return structNr_; }
    int32_t EntryNr() const { return entryNr_; }

    // The comparison for one probe of the search: 1 the wanted structure lies before this one,
    // -1 after it, 0 this one.
    int BinarySearch_Compare(int32_t index) const;

    // The instance the structure table of the current analysis shares: its guesses are that
    // table's structures, so it belongs to the analysis context as the table does.
    static StructEntryNrDecoder& Shared();

  private:
    // The structure that held a number seen before, by the low bits of the number: a guess that
    // the table confirms before it is taken, so it can never answer wrong.
    static constexpr size_t kGuesses = 512;
    std::array<int32_t, kGuesses> guesses_{};
    int32_t number_ = 0;
    int32_t structNr_ = 0;
    int32_t entryNr_ = 0;
};

}  // namespace codrovan
