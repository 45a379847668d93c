/*
 * Checks that the path and folder the program reports for itself agree with each other and lead to
 * the same file as the kernel's /proc/self/exe link.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ProgramPath.h"

namespace codrovan {
namespace {

TEST(ProgramPath, NamesThisTestProgram) {
    std::string path = ProgramPath::FullPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(path.ends_with("/platform_tests")) << path;
    EXPECT_EQ(ProgramPath::Folder() + "/platform_tests", path);
    EXPECT_TRUE(std::filesystem::is_directory(ProgramPath::Folder()));
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
}

}  // namespace
}  // namespace codrovan
