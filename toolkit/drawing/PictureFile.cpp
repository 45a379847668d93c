#include "toolkit/drawing/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/Dib.h"
#include "vbruntime/Filename.h"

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

// A new file with a unique name in the target's folder, with the permissions a plain new file gets.
int MakeTemp(const std::string& target, std::string& temp) {
    temp = target.substr(0, target.rfind('/') + 1) + ".~pic-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fd;
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return fd;
}

}  // namespace

void Warn(std::u16string_view text) {
    TheHost().Prompts().MessageBox(
        {std::u16string(text), std::u16string(kProgramTitle), MsgBoxIcon::vbExclamation});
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
    std::string temp;
    int fd = MakeTemp(target, temp);
    if (fd < 0) throw VBError::FromErrno(errno, source, target);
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

Writer::Writer(const std::u16string& path, const char* source) {
    if (!CanReplace(path)) throw VBError(52, source, "Bad file name or number: " + ToUtf8(path));
    target_ = ToUtf8(path);
    fd_ = MakeTemp(target_, temp_);
    if (fd_ < 0) {
        // The name is new, so a missing entry is the folder: Windows calls that path not found.
        if (errno == ENOENT) throw VBError(76, source, "Path not found: " + target_);
        throw VBError::FromErrno(errno, source, target_);
    }
}

Writer::~Writer() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_.c_str());
}

bool Writer::Write(const std::vector<uint8_t>& bytes) {
    if (error_ != 0 || fd_ < 0) return false;
    if (!WriteAll(fd_, bytes, written_)) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

std::u16string Writer::TemporaryPath() const { return FromUtf8(temp_); }

bool Writer::Commit() {
    if (fd_ < 0) return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && error_ == 0) error_ = errno;
    if (error_ == 0 && !Filename::RecycleFile(FromUtf8(target_))) error_ = EACCES;
    if (error_ == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error_ = errno;
    if (error_ != 0) {
        ::unlink(temp_.c_str());
        return false;
    }
    committed_ = true;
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
