#include "phase1/AnalysisState.h"

#include <sched.h>

#include <algorithm>

namespace codrovan {

int32_t DefaultPhase1Workers() {
    // The processors of the affinity mask, not of the machine: a process pinned to a few cores
    // gains nothing from more threads than it may run.
    cpu_set_t set;
    CPU_ZERO(&set);
    int32_t processors = 1;
    if (sched_getaffinity(0, sizeof set, &set) == 0) processors = CPU_COUNT(&set);
    return std::clamp<int32_t>(processors, 1, 4);
}

}  // namespace codrovan
