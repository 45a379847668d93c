/*
 * Tests conditional compilation over small in-memory tables, so that no analysis has to run first.
 * A test adds projects and files to FakeTables, calls Make for a new CompCond, adds constants, and
 * sends directive lines through Walk or straight to HandleCompilerDirective. The outcome is read
 * from the live flags, the constant records, the block stack, the statistics and the recorded
 * problems. Make has to come before Walk and Find, which use the object it built. A second Make
 * starts again with new constants, blocks and counters, while the tables, the problems and the
 * pending directives stay. The last tests read project fixtures from disk and compare name
 * conditions with recorded answers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "devices/formats/tests/TextReportFile.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/text/CommentDirectives.h"
#include "tables/rules/RecordingProblemStore.h"
#include "testsupport/RecordingReport.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/ReportSink.h"

namespace codrovan {
namespace {

// Project and file numbers start at 1, so number N is stored at index N - 1. The at() calls throw
// for 0 or an unknown number, so a wrong number fails the test and never reads a neighbour.
class FakeTables : public CompCondTables {
  public:
    // The defaults describe a VB6 project without VBA whose bitness is still undecided. AddDazavaz
    // fills the first three fields by position, so a new field belongs after them.
    struct Dazavaz {
        int32_t version = 6;
        std::u16string name;
        int32_t fileNr = 0;
        bool vba = false;
        double vbaVersion = 0;
        int32_t bitness = 0;
        bool vba7Code = false;
    };
    // A file has no version of its own; it is looked up through projNr.
    struct File {
        int16_t projNr = 0;
        std::u16string displayName;
    };

    // Adds a project with its project file; returns the project number.
    int16_t AddDazavaz(int32_t version, std::u16string name) {
        // The project file is pushed before its project because both numbers depend on that order:
        // projects.size() + 1 is the number the project is about to get, and files.size() is then
        // the number of the file just pushed. With empty tables the first call gives project 1 and
        // file 1, the second call project 2 and file 2.
        files.push_back({static_cast<int16_t>(projects.size() + 1), name + u".vbp"});
        projects.push_back({version, name, static_cast<int32_t>(files.size())});
        return static_cast<int16_t>(projects.size());
    }
    // The project must exist already, since FileVBVersion goes through it. The returned number
    // counts project files too: after one AddDazavaz the first source is file 2.
    int32_t AddFile(int16_t projNr, std::u16string displayName) {
        files.push_back({projNr, std::move(displayName)});
        return static_cast<int32_t>(files.size());
    }
    // The reference points into a vector, so it must not be kept across another AddDazavaz, which
    // may move the elements.
    Dazavaz& Proj(int16_t projNr) { return projects.at(projNr - 1); }

    int16_t FileDazavaz(int32_t fileNr) const override { return files.at(fileNr - 1).projNr; }
    int32_t FileVBVersion(int32_t fileNr) const override {
        return projects.at(FileDazavaz(fileNr) - 1).version;
    }
    std::u16string FileDisplayName(int32_t fileNr) const override { return files.at(fileNr - 1).displayName; }
    int16_t DazavazCount() const override { return static_cast<int16_t>(projects.size()); }
    int32_t DazavazVBVersion(int16_t projNr) const override { return projects.at(projNr - 1).version; }
    std::u16string DazavazName(int16_t projNr) const override { return projects.at(projNr - 1).name; }
    int32_t DazavazFileNr(int16_t projNr) const override { return projects.at(projNr - 1).fileNr; }
    bool IsVBADazavaz(int16_t projNr) const override { return projects.at(projNr - 1).vba; }
    double VBAVersion(int16_t projNr) const override { return projects.at(projNr - 1).vbaVersion; }
    bool HoldsVBA7Code(int16_t projNr) const override { return projects.at(projNr - 1).vba7Code; }
    int32_t Bitness(int16_t projNr) const override { return projects.at(projNr - 1).bitness; }
    // The one write that goes from CompCond back into the tables; tests read it through
    // Proj(n).bitness, where 0 means that nothing was set.
    void SetBitness(int16_t projNr, int32_t bitness) override { Proj(projNr).bitness = bitness; }

    std::vector<Dazavaz> projects;
    std::vector<File> files;
};

// What the comment directives need of the tables: only designer regions are added here.
class DirectiveTables : public CommentDirectiveTables {
  public:
    int32_t FileCount() const override { return 10; }
    bool IsInSameDazavaz(int32_t, int32_t) const override { return true; }
    bool HoldsParsedSource(int32_t) const override { return true; }
    // An empty text for each file, so the implicit directives of designer regions are the ones a
    // test finds pending.
    std::u16string_view Contents(int32_t) const override { return {}; }
    int32_t CodeStart(int32_t) const override { return 1; }
    int32_t VBVersion(int32_t) const override { return 10; }
    int32_t LineCount(int32_t) const override { return 0; }
    // Adds up the line counts of the designer regions over all files;
    // DesignerRegionsAddOneImplicitDirective checks the sum.
    void AddGeneratedLines(int32_t, int32_t lines) override { generatedLines += lines; }
    void SetGeneratedLines(int32_t, int32_t) override {}
    void AddTotalGeneratedLines(int32_t) override {}
    int32_t MaxVBVersion() const override { return 10; }
    std::vector<NetModule> NetLogModules() const override { return {}; }
    std::vector<Procedure> ProceduresOf(int32_t) const override { return {}; }
    void SetProcLiveness(int32_t, int32_t) override {}
    int32_t DazavazCount() const override { return 0; }
    bool IsVBAHostDazavaz(int32_t) const override { return false; }
    std::vector<int32_t> FilesOfDazavaz(int32_t) const override { return {}; }

    int32_t generatedLines = 0;
};

// Holds everything a CompCond refers to. Nothing is defined up front, so a test that needs
// built-in constants or settings adds them itself after Make.
class CompCondTest : public ::testing::Test {
  protected:
    CompCondTest() {
        // Rule 310 reports a name without a definition and 311 a constant that is never used. The
        // tests pick the problems by these numbers with OfKind.
        problems.SetRule(310, 1, 0, "compconst,undef_compconst");
        problems.SetRule(311, 6, 1, "compconst,dead_compconst");
        directives = std::make_unique<CommentDirectives>(directiveTables, problems);
    }

    // Replaces the previous CompCond, so a reference from an earlier call must not be used
    // afterwards. A new object already holds two entries, the unused number 0 and CODROVAN as
    // number 1.
    CompCond& Make() {
        compCond = std::make_unique<CompCond>(tables, problems, directives.get());
        return *compCond;
    }

    // Runs the lines of one file through the directives the way a reader does: directive lines go
    // to HandleCompilerDirective, and the answer of the last one tells whether a line is live.
    // Returns the live flag of every line, 1-based (index 0 unused).
    std::vector<bool> Walk(int32_t fileNr, const std::vector<std::u16string>& lines, int32_t phase) {
        // Each call pushes a base entry, and Walk never calls Restore. Two walks of balanced files
        // therefore leave two entries in Blocks().
        compCond->InitFile(fileNr);
        // The filler at index 0 makes live[n] the flag of line n.
        std::vector<bool> live{false};
        // Lines before the first directive are live.
        bool current = true;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Only a line whose first character is "#" is handed over. A test of an indented
            // directive has to call HandleCompilerDirective itself.
            if (!lines[i].empty() && lines[i][0] == u'#')
                current =
                    compCond->HandleCompilerDirective(lines[i], phase, static_cast<int32_t>(i + 1), false);
            // A directive line gets the answer it has just produced: a true #If is marked live,
            // the #Else after it dead, and the outermost #End If live again.
            live.push_back(current);
        }
        return live;
    }

    // Compares the exact letter case and returns the first match, so with a project setting and a
    // #Const of the same name it gives the one added first. The pointer is into the constants
    // vector and may go stale when another constant is added, which a mere use of an undefined
    // name does.
    const CompilerConstantRecord* Find(std::u16string_view name) const {
        for (size_t i = 1; i < compCond->Constants().size(); ++i)
            if (compCond->Constants()[i].Name == name) return &compCond->Constants()[i];
        return nullptr;
    }

    // The tables and the problem store are declared before the two objects that refer to them.
    // Members are destroyed in reverse order, so CompCond goes first, then the comment directives,
    // then what they point to.
    FakeTables tables;
    DirectiveTables directiveTables;
    RecordingProblemStore problems;
    std::unique_ptr<CommentDirectives> directives;
    std::unique_ptr<CompCond> compCond;
};

const std::vector<std::u16string> kWin32Block = {
    u"#If Win32 Then",          // 1
    u"    Declare Function A",  // 2
    u"#Else",                   // 3
    u"    Declare Function B",  // 4
    u"#End If",                 // 5
    u"Sub Main()",              // 6
};

TEST_F(CompCondTest, Win32IsLiveInVB6AndUndefinedInVBNet) {
    int16_t vb6 = tables.AddDazavaz(6, u"Classic");
    int16_t net = tables.AddDazavaz(10, u"Modern");
    int32_t classicFile = tables.AddFile(vb6, u"Module1");
    int32_t netFile = tables.AddFile(net, u"Module2");
    CompCond& cc = Make();
    cc.AddBuiltInConstants(vb6);
    cc.AddBuiltInConstants(net);  // VB.NET projects get none

    EXPECT_EQ(Walk(classicFile, kWin32Block, 1),
              (std::vector<bool>{false, true, true, false, false, true, true}));
    EXPECT_TRUE(problems.OfKind(310).empty());

    // The VB6 project's Win32 is not visible in the VB.NET project.
    EXPECT_EQ(Walk(netFile, kWin32Block, 1),
              (std::vector<bool>{false, false, false, true, true, true, true}));
    EXPECT_EQ(Walk(netFile, kWin32Block, 2),
              (std::vector<bool>{false, false, false, true, true, true, true}));
    auto undefined = problems.OfKind(310);
    // The VB.NET file was walked in phase 1 and phase 2, yet there is one problem: uses are
    // counted, and undefined names reported, in phase 1 only.
    ASSERT_EQ(undefined.size(), 1u);
    EXPECT_EQ(undefined[0].fileNr, netFile);
    EXPECT_EQ(undefined[0].lineNr, 1);
    EXPECT_EQ(undefined[0].refType, ProblemRefType::CompilerConstant);
    // Looking up the unknown name added a record for it, so the reference of the problem is an
    // ordinary constant number that GetName can answer.
    EXPECT_EQ(cc.GetName(undefined[0].reference), u"Win32");
    EXPECT_TRUE(cc.Constants()[undefined[0].reference].IsUndefined);
    EXPECT_EQ(cc.Count(CompilerConstantKind::Undefined), 1);
    // Win32 True makes the VB6 project a 32-bit one. The VB.NET project got no built-in constants,
    // so its bitness stays 0.
    EXPECT_EQ(tables.Proj(vb6).bitness, 32);
    EXPECT_EQ(tables.Proj(net).bitness, 0);
}

// Covers which built-in names each kind of project gets, and in which order. The two VBA projects
// share version 7; the VBA version, 6.5 against 7.1, decides whether Vba7 and Win64 are defined.
// The last project has version 6 and gets the VBA 7 set because of the code it holds.
TEST_F(CompCondTest, BuiltInConstantsByProjectKind) {
    int16_t vb3 = tables.AddDazavaz(3, u"Three");
    int16_t vb5 = tables.AddDazavaz(5, u"Five");
    int16_t vb6 = tables.AddDazavaz(6, u"Six");
    int16_t vba6 = tables.AddDazavaz(7, u"Office2003");
    int16_t vba7 = tables.AddDazavaz(7, u"Office2010");
    tables.Proj(vba6).vba = true;
    tables.Proj(vba6).vbaVersion = 6.5;
    tables.Proj(vba7).vba = true;
    tables.Proj(vba7).vbaVersion = 7.1;
    // Modules exported from a workbook and read as a folder: their PtrSafe makes them VBA 7 code.
    int16_t exported = tables.AddDazavaz(6, u"Exported/");
    tables.Proj(exported).vba7Code = true;
    CompCond& cc = Make();
    for (int16_t p : {vb3, vb5, vb6, vba6, vba7, exported}) cc.AddBuiltInConstants(p);
    auto names = [&](int16_t projNr) {
        std::vector<std::u16string> result;
        // The loop runs over the unused entry 0 and CODROVAN as well. They belong to none of the
        // projects asked for, so the project filter leaves them out.
        for (const auto& c : cc.Constants())
            if (c.ProjNr == projNr) result.push_back(c.Name + u"=" + c.ValueText);
        return result;
    };
    EXPECT_TRUE(names(vb3).empty());
    EXPECT_EQ(names(vb5), (std::vector<std::u16string>{u"Win32=True", u"Win16=False"}));
    EXPECT_EQ(names(vb6), (std::vector<std::u16string>{u"Win32=True", u"Win16=False", u"Vba6=False"}));
    // VBA defines Mac, and from VBA 7 Win64, both False for the 32-bit Windows reading.
    EXPECT_EQ(names(vba6),
              (std::vector<std::u16string>{u"Win32=True", u"Win16=False", u"Vba6=True", u"Mac=False"}));
    EXPECT_EQ(names(vba7), (std::vector<std::u16string>{u"Win32=True", u"Win16=False", u"Vba6=True",
                                                        u"Mac=False", u"Vba7=True", u"Win64=False"}));
    // Version 6 with VBA 7 code gets the same six constants as the real VBA 7 project, not the
    // three of VB6.
    EXPECT_EQ(names(exported), names(vba7));
    // The exported modules keep the version of their folder; their PtrSafe Declares are read as
    // a VBA 7 project's are.
    for (int16_t p : {vb3, vb5, vb6, vba6}) EXPECT_FALSE(cc.CompilesAsVBA7(p)) << p;
    EXPECT_TRUE(cc.CompilesAsVBA7(vba7));
    EXPECT_TRUE(cc.CompilesAsVBA7(exported));
    EXPECT_EQ(cc.GetName(1), u"CODROVAN");
    EXPECT_EQ(cc.Constants()[1].Kind, CompilerConstantKind::AnalysisConstant);
    // Entry 0 and a number past the end both give an empty name instead of failing.
    EXPECT_EQ(cc.GetName(0), u"");
    EXPECT_EQ(cc.GetName(1000), u"");
    // The sum over the projects in order is 0 + 2 + 3 + 4 + 6 + 6 = 21.
    EXPECT_EQ(cc.Count(CompilerConstantKind::BuiltIn), 21);
    EXPECT_EQ(tables.Proj(vb5).bitness, 32);
    EXPECT_EQ(tables.Proj(vba7).bitness, 32);  // Win64 False sets no bitness
}

TEST_F(CompCondTest, NestedExcludedBlockCountsOnlyTheOuterLines) {
    int16_t p = tables.AddDazavaz(6, u"P");
    int32_t file = tables.AddFile(p, u"Module1");
    CompCond& cc = Make();
    cc.AddDazavazConstants(u"A = 0 : B = 1", p);
    const std::vector<std::u16string> lines = {
        u"#If A Then",  // 1
        u"x = 1",       // 2
        u"#If B Then",  // 3
        u"y = 1",       // 4
        u"#End If",     // 5
        u"z = 1",       // 6
        u"#End If",     // 7
        u"#If B Then",  // 8
        u"#If A Then",  // 9
        u"a = 1",       // 10
        u"b = 1",       // 11
        u"#End If",     // 12
        u"#End If",     // 13
    };
    std::vector<bool> live = Walk(file, lines, 1);
    // B is 1, but the block lies in an excluded one, so its branch is dead too.
    EXPECT_FALSE(live[4]);
    // The inner #End If gives back the state of the outer block, which is still excluded; it does
    // not make the code live by itself.
    EXPECT_FALSE(live[6]);
    EXPECT_TRUE(live[8]);
    EXPECT_FALSE(live[10]);
    EXPECT_TRUE(live[13]);
    // Excluded: lines 2-6 of the outer block and 10-11 of the inner block of a live one.
    EXPECT_EQ(cc.Statistics().LinesExcludedByIf, 5 + 2);
    // Inside an #If that is not nested: the two outer blocks, 5 + 4 lines.
    EXPECT_EQ(cc.Statistics().LinesInsideIf, 5 + 4);
    // The #If lines are 1, 3, 8 and 9. One inside excluded code counts as well.
    EXPECT_EQ(cc.Statistics().IfDirectiveCount, 4);
    EXPECT_EQ(cc.Statistics().DirectiveLineCount, 8);

    // Phase 2 counts nothing.
    Walk(file, lines, 2);
    // The totals are the same as before the second walk.
    EXPECT_EQ(cc.Statistics().LinesInsideIf, 9);
    EXPECT_EQ(cc.Statistics().DirectiveLineCount, 8);
}

// Reads setting strings of classic and VB.NET projects. Entries are taken from left to right, and
// the first one that defines nothing ends the reading: what came before it stays, what follows is
// lost.
TEST_F(CompCondTest, DazavazSettings) {
    struct Case {
        int32_t version;
        const char16_t* setting;
        // The literal of the value is compared, not the text of the setting. Thus "b = a + 1"
        // after "a = 1" must give b=2, and a string value keeps its quotes.
        std::vector<std::u16string> defined;  // name=literal of the value
    };
    // The version decides how a string is split: a comma ends an entry for version 10, but belongs
    // to the value for version 6. Separators inside quotes do not split, as "x:y" and "Debug,x"
    // show. An empty entry as in "A=1;;B=2" stops the reading, while a separator at the very end
    // does no harm. An apostrophe turns the rest into a comment, so C is not defined in the last
    // case.
    const Case cases[] = {
        {6, u"A = 1 : B = -1", {u"A=1", u"B=-1"}},
        {6, u"A = 1 : B", {u"A=1"}},
        {6, u"A=1,B=2", {}},  // "=" at position 2 of "A=1,B=2": the value does not evaluate
        {6, u"a = 1 : b = a + 1", {u"a=1", u"b=2"}},
        {6, u"A = 1 : B = 1 + : C = 3", {u"A=1"}},
        {6, u"=1 : A = 1", {}},
        {6, u"", {}},
        {10, u"A=1,B=2;C=3", {u"A=1", u"B=2", u"C=3"}},
        {10, u"Config=\"Debug,x\",Trace=True", {u"Config=\"Debug,x\"", u"Trace=True"}},
        {10, u"A=1;;B=2", {u"A=1"}},
        {6, u"A = 1 : B = 2 :", {u"A=1", u"B=2"}},
        {6, u"S = \"x:y\" : T = 1", {u"S=\"x:y\"", u"T=1"}},
        {6, u"A = 1 : ' B = 2 : C = 3", {u"A=1"}},
    };
    for (const Case& c : cases) {
        // The settings are plain ASCII, so each char16_t narrows to one char for the trace text.
        SCOPED_TRACE(std::string(c.setting, c.setting + std::char_traits<char16_t>::length(c.setting)));
        // Empties the tables so that the project is number 1 in each case. The assignment keeps
        // the same object, so the references held by CompCond and its predecessor stay valid.
        tables = FakeTables();
        int16_t p = tables.AddDazavaz(c.version, u"P");
        CompCond& cc = Make();
        cc.AddDazavazConstants(c.setting, p);
        std::vector<std::u16string> defined;
        for (const auto& k : cc.Constants())
            if (k.Kind == CompilerConstantKind::DazavazSetting) {
                defined.push_back(k.Name + u"=" + VariantToVBLiteral(k.Value));
                EXPECT_EQ(k.ProjNr, p);
                // A setting belongs to a project and not to a file. The project file is looked up
                // later, when a problem or a list entry needs one.
                EXPECT_EQ(k.FileNr, 0);
            }
        EXPECT_EQ(defined, c.defined);
        // Adding settings also makes their project the current one.
        EXPECT_EQ(cc.CurrentProj(), p);
        EXPECT_EQ(cc.Count(CompilerConstantKind::DazavazSetting), static_cast<int32_t>(c.defined.size()));
    }
}

// The first true branch of a chain wins and all later ones are dead, even when their own condition
// is true. The second chain starts with a false condition, so there the #ElseIf is the winner.
TEST_F(CompCondTest, ElseIfChainKeepsTheFirstTrueBranch) {
    int16_t p = tables.AddDazavaz(6, u"P");
    int32_t file = tables.AddFile(p, u"Module1");
    CompCond& cc = Make();
    cc.AddDazavazConstants(u"X = 1 : Y = 1 : N = 0", p);
    cc.InitFile(file);
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#If X Then", 1, 1, false));
    EXPECT_EQ(cc.GetCurrentCondition(), u"#If X");
    // Y is 1, but the branch of X was taken already. Y still counts as used here, which is why its
    // count reaches 2 below.
    EXPECT_FALSE(cc.HandleCompilerDirective(u"#ElseIf Y Then", 1, 3, false));
    // The reported condition stays that of the branch taken, not that of the #ElseIf just read.
    EXPECT_EQ(cc.GetCurrentCondition(), u"#If X");
    EXPECT_FALSE(cc.HandleCompilerDirective(u"#Else", 1, 5, false));
    // An #Else has no condition of its own, so the text adds the one of its block behind an
    // apostrophe.
    EXPECT_EQ(cc.GetCurrentCondition(), u"#Else ' X");
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#End If", 1, 7, false));

    EXPECT_FALSE(cc.HandleCompilerDirective(u"#IF N THEN", 1, 8, false));
    // The keyword in lower case, repeated blanks and the comment are all accepted, and the
    // condition text comes out as "#ElseIf Y" without Then.
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#elseif Y  then  ' second", 1, 9, false));
    EXPECT_EQ(cc.GetCurrentCondition(), u"#ElseIf Y");
    // A comment after #Else does not hide the directive.
    EXPECT_FALSE(cc.HandleCompilerDirective(u"#Else ' rest", 1, 10, false));
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#End If", 1, 11, false));
    EXPECT_EQ(cc.Statistics().ElseIfDirectiveCount, 2);
    EXPECT_EQ(cc.Statistics().ElseDirectiveCount, 2);
    EXPECT_EQ(Find(u"Y")->UseCount, 2);
    EXPECT_EQ(Find(u"X")->UseCount, 1);
}

// Directive keywords and constant names are compared in place, in any letter case, and the
// directive keeps no view of the caller's line: each line goes through one buffer that is
// overwritten after every call, as a reader's line buffer is.
TEST_F(CompCondTest, DirectivesAndNamesInAnyCaseFromAReusedBuffer) {
    int16_t p = tables.AddDazavaz(6, u"P");
    int32_t file = tables.AddFile(p, u"Module1");
    CompCond& cc = Make();
    cc.AddDazavazConstants(u"\u00c4rger = -1 : Longer_Name_Than_Seven = 0", p);
    cc.InitFile(file);
    struct Step {
        std::u16string line;
        bool live;
    };
    // Declared outside the loop, so that the next line overwrites the characters an earlier call
    // was given.
    std::u16string buffer;
    // The steps share one block stack, so their order matters. The first four open and close a
    // block, the fifth leaves the state as it is, and the sixth opens the block that stays open
    // until the end of the test.
    for (const Step& step : {
             Step{u"#IF \u00e4RGER THEN", true},                   // Latin-1 letters in the other case
             Step{u"#ELSEIF longer_name_than_seven Then", false},  // a branch already taken
             Step{u"#eLSE", false},                                //
             Step{u"#END IF", true},                               //
             Step{u"#\u0130f \u00c4rger Then", true},              // dotted capital I: no directive
             Step{u"#iF LONGER_NAME_THAN_SEVEN tHEN", false},      //
             Step{u"#ElseIf Not LONGER_name_THAN_seven And \u00e4rger", true},  // no Then
             Step{u"#Const Local_Constant = \u00c4RGER", true},                 //
         }) {
        buffer = step.line;
        EXPECT_EQ(cc.HandleCompilerDirective(buffer, 1, 1, false), step.live) << ToUtf8(step.line);
        // Any view kept of the line would now read as a row of X. The condition and value texts
        // checked after the loop would show it.
        buffer.assign(buffer.size(), u'X');
    }
    EXPECT_EQ(cc.GetCurrentCondition(), u"#ElseIf Not LONGER_name_THAN_seven And \u00e4rger");
    ASSERT_NE(Find(u"Local_Constant"), nullptr);
    // The value text keeps the letter case of the #Const line, although the name it refers to is
    // defined in another case.
    EXPECT_EQ(Find(u"Local_Constant")->ValueText, u"\u00c4RGER");
    EXPECT_EQ(Find(u"\u00c4rger")->UseCount, 3);
    // Used by the #ELSEIF of the first block and by the #iF and #ElseIf of the second. The first
    // of these counts although its branch could no longer be taken.
    EXPECT_EQ(Find(u"Longer_Name_Than_Seven")->UseCount, 3);
    EXPECT_EQ(Find(u"\u00e4RGER"), nullptr);  // no undefined name was added for another case
    // The first and the sixth step.
    EXPECT_EQ(cc.Statistics().IfDirectiveCount, 2);
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#end if", 1, 9, false));
}

TEST_F(CompCondTest, UnevaluableIfOpensAFalseBlock) {
    int16_t p = tables.AddDazavaz(6, u"P");
    int32_t file = tables.AddFile(p, u"Module1");
    CompCond& cc = Make();
    cc.AddDazavazConstants(u"A = 1", p);
    cc.InitFile(file);
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#If A Then", 1, 1, false));
    EXPECT_FALSE(cc.HandleCompilerDirective(u"#If A + Then", 1, 2, false));
    EXPECT_EQ(cc.GetCurrentCondition(), u"#If A +");
    // The failed condition counts as false, so its #Else branch is live.
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#Else", 1, 4, false));
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#End If", 1, 6, false));
    // The outer block is still open and its #Else applies to it.
    EXPECT_EQ(cc.GetCurrentCondition(), u"#If A");
    // A was true, so the #Else of the outer block is dead. The inner block has left no trace in
    // it.
    EXPECT_FALSE(cc.HandleCompilerDirective(u"#Else", 1, 7, false));
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#End If", 1, 9, false));
    // Only the base entry of the file is left.
    EXPECT_EQ(cc.Blocks().size(), 1u);
    EXPECT_EQ(cc.Statistics().IfDirectiveCount, 2);
}

// One name is 0 in the first project, 1 in the second, and unknown in the third. A lookup that
// ignored the project would give all three files the same answer.
TEST_F(CompCondTest, EachDazavazSeesItsOwnSettings) {
    int16_t first = tables.AddDazavaz(6, u"First");
    int16_t second = tables.AddDazavaz(6, u"Second");
    int16_t third = tables.AddDazavaz(6, u"Third");
    int32_t firstFile = tables.AddFile(first, u"A");
    int32_t secondFile = tables.AddFile(second, u"B");
    int32_t thirdFile = tables.AddFile(third, u"C");
    CompCond& cc = Make();
    cc.AddDazavazConstants(u"TRACE_ON = 0", first);
    // The name is written in another letter case than in the code; the lookup finds it all the
    // same.
    cc.AddDazavazConstants(u"Trace_On = 1", second);
    const std::vector<std::u16string> lines = {u"#If TRACE_ON Then", u"x", u"#End If"};
    EXPECT_FALSE(Walk(firstFile, lines, 1)[2]);
    EXPECT_TRUE(Walk(secondFile, lines, 1)[2]);
    // The third project does not borrow a definition from the others: the name counts as
    // undefined, the line is dead, and this is the one problem expected below.
    EXPECT_FALSE(Walk(thirdFile, lines, 1)[2]);
    auto undefined = problems.OfKind(310);
    ASSERT_EQ(undefined.size(), 1u);
    EXPECT_EQ(undefined[0].fileNr, thirdFile);
    // Both definitions are used, so neither is dead.
    cc.GenerateProblems();
    EXPECT_TRUE(problems.OfKind(311).empty());
}

// Follows constants of one project from three sources, built-in, setting and #Const, through
// lookup, the search for unused ones, and the list of definitions.
TEST_F(CompCondTest, ConstDirectivesAndDeadConstants) {
    int16_t p = tables.AddDazavaz(6, u"Proj");
    int32_t file = tables.AddFile(p, u"Module1");
    int32_t other = tables.AddFile(p, u"Module2");
    CompCond& cc = Make();
    cc.AddBuiltInConstants(p);
    cc.AddDazavazConstants(u"LEVEL = 1 : UNUSED = 2", p);
    const std::vector<std::u16string> lines = {
        u"#Const LEVEL = 1 + 2",  // 1: the file's own LEVEL hides the project's
        u"#Const BROKEN = 1 +",   // 2: unevaluable: False
        u"#Const SPARE=4",        // 3: never used
        u"#If LEVEL = 3 Then",    // 4
        u"x",                     // 5
        u"#End If",               // 6
        u"#If BROKEN Then",       // 7
        u"y",                     // 8
        u"#End If",               // 9
    };
    std::vector<bool> live = Walk(file, lines, 1);
    // 1 + 2 gives 3, so the condition holds. With the project's LEVEL of 1 the line would be dead.
    EXPECT_TRUE(live[5]);
    // BROKEN is defined as False, which makes the branch dead without an undefined name being
    // reported.
    EXPECT_FALSE(live[8]);
    const CompilerConstantRecord* level = nullptr;
    // Find would return the project's LEVEL, which was added first, so the search also asks for
    // the kind. The pointer is read before the next walk can add constants.
    for (const auto& c : cc.Constants())
        if (c.Name == u"LEVEL" && c.Kind == CompilerConstantKind::ConstDirective) level = &c;
    ASSERT_NE(level, nullptr);
    // The expression is stored as written, next to its computed value 3.
    EXPECT_EQ(level->ValueText, u"1 + 2");
    EXPECT_EQ(VariantToVBLiteral(level->Value), u"3");
    EXPECT_EQ(level->FileNr, file);
    EXPECT_EQ(level->LineNr, 1);
    EXPECT_EQ(level->UseCount, 1);
    EXPECT_EQ(VariantToVBLiteral(Find(u"BROKEN")->Value), u"False");
    // LEVEL, BROKEN and SPARE. A value that cannot be evaluated still defines its name.
    EXPECT_EQ(cc.Count(CompilerConstantKind::ConstDirective), 3);

    // Another file of the project sees the project's LEVEL, not the #Const of the first file.
    EXPECT_FALSE(Walk(other, {u"#If LEVEL = 3 Then", u"x", u"#End If"}, 1)[2]);

    // #Const lines are read in phase 1 only.
    Walk(file, {u"#Const LATE = 1"}, 2);
    // The #Const was walked in phase 2 and has added nothing.
    EXPECT_EQ(Find(u"LATE"), nullptr);

    cc.GenerateProblems();
    std::vector<std::pair<std::u16string, int32_t>> dead;
    for (const auto& problem : problems.OfKind(311)) {
        dead.emplace_back(cc.GetName(problem.reference), problem.lineNr);
        EXPECT_EQ(problem.refType, ProblemRefType::CompilerConstant);
        EXPECT_EQ(problem.fileNr,
                  cc.GetName(problem.reference) == u"UNUSED" ? tables.DazavazFileNr(p) : file);
    }
    EXPECT_EQ(dead, (std::vector<std::pair<std::u16string, int32_t>>{{u"UNUSED", 0}, {u"SPARE", 3}}));

    // Lists the constants that someone wrote. LEVEL appears twice, once with the project file and
    // once with the source file, and the built-in constants are left out.
    const StringList<int32_t> constants = cc.GetConstants();
    std::vector<std::pair<std::u16string, int32_t>> listed;
    // The list counts its items from 1 up to and including Count().
    for (int32_t i = 1; i <= constants.Count(); ++i)
        listed.emplace_back(constants.Item(i), constants.Data(i));
    EXPECT_EQ(listed, (std::vector<std::pair<std::u16string, int32_t>>{{u"LEVEL", tables.DazavazFileNr(p)},
                                                                       {u"UNUSED", tables.DazavazFileNr(p)},
                                                                       {u"LEVEL", file},
                                                                       {u"BROKEN", file},
                                                                       {u"SPARE", file}}));
}

// A VB4 project may be 16-bit or 32-bit code, so the first use of Win32 or Win16 asks the user.
// The answer then holds for the rest of the analysis, across files and projects.
TEST_F(CompCondTest, VB4QuestionIsAskedOnce) {
    int16_t first = tables.AddDazavaz(4, u"Old1");
    int16_t second = tables.AddDazavaz(4, u"Old2");
    int32_t firstFile = tables.AddFile(first, u"A");
    int32_t secondFile = tables.AddFile(second, u"B");
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbNo);
    Make();
    const std::vector<std::u16string> lines = {u"#If Win32 Then", u"x", u"#ElseIf Win16 Then", u"y",
                                               u"#End If"};
    std::vector<bool> live = Walk(firstFile, lines, 1);
    EXPECT_FALSE(live[2]);
    EXPECT_TRUE(live[4]);
    // This file belongs to another project and still follows the first answer; the list of prompts
    // below must hold one question only.
    live = Walk(secondFile, lines, 1);
    EXPECT_TRUE(live[4]);
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan",
                         u"This VB4 code uses compiler constants Win32 and/or Win16. Analyze as a "
                         u"32-bit project? Choose No to analyze as 16-bit.",
                         MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo)});
    // The project whose code raised the question gets the chosen bitness.
    EXPECT_EQ(tables.Proj(first).bitness, 16);
    // One use in each file, both counted on the same record.
    EXPECT_EQ(Find(u"Win32")->UseCount, 2);
    // Project 0 means that the constant belongs to no single project, so the second project finds
    // it too.
    EXPECT_EQ(Find(u"Win32")->ProjNr, 0);
    // The answer defined both names, so neither is reported as undefined.
    EXPECT_TRUE(problems.OfKind(310).empty());
}

// The designer region is recognized by its English, German and French caption, with or without the
// blanks inside the quotes. Each outermost one becomes an implicit directive that spans its lines.
TEST_F(CompCondTest, DesignerRegionsAddOneImplicitDirective) {
    int16_t p = tables.AddDazavaz(10, u"P");
    int32_t file = tables.AddFile(p, u"Form1");
    Make();
    const std::vector<std::u16string> lines = {
        u"#Region \" Windows Form Designer generated code \"",                     // 1
        u"#Region \"Windows Form Designer generated code\"",                       // 2: nested, adds none
        u"x",                                                                      // 3
        u"#End Region",                                                            // 4
        u"#End Region",                                                            // 5
        u"#Region \"Vom Windows Form Designer generierter Code\"",                 // 6
        u"#End Region",                                                            // 7
        u"#Region \"Code g\u00e9n\u00e9r\u00e9 par le Concepteur Windows Form\"",  // 8
        u"#End Region",                                                            // 9
        u"#Region \"Helpers\"",                                                    // 10
        u"#End Region",                                                            // 11
        u"#Region Helpers",  // 12: no quoted name, ignored
        u"#End Region",      // 13
    };
    // The file is read once in each phase, as in an analysis; the second reading must not add the
    // regions again.
    Walk(file, lines, 1);
    Walk(file, lines, 2);
    const auto& pending = directives->Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].StartLine, 1);
    EXPECT_EQ(pending[0].EndLine, 5);
    EXPECT_EQ(pending[1].StartLine, 6);
    EXPECT_EQ(pending[2].StartLine, 8);
    EXPECT_EQ(pending[2].EndLine, 9);
    EXPECT_EQ(pending[0].FileNr, file);
    // A region counts with its first and last line: 5 - 1 + 1 = 5, then 7 - 6 + 1 = 2 and 9 - 8 +
    // 1 = 2.
    EXPECT_EQ(directiveTables.generatedLines, 5 + 2 + 2);
    EXPECT_EQ(compCond->Blocks().size(), 2u);  // the two base entries
}

// A base entry separates the blocks of one file from those of the file before. A block left open
// in the first file can therefore be neither closed nor continued by directives of the second.
TEST_F(CompCondTest, BlocksNeverReachAcrossFiles) {
    int16_t p = tables.AddDazavaz(6, u"P");
    int32_t first = tables.AddFile(p, u"A");
    int32_t second = tables.AddFile(p, u"B");
    CompCond& cc = Make();
    cc.AddDazavazConstants(u"OFF = 0", p);
    cc.InitFile(first);
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#Else", 1, 1, false));  // stray: nothing open
    // With nothing open the directive changes nothing, and the code stays live.
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#End If", 1, 2, false));
    EXPECT_FALSE(cc.HandleCompilerDirective(u"#If OFF Then", 1, 3, false));  // left open
    cc.InitFile(second);
    // The open #If of the first file lies below the new base entry, so it is neither closed nor
    // allowed to make this file dead.
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#End If", 1, 1, false));
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#Else", 1, 2, false));
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#ElseIf OFF", 1, 3, false));
    // The base entry of the first file, its open #If, and the base entry of the second file.
    EXPECT_EQ(cc.Blocks().size(), 3u);
    // Stray directives are counted although they have no effect, here one #Else in each file.
    EXPECT_EQ(cc.Statistics().ElseDirectiveCount, 2);
    EXPECT_EQ(cc.Statistics().ElseIfDirectiveCount, 1);
    EXPECT_EQ(Find(u"OFF")->UseCount, 1);  // an #ElseIf of no open block evaluates nothing

    // Restore removes the nearest base entry and everything above it.
    EXPECT_FALSE(cc.HandleCompilerDirective(u"#If OFF Then", 2, 4, false));
    // Four entries are on the stack at this point. This removes the #If and the base entry of the
    // second file.
    cc.Restore();
    EXPECT_EQ(cc.Blocks().size(), 2u);
    // Removes the block left open in the first file together with the base entry below it.
    cc.Restore();
    EXPECT_TRUE(cc.Blocks().empty());
    // Nothing is left to remove; the call on an empty stack has no effect.
    cc.Restore();
    EXPECT_TRUE(cc.Blocks().empty());
}

// The last argument says whether the caller has cut the comment. With false it is cut here, with
// true each apostrophe belongs to the condition.
TEST_F(CompCondTest, CommentsAreCutUnlessTheCallerDidIt) {
    int16_t p = tables.AddDazavaz(6, u"P");
    int32_t file = tables.AddFile(p, u"A");
    CompCond& cc = Make();
    cc.InitFile(file);
    // Leading blanks are allowed. The comment has to go before the closing Then is removed,
    // because the comment ends in Then as well.
    EXPECT_TRUE(cc.HandleCompilerDirective(u"  #If True Then ' not Then", 1, 1, false));
    EXPECT_EQ(cc.GetCurrentCondition(), u"#If True");
    // An apostrophe ends the directive even without a blank before it; otherwise the block would
    // stay open and two entries would be left.
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#End If'done", 1, 2, false));
    EXPECT_EQ(cc.Blocks().size(), 1u);
    // Both apostrophes stand inside quotes. The two strings are equal, so the branch is live, and
    // the condition text keeps them in full.
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#If \"'\" = \"'\" Then", 1, 3, true));
    EXPECT_EQ(cc.GetCurrentCondition(), u"#If \"'\" = \"'\"");
}

// Rem starts a comment here just as an apostrophe does, in any letter case.
TEST_F(CompCondTest, RemEndsAVBNetDirectiveLine) {
    int16_t p = tables.AddDazavaz(10, u"P");
    int32_t file = tables.AddFile(p, u"A");
    CompCond& cc = Make();
    cc.InitFile(file);
    EXPECT_FALSE(cc.HandleCompilerDirective(u"#If False Then REM never", 1, 1, false));
    // Once the Rem part is gone, Then is the last word and is removed too.
    EXPECT_EQ(cc.GetCurrentCondition(), u"#If False");
    // Were the rest not cut, the line would not read as an #End If and the block would stay open.
    EXPECT_TRUE(cc.HandleCompilerDirective(u"#End If Rem done", 1, 2, false));
    EXPECT_EQ(cc.Blocks().size(), 1u);
}

// Checks the two free functions without a fixture. True is -1 in VB, but any other number except 0
// also selects a branch, so 2 and 0.5 are true. Text counts by its numeric value, so "1" is true
// and "abc" is false, while the text "True" counts as True. Empty and Null are false. As literals,
// a fraction loses its leading zero and quotes inside a string are doubled.
TEST(CompCondValueTest, ConditionsAndLiterals) {
    struct Case {
        Variant value;
        bool isTrue;
        const char16_t* literal;
    };
    const Case cases[] = {
        {Variant::FromBoolean(true), true, u"True"},
        {Variant::FromBoolean(false), false, u"False"},
        {Variant::FromDouble(0), false, u"0"},
        {Variant::FromDouble(-1), true, u"-1"},
        {Variant::FromDouble(0.5), true, u".5"},
        {Variant::FromLong(2), true, u"2"},
        {Variant::FromString(u"True"), true, u"\"True\""},
        {Variant::FromString(u"1"), true, u"\"1\""},
        {Variant::FromString(u"abc"), false, u"\"abc\""},
        {Variant::FromString(u"say \"hi\""), false, u"\"say \"\"hi\"\"\""},
        {Variant(), false, u"Empty"},
        {Variant::NullValue(), false, u"Null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.literal));
        EXPECT_EQ(IsTrueCondition(c.value), c.isTrue);
        EXPECT_EQ(VariantToVBLiteral(c.value), c.literal);
    }
}

// A setting named Win64 with the value True makes the project a 64-bit one, and the Win32 True
// that follows does not set it back to 32. Win16 False says nothing about the bitness, so the
// second project keeps 0.
TEST_F(CompCondTest, Win64InSettingsSetsTheBitness) {
    int16_t p = tables.AddDazavaz(10, u"P");
    int16_t q = tables.AddDazavaz(10, u"Q");
    CompCond& cc = Make();
    cc.AddDazavazConstants(u"Win64=True,Win32=True", p);
    cc.AddDazavazConstants(u"Win16=False", q);
    EXPECT_EQ(tables.Proj(p).bitness, 64);
    EXPECT_EQ(tables.Proj(q).bitness, 0);
}

// Fills each section of the report and compares it line by line. Within a section the projects and
// the names are sorted: Alpha stands before Zeta although it was added later, and Vba6, Win16,
// Win32 is not the order in which they were defined.
TEST_F(CompCondTest, Report) {
    int16_t classic = tables.AddDazavaz(6, u"Zeta");
    int16_t net = tables.AddDazavaz(10, u"Alpha");
    int32_t file = tables.AddFile(classic, u"Zeta.Module1");
    CompCond& cc = Make();
    cc.AddBuiltInConstants(classic);
    // A setting is printed as written. The computed value follows as a comment only where it
    // differs from the text, so b shows "1 + 1" with 2 behind it, and A shows True alone.
    cc.AddDazavazConstants(u"b = 1 + 1 : A = True", classic);
    cc.AddBuiltinConstant(u"Config", Variant::FromString(u"Debug"), net);
    // Adds one entry to each of two sections: Fast as a #Const definition of the file, and Missing
    // as an undefined name.
    Walk(file, {u"#Const Fast = -1", u"#If Missing Then", u"#End If"}, 1);
    RecordingReport report;
    cc.Report(report);
    const std::vector<std::string> expected = {
        "## Compiler constants",
        "### Compiler constants in project settings",
        "**Zeta**",
        "A = {128:True}",
        "b = {128:1 + 1}{32768: ' 2}",
        "",
        "### #Const definitions",
        "**Zeta.Module1**",
        "#Const Fast = {128:-1}",
        "",
        "### Undefined compiler constants",
        "Missing",
        "",
        "Found in code, values not defined.",
        "Use code review to find where they appear.",
        "Rule: Undefined compiler constant.",
        "",
        "",
        "### Built-in compiler constants",
        "**Alpha**",
        "Config = {128:\"Debug\"}",
        "**Zeta**",
        "Vba6 = {128:False}",
        "Win16 = {128:False}",
        "Win32 = {128:True}",
        "",
        "### Analysis constant",
        "Codrovan defines the following constant for the purpose of analysis:",
        "CODROVAN = {128:True}",
        "",
        "",
    };
    EXPECT_EQ(report.lines, expected);
}

// Each heading stays when there is nothing to list and is followed by None. The hints under the
// undefined constants are left out in that case. CODROVAN is still listed, because every CompCond
// defines it.
TEST_F(CompCondTest, EmptyReportSaysNone) {
    Make();
    RecordingReport report;
    compCond->Report(report);
    const std::vector<std::string> expected = {
        "## Compiler constants",
        "### Compiler constants in project settings",
        "None",
        "",
        "### #Const definitions",
        "None",
        "",
        "### Undefined compiler constants",
        "None",
        "",
        "",
        "### Built-in compiler constants",
        "None",
        "",
        "### Analysis constant",
        "Codrovan defines the following constant for the purpose of analysis:",
        "CODROVAN = {128:True}",
        "",
        "",
    };
    EXPECT_EQ(report.lines, expected);
}

// Sends the same report through a text device to see the layout a reader gets: headings in
// capitals, the main one underlined, and the styled value as plain text.
TEST_F(CompCondTest, ReportAsATextFileThroughTheReportFacade) {
    int16_t proj = tables.AddDazavaz(6, u"Zeta");
    CompCond& cc = Make();
    cc.AddDazavazConstants(u"Debugging = 1", proj);
    TextReportFile file;
    ReportSink& out = ReportSink::Current();
    out.StartReport(0, false);
    out.Title(u"Constants", u"");
    cc.Report(out);
    out.EndReport(true);
    // Read after EndReport, when the report is complete.
    const std::u16string text = file.Text();
    EXPECT_NE(text.find(u"\nConstants\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\nCOMPILER CONSTANTS\n~~~~~~~~~~~~~~~~~~\n\n"
                        u"COMPILER CONSTANTS IN PROJECT SETTINGS\n\nZeta\nDebugging = 1\n\n"),
              std::u16string::npos)
        << ToUtf8(text);
}

TEST_F(CompCondTest, ANewObjectStartsItsStatisticsAtZero) {
    int16_t p = tables.AddDazavaz(6, u"P");
    int32_t file = tables.AddFile(p, u"A");
    Make();
    Walk(file, {u"#If True Then", u"x", u"#Else", u"y", u"#End If"}, 1);
    // The #If, the #Else and the #End If; the two code lines are not directives.
    EXPECT_EQ(compCond->Statistics().DirectiveLineCount, 3);
    Make();
    EXPECT_EQ(compCond->Statistics().DirectiveLineCount, 0);
    EXPECT_EQ(compCond->Statistics().LinesInsideIf, 0);
    // The unused entry 0 and CODROVAN.
    EXPECT_EQ(compCond->Constants().size(), 2u);
}

// A fixture file as the loader hands it over: Windows-1252 bytes (ASCII here), CR LF lines.
std::vector<std::u16string> ReadLines(const std::string& name) {
    // Binary mode keeps the CR LF pairs as they are, since text mode would turn them into LF on
    // Windows and the search below would find none. A missing file gives no bytes and so an empty
    // list.
    std::ifstream in(std::string(CODROVAN_FIXTURES) + "/condcomp/" + name, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::u16string> lines;
    size_t start = 0;
    // Only text that ends in CR LF becomes a line, and a rest after the last pair is dropped: "a",
    // CR LF, "b" gives the single line "a". Each byte widens to one char16_t, which is right for
    // ASCII.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.emplace_back(bytes.begin() + start, bytes.begin() + end);
    return lines;
}

// The value of a setting line "Key=value" of a project file, without its quotes.
std::u16string Setting(const std::vector<std::u16string>& lines, std::u16string_view key) {
    for (const std::u16string& line : lines) {
        // The character after the key must be "=", so the key "A" does not match the line "AB=1".
        // The length test comes first and keeps that index inside the line.
        if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != u'=')
            continue;
        std::u16string value = line.substr(key.size() + 1);
        // Removes one pair of outer quotes. The length test keeps a value that is a single quote
        // from being taken for a pair.
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    // A missing key gives the same empty text as a key without a value.
    return u"";
}

// The text of an MSBuild property element.
std::u16string Property(const std::vector<std::u16string>& lines, std::u16string_view name) {
    // The tags must match exactly and stand on the same line. An element with attributes, or one
    // spread over several lines, is not found.
    const std::u16string open = u"<" + std::u16string(name) + u">";
    const std::u16string close = u"</" + std::u16string(name) + u">";
    for (const std::u16string& line : lines) {
        size_t start = line.find(open);
        size_t end = line.find(close);
        if (start != std::u16string::npos && end != std::u16string::npos) {
            // Moves from the start of the opening tag to the first character of the text, so that
            // <DefineTrace>true</DefineTrace> gives "true".
            start += open.size();
            return line.substr(start, end - start);
        }
    }
    return u"";
}

// Feeds fixture files of a classic and a VB.NET project through the same calls as the other tests,
// so settings, built-in constants and sources work together.
TEST_F(CompCondTest, RealProjectsAndSources) {
    const std::vector<std::u16string> vbp = ReadLines("Classic.vbp");
    const std::vector<std::u16string> vbproj = ReadLines("Modern.vbproj");
    // A missing fixture reads as an empty list. Stopping here names the cause, where later checks
    // would fail for no visible reason.
    ASSERT_FALSE(vbp.empty());
    ASSERT_FALSE(vbproj.empty());
    int16_t classic = tables.AddDazavaz(6, u"Classic");
    int16_t modern = tables.AddDazavaz(10, u"Modern");
    int32_t bas = tables.AddFile(classic, u"modApi");
    int32_t vb = tables.AddFile(modern, u"Module1");
    CompCond& cc = Make();

    // What the project readers hand over.
    cc.AddBuiltInConstants(classic);
    // Pins the text of the fixture, so that a changed file is noticed before the results that
    // depend on it.
    EXPECT_EQ(Setting(vbp, u"CondComp"), u"A = 1 : B = -1");
    cc.AddDazavazConstants(Setting(vbp, u"CondComp"), classic);
    if (Property(vbproj, u"DefineDebug") == u"true")
        cc.AddBuiltinConstant(u"Debug", Variant::FromBoolean(true), modern);
    if (Property(vbproj, u"DefineTrace") == u"true")
        cc.AddBuiltinConstant(u"Trace", Variant::FromBoolean(true), modern);
    cc.AddBuiltinConstant(u"Config", Variant::FromString(u"Debug"), modern);
    EXPECT_EQ(Property(vbproj, u"DefineConstants"), u"A=1,B=2;C=3");
    cc.AddDazavazConstants(Property(vbproj, u"DefineConstants"), modern);
    // Two from the classic project and three from the VB.NET one. Debug, Trace and Config count as
    // built-in.
    EXPECT_EQ(cc.Count(CompilerConstantKind::DazavazSetting), 5);

    std::vector<bool> live = Walk(bas, ReadLines("modApi.bas"), 1);
    EXPECT_TRUE(live[5]);   // Declare from kernel32
    EXPECT_FALSE(live[7]);  // Declare from User
    EXPECT_TRUE(live[11]);  // A And B
    EXPECT_FALSE(live[13]);
    live = Walk(vb, ReadLines("Module1.vb"), 1);
    EXPECT_FALSE(live[4]);  // no Win32 in VB.NET
    EXPECT_TRUE(live[6]);
    EXPECT_TRUE(live[10]);  // DEBUG AndAlso C = 3
    // Debug is found from the spelling DEBUG, so Win32 in the VB.NET source is the only undefined
    // name of both files.
    EXPECT_EQ(problems.OfKind(310).size(), 1u);
    EXPECT_EQ(cc.Statistics().LinesExcludedByIf, 1 + 1 + 1);

    cc.GenerateProblems();
    // B of the .vbp is used together with A; A and B of the .vbproj are not.
    std::vector<std::u16string> dead;
    for (const auto& problem : problems.OfKind(311)) {
        dead.push_back(cc.GetName(problem.reference));
        EXPECT_EQ(problem.fileNr, tables.DazavazFileNr(modern));
        EXPECT_EQ(problem.lineNr, 0);
    }
    EXPECT_EQ(dead, (std::vector<std::u16string>{u"A", u"B"}));
}

// Recorded from the evaluator's answers.
const char kNameAnswersVB6[] =
    "T live T=1 +\n"
    "F dead T=1 F=1 +\n"
    "U dead T=1 F=1 U=1 + U\n"
    "One live T=1 F=1 One=1 U=1 +\n"
    "Zero dead T=1 F=1 One=1 Zero=1 U=1 +\n"
    "S dead T=1 F=1 One=1 Zero=1 S=1 U=1 +\n"
    "ST live T=1 F=1 One=1 Zero=1 S=1 ST=1 U=1 +\n"
    "t live T=2 F=1 One=1 Zero=1 S=1 ST=1 U=1 +\n"
    "  T   live T=3 F=1 One=1 Zero=1 S=1 ST=1 U=1 +\n"
    "Not T dead T=4 F=1 One=1 Zero=1 S=1 ST=1 U=1 +\n"
    "Not F live T=4 F=2 One=1 Zero=1 S=1 ST=1 U=1 +\n"
    "Not U live T=4 F=2 One=1 Zero=1 S=1 ST=1 U=2 + U\n"
    "Not One live T=4 F=2 One=2 Zero=1 S=1 ST=1 U=2 +\n"
    "Not Zero live T=4 F=2 One=2 Zero=2 S=1 ST=1 U=2 +\n"
    "NOT f live T=4 F=3 One=2 Zero=2 S=1 ST=1 U=2 +\n"
    "T Or F live T=5 F=4 One=2 Zero=2 S=1 ST=1 U=2 +\n"
    "F Or F dead T=5 F=6 One=2 Zero=2 S=1 ST=1 U=2 +\n"
    "F or T live T=6 F=7 One=2 Zero=2 S=1 ST=1 U=2 +\n"
    "U Or T live T=7 F=7 One=2 Zero=2 S=1 ST=1 U=3 + U\n"
    "U Or F dead T=7 F=8 One=2 Zero=2 S=1 ST=1 U=4 + U\n"
    "U Or U2 dead T=7 F=8 One=2 Zero=2 S=1 ST=1 U=5 U2=1 + U U2\n"
    "Not U Or F live T=7 F=9 One=2 Zero=2 S=1 ST=1 U=6 U2=1 + U\n"
    "Not T Or F dead T=8 F=10 One=2 Zero=2 S=1 ST=1 U=6 U2=1 +\n"
    "Not F Or U live T=8 F=11 One=2 Zero=2 S=1 ST=1 U=7 U2=1 + U\n"
    "Not U3 Or U4 live T=8 F=11 One=2 Zero=2 S=1 ST=1 U=7 U2=1 U3=1 U4=1 + U3 U4\n"
    "Not T Or Not T dead T=10 F=11 One=2 Zero=2 S=1 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "T Or Not F live T=11 F=12 One=2 Zero=2 S=1 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "One Or F live T=11 F=13 One=3 Zero=2 S=1 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "Not S Or T dead T=11 F=13 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "T And F dead T=12 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "(T) live T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "True live T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "False dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "Not True dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "Empty dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "Nothing dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "Null dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "vbCr dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "_MyType dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 + _MyType\n"
    "T Or dead T=14 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 +\n"
    "Or T dead T=15 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 +\n"
    "Not dead T=15 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 +\n"
    "T F dead T=16 F=15 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 +\n"
    "Not Not T live T=17 F=15 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 +\n"
    "T Or F Or T live T=19 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 +\n"
    "T Xor T dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 +\n"
    "T_1 dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 + T_1\n"
    "a1b dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 + a1b\n"
    "And dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 +\n"
    "Mod dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 +\n"
    "Not Mod dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 +\n"
    "T Or Mod dead T=22 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 +\n"
    "Win32 live Win32=1 T=22 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 +\n"
    "Not Win32 Or F dead Win32=2 T=22 F=17 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 +\n"
    "T Or F Then dead Win32=2 T=23 F=18 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 "
    "Then=2 + Then Then\n"
    "1 live Win32=2 T=23 F=18 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 Then=2 +\n"
    "Not 0 live Win32=2 T=23 F=18 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 Then=2 +\n"
    "T Or 0 live Win32=2 T=24 F=18 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 Then=2 +\n"
    "Not T Or T live Win32=2 T=26 F=18 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 Then=2 "
    "+\n"
    "Not F And F dead Win32=2 T=26 F=20 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 "
    "Then=2 +\n"
    "T Or T And F live Win32=2 T=28 F=21 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 "
    "Then=2 +\n"
    "F And T Or T live Win32=2 T=30 F=22 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 "
    "Then=2 +\n"
    "Not U And T live Win32=2 T=31 F=22 One=3 Zero=2 S=2 ST=1 U=8 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 "
    "Then=2 + U\n"
    "U And T dead Win32=2 T=32 F=22 One=3 Zero=2 S=2 ST=1 U=9 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 Then=2 + "
    "U\n"
    "T And Not F And T Or F live Win32=2 T=34 F=24 One=3 Zero=2 S=2 ST=1 U=9 U2=1 U3=1 U4=1 _MyType=1 T_1=1 "
    "a1b=1 Then=2 +\n"
    "F Or Not T And T dead Win32=2 T=36 F=25 One=3 Zero=2 S=2 ST=1 U=9 U2=1 U3=1 U4=1 _MyType=1 T_1=1 a1b=1 "
    "Then=2 +\n"
    "Not U Or Not U5 And T live Win32=2 T=37 F=25 One=3 Zero=2 S=2 ST=1 U=10 U2=1 U3=1 U4=1 _MyType=1 T_1=1 "
    "a1b=1 Then=2 U5=1 + U U5\n";
// The same conditions in a VB.NET project. Null is an ordinary name there, so it is looked up,
// found undefined and reported, where VB6 knows it as a value. Win32 is undefined as well, so its
// condition is dead and "Not Win32 Or F" is live, the reverse of VB6. The counts are printed in
// the order of the constant numbers, so Win32 stands first for VB6 and only after a1b here, where
// its first use adds it.
const char kNameAnswersNet[] =
    "T live T=1 +\n"
    "F dead T=1 F=1 +\n"
    "U dead T=1 F=1 U=1 + U\n"
    "One live T=1 F=1 One=1 U=1 +\n"
    "Zero dead T=1 F=1 One=1 Zero=1 U=1 +\n"
    "S dead T=1 F=1 One=1 Zero=1 S=1 U=1 +\n"
    "ST live T=1 F=1 One=1 Zero=1 S=1 ST=1 U=1 +\n"
    "t live T=2 F=1 One=1 Zero=1 S=1 ST=1 U=1 +\n"
    "  T   live T=3 F=1 One=1 Zero=1 S=1 ST=1 U=1 +\n"
    "Not T dead T=4 F=1 One=1 Zero=1 S=1 ST=1 U=1 +\n"
    "Not F live T=4 F=2 One=1 Zero=1 S=1 ST=1 U=1 +\n"
    "Not U live T=4 F=2 One=1 Zero=1 S=1 ST=1 U=2 + U\n"
    "Not One live T=4 F=2 One=2 Zero=1 S=1 ST=1 U=2 +\n"
    "Not Zero live T=4 F=2 One=2 Zero=2 S=1 ST=1 U=2 +\n"
    "NOT f live T=4 F=3 One=2 Zero=2 S=1 ST=1 U=2 +\n"
    "T Or F live T=5 F=4 One=2 Zero=2 S=1 ST=1 U=2 +\n"
    "F Or F dead T=5 F=6 One=2 Zero=2 S=1 ST=1 U=2 +\n"
    "F or T live T=6 F=7 One=2 Zero=2 S=1 ST=1 U=2 +\n"
    "U Or T live T=7 F=7 One=2 Zero=2 S=1 ST=1 U=3 + U\n"
    "U Or F dead T=7 F=8 One=2 Zero=2 S=1 ST=1 U=4 + U\n"
    "U Or U2 dead T=7 F=8 One=2 Zero=2 S=1 ST=1 U=5 U2=1 + U U2\n"
    "Not U Or F live T=7 F=9 One=2 Zero=2 S=1 ST=1 U=6 U2=1 + U\n"
    "Not T Or F dead T=8 F=10 One=2 Zero=2 S=1 ST=1 U=6 U2=1 +\n"
    "Not F Or U live T=8 F=11 One=2 Zero=2 S=1 ST=1 U=7 U2=1 + U\n"
    "Not U3 Or U4 live T=8 F=11 One=2 Zero=2 S=1 ST=1 U=7 U2=1 U3=1 U4=1 + U3 U4\n"
    "Not T Or Not T dead T=10 F=11 One=2 Zero=2 S=1 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "T Or Not F live T=11 F=12 One=2 Zero=2 S=1 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "One Or F live T=11 F=13 One=3 Zero=2 S=1 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "Not S Or T dead T=11 F=13 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "T And F dead T=12 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "(T) live T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "True live T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "False dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "Not True dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "Empty dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "Nothing dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 +\n"
    "Null dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 + Null\n"
    "vbCr dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 +\n"
    "_MyType dead T=13 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 + _MyType\n"
    "T Or dead T=14 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 +\n"
    "Or T dead T=15 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 +\n"
    "Not dead T=15 F=14 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 +\n"
    "T F dead T=16 F=15 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 +\n"
    "Not Not T live T=17 F=15 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 +\n"
    "T Or F Or T live T=19 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 +\n"
    "T Xor T dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 +\n"
    "T_1 dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 + T_1\n"
    "a1b dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 + a1b\n"
    "And dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 +\n"
    "Mod dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 +\n"
    "Not Mod dead T=21 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 +\n"
    "T Or Mod dead T=22 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 +\n"
    "Win32 dead T=22 F=16 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 Win32=1 + "
    "Win32\n"
    "Not Win32 Or F live T=22 F=17 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 "
    "Win32=2 + Win32\n"
    "T Or F Then dead T=23 F=18 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 "
    "Win32=2 Then=2 + Then Then\n"
    "1 live T=23 F=18 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 Win32=2 Then=2 "
    "+\n"
    "Not 0 live T=23 F=18 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 Win32=2 "
    "Then=2 +\n"
    "T Or 0 live T=24 F=18 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 Win32=2 "
    "Then=2 +\n"
    "Not T Or T live T=26 F=18 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 Win32=2 "
    "Then=2 +\n"
    "Not F And F dead T=26 F=20 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 "
    "Win32=2 Then=2 +\n"
    "T Or T And F live T=28 F=21 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 "
    "Win32=2 Then=2 +\n"
    "F And T Or T live T=30 F=22 One=3 Zero=2 S=2 ST=1 U=7 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 "
    "Win32=2 Then=2 +\n"
    "Not U And T live T=31 F=22 One=3 Zero=2 S=2 ST=1 U=8 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 "
    "Win32=2 Then=2 + U\n"
    "U And T dead T=32 F=22 One=3 Zero=2 S=2 ST=1 U=9 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 Win32=2 "
    "Then=2 + U\n"
    "T And Not F And T Or F live T=34 F=24 One=3 Zero=2 S=2 ST=1 U=9 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 "
    "a1b=1 Win32=2 Then=2 +\n"
    "F Or Not T And T dead T=36 F=25 One=3 Zero=2 S=2 ST=1 U=9 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 a1b=1 "
    "Win32=2 Then=2 +\n"
    "Not U Or Not U5 And T live T=37 F=25 One=3 Zero=2 S=2 ST=1 U=10 U2=1 U3=1 U4=1 Null=1 _MyType=1 T_1=1 "
    "a1b=1 Win32=2 Then=2 U5=1 + U U5\n";

// The answers of #If conditions built of names, Not and Or over every kind of value a constant
// holds (and undefined names), as the evaluator gives them: each line is the condition, whether
// its block is live, then the use counts of the constants and the names of the problems it added.
TEST_F(CompCondTest, NameConditionsKeepTheirAnswers) {
    // The order must match the recorded answers. Use counts grow from line to line, so a condition
    // inserted in the middle changes every later answer that shows the names it uses. Both sides
    // of an operator are evaluated: "T Or F" also counts F. Not works on the bits of a number, so
    // "Not One" is -2 and live, just like "One". "Not S" has no value for the text "abc", which
    // makes "Not S Or T" dead although T is True.
    const std::vector<std::u16string> conditions = {
        u"T",
        u"F",
        u"U",
        u"One",
        u"Zero",
        u"S",
        u"ST",
        u"t",
        u"  T  ",
        u"Not T",
        u"Not F",
        u"Not U",
        u"Not One",
        u"Not Zero",
        u"NOT f",
        u"T Or F",
        u"F Or F",
        u"F or T",
        u"U Or T",
        u"U Or F",
        u"U Or U2",
        u"Not U Or F",
        u"Not T Or F",
        u"Not F Or U",
        u"Not U3 Or U4",
        u"Not T Or Not T",
        u"T Or Not F",
        u"One Or F",
        u"Not S Or T",
        u"T And F",
        u"(T)",
        u"True",
        u"False",
        u"Not True",
        u"Empty",
        u"Nothing",
        u"Null",
        u"vbCr",
        u"_MyType",
        u"T Or",
        u"Or T",
        u"Not",
        u"T F",
        u"Not Not T",
        u"T Or F Or T",
        u"T Xor T",
        u"T_1",
        u"a1b",
        u"And",
        u"Mod",
        u"Not Mod",
        u"T Or Mod",
        u"Win32",
        u"Not Win32 Or F",
        u"T Or F Then",
        u"1",
        u"Not 0",
        u"T Or 0",
        u"Not T Or T",
        u"Not F And F",
        u"T Or T And F",
        u"F And T Or T",
        u"Not U And T",
        u"U And T",
        u"T And Not F And T Or F",
        u"F Or Not T And T",
        u"Not U Or Not U5 And T",
    };
    for (const int32_t version : {6, 10}) {
        // Both rounds start with project 1 and file 2. Clearing the records as well keeps no
        // problem that refers to constants of the CompCond about to be replaced.
        tables = FakeTables();
        problems.records.clear();
        const int16_t p = tables.AddDazavaz(version, u"P");
        const int32_t file = tables.AddFile(p, u"Module1");
        CompCond& cc = Make();
        // Defines Win32 for version 6 and nothing for version 10.
        cc.AddBuiltInConstants(p);
        // One constant for each kind of value: the two Booleans, a number that is not 0, zero, a
        // text without a numeric value, and the text "True". The colon separates the entries for
        // both versions.
        cc.AddDazavazConstants(u"T = True : F = False : One = 1 : Zero = 0 : S = \"abc\" : ST = \"True\"", p);
        cc.InitFile(file);
        std::string answers;
        int32_t lineNr = 0;
        for (const std::u16string& condition : conditions) {
            // Remembers the end of the list, so that only the problems of this condition are
            // printed with it.
            const size_t problemsBefore = problems.records.size();
            // Each condition takes two line numbers, one for the #If and one for its #End If: 1
            // and 2, then 3 and 4.
            const bool live = cc.HandleCompilerDirective(u"#If " + condition + u" Then", 1, ++lineNr, false);
            // Closes the block at once. Otherwise a dead condition would enclose all the later
            // ones and make them dead too.
            cc.HandleCompilerDirective(u"#End If", 1, ++lineNr, false);
            answers += ToUtf8(condition) + (live ? " live" : " dead");
            // The counts are running totals over all conditions so far, and constants not yet used
            // are left out. When the texts differ, the first differing line shows the condition to
            // look at; later lines may only carry its wrong count along.
            for (size_t i = 1; i < cc.Constants().size(); ++i)
                if (cc.Constants()[i].UseCount != 0)
                    answers += " " + ToUtf8(cc.Constants()[i].Name) + "=" +
                               std::to_string(cc.Constants()[i].UseCount);
            answers += " +";
            // A name stands here once for each problem, so one that is undefined and reported
            // twice by a condition is printed twice, as Then is.
            for (size_t i = problemsBefore; i < problems.records.size(); ++i)
                answers += " " + ToUtf8(cc.GetName(problems.records[i].reference));
            answers += "\n";
        }
        SCOPED_TRACE(version);
        // The whole text is compared at once, and the trace above tells which version failed.
        EXPECT_EQ(answers, version == 6 ? kNameAnswersVB6 : kNameAnswersNet);
    }
}

}  // namespace
}  // namespace codrovan
