#include "readers/binaries/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PathResolve.h"
#include "platform/RegularFile.h"
#include "platform/VBError.h"

namespace codrovan {

MappedFile::MappedFile(const std::string& nativePath, const char* source) {
    struct stat info;
    fd_ = RegularFile::Open(nativePath, info);
    if (fd_ < 0) throw VBError::FromErrno(errno, source, nativePath);
    if (info.st_size > kMaxSize) {
        ::close(fd_);
        throw VBError(7, source, "Out of memory");
    }
    size_ = static_cast<size_t>(info.st_size);
    if (size_ == 0) return;
    void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (data == MAP_FAILED) {
        const int err = errno;
        ::close(fd_);
        throw VBError::FromErrno(err, source, nativePath);
    }
    data_ = static_cast<const char*>(data);
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(const_cast<char*>(data_), size_);
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> ExistingFile(std::u16string_view path) {
    const std::optional<std::string> native = PathResolve::ToNative(path);
    struct stat info;
    if (native && ::stat(native->c_str(), &info) == 0 && S_ISREG(info.st_mode)) return native;
    return std::nullopt;
}

}  // namespace codrovan
