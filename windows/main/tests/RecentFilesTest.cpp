// The analysed project files in the main window's File menu, through the window's own analyses of
// the shared fixtures. The application object comes from DazavazTest.cpp's environment.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <string>

#include "driver/AnalysisSetup.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/SettingsStore.h"
#include "platform/UserDirs.h"
#include "platform/Utf.h"
#include "startup/StartupState.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/logic/FileList.h"
#include "toolkit/widgets/QtText.h"
#include "vbruntime/Filename.h"
#include "windows/main/ui/Dazavaz.h"

namespace codrovan {
namespace {

using QtText::Q;

std::u16string Fixture(std::string_view rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/" + std::string(rel));
}

// The file selection of the next analysis answered with Analyze.
void AcceptSelection() {
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
    });
}

int Analyze(Dazavaz& window, const std::u16string& path) {
    AcceptSelection();
    return window.StartAnalysis(path);
}

TEST(RecentFilesTest, AnalysedProjectsShowInTheFileMenuNewestFirst) {
    StartupState::Current().Reset();
    SettingsStore::Instance().DeleteSection(u"Dazavaz files");
    InstallAnalysisServices();
    const std::u16string inventory = Fixture("Inventory/Inventory.vbg");
    const std::u16string ledger = Fixture("Ledger/Ledger.sln");
    codrovan::Dazavaz window;
    window.Load();
    QMenu* file = window.Widget()->menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    auto names = [&] {
        QStringList shown;
        // The recent-file list between the items around it; the File menu's other items are the
        // menu tables' business.
        static const QStringList kAround{QStringLiteral("mFileAnalyze"), QStringLiteral("mFileArchive"),
                                         QStringLiteral("mFileSep4"), QStringLiteral("mFileExit")};
        for (QAction* action : file->actions())
            if (action->isVisible() && (kAround.contains(action->objectName()) ||
                                        action->objectName().startsWith(QStringLiteral("mFileList"))))
                shown << action->objectName();
        return shown;
    };
    // No recent files yet: the list's separator is hidden.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("mFileAnalyze"), QStringLiteral("mFileArchive"),
                                    QStringLiteral("mFileSep4"), QStringLiteral("mFileExit")}));

    EXPECT_EQ(Analyze(window, inventory), 3);
    EXPECT_EQ(Analyze(window, ledger), 3);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("mFileAnalyze"), QStringLiteral("mFileArchive"),
                                    QStringLiteral("mFileList(0)"), QStringLiteral("mFileList(1)"),
                                    QStringLiteral("mFileList(2)"), QStringLiteral("mFileSep4"),
                                    QStringLiteral("mFileExit")}));
    auto item = [&](int index) {
        return window.Widget()->findChild<QAction*>(QStringLiteral("mFileList(%1)").arg(index));
    };
    // What the user reads: the number and the compacted path.
    EXPECT_EQ(item(1)->text(), QStringLiteral("&1 ") + Q(Filename::CompactPath(ledger, 40)));
    EXPECT_EQ(item(2)->text(), QStringLiteral("&2 ") + Q(Filename::CompactPath(inventory, 40)));
    EXPECT_TRUE(item(2)->text().contains(QStringLiteral("/.../")));
    emit file->aboutToShow();
    EXPECT_TRUE(item(1)->isEnabled());

    // The settings file, read back by a store of its own, holds both once the settings the last
    // analysis's start changed are written (a moment after its end, here at once).
    window.StoreAfterAnalysis();
    SettingsStore reread(SettingsStore::DefaultPath());
    EXPECT_EQ(reread.ReadSection(u"Dazavaz files"),
              (std::vector<std::pair<std::u16string, std::u16string>>{
                  {u"Files", u"2"}, {u"File1", ledger}, {u"File2", inventory}}));
    // The desktop's recently used documents name them too.
    std::ifstream xbel(UserDirs::DataHome() + "/recently-used.xbel");
    const std::string recent((std::istreambuf_iterator<char>(xbel)), std::istreambuf_iterator<char>());
    EXPECT_NE(recent.find("/testsupport/fixtures/Ledger/Ledger.sln\""), std::string::npos);

    // A click on an item hands the window its index: the older project is analysed and comes first.
    AcceptSelection();
    item(2)->trigger();
    EXPECT_EQ(window.Caption(), u"Codrovan v10.3 - Inventory");
    EXPECT_EQ(window.RecentFiles()->GetFilename(1), inventory);
    EXPECT_EQ(window.RecentFiles()->GetFilename(2), ledger);
    // A recent file that no longer opens leaves the list.
    window.RecentFiles()->AddFile(u"/nonexistent/Gone.vbp");
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    AcceptSelection();
    item(1)->trigger();
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, u"Cannot open file /nonexistent/Gone.vbp. File doesn't exist.");
    prompts.ExpectPrompts({prompts.Prompts()[0]});
    EXPECT_EQ(window.RecentFiles()->GetSize(), 2);
    EXPECT_EQ(window.RecentFiles()->GetFilename(1), inventory);
    SettingsStore::Instance().DeleteSection(u"Dazavaz files");
    StartupState::Current().Reset();
}

}  // namespace
}  // namespace codrovan
