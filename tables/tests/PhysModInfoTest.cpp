/*
 * Checks how a physical module's names are put together: the qualified name with and without the
 * root namespace, the shortened form, the display texts and a namespace declared with dots. Each
 * test fills the tables through a TableBuilder, then reads them back through PhysModInfo or
 * modVBModule, which are given a module number. Four of the five tests start from the same small
 * project, whose numbers travel in one struct. A name depends on the rest of the tables too, so a
 * project added halfway through a test changes an answer given before.
 */
#include <gtest/gtest.h>

#include "tables/PhysModInfo.h"
#include "tables/modVBModule.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"

using namespace codrovan;
using codrovan::testing::ModuleSpec;
using codrovan::testing::ProjSpec;
using codrovan::testing::TableBuilder;

namespace {

struct NetProject {
    int32_t proj = 0, file = 0, lib = 0, queue = 0, class1 = 0;
};

// A VB.NET project with root namespace App: Namespace Lib holding a generic Public Class
// Queue(Of T As Class) and a Class1.
NetProject MakeNetProject(TableBuilder& tb, VBVersionCode version = VBVersionCode::VB2008) {
    NetProject p;
    p.proj =
        tb.Project(u"App", u"/src/App/App.vbproj", ProjSpec{.version = version, .rootNamespace = u"App"});
    p.file = tb.File(u"/src/App/Lib.vb", FileKind::CodeFile, p.proj, version);
    p.lib = tb.Module(u"Lib", p.file, ModuleSpec{.kind = ModuleKind::Namespace});
    p.queue = tb.Module(
        u"Queue", p.file,
        ModuleSpec{
            .kind = ModuleKind::Class, .parent = p.lib, .modifiers = u"B", .typeParams = u"(Of T As Class)"});
    p.class1 = tb.Module(u"Class1", p.file, ModuleSpec{.kind = ModuleKind::Class, .parent = p.lib});
    return p;
}

TEST(PhysModInfoTest, QualifiedNameCarriesTheRootNamespaceOnlyWithSeveralProjects) {
    codrovan::testing::TestTableServices services;
    TableBuilder tb;
    const NetProject p = MakeNetProject(tb);
    EXPECT_EQ(PhysModInfo(p.class1).QualifiedName(), u"Lib.Class1");
    EXPECT_EQ(PhysModInfo(p.class1).QualifiedNameWithRootnamespace(), u"App.Lib.Class1");
    // The second project needs no tie to the first: its presence alone makes QualifiedName go from
    // Lib.Class1 to App.Lib.Class1.
    tb.Project(u"Other", u"/src/Other/Other.vbproj");
    EXPECT_EQ(PhysModInfo(p.class1).QualifiedName(), u"App.Lib.Class1");
    // The false argument keeps the root namespace out even though two projects are now loaded.
    EXPECT_EQ(PhysModInfo(p.class1).QualifiedName_Work(false), u"Lib.Class1");
}

// A name for the rows of a long list keeps the module's own name and as many of the names around
// it as fit, "..." in place of the rest.
TEST(PhysModInfoTest, ShortenedQualifiedNameLeavesOutTheOuterNames) {
    codrovan::testing::TestTableServices services;
    TableBuilder tb;
    const NetProject p = MakeNetProject(tb);
    int32_t parent = p.class1;
    // Each class is nested in the one before. The last level is 49, and 49 % 26 = 23 gives the
    // letter X, so the innermost names are LevelV, LevelW and LevelX.
    for (int32_t level = 0; level < 50; ++level)
        parent = tb.Module(u"Level" + std::u16string(1, static_cast<char16_t>(u'A' + level % 26)), p.file,
                           ModuleSpec{.kind = ModuleKind::Class, .parent = parent});
    const std::u16string whole = modVBModule::VBModuleQualifiedName(parent);
    // The limit is inclusive: a name of exactly that length comes back uncut.
    EXPECT_EQ(modVBModule::VBModuleQualifiedName(parent, whole.size()), whole);
    const std::u16string cut = modVBModule::VBModuleQualifiedName(parent, 20);
    // The three names kept take 6 + 1 + 6 + 1 + 6 = 20 units, which just meets the limit. The
    // leading dots are not counted, so the result is 23 units long.
    EXPECT_EQ(cut, u"...LevelV.LevelW.LevelX");
    EXPECT_EQ(modVBModule::VBModuleQualifiedName(p.class1, 3), u"...Class1") << "the own name always stays";
    EXPECT_EQ(modVBModule::VBModuleQualifiedName(p.class1, 1024), u"Lib.Class1");
}

TEST(PhysModInfoTest, GlobalNamespaceLeavesOutTheRootNamespace) {
    codrovan::testing::TestTableServices services;
    TableBuilder tb;
    const int32_t proj = tb.Project(u"App", u"/src/App.vbproj",
                                    ProjSpec{.version = VBVersionCode::VB2012, .rootNamespace = u"App"});
    const int32_t file = tb.File(u"/src/Lib.vb", FileKind::CodeFile, proj, VBVersionCode::VB2012);
    const int32_t global = tb.Module(u"Global", file, ModuleSpec{.kind = ModuleKind::Namespace});
    const int32_t lib = tb.Module(u"Lib", file, ModuleSpec{.kind = ModuleKind::Namespace, .parent = global});
    const int32_t class1 = tb.Module(u"Class1", file, ModuleSpec{.kind = ModuleKind::Class, .parent = lib});
    // The Global namespace itself has no name to show, and whatever lies below it starts with the
    // next name, without App.
    EXPECT_EQ(PhysModInfo(global).QualifiedNameWithRootnamespace(), u"");
    EXPECT_EQ(PhysModInfo(class1).QualifiedNameWithRootnamespace(), u"Lib.Class1");
}

TEST(PhysModInfoTest, DisplayNamesAndDeclaration) {
    codrovan::testing::TestTableServices services;
    TableBuilder tb;
    const NetProject p = MakeNetProject(tb);
    const PhysModInfo queue(p.queue);
    // The display names drop the constraint "As Class" and keep the type parameter; the
    // declaration further down shows both.
    EXPECT_EQ(queue.DisplayName(0), u"Queue(Of T)");
    EXPECT_EQ(queue.DisplayName(1), u"Lib.Queue(Of T)");
    EXPECT_EQ(queue.DisplayName(2), u"Class Queue(Of T)");
    EXPECT_EQ(queue.DisplayName(3), u"Class Lib.Queue(Of T)");
    // Kinds 0 to 3 are the known ones; another number gives an empty text.
    EXPECT_EQ(queue.DisplayName(4), u"");
    EXPECT_EQ(queue.Declaration(), u"Public Class Queue(Of T As Class)");
    EXPECT_EQ(queue.VBVersion(), VBVersionCode::VB2008);
    // This has to be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(queue.ParentInfo().has_value());
    EXPECT_EQ(queue.ParentInfo()->Nr(), p.lib);
    EXPECT_FALSE(PhysModInfo(p.lib).ParentInfo().has_value());
}

TEST(PhysModInfoTest, FullnameJoinsTheDottedDeclaration) {
    codrovan::testing::TestTableServices services;
    TableBuilder tb;
    const NetProject p = MakeNetProject(tb);
    const int32_t a = tb.Module(u"A", p.file, ModuleSpec{.kind = ModuleKind::Namespace});
    const int32_t b = tb.Module(u"B", p.file, ModuleSpec{.kind = ModuleKind::Namespace, .parent = a});
    const int32_t c = tb.Module(u"C", p.file, ModuleSpec{.kind = ModuleKind::Namespace, .parent = b});
    // All three parts carry the same first and last number, so the whole dotted name can be found
    // from any of them. Below it is asked from the middle one.
    for (int32_t nr : {a, b, c}) {
        VBModules()[nr].NameChainFirst = a;
        VBModules()[nr].NameChainLast = c;
    }
    EXPECT_EQ(PhysModInfo(b).Fullname(), u"A.B.C");
    EXPECT_EQ(PhysModInfo(b).Declaration(), u"Namespace A.B.C");
    // Without a name chain the full name is the module's own name; the enclosing Lib is left out.
    EXPECT_EQ(PhysModInfo(p.class1).Fullname(), u"Class1");
    EXPECT_TRUE(PhysModInfo(a) == PhysModInfo(a));
    EXPECT_FALSE(PhysModInfo(a).Equals(PhysModInfo(b)));
}

}  // namespace
