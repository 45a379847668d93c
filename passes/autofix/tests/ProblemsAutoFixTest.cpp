// Auto-fix over tables and problems that the tests fill: single statements through
// AutoFix_InLine, and whole source files through the run's statement loop, compared with the
// corrected files a developer would expect.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "passes/autofix/ProblemsAutoFix.h"
#include "passes/autofix/tests/AutoFixDriver.h"
#include "passes/problems/Problems.h"
#include "tables/rules/RuleNumbers.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"
#include "vbruntime/ExtFileread.h"

namespace codrovan {
namespace {

// Turns UTF-16 into bytes that a failed expectation can print. Each character from 256 up becomes
// a question mark, so two texts that differ only in such characters compare equal here; expected
// texts have to differ below 256.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out += c < 256 ? static_cast<char>(c) : '?';
    return out;
}

// One problem as a test writes it down. reference is a number in the table that refType names,
// such as an identifier, a local, a procedure or a control; for a language feature it is the
// number the store gives to the text. The defaults let a rule that needs no reference be written
// as kind and line alone.
struct Problem {
    int32_t kind = 0;
    int32_t line = 0;
    int32_t reference = 0;
    ProblemRefType refType = ProblemRefType::None;
    std::u16string text;
    int32_t value = 0;
};

// Holds the tables, the fixer and the numbers of the current file and module. A test calls NewFile
// first, then Ident, Local or the table builder, then Add and Show, and only then runs the fixer,
// because each step uses what the earlier ones left in the members or the store.
class AutoFixTest : public ::testing::Test {
  protected:
    // The views answer as their interface does: nothing above the tables is assembled here.
    codrovan::testing::PlainViewServices plainViews_;
    // Table tests call this again for each case to start with a new problem store. The tables are
    // not rebuilt: files, identifiers and locals of earlier cases stay, and only fileNr and
    // moduleNr move on to the newest ones.
    void SetUp() override {
        Problems::CreateNew();
        Problems::SetDirectiveQuery([](int32_t, int32_t, int32_t) { return false; });
        Problems::Current().phase(3);
    }
    // The query is static and refers to no fixture, but it must not stay set for other tests in
    // the program.
    void TearDown() override { Problems::SetDirectiveQuery(nullptr); }

    // Makes the new file and its module current, so that later calls to Ident, Local, Add and Fix
    // refer to them.
    int32_t NewFile(std::u16string_view path, FileKind kind, VBVersionCode version,
                    std::u16string_view module, ModuleKind moduleKind = ModuleKind::SourceFile) {
        // The project is created once; a test that calls NewFile for each case adds further files
        // to the same project.
        if (proj == 0) proj = tables.Project(u"App", u"/src/App.vbp");
        fileNr = tables.File(path, kind, proj, version);
        // Larger than any line number the tests use. RunAutoFix also sizes its table of
        // declaration lines from it.
        Files()[fileNr].LineCount = 100;
        moduleNr = tables.Module(module, fileNr, {.kind = moduleKind});
        return fileNr;
    }
    // Adds a module-level identifier to the current module. The line has to be the one where the
    // statement or the source file declares the name, as the problem about it is placed there too.
    int32_t Ident(std::u16string_view name, std::u16string_view letters, std::u16string_view type,
                  int32_t line, ScopeLevel scope = ScopeLevel::Public) {
        const int32_t nr =
            IdentMod::AddIdent(moduleNr, letters, name, u"", u"", type, false, line, true, u"");
        Idents()[nr].Scope = scope;
        return nr;
    }
    // Adds a local variable or parameter by appending the record directly. Fields that have no
    // argument here, such as TypeChar, Passing, TypeShared and IsLambdaParam, are set by the test
    // through the returned number, before the fixer runs.
    int32_t Local(std::u16string_view name, std::u16string_view letters, std::u16string_view type,
                  int32_t line) {
        IdentRecord rec;
        rec.Name = name;
        rec.ModifierLetters = letters;
        rec.TypeName = type;
        rec.FileNr = fileNr;
        rec.VBModuleNr = moduleNr;
        rec.LineNr = line;
        return LocalIdents().Append(std::move(rec));
    }
    void Add(const std::vector<Problem>& problems) {
        for (const Problem& p : problems) {
            // Dead code that is not exposed carries 2, which every filter shows.
            const bool dead = p.kind == Rules::DeadVariable || p.kind == Rules::DeadConstant;
            // File and module are the current ones at the time of the call, not those of the
            // referenced identifier. For the two dead-code rules the value of the entry is ignored
            // in favour of 2.
            Problems::Current().Add(p.kind, fileNr, 0, p.line, p.reference, p.refType, dead ? 2 : p.value,
                                    p.text, moduleNr, 0);
        }
    }
    // Makes the added problems visible. The fixer walks visible problems only, so this comes after
    // the last Add and before the first AutoFix_InLine; calling it in the middle of a walk would
    // change the list under the position.
    void Show() {
        Problems& problems = Problems::Current();
        problems.SelectedFiles.Populate(true);
        problems.SelectFilter(u"<Strict - Show all problems>");
        problems.ApplyFilter();
    }

    // One statement on line 1 of the current file.
    std::u16string Fix(std::u16string& code, const std::vector<Problem>& problems, int32_t afo = 0,
                       int32_t mfo = 0) {
        Add(problems);
        Show();
        fixer.AutoFix_InitFile(fileNr);
        int32_t problemNr = 1;
        return fixer.AutoFix_InLine(code, fileNr, 1, 1, afo, mfo, problemNr);
    }

    // Runs a source file of the fixture folder through the statement loop and compares the result
    // with the file of the same name plus .fixed. NewFile must have set the version, and the
    // problems must use the line numbers of that source file.
    void ExpectFixture(std::string_view name, const testing::AutoFixOptions& options = {}) {
        const std::string base = std::string(CODROVAN_FIXTURES) + "/" + std::string(name);
        const std::u16string text = ExtFileread::ReadTextFile(std::u16string(base.begin(), base.end()));
        // An empty text would skip the statement loop and compare nothing of value. ASSERT leaves
        // only this helper, not the calling test.
        ASSERT_FALSE(text.empty()) << base;
        int32_t problemNr = 1;
        const std::u16string actual = testing::RunAutoFix(fixer, fileNr, text, options, problemNr);
        const std::string expectedPath = base + ".fixed";
        const std::u16string expected =
            ExtFileread::ReadTextFile(std::u16string(expectedPath.begin(), expectedPath.end()));
        // On a difference the full output is kept as name.actual in the working directory, where
        // it can be compared with the .fixed file by a diff tool.
        if (actual != expected)
            std::ofstream(std::string(name) + ".actual", std::ios::binary) << Narrow(actual);
        EXPECT_EQ(Narrow(actual), Narrow(expected)) << name;
    }

    testing::TableBuilder tables;
    ProblemsAutoFix fixer;
    // 0 means not created yet. Ident, Local and Add read fileNr and moduleNr, so a test that skips
    // NewFile would store records that belong to no file.
    int32_t proj = 0, fileNr = 0, moduleNr = 0;

    // The variable's type names a class of the analysis.
    static void ResolveToClass(int32_t identNr) {
        // Appends a fresh class record and points the type reference of the identifier at it. The
        // type name alone stays a plain text; with the reference, Owner As Collection is expected
        // to get a Property Set and Set assignments.
        LogModuleRecord cls;
        cls.Kind = ModuleKind::Class;
        Idents()[identNr].TypeRefKind = static_cast<int32_t>(TypeRefKind::LogModule);
        Idents()[identNr].TypeRefNr = LogModules().Append(std::move(cls));
    }

    void SetUpFixer() { fixer.AutoFix_Init(u"'TODO: ", u"'", u"$ "); }
};

// Fixture for tests of single statements, with the prefixes already set. The whole-file tests use
// the base class and call SetUpFixer themselves.
class AutoFixStatementTest : public AutoFixTest {
  protected:
    void SetUp() override {
        // An override replaces the base version, so the store is only renewed when it is called
        // here. SetUp is virtual, so the calls inside the test loops come through this version as
        // well.
        AutoFixTest::SetUp();
        SetUpFixer();
    }
};

// ---- Statement rewrites, one table per behaviour

struct StatementCase {
    // The statement before and after, and the lines returned beside it. Unchanged code together
    // with a line that starts with a dollar sign means that the rule could not be applied and
    // became manual work.
    const char16_t* code;
    int32_t kind;
    VBVersionCode version;
    const char16_t* expectedCode;
    const char16_t* expectedLines;
};

TEST_F(AutoFixStatementTest, StatementRewritesByRule) {
    const std::u16string p = u"'TODO: ";
    // In the case with label 10 the label stays on the first statement, and the second is indented
    // by four blanks, the width of the label and its gap. Classic code loses the parentheses of a
    // Call, where the closing one turns into a blank, and VB2005 keeps them. Four quotes are a
    // literal holding one quote, not an empty one. The Case Else note is put into the code,
    // because a returned line would go above the Select Case.
    const StatementCase cases[] = {
        {u"    a = 1: b = 2", Rules::MultipleStatementsOnLine, VBVersionCode::VB6, u"    a = 1\r\n    b = 2",
         u"    'TODO: Statements split\r\n"},
        {u"10  a = 1: b = 2", Rules::MultipleStatementsOnLine, VBVersionCode::VB6, u"10  a = 1\r\n    b = 2",
         u"'TODO: Statements split\r\n"},
        {u"  If a Then b = 1: c = 2 Else d = 3", Rules::SingleLineIf, VBVersionCode::VB6,
         u"  If a Then \r\n    b = 1\r\n    c = 2\r\n  Else\r\n    d = 3\r\n  End If",
         u"  'TODO: If..Then split\r\n"},
        // The Else may belong to the inner If: left to the developer.
        {u"If a Then If b Then x Else y", Rules::SingleLineIf, VBVersionCode::VB6,
         u"If a Then If b Then x Else y", u"$ Single-line If..Then statement found\r\n"},
        {u"Call F(a, b)", Rules::CallStatement, VBVersionCode::VB6, u"F a, b ",
         u"'TODO: Call statement removed\r\n"},
        {u"Call Refresh", Rules::CallStatement, VBVersionCode::VB6, u"Refresh",
         u"'TODO: Call statement removed\r\n"},
        {u"Call F(a, b)", Rules::CallStatement, VBVersionCode::VB2005, u"F(a, b)",
         u"'TODO: Call statement removed\r\n"},
        // "call " inside a name is no Call statement.
        {u"x = Recall + 1: Call F(1)", Rules::CallStatement, VBVersionCode::VB6, u"x = Recall + 1: F 1 ",
         u"'TODO: Call statement removed\r\n"},
        {u"x = Recall + 1", Rules::CallStatement, VBVersionCode::VB6, u"x = Recall + 1",
         u"$ Call statement found\r\n"},
        {u"Global x As Long", Rules::GlobalFound, VBVersionCode::VB6, u"Public x As Long",
         u"'TODO: Global replaced by Public\r\n"},
        {u"x = \"\"", Rules::EmptyStringLiteral, VBVersionCode::VB6, u"x =  vbNullString ",
         u"'TODO: \"\" replaced by vbNullString\r\n"},
        {u"x = \"\"\"\"", Rules::EmptyStringLiteral, VBVersionCode::VB6, u"x = \"\"\"\"", u""},
        {u"x = \"\"", Rules::EmptyStringLiteral, VBVersionCode::VB2005, u"x = \"\"", u""},
        {u"    z = 1 ' note", Rules::TrailingComment, VBVersionCode::VB6, u"    ' note\r\n    z = 1",
         u"    'TODO: Trailing comment moved\r\n"},
        {u"Select Case k", Rules::CaseElseMissing, VBVersionCode::VB6,
         u"Select Case k\r\n    'TODO: Missing Case Else", u""},
    };
    for (const StatementCase& c : cases) {
        // Without a new store the problems of earlier cases would come first in file order, and
        // position 1 would meet those instead of the one for this case.
        SetUp();
        NewFile(u"/src/M.bas", FileKind::Module, c.version, u"M");
        std::u16string code = c.code;
        // The result is taken before code is compared, since the call changes code.
        const std::u16string lines = Fix(code, {{c.kind, 1}});
        EXPECT_EQ(Narrow(code), Narrow(c.expectedCode)) << Narrow(c.code);
        EXPECT_EQ(Narrow(lines), Narrow(c.expectedLines)) << Narrow(c.code);
        (void)p;
    }
}

TEST_F(AutoFixStatementTest, DefaultScopeAndDollar) {
    NewFile(u"/src/M.bas", FileKind::Module, VBVersionCode::VB6, u"M");
    // The declaration says Dim, and the scope is Private, as Dim at module level means in Visual
    // Basic. The fix writes that existing scope out, so the meaning of the declaration does not
    // change.
    const int32_t x = Ident(u"x", u"D", u"Long", 1, ScopeLevel::Private);
    std::u16string code = u"Dim x As Long";
    EXPECT_EQ(Narrow(Fix(code, {{Rules::ScopeDeclarationMissing, 1, x, ProblemRefType::GlobalIdent}})),
              "'TODO: Default scope added to Private x\r\n");
    EXPECT_EQ(Narrow(code), "Private x As Long");

    // A language feature has no table record of its own; the store hands out a number for its
    // text, which then serves as the reference.
    const int32_t left = Problems::Current().GetProblemRefTextNum(u"Left");
    // The function name is matched as a whole word and by case. MyLeft( is passed over and the
    // later Left( gets the dollar sign; left( in lower case and a statement with MyLeft( alone
    // stay as they are and get a manual line.
    const struct {
        const char16_t* code;
        const char16_t* expected;
        const char16_t* lines;
    } dollar[] = {
        {u"s = Left(t, 2)", u"s = Left$(t, 2)", u"'TODO: Added $ to Left$ for performance\r\n"},
        {u"s = MyLeft(t) & Left(t, 1)", u"s = MyLeft(t) & Left$(t, 1)",
         u"'TODO: Added $ to Left$ for performance\r\n"},
        {u"s = left(t, 2)", u"s = left(t, 2)", u"$ Dollar would increase performance: Left$ - Left\r\n"},
        {u"s = MyLeft(t)", u"s = MyLeft(t)", u"$ Dollar would increase performance: Left$ - Left\r\n"},
    };
    for (const auto& c : dollar) {
        SetUp();
        NewFile(u"/src/M.bas", FileKind::Module, VBVersionCode::VB6, u"M");
        std::u16string statement = c.code;
        const std::u16string lines =
            Fix(statement,
                {{Rules::DollarWouldIncreasePerformance, 1, left, ProblemRefType::LanguageFeature, u"Left"}});
        EXPECT_EQ(Narrow(statement), Narrow(c.expected));
        EXPECT_EQ(Narrow(lines), Narrow(c.lines));
    }
}

TEST_F(AutoFixStatementTest, OptionsDecideWhatIsWritten) {
    // With afo 1 the rewrite happens and no line is returned; with afo 2 the statement stays and
    // mfo decides about the manual line, so 2 and 2 leave no trace. Option Explicit is a fix that
    // inserts a line and never touches the statement. It is expected only where mfo is 0: with mfo
    // 1 a note stands in its place, and with mfo 2 nothing does, although afo is 0 in both cases.
    const struct {
        int32_t afo, mfo, kind;
        VBVersionCode version;
        const char16_t* code;
        const char16_t* expectedCode;
        const char16_t* lines;
    } cases[] = {
        {1, 0, Rules::GlobalFound, VBVersionCode::VB6, u"Global x As Long", u"Public x As Long", u""},
        {2, 0, Rules::GlobalFound, VBVersionCode::VB6, u"Global x As Long", u"Global x As Long",
         u"$ Global found, use Public\r\n"},
        {2, 2, Rules::GlobalFound, VBVersionCode::VB6, u"Global x As Long", u"Global x As Long", u""},
        {0, 0, Rules::OptionExplicitOff, VBVersionCode::VB6, u"Private a", u"Private a",
         u"'TODO: Option Explicit added\r\nOption Explicit\r\n"},
        {0, 0, Rules::OptionExplicitOff, VBVersionCode::VB2005, u"Imports X", u"Imports X",
         u"'TODO: Option Explicit On added\r\nOption Explicit On\r\n"},
        {0, 1, Rules::OptionExplicitOff, VBVersionCode::VB6, u"Private a", u"Private a",
         u"$ Option Explicit should be added here\r\n"},
        {0, 2, Rules::OptionExplicitOff, VBVersionCode::VB6, u"Private a", u"Private a", u""},
    };
    for (const auto& c : cases) {
        SetUp();
        NewFile(u"/src/M.bas", FileKind::Module, c.version, u"M");
        std::u16string code = c.code;
        const std::u16string lines = Fix(code, {{c.kind, 1}}, c.afo, c.mfo);
        // The two options are printed together on failure, so 01 means afo 0 and mfo 1.
        EXPECT_EQ(Narrow(code), Narrow(c.expectedCode)) << c.afo << c.mfo;
        EXPECT_EQ(Narrow(lines), Narrow(c.lines)) << c.afo << c.mfo;
    }
}

TEST_F(AutoFixStatementTest, DeclaratorsThatStay) {
    // b's As clause gives a its type: b is not removed.
    NewFile(u"/src/C.vb", FileKind::CodeFile, VBVersionCode::VB2005, u"C");
    const int32_t b = Local(u"b", u"D", u"Integer", 1);
    // In a, b As Integer the one As clause serves both names. Taking b out would leave Dim a
    // without a type, so the fixer reports b and keeps the statement.
    LocalIdents()[b].TypeShared = true;
    std::u16string code = u"        Dim a, b As Integer";
    EXPECT_EQ(Narrow(Fix(code, {{Rules::DeadVariable, 1, b, ProblemRefType::LocalIdent}})),
              "        $ Dead variable: b\r\n");
    EXPECT_EQ(Narrow(code), "        Dim a, b As Integer");

    // Starts a second, independent scenario with an empty store; the first problem would otherwise
    // be met again.
    SetUp();
    NewFile(u"/src/C.vb", FileKind::CodeFile, VBVersionCode::VB2005, u"C");
    const int32_t n = Local(u"n", u"", u"", 1);
    LocalIdents()[n].TypeChar = u"%";
    // A lambda parameter is reported and not rewritten, unlike the parameter n% of a Sub in
    // DeclarationsRewritten.
    LocalIdents()[n].IsLambdaParam = true;
    LocalIdents()[n].Passing = PassingMode::ByValByDefault;
    code = u"Dim f = Function(n%) n * 2";
    EXPECT_EQ(Narrow(Fix(code, {{Rules::VariableWithTypeCharacter, 1, n, ProblemRefType::LocalIdent}})),
              "$ Parameter with type character: n%\r\n");
    EXPECT_EQ(Narrow(code), "Dim f = Function(n%) n * 2");
}

TEST_F(AutoFixStatementTest, DeclarationsRewritten) {
    // Functions: the As clause after the parameter list, the type character gone.
    NewFile(u"/src/M.bas", FileKind::Module, VBVersionCode::VB6, u"M");
    // The return type comes from the tables: the statement itself shows only Pad$. The expected
    // result puts As String between the parameter list and the trailing comment. The parameter s$
    // keeps its type character, since the one problem given here is about the function.
    const int32_t f =
        tables.Proc(moduleNr, u"Pad",
                    {.modifiers = u"B", .declText = u"(ByVal s$) As String", .isFunction = true, .line = 1});
    Procs()[f].SetTypeChar(u"$");
    std::u16string code = u"Public Function Pad$(ByVal s$) ' pads";
    EXPECT_EQ(Narrow(Fix(code, {{Rules::FunctionWithTypeCharacter, 1, f, ProblemRefType::Procedure}})),
              "'TODO: Return type changed: Pad$ to String\r\n");
    EXPECT_EQ(Narrow(code), "Public Function Pad(ByVal s$) As String ' pads");

    // A declarator that shares its Dim with others is moved to a line of its own: n% leaves Dim
    // n%, t As Long, and Dim n As Integer follows it. Parameters cannot leave their list, so they
    // are changed in place, both at the start and at the end of the list. A lone Dim v is
    // completed in place, with Variant as the type it already had by default.
    const struct {
        const char16_t* code;
        const char16_t* name;
        const char16_t* typeChar;
        PassingMode passing;
        int32_t kind;
        const char16_t* expected;
        const char16_t* lines;
    } variables[] = {
        {u"    Dim n%, t As Long", u"n", u"%", PassingMode::None, Rules::VariableWithTypeCharacter,
         u"    Dim t As Long\r\n    Dim n As Integer", u"    'TODO: Changed n% to Integer\r\n"},
        {u"Sub F(ByVal n%, s As String)", u"n", u"%", PassingMode::ByVal, Rules::VariableWithTypeCharacter,
         u"Sub F(ByVal n As Integer, s As String)", u"'TODO: Changed n% to Integer\r\n"},
        {u"Sub F(s As String, ByVal n%)", u"n", u"%", PassingMode::ByVal, Rules::VariableWithTypeCharacter,
         u"Sub F(s As String, ByVal n As Integer)", u"'TODO: Changed n% to Integer\r\n"},
        {u"    Dim v", u"v", u"", PassingMode::None, Rules::VariableMissingType, u"    Dim v As Variant",
         u"    'TODO: Changed v to Variant\r\n"},
    };
    for (const auto& c : variables) {
        SetUp();
        NewFile(u"/src/M.bas", FileKind::Module, VBVersionCode::VB6, u"M");
        // Passing None marks a variable declared with Dim, which carries the letter D; a parameter
        // has no declaring keyword and gets no letters.
        const int32_t v = Local(c.name, c.passing == PassingMode::None ? u"D" : u"", u"", 1);
        LocalIdents()[v].TypeChar = c.typeChar;
        LocalIdents()[v].Passing = c.passing;
        std::u16string statement = c.code;
        EXPECT_EQ(Narrow(Fix(statement, {{c.kind, 1, v, ProblemRefType::LocalIdent}})), Narrow(c.lines))
            << Narrow(c.code);
        EXPECT_EQ(Narrow(statement), Narrow(c.expected)) << Narrow(c.code);
    }

    SetUp();
    NewFile(u"/src/M.bas", FileKind::Module, VBVersionCode::VB6, u"M");
    // The added Dim has empty parentheses and no bounds: Visual Basic lets ReDim set the size only
    // of an array declared as dynamic. The element type is repeated from the ReDim.
    const int32_t r = Local(u"buffer", u"R", u"Byte", 1);
    code = u"    ReDim buffer(10) As Byte";
    EXPECT_EQ(Narrow(Fix(code, {{Rules::ReDimWithoutDim, 1, r, ProblemRefType::LocalIdent}})),
              "    'TODO: Added explicit Dim buffer for ReDim buffer\r\n");
    EXPECT_EQ(Narrow(code), "    Dim buffer() As Byte\r\n    ReDim buffer(10) As Byte");

    SetUp();
    NewFile(u"/src/M.bas", FileKind::Module, VBVersionCode::VB6, u"M");
    // Only the dead name and its comma go; used keeps the Dim. The removed declaration is kept as
    // a comment, written as a full Dim of its own so that it can be restored by hand.
    const int32_t d = Local(u"unused", u"D", u"Long", 1);
    code = u"    Dim unused As Long, used As Long";
    EXPECT_EQ(Narrow(Fix(code, {{Rules::DeadVariable, 1, d, ProblemRefType::LocalIdent}})),
              "    'removed Dim unused As Long\r\n");
    EXPECT_EQ(Narrow(code), "    Dim used As Long");
}

TEST_F(AutoFixStatementTest, EventStubsAndEndCode) {
    NewFile(u"/src/Form1.frm", FileKind::Form, VBVersionCode::VB6, u"Form1");
    fixer.AutoFix_InitFile(fileNr);
    // A file that has collected nothing gives an empty text, without even the leading line break.
    EXPECT_EQ(fixer.AutoFix_EndCode(), u"");
    const int32_t ok = tables.Ctrl(fileNr, u"VB.CommandButton", u"Command1");
    Ctrls()[ok].Caption = u"OK";
    const int32_t go = tables.Ctrl(fileNr, u"VB.CommandButton", u"Command2");
    Ctrls()[go].Caption = u"Go";
    // A member of a control array needs the Index parameter in its event procedure. Both controls
    // have a caption, but only the stub of the single control quotes it.
    Ctrls()[go].IsArrayMember = true;
    std::u16string code = u"Option Explicit";
    // No line is returned beside the statement: a new procedure cannot stand at the place of the
    // problem, so the stubs wait for the end of the file.
    EXPECT_EQ(Fix(code, {{Rules::ClickEventMissing, 1, ok, ProblemRefType::Control},
                         {Rules::ClickEventMissing, 1, go, ProblemRefType::Control}}),
              u"");
    EXPECT_EQ(
        Narrow(fixer.AutoFix_EndCode()),
        "\r\nPrivate Sub Command1_Click()\r\n$ Implement this event for \"OK\"\r\n\r\nEnd Sub\r\n\r\n"
        "Private Sub Command2_Click(Index As Integer)\r\n$ Implement this event\r\n\r\nEnd Sub\r\n\r\n");
    // Fetching the end code also empties it, so the stubs cannot be written a second time or reach
    // the next file.
    EXPECT_EQ(fixer.AutoFix_EndCode(), u"");
}

// One public variable and what its encapsulation should give. value is the initial value from the
// declaration. forIndex and byRef are uses of the variable that may rule a property out. An empty
// expectedCode means that the declaration is gone from its place, with the private variable found
// in lines.
struct EncapsulationCase {
    VBVersionCode version;
    const char16_t* type;
    const char16_t* letters;
    const char16_t* value;
    bool forIndex, byRef;
    const char16_t* code;
    const char16_t* expectedCode;
    const char16_t* lines;
    const char16_t* endCode;
};

TEST_F(AutoFixStatementTest, Encapsulation) {
    // A property cannot be the counter of a For loop, so that case stays manual. Passed ByRef, a
    // classic property hands over a temporary copy and changes to it are lost, while VB2005 copies
    // the value back; the same variable is therefore refused in VB6 and converted in VB2005. A
    // classic Variant can hold an object or a plain value, which need different assignments, and
    // stays manual. Classic accessors go to the end code, .NET properties replace the statement,
    // and the VB2010 case becomes a single line that keeps its value 5.
    const EncapsulationCase cases[] = {
        {VBVersionCode::VB6, u"Collection", u"B", u"", false, false, u"Public Owner As Collection", u"",
         u"'TODO: Variable encapsulated as property: Public Owner As Collection\r\nPrivate encaps_Owner As "
         u"Collection\r\n",
         u"\r\n'TODO: Generated by Codrovan v10.3.02\r\nPublic Property Get Owner() As Collection\r\n\r\n"
         u"Set Owner = encaps_Owner\r\n\r\nEnd Property\r\n\r\n'TODO: Generated by Codrovan v10.3.02\r\n"
         u"Public Property Set Owner(ByRef new_Owner As Collection)\r\n\r\nSet encaps_Owner = "
         u"new_Owner\r\n\r\n"
         u"End Property\r\n\r\n"},
        {VBVersionCode::VB6, u"Variant", u"B", u"", false, false, u"Public Tag As Variant",
         u"Public Tag As Variant", u"$ Encapsulate non-private variable as property: Tag\r\n", u""},
        {VBVersionCode::VB6, u"Long", u"B", u"", true, false, u"Public Index As Long",
         u"Public Index As Long", u"$ Encapsulate non-private variable as property: Index\r\n", u""},
        {VBVersionCode::VB6, u"Long", u"B", u"", false, true, u"Public Index As Long",
         u"Public Index As Long", u"$ Encapsulate non-private variable as property: Index\r\n", u""},
        {VBVersionCode::VB2005, u"Long", u"B", u"", false, true, u"Public Index As Long",
         u"\r\nPublic Property Index() As Long\r\n'TODO: Generated by Codrovan v10.3.02\r\n   Get\r\n"
         u"      Index = encaps_Index\r\n   End Get\r\n   Set(ByVal Value As Long)\r\n      encaps_Index = "
         u"Value\r\n"
         u"   End Set\r\nEnd Property\r\n",
         u"'TODO: Variable encapsulated as property: Public Index As Long\r\nPrivate encaps_Index As "
         u"Long\r\n",
         u""},
        {VBVersionCode::VB2005, u"Item()", u"B", u"", false, false, u"Public Index As Item()",
         u"\r\nPublic Property Index() As Item\r\n'TODO: Generated by Codrovan v10.3.02\r\n   Get\r\n"
         u"      Index = encaps_Index\r\n   End Get\r\n   Set(ByVal Value As Item)\r\n      encaps_Index = "
         u"Value\r\n"
         u"   End Set\r\nEnd Property\r\n",
         u"'TODO: Variable encapsulated as property: Public Index As Item()\r\nPrivate encaps_Index As "
         u"Item()\r\n",
         u""},
        {VBVersionCode::VB2010, u"Integer", u"BH", u"5", false, false,
         u"    Public Shared Limit As Integer = 5",
         u"\r\n    Public Shared Property Limit() As Integer=5\r\n",
         u"    'TODO: Variable converted to property: Public Shared Limit As Integer\r\n", u""},
    };
    for (const EncapsulationCase& c : cases) {
        SetUp();
        NewFile(u"/src/C.cls", FileKind::Class, c.version, u"C", ModuleKind::Class);
        const std::u16string_view code(c.code);
        // Despite its name, nameStart is the end of the variable name. In Public Owner As
        // Collection it is 12; the last blank before it is at 6, so the name begins at 7 and has
        // 12 - 7 = 5 characters.
        const size_t nameStart = code.find(u" As ");
        const size_t nameBegin = code.rfind(u' ', nameStart - 1) + 1;
        const std::u16string name(code.substr(nameBegin, nameStart - nameBegin));
        const int32_t v = Ident(name, c.letters, c.type, 1);
        Idents()[v].ValueText = c.value;
        Idents()[v].IsForIndex = c.forIndex;
        Idents()[v].IsPassedByRef = c.byRef;
        // Only these two types stand for classes; the others are left without a type reference.
        if (std::u16string_view(c.type) == u"Collection" || std::u16string_view(c.type) == u"Item()")
            ResolveToClass(v);
        std::u16string statement(code);
        const std::u16string lines =
            Fix(statement, {{Rules::EncapsulateVariable, 1, v, ProblemRefType::GlobalIdent}});
        EXPECT_EQ(Narrow(statement), Narrow(c.expectedCode)) << Narrow(c.code);
        EXPECT_EQ(Narrow(lines), Narrow(c.lines)) << Narrow(c.code);
        // Read after Fix, because Fix starts the file anew and the accessors are collected during
        // its call. An empty expectation also proves that nothing was left for the end of the
        // file.
        EXPECT_EQ(Narrow(fixer.AutoFix_EndCode()), Narrow(c.endCode)) << Narrow(c.code);
    }
}

TEST_F(AutoFixStatementTest, LongLineInEnumOnlyMovesTheComment) {
    NewFile(u"/src/M.bas", FileKind::Module, VBVersionCode::VB6, u"M");
    Show();
    // The limit is asked for and not written as a number, so the test line is built to be too long
    // whatever the limit is.
    const int32_t limit = Problems::Current().GetLineTooLongLimit();
    ASSERT_GT(limit, 20);
    const int32_t decl = tables.Declarations(moduleNr);
    Procs()[decl].DeclLine = 1;
    Procs()[decl].LineCount = 10;
    const int32_t e = tables.Struct(u"Colors", StructKind::Enum, 1, fileNr, moduleNr);
    Structs()[e].DeclarationLine = 1;
    Structs()[e].LastLine = 5;
    Files()[fileNr].FirstStructNr = Files()[fileNr].LastStructNr = e;
    const std::u16string member =
        u"    Red = 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19 + 20 "
        u"+ 21 + 22 + 23";
    // The comment text alone is as long as the limit, so with its indent and apostrophe it is
    // still too long after it has moved and must be wrapped as well.
    std::u16string code = member + u" ' " + std::u16string(static_cast<size_t>(limit), u'x');
    fixer.AutoFix_InitFile(fileNr);
    std::u16string lines;
    // For this rule the problem carries a value, here the full length of the statement.
    Add({{Rules::LineTooLong, 3, 0, ProblemRefType::None, u"", static_cast<int32_t>(code.size())}});
    Show();
    int32_t problemNr = 1;
    lines = fixer.AutoFix_InLine(code, fileNr, 3, 3, 0, 0, problemNr);
    EXPECT_EQ(Narrow(lines), "    'TODO: Long line split\r\n");
    // The comment went above, wrapped; the code stays one line.
    ASSERT_TRUE(code.ends_with(u"\r\n" + member)) << Narrow(code);
    EXPECT_TRUE(code.starts_with(u"    ' ")) << Narrow(code);
    // One break separates the comment from the member; a second one can only come from wrapping
    // the comment.
    EXPECT_GE(std::count(code.begin(), code.end(), u'\n'), 2);
}

TEST_F(AutoFixStatementTest, ApproxStatsCountsByRule) {
    NewFile(u"/src/M.bas", FileKind::Module, VBVersionCode::VB6, u"M");
    const int32_t v = Ident(u"Tag", u"B", u"Variant", 1);
    // Being a loop index is what moves this variable to the manual side; Count has no such use and
    // is counted as automatic.
    Idents()[v].IsForIndex = true;
    const int32_t w = Ident(u"Count", u"B", u"Long", 2);
    Add({{Rules::GlobalFound, 1},
         {Rules::EmptyStringLiteral, 1},
         {Rules::EncapsulateVariable, 1, v, ProblemRefType::GlobalIdent},
         {Rules::EncapsulateVariable, 2, w, ProblemRefType::GlobalIdent},
         {Rules::StopStatement, 2},
         {Rules::ClickEventMissing, 2}});
    Show();
    ChooseFiles chooser;
    chooser.Populate(true);
    // Starting at -1 shows whether both counts are really set, as no count can be negative.
    int32_t autoCount = -1, manuCount = -1;
    // Neither AutoFix_InitFile nor a walk through statements is needed: the counts come from the
    // problems and the tables alone.
    fixer.AutoFix_ApproxStats(chooser, autoCount, manuCount);
    // Global, the empty literal in classic code and Count are automatic; the loop index, Stop and
    // the missing Click handler are manual.
    EXPECT_EQ(autoCount, 3);
    // Together with the automatic ones this makes six, the number of problems added, so each
    // problem is counted exactly once.
    EXPECT_EQ(manuCount, 3);
}

// ---- Whole files

TEST_F(AutoFixTest, ClassicModule) {
    SetUpFixer();
    NewFile(u"/src/Module1.bas", FileKind::Module, VBVersionCode::VB6, u"Module1");
    const int32_t counter = Ident(u"Counter", u"D", u"Long", 3, ScopeLevel::Private);
    const int32_t unused = Ident(u"Unused", u"P", u"Integer", 5, ScopeLevel::Private);
    tables.Proc(moduleNr, u"Main", {.modifiers = u"B", .declText = u"()", .line = 7, .lastLine = 22});
    const int32_t left = Problems::Current().GetProblemRefTextNum(u"Left");
    Add({{Rules::ScopeDeclarationMissing, 3, counter, ProblemRefType::GlobalIdent},
         {Rules::GlobalFound, 4},
         {Rules::DeadVariable, 5, unused, ProblemRefType::GlobalIdent},
         {Rules::SingleLineIf, 7},  // not on a single-line If: a manual line after the declaration
         {Rules::MultipleStatementsOnLine, 9},
         {Rules::EmptyStringLiteral, 9},
         {Rules::MultipleStatementsOnLine, 10},
         {Rules::CallStatement, 11},
         {Rules::CallStatement, 12},
         {Rules::CallStatement, 13},
         {Rules::DollarWouldIncreasePerformance, 14, left, ProblemRefType::LanguageFeature, u"Left"},
         {Rules::DollarWouldIncreasePerformance, 15, left, ProblemRefType::LanguageFeature, u"Left"},
         {Rules::SingleLineIf, 16},
         {Rules::SingleLineIf, 17},
         {Rules::EmptyStringLiteral, 18},
         {Rules::TrailingComment, 19},
         {Rules::StopStatement, 20}});
    Show();
    ExpectFixture("Module1.bas");
}

TEST_F(AutoFixTest, ClassicClassEncapsulation) {
    SetUpFixer();
    NewFile(u"/src/Account.cls", FileKind::Class, VBVersionCode::VB6, u"Account", ModuleKind::Class);
    const int32_t count = Ident(u"Count", u"B", u"Long", 15);
    const int32_t owner = Ident(u"Owner", u"B", u"Collection", 16);
    const int32_t tag = Ident(u"Tag", u"B", u"Variant", 17);
    const int32_t index = Ident(u"Index", u"B", u"Long", 18);
    // Index and Tag are the two that cannot be converted, by the same rules as in the
    // Encapsulation test; Count and Owner can.
    Idents()[index].IsForIndex = true;
    ResolveToClass(owner);
    tables.Proc(moduleNr, u"Reset", {.modifiers = u"B", .declText = u"()", .line = 20, .lastLine = 24});
    Add({{Rules::EncapsulateVariable, 15, count, ProblemRefType::GlobalIdent},
         {Rules::EncapsulateVariable, 16, owner, ProblemRefType::GlobalIdent},
         {Rules::EncapsulateVariable, 17, tag, ProblemRefType::GlobalIdent},
         {Rules::EncapsulateVariable, 18, index, ProblemRefType::GlobalIdent}});
    Show();
    // With mfo 1 the variables that stay are reported as comments, while the automatic fixes are
    // still applied and commented.
    ExpectFixture("Account.cls", {.afo = 0, .mfo = 1});
}

TEST_F(AutoFixTest, FormEventStubs) {
    SetUpFixer();
    NewFile(u"/src/Form1.frm", FileKind::Form, VBVersionCode::VB6, u"Form1");
    // Command2 is created and reported before Command1, the reverse of the order in
    // EventStubsAndEndCode.
    const int32_t go = tables.Ctrl(fileNr, u"VB.CommandButton", u"Command2");
    Ctrls()[go].Caption = u"Go";
    Ctrls()[go].IsArrayMember = true;
    const int32_t ok = tables.Ctrl(fileNr, u"VB.CommandButton", u"Command1");
    Ctrls()[ok].Caption = u"OK";
    tables.Proc(moduleNr, u"Form_Load", {.modifiers = u"P", .declText = u"()", .line = 37, .lastLine = 39});
    // Problems about controls are ordered before the file's lines, so they are reported on its
    // first line for the forward walk to meet them.
    Add({{Rules::ClickEventMissing, 1, go, ProblemRefType::Control},
         {Rules::ClickEventMissing, 1, ok, ProblemRefType::Control},
         {Rules::ResizableFormMissingResize, 2}});
    Show();
    ExpectFixture("Form1.frm");
}

TEST_F(AutoFixTest, NetClassAndStructure) {
    SetUpFixer();
    NewFile(u"/src/Shapes.vb", FileKind::CodeFile, VBVersionCode::VB2005, u"Shapes", ModuleKind::Class);
    const int32_t count = Ident(u"Count", u"B", u"Integer", 5);
    tables.Proc(moduleNr, u"Draw", {.modifiers = u"", .declText = u"()", .line = 7, .lastLine = 11});
    tables.Proc(moduleNr, u"Render",
                {.modifiers = u"", .declText = u"(ByVal v As Integer)", .line = 13, .lastLine = 14});
    const int32_t b = Local(u"b", u"D", u"Integer", 8);
    LocalIdents()[b].TypeShared = true;
    const int32_t n = Local(u"n", u"", u"", 10);
    LocalIdents()[n].TypeChar = u"%";
    LocalIdents()[n].IsLambdaParam = true;
    LocalIdents()[n].Passing = PassingMode::ByValByDefault;
    const int32_t point = tables.Module(u"Point", fileNr, {.kind = ModuleKind::Structure});
    // From here on Ident adds to the structure, so X and Y become its fields. Count and the
    // procedures had to be added before this switch.
    moduleNr = point;
    const int32_t px = Ident(u"X", u"B", u"Integer", 18);
    const int32_t py = Ident(u"Y", u"B", u"Integer", 19);
    // Built once both modules and their members are in the tables, so that the logical modules can
    // take in the fields X and Y.
    tables.BuildLogModules();
    // Both fields of Point are reported as dead. Visual Basic does not accept a structure without
    // any member, so removing each of them on its own merits would leave code that does not
    // compile.
    Add({{Rules::EncapsulateVariable, 5, count, ProblemRefType::GlobalIdent},
         {Rules::DeadVariable, 8, b, ProblemRefType::LocalIdent},
         {Rules::CallStatement, 9},
         {Rules::VariableWithTypeCharacter, 10, n, ProblemRefType::LocalIdent},
         {Rules::DeadVariable, 18, px, ProblemRefType::GlobalIdent},
         {Rules::DeadVariable, 19, py, ProblemRefType::GlobalIdent}});
    Show();
    ExpectFixture("Shapes.vb");
}

}  // namespace
}  // namespace codrovan
