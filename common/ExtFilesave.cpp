#include "common/ExtFilesave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/Filename.h"
#include "platform/CodePage.h"
#include "platform/Trash.h"

namespace codrovan::ExtFilesave {

bool SaveTextFile(std::u16string_view filename, std::u16string_view text, int codePage) {
    if (codePage == CodePage::kUtf32LE || codePage == CodePage::kUtf32BE) return false;
    if (!CodePage::IsSupported(codePage)) return false;
    std::string bytes;
    switch (codePage) {
        case CodePage::kUtf16LE:
            bytes = "\xFF\xFE";
            break;
        case CodePage::kUtf16BE:
            bytes = "\xFE\xFF";
            break;
        case CodePage::kUtf8:
            bytes = "\xEF\xBB\xBF";
            break;
        default:
            break;
    }
    bytes += CodePage::Encode(text, codePage);
    const std::string native = Filename::ToNativePath(filename);
    if (native.empty()) {
        errno = ENOENT;
        return false;
    }
    // An existing file goes to the Trash first, so the old version can be restored; when it
    // cannot be moved, nothing is written.
    struct stat st;
    if (::lstat(native.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || !Trash::MoveToTrash(native)) return false;
    }
    int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0;
}

}  // namespace codrovan::ExtFilesave
