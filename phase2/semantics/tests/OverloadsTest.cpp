#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "phase2/semantics/Overloads.h"
#include "phase2/semantics/tests/FakeNameResolution.h"
#include "platform/Utf.h"
#include "tables/ProcModule.h"
#include "tables/tests/TableBuilder.h"

using namespace codrovan;
using codrovan::testing::TableBuilder;

namespace {

constexpr auto kNet = VBVersionCode::VB2010;

class OverloadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        proj_ = tb_.Project(u"Calls", u"/src/Calls.vbproj", {.version = kNet});
        file_ = tb_.File(u"/src/Calls.vb", FileKind::CodeFile, proj_, kNet);
        module_ = tb_.Module(u"Calls", file_, {.kind = ModuleKind::Class});
        caller_ = tb_.Proc(module_, u"Caller", {.declText = u"()", .line = 1, .lastLine = 9});
    }
    int32_t Overload(std::u16string_view parameters, int32_t vbModule = 0) {
        return tb_.Proc(vbModule ? vbModule : module_, u"M",
                        {.modifiers = u"BL", .declText = std::u16string(parameters)});
    }
    std::vector<int32_t> Select(std::vector<int32_t> candidates, std::u16string_view arguments) {
        ProcInfos infos;
        for (const int32_t p : candidates) infos.Add(p);
        std::vector<int32_t> chosen;
        for (const ProcInfo& p :
             Overloads::SelectOverloads(infos, arguments, LocationKind::Procedure, caller_, 2, kNet, false))
            chosen.push_back(p.Nr());
        return chosen;
    }

    codrovan::testing::TypeRulesViewServices views_;
    codrovan::testing::FakeNameResolution names_;
    TableBuilder tb_;
    int32_t proj_ = 0, file_ = 0, module_ = 0, caller_ = 0;
};

TEST_F(OverloadsTest, TheArgumentListSelectsTheMostSpecificOverload) {
    const int32_t asLong = Overload(u"(x As Long)");
    const int32_t asDouble = Overload(u"(x As Double)");
    const int32_t asByte = Overload(u"(x As Byte)");
    const int32_t asSByte = Overload(u"(x As SByte)");
    const int32_t asInteger = Overload(u"(x As Integer)");
    const int32_t asUInteger = Overload(u"(x As UInteger)");
    const int32_t two = Overload(u"(a As Object, b As Object)");
    const int32_t paramArray = Overload(u"(ParamArray x() As Object)");
    const int32_t named = Overload(u"(y As String, Optional z As Long = 0)");
    const int32_t color = tb_.Struct(u"Color", StructKind::Enum, 2, file_, module_);
    const int32_t asEnum = Overload(u"(c As Color)");
    tb_.BuildLogModules();
    LocalIdents()[Procs()[asEnum].FirstParamNr].TypeRefKind = 2;
    LocalIdents()[Procs()[asEnum].FirstParamNr].TypeRefNr = color;

    struct Case {
        std::vector<int32_t> candidates;
        std::u16string arguments;
        std::vector<int32_t> expected;
    };
    const std::vector<Case> cases = {
        {{asDouble, asLong}, u"5", {asLong}},      // Long widens to Double
        {{asEnum, asInteger}, u"0", {asInteger}},  // the strict pass admits only Integer
        {{asEnum, asLong}, u"1", {asLong}},        // 1 never fits an Enum
        {{asSByte, asByte}, u"3", {asByte}},       // relaxed pass, then signedness
        {{asUInteger, asInteger}, u"7", {asInteger}},
        {{paramArray, two}, u"1, 2", {two}},            // no ParamArray share beats a share of 2
        {{asLong, named}, u"z:=1, y:=\"a\"", {named}},  // named arguments choose by parameter name
        {{asLong}, u"\"text\"", {asLong}},              // a single candidate stands unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(Select(c.candidates, c.arguments), c.expected)
            << std::string(c.arguments.begin(), c.arguments.end());
}

// Each removal starts the comparison of the remaining candidates again: the answers must be those
// of comparing every pair afresh, whichever pair removes first.
TEST_F(OverloadsTest, ManyCandidatesLeaveTheMostSpecific) {
    const int32_t asObject = Overload(u"(x As Object)");
    const int32_t asDouble = Overload(u"(x As Double)");
    const int32_t asSingle = Overload(u"(x As Single)");
    const int32_t asLong = Overload(u"(x As Long)");
    const int32_t asInteger = Overload(u"(x As Integer)");
    const int32_t asUInteger = Overload(u"(x As UInteger)");
    const int32_t asShort = Overload(u"(x As Short)");
    const int32_t asString = Overload(u"(x As String)");
    const int32_t objects = Overload(u"(a As Object, b As Object)");
    const int32_t doubleLong = Overload(u"(a As Double, b As Long)");
    const int32_t longDouble = Overload(u"(a As Long, b As Double)");
    tb_.BuildLogModules();

    struct Case {
        std::vector<int32_t> candidates;
        std::u16string arguments;
        std::vector<int32_t> expected;
    };
    const std::vector<Case> cases = {
        {{asObject, asDouble, asLong, asInteger, asString}, u"5", {asInteger}},  // the exact type
        {{asObject, asDouble, asSingle, asLong}, u"CShort(1)", {asLong}},        // the nearest widening
        {{asLong, asSingle, asDouble, asObject}, u"CShort(1)", {asLong}},        // in any order
        {{asObject, asDouble, asLong, asShort}, u"CShort(2)", {asShort}},        // exact, last
        {{asUInteger, asInteger, asLong}, u"CUShort(1)", {asInteger}},           // signed, then wider
        {{asString, asObject}, u"\"a\"", {asString}},
        // Neither of two crossed signatures is better; both stay, in their order.
        {{objects, doubleLong, longDouble}, u"1, 2", {doubleLong, longDouble}},
        {{longDouble, objects, doubleLong}, u"1, 2", {longDouble, doubleLong}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Select(c.candidates, c.arguments), c.expected)
            << std::string(c.arguments.begin(), c.arguments.end());
}

TEST_F(OverloadsTest, CandidatesWhoseArgumentsDoNotMapStandAside) {
    // Named arguments a candidate lacks, required parameters left out and surplus arguments,
    // with the candidates that do not map before, between and after those that do; alone and
    // while the answers are kept.
    const int32_t one = Overload(u"(x As Long)");
    const int32_t optional = Overload(u"(y As String, Optional z As Long = 0)");
    const int32_t two = Overload(u"(x As Long, y As Long)");
    const int32_t text = Overload(u"(y As String)");
    const int32_t three = Overload(u"(x As Long, y As Long, z As Long)");
    tb_.BuildLogModules();
    struct Case {
        std::vector<int32_t> candidates;
        std::u16string arguments;
        std::vector<int32_t> expected;
    };
    const std::vector<Case> cases = {
        {{one, optional, two, text}, u"y:=\"s\"", {optional, text}},
        {{text, two, optional, one}, u"y:=\"s\"", {text, optional}},
        {{three, one, two}, u"y:=1, x:=2", {two}},
        {{two, three, one}, u"1, 2", {two, one}},  // one takes the first argument only
        {{three, text, optional}, u"z:=1, y:=\"a\"", {optional}},
        {{two, three}, u"x:=1, q:=2", {}},
        {{text, one}, u"x:=1, q:=2", {one}},  // as it stands: no name past the parameter count is sought
    };
    for (const bool kept : {false, true}) {
        std::optional<Overloads::KeptAnswersScope> scope;
        if (kept) scope.emplace();
        for (const Case& c : cases)
            EXPECT_EQ(Select(c.candidates, c.arguments), c.expected)
                << ToUtf8(c.arguments) << (kept ? " kept" : "");
    }
}

// Every pair of a pool of overloads, in both orders, and the whole pool, called with each argument
// list: the choices recorded before a selection kept its widening answers per pair of types. The
// pool repeats types across candidates and keeps two known faults as they stand: (Long, Long) and
// (Double, Long) both stay for two Integers, and x() As Long differs from x As Long(). The same
// choices follow while the analysis keeps its answers for all selections, from the first round,
// when each is worked out, and from the second, when every one is kept.
TEST_F(OverloadsTest, PairsOfAPoolChooseAsRecorded) {
    const std::vector<std::u16string_view> pool = {u"(x As Long)",
                                                   u"(x As Double)",
                                                   u"(x As Integer)",
                                                   u"(x As UInteger)",
                                                   u"(x As Object)",
                                                   u"(x As String)",
                                                   u"(x As Integer?)",
                                                   u"(x As Long())",
                                                   u"(x() As Long)",
                                                   u"(c As Color)",
                                                   u"(x As System.Int32)",
                                                   u"(a As Long, b As Long)",
                                                   u"(a As Double, b As Long)",
                                                   u"(a As Object, Optional b As Long = 0)"};
    std::vector<int32_t> procs;
    for (const std::u16string_view parameters : pool) procs.push_back(Overload(parameters));
    const int32_t color = tb_.Struct(u"Color", StructKind::Enum, 2, file_, module_);
    tb_.BuildLogModules();
    LocalIdents()[Procs()[procs[9]].FirstParamNr].TypeRefKind = 2;
    LocalIdents()[Procs()[procs[9]].FirstParamNr].TypeRefNr = color;

    // A pair's choice as one letter: none, the first, the second, both in their order.
    auto letter = [&](int32_t first, int32_t second, std::u16string_view arguments) {
        const std::vector<int32_t> chosen = Select({first, second}, arguments);
        if (chosen.empty()) return '-';
        if (chosen == std::vector<int32_t>{first}) return 'a';
        if (chosen == std::vector<int32_t>{second}) return 'b';
        if (chosen == std::vector<int32_t>{first, second}) return 'c';
        return '?';
    };
    // The positions in the pool of the candidates the whole pool leaves.
    auto positions = [&](const std::vector<int32_t>& chosen) {
        std::string text;
        for (const int32_t p : chosen)
            text += std::to_string(std::find(procs.begin(), procs.end(), p) - procs.begin()) + " ";
        return text;
    };
    struct Case {
        std::u16string arguments;
        std::string forward, backward, whole, wholeBackward;
    };
    const std::vector<Case> cases = {
        {u"5", "abaaacaaabaacbaaacababaacaaaaaaacaacbabababaababababaacbcbcbaabacabaacbcbaababaacbaabaac-bb",
         "babbbcbababbcabbbcbababbcbbbbbbbcbbcababababbababababbcacacabbabcbabbcacabbababbcabbabbc-aa",
         "2 10 13 ", "13 10 2 "},
        {u"CShort(1)",
         "abaaacaaabaacbaaacababaacaaaaaaacaacbcbcbcbaababababaacbcbcbaabacabaacbcbaababaacbaabaac-bb",
         "babbbcbababbcabbbcbababbcbbbbbbbcbbcacacacabbababababbcacacabbabcbabbcacabbababbcabbabbc-aa",
         "2 10 13 ", "13 10 2 "},
        {u"CUShort(1)",
         "abbaacaaabaacbbaacababaacaaaaaaacaacaacaaabaacabababaacbcbcbaabacabaacbcbaababaacbaabaac-bb",
         "baabbcbababbcaabbcbababbcbbbbbbbcbbcbbcbbbabbcbabababbcacacabbabcbabbcacabbababbcabbabbc-aa",
         "2 10 13 ", "13 10 2 "},
        {u"\"a\"",
         "abbbbccabbaabbbbbccbbbaababbacabcaabbbccacbaabbaaaaaaacaaaaaaacccbbaabcccaabbbaabaaabaab-bb",
         "baaaaccaaabbaaaaaccaaabbabaabcbacbbaaaccbcabbaabbbbbbbcbbbbbbbcccaabbacccbbaaabbabbbabba-aa",
         "5 13 ", "13 5 "},
        {u"0", "abaaacaaabaacbaaacababaacaaaaaaacaacbcbcbabaababababaacbcbcbaabacabaacbabaababaacbaabaac-bb",
         "babbbcbababbcabbbcbababbcbbbbbbbcbbcacacababbababababbcacacabbabcbabbcababbababbcabbabbc-aa",
         "2 10 13 ", "13 10 2 "},
        {u"1.5",
         "bbbbcccabbaabaaaaaaaaaaacabcacabcaabbcccacbaabaaaaaaaaccccccaabccbbaabcccaabbbaabaaabaab-bb",
         "aaaacccaaabbabbbbbbbbbbbcbacbcbacbbaacccbcabbabbbbbbbbccccccbbaccaabbacccbbaaabbabbbabba-aa",
         "1 13 ", "13 1 "},
        {u"Nothing",
         "abbbcccabbaacbbbcccbbbaacabcacabcaacbcccacbaacaaaaaaaaccccccaacccbbaaccccaacbbaacaaacaac-bb",
         "baaacccaaabbcaaacccaaabbcbacbcbacbbcacccbcabbcbbbbbbbbccccccbbcccaabbccccbbcaabbcbbbcbbc-aa",
         "4 13 ", "13 4 "},
        {u"1, 2",
         "abaaacaaabcccbaaacababcccaaaaaaaccccbabababbbbabababcccbcbcbbbbacabcccbcbbbbabcccbbbbcccaaa",
         "babbbcbabacccabbbcbabacccbbbbbbbccccabababaaaabababacccacacaaaabcbacccacaaaabacccaaaacccccc",
         "2 10 11 ", "13 12 11 10 2 "},
        {u"CShort(1), CLng(2)",
         "abaaacaaabcccbaaacababcccaaaaaaaccccbcbcbcbbbbabababcccbcbcbbbbacabcccbcbbbbabcccbbbbcccaaa",
         "babbbcbabacccabbbcbabacccbbbbbbbccccacacacaaaabababacccacacaaaabcbacccacaaaabacccaaaacccbbb",
         "2 10 11 ", "11 10 2 "},
        {u"\"a\", 1",
         "abbbbccabbccbbbbbccbbbccbabbacabcccbbbccacbccbbaaaaaaacaaaaaaacccbbccbcccccbbbccbaccbccbabb",
         "baaaaccaaaccaaaaaccaaaccabaabcbacccaaaccbcaccaabbbbbbbcbbbbbbbcccaaccacccccaaaccabccaccacaa",
         "5 13 ", "13 5 "},
    };
    auto check = [&](const char* round) {
        SCOPED_TRACE(round);
        for (const Case& c : cases) {
            std::string forward, backward;
            for (size_t i = 0; i < procs.size(); ++i)
                for (size_t j = i + 1; j < procs.size(); ++j) {
                    forward += letter(procs[i], procs[j], c.arguments);
                    backward += letter(procs[j], procs[i], c.arguments);
                }
            const std::vector<int32_t> reversed(procs.rbegin(), procs.rend());
            const std::string arguments = ToUtf8(c.arguments);
            EXPECT_EQ(forward, c.forward) << arguments;
            EXPECT_EQ(backward, c.backward) << arguments;
            EXPECT_EQ(positions(Select(procs, c.arguments)), c.whole) << arguments;
            EXPECT_EQ(positions(Select(reversed, c.arguments)), c.wholeBackward) << arguments;
        }
    };
    check("each selection on its own");
    const Overloads::KeptAnswersScope kept;
    check("answers kept, first round");
    const int64_t widenings = Overloads::WorkDone().widenings;
    check("answers kept, second round");
    EXPECT_EQ(Overloads::WorkDone().widenings, widenings);
}

// The number of the live scope of kept answers: none outside one, the outermost's inside nested
// ones, and a new one for each later scope, so that what is kept under one is never read under
// the next.
TEST_F(OverloadsTest, EachScopeOfKeptAnswersHasANumberOfItsOwn) {
    EXPECT_EQ(Overloads::KeptAnswersSerial(), 0u);
    uint64_t first = 0;
    {
        const Overloads::KeptAnswersScope outer;
        first = Overloads::KeptAnswersSerial();
        EXPECT_NE(first, 0u);
        {
            const Overloads::KeptAnswersScope inner;
            EXPECT_EQ(Overloads::KeptAnswersSerial(), first);
        }
        EXPECT_EQ(Overloads::KeptAnswersSerial(), first);
    }
    EXPECT_EQ(Overloads::KeptAnswersSerial(), 0u);
    const Overloads::KeptAnswersScope next;
    EXPECT_NE(Overloads::KeptAnswersSerial(), 0u);
    EXPECT_NE(Overloads::KeptAnswersSerial(), first);
}

// While the answers are kept, a selection of the same candidates, argument names and argument
// types is answered as the first one; one whose strict pass admits nothing reads the arguments'
// texts and is worked out each time. The answers, round after round and in any order, are those
// of each selection on its own.
TEST_F(OverloadsTest, KeptSelectionsAnswerAsEachOnItsOwn) {
    const int32_t asLong = Overload(u"(x As Long)");
    const int32_t asDouble = Overload(u"(x As Double)");
    const int32_t asByte = Overload(u"(x As Byte)");
    const int32_t asSByte = Overload(u"(x As SByte)");
    const int32_t asString = Overload(u"(x As String)");
    const int32_t asInteger = Overload(u"(x As Integer)");
    const int32_t named = Overload(u"(y As String, Optional z As Long = 0)");
    const int32_t two = Overload(u"(a As Long, b As Long)");
    const int32_t color = tb_.Struct(u"Color", StructKind::Enum, 2, file_, module_);
    const int32_t asEnum = Overload(u"(c As Color)");
    tb_.BuildLogModules();
    LocalIdents()[Procs()[asEnum].FirstParamNr].TypeRefKind = 2;
    LocalIdents()[Procs()[asEnum].FirstParamNr].TypeRefNr = color;
    struct Case {
        std::vector<int32_t> candidates;
        std::u16string arguments;
    };
    // Pairs of calls alike in all but one thing the answer reads: an argument's type, its text 0,
    // a name, the order of the candidates, a value only the relaxed pass admits or turns away.
    const std::vector<Case> cases = {
        {{asLong, asDouble, asString}, u"5"},
        {{asLong, asDouble, asString}, u"\"5\""},
        {{asLong, asDouble, asString}, u"5.5"},
        {{asDouble, asLong, asString}, u"5"},
        {{asEnum, asInteger}, u"0"},
        {{asEnum, asInteger}, u"1"},
        {{asEnum, asLong}, u"0"},
        {{asByte, asSByte}, u"3"},
        {{asByte, asSByte}, u"300"},
        {{asByte, asSByte}, u"-3"},
        {{asLong, named}, u"z:=1, y:=\"a\""},
        {{asLong, named}, u"y:=\"a\""},
        {{asLong, named, two}, u"1, 2"},
        {{asLong, named, two}, u"\"a\", 2"},
        {{asLong, named, two}, u"x:=1"},
        {{asLong, two}, u""},
        {{asString, asInteger}, u"Nothing"},
        {{asString, asInteger}, u"CShort(1)"},
    };
    std::vector<std::vector<int32_t>> alone;
    for (const Case& c : cases) alone.push_back(Select(c.candidates, c.arguments));
    const Overloads::KeptAnswersScope kept;
    const int64_t before = Overloads::WorkDone().keptSelections;
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < cases.size(); ++i) {
            // Forward, then backward, then forward again.
            const size_t at = round == 1 ? cases.size() - 1 - i : i;
            EXPECT_EQ(Select(cases[at].candidates, cases[at].arguments), alone[at])
                << ToUtf8(cases[at].arguments) << " round " << round;
        }
    // The second and third rounds are answered as the first, but for the selections whose strict
    // pass admits nothing (an Integer for Byte or SByte, for an Enum and Long, three texts).
    const int64_t answered = Overloads::WorkDone().keptSelections - before;
    EXPECT_GT(answered, static_cast<int64_t>(cases.size()));
    EXPECT_LT(answered, 2 * static_cast<int64_t>(cases.size()));
}

// While the answers are kept, an argument is typed once per place where its line cannot matter:
// a literal, or a name whose first word names no parameter or local of the procedure nor the
// procedure; at each call where it can. A parameter's or local's name alone is read from its
// record at each call, without asking the name resolution.
TEST_F(OverloadsTest, KeptArgumentTypesAreOnlyThoseNoLineCanChange) {
    ProcInfos infos;
    infos.Add(Overload(u"(x As Long)"));
    infos.Add(Overload(u"(x As String)"));
    const int32_t withFlag =
        tb_.Proc(module_, u"Other", {.declText = u"(flag As Long)", .line = 10, .lastLine = 20});
    tb_.BuildLogModules();
    // The resolutions three selections on three lines ask for, and one selection alone.
    auto resolutions = [&](std::u16string_view argument, int32_t place, bool kept) {
        std::optional<Overloads::KeptAnswersScope> scope;
        if (kept) scope.emplace();
        names_.calls.clear();
        for (int32_t line = 11; line <= (kept ? 13 : 11); ++line)
            Overloads::SelectOverloads(infos, argument, LocationKind::Procedure, place, line, kNet, false);
        return names_.calls.size();
    };
    struct Case {
        std::u16string argument;
        int32_t place;
        size_t times;  // how many times the selection alone; 0: never asked
    };
    const std::vector<Case> cases = {
        {u"5", withFlag, 1},              // a literal's type name
        {u"CShort(flag)", withFlag, 1},   // a conversion is typed by its type's name
        {u"Calls.Value", withFlag, 1},    // a dotted name of no local
        {u"flag", caller_, 1},            // a parameter of another procedure
        {u"flag", withFlag, 0},           // a parameter of the procedure
        {u"flag.ToString", withFlag, 3},  // its member
        {u"Other.Value", withFlag, 3},    // the procedure's own name
        {u"flag + 1", withFlag, 3},       // an expression
    };
    for (const Case& c : cases) {
        const size_t alone = resolutions(c.argument, c.place, false);
        EXPECT_EQ(alone > 0, c.times > 0) << ToUtf8(c.argument);
        EXPECT_EQ(resolutions(c.argument, c.place, true), c.times * alone) << ToUtf8(c.argument);
    }
}

TEST_F(OverloadsTest, ADerivedOverloadHidesTheBaseProcedureOfTheSameSignature) {
    const int32_t derivedVB = tb_.Module(u"Derived", file_, {.kind = ModuleKind::Class});
    const int32_t base = Overload(u"(x As Long)");
    const int32_t baseOther = Overload(u"(x As String)");
    const int32_t derived = Overload(u"(x As Long)", derivedVB);
    tb_.BuildLogModules();
    tb_.Inherit(tb_.LogOf(derivedVB), tb_.LogOf(module_));
    EXPECT_EQ(Overloads::FindOverloadedProcedures(module_, u"m", tb_.LogOf(derivedVB), 1, 0, 0),
              (std::vector<int32_t>{baseOther, derived}));
    EXPECT_EQ(Overloads::FindOverloadedProcedures(module_, u"m", tb_.LogOf(module_), -1, 0, 0),
              (std::vector<int32_t>{base, baseOther}));
}

TEST_F(OverloadsTest, ProceduresOfTheSameSignatureHashAlike) {
    // The hidden-overload check compares only procedures whose signatures hash alike: the hash
    // must agree with the comparison for every pair, and here it also tells the others apart.
    const std::u16string_view lists[] = {u"()",
                                         u"(x As Long)",
                                         u"(y As long)",
                                         u"(x As System.Int64)",
                                         u"(x As Integer)",
                                         u"(x As System.Int32?)",
                                         u"(x As Integer?)",
                                         u"(x() As Long)",
                                         u"(x As Long())",
                                         u"(x(,) As Long)",
                                         u"(x As String, Optional y As Object = Nothing)",
                                         u"(a As STRING, b As object)",
                                         u"(ParamArray a() As Object)",
                                         u"(x As String, y As Integer)",
                                         u"(x As Integer, y As String)",
                                         u"(x)",
                                         u"(x As Object)"};
    std::vector<int32_t> procs;
    for (const std::u16string_view list : lists) procs.push_back(Overload(list));
    int32_t same = 0;
    for (const int32_t a : procs)
        for (const int32_t b : procs) {
            const bool equal = ProcModule::HasSameSignature(a, b, false);
            same += equal && a != b ? 1 : 0;
            EXPECT_EQ(ProcModule::SignatureHash(a) == ProcModule::SignatureHash(b), equal)
                << ToUtf8(lists[a - procs.front()]) << " / " << ToUtf8(lists[b - procs.front()]);
        }
    // Long, long and System.Int64 (three pairs), the two nullable Integers, Optional aside, and
    // an untyped parameter with an Object one: each pair both ways.
    EXPECT_EQ(same, 2 * 6);
}

TEST_F(OverloadsTest, EachSignatureHidesOnlyItsOwnBaseProcedures) {
    // Three generations of many overloads: each derived procedure hides the base one of its
    // signature, whatever the order of the others.
    const int32_t middleVB = tb_.Module(u"Middle", file_, {.kind = ModuleKind::Class});
    const int32_t lastVB = tb_.Module(u"Last", file_, {.kind = ModuleKind::Class});
    const int32_t baseLong = Overload(u"(x As Long)");
    const int32_t baseString = Overload(u"(x As String)");
    Overload(u"(x As Integer)");  // hidden by Middle's System.Int32
    const int32_t baseShort = Overload(u"(x As Short)");
    const int32_t middleInt = Overload(u"(x As System.Int32)", middleVB);
    const int32_t middleDouble = Overload(u"(x As Double)", middleVB);
    const int32_t lastLong = Overload(u"(x As Int64)", lastVB);
    const int32_t lastDouble = Overload(u"(x As double)", lastVB);
    const int32_t lastByte = Overload(u"(x As Byte)", lastVB);
    tb_.BuildLogModules();
    tb_.Inherit(tb_.LogOf(middleVB), tb_.LogOf(module_));
    tb_.Inherit(tb_.LogOf(lastVB), tb_.LogOf(middleVB));
    EXPECT_EQ(Overloads::FindOverloadedProcedures(module_, u"m", tb_.LogOf(lastVB), 1, 0, 0),
              (std::vector<int32_t>{baseString, baseShort, middleInt, lastLong, lastDouble, lastByte}));
    EXPECT_EQ(Overloads::FindOverloadedProcedures(module_, u"m", tb_.LogOf(middleVB), 1, 0, 0),
              (std::vector<int32_t>{baseLong, baseString, baseShort, middleInt, middleDouble}));
}

TEST_F(OverloadsTest, KeptProcedureListsAnswerAsTheWalks) {
    // Two generations, a property and a procedure another module cannot reach: each question
    // (by argument count, property kind, accessing module, signature) answers as its walk did,
    // and while the answers are kept a question asked again walks nothing.
    const int32_t derivedVB = tb_.Module(u"Derived", file_, {.kind = ModuleKind::Class});
    const int32_t otherFile = tb_.File(u"/src/Other.vb", FileKind::CodeFile, proj_, kNet);
    const int32_t otherVB = tb_.Module(u"Other", otherFile, {.kind = ModuleKind::Class});
    Overload(u"(x As Long)");
    Overload(u"(x As String, y As Long)");
    Overload(u"()");
    tb_.Proc(module_, u"M", {.modifiers = u"PL", .declText = u"(x As Double)"});
    const int32_t property = Overload(u"(x As Object)");
    Procs()[property].PropertyKind = PropertyKind::Get;
    Overload(u"(x As System.Int64)", derivedVB);
    Overload(u"(x As Byte, Optional y As Long = 0)", derivedVB);
    tb_.BuildLogModules();
    tb_.Inherit(tb_.LogOf(derivedVB), tb_.LogOf(module_));
    struct Question {
        int32_t accessing, logModule, callArgs, propertyKind, signature;
    };
    std::vector<Question> questions;
    for (const int32_t accessing : {module_, otherVB})
        for (const int32_t logModule : {tb_.LogOf(module_), tb_.LogOf(derivedVB)})
            for (const int32_t callArgs : {-1, 0, 1, 2})
                for (const int32_t propertyKind : {0, static_cast<int32_t>(PropertyKind::Get)})
                    questions.push_back({accessing, logModule, callArgs, propertyKind, 0});
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        questions.push_back({module_, tb_.LogOf(derivedVB), -1, 0, p});
    auto ask = [&] {
        std::vector<std::vector<int32_t>> answers;
        for (const Question& q : questions)
            answers.push_back(Overloads::FindOverloadedProcedures(q.accessing, u"M", q.logModule, q.callArgs,
                                                                  q.propertyKind, q.signature));
        return answers;
    };
    const std::vector<std::vector<int32_t>> walked = ask();
    const Overloads::KeptAnswersScope kept;
    EXPECT_EQ(ask(), walked);
    const int64_t walks = Overloads::WorkDone().procedureWalks;
    EXPECT_EQ(ask(), walked);
    EXPECT_EQ(Overloads::WorkDone().procedureWalks, walks);
}

TEST_F(OverloadsTest, KeptOverridesAnswerAsTheSearch) {
    // A procedure overridden over two generations, by argument count and property kind: each
    // question answers as the search did, and asked again while the answers are kept, searches
    // nothing.
    const int32_t middleVB = tb_.Module(u"Middle", file_, {.kind = ModuleKind::Class});
    const int32_t lastVB = tb_.Module(u"Last", file_, {.kind = ModuleKind::Class});
    tb_.Proc(module_, u"Run", {.modifiers = u"BO", .declText = u"(x As Long)"});
    const int32_t middleOne = tb_.Proc(middleVB, u"Run", {.modifiers = u"BV", .declText = u"(x As Long)"});
    const int32_t middleTwo =
        tb_.Proc(middleVB, u"run", {.modifiers = u"BVL", .declText = u"(x As Long, y As Long)"});
    const int32_t lastOne = tb_.Proc(lastVB, u"RUN", {.modifiers = u"BV", .declText = u"(x As Long)"});
    const int32_t lastValue = tb_.Proc(lastVB, u"Run", {.modifiers = u"BV", .declText = u"()"});
    Procs()[lastValue].PropertyKind = PropertyKind::Get;
    tb_.BuildLogModules();
    tb_.Inherit(tb_.LogOf(middleVB), tb_.LogOf(module_));
    tb_.Inherit(tb_.LogOf(lastVB), tb_.LogOf(middleVB));
    auto ask = [&] {
        std::vector<std::vector<int32_t>> answers;
        for (const int32_t logModule : {tb_.LogOf(module_), tb_.LogOf(middleVB), tb_.LogOf(lastVB)})
            for (const int32_t count : {0, 1, 2})
                for (const PropertyKind kind : {PropertyKind::None, PropertyKind::Get})
                    answers.push_back(Overloads::OverridingProcedures(logModule, u"run", count, kind));
        return answers;
    };
    const std::vector<std::vector<int32_t>> searched = ask();
    EXPECT_EQ(searched[1], (std::vector<int32_t>{lastValue}));
    EXPECT_EQ(searched[2], (std::vector<int32_t>{middleOne, lastOne}));
    EXPECT_EQ(searched[4], (std::vector<int32_t>{middleTwo}));
    EXPECT_EQ(searched[8], (std::vector<int32_t>{lastOne}));
    const Overloads::KeptAnswersScope kept;
    EXPECT_EQ(ask(), searched);
    const int64_t searches = Overloads::WorkDone().overrideSearches;
    EXPECT_EQ(ask(), searched);
    EXPECT_EQ(Overloads::WorkDone().overrideSearches, searches);
}

TEST_F(OverloadsTest, KeptPartialDeclarationsAnswerAsTheSearch) {
    // A partial class's declaration and its implementation beside a procedure of a class that is
    // not partial: each procedure answers as the search did, and asked again while the answers
    // are kept, searches nothing.
    const int32_t declaration = tb_.Proc(module_, u"Changed", {.modifiers = u"P", .declText = u"()"});
    const int32_t implementation = tb_.Proc(module_, u"Changed", {.modifiers = u"P", .declText = u"()"});
    const int32_t other = tb_.Proc(module_, u"Other", {.declText = u"()"});
    const int32_t plainVB = tb_.Module(u"Plain", file_, {.kind = ModuleKind::Class});
    const int32_t plain = tb_.Proc(plainVB, u"Changed", {.declText = u"()"});
    tb_.BuildLogModules();
    Procs()[declaration].PartialImplementorNr = implementation;
    Procs()[plain].PartialImplementorNr = implementation;  // no partial class: never asked
    LogModules()[tb_.LogOf(module_)].IsPartial = true;
    auto ask = [&] {
        std::vector<int32_t> answers;
        for (int32_t p = 0; p <= Procs().Count() + 1; ++p)
            answers.push_back(Overloads::PartialDeclarationOf(p));
        return answers;
    };
    const std::vector<int32_t> searched = ask();
    EXPECT_EQ(searched[static_cast<size_t>(implementation)], declaration);
    EXPECT_EQ(std::count(searched.begin(), searched.end(), 0),
              static_cast<std::ptrdiff_t>(searched.size()) - 1);
    EXPECT_EQ(searched[static_cast<size_t>(other)], 0);
    const Overloads::KeptAnswersScope kept;
    EXPECT_EQ(ask(), searched);
    const int64_t searches = Overloads::WorkDone().partialSearches;
    EXPECT_EQ(ask(), searched);
    EXPECT_EQ(Overloads::WorkDone().partialSearches, searches);
}

TEST_F(OverloadsTest, RepeatedCallsOfManyOverloadsWorkOutTheirWideningsOnce) {
    // Seventeen overloads of one or two parameters, called on as many lines with arguments of
    // the same few types: while the answers are kept, 40 calls cost the widening answers of 4; on
    // their own each call works out its own.
    const std::vector<std::u16string_view> types = {
        u"Byte",   u"SByte",   u"Short",  u"UShort", u"Integer", u"UInteger", u"Long", u"ULong",   u"Single",
        u"Double", u"Decimal", u"String", u"Char",   u"Object",  u"Boolean",  u"Date", u"Integer?"};
    std::vector<int32_t> procs;
    for (const std::u16string_view type : types)
        procs.push_back(Overload(u"(a As " + std::u16string(type) + u", b As String)"));
    tb_.BuildLogModules();
    const std::vector<std::u16string> arguments = {u"1, \"a\"", u"CShort(2), \"b\"", u"1.5, \"c\"",
                                                   u"CByte(3), \"d\""};
    auto calls = [&](int32_t count) {
        const int64_t before = Overloads::WorkDone().widenings;
        for (int32_t i = 0; i < count; ++i)
            Select(procs, arguments[static_cast<size_t>(i) % arguments.size()]);
        return Overloads::WorkDone().widenings - before;
    };
    const int64_t alone4 = calls(4), alone40 = calls(40);
    EXPECT_GE(alone40, 9 * alone4);
    const Overloads::KeptAnswersScope kept;
    const int64_t kept4 = calls(4);
    EXPECT_GT(kept4, 0);
    EXPECT_EQ(calls(36), 0);
}

}  // namespace
