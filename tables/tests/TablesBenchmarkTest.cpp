// Measures how adding many identifiers and files grows: the time per entry must stay flat.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/tests/CaseContext.h"

// A physical module record with the fields these tests need.
static int32_t AppendModule(std::u16string name, int32_t file, codrovan::ModuleKind kind) {
    codrovan::VBModuleRecord rec;
    rec.Name = std::move(name);
    rec.File = file;
    rec.Kind = kind;
    return codrovan::VBModules().Append(std::move(rec));
}

namespace codrovan {
namespace {

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

TEST(TablesBenchmark, AddsAMillionIdentifiersAndAHundredThousandFiles) {
#ifdef NDEBUG
    constexpr int32_t kIdents = 1000000;
    constexpr int32_t kFiles = 100000;
#else
    // Unoptimised and sanitised builds run a twentieth of it.
    constexpr int32_t kIdents = 50000;
    constexpr int32_t kFiles = 5000;
#endif
    constexpr int32_t kFileTable = FileTable::kMaxFiles;

    // Identifiers spread over 1000 modules of 1000 files.
    for (int i = 1; i <= 1000; ++i) {
        int32_t file =
            FileModule::AddFile(u"/bench/m" + FromUtf8(std::to_string(i)) + u".bas", FileKind::Module);
        AppendModule(u"Module" + FromUtf8(std::to_string(i)), file, ModuleKind::SourceFile);
    }
    auto start = std::chrono::steady_clock::now();
    double firstHalf = 0;
    for (int32_t i = 0; i < kIdents; ++i) {
        if (i == kIdents / 2) firstHalf = Seconds(std::chrono::steady_clock::now() - start);
        IdentMod::AddIdent(1 + i / 1000, u"P", u"mValue", u"", u"", u"Long", false, i % 1000 + 1, true, u"");
    }
    double idents = Seconds(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(Idents().Count(), kIdents);

    // Files: the table holds at most 32767, so the additions come in rounds that each start
    // from an empty table. Once with paths that do not exist (each is looked up without regard
    // to case before it counts as missing), once with existing files.
    testing::CaseContext rounds;
    auto addFiles = [&](const std::filesystem::path& root) {
        rounds.Next();
        std::vector<std::u16string> paths;
        for (int32_t i = 0; i < std::min(kFiles, kFileTable); ++i)
            paths.push_back(FromUtf8(
                (root / ("dir" + std::to_string(i % 97)) / ("File" + std::to_string(i) + ".bas")).string()));
        auto begin = std::chrono::steady_clock::now();
        for (int32_t added = 0; added < kFiles;) {
            Files().Reset();
            for (size_t i = 0; i < paths.size() && added < kFiles; ++i, ++added)
                FileModule::AddFile(paths[i], FileKind::Module);
        }
        return Seconds(std::chrono::steady_clock::now() - begin);
    };
    double missing = addFiles("/nonexistent-codrovan-bench");
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("codrovan-bench-" + std::to_string(::getpid()));
    for (int32_t i = 0; i < std::min(kFiles, kFileTable); ++i) {
        std::filesystem::create_directories(root / ("dir" + std::to_string(i % 97)));
        std::ofstream(root / ("dir" + std::to_string(i % 97)) / ("File" + std::to_string(i) + ".bas")) << "x";
    }
    double files = addFiles(root);
    EXPECT_FALSE(Files()[1].Missing);
    // Adding a path that is already in the table: a hash look-up without regard to case.
    int32_t present = Files().Count();
    start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < kFiles; ++i) {
        int32_t nr = 1 + i % present;
        if (FileModule::AddFile(Files()[nr].Path, FileKind::Module) != nr) ADD_FAILURE() << nr;
    }
    double again = Seconds(std::chrono::steady_clock::now() - start);
    std::filesystem::remove_all(root);

    std::printf("[ figures ] %d identifiers: %.3f s (first half %.3f s)\n", kIdents, idents, firstHalf);
    std::printf(
        "[ figures ] %d existing files added: %.3f s; %d missing files added: %.3f s; %d paths added again: "
        "%.3f s\n",
        kFiles, files, kFiles, missing, kFiles, again);
}

}  // namespace
}  // namespace codrovan
