// Speed of the flow reviews: one procedure of nearly 4000 nodes whose locals are written and read
// in branches, and every graph of an analysis of the generated large project. Prints the seconds;
// run it from a Release build for real figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/flow/CodeFlow.h"
#include "phase1/ANALYSIS2.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/rules/RecordingProblemStore.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

using Clock = testing::BenchmarkClock;
using testing::SecondsSince;

TEST(FlowReviewBenchmark, ProcedureOfNearly4000Nodes) {
    // An analysis of its own: the review asks the views' services of the assembled analysis.
    FreshAnalysis analysis;
    const int32_t file = Files().Append();
    Files()[file].VBVersion = VBVersionCode::VB6;
    const int32_t proc = Procs().Append();
    Procs()[proc].FileNr = file;
    constexpr int32_t kLocals = 100;
    for (int32_t i = 0; i < kLocals; ++i) {
        IdentRecord rec;
        rec.Name = u"v" + TextView::Number(i);
        rec.TypeName = u"Long";
        rec.ModifierLetters = u"D";
        rec.FileNr = file;
        rec.ProcNr = proc;
        const int32_t nr = LocalIdents().Append(rec);
        // 0 stands for no locals yet, so the first append sets both ends of the range and later
        // ones move the last. The references below count up from the first number, so the 100
        // records must be consecutive, with no other local appended in between.
        if (Procs()[proc].FirstLocalNr == 0) Procs()[proc].FirstLocalNr = nr;
        Procs()[proc].LastLocalNr = nr;
    }
    const int32_t first = Procs()[proc].FirstLocalNr;
    CodeFlow flow;
    flow.Init(proc);
    int32_t line = 2, refs = 0;
    auto ref = [&](ReferenceKind kind, int32_t i) {
        XRefRecord xref;
        xref.Kind = static_cast<int32_t>(kind);
        // The remainder keeps the target inside the declared range while the index grows: i = 250
        // refers to first + 50.
        xref.TargetNr = first + i % kLocals;
        xref.TargetKind = 2;
        flow.LogXRef(XRefs().Append(xref));
        ++refs;
    };
    for (int32_t i = 0; flow.GetNodes().size() + 10 < CodeFlow::kMaxReviewedNodes; ++i) {
        ref(ReferenceKind::Write, i);
        flow.EndStatement(line++);
        // An empty condition leaves both branches open and gives the review nothing to evaluate.
        flow.AddIfThen(line, Variant());
        flow.EndStatement(line++);
        ref(ReferenceKind::Write, i + 1);
        flow.EndStatement(line++);
        flow.AddElse(line);
        flow.EndStatement(line++);
        ref(ReferenceKind::Read, i + 2);
        flow.EndStatement(line++);
        flow.AddEndIf(line);
        flow.EndStatement(line++);
        ref(ReferenceKind::Read, i);
        flow.EndStatement(line++);
    }
    flow.EndProcedure(line);
    flow.EndStatement(line);
    RecordingProblemStore problems;
    const size_t nodes = flow.GetNodes().size();
    // The clock starts once the graph is complete, so building it is not in the figure.
    const auto start = Clock::now();
    flow.Review(problems);
    std::printf("Review of one procedure: %zu nodes, %d references, %zu problems: %.4f s\n", nodes, refs,
                problems.records.size(), SecondsSince(start));
}

TEST(FlowReviewBenchmark, EveryGraphOfALargeAnalysis) {
    ::codrovan::testing::ScratchDir dir;
#ifdef NDEBUG
    const int lines = 1000000;
#else
    const int lines = 100000;
#endif
    ASSERT_EQ(testing::GenerateLargeProject(dir.Native("big"), lines), 0);
    InstallAnalysisServices();
    AnalysisState() = AnalysisStateRecord();
    UnattendedAnalysisHost host;
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(dir.Native("big/Bench.vbp")), false, host),
              AnalysisStartResult::Completed);
    RecordingProblemStore problems;
    int32_t graphs = 0;
    const auto start = Clock::now();
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        // The cast gives null where a procedure holds no graph, so the printed count covers just
        // the graphs reviewed. The graph is released right after its review, and that release is
        // part of the measured time.
        if (auto* graph = dynamic_cast<CodeFlow*>(Procs()[nr].CodeFlow.get())) {
            graph->Review(problems);
            ++graphs;
        }
        Procs()[nr].CodeFlow.reset();
    }
    std::printf("Review after %d lines: %d graphs, %zu problems: %.3f s\n", lines, graphs,
                problems.records.size(), SecondsSince(start));
    std::map<int32_t, int32_t> perRule;
    for (const auto& record : problems.records) ++perRule[record.kind];
    for (const auto& [rule, count] : perRule) std::printf("  rule %d: %d\n", rule, count);
    // The state is shared by the whole process, so it is put back to a default record for whatever
    // test runs next.
    ANALYSIS2::ClearMemory();
    AnalysisState() = AnalysisStateRecord();
}

}  // namespace
}  // namespace codrovan
