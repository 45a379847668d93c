// The program's end: every window closed, the last loaded first, the options saved, once.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/SettingsStore.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

// Stands in for a program window and writes its name to a shared list when it accepts a close, so
// that a test can read the order in which EndProgram closed the windows. A window told to keep
// itself refuses and leaves no entry. The tests hold the windows in unique_ptrs, so a closed one
// is only hidden and can still be asked or shown again. The ending state, the options and the
// settings store are shared by the whole process, so the tests that end the program reset them.
class Form final : public QWidget {
  public:
    Form(const char* name, std::vector<QString>& closed) : closed_(closed) {
        setObjectName(QString::fromLatin1(name));
    }

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (keep) {
            // A close event arrives accepted, so it must be ignored explicitly for the window to
            // refuse. Returning before the push keeps refusals out of the list.
            event->ignore();
            if (hideWhileKept) hide();
            return;
        }
        closed_.push_back(objectName());
        event->accept();
    }

  public:
    // The window refuses to close: its user keeps it, or (hidden) it closes when its work is done.
    bool keep = false;
    // Has an effect only together with keep: the close is still refused, but the window disappears
    // from the screen.
    bool hideWhileKept = false;

  private:
    // Not owned: the list has to outlive the window, so the tests declare it first.
    std::vector<QString>& closed_;
};

TEST(DazavazMainModuleTest, EndsOnceClosingTheLastLoadedWindowFirst) {
    testing_qt::App();
    DazavazMainModule::ResetProgramEnd();
    // Removes any stored value, so that the 1601 read back later can only come from this ending.
    SettingsStore::Instance().DeleteValue(u"Options", u"Hotkey");
    std::vector<QString> closed;
    auto first = std::make_unique<Form>("frmFirst", closed);
    first->show();
    auto second = std::make_unique<Form>("frmSecond", closed);
    second->show();
    auto third = std::make_unique<Form>("frmThird", closed);
    third->show();
    // Loaded forms are numbered in the order they were created, the third two places after the
    // first; closing runs through that order backwards.
    ASSERT_EQ(VISUALFX::FindLoadedForm(QStringLiteral("frmThird")),
              VISUALFX::FindLoadedForm(QStringLiteral("frmFirst")) + 2);

    OptionsModule::Options().Hotkey = 1601;
    int released = 0;
    const auto release = [&released] { ++released; };
    EXPECT_TRUE(DazavazMainModule::EndProgram(false, release));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(closed, (std::vector<QString>{QStringLiteral("frmThird"), QStringLiteral("frmSecond"),
                                            QStringLiteral("frmFirst")}));
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(SettingsStore::Instance().Read(u"Options", u"Hotkey"), u"1601");

    // Changes the option and shows a window again, so that a second ending would have something to
    // save and to close. It returns false even though forced: the stored value stays 1601 and the
    // window stays open.
    OptionsModule::Options().Hotkey = 7;
    second->show();
    EXPECT_FALSE(DazavazMainModule::EndProgram(true, release));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(closed.size(), 3u);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(SettingsStore::Instance().Read(u"Options", u"Hotkey"), u"1601");

    DazavazMainModule::ResetProgramEnd();
    OptionsModule::Options() = OptionsModule::DefaultOptions();
    SettingsStore::Instance().DeleteSection(u"Options");
    SettingsStore::Instance().DeleteSection(u"General");
}

TEST(DazavazMainModuleTest, AWindowItsUserKeepsCallsTheEndOffUnlessItIsForced) {
    testing_qt::App();
    DazavazMainModule::ResetProgramEnd();
    std::vector<QString> closed;
    int released = 0;
    const auto release = [&released] { ++released; };
    auto main = std::make_unique<Form>("frmMain", closed);
    main->show();
    auto kept = std::make_unique<Form>("frmKept", closed);
    kept->show();
    // The kept window was loaded last and is therefore asked first. Its refusal stops the round
    // before the main window is asked, which is why the list stays empty.
    kept->keep = true;
    // Not forced: the kept window stays, the main window and the program go on.
    EXPECT_FALSE(DazavazMainModule::EndProgram(false, release));
    // An ending called off leaves no mark, so the next EndProgram can run without a reset.
    EXPECT_FALSE(DazavazMainModule::ProgramEnding());
    EXPECT_EQ(released, 0);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(closed.empty());
    // A window that hides itself until its work is done does not stop the end.
    kept->hideWhileKept = true;
    EXPECT_TRUE(DazavazMainModule::EndProgram(false, release));
    EXPECT_EQ(released, 1);
    // The hidden window did not accept its close, so only the main window is listed.
    EXPECT_EQ(closed, std::vector<QString>{QStringLiteral("frmMain")});
    // Forced: nothing a window answers keeps the program.
    DazavazMainModule::ResetProgramEnd();
    closed.clear();
    // The accepted close had hidden the main window; it is shown again to be closed a second time.
    main->show();
    kept->hideWhileKept = false;
    kept->show();
    EXPECT_TRUE(DazavazMainModule::EndProgram(true, release));
    EXPECT_EQ(released, 2);
    // Forced, the window is gone from the screen although its close handler still refuses, so its
    // name is missing from the list below.
    EXPECT_FALSE(kept->isVisible());
    EXPECT_EQ(closed, std::vector<QString>{QStringLiteral("frmMain")});
    DazavazMainModule::ResetProgramEnd();
    // Puts back the shared options and removes the stored sections, so that later tests do not
    // start with values from this one.
    OptionsModule::Options() = OptionsModule::DefaultOptions();
    SettingsStore::Instance().DeleteSection(u"Options");
    SettingsStore::Instance().DeleteSection(u"General");
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(DazavazMainModuleTest, MenuShortcutTextFollowsATab) {
    testing_qt::App();
    QAction item(QStringLiteral("&Back"));
    // Qt menus draw what follows a tab in the text in the shortcut column, so the key is shown
    // without being set as the action's shortcut.
    DazavazMainModule::AddMenuShortcutText(item, QStringLiteral("Alt+Left"));
    EXPECT_EQ(item.text(), QStringLiteral("&Back\tAlt+Left"));
    // No key is bound: the window handles it.
    EXPECT_TRUE(item.shortcut().isEmpty());
}

}  // namespace
}  // namespace codrovan
