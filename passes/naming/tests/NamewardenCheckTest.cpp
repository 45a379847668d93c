/*
 * Runs the naming checks over small hand-built tables and compares the problems they record with
 * the expected names, lines and references. The fixture sets up one VB6 project with a form and a
 * module; the tests add their own items, call the check functions and read the results back
 * through Naming and FailedNames. The last test puts a scripted host in place of the user
 * interface and logs its calls, to see when the naming command runs detection again. The settings
 * section is shared by the whole process, so it is deleted before and after a test.
 */
#include <gtest/gtest.h>

#include "passes/naming/Namewarden.h"
#include "passes/naming/tests/NamingTestSupport.h"
#include "platform/SettingsStore.h"
#include "tables/rules/RuleNumbers.h"
#include "tables/tests/TestTableServices.h"
#include "testsupport/RecordingGauge.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using Found = RecordingProblemStore::Record;

// Problems pile up in the inherited store over the length of a test, so a test that runs a check
// twice clears the records in between. Results are compared in the order they were recorded.
class NamewardenCheckTest : public NamingTest {
  protected:
    // The views answer as their interface does: nothing above the tables is assembled here.
    codrovan::testing::PlainViewServices plainViews_;
    void SetUp() override {
        NamingTest::SetUp();
        // The settings store outlives the test. A standard selected by an earlier test would
        // otherwise still be in force here.
        SettingsStore::Instance().DeleteSection(u"Options\\Namewarden");
        projNr = AddProject(u"Proj", VBVersionCode::VB6, u"/p/Proj.vbp");
        form = AddSource(u"/p/frmMain.frm", FileKind::Form, projNr, u"frmMain");
        module = AddSource(u"/p/modMain.bas", FileKind::Module, projNr, u"Helpers");
        // The declarations entry is the module's first procedure. Problems of module-level
        // identifiers, structures and structure entries are expected to carry its number, so it
        // has to exist before a check runs.
        Files()[module].FirstProcNr = AddProc(module, u"(declarations)", 1, ScopeLevel::Private);
        Procs()[Files()[module].FirstProcNr].IsDeclarations = true;
        // Prepare comes after the switches and records of a standard are set. Here the defaults
        // are prepared unchanged; tests that need other switches prepare a standard of their own.
        standard.Prepare();
    }
    void TearDown() override {
        SettingsStore::Instance().DeleteSection(u"Options\\Namewarden");
        NamingTest::TearDown();
    }
    std::vector<Found> Naming() const { return problems.OfKind(Rules::Namewarden); }
    // The names the problems were raised for, taken from "<name>" of their texts.
    std::vector<std::u16string> FailedNames() const {
        std::vector<std::u16string> names;
        for (const Found& record : Naming()) {
            // For a text starting with "<Digit>", open is 0 and close is 6, so five characters
            // from position 1 are taken. A text without "<" is kept whole and so shows up in the
            // failed comparison; one without the closing ">" is taken to its end.
            const size_t open = record.text.find(u'<');
            const size_t close = record.text.find(u'>', open);
            names.push_back(open == std::u16string::npos ? record.text
                                                         : record.text.substr(open + 1, close - open - 1));
        }
        return names;
    }
    // Level is the nesting depth: the form itself is 0, the controls on it are 1, and menus go
    // deeper. The returned number indexes the control table and is what a problem gives as its
    // reference.
    int32_t AddCtrlOf(int32_t fileNr, std::u16string name, std::u16string className, uint8_t level,
                      bool arrayMember = false) {
        const int32_t nr = AddCtrl(fileNr, std::move(name), level);
        Ctrls()[nr].ClassName = std::move(className);
        Ctrls()[nr].IsArrayMember = arrayMember;
        return nr;
    }

    // The default standard, ready to use once SetUp has run.
    Standards standard;
    // Table numbers, not pointers, so they stay usable while a test appends further rows.
    int32_t projNr = 0, form = 0, module = 0;
};

TEST_F(NamewardenCheckTest, ControlsArraysAndMenus) {
    AddCtrlOf(form, u"frmMain", u"Form", 0);
    // Five members share the name Digit and the class of a control array. The expected list holds
    // Digit once, so an array is reported once for its form and not once for each member.
    for (int i = 0; i < 5; ++i) AddCtrlOf(form, u"Digit", u"CommandButton", 1, true);
    const int32_t textBox = AddCtrlOf(form, u"Total", u"TextBox", 1);
    AddCtrlOf(form, u"File", u"Menu", 1);
    // This one carries the mnu prefix and passes, while the menus above and below it lack the
    // prefix and are reported.
    AddCtrlOf(form, u"mnuFileExport", u"Menu", 2);
    AddCtrlOf(form, u"Text", u"Menu", 3);
    // A second form: its own array of the same name is tested again, its menus start afresh.
    const int32_t other = AddSource(u"/p/frmOther.frm", FileKind::Form, projNr, u"frmOther");
    AddCtrlOf(other, u"frmOther", u"Form", 0);
    // Digit was already reported on the first form, and the name differs only in case. It must
    // still be reported here, so what the check remembers about arrays may not carry over from one
    // form to the next.
    AddCtrlOf(other, u"digit", u"CommandButton", 1, true);
    AddCtrlOf(other, u"Text", u"Menu", 3);
    Namewarden::CheckControlNames(standard, problems, nullptr);
    EXPECT_EQ(FailedNames(),
              (std::vector<std::u16string>{u"Digit", u"Total", u"File", u"Text", u"digit", u"Text"}));
    const Found total = Naming()[1];
    EXPECT_EQ(total.fileNr, form);
    EXPECT_EQ(total.procNr, 0);
    EXPECT_EQ(total.lineNr, 1);
    EXPECT_EQ(total.reference, textBox);
    EXPECT_EQ(total.refType, ProblemRefType::Control);
    EXPECT_EQ(total.value, 0);
    EXPECT_EQ(total.vbModuleNr, 0);
    EXPECT_EQ(total.lastLineNr, 0);
}

TEST_F(NamewardenCheckTest, NamesTheLanguageOrTheDesignerGivesAreNeverReported) {
    // Def-typed variables (DefLng L), handlers and their parameters, implementing procedures'
    // parameters, events, operators, constructors, Overrides, Declares.
    Files()[module].DefTypes[u'L' - u'A'] = 3;
    AddIdent(module, u"lCount", 3, ScopeLevel::Private);
    const int32_t handler = AddProc(form, u"Form_Click", 5, ScopeLevel::Private);
    // The flag exempts the procedure's own name as well as its parameter x; neither appears in the
    // expected list.
    Procs()[handler].IsEventHandler = true;
    AddLocal(handler, u"x", 5, true);
    const int32_t implementing = AddProc(module, u"IShape_Draw", 7, ScopeLevel::Private);
    Procs()[implementing].IsImplementation = true;
    AddLocal(implementing, u"y", 7, true);
    Procs()[AddProc(module, u"Changed", 9, ScopeLevel::Public)].IsEvent = true;
    Procs()[AddProc(module, u"Declared", 10, ScopeLevel::Public)].IsDeclare = true;

    // Operators, constructors and custom event parts need a VB.NET project, so they go into a
    // second project with a file of its own.
    const int32_t netProj = AddProject(u"Net", VBVersionCode::VB2008, u"/p/Net.vbproj");
    const int32_t net = AddSource(u"/p/Money.vb", FileKind::CodeFile, netProj, u"Money");
    const int32_t setter = AddProc(net, u"mAmount", 3, ScopeLevel::Private, PropertyKind::Set);
    const int32_t value = AddLocal(setter, u"Value", 3, true);
    // The Value parameter of a Set accessor is exempt, but the property name mAmount is the user's
    // choice and is still reported.
    LocalIdents()[value].Passing = PassingMode::ByVal;
    Procs()[AddProc(net, u"+", 5, ScopeLevel::Public)].IsOperator = true;
    Procs()[AddProc(net, u"New", 7, ScopeLevel::Public)].Role = ProcRole::Constructor;
    Procs()[AddProc(net, u"ToString", 9, ScopeLevel::Public)].Modifiers = u"BV";
    const int32_t part = AddProc(net, u"Changed", 11, ScopeLevel::Public);
    Procs()[part].CustomEventPart = CustomEventPart::AddHandler;

    // The three passes append to the same store, so a name wrongly reported by any of them would
    // lengthen the one list compared below.
    Namewarden::CheckProcNames(standard, problems, nullptr);
    Namewarden::CheckIdents(standard, problems, nullptr);
    Namewarden::CheckLocalIdents(standard, problems, nullptr);
    // Implementing procedures themselves are named by the user.
    EXPECT_EQ(FailedNames(), (std::vector<std::u16string>{u"IShape_Draw", u"mAmount"}));
}

TEST_F(NamewardenCheckTest, ParametersOfDeclaresFollowCheckParams) {
    const int32_t declare = AddProc(module, u"GetTickCount", 3, ScopeLevel::Public);
    Procs()[declare].IsDeclare = true;
    AddLocal(declare, u"a", 3, true);
    const int32_t imported = AddProc(module, u"Beep", 4, ScopeLevel::Public);
    Procs()[imported].IsDllImport = true;
    AddLocal(imported, u"b", 4, true);
    const int32_t sub = AddProc(module, u"Run", 5, ScopeLevel::Public);
    AddLocal(sub, u"c", 5, true);
    // Parameter a belongs to a Declare, b to a DllImport procedure and c to an ordinary one. With
    // TestPrivateOnly a and b drop out while c stays, although Run itself is public.
    const std::vector<std::pair<CheckLevel, std::vector<std::u16string>>> cases = {
        {CheckLevel::Test, {u"a", u"b", u"c"}},
        {CheckLevel::TestPrivateOnly, {u"c"}},
        {CheckLevel::Ignore, {}},
    };
    for (const auto& [level, expected] : cases) {
        problems.records.clear();
        // A fresh standard is made for each level because the switch has to be set before Prepare.
        Standards params;
        params.Switches.CheckParams = level;
        params.Prepare();
        Namewarden::CheckLocalIdents(params, problems, nullptr);
        EXPECT_EQ(FailedNames(), expected) << static_cast<int>(level);
    }
}

TEST_F(NamewardenCheckTest, StructsTakeTheirEntriesAlong) {
    const int32_t privateEnum = AddStruct(module, u"Colour", StructKind::Enum, 3, {u"Red"});
    Structs()[privateEnum].Scope = ScopeLevel::Private;
    const int32_t publicType = AddStruct(module, u"Pair", StructKind::Type, 6, {u"First", u"Labels"});
    // The entry First has the enum above as its type, linked by kind and table number. Labels is a
    // String array instead, described by its bounds and text.
    Structs()[publicType].Entries[0].TypeRefKind = static_cast<int32_t>(TypeRefKind::Struct);
    Structs()[publicType].Entries[0].TypeRefNr = privateEnum;
    Structs()[publicType].Entries[1].Bounds = u"(1 To 2)";
    Structs()[publicType].Entries[1].Text = u"String";
    // The base shifts the numbers by which entries are referred to. Labels has index 1 in its
    // structure, so its expected reference is 1 + 1 + 1 = 3.
    Structs()[publicType].EntryBase = 1;

    Namewarden::CheckStructNames(standard, problems);
    // Enum constants need no affix by default.
    EXPECT_EQ(FailedNames(), (std::vector<std::u16string>{u"Colour", u"Pair", u"First", u"Labels"}));
    const Found labels = Naming()[3];
    EXPECT_EQ(labels.refType, ProblemRefType::StructEntry);
    EXPECT_EQ(labels.reference, 3);  // entry base 1, second entry
    // Entries are reported on the line where their structure starts, which is 6 for Pair.
    EXPECT_EQ(labels.lineNr, 6);
    EXPECT_EQ(labels.procNr, Files()[module].FirstProcNr);

    // Public structures left out, and a name on the ignore list, take their entries with them.
    problems.records.clear();
    Standards privateOnly;
    // The two structures leave by different ways: Pair because it is public, Colour through the
    // ignore record. First and Labels would fail if they were tested on their own, so an empty
    // result shows that entries follow their structure.
    privateOnly.Switches.CheckStructs = CheckLevel::TestPrivateOnly;
    privateOnly.Add(u"Colour", u"", u"", NamingRecordKind::Ignore);
    privateOnly.Prepare();
    Namewarden::CheckStructNames(privateOnly, problems);
    // The message is evaluated only when the expectation fails, that is when there is at least one
    // name, so front is not called on an empty list.
    EXPECT_TRUE(Naming().empty()) << ToUtf8(FailedNames().front());
}

TEST_F(NamewardenCheckTest, EveryItemKindHasItsReferenceAndLine) {
    const int32_t ident = AddIdent(module, u"Count", 4, ScopeLevel::Public);
    // The items below give their types in different ways, here by name and further down by type
    // character. None of the names has an affix, so one problem is expected for each.
    Idents()[ident].TypeName = u"Integer";
    const int32_t constant = AddIdent(module, u"Limit", 5, ScopeLevel::Private, true);
    Idents()[constant].TypeChar = u"%";
    const int32_t proc = AddProc(module, u"Run", 7, ScopeLevel::Public);
    const int32_t local = AddLocal(proc, u"total", 8, false, true);
    LocalIdents()[local].TypeChar = u"&";
    const int32_t structNr = AddStruct(module, u"Pair", StructKind::Type, 10, {});
    const int32_t net = AddSource(u"/p/Money.vb", FileKind::CodeFile,
                                  AddProject(u"Net", VBVersionCode::VB2008, u"/p/Net.vbproj"), u"Money");
    const int32_t logNr = VBModules()[ModuleOf(net)].LogModule;
    LogModules()[logNr].Kind = ModuleKind::Class;
    LogModules()[logNr].MainVBModule = ModuleOf(net);
    LogModules()[logNr].VBVersion = VBVersionCode::VB2008;
    VBModules()[ModuleOf(net)].DeclarationLine = 3;

    // The whole run goes through its passes in a fixed order, and the expected rows follow it:
    // procedures, identifiers, local identifiers, modules, structures. A change of that order
    // breaks this comparison.
    Namewarden::CheckDazavaz(problems, nullptr);
    struct Expected {
        std::u16string name;
        int32_t fileNr, procNr, lineNr, reference;
        ProblemRefType refType;
    };
    const int32_t firstProc = Files()[module].FirstProcNr;
    const std::vector<Expected> expected = {
        {u"Run", module, proc, 7, proc, ProblemRefType::Procedure},
        {u"Count", module, firstProc, 4, ident, ProblemRefType::GlobalIdent},
        {u"Limit", module, firstProc, 5, constant, ProblemRefType::GlobalIdent},
        {u"total", module, proc, 8, local, ProblemRefType::LocalIdent},
        {u"Helpers", module, 0, 1, module, ProblemRefType::File},
        {u"Money", net, 0, 3, logNr, ProblemRefType::LogicalModule},
        {u"Pair", module, firstProc, 10, structNr, ProblemRefType::Struct},
    };
    const auto records = Naming();
    const auto names = FailedNames();
    // This ends the test when the counts differ, so the loop cannot read past the end of either
    // list.
    ASSERT_EQ(records.size(), expected.size()) << ::testing::PrintToString(names);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(names[i], expected[i].name) << i;
        EXPECT_EQ(records[i].fileNr, expected[i].fileNr) << i;
        EXPECT_EQ(records[i].procNr, expected[i].procNr) << i;
        EXPECT_EQ(records[i].lineNr, expected[i].lineNr) << i;
        EXPECT_EQ(records[i].reference, expected[i].reference) << i;
        EXPECT_EQ(records[i].refType, expected[i].refType) << i;
        EXPECT_EQ(records[i].lastLineNr, 0) << i;
    }
}

TEST_F(NamewardenCheckTest, TheGaugeAdvancesByTheTableCountsSixtyFourAtATime) {
    for (int i = 0; i < 130; ++i) AddIdent(module, u"g" + U16(std::to_string(i)), 2 + i, ScopeLevel::Private);
    for (int i = 0; i < 3; ++i) AddCtrlOf(form, u"cmd" + U16(std::to_string(i)), u"CommandButton", 1);
    AddStruct(module, u"TPair", StructKind::Type, 200, {});
    RecordingGauge gauge;
    // Setting the maximum is recorded as a call too, so the log is cleared before the run.
    gauge.Max(1000);
    gauge.ClearCalls();
    Namewarden::CheckDazavaz(problems, &gauge);
    // Procedures 1, controls 3, identifiers 64 + 64 + 2, no locals, files 3, structs 1.
    EXPECT_EQ(gauge.Calls(),
              (std::vector<std::string>{"Add 1", "Add 3", "Add 64", "Add 64", "Add 2", "Add 3", "Add 1"}));
    // The steps add up to 1 + 3 + 130 + 3 + 1 = 138, the sum of the table counts. A gauge whose
    // maximum is that sum ends exactly full.
    EXPECT_EQ(gauge.Value(), Procs().Count() + Ctrls().Count() + Idents().Count() + LocalIdents().Count() +
                                 Files().Count() + Structs().Count());
}

TEST_F(NamewardenCheckTest, AnErrorInTheIdentifiersWarnsOnceAndTheNextPassesRun) {
    const int32_t broken = AddIdent(module, u"Count", 4, ScopeLevel::Public);
    // The prompt expected below quotes the whole declaration, Public Count As Integer, so the type
    // is filled in here.
    Idents()[broken].TypeName = u"Integer";
    Idents()[broken].ModifierLetters = u"B";
    // A physical module out of the table makes the scope lookup fail.
    Idents()[broken].VBModuleNr = 99;
    // This identifier follows the broken one and would fail the check if it were reached. It is
    // missing from the results because the error ends the pass instead of skipping one item.
    AddIdent(module, u"Other", 5, ScopeLevel::Public);
    const int32_t proc = AddProc(module, u"Run", 7, ScopeLevel::Public);
    AddLocal(proc, u"x", 8, false);
    ScriptedPrompts prompts;
    // Prompts are answered from a queue, so the answer has to be there before the check runs.
    prompts.Answer(MsgBoxResult::vbOK);
    Namewarden::CheckDazavaz(problems, nullptr);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text,
              u"Error 9 Subscript out of range in Namewarden.CheckIdents with Public Count As Integer");
    EXPECT_EQ(prompts.Prompts()[0].icon, MsgBoxIcon::vbExclamation);
    const auto names = FailedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), u"Other"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), u"x"), 1);  // the local identifiers still ran
    // The running mark must be cleared even though a pass ended with an error.
    EXPECT_FALSE(Namewarden::IsRunning());
}

// The naming command's host, scripted.
class ScriptedHost : public NamewardenHost {
  public:
    // Plays the selection dialog: logs the name it was opened with, reports a save of that
    // standard if the test wants one, and returns the scripted choice. An empty choice means the
    // dialog was closed without choosing.
    std::u16string SelectStandard(std::u16string_view selected) override {
        calls.push_back(u"Select " + std::u16string(selected));
        if (saveWhileOpen) {
            Standards saved;
            saved.Name = std::u16string(selected);
            Namewarden::NoteStandardSaved(saved);
        }
        return choice;
    }
    bool ProblemStoreExists() override { return true; }
    bool NamewardenEnabled() override { return enabled; }
    void ShowProblemOptions() override { calls.push_back(u"Options"); }
    bool AnalysisComplete() override { return true; }
    void ShowHourglass() override { calls.push_back(u"Hourglass"); }
    void RestoreMousePointer() override { calls.push_back(u"Pointer"); }
    void ReGenerate() override { calls.push_back(u"ReGenerate"); }
    void PopulateProblems() override { calls.push_back(u"Populate"); }
    void UpdateHypertext() override { calls.push_back(u"Hypertext"); }

    std::u16string choice;
    bool enabled = true;
    bool saveWhileOpen = false;
    // Calls in the order they arrive. Tests compare the whole list, so an extra or misplaced call
    // fails as well as a missing one.
    std::vector<std::u16string> calls;
};

TEST_F(NamewardenCheckTest, TheCommandRunsDetectionAgainOnlyAfterAChange) {
    using Calls = std::vector<std::u16string>;
    // With the settings section deleted, Default is the selected standard. The pointer is restored
    // last, after the hypertext is updated.
    const Calls rerun = {u"Select Default", u"Hourglass", u"ReGenerate",
                         u"Populate",       u"Hypertext", u"Pointer"};
    ScriptedPrompts prompts;
    {
        ScriptedHost host;  // the same standard again, unsaved: nothing runs
        host.choice = u"Default";
        EXPECT_TRUE(Namewarden::ShowNamewarden(host, true));
        EXPECT_EQ(host.calls, Calls{u"Select Default"});
    }
    {
        ScriptedHost host;  // closed without choosing, but the selected standard was saved
        host.saveWhileOpen = true;
        // The result says whether a standard was chosen, not whether detection ran: false here
        // although the full sequence follows, true in the block above although nothing ran.
        EXPECT_FALSE(Namewarden::ShowNamewarden(host, true));
        EXPECT_EQ(host.calls, rerun);
    }
    {
        ScriptedHost host;  // another standard while the rule is off: the question, Yes opens the options
        host.choice = u"Hungarian";
        host.enabled = false;
        prompts.Answer(MsgBoxResult::vbYes);
        EXPECT_TRUE(Namewarden::ShowNamewarden(host, true));
        // The options come before the hourglass, so the user answers and sets the rule before
        // detection starts.
        EXPECT_EQ(host.calls, (Calls{u"Select Default", u"Options", u"Hourglass", u"ReGenerate", u"Populate",
                                     u"Hypertext", u"Pointer"}));
        prompts.ExpectPrompts({Prompt::Message(
            u"Namewarden", u"Namewarden is not enabled. Would you like to enable it in Problem options now?",
            MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo)});
        EXPECT_EQ(Namewarden::GetSelectedStandard(), u"Hungarian");
        // The command moves the selected standard to Hungarian but leaves the one noted at the
        // start alone.
        EXPECT_EQ(Namewarden::SelectedAtStart(), u"Default");
    }
}

}  // namespace
}  // namespace codrovan
