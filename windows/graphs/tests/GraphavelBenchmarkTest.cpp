// Builds every graph kind at 6 levels in both directions on a generated project of 5,000 modules
// and 200,000 procedures, and reports the time of each build with its nodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/TestTemp.h"
#include "windows/graphs/GraphOptions.h"
#include "windows/graphs/Graphavel.h"

namespace codrovan {
namespace {

// Every callback does nothing, so the timed builds include no widget work, and a selection
// reported by the graph code has no effect here.
class QuietWindow final : public GraphavelHost {
  public:
    void SetTruncatedVisible(bool) override {}
    void Beep() override {}
    void ShowHourglass() override {}
    void RestoreMousePointer() override {}
    void SelectFile(int32_t) override {}
    void SelectProc(int32_t) override {}
    void SelectLogModule(int32_t) override {}
    void SetCompressChecked(bool) override {}
    void UpdateFonts() override {}
};

// The totals follow from these: 4000 + 1000 gives 5000 modules, and 40 procedures in each gives
// 200,000. kClasses must not exceed kModules, because class i calls into module i.
constexpr int kModules = 4000, kClasses = 1000, kProcs = 40;

// Standard modules whose procedures call along a chain and into two other modules, each module
// declaring and creating one class; classes that implement the class before them and call into the
// modules.
std::string Generate() {
    const std::string dir = testing::TestTempPath("GraphavelBenchmark");
    std::filesystem::create_directories(dir);
    std::string vbp = "Type=Exe\r\n";
    for (int i = 0; i < kModules; ++i) {
        const std::string name = "mod" + std::to_string(i);
        vbp += "Module=" + name + "; " + name + ".bas\r\n";
        // The modulo keeps each target inside the generated range. Module 3999 gets a = 0, b =
        // 27996 % 4000 = 3996 and c = 999. With 4000 modules over 1000 classes, each class is
        // declared and created by four modules.
        const int a = (i + 1) % kModules, b = (i * 7 + 3) % kModules, c = i % kClasses;
        std::string code = "Attribute VB_Name = \"" + name + "\"\r\nOption Explicit\r\nPrivate mObj As cls" +
                           std::to_string(c) + "\r\n";
        for (int k = 0; k < kProcs; ++k) {
            code += "Public Sub M" + std::to_string(i) + "_P" + std::to_string(k) + "()\r\n";
            // The last procedure has no successor, so the chain inside a module ends there instead
            // of looping.
            if (k + 1 < kProcs) code += "    M" + std::to_string(i) + "_P" + std::to_string(k + 1) + "\r\n";
            if (k == 0) code += "    Set mObj = New cls" + std::to_string(c) + "\r\n";
            code += "    M" + std::to_string(a) + "_P" + std::to_string(k) + "\r\n";
            // The procedure number shifts by one and wraps, so P39 calls P0 of module b. For i = 0
            // and k = 0 the three calls go to M0_P1, M1_P0 and M3_P1.
            code += "    M" + std::to_string(b) + "_P" + std::to_string((k + 1) % kProcs) + "\r\nEnd Sub\r\n";
        }
        // Binary mode keeps the explicit CRLF pairs as written. The temporary stream closes at the
        // end of this statement, so the file is complete before the analysis reads it.
        std::ofstream(dir + "/" + name + ".bas", std::ios::binary) << code;
    }
    for (int i = 0; i < kClasses; ++i) {
        const std::string name = "cls" + std::to_string(i);
        vbp += "Class=" + name + "; " + name + ".cls\r\n";
        std::string code =
            "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"" + name +
            "\"\r\nOption Explicit\r\n";
        // Class 0 has no predecessor and starts the chain; cls5, for example, implements cls4.
        if (i > 0) code += "Implements cls" + std::to_string(i - 1) + "\r\n";
        for (int k = 0; k < kProcs; ++k)
            code += "Public Sub C" + std::to_string(i) + "_P" + std::to_string(k) + "()\r\n    M" +
                    std::to_string(i) + "_P" + std::to_string(k) + "\r\nEnd Sub\r\n";
        std::ofstream(dir + "/" + name + ".cls", std::ios::binary) << code;
    }
    vbp += "Startup=\"Sub Main\"\r\nName=\"Big\"\r\n";
    std::ofstream(dir + "/Big.vbp", std::ios::binary) << vbp;
    return dir + "/Big.vbp";
}

TEST(GraphavelBenchmark, EveryKindAtSixLevelsBothWays) {
    const std::string project = Generate();
    InstallAnalysisServices();
    UnattendedAnalysisHost host;
    auto start = testing::BenchmarkClock::now();
    // An assertion rather than an expectation: without a completed analysis the lists picked from
    // below would have no basis.
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(project), false, host), AnalysisStartResult::Completed);
    std::printf("analysis: %.1f s, %d procedures, %d logical modules\n", testing::SecondsSince(start),
                Procs().Count(), LogModules().Count());
    LinkGraph graph;
    QuietWindow window;
    Graphavel graphavel(graph, window);
    // The options are shared state, so they are reset to defaults to keep earlier changes in the
    // same process out of the measurements.
    GraphOptions::Current() = GraphOptions{};
    graphavel.LevelCount = 6;
    for (int kind = 0; kind <= 8; ++kind) {
        graphavel.CurrentKind = GraphKind(kind);
        const auto files = graphavel.FileList();
        // The middle entry is taken, which needs a non-empty list. The file is set before the
        // procedure list is requested.
        graphavel.CurrentFile = files[files.size() / 2].Nr;
        const auto procs = graphavel.ProcList();
        graphavel.CurrentProc = procs[procs.size() / 2].Nr;
        // Kinds 0, 1 and 3 pick no logical module; kind 3 runs with the one left from kind 2.
        if (kind == 2 || kind >= 4) {
            const auto modules = graphavel.LogModuleList();
            graphavel.CurrentLogModule = modules[modules.size() / 2].Nr;
        }
        // The clock restarts after the selections, so only the rebuild is timed.
        start = testing::BenchmarkClock::now();
        graphavel.Rebuild();
        std::printf("kind %d (%s): %.1f ms, %zu nodes%s\n", kind, ToUtf8(graphavel.KindTitle()).c_str(),
                    1000 * testing::SecondsSince(start), graph.Nodes().Count(),
                    graphavel.Truncated() ? ", truncated" : "");
        // Times are only printed; the node count is what can fail here, and a failure still lets
        // the remaining kinds run.
        EXPECT_LE(graph.Nodes().Count(), 1001u);
    }
}

}  // namespace
}  // namespace codrovan
