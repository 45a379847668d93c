// Tallyscope's main window offscreen over databases the probe saves of the Inventory fixture:
// three analyses of copies whose files carry dates set apart, the window started on the second.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/LocaleNumbers.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tallyscope/MetricLimits.h"
#include "tallyscope/charts/ui/MetaView.h"
#include "tallyscope/grid/ui/OwnerGridWidget.h"
#include "tallyscope/ui/MetricLimitsWindow.h"
#include "tallyscope/window/PageExport.h"
#include "tallyscope/window/ui/MetricsWindow.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// Runs the real main window against three saved analyses and checks its pages, grid, menus,
// charts, exports and limit editor. The application object and the scratch folder with the
// databases are built once and shared by the tests, while settings and prompts belong to a single
// test. Open points the catalogue at the saved folder through the settings, and Load then picks
// the analysis and page to start on. Tests act through the window's own objects or through Qt
// events and signals, and a modal editor is operated from a timer queued before it opens.
class MainWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // must outlast this function.
        static int argc = 1;
        static char name[] = "tallyscope_main_window";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        dir_ = new codrovan::testing::ScratchDir();
        const std::string source = std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory";
        // 2023, 2021, 2022: in time order b, c, a.
        const std::pair<std::string, int64_t> runs[] = {
            {"a", 1680000000}, {"b", 1610000000}, {"c", 1650000000}};
        dir_->MakeDir("saved");
        for (const auto& [name, seconds] : runs) {
            const std::string copy = dir_->Native("copy-" + name);
            // The target folder is created first, so the recursive copy puts the fixture's
            // contents directly into it. The analyses thus share a project file name and differ in
            // folder and file dates.
            std::filesystem::create_directories(copy + "/Inventory");
            std::filesystem::copy(source, copy + "/Inventory", std::filesystem::copy_options::recursive);
            const timespec times[2] = {{seconds, 0}, {seconds, 0}};
            // The dates are set after copying, which gives files new times, and before the probe
            // runs. Access and modification time get the same value.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(copy))
                if (entry.is_regular_file()) ::utimensat(AT_FDCWD, entry.path().c_str(), times, 0);
            // A fatal failure here ends the set-up, as later tests count on three databases.
            ASSERT_EQ(
                testing::RunStatus({CODROVAN_PROBE, "--save-mtx", dir_->Native("saved/" + name + ".mtx"),
                                    copy + "/Inventory/Inventory.vbg"}),
                0)
                << name;
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete app_;
    }

    std::unique_ptr<MetricsWindow> Open(const std::string& config) {
        // The config name gives a test its own settings file, so nothing a window stores reaches a
        // test using another name.
        settings_ = std::make_unique<SettingsStore>(dir_->Native(config + "/tallyscope/settings.ini"));
        settings_->Write(u"Databases", u"Path1", dir_->U16("saved"));
        // The options hold plain pointers to settings_. The window is a local of the test and goes
        // before the fixture does; a second Open would replace the store under a window still in
        // use.
        MetricsWindow::Options options;
        options.catalogue.settings = settings_.get();
        options.catalogue.currentFolder = dir_->U16("cwd");
        options.catalogue.programFolder = dir_->U16("program");
        options.settings = settings_.get();
        return std::make_unique<MetricsWindow>(options);
    }

    // Static because they are made in SetUpTestSuite, before a fixture object exists.
    static inline QApplication* app_ = nullptr;
    static inline codrovan::testing::ScratchDir* dir_ = nullptr;
    std::unique_ptr<SettingsStore> settings_;
    ScriptedPrompts prompts_;
};

TEST_F(MainWindowTest, StartsOnTheProjectInTimeWithTheCursorOnTheNamedAnalysis) {
    dir_->MakeDir("cwd");
    dir_->MakeDir("program");
    auto window = Open("first");
    window->Load(dir_->U16("saved/c.mtx"), true);
    EXPECT_EQ(window->Logic().Pages().CurrentPage(), 2);
    EXPECT_EQ(window->Tabs().currentIndex(), 2);
    EXPECT_EQ(window->Tabs().tabText(2), "Project in &time");
    EXPECT_EQ(window->Logic().Pages().Page(2).RowCount, 3);
    // Rows count from 1. In time order the analyses are b (2021), c (2022) and a (2023), so c.mtx
    // sits on row 2 of 3.
    EXPECT_EQ(window->Grid().Grid().GetCurRow(), 2);
    // Fatal, because the record number is used for the catalogue lookups that follow.
    const int32_t record = window->Logic().Pages().CurrentRecord();
    ASSERT_GT(record, 0);
    EXPECT_EQ(Filename::GetName(window->Catalogue().GetDatabaseFilename(record)), u"c.mtx");
    EXPECT_EQ(window->DatabaseDetails().text().toStdU16String(),
              window->Catalogue().GetDatabaseDetails(record));
    // Without this, the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(window->DatabaseDetails().text().isEmpty());
    // isVisibleTo tells whether the list would show once the window does, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(window->List(MetricsControl::cboDazavazInTimeStyle).isVisibleTo(window.get()));
    // The grid takes the cells of the page.
    EXPECT_EQ(window->Grid().Grid().Rows(), 3);
    EXPECT_GT(window->Grid().Grid().Columns(), 2);
    EXPECT_TRUE(prompts_.Prompts().empty());
    // A picture for people to look at. Nothing compares it, and a failed save does not fail the
    // test.
    window->grab().save(QString::fromStdString(::testing::TempDir() + "tallyscope-window.png"));
    window->close();
}

TEST_F(MainWindowTest, AMissingFileOpensTheFirstPageWithoutAMessage) {
    auto window = Open("missing");
    window->Load(dir_->U16("saved/no such.mtx"), true);
    EXPECT_EQ(window->Logic().Pages().CurrentPage(), 0);
    EXPECT_EQ(window->Tabs().currentIndex(), 0);
    EXPECT_TRUE(prompts_.Prompts().empty());
    // isHidden is true for a widget hidden explicitly, not for one that is merely waiting for its
    // parent to be shown.
    EXPECT_TRUE(window->List(MetricsControl::cboAnalysis).isHidden());
    window->close();
}

TEST_F(MainWindowTest, CtrlInsertCopiesTheGridAndTheExportWritesTheSameTable) {
    // The clipboard and the launcher stand in until the end of the test, so neither the desktop's
    // clipboard nor an outside program is touched.
    MemoryClipboard clipboard;
    ScopedClipboard installed(clipboard);
    RecordingLauncher launcher;
    // Fixed separators keep number texts the same on any machine. The setting is global, so it is
    // cleared again before the test ends.
    LocaleNumbers::Set(LocaleNumbers::Separators{u".", u"", u","});
    auto window = Open("copy");
    window->Load(dir_->U16("saved/c.mtx"), true);
    window->Logic().TabClicked(6);
    OwnerGrid& grid = window->Grid().Grid();
    ASSERT_GT(grid.Rows(), 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::ControlModifier);
    // sendEvent delivers the key before it returns, so the clipboard can be read on the next line.
    QApplication::sendEvent(&window->Grid(), &press);
    ASSERT_EQ(clipboard.Items().size(), 1u);
    const std::string text = clipboard.Items()[0].data;
    // The captions the grid shows, then one line per row.
    std::string captions;
    // Columns count from 1, and a tab goes before each caption but the first.
    for (int32_t c = 1; c <= grid.Columns(); ++c)
        captions += (c > 1 ? "\t" : "") + ToUtf8(grid.ColumnCaption(c));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), captions);
    // The caption line and the last row end in a line break too, so 3 rows give 4 breaks.
    EXPECT_EQ(static_cast<int64_t>(std::count(text.begin(), text.end(), '\n')), grid.Rows() + 1);
    // The tab-delimited export of the page is the same text, in the ANSI code page.
    const std::u16string file = dir_->U16("procedures.txt");
    ASSERT_TRUE(window->Exports().WriteTable(file, PageExport::kText, false));
    std::ifstream in(ToUtf8(file), std::ios::binary);
    // The clipboard text is UTF-8, so it goes through UTF-16 into the code page before the bytes
    // are compared.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), CodePage::Encode(FromUtf8(text), 0));
    // The export also hands the finished file to the launcher, once, with the path as the last
    // argument.
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv.back(), ToUtf8(file));
    LocaleNumbers::Set(std::nullopt);
    window->close();
}

// Every item of the six menus with its caption and shortcut.
TEST_F(MainWindowTest, TheSixMenusWithTheirItemsAndShortcuts) {
    // No database is loaded: the menus must be complete as soon as the window is constructed.
    auto window = Open("menus");
    struct Item {
        const char *name, *caption, *shortcut;
    };
    // The ampersand marks the access key and belongs to the text compared, so moving it to another
    // letter fails the test. An empty shortcut means the item must have none.
    const Item items[] = {
        {"mFileDatabases", "&Databases...", "Ctrl+D"},
        {"mFileExport", "&Export table...", "Ctrl+E"},
        {"mFileXML", "Export X&ML...", "Ctrl+X"},
        {"mFileClose", "E&xit", ""},
        {"mEditCopy", "&Copy table", "Ctrl+C"},
        {"mEditFind", "&Find line...", "Ctrl+F"},
        {"mEditFindAgain", "Find &again", "F3"},
        {"mChartBar", "&Bar chart of metric", ""},
        {"mChartHistogram", "&Histogram of metric", ""},
        {"mChartDistribution", "&Distribution of metric", ""},
        {"mChartCompare0", "&Compare metrics...", ""},
        {"mChartCompare1", "C&ompare histograms...", ""},
        {"mChartTime", "&Time chart...", ""},
        {"mChartPieLimits", "&Pie of limits on metric", ""},
        {"mChartKiviat", "&Kiviat of limits on page", ""},
        {"mChartScatter", "&XY chart of 2 metrics...", ""},
        {"mReportView0", "&Data on current page", ""},
        {"mReportView1", "D&ata+Summary on current page", ""},
        {"mReportStats", "&Statistics on current page", ""},
        {"mReportCharts", "C&harts on current page", ""},
        {"mReportCorrelations", "Cor&relation analysis", ""},
        {"mReportStatus0", "&Project status", ""},
        {"mReportStatus1", "&Compare project status", ""},
        {"mReportLimits", "&Limits report", ""},
        {"mReportMetricsList", "&Metrics list", ""},
        {"mReportMetricsListSorted", "Metrics list, s&orted", ""},
        {"mReportExplore", "&Explore saved reports", ""},
        {"mOptionsSelections", "&Selections...", ""},
        {"mOptionsLimits", "&Limits...", ""},
        {"mOptionsCharts", "&Display charts", ""},
        {"mOptionsRotated", "&Rotated view", "Ctrl+R"},
        {"mHelpContents", "&Contents", "F1"},
        {"mHelpAbout", "&About Tallyscope", ""},
    };
    for (const Item& item : items) {
        QAction* action = window->MenuItem(QString::fromUtf8(item.name));
        // Fatal, since the action is dereferenced next. The streamed name tells which row of the
        // table failed.
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
        // toString gives the portable form by default, so "Ctrl+D" does not vary with the language
        // of the system.
        EXPECT_EQ(action->shortcut().toString(), QString::fromUtf8(item.shortcut)) << item.name;
    }
    const char* const menus[][2] = {{"mFile", "&File"},     {"mEdit", "&Edit"},       {"mChart", "&Chart"},
                                    {"mReport", "&Report"}, {"mOptions", "&Options"}, {"mHelp", "&Help"}};
    for (const auto& [name, caption] : menus) {
        ASSERT_NE(window->Menu(QString::fromUtf8(name)), nullptr) << name;
        EXPECT_EQ(window->Menu(QString::fromUtf8(name))->title(), QString::fromUtf8(caption));
    }
}

// The chart panes show the charts of the page's column, and Export XML writes the current
// analysis as a file Python's XML parser reads.
TEST_F(MainWindowTest, ChartPanesShowChartsAndTheAnalysisExportsToXml) {
    auto window = Open("xml");
    window->Load(dir_->U16("saved/c.mtx"), true);
    // Load alone must fill both panes; no chart command is given here.
    EXPECT_NE(window->ChartPane(1).Model().Metafile(), nullptr);
    EXPECT_NE(window->ChartPane(2).Model().Metafile(), nullptr);
    const std::string xml = dir_->Native("c.xml");
    // The file name is queued first, because ExportXml asks for it while it runs.
    prompts_.AnswerFile(dir_->U16("c.xml"));
    EXPECT_TRUE(window->Commands().ExportXml());
    // On malformed XML the parse raises an exception and Python exits with a status other than 0.
    EXPECT_EQ(testing::RunStatus({"/usr/bin/python3", "-c",
                                  "import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])", xml}),
              0);
    window->close();
}

// MetricLimits.Edit opens the real editor: the rules accepted are saved and load again; Cancel
// keeps the set.
TEST_F(MainWindowTest, TheLimitSetEditorThroughEdit) {
    SettingsStore store(dir_->Native("editor/tallyscope/settings.ini"));
    MetricLimitsWindows windows;
    // Puts the real editor windows in the host's slot for as long as useWindows lives, so Edit and
    // View below open them.
    TestHost::Use<LimitSetEditors> useWindows(TestHost::Instance().limitEditors_, windows);
    MetricLimits limits(store);
    limits.Generate();
    // Edit does not return until its window is closed, so the steps have to be queued beforehand.
    // The zero timer fires once the editor's event loop runs. The steps are captured by value
    // because act has returned by then.
    auto act = [](const std::function<void(MetricLimitsWindow&)>& steps) {
        QTimer::singleShot(0, [steps] {
            // The editor is created inside Edit and the test holds no pointer to it, so it is
            // looked up among the top-level windows.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* editor = qobject_cast<MetricLimitsWindow*>(widget); editor && editor->isVisible()) {
                    steps(*editor);
                    return;
                }
            // Reached only if no visible editor was found, since the loop returns after running
            // the steps.
            ADD_FAILURE() << "no editor window";
        });
    };
    act([](MetricLimitsWindow& editor) {
        EXPECT_EQ(editor.windowTitle(), "Metric limits - Configuration of rules");
        editor.Button("bAdd").click();
        editor.MetricClassList().setCurrentIndex(3);
        // Setting the index in code does not emit activated, which Qt keeps for a choice by the
        // user, so it is emitted by hand. The same goes for the other lists, and for textEdited
        // after setText.
        emit editor.MetricClassList().activated(3);
        // The metric is found by its id, not its position. The class has to be chosen first, as
        // 4120 is a metric of class 3.
        const int cc = editor.MetricNameList().findData(4120);
        editor.MetricNameList().setCurrentIndex(cc);
        emit editor.MetricNameList().activated(cc);
        emit editor.ConditionList().activated(0);
        editor.Limit(0).setText("15");
        emit editor.Limit(0).textEdited("15");
        // bSave moves the rule into the grid, while the set itself is accepted with bOK further
        // down.
        editor.Button("bSave").click();
        EXPECT_EQ(editor.Grid().Grid().Rows(), 1);
        editor.NameField().setText("Strict");
        emit editor.NameField().textEdited("Strict");
        editor.grab().save(QString::fromStdString(::testing::TempDir() + "tallyscope-limits-editor.png"));
        editor.Button("bOK").click();
    });
    EXPECT_TRUE(limits.Edit());
    // A new object on the same store shows what was really saved, not what limits still holds in
    // memory.
    MetricLimits again(store);
    ASSERT_TRUE(again.Load(limits.ID()));
    EXPECT_EQ(again.GetName(), u"Strict");
    ASSERT_EQ(again.Rules().size(), 1u);
    // Metric 4120, the first condition in the list, limit 15, and a second limit left at 0.
    EXPECT_EQ(again.Rules()[0], (LimitRule{4120, 0, 15, 0}));
    // A rule is begun, discarded, and the editor cancelled, so Edit must report false.
    act([](MetricLimitsWindow& editor) {
        editor.Button("bAdd").click();
        editor.Button("bDiscard").click();
        editor.Button("bCancel").click();
    });
    EXPECT_FALSE(again.Edit());
    // Loaded afresh once more: the single rule from the first edit is still all the store holds.
    MetricLimits third(store);
    ASSERT_TRUE(third.Load(limits.ID()));
    EXPECT_EQ(third.Rules().size(), 1u);
    // A built-in set shows read-only.
    act([](MetricLimitsWindow& editor) {
        EXPECT_EQ(editor.Button("bCancel").text(), "Close");
        EXPECT_FALSE(editor.Button("bOK").isVisible());
        EXPECT_FALSE(editor.NameField().isEnabled());
        // The steps must end by closing the window, or View would not return.
        editor.Button("bCancel").click();
    });
    MetricLimits builtIn(store);
    // The negative id selects a built-in set, which View shows without a result to check. The
    // expectations are those in the queued steps.
    builtIn.Load(-1);
    builtIn.View();
}

}  // namespace
}  // namespace codrovan
