// Speed of the class metrics and the factors on a generated project of classic classes: each
// class in a file of its own with one variable and ten methods of ten lines (a hundred lines per
// class), each method using the variable and calling a method of the next class: the last class
// calls the first (a ring, where every class reaches all others) or nothing (a chain, where each
// class reaches all that follow it). Prints the seconds of each step; run it from a Release build
// for real figures. CODROVAN_CLASSES sets the number of classes (10,000 by default: a million
// lines).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "passes/metrics/ClassMetrics.h"
#include "passes/metrics/DesignFactors.h"
#include "passes/metrics/values/tests/MetricsTables.h"
#include "testsupport/BenchmarkClock.h"

namespace codrovan {
namespace {

using testing::BenchmarkClock;
using testing::SecondsSince;

void Step(const char* name, const std::function<void()>& step) {
    const BenchmarkClock::time_point start = BenchmarkClock::now();
    step();
    std::printf("%-22s %.3f s\n", name, SecondsSince(start));
}

void MeasureGeneratedClasses(bool ring) {
    const char* setting = std::getenv("CODROVAN_CLASSES");
    const int32_t classes = setting ? std::atoi(setting) : 10000;
    constexpr int32_t kMethods = 10;
    testing::MetricsTables tb;
    const int32_t proj = tb.Project(u"Big", u"/src/Big.vbp");
    std::vector<int32_t> firstMethod;
    for (int32_t c = 0; c < classes; ++c) {
        const std::u16string name = u"C" + testing::MetricsTables::Digits(c);
        const int32_t mod = tb.Module(name, tb.File(u"/src/" + name + u".cls", FileKind::Class, proj));
        VBModules()[mod].FirstLine = 1;
        VBModules()[mod].LastLine = 100;
        tb.Declarations(mod);
        const int32_t var = tb.Ident(mod, u"m", u"P");
        for (int32_t m = 0; m < kMethods; ++m) {
            const int32_t proc = tb.Proc(mod, u"M" + testing::MetricsTables::Digits(m), {.modifiers = u"B"});
            Procs()[proc].STMT = 8;
            tb.Counts(proc, 8, 2);
            tb.Ref(proc, ReferenceKind::ReadWrite, TargetKind::Ident, var);
            if (m == 0) firstMethod.push_back(proc);
        }
    }
    for (int32_t c = 0; c < classes; ++c) {
        if (!ring && c + 1 == classes) break;
        const int32_t callee = firstMethod[static_cast<size_t>((c + 1) % classes)];
        for (int32_t m = 0; m < kMethods; ++m) {
            const int32_t proc = firstMethod[static_cast<size_t>(c)] + m;
            tb.Ref(proc, ReferenceKind::Call, TargetKind::Proc, callee);
            Procs()[proc].Callees = {callee};
        }
    }
    ProcModule::BuildCallerLists();
    tb.BuildLogModules();
    std::printf("%d classes in a %s, %d lines\n", classes, ring ? "ring" : "chain", classes * 100);
    const BenchmarkClock::time_point start = BenchmarkClock::now();
    Step("CountModuleVariables", ClassMetrics::CountModuleVariables);
    Step("SumMetrics", ClassMetrics::SumMetrics);
    Step("CountClassHierarchy", ClassMetrics::CountClassHierarchy);
    Step("CalcClassMetrics", ClassMetrics::CalcClassMetrics);
    DesignFactors factors;
    Step("CalcDesignFactors", [&] { factors.CalcDesignFactors(); });
    Step("CountClasses", [&] { factors.CountClasses(); });
    std::printf("%-22s %.3f s\n", "total", SecondsSince(start));
    EXPECT_EQ(factors.CLS, classes);
    // Ten own methods and the next class's first method; in the whole call tree the first
    // method of every other class.
    const LogModuleRecord& first = LogModules()[tb.LogOf(Procs()[firstMethod[0]].VBModuleNr)];
    EXPECT_EQ(first.ResponseFirstStep, kMethods + 1);
    EXPECT_EQ(first.ResponseFull, kMethods + classes - 1);
}

TEST(ClassMetricsBenchmark, GeneratedClassesCallingInARing) {
    MeasureGeneratedClasses(true);
}

TEST(ClassMetricsBenchmark, GeneratedClassesCallingInAChain) {
    MeasureGeneratedClasses(false);
}

}  // namespace
}  // namespace codrovan
