#include "platform/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace codrovan::RegularFile {

int Open(const std::string& native, struct stat& st) {
    st = {};
    if (native.empty()) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = ENOENT;
    // Of the flags F_SETFL sets, the file was opened with O_NONBLOCK alone: setting none clears
    // it without asking for the flags first.
    else if (::fcntl(fd, F_SETFL, 0) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

namespace {

// Reads up to `count` bytes of an open file to `to` and closes it; the bytes read go to `got`.
// 0 or the errno value of the failure.
int ReadAndClose(int fd, char* to, size_t count, size_t& got) {
    got = 0;
    int error = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, to + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return error;
}

// Reads `count` bytes of an open file into `out` and closes it; 0 or the errno value of the failure.
int ReadAndClose(int fd, std::string& out, size_t count) {
    // Read to the size the file had when opened: a file that grows meanwhile is cut there.
    out.resize(count);
    size_t got = 0;
    const int error = ReadAndClose(fd, out.data(), count, got);
    out.resize(got);
    return error;
}

}  // namespace

int Read(const std::string& native, std::string& out, int64_t maxBytes) {
    out.clear();
    struct stat st;
    const int fd = Open(native, st);
    if (fd < 0) return errno;
    const int64_t limit = maxBytes > 0 ? maxBytes : kMaxBytes;
    if (maxBytes <= 0 && st.st_size > kMaxBytes) {
        ::close(fd);
        return EFBIG;
    }
    return ReadAndClose(fd, out, static_cast<size_t>(std::min<int64_t>(st.st_size, limit)));
}

int ReadWhole(const std::string& native, Bytes& out, int64_t limit, int64_t& size) {
    out = {};
    size = -1;
    struct stat st;
    const int fd = Open(native, st);
    if (fd < 0) return errno;
    size = static_cast<int64_t>(st.st_size);
    if (size > limit || size > kMaxBytes) {
        ::close(fd);
        return EFBIG;
    }
    // Read to the size the file had when opened: a file that grows meanwhile is cut there.
    const auto count = static_cast<size_t>(size);
    out.Data = std::make_unique_for_overwrite<char[]>(count);
    return ReadAndClose(fd, out.Data.get(), count, out.Size);
}

bool IsRegular(const std::string& native) {
    struct stat st;
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace codrovan::RegularFile
