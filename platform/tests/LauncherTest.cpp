/*
 * Checks how other programs are started: directly from a list of arguments with no shell between,
 * and through xdg-open for documents and web addresses. Start and StartOpener answer 0 or an error
 * number, and OpenDocument passes its call on to whichever launcher the host holds. Some tests
 * start real programs and look for what they leave behind, others put a recorder into the host and
 * read the arguments it was given. The host is shared state, so a replaced launcher has to be put
 * back when its scope ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Host.h"
#include "platform/Launcher.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// It overrides Start alone, so OpenDocument still runs its own checks and choice of program while
// nothing is really started.
class ArgvRecorder final : public Launcher {
  public:
    int Start(const std::vector<std::string>& argv, const std::string& workingFolder) override {
        calls.push_back(argv);
        return 0;
    }
    std::vector<std::vector<std::string>> calls;
};

// Waits for a started program's file. The limit is no timing check: a loaded machine may take
// long to start a program, and a program that runs at all makes the file long before a minute.
bool WaitFor(const fs::path& path) {
    // 6000 pauses of 10 ms make up the minute; the loop ends early once the file is there.
    for (int i = 0; i < 6000 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Looking once more counts a file that appeared during the last pause.
    return fs::exists(path);
}

TEST(Launcher, ArgumentsReachTheProgramUnchanged) {
    testing::ScratchDir scratch;
    const fs::path temp = scratch.Path();
    ASSERT_FALSE(temp.empty());
    // Blanks, quotes and shell syntax in a name must not be seen by any shell.
    const std::string name = "a b; touch pwned $(id) 'q\".txt";
    std::ofstream(temp / name) << "data";
    SpawnLauncher launcher;
    // Both names are relative, so cp succeeds only if the working folder was set and the odd name
    // arrived as one argument.
    EXPECT_EQ(launcher.Start({"cp", name, "copy.txt"}, temp.string()), 0);
    ASSERT_TRUE(WaitFor(temp / "copy.txt"));
    // A shell would have run the touch in the program's folder or in the test's own, so both are
    // searched.
    EXPECT_FALSE(fs::exists(temp / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(Launcher, ReportsAProgramThatCannotStart) {
    SpawnLauncher launcher;
    EXPECT_EQ(launcher.Start({"codrovan-no-such-program-here"}), ENOENT);
    EXPECT_EQ(launcher.Start({"/nonexistent/folder/program"}), ENOENT);
    // An empty list names no program and gets the answer of a missing one.
    EXPECT_EQ(launcher.Start({}), ENOENT);
    // The test asks only that a bad working folder is reported, not with which number.
    EXPECT_NE(launcher.Start({"true"}, "/nonexistent/folder"), 0);
}

TEST(Launcher, OpenDocumentUsesXdgOpenWithOneArgument) {
    ArgvRecorder recorder;
    ScopedLauncher scoped(recorder);
    testing::ScratchDir scratch;
    const fs::path temp = scratch.Path();
    std::string document = (temp / "report; rm -rf ~.html").string();
    std::ofstream(document) << "<html>";
    EXPECT_EQ(TheHost().TheLauncher().OpenDocument(document), 0);
    EXPECT_EQ(TheHost().TheLauncher().OpenDocument("https://example.org/a b"), 0);
    EXPECT_EQ(TheHost().TheLauncher().OpenDocument((temp / "missing.html").string()), ENOENT);
    EXPECT_EQ(TheHost().TheLauncher().OpenDocument(""), ENOENT);
    using Argv = std::vector<std::string>;
    // The missing file and the empty name were refused before anything was started, so two calls
    // remain. The web address was passed on without a look for such a file.
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0], (Argv{"xdg-open", document}));
    EXPECT_EQ(recorder.calls[1], (Argv{"xdg-open", "https://example.org/a b"}));
}

// The opener's failure reaches the caller: "no program opens it" is no silent success.
TEST(Launcher, TheOpenersExitStatusIsTheAnswer) {
    TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    // The value is copied because the pointer from getenv need not stay valid after setenv. The
    // temporary folder then goes in front, so its xdg-open is found first.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (temp.path.string() + ":" + path).c_str(), 1);
    SpawnLauncher launcher;
    // An exit status is added to kOpenerFailed, which lets ErrorText tell the opener's 3 from the
    // system's error number 3. Status 0 stays plain 0.
    for (const auto& [status, answer] : {std::pair{3, Launcher::kOpenerFailed + 3}, std::pair{0, 0}}) {
        const fs::path opener = temp.path / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nexit " << status << "\n";
        // A freshly written file has no execute permission, and without it the script could not be
        // started.
        fs::permissions(opener, fs::perms::owner_all);
        EXPECT_EQ(launcher.StartOpener({"xdg-open", "/x"}), answer) << status;
    }
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_NE(Launcher::ErrorText(Launcher::kOpenerFailed + 3).find("no program on this system opens it"),
              std::string::npos);
    EXPECT_EQ(Launcher::ErrorText(ENOENT), "No such file or directory");
}

TEST(Launcher, InstalledLauncherIsRestored) {
    Launcher* real = &TheHost().TheLauncher();
    {
        ArgvRecorder recorder;
        ScopedLauncher scoped(recorder);
        EXPECT_EQ(&TheHost().TheLauncher(), &recorder);
    }
    EXPECT_EQ(&TheHost().TheLauncher(), real);
    // The cast shows that the launcher found without any replacement is the one that really starts
    // programs.
    EXPECT_NE(dynamic_cast<SpawnLauncher*>(real), nullptr);
}

}  // namespace
}  // namespace codrovan
