// Throughput of classic phase 1 over a generated module. Runs a small size by default; set
// CODROVAN_BENCH_LINES (for example 1000000 in a Release build) for the real figure.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "phase1/classic/Phase1Original.h"
#include "phase1/classic/tests/Phase1TestSupport.h"

namespace codrovan::testing {
namespace {

// An unset variable, text without leading digits, zero and negative numbers all end in the default
// of 20000, because strtol gives 0 when it finds no number.
int32_t BenchmarkLines() {
    const char* env = std::getenv("CODROVAN_BENCH_LINES");
    long n = env ? std::strtol(env, nullptr, 10) : 0;
    return n > 0 ? static_cast<int32_t>(n) : 20000;
}

TEST_F(Phase1Test, Benchmark) {
    const int32_t lines = BenchmarkLines();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "codrovan-phase1-bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "modBench.bas";
    {
        // Ten lines that repeat: one function with its comment, a blank line and one Declare, so a
        // full block adds two procedures.
        static const char* const kBlock[] = {
            "' Adds two numbers.",
            "Private Function Proc%(ByVal a As Long, b As String) As Long",
            "    Dim x As Long, y As String ' a comment",
            "    x = a * 2 + &H1F: y = \"text \"\"quoted\"\" \" & b",
            "    If x > 10 Then Call Foo(x, y) Else rs!Field = #1/2/2000#",
            "    y = \"a long line\" & _",
            "        \"continued\"",
            "End Function",
            "",
            "Private Declare Function GetTickCount Lib \"kernel32\" () As Long",
        };
        // Binary mode keeps CR LF as written on Windows too. The enclosing block closes the
        // stream, so the file is complete before it is read.
        std::ofstream out(path, std::ios::binary);
        out << "Attribute VB_Name = \"modBench\"\r\n";
        for (int32_t i = 0; i < lines; ++i) {
            std::string line = kBlock[i % 10];
            // The percent sign is a placeholder for the line number and keeps the function names
            // unique: Proc1, Proc11, Proc21.
            const size_t pct = line.find('%');
            if (pct != std::string::npos) line.replace(pct, 1, std::to_string(i));
            out << line << "\r\n";
        }
    }
    int32_t proj = AddProject(VBVersionCode::VB6);
    int32_t file = FileModule::AddFile(FromUtf8(path.string()), FileKind::Module);
    ProjModule::AddFileToDazavaz(file, proj);

    // The clock covers the analysis alone, not the writing of the file.
    const auto start = std::chrono::steady_clock::now();
    Analyze(file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("classic phase 1: %d lines in %.3f s, %.0f lines/s\n", lines, seconds, lines / seconds);

    // The Attribute line written before the loop adds one.
    EXPECT_EQ(Files()[file].LineCount, lines + 1);
    // One record exists beyond those of the source. For 20000 lines this gives 1 + 2 * 2000 =
    // 4001; for 25 lines it gives 1 + 4 + 1 = 6, as the cut third block still contains its
    // Function line.
    EXPECT_EQ(Procs().Count(), 1 + 2 * (lines / 10) + (lines % 10 > 1 ? 1 : 0) + (lines % 10 > 9 ? 1 : 0));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace codrovan::testing
