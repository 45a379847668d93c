#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "devices/formats/ui/WindowReportScreen.h"
#include "devices/formats/ui/XMessageForm.h"
#include "devices/paper/display/XDisplayPrint.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/InternalError.h"
#include "platform/SettingsStore.h"
#include "reports/Report.h"
#include "reports/ReportHost.h"
#include "reports/ReportPages.h"
#include "startup/Init.h"
#include "startup/StartupState.h"
#include "startup/tests/StartupFakes.h"
#include "startup/ui/About.h"
#include "tables/Tables.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/CoordSave.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/CvStatusBar.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "toolkit/widgets/QuilTab.h"
#include "vbruntime/Colors.h"
#include "vbruntime/Filename.h"
#include "windows/autofixrun/ui/AutoFixOptions.h"
#include "windows/main/ui/DazavazApplication.h"
#include "windows/main/ui/ProgramServices.h"
#include "windows/problemlist/ProbView.h"
#include "windows/problemlist/ProblemListModel.h"
#include "windows/problemlist/ProblemReportOptions.h"
#include "windows/trees/ui/DazavazTreePane.h"

namespace codrovan {
namespace {

// The file nodes at or below the node.
int64_t FileNodesBelow(const KeyedTree& tree, KeyedTree::NodeId node) {
    int64_t count = 0;
    std::vector<KeyedTree::NodeId> pending{node};
    while (!pending.empty()) {
        const KeyedTree::NodeId at = pending.back();
        pending.pop_back();
        if (tree.Key(at).starts_with(u"File")) ++count;
        for (int32_t row = 0; row < tree.ChildCount(at); ++row) pending.push_back(tree.Child(at, row));
    }
    return count;
}

class QtEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "windows_main_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<DazavazApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }
    static inline std::unique_ptr<DazavazApplication> app;
};
[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Services around the real main window, with settings in memory; the options load as in the
// program, the other subsystems' services are recorded.
class WindowServices final : public RecordingServices {
  public:
    WindowServices() : usage(settings) {}
    MainWindowHost& MainWindow() override { return window; }
    StartupSettings& Settings() override { return settings; }
    UsageCounters& Usage() override { return usage; }
    void LoadOptions() override { OptionsModule::LoadOptions(); }
    void EndProgram(bool forced) override { DazavazMainModule::EndProgram(forced, ReleaseAnalyzerData); }
    void ShowTutorial(MainWindowHost& owner) override {
        owner.HelpTutorialMenuItem().Checked(true);
        tutorialShown = true;
    }

    // The report window and its printing, as the analyzer's root gives them; they outlive the main
    // window, as in the program.
    WindowReportScreen reportWindow;
    PaperReportPrinting reportPrinter;
    TestHost::Use<ReportScreen> useReportWindow{TestHost::Instance().reportWindow_, reportWindow};
    TestHost::Use<ReportPrinting> useReportPrinter{TestHost::Instance().reportPrinter_, reportPrinter};
    codrovan::Dazavaz window;
    MemorySettings settings;
    MemoryUsage usage;
    bool tutorialShown = false;
};

Init::Environment TestEnvironment() {
    Init::Environment environment;
    environment.programPath = u"/opt/codrovan/dazavaz";
    environment.programFolder = u"/opt/codrovan";
    environment.startFolder = u"/w";
    environment.changeToProgramFolder = false;
    environment.random = [] { return 0.5; };
    environment.isOnFixedDrive = [](std::u16string_view) { return true; };
    return environment;
}

TEST(DazavazTest, LoadsHiddenAndShowsAfterTheStartupSteps) {
    codrovan::Dazavaz window;
    EXPECT_EQ(window.Widget(), nullptr);
    window.Load();
    ASSERT_NE(window.Widget(), nullptr);
    EXPECT_FALSE(window.Widget()->isVisible());
    EXPECT_EQ(window.Caption(), u"Codrovan v10.3");
    EXPECT_FALSE(window.ProbViewEnabled());
    window.EnableProbView();
    EXPECT_TRUE(window.ProbViewEnabled());
    window.Show();
    EXPECT_TRUE(window.Widget()->isVisible());
    auto* tutorial = window.Widget()->findChild<QAction*>(QStringLiteral("mHelpTutorial"));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->text(), QStringLiteral("&Interactive tutorial"));
}

TEST(DazavazTest, StepsThatNeedTheWindowFailBeforeItIsLoaded) {
    codrovan::Dazavaz window;
    EXPECT_THROW(window.Show(), VBError);
    EXPECT_THROW(window.EnableProbView(), VBError);
}

TEST(DazavazTest, ProgramStartBringsUpTheWindowAndBindsTheTutorial) {
    StartupState::Current().Reset();
    WindowServices services;
    EXPECT_EQ(Init::Main({}, services, TestEnvironment()), Init::StartOutcome::Running);
    ASSERT_NE(services.window.Widget(), nullptr);
    EXPECT_TRUE(services.window.Widget()->isVisible());
    EXPECT_TRUE(services.window.ProbViewEnabled());
    EXPECT_TRUE(services.tutorialShown);
    EXPECT_TRUE(services.window.Widget()->findChild<QAction*>(QStringLiteral("mHelpTutorial"))->isChecked());
    ASSERT_TRUE(services.window.Widget()->grab().save(
        QString::fromStdString(testing::TestTempPath("mainwindow.png"))));
}

TEST(DazavazTest, AnalysesTheCommandLineFileAndShowsWhatItFound) {
    StartupState::Current().Reset();
    // The problem list shows what the stored filter shows: here every rule.
    SettingsStore::Instance().Write(u"Options\\Problems", u"SelectedFilter", u"DefaultFilter2");
    InstallAnalysisServices();
    WindowServices services;
    const std::string project =
        std::string(CODROVAN_SOURCE_ROOT) + "/driver/tests/fixtures/wiring/CondComp/CondComp.vbp";
    // The file selection comes first; Analyze takes what it offers.
    bool selected = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget());
        if (!dialog) return;
        selected = true;
        dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
    });
    EXPECT_EQ(Init::Main({FromUtf8(project)}, services, TestEnvironment()), Init::StartOutcome::Running);
    EXPECT_TRUE(selected);
    EXPECT_FALSE(services.tutorialShown);
    QMainWindow* window = services.window.Widget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(services.window.Caption(), u"Codrovan v10.3 - CondComp");
    EXPECT_EQ(services.window.StatusBar()->Logic().PanelText1(), u"Ready!");
    // The tree lists the three files in their folders under the project's root.
    const KeyedTree& tree = services.window.Tree()->Tree();
    ASSERT_EQ(tree.ChildCount(KeyedTree::kNoNode), 1);
    EXPECT_EQ(FileNodesBelow(tree, tree.Child(KeyedTree::kNoNode, 0)), 3);
    ProbView* panel = services.window.ProblemPanel();
    ASSERT_NE(panel, nullptr);
    const ProblemListModel& problems = panel->Model();
    auto row = [&](int position) {
        QStringList cells;
        for (int column = 0; column < ProblemListModel::ColumnCount; ++column)
            cells << problems.CellText(position, column);
        return cells.join(QStringLiteral(" | ")).toStdString();
    };
    // Phase 1 raises two (the rule table knows the directive keyword "dead", so only the unknown word
    // is an error); phase 2 adds its excluded blocks; the checks after the analysis add the dead,
    // empty and uncommented procedures, scopes, error handlers (none for the empty Subs, which
    // cannot raise an error) and, with the naming rule on in this filter, the procedure names
    // without their prefix. The list is ordered by line, then severity.
    ASSERT_EQ(problems.rowCount(), 17);
    // The row holding the cells after the number, or -1.
    auto find = [&](const std::string& cells) {
        for (int position = 0; position < problems.rowCount(); ++position) {
            const std::string text = row(position);
            if (text.substr(text.find(" | ") + 3) == cells) return position;
        }
        return -1;
    };
    const int excluded = find("Conditional block excluded | modCond.OnlyInDebug | Logic | #Else ' DEBUGMODE");
    // Both are stored without a procedure; the list names the procedure that holds their line.
    const int mac = find("Undefined compiler constant: Mac | modCond.OnlyOnWin32 | Style | ");
    const int directive = find("Comment directive syntax error | modCond.Main | Limit | NOSUCHWORD");
    EXPECT_GE(excluded, 0);
    EXPECT_GT(mac, excluded);
    EXPECT_GT(directive, mac);
    EXPECT_EQ(problems.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
              "Problem <Strict - Show all problems>");
    // The panel as a user sees it: rows with their severity icons.
    panel->resize(900, 240);
    ASSERT_TRUE(panel->grab().save(QString::fromStdString(testing::TestTempPath("probview-analysis.png"))));
    // A problem's code is shown through the window; the code view takes it once it exists.
    panel->List().selectionModel()->select(problems.index(excluded, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    panel->List().doubleClicked(problems.index(excluded, 0));
    ASSERT_EQ(services.window.Navigation().size(), 1u);
    EXPECT_EQ(services.window.Navigation()[0].toStdString(),
              "ShowHypertextLocation(3, 2, \"\", 5, True, True, 1)");
    ASSERT_TRUE(
        window->grab().save(QString::fromStdString(testing::TestTempPath("mainwindow-analysis.png"))));

    EXPECT_EQ(services.window.StartAnalysis(u"/nonexistent/x.vbp"), 1);
    // An input that does not open ends with the bare title, empty tables and its error.
    EXPECT_EQ(services.window.Caption(), u"Codrovan v10.3");
    EXPECT_EQ(services.window.StatusBar()->Logic().PanelText1(), u"Analysis not completed.");
    EXPECT_EQ(Files().Count(), 0);
    EXPECT_EQ(services.window.Tree()->Tree().Count(), 0);
    ASSERT_EQ(AnalysisState().Errors.size(), 1u);
    EXPECT_EQ(AnalysisState().Errors[0].Text, u"Cannot open file /nonexistent/x.vbp. File doesn't exist.");
    StartupState::Current().Reset();
}

// "/IMPORT:" with a filter file: a store of its own imports it into the settings before the
// program's store exists, and the program's store then lists it.
TEST(DazavazTest, CommandLineImportsAProblemFilter) {
    StartupState::Current().Reset();
    SettingsStore::Instance().DeleteSection(u"Options\\Problems");
    ProgramServices services(SettingsStore::Instance());
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    const std::string file =
        std::string(CODROVAN_SOURCE_ROOT) + "/passes/problems/tests/fixtures/filters/Pruefung.flt";
    EXPECT_TRUE(Init::ParseCommandLine(u"/IMPORT:\"" + FromUtf8(file) + u"\"", services, TestEnvironment()));
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Problem filter \"Prüfung\" imported.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    services.CreateProblemStore();
    EXPECT_EQ(Problems::Current().SelectFilter(u"PRÜFUNG"), 14);
    SettingsStore::Instance().DeleteSection(u"Options\\Problems");
}

// "/CONFIG" opens the configuration window modally; its check of the diagrams reports, "E&xit"
// closes it and the program ends. "/REGWINGRAPHVIZ" reports the check of the Graphviz library.
TEST(DazavazTest, ConfigurationSwitchesEndTheProgram) {
    StartupState::Current().Reset();
    ProgramServices services(SettingsStore::Instance());
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* config = QApplication::activeModalWidget();
        ASSERT_NE(config, nullptr);
        shown = config->windowTitle() == QStringLiteral("Configure Codrovan");
        config->findChild<QPushButton*>(QStringLiteral("EnterpriseDiagrams"))->click();
        config->findChild<QPushButton*>(QStringLiteral("Exit"))->click();
    });
    EXPECT_EQ(Init::Main({u"/CONFIG"}, services, TestEnvironment()), Init::StartOutcome::EndProgram);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Init::Main({u"/REGWINGRAPHVIZ"}, services, TestEnvironment()), Init::StartOutcome::EndProgram);
    prompts.ExpectPrompts({Prompt::Message(u"", u"Enterprise Diagrams configuration ok.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly),
                           Prompt::Message(u"", u"The Graphviz library is installed correctly.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    EXPECT_FALSE(services.Window().Widget() != nullptr && services.Window().Widget()->isVisible());
    StartupState::Current().Reset();
}

TEST(DazavazTest, AboutMenuShowsTheAboutBoxOverTheWindow) {
    codrovan::Dazavaz window;
    window.Load();
    window.Show();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<About*>(QApplication::activeModalWidget());
        shown = about != nullptr && about->parentWidget() == window.Widget();
        if (about) about->reject();
    });
    window.Widget()->findChild<QAction*>(QStringLiteral("mHelpAbout"))->trigger();
    EXPECT_TRUE(shown);
}

// The stop button during a run on a generated project: clicked from inside the analysis's yields
// once a second status shows, the run ends unfinished and the bar says so, without the button.
TEST(DazavazTest, TheStopButtonStopsARunningAnalysis) {
    StartupState::Current().Reset();
    InstallAnalysisServices();
    testing::ScratchDir dir;
    // Large enough that the window's events run many times in the walk of its files: a Release
    // build analysed 100,000 lines so fast that the second status came only with the end, after
    // the last point that asks for a stop.
    ASSERT_EQ(testing::GenerateLargeProject(dir.Native("big"), 300000), 0);
    WindowServices services;
    ASSERT_EQ(Init::Main({}, services, TestEnvironment()), Init::StartOutcome::Running);
    codrovan::Dazavaz& main = services.window;
    CvStatusBar* bar = main.StatusBar();
    ASSERT_NE(bar, nullptr);

    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
    });
    // Runs at every yield: the second file's status means the first one is done.
    std::u16string firstFile;
    int clicks = 0, nested = -1;
    bool gaugeShown = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const std::u16string& text = bar->Logic().PanelText1();
        // The window's events run every 40 ms of the analysis: two statuses apart, whichever phase.
        if (clicks > 0 || text.rfind(u"Phase ", 0) != 0) return;
        if (firstFile.empty()) {
            firstFile = text;
        } else if (text != firstFile) {
            gaugeShown = bar->GaugeWidget()->isVisible();
            EXPECT_TRUE(bar->StopButton()->isVisible());
            // A second start while this one runs (the File menu stays usable) is refused at once.
            nested = main.StartAnalysis(FromUtf8(dir.Native("big/Bench.vbp")));
            ++clicks;
            bar->StopButton()->click();
            bar->StopButton()->click();  // a second click finds the button disabled
        }
    });
    watch.start();
    main.StartAnalysis(FromUtf8(dir.Native("big/Bench.vbp")));
    watch.stop();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(nested, static_cast<int>(AnalysisStartResult::NotCompleted));
    EXPECT_TRUE(gaugeShown);
    EXPECT_TRUE(AnalysisState().StopRequested);
    EXPECT_FALSE(AnalysisState().AnalysisCompleted);
    EXPECT_EQ(bar->Logic().PanelText1(), u"Analysis not completed.");
    EXPECT_EQ(bar->Logic().PanelText2(), u"");
    EXPECT_FALSE(bar->StopButton()->isVisible());
    EXPECT_FALSE(bar->GaugeWidget()->isVisible());
}

// The program as a new user meets it, on a VB6 project with a type library beside its .vbp: the
// window opens it from the File menu, offers and reads the library as the probe does, counts the
// problems it lists, copies one row, shows reports without a report window, brings the panel back
// after hiding it, and turns an internal error into a message.
TEST(DazavazTest, NewUserOnAProjectWithATypeLibrary) {
    StartupState::Current().Reset();
    SettingsStore::Instance().Write(u"Options\\Problems", u"SelectedFilter", u"DefaultFilter2");
    InstallAnalysisServices();
    const std::u16string folder =
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/windows/main/tests/fixtures/Tallies");
    const std::u16string project = folder + u"/Tallies.vbp";

    // What the analysis without a user finds, as the probe prints it.
    UnattendedAnalysisHost unattended;
    ASSERT_EQ(Analysis1::StartAnalysis(project, false, unattended), AnalysisStartResult::Completed);
    const AnalysisCounts probe = CountAnalysis();
    EXPECT_EQ(probe.projects, 1);
    EXPECT_GT(probe.problems, 3);
    bool typeLibraryRead = false;
    for (const FileRecord& file : Files())
        if (Filename::GetName(file.Path) == u"Parts.tlb") typeLibraryRead = file.Selected;
    EXPECT_TRUE(typeLibraryRead);

    WindowServices services;
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    ASSERT_EQ(Init::Main({}, services, TestEnvironment()), Init::StartOutcome::Running);
    codrovan::Dazavaz& main = services.window;
    QMainWindow* window = main.Widget();
    ASSERT_NE(window, nullptr);
    struct OptionsDialog final : Report::ProblemReportOptionsDialog {
        explicit OptionsDialog(QWidget* window) : window(window) {}
        void Show() override { ProblemReportOptions::Report(window); }
        QWidget* window;
    } optionsDialog(window);
    std::optional<TestHost::Use<Report::ProblemReportOptionsDialog>> useOptions;
    useOptions.emplace(TestHost::Instance().problemReportOptions_, optionsDialog);
    EXPECT_TRUE(main.StatusBar()->Logic().PanelText1().empty());

    // File > Analyze... asks for the input and shows the file selection.
    auto* analyze = window->findChild<QAction*>(QStringLiteral("mFileAnalyze"));
    ASSERT_NE(analyze, nullptr);
    EXPECT_EQ(analyze->text(), QStringLiteral("&Analyze..."));
    prompts.AnswerFile(project);
    bool selected = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget());
        if (!dialog) return;
        selected = true;
        auto* libs = dialog->findChild<QListWidget*>(QStringLiteral("LibFiles"));
        EXPECT_EQ(libs->count(), 1);
        if (libs->count() == 1) {
            EXPECT_EQ(libs->item(0)->text(), QStringLiteral("Parts.tlb"));
            EXPECT_EQ(libs->item(0)->checkState(), Qt::Checked);
        }
        auto* analyzeButton = dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"));
        dialog->findChild<QPushButton*>(QStringLiteral("bNone"))->click();
        EXPECT_FALSE(analyzeButton->isEnabled());
        dialog->findChild<QPushButton*>(QStringLiteral("bAll"))->click();
        EXPECT_TRUE(analyzeButton->isEnabled());
        ASSERT_TRUE(dialog->grab().save(QString::fromStdString(testing::TestTempPath("tallies-select.png"))));
        analyzeButton->click();
    });
    analyze->trigger();
    ASSERT_TRUE(selected);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].title, u"Analyze Visual Basic code (VB 3-6, VB.NET 2002-2013)");
    prompts.ExpectPrompts({prompts.Prompts()[0]});
    EXPECT_EQ(main.StatusBar()->Logic().PanelText1(), u"Ready!");

    // The same counts as the probe, the problems those the list shows.
    ProbView* panel = main.ProblemPanel();
    const ProblemListModel& list = panel->Model();
    EXPECT_EQ(CountAnalysis().files, probe.files);
    EXPECT_EQ(CountAnalysis().procedures, probe.procedures);
    EXPECT_EQ(list.rowCount(), probe.problems);
    // Every analysed file is a node of the tree under its root.
    const KeyedTree& tree = main.Tree()->Tree();
    ASSERT_EQ(tree.ChildCount(KeyedTree::kNoNode), 1);
    EXPECT_EQ(FileNodesBelow(tree, tree.Child(KeyedTree::kNoNode, 0)), probe.files);
    // A Const and an Enum member name their numbers; the numbers used in code are magic.
    QStringList magic;
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.CellText(row, 1).startsWith(QStringLiteral("Magic number found")))
            magic << list.CellText(row, 4);
    magic.sort();
    EXPECT_EQ(magic, (QStringList{QStringLiteral("17"), QStringLiteral("3"), QStringLiteral("42")}));

    // Under two other filters the count follows the list.
    for (const std::u16string& filter :
         {std::u16string(u"<Dead code>"), std::u16string(u"<Hide all problems>")}) {
        ASSERT_NE(Problems::Current().SelectFilter(filter), 0);
        panel->PopulateOnFilterChange();
        EXPECT_EQ(list.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QStringLiteral("Problem ") + QString::fromStdU16String(filter));
    }
    ASSERT_NE(Problems::Current().SelectFilter(u"<Strict - Show all problems>"), 0);
    panel->PopulateOnFilterChange();
    ASSERT_GT(list.rowCount(), 1);

    // Enterprise > Auto-fix...: the options dialog lists the files with problems; Cancel leaves
    // everything as it was, Autofix into an empty folder writes the copy and says so.
    auto* autoFix = window->findChild<QAction*>(QStringLiteral("mEnterpriseAutofix"));
    ASSERT_NE(autoFix, nullptr);
    EXPECT_EQ(autoFix->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
    const std::string autoFixOut = testing::TestTempPath("tallies-autofix");
    std::filesystem::create_directories(autoFixOut);
    for (const bool accept : {false, true}) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<AutoFixOptions*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown = true;
            EXPECT_GT(dialog->Logic().Chooser.ListCount(), 0);
            if (!accept) {
                dialog->findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
                return;
            }
            ASSERT_TRUE(
                dialog->grab().save(QString::fromStdString(testing::TestTempPath("tallies-autofix.png"))));
            dialog->Logic().Destination = FromUtf8(autoFixOut);
            dialog->findChild<QPushButton*>(QStringLiteral("Autofix"))->click();
        });
        if (accept) prompts.Answer(MsgBoxResult::vbOK);
        autoFix->trigger();
        EXPECT_TRUE(shown);
    }
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Auto-fix completed.", MsgBoxIcon::vbInformation,
                                           MsgBoxButtons::vbOKOnly)});
    EXPECT_FALSE(std::filesystem::is_empty(autoFixOut));

    // Copy with one row selected copies that row.
    QTreeView& view = panel->List();
    view.setFocus();
    view.selectionModel()->select(list.index(1, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    panel->CopyToClipboard();
    const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(copied.size(), 2);
    EXPECT_TRUE(copied[1].startsWith(QStringLiteral("2\t")));

    // Description and the problem report open in the report window, the program's screen.
    auto shownReport = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<XMessageForm*>(widget);
                form && form->isVisible() && form->Controller().Document())
                return QString::fromStdU16String(form->Controller().Document()->GetPlainText().Value());
        return QString();
    };
    QAction* description = nullptr;
    for (QAction* action : panel->PopupMenu().actions())
        if (action->text() == QStringLiteral("&Description")) description = action;
    ASSERT_NE(description, nullptr);
    description->trigger();
    EXPECT_TRUE(shownReport().contains(QStringLiteral("Problem description"), Qt::CaseInsensitive));
    bool reported = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QStringLiteral("ProblemReportOptions")) return;
        reported = true;
        dialog->findChild<QPushButton*>(QStringLiteral("bReport"))->click();
    });
    QKeyEvent ctrlR(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier, QStringLiteral("\x12"));
    QApplication::sendEvent(&view, &ctrlR);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(shownReport().contains(QStringLiteral("Problem report by"), Qt::CaseInsensitive));

    // Ctrl+Alt+S: the status of the finished analysis, on the screen.
    auto* status = window->findChild<QAction*>(QStringLiteral("StatusReport"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    status->trigger();
    const QString statusText = shownReport();
    EXPECT_TRUE(statusText.contains(QStringLiteral("ANALYSIS STATUS")));
    EXPECT_TRUE(statusText.contains(QRegularExpression(QStringLiteral("Completed analysis phases +2/2"))));
    EXPECT_TRUE(statusText.contains(QRegularExpression(QStringLiteral("Status +Ready"))));
    // No screen report went to a file viewer.
    EXPECT_TRUE(launcher.Calls().empty());

    // An internal error in a command is recorded and shown once, not the end of the program.
    useOptions.reset();
    prompts.Answer(MsgBoxResult::vbOK);
    const int recorded = InternalError::Count();
    QApplication::sendEvent(&view, &ctrlR);
    QApplication::processEvents();
    const std::vector<InternalError::Entry> entries = InternalError::Recorded(recorded);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Text, "Report.ProblemReport: no problem report options dialog installed");
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].title, u"Internal error");
    EXPECT_NE(prompts.Prompts()[0].text.find(u"no problem report options dialog installed"),
              std::u16string::npos);
    prompts.ExpectPrompts(prompts.Prompts());

    // Hidden with its arrow, the panel comes back whole from the View menu and from the up button.
    auto* detailsPanel = window->findChild<QAction*>(QStringLiteral("mViewDetailsPanel"));
    auto* goDown = panel->findChild<QToolButton*>(QStringLiteral("GoDown"));
    auto* up = window->findChild<QToolButton*>(QStringLiteral("Up"));
    ASSERT_TRUE(detailsPanel && goDown && up);
    goDown->click();
    EXPECT_TRUE(panel->Downsized());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(main.HSplitBar()->isVisible());
    EXPECT_TRUE(up->isVisible());
    EXPECT_FALSE(detailsPanel->isChecked());
    detailsPanel->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->Downsized());
    EXPECT_TRUE(detailsPanel->isChecked());
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("Tabs"))->isVisible());
    EXPECT_FALSE(up->isVisible());
    goDown->click();
    up->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("Tabs"))->isVisible());
    ASSERT_TRUE(window->grab().save(QString::fromStdString(testing::TestTempPath("tallies-window.png"))));
    // The panel's four flat tabs after the analysis, read back from the saved picture: the
    // separators of the tabs but the selected one and the one before it, one caption in bold.
    auto* strip = panel->findChild<QuilTab*>(QStringLiteral("TabStrip"));
    ASSERT_NE(strip, nullptr);
    const QString panelPng = QString::fromStdString(testing::TestTempPath("tallies-panel.png"));
    ASSERT_TRUE(panel->grab().save(panelPng));
    const QImage panelShown = QImage(panelPng).convertToFormat(QImage::Format_RGB32);
    const QPoint stripAt = strip->mapTo(panel, QPoint(0, 0));
    const int32_t workspace = Colors::SysColorToRGB(static_cast<int32_t>(QuilTabLogic::kAppWorkspace));
    ASSERT_EQ(strip->Logic().TabCount(), 4);
    for (int32_t n = 1; n <= 4; ++n) {
        if (n == strip->Logic().SelectedTab() || n + 1 == strip->Logic().SelectedTab()) continue;
        const QRgb seen = panelShown.pixel(stripAt + QPoint(strip->Logic().GetTabExtent(n, 3).right, 6));
        EXPECT_EQ(seen, qRgb(workspace & 0xFF, (workspace >> 8) & 0xFF, (workspace >> 16) & 0xFF)) << n;
    }
    int32_t captions = 0, bold = 0;
    for (const TabPaintOp& op : strip->Logic().PlanControl())
        if (op.kind == TabPaintOp::Text) ++captions, bold += op.bold ? 1 : 0;
    EXPECT_EQ(captions, 4);
    EXPECT_EQ(bold, 1);

    // The window's own analysis of the folder: the folder holds one project, not two.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
    });
    EXPECT_EQ(main.StartAnalysis(folder), 3);
    EXPECT_EQ(Projs().Count(), 1);
    EXPECT_EQ(main.Caption(), u"Codrovan v10.3 - Tallies/");

    // The selection's "Add project(s)..." asks with the same open dialog.
    prompts.AnswerFile(u"");
    struct : AnalysisFileSelectionServices {
        void ViewDependencies() override { ADD_FAILURE() << "no dependency window here"; }
    } selection;
    EXPECT_EQ(selection.AskDazavazFile(), u"");
    EXPECT_TRUE(selection.TestTLBInf(true));
    prompts.ExpectPrompts({Prompt::Open(u"Analyze Visual Basic code (VB 3-6, VB.NET 2002-2013)",
                                        std::get<FileDialogRequest>(prompts.Requests().back()).filter)});
    StartupState::Current().Reset();
}

TEST(DazavazTest, ProgramStartLoadsTheOptionsAndTheWindowsCloseSavesThemOnce) {
    StartupState::Current().Reset();
    DazavazMainModule::ResetProgramEnd();
    SettingsStore::Instance().Write(u"Options", u"ReportFormat", u"12");
    SettingsStore::Instance().Write(u"Options", u"Footer", u"%p only");
    {
        WindowServices services;
        ASSERT_EQ(Init::Main({}, services, TestEnvironment()), Init::StartOutcome::Running);
        EXPECT_EQ(OptionsModule::Options().ReportFormat, 8);
        EXPECT_EQ(OptionsModule::Options().Footer, u"%p only");
        OptionsModule::Options().ReportFormat = 3;
        EXPECT_FALSE(DazavazMainModule::ProgramEnding());
        services.window.Widget()->close();
        EXPECT_TRUE(DazavazMainModule::ProgramEnding());
        EXPECT_FALSE(services.window.Widget()->isVisible());
        EXPECT_EQ(SettingsStore::Instance().Read(u"Options", u"ReportFormat"), u"3");
        // The program ends once: a second end writes nothing.
        OptionsModule::Options().ReportFormat = 4;
        DazavazMainModule::EndProgram(false, ReleaseAnalyzerData);
        EXPECT_EQ(SettingsStore::Instance().Read(u"Options", u"ReportFormat"), u"3");
    }
    DazavazMainModule::ResetProgramEnd();
    OptionsModule::Options() = OptionsModule::DefaultOptions();
    for (const char16_t* key :
         {u"ReportFormat", u"Footer", u"UseModuleName", u"IgnoreLateBound", u"ModuleDiagramStyle",
          u"ModuleDiagram", u"ReportDirectory", u"Hotkey", u"DefaultCodepage"})
        SettingsStore::Instance().DeleteValue(u"Options", key);
}

TEST(DazavazTest, AScreenReportOpensTheReportWindow) {
    StartupState::Current().Reset();
    SettingsStore::Instance().Write(u"Options\\Problems", u"SelectedFilter", u"DefaultFilter2");
    InstallAnalysisServices();
    const std::u16string project =
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory/Inventory.vbg");
    UnattendedAnalysisHost unattended;
    ASSERT_EQ(Analysis1::StartAnalysis(project, false, unattended), AnalysisStartResult::Completed);
    WindowServices services;
    services.window.Load();
    ReportHost reports;
    ScopedReportHost installed(reports);
    ReportPages::RegisterStandardPages();
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    const ReportPages::ReportPage* page = ReportPages::Find(u"ProblemsByLocation");
    ASSERT_NE(page, nullptr);
    page->Run();
    XMessageForm* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<XMessageForm*>(widget); candidate && candidate->isVisible())
            form = candidate;
    ASSERT_NE(form, nullptr);
    const std::shared_ptr<XDisplay>& document = form->Controller().Document();
    ASSERT_NE(document, nullptr);
    EXPECT_GT(document->LineCount(), 5);
    EXPECT_FALSE(document->DocTitle().empty());
    EXPECT_EQ(form->windowTitle().toStdU16String(), document->DocTitle());
    form->resize(900, 500);
    QApplication::processEvents();
    EXPECT_GT(form->LinesPainted(), 5);
    ASSERT_TRUE(form->grab().save(QString::fromStdString(testing::TestTempPath("report-window.png"))));
    // The placement is kept when the window closes.
    form->close();
    EXPECT_NE(CoordSave::ReadPlacementValue(u"XMessageForm.Right", -12345), -12345);
    EXPECT_NE(CoordSave::ReadPlacementValue(u"XMessageForm.WindowState", -12345), -12345);
}

}  // namespace
}  // namespace codrovan
