// The main window opens the Find window empty, shows its hits in the code view and unloads it when
// the analysis is closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>

#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/Utf.h"
#include "startup/StartupState.h"
#include "tables/Tables.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/tools/ui/Find.h"

namespace codrovan {
namespace {

TEST(FindWiring, TheFindCommandsOpenTheWindowAndItsHitsMoveTheCodeView) {
    StartupState::Current().Reset();
    DazavazMainModule::ResetProgramEnd();
    InstallAnalysisServices();
    AnalysisState().ResetInput();
    ScriptedPrompts prompts;
    Dazavaz window;
    window.Load();
    window.Show();
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
    });
    window.StartAnalysis(
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/windows/tools/tests/fixtures/find/Finder.vbp"));
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);

    window.RunCommand(DazavazMenus::Command::Find);
    Find* find = Find::Loaded();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    find->TextBox()->setText(QStringLiteral("formatx"));
    find->Option(0)->setChecked(true);
    find->FindButton()->click();
    ASSERT_EQ(find->Results()->model()->rowCount(), 1);
    // F3 of the View menu: the next hit, shown in the code view.
    window.RunCommand(DazavazMenus::Command::FindAgain);
    ASSERT_GT(window.CurProc(), 0);
    EXPECT_EQ(Procs()[window.CurProc()].Name, u"FormatX");

    // A second "Find..." starts empty.
    window.RunCommand(DazavazMenus::Command::Find);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    find = Find::Loaded();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->Results()->model()->rowCount(), 0);
    // Closing the analysis unloads it: its hits would point into emptied tables.
    window.CloseDazavaz();
    EXPECT_EQ(Find::Loaded(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DazavazMainModule::ResetProgramEnd();
    StartupState::Current().Reset();
}

}  // namespace
}  // namespace codrovan
