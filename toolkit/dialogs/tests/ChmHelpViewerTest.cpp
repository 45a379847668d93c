/*
 * Drives the help requests of htmlhelp through a real ChmHelpViewer placed in the TestHost slot,
 * and reads the results off the browser window the viewer keeps under the name "main".
 * ScriptedPrompts and RecordingLauncher capture messages and launched programs, so a page that
 * cannot be shown appears as a recorded prompt. The steps build on each other: each one starts
 * from the page the step before left open.
 */
#include <gtest/gtest.h>

#include "platform/Utf.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ui/ChmHelpViewer.h"

namespace codrovan {
namespace {

// The help requests of the program on the fixture help file, shown by the real viewer.
TEST(ChmHelpViewerTest, TopicsContextsAndLinks) {
    ChmHelpViewer viewer;
    TestHost::Use<htmlhelp::HelpViewer> useViewer(TestHost::Instance().helpViewer_, viewer);
    const std::u16string file = FromUtf8(CODROVAN_FIXTURES "/help/help.chm");
    htmlhelp::SetHelpFile(file);
    ScriptedPrompts prompts;
    RecordingLauncher launcher;

    htmlhelp::ShowHelpTopic(u"b.htm", u"main");
    HelpBrowser* main = viewer.Window("main");
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), "Fixture help");
    EXPECT_EQ(main->PagePath(), "/b.htm");
    EXPECT_TRUE(main->toPlainText().startsWith("Page B"));

    // Page A links to page B inside the file.
    htmlhelp::ShowHelpTopic(u"a.htm", u"main");
    EXPECT_TRUE(main->toPlainText().startsWith("Page A"));
    emit main->anchorClicked(QUrl("b.htm"));
    EXPECT_EQ(main->PagePath(), "/b.htm");

    // Going back to page A first gives the next check its meaning: the link left page B open, so
    // context 661 must really change the page.
    htmlhelp::ShowHelpTopic(u"a.htm", u"main");
    htmlhelp::ShowHelpContext(661, u"main");
    EXPECT_EQ(viewer.Window("main"), main);
    EXPECT_TRUE(main->toPlainText().startsWith("Page B"));
    prompts.ExpectPrompts({});

    // The answer is queued before the request because the message box asks for it during the call.
    prompts.Answer(MsgBoxResult::vbOK);
    htmlhelp::ShowHelpContext(999, u"main");
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Problem showing page 999 in file " + file,
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(launcher.Calls().empty());

    // The help file setting outlives the local objects of this test, so it is cleared by hand.
    htmlhelp::SetHelpFile(u"");
}

}  // namespace
}  // namespace codrovan
