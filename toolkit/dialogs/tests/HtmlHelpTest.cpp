/*
 * Checks the decisions htmlhelp makes around a viewer: when it warns, what it asks the viewer for,
 * and when it opens a fallback address instead. FakeViewer records each request and accepts one
 * topic and one context, so a refusal can be provoked by asking for something else. The fixture
 * puts it into the TestHost slot and captures prompts and launched programs, which the tests
 * compare with what they expect.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Utf.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/HtmlHelp.h"

namespace codrovan {
namespace {

// Knows the page "a.htm" and the context 660 of one file.
class FakeViewer final : public htmlhelp::HelpViewer {
  public:
    bool ShowTopic(const std::u16string& file, const std::u16string& topic,
                   const std::u16string& window) override {
        // Recorded before the answer is worked out, so refused requests are in the list too.
        shown.push_back(htmlhelp::TopicAddress(file, topic, window));
        return file == known && topic == u"a.htm";
    }
    bool ShowContext(const std::u16string& file, std::int32_t context,
                     const std::u16string& window) override {
        // The context number is appended after the window, as in "file>main#660", to set it apart
        // from a topic request.
        shown.push_back(htmlhelp::TopicAddress(file, u"", window) + u"#" + FromUtf8(std::to_string(context)));
        return file == known && context == 660;
    }
    std::u16string known;
    std::vector<std::u16string> shown;
};

class HtmlHelpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file has to exist, or the "not found" warning would come before the viewer is asked.
        // Its content does not matter to FakeViewer, which compares the path alone.
        std::ofstream(testing::TestTempPath("dazavaz.chm")) << "ITSF";
        viewer.known = file;
    }
    // The help file setting is shared beyond the fixture and would otherwise carry over into the
    // next test.
    void TearDown() override { htmlhelp::SetHelpFile(u""); }
    static Prompt Warning(std::u16string text) {
        return Prompt::Message(u"Codrovan", std::move(text), MsgBoxIcon::vbExclamation,
                               MsgBoxButtons::vbOKOnly);
    }
    const std::u16string file = FromUtf8(testing::TestTempPath("dazavaz.chm"));
    // No file is created at this path.
    const std::u16string missing = FromUtf8(testing::TestTempPath("gone.chm"));
    FakeViewer viewer;
    ScriptedPrompts prompts;
    RecordingLauncher launcher;

  private:
    // Declared after viewer, so it is built once the viewer exists and destroyed before it.
    TestHost::Use<htmlhelp::HelpViewer> useViewer_{TestHost::Instance().helpViewer_, viewer};
};

TEST_F(HtmlHelpTest, Warnings) {
    const struct {
        std::u16string helpFile, topic;
        int context;  // 0: a topic
        std::u16string warning;
    } cases[] = {
        {u"", u"a.htm", 0, u"Cannot show help, help file not defined"},
        {missing, u"a.htm", 0, u"Help file not found: " + missing},
        {file, u"x.htm", 0, u"Problem showing page x.htm in file " + file},
        {file, u"", 0, u"Problem showing file " + file},
        {file, u"", 999, u"Problem showing page 999 in file " + file},
    };
    for (const auto& c : cases) {
        htmlhelp::SetHelpFile(c.helpFile);
        // Each row expects exactly one message, and its answer must be waiting before the request
        // is made.
        prompts.Answer(MsgBoxResult::vbOK);
        if (c.context)
            htmlhelp::ShowHelpContext(c.context);
        else
            htmlhelp::ShowHelpTopic(c.topic);
        prompts.ExpectPrompts({Warning(c.warning)});
    }
    // None of the requests gave a fallback address, so a warning was the whole reaction.
    EXPECT_TRUE(launcher.Calls().empty());
}

TEST_F(HtmlHelpTest, PagesWindowsAndFallbacks) {
    htmlhelp::SetHelpFile(file);
    htmlhelp::ShowHelpTopic(u"a.htm", u"main");
    htmlhelp::ShowHelpContext(660, u"main");
    // A topic follows the file after "::/" and the window after ">"; a context request has no
    // topic part.
    EXPECT_EQ(viewer.shown, (std::vector<std::u16string>{file + u"::/a.htm>main", file + u">main#660"}));
    // A page the file lacks: the fallback opens, silently.
    htmlhelp::ShowHelpTopic(u"www/gone.htm", u"", u"https://www.codrovan.example/gone.htm");
    // No help file: the fallback too.
    htmlhelp::SetHelpFile(u"");
    htmlhelp::ShowHelpTopic(u"a.htm", u"", u"https://www.codrovan.example/a.htm");
    using Argv = std::vector<std::string>;
    // Stops the test here if the count is wrong, because the next lines index into the list.
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_EQ(launcher.Calls()[0].argv, (Argv{"xdg-open", "https://www.codrovan.example/gone.htm"}));
    EXPECT_EQ(launcher.Calls()[1].argv, (Argv{"xdg-open", "https://www.codrovan.example/a.htm"}));
    // A request that has a fallback opens it in place of a warning, for a missing page as well as
    // for an undefined help file.
    prompts.ExpectPrompts({});
}

}  // namespace
}  // namespace codrovan
