// The flow reviews of one procedure's graph: the graphs are built by replaying the builder calls
// that phase 2 makes for small procedures, and the references of the locals are filled directly.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/flow/CFReview.h"
#include "passes/flow/CodeFlow.h"
#include "phase1/ANALYSIS2.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/rules/RecordingProblemStore.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan {
namespace {

using RK = ReferenceKind;
// Loop conditions already known while the graph is built are passed as Booleans. Conditions that
// need evaluation at review time are passed as strings instead.
const Variant kTrue = Variant::FromBoolean(true);
const Variant kFalse = Variant::FromBoolean(false);
// The opening and closing kinds must match: kDo closes with kLoop, kFor with kNext and kWhile with
// kWend. An Exit names the opening kind.
constexpr int32_t kDo = 13, kFor = 12, kWhile = 14, kNext = 15, kLoop = 16, kWend = 17;

// The rule table's feature numbers for the two condition results.
class FlowProblems : public RecordingProblemStore {
  public:
    // The number returned here comes back as the reference of a 308 problem, which is how the
    // tests tell a True result (71) from a False one (72).
    int32_t GetProblemRefTextNum(std::u16string_view text) const override {
        return text == u"True" ? 71 : text == u"False" ? 72 : -1;
    }
};

// Names whose value only the evaluation at review time knows.
class RunTimeNames : public IConstant {
  public:
    // The counter is static because the factory makes a new resolver per request, and a member
    // would be lost with it. A test that checks it has to set it to 0 first.
    static inline int asked = 0;  // names asked of every resolver made
    Variant ResolveValue(std::u16string_view name) override {
        // Counted before the name is compared, so a name that cannot be resolved counts as well.
        ++asked;
        if (TextView::EqualsNoCase(name, u"Debugging")) return Variant::FromBoolean(true);
        if (TextView::EqualsNoCase(name, u"Retries")) return Variant::FromLong(3);
        // With an error value the whole expression gives no Boolean, so "Unknown > 1" leads to no
        // 308 and cuts no branch.
        return Variant::FromError(20002);
    }
};

// One reported problem in comparable form. A finding about a stretch has both lines set, even when
// it is one line long (3, 3); a finding at a single place has lastLine 0. The stream operator lets
// a failed comparison print readable values.
struct Found {
    int32_t rule, line, lastLine;
    std::string text;
    friend bool operator==(const Found&, const Found&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Found& f) {
        return os << "{" << f.rule << ", " << f.line << ", " << f.lastLine << ", \"" << f.text << "\"}";
    }
};

class FlowReviewTest : public ::testing::Test {
  public:
    void SetUp() override {
        // The reviews ask the views' services of the analysis: the test's context is assembled.
        InstallAnalysisServices();
        // The factory is set for the whole process, so TearDown takes it out again. Its
        // expectations also check how the review asks for a resolver: one of kind 3 that may
        // resolve names which are not constants.
        EvalWithPhase2::SetResolverFactory([](int32_t kind, int32_t nr, int32_t, bool nonConstants) {
            EXPECT_EQ(kind, 3);
            EXPECT_TRUE(nonConstants);
            return std::make_unique<RunTimeNames>();
        });
        NewProcedure(VBVersionCode::VB6);
    }
    void TearDown() override { EvalWithPhase2::SetResolverFactory(nullptr); }

    // Appends new records and leaves those of the former procedure in the tables. The locals
    // belong to one procedure, so they must be declared again after this call. The former graph is
    // destroyed unless the test has moved it out of flow.
    void NewProcedure(VBVersionCode version) {
        file = Files().Append();
        Files()[file].VBVersion = version;
        proc = Procs().Append();
        Procs()[proc].FileNr = file;
        flow = std::make_unique<CodeFlow>();
        flow->Init(proc);
    }

    // A local or parameter of the procedure; parameters come first, as phase 1 declares them.
    int32_t Declare(std::u16string_view name, std::u16string_view type, std::u16string_view letters = u"D",
                    PassingMode passing = PassingMode::None, std::u16string_view typeChar = {}) {
        IdentRecord rec;
        rec.Name = name;
        rec.TypeName = type;
        rec.TypeChar = typeChar;
        rec.ModifierLetters = letters;
        rec.Passing = passing;
        rec.FileNr = file;
        rec.ProcNr = proc;
        rec.LineNr = passing == PassingMode::None ? 2 : 1;
        const int32_t nr = LocalIdents().Append(rec);
        ProcRecord& p = Procs()[proc];
        // Parameters and locals have a number range each, and the passing mode picks the one to
        // extend. A range is just its first and last number, so a record appended between two
        // declarations of the same kind would fall inside it.
        int32_t& first = passing == PassingMode::None ? p.FirstLocalNr : p.FirstParamNr;
        int32_t& last = passing == PassingMode::None ? p.LastLocalNr : p.LastParamNr;
        // 0 marks an empty range, so the first declaration of a kind sets both ends.
        if (first == 0) first = nr;
        last = nr;
        return nr;
    }

    // The reference phase 2 appends and logs while it analyses a statement.
    void Ref(RK kind, int32_t local, int32_t receiver = 0) {
        XRefRecord xref;
        xref.Kind = static_cast<int32_t>(kind);
        xref.FileNr = file;
        xref.ProcNr = proc;
        xref.TargetNr = local;
        xref.TargetKind = 2;
        xref.ExtraNr = receiver;
        // The reference belongs to the statement that the next EndStatement closes. A test
        // therefore calls Ref before Stmt, and the finding carries the line given to Stmt.
        flow->LogXRef(XRefs().Append(xref));
    }
    // A plain statement with its references.
    void Stmt(int32_t line, std::initializer_list<std::pair<RK, int32_t>> refs = {}) {
        for (const auto& [kind, local] : refs) Ref(kind, local);
        flow->EndStatement(line);
    }
    // The label may be given with its colon, as in the source. Findings show it without: "Unused:"
    // is reported as "Unused".
    void Label(int32_t line, std::u16string_view label) {
        flow->AddLineLabel(line, label);
        flow->EndStatement(line);
    }
    // Runs one or more builder calls as a single statement. The line is passed both here and
    // inside the operation, and the two must agree for the expected lines to hold.
    template <class Op>
    void Do(int32_t line, Op op) {
        op(*flow);
        flow->EndStatement(line);
    }
    // Has to come after the last statement and before Review, since it adds the node where the
    // procedure ends.
    void End(int32_t line) {
        flow->EndProcedure(line);
        flow->EndStatement(line);
    }

    // Reviews the current graph and turns the problems into Found values in the order they were
    // reported. The records are checked against the members file and proc, so a test that swaps in
    // another graph must set those two as well.
    std::vector<Found> Review() {
        FlowProblems problems;
        flow->Review(problems);
        std::vector<Found> found;
        for (const auto& r : problems.records) {
            EXPECT_EQ(r.fileNr, file);
            EXPECT_EQ(r.procNr, proc);
            EXPECT_EQ(r.vbModuleNr, 0);
            EXPECT_EQ(r.value, 0);
            found.push_back({r.kind, r.lineNr, r.lastLineNr, ToUtf8(r.text)});
            // Relies on the data-flow rules having consecutive numbers between these two names.
            // Their problems must point to a local's record, unlike 308, which points to a
            // language feature.
            if (r.kind >= Rules::VariableReadBeforeWrittenOnSomePath &&
                r.kind <= Rules::ParameterValueNotUsed) {
                EXPECT_EQ(r.refType, ProblemRefType::LocalIdent);
            }
            if (r.kind == Rules::ConditionAlwaysAtRunTime) {
                EXPECT_EQ(r.refType, ProblemRefType::LanguageFeature);
                // The list is not cleared here, so it gathers the results of several reviews in
                // one test.
                conditionResults.push_back(r.reference);
            }
        }
        return found;
    }

    int32_t file = 0, proc = 0;
    std::unique_ptr<CodeFlow> flow;
    std::vector<int32_t> conditionResults;
};

// The build function gets the fixture as an argument, which is why the fixture's members are
// public.
struct Case {
    const char* name;
    std::function<void(FlowReviewTest&)> build;
    std::vector<Found> expected;
};

// The vectors are compared whole, so the order of the findings counts too. A failing case is named
// by the trace and does not stop the ones after it.
void RunCases(FlowReviewTest& t, const std::vector<Case>& cases, const std::function<void()>& fresh) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must run before build: it makes the new graph and, in the data-flow tests, fills the
        // local numbers that the build functions read through captured references.
        fresh();
        c.build(t);
        EXPECT_EQ(t.Review(), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------

TEST_F(FlowReviewTest, UnreachableCodeRunTimeConditionsAndDeadLabels) {
    const std::vector<Case> cases = {
        {"statements after Exit Sub: one run, joins and the end node left out",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddExitSub(2); });
             t.Stmt(3);
             t.Stmt(4);
             t.End(5);
         },
         {{296, 3, 4, ""}}},
        {"the end of a Using block after its Return is no code; a statement after it is",
         [](FlowReviewTest& t) {
             t.Stmt(2);
             t.Do(3, [](CodeFlow& f) { f.AddExitSub(3); });
             t.Do(4, [](CodeFlow& f) { f.AddBlockEnd(4); });
             t.Stmt(5);
             t.End(6);
         },
         {{296, 5, 5, ""}}},
        {"a label that an earlier GoTo names makes them reachable",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddIfThen(2, Variant()); });
             t.Do(3, [](CodeFlow& f) { f.AddGoto(3, u"Skip", false); });
             t.Do(4, [](CodeFlow& f) { f.AddEndIf(4); });
             t.Do(5, [](CodeFlow& f) { f.AddExitSub(5); });
             // The jump names "Skip" and the label is "skip:", so the match must ignore case and
             // the colon. The label comes after the jump, so the target is still unknown when the
             // GoTo is added.
             t.Label(6, u"skip:");
             t.Stmt(7);
             t.End(8);
         },
         {}},
        {"two stretches split by a reached label",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddIfThen(2, Variant()); });
             t.Do(3, [](CodeFlow& f) { f.AddGoto(3, u"Middle", false); });
             t.Do(4, [](CodeFlow& f) { f.AddEndIf(4); });
             t.Do(5, [](CodeFlow& f) { f.AddExitSub(5); });
             t.Stmt(6);
             t.Label(7, u"Middle:");
             t.Stmt(8);
             t.Do(9, [](CodeFlow& f) { f.AddExitSub(9); });
             t.Stmt(10);
             t.Stmt(11);
             t.End(12);
         },
         {{296, 6, 6, ""}, {296, 10, 11, ""}}},
        {"a subroutine reached by GoSub and its Return",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddGoto(2, u"Work", true); });
             t.Do(3, [](CodeFlow& f) { f.AddExitSub(3); });
             t.Label(4, u"Work:");
             t.Stmt(5);
             t.Do(6, [](CodeFlow& f) { f.AddReturn(6); });
             t.End(7);
         },
         {}},
        {"If constant at run time: 308, then pass 2 reports only the newly cut branch",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddIfThen(2, Variant::FromString(u"Debugging")); });
             t.Stmt(3);
             t.Do(4, [](CodeFlow& f) { f.AddElse(4); });
             t.Do(5, [](CodeFlow& f) { f.AddExitSub(5); });
             t.Stmt(6);  // unreachable already: pass 1 reports it, pass 2 does not
             t.Do(7, [](CodeFlow& f) { f.AddEndIf(7); });
             t.End(8);
         },
         {{296, 6, 6, ""}, {308, 2, 0, "Debugging"}, {296, 4, 5, "due to run-time conditions"}}},
        {"a False result cuts the Then branch",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddIfThen(2, Variant::FromString(u"Not Debugging")); });
             t.Stmt(3);
             t.Do(4, [](CodeFlow& f) { f.AddEndIf(4); });
             t.End(5);
         },
         {{308, 2, 0, "Not Debugging"}, {296, 3, 3, "due to run-time conditions"}}},
        {"a While with such a condition: 308 only; texts that give no Boolean: nothing",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddLoopStart(2, kWhile, Variant::FromString(u"Debugging")); });
             // "Retries" gives the Long 3. A number is not taken as a truth value here, so no 308
             // follows.
             t.Do(3, [](CodeFlow& f) { f.AddIfThen(3, Variant::FromString(u"Retries")); });
             t.Do(4, [](CodeFlow& f) { f.AddElseIf(4, Variant::FromString(u"Unknown > 1")); });
             t.Do(5, [](CodeFlow& f) { f.AddEndIf(5); });
             t.Do(6, [](CodeFlow& f) { f.AddLoopEnd(6, kWend, kTrue); });
             t.End(7);
         },
         {{308, 2, 0, "Debugging"}}},
        {"dead labels: letters reported, numbers not when Erl is used",
         [](FlowReviewTest& t) {
             // Stands for a use of Erl, which can return any line number. The flag belongs to this
             // graph, so it does not carry over to the next case.
             t.flow->SetAllLineNumbersUsed(true);
             t.Label(2, u"10");
             t.Label(3, u"Unused:");
             t.End(4);
         },
         {{312, 3, 0, "Unused"}}},
        {"without Erl an unused number is dead too",
         [](FlowReviewTest& t) {
             t.Label(2, u"10");
             t.End(3);
         },
         {{312, 2, 0, "10"}}},
    };
    RunCases(*this, cases, [this] { NewProcedure(VBVersionCode::VB6); });
    // The results gathered over the cases above: True for "Debugging", False for "Not Debugging"
    // and True for the While. The conditions without a Boolean result add nothing.
    EXPECT_EQ(conditionResults, (std::vector<int32_t>{71, 72, 71}));
}

TEST_F(FlowReviewTest, LoopsThatRunOnceOrForever) {
    const std::vector<Case> cases = {
        {"Do ... Loop Until True ends at once",
         [](FlowReviewTest& t) {
             // True at the start means that the loop is entered without a test, as with a bare Do.
             t.Do(2, [](CodeFlow& f) { f.AddLoopStart(2, kDo, kTrue); });
             t.Stmt(3);
             // The value at the end tells whether the loop goes round again, so Until True is
             // passed as False, and a bare Loop as True.
             t.Do(4, [](CodeFlow& f) { f.AddLoopEnd(4, kLoop, kFalse); });
             t.End(5);
         },
         {{304, 2, 0, ""}}},
        {"Do ... Loop without exit",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddLoopStart(2, kDo, kTrue); });
             t.Stmt(3);
             t.Do(4, [](CodeFlow& f) { f.AddLoopEnd(4, kLoop, kTrue); });
             t.End(5);
         },
         {{305, 2, 4, ""}}},
        {"an Exit Do on some path",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddLoopStart(2, kDo, kTrue); });
             t.Do(3, [](CodeFlow& f) { f.AddIfThen(3, Variant()); });
             // The If above has no known condition, so this exit lies on a possible path, and one
             // way out is enough to prevent 305.
             t.Do(4, [](CodeFlow& f) { f.AddExit(4, kDo); });
             t.Do(5, [](CodeFlow& f) { f.AddEndIf(5); });
             t.Do(6, [](CodeFlow& f) { f.AddLoopEnd(6, kLoop, kTrue); });
             t.End(7);
         },
         {}},
        {"only an On Error handler inside: the handler is no way out",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddLoopStart(2, kDo, kTrue); });
             t.Do(3, [](CodeFlow& f) { f.AddOnError(3, u"Failed"); });
             t.Stmt(4);
             t.Do(5, [](CodeFlow& f) { f.AddLoopEnd(5, kLoop, kTrue); });
             t.Label(6, u"Failed:");
             t.Do(7, [](CodeFlow& f) { f.AddGotoUnknown(7); });  // Resume Next
             t.End(8);
         },
         {{305, 2, 5, ""}}},
        {"a jump to an unknown label ends the path",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddLoopStart(2, kDo, kTrue); });
             t.Do(3, [](CodeFlow& f) {
                 f.AddIfThen(3, Variant());
                 f.AddGoto(3, u"Nowhere", false);
             });
             t.Do(3, [](CodeFlow& f) { f.AddEndIf(3); });
             t.Do(4, [](CodeFlow& f) { f.AddLoopEnd(4, kLoop, kTrue); });
             t.End(5);
         },
         {}},
        {"a For loop that surely starts still stops at its Next",
         [](FlowReviewTest& t) {
             // The same pair of True values gives 305 for a Do loop. A For loop still ends through
             // its counter, so nothing is reported.
             t.Do(2, [](CodeFlow& f) { f.AddLoopStart(2, kFor, kTrue); });
             t.Do(3, [](CodeFlow& f) { f.AddLoopEnd(3, kNext, kTrue); });
             t.End(4);
         },
         {}},
        {"a While loop is not examined",
         [](FlowReviewTest& t) {
             t.Do(2, [](CodeFlow& f) { f.AddLoopStart(2, kWhile, kTrue); });
             t.Do(3, [](CodeFlow& f) { f.AddLoopEnd(3, kWend, kTrue); });
             // Although the loop itself gets no 305, its True condition closes the way past Wend,
             // so this line is unreachable.
             t.Do(4, [](CodeFlow& f) { f.AddExitSub(4); });  // the While never ends
             t.End(5);
         },
         {{296, 4, 4, ""}}},
    };
    RunCases(*this, cases, [this] { NewProcedure(VBVersionCode::VB6); });
}

TEST_F(FlowReviewTest, ReadsBeforeWrites) {
    int32_t x = 0, o = 0;
    // The case list below is built while x and o are still 0. Its functions capture them by
    // reference and so see the numbers that this function assigns for their own case.
    auto fresh = [&] {
        NewProcedure(VBVersionCode::VB6);
        x = Declare(u"x", u"Long");
        o = Declare(u"o", u"Object");
    };
    const std::vector<Case> cases = {
        {"a read in the first statement: 299, 300 for an object, no 297",
         [&](FlowReviewTest& t) {
             // Neither variable has a value on any path here, so the findings are the certain
             // ones, 299 and 300, and not the "on some path" rule 297 as well.
             t.Stmt(3, {{RK::Read, x}});
             t.Stmt(4, {{RK::Read, o}});
             t.End(5);
         },
         {{299, 3, 0, ""}, {300, 4, 0, ""}}},
        {"written only in the Else branch, read after End If: 297",
         [&](FlowReviewTest& t) {
             t.Do(3, [](CodeFlow& f) { f.AddIfThen(3, Variant()); });
             t.Stmt(4);
             t.Do(5, [](CodeFlow& f) { f.AddElse(5); });
             t.Stmt(6, {{RK::Write, x}});
             t.Do(7, [](CodeFlow& f) { f.AddEndIf(7); });
             t.Stmt(8, {{RK::Read, x}});
             t.End(9);
         },
         {{297, 8, 0, ""}}},
        {"written only in the Then branch: the walk meets the read on the written path first",
         [&](FlowReviewTest& t) {
             t.Do(3, [](CodeFlow& f) { f.AddIfThen(3, Variant()); });
             t.Stmt(4, {{RK::Write, x}});
             t.Do(5, [](CodeFlow& f) { f.AddEndIf(5); });
             t.Stmt(6, {{RK::Read, x}});
             t.End(7);
         },
         {}},
        {"a read reached only through the handler: no 299",
         [&](FlowReviewTest& t) {
             t.Do(3, [](CodeFlow& f) { f.AddOnError(3, u"Failed"); });
             t.Stmt(4, {{RK::Write, x}});
             t.Do(5, [](CodeFlow& f) { f.AddExitSub(5); });
             t.Label(6, u"Failed:");
             t.Stmt(7, {{RK::Read, x}});
             t.End(8);
         },
         {{297, 7, 0, ""}}},
        {"Set to Nothing on every path, then a read: 300; the first Set is never used",
         [&](FlowReviewTest& t) {
             t.Stmt(3, {{RK::Instantiate, o}});
             t.Stmt(4, {{RK::Clear, o}});
             t.Stmt(5, {{RK::Read, o}});
             t.End(6);
         },
         {{300, 5, 0, ""}, {302, 3, 0, "Object"}}},
        {"Set to Nothing on one path, then a read: 298",
         [&](FlowReviewTest& t) {
             t.Stmt(3, {{RK::Instantiate, o}});
             t.Do(4, [](CodeFlow& f) { f.AddIfThen(4, Variant()); });
             t.Stmt(5, {{RK::Clear, o}});
             t.Do(6, [](CodeFlow& f) { f.AddEndIf(6); });
             t.Stmt(7, {{RK::Read, o}});
             t.End(8);
         },
         {{298, 7, 0, ""}}},
        {"passed ByRef to a parameter whose value is never read: no read",
         [&](FlowReviewTest& t) {
             // An empty record plays the parameter of the called procedure. It is appended without
             // Declare, so it stays outside this procedure's own range of locals. Its InputState
             // is 0, so passing x to it does not count as a read.
             const int32_t receiver = LocalIdents().Append({});
             t.Ref(RK::PassByRefReadOnly, x, receiver);
             t.Stmt(3);
             t.End(4);
         },
         {}},
        {"passed ByRef to a parameter that reads it: a read",
         [&](FlowReviewTest& t) {
             const int32_t receiver = LocalIdents().Append({});
             // The sole difference from the case before: a non-zero InputState says that the
             // receiver uses the incoming value, and the call becomes a read of the unwritten x.
             LocalIdents()[receiver].InputState = 1;
             t.Ref(RK::PassByRefReadOnly, x, receiver);
             t.Stmt(3);
             t.End(4);
         },
         {{299, 3, 0, ""}}},
    };
    RunCases(*this, cases, fresh);
}

TEST_F(FlowReviewTest, LocalsThatAreNeverReadUnwritten) {
    NewProcedure(VBVersionCode::VB6);
    const int32_t counter = Declare(u"Counter", u"Long", u"T");  // Static
    const int32_t index = Declare(u"i", u"Long", u"D7");         // For variable
    const int32_t failure = Declare(u"ex", u"Exception", u"D9");
    const int32_t auto_ = Declare(u"Items", u"Collection", u"DN");  // As New
    const int32_t point = Declare(u"pt", u"PointAPI");
    LocalIdents()[point].TypeRefKind = static_cast<int32_t>(TypeRefKind::Struct);
    LocalIdents()[point].TypeRefNr = 1;
    // Read without any write, which gives 299 or 300 for a plain local. Each of these gets its
    // value in another way: a Static keeps it between calls, a loop or a Catch supplies it, and a
    // record has its fields from the start.
    for (int32_t local : {counter, index, failure, auto_, point}) Stmt(3, {{RK::Read, local}});
    Stmt(4, {{RK::Clear, auto_}});
    Stmt(5, {{RK::Read, auto_}});
    End(6);
    EXPECT_EQ(Review(), std::vector<Found>{});
}

TEST_F(FlowReviewTest, AssignedValuesAndParametersNotUsed) {
    int32_t x = 0, n = 0, arr = 0, byVal = 0, byRef = 0;
    auto fresh = [&] {
        NewProcedure(VBVersionCode::VB6);
        byVal = Declare(u"Amount", u"Currency", u"", PassingMode::ByVal);
        byRef = Declare(u"Total", u"Currency", u"", PassingMode::ByRefByDefault);
        x = Declare(u"x", u"Long");
        // Without a type name the type comes from the type character: "%" is expected in the
        // finding as "Integer".
        n = Declare(u"n", u"", u"D", PassingMode::None, u"%");
        arr = Declare(u"arr", u"Long");
        // Assigning to an array may change a single element, so a second write does not make the
        // first one useless.
        LocalIdents()[arr].IsArray = true;
    };
    const std::vector<Case> cases = {
        {"two assignments without a read: 301 at the first with the declared type",
         [&](FlowReviewTest& t) {
             t.Stmt(3, {{RK::Write, x}});
             t.Stmt(4, {{RK::Write, x}});
             t.Stmt(5, {{RK::Read, x}});
             t.Stmt(6, {{RK::Write, n}});
             t.Stmt(7, {{RK::Write, n}});
             t.Stmt(8, {{RK::Read, n}});
             t.End(9);
         },
         {{301, 3, 0, "Long"}, {301, 6, 0, "Integer"}}},
        {"an assignment followed only by an unresolved jump",
         [&](FlowReviewTest& t) {
             t.Stmt(3, {{RK::Write, x}});
             // The label does not exist in the procedure, so what runs next is unknown and the
             // value might still be read there.
             t.Do(4, [](CodeFlow& f) { f.AddGoto(4, u"Elsewhere", false); });
             t.End(5);
         },
         {}},
        {"an array assigned twice, then read",
         [&](FlowReviewTest& t) {
             t.Stmt(3, {{RK::Write, arr}});
             t.Stmt(4, {{RK::Write, arr}});
             t.Stmt(5, {{RK::Read, arr}});
             t.End(6);
         },
         {}},
        {"a ByVal parameter overwritten before any read: 303 at its declaration, 301 for the write",
         [&](FlowReviewTest& t) {
             // Two separate losses: the caller's value is overwritten unread, and the new value is
             // not read either.
             t.Stmt(3, {{RK::Write, byVal}});
             // The caller receives what is written to a ByRef parameter, so this write counts as
             // used.
             t.Stmt(4, {{RK::Write, byRef}});
             t.End(5);
         },
         {{303, 1, 0, "Currency"}, {301, 3, 0, "Currency"}}},
        {"a ByVal parameter read first",
         [&](FlowReviewTest& t) {
             t.Stmt(3, {{RK::ReadWrite, byVal}});
             t.Stmt(4, {{RK::Read, byVal}});
             t.End(5);
         },
         {}},
    };
    RunCases(*this, cases, fresh);
}

TEST_F(FlowReviewTest, AssignmentReadInCatch) {
    NewProcedure(VBVersionCode::VB2008);
    const int32_t x = Declare(u"x", u"Integer");
    const int32_t ex = Declare(u"ex", u"Exception", u"D9");
    Do(3, [](CodeFlow& f) { f.AddTry(3); });
    Stmt(4, {{RK::Write, x}});
    // The write of ex is logged between AddCatch and the end of the statement, so it belongs to
    // the Catch line.
    Do(5, [&](CodeFlow& f) {
        f.AddCatch(5);
        Ref(RK::Write, ex);
    });
    Stmt(6, {{RK::Read, x}});
    Do(7, [](CodeFlow& f) { f.AddEndTry(7); });
    End(8);
    // The handler may run before the write: a read along some path, but the value is used.
    EXPECT_EQ(Review(), (std::vector<Found>{{297, 6, 0, ""}}));
}

// Both reviews ask the objectness of the parameters and locals; each is found once for both.
TEST_F(FlowReviewTest, RecordsLeftOutOfBothReviews) {
    NewProcedure(VBVersionCode::VB6);
    const int32_t point = Declare(u"pt", u"PointAPI", u"", PassingMode::ByVal);
    const int32_t rect = Declare(u"rc", u"RECT");
    const int32_t x = Declare(u"x", u"Long");
    for (int32_t record : {point, rect}) {
        LocalIdents()[record].TypeRefKind = static_cast<int32_t>(TypeRefKind::Struct);
        LocalIdents()[record].TypeRefNr = 1;
    }
    Stmt(3, {{RK::Read, point}, {RK::Read, rect}, {RK::Read, x}});
    Stmt(4, {{RK::Write, point}, {RK::Write, rect}, {RK::Write, x}});
    End(5);
    EXPECT_EQ(Review(), (std::vector<Found>{{299, 3, 0, ""}, {301, 4, 0, "Long"}}));
    // Asked again of a record outside the procedure's locals, the answer is the table's.
    CFLocalObjectness objectness;
    // The range covers x alone, which puts rect outside it. Asking for x twice checks that a
    // repeated question gets the same answer.
    objectness.Init(x, x);
    EXPECT_EQ(objectness.Of(rect), Objectness::ClassicRecord);
    EXPECT_EQ(objectness.Of(x), Objectness::Value);
    EXPECT_EQ(objectness.Of(x), Objectness::Value);
}

// The same condition text tested twice in a procedure: each test is reported and cuts its branch.
TEST_F(FlowReviewTest, ConditionTestedTwice) {
    for (int32_t line : {2, 5}) {
        Do(line, [line](CodeFlow& f) { f.AddIfThen(line, Variant::FromString(u"Not Debugging")); });
        Stmt(line + 1);
        Do(line + 2, [line](CodeFlow& f) { f.AddEndIf(line + 2); });
    }
    End(8);
    EXPECT_EQ(Review(), (std::vector<Found>{{308, 2, 0, "Not Debugging"},
                                            {308, 5, 0, "Not Debugging"},
                                            {296, 3, 3, "due to run-time conditions"},
                                            {296, 6, 6, "due to run-time conditions"}}));
    EXPECT_EQ(conditionResults, (std::vector<int32_t>{72, 72}));
}

// Each condition text of a procedure is evaluated once, however often it is tested: a few texts
// are told apart by comparison, many through an index.
TEST_F(FlowReviewTest, RepeatedConditionsEvaluatedOnce) {
    const std::u16string_view texts[] = {u"Debugging", u"Not Debugging", u"Unknown > 1"};
    // Six tests use each of the three texts twice; forty make the list long while the number of
    // different texts stays three.
    for (const int32_t tests : {6, 40}) {
        SCOPED_TRACE(tests);
        NewProcedure(VBVersionCode::VB6);
        conditionResults.clear();
        RunTimeNames::asked = 0;
        std::vector<Found> expected;
        for (int32_t i = 0; i < tests; ++i) {
            const int32_t line = 2 + 2 * i;
            const std::u16string_view text = texts[i % 3];
            Do(line,
               [line, text](CodeFlow& f) { f.AddIfThen(line, Variant::FromString(std::u16string(text))); });
            // End If follows at once, so a cut branch holds no statement and no 296 joins the
            // expected list.
            Do(line + 1, [line](CodeFlow& f) { f.AddEndIf(line + 1); });
            if (i % 3 != 2) expected.push_back({308, line, 0, ToUtf8(text)});
        }
        End(2 + 2 * tests);
        EXPECT_EQ(Review(), expected);
        // One question per different text: "Debugging" is asked for twice, since "Not Debugging"
        // is a text of its own, and "Unknown" once.
        EXPECT_EQ(RunTimeNames::asked, 3);
        EXPECT_EQ(conditionResults.size(), expected.size());
    }
}

// Two graphs built at one time keep their condition texts in the one pool: each review reads only
// its own, texts long and short stay as written while the pool's blocks fill, and a condition of
// another type or an empty text is no condition to evaluate.
TEST_F(FlowReviewTest, ConditionsOfGraphsBuiltTogether) {
    const int32_t firstProc = proc;
    // Moved out first, because NewProcedure replaces the graph in flow and would destroy this one.
    std::unique_ptr<CodeFlow> firstFlow = std::move(flow);
    NewProcedure(VBVersionCode::VB6);
    const int32_t secondProc = proc, secondFile = file;
    std::unique_ptr<CodeFlow> secondFlow = std::move(flow);
    std::vector<Found> firstExpected, secondExpected;
    constexpr int32_t kTests = 14;
    for (int32_t i = 0; i < kTests; ++i) {
        const int32_t line = 2 + 2 * i;
        // Up to 4,000 blanks after the name: some texts fill most of a block, some need their own.
        std::u16string text = u"Debugging" + std::u16string(static_cast<size_t>((i * 1237) % 4001), u' ');
        // The blanks do not change the result but stay part of the text, so the expected 308
        // contains them all. The lengths vary with i: 0, 1237, 2474, 3711, then 4948 - 4001 = 947.
        Variant condition = Variant::FromString(text);
        if (i == 3) condition = Variant::FromLong(1);
        if (i == 5) condition = Variant::FromString(u"");
        if (i == 7) condition = kTrue;
        if (condition.Type() == VariantType::String && !condition.StringValue().empty())
            firstExpected.push_back({308, line, 0, ToUtf8(text)});
        // The two graphs take turns, so their texts lie mixed in the pool and a review that read
        // on past its own would meet the other's.
        firstFlow->AddIfThen(line, condition);
        firstFlow->EndStatement(line);
        const std::u16string_view other = i % 2 == 0 ? u"Not Debugging" : u"Unknown > 1";
        secondFlow->AddIfThen(line, Variant::FromString(std::u16string(other)));
        secondFlow->EndStatement(line);
        if (i % 2 == 0) secondExpected.push_back({308, line, 0, ToUtf8(other)});
        for (CodeFlow* graph : {firstFlow.get(), secondFlow.get()}) {
            graph->AddEndIf(line + 1);
            graph->EndStatement(line + 1);
        }
    }
    for (CodeFlow* graph : {firstFlow.get(), secondFlow.get()}) {
        graph->EndProcedure(2 + 2 * kTests);
        graph->EndStatement(2 + 2 * kTests);
    }
    flow = std::move(secondFlow);
    EXPECT_EQ(Review(), secondExpected);
    // Review compares the problems with proc and file, so both go back to the first procedure
    // together with its graph.
    proc = firstProc;
    file = Procs()[firstProc].FileNr;
    // This assignment destroys the second graph, so the first one is reviewed after its neighbour
    // in the pool is gone.
    flow = std::move(firstFlow);
    EXPECT_EQ(Review(), firstExpected);
    EXPECT_NE(file, secondFile);
    EXPECT_NE(proc, secondProc);
}

// Graphs the review leaves alone: too large, broken, or of a procedure with a lambda.
TEST_F(FlowReviewTest, GraphsNotReviewed) {
    // Builds a graph with one certain finding, the stretch after Exit Sub. An empty result below
    // therefore means that the graph was skipped and not that it had nothing to report.
    auto unreachableRun = [&](int32_t statements) {
        NewProcedure(VBVersionCode::VB6);
        Do(2, [](CodeFlow& f) { f.AddExitSub(2); });
        for (int32_t i = 0; i < statements; ++i) Stmt(3 + i);
        End(3 + statements);
    };
    // Start, its join, Exit Sub, the join after it and the end node: five beside the statements.
    unreachableRun(3995);
    ASSERT_EQ(flow->GetNodes().size(), CodeFlow::kMaxReviewedNodes);
    EXPECT_EQ(Review(), (std::vector<Found>{{296, 3, 3997, ""}}));
    unreachableRun(3996);
    ASSERT_EQ(flow->GetNodes().size(), CodeFlow::kMaxReviewedNodes + 1);
    EXPECT_EQ(Review(), std::vector<Found>{});

    unreachableRun(1);
    flow->AddEndIf(4);  // one End If too many
    flow->AddElse(5);
    ASSERT_TRUE(flow->IsBroken());
    EXPECT_EQ(Review(), std::vector<Found>{});

    unreachableRun(1);
    Procs()[proc].HasLambda = true;
    EXPECT_EQ(Review(), std::vector<Found>{});
}

// Phase 2 builds the graphs of a classic module and the real evaluator answers the run-time
// condition. The data-flow rules need the references phase 2 ties to the graph's nodes; the
// module's other procedures are written for them.
TEST(FlowReviewAnalysis, ClassicModule) {
    // The analysis reports to the test's store: the final steps review every graph into it and
    // release it.
    FlowProblems problems;
    // This test does not use the fixture, so its resolver factory is not installed here. The
    // problem store is declared before the analysis and so outlives it, which the pointer in the
    // options needs.
    AnalysisSetupOptions options;
    options.Problems = &problems;
    FreshAnalysis analysis(options);
    UnattendedAnalysisHost host;
    ASSERT_EQ(
        Analysis1::StartAnalysis(
            FromUtf8(CODROVAN_SOURCE_ROOT "/passes/flow/tests/fixtures/Reviews/Reviews.vbp"), false, host),
        AnalysisStartResult::Completed);
    // Shows that the final steps have released the graphs, so the findings below come from the
    // analysis itself and not from a review called by the test.
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) EXPECT_EQ(Procs()[nr].CodeFlow, nullptr);
    std::vector<std::tuple<std::string, int32_t, int32_t, int32_t, std::string>> found;
    for (const auto& r : problems.records) {
        // The store may also hold problems of other rules, so just the five control-flow rules are
        // compared, in the order in which they were reported.
        if (r.kind == Rules::UnreachableCode || r.kind == Rules::LoopRunsOnlyOnce ||
            r.kind == Rules::LoopRunsForever || r.kind == Rules::ConditionAlwaysAtRunTime ||
            r.kind == Rules::DeadLineLabelOrNumber)
            found.emplace_back(ToUtf8(Procs()[r.procNr].Name), r.kind, r.lineNr, r.lastLineNr,
                               ToUtf8(r.text));
    }
    // Lines as the code view counts them, after the hidden Attribute lines.
    const decltype(found) expected = {{"AfterExit", 296, 18, 19, ""},
                                      {"Tracing", 308, 24, 0, "mTracing"},
                                      {"Tracing", 296, 25, 25, "due to run-time conditions"},
                                      {"Spin", 305, 35, 37, ""},
                                      {"Once", 304, 43, 0, ""},
                                      {"Labels", 312, 60, 0, "Unused"}};
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace codrovan
