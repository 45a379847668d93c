// "&Need report..." through the real main window: the selection dialog opens modally over a real
// analysis, a file moved to the right and "&Report" write the need report to a text file, and the
// next opening starts from an empty selection. The application object comes from DazavazTest.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/Utf.h"
#include "startup/StartupState.h"
#include "testsupport/RecordingLauncher.h"
#include "toolkit/logic/OptionsModule.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/trees/ui/NeedSelection.h"

namespace codrovan {
namespace {

// Each dialog is driven by a callback queued before the menu action that opens it. The callback
// stores what it sees in locals, and the test checks them once the action returns. The steps build
// on each other: the analysis fills the tree, the folder and output choice direct the report, and
// the second opening depends on the first having moved a file.
TEST(DazavazNeedReportTest, TheDialogOpensAndReportsTheChosenFile) {
    StartupState::Current().Reset();
    InstallAnalysisServices();
    Dazavaz window;
    window.Load();
    window.Show();
    const std::u16string folder =
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory/Shared");
    window.PickFolder = [&](const std::u16string&, const std::u16string&) { return folder; };
    // Queued before the trigger because the modal dialog holds up the code below until it closes;
    // the zero timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
    });
    window.Action("mFileAnalyzeDirectory")->trigger();
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);

    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path reports = fs::temp_directory_path() / ("dazavaz-need-" + std::to_string(::getpid()));
    fs::create_directories(reports);
    OptionsModule::Options().ReportDirectory = FromUtf8(reports.string() + "/");
    // Stands in for the real launcher, so the finished report starts no viewer on the desktop.
    RecordingLauncher launcher;
    ScopedLauncher installed(launcher);
    window.Action("mOutputSwitch6")->trigger();

    QString caption;
    // No row count can be -1, so a callback that never ran fails the check below.
    int leftFiles = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<NeedSelection*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        QTreeView* left = dialog->CodeTree();
        leftFiles = left->model()->rowCount();
        // The row is made current first, so that "Add" has a file to move.
        left->setCurrentIndex(left->model()->index(0, 0));
        dialog->Button("Add")->click();
        dialog->Button("Report")->click();
    });
    window.Action("mReportNeed")->trigger();
    EXPECT_EQ(caption, QStringLiteral("Select code to include in the Need report"));
    EXPECT_EQ(leftFiles, 1);
    // If no report was written the stream yields no text, and both searches below fail.
    std::ifstream in(reports / "rpt001.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Need report"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("modShared.bas"), std::string::npos) << text.str();

    // The one dialog again, empty on the right.
    int right = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<NeedSelection*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        right = dialog->SelectedTree()->model()->rowCount();
        dialog->Button("CloseMe")->click();
    });
    window.Action("mReportNeed")->trigger();
    EXPECT_EQ(right, 0);
    // Two openings but one child dialog: the window reuses its instance, so the empty right side
    // comes from a reset.
    EXPECT_EQ(window.Widget()->findChildren<NeedSelection*>().size(), 1);
    window.SetReportFormat(0);
    window.CloseDazavaz();
    fs::remove_all(reports);
}

}  // namespace
}  // namespace codrovan
