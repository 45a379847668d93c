#include "toolkit/drawing/PictureFile.h"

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

// The target of a picture file, which must be one the Trash can clear.
std::string CheckedTarget(const std::u16string& path, const char* source) {
    if (!CanReplace(path)) throw VBError(52, source, "Bad file name or number: " + ToUtf8(path));
    return ToUtf8(path);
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
    AtomicSave save(target);
    if (const int err = save.Open(); err != 0) throw VBError::FromErrno(err, source, target);
    int64_t written = 0;
    int err =
        WriteAll(save.Descriptor(), head, written) && WriteAll(save.Descriptor(), body, written) ? 0 : errno;
    // The mode is taken from the old file before it goes to the Trash.
    if (err == 0) err = save.Finish();
    if (err != 0) throw VBError::FromErrno(err, source, target);
    if (!Filename::RecycleFile(path)) return false;
    if (const int renamed = save.Commit(); renamed != 0) throw VBError::FromErrno(renamed, source, target);
    return true;
}

Writer::Writer(const std::u16string& path, const char* source)
    : target_(CheckedTarget(path, source)), save_(target_) {
    if (const int err = save_.Open(); err != 0) {
        // The name is new, so a missing entry is the folder: Windows calls that path not found.
        if (err == ENOENT) throw VBError(76, source, "Path not found: " + target_);
        throw VBError::FromErrno(err, source, target_);
    }
}

// The save removes its temporary file unless it was committed.
Writer::~Writer() = default;

bool Writer::Write(const std::vector<uint8_t>& bytes) {
    if (error_ != 0 || save_.Descriptor() < 0) return false;
    if (!WriteAll(save_.Descriptor(), bytes, written_)) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

std::u16string Writer::TemporaryPath() const {
    return FromUtf8(save_.TemporaryPath());
}

bool Writer::Commit() {
    if (committed_ || save_.Descriptor() < 0) return false;
    if (error_ == 0) error_ = save_.Finish();
    if (error_ == 0 && !Filename::RecycleFile(FromUtf8(target_))) error_ = EACCES;
    if (error_ == 0) error_ = save_.Commit();
    if (error_ != 0) {
        save_.Discard();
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
    if (!TryReplace(path, head, body, source))
        throw VBError(75, source, "Cannot overwrite file " + ToUtf8(path));
}

}  // namespace codrovan::PictureFile
