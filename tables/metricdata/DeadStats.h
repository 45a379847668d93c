#pragma once
// Dead-code statistics: program elements counted by liveness state, and for procedures and
// modules their physical lines and logical lines of code summed per state. It holds nothing of
// the analysis tables: callers feed states and sizes and read numbers back.
//
// Slots 0 to 56 are liveness states; every element that is not dead (signature uses counting as
// live) is counted in slot 2, whatever its state. Slots 57 to 60 are totals that Done fills once,
// after the last element.
#include <array>
#include <cstdint>
#include <memory>

#include "tables/metricdata/CStats.h"

namespace codrovan {

class DeadStats {
  public:
    static constexpr int32_t kLiveSlot = 2;
    static constexpr int32_t kAllDead = 57;
    static constexpr int32_t kDeadExposed = 58;     // uncertain: something outside may use them
    static constexpr int32_t kDeadNotExposed = 59;  // certain
    static constexpr int32_t kAllStates = 60;
    static constexpr int32_t kSlotCount = 61;

    // Counts an identifier (no sizes).
    void AddIdent(int32_t state);
    // Counts a procedure or module with its physical lines and logical lines of code.
    void AddProcedure(int32_t state, int32_t lines, int32_t lloc);
    // The number of elements in a slot; 0 for a slot outside 0 to 60.
    int32_t Count(int32_t slot) const;
    // The summed physical lines and logical lines of code of a slot, as of Done; 0 before it.
    int32_t Lines(int32_t slot) const;
    int32_t LLOC(int32_t slot) const;
    // Finishes the sums and fills the four totals; runs once per object.
    void Done();
    int32_t TotalCount(int32_t slot) const { return Count(slot); }

  private:
    struct Slot {
        int32_t count = 0;
        std::unique_ptr<CStats> lines;  // created on first use
        std::unique_ptr<CStats> lloc;
    };
    Slot* SlotOf(int32_t state);
    static int32_t SumOf(const std::unique_ptr<CStats>& series);

    std::array<Slot, kSlotCount> slots_;
};

}  // namespace codrovan
