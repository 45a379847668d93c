// The texts of problems: titles specialised by what a problem refers to, objects, the five levels
// of detail, and the clearing class of variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "passes/problems/Problems.h"
#include "tables/ProcModule.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using testing::TableBuilder;

// Builds a small set of tables in memory, adds problem records to a store and compares the strings
// the store gives back for them. By default a record belongs to the one project, file and module
// that the fixture makes before each test; the tests then add procedures, types and variables and
// refer to them by number. The accessors Procs(), Idents() and Structs() reach the same tables, so
// a test can change an entry after building it. No test here filters or sorts, which is why a
// number returned by Add keeps naming its record.
class ProblemTextsTest : public ::testing::Test {
  protected:
    // The views answer as their interface does: nothing above the tables is assembled here.
    codrovan::testing::PlainViewServices plainViews_;
    // tables is declared before the three numbers, so it is ready when this body runs. The order
    // of the calls matters: the file takes the project's number and the module takes the file's.
    ProblemTextsTest() {
        proj = tables.Project(u"App", u"/src/App.vbp");
        file = tables.File(u"/src/Main.bas", FileKind::Module, proj);
        module = tables.Module(u"Main", file);
    }
    int32_t Add(int32_t kind, int32_t reference, ProblemRefType refType, std::u16string_view text = u"",
                int32_t fileNr = 0, int32_t value = 0) {
        problems.Add(kind, fileNr ? fileNr : file, 0, 1, reference, refType, value, text, 0, 0);
        return problems.CountStored();
    }

    ScriptedPrompts prompts;
    TableBuilder tables;
    Problems problems;
    int32_t proj = 0, file = 0, module = 0;
};

TEST_F(ProblemTextsTest, LevelsOfAProcedureProblem) {
    const int32_t proc =
        tables.Proc(module, u"Compute", {.declText = u"(a, b, c, d, e, f, g, h)", .line = 3});
    const int32_t n = Add(66, proc, ProblemRefType::Procedure, u"8 parameters");
    const std::u16string shown = ProcModule::GetDisplayName(proc, false, false);
    EXPECT_EQ(problems.Description(n, 0), u"Too many parameters");
    EXPECT_EQ(problems.Description(n, 1), u"Too many parameters");
    // The object is the reference itself, so level 2 gives its long form.
    EXPECT_EQ(problems.Description(n, 2), ProcModule::GetKindName(proc, false) + u" " + shown);
    EXPECT_EQ(problems.Description(n, 3), u"Too many parameters: " + shown);
    EXPECT_EQ(problems.Description(n, 4), u"Too many parameters: " + shown + u" - 8 parameters");
    // The levels end at 4; a number above them gives an empty string, not an error.
    EXPECT_EQ(problems.Description(n, 5), u"");
    // Without an object level 4 joins the title and the text directly.
    const int32_t dead = Add(312, 0, ProblemRefType::None, u"100");
    EXPECT_EQ(problems.Description(dead, 4), u"Dead line number - 100");
    EXPECT_EQ(problems.Description(dead, 3), u"Dead line number");
}

TEST_F(ProblemTextsTest, MetricObjectReadsTheCurrentLimit) {
    const int32_t proc = tables.Proc(module, u"Branchy", {.line = 3});
    // The record below is added without text or value, so both halves of 14/11 are looked up: 14
    // is this CC, 11 the rule's Limit.
    Procs()[proc].CC = 14;
    const int32_t n = Add(30, proc, ProblemRefType::Procedure);
    // Filter hands out a const reference, hence the cast. rule stays bound to the current filter's
    // own entry, so the second assignment reaches the same rule and the stored record then reads
    // 14/12 with no new Add.
    auto& rule = const_cast<ProblemFilter&>(problems.Filter(problems.CurFilter())).Rules[30];
    rule.Limit = 11;
    EXPECT_EQ(problems.Description(n, 3), u"Cyclomatic complexity exceeds limit: 14/11");
    EXPECT_EQ(problems.Description(n, 2), u"14/11");
    rule.Limit = 12;
    EXPECT_EQ(problems.Description(n, 3), u"Cyclomatic complexity exceeds limit: 14/12");
}

TEST_F(ProblemTextsTest, TitlesSpecialisedByTheRecord) {
    const int32_t classFile = tables.File(u"/src/Order.cls", FileKind::Class, proj);
    const int32_t classModule = tables.Module(u"Order", classFile, {.kind = ModuleKind::Class});
    const int32_t vb3 = tables.File(u"/src/OLD.BAS", FileKind::Module, proj, VBVersionCode::VB3);
    const int32_t net = tables.File(u"/src/New.vb", FileKind::Module, proj, VBVersionCode::VB2005);
    const int32_t type = tables.Struct(u"Point", StructKind::Type, 2, file, module);
    const int32_t getter = tables.Proc(module, u"Size", {.line = 5});
    Procs()[getter].PropertyKind = PropertyKind::Get;
    const int32_t variable = tables.Ident(module, u"x", u"D", u"Long");
    struct Case {
        int32_t kind, reference;
        ProblemRefType refType;
        std::u16string text;
        int32_t fileNr;
        std::u16string level3;
    };
    // The first two rows differ in text alone: 100 gives the title for a line number, Retry the
    // one for a label. The three rows of rule 69 differ in file alone: the fixture's file gets
    // LenB, the VB3 and VB2005 files get Len.
    const std::vector<Case> cases{
        {312, 0, ProblemRefType::None, u"100", 0, u"Dead line number"},
        {312, 0, ProblemRefType::None, u"Retry", 0, u"Dead line label"},
        {3, classModule, ProblemRefType::PhysicalModule, u"", classFile, u"Empty class"},
        {69, 0, ProblemRefType::None, u"", 0, u"LenB is faster than = \"\" or <> \"\""},
        {69, 0, ProblemRefType::None, u"", vb3, u"Len is faster than = \"\" or <> \"\""},
        {69, 0, ProblemRefType::None, u"", net, u"Len is faster than = \"\" or <> \"\""},
        {16, getter, ProblemRefType::Procedure, u"", 0,
         u"Short property name: Size"},  // the name alone, not the display name
        {16, type, ProblemRefType::Struct, u"", 0, u"Short Type name: Point"},
        {16, Structs()[type].EntryBase + 2, ProblemRefType::StructEntry, u"", 0,
         u"Short field name: Point.Entry2"},
        {16, variable, ProblemRefType::GlobalIdent, u"", 0, u"Short variable name: x"},
        {52, variable, ProblemRefType::GlobalIdent, u"", 0, problems.GetGeneralDescription(52) + u": x$"},
        {103, getter, ProblemRefType::Procedure, u"", 0,
         u"Type of property unsupported by VB.NET: " + ProcModule::GetDisplayName(getter, false, false)},
        {201, 0, ProblemRefType::None, u"", 0, problems.GetGeneralDescription(201) + u": 7"},
        {8, 42, ProblemRefType::Number, u"", 0, problems.GetGeneralDescription(8) + u": 42"},
        {5, 0, ProblemRefType::Number, u"", 0, problems.GetGeneralDescription(5)},  // reference 0: no text
    };
    for (const Case& c : cases) {
        // Each record carries the value 7, yet of these rows only the one of rule 201 shows it,
        // after the title.
        const int32_t n = Add(c.kind, c.reference, c.refType, c.text, c.fileNr, 7);
        EXPECT_EQ(problems.Description(n, 3), c.level3) << c.kind;
        // Level 1 keeps the rule's general title, however much level 3 specialises it.
        EXPECT_EQ(problems.Description(n, 1), problems.GetGeneralDescription(c.kind)) << c.kind;
    }
    // The code view's text to select is the plain name, without type character.
    IdentRecord& typed = Idents()[tables.Ident(module, u"total", u"D", u"")];
    typed.TypeChar = u"&";
    // Count() is the number of the variable just made, as no other was added since.
    const int32_t n = Add(16, static_cast<int32_t>(Idents().Count()), ProblemRefType::GlobalIdent);
    EXPECT_EQ(problems.Description(n, 3), u"Short variable name: total&");
    EXPECT_EQ(problems.GetSelectableText(n), u"total");
}

TEST_F(ProblemTextsTest, ClearingClassOfVariables) {
    const int32_t net = tables.File(u"/src/New.vb", FileKind::Module, proj, VBVersionCode::VB2005);
    const int32_t netModule = tables.Module(u"Shop", net);
    struct Case {
        int32_t vbModuleNr;
        std::u16string letters, type, bounds;
        int32_t handleKind;
        int32_t cls;
        std::u16string title;
    };
    // Rule 124 names the class in its title: 8 and 16 object, 32 dynamic array, 64 handle.
    const std::vector<Case> cases{
        {module, u"DN", u"Collection", u"", 0, 16, u"Object variable clearing violation"},
        {module, u"D", u"Object", u"", 0, 8, u"Object variable clearing violation"},
        {netModule, u"DN", u"Object", u"", 0, 8, u"Object variable clearing violation"},
        {module, u"D", u"Long", u"()", 0, 32, u"Array deallocation violation"},
        {module, u"D", u"Long", u"", 3, 64, u"Resource releasing violation"},
    };
    // The letters DN do not settle the class alone: with Collection they give 16, with Object 8,
    // the same as plain D with Object. The last two rows are both Long; the bounds () make one an
    // array, 32, and the handle kind 3 makes the other a handle, 64.
    for (const Case& c : cases) {
        const int32_t ident =
            IdentMod::AddIdent(c.vbModuleNr, c.letters, u"v", u"", c.bounds, c.type, false, 0, true, u"");
        // AddIdent is not given the handle kind, so it is set on the finished entry, before the
        // class and the title are asked for.
        Idents()[ident].HandleKind = c.handleKind;
        const int32_t n = Add(124, ident, ProblemRefType::GlobalIdent);
        EXPECT_EQ(Problems::GetClearingClass(Idents()[ident]), c.cls) << n;
        // Level 0 is the title specialised by the record, without the object that level 3 adds.
        EXPECT_EQ(problems.Description(n, 0), c.title) << n;
    }
}

}  // namespace
}  // namespace codrovan
