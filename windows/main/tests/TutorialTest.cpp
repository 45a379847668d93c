// The tutorial window with a recording owner, and the current view through the program's own
// services on Inventory, grabbed to PNG.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "devices/formats/ui/WindowReportScreen.h"
#include "devices/formats/ui/XMessageForm.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "reports/ReportHost.h"
#include "reports/ReportPages.h"
#include "startup/StartupState.h"
#include "tables/Tables.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/main/ui/ProgramServices.h"
#include "windows/main/ui/Tutorial.h"
#include "windows/problemlist/ProbView.h"
#include "windows/trees/ui/DazavazTreePane.h"

namespace codrovan {
namespace {

// Turns a path relative to the source root, which the build supplies as a string macro, into the
// full UTF-16 path that StartAnalysis takes. The fixtures are thus found whatever the working
// directory is.
std::u16string Source(std::string_view rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/" + std::string(rel));
}

// Call this before StartAnalysis, which blocks in the file selection window until that is
// answered. The shot serves one analysis only, and it clicks nothing if another window, or none,
// is the active modal one when it fires.
void AcceptSelection() {
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
    });
}

// Stands in for the main window as the tutorial's owner: it keeps the commands in the order they
// arrive and carries none of them out, so a button can be tested without opening a report or a
// dialog.
class RecordingOwner final : public TutorialOwner {
  public:
    std::vector<TutorialCommand> commands;
    void RunTutorialCommand(TutorialCommand command) override { commands.push_back(command); }
};

// The analysis state, the startup state and the program-end state are shared by the whole process,
// so each test begins and ends by resetting them.
class TutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartupState::Current().Reset();
        DazavazMainModule::ResetProgramEnd();
        InstallAnalysisServices();
        AnalysisState().ResetInput();
    }
    void TearDown() override {
        // A test that stops at an ASSERT may leave this flag set. The main window would then
        // refuse to close, and RunAnalysis would return at once without analysing.
        AnalysisState().AnalysisRunning = false;
        DazavazMainModule::ResetProgramEnd();
        StartupState::Current().Reset();
        // An analysis adds its input to the recent files, and that store may wait until the window
        // is destroyed. The test's window is gone by the time TearDown runs, so the deletion comes
        // last.
        SettingsStore::Instance().DeleteSection(u"Dazavaz files");
    }
    ScriptedPrompts prompts;
};

QString Text(const QLabel& label) {
    return label.text();
}

TEST_F(TutorialTest, FollowsTheAnalysisAndReachesEveryPageWhenComplete) {
    Dazavaz window;
    // Widget() is null until Load has created the window, so the geometry can be set only after
    // it.
    window.Load();
    window.Widget()->setGeometry(20, 20, 700, 500);
    window.Show();
    RecordingOwner owner;
    // Opened during an analysis: the analysis page waits.
    AnalysisState().AnalysisRunning = true;
    auto* tutorial = new Tutorial(window.Widget(), owner, nullptr);
    tutorial->show();
    EXPECT_EQ(tutorial->Logic().CurrentPage(), 2);
    EXPECT_EQ(Text(tutorial->AnaReadyLabel()), QStringLiteral("Wait for the analysis to complete!"));
    EXPECT_FALSE(tutorial->NextButton().isEnabled());
    AnalysisState().AnalysisRunning = false;
    // EndAnalysis of the main window makes this call on its own tutorial. No analysis really ran
    // here, so the test clears the flag and calls it by hand.
    tutorial->AnalysisReady();
    EXPECT_EQ(Text(tutorial->AnaReadyLabel()), QStringLiteral("Analysis ended - Click Next"));
    // Where the platform activates no window, no widget has the focus, and the check lets that
    // pass.
    EXPECT_TRUE(tutorial->NextButton().hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_TRUE(tutorial->NextButton().isEnabled());
    // The window sits at the main window's lower right corner.
    const QRect main = window.Widget()->frameGeometry();
    // Both sides use the frame geometry, so title bars and borders count, with 6 pixels of leeway
    // either way.
    EXPECT_NEAR(tutorial->frameGeometry().right(), main.right(), 6);
    EXPECT_NEAR(tutorial->frameGeometry().bottom(), main.bottom(), 6);
    tutorial->close();

    // A complete analysis of 40 lines with three procedures, one of them dead.
    AcceptSelection();
    // The result is an AnalysisStartResult as an int. StartAnalysis returns only once the run is
    // over, so the tables behind the summary are filled by the next line.
    ASSERT_EQ(window.StartAnalysis(Source("windows/main/tests/fixtures/Tutorial/Summary.vbp")), 3);
    // This tutorial receives the handle of the Help menu item; the others made in this test are
    // given null.
    tutorial = new Tutorial(window.Widget(), owner, &window.HelpTutorialMenuItem());
    tutorial->show();
    EXPECT_EQ(tutorial->Logic().CurrentPage(), 3);
    EXPECT_EQ(Text(tutorial->ReadyStatusLabel()), QStringLiteral("The analysis is complete"));
    EXPECT_EQ(Text(tutorial->SummaryLabel(0)), QStringLiteral("40 lines"));
    EXPECT_EQ(Text(tutorial->SummaryLabel(1)), QStringLiteral("3 of which 1 are unused"));
    EXPECT_TRUE(tutorial->PageButton(QStringLiteral("hbSummaryReport"))->isVisible());
    ASSERT_TRUE(tutorial->grab().save(QString::fromStdString(testing::TestTempPath("tutorial-summary.png"))));
    while (tutorial->NextButton().isEnabled()) tutorial->NextButton().click();
    // The loop above ends because Next is disabled on the last page, just as Previous is on page
    // 0.
    EXPECT_EQ(tutorial->Logic().CurrentPage(), 11);
    EXPECT_EQ(tutorial->TitleLabel(11).text(), QStringLiteral("How did you like it?"));
    while (tutorial->PreviousButton().isEnabled()) tutorial->PreviousButton().click();
    EXPECT_EQ(tutorial->Logic().CurrentPage(), 0);
    // The buttons call the owner.
    tutorial->ShowPage(7);
    static_cast<QPushButton*>(tutorial->PageButton(QStringLiteral("hbCallTree")))->click();
    tutorial->ShowPage(1);
    static_cast<QPushButton*>(tutorial->PageButton(QStringLiteral("hbOpen")))->click();
    // The whole list is compared, so paging back and forth must not have sent the owner any
    // command.
    EXPECT_EQ(owner.commands,
              (std::vector<TutorialCommand>{TutorialCommand::ShowCallTree, TutorialCommand::FileOpen}));
    // Through the main window, "P&rocedure list" shows the alphabetical list, not the list by module.
    WindowReportScreen reportWindow;
    // The guards are declared after the objects they install, so at the end of the test they are
    // destroyed first and never refer to a dead window or host.
    TestHost::Use<ReportScreen> useReportWindow{TestHost::Instance().reportWindow_, reportWindow};
    ReportHost reports;
    ScopedReportHost installed(reports);
    ReportPages::RegisterStandardPages();
    // Load applies the stored report format, which may send reports to files. Choosing the display
    // here brings the list up in a window whatever is stored.
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    // Here the main window itself is the owner, so the click carries out the real command.
    auto* wired = new Tutorial(window.Widget(), window, nullptr);
    wired->ShowPage(9);
    static_cast<QPushButton*>(wired->PageButton(QStringLiteral("cmdProcedureList")))->click();
    // The report opens as a separate top-level window that nothing returns to the test, so it is
    // searched for among the visible ones.
    XMessageForm* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<XMessageForm*>(widget); candidate && candidate->isVisible())
            form = candidate;
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->Controller().Document(), nullptr);
    EXPECT_EQ(form->Controller().Document()->DocTitle(), u"Procedure list, alphabetical");
    form->close();
    wired->close();
    // EnablePage sets the highest page: a new analysis stops "&Next >" at page 2 again.
    AnalysisState().AnalysisRunning = true;
    tutorial->ShowPage(2);
    EXPECT_EQ(tutorial->Logic().HighestPage(), 2);
    EXPECT_FALSE(tutorial->NextButton().isEnabled());
    AnalysisState().AnalysisRunning = false;
    tutorial->close();

    // An incomplete analysis stops at page 3 without the summary.
    AnalysisState().AnalysisCompleted = false;
    tutorial = new Tutorial(window.Widget(), owner, nullptr);
    tutorial->AnalysisReady();
    tutorial->ShowPage(3);
    EXPECT_EQ(Text(tutorial->ReadyStatusLabel()), QStringLiteral("Analysis not complete"));
    EXPECT_FALSE(tutorial->NextButton().isEnabled());
    // The test has not called show() on this tutorial, and isVisible() is false for any child of
    // an unshown window. isHidden() tells whether the button itself was hidden.
    EXPECT_TRUE(tutorial->PageButton(QStringLiteral("hbSummaryReport"))->isHidden());
    tutorial->close();
    // Set back before the menu item opens the next tutorial, which should find a complete
    // analysis.
    AnalysisState().AnalysisCompleted = true;

    // The Help menu item opens it, stays checked while it is open, and closes it again.
    QAction* item = window.Action(QStringLiteral("mHelpTutorial"));
    item->trigger();
    ASSERT_NE(window.Tutorial, nullptr);
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    // Lets any deferred part of the closing finish before the check mark is read.
    QApplication::processEvents();
    EXPECT_FALSE(item->isChecked());
    // Clears the analysis tables and closes the windows opened on them, so the next test does not
    // start on this one's data.
    window.CloseDazavaz();
    window.Widget()->close();
}

// The report buttons open the pages their text names: "P&rocedure list" the alphabetical list.
TEST(TutorialReportPageTest, ButtonsOpenThePagesTheirTextNames) {
    // No main window is loaded in this test, so the report table is filled here before Find looks
    // into it.
    ReportPages::RegisterStandardPages();
    const struct {
        TutorialCommand command;
        std::u16string_view title;
    } cases[] = {
        {TutorialCommand::ProcedureList, u"Procedure list, alphabetical"},
        {TutorialCommand::LibraryReport, u"Library report"},
    };
    for (const auto& c : cases) {
        const ReportPages::ReportPage* page = ReportPages::Find(TutorialReportPage(c.command));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Title, c.title);
    }
    // The call tree is not a report page, so its command maps to an empty key.
    EXPECT_TRUE(TutorialReportPage(TutorialCommand::ShowCallTree).empty());
}

// The program's own window on Inventory: a procedure chosen in the tree, then Back.
TEST_F(TutorialTest, ProgramShowsTreeCodeAndPanelOnOneViewAndGoesBack) {
    ProgramServices services(SettingsStore::Instance());
    Dazavaz& window = services.Window();
    window.Load();
    window.Widget()->resize(1100, 760);
    window.Show();
    AcceptSelection();
    ASSERT_EQ(window.StartAnalysis(Source("testsupport/fixtures/Inventory/Inventory.vbg")), 3);
    QApplication::processEvents();
    // The view to come back to is the start file that the end of the analysis shows. Only its file
    // number must be positive; the procedure number is just kept for the comparison after Back.
    const int32_t first = window.CurProc();
    const int32_t firstFile = window.CurFile();
    ASSERT_GT(firstFile, 0);
    // The tables count from 1, so 0 can mean "not found"; the loop stops at the first match.
    int32_t chosen = 0;
    for (int32_t p = 1; p <= Procs().Count() && !chosen; ++p)
        if (Procs()[p].Name == u"ReorderShelf") chosen = p;
    ASSERT_GT(chosen, 0);
    // The tree reports the click on the procedure's node.
    window.Tree()->Logic().SelectItem(chosen, 3);
    // Selecting the item stands in for the mouse, and NodeClick then reports it through the tree's
    // owner to the code view. The 3 marks a procedure, where the tree's owner passes 1 for a file
    // and 2 for a module.
    window.Tree()->Logic().NodeClick(window.Tree()->Logic().SelectedItem());
    QApplication::processEvents();
    EXPECT_EQ(window.CurProc(), chosen);
    // The main window's current view and the code view keep their own numbers, so both are checked
    // to have followed the tree.
    EXPECT_EQ(window.Browser()->Model().ViewProcNr(), chosen);
    EXPECT_EQ(window.Browser()->Model().ViewType(), 3);
    ASSERT_TRUE(
        window.Widget()->grab().save(QString::fromStdString(testing::TestTempPath("view-chosen.png"))));
    window.Action(QStringLiteral("mViewBack"))->trigger();
    QApplication::processEvents();
    // A single Back must undo the whole step: file and procedure in the main window, and the file
    // in the code view.
    EXPECT_EQ(window.CurFile(), firstFile);
    EXPECT_EQ(window.CurProc(), first);
    EXPECT_EQ(window.Browser()->Model().ViewFileNr(), firstFile);
    ASSERT_TRUE(window.Widget()->grab().save(QString::fromStdString(testing::TestTempPath("view-back.png"))));
    window.CloseDazavaz();
    window.Widget()->close();
}

}  // namespace
}  // namespace codrovan
