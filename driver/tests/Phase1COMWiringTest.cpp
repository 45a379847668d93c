// A classic project whose COM library is read by the program's wiring: the type library beside
// the project joins the tables and the name lookup, a missing one stays a missing file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "driver/tests/main/NoLibraryText.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/tests/ScopedRunProgress.h"
#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

std::u16string ComFixture(const std::string& relative) {
    return FromUtf8(CODROVAN_SOURCE_ROOT "/readers/binaries/tests/fixtures/com/" + relative);
}

TEST(Phase1COMWiring, ClassicProjectReadsTheLibraryBesideIt) {
    ScriptedPrompts prompts;
    ScopedUserPrompts install(prompts);
    FreshAnalysis analysis;
    UnattendedAnalysisHost host;
    std::vector<int32_t> built;
    SetLibraryHypertextBuilder([&](int32_t vbModuleNr) { built.push_back(vbModuleNr); });
    ASSERT_EQ(Analysis1::StartAnalysis(ComFixture("Workshop/Workshop.vbp"), false, host),
              AnalysisStartResult::Completed);
    // The library's pseudo-source waits for whoever shows it.
    EXPECT_TRUE(built.empty());
    {
        NoAnalysisProgress unwatched;
        ScopedRunProgress shown(unwatched);
        AnalysisAssembly::CreateLib2Hypertext();
    }
    testing::KeepNoLibraryText();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(VBModules()[built[0]].Kind, ModuleKind::COMTypeLibrary);
    int32_t tlb = 0, missing = 0;
    for (int32_t nr = 1; nr <= Files().Count(); ++nr) {
        if (Files()[nr].Path == ComFixture("Workshop/Parts.tlb")) tlb = nr;
        if (Files()[nr].Path.ends_with(u"Gauges.tlb")) missing = nr;
    }
    ASSERT_GT(tlb, 0);
    EXPECT_TRUE(Files()[tlb].IsTypeLibrary);
    EXPECT_EQ(Files()[tlb].ModuleName, u"PartsLib");
    ASSERT_GT(missing, 0);
    EXPECT_TRUE(Files()[missing].Missing);
    bool partClass = false, blue = false;
    for (const VBModuleRecord& module : VBModules())
        partClass |= module.Name == u"Part" && module.File == tlb && module.Kind == ModuleKind::Class;
    for (const StructRecord& record : Structs())
        for (const StructEntry& entry : record.Entries)
            blue |= record.FileNr == tlb && entry.Name == u"pcBlue";
    EXPECT_TRUE(partClass);
    EXPECT_TRUE(blue);
    // The source module after the libraries was read too.
    EXPECT_EQ(Files()[Files().Count()].ModuleName, u"Assembly");
    bool main = false;
    for (const ProcRecord& proc : Procs()) main |= proc.Name == u"Main" && proc.FileNr == Files().Count();
    EXPECT_TRUE(main);

    // Names of the library are found by the lookup table.
    NameLookUp* table = modPhase2LookUp::GlobalNameLookUp();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->Locate(u"pcblue"));
    EXPECT_TRUE(table->Locate(u"part"));
}

}  // namespace
}  // namespace codrovan
