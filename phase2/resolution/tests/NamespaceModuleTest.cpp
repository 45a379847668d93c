/*
 * Checks how namespace names are numbered and chained, starting from projects' root namespaces and
 * from Namespace blocks. A test first makes a project, which enters its root namespace, then a
 * file in it, and then either reads the file's source through phase 1 or adds blocks to the module
 * table directly. The expectations follow the links between the tables: a block's Namespace number
 * leads to an entry, and the entry's Parent leads up to the root, with 0 meaning none. The order
 * matters, because a block's full name depends on the root namespace of the project its file
 * belongs to.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "phase1/tests/TestPhase1Services.h"
#include "phase1/vbnet/Phase1Net.h"
#include "phase2/resolution/NamespaceModule.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/Services.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"

namespace codrovan {
namespace {

// Holds the wiring and the temporary directory that the tests share. The helpers return table
// numbers, so a test can chain them: project, then file, then block.
class NamespaceModuleTest : public ::testing::Test {
  protected:
    // The reset comes first, so numbering starts at 1 again and tests can state entry numbers
    // outright.
    void SetUp() override {
        NamespaceModule::Reset();
        // Block and Read never call the namespace module themselves; the code that adds modules
        // reaches it through this pointer.
        DatabaseServices::Wiring().NamespaceRegistry = &NamespaceModule::TheRegistry();
        // The process number and the test's name keep test processes running at the same time out
        // of each other's directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("codrovan-namespaces-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        // The wiring is process-wide, so it is taken back here; otherwise later tests would run
        // with this registry still attached.
        DatabaseServices::Wiring().NamespaceRegistry = nullptr;
        NamespaceModule::Reset();
    }

    // The project has to be in the table before its root namespace is added, because
    // AddRootNamespace takes the project's number. It is called for classic projects and empty
    // roots too; those must come out with RootNamespaceNr 0.
    int32_t Project(VBVersionCode version, std::u16string rootNamespace) {
        ProjRecord proj;
        proj.Name = u"P" + FromUtf8(std::to_string(Projs().Count() + 1));
        proj.VBVersion = version;
        proj.RootNamespace = std::move(rootNamespace);
        const int32_t nr = Projs().Append(std::move(proj));
        NamespaceModule::AddRootNamespace(nr);
        return nr;
    }
    // Writes a source file and joins it to a project. An empty text is enough for tests that add
    // their blocks directly.
    int32_t Source(const std::string& name, const std::string& text, int32_t projNr) {
        std::string crlf;
        for (char c : text) {
            // The sources use VB line ends: "a\nb" is written as "a\r\nb". The stream is binary so
            // that the platform does not translate the line feeds a second time.
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        std::filesystem::path p = dir_ / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is registered.
        std::ofstream(p, std::ios::binary) << crlf;
        const int32_t fileNr = FileModule::AddFile(FromUtf8(p.string()), FileKind::CodeFile);
        ProjModule::AddFileToDazavaz(fileNr, projNr);
        // The file takes its project's version, which decides for instance whether Global is a
        // special name.
        Files()[fileNr].VBVersion = Projs()[projNr].VBVersion;
        return fileNr;
    }
    // Conditional compilation runs before the analysis on the same services object, and a source
    // that gives any error fails the test.
    void Read(int32_t fileNr) {
        testing::TestPhase1Services services;
        services.CompileConditionally(fileNr);
        Phase1Net reader(services);
        reader.Analyze(fileNr);
        EXPECT_TRUE(services.errors.empty());
    }
    // A block added directly.
    static int32_t Block(std::u16string name, int32_t fileNr, int32_t parent, ModuleKind kind) {
        // Parent 0 puts the block at the top level of its file. For a namespace block, tests read
        // its Namespace number as soon as this returns.
        return modPhysModule::AddVBModule(name, fileNr, parent, kind, ScopeLevel::None, ScopeLevel::Friend,
                                          u"", u"");
    }

    std::filesystem::path dir_;
};

// One dotted declaration becomes three nested blocks, numbered 1 to 3, and the class inside
// becomes block 4.
TEST_F(NamespaceModuleTest, DottedNamespaceDeclarationChainsUnderRootNamespace) {
    const int32_t proj = Project(VBVersionCode::VB2008, u"Inventory");
    const int32_t file =
        Source("Data.vb", "Namespace A.B.C\n    Class Order\n    End Class\nEnd Namespace\n", proj);
    Read(file);
    const int32_t root = Projs()[proj].RootNamespaceNr;
    ASSERT_EQ(root, 1);
    // Four entries: Inventory from the project, then A, B and C.
    ASSERT_EQ(Namespaces().Count(), 4);
    const int32_t a = NamespaceModule::FindNamespace(u"Inventory.A");
    const int32_t b = NamespaceModule::FindNamespace(u"inventory.a.b");
    const int32_t c = NamespaceModule::FindNamespace(u"Inventory.A.B.C");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    ASSERT_NE(c, 0);
    EXPECT_EQ(Namespaces()[a].Parent, root);
    EXPECT_EQ(Namespaces()[b].Parent, a);
    EXPECT_EQ(Namespaces()[c].Parent, b);
    EXPECT_EQ(Namespaces()[c].Name, u"C");
    // The second number of a place is the declaring block, here block 1 for A.
    EXPECT_EQ(Namespaces()[a].Places, (std::vector<NamespacePlace>{{11, 1}}));
    EXPECT_EQ(VBModules()[3].Namespace, c);
    EXPECT_EQ(VBModules()[4].Parent, 3);
    EXPECT_EQ(VBModules()[1].LastLine, 4);
    EXPECT_EQ(VBModules()[3].LastLine, 4);
}

TEST_F(NamespaceModuleTest, RootNamespacesShareTheirCommonPart) {
    const int32_t tools = Project(VBVersionCode::VB2008, u"Company.Tools");
    const int32_t data = Project(VBVersionCode::VB2010, u"Company.Data");
    // Two roots of two parts each give three entries, since Company is entered once and shared.
    ASSERT_EQ(Namespaces().Count(), 3);
    const int32_t company = NamespaceModule::FindNamespace(u"Company");
    // A root namespace has no declaring block, so its place is {0, 0}; each project adds one, even
    // when they are equal.
    EXPECT_EQ(Namespaces()[company].Places, (std::vector<NamespacePlace>{{0, 0}, {0, 0}}));
    EXPECT_EQ(Namespaces()[company].PlaceCount(), 2);
    EXPECT_EQ(Namespaces()[company].Parent, 0);
    EXPECT_EQ(NamespaceModule::QualifiedName(Projs()[tools].RootNamespaceNr), u"Company.Tools");
    EXPECT_EQ(Namespaces()[Projs()[tools].RootNamespaceNr].Parent, company);
    EXPECT_EQ(Namespaces()[Projs()[data].RootNamespaceNr].Name, u"Data");
    EXPECT_EQ(Namespaces()[Projs()[data].RootNamespaceNr].Parent, company);
}

TEST_F(NamespaceModuleTest, ClassicProjectOrEmptyRootAddsNothing) {
    const int32_t classic = Project(VBVersionCode::VB6, u"Project1");
    const int32_t empty = Project(VBVersionCode::VB2008, u"");
    EXPECT_EQ(Namespaces().Count(), 0);
    EXPECT_EQ(Projs()[classic].RootNamespaceNr, 0);
    EXPECT_EQ(Projs()[empty].RootNamespaceNr, 0);
}

TEST_F(NamespaceModuleTest, BlockUnderRootNamespaceAndRepeatedDeclarations) {
    const int32_t proj = Project(VBVersionCode::VB2008, u"Company");
    const int32_t f1 = Source("A.vb", "", proj);
    const int32_t f2 = Source("B.vb", "", proj);
    const int32_t f3 = Source("C.vb", "", proj);
    const int32_t m1 = Block(u"Tools", f1, 0, ModuleKind::Namespace);
    const int32_t m2 = Block(u"TOOLS", f2, 0, ModuleKind::Namespace);
    const int32_t m3 = Block(u"tools", f3, 0, ModuleKind::Namespace);
    const int32_t nr = NamespaceModule::FindNamespace(u"Company.Tools");
    ASSERT_NE(nr, 0);
    EXPECT_EQ(VBModules()[m1].Namespace, nr);
    EXPECT_EQ(VBModules()[m2].Namespace, nr);
    EXPECT_EQ(VBModules()[m3].Namespace, nr);
    EXPECT_EQ(Namespaces()[nr].Name, u"Tools") << "the letters of the first declaration";
    EXPECT_EQ(Namespaces()[nr].Parent, Projs()[proj].RootNamespaceNr);
    // Repeated declarations add places to the one entry, in the order the blocks were added.
    EXPECT_EQ(Namespaces()[nr].Places, (std::vector<NamespacePlace>{{11, m1}, {11, m2}, {11, m3}}));
    EXPECT_EQ(Namespaces().Count(), 2);
}

TEST_F(NamespaceModuleTest, GlobalNamespaceOfNewerCodeHasNoEntry) {
    const int32_t proj = Project(VBVersionCode::VB2012, u"App");
    const int32_t file =
        Source("G.vb", "Namespace Global.Lib\n    Class Class1\n    End Class\nEnd Namespace\n", proj);
    Read(file);
    EXPECT_EQ(VBModules()[1].Name, u"Global");
    // The Global block is still in the module table, but its namespace number is 0, so Lib below
    // it becomes a top-level name.
    EXPECT_EQ(VBModules()[1].Namespace, 0);
    const int32_t lib = NamespaceModule::FindNamespace(u"Lib");
    ASSERT_NE(lib, 0) << "blocks inside Global take no root namespace";
    EXPECT_EQ(VBModules()[2].Namespace, lib);
    EXPECT_EQ(NamespaceModule::FindNamespace(u"App.Lib"), 0);

    // Before VB 2012, Global is an ordinary name.
    const int32_t old = Project(VBVersionCode::VB2010, u"Old");
    const int32_t oldFile = Source("O.vb", "Namespace Global\nEnd Namespace\n", old);
    Read(oldFile);
    EXPECT_NE(NamespaceModule::FindNamespace(u"Old.Global"), 0);
}

TEST_F(NamespaceModuleTest, NamespacesOfAPlace) {
    const int32_t p1 = Project(VBVersionCode::VB2008, u"R1");
    const int32_t p2 = Project(VBVersionCode::VB2008, u"R2");
    const int32_t file = Source("Shared.vb", "", p1);
    // The file now belongs to two projects, so a place at its top level has two root namespaces.
    ProjModule::AddFileToDazavaz(file, p2);
    const int32_t ns = Block(u"N", file, 0, ModuleKind::Namespace);
    const int32_t module = Block(u"M", file, ns, ModuleKind::Module);
    const int32_t cls = Block(u"C", file, ns, ModuleKind::Class);
    const int32_t topModule = Block(u"Top", file, 0, ModuleKind::Module);
    const int32_t n = VBModules()[ns].Namespace;

    EXPECT_FALSE(NamespaceModule::GetNamespaces(file, cls).has_value()) << "inside a class: no namespace";
    // Members of a standard module can be used from its namespace without the module's name, so a
    // place in a module counts as a place in the namespace; a place in a class does not.
    EXPECT_EQ(NamespaceModule::GetNamespaces(file, module), std::vector<int32_t>{n});
    EXPECT_EQ(NamespaceModule::GetNamespaces(file, ns), std::vector<int32_t>{n});
    const std::vector<int32_t> roots{Projs()[p1].RootNamespaceNr, Projs()[p2].RootNamespaceNr};
    EXPECT_EQ(NamespaceModule::GetNamespaces(file, 0), roots);
    EXPECT_EQ(NamespaceModule::GetNamespaces(file, topModule), roots);

    // This query gives a single number: the enclosing namespace even from inside a class, and at
    // the top level the root of the first project.
    EXPECT_EQ(NamespaceModule::GetNamespaceNr(file, cls), n);
    EXPECT_EQ(NamespaceModule::GetNamespaceNr(file, module), n);
    EXPECT_EQ(NamespaceModule::GetNamespaceNr(file, topModule), Projs()[p1].RootNamespaceNr);
    EXPECT_EQ(NamespaceModule::GetNamespaceNr(file, 0), Projs()[p1].RootNamespaceNr);

    const int32_t classicProj = Project(VBVersionCode::VB6, u"Classic");
    const int32_t classicFile = Source("Module1.bas", "", classicProj);
    EXPECT_FALSE(NamespaceModule::GetNamespaces(classicFile, 0).has_value());
    EXPECT_EQ(NamespaceModule::GetNamespaceNr(classicFile, 0), 0);

    // A file that a later project joined first: the roots come in project order, once each, and
    // a project without a root namespace gives none.
    const int32_t p4 = Project(VBVersionCode::VB2008, u"R4");
    const int32_t linked = Source("Linked.vb", "", p4);
    // With the join in Source the order is p4, classic, p2, p4 again, p1, so neither join order
    // nor repeats may show in the result.
    for (const int32_t p : {classicProj, p2, p4, p1}) ProjModule::AddFileToDazavaz(linked, p);
    const std::vector<int32_t> inOrder{Projs()[p1].RootNamespaceNr, Projs()[p2].RootNamespaceNr,
                                       Projs()[p4].RootNamespaceNr};
    EXPECT_EQ(NamespaceModule::GetNamespaces(linked, 0), inOrder);
    EXPECT_FALSE(NamespaceModule::GetNamespaces(Files().Count() + 1, 0).has_value()) << "no such file";
}

// Nested namespace blocks with long names: each name is numbered once from its parent's, so the
// work grows with the depth (not its square) and no namespace holds its whole qualified name.
TEST_F(NamespaceModuleTest, NestedNamespacesAreNumberedInStepsThatGrowWithTheDepth) {
    const int32_t proj = Project(VBVersionCode::VB2008, u"Root");
    const int32_t file = Source("Deep.vb", "", proj);
    for (const int32_t depth : {100, 400}) {
        NamespaceModule::Reset();
        // Zeroed for each depth, so that the steps of depth 100 are not counted again at depth
        // 400.
        Namespaces().PartSteps = 0;
        const int32_t before = VBModules().Count();
        int32_t parent = 0;
        // At depth 400 the deepest qualified name is over 80,000 characters long; the level number
        // added to each name keeps the levels distinct.
        const std::u16string name(200, u'N');
        for (int32_t level = 0; level < depth; ++level)
            parent = Block(name + FromUtf8(std::to_string(level)), file, parent, ModuleKind::Namespace);
        // One step for the root namespace, one per level.
        EXPECT_LE(Namespaces().PartSteps, depth + 1) << depth;
        ASSERT_EQ(VBModules().Count(), before + depth);
        const int32_t deepest = VBModules()[parent].Namespace;
        // The name put together from the chain of entries must equal the one built from the chain
        // of blocks, and must lead back to the same entry.
        EXPECT_EQ(NamespaceModule::QualifiedName(deepest),
                  modVBModule::QualifiedNameWithRootnamespace(parent));
        EXPECT_EQ(NamespaceModule::FindNamespace(NamespaceModule::QualifiedName(deepest)), deepest);
    }
}

// Names of namespaces in other spellings, dots inside a bracketed name, "Global" and no root
// namespace find the same entries as their joined qualified names do.
TEST_F(NamespaceModuleTest, NumberedNamesMatchTheJoinedQualifiedNames) {
    const int32_t proj = Project(VBVersionCode::VB2012, u"Company.Tools");
    const int32_t file = Source("Names.vb", "", proj);
    const int32_t a = Block(u"A", file, 0, ModuleKind::Namespace);
    // Added directly, "B.C" is one block and one part of the name, unlike a dotted declaration in
    // source, which the reader splits into blocks. That is why "A.B" finds nothing below.
    const int32_t dotted = Block(u"B.C", file, a, ModuleKind::Namespace);
    const int32_t cls = Block(u"K", file, dotted, ModuleKind::Class);
    // A class on the way up contributes its name as well, giving Company.Tools.A.B.C.K.D.
    const int32_t inClass = Block(u"D", file, cls, ModuleKind::Namespace);
    const int32_t global = Block(u"Global", file, 0, ModuleKind::Namespace);
    const int32_t underGlobal = Block(u"G", file, global, ModuleKind::Namespace);
    const int32_t again = Block(u"a", file, 0, ModuleKind::Namespace);
    EXPECT_EQ(VBModules()[global].Namespace, 0) << "VB 2012 Global has no name of its own";
    // The Global block is left out of this loop because it has no entry to find.
    for (const int32_t module : {a, dotted, inClass, underGlobal, again}) {
        const std::u16string joined = modVBModule::QualifiedNameWithRootnamespace(module);
        EXPECT_EQ(NamespaceModule::FindNamespace(joined), VBModules()[module].Namespace) << ToUtf8(joined);
    }
    EXPECT_EQ(VBModules()[again].Namespace, VBModules()[a].Namespace) << "letter case ignored";
    EXPECT_EQ(NamespaceModule::QualifiedName(VBModules()[dotted].Namespace), u"Company.Tools.A.B.C");
    EXPECT_EQ(NamespaceModule::QualifiedName(VBModules()[underGlobal].Namespace), u"G");
    EXPECT_EQ(NamespaceModule::FindNamespace(u"company.tools.a.b"), 0) << "only whole names";
    EXPECT_EQ(NamespaceModule::FindNamespace(u"Company.Tools.A.B.C.K.D"), VBModules()[inClass].Namespace);
}

}  // namespace
}  // namespace codrovan
