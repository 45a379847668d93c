// The Options menu's dialogs opened from the main window: the hypertext options reach the code
// view. The application object comes from DazavazTest.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "codeview/ui/HypertextOptions.h"
#include "gui/core/OptionsModule.h"
#include "mainwindow/DazavazMenus.h"
#include "mainwindow/ui/Dazavaz.h"
#include "platform/SettingsStore.h"

namespace codrovan {
namespace {

TEST(OptionsWindowsWiringTest, HypertextOptionsSaveAppliesToTheProgram) {
    SettingsStore::Instance().DeleteSection(OptionsModule::kHypertext);
    Dazavaz window;
    window.Load();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<HypertextOptions*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        dialog->Logic().Select(12);  // "Comment"
        dialog->Logic().Pick(8);
        dialog->SaveButton().click();
    });
    window.RunCommand(DazavazMenus::Command::HypertextOptions);
    EXPECT_TRUE(shown);
    EXPECT_EQ(OptionsModule::Options().Hypertext.Color(11), 0xFF);
    SettingsStore::Instance().DeleteSection(OptionsModule::kHypertext);
    OptionsModule::Options().Hypertext = OptionsModule::DefaultHypertextOptions();
}

}  // namespace
}  // namespace codrovan
