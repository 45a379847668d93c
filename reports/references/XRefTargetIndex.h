#pragma once
// The entries of the reference table grouped by their target: one pass counts the entries of each
// target, a second lays their numbers out target by target, in table order. Reports that list the
// referrers of every element walk only each element's slice instead of the whole table per element.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace codrovan {

class XRefTargetIndex {
  public:
    // Indexes the entries whose TargetKind is one of the kinds.
    explicit XRefTargetIndex(std::initializer_list<int32_t> targetKinds);

    // The entry numbers that point at the target, ascending; empty for a kind not indexed.
    std::span<const int32_t> EntriesTo(int32_t targetKind, int32_t targetNr) const;
    // The entries handed out by EntriesTo so far, and the table entries read to build the index:
    // what a report costs, counted instead of timed.
    int64_t EntriesVisited() const { return visited_; }
    int64_t EntriesRead() const { return read_; }

  private:
    struct KindSlices {
        int32_t kind = 0;
        std::vector<int32_t> start;  // start[nr] .. start[nr + 1] - 1 in entries
        std::vector<int32_t> entries;
    };
    std::vector<KindSlices> kinds_;
    mutable int64_t visited_ = 0;
    int64_t read_ = 0;
};

}  // namespace codrovan
