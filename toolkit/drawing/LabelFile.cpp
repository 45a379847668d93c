/*
 * Wraps POSIX descriptor calls to open a regular file, read and write it at given offsets, and
 * close it. Reads and writes don't use the descriptor's own file offset, so they may come in any
 * order. The caller keeps the write position and owns the descriptor until Close.
 */
#include "toolkit/drawing/LabelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan::LabelFile {

int Open(const std::u16string& path, int64_t& size) {
    const std::string name = ToUtf8(path);
    int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // The descriptor is closed before -1 is returned, so a failed Open leaves the caller nothing
    // to release and `size` untouched.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = st.st_size;
    return fd;
}

bool ReadAt(int fd, int64_t offset, size_t count, std::vector<uint8_t>& bytes) {
    bytes.assign(count, 0);
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd, bytes.data() + done, count - done,
                            static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended early; `bytes` then keeps what was read, followed by zeros.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void WriteAt(int fd, int64_t& position, const std::vector<uint8_t>& bytes, const char* source) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(position));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw VBError::FromErrno(n < 0 ? errno : ENOSPC, source, "");
        done += static_cast<size_t>(n);
        // Moves with each partial write, so after a throw it stands just behind the last byte
        // written.
        position += n;
    }
}

void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace codrovan::LabelFile
