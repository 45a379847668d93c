// Speed of the recursion analysis (Init) and the call-tree metrics (Calc) on generated call
// graphs of 100,000 and 200,000 procedures: a chain in table order and in reverse order, a tree of
// fan-out 3, rings of 60, and a densely shared graph. Prints seconds, search steps and whether
// Calc finished; run it from a Release build for real figures. The deadline runs six times faster
// than the wall clock, so that a case the deadline stops ends after five seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "passes/metrics/MetricsCallTree.h"
#include "passes/metrics/RecursionAnalyzer.h"
#include "passes/metrics/values/tests/MetricsTables.h"
#include "testsupport/BenchmarkClock.h"

namespace codrovan {
namespace {

using Clock = testing::BenchmarkClock;
using testing::SecondsSince;

// The callees of procedure index i (0-based) of n.
using Shape = std::function<std::vector<int32_t>(int32_t i, int32_t n)>;

void Measure(const char* name, int32_t n, const Shape& shape) {
    const FreshAnalysisContext graph;  // each graph in an analysis of its own
    testing::MetricsTables tb;
    const int32_t first = tb.GenerateProcedures(n);
    for (int32_t i = 0; i < n; ++i) {
        std::vector<int32_t> callees = shape(i, n);
        for (int32_t& c : callees) c += first;
        Procs()[first + i].Callees = std::move(callees);
    }
    ProcModule::BuildCallerLists();
    Clock::time_point start = Clock::now();
    RecursionAnalyzer recursion;
    recursion.Init();
    const double init = SecondsSince(start);
    start = Clock::now();
    MetricsCallTree tree([start] { return SecondsSince(start) * 6; });
    const bool finished = tree.Calc();
    const double calc = SecondsSince(start);
    std::printf("%-14s %7d procedures: Init %.3f s (%d cycles), Calc %.3f s, %lld steps, %s\n", name, n, init,
                recursion.StronglyConnected().Nodes.Count(), calc, static_cast<long long>(tree.Steps()),
                finished ? "finished" : "stopped at the deadline");
}

TEST(CallTreeBenchmark, GeneratedCallGraphs) {
    const std::pair<const char*, Shape> shapes[] = {
        {"chain", [](int32_t i,
                     int32_t n) { return i + 1 < n ? std::vector<int32_t>{i + 1} : std::vector<int32_t>{}; }},
        {"reverse chain",
         [](int32_t i, int32_t) { return i > 0 ? std::vector<int32_t>{i - 1} : std::vector<int32_t>{}; }},
        {"tree of 3",
         [](int32_t i, int32_t n) {
             std::vector<int32_t> callees;
             for (int64_t c = 3LL * i + 1; c <= 3LL * i + 3 && c < n; ++c)
                 callees.push_back(static_cast<int32_t>(c));
             return callees;
         }},
        {"reverse tree",
         [](int32_t i, int32_t n) {
             // The root last: each procedure's callees stand before it in the table.
             std::vector<int32_t> callees;
             const int64_t j = n - 1 - i;
             for (int64_t c = 3 * j + 1; c <= 3 * j + 3 && c < n; ++c)
                 callees.push_back(static_cast<int32_t>(n - 1 - c));
             return callees;
         }},
        {"rings of 60",
         [](int32_t i, int32_t n) {
             const int32_t ring = i / 60 * 60;
             const int32_t size = std::min(60, n - ring);
             return std::vector<int32_t>{ring + (i - ring + 1) % size};
         }},
        {"dense",
         [](int32_t i, int32_t n) {
             std::vector<int32_t> callees;
             for (int32_t c = i + 1; c <= i + 8 && c < n; ++c) callees.push_back(c);
             return callees;
         }},
    };
    for (int32_t n : {100000, 200000})
        for (const auto& [name, shape] : shapes) Measure(name, n, shape);
}

}  // namespace
}  // namespace codrovan
