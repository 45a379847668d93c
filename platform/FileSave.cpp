#include "platform/FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/RegularFile.h"

namespace codrovan {

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// Flushes the folder's entry of a renamed file, so that a crash right after the save does not
// bring the old name back; a folder that cannot be opened for this changes nothing of the save.
void FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicSave::AtomicSave(std::string target, mode_t newFileMode)
    : target_(std::move(target)), newFileMode_(newFileMode) {}

AtomicSave::~AtomicSave() {
    Discard();
}

int AtomicSave::Open() {
    if (fd_ >= 0 || finished_) return EINVAL;
    if (target_.empty()) return ENOENT;
    // Hidden beside the target: the same file system, so the rename is atomic, and no folder
    // listing of the user's files shows it. O_EXCL refuses a name somebody planted, links too;
    // the mode given to open gets the umask, as any new file of the user does.
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target_);
    std::string name = NameOf(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tail = "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        // A name at the length limit leaves no room for the tail.
        if (name.size() + tail.size() + 1 > 255) name = "codrovan";
        temporary_ = folder + "/." + name + tail;
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode_);
        if (fd_ >= 0) return 0;
        if (errno != EEXIST) break;
    }
    const int err = errno;
    temporary_.clear();
    return err;
}

int AtomicSave::Write(std::string_view bytes) {
    if (fd_ < 0) return EBADF;
    const int err = WriteAll(fd_, bytes);
    if (err != 0) Discard();
    return err;
}

int AtomicSave::Finish() {
    if (finished_) return 0;
    if (fd_ < 0) return EBADF;
    // The file it replaces keeps its mode; a link, a folder or nothing there gives the mode of a
    // new file.
    struct stat st {};
    int err = 0;
    if (exactMode_) {
        if (::fchmod(fd_, *exactMode_) != 0) err = errno;
    } else if (::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               ::fchmod(fd_, st.st_mode & 07777) != 0) {
        err = errno;
    }
    if (err == 0 && ::fsync(fd_) != 0) err = errno;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return err;
    }
    finished_ = true;
    return 0;
}

int AtomicSave::Commit() {
    return Commit(&::rename);
}

int AtomicSave::Commit(int (*renameStep)(const char* from, const char* to)) {
    if (const int err = Finish(); err != 0) return err;
    if (renameStep(temporary_.c_str(), target_.c_str()) != 0) {
        const int err = errno ? errno : EIO;
        Discard();
        return err;
    }
    temporary_.clear();
    finished_ = false;
    FlushFolder(FolderOf(target_));
    return 0;
}

void AtomicSave::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        const int saved = errno;
        ::unlink(temporary_.c_str());
        errno = saved;
        temporary_.clear();
    }
    finished_ = false;
}

int SaveFileAtomically(const std::string& target, std::string_view bytes, mode_t newFileMode) {
    AtomicSave save(target, newFileMode);
    if (const int err = save.Open(); err != 0) return err;
    if (const int err = save.Write(bytes); err != 0) return err;
    return save.Commit();
}

int CopyRegularFile(const std::string& source, const std::string& target) {
    if (source.empty() || target.empty()) return ENOENT;
    struct stat from {};
    const int in = RegularFile::Open(source, from);
    if (in < 0) return errno;
    // The same file under another name (a link, a path of other spelling) is the source too:
    // replacing it would leave nothing to copy from.
    struct stat to {};
    if (::stat(target.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
        ::close(in);
        return kCopyOntoItself;
    }
    AtomicSave save(target);
    save.UseMode(from.st_mode);
    int err = save.Open();
    char buffer[65536];
    while (err == 0) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        err = save.Write(std::string_view(buffer, static_cast<size_t>(n)));
    }
    ::close(in);
    if (err != 0) return err;
    return save.Commit();
}

}  // namespace codrovan
