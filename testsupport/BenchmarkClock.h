#pragma once
// The wall clock of the benchmark programs (labelled benchmark, left out of tools/test): they print
// how long a step took; no test asserts on it.
#include <chrono>

namespace codrovan::testing {

using BenchmarkClock = std::chrono::steady_clock;

inline double SecondsSince(BenchmarkClock::time_point start) {
    return std::chrono::duration<double>(BenchmarkClock::now() - start).count();
}

}  // namespace codrovan::testing
