/*
 * Fills in-memory tables with small made-up projects, files, modules and procedures, lets
 * BuildLogModules group the physical modules into logical ones, and checks the records and the
 * queries that work on them. The helpers of the fixture append rows and return their numbers, so a
 * test builds its data from project to file to module to procedure, each step taking the number of
 * the one before. Anything the grouping reads, such as modifier letters, type parameters or a
 * file's version, has to be set before BuildLogModules, while base links, scopes and implemented
 * names are often written into the finished records to shape a case directly. The walks over base
 * chains are compared with simple reference walks kept here. A few text functions need no tables
 * and are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/InternalFault.h"
#include "tables/AnalysisContext.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/ProcModule.h"
#include "tables/ProjInfos.h"
#include "tables/ProjModule.h"
#include "tables/Services.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"
#include "testsupport/TestHost.h"
#include "vbruntime/TextView.h"

using namespace codrovan;

namespace {

// Builds small analyses: projects, files and physical modules as the readers leave them.
class LogModuleTest : public ::testing::Test {
  protected:
    // Constructed before the body of each test, so the tables can be filled from the first line.
    // The tests count on numbering that starts at 1 and often write LogModules()[1] or
    // VBModules()[1] instead of keeping the returned number.
    codrovan::testing::TestTableServices services_;

    // Returns the number of the new row, which File needs. With an empty root namespace the
    // qualified names of the project's modules start at their own outermost module; tests about
    // the root namespace pass one.
    int32_t Proj(VBVersionCode version, std::u16string name = u"P", std::u16string rootNamespace = u"") {
        ProjRecord rec;
        rec.VBVersion = version;
        rec.Name = std::move(name);
        rec.RootNamespace = std::move(rootNamespace);
        return Projs().Append(std::move(rec));
    }
    // The version is copied from the project's row at this moment, so the project must exist first
    // and a later change to it does not reach the file. Tests that need a library file set
    // VBVersion to None afterwards.
    int32_t File(int32_t proj, const std::u16string& path, FileKind kind) {
        int32_t nr = FileModule::AddFile(path, kind);
        ProjModule::AddFileToDazavaz(nr, proj);
        Files()[nr].VBVersion = Projs()[proj].VBVersion;
        Files()[nr].CodeParsed = true;
        return nr;
    }
    // A parent of 0 puts the module at the top of its file; any other value is the number of a
    // physical module added earlier. The letters are written after the row is added, which is
    // early enough because only BuildLogModules, called later, has to see them.
    int32_t Module(int32_t file, const std::u16string& name, ModuleKind kind, std::u16string letters = u"",
                   int32_t parent = 0) {
        int32_t nr = modPhysModule::AddVBModule(name, file, parent, kind, ScopeLevel::None,
                                                ScopeLevel::Public, u"", u"");
        VBModules()[nr].ModifierLetters = std::move(letters);
        return nr;
    }
    int32_t Proc(int32_t module, const std::u16string& name, const std::u16string& letters = u"B") {
        return codrovan::testing::TableBuilder::Proc(module, name,
                                                     {.modifiers = letters, .declText = u"()", .line = 1});
    }
};

// Runs both orders of the two parts, because the main part must be chosen by what the parts are
// and not by which was read first.
TEST_F(LogModuleTest, PartialClassesMergeFromVB2005WithTheUserPartAsMain) {
    codrovan::testing::CaseContext caseContext;
    for (bool designerFirst : {true, false}) {
        SCOPED_TRACE(designerFirst ? "designer part first" : "user part first");
        caseContext.Next();
        // A new set of tables for each round, hiding nothing but the fixture's own: the checks
        // below address logical module 1 and procedures 1 and 2, which would be wrong if rows of
        // the first round were still there.
        codrovan::testing::TestTableServices caseServices;
        int32_t p = Proj(VBVersionCode::VB2005);
        int32_t userFile = File(p, u"/app/Form1.vb", FileKind::CodeFile);
        int32_t designerFile = File(p, u"/app/Form1.Designer.vb", FileKind::CodeFileGenerated);
        auto addDesigner = [&] {
            int32_t m = Module(designerFile, u"Form1", ModuleKind::Class, u"\u00BD");
            VBModules()[m].Generated = VBModules()[m].DesignerGenerated = true;
            VBModules()[m].InheritsText = u"System.Windows.Forms.Form";
            Proc(m, u"InitializeComponent", u"P");
            return m;
        };
        // Has neither the Partial letter nor a base text. One part without the letter is enough
        // for the two to merge.
        auto addUser = [&] {
            int32_t m = Module(userFile, u"Form1", ModuleKind::Class, u"B");
            Proc(m, u"Form1_Load", u"P");
            return m;
        };
        // The conditional runs just one of the two lambdas, so these two lines decide which part
        // gets the lower module number. With designerFirst the designer part is 1 and the user
        // part 2, otherwise the reverse.
        int32_t first = designerFirst ? addDesigner() : addUser();
        int32_t second = designerFirst ? addUser() : addDesigner();
        int32_t user = designerFirst ? second : first;
        modLogModule::BuildLogModules();

        // An assertion that stops the test, since the record with number 1 is read right after it.
        ASSERT_EQ(LogModules().Count(), 1);
        const LogModuleRecord& log = LogModules()[1];
        EXPECT_EQ(log.PartCount, 2);
        EXPECT_TRUE(log.IsPartial);
        EXPECT_EQ(log.MainVBModule, user);
        // The letters are those of the user part; the Partial letter of the other part does not
        // show up in them, that fact being kept in IsPartial.
        EXPECT_EQ(log.ModifierLetters, u"B");
        EXPECT_TRUE(log.DesignerGenerated);
        EXPECT_TRUE(log.IsNet);
        // 2 stands for a module whose parts all come from source.
        // SourceAndLibraryPartsOfOneNamespace shows the other two values: 1 for a mix of source
        // and library, 0 for library only.
        EXPECT_EQ(log.SourceState, 2);
        EXPECT_EQ(log.InheritsText, u"System.Windows.Forms.Form");
        // Both procedures are listed in ascending order in either round, although the numbers 1
        // and 2 belong to different parts each time.
        EXPECT_EQ(log.ProcList, (std::vector<int32_t>{1, 2}));
        EXPECT_EQ(VBModules()[first].LogModule, 1);
        EXPECT_EQ(VBModules()[second].LogModule, 1);
        EXPECT_EQ(Procs()[1].LogModuleNr, 1);
        EXPECT_EQ(Procs()[2].LogModuleNr, 1);
        EXPECT_TRUE(modLogModule::IsForm(1));
    }
}

// The projects of a module come from the index of its files once the modules are read: the same
// projects, in the same order, as the pass over every physical module gives; a table that grew
// since the index was made is asked the long way again.
TEST_F(LogModuleTest, ProjectsOfAModuleAreTheSameFromTheIndexOfItsFiles) {
    const int32_t p1 = Proj(VBVersionCode::VB2005, u"P1");
    const int32_t p2 = Proj(VBVersionCode::VB2005, u"P2");
    const int32_t p3 = Proj(VBVersionCode::VB2005, u"P3");
    const int32_t user = File(p2, u"/app/Form1.vb", FileKind::CodeFile);
    const int32_t designer = File(p2, u"/app/Form1.Designer.vb", FileKind::CodeFileGenerated);
    // The designer file now belongs to two projects while the user file stays in p2 alone. Form1
    // must therefore report p1 and p2, with p1 first although p2 was entered first.
    ProjModule::AddFileToDazavaz(designer, p1);
    const int32_t other = File(p3, u"/app/Other.vb", FileKind::CodeFile);
    Module(user, u"Form1", ModuleKind::Class, u"B");
    Module(designer, u"Form1", ModuleKind::Class, u"\u00BD");
    Module(other, u"Other", ModuleKind::Class, u"B");
    modLogModule::BuildLogModules();
    // Asks for the projects of every logical module through the public wrapper, so the same call
    // can be made before and after the index exists and the two results compared whole.
    auto projects = [] {
        std::vector<std::vector<int32_t>> all;
        for (int32_t l = 1; l <= LogModules().Count(); ++l) {
            std::vector<int32_t> nrs;
            for (const ProjInfo& proj : LogModInfo(l).ProjInfos()) nrs.push_back(proj.Nr());
            all.push_back(nrs);
        }
        return all;
    };
    const auto scanned = projects();
    // Without this check the comparison below could pass with the index in use both times, or in
    // neither.
    EXPECT_EQ(modLogModule::IndexedModuleFiles(1), nullptr);
    modLogModule::IndexModuleFiles();
    ASSERT_NE(modLogModule::IndexedModuleFiles(1), nullptr);
    EXPECT_EQ(projects(), scanned);
    EXPECT_EQ(scanned, (std::vector<std::vector<int32_t>>{{p1, p2}, {p3}}));
    // Adds a physical module after the index was made. The null pointer that follows is what tells
    // callers to scan again; an index that still answered would miss the parts of modules added
    // since.
    Module(other, u"Third", ModuleKind::Class, u"B");
    EXPECT_EQ(modLogModule::IndexedModuleFiles(1), nullptr);
}

// The projects of a module are sorted from its files' project lists, not marked in a table of
// every project: each row gives the project lists of a partial class's two files (in any order,
// with repeats and numbers that name no project) and the projects the module must report, as a
// pass over every project number finds them.
TEST_F(LogModuleTest, ProjectsOfAModuleAreEachProjectOnceInAscendingOrder) {
    codrovan::testing::CaseContext caseContext;
    // The first two lists go to the user and the designer file; expected is what their union must
    // come to.
    struct Case {
        std::vector<int32_t> first, second, expected;
    };
    // In the row with 0, 6, -1 and 99 only 6 lies within the six projects made below, so it alone
    // remains. In the second row 5, 1 and 2 come out as 1, 2, 5, which shows that the result is
    // sorted and not kept in order of arrival.
    const std::vector<Case> cases = {
        {{3}, {3}, {3}},
        {{5, 1}, {2}, {1, 2, 5}},
        {{4, 4, 2}, {2, 4}, {2, 4}},
        {{0, 6, -1, 99}, {6}, {6}},
        {{}, {}, {}},
        {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6}},
    };
    // Each row runs through the scan and through the index, so neither path can drop the sorting
    // or the removal of repeats unnoticed.
    for (const bool indexed : {false, true}) {
        for (const Case& c : cases) {
            caseContext.Next();
            codrovan::testing::TestTableServices caseServices;
            // Six projects make 1 to 6 the valid numbers; the rows are written for exactly this
            // count.
            for (int i = 1; i <= 6; ++i) Proj(VBVersionCode::VB2005, u"P" + TextView::Number(i));
            const int32_t user = File(1, u"/app/Form1.vb", FileKind::CodeFile);
            const int32_t designer = File(1, u"/app/Form1.Designer.vb", FileKind::CodeFileGenerated);
            // Assigned whole, so nothing File() entered for project 1 survives. Otherwise the row
            // with two empty lists could not expect an empty result.
            Files()[user].ProjNrs = c.first;
            Files()[designer].ProjNrs = c.second;
            Module(user, u"Form1", ModuleKind::Class, u"B");
            Module(designer, u"Form1", ModuleKind::Class, u"\u00BD");
            modLogModule::BuildLogModules();
            ASSERT_EQ(LogModules().Count(), 1);
            if (indexed) modLogModule::IndexModuleFiles();
            ASSERT_EQ(modLogModule::IndexedModuleFiles(1) != nullptr, indexed);
            // Recomputes the answer by brute force. Walking the numbers from 1 to Count leaves out
            // 0, -1 and 99 by itself and gives ascending order, and the break enters a project
            // once even if both files list it.
            std::vector<int32_t> walked;
            for (int32_t p = 1; p <= Projs().Count(); ++p)
                for (const int32_t f : {user, designer})
                    if (std::count(Files()[f].ProjNrs.begin(), Files()[f].ProjNrs.end(), p) > 0) {
                        walked.push_back(p);
                        break;
                    }
            std::vector<int32_t> got;
            for (const ProjInfo& proj : LogModInfo(1).ProjInfos()) got.push_back(proj.Nr());
            // The result is held against the recomputed list and against the written one, so a
            // mistake in either the walk or the table of cases shows up as well.
            EXPECT_EQ(got, walked);
            EXPECT_EQ(got, c.expected);
        }
    }
}

// The counterpart of the VB2005 test: same name, same project, one part with the Partial letter,
// and still two logical modules. The version of the project decides.
TEST_F(LogModuleTest, PartialClassesOfVB2003StayTwo) {
    int32_t p = Proj(VBVersionCode::VB2003);
    Module(File(p, u"/app/A.vb", FileKind::CodeFile), u"Form1", ModuleKind::Class, u"B");
    Module(File(p, u"/app/B.vb", FileKind::CodeFile), u"Form1", ModuleKind::Class, u"\u00BD");
    modLogModule::BuildLogModules();
    ASSERT_EQ(LogModules().Count(), 2);
    // Neither record has a second part, so IsPartial on the second one comes from its letter and
    // not from a merge.
    EXPECT_EQ(LogModules()[1].PartCount, 1);
    EXPECT_FALSE(LogModules()[1].IsPartial);
    EXPECT_TRUE(LogModules()[2].IsPartial);  // declared with the Partial letter
    EXPECT_EQ(LogModules()[2].Name, u"Form1");
}

// Covers both ways a name can repeat: in two projects, and in two files of the same project. The
// third module shares its project and name with the second and must still stay separate.
TEST_F(LogModuleTest, ClassicModulesOfTheSameNameNeverMerge) {
    int32_t p1 = Proj(VBVersionCode::VB6, u"One");
    int32_t p2 = Proj(VBVersionCode::VB6, u"Two");
    Module(File(p1, u"/one/Module1.bas", FileKind::Module), u"Module1", ModuleKind::SourceFile);
    Module(File(p2, u"/two/Module1.bas", FileKind::Module), u"Module1", ModuleKind::SourceFile);
    Module(File(p2, u"/two/Other.bas", FileKind::Module), u"Module1", ModuleKind::SourceFile);
    modLogModule::BuildLogModules();
    EXPECT_EQ(LogModules().Count(), 3);
    EXPECT_FALSE(LogModules()[1].IsNet);
    EXPECT_EQ(modLogModule::GetUnifiedType(1), UnifiedModuleType::Module);
}

// Type parameters are compared by their number and not by their names: (Of T) and (Of X) both have
// one and fall together, (Of T, U) has two and stays apart. Three physical modules therefore give
// two logical ones.
TEST_F(LogModuleTest, GenericArityAndProjectsKeepModulesApart) {
    int32_t p = Proj(VBVersionCode::VB2008);
    int32_t f = File(p, u"/app/A.vb", FileKind::CodeFile);
    Module(f, u"A", ModuleKind::Class);
    // The parameter text is set directly on the row, before the build, because the helper has no
    // argument for it.
    VBModules()[1].TypeParams = u"(Of T)";
    Module(f, u"A", ModuleKind::Class);
    VBModules()[2].TypeParams = u"(Of T, U)";
    Module(f, u"A", ModuleKind::Class);
    VBModules()[3].TypeParams = u"(Of X)";
    modLogModule::BuildLogModules();
    ASSERT_EQ(LogModules().Count(), 2);
    // The third physical module joins the first, skipping over the second, so parts need not be
    // neighbours in the table.
    EXPECT_EQ(VBModules()[3].LogModule, 1);
    EXPECT_TRUE(LogModules()[1].IsGeneric);
}

// Both projects have the root namespace App, so the three source namespaces all have the qualified
// name App.Tools. Only the project keeps the third one apart, which is the point of giving them
// equal roots.
TEST_F(LogModuleTest, NamespacesMergeWithinAProjectAndWithItsAssemblies) {
    int32_t p1 = Proj(VBVersionCode::VB2002, u"App", u"App");
    int32_t p2 = Proj(VBVersionCode::VB2002, u"Other", u"App");
    int32_t a = File(p1, u"/app/A.vb", FileKind::CodeFile);
    int32_t b = File(p1, u"/app/B.vb", FileKind::CodeFile);
    int32_t c = File(p2, u"/other/C.vb", FileKind::CodeFile);
    int32_t dll = File(p1, u"/app/bin/Lib.dll", FileKind::LibraryReferenced);
    // Has to come after File(), which copied the project's version to the library as if it were
    // source.
    Files()[dll].VBVersion = VBVersionCode::None;
    Files()[dll].IsAssembly = Files()[dll].IsBinary = true;
    Module(a, u"Tools", ModuleKind::Namespace);
    Module(b, u"Tools", ModuleKind::Namespace);
    Module(c, u"Tools", ModuleKind::Namespace);
    // A library's namespaces hang below a module for the assembly itself, which is why its number
    // is passed as the parent on the next line.
    int32_t assembly = Module(dll, u"Lib", ModuleKind::NetAssembly);
    Module(dll, u"Tools", ModuleKind::Namespace, u"", assembly);
    modLogModule::BuildLogModules();
    EXPECT_EQ(modVBModule::VBModuleQualifiedName(1), u"App.Tools");
    // Namespaces fall together under VB2002 already, unlike the classes of
    // PartialClassesOfVB2003StayTwo, so the version limit on partial classes must not be applied
    // to them.
    EXPECT_EQ(VBModules()[2].LogModule, VBModules()[1].LogModule);
    EXPECT_NE(VBModules()[3].LogModule, VBModules()[1].LogModule);
    EXPECT_TRUE(VBModules()[5].IsLibrary);
    EXPECT_EQ(modVBModule::VBModuleQualifiedName(5), u"Tools");  // no root namespace for libraries
}

// The project has no root namespace here, so the source namespace and the one in the library are
// both called plain Tools and become one logical module with two parts.
TEST_F(LogModuleTest, SourceAndLibraryPartsOfOneNamespace) {
    int32_t p = Proj(VBVersionCode::VB2005);
    int32_t src = File(p, u"/app/A.vb", FileKind::CodeFile);
    int32_t dll = File(p, u"/app/bin/Lib.dll", FileKind::LibraryReferenced);
    Files()[dll].VBVersion = VBVersionCode::None;
    Files()[dll].IsAssembly = Files()[dll].IsBinary = true;
    Module(src, u"Tools", ModuleKind::Namespace);
    int32_t assembly = Module(dll, u"Lib", ModuleKind::NetAssembly);
    Module(dll, u"Tools", ModuleKind::Namespace, u"", assembly);
    modLogModule::BuildLogModules();
    ASSERT_EQ(VBModules()[3].LogModule, VBModules()[1].LogModule);
    const LogModuleRecord& log = LogModules()[VBModules()[1].LogModule];
    // 1 marks the mix: one part from source, one from a library. The assembly module has no source
    // part and has 0.
    EXPECT_EQ(log.SourceState, 1);
    EXPECT_EQ(log.PartCount, 2);
    EXPECT_TRUE(log.IsNet);
    EXPECT_EQ(LogModules()[VBModules()[assembly].LogModule].SourceState, 0);
    EXPECT_EQ(modLogModule::GetUnifiedType(VBModules()[assembly].LogModule), UnifiedModuleType::Library);
}

// Follows one chain, namespace N with class Outer with class Inner, through the lists that
// BuildLogModules fills in and the queries that climb or descend it.
TEST_F(LogModuleTest, MemberListsAndNesting) {
    int32_t p = Proj(VBVersionCode::VB2010);
    int32_t f = File(p, u"/app/A.vb", FileKind::CodeFile);
    int32_t ns = Module(f, u"N", ModuleKind::Namespace);
    int32_t outer = Module(f, u"Outer", ModuleKind::Class, u"B", ns);
    int32_t inner = Module(f, u"Inner", ModuleKind::Class, u"P", outer);
    Proc(outer, u"A");
    Proc(inner, u"B");
    IdentRecord ident;
    // The same local record is changed and appended a second time. Identifier 1 belongs to Inner,
    // identifier 2 to no module.
    ident.VBModuleNr = inner;
    Idents().Append(ident);
    ident.VBModuleNr = 0;
    Idents().Append(ident);  // outside every module: entry 0 receives it
    modLogModule::BuildLogModules();
    int32_t logNs = VBModules()[ns].LogModule, logOuter = VBModules()[outer].LogModule,
            logInner = VBModules()[inner].LogModule;
    EXPECT_EQ(LogModules()[logInner].Parent, logOuter);
    // NestedList holds direct children only: N lists Outer but not Inner, although IsNestedIn
    // below finds Inner inside N by climbing the parents.
    EXPECT_EQ(LogModules()[logOuter].NestedList, std::vector<int32_t>{logInner});
    EXPECT_EQ(LogModules()[logNs].NestedList, std::vector<int32_t>{logOuter});
    EXPECT_EQ(LogModules()[logInner].IdentList, std::vector<int32_t>{1});
    EXPECT_EQ(LogModules()[0].IdentList, std::vector<int32_t>{2});
    EXPECT_EQ(LogModules()[0].Name, u"");
    // The container is the first argument and the nested module the second; the next line swaps
    // them and must get false.
    EXPECT_TRUE(modLogModule::IsNestedIn(logNs, logInner));
    EXPECT_FALSE(modLogModule::IsNestedIn(logInner, logNs));
    // Inner's procedure was added second and so has number 2. N has no procedure of its own and
    // gets 0, as those of the nested classes are not counted as its own.
    EXPECT_EQ(modLogModule::FirstProc(logInner), 2);
    EXPECT_EQ(modLogModule::LastProc(logNs), 0);
    // Scopes are set after the build to have known values. Inner is Public but sits in a Friend
    // class, so its effective scope is the narrowest on the way up, Friend.
    LogModules()[logNs].Scope = ScopeLevel::Public;
    LogModules()[logOuter].Scope = ScopeLevel::Friend;
    LogModules()[logInner].Scope = ScopeLevel::Public;
    EXPECT_EQ(modLogModule::EffectiveScope(logInner), ScopeLevel::Friend);
    EXPECT_EQ(modVBModule::VBModuleQualifiedName(inner), u"N.Outer.Inner");
    // The same text as above because the project has no root namespace; PhysicalModuleLookups
    // covers the case where the two differ in content.
    EXPECT_EQ(modVBModule::QualifiedNameWithRootnamespace(inner), u"N.Outer.Inner");
    EXPECT_EQ(modVBModule::LogModuleKindName(logInner), u"Class");
    EXPECT_EQ(modVBModule::VBModuleKindShortName(ns), u"Namesp");
}

// Three effects in one string: the Partial letter is dropped, the repeated B is kept once, and H
// comes out before B although a B stood first. A string of Partial letters alone ends up empty.
TEST(LogModuleText, NormalizeModifierLetters) {
    EXPECT_EQ(modLogModule::NormalizeModifierLetters(u"BH\u00BDB"), u"HB");
    EXPECT_EQ(modLogModule::NormalizeModifierLetters(u""), u"");
    EXPECT_EQ(modLogModule::NormalizeModifierLetters(u"\u00BD\u00BD"), u"");
}

// A comma separates names only outside parentheses. In the last case the comma after K is at depth
// one, the inner argument list goes to depth two and back to zero, and only the comma after that
// splits; the space before it is trimmed off.
TEST(LogModuleText, SplitTypeNames) {
    using V = std::vector<std::u16string>;
    EXPECT_EQ(modLogModule::SplitTypeNames(u""), V{});
    EXPECT_EQ(modLogModule::SplitTypeNames(u"IList(Of T)"), V{u"IList(Of T)"});
    EXPECT_EQ(modLogModule::SplitTypeNames(u"IComparer(Of T, U), IList"),
              (V{u"IComparer(Of T, U)", u"IList"}));
    EXPECT_EQ(modLogModule::SplitTypeNames(u"IA, IB(Of X), IC"), (V{u"IA", u"IB(Of X)", u"IC"}));
    EXPECT_EQ(modLogModule::SplitTypeNames(u"IDictionary(Of K, IList(Of V)) , IDisposable"),
              (V{u"IDictionary(Of K, IList(Of V))", u"IDisposable"}));
}

// The type before the parentheses identifies an entry, so IList(Of Integer) is taken as the
// IList(Of T) already there and three written names leave two.
TEST_F(LogModuleTest, ImplementsNamesKeepOneEntryPerGenericType) {
    int32_t p = Proj(VBVersionCode::VB2008);
    Module(File(p, u"/app/A.vb", FileKind::CodeFile), u"A", ModuleKind::Class);
    VBModules()[1].ImplementsText = u"IList(Of T), IList(Of Integer), IDisposable";
    modLogModule::BuildLogModules();
    const LogModuleRecord& log = LogModules()[1];
    EXPECT_EQ(log.ImplementsNames, (std::vector<std::u16string>{u"IList(Of T)", u"IDisposable"}));
    // Runs parallel to the names. 0 means that no module of the analysis was found for a name, as
    // neither interface exists in these tables.
    EXPECT_EQ(log.ImplementsModules, (std::vector<int32_t>{0, 0}));
    // Surrounding spaces are ignored and a known name is not added again, so the count stays at 2.
    modLogModule::AddImplementsName(1, u"  IList(Of T) ");
    EXPECT_EQ(log.ImplementsCount(), 2);
    // Positions start at 1, and 0 means not found. A query with arguments matches whatever the
    // arguments are, while the bare IList on the next line is a different name and finds nothing.
    EXPECT_EQ(modLogModule::FindImplementsName(1, u"ilist(of string)"), 1);
    EXPECT_EQ(modLogModule::FindImplementsName(1, u"IList"), 0);
    EXPECT_EQ(modLogModule::FindImplementsName(1, u"idisposable"), 2);
}

// The index answers as a walk of the names does: the first position of a name equal without
// regard to case, a generic query by the names before their arguments; over several growths of
// its table, with letters beyond ASCII and names that differ only in a digit, made whole from a
// module's names or name by name.
TEST_F(LogModuleTest, ImplementsPositionsAnswerAsAWalkOfTheNames) {
    // The module is built without any Implements text, so its list of names is empty when the
    // growing index is created further down.
    int32_t p = Proj(VBVersionCode::VB2008);
    Module(File(p, u"/app/A.vb", FileKind::CodeFile), u"A", ModuleKind::Class);
    modLogModule::BuildLogModules();
    std::vector<std::u16string> names;
    // Every third name has letters beyond ASCII. The suffix is units, tens, then hundreds, so i =
    // 124 gives IMissing421. From i = 1000 on the last character runs past the digits: 2999 ends
    // in 9, 9 and the character 48 + 29 = 77, an M. The suffix thus stays different for each i.
    for (int i = 0; i < 3000; ++i) {
        std::u16string name = i % 3 == 0 ? u"I\u0414\u0430\u043D\u043D\u044B\u0435" : u"IMissing";
        for (const int digit : {i % 10, i / 10 % 10, i / 100}) name += static_cast<char16_t>(u'0' + digit);
        // Every seventh name is generic, which puts names with and without arguments into the same
        // index.
        if (i % 7 == 0) name += u"(Of T)";
        // Repeats an earlier name, for instance names[5] at i = 10. Half of i is below i, so that
        // entry exists already.
        if (i % 11 == 10) name = names[static_cast<size_t>(i) / 2];  // a name again
        names.push_back(name);
    }
    // Cuts the name at its first parenthesis. A parenthesis at the very start does not count, so
    // (Of T) on its own is returned whole and is treated as a plain name.
    const auto base = [](std::u16string_view name) {
        const size_t paren = name.find(u'(');
        return paren != std::u16string_view::npos && paren >= 1 ? name.substr(0, paren) : name;
    };
    // The reference for Find. A query with arguments is compared by base names and so also matches
    // an entry without arguments; a plain query is compared with the whole entry and does not
    // match a generic one. The result is the first position, counted from 1, or 0.
    const auto walk = [&](const std::vector<std::u16string>& list, std::u16string_view query) {
        const bool generic = base(query).size() != query.size();
        for (size_t i = 0; i < list.size(); ++i)
            if (generic ? CaseFold::EqualsNoCase(base(list[i]), base(query))
                        : CaseFold::EqualsNoCase(list[i], query))
                return static_cast<int32_t>(i + 1);
        return 0;
    };
    // Name by name, as the module's names are gathered: a name found already is not added.
    modLogModule::ImplementsPositions growing(1);
    std::vector<std::u16string> added;
    for (const std::u16string& name : names) {
        // Add has to report true exactly when the plain walk over the names taken so far finds
        // nothing; added then mirrors what the index should hold.
        const bool fresh = walk(added, name) == 0;
        ASSERT_EQ(growing.Add(name), fresh);
        if (fresh) added.push_back(name);
    }
    // Has to be assigned before the next line, since the second index is made from the names the
    // module has at that moment.
    LogModules()[1].ImplementsNames = names;
    const modLogModule::ImplementsPositions whole(1);
    // Edge queries first: an empty name, arguments without a name, a stem without its suffix, and
    // a mixed-case name with other arguments.
    std::vector<std::u16string> queries = {u"", u"(Of T)", u"imissing", u"IMISSING123(of x)"};
    for (const std::u16string& name : names) {
        std::u16string upper = name;
        // Capitals are made with the same folding class the comparison uses, so the Cyrillic names
        // change case as well as the ASCII ones.
        for (char16_t& c : upper) c = CaseFold::Upper(c);
        queries.push_back(upper);
        queries.push_back(std::u16string(base(name)) + u"(Of String)");
        // Meant to miss: every name has exactly three characters after its stem, so a fourth one
        // makes a name that is not in the list but differs from one that is by a single digit.
        queries.push_back(std::u16string(base(name)) + u"9");
    }
    int32_t found = 0;
    // The two indexes have different contents: the whole one keeps the repeated names with their
    // positions, the growing one skipped them. Each is therefore checked against its own list.
    for (const std::u16string& query : queries) {
        const int32_t expected = walk(names, query);
        ASSERT_EQ(whole.Find(query), expected) << std::string(query.begin(), query.end());
        ASSERT_EQ(growing.Find(query), walk(added, query)) << std::string(query.begin(), query.end());
        found += expected != 0;
    }
    // Guards against a test that only compares zeros. Each of the 3000 names yields two queries
    // that must hit, the capitals and the changed arguments, which makes 6000.
    EXPECT_GE(found, 6000);  // every name in capitals and with other arguments
}

// Controls can sit on forms directly or on other user controls, so the form of a control is
// searched upwards through every place it is used. The answer is the form's module if there is
// one, 0 if none is reached and -2 if there are several.
TEST_F(LogModuleTest, ContainingForms) {
    int32_t p = Proj(VBVersionCode::VB6);
    std::vector<int32_t> log;  // logical module of each file, in the order below
    struct Spec {
        const char16_t* path;
        FileKind kind;
    };
    const Spec specs[] = {
        {u"/p/Form1.frm", FileKind::Form},         {u"/p/Form2.frm", FileKind::Form},
        {u"/p/Inner.ctl", FileKind::UserControl},  {u"/p/Outer.ctl", FileKind::UserControl},
        {u"/p/Single.ctl", FileKind::UserControl}, {u"/p/Unused.ctl", FileKind::UserControl},
        {u"/p/LoopA.ctl", FileKind::UserControl},  {u"/p/LoopB.ctl", FileKind::UserControl}};
    std::vector<int32_t> files;
    // One module per file, named after the file, so a position in specs serves for the file and
    // for its logical module alike.
    for (const Spec& s : specs) {
        int32_t f = File(p, s.path, s.kind);
        files.push_back(f);
        Module(f, FileModule::GetShortName(f), ModuleKind::SourceFile);
    }
    modLogModule::BuildLogModules();
    // Done only after the build, because that is when the physical modules get the number of their
    // logical one.
    for (int32_t f : files) log.push_back(VBModules()[modPhysModule::FindVBModuleOfFile(f)].LogModule);
    // In the order of specs, since these values index both files and log. An entry added in one
    // place needs its counterpart at the same position in the other.
    enum { Form1, Form2, Inner, Outer, Single, Unused, LoopA, LoopB };
    // Puts a control of the class cls on the module on. The file number says where it sits and
    // ClassModule what it is, so the first is taken from files and the second from log.
    auto place = [&](int on, int cls) {
        int32_t c = CtrlMod::AddCtrl(files[on], u"X", u"Ctl", u"X");
        Ctrls()[c].ClassModule = log[cls];
    };
    place(Form1, Single);
    place(Form1, Outer);
    place(Form2, Outer);
    place(Form2, Outer);  // twice on one form counts once
    place(Outer, Inner);
    // LoopA and LoopB contain each other and no form contains either, so the search has to stop at
    // controls it has seen and give 0.
    place(LoopA, LoopB);
    place(LoopB, LoopA);
    place(LoopB, LoopB);  // placed on itself
    EXPECT_EQ(modLogModule::GetContainingForm(log[Single]), log[Form1]);
    EXPECT_EQ(modLogModule::GetContainingForm(log[Outer]), -2);
    EXPECT_EQ(modLogModule::GetContainingForm(log[Inner]), -2);  // through Outer on both forms
    EXPECT_EQ(modLogModule::GetContainingForm(log[Unused]), 0);
    EXPECT_EQ(modLogModule::GetContainingForm(log[LoopA]), 0);
    std::vector<int32_t> forms;
    // Returns the number of forms and writes them to the vector. Inner sits only on Outer, and
    // Outer is on Form1 and twice on Form2, which makes two forms.
    EXPECT_EQ(modLogModule::GetContainingForms(log[Inner], forms), 2);
    EXPECT_EQ(forms, (std::vector<int32_t>{log[Form1], log[Form2]}));
    // A loop of user controls that reaches a form.
    place(Form2, LoopA);
    EXPECT_EQ(modLogModule::GetContainingForm(log[LoopB]), log[Form2]);
    EXPECT_EQ(CtrlMod::GetLogModuleNr(1), log[Form1]);
    EXPECT_TRUE(modLogModule::IsUserControl(log[Inner]));
    EXPECT_EQ(modLogModule::GetUnifiedType(log[Inner]), UnifiedModuleType::UserControl);
}

TEST_F(LogModuleTest, InheritanceWalksEndOnCycles) {
    int32_t p = Proj(VBVersionCode::VB2005);
    int32_t f = File(p, u"/app/A.vb", FileKind::CodeFile);
    // All names differ, so every class becomes a logical module of its own, numbered in this
    // order; the enum below starts at 1 to match.
    for (const char16_t* name : {u"A", u"B", u"C", u"Self", u"Loop1", u"Loop2", u"Tail", u"Ring1", u"Ring2",
                                 u"Ring3", u"Ring4", u"Ring5"})
        Module(f, name, ModuleKind::Class);
    modLogModule::BuildLogModules();
    enum { A = 1, B, C, Self, Loop1, Loop2, Tail, Ring1, Ring2, Ring3, Ring4, Ring5 };
    // Base links are written straight into the records, which allows cycles that a build from
    // texts need not produce. A leads to B and C, and only C, at the end, has a base text.
    LogModules()[A].BaseModule = B;
    LogModules()[B].BaseModule = C;
    LogModules()[C].InheritsText = u"System.Attribute";
    LogModules()[Self].BaseModule = Self;
    LogModules()[Self].InheritsText = u"Self";
    LogModules()[Loop1].BaseModule = Loop2;
    LogModules()[Loop2].BaseModule = Loop1;
    // The possible base comes first and the derived module second. A module counts as inheriting
    // from itself, and module 0 is nobody's base.
    EXPECT_TRUE(modLogModule::InheritsFrom(C, A));
    EXPECT_TRUE(modLogModule::InheritsFrom(A, A));
    EXPECT_FALSE(modLogModule::InheritsFrom(A, C));
    EXPECT_FALSE(modLogModule::InheritsFrom(A, Self));  // a self loop does not reach A
    EXPECT_TRUE(modLogModule::InheritsFrom(Self, Self));
    EXPECT_FALSE(modLogModule::InheritsFrom(A, Loop1));
    EXPECT_TRUE(modLogModule::InheritsFrom(Loop2, Loop1));
    EXPECT_FALSE(modLogModule::InheritsFrom(0, A));
    // A chain that enters a longer cycle: every module of the cycle is reached, nothing else.
    LogModules()[Tail].BaseModule = Ring1;
    for (int32_t ring = Ring1; ring < Ring5; ++ring) LogModules()[ring].BaseModule = ring + 1;
    LogModules()[Ring5].BaseModule = Ring1;
    for (int32_t ring = Ring1; ring <= Ring5; ++ring) {
        EXPECT_TRUE(modLogModule::InheritsFrom(ring, Tail));
        EXPECT_TRUE(modLogModule::InheritsFrom(ring, Ring3));
    }
    // The links go from Tail into the ring and not back, so Tail is no base of any ring module.
    EXPECT_FALSE(modLogModule::InheritsFrom(Tail, Ring2));
    EXPECT_FALSE(modLogModule::InheritsFrom(A, Tail));
    // The searches up the chain of bases end there too, finding nothing.
    EXPECT_EQ(modLogModule::FindDefaultProcedureNr(Tail), 0);
    EXPECT_EQ(ProcModule::FindConstructor(Tail, 0, 0, false, true), 0);
    EXPECT_EQ(ProcModule::FindParameterlessConstructor(Tail, 0, true), 0);
    // A has no base text itself; the answer comes from C at the end of its chain. Self has no end
    // to its chain and is rejected.
    EXPECT_TRUE(modLogModule::IsAttributeClass(A));
    EXPECT_FALSE(modLogModule::IsAttributeClass(Self));
    EXPECT_FALSE(modLogModule::IsOrInheritsName(u"object", Loop1));
    // Matches C by its module name, two steps up from A and without regard to case.
    EXPECT_TRUE(modLogModule::IsOrInheritsName(u"c", A));
    EXPECT_EQ(modLogModule::FindDefaultProcedureNr(Loop1), 0);
    LogModules()[C].DescendantCount = 1;
    EXPECT_EQ(modLogModule::CountDescendants(C), 2);
    // Here the derived module is the first argument, the reverse of InheritsFrom, so the two calls
    // cannot be exchanged without swapping the arguments. C is a base of A only through B.
    EXPECT_TRUE(modLogModule::InheritsDirectly(A, B));
    EXPECT_FALSE(modLogModule::InheritsDirectly(A, C));
}

// Families of modules for the walks' tests: chains that end (cycle 0), leave the table (1), loop
// on themselves (2) or enter cycles of 3 to 9 modules, after tails of 0 to 6; texts gives module n
// of a family its name and base text. Each family: its first module and how many it has.
std::vector<std::pair<int32_t, int32_t>> AppendChainFamilies(
    const std::function<void(LogModuleRecord&, int cycle, int tail, int n)>& texts) {
    std::vector<std::pair<int32_t, int32_t>> families;
    for (int cycle = 0; cycle <= 9; ++cycle) {
        for (int tail = 0; tail <= 6; ++tail) {
            // The number the next appended record will get, which lets the links be computed
            // before and after the records exist.
            const int32_t first = LogModules().Count() + 1;
            // The tail, the cycle value and one more. With cycle 2 and tail 1 that is four
            // modules: the last links back to first + 1, and three of them form the loop.
            const int count = tail + cycle + 1;
            for (int n = 0; n < count; ++n) {
                LogModuleRecord rec;
                texts(rec, cycle, tail, n);
                LogModules().Append(std::move(rec));
            }
            // Links each module to the next and leaves the last one alone. For cycle 0 nothing
            // below touches it either, so that chain simply ends.
            for (int n = 0; n + 1 < count; ++n) LogModules()[first + n].BaseModule = first + n + 1;
            const int32_t last = first + count - 1;
            // Far beyond the table, which holds about 600 modules after all families are made, so
            // the link names no module and a walk has to check the number before using it.
            if (cycle == 1) LogModules()[last].BaseModule = 100000;
            if (cycle >= 2) LogModules()[last].BaseModule = first + tail;
            // The caller gets back numbers and not references, since later families make the table
            // grow.
            families.emplace_back(first, count);
        }
    }
    return families;
}

// The walk IsOrInheritsName made before it told cycles by a mark: a set of the modules passed.
bool ChainHoldsNameAsBefore(std::u16string_view typeName, int32_t logModuleNr) {
    // Simple and slow on purpose of comparison: it records each module passed, so it ends on a
    // cycle of any length or shape without further reasoning.
    std::unordered_set<int32_t> passed;
    // insert reports false for a module seen before, which ends the loop at the first repeat; a
    // number outside the table ends it too. In both cases every module of the chain has been
    // looked at once.
    for (int32_t nr = logModuleNr; LogModules().IsValid(nr) && passed.insert(nr).second;
         nr = LogModules()[nr].BaseModule) {
        const LogModuleRecord& log = LogModules()[nr];
        if (TextView::EqualsNoCase(log.Name, typeName) || TextView::EqualsNoCase(log.InheritsText, typeName))
            return true;
    }
    return false;
}

TEST_F(LogModuleTest, NamesOnAChainAnswerAsTheWalkWithASet) {
    // Every module of chains that end, leave the table, loop on themselves, or enter cycles of
    // 2 to 9 modules after tails of 0 to 6, asked every name and base text of its chain.
    const auto families = AppendChainFamilies([](LogModuleRecord& rec, int cycle, int, int n) {
        // The first letter stands for the family's cycle value and the second for the position, so
        // cycle 2 and position 3 give MCd, with base text XMCd unless the position is a multiple
        // of 3, as it is here.
        rec.Name = u"M" + std::u16string(1, char16_t(u'A' + cycle)) + std::u16string(1, char16_t(u'a' + n));
        rec.InheritsText = n % 3 == 0 ? u"System.Windows.Window" : u"X" + rec.Name;
    });
    for (const auto& [first, count] : families) {
        // Written in lower case although the records use capitals, so the comparison without
        // regard to case is tested too. The name object and the empty text occur in no record of
        // these chains.
        std::vector<std::u16string> names = {u"system.windows.window", u"object", u""};
        for (int32_t m = first; m < first + count; ++m) {
            names.push_back(LogModules()[m].Name);
            names.push_back(TextView::Lower(LogModules()[m].InheritsText));
        }
        for (int32_t m = first; m < first + count; ++m) {
            for (const std::u16string& name : names)
                ASSERT_EQ(modLogModule::IsOrInheritsName(name, m), ChainHoldsNameAsBefore(name, m)) << m;
            // The list holds a name and a base text per module after three fixed entries. The last
            // entry is the last module's base text and the fourth from the end the name of the
            // module before it. In a family of one module the list has five entries, and that
            // position falls on object.
            const std::u16string_view pair[] = {names[names.size() - 1], names[names.size() - 4]};
            EXPECT_EQ(modLogModule::IsOrInheritsAnyName(pair, m),
                      ChainHoldsNameAsBefore(pair[0], m) || ChainHoldsNameAsBefore(pair[1], m));
        }
    }
    // Entry 0 exists and has an empty name, yet a query for the empty name must not match it: 0
    // means no module.
    for (const int32_t outside : {0, LogModules().Count() + 1})
        EXPECT_FALSE(modLogModule::IsOrInheritsName(u"", outside));
    EXPECT_TRUE(modLogModule::IsOrInheritsName(u"system.windows.window", families.back().first));
}

// The walk IsAttributeClass made before it told cycles by a mark: a set of the modules passed.
bool AttributeClassAsBefore(int32_t logModuleNr) {
    std::unordered_set<int32_t> passed;
    int32_t nr = logModuleNr;
    // Climbs to the module without a base, the root. Only the root's base text is judged
    // afterwards, so texts further down have no influence. A repeated module means there is no
    // root, and the answer is false.
    while (LogModules().IsValid(nr) && LogModules()[nr].BaseModule != 0) {
        if (!passed.insert(nr).second) return false;
        nr = LogModules()[nr].BaseModule;
    }
    // A link that leaves the table ends the loop with an invalid number. The empty text used then
    // equals neither name, so such a chain is no attribute chain.
    const std::u16string inherits =
        TextView::Lower(LogModules().IsValid(nr) ? LogModules()[nr].InheritsText : std::u16string());
    return inherits == u"system.attribute" || inherits == u"attribute";
}

TEST_F(LogModuleTest, AttributeClassesAnswerAsTheWalkWithASet) {
    // Every module of chains that end, leave the table, loop on themselves, or enter cycles of 2
    // to 9 modules after tails of 0 to 6, their roots naming an attribute base in any case or not.
    const std::u16string_view texts[] = {u"System.Attribute", u"ATTRIBUTE", u"Attribute2", u"",
                                         u"system.attributE"};
    // The five texts rotate with cycle, tail and position, which gives the roots of different
    // chains different texts. For cycle 0 and tail 2 the root is at position 2, and (0 + 2 + 2) %
    // 5 = 4 picks the last text, an attribute base.
    const auto families = AppendChainFamilies([&texts](LogModuleRecord& rec, int cycle, int tail, int n) {
        rec.Name = u"M" + std::u16string(1, char16_t(u'a' + n));
        rec.InheritsText = texts[static_cast<size_t>(cycle + tail + n) % std::size(texts)];
    });
    int32_t attributes = 0;
    for (const auto& [first, count] : families)
        for (int32_t m = first; m < first + count; ++m) {
            ASSERT_EQ(modLogModule::IsAttributeClass(m), AttributeClassAsBefore(m)) << m;
            attributes += modLogModule::IsAttributeClass(m) ? 1 : 0;
        }
    // Shows that both answers occur. Only the chains that end can say yes; among them tails 0, 2,
    // 3 and 5 have a root with an attribute text, which makes 1 + 3 + 4 + 6 = 14 modules.
    EXPECT_GT(attributes, 5);
    for (const int32_t outside : {0, LogModules().Count() + 1})
        EXPECT_EQ(modLogModule::IsAttributeClass(outside), AttributeClassAsBefore(outside));
}

// With the framework read, Attribute is a module of its own, read from its assembly, whose base
// is Object: a class that names it as its base is an attribute class, and so are its heirs. A
// class of the project's own that the name Attribute found as a base is no such base.
TEST_F(LogModuleTest, AClassOfTheFrameworksAttributeIsAnAttributeClass) {
    int32_t p = Proj(VBVersionCode::VB2010);
    int32_t f = File(p, u"/app/A.vb", FileKind::CodeFile);
    for (const char16_t* name : {u"Object", u"Attribute", u"ColumnAttribute", u"KeyColumnAttribute", u"Plain",
                                 u"OwnAttribute", u"Tagged"})
        Module(f, name, ModuleKind::Class);
    modLogModule::BuildLogModules();
    enum { Object = 1, Attribute, Column, KeyColumn, Plain, Own, Tagged };
    // Gives the two the marks of modules read from an assembly: a .NET module with no source part.
    // These marks are what sets the framework's Attribute apart from a class of the project.
    for (const int32_t read : {Object, Attribute}) {
        LogModules()[read].IsNet = true;
        LogModules()[read].SourceState = 0;
    }
    // Attribute has a base of its own here, so the end of every chain is Object and looking only
    // at the last base text would find no attribute class at all.
    LogModules()[Attribute].BaseModule = Object;
    LogModules()[Attribute].InheritsText = u"System.Object";
    LogModules()[Column].BaseModule = Attribute;
    LogModules()[Column].InheritsText = u"Attribute";
    LogModules()[KeyColumn].BaseModule = Column;
    LogModules()[KeyColumn].InheritsText = u"ColumnAttribute";
    LogModules()[Plain].BaseModule = Object;
    LogModules()[Plain].InheritsText = u"Object";
    // 2 is the state of a module from source. Tagged has the text Attribute just as Column does,
    // but its base link leads to this class, so the link must outweigh the text.
    LogModules()[Own].SourceState = 2;
    LogModules()[Tagged].BaseModule = Own;
    LogModules()[Tagged].InheritsText = u"Attribute";
    EXPECT_TRUE(modLogModule::IsAttributeClass(Column));
    EXPECT_TRUE(modLogModule::IsAttributeClass(KeyColumn));
    // Attribute is the base that makes others attribute classes and is not counted as one itself.
    EXPECT_FALSE(modLogModule::IsAttributeClass(Attribute));
    EXPECT_FALSE(modLogModule::IsAttributeClass(Plain));
    EXPECT_FALSE(modLogModule::IsAttributeClass(Tagged));
}

TEST_F(LogModuleTest, DefaultMembersAndAccessorsForUse) {
    int32_t p = Proj(VBVersionCode::VB6);
    int32_t f = File(p, u"/p/Class1.cls", FileKind::Class);
    int32_t m = Module(f, u"Class1", ModuleKind::SourceFile);
    // The two procedures share the name Item and are told apart by their PropertyKind, set below;
    // Count is a function and no property.
    int32_t get = Proc(m, u"Item");
    int32_t set = Proc(m, u"Item");
    int32_t fn = Proc(m, u"Count");
    Procs()[get].PropertyKind = PropertyKind::Get;
    Procs()[set].PropertyKind = PropertyKind::Set;
    Procs()[fn].IsFunction = true;
    // The member id 0 makes a procedure the default member. It is given to the Set and not to the
    // Get, so the checks can tell the marked procedure from its namesake.
    ProcModule::SetUserMemId(set, 0);
    int32_t base = Module(File(p, u"/p/Base.cls", FileKind::Class), u"Base", ModuleKind::SourceFile);
    modLogModule::BuildLogModules();
    EXPECT_EQ(VBModules()[m].DefaultMemberName, u"Item");
    EXPECT_EQ(modLogModule::FindDefaultProcedureNr(1), set);
    // The second argument is the kind of use. 1 asks for reading and gets the Get, even though the
    // mark is on the Set, because the accessors are matched by name. 4 is no known use and gives
    // 0.
    EXPECT_EQ(modLogModule::GetDefaultProcedureNr(1, 1), get);
    EXPECT_EQ(modLogModule::GetDefaultProcedureNr(1, 2), set);  // no Let: the Set
    EXPECT_EQ(modLogModule::GetDefaultProcedureNr(1, 3), set);
    EXPECT_EQ(modLogModule::GetDefaultProcedureNr(1, 4), 0);
    // A function can be read but not assigned to, so it answers for use 1 and gives 0 for use 2.
    EXPECT_EQ(modLogModule::GetAccessorForUse(fn, 1), fn);
    EXPECT_EQ(modLogModule::GetAccessorForUse(fn, 2), 0);
    int32_t logBase = VBModules()[base].LogModule;
    // Base has no procedures, so its default member can only be found through the interface it
    // inherits, here Class1.
    LogModules()[logBase].InheritedInterfaces = {1};
    EXPECT_EQ(modLogModule::FindDefaultProcedureNr(logBase), set);
    EXPECT_TRUE(modLogModule::IsClassModule(1));
    // True for the procedure that has the mark itself; the Get of the same name does not share it.
    EXPECT_TRUE(ProcModule::IsDefaultMember(set));
    EXPECT_FALSE(ProcModule::IsDefaultMember(get));
}

TEST_F(LogModuleTest, KindTests) {
    int32_t p = Proj(VBVersionCode::VB6);
    int32_t cls = Module(File(p, u"/p/C.cls", FileKind::Class), u"C", ModuleKind::SourceFile);
    int32_t lib =
        Module(File(p, u"/p/stdole.tlb", FileKind::LibraryReferenced), u"stdole", ModuleKind::COMTypeLibrary);
    // The library's file was the last one appended, so Files().Count() is its number.
    int32_t libType = Module(Files().Count(), u"StdFont", ModuleKind::Class, u"", lib);
    Files()[Files().Count()].VBVersion = VBVersionCode::None;
    modLogModule::BuildLogModules();
    // Module 0, the entry for everything outside a module, counts as having global members, and so
    // does a type library; an ordinary class does not.
    EXPECT_TRUE(modLogModule::HasGlobalMembers(0));
    EXPECT_FALSE(modLogModule::HasGlobalMembers(VBModules()[cls].LogModule));
    EXPECT_TRUE(modLogModule::HasGlobalMembers(VBModules()[lib].LogModule));
    EXPECT_TRUE(LogModules()[VBModules()[libType].LogModule].IsCOMLibrary);
    EXPECT_FALSE(modLogModule::IsInterfaceModule(VBModules()[cls].LogModule));
    // The same class asked twice. Being implemented by another class is what turns it into an
    // interface module, as classic VB has no separate declaration for one.
    LogModules()[VBModules()[cls].LogModule].IsImplemented = true;
    EXPECT_TRUE(modLogModule::IsInterfaceModule(VBModules()[cls].LogModule));
    EXPECT_EQ(modLogModule::UnifiedTypeName(UnifiedModuleType::OtherForm), u"Other form");
    // A value outside the enum falls back to a general name instead of reading past a table.
    EXPECT_EQ(modLogModule::UnifiedTypeName(static_cast<UnifiedModuleType>(42)), u"Other");
    Projs()[p].StartUpLogModNr = VBModules()[cls].LogModule;
    EXPECT_TRUE(modLogModule::IsStartupModule(VBModules()[cls].LogModule));
    // 0 also stands for no module, so it must not pass as a startup module.
    EXPECT_FALSE(modLogModule::IsStartupModule(0));
    EXPECT_TRUE(modLogModule::IsInDazavaz(1, p));
    EXPECT_EQ(modVBModule::VBModuleKindName(lib), u"Library");
    EXPECT_EQ(modVBModule::VBModuleKindName(cls), u"Class");  // the file type name
}

TEST_F(LogModuleTest, UsedByExposedFollowsVariableTypesOnce) {
    int32_t p = Proj(VBVersionCode::VB2005);
    int32_t f = File(p, u"/app/A.vb", FileKind::CodeFile);
    int32_t a = Module(f, u"A", ModuleKind::Class);
    int32_t b = Module(f, u"B", ModuleKind::Class);
    IdentRecord ident;
    // The references use logical numbers before any logical module exists. That works because A
    // and B do not merge with anything and get 1 and 2 in the order they were added.
    ident.VBModuleNr = a;
    ident.TypeRefKind = 1;
    ident.TypeRefNr = 2;
    Idents().Append(ident);
    ident.VBModuleNr = b;
    ident.TypeRefNr = 1;  // B refers back to A
    Idents().Append(ident);
    modLogModule::BuildLogModules();
    // Marks module 1, follows its variable to module 2 and from there back to 1. The mark already
    // set on a module has to end the walk, or the two would call for each other without end.
    modLogModule::MarkUsedByExposed(1);
    EXPECT_TRUE(LogModules()[1].UsedByExposed);
    EXPECT_TRUE(LogModules()[2].UsedByExposed);
}

// Counts commas at the outermost level only. In T As {IComparable, New}, U the comma inside the
// braces belongs to the constraint, which leaves two parameters.
TEST(VBModuleText, CountTypeParameters) {
    EXPECT_EQ(modVBModule::CountTypeParameters(u""), 0);
    EXPECT_EQ(modVBModule::CountTypeParameters(u" \t "), 0);
    EXPECT_EQ(modVBModule::CountTypeParameters(u" (Of T) "), 1);
    EXPECT_EQ(modVBModule::CountTypeParameters(u"(Of T)"), 1);
    EXPECT_EQ(modVBModule::CountTypeParameters(u"(Of TKey, TValue)"), 2);
    EXPECT_EQ(modVBModule::CountTypeParameters(u"(Of T As {IComparable, New}, U)"), 2);
    // The display keeps the bare names and drops constraints and the In or Out before a name.
    EXPECT_EQ(modVBModule::GenericParamDisplay(u"(Of T As Class, In U)"), u"(Of T, U)");
}

TEST_F(LogModuleTest, PhysicalModuleLookups) {
    int32_t p = Proj(VBVersionCode::VB2008, u"App", u"Root");
    int32_t f = File(p, u"/app/A.vb", FileKind::CodeFile);
    int32_t a = Module(f, u"A", ModuleKind::Namespace);
    int32_t b = Module(f, u"B", ModuleKind::Namespace, u"", a);
    int32_t cls = Module(f, u"Queue", ModuleKind::Class, u"", b);
    VBModules()[cls].TypeParams = u"(Of T)";
    // The first module of the file is a namespace. One lookup gives 0 for this file, the other
    // passes over both namespaces and arrives at the class.
    EXPECT_EQ(modPhysModule::FindFirstVBModuleOfFile(f), 0);
    EXPECT_EQ(modPhysModule::FindVBModuleOfFile(f), cls);
    // The name is given without the root namespace and in lower case, the form in which it is
    // looked up within a single file.
    EXPECT_EQ(modPhysModule::FindVBModuleByQualifiedName(u"a.b.queue", f), cls);
    EXPECT_EQ(modVBModule::QualifiedNameWithRootnamespace(cls), u"Root.A.B.Queue");
    EXPECT_EQ(modVBModule::DisplayName(cls, 3), u"Class A.B.Queue(Of T)");
    EXPECT_EQ(modVBModule::ModuleDisplayName(f, cls), u"Queue(Of T)");
    EXPECT_TRUE(modPhysModule::IsClassLikeModule(cls));
    EXPECT_FALSE(modPhysModule::IsStandardModule(cls));
    // The lookups above work on physical modules alone; the two below start from a logical number
    // and need the build first.
    modLogModule::BuildLogModules();
    EXPECT_EQ(modPhysModule::FindVBModuleInFile(VBModules()[cls].LogModule, f), cls);
    EXPECT_EQ(modPhysModule::GetVBModuleOfLogModule(VBModules()[cls].LogModule, a, 0), cls);

    // VB2012 and later: modules under a Global namespace declaration skip the root namespace.
    int32_t p2 = Proj(VBVersionCode::VB2012, u"New", u"Root2");
    int32_t f2 = File(p2, u"/new/B.vb", FileKind::CodeFile);
    int32_t global = Module(f2, u"Global", ModuleKind::Namespace);
    int32_t lib = Module(f2, u"Lib", ModuleKind::Namespace, u"", global);
    int32_t c1 = Module(f2, u"Class1", ModuleKind::Class, u"", lib);
    // Neither Root2 nor the word Global appears, although Global is a module of its own in the
    // parent chain.
    EXPECT_EQ(modVBModule::QualifiedNameWithRootnamespace(c1), u"Lib.Class1");
    EXPECT_EQ(modVBModule::VBModuleQualifiedName(cls), u"Root.A.B.Queue");  // two projects now
}

// Stands in for the namespace table and writes down each module it is asked to register, in order.
class FakeNamespaces : public INamespaceRegistry {
  public:
    int32_t RegisterNamespaceModule(int32_t vbModuleNr) override {
        registered.push_back(vbModuleNr);
        // The offset makes the returned number differ from the module's own, so a caller that
        // stored the wrong one of the two would be noticed.
        return 40 + vbModuleNr;
    }
    std::vector<int32_t> registered;
};

TEST_F(LogModuleTest, NamespaceModulesAreRegistered) {
    FakeNamespaces fake;
    // Declared outside the block because the numbers are needed after the wiring has ended.
    int32_t p = 0, f = 0, cls = 0, ns = 0;
    {
        TestHost::Use<INamespaceRegistry> wired(DatabaseServices::Wiring().NamespaceRegistry, fake);
        p = Proj(VBVersionCode::VB2005);
        f = File(p, u"/app/A.vb", FileKind::CodeFile);
        cls = Module(f, u"C", ModuleKind::Class);
        ns = Module(f, u"N", ModuleKind::Namespace);
    }
    // Only the namespace was registered; the class passed through the same helper and kept 0 as
    // its namespace.
    EXPECT_EQ(fake.registered, std::vector<int32_t>{ns});
    EXPECT_EQ(VBModules()[ns].Namespace, 40 + ns);
    EXPECT_EQ(VBModules()[cls].Namespace, 0);
    // An analysis whose namespace table nobody wired was assembled wrongly.
    FreshAnalysisContext unassembled;
    // The project and the file are evaluated first as arguments and need no namespace table. FAIL
    // leaves the test without throwing, so the handler below is reached only by a real fault.
    try {
        Module(File(Proj(VBVersionCode::VB2005), u"/app/B.vb", FileKind::CodeFile), u"M",
               ModuleKind::Namespace);
        FAIL() << "a namespace module was added without a namespace table";
    } catch (const InternalFault& e) {
        EXPECT_FALSE(e.Source().empty());
    }
}

TEST_F(LogModuleTest, InterfaceClassLevels) {
    codrovan::testing::CaseContext caseContext;
    // bodyLine says whether a line stands between the procedure's declaration and its end.
    struct Case {
        VBVersionCode version;
        bool privateVariable;
        bool bodyLine;
        int32_t level;
    };
    // A VB6 class with empty procedures and no private variables gets the top level, 3. A private
    // variable lowers it to 2, a procedure with content to 1, and a VB4 class stays at 1 even when
    // empty.
    const Case cases[] = {{VBVersionCode::VB6, false, false, 3},
                          {VBVersionCode::VB6, true, false, 2},
                          {VBVersionCode::VB6, false, true, 1},
                          {VBVersionCode::VB4, false, false, 1}};
    for (const Case& c : cases) {
        caseContext.Next();
        codrovan::testing::TestTableServices caseServices;
        int32_t p = Proj(c.version);
        int32_t f = File(p, u"/p/IShape.cls", FileKind::Class);
        int32_t m = Module(f, u"IShape", ModuleKind::SourceFile);
        // The declarations section of a class is a row in the procedure table too. It is marked as
        // such so that it is not judged as a procedure with a body.
        int32_t decl = Procs().Append();
        Procs()[decl].IsDeclarations = true;
        Procs()[decl].VBModuleNr = m;
        int32_t proc = Proc(m, u"Draw");
        Procs()[proc].DeclLine = 3;
        Procs()[proc].LastLine = c.bodyLine ? 5 : 4;
        if (c.privateVariable) {
            IdentRecord ident;
            ident.VBModuleNr = m;
            ident.Scope = ScopeLevel::Private;
            // A file refers to its identifiers by a first number and a count, so both have to be
            // set for the private variable to be found.
            Files()[f].FirstIdentNr = Idents().Append(ident);
            Files()[f].IdentCount = 1;
        }
        modLogModule::BuildLogModules();
        // A separate step after the build; BuildLogModules alone is not relied on to set the
        // levels.
        modPhysModule::SetInterfaceClassLevels();
        EXPECT_EQ(VBModules()[m].InterfaceClassLevel, c.level);
    }
}

}  // namespace

namespace {

TEST_F(LogModuleTest, FileCountsOverModulesAndProcedures) {
    int32_t p = Proj(VBVersionCode::VB2005);
    int32_t a = File(p, u"/app/A.vb", FileKind::CodeFile);
    int32_t b = File(p, u"/app/B.vb", FileKind::CodeFile);
    int32_t c = File(p, u"/app/C.vb", FileKind::CodeFile);
    int32_t ns = Module(a, u"N", ModuleKind::Namespace);
    int32_t cls = Module(a, u"Shape", ModuleKind::Class, u"B", ns);
    // The inner call runs first and adds a second namespace N in file b, whose number becomes the
    // parent. Both classes are then called N.Shape, and with one carrying the Partial letter they
    // merge across the files.
    int32_t part = Module(b, u"Shape", ModuleKind::Class, u"\u00BD", Module(b, u"N", ModuleKind::Namespace));
    int32_t iface = Module(c, u"IShape", ModuleKind::Interface);
    Proc(cls, u"Draw");
    Proc(iface, u"Draw");
    StructRecord rec;
    // The structure belongs to the part in file b. Counting by logical module must find it
    // although the first part is in file a.
    rec.VBModuleNr = part;
    Structs().Append(rec);
    modLogModule::BuildLogModules();
    int32_t shape = VBModules()[cls].LogModule;
    ASSERT_EQ(VBModules()[part].LogModule, shape);
    EXPECT_TRUE(FileModule::HasSeveralModules(a));
    EXPECT_FALSE(FileModule::HasSeveralModules(c));
    // Shape has one procedure in this file, and the namespace around it adds none.
    EXPECT_EQ(FileModule::CountProcs(a), 1);
    EXPECT_TRUE(FileModule::HasProcsWithBody(a));
    EXPECT_FALSE(FileModule::HasProcsWithBody(c));  // interface members have no body
    EXPECT_EQ(StructMod::CountStructsInLogModule(shape), 1);
    // The dependency is on the logical module, so file c comes to depend on every file that holds
    // a part of it, a and b. It runs in one direction only.
    FileModule::AddLogModuleDependency(c, shape);
    EXPECT_TRUE(FileModule::DependsOn(c, a));
    EXPECT_TRUE(FileModule::DependsOn(c, b));
    EXPECT_FALSE(FileModule::DependsOn(a, c));
}

}  // namespace
