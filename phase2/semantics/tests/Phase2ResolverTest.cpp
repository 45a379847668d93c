/*
 * Checks the types Phase2Resolver gives to pieces of VB source, using small tables built in memory
 * and a fake in place of the real name resolution. A test first adds locals, modules, structures
 * or procedures, then tells the fake which targets a text has, because a target carries the number
 * of the record it stands for. It then places a resolver at a line of a procedure or module and
 * asks for a type. The fake keeps the texts it was asked, so a test can also tell what the
 * resolver settled by itself and what it passed on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "phase2/semantics/Phase2Resolver.h"
#include "phase2/semantics/tests/FakeNameResolution.h"
#include "platform/Utf.h"
#include "tables/LocalIdentMod.h"
#include "tables/tests/TableBuilder.h"

using namespace codrovan;
using codrovan::testing::FakeNameResolution;
using codrovan::testing::TableBuilder;
using Target = FakeNameResolution::Target;

namespace {

class Phase2ResolverTest : public ::testing::Test {
  protected:
    // The project is VB2010 but Legacy.vb is VB2005, so a procedure in each file lets a test
    // compare language versions within one project. The module has to exist before its procedure,
    // and the file before its module, since each takes the number of the one above it.
    void SetUp() override {
        const int32_t proj =
            tb_.Project(u"Orders", u"/src/Orders.vbproj", {.version = VBVersionCode::VB2010});
        file_ = tb_.File(u"/src/Orders.vb", FileKind::CodeFile, proj, VBVersionCode::VB2010);
        oldFile_ = tb_.File(u"/src/Legacy.vb", FileKind::CodeFile, proj, VBVersionCode::VB2005);
        module_ = tb_.Module(u"Orders", file_);
        proc_ = tb_.Proc(module_, u"Run", {.declText = u"()", .line = 1, .lastLine = 20});
        oldProc_ =
            tb_.Proc(tb_.Module(u"Legacy", oldFile_), u"Run", {.declText = u"()", .line = 1, .lastLine = 9});
    }

    int32_t Local(std::u16string_view name, std::u16string_view type, std::u16string_view typeChar = u"",
                  bool lambdaParam = false, int32_t line = 2) {
        return LocalIdentMod::AddLocalIdent(proc_, u"D", name, typeChar, u"", type,
                                            lambdaParam ? PassingMode::ByValByDefault : PassingMode::None,
                                            line, true, false, false, u"", lambdaParam);
    }
    // The second argument is the text left over behind the name, as in " (3)" for f(3). An empty
    // one means the expression ends with the target.
    Target LocalTarget(int32_t nr, std::u16string next = u"") {
        return {ResolvedKind::LocalIdent, nr, std::move(next)};
    }

    // The type ResolveExpressionDatatype gives the text in procedure Run at line 5; nothing when
    // it finds none.
    std::optional<WidensToEntry> DatatypeOf(std::u16string_view text) {
        // A fresh resolver for each text, so no type or target of an earlier case can show up in a
        // later one. The location has to be set before the question, since locals and language
        // version depend on it.
        Phase2Resolver resolver;
        resolver.Init_Location(LocationKind::Procedure, proc_, 5);
        if (!resolver.ResolveExpressionDatatype(text)) return std::nullopt;
        return resolver.Type();
    }

    // The type of the text in procedure Run at line 5, or "(none)".
    std::u16string TypeOf(std::u16string_view text, int32_t proc = 0) {
        // Procedure 0 stands for Run, so only a test that wants another procedure has to name one.
        Phase2Resolver resolver;
        resolver.Init_Location(LocationKind::Procedure, proc ? proc : proc_, 5);
        return resolver.ResolveExpressionDatatypeEx(text) ? resolver.Typename : u"(none)";
    }

    // Members are constructed in this order and destroyed in reverse, so the view services and the
    // fake are there before the table builder and outlive it.
    codrovan::testing::TypeRulesViewServices views_;
    FakeNameResolution names_;
    TableBuilder tb_;
    int32_t file_ = 0, oldFile_ = 0, module_ = 0, proc_ = 0, oldProc_ = 0;
};

TEST_F(Phase2ResolverTest, ExpressionTypes) {
    const int32_t s = Local(u"s", u"String");
    // The type character makes this one nullable, so that If(a, b) can show the result to be plain
    // Integer.
    const int32_t a = Local(u"a", u"Integer", u"?");
    const int32_t b = Local(u"b", u"Integer");
    const int32_t f = Local(u"f", u"Func(Of Integer, String)");
    const int32_t g = Local(u"g", u"System.Func(Of Boolean)");
    const int32_t names = Local(u"names", u"String()");
    names_.Answer(u"s", {LocalTarget(s)});
    names_.Answer(u"a", {LocalTarget(a)});
    names_.Answer(u"b", {LocalTarget(b)});
    names_.Answer(u"names", {LocalTarget(names)});
    // With a group behind it, the Func local counts as called and gives its last type argument,
    // String. The same local with nothing behind it, answered next, keeps its whole Func type.
    names_.Answer(u"f(3)", {LocalTarget(f, u" (3)")});
    names_.Answer(u"f", {LocalTarget(f)});
    names_.Answer(u"g()", {LocalTarget(g, u"()")});
    // Two targets, of which b is the last and has nothing after it: the expression is expected to
    // be Integer, not the String of s.
    names_.Answer(u"s.Length + b", {LocalTarget(s, u".Length + b"), LocalTarget(b)});

    struct Case {
        std::u16string text, type;
    };
    // Elements widen to a common type, so 1 and 2.5 give Double, while 1 and "one" share none and
    // fall back to Object. The If operator has no such fallback: s and 2 give nothing. The
    // condition c has no answer in the fake, yet the If cases get their type, so it need not be
    // known. An element without a type, zzz, leaves the whole literal without one. In "(a) + b"
    // the first bracket closes before the end, so it is not a bracketed expression.
    const std::vector<Case> cases = {
        {u"{1, 2}", u"Integer()"},
        {u"{1, 2.5}", u"Double()"},
        {u"{{1, 2}, {3, 4}}", u"Integer(,)"},
        {u"{}", u"Object()"},
        {u"{1, \"one\"}", u"Object()"},
        {u"{names, names}", u"String()()"},
        {u"{1, zzz}", u"(none)"},
        {u"If(c, Nothing, s)", u"String"},
        {u"If(c, s, Nothing)", u"String"},
        {u"If(a, b)", u"Integer"},
        {u"If(c, 1, 2.5)", u"Double"},
        {u"If(c, s, 2)", u"(none)"},
        {u"If(c, 1, 2, 3)", u"(none)"},
        {u"f(3)", u"String"},
        {u"f", u"Func(Of Integer, String)"},
        {u"g()", u"Boolean"},
        {u"(s)", u"String"},
        {u"((b))", u"Integer"},
        {u"(a) + b", u"(none)"},
        {u"s.Length + b", u"Integer"},
        {u"CLng(s)", u"Long"},
        {u"\"text\"", u"String"},
        {u"unknown", u"(none)"},
    };
    for (const Case& c : cases) EXPECT_EQ(TypeOf(c.text), c.type) << ToUtf8(c.text);
}

TEST_F(Phase2ResolverTest, FormsAreToldInAnyLetterCaseAndOnlyWhole) {
    const int32_t a = Local(u"a", u"Integer", u"?");
    const int32_t b = Local(u"b", u"Integer");
    const int32_t x = Local(u"x", u"Integer", u"", true, 5);
    names_.Answer(u"a", {LocalTarget(a)});
    names_.Answer(u"b", {LocalTarget(b)});
    // Answered in the same capitals as the text asked below. The body's target is x with " * 2"
    // left over, which gives the second Integer of the Func; the first comes from the parameter's
    // record.
    names_.Answer(u"FUNCTION(x) x * 2", {LocalTarget(x, u" * 2")});
    EXPECT_EQ(TypeOf(u"IF(c, 1, 2.5)"), u"Double");
    EXPECT_EQ(TypeOf(u" iF(a, b) "), u"Integer");
    EXPECT_EQ(TypeOf(u"FUNCTION(x) x * 2"), u"Func(Of Integer, Integer)");
    EXPECT_EQ(TypeOf(u" ( b ) "), u"Integer");
    // A bracket alone, or a keyword without its parenthesis, is no form: the text goes to the
    // name resolution as it stands.
    for (const std::u16string_view text : {u"{", u"}", u"(", u")", u"If", u"Function", u"If (a, b)"}) {
        EXPECT_EQ(TypeOf(text), u"(none)") << ToUtf8(text);
        // Calling back() on an empty list is undefined, so the test stops here if the text never
        // reached the fake.
        ASSERT_FALSE(names_.calls.empty());
        EXPECT_EQ(names_.calls.back().code, text) << ToUtf8(text);
    }
}

TEST_F(Phase2ResolverTest, Vb2005HasNoLiteralsOrIfOperator) {
    // Neither text has an answer in the fake, and exactly two calls are expected: the elements 1
    // and 2 or the operands a and b asked one by one would add more.
    EXPECT_EQ(TypeOf(u"{1, 2}", oldProc_), u"(none)");
    EXPECT_EQ(TypeOf(u"If(a, b)", oldProc_), u"(none)");
    // Both went to the name resolution as they stand.
    ASSERT_EQ(names_.calls.size(), 2u);
    EXPECT_EQ(names_.calls[1].code, u"If(a, b)");
}

TEST_F(Phase2ResolverTest, NestingDepthStartsAfreshWithEachLiteral) {
    // One resolver serves all four literals on purpose, since a depth left over from one would
    // change the rank of the next: {1} after {{1}} would no longer be Integer().
    Phase2Resolver resolver;
    resolver.Init_Location(LocationKind::Procedure, proc_, 5);
    ASSERT_TRUE(resolver.ResolveArrayCreationDatatype(u"{{1}}"));
    EXPECT_EQ(resolver.Typename, u"Integer(,)");
    ASSERT_TRUE(resolver.ResolveArrayCreationDatatype(u"{1}"));
    EXPECT_EQ(resolver.Typename, u"Integer()");
    // A literal given up halfway must not leave its depth behind either; the {1} after it is again
    // of rank one.
    EXPECT_FALSE(resolver.ResolveArrayCreationDatatype(u"{1, zzz}"));
    ASSERT_TRUE(resolver.ResolveArrayCreationDatatype(u"{1}"));
    EXPECT_EQ(resolver.Typename, u"Integer()");
}

// An array made with New and its elements has the written element type with the rank of its
// bounds; a class keeps its module. An object made, and one made with From or With, go to the
// name resolution as they stand.
TEST_F(Phase2ResolverTest, AnArrayMadeWithItsElementsIsAnArrayOfItsType) {
    // The comma operator runs BuildLogModules first, and LogOf then reads the number it made for
    // the module.
    const int32_t log = (tb_.BuildLogModules(), tb_.LogOf(module_));
    names_.Answer(u"Orders", {{ResolvedKind::LogModule, log, u""}});
    struct Case {
        std::u16string text, type;
        int32_t nr;
    };
    // The rank comes from the commas in the bounds: (1, 2) has one and gives (,), while () and (1)
    // give (). A class the fake does not know, Unknown, keeps its written name with number 0. Text
    // after the closing brace, as in "{1} , 2", means the whole is not an array creation, and
    // Newest merely starts with the letters of New.
    const std::vector<Case> cases = {
        {u"New Integer() {1, 2}", u"Integer()", 0},
        {u"new String(1) {}", u"String()", 0},
        {u"New Integer(1, 2) {{1, 2}, {3, 4}}", u"Integer(,)", 0},
        {u"New Integer()() {New Integer() {1}}", u"Integer()()", 0},
        {u"New Orders() {Nothing, Nothing}", u"Orders()", log},
        {u"New Unknown(2) {a, b}", u"Unknown()", 0},
        {u"New Integer() {1} , 2", u"(none)", 0},
        {u"New List(Of Integer) From {1, 2}", u"(none)", 0},
        {u"New Point With {.X = 1}", u"(none)", 0},
        {u"Newest() {1}", u"(none)", 0},
    };
    for (const Case& c : cases) {
        const std::optional<WidensToEntry> type = DatatypeOf(c.text);
        EXPECT_EQ(type ? type->TypeName : u"(none)", c.type) << ToUtf8(c.text);
        if (type) {
            EXPECT_EQ(type->RefNr, c.nr) << ToUtf8(c.text);
        }
    }
    // Only the class names were asked of the name resolution, never the elements, and the texts
    // that are no array made as they stand.
    std::vector<std::u16string> asked;
    for (const auto& call : names_.calls) asked.push_back(call.code);
    // Compares the whole sequence, so a name asked twice or in another order fails too. Integer
    // and String are absent because built-in type names are not looked up.
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"Orders", u"Unknown", u"New Integer() {1} , 2",
                                                  u"New List(Of Integer) From {1, 2}",
                                                  u"New Point With {.X = 1}", u"Newest() {1}"}));
}

TEST_F(Phase2ResolverTest, LambdasTakeTheirParametersFromTheirLine) {
    const int32_t x = Local(u"x", u"Integer", u"", true, 5);
    Local(u"y", u"String", u"", true, 6);  // a lambda of another line
    names_.Answer(u"Function(x) x * 2", {LocalTarget(x, u" * 2")});
    // The brackets are empty here, yet the type still has a parameter: it is taken from the
    // records of the line, not from the text.
    names_.Answer(u"Function() x", {LocalTarget(x)});
    EXPECT_EQ(TypeOf(u"Function(x) x * 2"), u"Func(Of Integer, Integer)");
    EXPECT_EQ(TypeOf(u"Function() x"), u"Func(Of Integer, Integer)");
    // Outside a procedure there are no locals to take lambda parameters from, so the lambda gets
    // no type.
    Phase2Resolver moduleLevel;
    moduleLevel.Init_Location(LocationKind::VBModule, 1, 5);
    EXPECT_FALSE(moduleLevel.ResolveExpressionDatatype(u"Function(x) x * 2"));
}

// The name of a parameter or local alone, the commonest argument of an overloaded call, is typed
// from its record as the walk finds it, and the walk is not asked: a parameter, else the last
// local declared on or above the line. A lambda's parameter, another procedure's local and a local
// declared below the line are left to the walk, as is every other text.
TEST_F(Phase2ResolverTest, ALocalsNameAloneIsTypedWithoutTheWalk) {
    // A parameter of Run rather than a local: it is added directly, since Local always passes the
    // passing mode of a local or of a lambda parameter.
    LocalIdentMod::AddLocalIdent(proc_, u"", u"caption", u"", u"", u"String", PassingMode::ByVal, 1, true,
                                 false, false, u"", false);
    Local(u"count", u"Double");
    Local(u"item", u"String", u"", false, 3);
    Local(u"item", u"Long", u"", false, 4);
    Local(u"later", u"Integer", u"", false, 9);
    Local(u"x", u"Integer", u"", true, 5);
    LocalIdentMod::AddLocalIdent(oldProc_, u"D", u"other", u"", u"", u"Byte", PassingMode::None, 2, true,
                                 false, false, u"", false);
    // Returns "(walk)" where the resolver declines, and checks on the way that a type found comes
    // with a local as its target.
    const auto typeAt = [&](std::u16string_view text, int32_t line) -> std::u16string {
        Phase2Resolver resolver;
        resolver.Init_Location(LocationKind::Procedure, proc_, line);
        if (!resolver.ResolveLocalNameDatatype(text)) return u"(walk)";
        EXPECT_EQ(resolver.TargetType, ResolvedKind::LocalIdent) << ToUtf8(text);
        return resolver.Typename;
    };
    struct Case {
        std::u16string text;
        int32_t line;
        std::u16string type;
    };
    const std::vector<Case> cases = {
        {u"caption", 5, u"String"},   {u" COUNT ", 5, u"Double"}, {u"item", 5, u"Long"},
        {u"item", 3, u"String"},      {u"later", 5, u"(walk)"},   {u"later", 9, u"Integer"},
        {u"x", 5, u"(walk)"},         {u"other", 5, u"(walk)"},   {u"caption.Length", 5, u"(walk)"},
        {u"count + 1", 5, u"(walk)"}, {u"item(0)", 5, u"(walk)"}, {u"", 5, u"(walk)"},
        {u"[count]", 5, u"(walk)"},   {u"count$", 5, u"(walk)"},
    };
    for (const Case& c : cases) EXPECT_EQ(typeAt(c.text, c.line), c.type) << ToUtf8(c.text) << " " << c.line;
    Phase2Resolver moduleLevel;
    moduleLevel.Init_Location(LocationKind::VBModule, module_, 5);
    EXPECT_FALSE(moduleLevel.ResolveLocalNameDatatype(u"count"));
    // Holds for the declined texts as well: this method leaves the walk to its caller and does not
    // start it.
    EXPECT_TRUE(names_.calls.empty());
}

TEST_F(Phase2ResolverTest, TargetsOtherThanVariables) {
    const int32_t module = module_;
    const int32_t color = tb_.Struct(u"Color", StructKind::Enum, 2, file_, module);
    const int32_t point = tb_.Struct(u"Point", StructKind::Type, 1, file_, module);
    // Entries counts from 0 while a target number counts from EntryBase + 1, so Entries[0] here is
    // the entry that p.X is answered with below.
    Structs()[point].Entries[0].Text = u"Single";
    // Two dimensions, so the field's type becomes Single(,); the limits themselves do not appear
    // in it.
    Structs()[point].Entries[0].Bounds = u"(1 To 3, 2)";
    const int32_t total = tb_.Proc(module, u"Total", {.declText = u"() As Decimal", .isFunction = true});
    const int32_t log = (tb_.BuildLogModules(), tb_.LogOf(module));
    names_.Answer(u"Color", {{ResolvedKind::Struct, color, u""}});
    // The enum is the first target and its member the last. A member's type is the enum that holds
    // it, so the expected number is that of Color and not of the entry.
    names_.Answer(u"Color.Red", {{ResolvedKind::Struct, color, u".Red"},
                                 {ResolvedKind::StructEntry, Structs()[color].EntryBase + 1, u""}});
    names_.Answer(u"p.X", {{ResolvedKind::StructEntry, Structs()[point].EntryBase + 1, u""}});
    names_.Answer(u"Total()", {{ResolvedKind::Procedure, total, u"()"}});
    names_.Answer(u"Run", {{ResolvedKind::Procedure, proc_, u""}});
    names_.Answer(u"Orders", {{ResolvedKind::LogModule, log, u""}});

    struct Case {
        std::u16string text, type;
        TypeRefKind kind;
        int32_t nr;
    };
    // Run is declared without a return type and so gives no type; its kind and number here are
    // placeholders that the loop does not compare.
    const std::vector<Case> cases = {
        {u"Color", u"Enum", TypeRefKind::Struct, color},
        {u"Color.Red", u"Orders.Color", TypeRefKind::Struct, color},
        {u"p.X", u"Single(,)", TypeRefKind::ByName, 0},
        {u"Total()", u"Decimal", TypeRefKind::ByName, 0},
        {u"Run", u"(none)", TypeRefKind::ByName, 0},
        {u"Orders", u"Orders", TypeRefKind::LogModule, log},
    };
    for (const Case& c : cases) {
        const std::optional<WidensToEntry> type = DatatypeOf(c.text);
        EXPECT_EQ(type ? type->TypeName : u"(none)", c.type) << ToUtf8(c.text);
        if (type) {
            EXPECT_EQ(type->RefKind, c.kind) << ToUtf8(c.text);
            EXPECT_EQ(type->RefNr, c.nr) << ToUtf8(c.text);
        }
    }
}

// The groups that end an expression after its last target: a call's arguments and the indexes
// of what it gives; a type argument list is none of them, and a group followed by anything else
// counts none.
TEST_F(Phase2ResolverTest, GroupsThatEndTheExpressionAfterTheLastTarget) {
    struct Case {
        std::u16string next;
        int32_t groups;
        bool firstEmpty;
    };
    // Brackets inside a string do not count, so (")(") is a single group. An argument list that
    // starts with Of is passed over, leaving one group for "(Of String)(key)". An operator behind
    // the group, or a group never closed, gives 0.
    const std::vector<Case> cases = {
        {u"", 0, false},
        {u"(1)", 1, false},
        {u"(1)(\"Name\")", 2, false},
        {u"() (0)", 2, true},
        {u"(Of String)(key)", 1, false},
        {u"(\")(\")", 1, false},
        {u"(0) & \"x\"", 0, false},
        {u"(0", 0, false},
    };
    const int32_t total = tb_.Proc(module_, u"Total", {.declText = u"() As Decimal", .isFunction = true});
    for (const Case& c : cases) {
        names_.Answer(u"Total" + c.next, {{ResolvedKind::Procedure, total, c.next}});
        Phase2Resolver resolver;
        resolver.Init_Location(LocationKind::Procedure, proc_, 5);
        // The groups are read from what ResolveExpression left in the resolver, so it has to
        // succeed before they are asked for.
        ASSERT_TRUE(resolver.ResolveExpression(u"Total" + c.next)) << ToUtf8(c.next);
        EXPECT_EQ(resolver.TrailingGroupsAfterLastTarget(), c.groups) << ToUtf8(c.next);
        EXPECT_EQ(resolver.FirstTrailingGroupEmpty(), c.firstEmpty) << ToUtf8(c.next);
    }
}

TEST_F(Phase2ResolverTest, WordsResolveToExactlyOneTarget) {
    names_.Answer(u"Total", {{ResolvedKind::GlobalIdent, 1, u""}});
    names_.Answer(u"Twice", {{ResolvedKind::GlobalIdent, 1, u""}, {ResolvedKind::GlobalIdent, 2, u""}});
    Phase2Resolver resolver;
    EXPECT_TRUE(resolver.ResolveWord(u"Total", LocationKind::VBModule, 1));
    EXPECT_EQ(resolver.TargetType, ResolvedKind::GlobalIdent);
    // Two targets are as much a failure as none: the resolver does not pick one.
    EXPECT_FALSE(resolver.ResolveWord(u"Twice", LocationKind::VBModule, 1));
    EXPECT_FALSE(resolver.ResolveWord(u"Nowhere", LocationKind::VBModule, 1));
    // The location comes in with ResolveWord, without Init_Location, and is passed on to the name
    // resolution.
    EXPECT_EQ(names_.calls.back().kind, LocationKind::VBModule);
}

}  // namespace
