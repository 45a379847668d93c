// Filling the name lookup table from the analysis tables: the places and kinds of visibility of
// each element, the late-bound names of the final build, and the builds of a real analysis.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "phase2/resolution/tests/NameLookUpTestAccess.h"
#include "phase2/semantics/tests/TableBuilder.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/Tables.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan::testing {
namespace {

using T = TableBuilder;

struct Entry {
    int32_t refNr;
    int32_t type;
    bool operator==(const Entry&) const = default;
};

// Every entry of the name at that location and scope; in the scope of the late-bound names (2),
// the candidates that the project at that location reaches.
std::vector<Entry> At(std::u16string_view name, int32_t scope, int32_t location) {
    NameLookUp& table = *modPhase2LookUp::GlobalNameLookUp();
    std::vector<Entry> entries;
    if (!table.Locate(name)) return entries;
    std::vector<LookUpResult> found;
    if (scope == 2) {
        modPhase2LookUp::LateBoundCandidates(table, location, -1, found);
    } else {
        const auto all = table.LookUpAll(scope, location, -1);
        found.assign(all.begin(), all.end());
    }
    for (const LookUpResult& r : found) entries.push_back({r.RefNr, r.DataRefType});
    return entries;
}

class FillTest : public ::testing::Test {
  protected:
    void TearDown() override {
        modPhase2LookUp::ReleaseGlobalNameLookUp();
        NamespaceModule::Reset();
    }
    TableBuilder tables;
};

TEST_F(FillTest, ClassicStandardModuleProcedureIsFoundInItsOwnProjectsOnly) {
    const int32_t app = T::Project(u"App", VBVersionCode::VB6, DazavazType::WindowsExe);
    const int32_t tool = T::Project(u"Tool", VBVersionCode::VB6, DazavazType::WindowsExe);
    const int32_t other = T::Project(u"Other", VBVersionCode::VB6, DazavazType::WindowsExe);
    for (const int32_t p : {app, tool, other}) Projs()[p].RootNamespace = Projs()[p].Name;
    const int32_t mod = T::Module(u"modUtil", T::File(u"modUtil.bas", FileKind::Module, {app, tool}),
                                  ModuleKind::SourceFile, ScopeLevel::Public);
    const int32_t pause = T::Proc(u"Pause", mod, ScopeLevel::Public);
    const int32_t hidden = T::Proc(u"Hidden", mod, ScopeLevel::Private);
    const int32_t size =
        T::Struct(u"SizeRec", mod, StructKind::Type, ScopeLevel::Private, {{u"Width", u"Long"}});
    const int32_t libFile = T::File(u"Shapes.tlb", FileKind::LibraryReferenced, {app});
    Files()[libFile].IsTypeLibrary = true;
    const int32_t lib = T::Module(u"ShapesLib", libFile, ModuleKind::COMTypeLibrary, ScopeLevel::Public);
    const int32_t area = T::Proc(u"Area", lib, ScopeLevel::Public);

    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true));
    const std::vector<Entry> procedure = {{pause, 1}};
    EXPECT_EQ(At(u"pause", 4, app), procedure);
    EXPECT_EQ(At(u"PAUSE", 4, tool), procedure);
    EXPECT_TRUE(At(u"pause", 4, other).empty());
    EXPECT_TRUE(At(u"pause", 3, other).empty());
    EXPECT_EQ(At(u"pause", 6, T::Log(mod)), procedure);
    EXPECT_TRUE(At(u"hidden", 4, app).empty());
    EXPECT_EQ(At(u"hidden", 6, T::Log(mod)), (std::vector<Entry>{{hidden, 1}}));
    // A Private Type of a classic module is entered at its project like a public one.
    EXPECT_EQ(At(u"sizerec", 4, app), (std::vector<Entry>{{size, 16}}));
    EXPECT_EQ(At(u"width", 9, size), (std::vector<Entry>{{1, 32}}));
    // A function of a type library's module is visible in the classic projects that list it.
    EXPECT_EQ(At(u"area", 3, app), (std::vector<Entry>{{area, 1}}));
    EXPECT_TRUE(At(u"area", 3, tool).empty());
    // Projects name themselves; keywords are everywhere.
    EXPECT_EQ(At(u"app", 4, app), (std::vector<Entry>{{app, 512}}));
    EXPECT_TRUE(At(u"app", 3, tool).empty());
    EXPECT_FALSE(At(u"dim", 1, 0).empty());
}

TEST_F(FillTest, RootNamespaceAndNamespaceMembers) {
    const int32_t net = T::Project(u"Viewer", VBVersionCode::VB2010, DazavazType::WindowsExe);
    const int32_t classic = T::Project(u"Legacy", VBVersionCode::VB6, DazavazType::WindowsExe);
    Projs()[net].RootNamespace = u"A.B";
    NamespaceModule::AddRootNamespace(net);
    const int32_t file = T::File(u"Shapes.vb", FileKind::CodeFile, {net});
    const int32_t shape = T::Module(u"Shape", file, ModuleKind::Class, ScopeLevel::Public);
    const int32_t secret = T::Struct(u"Secret", shape, StructKind::Type, ScopeLevel::Private, {});
    const int32_t open = T::Struct(u"Open", shape, StructKind::Type, ScopeLevel::Public, {});
    T::Proc(u"Draw", shape, ScopeLevel::Public);

    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true));
    const int32_t a = NamespaceModule::FindNamespace(u"A");
    const int32_t ab = NamespaceModule::FindNamespace(u"A.B");
    ASSERT_NE(a, 0);
    ASSERT_NE(ab, 0);
    // A namespace outside any other is entered once, at the place every project's look-up reads
    // after its own entries, not at each project.
    EXPECT_EQ(At(u"a", 3, modPhase2LookUp::kEveryProjectLocation), (std::vector<Entry>{{a, 2048}}));
    EXPECT_TRUE(At(u"a", 3, net).empty());
    EXPECT_TRUE(At(u"a", 3, classic).empty());
    EXPECT_EQ(At(u"b", 8, a), (std::vector<Entry>{{ab, 2048}}));
    EXPECT_EQ(At(u"shape", 8, ab), (std::vector<Entry>{{T::Log(shape), 2}}));
    EXPECT_TRUE(At(u"shape", 4, net).empty());
    // Records of a .NET class: only what is visible reaches the project; "Me" is a member.
    EXPECT_TRUE(At(u"secret", 4, net).empty());
    EXPECT_TRUE(At(u"open", 4, net).empty());
    EXPECT_EQ(At(u"secret", 6, T::Log(shape)), (std::vector<Entry>{{secret, 16}}));
    EXPECT_EQ(At(u"open", 6, T::Log(shape)), (std::vector<Entry>{{open, 16}}));
    EXPECT_EQ(At(u"me", 6, T::Log(shape)), (std::vector<Entry>{{51, 256}}));
    EXPECT_EQ(At(u"myclass", 6, T::Log(shape)), (std::vector<Entry>{{52, 256}}));
}

TEST_F(FillTest, LateBoundNamesOnlyInTheFinalBuildAndNotWhenIgnored) {
    const int32_t app = T::Project(u"App", VBVersionCode::VB6, DazavazType::WindowsExe);
    const int32_t counter = T::Module(u"clsCounter", T::File(u"clsCounter.cls", FileKind::Class, {app}),
                                      ModuleKind::SourceFile, ScopeLevel::Public);
    const int32_t bump = T::Proc(u"Bump", counter, ScopeLevel::Public);
    T::Proc(u"Reset", counter, ScopeLevel::Private);
    const int32_t total = T::Ident(u"Total", counter, ScopeLevel::Public, u"Long");

    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(false));
    EXPECT_TRUE(At(u"bump", 2, app).empty());
    EXPECT_TRUE(At(u"controls", 2, app).empty());
    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true));
    EXPECT_EQ(At(u"bump", 2, app), (std::vector<Entry>{{bump, 1}}));
    EXPECT_EQ(At(u"total", 2, app), (std::vector<Entry>{{total, 4}}));
    EXPECT_TRUE(At(u"reset", 2, app).empty());
    EXPECT_EQ(At(u"controls", 2, app), (std::vector<Entry>{{60, 256}}));
    modPhase2LookUp::Phase2LookUpOptions ignore;
    ignore.IgnoreLateBound = true;
    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true, ignore));
    EXPECT_TRUE(At(u"bump", 2, app).empty());

    // A stop request ends the build before it is sorted.
    modPhase2LookUp::Phase2LookUpOptions stop;
    stop.StopRequested = [] { return true; };
    EXPECT_FALSE(modPhase2LookUp::SetPhase2LookUp(true, stop));
    EXPECT_EQ(modPhase2LookUp::GlobalNameLookUp()->NameCount(), 0);
}

// A library member enters the names (its module's, and the late-bound names of each project that
// sees its library) only when the analysed files write its name: only their words are looked up.
// A member with source enters them whatever the question answers.
TEST_F(FillTest, LibraryMembersOnlyWhereTheFilesNameThem) {
    const int32_t app = T::Project(u"App", VBVersionCode::VB6, DazavazType::WindowsExe);
    const int32_t tool = T::Project(u"Tool", VBVersionCode::VB6, DazavazType::WindowsExe);
    const int32_t libFile = T::File(u"Shapes.dll", FileKind::Class, {app, tool});
    Files()[libFile].IsBinary = true;
    const int32_t shape = T::Module(u"Shape", libFile, ModuleKind::SourceFile, ScopeLevel::Public);
    const int32_t close = T::Proc(u"Close", shape, ScopeLevel::Public);
    const int32_t unnamed = T::Proc(u"Unnamed", shape, ScopeLevel::Public);
    const int32_t width = T::Ident(u"Width", shape, ScopeLevel::Public, u"Long");
    const int32_t counter = T::Module(u"clsCounter", T::File(u"clsCounter.cls", FileKind::Class, {app}),
                                      ModuleKind::SourceFile, ScopeLevel::Public);
    const int32_t bump = T::Proc(u"Bump", counter, ScopeLevel::Public);

    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true));
    for (const int32_t p : {app, tool}) EXPECT_EQ(At(u"unnamed", 2, p), (std::vector<Entry>{{unnamed, 1}}));
    EXPECT_EQ(At(u"width", 6, T::Log(shape)), (std::vector<Entry>{{width, 4}}));
    modPhase2LookUp::Phase2LookUpOptions written;
    written.LibraryNameWritten = [](std::u16string_view name) { return name == u"Close"; };
    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true, written));
    for (const int32_t p : {app, tool}) {
        EXPECT_EQ(At(u"close", 2, p), (std::vector<Entry>{{close, 1}}));
        EXPECT_TRUE(At(u"unnamed", 2, p).empty());
    }
    EXPECT_EQ(At(u"close", 6, T::Log(shape)), (std::vector<Entry>{{close, 1}}));
    EXPECT_TRUE(At(u"unnamed", 6, T::Log(shape)).empty());
    EXPECT_TRUE(At(u"width", 6, T::Log(shape)).empty());
    EXPECT_EQ(At(u"bump", 2, app), (std::vector<Entry>{{bump, 1}}));
}

// The final build after a first one enters the first's entries again, with the built-in names of
// each class made anew (a class whose Inherits now reach a form is a form) and the late-bound
// names added: the table a build of its own makes. A first build of other tables serves none.
TEST_F(FillTest, TheFinalBuildAfterTheFirstIsTheBuildOfItsOwn) {
    const int32_t app = T::Project(u"App", VBVersionCode::VB2010, DazavazType::WindowsExe);
    const int32_t file = T::File(u"Forms.vb", FileKind::CodeFile, {app});
    const int32_t baseForm = T::Module(u"BaseForm", file, ModuleKind::Class, ScopeLevel::Public);
    LogModules()[T::Log(baseForm)].InheritsText = u"System.Windows.Forms.Form";
    const int32_t mainForm = T::Module(u"MainForm", file, ModuleKind::Class, ScopeLevel::Public);
    LogModules()[T::Log(mainForm)].InheritsText = u"BaseForm";
    const int32_t show = T::Proc(u"Show", mainForm, ScopeLevel::Public);
    const int32_t refresh = T::Proc(u"Refresh", mainForm, ScopeLevel::Public);

    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(false));
    EXPECT_EQ(At(u"show", 6, T::Log(mainForm)), (std::vector<Entry>{{show, 1}}));
    // The Inherits are resolved between the builds.
    LogModules()[T::Log(mainForm)].BaseModule = T::Log(baseForm);
    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true));
    const auto replayed = NameLookUpTestAccess::Entries(*modPhase2LookUp::GlobalNameLookUp());
    EXPECT_EQ(At(u"show", 6, T::Log(mainForm)), (std::vector<Entry>{{59, 256}, {show, 1}}));
    EXPECT_EQ(At(u"showdialog", 6, T::Log(mainForm)), (std::vector<Entry>{{59, 256}}));
    EXPECT_EQ(At(u"refresh", 2, app), (std::vector<Entry>{{refresh, 1}}));
    // Nothing is kept for a final build after a final one: it is a build of its own.
    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true));
    EXPECT_EQ(NameLookUpTestAccess::Entries(*modPhase2LookUp::GlobalNameLookUp()), replayed);

    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(false));
    const int32_t added = T::Proc(u"Added", mainForm, ScopeLevel::Public);
    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true));
    EXPECT_EQ(At(u"added", 6, T::Log(mainForm)), (std::vector<Entry>{{added, 1}}));
}

// A build starts with the room for raw entries that the analysis's last build grew to: the
// first grows from its small start, the next one never grows.
TEST(FillRoomTest, TheNextBuildStartsWithTheRoomTheLastGrewTo) {
    FreshAnalysisContext fresh;
    TableBuilder tables;
    const int32_t app = T::Project(u"App", VBVersionCode::VB6, DazavazType::WindowsExe);
    const int32_t mod = T::Module(u"modMany", T::File(u"modMany.bas", FileKind::Module, {app}),
                                  ModuleKind::SourceFile, ScopeLevel::Public);
    for (int32_t n = 0; n < 3000; ++n)
        T::Proc(u"Step" + FromUtf8(std::to_string(n)), mod, ScopeLevel::Public);
    std::vector<int32_t> rooms;
    ScopedYieldHook watch([&rooms] {
        const NameLookUp* table = modPhase2LookUp::GlobalNameLookUp();
        if (table != nullptr && table->RawAllocated() != 0 &&
            (rooms.empty() || rooms.back() != table->RawAllocated()))
            rooms.push_back(table->RawAllocated());
        return false;
    });
    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(false));
    const std::vector<int32_t> first = rooms;
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first.front(), 1024);
    rooms.clear();
    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true));
    EXPECT_EQ(rooms, std::vector<int32_t>{first.back()});
    modPhase2LookUp::ReleaseGlobalNameLookUp();
    NamespaceModule::Reset();
}

// The builds of a real analysis through the program's assembly: one final build for classic
// projects, two for VB.NET ones (the first for the Imports and the Inherits, the last final); the
// table answers the analysed names.
class FillWiringTest : public ::testing::Test {
  protected:
    // Each test analyses in a fresh context of its own.
    std::optional<FreshAnalysis> analysis_;
    void SetUp() override {
        analysis_.emplace();
        auto& driver = DriverServicesOf();
        auto build = driver.SetPhase2LookUp;
        driver.SetPhase2LookUp = [this, build](bool final) {
            builds.push_back(final);
            build(final);
        };
    }
    void TearDown() override { analysis_.reset(); }
    void Analyze(const char* path) {
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(path), false, host), AnalysisStartResult::Completed);
    }
    int32_t Proc(std::u16string_view name) {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].Name == name) return p;
        return 0;
    }
    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    UnattendedAnalysisHost host;
    std::vector<bool> builds;
};

TEST_F(FillWiringTest, ClassicProjectOneFinalBuild) {
    Analyze(CODROVAN_SOURCE_ROOT "/samples/Sample/Sample.vbp");
    EXPECT_EQ(builds, std::vector<bool>{true});
    const int32_t pause = Proc(u"Pause");
    ASSERT_NE(pause, 0);
    EXPECT_EQ(At(u"pause", 4, 1), (std::vector<Entry>{{pause, 1}}));
    EXPECT_FALSE(At(u"max_size", 4, 1).empty());
    // The data sizes were computed in the same run.
    for (const LogModuleRecord& log : LogModules()) EXPECT_TRUE(log.DataSize.IsComputed) << ToUtf8(log.Name);
}

TEST_F(FillWiringTest, NetProjectTwoBuildsTheLastFinal) {
    Analyze(CODROVAN_SOURCE_ROOT "/driver/tests/fixtures/wiring/Forms/Forms.vbproj");
    EXPECT_EQ(builds, (std::vector<bool>{false, true}));
    const int32_t main = Proc(u"Main");
    ASSERT_NE(main, 0);
    EXPECT_EQ(At(u"main", 6, Procs()[main].LogModuleNr), (std::vector<Entry>{{main, 1}}));
}

}  // namespace
}  // namespace codrovan::testing
