// Timing of the PE reader and of phase 1 of a DLL on wine's DLLs (WINE_DLLS names another
// folder): exports listed per second over every DLL of the folder, and phase 1 of its largest
// export table with one Declare per export. Prints the figures; asserts no times.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "phase1/ANALYSIS2.h"
#include "phase1/librarymodules/Phase1PE.h"
#include "platform/Utf.h"
#include "readers/binaries/PEInfo.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// An unset WINE_DLLS falls back to the default folder. A path that is no folder makes the test
// skip, so machines without wine do not fail.
std::filesystem::path WineFolder() {
    const char* folder = std::getenv("WINE_DLLS");
    return folder ? folder : "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
}

// The steady clock never runs backwards, so a change of the system time cannot distort a measured
// span.
double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(PEBenchmark, ExportsOfWineDlls) {
    const std::filesystem::path folder = WineFolder();
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no DLL folder " << folder;
    std::vector<std::u16string> dlls;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dll") dlls.push_back(FromUtf8(entry.path().string()));
    int64_t exports = 0, bytes = 0;
    std::u16string largest;
    int32_t largestCount = 0;
    // The clock starts after the folder has been listed, so the figure covers loading and
    // enumerating but not the directory walk.
    const auto start = std::chrono::steady_clock::now();
    for (const std::u16string& dll : dlls) {
        PEInfo info;
        // A DLL that fails to load adds no exports or bytes, yet it still counts in the printed
        // number of DLLs.
        if (info.Load(dll) != 0) continue;
        std::vector<PEInfo::ExportText> rows;
        int32_t count = 0;
        info.EnumerateExportedFunctions(rows, count);
        exports += count;
        bytes += info.ImageSize();
        if (count > largestCount) {
            largestCount = count;
            largest = dll;
        }
    }
    const double seconds = Since(start);
    std::printf("%zu DLLs, %lld exports, %.1f MB in %.3f s: %.0f exports/s\n", dlls.size(),
                static_cast<long long>(exports), bytes / 1e6, seconds, exports / seconds);
    // Without an export there is no largest DLL, and the second half would work on an empty path.
    ASSERT_GT(largestCount, 0);

    // Phase 1 of the largest export table, every named export called by one Declare.
    const int32_t source = FileModule::AddFile(u"/bench/Module1.bas", FileKind::Module);
    Files()[source].VBVersion = VBVersionCode::VB6;
    const int32_t dll = FileModule::AddFile(largest, FileKind::LibraryDeclared);
    FileModule::SetModuleName(dll, Filename::GetBaseName(largest));
    // The largest DLL is loaded again because the rows read in the loop above ended with their
    // iteration. This happens before the second clock starts.
    PEInfo info;
    ASSERT_EQ(info.Load(largest), 0);
    std::vector<PEInfo::ExportText> rows;
    int32_t count = 0;
    info.EnumerateExportedFunctions(rows, count);
    for (const auto& row : rows) {
        // An export without a name has nothing a Declare could be matched by, so there can be
        // fewer Declares than the printed export count.
        if (row.Name.empty()) continue;
        const int32_t nr = ANALYSIS2::AddProc();
        Procs()[nr].Name = row.Name;
        Procs()[nr].FileNr = source;
        Procs()[nr].IsDeclare = true;
        Procs()[nr].SetDllFileNr(dll);
    }
    // The count is taken before the analysis runs. The Declares are the only procedures added so
    // far, so they hold the numbers 1 to declares.
    const int32_t declares = Procs().Count();
    const auto phase1 = std::chrono::steady_clock::now();
    Phase1PE::AnalyzeDeclaredLibrary(dll);
    const double phase1Seconds = Since(phase1);
    int32_t linked = 0;
    // A DllExportNr of 0 means that the Declare found no export.
    for (int32_t nr = 1; nr <= declares; ++nr) linked += Procs()[nr].DllExportNr() != 0 ? 1 : 0;
    std::printf("phase 1 of %s: %d exports, %d Declares linked in %.3f s\n", ToUtf8(largest).c_str(),
                largestCount, linked, phase1Seconds);
    EXPECT_EQ(linked, declares);
}

}  // namespace
}  // namespace codrovan
