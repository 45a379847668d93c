// The main window offscreen: its load, its panes and the life cycle of analyses on the shared
// fixtures and a generated project. The application object comes from DazavazTest.cpp's
// environment; settings live in the test's private folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "driver/AnalysisSetup.h"
#include "passes/metrics/ui/Metrics.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "reports/documentation/Tomesmith.h"
#include "reports/references/ui/Refs3.h"
#include "startup/StartupState.h"
#include "startup/tests/StartupFakes.h"
#include "tables/Tables.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/FileList.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/AdPicture.h"
#include "toolkit/widgets/CvStatusBar.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "vbruntime/PROFILE32.h"
#include "windows/code/ui/ConstantAnalysis.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/main/tests/NoAssemblyFolders.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/problemlist/ProbView.h"
#include "windows/problemlist/ProblemListModel.h"
#include "windows/tools/Images.h"
#include "windows/tools/ui/IconList.h"
#include "windows/tools/ui/ProgramMetricsImages.h"
#include "windows/trees/ui/CallTree.h"
#include "windows/trees/ui/DazavazTreePane.h"
#include "windows/trees/ui/ProjDeps.h"
#include "windows/trees/ui/TreeItemModel.h"

namespace codrovan {
namespace {

using Hb = DazavazState::Button;

std::u16string Fixture(std::string_view rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/" + std::string(rel));
}

// The file of the analysis whose path ends in the name.
int32_t FileNr(std::u16string_view name) {
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (Files()[f].Path.ends_with(name)) return f;
    return 0;
}

// The file selection of the next analysis answered with Analyze, after `inside` ran.
void AcceptSelection(std::function<void()> inside = {}) {
    QTimer::singleShot(0, [inside] {
        if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget())) {
            if (inside) inside();
            dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
        }
    });
}

std::vector<std::u16string> EnabledButtons(const Dazavaz& window) {
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < DazavazState::kButtonCount; ++i)
        if (window.ToolbarButton(static_cast<Hb>(i))->Enabled())
            names.emplace_back(DazavazState::ButtonName(static_cast<Hb>(i)));
    return names;
}

bool MenuShown(const Dazavaz& window, const char* name) {
    return window.Menu(QString::fromLatin1(name))->menuAction()->isVisible();
}

class DazavazWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartupState::Current().Reset();
        DazavazMainModule::ResetProgramEnd();
        SettingsStore::Instance().Write(u"Options\\Problems", u"SelectedFilter", u"DefaultFilter2");
        InstallAnalysisServices();
        AnalysisState().ResetInput();
    }
    void TearDown() override {
        DazavazMainModule::ResetProgramEnd();
        StartupState::Current().Reset();
        for (const char16_t* key : {u"Dazavaz.HSplit", u"Dazavaz.VSplit"})
            SettingsStore::Instance().DeleteValue(u"WindowPlacement", key);
        SettingsStore::Instance().DeleteValue(u"Options", u"ProblemViewVisible");
        SettingsStore::Instance().DeleteSection(u"Dazavaz files");
    }
};

TEST_F(DazavazWindowTest, LoadRunsItsEightStepsAndGoesOnAfterAFailure) {
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    Dazavaz window;
    std::vector<int32_t> steps;
    window.LoadStepHook = [&](int32_t step) {
        steps.push_back(step);
        if (step == 3) throw VBError(5, "Dazavaz.Load", "Invalid procedure call or argument");
    };
    window.Load();
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan",
                         u"Error #5 loading main form: Invalid procedure call or argument\r\n"
                         u"Status: 3",
                         MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
    // The steps after the failed one ran: the controls and the layout are set up.
    EXPECT_FALSE(MenuShown(window, "mView"));
    EXPECT_FALSE(MenuShown(window, "mReport"));
    EXPECT_FALSE(MenuShown(window, "mEdit"));
    EXPECT_TRUE(MenuShown(window, "mFile"));
    EXPECT_EQ(EnabledButtons(window),
              (std::vector<std::u16string>{u"hbOpen", u"hbReportType", u"hbSuperCv", u"hbTomesmith",
                                           u"hbGraphavel", u"hbNamewarden", u"hbMetrovan"}));
    window.Show();
    QApplication::processEvents();
    AdPicture* page = window.StartPage();
    ASSERT_TRUE(page->isVisible());
    // The start page covers every pane below the toolbar strip.
    for (QWidget* pane : {static_cast<QWidget*>(window.Tree()), static_cast<QWidget*>(window.Browser()),
                          static_cast<QWidget*>(window.ProblemPanel())})
        EXPECT_TRUE(page->geometry().contains(pane->geometry())) << pane->objectName().toStdString();
    EXPECT_EQ(page->y(), window.ToolbarBack()->height());
    EXPECT_EQ(window.Caption(), u"Codrovan v10.3");
    // The main window's own icon, not the desktop's blank one.
    EXPECT_EQ(window.Widget()->windowIcon().pixmap(32).toImage(),
              IconLib::ProgramIcon(IconLib::Program::Analyzer, 101).pixmap(32).toImage());
    window.Widget()->close();
}

TEST_F(DazavazWindowTest, AnInventoryAnalysisGoesThroughEveryStage) {
    ScriptedPrompts prompts;
    MemorySettings settings;
    MemoryUsage usage(settings);
    usage.Load();
    Dazavaz window;
    window.Usage = &usage;
    EXPECT_FALSE(window.HasInput());
    window.Load();
    window.Show();
    bool starting = false;
    AcceptSelection([&] {
        starting = window.StatusBar()->Logic().PanelText1() == u"Starting analysis" &&
                   window.StatusBar()->StopButton()->isVisible() &&
                   !window.ToolbarButton(Hb::hbOpen)->Enabled();
    });
    const std::u16string group = Fixture("Inventory/Inventory.vbg");
    EXPECT_EQ(window.StartAnalysis(group), 3);
    EXPECT_TRUE(starting);
    EXPECT_EQ(window.StatusBar()->Logic().PanelText1(), u"Ready!");
    EXPECT_FALSE(window.StatusBar()->StopButton()->isVisible());
    EXPECT_EQ(window.Caption(), u"Codrovan v10.3 - Inventory");
    for (const char* menu : {"mView", "mReport", "mAddIns", "mEdit", "mEnterprise"})
        EXPECT_TRUE(MenuShown(window, menu)) << menu;
    EXPECT_TRUE(window.ToolbarButton(Hb::hbCallTree)->Enabled());
    EXPECT_TRUE(window.ToolbarButton(Hb::hbOpen)->Enabled());
    EXPECT_FALSE(window.StartPage()->isVisible());
    // The tree holds every file but the forms' binary property files, each file's procedures
    // waiting under a placeholder until the file opens; the two projects follow the root. The
    // start file is shown as its declarations section, whose selection opened the file's branch
    // with its binary property file.
    KeyedTree& tree = window.Tree()->Tree();
    ASSERT_EQ(tree.ChildCount(KeyedTree::kNoNode), 3);
    EXPECT_EQ(tree.Key(tree.Child(KeyedTree::kNoNode, 0)), u"Root");
    const int32_t start = Projs()[1].StartUpFileNr;
    for (int32_t f = 1; f <= Files().Count(); ++f)
        EXPECT_EQ(tree.Find(u"File" + FromUtf8(std::to_string(f))) != KeyedTree::kNoNode,
                  Files()[f].Kind != FileKind::BinaryPropertyFile || f == start + 1)
            << f;
    // The start-up project's start file is shown in the code view, its links coloured.
    ASSERT_GT(start, 0);
    EXPECT_EQ(window.CurFile(), start);
    EXPECT_EQ(window.Browser()->Model().ViewFileNr(), start);
    EXPECT_GT(window.Browser()->Model().Links().Hyperlinks, 0);
    // The flowchart gets the whole view, or the code view's selection once there is one.
    const CodeViewRange whole = window.Browser()->Model().GetViewRange();
    EXPECT_EQ(window.FlowchartRange(), std::make_pair(whole.StartPos, whole.EndPos));
    window.Browser()->Interaction().SelectRows(2, 3);
    int32_t selStart = 0, selEnd = 0;
    window.Browser()->Interaction().GetCopyStartEndPos(selStart, selEnd);
    EXPECT_GT(selStart, whole.StartPos);
    EXPECT_LT(selEnd, whole.EndPos);
    EXPECT_EQ(window.FlowchartRange(), std::make_pair(selStart, selEnd));
    window.Browser()->Interaction().ClearSelection();
    // The references window opens from its command with the current file as the source.
    window.RunCommand(DazavazMenus::Command::References);
    Refs3* refs = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<Refs3*>(top); found && found->isVisible()) refs = found;
    ASSERT_NE(refs, nullptr);
    EXPECT_EQ(refs->SourceList()->currentData().toInt(), window.CurFile());
    EXPECT_GT(refs->TargetList()->count(), 0);
    refs->close();
    const KeyedTree::NodeId startNode = tree.Find(u"File" + FromUtf8(std::to_string(start)));
    ASSERT_NE(startNode, KeyedTree::kNoNode);
    EXPECT_EQ(window.Tree()->Logic().SelectedItem(), startNode);
    // The form's binary property file, then its procedures, in the branch its declarations
    // section filled.
    EXPECT_EQ(window.CurProc(), Files()[start].FirstProcNr);
    tree.SetExpanded(startNode, true);
    EXPECT_TRUE(tree.Sorted(startNode));
    ASSERT_GT(tree.ChildCount(startNode), 1);
    EXPECT_EQ(tree.Text(tree.Child(startNode, 0)), u" frmMain.frx");
    EXPECT_EQ(tree.Key(tree.Child(startNode, 1)).substr(0, 4), u"Proc");
    // The problems are listed and the group is the newest recent file.
    EXPECT_GT(window.ProblemPanel()->Model().rowCount(), 0);
    EXPECT_EQ(window.RecentFiles()->GetFilename(1), group);
    ASSERT_TRUE(
        window.Widget()->grab().save(QString::fromStdString(testing::TestTempPath("dazavaz-inventory.png"))));

    // A click in the tree shows that file: the module's declarations section.
    const int32_t other = FileNr(u"modStock.bas");
    ASSERT_GT(other, 0);
    window.Tree()->SelectItem(other, 1);
    QTreeView& view = window.Tree()->View();
    const QModelIndex at =
        window.Tree()->Model().IndexOf(tree.Find(u"File" + FromUtf8(std::to_string(other))));
    view.scrollTo(at);
    const QPointF point = view.visualRect(at).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, point, view.viewport()->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(view.viewport(), &click);
    }
    EXPECT_EQ(window.CurFile(), other);
    EXPECT_EQ(window.CurProc(), Files()[other].FirstProcNr);

    // The call-tree button opens the call-tree window on the current view (a declarations section,
    // so its file) at the main window's left edge; a second click selects in the loaded window.
    emit window.ToolbarButton(Hb::hbCallTree)->Click();
    prompts.ExpectPrompts({});
    CallTree* callTree = window.Widget()->findChild<CallTree*>(QStringLiteral("CallTree"));
    ASSERT_NE(callTree, nullptr);
    EXPECT_TRUE(callTree->isVisible());
    EXPECT_EQ(callTree->windowTitle(), QStringLiteral("File dependency tree"));
    EXPECT_EQ(callTree->x(), window.Widget()->frameGeometry().left());
    EXPECT_EQ(callTree->Logic().NumberOf(callTree->Logic().SelectedNode()), window.CurFile());
    emit window.ToolbarButton(Hb::hbCallTree)->Click();
    EXPECT_EQ(window.Widget()->findChildren<CallTree*>().size(), 1);
    // The Tomewright button opens the documentation wizard over the analysis.
    struct Wizard final : DocumentationWizard {
        void Show() override { ++shown; }
        int shown = 0;
    } wizard;
    {
        TestHost::Use<DocumentationWizard> useWizard(TestHost::Instance().tomewright_, wizard);
        emit window.ToolbarButton(Hb::hbTomesmith)->Click();
    }
    EXPECT_EQ(wizard.shown, 1);

    // A second analysis closes the first: every window but the seven kept ones goes.
    class Recording final : public DazavazState::ChildWindow {
      public:
        Recording(std::u16string name, std::vector<std::u16string>& log)
            : name_(std::move(name)), log_(log) {}
        std::u16string Name() const override { return name_; }
        void Unload() override { log_.push_back(name_); }

      private:
        std::u16string name_;
        std::vector<std::u16string>& log_;
    };
    std::vector<std::u16string> unloaded;
    for (const char16_t* name : {u"Super", u"ThingList", u"Tutorial", u"GaugeForm", u"Legend",
                                 u"MacroRunning", u"DDEForm", u"CallTreeForm", u"Find"})
        window.ChildWindows().Add(std::make_shared<Recording>(name, unloaded));
    QWidget report;
    report.setObjectName(QStringLiteral("XMessageForm"));
    report.show();
    QWidget legend;
    legend.setObjectName(QStringLiteral("Legend"));
    legend.show();
    std::u16string captionBetween;
    AcceptSelection([&] { captionBetween = window.Caption(); });
    // Without assembly folders the framework references of the solution are noted once an analysis.
    NoAssemblyFolders noAssemblies;
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(window.StartAnalysis(Fixture("Ledger/Ledger.sln")), 3);
    EXPECT_EQ(unloaded, (std::vector<std::u16string>{u"Find", u"CallTreeForm", u"ThingList"}));
    EXPECT_FALSE(report.isVisible());
    EXPECT_TRUE(legend.isVisible());
    // Until the second analysis names its input, the caption is the program's title alone.
    EXPECT_EQ(captionBetween, u"Codrovan v10.3");
    EXPECT_EQ(window.Caption(), u"Codrovan v10.3 - Ledger");
    // "&Reanalyze" opens the same input again; each analysis counts in the usage record.
    EXPECT_TRUE(window.HasInput());
    AcceptSelection();
    window.Reanalyze();
    EXPECT_EQ(window.Caption(), u"Codrovan v10.3 - Ledger");
    EXPECT_EQ(window.StatusBar()->Logic().PanelText1(), u"Ready!");
    // The count is stored a moment after the analysis's end (here at once).
    window.StoreAfterAnalysis();
    EXPECT_EQ(usage.Value(UsageCounter::AnalysesStarted), 3);
    const std::vector<Prompt> notes = prompts.Prompts();
    ASSERT_EQ(notes.size(), 2u);
    for (const Prompt& note : notes)
        EXPECT_TRUE(note.text.starts_with(kUnlocatedAssembliesNote)) << ToUtf8(note.text);
    prompts.ExpectPrompts(notes);

    // An input that cannot be opened: the bare title and an empty window.
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(window.StartAnalysis(u"/nonexistent/Gone.vbp"), 1);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, u"Cannot open file /nonexistent/Gone.vbp. File doesn't exist.");
    prompts.ExpectPrompts({prompts.Prompts()[0]});
    EXPECT_EQ(window.StatusBar()->Logic().PanelText1(), u"Analysis not completed.");
    EXPECT_EQ(window.Caption(), u"Codrovan v10.3");
    EXPECT_FALSE(window.HasInput());
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(window.CurFile(), 0);
    EXPECT_EQ(window.Browser()->Model().Kind(), CodeViewKind::None);
    EXPECT_FALSE(window.ToolbarButton(Hb::hbCallTree)->Enabled());
    // The View, Report and Edit menus stay once shown.
    EXPECT_TRUE(MenuShown(window, "mView"));
    window.Widget()->close();
}

// "Constants and Enums" shows the analysis it was opened on: a second analysis closes the first
// one's window, and the window opened again lists the second project's constants only.
TEST_F(DazavazWindowTest, ConstantsAfterASecondAnalysisListTheSecondProject) {
    testing::ScratchDir dir;
    dir.Write("Birds/Birds.vbp",
              "Type=Exe\r\nModule=modBirds; modBirds.bas\r\nStartup=\"Sub Main\"\r\nName=\"Birds\"\r\n");
    dir.Write("Birds/modBirds.bas",
              "Attribute VB_Name = \"modBirds\"\r\nOption Explicit\r\n"
              "Public Const SparrowCount As Long = 7\r\n\r\nSub Main()\r\n"
              "    Debug.Print SparrowCount\r\nEnd Sub\r\n");
    ScriptedPrompts prompts;
    Dazavaz window;
    window.Load();
    window.Show();
    const auto listed = [&window] {
        std::vector<std::u16string> names;
        auto* constants = window.Widget()->findChild<ConstantAnalysis*>();
        if (!constants) return names;
        for (int32_t i = 1; i <= constants->Controller().EntryCount(); ++i)
            names.push_back(constants->Controller().Entry(i).Name);
        return names;
    };
    const auto has = [](const std::vector<std::u16string>& names, std::u16string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    AcceptSelection();
    ASSERT_EQ(window.StartAnalysis(Fixture("Inventory/Inventory.vbg")), 3);
    EXPECT_TRUE(window.Menu(QStringLiteral("mViewBookmarks"))->menuAction()->isEnabled());
    window.Action(QStringLiteral("mViewConst"))->trigger();
    EXPECT_TRUE(has(listed(), u"MaxItems"));

    AcceptSelection();
    ASSERT_EQ(window.StartAnalysis(FromUtf8(dir.Native("Birds/Birds.vbp"))), 3);
    // The first analysis's window went when it closed.
    EXPECT_TRUE(listed().empty());
    window.Action(QStringLiteral("mViewConst"))->trigger();
    const std::vector<std::u16string> second = listed();
    EXPECT_TRUE(has(second, u"SparrowCount"));
    EXPECT_FALSE(has(second, u"MaxItems"));

    // A closed analysis leaves no bookmarks to choose from.
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(window.StartAnalysis(u"/nonexistent/Gone.vbp"), 1);
    EXPECT_FALSE(window.Menu(QStringLiteral("mViewBookmarks"))->menuAction()->isEnabled());
    EXPECT_TRUE(listed().empty());
    window.Widget()->close();
}

// The file selection's "Dependencies..." opens the dependency window over it, editable: the
// projects' references with Add and Remove, no report.
TEST_F(DazavazWindowTest, TheSelectionsDependenciesButtonOpensTheEditableDependencyWindow) {
    ScriptedPrompts prompts;
    Dazavaz window;
    window.Load();
    window.Show();
    bool opened = false, editable = false, overSelection = false;
    int32_t projects = 0;
    AcceptSelection([&] {
        QWidget* selection = QApplication::activeModalWidget();
        QTimer::singleShot(0, [&, selection] {
            auto* deps = qobject_cast<ProjDeps*>(QApplication::activeModalWidget());
            if (!deps) return;
            opened = deps->windowTitle() == QStringLiteral("Dependencies view");
            overSelection = deps->parentWidget() == selection;
            editable = deps->findChild<QPushButton*>(QStringLiteral("bAdd"))->isVisibleTo(deps) &&
                       !deps->findChild<QPushButton*>(QStringLiteral("bReport"))->isVisibleTo(deps);
            projects = deps->TreeForward()->Logic().Tree().Count();
            deps->reject();
        });
        auto* button = selection->findChild<QPushButton*>(QStringLiteral("bDependencies"));
        ASSERT_TRUE(button->isVisible());
        button->click();
    });
    EXPECT_EQ(window.StartAnalysis(Fixture("Inventory/Inventory.vbg")), 3);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(overSelection);
    EXPECT_TRUE(editable);
    EXPECT_GE(projects, 2);
    window.Widget()->close();
}

// View > Metrics lists each procedure and file with its own icon of the program's list, and View >
// Dependencies opens the project dependency window with the project tree's icons.
TEST_F(DazavazWindowTest, TheMetricsAndDependencyWindowsShowTheItemsIcons) {
    ScriptedPrompts prompts;
    Dazavaz window;
    window.Load();
    window.Show();
    AcceptSelection();
    ASSERT_EQ(window.StartAnalysis(Fixture("Inventory/Inventory.vbg")), 3);
    // No minimum: every procedure and file of the small project is listed (the window's minima
    // are read when it first opens).
    for (const char16_t* metric : {u"1", u"10"})
        PROFILE32::StoreSetting(MetricLimits::kSection, metric, u"0");
    window.Action(QStringLiteral("mMetrics"))->trigger();
    auto* metrics = window.Widget()->findChild<Metrics*>();
    ASSERT_NE(metrics, nullptr);
    auto* list = metrics->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    const auto icons = [&](bool files) {
        std::set<qint64> distinct;
        EXPECT_GT(list->topLevelItemCount(), 1);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            const int32_t nr = row->data(0, Qt::UserRole).toInt();
            const int32_t slot = files ? Images::GetFileImage(nr) : Images::GetProcImage(nr);
            EXPECT_EQ(row->icon(0).cacheKey(), Images::IconOfSlot(slot).cacheKey())
                << row->text(0).toStdString();
            distinct.insert(row->icon(0).cacheKey());
        }
        return distinct.size();
    };
    EXPECT_EQ(metrics->CurrentMetric(), 1);
    EXPECT_GE(icons(false), 2u);  // subs and functions, public and private, differ
    metrics->ShowList(10);
    EXPECT_GE(icons(true), 2u);  // forms, modules and classes differ
    metrics->close();
    PROFILE32::DeleteSetting(MetricLimits::kSection);

    bool opened = false, sameIcons = false;
    QTimer::singleShot(0, [&] {
        auto* deps = qobject_cast<ProjDeps*>(QApplication::activeModalWidget());
        if (!deps) return;
        opened = true;
        const QModelIndex first = deps->TreeForward()->model()->index(0, 0);
        const QIcon shown = first.data(Qt::DecorationRole).value<QIcon>();
        const QList<QIcon>& program = Images::ProgramIcons();
        sameIcons = !shown.isNull() && std::any_of(program.begin(), program.end(), [&](const QIcon& icon) {
            return icon.cacheKey() == shown.cacheKey();
        });
        deps->reject();
    });
    window.Action(QStringLiteral("mViewDependencies"))->trigger();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(sameIcons);
    window.Widget()->close();
}

// The stop button in phase 2 of a generated project: the phase-1 features stay, the call tree not.
TEST_F(DazavazWindowTest, StoppedInPhaseTwoKeepsThePhaseOneFeatures) {
    testing::ScratchDir dir;
    ASSERT_EQ(testing::GenerateLargeProject(dir.Native("big"), 100000), 0);
    // The window's events run every 40 ms of the analysis: phase 2 of this project lasts several.
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    Dazavaz window;
    window.Load();
    window.Show();
    CvStatusBar* bar = window.StatusBar();
    int clicks = 0;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (clicks == 0 && bar->Logic().PanelText1().rfind(u"Phase 2/2", 0) == 0) {
            ++clicks;
            // "&Analyze..." while the analysis runs only warns.
            window.FileOpen();
            bar->StopButton()->click();
        }
    });
    watch.start();
    AcceptSelection();
    EXPECT_EQ(window.StartAnalysis(FromUtf8(dir.Native("big/Bench.vbp"))), 2);
    watch.stop();
    EXPECT_EQ(clicks, 1);
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Analysis in progress. End current analysis first.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(bar->Logic().PanelText1(), u"Analysis not completed.");
    for (const Hb button :
         {Hb::hbOpen, Hb::hbFind, Hb::hbThings0, Hb::hbThings3, Hb::hbConstsEnums, Hb::hbSummaryReport})
        EXPECT_TRUE(window.ToolbarButton(button)->Enabled()) << int(button);
    for (const Hb button : {Hb::hbCallTree, Hb::hbXref, Hb::hbQualityReport, Hb::hbEnterpriseDiagrams})
        EXPECT_FALSE(window.ToolbarButton(button)->Enabled()) << int(button);
    EXPECT_EQ(window.Caption(), u"Codrovan v10.3 - Bench");
    window.Widget()->close();
}

// A close while the analysis yields would empty the tables under the running loop: it stops the
// analysis and completes once the driver has returned.
TEST_F(DazavazWindowTest, ACloseDuringAnAnalysisWaitsForItsEnd) {
    testing::ScratchDir dir;
    ASSERT_EQ(testing::GenerateLargeProject(dir.Native("big"), 100000), 0);
    Dazavaz window;
    window.Load();
    window.Show();
    // The window's events run every 40 ms of the analysis: the first pass that finds a phase under
    // way (phase 1 of this project may end before one comes in a Release build) closes the window.
    bool closedWhileRunning = false, stillShown = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (closedWhileRunning || window.StatusBar()->Logic().PanelText1().rfind(u"Phase ", 0) != 0) return;
        closedWhileRunning = true;
        window.Widget()->close();
        stillShown =
            window.Widget()->isVisible() && Files().Count() > 0 && !DazavazMainModule::ProgramEnding();
    });
    watch.start();
    AcceptSelection();
    EXPECT_EQ(window.StartAnalysis(FromUtf8(dir.Native("big/Bench.vbp"))), 2);
    watch.stop();
    EXPECT_TRUE(closedWhileRunning);
    EXPECT_TRUE(stillShown);
    EXPECT_TRUE(AnalysisState().StopRequested);
    EXPECT_FALSE(window.Widget()->isVisible());
    EXPECT_TRUE(DazavazMainModule::ProgramEnding());
    OptionsModule::Options() = OptionsModule::DefaultOptions();
}

TEST_F(DazavazWindowTest, StoredBarsAreClampedAndACollapsedPanelKeepsTheStoredBar) {
    SettingsStore::Instance().Write(u"WindowPlacement", u"Dazavaz.HSplit", u"99999");
    SettingsStore::Instance().Write(u"WindowPlacement", u"Dazavaz.VSplit", u"99999");
    {
        Dazavaz window;
        window.Load();
        window.Show();
        QApplication::processEvents();
        const DazavazLayout::Panes& panes = window.Panes();
        // Pulled back into range: 2700 twips stay below the bar and 3600 right of the other.
        EXPECT_LE(panes.HSplit.Top, panes.ClientHeight - DazavazLayout::kLeastBelowHSplit);
        EXPECT_GE(panes.HSplit.Top, DazavazLayout::kLeastAboveHSplit);
        EXPECT_EQ(panes.VSplit.Left, panes.ClientWidth - DazavazLayout::kLeastRightOfVSplit);
        EXPECT_EQ(window.Tree()->width(), window.VSplitBar()->x() - window.Tree()->x());
        EXPECT_EQ(window.ProblemPanel()->y(), window.HSplitBar()->y() + window.HSplitBar()->height());
        EXPECT_EQ(window.ProblemPanel()->y() + window.ProblemPanel()->height(), window.StatusBar()->y());
        // Collapsed: bar and panel hidden, the up button shown, the panes down to the status bar.
        window.ProblemPanel()->GoDownsized();
        EXPECT_FALSE(window.HSplitBar()->isVisible());
        EXPECT_FALSE(window.ProblemPanel()->isVisible());
        EXPECT_TRUE(window.StatusBar()->UpButton()->isVisible());
        EXPECT_EQ(window.Tree()->y() + window.Tree()->height(), window.StatusBar()->y());
        EXPECT_EQ(SettingsStore::Instance().Read(u"Options", u"ProblemViewVisible"), u"False");
        window.Widget()->close();
    }
    EXPECT_EQ(SettingsStore::Instance().Read(u"WindowPlacement", u"Dazavaz.HSplit"), u"99999");
    EXPECT_NE(SettingsStore::Instance().Read(u"WindowPlacement", u"Dazavaz.VSplit"), u"99999");
    // The next start opens with the panel collapsed; expanded again, the bar is written at unload.
    DazavazMainModule::ResetProgramEnd();
    {
        Dazavaz window;
        window.Load();
        window.Show();
        EXPECT_TRUE(window.ProblemPanel()->Downsized());
        EXPECT_TRUE(window.StatusBar()->UpButton()->isVisible() || !window.StatusBar()->isVisible());
        window.StatusBar()->UpButton()->click();
        EXPECT_FALSE(window.ProblemPanel()->Downsized());
        EXPECT_TRUE(window.HSplitBar()->isVisible());
        window.Widget()->close();
    }
    EXPECT_NE(SettingsStore::Instance().Read(u"WindowPlacement", u"Dazavaz.HSplit"), u"99999");
    OptionsModule::Options() = OptionsModule::DefaultOptions();
}

TEST_F(DazavazWindowTest, MinimisingHidesTheOtherWindowsAndRestoringShowsExactlyThose) {
    Dazavaz window;
    window.Load();
    window.Show();
    QWidget shown, hidden;
    shown.setObjectName(QStringLiteral("ThingList"));
    hidden.setObjectName(QStringLiteral("Find"));
    shown.show();
    hidden.show();
    hidden.hide();
    window.Widget()->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_FALSE(hidden.isVisible());
    window.Widget()->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(hidden.isVisible());
    window.Widget()->close();
    OptionsModule::Options() = OptionsModule::DefaultOptions();
}

}  // namespace
}  // namespace codrovan
