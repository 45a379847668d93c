/*
 * Checks that diagrams are drawn through Graphviz and that the right messages appear when this
 * fails. Fakes for the message boxes and the setup prompt are put in place for the length of a
 * scope and record what they are shown, so a test compares the record with what it expects. The
 * cases with an empty plugin folder run in child processes through WithoutPlugins, whose exit code
 * carries the verdict; the others call the library in the test process itself. The picture test
 * also needs the program pngcheck on the search path.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "windows/diagrams/WGVSupport_Config.h"

extern char** environ;

namespace codrovan {
namespace {

// Records every message box and answers OK; any other prompt is a fault of the code under test.
// (Plain checks rather than test assertions: some cases run in a process of their own.)
struct RecordingPrompts final : UserPrompts {
    std::vector<MessageBoxRequest> messages;
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
        messages.push_back(request);
        return MsgBoxResult::vbOK;
    }
    // Aborting ends the process by a signal, so a child that gets here cannot pass as exit code 0.
    std::optional<std::u16string> InputBox(const InputBoxRequest&) override { std::abort(); }
    FileDialogAnswer FileDialog(const FileDialogRequest&) override { std::abort(); }
    std::u16string FolderDialog(const FolderDialogRequest&) override { std::abort(); }
    std::string Describe() const {
        std::string text;
        // Gives one line for each box, the icon's number before the text, such as "64 Enterprise
        // Diagrams configuration ok.", so that one string comparison covers icon, text and order.
        for (const MessageBoxRequest& m : messages)
            text += std::to_string(static_cast<int>(m.icon)) + " " + ToUtf8(m.text) + "\n";
        return text;
    }
};

// Answers the setup prompt from a prepared list: the first call gets answers[0], the second
// answers[1]. With no answers set, the first prompt aborts the process.
struct ScriptedSetup final : GraphvizSetupPrompt {
    std::vector<bool> answers;
    std::vector<std::vector<std::string>> shown;
    bool Display(const std::vector<std::string>& missing) override {
        // The call is recorded before the check, so the size is the number of the current call:
        // with one answer, a second call makes the size 2, which is greater than 1, and aborts.
        shown.push_back(missing);
        if (shown.size() > answers.size()) std::abort();
        return answers[shown.size() - 1];
    }
};

// The order counts, because scenario 0 compares the whole vector with what the prompt was shown.
const std::vector<std::string> kAllMissing = {"layout dot", "format png", "format gif", "format ps",
                                              "format xdot"};

std::string Cwd() {
    return std::filesystem::current_path().string();
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program and gives its exit code and what it printed on both streams.
std::pair<int, std::string> RunProgram(std::vector<std::string> args) {
    const std::string out = testing::TestTempPath("run-output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order added: stream 1 must lead to the file before stream 2 is made a
    // copy of it, or the errors would go to the parent's output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which is taken by value and not changed
    // afterwards, so they hold until the program has started.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    // If the program cannot be started, status keeps its -1, which does not count as a normal
    // exit, and the caller gets the exit code -1.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out)};
}

// The cases without the library's plugins, each run in a process of its own (the library reads its
// plugin folder once per process): 0 and 1 for success, with what went wrong on standard error.
int WithoutPlugins(int scenario) {
    RecordingPrompts prompts;
    ScopedUserPrompts installedPrompts(prompts);
    ScriptedSetup setup;
    TestHost::Use<GraphvizSetupPrompt> installedSetup(TestHost::Instance().graphvizSetup_, setup);
    // Drawing must leave the current folder as it was; this copy is compared at the end.
    const std::string folder = Cwd();
    bool ok = false;
    std::vector<MessageBoxRequest> expected;
    switch (scenario) {
        case 0:  // "Cancel": none, and no message.
            setup.answers = {false};
            ok = WGVSupport_Config::GetDOT() == nullptr && setup.shown.size() == 1 &&
                 setup.shown[0] == kAllMissing;
            break;
        case 1:  // "&Skip": one more attempt, then the message once.
            // The single answer also proves that a failed second attempt does not ask again, since
            // another prompt would abort.
            setup.answers = {true};
            ok = WGVSupport_Config::GetDOT() == nullptr && setup.shown.size() == 1;
            expected.push_back({WGVSupport_Config::kCannotRetrieve, u"", MsgBoxIcon::vbCritical});
            break;
        case 2:  // No picture either.
            setup.answers = {true};
            ok = WGVSupport_Config::RenderDotPicture(u"digraph { a -> b; }") == nullptr;
            expected.push_back({WGVSupport_Config::kCannotRetrieve, u"", MsgBoxIcon::vbCritical});
            break;
        case 3:  // The configuration window's check.
            // A refused setup adds no message of its own, as in scenario 0, so the window's
            // failure text is the one message expected.
            setup.answers = {false};
            ok = !ConfigModel::EnterpriseDiagrams();
            expected.push_back({ConfigModel::kFailure, u"", MsgBoxIcon::vbCritical});
            break;
        case 4:  // "/REGWINGRAPHVIZ".
            // No answers are set here, so the check has to report without asking.
            ok = !WGVSupport_Config::RegisterWinGraphviz();
            expected.push_back(
                {u"The Graphviz library is not installed correctly. It lacks: layout dot, format png, "
                 u"format gif, format ps, format xdot.",
                 u"", MsgBoxIcon::vbCritical});
            break;
        // An unknown number leaves ok false and so counts as a failure.
        default:
            break;
    }
    // The sizes are compared first, which keeps the index below within both lists.
    bool sameMessages = prompts.messages.size() == expected.size();
    for (size_t i = 0; sameMessages && i < expected.size(); ++i) {
        sameMessages = prompts.messages[i].text == expected[i].text &&
                       prompts.messages[i].icon == expected[i].icon &&
                       prompts.messages[i].buttons == MsgBoxButtons::vbOKOnly;
    }
    if (!ok || !sameMessages || Cwd() != folder) {
        // Written on failure alone, because the caller also demands that standard error stays
        // empty.
        std::fprintf(stderr, "scenario %d: ok %d, messages:\n%s", scenario, ok, prompts.Describe().c_str());
        return 1;
    }
    return 0;
}

TEST(WGVSupportConfig, WithoutThePluginsTheSetupPromptDecides) {
    const std::string empty = testing::TestTempPath("no-plugins");
    ::mkdir(empty.c_str(), 0700);
    // This style starts the test program afresh for each case, so the child reads the plugin
    // folder itself and does not inherit a library already loaded. The variable has to be set
    // before that.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("GVBINDIR", empty.c_str(), 1);
    for (int scenario = 0; scenario <= 4; ++scenario) {
        EXPECT_EXIT(std::exit(WithoutPlugins(scenario)), ::testing::ExitedWithCode(0), "^$") << scenario;
    }
    ::unsetenv("GVBINDIR");
    // With the folder as before, the next call makes a renderer without a prompt.
    RecordingPrompts prompts;
    ScopedUserPrompts installedPrompts(prompts);
    // No answers are set, so a prompt would end the test at once.
    ScriptedSetup setup;
    TestHost::Use<GraphvizSetupPrompt> installedSetup(TestHost::Instance().graphvizSetup_, setup);
    EXPECT_NE(WGVSupport_Config::GetDOT(), nullptr);
    EXPECT_NE(WGVSupport_Config::GetDOT(), nullptr);
    EXPECT_TRUE(setup.shown.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(WGVSupportConfig, ThePictureIsThePngRendering) {
    RecordingPrompts prompts;
    ScopedUserPrompts installedPrompts(prompts);
    const std::string dot = ReadFile(std::string(CODROVAN_FIXTURES) + "/golden/Calls/12.dot");
    ASSERT_FALSE(dot.empty());
    StdPicture picture = WGVSupport_Config::RenderDotPicture(FromUtf8(dot));
    ASSERT_NE(picture, nullptr) << prompts.Describe();
    EXPECT_EQ(picture->Type(), PictureType::Bitmap);
    int32_t width = 0;
    int32_t height = 0;
    picture->GetPixelSize(width, height);

    // The same rendering, read by pngcheck, has the picture's size.
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(WGVSupport_Config::GetDOT()->Render(dot, "png", png));
    const std::string path = testing::TestTempPath("Calls-12.png");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before pngcheck reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    const auto [exitCode, said] = RunProgram({"pngcheck", path});
    EXPECT_EQ(exitCode, 0) << said;
    std::ostringstream size;
    // For a picture of 640 by 480 the text sought is "(640x480,"; the bracket and the comma keep
    // it from matching part of a longer number.
    size << "(" << width << "x" << height << ",";
    EXPECT_NE(said.find(size.str()), std::string::npos) << said << " " << size.str();
    EXPECT_GT(width, 100);
    EXPECT_TRUE(prompts.messages.empty());

    // The other formats of the styles' text.
    for (const char* format : {"gif", "ps", "xdot"}) {
        std::vector<std::uint8_t> data;
        EXPECT_TRUE(WGVSupport_Config::GetDOT()->Render(dot, format, data)) << format;
    }
}

TEST(WGVSupportConfig, ATextGraphvizCannotReadIsReportedOnce) {
    RecordingPrompts prompts;
    ScopedUserPrompts installedPrompts(prompts);
    const std::string folder = Cwd();
    // The edge without a target stands on the second line of the text, which is the line the
    // message has to name.
    EXPECT_EQ(WGVSupport_Config::RenderDotPicture(u"digraph {\r\n  a -> ;\r\n}"), nullptr);
    // An assertion that stops the test, since the next checks read the first message.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              u"Graphviz could not draw the diagram.\r\n\r\nError: syntax error in line 2 near ';'");
    EXPECT_EQ(prompts.messages[0].icon, MsgBoxIcon::vbExclamation);
    EXPECT_EQ(Cwd(), folder);
    // A warning alone does not stop the picture.
    EXPECT_NE(WGVSupport_Config::RenderDotPicture(u"digraph { a [shape=bogus]; }"), nullptr);
    // The count is still 1, so the unknown shape added no message.
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(Cwd(), folder);
}

TEST(WGVSupportConfig, TheCheckAndTheConfigurationWindowReportTheLibrary) {
    RecordingPrompts prompts;
    ScopedUserPrompts installedPrompts(prompts);
    EXPECT_TRUE(WGVSupport_Config::RegisterWinGraphviz());
    EXPECT_TRUE(ConfigModel::EnterpriseDiagrams());
    EXPECT_EQ(prompts.Describe(),
              "64 The Graphviz library is installed correctly.\n"
              "64 Enterprise Diagrams configuration ok.\n");
    EXPECT_EQ(ConfigModel::StatusText(0), u"(Running as root)");
    EXPECT_EQ(ConfigModel::StatusText(1000), u"(Running as a normal user)");
    EXPECT_EQ(WGVSetupModel({"layout dot", "format png"}).LabelText(),
              u"The Graphviz library is not installed correctly. It lacks: layout dot, format png.");
}

TEST(WGVSupportConfig, NoSetupPromptIsAnInternalError) {
    // No fake is installed in this test, so there is nothing to ask and the call has to throw.
    EXPECT_THROW(WGVSupport_Config::AskSetup(kAllMissing), std::exception);
}

}  // namespace
}  // namespace codrovan
