// Measures building the logical modules over many files, partial classes and procedures: the
// cost must grow linearly. A benchmark: it reports the times and compares none of them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"

namespace codrovan {
namespace {

// One VB2008 project of n classes, each split over a user file and a generated designer file,
// with ten procedures per part. Returns the seconds BuildLogModules takes.
double BuildSeconds(int32_t classes) {
    const FreshAnalysisContext build;
    ProjRecord proj;
    proj.VBVersion = VBVersionCode::VB2008;
    proj.RootNamespace = u"App";
    int32_t p = Projs().Append(std::move(proj));
    for (int32_t i = 0; i < classes; ++i) {
        std::u16string name = u"Form" + FromUtf8(std::to_string(i));
        for (bool designer : {true, false}) {
            int32_t f = FileModule::AddFile(u"/bench/" + name + (designer ? u".Designer.vb" : u".vb"),
                                            designer ? FileKind::CodeFileGenerated : FileKind::CodeFile);
            ProjModule::AddFileToDazavaz(f, p);
            Files()[f].VBVersion = VBVersionCode::VB2008;
            int32_t m = modPhysModule::AddVBModule(name, f, 0, ModuleKind::Class, ScopeLevel::None,
                                                   ScopeLevel::Friend, u"", u"");
            VBModules()[m].Generated = designer;
            VBModules()[m].ModifierLetters = designer ? u"\u00BD" : u"B";
            for (int k = 0; k < 10; ++k) {
                int32_t nr = Procs().Append();
                Procs()[nr].VBModuleNr = m;
                Procs()[nr].FileNr = f;
            }
        }
    }
    auto start = std::chrono::steady_clock::now();
    modLogModule::BuildLogModules();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(LogModules().Count(), classes);
    EXPECT_EQ(LogModules()[classes].PartCount, 2);
    EXPECT_EQ(LogModules()[classes].ProcListCount(), 20);
    return seconds;
}

TEST(ModuleTablesBenchmark, BuildingLogicalModulesGrowsLinearly) {
#ifdef NDEBUG
    constexpr int32_t kSmall = 4000, kLarge = 16000;
#else
    constexpr int32_t kSmall = 500, kLarge = 2000;
#endif
    double small = BuildSeconds(kSmall);
    double large = BuildSeconds(kLarge);
    // Four times the modules: a linear pass takes four times as long, a quadratic one sixteen.
    std::printf("BuildLogModules: %d classes %.3f s, %d classes %.3f s (ratio %.1f)\n", kSmall, small, kLarge,
                large, small > 0 ? large / small : 0.0);
}

}  // namespace
}  // namespace codrovan
