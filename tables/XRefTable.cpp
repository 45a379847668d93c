/*
 * Manages the blocks that hold the reference table's entries and reaches the current analysis
 * context's table. Append calls Grow once the count meets the capacity, while Truncate lowers the
 * count alone, so later appends overwrite the entries left behind.
 */
#include "tables/XRefTable.h"

#include "tables/AnalysisContext.h"
#include "tables/Tables.h"

namespace codrovan {

void XRefTable::Reset() {
    std::vector<std::vector<XRefRecord>> fresh(1);
    fresh[0].reserve(static_cast<size_t>(kStartCapacity));
    blocks_.swap(fresh);
    count_ = 0;
    capacity_ = kStartCapacity;
}

void XRefTable::Grow() {
    // Each step gives the strong guarantee: an allocation failure leaves the table unchanged.
    if (capacity_ < kLinearStep) {
        std::vector<XRefRecord>& first = blocks_.front();
        std::vector<XRefRecord> grown;
        // Five doublings take 4096 to 131072, where added blocks take over. Reserving before the
        // assign keeps the spare room Append relies on.
        grown.reserve(static_cast<size_t>(capacity_) * 2);
        grown.assign(first.begin(), first.end());
        first.swap(grown);
        capacity_ *= 2;
    } else {
        std::vector<XRefRecord> block;
        block.reserve(static_cast<size_t>(kLinearStep));
        blocks_.push_back(std::move(block));
        capacity_ += kLinearStep;
    }
}

void XRefTable::Truncate(int32_t count) {
    if (count >= 0 && count < count_) count_ = count;
}

void XRefTable::RaiseOutOfRange() {
    RaiseSubscriptOutOfRange("XRef");
}

XRefTable& XRefs() {
    return AnalysisContext::Current().XRefs;
}

}  // namespace codrovan
