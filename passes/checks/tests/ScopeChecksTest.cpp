// Excess scope of procedures, module-level variables and constants, and types, over tables the
// tests fill.
#include <gtest/gtest.h>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/tests/CheckTestSupport.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/XRefModule.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan {
namespace {

// Places procedures, variables and types in one module of a small classic project, lets procedures
// of chosen modules use them, and checks where the scope checks advise to move or narrow them.
// SetUp makes four modules and builds the logical modules before any procedure exists, so tests
// add calls and references and run a check directly. Calls are recorded in the callee lists, uses
// of variables and types as cross references. All three checks report under the same rule, so the
// tests compare text and position to tell the advice apart.
constexpr int32_t kRead = static_cast<int32_t>(ReferenceKind::Read);
constexpr int32_t kToIdent = static_cast<int32_t>(TargetKind::Ident);
constexpr int32_t kToStruct = static_cast<int32_t>(TargetKind::Struct);
constexpr int32_t kToEntry = static_cast<int32_t>(TargetKind::StructEntry);

class ScopeChecksTest : public testing::CheckFamilyTest {
  protected:
    // NextCase runs this again for every case, so the module numbers held by the fixture always
    // belong to the current tables.
    void SetUp() override {
        CheckFamilyTest::SetUp();
        proj = tables.Project(u"Payroll", u"/src/Payroll.vbp");
        basFile = tables.File(u"/src/Tools.bas", FileKind::Module, proj);
        bas = tables.Module(u"Tools", basFile);
        formFile = tables.File(u"/src/Main.frm", FileKind::Form, proj);
        form = tables.Module(u"Main", formFile);
        clsFile = tables.File(u"/src/Ledger.cls", FileKind::Class, proj);
        cls = tables.Module(u"Ledger", clsFile);
        otherFile = tables.File(u"/src/Report.bas", FileKind::Module, proj);
        other = tables.Module(u"Report", otherFile);
        tables.BuildLogModules();
    }
    int32_t Sub(int32_t module, std::u16string_view name, std::u16string_view letters = u"B",
                int32_t line = 3) {
        // The span of three lines keeps procedures apart as long as their start lines differ by at
        // least three.
        return tables.Proc(module, name,
                           {.modifiers = std::u16string(letters), .line = line, .lastLine = line + 2});
    }

    int32_t proj = 0, basFile = 0, bas = 0, formFile = 0, form = 0, clsFile = 0, cls = 0, otherFile = 0,
            other = 0;
};

TEST_F(ScopeChecksTest, PublicProcedureByWhereItsCallersAre) {
    struct Case {
        const char* name;
        bool inClass;
        std::vector<int> callerModules;  // 0 own module, 1 the form, 2 the other standard module
        std::vector<std::u16string> texts;
    };
    // Two callers in the same form count as one place, so the advice is to move there; callers in
    // two files leave nothing to advise. A procedure of a class is never told to move, so a single
    // outside form keeps it Public without a problem.
    const std::vector<Case> cases{
        {"called at home", false, {0, 0}, {u"Could be Private"}},
        {"never called", false, {}, {u"Could be Private"}},
        {"called from two other files", false, {1, 2}, {}},
        {"called from one form", false, {1, 1}, {u"Could move to Main.frm and make Private"}},
        {"class called from one form", true, {1}, {}},
        {"class called at home", true, {0}, {u"Could be Private"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        // Read after NextCase, since the set-up has just assigned cls and bas anew.
        const int32_t home = c.inClass ? cls : bas;
        const int32_t target = Sub(home, u"Recalculate");
        const int32_t modules[] = {home, form, other};
        int line = 20;
        for (const int m : c.callerModules) Call(Sub(modules[m], u"Caller", u"P", line += 10), target);
        CheckPasses::CheckProcedureScope();
        EXPECT_EQ(TextsOf(Rules::ExcessScope), c.texts);
        // The text was compared above and is copied from the record, so this checks the position
        // only; with no problem the loop does nothing.
        for (const testing::Raised& r : Of(Rules::ExcessScope))
            EXPECT_EQ(r, (testing::Raised{Procs()[target].FileNr, target, 3, target, 0,
                                          ProblemRefType::Procedure, r.text}));
    }
}

TEST_F(ScopeChecksTest, ProceduresThatKeepTheirScope) {
    // None of these four has a caller, which for an ordinary Public procedure would give Could be
    // Private. Each is kept back by one trait: being Private already, being a Declare, being dead,
    // or the directive value 5.
    const int32_t priv = Sub(bas, u"Helper", u"P");
    const int32_t declare =
        tables.Proc(bas, u"GetTickCount", {.modifiers = u"B", .line = 2, .isDeclare = true});
    const int32_t dead = Sub(bas, u"Unused");
    Procs()[dead].Dead = 3;
    const int32_t live = Sub(bas, u"KeptLive");
    Procs()[live].DirectiveDead = 5;
    for (const int32_t p : {priv, declare, dead, live}) (void)p;
    CheckPasses::CheckProcedureScope();
    EXPECT_EQ(CountOf(Rules::ExcessScope), 0u);
}

TEST_F(ScopeChecksTest, ModuleLevelVariablesAndConstants) {
    const int32_t decl = tables.Declarations(bas);
    (void)decl;
    const int32_t reader = Sub(other, u"PrintTotals");
    const int32_t second = Sub(other, u"PrintHeader", u"B", 12);
    const int32_t homeProc = Sub(bas, u"Reset", u"B", 20);

    const int32_t counter = tables.Ident(bas, u"Counter", u"B");
    const int32_t limit = tables.Ident(bas, u"Limit", u"B", u"Long", true, u"10");
    // Read by two procedures of Report, so no single procedure can take it in and the advice names
    // the module instead.
    const int32_t shared = tables.Ident(bas, u"Shared", u"B");
    const int32_t atHome = tables.Ident(bas, u"AtHome", u"B");
    const int32_t unread = tables.Ident(bas, u"Unread", u"B");
    // '$used: read only by PrintTotals like Counter, yet kept as declared.
    const int32_t kept = tables.Ident(bas, u"Kept", u"B");
    Idents()[kept].DirectiveDead = 5;
    Reference(kRead, reader, kToIdent, kept);
    // The read counts are set by hand. Unread is left at its default and has no reader, and no
    // advice is expected for it.
    for (const int32_t v : {counter, limit, shared, atHome, kept}) Idents()[v].ReadCount = 1;
    Reference(kRead, reader, kToIdent, counter);
    Reference(kRead, reader, kToIdent, limit);
    Reference(kRead, reader, kToIdent, shared);
    Reference(kRead, second, kToIdent, shared);
    Reference(kRead, homeProc, kToIdent, atHome);
    // A second reading module besides its own: AtHome is needed by Tools and by the form, so it
    // must stay Public.
    Reference(kRead, Sub(form, u"Form_Load", u"P", 40), kToIdent, atHome);
    (void)unread;

    CheckPasses::CheckVariableScope();
    // Asks for the display name instead of spelling it out, so the expected text follows the
    // naming used for procedures.
    const std::u16string readerName = ProcModule::GetDisplayName(reader, false, true);
    // A variable moved into its single reader may need Static to keep its value between calls; the
    // constant Limit does not, so its text lacks the remark. The first two records carry procedure
    // 0, while the advice to move to another module carries the first procedure of the file.
    const std::vector<testing::Raised> expected{
        {basFile, 0, Idents()[counter].LineNr, counter, 0, ProblemRefType::GlobalIdent,
         u"Could move to " + readerName + u" (may require Static)"},
        {basFile, 0, Idents()[limit].LineNr, limit, 0, ProblemRefType::GlobalIdent,
         u"Could move to " + readerName},
        {basFile, ProcModule::GetFirstProc(basFile), Idents()[shared].LineNr, shared, 0,
         ProblemRefType::GlobalIdent, u"Could move to Report and make Private"},
    };
    EXPECT_EQ(Of(Rules::ExcessScope), expected);
}

TEST_F(ScopeChecksTest, TypesUsedAtHome) {
    const int32_t user = Sub(bas, u"Load");
    const int32_t plain = tables.Struct(u"Entry", StructKind::Type, 2, basFile, bas);
    // Used at home just like Entry, and so a candidate for Private until CurrentRow below is
    // declared with it.
    const int32_t typing = tables.Struct(u"Row", StructKind::Type, 2, basFile, bas);
    const int32_t elsewhere = tables.Struct(u"Line", StructKind::Type, 1, basFile, bas);
    for (const int32_t t : {plain, typing, elsewhere}) Structs()[t].Scope = ScopeLevel::Public;
    Structs()[plain].DeclarationLine = 4;
    Reference(kRead, user, kToStruct, plain);
    Reference(kRead, user, kToStruct, typing);
    Reference(kRead, Sub(other, u"Print"), kToStruct, elsewhere);
    // '$used keeps a type used at home as declared.
    const int32_t kept = tables.Struct(u"Kept", StructKind::Type, 1, basFile, bas);
    Structs()[kept].Scope = ScopeLevel::Public;
    Structs()[kept].DirectiveDead = 5;
    Reference(kRead, user, kToStruct, kept);
    // A Public variable of the type keeps the type Public.
    const int32_t current = tables.Ident(bas, u"CurrentRow", u"B", u"Row");
    // The variable is tied to its type by kind and number, set here by hand beside the type name
    // given above.
    Idents()[current].TypeRefKind = static_cast<int32_t>(TypeRefKind::Struct);
    Idents()[current].TypeRefNr = typing;

    CheckPasses::CheckStructScope();
    const int32_t first = ProcModule::GetFirstProc(basFile);
    EXPECT_EQ(Of(Rules::ExcessScope),
              (std::vector<testing::Raised>{
                  {basFile, first, 4, plain, 0, ProblemRefType::Struct, u"Could be Private"},
                  {basFile, first, 0, elsewhere, 0, ProblemRefType::Struct,
                   u"Could move to Report and make Private"},
              }));
}

// Uses of a type through its fields or members count as uses of the type; the entry numbers run
// on from one type to the next, and a number beyond the last entry names no type.
TEST_F(ScopeChecksTest, TypesUsedThroughTheirEntries) {
    const int32_t user = Sub(bas, u"Load");
    const int32_t printer = Sub(other, u"Print");
    // A type without entries takes up no numbers. Colour therefore has 1 to 3, Margin 4 and 5,
    // Size 6 and 7.
    const int32_t empty = tables.Struct(u"Nothing", StructKind::Type, 0, basFile, bas);
    const int32_t home = tables.Struct(u"Colour", StructKind::Enum, 3, basFile, bas);
    const int32_t away = tables.Struct(u"Margin", StructKind::Type, 2, basFile, bas);
    const int32_t both = tables.Struct(u"Size", StructKind::Type, 2, basFile, bas);
    for (const int32_t t : {empty, home, away, both}) Structs()[t].Scope = ScopeLevel::Public;
    // First and last entry of the Enum, so both ends of its number range must lead back to Colour.
    Reference(kRead, user, kToEntry, StructMod::GetEntryNr(home, 1));
    Reference(kRead, user, kToEntry, StructMod::GetEntryNr(home, 3));
    Reference(kRead, printer, kToEntry, StructMod::GetEntryNr(away, 2));
    // Size is used through one entry at home and through the other in Report; taken together these
    // uses leave it Public without a problem.
    Reference(kRead, user, kToEntry, StructMod::GetEntryNr(both, 1));
    Reference(kRead, printer, kToEntry, StructMod::GetEntryNr(both, 2));
    // One past the last entry, 8 here, and 0 on the next line belong to no type. Crediting 0 to
    // the first type would make Nothing look used from Report alone and raise a problem for it.
    Reference(kRead, printer, kToEntry, StructMod::CountEntries() + 1);
    Reference(kRead, printer, kToEntry, 0);

    CheckPasses::CheckStructScope();
    const int32_t first = ProcModule::GetFirstProc(basFile);
    EXPECT_EQ(
        Of(Rules::ExcessScope),
        (std::vector<testing::Raised>{
            {basFile, first, 0, home, 0, ProblemRefType::Struct, u"Could be Private"},
            {basFile, first, 0, away, 0, ProblemRefType::Struct, u"Could move to Report and make Private"},
        }));
}

}  // namespace
}  // namespace codrovan
