/*
 * Checks which icon slot Images picks for hand-made records, without running an analysis. The
 * fixture's helpers append projects, files and procedures to the global tables and return their
 * numbers, which the tests pass to the Images getters. Order matters: a file joins the project
 * appended last, and a procedure belongs to file 1 unless the test changes that. Literal record
 * numbers, such as file 1 or procedure 21, hold only if the tables are empty when a test starts.
 * The analysis phase is shared state as well, and some tests lower it to see the pictures shown
 * before completion. The last test checks how derived slots name their base picture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "phase1/AnalysisState.h"
#include "windows/tools/Images.h"

namespace codrovan {
namespace {

// Liveness values as the records store them. For procedures, 14, 22 and 23 lead to the exposed
// pictures and 3 to the dead ones; 0 is used for live records.
constexpr int32_t kDead = 3, kExposed = 14, kOutside22 = 22, kOutside23 = 23;

class ImagesTest : public ::testing::Test {
  protected:
    // Phase 2 stands for a completed analysis, which the dead and exposed pictures need. TearDown
    // puts the global back to 0 so that later tests do not inherit it.
    void SetUp() override { AnalysisState().AnalysisPhase = 2; }
    void TearDown() override { AnalysisState().AnalysisPhase = 0; }
    static int32_t Proj(DazavazType type, VBVersionCode version = VBVersionCode::VB6,
                        HostApplication host = HostApplication::None) {
        ProjRecord p;
        p.Type = type;
        p.VBVersion = version;
        p.VBA.Host = host;
        return Projs().Append(std::move(p));
    }
    // ProjNr is the number of the newest project, so Proj must be called before the files that
    // belong to it. The change runs after the defaults and may override them.
    static int32_t File(FileKind kind, std::function<void(FileRecord&)> change = {}) {
        FileRecord f;
        f.Kind = kind;
        f.ProjNr = Projs().Count();
        if (change) change(f);
        return Files().Append(std::move(f));
    }
    // File 1 has to exist before the procedure's picture is asked for, unless the change names
    // another file.
    static int32_t Proc(std::function<void(ProcRecord&)> change) {
        ProcRecord p;
        p.FileNr = 1;
        change(p);
        return Procs().Append(std::move(p));
    }
};

TEST_F(ImagesTest, Projects) {
    // No project has been appended yet, so both 0 and 1 are numbers without a record and fall back
    // to 13.
    EXPECT_EQ(Images::GetDazavazImage(0, false), 13);
    EXPECT_EQ(Images::GetDazavazImage(1, false), 13);
    struct Case {
        DazavazType type;
        VBVersionCode version;
        int32_t node, file;
    };
    // Node and file pictures differ just for Folder and Other, which show 1 in the tree and 13 as
    // a project file. The version counts too: an ActiveXDll is 15 under VB6 but 18 under VB2005.
    for (const Case& c : std::vector<Case>{{DazavazType::Folder, VBVersionCode::VB6, 1, 13},
                                           {DazavazType::Other, VBVersionCode::VB2005, 1, 13},
                                           {DazavazType::ActiveXDll, VBVersionCode::VB2005, 18, 18},
                                           {DazavazType::ActiveXExe, VBVersionCode::VB6, 16, 16},
                                           {DazavazType::ActiveXControl, VBVersionCode::VB6, 17, 17},
                                           {DazavazType::ActiveXDll, VBVersionCode::VB6, 15, 15},
                                           {DazavazType::ClassLibrary, VBVersionCode::VB6, 15, 15},
                                           {DazavazType::VBAHost, VBVersionCode::VBA7, 14, 14},
                                           {DazavazType::ConsoleExe, VBVersionCode::VB6, 13, 13}}) {
        int32_t nr = Proj(c.type, c.version);
        EXPECT_EQ(Images::GetDazavazImage(nr, false), c.node) << nr;
        EXPECT_EQ(Images::GetDazavazImage(nr, true), c.file) << nr;
        // A project file shows its project's picture.
        EXPECT_EQ(Images::GetFileImage(File(FileKind::DazavazFile)), c.file) << nr;
    }
    // One past the last project is out of range and gets the same fallback as an empty table.
    EXPECT_EQ(Images::GetDazavazImage(Projs().Count() + 1, true), 13);
    // The project dependency trees: a project node shows the folder for a folder project.
    EXPECT_EQ(Images::GetDazavazImage(1, false), 1);
    // Projects are numbered in the order of the cases, so 3 is the VB2005 ActiveXDll.
    EXPECT_EQ(Images::GetDazavazImage(3, false), 18);
    // File 1 was appended in the first round and belongs to the folder project, so it shows 13
    // while that project's node shows 1.
    EXPECT_EQ(Images::GetFileImage(1), 13);
}

TEST_F(ImagesTest, Files) {
    // This Excel project owns all files of the list below. It is why a live Object file gives 105
    // and the group file 100.
    Proj(DazavazType::VBAHost, VBVersionCode::VBA7, HostApplication::Excel);
    auto dead = [](FileRecord& f) { f.LivenessState = kDead; };
    auto exposed = [](FileRecord& f) { f.LivenessState = kExposed; };
    struct Case {
        int32_t file, slot;
    };
    // Missing and binary files have slots of their own. A dead Object drops its host's picture and
    // shows 43, the slot of an object module without a host. A dead ResourceFile shows 56, which
    // is slot 20, the referenced library, with the dead mark. An MDI child left exposed gives 47,
    // next to the 46 of a dead MDI form.
    std::vector<Case> cases = {
        {File(FileKind::Module, [](FileRecord& f) { f.Missing = true; }), 97},
        {File(FileKind::Module, [](FileRecord& f) { f.IsBinary = true; }), 142},
        {File(FileKind::Form, [](FileRecord& f) { f.IsMDIForm = true, f.LivenessState = kDead; }), 46},
        {File(FileKind::Form, [](FileRecord& f) { f.MDIChild = true, f.LivenessState = kExposed; }), 47},
        {File(FileKind::Class, exposed), 52},
        {File(FileKind::Module, dead), 49},
        {File(FileKind::Object, dead), 43},
        {File(FileKind::ResourceFile, dead), 56},
        {File(FileKind::Module), 7},
        {File(FileKind::CodeFile, [](FileRecord& f) { f.IsGenerated = true; }), 25},
        {File(FileKind::Form), 3},
        {File(FileKind::Object), 105},
        {File(FileKind::DazavazGroupFile), 100},
        {File(FileKind::SolutionFile), 96},
        {File(FileKind::XAMLFile), 26},
        {File(FileKind::WebInfoFile), 43},
        {File(FileKind::LibraryReferenced), 20},
        {File(FileKind::UnanalyzedFile), 44},
    };
    for (const Case& c : cases) EXPECT_EQ(Images::GetFileImage(c.file), c.slot) << c.file;
    // A group of mixed hosts, and an object module without a host.
    Proj(DazavazType::WindowsExe);
    // The tables now hold an Excel project and a Windows program, so the group file changes from
    // 100 to 95.
    EXPECT_EQ(Images::GetFileImage(File(FileKind::DazavazGroupFile)), 95);
    // The new file belongs to the WindowsExe appended just above, whose host is None; the same
    // kind gave 105 under Excel.
    EXPECT_EQ(Images::GetFileImage(File(FileKind::Object)), 43);
    // Before the analysis completes every file shows live.
    AnalysisState().AnalysisPhase = 1;
    // cases[2] is the dead MDI form: 46 after completion, 4 while the phase is 1.
    EXPECT_EQ(Images::GetFileImage(cases[2].file), 4);
}

TEST_F(ImagesTest, Procedures) {
    Proj(DazavazType::WindowsExe);
    // Becomes file 1, the file that Proc assigns by default. The type library that follows is file
    // 2.
    File(FileKind::Module);
    int32_t typeLib = File(FileKind::LibraryReferenced, [](FileRecord& f) { f.IsTypeLibrary = true; });
    VBModuleRecord library;
    library.IsLibrary = true;
    // A procedure counts as a library's through its VBModuleNr, not through its file, so the
    // library needs a module record but no file record.
    int32_t libraryModule = VBModules().Append(std::move(library));
    auto pub = [](ProcRecord& p) { p.Scope = ScopeLevel::Public; };
    struct Case {
        std::function<void(ProcRecord&)> change;
        int32_t slot;
    };
    // Several properties compete for one picture, and the rows fix which wins. A dead operator
    // shows 59 when public and 58 otherwise, while a live one shows 33. A live declarations
    // section shows 7, the picture of its module file. Type-library members are faded while
    // nothing calls them: with CallerCount 1 a public one gets 28, like an ordinary public
    // procedure.
    std::vector<Case> cases = {
        {[](ProcRecord& p) {
             p.Dead = kDead, p.PropertyKind = PropertyKind::Get, p.Scope = ScopeLevel::Public;
         },
         61},
        {[](ProcRecord& p) { p.Dead = kExposed, p.PropertyKind = PropertyKind::Let; }, 82},
        {[](ProcRecord& p) { p.Dead = kOutside22, p.IsEvent = true; }, 84},
        {[](ProcRecord& p) { p.Dead = kDead, p.IsEventHandler = true; }, 65},
        {[&](ProcRecord& p) { p.Dead = kDead, p.VBModuleNr = libraryModule; }, 67},
        {[](ProcRecord& p) { p.Dead = kOutside23, p.IsDeclare = true, p.Scope = ScopeLevel::Public; }, 86},
        {[](ProcRecord& p) { p.Dead = kOutside23, p.IsDeclare = true; }, 87},
        {[](ProcRecord& p) { p.Dead = kOutside23; }, 79},
        {[](ProcRecord& p) { p.Dead = kExposed, p.Scope = ScopeLevel::Public; }, 78},
        {[](ProcRecord& p) { p.Dead = kDead, p.IsOperator = true, p.Scope = ScopeLevel::Public; }, 59},
        {[](ProcRecord& p) { p.Dead = kDead, p.IsOperator = true; }, 58},
        {[](ProcRecord& p) { p.Dead = kDead, p.IsDeclarations = true; }, 98},
        {[](ProcRecord& p) { p.IsDeclarations = true, p.FileNr = 1; }, 7},
        {[](ProcRecord& p) { p.IsOperator = true; }, 33},
        {[](ProcRecord& p) { p.IsEventHandler = true; }, 35},
        {[&](ProcRecord& p) { p.IsDllExport = true, p.IsUndeclaredExport = true; }, 39},
        {[&](ProcRecord& p) { p.VBModuleNr = libraryModule; }, 38},
        {[](ProcRecord& p) { p.IsDllImport = true; }, 36},
        {pub, 28},
        {[](ProcRecord& p) { p.FileNr = 1; }, 27},
        {[&](ProcRecord& p) { p.FileNr = typeLib, p.PropertyKind = PropertyKind::Get; }, 90},
        {[&](ProcRecord& p) { p.FileNr = typeLib, p.IsEvent = true; }, 91},
        {[&](ProcRecord& p) { p.FileNr = typeLib; }, 88},
        {[&](ProcRecord& p) { p.FileNr = typeLib, p.CallerCount = 1, p.Scope = ScopeLevel::Public; }, 28},
    };
    // Each case appends one procedure in order, so cases[i] becomes procedure i + 1. The phase
    // checks below count on this.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Images::GetProcImage(Proc(cases[i].change)), cases[i].slot) << i;
    // Unused type-library members show faded before the analysis completes, dead ones live.
    AnalysisState().AnalysisPhase = 1;
    // Procedure 21 is cases[20], the uncalled property Get of the type library; its fade does not
    // wait for phase 2.
    EXPECT_EQ(Images::GetProcImage(21), 90);
    // Procedure 1 is the dead public property Get, 61 after completion and 30 here.
    EXPECT_EQ(Images::GetProcImage(1), 30);
}

TEST_F(ImagesTest, ModulesRecordsAndIdentifiers) {
    Proj(DazavazType::WindowsExe);
    int32_t classic = File(FileKind::Class);
    int32_t net = File(FileKind::CodeFile, [](FileRecord& f) { f.VBVersion = VBVersionCode::VB2005; });
    // Liveness sits in the log module, so one is appended first and its number stored in the
    // module. IsNet is true for classic files too, so the differing slots of classic and .NET
    // modules below come from the file and its version.
    auto module = [](int32_t file, ModuleKind kind, int32_t liveness) {
        LogModuleRecord log;
        log.Liveness = liveness;
        log.IsNet = true;
        VBModuleRecord m;
        m.File = file;
        m.Kind = kind;
        m.LogModule = LogModules().Append(std::move(log));
        return VBModules().Append(std::move(m));
    };
    EXPECT_EQ(Images::GetModuleImage(module(classic, ModuleKind::SourceFile, kDead)), 10);
    EXPECT_EQ(Images::GetModuleImage(module(net, ModuleKind::Module, kExposed)), 74);
    EXPECT_EQ(Images::GetModuleImage(module(classic, ModuleKind::Module, kDead)), 49);
    EXPECT_EQ(Images::GetModuleImage(module(net, ModuleKind::Class, kDead)), 70);
    EXPECT_EQ(Images::GetModuleImage(module(net, ModuleKind::Structure, 0)), 41);
    EXPECT_EQ(Images::GetModuleImage(module(net, ModuleKind::Interface, kExposed)), 75);
    EXPECT_EQ(Images::GetModuleImage(module(net, ModuleKind::Namespace, kDead)), 141);
    // An assembly shares slot 20 with a referenced library file.
    EXPECT_EQ(Images::GetModuleImage(module(net, ModuleKind::NetAssembly, 0)), 20);

    // The three entries are dead, exposed and live in that order, so the entry number passed to
    // GetEnumMemberImage selects the state. File 0 means the record belongs to no file.
    auto record = [](StructKind kind, ScopeLevel scope, int32_t liveness, int32_t file = 0) {
        StructRecord s;
        s.Kind = kind;
        s.Scope = scope;
        s.LivenessState = liveness;
        s.FileNr = file;
        s.Entries = {StructEntry{.LivenessState = kDead}, StructEntry{.LivenessState = kExposed},
                     StructEntry{}};
        return Structs().Append(std::move(s));
    };
    int32_t typeLib = File(FileKind::LibraryReferenced, [](FileRecord& f) { f.IsTypeLibrary = true; });
    EXPECT_EQ(Images::GetStructImage(record(StructKind::Type, ScopeLevel::Public, kDead)), 124);
    EXPECT_EQ(Images::GetStructImage(record(StructKind::Type, ScopeLevel::Private, kExposed)), 136);
    // Liveness is 0 here, yet the record gets 93 because its file is a type library.
    EXPECT_EQ(Images::GetStructImage(record(StructKind::Type, ScopeLevel::Private, 0, typeLib)), 93);
    EXPECT_EQ(Images::GetStructImage(record(StructKind::Alias, ScopeLevel::Public, kDead)), 109);
    // A record of no known kind has no picture, which is slot 0.
    EXPECT_EQ(Images::GetStructImage(record(StructKind::None, ScopeLevel::Public, 0)), 0);
    int32_t privateEnum = record(StructKind::Enum, ScopeLevel::Private, 0);
    EXPECT_EQ(Images::GetStructImage(privateEnum), 112);
    EXPECT_EQ(Images::GetEnumMemberImage(privateEnum, 1), 127);
    EXPECT_EQ(Images::GetEnumMemberImage(privateEnum, 2), 138);
    EXPECT_EQ(Images::GetEnumMemberImage(privateEnum, 3), 114);
    // Entries are numbered from 1 and the record has three, so 4 is out of range and gives 0.
    EXPECT_EQ(Images::GetEnumMemberImage(privateEnum, 4), 0);
    EXPECT_EQ(Images::GetEnumMemberImage(record(StructKind::Enum, ScopeLevel::Public, 0), 3), 115);
    // Entry 3 exists, but the record is a Type and not an Enum, so it has no member picture.
    EXPECT_EQ(Images::GetEnumMemberImage(record(StructKind::Type, ScopeLevel::Public, 0), 3), 0);

    struct Case {
        bool isConst;
        ScopeLevel scope;
        int32_t procNr;
        PassingMode passing;
        int32_t dead, exposed, live;
    };
    // The dead slot is the live one plus 13, as in 118 and 131. Exposed identifiers ignore scope
    // and passing mode: 139 for constants, 140 for the rest. A Public constant shows 118 even with
    // a procedure number, whereas the same number without a scope gives 116.
    for (const Case& c : std::vector<Case>{
             {true, ScopeLevel::Public, 1, PassingMode::None, 131, 139, 118},
             {true, ScopeLevel::None, 1, PassingMode::None, 129, 139, 116},
             {true, ScopeLevel::Private, 0, PassingMode::None, 130, 139, 117},
             {false, ScopeLevel::Friend, 1, PassingMode::ByVal, 135, 140, 122},
             {false, ScopeLevel::None, 1, PassingMode::ByRef, 132, 140, 119},
             {false, ScopeLevel::None, 1, PassingMode::None, 133, 140, 120},
             {false, ScopeLevel::Private, 0, PassingMode::None, 134, 140, 121},
         }) {
        // The record is handed over directly and never appended to a table, so one object can be
        // tried in three states by changing LivenessState alone.
        IdentRecord ident;
        ident.IsConst = c.isConst;
        ident.Scope = c.scope;
        ident.ProcNr = c.procNr;
        ident.Passing = c.passing;
        ident.LivenessState = kDead;
        EXPECT_EQ(Images::GetIdentImage(ident), c.dead);
        ident.LivenessState = kExposed;
        EXPECT_EQ(Images::GetIdentImage(ident), c.exposed);
        ident.LivenessState = 0;
        EXPECT_EQ(Images::GetIdentImage(ident), c.live);
    }
}

TEST_F(ImagesTest, MadeSlotsNameTheirBase) {
    struct Case {
        int32_t slot, base;
        Images::Mark mark;
    };
    using enum Images::Mark;
    // A slot with mark None names itself as base. Bases follow no fixed distance: 78 comes from 28
    // but 79 from 27, and 86 from 37 but 87 from 36. One base may also serve two slots, as 122
    // does for 135 with the dead mark and for 140 with the exposed one.
    for (const Case& c : std::vector<Case>{{1, 1, None},
                                           {39, 38, Faded},
                                           {45, 3, Dead},
                                           {54, 12, Dead},
                                           {55, 19, Dead},
                                           {56, 20, Dead},
                                           {57, 24, Dead},
                                           {63, 32, Dead},
                                           {67, 37, Dead},
                                           {70, 42, Dead},
                                           {71, 71, None},
                                           {77, 77, None},
                                           {78, 28, DeadExposed},
                                           {79, 27, DeadExposed},
                                           {83, 32, DeadExposed},
                                           {85, 35, DeadExposed},
                                           {86, 37, DeadExposed},
                                           {87, 36, DeadExposed},
                                           {90, 30, Faded},
                                           {91, 34, Faded},
                                           {94, 113, Faded},
                                           {95, 95, None},
                                           {123, 110, Dead},
                                           {135, 122, Dead},
                                           {136, 111, DeadExposed},
                                           {140, 122, DeadExposed},
                                           {142, 142, None}}) {
        Images::SlotSource source = Images::SourceOf(c.slot);
        EXPECT_EQ(source.base, c.base) << c.slot;
        EXPECT_EQ(source.mark, c.mark) << c.slot;
    }
}

}  // namespace
}  // namespace codrovan
