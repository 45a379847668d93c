// The super project window's logic with a recording view: the lists with their filters, counts
// and sorting, the menus, removing, stopping and closing during a load, and the three reports as
// the calls a recording report device receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "platform/Utf.h"
#include "testsupport/RecordingGauge.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/MenuItemArray.h"
#include "vbruntime/Symbols.h"
#include "windows/superproject/SuperWindow.h"
#include "windows/superproject/tests/SuperData.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using S = std::vector<std::string>;

// A menu array that only keeps what it is told.
class Items final : public MenuItemArray {
  public:
    // The bound is the last index, not the count: the one caption the array starts with gives 0,
    // and Unload spares index 0, so the result never drops to -1.
    int32_t UBound() const override { return static_cast<int32_t>(captions.size()) - 1; }
    // Growing goes straight to the asked index, so Load(3) on a new array makes four captions and
    // leaves 1 and 2 empty. Loading an index that exists changes nothing and keeps its caption.
    void Load(int32_t index) override {
        if (index >= static_cast<int32_t>(captions.size())) captions.resize(static_cast<size_t>(index) + 1);
    }
    // Shrinks from the end alone, which keeps the indexes without gaps. Index 0 stays, and an
    // index in the middle or past the end is ignored without an error.
    void Unload(int32_t index) override {
        if (index > 0 && index == UBound()) captions.pop_back();
    }
    // The checked access throws std::out_of_range for an index that was not loaded first, so
    // setting a caption before Load fails the test instead of writing outside the vector.
    void SetCaption(int32_t index, std::u16string_view caption) override {
        captions.at(static_cast<size_t>(index)) = std::u16string(caption);
    }
    // Tags and the three states are dropped, and the getters below answer with constants. A test
    // that needs to see an item being disabled or checked has to store these first.
    void SetTag(int32_t, std::u16string_view) override {}
    void SetVisible(int32_t, bool) override {}
    void SetEnabled(int32_t, bool) override {}
    void SetChecked(int32_t, bool) override {}
    std::u16string Caption(int32_t index) const override { return captions.at(static_cast<size_t>(index)); }
    std::u16string Tag(int32_t) const override { return {}; }
    bool Visible(int32_t) const override { return true; }
    bool Enabled(int32_t) const override { return true; }
    bool Checked(int32_t) const override { return false; }
    std::vector<std::u16string> captions = std::vector<std::u16string>(1);
};

// Stands in for the real window. Calls whose order matters go into one log of texts, while
// captions, project lines and lists overwrite a member, so a test sees just the last state shown.
// Messages do not come from an event loop: a test plants a callback that runs inside the next
// yield.
class RecordingView final : public SuperView {
  public:
    QuilGauge& Gauge() override { return gauge; }
    void StopButton(bool shown) override { calls.push_back(shown ? "StopButton on" : "StopButton off"); }
    void StopButtonEnabled(bool enabled) override {
        calls.push_back(enabled ? "Stop enabled" : "Stop disabled");
    }
    void LoadingLabel(const std::u16string&) override {}
    void Caption(const std::u16string& text) override { caption = text; }
    void BusyPointer(bool) override {}
    void ProjectList(const std::vector<std::u16string>& lines) override { projects = lines; }
    // Keeps a copy, so the assertions read the list as it was when last shown, even if the window
    // has changed its own data since.
    void ShowList(const SuperList& list) override { shown = list; }
    void DeadOnlyVisible(bool visible) override { deadOnlyVisible = visible; }
    void FocusProjectList() override { calls.push_back("FocusProjectList"); }
    void ShowAbout() override { calls.push_back("About"); }
    void ShowHelp(const std::u16string& topic) override { calls.push_back("Help " + ToUtf8(topic)); }
    MenuItemArray& FileListMenu() override { return items; }
    void ProcessMessages() override {
        ++yields;
        // The callback runs once and is taken out of the member before it is called. If it yields
        // again from inside, it is not entered a second time, and it may plant a new callback for
        // a later yield. The explicit nullptr is needed because a moved-from std::function is left
        // in an unspecified state.
        if (onYield) {
            auto run = std::move(onYield);
            onYield = nullptr;
            run();
        }
    }
    void CloseWindow() override {
        calls.push_back("CloseWindow");
        // Plays the part of Super::closeEvent for a close made by the program, which also asks
        // QueryClose with false. "Closed" is logged just when the window agrees, so the log tells
        // a request from a close that went through.
        if (window && window->QueryClose(false)) calls.push_back("Closed");
    }

    RecordingGauge gauge;
    Items items;
    // Set by SetUp, since the window is built with a reference to this view and cannot exist
    // before it. While it is null, CloseWindow logs the request and asks nobody.
    SuperWindow* window = nullptr;
    std::function<void()> onYield;
    int yields = 0;
    std::vector<std::string> calls;
    std::u16string caption;
    std::vector<std::u16string> projects;
    SuperList shown;
    // Starts as true, the opposite of what the file list wants, so a test that finds false knows
    // the window really hid the box.
    bool deadOnlyVisible = true;
};

// Joins the logic to the recording view and takes the report device's log and the scripted prompts
// from ReportTest. There are two logs to keep apart: view.calls holds what the window asked of its
// view, and the inherited calls holds what a report sent to its device.
class SuperWindowTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        // The device recording and the symbols are set up before window.Load, and the view gets
        // its window pointer first too, so nothing that Load does can meet a half-built fixture.
        Record(DeviceClass::XDisplay);
        Symbols::InitSymbols(1252);
        view.window = &window;
        window.Load();
        // The folder carries the name of the running test, so tests that write a file of the same
        // name, such as P1.sud, do not overwrite each other's data.
        folder = testing::TestTempPath(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override {
        Symbols::InitSymbols();
        ReportTest::TearDown();
    }
    std::u16string Write(const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        // Binary mode keeps the \r\n in the texts as they are; text mode on Windows would turn
        // each \n into \r\n again. The stream is a temporary that closes at the end of this
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return FromUtf8(path);
    }
    void Add(const std::string& name, const char* text) {
        // The answer has to be waiting before AddProject runs, because the file dialog is asked
        // inside that call. The dialog is recorded as well, which is why the tests list one Open
        // prompt for each Add.
        prompts.AnswerFile(Write(name, text));
        window.AddProject();
    }
    // The order counts: P1 is project 1 and P2 is project 2, which fixes the lines of the project
    // list, the index given to RemoveProject and the columns of the super report.
    void AddTwo() {
        Add("P1.sud", testing::kP1);
        Add("P2.sud", testing::kP2);
    }
    // Reads the list last shown. The column here counts from 0, while ColumnClicked and SortColumn
    // count from 1, so the third column is Column(2) but ColumnClicked(3).
    S Column(int column) const {
        S cells;
        for (const SuperList::Row& row : view.shown.rows)
            cells.push_back(ToUtf8(row.cells[static_cast<size_t>(column)]));
        return cells;
    }
    // The calls of the report device from its start, without the device's set-up.
    S ReportCalls() {
        S out;
        bool started = false;
        for (const std::string& call : calls) {
            // The flag is raised before the filter below looks at it, so the StartDoc call itself
            // is the first one kept.
            if (call.rfind("StartDoc", 0) == 0) started = true;
            if (started && call.rfind("Initialize", 0) != 0 && call.rfind("Style(", 0) != 0)
                out.push_back(call);
        }
        // Emptying the log lets a test run a second report and read it alone, as the test of one
        // project does with its reuse report.
        calls.clear();
        return out;
    }

    // The view must stay above the window: members are built in the order of declaration and
    // destroyed in reverse, so the view that the window refers to outlives it.
    RecordingView view;
    SuperWindow window{view};
    std::string folder;
};

TEST_F(SuperWindowTest, EmptySuperProject) {
    // False says that the window was not on screen before, the value Super::Start passes on a
    // first opening; the about box is shown then. The exact comparison below also proves that Load
    // in SetUp logged no view call.
    window.Start(false);
    EXPECT_EQ(view.calls, (S{"About"}));
    EXPECT_EQ(view.caption, u"Super Codrovan <New super project>");
    const SuperWindow::MenuState menus = window.Menus();
    EXPECT_FALSE(menus.reports);
    EXPECT_FALSE(menus.fileSave);
    EXPECT_FALSE(menus.fileSaveAs);
    EXPECT_TRUE(menus.fileNew && menus.fileOpen && menus.fileClose && menus.addProject && menus.recentFiles);
    EXPECT_TRUE(view.shown.rows.empty());
    EXPECT_EQ(view.shown.listName, u"Files in super project:");
    EXPECT_EQ(view.shown.moduleCount, u"0 files");
    // With no files there is nothing to divide by, so the text ends after the colon and its blank
    // instead of showing a percentage.
    EXPECT_EQ(view.shown.moduleReuse, u"Files shared: ");
    EXPECT_FALSE(view.deadOnlyVisible);
    window.Help();
    // The message box is answered from the prepared replies, so the reply is queued before
    // Terminology opens it.
    prompts.Answer(MsgBoxResult::vbOK);
    window.Terminology();
    EXPECT_EQ(view.calls.back(), "Help supercv.html");
    prompts.ExpectPrompts(
        {Prompt::Message(u"Super Codrovan",
                         u"Shared = Included in 2 or more projects\r\nIncluded = Appears in project\r\n"
                         u"Used = Actually used by project\r\nDead = Not used in any project\r\n"
                         u"Live = Used in at least 1 project",
                         MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
}

TEST_F(SuperWindowTest, ListsFiltersAndSorting) {
    AddTwo();
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*")});
    // Each line is the title, a tab and the date. The tab is what the window's list delegate
    // splits the line at.
    EXPECT_EQ(view.projects, (std::vector<std::u16string>{u"P1\t2026-12-18", u"P2\t2026-12-19"}));
    EXPECT_TRUE(window.Menus().reports && window.Menus().fileSave);
    // Sorted by the first column.
    EXPECT_EQ(Column(0), (S{"One.bas", "Shared.bas", "Three.bas", "Two.bas"}));
    // Shared.bas is listed by both projects and counts 2, though it has one row. That makes one
    // shared file of four, the 25% checked below.
    EXPECT_EQ(Column(1), (S{"1", "2", "1", "1"}));
    EXPECT_EQ(Column(2), (S{"P1", "P1, P2", "P2", "P2"}));
    EXPECT_EQ(view.shown.columns[1], u"# projects");
    // Alignment 1 is the value Super::ShowList turns into right alignment, used here for the
    // column of numbers.
    EXPECT_EQ(view.shown.alignments[1], 1);
    EXPECT_EQ(view.shown.moduleCount, u"4 files");
    EXPECT_EQ(view.shown.moduleReuse, u"Files shared: 25%");
    window.SharedOnlyClicked(true);
    EXPECT_EQ(Column(0), (S{"Shared.bas"}));
    // The count follows the filter and not the whole super project: one row is left of four. The
    // wording stays "files" for a single one.
    EXPECT_EQ(view.shown.moduleCount, u"1 files");
    window.SharedOnlyClicked(false);

    window.OptionClicked(1);
    EXPECT_TRUE(view.deadOnlyVisible);
    EXPECT_EQ(view.shown.listName, u"Procedures in super project:");
    EXPECT_EQ(Column(0), (S{"DeadAll", "Main", "OnlyTwo", "Start", "Used"}));
    EXPECT_EQ(Column(1), (S{"Shared", "One", "Shared", "Two", "Shared"}));
    EXPECT_EQ(Column(2), (S{"* DEAD *", "P1", "P2", "P2", "P1, P2"}));
    // The list counts a procedure as shared by where it stands, not by who uses it. DeadAll,
    // OnlyTwo and Used lie in Shared, the file both projects include, so three of five give 60%,
    // although just Used is called from both.
    EXPECT_EQ(view.shown.moduleReuse, u"Procedures shared: 60%");
    window.DeadOnlyClicked(true);
    EXPECT_EQ(Column(0), (S{"DeadAll"}));
    EXPECT_EQ(view.shown.moduleCount, u"1 procedures");
    // The file list hides the box but keeps its value for the next list.
    window.OptionClicked(0);
    EXPECT_FALSE(view.deadOnlyVisible);
    EXPECT_TRUE(window.DeadOnly());
    // Dead only is still set here, yet four rows appear, so the file list leaves that filter out.
    // The next list obeys it again at once and shows the dead constant alone.
    EXPECT_EQ(view.shown.rows.size(), 4u);
    window.OptionClicked(2);
    EXPECT_EQ(Column(0), (S{"kName [Const]"}));
    window.DeadOnlyClicked(false);
    EXPECT_EQ(Column(0), (S{"gCount [Var]", "kName [Const]", "Point [Type]"}));
    EXPECT_EQ(view.shown.moduleCount, u"3 vars, consts, types, enums");
    // gCount and Point come from Shared and kName from One, so two of three are shared: 66.7%,
    // shown rounded to 67%.
    EXPECT_EQ(view.shown.moduleReuse, u"Shared: 67%");

    // A column clicked twice sorts descending by the shown text.
    window.OptionClicked(1);
    window.ColumnClicked(3);
    // The texts are compared as shown. The asterisk of "* DEAD *" sorts before letters, and "P1"
    // comes before "P1, P2" because it is the beginning of it.
    EXPECT_EQ(Column(2), (S{"* DEAD *", "P1", "P1, P2", "P2", "P2"}));
    window.ColumnClicked(3);
    EXPECT_EQ(window.SortColumn(), 3);
    EXPECT_TRUE(window.SortDescending());
    // OnlyTwo and Start both show "P2" and still stand in alphabetical order, so a descending sort
    // does not reverse rows with equal cells.
    EXPECT_EQ(Column(0), (S{"OnlyTwo", "Start", "Used", "Main", "DeadAll"}));
    // Choosing another column starts ascending again, whatever direction the former column had.
    window.ColumnClicked(1);
    EXPECT_FALSE(window.SortDescending());
    EXPECT_EQ(Column(0), (S{"DeadAll", "Main", "OnlyTwo", "Start", "Used"}));
}

TEST_F(SuperWindowTest, RemoveProject) {
    AddTwo();
    // The two file dialogs are checked off here, so that the later check can list the message
    // alone.
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*")});
    view.calls.clear();
    prompts.Answer(MsgBoxResult::vbOK);
    // -1 is what the window passes when no line of the project list is selected. The user gets a
    // message and the focus goes to the list to choose from; nothing is removed.
    window.RemoveProject(-1);
    prompts.ExpectPrompts({Prompt::Message(u"Super Codrovan", u"Select a project first!",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(view.calls, (S{"FocusProjectList"}));
    window.RemoveProject(0);
    EXPECT_EQ(view.projects, (std::vector<std::u16string>{u"P2\t2026-12-19"}));
    // One.bas belonged to P1 alone and goes with it, leaving three of the four files. Shared.bas
    // stays because P2 still includes it.
    EXPECT_EQ(view.shown.moduleCount, u"3 files");
}

TEST_F(SuperWindowTest, CloseDuringLoad) {
    // The close box while the file loads is refused; the window stays and the load completes.
    view.onYield = [this] { EXPECT_FALSE(window.QueryClose(true)); };
    // The refused close shows a message from inside the load, so its answer must be ready before
    // LoadSUD starts.
    prompts.Answer(MsgBoxResult::vbOK);
    window.LoadSUD(Write("P1.sud", testing::kP1));
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Super project analysis in progress...",
                                           MsgBoxIcon::None, MsgBoxButtons::vbOKOnly)});
    // The callback runs at the first yield, so a count above 1 shows that the load went on
    // yielding after the close was refused.
    EXPECT_GT(view.yields, 1);
    EXPECT_EQ(window.Cv().FileCount(), 2);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "CloseWindow"), 0);
    // A close for another reason stops the load and follows once the load has returned.
    view.onYield = [this] {
        // The answer is no even for this close, because the load is still on the call stack. The
        // window remembers the request, sets StopNow and calls CloseWindow itself after the load
        // has unwound, so no close is logged yet at this point.
        EXPECT_FALSE(window.QueryClose(false));
        EXPECT_TRUE(window.Cv().StopNow);
        EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "CloseWindow"), 0);
    };
    window.LoadSUD(Write("P2.sud", testing::kP2));
    // The project whose load was broken off still counts: P1 is complete and P2 is partly read.
    EXPECT_EQ(window.Cv().DazavazCount(), 2);
    EXPECT_EQ(view.gauge.Caption(), u"User Break, Analysis not Complete");
    // The view's CloseWindow asks QueryClose(false) once more, and with no load running the answer
    // is yes. The pending request is cleared as well, as the next line checks.
    EXPECT_EQ(view.calls.back(), "Closed");
    EXPECT_FALSE(window.ClosePending());
}

TEST_F(SuperWindowTest, StopButton) {
    view.onYield = [this] {
        EXPECT_TRUE(window.StopEnabled());
        // The click arrives in a yield, as it would from the event loop. It sets a flag the load
        // has to notice, so the load ends later and not inside this call.
        window.StopClicked();
        EXPECT_EQ(view.gauge.ForeColor(), 0x000080u);  // (128, 0, 0)
    };
    window.LoadSUD(Write("P2.sud", testing::kP2));
    EXPECT_EQ(view.gauge.Caption(), u"User Break, Analysis not Complete");
    // A full load of P2 gives four procedures: DeadAll, OnlyTwo and Used from Shared, and Start
    // from Two. Fewer prove that reading stopped early; the exact number is left open, since it
    // depends on when the load yields.
    EXPECT_LT(window.Cv().ProcCount(), 4);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "Stop disabled"), view.calls.end());
    // Ctrl+Break does nothing once nothing loads.
    window.CtrlBreak();
    // Shows two things: the stop flag did not survive the broken load, and the key did not raise
    // it again. A flag left standing would carry over into the next load.
    EXPECT_FALSE(window.Cv().StopNow);
}

TEST_F(SuperWindowTest, ReportOfWhatYouSee) {
    AddTwo();
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*")});
    window.OptionClicked(1);
    // Two clicks on the same column give the descending order, and the report has to repeat
    // exactly that order: OnlyTwo first and DeadAll last.
    window.ColumnClicked(3);
    window.ColumnClicked(3);
    // Drops whatever was logged while the projects were added, so the log holds this report alone.
    calls.clear();
    window.ReportWhatYouSee();
    EXPECT_EQ(ReportCalls(), (S{"StartDoc(|1)",
                                "Heading(2|Report from Super Codrovan)",
                                "Bold(1)",
                                "PrintLine(Super project consists of:)",
                                "Bold(0)",
                                "Italics(1)",
                                "PrintLine(\u2022 P1)",
                                "PrintLine(\u2022 P2)",
                                "Italics(0)",
                                "PrintLine()",
                                "TableStart(0)",
                                "TablePrint(0|Total physical lines|42)",
                                "TablePrint(0|Total logical code lines|32)",
                                "TablePrint(0|Total logical comment lines|4)",
                                "TableEnd",
                                "PrintLine()",
                                "Italics(1)",
                                "PrintLine()",
                                "Italics(0)",
                                "TableStart(0)",
                                "TablePrint(1|Procedures in super project|File|Used in projects)",
                                "TablePrint(0|OnlyTwo|Shared|P2)",
                                "TablePrint(0|Start|Two|P2)",
                                "TablePrint(0|Used|Shared|P1, P2)",
                                "TablePrint(0|Main|One|P1)",
                                "TablePrint(0|DeadAll|Shared|* DEAD *)",
                                "TableEnd",
                                "Italics(1)",
                                "PrintLine()",
                                "PrintLine(5 procedures)",
                                "PrintLine(Procedures shared: 60%)",
                                "Italics(0)",
                                "PrintLine()",
                                "PrintLine()",
                                "EndFile",
                                "EndDoc"}));
}

TEST_F(SuperWindowTest, ReuseReport) {
    AddTwo();
    Add("P3.sud", testing::kP3);
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*")});
    calls.clear();
    window.ReuseReport();
    S out = ReportCalls();
    // The head is that of the report above; the tables follow it.
    const auto tables = std::find(out.begin(), out.end(), "Heading(2|File reuse)");
    ASSERT_NE(tables, out.end());
    // Reuse here goes by use, unlike the 60% of the procedure list. Without the dead DeadAll four
    // procedures remain, and Used alone is called from two projects: 1 of 4 is 25%. For P2 it is 1
    // of 3, shown as 33%. P3 has a row for its single file, but none in the three later tables.
    EXPECT_EQ(S(tables, out.end()), (S{"Heading(2|File reuse)",
                                       "TableStart(0)",
                                       "TablePrint(1|Project|Reuse%|Shared|All)",
                                       "TablePrint(0|P1|50%|1|2)",
                                       "TablePrint(0|P2|33%|1|3)",
                                       "TablePrint(0|P3|0%|0|1)",
                                       "TablePrint(0|Whole super project|20%|1|5)",
                                       "TableEnd",
                                       "Heading(2|Procedure reuse)",
                                       "TableStart(0)",
                                       "TablePrint(1|Project|Reuse%|Shared|All)",
                                       "TablePrint(0|P1|50%|1|2)",
                                       "TablePrint(0|P2|33%|1|3)",
                                       "TablePrint(0|Whole super project|25%|1|4)",
                                       "TableEnd",
                                       "Italics(1)",
                                       "PrintLine()",
                                       "PrintLine((Dead procedures excluded))",
                                       "Italics(0)",
                                       "Heading(2|Variable / constant reuse)",
                                       "TableStart(0)",
                                       "TablePrint(1|Project|Reuse%|Shared|All)",
                                       "TablePrint(0|P1|100%|1|1)",
                                       "TablePrint(0|P2|100%|1|1)",
                                       "TablePrint(0|Whole super project|100%|1|1)",
                                       "TableEnd",
                                       "Italics(1)",
                                       "PrintLine()",
                                       "PrintLine((Unreferenced vars/consts excluded))",
                                       "Italics(0)",
                                       "Heading(2|Type / Enum reuse)",
                                       "TableStart(0)",
                                       "TablePrint(1|Project|Reuse%|Shared|All)",
                                       "TablePrint(0|P1|100%|1|1)",
                                       "TablePrint(0|P2|100%|1|1)",
                                       "TablePrint(0|Whole super project|100%|1|1)",
                                       "TableEnd",
                                       "Italics(1)",
                                       "PrintLine()",
                                       "PrintLine((Dead Types/Enums excluded))",
                                       "Italics(0)",
                                       "PrintLine()",
                                       "PrintLine()",
                                       "EndFile",
                                       "EndDoc"}));
}

TEST_F(SuperWindowTest, SuperReportOfOneProject) {
    Add("P1.sud", testing::kP1);
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*")});
    calls.clear();
    window.SuperReport();
    // With one project no row can earn the $ mark, which needs two. DeadAll and kName are dead in
    // the only project there is, hence in all, so they get the dagger and are printed between
    // Color(128) and Color, which sets the colour back.
    EXPECT_EQ(ReportCalls(), (S{"StartDoc(|1)",
                                "Heading(2|Super report)",
                                "Heading(2|Projects)",
                                "TableStart(0)",
                                "TablePrint(0|1|P1)",
                                "TablePrint(0|*|Entire super project)",
                                "TableEnd",
                                "PrintLine()",
                                "PrintLine(.=Not included in project)",
                                "PrintLine(I=Included in project (deadness unknown))",
                                "PrintLine(L=Live in project)",
                                "PrintLine(D=Dead in project (included but not used))",
                                "PrintLine($=Reused in 2 or more projects)",
                                "Color(128)",
                                "PrintLine(\u2020=Dead in all projects)",
                                "Color",
                                "Heading(2|File inclusion)",
                                "TableStart(1)",
                                "TablePrint(0|*|File||1)",
                                "TablePrint(0||Shared||I)",
                                "TablePrint(0||One||I)",
                                "TableEnd",
                                "Heading(2|Procedure use)",
                                "TableStart(1)",
                                "TablePrint(0|*|Procedure|Module|1)",
                                "TablePrint(0||Used|Shared|L)",
                                "Color(128)",
                                "TablePrint(0|\u2020|DeadAll|Shared|D)",
                                "Color",
                                "TablePrint(0||Main|One|L)",
                                "TableEnd",
                                "Heading(2|Variable and constant use)",
                                "TableStart(1)",
                                "TablePrint(0|*|Variable, constant|Module|1)",
                                "TablePrint(0||gCount|Shared|L)",
                                "Color(128)",
                                "TablePrint(0|\u2020|kName|One|D)",
                                "Color",
                                "TableEnd",
                                "Heading(2|Type and Enum use)",
                                "TableStart(1)",
                                "TablePrint(0|*|Type, Enum|Module|1)",
                                "TablePrint(0||Point|Shared|L)",
                                "TableEnd",
                                "PrintLine()",
                                "PrintLine()",
                                "EndFile",
                                "EndDoc"}));
    // One project: the reuse rows are all "0%".
    window.ReuseReport();
    for (const std::string& call : ReportCalls()) {
        if (call.rfind("TablePrint(0|P1|", 0) == 0 || call.rfind("TablePrint(0|Whole", 0) == 0) {
            // The pattern pins the percentage and the shared count to zero and leaves the total
            // open, so "TablePrint(0|P1|0%|0|2)" passes as well as a row with another total. The
            // call is printed on failure, because the loop hides which row it was.
            EXPECT_NE(call.find("|0%|0|"), std::string::npos) << call;
        }
    }
}

TEST_F(SuperWindowTest, SharedProcedureUsedBySecondProject) {
    AddTwo();
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*")});
    calls.clear();
    window.SuperReport();
    const S out = ReportCalls();
    // Used in one project of two that include its file: no mark, dead in the first, live in the second.
    EXPECT_NE(std::find(out.begin(), out.end(), "TablePrint(0||OnlyTwo|Shared|D|L)"), out.end());
    // Item rows hold the mark, the name, the module and one letter for each project. A file has no
    // module, so that cell is empty, and inclusion in both projects is enough for the $ mark.
    EXPECT_NE(std::find(out.begin(), out.end(), "TablePrint(0|$|Shared||I|I)"), out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), "TablePrint(0|\u2020|DeadAll|Shared|D|D)"), out.end());
}

TEST_F(SuperWindowTest, FortyProjectLabels) {
    // Each project is kept as small as the format allows the test: a title from Q1 to Q40, one
    // file of its own and no identifiers. Nothing is shared, so the labels are the only thing that
    // varies.
    for (int n = 1; n <= 40; ++n) {
        const std::string name = "Q" + std::to_string(n);
        Write(name + ".sud", "Super Dazavaz v1.4\r\n" + name +
                                 "\r\n#2026-12-18#\r\n1,0,0,0\r\n#START FILES\r\n\"F" + std::to_string(n) +
                                 ".bas\",\"F\",1,1,0,0\r\n#END FILE\r\n#END FILES\r\n#END IDENTS\r\n");
    }
    std::string definition;
    // The definition file is a plain list of paths to the project files, one on each line, read in
    // this order. The order decides which label a project gets.
    for (int n = 1; n <= 40; ++n) definition += folder + "/Q" + std::to_string(n) + ".sud\r\n";
    window.LoadSUP(Write("Forty.sup", definition));
    // Stops the test if a project failed to load, since the labels compared below would then be
    // wrong for another reason.
    ASSERT_EQ(window.Cv().DazavazCount(), 40);
    calls.clear();
    window.SuperReport();
    std::string labels;
    const S out = ReportCalls();
    // Walks the project table alone. "TablePrint(0|" is 13 characters long, so the label runs from
    // position 13 to the next bar: "TablePrint(0|A|Q10)" gives "A". Asking for "|Q" leaves out the
    // last row, which stands for the entire super project.
    for (auto call = std::find(out.begin(), out.end(), "Heading(2|Projects)");
         call != out.end() && *call != "TableEnd"; ++call)
        if (call->rfind("TablePrint(0|", 0) == 0 && call->find("|Q") != std::string::npos)
            labels += call->substr(13, call->find('|', 13) - 13);
    // The digits cover projects 1 to 9, the capitals 10 to 35 and the small letters go on from 36,
    // so project 40 is "e". A label stays one character wide, and there is no 0.
    EXPECT_EQ(labels, "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
}

}  // namespace
}  // namespace codrovan
