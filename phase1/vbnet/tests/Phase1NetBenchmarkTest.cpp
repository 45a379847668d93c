// Throughput of the VB.NET phase-1 line loop on a generated source. Runs a small size by default;
// set CODROVAN_BENCH_LINES (for example 1000000 in a Release build) for the real figure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "phase1/ErrorMessage.h"
#include "phase1/tests/TestPhase1Services.h"
#include "phase1/vbnet/Phase1Net.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/tests/TestTableServices.h"
#include "testsupport/TestHost.h"

namespace codrovan {
namespace {

int32_t BenchmarkLines() {
    const char* env = std::getenv("CODROVAN_BENCH_LINES");
    long n = env ? std::strtol(env, nullptr, 10) : 0;
    return n > 0 ? static_cast<int32_t>(n) : 20000;
}

TEST(Phase1NetBenchmark, LinesPerSecond) {
    static const char* const kBlock[] = {
        "    ''' <summary>Documentation.</summary>",
        "    <Serializable()> Public Class Order%",
        "        Inherits OrderBase : Implements IComparable",
        "        Private mTotal As Decimal ' the total",
        "        Public Function Total(ByVal tax As Decimal) As Decimal",
        "            Dim s = \"class \" & \"End Class\" : Return mTotal * (1 + tax)",
        "        End Function",
        "    End Class",
    };
    const int32_t lines = BenchmarkLines();
    std::string text = "Imports System\r\nNamespace Shop.Orders\r\n";
    text.reserve(static_cast<size_t>(lines) * 48);
    for (int32_t i = 0; i < lines; ++i) {
        std::string l = kBlock[i % 8];
        const auto pct = l.find('%');
        if (pct != std::string::npos) l.replace(pct, 1, std::to_string(i));
        text += l + "\r\n";
    }
    text += "End Namespace\r\n";
    const auto dir =
        std::filesystem::temp_directory_path() / ("codrovan-phase1net-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "Orders.vb";
    std::ofstream(path, std::ios::binary) << text;

    // The namespace table sits above the reader: a namespace block gets no entry here.
    testing::TestTableServices tableServices;
    ProjRecord proj;
    proj.VBVersion = VBVersionCode::VB2010;
    const int32_t projNr = Projs().Append(std::move(proj));
    const int32_t fileNr = FileModule::AddFile(FromUtf8(path.string()), FileKind::CodeFile);
    ProjModule::AddFileToDazavaz(fileNr, projNr);
    Files()[fileNr].VBVersion = VBVersionCode::VB2010;

    // The generated source is valid VB.NET: an analysis error is a fault of the reader, not a
    // question to answer.
    struct Recorder final : AnalysisErrorDialog {
        AnalysisErrorAction Show(const std::u16string& text) override {
            shown.push_back(ToUtf8(text));
            return AnalysisErrorAction::ContinueAnalysis;
        }
        std::vector<std::string> shown;
    } errors;
    TestHost::Use<AnalysisErrorDialog> answered{TestHost::Instance().analysisErrors_, errors};
    testing::TestPhase1Services services;
    services.CompileConditionally(fileNr);
    const auto start = std::chrono::steady_clock::now();
    Phase1Net reader(services);
    reader.Analyze(fileNr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("Phase1Net: %d lines in %.3f s, %.0f lines/s\n", lines + 3, seconds, (lines + 3) / seconds);

    EXPECT_EQ(errors.shown, std::vector<std::string>{});
    EXPECT_EQ(Files()[fileNr].LineCount, lines + 4);
    EXPECT_EQ(VBModules().Count(), 2 + lines / 8);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace codrovan
