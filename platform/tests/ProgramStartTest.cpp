/*
 * Checks what a program settles before it opens windows: which runtime folder it uses, and whether
 * there is a display to show anything on. Both answers come from environment variables, so each
 * test sets them through ScopedEnv, which puts the old values back when the test or the loop pass
 * ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ProgramStart.h"
#include "platform/TempFiles.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

using testing::ScopedEnv;

TEST(ProgramStart, WithoutARuntimeFolderTheProgramTakesAPrivateOneOfItsOwn) {
    testing::ScratchDir dir;
    ScopedEnv tmp("TMPDIR", dir.Path());
    // UseRuntimeFolder sets this variable itself; the guard's destructor undoes that too, so later
    // tests do not inherit the folder.
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    const std::string folder = ProgramStart::UseRuntimeFolder();
    ASSERT_FALSE(folder.empty());
    // The program's own private folder: made under this TMPDIR unless an earlier test of the
    // program made it already (it is kept for the process while it exists).
    EXPECT_EQ(folder, TempFiles::PrivateFolder());
    ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), folder);
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a folder would fail the S_ISDIR check
    // below.
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(ProgramStart, TheSessionsRuntimeFolderIsKept) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::string("/run/user/1000"));
    EXPECT_EQ(ProgramStart::UseRuntimeFolder(), "/run/user/1000");
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), "/run/user/1000");
}

TEST(ProgramStart, AWindowNeedsADisplayOrAChosenPlatform) {
    struct Case {
        std::optional<std::string> display, wayland, platform;
        bool has;
    };
    // The second row holds empty strings: a variable that is set but empty counts as no display.
    // In the last row the platform alone is enough.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, false},
        {std::string(), std::string(), std::nullopt, false},
        {std::string(":0"), std::nullopt, std::nullopt, true},
        {std::nullopt, std::string("wayland-0"), std::nullopt, true},
        {std::nullopt, std::nullopt, std::string("offscreen"), true},
    };
    for (const Case& c : cases) {
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
        EXPECT_EQ(ProgramStart::HasDisplay(), c.has)
            << c.display.value_or("unset") << " " << c.wayland.value_or("unset") << " "
            << c.platform.value_or("unset");
    }
}

TEST(ProgramStart, AnXDisplayThatDoesNotAnswerIsNoDisplay) {
    struct Case {
        std::optional<std::string> display, platform;
        std::string reason;
    };
    // No X server listens on display 9917: its socket is missing, as after the server stopped.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "DISPLAY is not set"},
        {std::string(":9917"), std::nullopt, "the X display DISPLAY=:9917 does not answer"},
        {std::string(":9917"), std::string("offscreen"), ""},
    };
    // The dead display :9917 gives a reason by itself, but none once a platform is chosen: the
    // offscreen row expects an empty string.
    for (const Case& c : cases) {
        ScopedEnv display("DISPLAY", c.display);
        // Unset in every row, or a Wayland session on the machine running the tests could count as
        // a display.
        ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        ScopedEnv platform("QT_QPA_PLATFORM", c.platform);
        EXPECT_EQ(ProgramStart::NoDisplayReason(), c.reason) << c.display.value_or("unset");
    }
}

}  // namespace
}  // namespace codrovan
