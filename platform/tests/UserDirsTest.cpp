#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/UserDirs.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

using testing::ScopedEnv;

TEST(UserDirs, DocumentsFolderFromUserDirsFile) {
    testing::ScratchDir dir;
    ScopedEnv home("HOME", dir.Native("home"));
    ScopedEnv config("XDG_CONFIG_HOME", dir.Native("config"));
    EXPECT_EQ(UserDirs::ConfigHome(), dir.Native("config"));
    // No user-dirs.dirs: the folder every desktop proposes.
    EXPECT_EQ(UserDirs::Documents(), dir.Native("home/Documents"));

    struct Case {
        const char* file;
        std::string expected;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         dir.Native("home/Dokumente")},
        {"XDG_DOCUMENTS_DIR=\"/srv/papers/\"\n", "/srv/papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", dir.Native("home/My \"Docs\"")},
        // The last assignment wins, as when a shell sources the file.
        {"XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second\"\n",
         dir.Native("home/Second")},
        // Forms the convention does not allow fall back to ~/Documents.
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", dir.Native("home/Documents")},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", dir.Native("home/Documents")},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", dir.Native("home/Documents")},
    };
    for (const Case& c : cases) {
        dir.Write("config/user-dirs.dirs", c.file);
        EXPECT_EQ(UserDirs::Documents(), c.expected) << c.file;
    }
}

TEST(UserDirs, RelativeVariablesAreIgnored) {
    testing::ScratchDir dir;
    ScopedEnv home("HOME", dir.Native("home"));
    ScopedEnv config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(UserDirs::ConfigHome(), dir.Native("home/.config"));
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(UserDirs::DataHome(), dir.Native("home/.local/share"));
    ScopedEnv absoluteData("XDG_DATA_HOME", dir.Native("data"));
    EXPECT_EQ(UserDirs::DataHome(), dir.Native("data"));
    ScopedEnv cache("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(UserDirs::CacheHome(), dir.Native("home/.cache"));
    ScopedEnv absoluteCache("XDG_CACHE_HOME", dir.Native("cache"));
    EXPECT_EQ(UserDirs::CacheHome(), dir.Native("cache"));
    ScopedEnv relativeHome("HOME", "nothome");
    EXPECT_TRUE(UserDirs::Home().starts_with("/"));
}

}  // namespace
}  // namespace codrovan
