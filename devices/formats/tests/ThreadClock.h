#pragma once
// The processor time of the calling thread. A benchmark that compares two runs of its own code
// compares the work each did: on a loaded machine the wall clock of one run stretches by whatever
// else ran meanwhile, and a check that twice the input takes under three times as long fails.
#include <time.h>

namespace codrovan::testing {

inline double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace codrovan::testing
