#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "phase1/AnalysisState.h"
#include "phase1/compcond/AnalysisCompCondTables.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/tests/ScopedContinueAfterErrors.h"
#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/Phase2Flow.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "phase2/resolution/tests/Phase2ConditionResolver.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/rules/RecordingProblemStore.h"
#include "tables/tests/CaseContext.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// The walk's services with doubles: problems and handled statement kinds are recorded; a word
// lookup can be scripted.
class TestServices final : public Phase2Services {
  public:
    TestServices() : compCond(tables, problems, nullptr) { NewNames(); }
    // The name lookup of the current analysis context: the keywords only.
    static void NewNames() {
        NameLookUp& names = modPhase2LookUp::NewGlobalNameLookUp();
        names.Init(1024);
        modPhase2LookUp::AddKeywords();
        names.Sort();
    }
    ProblemStore& Problems() override { return problems; }
    int32_t GetProblemRefTextNum(std::u16string_view) override { return -1; }
    CompCond& Conditions() override { return compCond; }
    NameLookUp& Names() override { return *modPhase2LookUp::GlobalNameLookUp(); }
    NameAccess& Access() override { return access; }
    const FileBlockIndex& BlockIndex() override {
        if (!indexBuilt) index = FileBlockIndex::Build();
        indexBuilt = true;
        return index;
    }
    std::shared_ptr<CodeFlowGraph> NewCodeFlow() override {
        auto flow = std::make_shared<CodeFlowRecorder>();
        flows.push_back(flow);
        return flow;
    }
    CommentOut& CommentOutDetector() override { return comments; }
    Indentation& FileIndentation(int32_t fileNr) override { return indentations[fileNr]; }
    bool LookUpWord(Phase2& walk, std::u16string_view word) override {
        words.emplace_back(word);
        if (onWord) onWord(walk);
        return false;
    }
    // Expressions have no known names; a scripted type and enum may be given to Select expressions.
    struct ScriptedExpressions final : Phase2Expressions {
        std::u16string ExpressionDatatype(std::u16string_view, int32_t, int32_t, int32_t& nr) override {
            nr = enumNr;
            return type;
        }
        std::u16string type;
        int32_t enumNr = 0;
    } expressions;
    Phase2Expressions& Expressions() override { return expressions; }
    void StatementReached(StatementHandler handler, Phase2& walk, int32_t keyword) override {
        handled.emplace_back(handler, keyword);
        if (onHandle) onHandle(handler, walk);
    }

    struct Comments final : CommentOut {
        void InitializeFile(int32_t) override {}
        void CheckComment(std::u16string_view text, int32_t, int32_t firstLine, int32_t,
                          bool trailing) override {
            seen.push_back({ToUtf8(text), firstLine, trailing});
        }
        void EndFile() override {}
        struct Seen {
            std::string text;
            int32_t line;
            bool trailing;
        };
        std::vector<Seen> seen;
    };

    struct OpenAccess final : NameAccess {
        bool IsAccessibleFrom(int32_t, int32_t, int32_t, int32_t, int32_t) override { return true; }
        bool IsModuleAccessible(int32_t, int32_t, int32_t) override { return true; }
    };

    OpenAccess access;
    AnalysisCompCondTables tables;
    RecordingProblemStore problems;
    CompCond compCond;
    FileBlockIndex index;
    bool indexBuilt = false;
    std::vector<std::shared_ptr<CodeFlowRecorder>> flows;
    Comments comments;
    std::map<int32_t, Indentation> indentations;
    std::vector<std::u16string> words;
    std::vector<std::pair<StatementHandler, int32_t>> handled;
    std::function<void(Phase2&)> onWord;
    std::function<void(StatementHandler, Phase2&)> onHandle;
};

// One project with one source file holding one module over all lines; procedures are added with
// their first and last lines (the declaration on the first).
struct OneFile {
    explicit OneFile(std::vector<std::string> lines, VBVersionCode version = VBVersionCode::VB6) {
        ::codrovan::testing::RequireEmptyTables("OneFile");
        AnalysisState() = AnalysisStateRecord();
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
        ProjRecord proj;
        proj.VBVersion = version;
        proj.Name = u"Project1";
        Projs().Append(std::move(proj));
        FileRecord file;
        file.Path = u"/p/Module1.bas";
        file.VBVersion = version;
        file.ProjNr = 1;
        file.ProjNrs = {1};
        file.HasCode = file.CodeParsed = true;
        file.Contents = FromUtf8(text);
        file.CodeStartPos = 1;
        file.LineCount = static_cast<int32_t>(lines.size());
        file.FirstProcNr = 1;
        Files().Append(std::move(file));
        LogModuleRecord log;
        log.Name = u"Module1";
        log.MainVBModule = 1;
        LogModules().Append(std::move(log));
        VBModuleRecord module;
        module.Name = u"Module1";
        module.File = 1;
        module.FirstLine = 1;
        module.LastLine = static_cast<int32_t>(lines.size());
        module.LogModule = 1;
        VBModules().Append(std::move(module));
        ProcRecord declarations;
        declarations.Name = u"(declarations)";
        declarations.IsDeclarations = true;
        declarations.FileNr = 1;
        declarations.VBModuleNr = 1;
        declarations.FirstLine = 1;
        Procs().Append(std::move(declarations));
    }
    OneFile& Proc(int32_t first, int32_t last) {
        ProcRecord proc;
        proc.Name = u"P" + FromUtf8(std::to_string(first));
        proc.FileNr = 1;
        proc.VBModuleNr = 1;
        proc.LogModuleNr = 1;
        proc.FirstLine = proc.DeclLine = first;
        proc.LastLine = last;
        Procs().Append(std::move(proc));
        return *this;
    }
};

class Phase2Test : public ::testing::Test {
  protected:
    void SetUp() override { ::codrovan::testing::ResolveConditionsThrough(services); }
    void TearDown() override { EvalWithPhase2::SetResolverFactory(nullptr); }
    void Walk() {
        Phase2 walk(services);
        walk.Initialize(1);
        walk.StartPhase2(1, nullptr);
    }
    std::vector<RecordingProblemStore::Record> Problems(int32_t kind) const {
        return services.problems.OfKind(kind);
    }

    // The next case of a table of cases: an analysis context of its own, wired as the test's.
    void NextCase() {
        cases_.Next();
        TestServices::NewNames();
        ::codrovan::testing::ResolveConditionsThrough(services);
    }

    // Each test walks in a fresh context of its own (its name lookup made by the services).
    FreshAnalysisContext context;
    TestServices services;
    // The errors of a line are answered as the probe answers them: the walk goes on.
    ScopedContinueAfterErrors errorsGoOn;
    ::codrovan::testing::CaseContext cases_;
};

class RecordingEvents final : public Phase2Events {
  public:
    void TraverseProc(int32_t nr, int32_t a, int32_t b, bool start) override { Add("Proc", nr, a, b, start); }
    void TraverseVBModule(int32_t nr, int32_t a, int32_t b, bool start) override {
        Add("Module", nr, a, b, start);
    }
    void TraverseFile(int32_t nr, int32_t a, int32_t b, bool start) override { Add("File", nr, a, b, start); }
    void Add(const char* kind, int32_t nr, int32_t a, int32_t b, bool start) {
        events.push_back(std::string(kind) + " " + std::to_string(nr) + " " + std::to_string(a) + " " +
                         std::to_string(b) + (start ? " start" : " end"));
    }
    std::vector<std::string> events;
};

TEST_F(Phase2Test, TraverseCodeRaisesTheEventsOfModulesAndProcedures) {
    OneFile file(std::vector<std::string>(100, "x = 1"));
    file.Proc(10, 20).Proc(30, 40);
    RecordingEvents events;
    Phase2 walk(services, &events);
    walk.TraverseCode(1);
    EXPECT_EQ(events.events,
              (std::vector<std::string>{"File 1 1 0 start", "Module 1 1 9 start", "Proc 2 10 20 start",
                                        "Proc 2 21 20 end", "Module 1 21 29 end", "Proc 3 30 40 start",
                                        "Proc 3 41 40 end", "Module 1 41 100 end"}));
}

TEST_F(Phase2Test, TraverseCodeOfAFileWithoutModules) {
    OneFile file({"a", "b", "c"});
    VBModules().Truncate(0);
    Procs().Truncate(0);
    RecordingEvents events;
    Phase2 walk(services, &events);
    walk.TraverseCode(1);
    EXPECT_EQ(events.events, (std::vector<std::string>{"File 1 1 3 start", "File 1 1 3 end"}));
}

TEST_F(Phase2Test, UncommentedRunsAreReportedFromFiveLines) {
    struct Case {
        int codeLines;
        size_t problems;
    };
    for (const Case c : {Case{5, 1}, Case{4, 0}, Case{7, 1}}) {
        SCOPED_TRACE(c.codeLines);
        std::vector<std::string> lines(static_cast<size_t>(c.codeLines), "x = 1");
        lines.push_back("' a note on what follows");
        lines.push_back("y = 2");
        NextCase();
        OneFile file(lines);
        services.problems.records.clear();
        services.indexBuilt = false;
        Walk();
        const auto runs = Problems(201);
        ASSERT_EQ(runs.size(), c.problems);
        if (c.problems == 1) {
            EXPECT_EQ(runs[0].value, c.codeLines);
            EXPECT_EQ(runs[0].lineNr, 1);
            EXPECT_EQ(runs[0].lastLineNr, c.codeLines);
        }
    }
}

TEST_F(Phase2Test, LongPhysicalLinesOfALogicalLineAreReportedAtTheirOwnLine) {
    const std::string longPart(70, 'a');
    OneFile file({"Dim x As Long", "x = 1 + _", "    " + longPart + " + _", "    2"});
    Walk();
    const auto longLines = Problems(210);
    ASSERT_EQ(longLines.size(), 1u);
    EXPECT_EQ(longLines[0].lineNr, 3);
    EXPECT_EQ(longLines[0].value, 78);
}

TEST_F(Phase2Test, TrailingCommentsAndCommentLines) {
    OneFile file({"x = 1 '", "y = 2 ' the total", "Rem a remark", "REM", "rem lower", "z = 3"});
    Walk();
    const auto trailing = Problems(209);
    ASSERT_EQ(trailing.size(), 2u);
    EXPECT_EQ(trailing[0].lineNr, 1);
    EXPECT_EQ(trailing[1].lineNr, 2);
    // Whole-line comments are never trailing comments; each comment reaches the detector.
    ASSERT_EQ(services.comments.seen.size(), 5u);
    EXPECT_TRUE(services.comments.seen[0].trailing);
    EXPECT_FALSE(services.comments.seen[2].trailing);
    const FileRecord& f = Files()[1];
    const ProcRecord& declarations = Procs()[1];
    EXPECT_EQ(declarations.LLOC, 3);
    EXPECT_EQ(declarations.CommentLines, 3);
    EXPECT_EQ(declarations.TrailingComments, 2);
    EXPECT_EQ(f.LLOC, 3);
    EXPECT_EQ(f.EndOfLineComments, 2);
    EXPECT_EQ(f.PhaseMark, 2);
}

TEST_F(Phase2Test, AnExcludedConditionalBlockIsReportedOnceAtItsIf) {
    OneFile file({"#If False Then", "a = 1", "#ElseIf False Then", "b = 2", "#End If", "c = 3",
                  "#If False Then", "d = 4", "#End If"});
    Walk();
    const auto excluded = Problems(307);
    ASSERT_EQ(excluded.size(), 2u);
    EXPECT_EQ(excluded[0].lineNr, 1);
    EXPECT_EQ(excluded[1].lineNr, 7);
    // Excluded lines are only classified: no word of them is looked up.
    EXPECT_EQ(std::count(services.words.begin(), services.words.end(), u"a"), 0);
    EXPECT_EQ(std::count(services.words.begin(), services.words.end(), u"c"), 1);
    // Three blocks: #If to #ElseIf, #ElseIf to #End If, and the second #If.
    const Indentation& blocks = services.indentations[1];
    int32_t starts = 0;
    for (int32_t k = 1; k <= blocks.Count(); ++k)
        starts += blocks.Record(k).Kind == Indentation::RecordKind::Start;
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(blocks.CurrentLevel(), 0);
    EXPECT_TRUE(services.indentations[1].IsComplete());
}

TEST_F(Phase2Test, FullStacksRaiseTheirErrorsInsteadOfWritingPastTheirEnds) {
    OneFile file({"x = 1"});
    Phase2 walk(services);
    walk.Initialize(1);
    for (int32_t i = 1; i <= Phase2::kMaxScopes; ++i) walk.AddScope(i, 3, false);
    try {
        walk.AddScope(256, 3, false);
        FAIL() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 22223);
        EXPECT_EQ(e.Description(), "Cannot add Scope(256)");
        EXPECT_EQ(e.Source(), "Dazavaz.Phase2.AddScope_Work");
    }
    EXPECT_EQ(walk.ScopeCount, Phase2::kMaxScopes);
    EXPECT_TRUE(AnalysisState().StopRequested);
    AnalysisState().StopRequested = false;
    for (int32_t i = 1; i <= Phase2::kMaxParseContexts; ++i) walk.AddParseScope(i, 7);
    try {
        walk.AddParseScope(129, 7);
        FAIL() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 22222);
        EXPECT_EQ(e.Description(), "Cannot add ParseContext.Scope(129)");
    }
    EXPECT_TRUE(AnalysisState().StopRequested);
}

TEST_F(Phase2Test, AStackOverflowInALineIsReportedAndStopsTheFile) {
    // Every word opens a parse context: the 129th word of line 2 overflows the stack.
    std::string crowded = "x =";
    for (int i = 0; i < 130; ++i) crowded += " w" + std::to_string(i);
    OneFile file({"a = 1", crowded, "b = 2", "c = 3"});
    services.onWord = [](Phase2& walk) { walk.AddParseScope(0, 7); };
    Walk();
    ASSERT_EQ(AnalysisState().Errors.size(), 1u);
    EXPECT_EQ(AnalysisState().Errors[0].Phase, 2);
    EXPECT_EQ(AnalysisState().Errors[0].LineNr, 2);
    EXPECT_NE(AnalysisState().Errors[0].Text.find(u"Cannot add ParseContext.Scope(129)"),
              std::u16string::npos);
    EXPECT_EQ(std::count(services.words.begin(), services.words.end(), u"c"), 0);
    EXPECT_EQ(Files()[1].PhaseMark, 2);
}

TEST_F(Phase2Test, AnErrorOnTheLastLineIsReported) {
    OneFile file({"a = 1", "b = 2"});
    services.onHandle = [](StatementHandler handler, Phase2& walk) {
        if (handler == StatementHandler::LineChecks && walk.LineNr == 2)
            throw VBError(5, "Test", "Broken line");
    };
    Walk();
    ASSERT_EQ(AnalysisState().Errors.size(), 1u);
    EXPECT_EQ(AnalysisState().Errors[0].LineNr, 2);
}

TEST_F(Phase2Test, ProceduresGetTheirContextAndControlFlowGraph) {
    OneFile file({"Option Explicit", "Sub Main()", "10 Start: x = 1", "GoTo Start", "End Sub"});
    file.Proc(2, 5);
    Walk();
    ASSERT_TRUE(Procs()[2].CodeFlow);
    const auto* flow = static_cast<const CodeFlowRecorder*>(Procs()[2].CodeFlow.get());
    std::vector<std::string> calls;
    for (const auto& entry : flow->Entries())
        if (entry.call == CodeFlowRecorder::Call::Init || entry.call == CodeFlowRecorder::Call::AddLineLabel)
            calls.push_back(std::to_string(entry.number) + " " + ToUtf8(flow->Text(entry)));
    EXPECT_EQ(calls, (std::vector<std::string>{"2 ", "3 10", "3 Start"}));
    EXPECT_EQ(Procs()[2].LLOC, 4);
    // The colon of a line label separates no statements.
    EXPECT_TRUE(Problems(54).empty());
}

// One statement per kind of the dispatch, with the handler it must reach.
TEST_F(Phase2Test, EveryStatementKindReachesItsHandler) {
    struct Case {
        VBVersionCode version;
        const char* statement;
        StatementHandler handler;
    };
    using H = StatementHandler;
    const VBVersionCode vb6 = VBVersionCode::VB6, net = VBVersionCode::VB2010;
    const Case cases[] = {
        {vb6, "Select Case x", H::SelectCase},
        {vb6, "Case 1", H::Case},
        {vb6, "With obj", H::With},
        {vb6, "End With", H::End},
        {vb6, "If a > 1 Then", H::IfBlock},
        {vb6, "ElseIf a Then", H::IfBlock},
        {vb6, "Else", H::IfBlock},
        {vb6, "Do While a", H::Loop},
        {vb6, "For i = 1 To 2", H::Loop},
        {vb6, "Next i", H::Loop},
        {vb6, "Wend", H::Loop},
        {vb6, "GoTo Done", H::Jump},
        {vb6, "On Error Resume Next", H::Jump},
        {vb6, "Resume Next", H::Jump},
        {vb6, "Exit Sub", H::ExitOrReturn},
        {vb6, "Set o = CreateObject(\"A.B\")", H::ObjectCreation},
        {vb6, "Set o = GetObject(, \"A.B\")", H::ObjectCreation},
        {vb6, "Mid(s, 1, 1) = \"a\"", H::BuiltInCall},
        {vb6, "Input #1, a", H::BuiltInCall},
        {vb6, "Line Input #1, a", H::BuiltInCall},
        {vb6, "Get #1, , a", H::BuiltInCall},
        {vb6, "Put #1, , a", H::BuiltInCall},
        {vb6, "p = VarPtr(a)", H::BuiltInCall},
        {vb6, "Open \"c:\\a.txt\" For Input As #1", H::HardCodedPath},
        {vb6, "Kill \"c:\\a.txt\"", H::HardCodedPath},
        {vb6, "MkDir \"c:\\a\"", H::HardCodedPath},
        {vb6, "Name a As b", H::HardCodedPath},
        {vb6, "x = Asc(s)", H::CharacterCode},
        {vb6, "x = Chr(65)", H::CharacterCode},
        {vb6, "x = (1)", H::OpenParenthesis},
        {vb6, "x = (1)", H::CloseParenthesis},
        {vb6, "x = (1)", H::Literal},
        {vb6, "Call f(1, 2)", H::NextArgument},
        {vb6, "x = 1", H::LineChecks},
        {net, "Using r As New Reader()", H::Using},
        {net, "SyncLock Me", H::SyncLock},
        {net, "Try", H::TryBlock},
        {net, "Catch e As Exception", H::TryBlock},
        {net, "Finally", H::TryBlock},
        {net, "Return 1", H::ExitOrReturn},
        {net, "Throw New Exception()", H::ExitOrReturn},
        {net, "Continue For", H::ExitOrReturn},
        {net, "Dim f = Function(x) x + 1", H::Lambda},
        {net, "Dim l = New List(Of Integer) From {1, 2}", H::CollectionInitializer},
        {net, "FileGet(1, x)", H::BuiltInCall},
        {net, "b = IsNothing(x)", H::BuiltInCall},
        {net, "Dim p = New Point With {.X = 1}", H::With},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        NextCase();
        OneFile file({"Sub Main()", c.statement, "End Sub"}, c.version);
        file.Proc(1, 3);
        services.handled.clear();
        services.indexBuilt = false;
        Walk();
        const bool reached = std::any_of(services.handled.begin(), services.handled.end(),
                                         [&](const auto& h) { return h.first == c.handler; });
        EXPECT_TRUE(reached);
    }
}

TEST_F(Phase2Test, KeywordProblemsOfTheDispatch) {
    struct Case {
        const char* statement;
        int32_t rule;
        size_t count;
    };
    const Case cases[] = {
        {"Let x = 1", 313, 1},
        {"Call Foo", 58, 1},
        {"Stop", 42, 1},
        {"a = 1: b = 2: c = 3", 54, 1},
        {"x = IIf(a, 1, 2)", 61, 1},
        {"x = IIf(a, 1)", 61, 0},
        {"x = Choose(i, 1, 2)", 63, 1},
        {"x = Switch(a, 1)", 62, 1},
        {"d = CVDate(s)", 245, 1},
        {"x = IsEmpty(v)", 105, 1},
        {"DoEvents()", 90, 1},
        {"Open f For Random As #1", 68, 1},
        {"Open f For Input As #1", 53, 1},
        {"Open f For Input As n", 53, 0},
        {"If a = 1 And b = 2 Then", 148, 1},  // the If routine finds the comparison
        {"x = [Select] + 1", 54, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        NextCase();
        OneFile file({"Sub Main()", c.statement, "End Sub"});
        file.Proc(1, 3);
        services.problems.records.clear();
        services.indexBuilt = false;
        Walk();
        EXPECT_EQ(Problems(c.rule).size(), c.count);
    }
}

TEST_F(Phase2Test, DeclarationsAfterExecutableStatementsAreReported) {
    OneFile file({"Sub Main()", "Dim a As Long", "a = 1", "Dim b As Long", "Const c = 2", "End Sub"});
    file.Proc(1, 6);
    Walk();
    ASSERT_EQ(Problems(150).size(), 1u);
    EXPECT_EQ(Problems(150)[0].lineNr, 4);
    ASSERT_EQ(Problems(202).size(), 1u);
    EXPECT_EQ(Problems(202)[0].lineNr, 5);
}

// The parameters and locals of the procedure being walked answer a word as the search over the
// procedure's whole range does: parameters first, of locals of one name the one declared last,
// a local only from its declaration line on, letter case ignored. "Amount" and "Cells" share the
// key the walk files them under, so one of them is compared and skipped.
TEST_F(Phase2Test, LocalsAnswerInTheOrderOfTheProcedureRange) {
    OneFile file({"Sub P1(ByVal Amount)", "x = cells", "Dim Cells", "x = CELLS + amount", "Dim cells",
                  "x = Cells", "End Sub"});
    file.Proc(1, 7);
    auto addLocal = [](std::u16string name, int32_t line, PassingMode passing) {
        IdentRecord local;
        local.Name = std::move(name);
        local.ProcNr = 2;
        local.LineNr = line;
        local.Passing = passing;
        local.FileNr = local.VBModuleNr = 1;
        const int32_t nr = LocalIdents().Append(std::move(local));
        ProcRecord& proc = Procs()[2];
        int32_t& first = passing != PassingMode::None ? proc.FirstParamNr : proc.FirstLocalNr;
        int32_t& last = passing != PassingMode::None ? proc.LastParamNr : proc.LastLocalNr;
        if (first == 0) first = nr;
        last = nr;
        return nr;
    };
    const int32_t amount = addLocal(u"Amount", 1, PassingMode::ByVal);
    const int32_t cells3 = addLocal(u"Cells", 3, PassingMode::None);
    const int32_t cells5 = addLocal(u"cells", 5, PassingMode::None);
    std::vector<std::string> answers;
    services.onWord = [&](Phase2& walk) {
        const std::u16string word = services.words.back();
        if (word != u"cells" && word != u"amount") return;
        const bool found = walk.LookUpWord(word);
        const int32_t nr = found && walk.awsType == 5 ? walk.awsIdent : 0;
        answers.push_back(std::to_string(walk.LineNr) + " " + ToUtf8(word) + " " +
                          (nr == amount   ? "Amount"
                           : nr == cells3 ? "Cells3"
                           : nr == cells5 ? "Cells5"
                                          : "-"));
    };
    Walk();
    EXPECT_EQ(answers,
              (std::vector<std::string>{"1 amount Amount", "2 cells -", "3 cells Cells3", "4 cells Cells3",
                                        "4 amount Amount", "5 cells Cells5", "6 cells Cells5"}));
}

// A word classic code reserves ("As", "Long") names nothing a program declares, and is not looked
// up; where a parameter, a local, the procedure or a name of the table bears it all the same, it
// is looked up and found as any name is.
TEST_F(Phase2Test, ReservedWordsAreLookedUpWhereSomethingBearsTheirName) {
    enum class Bearer { None, Parameter, Local, PropertyGet, TableName };
    struct Case {
        Bearer bearer;
        std::vector<std::string> lookUps;  // line, word, the kind of what answered (0: nothing)
    };
    const Case cases[] = {
        {Bearer::None, {}},
        // The procedure's parameters and locals are searched for every reserved word.
        // The type of a Dim is no local, no procedure and no variable.
        {Bearer::Parameter, {"2 as 0", "2 long 0", "3 long 5"}},
        {Bearer::Local, {"2 as 0", "2 long 0", "3 long 5"}},
        {Bearer::PropertyGet, {"2 long 0", "3 long 6"}},
        {Bearer::TableName, {"2 long 0", "3 long 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bearer));
        NextCase();
        OneFile file({"Sub P1()", "Dim x As Long", "x = Long", "End Sub"});
        file.Proc(1, 4);
        if (c.bearer == Bearer::Parameter || c.bearer == Bearer::Local) {
            IdentRecord local;
            local.Name = u"Long";
            local.ProcNr = 2;
            local.LineNr = 1;
            local.Passing = c.bearer == Bearer::Parameter ? PassingMode::ByVal : PassingMode::None;
            local.FileNr = local.VBModuleNr = 1;
            const int32_t nr = LocalIdents().Append(std::move(local));
            ProcRecord& proc = Procs()[2];
            (c.bearer == Bearer::Parameter ? proc.FirstParamNr : proc.FirstLocalNr) = nr;
            (c.bearer == Bearer::Parameter ? proc.LastParamNr : proc.LastLocalNr) = nr;
        }
        if (c.bearer == Bearer::PropertyGet) {
            Procs()[2].Name = u"Long";
            Procs()[2].PropertyKind = PropertyKind::Get;
        }
        if (c.bearer == Bearer::TableName) {
            IdentRecord ident;
            ident.Name = u"Long";
            ident.FileNr = ident.VBModuleNr = 1;
            const int32_t nr = Idents().Append(std::move(ident));
            NameLookUp& names = modPhase2LookUp::NewGlobalNameLookUp();
            names.Init(1024);
            modPhase2LookUp::AddKeywords();
            names.AddName(u"Long", 1, 6, 4, nr);  // a member of Module1
            names.Sort();
        }
        std::vector<std::string> lookUps;
        services.onWord = [&](Phase2& walk) {
            const std::u16string word = services.words.back();
            if (word != u"as" && word != u"long") return;
            const bool found = walk.LookUpWord(word);
            lookUps.push_back(std::to_string(walk.LineNr) + " " + ToUtf8(word) + " " +
                              std::to_string(found ? walk.awsType : 0));
        };
        Walk();
        EXPECT_EQ(lookUps, c.lookUps);
    }
}

// What the scopes say of every reserved word is drawn once for a stack and kept while the stack
// stays as it was: a scope written at the top or under it, the count being the same again, is
// asked anew, and a scope pushed above and taken off again leaves the stack as it was.
TEST_F(Phase2Test, ReservedWordsAskTheScopesAgainWhenTheStackChanges) {
    OneFile file({"Sub P1()", "x = 1", "End Sub"});
    file.Proc(1, 3);
    std::vector<bool> noneAnswers;
    services.onWord = [&](Phase2& walk) {
        if (services.words.back() != u"x") return;
        const auto ask = [&] {
            services.Names().Locate(u"long");
            noneAnswers.push_back(walk.NoScopeAnswers(u"long"));
        };
        const ScopeEntry top = walk.Scope(walk.ScopeCount);
        ask();
        // An unknown context answers any word without the table.
        walk.PopScope();
        walk.AddScope(0, 7, false);
        ask();
        walk.PopScope();
        walk.AddScope(top.Number, top.ScopeType, false);
        ask();
        walk.AddScope(0, 7, false);
        ask();
        walk.PopScope();
        ask();
    };
    Walk();
    EXPECT_EQ(noneAnswers, (std::vector<bool>{true, false, true, false, true}));
}

// The locals of a procedure are found by a key of their names that ignores case: names written
// in another case, in and out of ASCII and at every length around the key's blocks of four units,
// find their local, and a name that differs finds none.
TEST_F(Phase2Test, LocalsAnswerInAnyCaseOfTheirLetters) {
    OneFile file({"Sub P1()", "x = y", "End Sub"});
    file.Proc(1, 3);
    const std::u16string names[] = {u"i",
                                    u"Abc",
                                    u"Abcd",
                                    u"AbcdE",
                                    u"AbcdEfgh",
                                    u"Amount",
                                    u"Gr\u00f6\u00dfe",
                                    u"\u00dcBERGR\u00d6SSENTABELLE",
                                    u"\u03a3\u03a5\u039d\u039f\u039b\u039f",
                                    u"\u0421\u0447\u0451\u0442"};
    std::map<int32_t, std::u16string> byNumber;
    for (const std::u16string& name : names) {
        IdentRecord local;
        local.Name = name;
        local.ProcNr = 2;
        local.LineNr = 1;
        local.FileNr = local.VBModuleNr = 1;
        const int32_t nr = LocalIdents().Append(std::move(local));
        ProcRecord& proc = Procs()[2];
        if (proc.FirstLocalNr == 0) proc.FirstLocalNr = nr;
        proc.LastLocalNr = nr;
        byNumber[nr] = name;
    }
    struct Case {
        std::u16string word;
        std::u16string local;  // empty: none
    };
    const Case cases[] = {
        {u"I", u"i"},
        {u"aBC", u"Abc"},
        {u"aBCD", u"Abcd"},
        {u"ABCDE", u"AbcdE"},
        {u"abcdefgh", u"AbcdEfgh"},
        {u"AMOUNT", u"Amount"},
        {u"GR\u00d6\u00dfE", u"Gr\u00f6\u00dfe"},
        {u"\u00fcbergr\u00f6ssentabelle", u"\u00dcBERGR\u00d6SSENTABELLE"},
        {u"\u03c3\u03c5\u03bd\u03bf\u03bb\u03bf", u"\u03a3\u03a5\u039d\u039f\u039b\u039f"},
        {u"\u0421\u0427\u0401\u0422", u"\u0421\u0447\u0451\u0442"},
        {u"Abcf", u""},
        {u"AbcdEfg", u""},
        {u"Amoun", u""},
        {u"Gr\u00f6sse", u""},
        // Words that share the length and both end letters of a local, or one of the three only.
        {u"j", u""},
        {u"Xbc", u""},
        {u"Abx", u""},
        {u"AXC", u""},
        {u"Ac", u""},
        {u"ABCDEFGH", u"AbcdEfgh"},
        {u"AbcdXfgh", u""},
        {u"gR\u00f6\u00dfE", u"Gr\u00f6\u00dfe"},
        {u"\u00fcbergr\u00f6ssentabellE", u"\u00dcBERGR\u00d6SSENTABELLE"},
        {u"\u00c4BERGR\u00d6SSENTABELLE", u""},
        {u"\u0441\u0447\u0451\u0442", u"\u0421\u0447\u0451\u0442"},
        {u"\u0421\u0447\u0451\u0448", u""},
        {u"\u03a3\u03a5\u039d\u039f\u039b\u03a3", u""},
    };
    std::vector<std::string> answers, expected;
    services.onWord = [&](Phase2& walk) {
        if (services.words.back() != u"y") return;
        for (const Case& c : cases) {
            const bool found = walk.LookUpWord(c.word);
            const auto it = found && walk.awsType == 5 ? byNumber.find(walk.awsIdent) : byNumber.end();
            answers.push_back(ToUtf8(c.word) + " " + (it != byNumber.end() ? ToUtf8(it->second) : "-"));
        }
    };
    for (const Case& c : cases)
        expected.push_back(ToUtf8(c.word) + " " + (c.local.empty() ? "-" : ToUtf8(c.local)));
    Walk();
    EXPECT_EQ(answers, expected);
}

// The index of a procedure's locals that the walk keys by the name lookup table's hash answers
// every word as the walk over the procedure's whole range answers it (the search outside a file's
// walk): a table of generated names, in and out of ASCII, of every length up to 24 units, written
// again in other cases and with one unit changed, several locals of one name declared on
// different lines, asked at every line of the procedure, with the word located first (its hash
// kept by the table) and as a copy the table never saw.
TEST_F(Phase2Test, LocalsIndexAnswersAsTheWalkOverTheProcedureRange) {
    constexpr int32_t kLines = 12;
    std::vector<std::string> lines{"Sub P1()"};
    for (int32_t i = 0; i < kLines; ++i) lines.push_back("x = y");
    lines.push_back("End Sub");
    OneFile file(lines);
    file.Proc(1, kLines + 2);
    const std::u16string alphabets[] = {u"abcdefghijklmnopqrstuvwxyz_0123456789",
                                        u"\u00e0\u00e1\u00e4\u00f6\u00fc\u00df\u00e9",
                                        u"\u03b1\u03b2\u03b3\u03c3\u03c9", u"\u0430\u0431\u0447\u0451\u044f"};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    auto upper = [](char16_t c) {
        if (c >= u'a' && c <= u'z') return char16_t(c - 32);
        if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
            (c >= 0x430 && c <= 0x44F))
            return char16_t(c - 32);
        if (c >= 0x450 && c <= 0x45F) return char16_t(c - 80);
        return c;
    };
    std::vector<std::u16string> names;
    for (int32_t length = 1; length <= 24; ++length)
        for (int32_t k = 0; k < 6; ++k) {
            const std::u16string& letters = alphabets[k < 3 ? 0 : 1 + next(3)];
            std::u16string name(1, u'a' + static_cast<char16_t>(next(26)));
            while (name.size() < static_cast<size_t>(length)) name += letters[next(letters.size())];
            names.push_back(name);
        }
    auto recased = [&](std::u16string name) {
        for (char16_t& c : name)
            if (next(2) == 0) c = upper(c);
        return name;
    };
    int32_t params = 0;
    auto addLocal = [&](std::u16string name, int32_t line, bool param) {
        IdentRecord local;
        local.Name = std::move(name);
        local.ProcNr = 2;
        local.LineNr = line;
        local.Passing = param ? PassingMode::ByVal : PassingMode::None;
        local.FileNr = local.VBModuleNr = 1;
        const int32_t nr = LocalIdents().Append(std::move(local));
        ProcRecord& proc = Procs()[2];
        int32_t& first = param ? proc.FirstParamNr : proc.FirstLocalNr;
        int32_t& last = param ? proc.LastParamNr : proc.LastLocalNr;
        if (first == 0) first = nr;
        last = nr;
        return nr;
    };
    // Parameters first (their range comes before the locals'), then locals, some names twice.
    for (size_t i = 0; i < names.size(); i += 9, ++params) addLocal(recased(names[i]), 1, true);
    for (size_t i = 0; i < names.size(); ++i) {
        addLocal(recased(names[i]), 2 + static_cast<int32_t>(next(kLines)), false);
        if (i % 4 == 0) addLocal(recased(names[i]), 2 + static_cast<int32_t>(next(kLines)), false);
    }
    std::vector<std::u16string> words;
    for (const std::u16string& name : names) {
        words.push_back(recased(name));
        std::u16string changed = recased(name);
        changed[next(changed.size())] = u'q';
        words.push_back(changed);
        words.push_back(recased(name) + u"x");
    }
    for (const char16_t* keyword : {u"If", u"Then", u"Dim", u"Me", u"i"}) words.emplace_back(keyword);
    struct Answer {
        int32_t line;
        size_t word;
        int32_t located, copied;
    };
    std::vector<Answer> answers;
    int32_t locatedHashes = 0;
    Phase2 walk(services);
    services.onWord = [&](Phase2& at) {
        if (services.words.back() != u"y") return;
        NameLookUp& table = *modPhase2LookUp::GlobalNameLookUp();
        for (size_t w = 0; w < words.size(); ++w) {
            table.Locate(words[w]);
            uint32_t hash = 0;
            if (table.LocatedHash(words[w], hash)) ++locatedHashes;
            const int32_t located = at.FindLocalInProc(words[w], 2);
            const std::u16string copy = words[w];
            answers.push_back({at.LineNr, w, located, at.FindLocalInProc(copy, 2)});
        }
    };
    walk.Initialize(1);
    walk.StartPhase2(1, nullptr);
    ASSERT_EQ(answers.size(), kLines * words.size());
    EXPECT_GT(locatedHashes, 0);
    int32_t found = 0;
    for (const Answer& answer : answers) {
        // Outside the file's walk the procedure's whole range is searched, as before the index.
        walk.LineNr = answer.line;
        const int32_t walked = walk.FindLocalInProc(words[answer.word], 2);
        EXPECT_EQ(answer.located, walked) << ToUtf8(words[answer.word]) << " at line " << answer.line;
        EXPECT_EQ(answer.copied, walked) << ToUtf8(words[answer.word]) << " at line " << answer.line;
        if (walked != 0) ++found;
    }
    EXPECT_GT(found, static_cast<int32_t>(answers.size() / 5));
    EXPECT_LT(found, static_cast<int32_t>(answers.size() / 2));
}

// The XML of VB 2008 code: the words of literals and axis properties are not looked up, the code
// of embedded expressions is, and comparisons and generic type lists stay code. The skipped XML
// is raised as XML literal pieces.
TEST_F(Phase2Test, XMLLiteralsAreSteppedOverAndTheirExpressionsRead) {
    class Pieces final : public Phase2Events {
      public:
        void OnAddHyperlink(std::u16string_view text, int32_t x, int32_t y, LinkType type, int32_t, int32_t,
                            int32_t, int32_t, bool) override {
            EXPECT_EQ(type, LinkType::XMLLiteral);
            seen.push_back(std::to_string(y) + ":" + std::to_string(x) + " " + ToUtf8(text));
        }
        std::vector<std::string> seen;
    };
    struct Case {
        std::vector<std::string> statement;
        std::vector<std::string> words;
        std::vector<std::string> pieces;
        VBVersionCode version = VBVersionCode::VB2008;
    };
    using S = std::vector<std::string>;
    const Case cases[] = {
        {{"Dim doc = <root><item><%= MakeValue() %></item><name>text</name></root>"},
         {"doc", "makevalue"},
         {"2:11 <root><item><%=", "2:39 %></item><name>text</name></root>"}},
        // A literal of several lines is one logical line.
        {{"Dim r = <report>", "<count><%= CountItems(3) %></count>", "<title>Stock</title></report>"},
         {"r", "countitems"},
         {"2:9 <report><count><%=", "2:42 %></count> <title>Stock</title></report>"}},
        {{"Return <a><%= x %><%= y %></a>"}, {"x", "y"}, {"2:8 <a><%=", "2:17 %><%=", "2:25 %></a>"}},
        // A literal inside an embedded expression, and an expression ended by a type character.
        {{"Dim d = <a><%= F(<b>name</b>) %></a>"},
         {"d", "f"},
         {"2:9 <a><%=", "2:18 <b>name</b>", "2:31 %></a>"}},
        {{"Dim d = <a><%= n%><b>tail</b></a>"}, {"d", "n"}, {"2:9 <a><%=", "2:17 %><b>tail</b></a>"}},
        {{"Dim e = <!-- note -->, f = 1"}, {"e", "f"}, {"2:9 <!-- note -->"}},
        // Axis properties.
        {{"v = doc.<item>.Value"}, {"v", "doc", ".value"}, {"2:9 <item>"}},
        {{"v = doc...<item>(0)"}, {"v", "doc"}, {"2:11 <item>"}},
        {{"v = doc.@id + doc.@<code>"}, {"v", "doc", "doc"}, {"2:9 @id", "2:19 @<code>"}},
        // Code.
        {{"x = a < b"}, {"x", "a", "b"}, {}},
        {{"If a<b Then c = a <= b"}, {"a", "b", "c", "a", "b"}, {}},
        {{"If a < b And b > c Then d = 1"}, {"a", "b", "and", "b", "c", "d"}, {}},
        // The New operator is no name: it is not looked up.
        {{"Dim l As New List(Of T)"}, {"l", "as", "list", "of", "t"}, {}},
        {{"x = If(a<>b, a, b)"}, {"x", "if", "a", "b", "a", "b"}, {}},
        // Before VB 2008 nothing is XML.
        {{"x = <a>b</a>"}, {"x", "a", "b", "a"}, {}, VBVersionCode::VB2005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.front());
        S lines = {"Sub Main()"};
        lines.insert(lines.end(), c.statement.begin(), c.statement.end());
        lines.push_back("End Sub");
        NextCase();
        OneFile file(lines, c.version);
        file.Proc(1, static_cast<int32_t>(lines.size()));
        services.words.clear();
        services.indexBuilt = false;
        Pieces pieces;
        Phase2 walk(services, &pieces);
        walk.Initialize(1);
        walk.StartPhase2(1, nullptr);
        // The words after the procedure's name (the End statement is the flow routine's, no word).
        S words;
        for (size_t w = 1; w < services.words.size(); ++w) words.push_back(ToUtf8(services.words[w]));
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(pieces.seen, c.pieces);
    }
}

// From VB 2008 the names, separators and members outside XML are taken without the XML tests,
// and the tokens inside embedded expressions with them: both give the words of the statement in
// its order, before, inside and after literals, axis properties and brackets.
TEST_F(Phase2Test, TokensAroundXMLGiveTheWordsInOrder) {
    struct Case {
        std::string statement;
        std::vector<std::string> words;
    };
    using S = std::vector<std::string>;
    const Case cases[] = {
        {"x = a.b.c(d, e) = f", {"x", "a", ".b", ".c", "d", "e", "f"}},
        {"x = a.  b + c", {"x", "a", ".b", "c"}},
        {"x = [Sub] + y", {"x", "sub", "y"}},
        {"Dim d = <a><%= x.Name %><%= y(z) %></a>, w = d", {"d", "x", ".name", "y", "z", "w", "d"}},
        {"Dim d = <a><%= F(a, <b><%= g.h %></b>) %></a>", {"d", "f", "a", "g", ".h"}},
        {"s = <a/>.Value & t", {"s", ".value", "t"}},
        {"v = doc.<item>.Value + doc...<x>(0).Value", {"v", "doc", ".value", "doc", ".value"}},
        {"v = doc.@id + w.@<code>, u", {"v", "doc", "w", "u"}},
        {"Dim o = New With {.A = 1, .B = x}", {"o", "with", ".a", ".b", "x"}},
        {"q = From c In l Where c.Age > 3 Select c.Name",
         {"q", "from", "c", "in", "l", "where", "c", ".age", "select", "c", ".name"}},
        {"If a<b Then c = a <= b Else d%(1) = e", {"a", "b", "c", "a", "b", "d", "e"}},
    };
    for (const VBVersionCode version : {VBVersionCode::VB2008, VBVersionCode::VB2010}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.statement);
            const S lines = {"Sub Main()", c.statement, "End Sub"};
            NextCase();
            OneFile file(lines, version);
            file.Proc(1, static_cast<int32_t>(lines.size()));
            services.words.clear();
            services.indexBuilt = false;
            Walk();
            S words;
            for (size_t w = 1; w < services.words.size(); ++w) words.push_back(ToUtf8(services.words[w]));
            EXPECT_EQ(words, c.words);
        }
    }
}

// Labels have names of their own: the target of a GoTo, GoSub, On Error GoTo, On ... GoTo or
// Resume is never looked up as a name (a Sub of that name would look called), the jump keyword
// itself neither, nor On and Next, which classic code reserves; the condition before a jump and
// the statement after it are read as before.
TEST_F(Phase2Test, JumpTargetsAreNoNamesToLookUp) {
    struct Case {
        std::string statement;
        std::vector<std::string> words;
        VBVersionCode version = VBVersionCode::VB6;
    };
    using S = std::vector<std::string>;
    const Case cases[] = {
        {"GoTo Cleanup", {}},
        {"On Error GoTo Cleanup", {"error"}},
        {"On Error Resume Next", {"error", "resume"}},
        {"Resume Cleanup", {}},
        {"Resume Next", {"resume"}},
        {"GoSub Cleanup", {}},
        {"On n GoTo Cleanup, Shutdown", {"n"}},
        {"If n = 0 Then GoTo Cleanup", {"n"}},
        {"If n = 0 GoTo Cleanup", {"n"}},
        {"GoTo Cleanup: Tidy n", {"tidy", "n"}},
        {"GoTo Cleanup", {}, VBVersionCode::VB2008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const S lines = {"Sub Main()", c.statement, "Cleanup:", "End Sub"};
        NextCase();
        OneFile file(lines, c.version);
        file.Proc(1, static_cast<int32_t>(lines.size()));
        services.words.clear();
        services.indexBuilt = false;
        Walk();
        // The words of the statement (the first is the procedure's name, the label line has none).
        S words;
        for (size_t w = 1; w < services.words.size(); ++w) words.push_back(ToUtf8(services.words[w]));
        EXPECT_EQ(words, c.words);
    }
}

// ---------------------------------------------------------------------------------------------
// The statement routines of blocks, loops, jumps and line checks

// Whether a discarded result may go unreported: the procedure's own name turns most procedures
// away before their qualified name is built; the answers are those of comparing the qualified
// names of all of them.
TEST_F(Phase2Test, DiscardableResultsAnswerAsTheirQualifiedNames) {
    for (const VBVersionCode version : {VBVersionCode::VB6, VBVersionCode::VB2010}) {
        NextCase();
        OneFile file({"Sub P()", "End Sub"}, version);
        file.Proc(1, 2);
        // Interaction in the library module VBA, and in Microsoft.VisualBasic, in two cases.
        auto module = [](std::u16string name, int32_t parent) {
            LogModuleRecord log;
            log.Name = name;
            log.MainVBModule = VBModules().Count() + 1;
            LogModules().Append(std::move(log));
            VBModuleRecord vbModule;
            vbModule.Name = std::move(name);
            vbModule.Parent = parent;
            vbModule.IsLibrary = true;
            vbModule.LogModule = LogModules().Count();
            VBModules().Append(std::move(vbModule));
            return VBModules().Count();
        };
        const int32_t vba = module(u"VBA", 0), net = module(u"Microsoft.VisualBasic", 0);
        const std::vector<int32_t> modules = {1, vba, module(u"Interaction", vba),
                                              module(u"interaction", net), module(u"Strings", vba)};
        struct Shape {
            std::u16string name, typeChar;
            PropertyKind property = PropertyKind::None;
            bool declarations = false;
        };
        const std::vector<Shape> shapes = {
            {u"MsgBox", u""},
            {u"msgbox", u""},
            {u"MSGBOX", u""},
            {u"DoEvents", u""},
            {u"doevents", u""},
            {u"MsgBox", u"$"},
            {u"Box", u""},
            {u"x", u""},
            {u"", u""},
            {u"Interaction.MsgBox", u""},
            {u"VBA.Interaction.MsgBox", u""},
            {u"MsgBo", u""},
            {u"MsgBox", u"", PropertyKind::Get},
            {u"DoEvents", u"%"},
            {u"Events", u""},
            {u"MsgBox", u"", PropertyKind::None, true},
            {u"Left", u""},
        };
        std::vector<int32_t> procs;
        for (const int32_t vbModule : modules)
            for (const Shape& shape : shapes) {
                ProcRecord proc;
                proc.Name = shape.name;
                if (!shape.typeChar.empty()) proc.SetTypeChar(shape.typeChar);
                proc.PropertyKind = shape.property;
                proc.IsDeclarations = shape.declarations;
                proc.IsFunction = true;
                proc.FileNr = 1;
                proc.VBModuleNr = vbModule;
                proc.LogModuleNr = VBModules()[vbModule].LogModule;
                Procs().Append(std::move(proc));
                procs.push_back(Procs().Count());
            }
        Phase2 walk(services);
        walk.Initialize(1);
        int32_t discardable = 0;
        for (const int32_t procNr : procs) {
            // The answer of comparing the qualified name of every procedure; a MsgBox without
            // buttons may be discarded.
            const std::u16string name = ProcModule::GetDisplayName(procNr, true, true);
            const bool expected =
                (IsClassicVersion(version) && TextView::EqualsNoCase(name, u"VBA.Interaction.DoEvents")) ||
                TextView::EqualsNoCase(name, u"VBA.Interaction.MsgBox") ||
                TextView::EqualsNoCase(name, u"Microsoft.VisualBasic.Interaction.MsgBox");
            EXPECT_EQ(walk.IsResultDiscardable(procNr), expected) << ToUtf8(name);
            discardable += expected ? 1 : 0;
        }
        // MsgBox in three cases in two modules, a name Interaction.MsgBox in the module VBA, and
        // DoEvents in two cases in the classic VBA module.
        EXPECT_EQ(discardable, version == VBVersionCode::VB6 ? 9 : 7);
    }
}

class Phase2FlowTest : public Phase2Test {
  protected:
    // Problem texts of a rule, in order.
    std::vector<std::string> Texts(int32_t kind) const {
        std::vector<std::string> texts;
        for (const auto& record : Problems(kind)) texts.push_back(ToUtf8(record.text));
        return texts;
    }
};

TEST_F(Phase2FlowTest, ForLoopBounds) {
    OneFile file({"Sub P()", "For i = 10 To 1", "Next", "For i = 1 To 10 Step -1", "Next", "For i = 5 To 5",
                  "Next", "For i = 1 To 10 Step 20", "Next", "For i = 1 To 10 Step 0", "Next",
                  "For i = 1 To n Step 1", "Next", "For i = 1 To 10", "Next", "End Sub"});
    file.Proc(1, 16);
    Walk();
    EXPECT_EQ(Texts(319),
              (std::vector<std::string>{
                  "Loop will not run: start>end", "Loop will not run: start<end but step is negative",
                  "Start and end values are identical", "End value is reached after first iteration",
                  "Step is zero. Loop does not advance."}));
    ASSERT_EQ(Problems(318).size(), 1u);
    EXPECT_EQ(Problems(318)[0].lineNr, 12);
    EXPECT_EQ(Procs()[2].CC, 7);
    EXPECT_EQ(Procs()[2].DLOOP, 1);
}

TEST_F(Phase2FlowTest, EmptyBlocksAndDepths) {
    OneFile file({"Sub P()", "If a Then", "End If", "If b Then", "' only a comment", "End If", "If c Then",
                  "x = 1", "If d Then", "End If", "End If", "Select Case x", "Case 1", "y = 2", "End Select",
                  "End Sub"});
    file.Proc(1, 16);
    Walk();
    const auto empty = Problems(284);
    ASSERT_EQ(empty.size(), 3u);
    const int32_t lines[3][3] = {{2, 3, 2}, {4, 6, 1}, {9, 10, 2}};  // first line, last line, value
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(empty[i].lineNr, lines[i][0]);
        EXPECT_EQ(empty[i].lastLineNr, lines[i][1]);
        EXPECT_EQ(empty[i].value, lines[i][2]);
        EXPECT_EQ(ToUtf8(empty[i].text), "If..End If");
    }
    EXPECT_EQ(Procs()[2].DCOND, 2);
    EXPECT_EQ(Procs()[2].CC + Procs()[2].CC3Extra, 5);  // four Thens and one Select
    EXPECT_EQ(Texts(151).size(), 1u);                   // the Select on an unknown type has no Case Else
}

TEST_F(Phase2FlowTest, ConstantConditionsAndSelectTrue) {
    OneFile file({"Sub P()", "If True Then", "x = 1", "End If", "Select Case True", "Case a > 1", "x = 2",
                  "Case Else", "x = 3", "End Select", "End Sub"});
    file.Proc(1, 11);
    Walk();
    const auto constant = Problems(275);
    ASSERT_EQ(constant.size(), 1u);
    EXPECT_EQ(constant[0].lineNr, 2);
    EXPECT_EQ(ToUtf8(constant[0].text), "True");
    const auto* graph = static_cast<const CodeFlowRecorder*>(Procs()[2].CodeFlow.get());
    const auto& entries = graph->Entries();
    const auto ifThen = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.call == CodeFlowRecorder::Call::AddIfThen;
    });
    ASSERT_NE(ifThen, entries.end());
    EXPECT_EQ(ifThen->condition, CodeFlowRecorder::Condition::True);
}

TEST_F(Phase2FlowTest, SelectOnEnumMissingTwoMembers) {
    OneFile file({"Sub P()", "Select Case c", "Case Red", "x = 1", "Case Green, Blue", "x = 2", "End Select",
                  "End Sub"});
    file.Proc(1, 8);
    StructRecord colour;
    colour.Name = u"Colour";
    colour.Kind = StructKind::Enum;
    colour.FileNr = colour.VBModuleNr = 1;
    for (const char16_t* name : {u"Red", u"Green", u"Blue", u"Cyan", u"Magenta"}) {
        StructEntry entry;
        entry.Name = name;
        colour.Entries.push_back(entry);
    }
    Structs().Append(std::move(colour));
    services.expressions.type = u"Colour";
    services.expressions.enumNr = 1;
    // The word lookup marks the entries a Case names.
    services.onWord = [this](Phase2& walk) {
        const std::u16string& word = services.words.back();
        const std::u16string names[] = {u"red", u"green", u"blue", u"cyan", u"magenta"};
        for (int32_t i = 0; i < 5; ++i)
            if (word == names[i]) walk.MarkCaseEntry(1, i + 1);
    };
    Walk();
    const auto missing = Problems(274);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(ToUtf8(missing[0].text), "Cyan, Magenta");
    EXPECT_EQ(missing[0].lineNr, 2);
    EXPECT_EQ(missing[0].value, 2);
    EXPECT_EQ(Problems(151).size(), 1u);
}

TEST_F(Phase2FlowTest, JumpsLineChecksAndCharacterCodes) {
    OneFile file({"Sub P()", "On x GoTo 10, 20, 30", "10 y = Chr(13)", "20 y = Chr(65) & ChrW(13) & Chr(200)",
                  "30 z = z", "y = &O17 + 3 ^ 2", "GoTo 10", "Exit Sub", "End Sub"});
    file.Proc(1, 9);
    Walk();
    EXPECT_EQ(Procs()[2].CC, 3);
    EXPECT_EQ(Phase2StatementCounters().OnGotoBranches, 3);
    EXPECT_EQ(Texts(145), (std::vector<std::string>{"vbCr", "vbCr"}));
    EXPECT_EQ(Texts(144), (std::vector<std::string>{"ChrW$"}));
    EXPECT_EQ(Texts(17), (std::vector<std::string>{"GoTo 10"}));
    EXPECT_EQ(Problems(203).size(), 1u);
    EXPECT_EQ(Texts(273), (std::vector<std::string>{"&o17 = 15"}));
    EXPECT_EQ(Texts(287), (std::vector<std::string>{"^ 2"}));
    EXPECT_EQ(Problems(285).size(), 1u);
    // Jump targets are no magic numbers; 13, 65, 200 and 17 are.
    EXPECT_EQ(Texts(278), (std::vector<std::string>{"13", "65", "13", "200", "3"}));
}

// The value of a Const declaration or of an Enum member is the named constant that cures a magic
// number: only the number used in a statement counts.
TEST_F(Phase2FlowTest, ConstantsAndEnumMembersAreNoMagicNumbers) {
    OneFile file({"Private Const MaxItems = 250", "Const Limit As Long = 1000", "Public Enum Colour",
                  "Red = 5", "Green = &H7", "End Enum", "Sub P()", "Const Local = 42", "x = 17 + MaxItems",
                  "End Sub"});
    file.Proc(7, 10);
    StructRecord colour;
    colour.Name = u"Colour";
    colour.Kind = StructKind::Enum;
    colour.FileNr = colour.VBModuleNr = 1;
    Structs().Append(std::move(colour));
    // The word lookup names the Enum whose block begins, as the program's lookup does.
    services.onWord = [](Phase2& walk) {
        if (walk.TypeBlockStructNr == -1) walk.TypeBlockStructNr = 1;
    };
    Walk();
    EXPECT_EQ(Texts(278), (std::vector<std::string>{"17"}));
    EXPECT_TRUE(Problems(280).empty());
}

// Each shape of literal that a classic procedure writes, with the rule and the text of the problem
// each one gets: zero and the small whole numbers are no magic numbers unless written in hex or
// octal, a literal whose type character cannot hold its value is none, and the rest are.
TEST_F(Phase2FlowTest, MagicNumbersOfEveryLiteralShape) {
    const std::vector<std::string> literals = {
        "&H0",         "&H0000&",    "&HFF",        "&hff",       "&HFFFF",     "&HFFFF&",
        "&H7FFFFFFF",  "&HFFFFFFFF", "&H1",         "&H2&",       "&H10000%",   "&HFF%",
        "&H123456789", "&O17",       "&17",         "&O0",        "0&",         "1&",
        "2#",          "3&",         "100#",        "250!",       "7@",         "40000%",
        "300%",        "999999999&", "0.5",         "1.5#",       "2.0",        "12345678901&",
        "&H80000000",  "&H8000000&", "&HFFFFFFFF&", "&H00000000", "1000000000&"};
    std::vector<std::string> lines = {"Sub P()"};
    for (const std::string& literal : literals) lines.push_back("x = " + literal);
    lines.push_back("End Sub");
    OneFile file(lines);
    file.Proc(1, static_cast<int32_t>(lines.size()));
    Walk();
    EXPECT_EQ(Texts(278),
              (std::vector<std::string>{"3&", "100#", "250!", "7@", "300%", "999999999&", "1000000000&"}));
    EXPECT_EQ(Texts(279), (std::vector<std::string>{"0.5", "1.5#"}));
    EXPECT_EQ(Texts(280),
              (std::vector<std::string>{"&HFF", "&HFF", "&HFFFF", "&HFFFF&", "&H7FFFFFFF", "&HFFFFFFFF",
                                        "&H1", "&H2&", "&HFF%", "&H80000000", "&H8000000&", "&HFFFFFFFF&"}));
    EXPECT_EQ(Texts(281), (std::vector<std::string>{"&O17", "&17"}));
}

TEST_F(Phase2FlowTest, ChrGetsOneSuggestion) {
    OneFile file({"Sub P()", "y = Chr(x)", "y = Left(y, 1) & Chr(x + 1)", "End Sub"});
    file.Proc(1, 4);
    Walk();
    // The Unicode suggestion for both calls; the dollar only for Left, not for a Chr that has one.
    EXPECT_EQ(Texts(144), (std::vector<std::string>{"ChrW$", "ChrW$"}));
    const auto dollar = Problems(52);
    ASSERT_EQ(dollar.size(), 1u);
    EXPECT_EQ(dollar[0].lineNr, 3);
}

}  // namespace
}  // namespace codrovan
