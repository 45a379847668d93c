// Files named by outside input are read only when they are regular files: a device never ends, a
// FIFO blocks the open until a writer comes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/RegularFile.h"
#include "platform/tests/ScratchDir.h"

namespace codrovan {
namespace {

TEST(RegularFile, ReadsRegularFilesOnly) {
    testing::ScratchDir scratch;
    scratch.Write("Module1.bas", "Attribute VB_Name = \"Module1\"\r\n");
    ASSERT_EQ(::mkfifo(scratch.Native("Pipe.bas").c_str(), 0600), 0);
    ::symlink(scratch.Native("Module1.bas").c_str(), scratch.Native("Link.bas").c_str());
    struct Case {
        std::string path;
        int error;
        std::string bytes;
    };
    const Case cases[] = {
        {scratch.Native("Module1.bas"), 0, "Attribute VB_Name = \"Module1\"\r\n"},
        {scratch.Native("Link.bas"), 0, "Attribute VB_Name = \"Module1\"\r\n"},
        {scratch.Native("Pipe.bas"), ENOENT, ""},
        {"/dev/zero", ENOENT, ""},
        {"/dev/null", ENOENT, ""},
        {scratch.Path(), EISDIR, ""},
        {scratch.Native("Gone.bas"), ENOENT, ""},
        {"", ENOENT, ""},
    };
    for (const Case& c : cases) {
        std::string bytes = "left over";
        EXPECT_EQ(RegularFile::Read(c.path, bytes), c.error) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
        EXPECT_EQ(RegularFile::IsRegular(c.path), c.error == 0) << c.path;
    }
    std::string head;
    EXPECT_EQ(RegularFile::Read(scratch.Native("Module1.bas"), head, 9), 0);
    EXPECT_EQ(head, "Attribute");
    ::unlink(scratch.Native("Pipe.bas").c_str());
}

}  // namespace
}  // namespace codrovan
