// Benchmark (label "benchmark", not run by tools/test): mono's mscorlib.dll with every public
// type, read by the assembly reader alone and by phase 1 of an assembly into the tables. Prints
// the best of a few runs; run it on a Release build.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "phase1/librarymodules/Phase1NETAssembly.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/tests/TestTableServices.h"
#include "testsupport/BenchmarkClock.h"

namespace codrovan {
namespace {

constexpr const char16_t* kMscorlib = u"/usr/lib/mono/4.5/mscorlib.dll";

using testing::SecondsSince;

size_t CountTypes(const std::vector<AsmoryType>& types, size_t& members) {
    size_t count = types.size();
    for (const auto& type : types) {
        members += type.GetMembers().size() + type.GetFields().size();
        count += CountTypes(type.GetNestedTypes(), members);
    }
    return count;
}

TEST(AssemblyBenchmark, Mscorlib) {
    if (!std::filesystem::exists("/usr/lib/mono/4.5/mscorlib.dll"))
        GTEST_SKIP() << "mono is not installed (Debian package mono-mcs)";
    double readBest = 1e9, phase1Best = 1e9;
    size_t types = 0, members = 0;
    for (int run = 0; run < 5; ++run) {
        auto start = std::chrono::steady_clock::now();
        auto assembly = AsmoryReader().LoadFromFile(kMscorlib);
        ASSERT_TRUE(assembly);
        ASSERT_TRUE(assembly->Open(0, 0));
        readBest = std::min(readBest, SecondsSince(start));
        members = 0;
        types = CountTypes(assembly->GetTypes(), members);

        // Each run reads into an analysis context of its own. The namespace table sits above the
        // readers: a namespace gets no entry here.
        FreshAnalysisContext runContext;
        codrovan::testing::TestTableServices tableServices;
        const int32_t fileNr = FileModule::AddFile(kMscorlib, FileKind::LibraryReferenced);
        Files()[fileNr].IsAssembly = true;
        Phase1NETAssemblyServices services;
        services.StopRequested = [] { return false; };
        services.YieldToMessageLoop = [] {};
        start = std::chrono::steady_clock::now();
        ASSERT_TRUE(Phase1NETAssembly(services).ReadAssembly(fileNr));
        phase1Best = std::min(phase1Best, SecondsSince(start));
    }
    std::printf("mscorlib.dll: %zu public types, %zu members and fields, %zu enums\n", types, members,
                static_cast<size_t>(Structs().Count()));
    std::printf("assembly reader (load and open): %.3f s\n", readBest);
    std::printf(
        "phase 1 of the assembly (reader and tables): %.3f s; %d modules, %d procedures, %d identifiers\n",
        phase1Best, VBModules().Count(), Procs().Count(), Idents().Count());
}

}  // namespace
}  // namespace codrovan
