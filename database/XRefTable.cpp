/*
 * Keeps cross-reference records in a vector sized to the capacity, with count_ telling how many
 * leading entries are in use. Append gives out numbers from 1, and both index operators take those
 * numbers and raise an error outside 1 to count_.
 */
#include "database/XRefTable.h"

#include "database/AnalysisContext.h"
#include "database/Tables.h"

namespace codrovan {

void XRefTable::Reset() {
    std::vector<XRefRecord> fresh(static_cast<size_t>(kStartCapacity));
    entries_.swap(fresh);
    count_ = 0;
    capacity_ = kStartCapacity;
}

int32_t XRefTable::Append(const XRefRecord& record) {
    if (count_ >= capacity_) {
        // Doubles while below kLinearStep, then grows by that fixed step.
        const int32_t grown = capacity_ < kLinearStep ? capacity_ * 2 : capacity_ + kLinearStep;
        // resize gives the strong guarantee: an allocation failure leaves the table unchanged.
        entries_.resize(static_cast<size_t>(grown));
        capacity_ = grown;
    }
    entries_[static_cast<size_t>(count_)] = record;
    return ++count_;
}

void XRefTable::Truncate(int32_t count) {
    // Cut records stay in the vector until Append overwrites them.
    if (count >= 0 && count < count_) count_ = count;
}

XRefRecord& XRefTable::operator[](int32_t nr) {
    if (nr < 1 || nr > count_) [[unlikely]]
        RaiseSubscriptOutOfRange("XRef");
    return entries_[static_cast<size_t>(nr - 1)];
}

const XRefRecord& XRefTable::operator[](int32_t nr) const {
    if (nr < 1 || nr > count_) [[unlikely]]
        RaiseSubscriptOutOfRange("XRef");
    return entries_[static_cast<size_t>(nr - 1)];
}

XRefTable& XRefs() {
    return AnalysisContext::Current().XRefs;
}

}  // namespace codrovan
