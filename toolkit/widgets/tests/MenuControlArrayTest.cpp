// A menu control array over a Qt menu, filled by the recent-file list as the File menu shows it.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <vector>

#include "platform/SettingsStore.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/FileList.h"
#include "toolkit/widgets/MenuControlArray.h"

namespace codrovan {
namespace {

QStringList Shown(const QMenu& menu) {
    QStringList shown;
    for (QAction* action : menu.actions())
        // The text as the menu shows it: access-key marks gone, "&&" shown as "&" (and "..." dropped).
        if (action->isVisible()) shown << (action->isSeparator() ? QStringLiteral("-") : action->iconText());
    return shown;
}

TEST(MenuControlArray, TheRecentFilesStandAboveExitAndAnswerClicksWithTheirIndex) {
    testing_qt::App();
    QMenu file;
    file.addAction(QStringLiteral("&Analyze..."));
    QAction* end = file.addSeparator();
    file.addAction(QStringLiteral("E&xit"));
    MenuControlArray items(file, QStringLiteral("mFileList"), 0, end, true);
    std::vector<int32_t> clicked;
    items.Clicked = [&](int32_t index) { clicked.push_back(index); };

    SettingsStore store(codrovan::testing::TestTempPath("menu-settings.ini"));
    FileList list(store);
    list.Init(8, u"Dazavaz files");
    list.RegisterForm(items);
    EXPECT_EQ(Shown(file), (QStringList{"Analyze", "-", "Exit"}));
    list.AddFile(u"/p/Stock.vbp");
    list.AddFile(u"/p/R&D.vbp");
    // What the user reads: the name with its "&", the number underlined.
    EXPECT_EQ(Shown(file), (QStringList{"Analyze", "-", "1 /p/R&D.vbp", "2 /p/Stock.vbp", "-", "Exit"}));
    EXPECT_EQ(items.Action(1)->text(), QStringLiteral("&1 /p/R&&D.vbp"));
    items.Action(2)->trigger();
    EXPECT_EQ(clicked, std::vector<int32_t>{2});
    EXPECT_EQ(list.GetFilename(clicked.back()), u"/p/Stock.vbp");

    // Unloaded out of order, loaded again in their places.
    items.Unload(1);
    EXPECT_EQ(items.UBound(), 2);
    items.Unload(2);
    EXPECT_EQ(items.UBound(), 0);
    items.Load(2);
    items.Load(1);
    items.SetCaption(1, u"one");
    items.SetCaption(2, u"two");
    items.SetVisible(1, true);
    items.SetVisible(2, true);
    EXPECT_EQ(Shown(file), (QStringList{"Analyze", "-", "one", "two", "-", "Exit"}));
    list.Hide();
    EXPECT_EQ(Shown(file), (QStringList{"Analyze", "-", "Exit"}));
    EXPECT_EQ(items.UBound(), 0);
}

}  // namespace
}  // namespace codrovan
