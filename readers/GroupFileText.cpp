#include "readers/GroupFileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/ExtFileread.h"
#include "common/Filename.h"
#include "common/Text.h"
#include "platform/VBError.h"

namespace codrovan::GroupFileText {
namespace {

std::u16string Description(int32_t number) {
    switch (number) {
        case 7:
            return u"Out of memory";
        case 53:
            return u"File not found";
        case 61:
            return u"Disk full";
        case 70:
            return u"Permission denied";
        case 76:
            return u"Path not found";
        default:
            return u"Path/File access error";
    }
}

ReadResult Failure(int err) {
    ReadResult result;
    result.errorNumber = VBError::NumberFromErrno(err);
    result.errorDescription = Description(result.errorNumber);
    return result;
}

}  // namespace

ReadResult ReadWholeFile(std::u16string_view path) {
    const std::string native = Filename::ToNativePath(path);
    if (native.empty()) return Failure(ENOENT);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failure(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EACCES : errno;
        ::close(fd);
        return Failure(err);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return Failure(err);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    ReadResult result;
    int encoding = 0;
    result.text = ExtFileread::DecodeText(bytes, 0, encoding);
    // A checkout on Linux ends the lines in LF alone, an edited file may mix the two: read every
    // line end as the CR LF the IDE writes.
    Text::NormalizeLineBreaks(result.text);
    return result;
}

}  // namespace codrovan::GroupFileText
