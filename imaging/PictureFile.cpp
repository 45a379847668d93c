#include "imaging/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/Filename.h"
#include "imaging/Dib.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan::PictureFile {

namespace {

constexpr std::u16string_view kProgramTitle = u"Codrovan";

// Writes all bytes; the test fault makes the disk fill up after a given count.
bool WriteAll(int fd, std::span<const uint8_t> data, int64_t& written) {
    size_t done = 0;
    while (done < data.size()) {
        size_t part = std::min<size_t>(data.size() - done, 1048576);
        int64_t limit = Faults().writeFailsAfter;
        if (limit >= 0 && written + static_cast<int64_t>(part) > limit) {
            errno = ENOSPC;
            return false;
        }
        ssize_t n = ::write(fd, data.data() + done, part);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
        written += n;
    }
    return true;
}

}  // namespace

void Warn(std::u16string_view text) {
    UserPrompts::Current().MessageBox({std::u16string(text), std::u16string(kProgramTitle), MsgBoxIcon::vbExclamation});
}

bool CanReplace(std::u16string_view path) {
    // Only an absolute path can be cleared through the Trash; the temporary file must not land in
    // whatever folder happens to be current either.
    return !path.empty() && path[0] == u'/' && path.find_first_of(u"?*") == std::u16string_view::npos;
}

bool TryReplace(const std::u16string& path, std::span<const uint8_t> head, std::span<const uint8_t> body,
                const char* source) {
    if (!CanReplace(path)) return false;
    const std::string target = ToUtf8(path);
    std::string temp = target.substr(0, target.rfind('/') + 1) + ".~pic-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) throw VBError::FromErrno(errno, source, target);
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    int64_t written = 0;
    bool ok = WriteAll(fd, head, written) && WriteAll(fd, body, written);
    int writeError = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeError = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        throw VBError::FromErrno(writeError, source, target);
    }
    if (!Filename::RecycleFile(path)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        throw VBError::FromErrno(e, source, target);
    }
    return true;
}

bool WriteReplacing(const std::u16string& path, std::span<const uint8_t> head, std::span<const uint8_t> body,
                    const char* source) {
    if (TryReplace(path, head, body, source)) return true;
    Warn(u"Cannot overwrite file " + path);
    return false;
}

void Replace(const std::u16string& path, std::span<const uint8_t> head, std::span<const uint8_t> body,
             const char* source) {
    if (!TryReplace(path, head, body, source)) throw VBError(75, source, "Cannot overwrite file " + ToUtf8(path));
}

}  // namespace codrovan::PictureFile
