// Measures how adding many identifiers and files grows: the time per entry must stay flat.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "database/FileModule.h"
#include "database/IdentMod.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

TEST(TablesBenchmark, AddsAMillionIdentifiersAndAHundredThousandFiles) {
    ResetAnalysisTables();
#ifdef NDEBUG
    constexpr int32_t kIdents = 1000000;
    constexpr int32_t kFiles = 100000;
#else
    // Unoptimised and sanitised builds run a tenth of it.
    constexpr int32_t kIdents = 100000;
    constexpr int32_t kFiles = 10000;
#endif
    constexpr int32_t kFileTable = FileTable::kMaxFiles;

    // Identifiers spread over 1000 modules of 1000 files.
    for (int i = 1; i <= 1000; ++i) {
        int32_t file =
            FileModule::AddFile(u"/bench/m" + FromUtf8(std::to_string(i)) + u".bas", FileKind::Module);
        VBModules().Append({u"Module" + FromUtf8(std::to_string(i)), file, 0, ModuleKind::SourceFile, 0});
    }
    auto start = std::chrono::steady_clock::now();
    double firstHalf = 0;
    for (int32_t i = 0; i < kIdents; ++i) {
        if (i == kIdents / 2) firstHalf = Seconds(std::chrono::steady_clock::now() - start);
        IdentMod::AddIdent(1 + i / 1000, u"P", u"mValue", u"", u"", u"Long", false, i % 1000 + 1, true, u"");
    }
    double idents = Seconds(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(Idents().Count(), kIdents);

    // Files: the table holds at most 32767, so 100,000 additions are rounds of adding 32767 new
    // paths (with the lookup of each) after a reset, and every path is then added again.
    ResetAnalysisTables();
    start = std::chrono::steady_clock::now();
    int32_t added = 0;
    while (added < kFiles) {
        Files().Reset();
        for (int32_t i = 0; i < kFileTable && added < kFiles; ++i, ++added)
            FileModule::AddFile(u"/bench/dir" + FromUtf8(std::to_string(i % 97)) + u"/File" +
                                    FromUtf8(std::to_string(added)) + u".bas",
                                FileKind::Module);
    }
    double files = Seconds(std::chrono::steady_clock::now() - start);
    start = std::chrono::steady_clock::now();
    for (int32_t nr = 1; nr <= Files().Count(); ++nr)
        EXPECT_EQ(FileModule::AddFile(Files()[nr].Path, FileKind::Module), nr);
    double again = Seconds(std::chrono::steady_clock::now() - start);

    std::printf("[ figures ] %d identifiers: %.3f s (first half %.3f s)\n", kIdents, idents, firstHalf);
    std::printf("[ figures ] %d files added: %.3f s; %d present paths added again: %.3f s\n", kFiles, files,
                Files().Count(), again);
    ResetAnalysisTables();
}

}  // namespace
}  // namespace codrovan
