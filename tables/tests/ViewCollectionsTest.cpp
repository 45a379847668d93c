/*
 * Checks the ordered collections of views on table entries, such as procedures, modules, projects,
 * identifiers and constants. A view is identified by its number in the table, and for identifiers
 * also by whether it is local. Positions count from 1, and a position outside the range raises a
 * VB error, which ErrorOf turns into a number that can be compared. The first tests use bare
 * numbers without any entries behind them; those that sort or ask for names fill the tables first,
 * because the order comes from the names and values stored there.
 */
#include <gtest/gtest.h>

#include "platform/VBError.h"
#include "tables/IdentInfos.h"
#include "tables/LocalIdentMod.h"
#include "tables/LogModInfos.h"
#include "tables/ProcInfos.h"
#include "tables/ProjInfos.h"
#include "tables/tests/FakeViewServices.h"
#include "tables/tests/TableBuilder.h"

using namespace codrovan;
using codrovan::testing::FakeViewServices;
using codrovan::testing::ModuleSpec;
using codrovan::testing::ProcSpec;
using codrovan::testing::TableBuilder;

namespace {

// The VB error number a call raises, 0 when it raises none.
template <class F>
int ErrorOf(F&& call) {
    // Only a VBError becomes a number. Any other exception leaves the helper and fails the test.
    try {
        call();
    } catch (const VBError& e) {
        return e.Number();
    }
    return 0;
}

TEST(ViewCollectionsTest, AddKeepsDuplicatesAndUniqueDropsThem) {
    ProcInfos procs;
    procs.Add(5);
    procs.Add(ProcInfo(3));
    procs.Add(5);
    ASSERT_EQ(procs.Count(), 3);
    EXPECT_EQ(procs.Item(1).Nr(), 5);
    EXPECT_EQ(procs.Item(3).Nr(), 5);
    // Unique returns a new collection and keeps the first of equal numbers in its place: 5, 3, 5
    // becomes 5, 3.
    const ProcInfos unique = procs.Unique();
    ASSERT_EQ(unique.Count(), 2);
    EXPECT_EQ(unique.Item(1).Nr(), 5);
    EXPECT_EQ(unique.Item(2).Nr(), 3);
    EXPECT_EQ(procs.Count(), 3);  // unchanged
}

TEST(ViewCollectionsTest, ContainsComparesNumbers) {
    ProcInfos procs;
    // An empty collection contains nothing, not even the number 0.
    EXPECT_FALSE(procs.Contains(0));
    procs.Add(7);
    EXPECT_TRUE(procs.Contains(ProcInfo(7)));  // another view of the same procedure
    EXPECT_TRUE(procs.Contains(7));
    EXPECT_FALSE(procs.Contains(8));

    LogModInfos mods;
    mods.Add(2);
    EXPECT_TRUE(mods.Contains(LogModInfo(2)));
    EXPECT_FALSE(mods.Contains(3));
}

TEST(ViewCollectionsTest, ToArrayOfAnEmptyCollectionIsNoList) {
    ProcInfos procs;
    // An empty collection gives no value rather than an empty list, so a caller has to test the
    // result before reading it. The ASSERT below stops the test before such a read.
    EXPECT_FALSE(procs.ToArray().has_value());
    procs.Add(4);
    procs.Add(2);
    ASSERT_TRUE(procs.ToArray().has_value());
    EXPECT_EQ(*procs.ToArray(), (std::vector<int32_t>{4, 2}));

    ProjInfos projs;
    EXPECT_FALSE(projs.ToArray().has_value());
    projs.Add(1);
    EXPECT_EQ(*projs.ToArray(), std::vector<int32_t>{1});
}

TEST(ViewCollectionsTest, ItemAndRemoveOutsideTheRangeRaiseSubscriptOutOfRange) {
    ProcInfos procs;
    procs.Add(1);
    procs.Add(2);
    // With two items the valid positions are 1 and 2, so 0 and 3 are the nearest ones outside.
    // Error 9 is VB's "Subscript out of range".
    EXPECT_EQ(ErrorOf([&] { procs.Item(0); }), 9);
    EXPECT_EQ(ErrorOf([&] { procs.Item(3); }), 9);
    EXPECT_EQ(ErrorOf([&] { procs.Remove(3); }), 9);
    EXPECT_EQ(ErrorOf([&] { procs.Remove(-1); }), 9);
    try {
        LogModInfos().Item(1);
        FAIL();
    } catch (const VBError& e) {
        // The source names the collection and the method, so the error can be traced to the class
        // that raised it.
        EXPECT_EQ(e.Source(), "LogModInfos.Item");
        EXPECT_EQ(e.Description(), "Subscript out of range");
    }
    EXPECT_EQ(ErrorOf([&] { ProjInfos().Remove(1); }), 9);
    // The later item moves up to position 1. The count of one also shows that the failed removals
    // above took nothing out.
    procs.Remove(1);
    ASSERT_EQ(procs.Count(), 1);
    EXPECT_EQ(procs.Item(1).Nr(), 2);
}

TEST(ViewCollectionsTest, JoinAppendsInOrder) {
    ProcInfos a, b;
    a.Add(1);
    b.Add(2);
    b.Add(1);
    a.Join(b);
    EXPECT_EQ(*a.ToArray(), (std::vector<int32_t>{1, 2, 1}));
    // Joining a collection to itself must double it, from three items to six. A loop that appended
    // while walking the same list would not end or would read moved storage.
    a.Join(a);
    EXPECT_EQ(a.Count(), 6);

    LogModInfos mods;
    mods.Add(3);
    // The module collection also takes a pointer, and null leaves it unchanged.
    mods.Join(nullptr);  // nothing to join
    EXPECT_EQ(mods.Count(), 1);
    LogModInfos more;
    more.Add(4);
    mods.Join(&more);
    EXPECT_EQ(*mods.ToArray(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(*mods.Unique().ToArray(), (std::vector<int32_t>{3, 4}));

    ProjInfos p, q;
    q.Add(2);
    p.Join(q);
    EXPECT_EQ(p.Count(), 1);
}

TEST(ViewCollectionsTest, RangeForVisitsTheItemsInOrder) {
    ProcInfos procs;
    for (int32_t nr : {3, 1, 2}) procs.Add(nr);
    std::vector<int32_t> seen;
    for (const ProcInfo& proc : procs) seen.push_back(proc.Nr());
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 1, 2}));
}

TEST(ViewCollectionsTest, SortsAndModulesOverTheTables) {
    TableBuilder tb;
    // The modules are added as Zeta, alpha, Beta, so three orders can be told apart: the order of
    // adding, binary order (Beta, Zeta, alpha) and order without regard to case (alpha, Beta,
    // Zeta).
    const int32_t proj = tb.Project(u"P", u"/src/P.vbp");
    const int32_t f1 = tb.File(u"/src/Zeta.bas", FileKind::Module, proj);
    const int32_t zeta = tb.Module(u"Zeta", f1);
    const int32_t f2 = tb.File(u"/src/alpha.bas", FileKind::Module, proj);
    const int32_t alpha = tb.Module(u"alpha", f2);
    const int32_t f3 = tb.File(u"/src/Beta.bas", FileKind::Module, proj);
    const int32_t beta = tb.Module(u"Beta", f3);
    const int32_t z1 = tb.Proc(zeta, u"Run");
    const int32_t a1 = tb.Proc(alpha, u"Start");
    const int32_t z2 = tb.Proc(zeta, u"Apply");
    const int32_t b1 = tb.Proc(beta, u"Go");
    // The logical modules are built once the modules and procedures are in place; LogOf is asked
    // only afterwards.
    tb.BuildLogModules();

    ProcInfos procs;
    for (int32_t nr : {z1, a1, z2, b1, a1}) procs.Add(nr);
    // Five procedures give three modules: each module appears once, at the place where its first
    // procedure stood.
    const LogModInfos mods = procs.GetLogModInfos();
    EXPECT_EQ(*mods.ToArray(), (std::vector<int32_t>{tb.LogOf(zeta), tb.LogOf(alpha), tb.LogOf(beta)}));

    // Sorting compares the names with the module in front and keeps duplicates, so alpha.Start
    // appears twice.
    procs.SortByDisplayName();
    std::vector<std::u16string> names;
    for (const ProcInfo& proc : procs) names.push_back(proc.DisplayName(true));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"alpha.Start", u"alpha.Start", u"Beta.Go", u"Zeta.Apply",
                                                  u"Zeta.Run"}));

    LogModInfos sorted = mods;
    sorted.SortByQualifiedName();
    EXPECT_EQ(*sorted.ToArray(), (std::vector<int32_t>{tb.LogOf(alpha), tb.LogOf(beta), tb.LogOf(zeta)}));
    EXPECT_EQ(sorted.DisplayString(), u"alpha, Beta, Zeta");
    EXPECT_EQ(LogModInfos().DisplayString(), u"");
}

// A module with the module-level identifiers and the locals of one procedure given by name and
// value text; numbers in both tables start at 1.
struct IdentTables {
    TableBuilder tb;
    int32_t mod = 0, proc = 0;
    IdentTables() {
        const int32_t file = tb.File(u"/src/Module1.bas", FileKind::Module, tb.Project(u"P", u"/src/P.vbp"));
        mod = tb.Module(u"Module1", file);
        proc = tb.Proc(mod, u"Run");
    }
    // The flag sets both the code letter, C or D, and the constant flag of the entry, so the two
    // always agree. Local does the same with its letter for the procedure's own table.
    int32_t Ident(std::u16string_view name, bool isConst = false, std::u16string_view value = u"") {
        return tb.Ident(mod, name, isConst ? u"C" : u"D", u"", isConst, value);
    }
    int32_t Local(std::u16string_view name, bool isConst = false, std::u16string_view value = u"") {
        return LocalIdentMod::AddLocalIdent(proc, isConst ? u"C" : u"D", name, u"", u"", u"",
                                            PassingMode::None, 0, true, false, false, value, false);
    }
};

TEST(ViewCollectionsTest, IdentInfosTellLocalAndModuleLevelIdentifiersApart) {
    IdentTables t;
    const int32_t moduleLevel = t.Ident(u"mCount");
    const int32_t local = t.Local(u"count");
    // This is the condition for the rest of the test: with equal numbers, only the local flag can
    // tell the two identifiers apart.
    ASSERT_EQ(moduleLevel, local);  // the same number in the two tables
    IdentInfos idents;
    EXPECT_FALSE(idents.Contains(moduleLevel, false));
    idents.Add(IdentInfo(moduleLevel, false));
    EXPECT_TRUE(idents.Contains(moduleLevel, false));
    EXPECT_FALSE(idents.Contains(local, true));
    EXPECT_FALSE(idents.Contains(IdentInfo(local, true)));
    EXPECT_TRUE(idents.Contains(IdentInfo(moduleLevel, false)));  // another view of the same one
    idents.Add(IdentInfo(local, true));
    EXPECT_TRUE(idents.Contains(local, true));
}

TEST(ViewCollectionsTest, IdentInfosSortByNameIgnoringCase) {
    IdentTables t;
    IdentInfos idents;
    for (const char16_t* name : {u"delta", u"Bravo", u"alpha", u"Charlie"})
        idents.Add(IdentInfo(t.Ident(name), false));
    // A local goes in among module-level identifiers, so the sort has to read each name from the
    // right table.
    idents.Add(IdentInfo(t.Local(u"beta"), true));
    idents.SortByName();
    std::vector<std::u16string> names;
    for (const IdentInfo& ident : idents) names.push_back(ident.Name());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"alpha", u"beta", u"Bravo", u"Charlie", u"delta"}));
    // The second place is beta, still marked as local: the flag moves with the number when items
    // change places.
    EXPECT_TRUE(idents.Item(2).IsLocal());
}

TEST(ViewCollectionsTest, ConstInfosSortByValueTextsFirstThenNumbers) {
    // Literals as the parser reads them: numbers, Booleans (no numbers, but sorted as -1 and 0)
    // and texts; "Broken" is an error value.
    struct Literals : FakeViewServices {
        bool ParseLiteral(std::u16string_view text, VBVersionCode, std::u16string& value,
                          bool& isNumeric) override {
            // Returning false stands for a value that cannot be read as a literal; the two output
            // arguments are then left alone.
            if (text == u"Broken") return false;
            value = std::u16string(text);
            // A text counts as a number when it is not empty and has only digits, points and minus
            // signs. "-3" and "2.5" pass; True and the quoted texts do not.
            isNumeric = !text.empty() && text.find_first_not_of(u"-.0123456789") == std::u16string_view::npos;
            return true;
        }
    } literals;
    IdentTables t;
    ConstInfos constants;
    const std::pair<const char16_t*, const char16_t*> declared[] = {
        {u"cTen", u"10"},      {u"cLower", u"\"b\""}, {u"cTwo", u"2.5"},  {u"cTrue", u"True"},
        {u"cUpper", u"\"B\""}, {u"cFalse", u"False"}, {u"cMinus", u"-3"}, {u"cBroken", u"Broken"},
    };
    for (const auto& [name, value] : declared) constants.Add(ConstInfo(t.Ident(name, true, value), false));
    constants.Add(ConstInfo(t.Local(u"cLocal", true, u"1"), true));
    // Numbers are ordered by size and not by their text, which would put "10" before "2.5". The
    // local constant takes its place between False and 2.5, and the unreadable cBroken stands
    // after the quoted texts and before the first number.
    constants.SortByValue();
    std::vector<std::u16string> names;
    for (const ConstInfo& constant : constants) names.push_back(constant.Name());
    // Texts in binary order (the quote, then upper case before lower case), then -3, True (-1),
    // False (0), 1, 2.5 and 10.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"cUpper", u"cLower", u"cBroken", u"cMinus", u"cTrue",
                                                  u"cFalse", u"cLocal", u"cTwo", u"cTen"}));
}

}  // namespace
