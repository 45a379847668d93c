/*
 * Checks how InfoSupport turns plain table numbers into views and gathers views into lists. Tests
 * that need records fill the tables through a TableBuilder, then ask InfoSupport and compare the
 * numbers or names that come back. Logical module lists have an order to keep: modules are added
 * first, BuildLogModules runs next, and only then does LogOf give the logical numbers to compare
 * with. The test of empty lists adds nothing, so it holds only while no module of another test is
 * left in the tables.
 */
#include <gtest/gtest.h>

#include "tables/InfoSupport.h"
#include "tables/LocalIdentMod.h"
#include "tables/tests/TableBuilder.h"

using namespace codrovan;
using codrovan::testing::ModuleSpec;
using codrovan::testing::TableBuilder;

namespace {

// No record is made here, so a factory must carry its number through without needing a table row
// behind it. Two views made separately from the same number compare equal.
TEST(InfoSupportTest, FactoriesWrapTheNumber) {
    EXPECT_EQ(InfoSupport::NewLogModInfo(3).Nr(), 3);
    EXPECT_EQ(InfoSupport::NewPhysModInfo(4).Nr(), 4);
    EXPECT_EQ(InfoSupport::NewProcInfo(5).Nr(), 5);
    EXPECT_EQ(InfoSupport::NewProjInfo(6).Nr(), 6);
    EXPECT_TRUE(InfoSupport::NewProcInfo(5) == InfoSupport::NewProcInfo(5));
    EXPECT_EQ(InfoSupport::NewParamInfo(7).Nr(), 7);
}

// Module-level and local identifiers live in separate tables, so a number alone doesn't say which
// record is meant. The second argument of NewIdentInfo and NewConstInfo settles it: false reads
// the module-level table, true the local one.
TEST(InfoSupportTest, IdentifierAndConstantViewsKnowTheirTable) {
    TableBuilder tb;
    const int32_t file = tb.File(u"/src/Module1.bas", FileKind::Module, tb.Project(u"P", u"/src/P.vbp"));
    const int32_t mod = tb.Module(u"Module1", file);
    const int32_t proc = tb.Proc(mod, u"Run");
    const int32_t variable = tb.Ident(mod, u"mCount");
    tb.Ident(mod, u"MAX_ITEMS", u"C", u"Long", true, u"10");
    const int32_t localConst = LocalIdentMod::AddLocalIdent(
        proc, u"C", u"STEP_SIZE", u"", u"", u"", PassingMode::None, 0, true, false, false, u"2", false);
    // A local that is no constant. The constant lists below must leave it out, as they must leave
    // out mCount at module level.
    const int32_t local = LocalIdentMod::AddLocalIdent(proc, u"D", u"i", u"", u"", u"Long", PassingMode::None,
                                                       0, true, false, false, u"", false);
    // Added after the local constant on purpose: a list in plain order of creation would put
    // STEP_SIZE between the two module-level constants.
    tb.Ident(mod, u"MIN_ITEMS", u"C", u"Long", true, u"1");

    const IdentInfo moduleView = InfoSupport::NewIdentInfo(variable, false);
    EXPECT_EQ(moduleView.Name(), u"mCount");
    EXPECT_FALSE(moduleView.IsLocal());
    const IdentInfo localView = InfoSupport::NewIdentInfo(local, true);
    EXPECT_EQ(localView.Name(), u"i");
    EXPECT_TRUE(localView.IsLocal());
    const ConstInfo constView = InfoSupport::NewConstInfo(localConst, true);
    EXPECT_EQ(constView.Name(), u"STEP_SIZE");
    EXPECT_EQ(constView.Value(), u"2");

    auto names = [](const ConstInfos& constants) {
        std::vector<std::u16string> result;
        for (const ConstInfo& constant : constants) result.push_back(constant.Name());
        return result;
    };
    // Module-level constants come first, in the order they were added, and local ones follow. The
    // first flag asks for the module-level part, the second for the local part, and with both
    // false the list is empty.
    EXPECT_EQ(names(InfoSupport::GetConstInfos(true, true)),
              (std::vector<std::u16string>{u"MAX_ITEMS", u"MIN_ITEMS", u"STEP_SIZE"}));
    EXPECT_EQ(names(InfoSupport::GetConstInfos(true, false)),
              (std::vector<std::u16string>{u"MAX_ITEMS", u"MIN_ITEMS"}));
    EXPECT_EQ(names(InfoSupport::GetConstInfos(false, true)), std::vector<std::u16string>{u"STEP_SIZE"});
    EXPECT_EQ(InfoSupport::GetConstInfos(false, false).Count(), 0);
    // Item counts from 1, so item 2 is MIN_ITEMS and item 3 is STEP_SIZE. Each view in a mixed
    // list still knows which table it reads.
    EXPECT_FALSE(InfoSupport::GetConstInfos(true, true).Item(2).IsLocal());
    EXPECT_TRUE(InfoSupport::GetConstInfos(true, true).Item(3).IsLocal());
}

TEST(InfoSupportTest, ListsOfAnEmptyTableAreEmpty) {
    EXPECT_EQ(InfoSupport::GetAllLogModInfos().Count(), 0);
    EXPECT_EQ(InfoSupport::GetLogModInfosSorted().Count(), 0);
    EXPECT_EQ(InfoSupport::GetLogModInfosExceptState(0).Count(), 0);
    EXPECT_EQ(InfoSupport::GetLogModInfosOfType(UnifiedModuleType::Class).Count(), 0);
}

TEST(InfoSupportTest, LogicalModuleLists) {
    TableBuilder tb;
    const int32_t proj = tb.Project(u"P", u"/src/P.vbproj");
    const int32_t file = tb.File(u"/src/A.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const int32_t widget = tb.Module(u"Widget", file, ModuleSpec{.kind = ModuleKind::Class});
    const int32_t helpers = tb.Module(u"Helpers", file, ModuleSpec{.kind = ModuleKind::Module});
    // This name and the next differ only in letter case, yet they stay two logical modules of
    // different kinds. That lets the sorting and the filtering by type be checked on them.
    const int32_t lower = tb.Module(u"widget2", file, ModuleSpec{.kind = ModuleKind::Class});
    const int32_t upper = tb.Module(u"WIDGET2", file, ModuleSpec{.kind = ModuleKind::Structure});
    const int32_t libFile = tb.File(u"/lib/System.dll", FileKind::LibraryReferenced, 0, VBVersionCode::None);
    Files()[libFile].IsAssembly = true;
    const int32_t libType = tb.Module(u"Attribute", libFile, ModuleSpec{.kind = ModuleKind::Class});
    tb.BuildLogModules();
    const int32_t both = tb.LogOf(widget);
    LogModules()[both].SourceState = 1;  // declared in source and in a referenced library

    // The unsorted list follows the order in which the modules were added, the library type last.
    EXPECT_EQ(*InfoSupport::GetAllLogModInfos().ToArray(),
              (std::vector<int32_t>{tb.LogOf(widget), tb.LogOf(helpers), tb.LogOf(lower), tb.LogOf(upper),
                                    tb.LogOf(libType)}));
    // The argument is the state to leave out. The library type has state 0 and drops out, while
    // Widget with state 1 stays, so four of the five modules remain.
    const auto sourceOnly = InfoSupport::GetLogModInfosExceptState(0);
    EXPECT_FALSE(sourceOnly.Contains(tb.LogOf(libType)));
    EXPECT_TRUE(sourceOnly.Contains(both));
    EXPECT_EQ(sourceOnly.Count(), 4);

    // Attribute was added last but sorts first, so the order comes from the names and not from the
    // numbers.
    const auto sorted = InfoSupport::GetLogModInfosSorted();
    std::vector<std::u16string> names;
    for (const LogModInfo& mod : sorted) names.push_back(mod.QualifiedName());
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], u"Attribute");
    EXPECT_EQ(names[1], u"Helpers");
    EXPECT_EQ(names[2], u"Widget");
    // Names that differ only in letter case sort next to each other.
    EXPECT_TRUE((names[3] == u"widget2" && names[4] == u"WIDGET2") ||
                (names[3] == u"WIDGET2" && names[4] == u"widget2"));

    const auto classes = InfoSupport::GetLogModInfosOfType(UnifiedModuleType::Class);
    EXPECT_TRUE(classes.Contains(tb.LogOf(widget)));
    EXPECT_TRUE(classes.Contains(tb.LogOf(lower)));
    // Helpers is a standard module and WIDGET2 a structure, so neither counts as a class, although
    // widget2, the same name in other letters, does.
    EXPECT_FALSE(classes.Contains(tb.LogOf(helpers)));
    EXPECT_FALSE(classes.Contains(tb.LogOf(upper)));
}

TEST(InfoSupportTest, ProcedureListsFromArraysAndCountedLists) {
    EXPECT_EQ(InfoSupport::ProcInfosFromArray(std::nullopt).Count(), 0);
    // Zero and the repeated 7 both come through: the array is taken as it stands, with nothing
    // filtered or merged. A missing array gives an empty list.
    const auto fromArray = InfoSupport::ProcInfosFromArray(std::vector<int32_t>{0, 7, 7});
    EXPECT_EQ(*fromArray.ToArray(), (std::vector<int32_t>{0, 7, 7}));  // the first element counts too

    const std::vector<int32_t> list{0, 4, 5, 6};  // element 0 unused
    // Counting starts at element 1, so a count of 2 takes elements 1 and 2, which are 4 and 5. A
    // count of zero or less takes nothing, and a count of 10 stops at the three elements after the
    // unused one.
    EXPECT_EQ(*InfoSupport::ProcInfosFromList(list, 2).ToArray(), (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(InfoSupport::ProcInfosFromList(list, 0).Count(), 0);
    EXPECT_EQ(InfoSupport::ProcInfosFromList(list, -3).Count(), 0);
    EXPECT_EQ(InfoSupport::ProcInfosFromList(list, 10).Count(), 3);  // never beyond the list
}

}  // namespace
