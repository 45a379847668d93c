/*
 * Drives two modal dialogs from inside their own event loops: each test queues its clicks on a
 * zero timer, then makes the blocking call whose loop runs them. Checks in the queued action see
 * the window while it is open; checks after the call see its result and what it left behind.
 * Scripted prompts take the place of the message box.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/widgets/QtText.h"
#include "windows/diagrams/ui/Config.h"
#include "windows/diagrams/ui/WGVSetup.h"

namespace codrovan {
namespace {

using QtText::U;

// Runs the action once the next modal loop runs.
void WhenShown(std::function<void()> action) {
    // The timer fires once an event loop runs, so the action has to be queued before the blocking
    // call. The lambda keeps its own copy of the function, but whatever the caller captured by
    // reference must outlive that loop.
    QTimer::singleShot(0, [action] { action(); });
}

TEST(GraphvizWindows, TheSetupPromptNamesWhatIsMissing) {
    testing_qt::App();
    WGVSetup setup;
    WhenShown([&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &setup);
        EXPECT_EQ(U(setup.windowTitle()), u"Configuration problem");
        EXPECT_EQ(U(setup.Label()->text()),
                  u"The Graphviz library is not installed correctly. It lacks: layout dot, format png.");
        EXPECT_FALSE(setup.InstallButton()->isVisible());
        EXPECT_EQ(U(setup.InstallButton()->text()), u"&Install");
        EXPECT_EQ(U(setup.ContinueButton()->text()), u"&Skip");
        EXPECT_TRUE(setup.ContinueButton()->isDefault());
        EXPECT_EQ(U(setup.CancelButton()->text()), u"Cancel");
        setup.ContinueButton()->click();
    });
    EXPECT_TRUE(setup.Display({"layout dot", "format png"}));
    WhenShown([&] { setup.CancelButton()->click(); });
    EXPECT_FALSE(setup.Display({"format gif"}));
    // The window is used a second time, so its list must be built anew for each call: "layout dot"
    // is gone.
    EXPECT_EQ(U(setup.Label()->text()),
              u"The Graphviz library is not installed correctly. It lacks: format gif.");
    // Esc gives up as "Cancel" does.
    WhenShown([&] { setup.reject(); });
    EXPECT_FALSE(setup.Display({"format gif"}));
}

TEST(GraphvizWindows, TheConfigurationWindowChecksTheDiagramsAndExits) {
    testing_qt::App();
    ScriptedPrompts prompts;
    // The answer is queued first because the click below raises the message in the middle of the
    // dialog's loop.
    prompts.Answer(MsgBoxResult::vbOK);
    Config config;
    EXPECT_EQ(U(config.windowTitle()), u"Configure Codrovan");
    EXPECT_EQ(
        U(config.Instruction()->text()),
        u"Check that the Graphviz libraries of the diagrams load. No administrative rights are needed.");
    EXPECT_EQ(U(config.Status()->text()),
              ::geteuid() == 0 ? u"(Running as root)" : u"(Running as a normal user)");
    EXPECT_EQ(U(config.EnterpriseDiagramsButton()->text()), u"&Enterprise Diagrams");
    EXPECT_EQ(U(config.ExitButton()->text()), u"E&xit");
    WhenShown([&] {
        config.EnterpriseDiagramsButton()->click();
        config.ExitButton()->click();
    });
    EXPECT_EQ(config.exec(), QDialog::Rejected);
    prompts.ExpectPrompts({Prompt::Message(u"", u"Enterprise Diagrams configuration ok.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
}

}  // namespace
}  // namespace codrovan
