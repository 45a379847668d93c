#pragma once
// The reference table: one entry per use of a program element that phase 2 meets, appended in
// the order of the files and lines analysed. The passes after phase 2 rely on that order (the
// entries of one file, and of one procedure, are contiguous).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace codrovan {

// 24 bytes: the two kinds and the file number fit in one word (a large file holds millions of
// references). The file number fits because the file table holds at most 32,767 files.
struct XRefRecord {
    int8_t Kind = 0;        // ReferenceKind, 1 to 31
    int8_t TargetKind = 0;  // 1 to 11
    int16_t FileNr = 0;
    int32_t VBModuleNr = 0;
    int32_t ProcNr = 0;
    int32_t LineNr = 0;
    int32_t TargetNr = 0;
    int32_t ExtraNr = 0;  // a passed argument: the receiving parameter (LocalIdent), 0 when unknown
};
static_assert(sizeof(XRefRecord) == 24);

class XRefTable {
  public:
    static constexpr int32_t kStartCapacity = 4096;
    // Growth doubles up to this capacity and adds it from then on, which bounds both the number of
    // re-allocations and the room left unused at the end of a large table. A power of two: entry
    // numbers split into block and place by a shift and a mask.
    static constexpr int32_t kLinearStep = 131072;
    static constexpr int kBlockShift = 17;
    static_assert(kLinearStep == 1 << kBlockShift);

    XRefTable() { Reset(); }
    // Count 0, capacity 4096.
    void Reset();
    // Appends one entry (growing the capacity when full) and returns its number. A failed growth
    // leaves entries, count and capacity as they were. Inline while there is room: phase 2 appends
    // for most words it resolves.
    int32_t Append(const XRefRecord& record) {
        if (count_ >= capacity_) [[unlikely]]
            Grow();
        // A block holds only the entries written to it (a truncated table keeps its tail for
        // reuse): room reserved but never written is never touched, so the end of the last block
        // costs no memory, and growth fills no entries that are overwritten anyway.
        std::vector<XRefRecord>& block = blocks_[static_cast<size_t>(count_ >> kBlockShift)];
        const auto place = static_cast<size_t>(count_ & (kLinearStep - 1));
        if (place < block.size())
            block[place] = record;
        else
            block.push_back(record);  // within the reserved room: never reallocates
        return ++count_;
    }
    // Drops the entries after the first count (keeping the capacity); a larger count does nothing.
    void Truncate(int32_t count);
    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }
    // Entry nr, 1 to Count(); any other number raises error 9. Inline: the passes after phase 2
    // read every entry several times.
    XRefRecord& operator[](int32_t nr) {
        if (nr < 1 || nr > count_) [[unlikely]]
            RaiseOutOfRange();
        return At(nr - 1);
    }
    const XRefRecord& operator[](int32_t nr) const {
        if (nr < 1 || nr > count_) [[unlikely]]
            RaiseOutOfRange();
        return At(nr - 1);
    }

    // Calls visit(nr, entry) for the entries 1 to Count() in number order, block by block: a walk
    // over every entry without the range check and block look-up of operator[] at each. The visit
    // must not append to the table.
    template <class Visit>
    void ForEach(Visit&& visit) {
        ForEachIn(*this, visit);
    }
    template <class Visit>
    void ForEach(Visit&& visit) const {
        ForEachIn(*this, visit);
    }

  private:
    template <class Table, class Visit>
    static void ForEachIn(Table& table, Visit& visit) {
        const int32_t count = table.count_;
        int32_t nr = 0;
        for (auto& block : table.blocks_) {
            // A truncated table keeps the tail of its last block: only the entries counted are walked.
            const size_t entries = std::min(block.size(), static_cast<size_t>(count - nr));
            auto* entry = block.data();
            for (size_t i = 0; i < entries; ++i) visit(++nr, entry[i]);
            if (nr == count) return;
        }
    }

    [[noreturn]] static void RaiseOutOfRange();
    // Room for one more entry.
    void Grow();
    XRefRecord& At(int32_t index) {
        return blocks_[static_cast<size_t>(index >> kBlockShift)]
                      [static_cast<size_t>(index & (kLinearStep - 1))];
    }
    const XRefRecord& At(int32_t index) const {
        return blocks_[static_cast<size_t>(index >> kBlockShift)]
                      [static_cast<size_t>(index & (kLinearStep - 1))];
    }

    // Entry n is at index n - 1 of the blocks laid end to end. The first block grows by doubling up
    // to kLinearStep entries; each growth after that adds a block of its own, so that a large table
    // is never copied (a copy held the old and the new room at once, the peak of a large analysis)
    // and never keeps more than one block unused.
    std::vector<std::vector<XRefRecord>> blocks_;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

// The analysis' reference table; emptied with the other tables before phase 1.
XRefTable& XRefs();

}  // namespace codrovan
