#include "vbruntime/ExtFilesave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/CodePage.h"
#include "platform/Trash.h"
#include "vbruntime/Filename.h"

namespace codrovan::ExtFilesave {

bool SaveTextFile(std::u16string_view filename, std::u16string_view text, int codePage, bool keepOldInTrash) {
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
    struct stat st;
    const bool exists = ::lstat(native.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return false;
    // Written under a temporary name beside the target and renamed when complete, so a failure
    // leaves neither a half file nor a lost old one.
    std::string temp = native + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    auto fail = [&] {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = err;
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail();
        done += static_cast<size_t>(n);
    }
    // mkstemp makes the file 0600; a text file gets the usual permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0) return fail();
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        errno = err;
        return false;
    }
    // An existing file goes to the Trash, so the old version can be restored; when it cannot be
    // moved, nothing is replaced.
    if ((exists && keepOldInTrash && !Trash::MoveToTrash(native)) ||
        ::rename(temp.c_str(), native.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        errno = err;
        return false;
    }
    return true;
}

}  // namespace codrovan::ExtFilesave
