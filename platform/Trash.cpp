/*
 * Moves a file, link or folder into the user's Trash in an order that keeps the original until its
 * replacement is complete. MoveToTrash resolves the path, claims a free name by creating the
 * .trashinfo, fills in that record and only then renames the item into files/. When the rename
 * would cross file systems, the tree is copied first and the original deleted afterwards. A
 * failure before that deletion takes the claimed record away again. The helpers share no state and
 * report failure through their results.
 */
#include "platform/Trash.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace codrovan::Trash {

namespace {

constexpr char kInfoExtension[] = ".trashinfo";
// With a NAME_MAX of 255 and the 10 bytes of ".trashinfo", 245 bytes remain, so a name that fits
// in files/ also fits in info/.
constexpr size_t kMaxNameBytes = NAME_MAX - (sizeof(kInfoExtension) - 1);

bool Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as existing: it can be trashed,
    // and it blocks a name.
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates the folder and any missing parents, private to the user.
bool MakeFolders(const std::string& path) {
    if (IsDirectory(path)) return true;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
    // Another program may have made the folder since the check above, so EEXIST is fine if a
    // folder is there.
    return ::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsDirectory(path));
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked; the rest goes out in the next round.
        data += written;
        size -= size_t(written);
    }
    return true;
}

std::string DeletionDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Cuts a name to at most max bytes without splitting a UTF-8 sequence.
std::string CutName(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    // text[end] is the first byte cut off. While it is a continuation byte, the cut moves left:
    // "aé" (61 C3 A9) with max 2 goes from 2 to 1 and leaves "a".
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The n-th name tried for a file: the name itself, then "stem.2.ext", "stem.3.ext"...
std::string CandidateName(const std::string& name, unsigned n) {
    size_t dot = name.rfind('.');
    // Only the last dot counts, and a leading one starts no extension: "a.tar.gz" becomes
    // "a.tar.2.gz", ".bashrc" becomes ".bashrc.2".
    if (dot == 0 || dot == std::string::npos) dot = name.size();
    std::string stem = name.substr(0, dot);
    std::string extension = name.substr(dot);
    std::string number = n > 1 ? "." + std::to_string(n) : std::string();
    if (extension.size() > kMaxNameBytes / 2) {  // no sensible extension to keep
        stem = name;
        extension.clear();
    }
    // Only the stem is shortened. With 245 bytes in all, at most 122 for the extension and 6 for
    // the number (".99999"), at least 117 remain, so the subtraction cannot wrap.
    size_t room = kMaxNameBytes - number.size() - extension.size();
    return CutName(stem, room) + number + extension;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// When ok comes back false the list may be incomplete, so callers must check it even after
// handling every name.
std::vector<std::string> Entries(const std::string& folder, bool& ok) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    ok = dir != nullptr;
    if (!ok) return names;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared first.
    errno = 0;
    while (dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ok = errno == 0;
    return names;
}

// The result is ignored: a copy with other times is still a complete copy.
void SetTimes(const std::string& path, const struct stat& st) {
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

bool CopyFileContents(const std::string& from, const std::string& to, const struct stat& st) {
    // O_NOFOLLOW makes this fail if the path has become a link since the caller's lstat.
    int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    // Mode 0600 keeps the contents private while they are copied; the original mode is set after
    // the last byte.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!WriteAll(out, buffer.data(), size_t(got))) {
            ok = false;
            break;
        }
    }
    // The caller deletes the original on the strength of this copy, so it must have reached the
    // disk before success is reported.
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0 && ::fsync(out) == 0;
    ::close(in);
    // close stands first so that it runs even when ok is already false; its own error also fails
    // the copy.
    ok = ::close(out) == 0 && ok;
    if (ok) SetTimes(to, st);
    return ok;
}

// Copies a file, link or folder (with everything in it) to a path that does not exist yet.
bool CopyTree(const std::string& from, const std::string& to) {
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return false;
    if (S_ISREG(st.st_mode)) return CopyFileContents(from, to, st);
    if (S_ISLNK(st.st_mode)) {
        // readlink cuts a long target silently, so the buffer has one spare byte and a result that
        // fills it is refused. PATH_MAX serves where the reported size is 0.
        std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        ssize_t length = ::readlink(from.c_str(), target.data(), target.size());
        if (length < 0 || size_t(length) >= target.size()) return false;
        if (::symlink(std::string(target.data(), size_t(length)).c_str(), to.c_str()) != 0) return false;
        SetTimes(to, st);
        return true;
    }
    if (S_ISDIR(st.st_mode)) {
        // 0700 lets the children be created even if the original folder is read-only. Its own mode
        // follows after them, and the times come last because adding entries changes them.
        if (::mkdir(to.c_str(), 0700) != 0) return false;
        bool ok;
        for (const std::string& name : Entries(from, ok)) {
            if (!CopyTree(from + "/" + name, to + "/" + name)) return false;
        }
        if (!ok || ::chmod(to.c_str(), st.st_mode & 07777) != 0) return false;
        SetTimes(to, st);
        return true;
    }
    errno = ENOTSUP;  // devices, pipes and sockets cannot be carried to another file system
    return false;
}

// Removes a file, link or folder with everything in it; stops at the first failure.
bool RemoveTree(const std::string& path) {
    struct stat st;
    // A missing path counts as removed, so cleaning up a target that was never created succeeds.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    // A link is removed itself; what it points to stays.
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
    bool ok;
    for (const std::string& name : Entries(path, ok)) {
        if (!RemoveTree(path + "/" + name)) return false;
    }
    return ok && ::rmdir(path.c_str()) == 0;
}

bool IsSameOrInside(const std::string& path, const std::string& folder) {
    // The prefix must end at a slash: "/home/ab" is not inside "/home/a". The root already ends in
    // one.
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              (folder == "/" || path[folder.size()] == '/'));
}

std::string RealPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

}  // namespace

std::string Folder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/Trash";
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && home[0] == '/' ? home : "";
    if (homeFolder.empty()) {
        if (passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) homeFolder = entry->pw_dir;
    }
    return homeFolder + "/.local/share/Trash";
}

std::string EncodeTrashPath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    for (unsigned char c : path) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            encoded += char(c);
        } else {
            encoded += '%';
            // The high half comes first: a space becomes %20, and "é" (C3 A9) becomes %C3%A9.
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

bool MoveToTrash(const std::string& givenPath) {
    if (givenPath.empty() || givenPath[0] != '/') return false;
    std::string path = givenPath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    // With trailing slashes gone, "/a/b//" gives "b"; only the root gives an empty name.
    std::string name = path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;

    // The original location is recorded with its folder resolved, so a restore finds it again.
    std::string parent = RealPath(slash == 0 ? "/" : path.substr(0, slash));
    if (parent.empty()) return false;
    // The last component stays unresolved, so a link is trashed itself and not its target.
    std::string original = (parent == "/" ? "" : parent) + "/" + name;
    if (!Exists(original)) return false;

    std::string trash = Folder();
    if (!MakeFolders(trash + "/files") || !MakeFolders(trash + "/info")) return false;
    std::string realTrash = RealPath(trash);
    // Refuses the Trash itself, a folder that contains it (which would have to move into itself)
    // and anything already in it.
    if (realTrash.empty() || IsSameOrInside(realTrash, original) || IsSameOrInside(original, realTrash))
        return false;

    // Claim a name: the .trashinfo is created exclusively, so two programs never pick the same one.
    std::string trashName, infoPath;
    int info = -1;
    for (unsigned n = 1; n < 100000 && info < 0; ++n) {
        trashName = CandidateName(name, n);
        infoPath = trash + "/info/" + trashName + kInfoExtension;
        info = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (info < 0) {
            // Only a taken name leads to the next number; other errors, such as missing
            // permission, end the attempt.
            if (errno != EEXIST) return false;
            continue;
        }
        if (Exists(trash + "/files/" + trashName)) {  // a file left without its info: keep it
            ::close(info);
            ::unlink(infoPath.c_str());
            info = -1;
        }
    }
    if (info < 0) return false;
    std::string content =
        "[Trash Info]\nPath=" + EncodeTrashPath(original) + "\nDeletionDate=" + DeletionDate() + "\n";
    // The record is complete before the item moves, so its original path is already noted when it
    // arrives in files/.
    bool written = WriteAll(info, content.data(), content.size()) && ::fsync(info) == 0;
    written = ::close(info) == 0 && written;
    if (!written) {
        ::unlink(infoPath.c_str());
        return false;
    }

    std::string target = trash + "/files/" + trashName;
    // Within one file system the whole item moves in a single step; only EXDEV leads to copying.
    if (::rename(original.c_str(), target.c_str()) != 0) {
        if (errno != EXDEV) {
            ::unlink(infoPath.c_str());
            return false;
        }
        // The original is still untouched here, so a partial copy can be dropped together with its
        // record.
        if (!CopyTree(original, target)) {
            RemoveTree(target);
            ::unlink(infoPath.c_str());
            return false;
        }
        if (!RemoveTree(original)) {
            struct stat st;
            // A single file is still whole: take back the copy. Of a folder, part may be gone
            // already; the complete copy then stays in the Trash.
            if (::lstat(original.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
                RemoveTree(target);
                ::unlink(infoPath.c_str());
            }
            return false;
        }
    }
    return !Exists(original) && Exists(target) && Exists(infoPath);
}

}  // namespace codrovan::Trash
