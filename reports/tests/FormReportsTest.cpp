// The reports of classic forms: access-key conflicts, menus, controls and forms, written through
// the real facade to a recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "reports/FormReports.h"
#include "tables/CtrlMod.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "vbruntime/Symbols.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Plain aggregate filled by position, so the field order is part of its use: C{u"VB.OptionButton",
// u"optA", u"&Alpha", 2, false, 0} sets level 2, noMnemonic false and index 0. Trailing fields
// left out keep their defaults.
struct C {
    std::u16string cls, name, caption;
    // Nesting depth in declaration order: 1 is directly on the form, 2 is inside the nearest
    // earlier control of level 1, and so on. Level 0 is kept for the form's own top object, which
    // Form() adds.
    int level = 1;
    bool noMnemonic = false;
    int index = -1;  // a control-array member when 0 or more
};

// Each test fills the tables through Form() or the builder, runs one report and compares the
// strings the recording device left in calls. The analysis state is global, so it is replaced both
// before and after each test.
class FormReportsTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        // The whole record is replaced first and the phase set after it; the other way round the
        // reset would wipe the phase again.
        AnalysisState() = AnalysisStateRecord();
        AnalysisState().AnalysisPhase = 2;
        // Form() files every form under this project, so it has to exist before the first form is
        // built.
        proj = tables.Project(u"App", u"/src/App.vbp");
    }
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    // A form with its top object and the controls given, in declaration order.
    int32_t Form(const std::u16string& name, const std::vector<C>& controls, FileKind kind = FileKind::Form) {
        // A folder per form: names that differ only in case would give one path.
        const std::u16string folder = FromUtf8(std::to_string(Files().Count() + 1));
        // The extension is .frm for each kind; what makes a file a user control here is the kind
        // passed in, not its name.
        const int32_t file = tables.File(u"/src/" + folder + u"/" + name + u".frm", kind, proj);
        FileModule::SetModuleName(file, name);
        // The top object is created before the controls. The tests rely on this: FirstCtrlNr is
        // the form itself and FirstCtrlNr + n is the n-th control of the list.
        const int32_t top = tables.Ctrl(file, u"VB.Form", name);
        Ctrls()[top].Level = 0;
        Ctrls()[top].Caption = name + u" caption";
        for (const C& c : controls) {
            const int32_t nr = tables.Ctrl(file, c.cls, c.name);
            // The reference is taken anew after each Ctrl call and is not kept over the next one,
            // which adds another record.
            CtrlRecord& rec = Ctrls()[nr];
            rec.Caption = c.caption;
            rec.Level = static_cast<uint8_t>(c.level);
            rec.NoMnemonic = c.noMnemonic;
            // Index 0 is a real array member, as in optA(0), so the test is for 0 or more and the
            // default of -1 means no array.
            if (c.index >= 0) {
                rec.IsArrayMember = true;
                rec.Index = c.index;
            }
        }
        return file;
    }
    // The report's text lines and section headings, name-value lines as "name = value".
    S Lines() const {
        S out;
        // The lazy first group ends at a run of two or more spaces that is followed by one value
        // without spaces and the closing bracket. A line of "Conflicting keys", padding and "O"
        // becomes "Conflicting keys = O", whatever the column width. "PrintLine(&Save && E&xit)"
        // has single spaces only and does not match.
        static const std::regex nameValue(R"(^PrintLine\((.*?) {2,}(\S*)\)$)");
        for (const std::string& call : calls) {
            std::smatch m;
            // The pattern is tried before the prefixes, because a name-value line also starts with
            // "PrintLine(" and would otherwise be kept with its padding. Calls that fit neither,
            // such as colours and table rows, are dropped.
            if (std::regex_match(call, m, nameValue))
                out.push_back(m[1].str() + " = " + m[2].str());
            else if (call.starts_with("PrintLine(") || call.starts_with("Heading(") || call == "Ruler" ||
                     call.starts_with("Title("))
                out.push_back(call);
        }
        // The empty lines the end of a report writes.
        while (!out.empty() && out.back() == "PrintLine()") out.pop_back();
        return out;
    }
    testing::TableBuilder tables;
    int32_t proj = 0;
};

// Shorthand for a menu entry: noMnemonic stays false and index -1. A title on the menu bar has
// level 1, an entry below it level 2.
const C Menu(std::u16string name, std::u16string caption, int level) {
    return {u"Menu", std::move(name), std::move(caption), level};
}

// A double ampersand is a literal one and gives no key, and an ampersand at the end gives none
// either. With two mnemonics the last counts: "&Save && E&xit" yields X, not S. The key comes back
// in upper case, so "&open" yields O.
TEST_F(FormReportsTest, HotkeyOfCaptions) {
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"&Save && E&xit", u"X"}, {u"Save &", u""}, {u"&open", u"O"}, {u"No key", u""}, {u"A && B", u""}};
    for (const auto& [caption, key] : cases) EXPECT_EQ(CtrlMod::GetHotkey(caption), key);
}

// The report looks for conflicts in two passes: within each submenu, and among the controls and
// menu-bar titles of the form. Each case builds one form and compares all lines after the title.
TEST_F(FormReportsTest, HotkeyConflicts) {
    codrovan::testing::CaseContext caseContext;
    struct Case {
        const char* what;
        std::vector<C> controls;
        S expected;
    };
    // The two passes print differently. A submenu is listed from the first to the last conflicting
    // entry, with those between them shown without a key, so "-" and "&Save && E&xit" appear among
    // the uses of O. The form pass lists only the conflicting controls, each with its name in
    // brackets. An empty expected list means that nothing but the title is written.
    const std::vector<Case> cases = {
        {"no conflict gives the title alone",
         {Menu(u"mnuFile", u"&File", 1), Menu(u"mnuOpen", u"&Open", 2), Menu(u"mnuFormat", u"F&ormat", 1)},
         {}},
        {"a submenu with two uses of O, a key used three times shown once, ending at the last entry",
         {C{u"VB.CommandButton", u"cmdOk", u"&Go"}, Menu(u"mnuFile", u"&File", 1),
          Menu(u"mnuOpen", u"&Open", 2), Menu(u"mnuSep", u"-", 2), Menu(u"mnuOptions", u"&Options  ", 2),
          Menu(u"mnuExit", u"&Save && E&xit", 2), Menu(u"mnuOther", u"&other", 2)},
         {"Heading(3|Menu \"File\" of Form frmMain)", "PrintLine()", "Conflicting keys = O", "PrintLine()",
          "&Open = O", "PrintLine(-)", "&Options = O", "PrintLine(&Save && E&xit)", "&other = O",
          "PrintLine()", "Ruler"}},
        {"menu-bar titles conflict in the form pass only; a label without mnemonics is left out",
         {Menu(u"mnuFile", u"&File", 1), Menu(u"mnuOpen", u"&Open", 2), Menu(u"mnuFormat", u"&Format", 1),
          C{u"VB.Label", u"lblF", u"&Filter", 1, true}},
         {"Heading(3|Form frmMain)", "PrintLine()", "Conflicting keys = F", "PrintLine()",
          "&File (mnuFile) = F", "&Format (mnuFormat) = F", "PrintLine()", "Ruler"}},
        {"different submenus and a submenu and its parent never conflict",
         {Menu(u"mnuFile", u"&File", 1), Menu(u"mnuOpen", u"&Open", 2), Menu(u"mnuOld", u"&Old", 3),
          Menu(u"mnuEdit", u"&Edit", 1), Menu(u"mnuOver", u"&Over", 2)},
         {}},
        {"a control in a frame conflicts with a button on the form",
         {C{u"VB.Frame", u"fraBox", u"Box"}, C{u"VB.OptionButton", u"optA", u"&Alpha", 2, false, 0},
          C{u"VB.CommandButton", u"cmdApply", u"&Apply"}},
         {"Heading(3|Form frmMain)", "PrintLine()", "Conflicting keys = A", "PrintLine()",
          "&Alpha (optA(0)) = A", "&Apply (cmdApply) = A", "PrintLine()", "Ruler"}},
    };
    for (const Case& c : cases) {
        caseContext.Next();
        // Phase 1 is enough for this report, while phase 0 is refused. Phase and project are set
        // again for each case, after Next and before the form that needs them.
        AnalysisState().AnalysisPhase = 1;
        proj = tables.Project(u"App", u"/src/App.vbp");
        Form(u"frmMain", c.controls);
        // Drops whatever was recorded earlier, so that the first line left must be the report's
        // title.
        calls.clear();
        Report::ReportHotkeyConflicts();
        S lines = Lines();
        // Has to stop the test: front() and begin() + 1 below are undefined for an empty list.
        ASSERT_FALSE(lines.empty()) << c.what;
        // Only the start of the title is compared, up to the separator; the part after it is left
        // open.
        EXPECT_TRUE(lines.front().starts_with("Title(Hotkey conflicts|")) << c.what;
        EXPECT_EQ(S(lines.begin() + 1, lines.end()), c.expected) << c.what;
    }
}

// Two ways to get no conflicts: an analysis that has not run, which is answered with a message
// box, and one that has run but holds no form, which gives a notice in the report.
TEST_F(FormReportsTest, HotkeyRefusalAndEmptyTable) {
    AnalysisState().AnalysisPhase = 0;
    // The answer is supplied before the call, because the report asks for it while it runs.
    prompts.Answer(MsgBoxResult::vbOK);
    Report::ReportHotkeyConflicts();
    // A refused report must not have written anything to the device, not even its title.
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, u"Analysis phase 1/2 not complete.");
    EXPECT_EQ(prompts.Prompts()[0].title, u"Hotkey conflicts");
    EXPECT_EQ(prompts.Prompts()[0].icon, MsgBoxIcon::vbExclamation);
    AnalysisState().AnalysisPhase = 2;
    Report::ReportHotkeyConflicts();
    EXPECT_NE(
        std::find(
            calls.begin(), calls.end(),
            "PrintLine(Nothing to report. This report works with Visual Basic versions from 3.0 to 6.0.)"),
        calls.end());
}

// Checks the lists of controls and forms and the record number that goes with each entry.
TEST_F(FormReportsTest, ControlListsAndFileLists) {
    // The levels build the paths: fraIn at level 2 follows picBox and so lies in it, and lbl_Name
    // at level 3 lies in fraIn. Option1 has the indexes 0, 1 and 5, the last one declared after
    // other controls, and must still come out as a single entry.
    const int32_t main = Form(
        u"frmMain", {Menu(u"mnuFile", u"&File", 1), C{u"VB.OptionButton", u"Option1", u"", 1, false, 0},
                     C{u"VB.OptionButton", u"Option1", u"", 1, false, 1}, C{u"VB.PictureBox", u"picBox", u""},
                     C{u"VB.Frame", u"fraIn", u"", 2}, C{u"VB.Label", u"lbl_Name", u"", 3},
                     C{u"VB.OptionButton", u"Option1", u"", 1, false, 5}});
    const int32_t other = Form(u"FrmMain", {});
    const int32_t gauge = Form(u"ctlGauge", {}, FileKind::UserControl);
    const int32_t binary = Form(u"frmOld", {});
    Files()[binary].IsBinary = true;
    // Copies a list into pairs of text and number, so that one comparison checks order, texts and
    // data. The list counts from 1.
    const auto items = [](const StringList<int64_t>& list) {
        std::vector<std::pair<std::u16string, int64_t>> out;
        for (int32_t i = 1; i <= list.Count(); ++i) out.emplace_back(list.Item(i), list.Data(i));
        return out;
    };
    // Option1(3) gives the number of array members, not an index, and carries the number of the
    // first member, first + 2. The menu at first + 1 has no entry.
    const int32_t first = Files()[main].FirstCtrlNr;
    EXPECT_EQ(items(Report::GetFormControlList(main)), (std::vector<std::pair<std::u16string, int64_t>>{
                                                           {u"frmMain", first},
                                                           {u"frmMain.Option1(3)", first + 2},
                                                           {u"frmMain.picBox", first + 4},
                                                           {u"frmMain.picBox.fraIn", first + 5},
                                                           {u"frmMain.picBox.fraIn.lbl_Name", first + 6}}));
    // Case-insensitive order, ties by character code; binary files never.
    EXPECT_EQ(items(Report::GetFormFileList(true)),
              (std::vector<std::pair<std::u16string, int64_t>>{{u"FrmMain", other}, {u"frmMain", main}}));
    // With false the user control is listed too; with true it is left out. FrmMain comes before
    // frmMain because the names tie without case and F has the lower character code.
    EXPECT_EQ(items(Report::GetFormFileList(false)),
              (std::vector<std::pair<std::u16string, int64_t>>{
                  {u"ctlGauge", gauge}, {u"FrmMain", other}, {u"frmMain", main}}));
}

// Checks the flag, shortcut and help columns of the menu rows and the event names in the control
// rows.
TEST_F(FormReportsTest, MenuAndControlRows) {
    const int32_t file =
        Form(u"frmMain", {Menu(u"mnuFile", u"&File", 1), Menu(u"mnuOpen", u"&Open", 2),
                          Menu(u"mnuEdit", u"&Edit", 1), C{u"VB.CommandButton", u"cmd_Go", u"&Go"}});
    // The form itself has this number, so first + 2 below is mnuOpen, the second control of the
    // list.
    const int32_t first = Files()[file].FirstCtrlNr;
    // A disabled entry with a shortcut turns the flags "VE   " into "V K  ": the place of E stays
    // blank, so the column keeps its width of five.
    Ctrls()[first + 2].Enabled = false;
    Ctrls()[first + 2].Shortcut = u"^O";
    Ctrls()[first + 2].HelpContextID = 7;
    const int32_t module = tables.Module(u"frmMain", file);
    tables.Declarations(module);
    // Adds a private procedure marked as an event handler. The mark is set by hand, as no source
    // text is read here.
    const auto handler = [&](const char16_t* name, int32_t lloc) {
        const int32_t p = tables.Proc(module, name, {.modifiers = u"P"});
        Procs()[p].LLOC = lloc;
        Procs()[p].IsEventHandler = true;
    };
    handler(u"mnuFile_Click", 2);
    handler(u"mnuOpen_Click", 3);
    handler(u"cmd_Go_Click", 3);
    handler(u"Form_Load", 4);
    // Called once before the report with the result dropped, so that the second call counts only
    // the visits ReportMenus made. The limit is three menu entries times four procedures, 12.
    Report::ProcedureVisits(true);
    Report::ReportMenus();
    // Each search stays within the file's four procedures.
    EXPECT_LE(Report::ProcedureVisits(true), 3 * 4);
    const auto has = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(has("TablePrint(0|mnuFile|&File|VE   |||)") || has("TablePrint(0|mnuFile|&File|VE   ||)"));
    EXPECT_TRUE(has("TablePrint(0| mnuOpen|&Open|V K  |^O|7)"));
    // Without this the rows of the menu report would still be found by the checks of the control
    // report.
    calls.clear();
    Report::ReportControls();
    // The event is the text after the first underscore of the procedure's name: cmd_Go_Click is
    // shown as Go_Click.
    EXPECT_TRUE(has("TablePrint(0|cmd_Go|VB.CommandButton|" + ToUtf8(Symbols::EnDash()) + "|Go_Click)"));
    // Form_Load belongs to the top object although that is named frmMain: the handlers of a form
    // start with Form, not with its name.
    EXPECT_TRUE(has("TablePrint(0|frmMain|VB.Form|" + ToUtf8(Symbols::EnDash()) + "|Load)"));
}

// Two forms with opposite settings check each column of the property table; the links between
// their modules then check the show order.
TEST_F(FormReportsTest, FormPropertiesAndShowOrder) {
    // Both MDI flags give "Child"; a menu bar of hidden titles only gives "H".
    const int32_t both = Form(u"frmBoth", {Menu(u"mnuPopup", u"Popup", 1), Menu(u"mnuCopy", u"&Copy", 2)});
    Files()[both].MDIChild = true;
    Files()[both].IsMDIForm = true;
    Files()[both].BorderStyle = 4;
    Files()[both].ControlBox = true;
    // Hides mnuPopup, the only title on the menu bar. mnuCopy below it stays visible and does not
    // change the "H".
    Ctrls()[Files()[both].FirstCtrlNr + 1].Visible = false;
    const int32_t plain =
        Form(u"frmPlain", {C{u"VB.CommandButton", u"cmdOK", u"OK"}, C{u"VB.CommandButton", u"cmdNo", u"No"}});
    Files()[plain].BorderStyle = 0;
    // Default is on one button and Cancel on another; the form's row joins them to "DC".
    Ctrls()[Files()[plain].FirstCtrlNr + 1].Default = true;
    Ctrls()[Files()[plain].FirstCtrlNr + 2].Cancel = true;
    const int32_t bothModule = tables.Module(u"frmBoth", both);
    const int32_t plainModule = tables.Module(u"frmPlain", plain);
    // The logical modules are built from the modules above, so this has to come after both Module
    // calls and before LogOf and the links.
    tables.BuildLogModules();
    const int32_t bothLog = tables.LogOf(bothModule), plainLog = tables.LogOf(plainModule);
    // frmBoth shows itself; frmPlain uses frmBoth without showing it.
    LogModules()[bothLog].Links.push_back({.Other = bothLog, .FormShow = 1});
    // Two calls but no show: the link must not bring frmPlain into the "Shown by" list of frmBoth.
    LogModules()[plainLog].Links.push_back({.Other = bothLog, .Calls = 2, .FormShow = 0});
    Report::ReportForms();
    const std::string dash = ToUtf8(Symbols::EnDash());
    const auto has = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    // The border styles come out as words: 4 as ToolFix here and 0 as None in the next row.
    EXPECT_TRUE(has("TablePrint(0|frmBoth|Y|" + dash + "|" + dash + "|ToolFix|H|" + dash + "|Child)"));
    EXPECT_TRUE(has("TablePrint(0|frmPlain|" + dash + "|" + dash + "|" + dash + "|None|" + dash + "|DC|" +
                    dash + ")"));
    const auto from = std::find(calls.begin(), calls.end(), "Heading(2|Form show order)");
    // Stops the test if the section is missing, since the range below starts from this position.
    ASSERT_NE(from, calls.end());
    // The screen joins each line's parts (marker and link text) into one line.
    ASSERT_GE(calls.end() - from, 13);
    // Twelve calls after the heading. frmBoth appears in both of its own lists because it shows
    // itself; for frmPlain the word "none" stands on the heading line of each list instead of an
    // entry.
    EXPECT_EQ(S(from + 1, from + 13),
              (S{"Heading(3|frmBoth)", "PrintLine(Shown by:)",
                 "PrintLine(" + ToUtf8(Report::InboundListMarker()) + "frmBoth)", "PrintLine()",
                 "PrintLine(Shows:)", "PrintLine(> frmBoth)", "PrintLine()", "Heading(3|frmPlain)",
                 "PrintLine(Shown by: none)", "PrintLine()", "PrintLine(Shows: none)", "PrintLine()"}));
}

// A project with only a standard module: no property table, but the show order section still says
// that there are no forms.
TEST_F(FormReportsTest, WithoutFormsOnlyTheShowOrderNotice) {
    const int32_t bas = tables.File(u"/src/modMain.bas", FileKind::Module, proj);
    tables.Module(u"modMain", bas);
    tables.BuildLogModules();
    Report::ReportForms();
    S lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().starts_with("Title(Form report|")) << lines.front();
    EXPECT_EQ(S(lines.begin() + 1, lines.end()),
              (S{"Heading(2|Form show order)", "PrintLine(No forms in analysis)"}));
    // Before the analysis is complete the show order is left out without a notice.
    AnalysisState().AnalysisPhase = 1;
    // Clears the first run, so that the single line expected now can only be the title of the
    // second.
    calls.clear();
    Report::ReportForms();
    lines = Lines();
    EXPECT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
}

// Checks the two parts of the menu report on the same entries: the tree for each file and the
// summary over all menus, which cut captions at different widths.
TEST_F(FormReportsTest, MenuTreeRows) {
    // The caption has 39 characters, more than both limits: the tree keeps 33, ending in "righ",
    // and the summary 20, ending in "name".
    const std::u16string longCaption = u"&Wrap long item names at the right edge";
    const int32_t file =
        Form(u"frmMain", {Menu(u"mnuFile", u"&File", 1), Menu(u"mnuRecent", u"&1 Recent", 2),
                          Menu(u"mnuFormat", u"&Format", 1), Menu(u"mnuWrap", longCaption, 2)});
    const int32_t first = Files()[file].FirstCtrlNr;
    // No control is added while this reference is in use; only fields of the record change.
    CtrlRecord& recent = Ctrls()[first + 2];
    recent.Visible = false;
    recent.IsArrayMember = true;
    // Index 0 must show as mnuRecent(0), so zero is not taken for "no index".
    recent.Index = 0;
    Ctrls()[first + 4].HelpContextID = 12;
    Report::ReportMenus();
    const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call); };
    // The tree: the file's header row, the second top-level item after an empty row, grey around
    // the hidden item only, captions cut at 33; the summary cuts at 20 and is never grey.
    const auto tree = at("TablePrint(1|frmMain)");
    // The eight calls compared next are counted from this row, so a missing row has to end the
    // test here.
    ASSERT_NE(tree, calls.end());
    EXPECT_EQ(S(tree, tree + 8),
              (S{"TablePrint(1|frmMain)", "TablePrint(0|mnuFile|&File|VE   ||)", "Color(8421504)",
                 "TablePrint(0| mnuRecent(0)|&1 Recent| E   ||)", "Color", "TablePrint(0|)",
                 "TablePrint(0|mnuFormat|&Format|VE   ||)",
                 "TablePrint(0| mnuWrap|" + ToUtf8(longCaption.substr(0, 33)) + "|VE   ||12)"}));
    // In the summary the form's name is a column of its own and the entry is not indented. The
    // hidden entry has a blank in place of V here too.
    EXPECT_NE(at("TablePrint(0|mnuRecent(0)|frmMain|&1 Recent| E   |)"), calls.end());
    EXPECT_NE(at("TablePrint(0|mnuWrap|frmMain|" + ToUtf8(longCaption.substr(0, 20)) + "|VE   |)"),
              calls.end());
    // Counted over the whole report: the one grey is that of the tree, so the summary has set
    // none.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Color(8421504)"), 1);
}

}  // namespace
}  // namespace codrovan
