// The main window's menus as the window builds them from the menu tables: their items, the
// openers' enabled states, the commands' messages, the report format switch and the directory-path
// view after "Analyze &directory...". The application object comes from DazavazTest.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "devices/formats/StdOutModule.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/Utf.h"
#include "reports/ReportPages.h"
#include "startup/StartupState.h"
#include "tables/Tables.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/logic/GaugeFormLogic.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/printing/PageSetup.h"
#include "toolkit/widgets/QtText.h"
#include "windows/main/DazavazMenus.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/problemlist/ProbView.h"
#include "windows/trees/TreeViewFunc.h"
#include "windows/trees/ui/DazavazTreePane.h"

namespace codrovan {
namespace {

using QtText::Q;

QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Opens a menu's opener as its drop-down would.
void Open(Dazavaz& window, const char* menu) {
    emit window.Menu(QString::fromLatin1(menu))->aboutToShow();
}

bool On(Dazavaz& window, const char* item) {
    return window.Action(QString::fromLatin1(item))->isEnabled();
}

Prompt Message(std::u16string text, MsgBoxIcon icon) {
    return Prompt::Message(u"Codrovan", std::move(text), icon, MsgBoxButtons::vbOKOnly);
}

// "Analyze &directory..." of Inventory's Shared folder, the file selection confirmed; the caption
// the folder picker was asked with goes to caption.
void AnalyzeSharedFolder(Dazavaz& window, std::u16string& caption) {
    const std::u16string folder =
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory/Shared");
    window.PickFolder = [&caption, folder](const std::u16string&, const std::u16string& asked) {
        caption = asked;
        return folder;
    };
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
    });
    window.Action("mFileAnalyzeDirectory")->trigger();
}

// The lines of a text report without those that carry today's date or the files' dates.
std::vector<std::string> Undated(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    const std::regex date(R"(\d\d/\d\d/\d\d\d\d)");
    for (std::string line; std::getline(in, line);)
        if (!std::regex_search(line, date)) lines.push_back(line);
    return lines;
}

// Progress windows that start their work when shown and press Cancel at the yield given (0:
// never); counts the windows made.
class ScriptedGauges {
  public:
    explicit ScriptedGauges(int cancelAt = 0) : cancelAt_(cancelAt) {}
    int Made() const { return made_; }

  private:
    class Window final : public GaugeFormWindow {
      public:
        Window(GaugeFormLogic& logic, int cancelAt) : logic_(logic), cancelAt_(cancelAt) {}
        void ShowModal() override { logic_.Activated(); }
        void Close() override {}
        bool IsShown() const override { return true; }
        void SetTitle(const std::u16string&) override {}
        std::u16string Title() const override { return u"Please wait..."; }
        void EnableCancel(bool) override {}
        void ClearBar() override {}
        void FillBar(double) override {}
        void Yield() override {
            if (++yields_ == cancelAt_) logic_.Cancel();
        }

      private:
        GaugeFormLogic& logic_;
        int cancelAt_;
        int yields_ = 0;
    };
    struct Form {
        explicit Form(int cancelAt) : window(logic, cancelAt) { logic.SetWindow(&window); }
        GaugeFormLogic logic;
        Window window;
    };
    int cancelAt_;
    int made_ = 0;
    ScopedGaugeForms maker_{[this] {
        ++made_;
        auto form = std::make_shared<Form>(cancelAt_);
        return std::shared_ptr<GaugeFormLogic>(form, &form->logic);
    }};
};

TEST(DazavazMenuBarTest, TheMenuBarHoldsEveryItemOfTheTables) {
    Dazavaz window;
    window.Load();
    QStringList bar;
    for (QAction* action : window.Widget()->menuBar()->actions()) bar << action->menu()->objectName();
    EXPECT_EQ(bar, (QStringList{"mFile", "mEdit", "mView", "mReport", "mOptions", "mAddIns", "mEnterprise",
                                "mHelp"}));
    for (const DazavazMenus::Menu& menu : DazavazMenus::Menus()) {
        for (const DazavazMenus::Item& item : menu.Items) {
            if (item.Run == DazavazMenus::Command::RecentFiles) continue;
            QAction* action = window.Action(Name(item.Name));
            ASSERT_NE(action, nullptr) << item.Name;
            if (item.Run != DazavazMenus::Command::Separator) {
                EXPECT_EQ(action->text().section(QLatin1Char('\t'), 0, 0), Q(item.Caption)) << item.Name;
            }
        }
    }
    EXPECT_EQ(window.Action("mViewBack")->text(), QStringLiteral("&Back\tAlt+Left"));
    EXPECT_EQ(window.Action("mGraphavel")->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(window.Action("mEnterpriseKVRun")->text(), QStringLiteral("&Tallyscope Viewer"));
    // The report options popup is the Options menu's submenu.
    EXPECT_TRUE(window.Menu("mOptions")->actions().contains(window.Menu("mOutput")->menuAction()));
}

TEST(DazavazMenuBarTest, OpenersAndMessagesWithoutAnAnalysis) {
    Dazavaz window;
    window.Load();
    window.CloseDazavaz();
    ScriptedPrompts prompts;
    Open(window, "mFile");
    EXPECT_TRUE(On(window, "mFileAnalyze"));
    EXPECT_TRUE(On(window, "mFileAnalyzeDirectory"));
    EXPECT_TRUE(On(window, "mFileExit"));
    EXPECT_FALSE(On(window, "mFileBreak"));
    EXPECT_FALSE(On(window, "mFileArchive"));
    Open(window, "mEnterprise");
    EXPECT_TRUE(On(window, "mEnterpriseRunMacro"));
    EXPECT_FALSE(On(window, "mEnterpriseAutofix"));
    // No macro engine: the command says so.
    prompts.Answer(MsgBoxResult::vbOK);
    window.Action("mEnterpriseRunMacro")->trigger();
    prompts.ExpectPrompts(
        {Message(u"Macros cannot be run here: this version of Codrovan for Linux has no macro engine.",
                 MsgBoxIcon::vbInformation)});

    prompts.Answer(MsgBoxResult::vbOK)
        .Answer(MsgBoxResult::vbOK)
        .Answer(MsgBoxResult::vbOK)
        .Answer(MsgBoxResult::vbOK);
    window.Action("mFileVBA")->trigger();                  // no "plugvale" beside the test program
    window.RunCommand(DazavazMenus::Command::Duplicates);  // the item itself is disabled now
    window.Action("mViewFlowchart")->trigger();
    AnalysisState().AnalysisRunning = true;
    window.Action("mFileAnalyze")->trigger();
    Open(window, "mFile");
    EXPECT_TRUE(On(window, "mFileBreak"));
    EXPECT_FALSE(On(window, "mFileAnalyze"));
    AnalysisState().AnalysisRunning = false;
    prompts.ExpectPrompts(
        {Message(u"Cannot locate Plugvale (plugvale in this program's folder).", MsgBoxIcon::vbCritical),
         Message(u"Phase 1/2 must be complete before running this feature.", MsgBoxIcon::vbExclamation),
         Message(u"Cannot connect to Flowquill to flowchart.\r\nRun Flowquill v3.1 or later and try "
                 u"again.\r\n\r\n"
                 u"No program answered on the local link: it is not running for this user",
                 MsgBoxIcon::vbExclamation),
         Message(u"Analysis in progress. End current analysis first.", MsgBoxIcon::vbExclamation)});
}

TEST(DazavazMenuBarTest, PrintSetupItemsShowThePrintSetup) {
    Dazavaz window;
    window.Load();
    struct CountingForm final : PageSetupForm {
        int shown = 0;
        void ShowModal() override { ++shown; }
    } form;
    {
        ScopedPageSetupForm installed(form);
        window.Action("mFilePrintSetup")->trigger();
        window.Action("mPrinterSetup")->trigger();
    }
    EXPECT_EQ(form.shown, 2);
}

TEST(DazavazMenuBarTest, ReportFormatSwitch) {
    Dazavaz window;
    window.Load();
    StdOutModule::SetViewAfterReport(false);
    window.Action("mOutputSwitch1")->trigger();
    EXPECT_FALSE(StdOutModule::ViewAfterReport());
    EXPECT_TRUE(window.Action("mOutputSwitch1")->isChecked());
    window.Action("mOutputSwitch6")->trigger();
    // The flag the report layer reads when a report ends, not a copy of the window's.
    EXPECT_TRUE(StdOutModule::ViewAfterReport());
    EXPECT_EQ(window.ReportFormat(), 6);
    EXPECT_TRUE(window.Action("mOutputSwitch6")->isChecked());
    EXPECT_FALSE(window.Action("mOutputSwitch1")->isChecked());
    window.SetReportFormat(2);  // a separator's index selects nothing
    EXPECT_TRUE(window.Action("mOutputSwitch6")->isChecked());
    window.Action("mOutputSwitch0")->trigger();
    EXPECT_TRUE(window.Action("mOutputSwitch0")->isChecked());
    window.SetReportFormat(0);
}

TEST(DazavazMenuBarTest, AnalyzeDirectoryShowsDirectoryPathsAndTallyscopeAsksToSave) {
    StartupState::Current().Reset();
    InstallAnalysisServices();
    Dazavaz window;
    window.Load();
    window.Show();
    std::u16string caption;
    AnalyzeSharedFolder(window, caption);
    EXPECT_EQ(caption, u"Analyze all source files in directory path");
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);
    EXPECT_EQ(AnalysisState().Kind, InputKind::Folder);
    EXPECT_EQ(window.Tree()->Style(), 2);
    Open(window, "mView");
    EXPECT_TRUE(window.Action("mViewPaths")->isChecked());
    EXPECT_TRUE(On(window, "mViewReferences"));
    EXPECT_TRUE(On(window, "mViewConst"));
    window.Action("mViewPaths")->trigger();
    EXPECT_EQ(window.Tree()->Style(), DazavazMenus::TreeStyle(false, Projs().Count()));
    for (const char* check : {"mViewPaths", "mTreePopupStyle", "mTreePopup2Style"})
        EXPECT_FALSE(window.Action(check)->isChecked()) << check;
    window.Action("mTreePopup2Style")->trigger();
    EXPECT_EQ(window.Tree()->Style(), 2);
    for (const char* check : {"mViewPaths", "mTreePopupStyle", "mTreePopup2Style"})
        EXPECT_TRUE(window.Action(check)->isChecked()) << check;
    // The menu of a folder node: Expand and Collapse only while a node is selected; Expand opens
    // and fills the whole branch, Collapse closes it again.
    DazavazTree& tree = window.Tree()->Logic();
    QMenu* folderMenu = window.Menu(QStringLiteral("mTreePopup2"));
    window.ShowTreeMenu(0, 2, 0, 0);
    EXPECT_TRUE(folderMenu->isVisible());
    EXPECT_FALSE(On(window, "mTreePopup2Expand"));
    folderMenu->hide();
    const KeyedTree::NodeId root = tree.Tree().Find(u"Root");
    tree.NodeClick(root);
    window.ShowTreeMenu(0, 2, 0, 0);
    EXPECT_TRUE(On(window, "mTreePopup2Expand"));
    EXPECT_TRUE(On(window, "mTreePopup2Collapse"));
    folderMenu->hide();
    window.Action("mTreePopup2Expand")->trigger();
    const std::u16string expanded = TreeViewFunc::TreeText(tree.Tree());
    EXPECT_EQ(expanded.find(u"- - -"), std::u16string::npos);
    EXPECT_NE(expanded.find(u"\r\n" + std::u16string(2 * 3, u' ')), std::u16string::npos);
    window.Action("mTreePopup2Collapse")->trigger();
    EXPECT_FALSE(tree.Tree().IsExpanded(root));

    // Unsaved metrics of a complete analysis: Cancel stops before the viewer starts.
    Totals().MetricsSaved = false;
    RecordingLauncher launcher;
    ScopedLauncher installed(launcher);
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbCancel);
    window.Action("mEnterpriseKVRun")->trigger();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Metrics not saved for this analysis. Save now?",
                                           MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNoCancel)});
    EXPECT_TRUE(launcher.Calls().empty());
    window.CloseDazavaz();
}

// A click on each page item of the Report menu writes the page it names, not the last page item's
// (they share one command): the text report written is the one its page writes when run by key.
TEST(DazavazMenuBarTest, EveryReportPageItemWritesItsOwnReport) {
    StartupState::Current().Reset();
    InstallAnalysisServices();
    Dazavaz window;
    window.Load();
    window.Show();
    std::u16string caption;
    AnalyzeSharedFolder(window, caption);
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);
    namespace fs = std::filesystem;
    const fs::path reports = fs::temp_directory_path() / ("dazavaz-pages-" + std::to_string(::getpid()));
    fs::remove_all(reports);
    fs::create_directories(reports);
    OptionsModule::Options().ReportDirectory = FromUtf8(reports.string() + "/");
    RecordingLauncher launcher;
    ScopedLauncher installed(launcher);
    ScriptedPrompts prompts;
    // The references reports of the menu run in their progress window.
    ScriptedGauges gauges;
    window.Action("mOutputSwitch6")->trigger();
    std::set<fs::path> seen;
    int pages = 0;
    for (const DazavazMenus::Item& item : DazavazMenus::Find("mReport")->Items) {
        if (item.Run != DazavazMenus::Command::ReportPage) continue;
        const ReportPages::ReportPage* page = ReportPages::Find(item.ReportKey);
        ASSERT_NE(page, nullptr) << item.Name;
        window.Action(Name(item.Name))->trigger();
        // The page run by its key, as the probe and the project web site run it, writes the same.
        page->Run();
        std::vector<fs::path> written;
        for (const auto& entry : fs::directory_iterator(reports))
            if (seen.insert(entry.path()).second) written.push_back(entry.path());
        ASSERT_EQ(written.size(), 2u) << item.Name;
        std::sort(written.begin(), written.end());
        const auto text = [](const fs::path& file) {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(text(written[0]), text(written[1])) << item.Name;
        ++pages;
    }
    EXPECT_EQ(pages, 37);
    EXPECT_EQ(gauges.Made(), 4);
    EXPECT_TRUE(prompts.Prompts().empty());
    window.SetReportFormat(0);
    window.CloseDazavaz();
    fs::remove_all(reports);
}

// The Report menu's references and cross-reference reports run in the progress window, whose
// Cancel stops them: the report written ends with the note that it is not complete. Run by key
// (the site, the command line) they show no window.
TEST(DazavazMenuBarTest, ReferenceReportsOfTheMenuRunInTheirProgressWindow) {
    StartupState::Current().Reset();
    InstallAnalysisServices();
    Dazavaz window;
    window.Load();
    window.Show();
    std::u16string caption;
    AnalyzeSharedFolder(window, caption);
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);
    namespace fs = std::filesystem;
    const fs::path reports = fs::temp_directory_path() / ("dazavaz-xref-" + std::to_string(::getpid()));
    fs::remove_all(reports);
    fs::create_directories(reports);
    OptionsModule::Options().ReportDirectory = FromUtf8(reports.string() + "/");
    RecordingLauncher launcher;
    ScopedLauncher installed(launcher);
    ScriptedPrompts prompts;
    window.Action("mOutputSwitch6")->trigger();
    const auto newest = [&reports](std::set<fs::path>& seen) {
        std::vector<fs::path> written;
        for (const auto& entry : fs::directory_iterator(reports))
            if (seen.insert(entry.path()).second) written.push_back(entry.path());
        EXPECT_EQ(written.size(), 1u);
        std::ifstream in(written.empty() ? fs::path() : written.front(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::set<fs::path> seen;
    const struct {
        const char* item;
        std::u16string_view key;
        const char* title;
    } cases[] = {{"mReportXRefReport", u"Xref", "Cross-reference report"},
                 {"mReportXRefList0", u"XrefProc", "Procedure references"},
                 {"mReportXRefList1", u"XrefVar", "Variable references"},
                 {"mReportXRefList2", u"XrefConst", "Constant references"}};
    for (const auto& c : cases) {
        {
            // Cancel at the second yield (the first is the window's opening), after the first module.
            ScriptedGauges gauges(2);
            window.Action(c.item)->trigger();
            EXPECT_EQ(gauges.Made(), 1) << c.item;
            const std::string text = newest(seen);
            EXPECT_NE(text.find(c.title), std::string::npos) << c.item;
            EXPECT_NE(text.find("<Report not complete>"), std::string::npos) << c.item;
        }
        {
            ScriptedGauges gauges;
            window.Action(c.item)->trigger();
            EXPECT_EQ(gauges.Made(), 1) << c.item;
            const std::string whole = newest(seen);
            EXPECT_EQ(whole.find("<Report not complete>"), std::string::npos) << c.item;
            ReportPages::Find(c.key)->Run();
            EXPECT_EQ(gauges.Made(), 1) << c.item;
            EXPECT_EQ(newest(seen), whole) << c.item;
        }
    }
    EXPECT_TRUE(prompts.Prompts().empty());
    window.SetReportFormat(0);
    window.CloseDazavaz();
    fs::remove_all(reports);
}

TEST(DazavazMenuBarTest, ReportMenuChecksCaptionsAndDeviceMarks) {
    StartupState::Current().Reset();
    InstallAnalysisServices();
    Dazavaz window;
    window.Load();
    window.Show();
    std::u16string caption;
    AnalyzeSharedFolder(window, caption);
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);
    int beeps = 0;
    window.Beep = [&] { ++beeps; };

    // Nothing current: the call trees of a module and a procedure are off and only beep.
    window.View()->Clear();
    Open(window, "mReport");
    Open(window, "mReportProcTree");
    EXPECT_FALSE(On(window, "mDazavazTreeType2"));
    EXPECT_EQ(window.Action("mDazavazTreeType2")->text(),
              QStringLiteral("&Procedure call tree (selected procedure only)"));
    EXPECT_TRUE(On(window, "mReportQuality"));
    window.RunCommand(DazavazMenus::Command::ReportProcCallTree);
    EXPECT_EQ(beeps, 1);
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    window.Action("mReportExecutedBy")->trigger();
    prompts.ExpectPrompts({Message(u"Select a procedure first.", MsgBoxIcon::vbExclamation)});

    // A real procedure names itself in its call-tree item.
    int32_t real = 0;
    for (int32_t p = 1; p <= Procs().Count() && !real; ++p)
        if (!Procs()[p].IsDeclarations && !Procs()[p].IsDeclare && !Procs()[p].IsDllImport) real = p;
    ASSERT_GT(real, 0);
    window.SetCurrentView(real, 3);
    Open(window, "mReportProcTree");
    EXPECT_TRUE(On(window, "mDazavazTreeType2"));
    EXPECT_TRUE(
        window.Action("mDazavazTreeType2")->text().startsWith(QStringLiteral("&Procedure call tree (")));
    EXPECT_NE(window.Action("mDazavazTreeType2")->text(),
              QStringLiteral("&Procedure call tree (selected procedure only)"));

    // A text file report: its check mark and button picture, and after the report the same
    // device again with the report folder.
    namespace fs = std::filesystem;
    const fs::path reports = fs::temp_directory_path() / ("dazavaz-reports-" + std::to_string(::getpid()));
    fs::create_directories(reports);
    OptionsModule::Options().ReportDirectory = FromUtf8(reports.string() + "/");
    RecordingLauncher launcher;
    ScopedLauncher installed(launcher);
    window.Action("mOutputSwitch6")->trigger();
    EXPECT_TRUE(window.Action("mOutputSwitch6")->isChecked());
    EXPECT_EQ(window.ReportDeviceBitmap(), 202);
    window.Action("mReportDazavaz")->trigger();
    EXPECT_TRUE(fs::exists(reports / "rpt001.txt"));
    // The menu writes the report the probe's --report Summary writes of the same folder, apart
    // from the lines that carry today's date or the files' dates.
    EXPECT_EQ(Undated(reports / "rpt001.txt"),
              Undated(fs::path(CODROVAN_SOURCE_ROOT) / "testsupport/fixtures/expected/Shared/Summary.txt"));
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::File);
    EXPECT_EQ(StdOutModule::GetFileType(), ReportFileType::Text);
    EXPECT_EQ(window.ReportDeviceBitmap(), 202);
    window.Action("mOutputSwitch1")->trigger();
    EXPECT_EQ(window.ReportDeviceBitmap(), 201);
    EXPECT_FALSE(window.Action("mOutputSwitch6")->isChecked());
    window.SetReportFormat(0);
    EXPECT_EQ(window.ReportDeviceBitmap(), 200);
    EXPECT_TRUE(window.Action("mOutputSwitch0")->isChecked());

    // The panel's problem report button pops the submenu below the panel's top.
    window.PopupProblemReports(40, 5);
    EXPECT_EQ(window.LastProblemReportsPopup(), QPoint(40, 5 + window.ProblemPanel()->y()));
    window.Menu(QStringLiteral("mReportProb"))->hide();

    // Remembered places: a bookmark of the procedure is listed and jumps back to it; the History
    // submenu lists the views and Back returns to the one before.
    window.SetCurrentView(real, 3);
    window.Action("mViewBookmarksAdd")->trigger();
    QAction* mark = window.Widget()->findChild<QAction*>(QStringLiteral("mViewBookmarksList(1)"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(window.Action("mViewBookmarksDelete")->isEnabled());
    // A file with a declarations section is shown as that section.
    window.SetCurrentView(1, 1);
    EXPECT_EQ(window.CurProc(), Files()[1].FirstProcNr);
    EXPECT_EQ(window.View()->ViewType(), 3);
    mark->trigger();
    EXPECT_EQ(window.CurProc(), real);
    emit window.Menu(QStringLiteral("mViewHistory"))->aboutToShow();
    QAction* entry = window.Widget()->findChild<QAction*>(QStringLiteral("mHistory(1)"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    window.Action("mViewBack")->trigger();
    EXPECT_EQ(window.CurFile(), 1);
    EXPECT_EQ(window.CurProc(), Files()[1].FirstProcNr);
    OptionsModule::Options().ReportDirectory.clear();
    fs::remove_all(reports);
    window.CloseDazavaz();
}

}  // namespace
}  // namespace codrovan
