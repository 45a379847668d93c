#pragma once
// One usage counter, kept in its slot of a UsageDataList.
#include <cstdint>
#include <optional>

#include "vbruntime/UsageDataList.h"

namespace codrovan {

// One usage counter: a handle on a slot of a UsageDataList, which must outlive it.
class UsageData {
  public:
    void Init(UsageDataList& list, UsageValueType type);
    // Adds 1 and saves the list.
    void Incr();
    // The value; a date counter at 0 has none (the "Empty" answer).
    std::optional<std::int32_t> Data() const;
    // Sets the value and saves the list.
    void SetData(std::int32_t value);
    // Raises the value to a larger one; saved with the next save of the list.
    void SetMax(std::int32_t value);

  private:
    UsageDataList* list_ = nullptr;
    std::size_t slot_ = 0;
};

}  // namespace codrovan
