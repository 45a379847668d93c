#include "platform/TempFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <utility>

#include "platform/VBError.h"

namespace codrovan::TempFiles {
namespace {

std::mutex gMutex;

// Files created by this process with the identity they had when created. Never destroyed:
// documents held by other static objects release their temporary files at exit, after a static
// map would be gone.
std::map<std::string, std::pair<dev_t, ino_t>>& Created() {
    static auto* created = new std::map<std::string, std::pair<dev_t, ino_t>>;
    return *created;
}

// True when `dir` is a real folder owned by this user that nobody else can write to;
// a folder of ours with a looser mode is tightened.
bool IsPrivateFolder(const std::string& dir) {
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
    return true;
}

// The folder this process made.
char gMadeFolder[4096] = {};

// A folder this process made goes when the process ends, when it is empty: files of other runs
// of the same user, or of programs still running, keep it.
void RemoveMadeFolder() {
    if (gMadeFolder[0] != '\0') ::rmdir(gMadeFolder);
}

std::string Made(const std::string& dir) {
    static std::once_flag registered;
    if (dir.size() < sizeof gMadeFolder) {
        std::memcpy(gMadeFolder, dir.c_str(), dir.size() + 1);
        std::call_once(registered, [] { std::atexit(RemoveMadeFolder); });
    }
    return dir;
}

std::string MakePrivateFolder() {
    std::string base;
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && tmp[0] == '/') base = tmp;
    struct stat st;
    if (base.empty() || ::stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) base = "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string dir = base + "/codrovan-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) == 0) {
        if (IsPrivateFolder(dir)) return Made(dir);
    } else if (errno == EEXIST && IsPrivateFolder(dir)) {
        return dir;
    }
    // Someone else holds the name: use a fresh folder of our own.
    std::string pattern = dir + "-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) return Made(pattern);
    throw VBError::FromErrno(errno, "TempFiles.PrivateFolder", dir);
}

}  // namespace

std::string PrivateFolder() {
    static std::mutex folderMutex;
    static std::string folder;
    std::lock_guard lock(folderMutex);
    // Checked again on each call: the folder may have been removed (tests clear $TMPDIR).
    if (folder.empty() || !IsPrivateFolder(folder)) folder = MakePrivateFolder();
    return folder;
}

int CreateExclusive(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        std::lock_guard lock(gMutex);
        Created()[path] = {st.st_dev, st.st_ino};
    }
    return fd;
}

namespace {

// prefix + ten random letters and digits + suffix.
std::string RandomName(std::mt19937_64& random, std::string_view prefix, std::string_view suffix) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name(prefix);
    uint64_t value = random();
    for (int k = 0; k < 10; ++k, value /= 36) name += kDigits[value % 36];
    name += suffix;
    return name;
}

}  // namespace

std::string CreateTempFile(std::string_view prefix, std::string_view suffix, int* fd) {
    std::random_device device;
    std::mt19937_64 random(device());
    std::string folder = PrivateFolder();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string path = folder + "/" + RandomName(random, prefix, suffix);
        int handle = CreateExclusive(path);
        if (handle >= 0) {
            if (fd != nullptr) {
                *fd = handle;
            } else {
                ::close(handle);
            }
            return path;
        }
        // The folder may be gone since it was asked for: the end of another run removed it.
        if (errno == ENOENT && attempt == 0) {
            folder = PrivateFolder();
            continue;
        }
        if (errno != EEXIST) throw VBError::FromErrno(errno, "TempFiles.CreateTempFile", path);
    }
    throw VBError(58, "TempFiles.CreateTempFile", "File already exists");
}

int CreateUnnamedFile(std::string_view prefix, std::string* name) {
    // A file made without a name (O_TMPFILE) has none at any moment, so a process killed at any
    // point leaves nothing; a name made and removed at once would stay if it were killed between.
    std::string folder = PrivateFolder();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (name != nullptr) {
                // A name of its own for the messages, though none is in the folder.
                std::random_device device;
                std::mt19937_64 random(device());
                *name = folder + "/" + RandomName(random, prefix, " (unnamed).tmp");
            }
            return fd;
        }
        // The folder may be gone since it was asked for: the end of another run removed it.
        if (errno == ENOENT && attempt == 0) {
            folder = PrivateFolder();
            continue;
        }
        break;
    }
    // A file system without unnamed files: the name goes as soon as the file is open.
    int fd = -1;
    std::string path = CreateTempFile(prefix, ".tmp", &fd);
    RemoveOwnFile(path);
    if (name != nullptr) *name = std::move(path);
    return fd;
}

bool IsOwnFile(const std::string& path) {
    std::pair<dev_t, ino_t> identity;
    {
        std::lock_guard lock(gMutex);
        auto it = Created().find(path);
        if (it == Created().end()) return false;
        identity = it->second;
    }
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == identity.first &&
           st.st_ino == identity.second;
}

bool RemoveOwnFile(const std::string& path) {
    if (!IsOwnFile(path)) return false;
    bool removed = ::unlink(path.c_str()) == 0;
    std::lock_guard lock(gMutex);
    Created().erase(path);
    return removed;
}

}  // namespace codrovan::TempFiles
