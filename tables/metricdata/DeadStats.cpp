/*
 * Files each element under its liveness state, keeping a count and two size series per slot, then
 * derives the totals from those slots. The Add calls only count and append. Done first computes
 * the sums of the states and then builds the totals from them, so sizes are read after it.
 */
#include "tables/metricdata/DeadStats.h"

#include <algorithm>
#include <cmath>

#include "tables/metricdata/LivenessState.h"

namespace codrovan {

namespace {

CStats& Series(std::unique_ptr<CStats>& series) {
    if (!series) series = std::make_unique<CStats>();
    return *series;
}

// Which states a total takes in.
bool Includes(int32_t total, int32_t state) {
    switch (total) {
        case DeadStats::kAllDead:
            return DeadCode::IsDead(state, true);
        case DeadStats::kDeadExposed:
            // Splits kAllDead in two: state 14 is dead but an exposed form, so it counts here,
            // while state 3 counts under kDeadNotExposed.
            return DeadCode::IsDead(state, true) && !DeadCode::IsDeadNotExposed(state, true);
        case DeadStats::kDeadNotExposed:
            return DeadCode::IsDeadNotExposed(state, true);
        default:
            return true;
    }
}

}  // namespace

// State 24 is not dead while signature uses count as live, so it shares slot 2 with the live
// states.
DeadStats::Slot* DeadStats::SlotOf(int32_t state) {
    // Only states 0 to 56 count as dead, so the slot is always one of them.
    return &slots_[static_cast<size_t>(DeadCode::IsDead(state, true) ? state : kLiveSlot)];
}

void DeadStats::AddIdent(int32_t state) {
    ++SlotOf(state)->count;
}

void DeadStats::AddProcedure(int32_t state, int32_t lines, int32_t lloc) {
    Slot* slot = SlotOf(state);
    ++slot->count;
    Series(slot->lines).AddValue(lines);
    Series(slot->lloc).AddValue(lloc);
}

int32_t DeadStats::Count(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[static_cast<size_t>(slot)].count : 0;
}

int32_t DeadStats::SumOf(const std::unique_ptr<CStats>& series) {
    if (!series) return 0;
    const double sum = std::nearbyint(series->Sum());
    // The clamp precedes the cast because converting a double outside the int32_t range is
    // undefined; a sum of 3000000000 reads as 2147483647.
    return static_cast<int32_t>(std::clamp(sum, -2147483648.0, 2147483647.0));
}

int32_t DeadStats::Lines(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? SumOf(slots_[static_cast<size_t>(slot)].lines) : 0;
}

int32_t DeadStats::LLOC(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? SumOf(slots_[static_cast<size_t>(slot)].lloc) : 0;
}

void DeadStats::Done() {
    // This pass must come first: it creates both series in every state slot, which the totals
    // below dereference without a test, and sets the sums they read.
    for (int32_t state = 0; state <= DeadCode::kMaxLivenessState; ++state) {
        Slot& slot = slots_[static_cast<size_t>(state)];
        Series(slot.lines).CalcStatsQuick();
        Series(slot.lloc).CalcStatsQuick();
    }
    for (int32_t total = kAllDead; total <= kAllStates; ++total) {
        Slot& slot = slots_[static_cast<size_t>(total)];
        CStats& lines = Series(slot.lines);
        CStats& lloc = Series(slot.lloc);
        // One value per state taken in, 0 for a state without elements.
        for (int32_t state = 0; state <= DeadCode::kMaxLivenessState; ++state) {
            if (!Includes(total, state)) continue;
            const Slot& from = slots_[static_cast<size_t>(state)];
            // Adds to the slot's count, so a second run would count every state twice.
            slot.count += from.count;
            lines.AddValue(from.lines->Sum());
            lloc.AddValue(from.lloc->Sum());
        }
        lines.CalcStatsQuick();
        lloc.CalcStatsQuick();
    }
}

}  // namespace codrovan
