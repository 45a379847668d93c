/*
 * Groups the numbers of the reference entries by target with a counting sort, one list per target
 * kind. The constructor reads the table twice, first to size each target's slice and then to fill
 * it; EntriesTo only cuts out a slice and adds its length to the running count. The index is a
 * snapshot, so entries appended to the table afterwards are not in it.
 */
#include "reports/references/XRefTargetIndex.h"

#include <algorithm>

#include "tables/XRefTable.h"

namespace codrovan {

XRefTargetIndex::XRefTargetIndex(std::initializer_list<int32_t> targetKinds) {
    for (int32_t kind : targetKinds) kinds_.push_back({kind, {}, {}});
    const XRefTable& table = XRefs();
    const int32_t count = table.Count();
    auto slicesOf = [&](int32_t kind) -> KindSlices* {
        for (KindSlices& k : kinds_)
            if (k.kind == kind) return &k;
        return nullptr;
    };
    // Counts per target, kept one place ahead so that the running sum gives the starts.
    for (int32_t nr = 1; nr <= count; ++nr) {
        const XRefRecord& x = table[nr];
        KindSlices* k = slicesOf(x.TargetKind);
        if (k == nullptr || x.TargetNr < 0) continue;
        if (static_cast<size_t>(x.TargetNr) + 2 > k->start.size())
            k->start.resize(static_cast<size_t>(x.TargetNr) + 2, 0);
        // Targets 2, 1, 2 leave start as 0, 0, 1, 2, which the running sum turns into 0, 0, 1, 3:
        // target 1 owns place 0, target 2 places 1 and 2.
        ++k->start[static_cast<size_t>(x.TargetNr) + 1];
    }
    for (KindSlices& k : kinds_) {
        for (size_t i = 1; i < k.start.size(); ++i) k.start[i] += k.start[i - 1];
        k.entries.resize(k.start.empty() ? 0 : static_cast<size_t>(k.start.back()));
    }
    std::vector<std::vector<int32_t>> fill(kinds_.size());
    // A copy, because the write places move on while start must keep the slice bounds.
    for (size_t i = 0; i < kinds_.size(); ++i) fill[i] = kinds_[i].start;
    for (int32_t nr = 1; nr <= count; ++nr) {
        const XRefRecord& x = table[nr];
        for (size_t i = 0; i < kinds_.size(); ++i) {
            if (kinds_[i].kind != x.TargetKind || x.TargetNr < 0) continue;
            kinds_[i].entries[static_cast<size_t>(fill[i][static_cast<size_t>(x.TargetNr)]++)] = nr;
            // A kind listed twice is counted in its first KindSlices only; without this stop the
            // second, whose start is empty, would be written as well.
            break;
        }
    }
    read_ = 2 * static_cast<int64_t>(count);
}

std::span<const int32_t> XRefTargetIndex::EntriesTo(int32_t targetKind, int32_t targetNr) const {
    for (const KindSlices& k : kinds_) {
        if (k.kind != targetKind) continue;
        if (targetNr < 0 || static_cast<size_t>(targetNr) + 1 >= k.start.size()) return {};
        const auto first = static_cast<size_t>(k.start[static_cast<size_t>(targetNr)]);
        const auto last = static_cast<size_t>(k.start[static_cast<size_t>(targetNr) + 1]);
        visited_ += static_cast<int64_t>(last - first);
        return std::span<const int32_t>(k.entries).subspan(first, last - first);
    }
    return {};
}

}  // namespace codrovan
