// Files named by outside input are read only when they are regular files: a device never ends, a
// FIFO blocks the open until a writer comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/RegularFile.h"
#include "testsupport/ScratchDir.h"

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

// A whole read up to a limit tells the size from the opened file and reads nothing of a larger
// one; what cannot be opened has no size.
TEST(RegularFile, ReadWholeRefusesAFileLargerThanItsLimit) {
    testing::ScratchDir scratch;
    const std::string text = "Attribute VB_Name = \"Module1\"\r\n";
    scratch.Write("Module1.bas", text);
    scratch.Write("Empty.bas", "");
    ASSERT_EQ(::mkfifo(scratch.Native("Pipe.bas").c_str(), 0600), 0);
    struct Case {
        std::string path;
        int64_t limit;
        int error;
        int64_t size;
        std::string bytes;
    };
    const int64_t n = static_cast<int64_t>(text.size());
    const Case cases[] = {
        {scratch.Native("Module1.bas"), n + 1, 0, n, text},
        {scratch.Native("Module1.bas"), n, 0, n, text},
        {scratch.Native("Module1.bas"), n - 1, EFBIG, n, ""},
        {scratch.Native("Module1.bas"), 0, EFBIG, n, ""},
        {scratch.Native("Module1.bas"), RegularFile::kMaxBytes * 2, 0, n, text},
        {scratch.Native("Empty.bas"), 0, 0, 0, ""},
        {scratch.Native("Pipe.bas"), n, ENOENT, -1, ""},
        {scratch.Path(), n, EISDIR, -1, ""},
        {scratch.Native("Gone.bas"), n, ENOENT, -1, ""},
        {"", n, ENOENT, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
        RegularFile::Bytes bytes;
        bytes.Data = std::make_unique<char[]>(9);
        bytes.Size = 9;
        int64_t size = 77;
        EXPECT_EQ(RegularFile::ReadWhole(c.path, bytes, c.limit, size), c.error);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(bytes.View(), c.bytes);
    }
    ::unlink(scratch.Native("Pipe.bas").c_str());
}

// The descriptor Open gives reads as a plain descriptor does: read-only, close-on-exec, and no
// longer non-blocking (the flag only keeps a FIFO from blocking the open).
TEST(RegularFile, OpenGivesABlockingReadOnlyDescriptor) {
    testing::ScratchDir scratch;
    scratch.Write("Module1.bas", "Attribute VB_Name = \"Module1\"\r\n");
    struct stat st;
    const int fd = RegularFile::Open(scratch.Native("Module1.bas"), st);
    ASSERT_GE(fd, 0);
    const int flags = ::fcntl(fd, F_GETFL);
    EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
    EXPECT_EQ(flags & (O_NONBLOCK | O_APPEND), 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(st.st_size, 31);
    ::close(fd);
}

}  // namespace
}  // namespace codrovan
