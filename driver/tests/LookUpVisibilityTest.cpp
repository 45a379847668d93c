// The visibility answers of the name lookup table's build: the projects that can see an element
// are worked out once per file from the projects that hold it and those that reference one of
// them. Asking every project about every file builds the same table; the questions grow with
// the files, not with the elements times the projects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/tests/AnalysedFixture.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "phase2/resolution/tests/NameLookUpTestAccess.h"
#include "phase2/semantics/tests/TableBuilder.h"
#include "platform/Utf.h"
#include "tables/Tables.h"

namespace codrovan::testing {
namespace {

using T = TableBuilder;

// The whole table of one build, in table order.
std::vector<NameLookUpTestAccess::Entry> Build(bool isFinal, bool askEveryProject) {
    modPhase2LookUp::Phase2LookUpOptions options;
    options.AskEveryProject = askEveryProject;
    EXPECT_TRUE(modPhase2LookUp::SetPhase2LookUp(isFinal, options));
    return NameLookUpTestAccess::Entries(*modPhase2LookUp::GlobalNameLookUp());
}

void ExpectSameTables() {
    for (const bool isFinal : {false, true}) {
        const auto every = Build(isFinal, true);
        const auto table = Build(isFinal, false);
        EXPECT_FALSE(table.empty());
        ASSERT_EQ(table.size(), every.size()) << "final " << isFinal;
        for (size_t i = 0; i < table.size(); ++i)
            ASSERT_EQ(table[i], every[i])
                << "final " << isFinal << ", entry " << i << " of name " << ToUtf8(table[i].name);
    }
}

class LookUpVisibilityTest : public ::testing::Test {
  protected:
    void TearDown() override {
        modPhase2LookUp::ReleaseGlobalNameLookUp();
        NamespaceModule::Reset();
    }
    TableBuilder tables;
};

// Classic and .NET projects that expose or do not, reference one another, share files, list a
// type library and an assembly; modules of every scope, nested standard modules, a global name
// space module, records, enums and late-bound members.
TEST_F(LookUpVisibilityTest, SameTableAsAskingEveryProject) {
    const int32_t dll = T::Project(u"Shapes", VBVersionCode::VB6, DazavazType::ActiveXDll);
    const int32_t exe = T::Project(u"App", VBVersionCode::VB6, DazavazType::WindowsExe);
    const int32_t ctl = T::Project(u"Controls", VBVersionCode::VB6, DazavazType::ActiveXControl);
    const int32_t lib = T::Project(u"Core", VBVersionCode::VB2010, DazavazType::ClassLibrary);
    const int32_t net = T::Project(u"Viewer", VBVersionCode::VB2010, DazavazType::WindowsExe);
    const int32_t old = T::Project(u"Tool", VBVersionCode::VB2003, DazavazType::WindowsExe);
    for (const int32_t p : {dll, exe, ctl}) Projs()[p].RootNamespace = Projs()[p].Name;
    Projs()[exe].ReferencedProjNrs = {dll, ctl};
    Projs()[ctl].ReferencedProjNrs = {dll};
    Projs()[net].ReferencedProjNrs = {lib, old};
    Projs()[old].ReferencedProjNrs = {lib};
    Projs()[lib].ReferencedProjNrs = {net};

    const auto members = [](int32_t vb, std::u16string_view prefix) {
        const std::u16string p(prefix);
        for (const ScopeLevel scope : {ScopeLevel::Private, ScopeLevel::Friend, ScopeLevel::Public}) {
            const std::u16string level =
                std::u16string(1, static_cast<char16_t>(u'0' + static_cast<int>(scope)));
            T::Proc(p + u"Do" + level, vb, scope);
            T::Ident(p + u"Value" + level, vb, scope, u"Long");
            T::Struct(p + u"Rec" + level, vb, StructKind::Type, scope, {{u"Width", u"Long"}});
            T::Struct(p + u"Kind" + level, vb, StructKind::Enum, scope, {{p + u"First" + level, u"Long"}});
        }
    };
    const int32_t shared = T::File(u"modShared.bas", FileKind::Module, {dll, exe});
    const int32_t sharedMod = T::Module(u"modShared", shared, ModuleKind::SourceFile, ScopeLevel::Public);
    members(sharedMod, u"Shared");
    const int32_t cls = T::File(u"clsShape.cls", FileKind::Class, {dll});
    Files()[cls].Exposed = true;
    const int32_t shape = T::Module(u"clsShape", cls, ModuleKind::SourceFile, ScopeLevel::Public);
    members(shape, u"Shape");
    const int32_t global = T::File(u"clsGlobal.cls", FileKind::Class, {dll});
    Files()[global].Exposed = true;
    const int32_t globalMod = T::Module(u"clsGlobal", global, ModuleKind::SourceFile, ScopeLevel::Public);
    VBModules()[globalMod].GlobalNameSpace = true;
    members(globalMod, u"Global");
    const int32_t ocx = T::File(u"ctlButton.ctl", FileKind::UserControl, {ctl});
    Files()[ocx].Exposed = true;
    members(T::Module(u"ctlButton", ocx, ModuleKind::SourceFile, ScopeLevel::Public), u"Button");
    const int32_t tlbFile = T::File(u"Draw.tlb", FileKind::LibraryReferenced, {exe, net});
    Files()[tlbFile].IsTypeLibrary = true;
    members(T::Module(u"DrawLib", tlbFile, ModuleKind::COMTypeLibrary, ScopeLevel::Public), u"Draw");

    const int32_t coreFile = T::File(u"Core.vb", FileKind::CodeFile, {lib});
    Files()[coreFile].Exposed = true;
    const int32_t coreMod = T::Module(u"CoreModule", coreFile, ModuleKind::Module, ScopeLevel::Public);
    members(coreMod, u"Core");
    const int32_t inner = T::Module(u"Inner", coreFile, ModuleKind::Module, ScopeLevel::Friend, coreMod);
    members(inner, u"Inner");
    members(T::Module(u"CoreClass", coreFile, ModuleKind::Class, ScopeLevel::Public), u"Class");
    members(T::Module(u"CoreFriend", coreFile, ModuleKind::Class, ScopeLevel::Friend), u"Friend");
    const int32_t viewFile = T::File(u"Viewer.vb", FileKind::CodeFile, {net, old});
    Files()[viewFile].Exposed = true;
    members(T::Module(u"ViewerModule", viewFile, ModuleKind::Module, ScopeLevel::Public), u"View");
    const int32_t asmFile = T::File(u"System.Drawing.dll", FileKind::LibraryReferenced, {lib, net});
    Files()[asmFile].IsReferencedAssembly = true;
    members(T::Module(u"Graphics", asmFile, ModuleKind::Class, ScopeLevel::Public), u"Graphics");
    const int32_t friendFile = T::File(u"modFriend.bas", FileKind::Module, {ctl, dll});
    members(T::Module(u"modFriend", friendFile, ModuleKind::SourceFile, ScopeLevel::Friend), u"Near");
    // Records outside any module, and records of a module of another file.
    T::Struct(u"Loose", sharedMod, StructKind::Enum, ScopeLevel::Public, {{u"LooseFirst", u"Long"}});
    Structs().Last().VBModuleNr = 0;
    T::Struct(u"LooseType", coreMod, StructKind::Type, ScopeLevel::Public, {{u"LooseWidth", u"Long"}});
    Structs().Last().VBModuleNr = 0;
    T::Struct(u"Moved", coreMod, StructKind::Type, ScopeLevel::Public, {{u"MovedWidth", u"Long"}});
    Structs().Last().FileNr = viewFile;
    T::Struct(u"MovedEnum", sharedMod, StructKind::Enum, ScopeLevel::Public, {{u"MovedFirst", u"Long"}});
    Structs().Last().FileNr = ocx;

    ExpectSameTables();
}

// The fixture solutions and groups through the real analysis: projects that reference one
// another, classic and .NET.
class LookUpVisibilityFixtureTest : public AnalysedFixture,
                                    public ::testing::WithParamInterface<const char*> {};

TEST_P(LookUpVisibilityFixtureTest, SameTableAsAskingEveryProject) {
    Analyze(std::string(CODROVAN_SOURCE_ROOT) + "/" + GetParam());
    ASSERT_GT(Projs().Count(), 1);
    ExpectSameTables();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LookUpVisibilityFixtureTest,
                         ::testing::Values("driver/tests/fixtures/driver/NetFolder",
                                           "driver/tests/fixtures/driver/NetSolution/Pair.sln",
                                           "driver/tests/fixtures/driver/Classic/Group2.vbg",
                                           "testsupport/fixtures/Inventory/Inventory.vbg",
                                           "testsupport/fixtures/Ledger/Ledger.sln"));

// Projects in a chain, each referencing the one before, each with one exposed class of its own:
// four times the projects (and the members) cost at most four and a half times the questions.
// Asking every project, the long way, costs sixteen times as many.
int64_t QuestionsForChainOf(int32_t projects, bool askEveryProject = false) {
    const FreshAnalysisContext caseContext;  // each case in an analysis of its own
    TableBuilder chain;
    for (int32_t p = 1; p <= projects; ++p) {
        const std::u16string name = u"P" + FromUtf8(std::to_string(p));
        const int32_t proj = T::Project(name, VBVersionCode::VB6, DazavazType::ActiveXDll);
        if (p > 1) Projs()[proj].ReferencedProjNrs = {proj - 1};
        const int32_t file = T::File(name + u".cls", FileKind::Class, {proj});
        Files()[file].Exposed = true;
        const int32_t vb = T::Module(u"cls" + name, file, ModuleKind::SourceFile, ScopeLevel::Public);
        for (int32_t m = 0; m < 20; ++m) {
            const std::u16string member = name + u"M" + FromUtf8(std::to_string(m));
            T::Proc(member, vb, ScopeLevel::Public);
            T::Ident(member + u"V", vb, ScopeLevel::Public, u"Long");
            T::Struct(member + u"E", vb, StructKind::Enum, ScopeLevel::Public, {{member + u"X", u"Long"}});
        }
    }
    const int64_t before = modPhase2LookUp::VisibilitySteps();
    modPhase2LookUp::Phase2LookUpOptions options;
    options.AskEveryProject = askEveryProject;
    EXPECT_TRUE(modPhase2LookUp::SetPhase2LookUp(true, options));
    const int64_t questions = modPhase2LookUp::VisibilitySteps() - before;
    modPhase2LookUp::ReleaseGlobalNameLookUp();
    NamespaceModule::Reset();
    return questions;
}

TEST(LookUpVisibilitySteps, QuestionsGrowWithTheFilesNotWithMembersTimesProjects) {
    const int64_t four = QuestionsForChainOf(4);
    const int64_t sixteen = QuestionsForChainOf(16);
    EXPECT_GT(four, 0);
    EXPECT_LE(sixteen * 2, four * 9) << four << " questions for 4 projects, " << sixteen << " for 16";
    // A few questions a file: one per project that holds or references it, per module scope.
    EXPECT_LE(sixteen, 16 * 8);
    // The counter sees the long way's growth: the projects times the files.
    EXPECT_GE(QuestionsForChainOf(16, true), QuestionsForChainOf(4, true) * 12);
}

}  // namespace
}  // namespace codrovan::testing
