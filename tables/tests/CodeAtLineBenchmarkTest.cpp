// Locating problems: the problem list and the report by location ask, per row, what holds the
// problem's line. 100,000 questions over 10,000 procedures in 500 files, answered through the
// per-file index and, for comparison, by the walk over the whole procedure table that answered
// them before.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "tables/CodeAtLine.h"
#include "tables/tests/TableBuilder.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// The former answer: every procedure from the first, whatever its file.
int32_t WholeTableScan(int32_t fileNr, int32_t lineNr) {
    int32_t found = 0;
    const ProcTable& procs = Procs();
    for (int32_t p = 1; p <= procs.Count(); ++p) {
        const ProcRecord& proc = procs[p];
        if (proc.FileNr != fileNr || lineNr < proc.FirstLine || lineNr > proc.LastLine) continue;
        found = p;
        if (!proc.IsDeclarations) break;
    }
    return found;
}

TEST(CodeAtLineBenchmark, HundredThousandRowsOverTenThousandProcedures) {
    testing::TableBuilder tables;
    const int32_t proj = tables.Project(u"Big", u"/src/Big.vbp");
    constexpr int32_t kFiles = 500, kProcsPerFile = 20, kLinesPerProc = 10;
    std::vector<int32_t> fileNrs;
    for (int32_t f = 0; f < kFiles; ++f) {
        const int32_t fileNr = tables.File(u"/src/M" + TextView::Number(f) + u".bas", FileKind::Module, proj);
        fileNrs.push_back(fileNr);
        const int32_t module = tables.Module(u"M" + TextView::Number(f), fileNr);
        for (int32_t p = 0; p < kProcsPerFile; ++p) {
            const int32_t line = 1 + p * kLinesPerProc;
            tables.Proc(module, u"P" + TextView::Number(p),
                        {.line = line, .lastLine = line + kLinesPerProc - 1});
        }
    }
    ASSERT_EQ(Procs().Count(), kFiles * kProcsPerFile);

    constexpr int32_t kRows = 100000;
    std::mt19937 random(71);
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (int32_t n = 0; n < kRows; ++n)
        rows.emplace_back(fileNrs[random() % kFiles],
                          static_cast<int32_t>(random() % (kProcsPerFile * kLinesPerProc)) + 1);

    auto start = std::chrono::steady_clock::now();
    int64_t indexed = 0;
    for (const auto& [fileNr, lineNr] : rows) {
        int32_t kind = 0, number = 0;
        DazavazMainModule::FindCodeAtLine(fileNr, lineNr, kind, number, 1);
        indexed += number;
    }
    const double indexedSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    start = std::chrono::steady_clock::now();
    int64_t scanned = 0;
    for (const auto& [fileNr, lineNr] : rows) scanned += WholeTableScan(fileNr, lineNr);
    const double scanSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(indexed, scanned);  // every line lies in a procedure: both name the same ones
    std::printf(
        "FindCodeAtLine: %d rows over %d procedures in %d files: per-file index %.3f s, "
        "whole-table walk %.3f s\n",
        kRows, Procs().Count(), kFiles, indexedSeconds, scanSeconds);
}

}  // namespace
}  // namespace codrovan
