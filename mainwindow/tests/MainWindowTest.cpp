#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "analysis/driver/AnalysisSetup.h"
#include "analysis/input/ui/AnalyzeSelect.h"
#include "analysis/startup/Init.h"
#include "analysis/startup/StartupState.h"
#include "analysis/startup/tests/StartupFakes.h"
#include "analysis/startup/ui/About.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ProgramServices.h"
#include "mainwindow/QtPrompts.h"
#include "mainwindow/TabMessageDialog.h"
#include "platform/SettingsStore.h"
#include "problems/store/Problems.h"
#include "problems/ui/ProbView.h"
#include "problems/ui/ProblemListModel.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

class QtEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "mainwindow_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }
    static inline std::unique_ptr<QApplication> app;
};
[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Services around the real main window, with settings in memory.
class WindowServices final : public StartupServices {
  public:
    WindowServices() : usage(settings) {}
    MainWindowHost& MainWindow() override { return window; }
    StartupSettings& Settings() override { return settings; }
    UsageCounters& Usage() override { return usage; }
    void ShowTutorial(MainWindowHost& owner) override {
        owner.HelpTutorialMenuItem().Checked(true);
        tutorialShown = true;
    }

    codrovan::MainWindow window;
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

TEST(MainWindowTest, LoadsHiddenAndShowsAfterTheStartupSteps) {
    codrovan::MainWindow window;
    EXPECT_EQ(window.Widget(), nullptr);
    window.Load();
    ASSERT_NE(window.Widget(), nullptr);
    EXPECT_FALSE(window.Widget()->isVisible());
    EXPECT_EQ(window.Caption(), u"Codrovan");
    EXPECT_FALSE(window.ProbViewEnabled());
    window.EnableProbView();
    EXPECT_TRUE(window.ProbViewEnabled());
    window.Show();
    EXPECT_TRUE(window.Widget()->isVisible());
    auto* tutorial = window.Widget()->findChild<QAction*>(QStringLiteral("mHelpTutorial"));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->text(), QStringLiteral("&Tutorial"));
}

TEST(MainWindowTest, StepsThatNeedTheWindowFailBeforeItIsLoaded) {
    codrovan::MainWindow window;
    EXPECT_THROW(window.Show(), VBError);
    EXPECT_THROW(window.EnableProbView(), VBError);
}

TEST(MainWindowTest, ProgramStartBringsUpTheWindowAndBindsTheTutorial) {
    StartupState::Current().Reset();
    WindowServices services;
    EXPECT_EQ(Init::Main({}, services, TestEnvironment()), Init::StartOutcome::Running);
    ASSERT_NE(services.window.Widget(), nullptr);
    EXPECT_TRUE(services.window.Widget()->isVisible());
    EXPECT_TRUE(services.window.ProbViewEnabled());
    EXPECT_TRUE(services.tutorialShown);
    EXPECT_TRUE(services.window.Widget()->findChild<QAction*>(QStringLiteral("mHelpTutorial"))->isChecked());
    ASSERT_TRUE(services.window.Widget()->grab().save(QStringLiteral("mainwindow.png")));
}

TEST(MainWindowTest, AnalysesTheCommandLineFileAndShowsWhatItFound) {
    StartupState::Current().Reset();
    // The problem list shows what the stored filter shows: here every rule.
    SettingsStore::Instance().Write(u"Options\\Problems", u"SelectedFilter", u"DefaultFilter2");
    InstallAnalysisServices();
    WindowServices services;
    const std::string project =
        std::string(CODROVAN_SOURCE_ROOT) + "/analysis/driver/tests/fixtures/wiring/CondComp/CondComp.vbp";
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
    EXPECT_EQ(services.window.Caption(), u"Codrovan - CondComp");
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Ready!"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Centre"))->text(),
              QStringLiteral("Projects: 1\nFiles: 3\nModules: 1\nProcedures: 4\nVariables: 0\nConstants: 0\n"
                             "Controls: 0\nReferences: 1\nProblems: 18"));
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
    // empty and uncommented procedures, scopes, error handlers and, with the naming rule on in this
    // filter, the procedure names without their prefix. The list is ordered by line, then severity.
    ASSERT_EQ(problems.rowCount(), 18);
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
    ASSERT_TRUE(panel->grab().save(QStringLiteral("probview-analysis.png")));
    // A problem's code is shown through the window; the code view takes it once it exists.
    panel->List().selectionModel()->select(problems.index(excluded, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    panel->List().doubleClicked(problems.index(excluded, 0));
    ASSERT_EQ(services.window.Navigation().size(), 1u);
    EXPECT_EQ(services.window.Navigation()[0].toStdString(),
              "ShowHypertextLocation(3, 2, \"\", 5, True, True, 1)");
    EXPECT_FALSE(window->findChild<QListWidget*>(QStringLiteral("Errors"))->isVisible());
    ASSERT_TRUE(window->grab().save(QStringLiteral("mainwindow-analysis.png")));

    EXPECT_EQ(services.window.StartAnalysis(u"/nonexistent/x.vbp"), 1);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Centre"))->text(),
              QStringLiteral("Projects: 0\nFiles: 0\nModules: 0\nProcedures: 0\nVariables: 0\nConstants: 0\n"
                             "Controls: 0\nReferences: 0\nProblems: 0"));
    // The input that does not exist is named among the errors.
    auto* errors = window->findChild<QListWidget*>(QStringLiteral("Errors"));
    ASSERT_EQ(errors->count(), 1);
    EXPECT_EQ(errors->item(0)->text(),
              QStringLiteral("Phase 1, x.vbp: Cannot open file /nonexistent/x.vbp. File doesn't exist."));
    StartupState::Current().Reset();
}

// "/IMPORT:" with a filter file: a store of its own imports it into the settings before the
// program's store exists, and the program's store then lists it.
TEST(MainWindowTest, CommandLineImportsAProblemFilter) {
    StartupState::Current().Reset();
    SettingsStore::Instance().DeleteSection(u"Options\\Problems");
    ProgramServices services(SettingsStore::Instance());
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    const std::string file =
        std::string(CODROVAN_SOURCE_ROOT) + "/problems/store/tests/fixtures/filters/Pruefung.flt";
    EXPECT_TRUE(Init::ParseCommandLine(u"/IMPORT:\"" + FromUtf8(file) + u"\"", services, TestEnvironment()));
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Problem filter \"Prüfung\" imported.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    services.CreateProblemStore();
    EXPECT_EQ(Problems::Current().SelectFilter(u"PRÜFUNG"), 14);
    SettingsStore::Instance().DeleteSection(u"Options\\Problems");
}

TEST(MainWindowTest, AboutMenuShowsTheAboutBoxOverTheWindow) {
    codrovan::MainWindow window;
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

TEST(TabMessageDialogTest, LinesOfTheHelpInColumns) {
    TabMessage message;
    message.title = u"Codrovan command line options";
    message.AddTabLine(u"/ERRORIGNORE", u"Ignore analysis errors");
    message.AddLine(u"");
    message.AddLine(u"Press F1 for help.");
    TabMessageDialog dialog(message);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Codrovan command line options"));
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("/ERRORIGNORE")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ignore analysis errors")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Press F1 for help.")));
}

TEST(QtPromptsTest, FiltersBecomeNameFilters) {
    EXPECT_EQ(QtPrompts::NameFilters(u"Projects|*.vbp;*.vbg|All files|*.*"),
              (QStringList{QStringLiteral("Projects (*.vbp *.vbg)"), QStringLiteral("All files (*.*)")}));
    EXPECT_TRUE(QtPrompts::NameFilters(u"").isEmpty());
}

TEST(QtPromptsTest, MessageBoxAnswersWithTheButtonPressed) {
    QtPrompts prompts;
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        }
    });
    EXPECT_EQ(prompts.MsgBox(u"Retry?", MsgBoxButtons::vbRetryCancel, MsgBoxIcon::vbCritical, u""),
              MsgBoxResult::vbCancel);
}

}  // namespace
}  // namespace codrovan
