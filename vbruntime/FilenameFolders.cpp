// Folder contents, folder creation and the Trash of the Filename module.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/FileSave.h"
#include "platform/Host.h"
#include "platform/LineEnd.h"
#include "platform/Trash.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan::Filename {
namespace {

void Warn(const std::u16string& text, std::u16string_view title = ProgramInfo::kTitle) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(title));
}

std::u16string ErrnoText(int err) {
    return FromUtf8(std::strerror(err));
}

// Calls visit(name, isDirectory) for every entry but "." and ".."; a link is reported as what it
// is, not as its target, so a link to a folder counts as a file. False when the folder cannot be
// listed.
template <typename Visit>
bool ListFolder(std::u16string_view folder, Visit visit) {
    const std::string native = ToNativePath(folder);
    if (native.empty()) return false;
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return false;
    bool going = true;
    while (going) {
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isDirectory = entry->d_type == DT_DIR;
        bool isRegular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            isDirectory = S_ISDIR(st.st_mode);
            isRegular = S_ISREG(st.st_mode);
        }
        going = visit(name, isDirectory, isRegular);
    }
    ::closedir(dir);
    return true;
}

}  // namespace

bool DirectoryHasNoFiles(std::u16string_view folder) {
    bool none = true;
    if (!ListFolder(folder, [&](std::string_view, bool isDirectory, bool) { return none = isDirectory; }))
        return false;
    return none;
}

bool DirectoryHasNoSubdirs(std::u16string_view folder) {
    bool none = true;
    if (!ListFolder(folder, [&](std::string_view, bool isDirectory, bool) { return none = !isDirectory; }))
        return false;
    return none;
}

std::vector<std::u16string> RegularFilesIn(std::u16string_view folder) {
    std::vector<std::u16string> names;
    ListFolder(folder, [&](std::string_view name, bool, bool isRegular) {
        if (isRegular) names.push_back(FromUtf8(name));
        return true;
    });
    std::sort(names.begin(), names.end());
    return names;
}

bool MakeDirectory(std::u16string_view path, bool showMessages) {
    std::u16string_view trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == u'\\' || trimmed.back() == u'/'))
        trimmed.remove_suffix(1);
    if (trimmed.empty()) return true;
    if (DirectoryExists(trimmed)) return true;
    const std::u16string shown(path);
    const std::string native = ToNativePath(trimmed);
    if (native.empty()) {
        if (showMessages) Warn(u"Bad drive: " + shown);
        return false;
    }
    if (FileExists(trimmed)) {
        if (showMessages)
            Warn(u"Cannot create directory:" + std::u16string(kCrLf) + shown + kCrLf +
                 u"The name is in use.");
        return false;
    }
    // The missing parents first, from the top down; a parent that is a file leaves no way in.
    std::string made;
    size_t from = native.front() == '/' ? 1 : 0;
    while (true) {
        const size_t slash = native.find('/', from);
        made = native.substr(0, slash);
        struct stat st;
        if (::stat(made.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                if (showMessages) Warn(u"Cannot create directory:" + std::u16string(kCrLf) + shown);
                return false;
            }
        } else if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) {
            if (showMessages)
                Warn(u"Error creating directory" + std::u16string(kCrLf) + shown + kCrLf + ErrnoText(errno));
            return false;
        }
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return DirectoryExists(trimmed);
}

bool Recycle(std::u16string_view path, bool showErrors, bool confirm) {
    if (!IsAbsolutePath(path)) {
        if (showErrors)
            Warn(u"Path not absolute in call to Recycle:" + std::u16string(kCrLf) + std::u16string(path));
        return false;
    }
    const std::u16string name = GetName(path);
    std::vector<std::string> targets;
    if (name.find_first_of(u"*?") == std::u16string::npos) {
        if (!PathExists(path)) return true;
        targets.push_back(ToNativePath(path));
    } else {
        const std::u16string folder = GetDirectory(path);
        const std::string native = ToNativePath(folder);
        const std::string pattern = name == u"*.*" ? std::string("*") : ToUtf8(name);
        for (const std::u16string& file : RegularFilesIn(folder)) {
            const std::string fileName = ToUtf8(file);
            if (::fnmatch(pattern.c_str(), fileName.c_str(), 0) == 0)
                targets.push_back(native + (native.back() == '/' ? "" : "/") + fileName);
        }
    }
    for (const std::string& target : targets) {
        errno = 0;
        if (!Trash::MoveToTrash(target)) {
            const int err = errno ? errno : EIO;
            if (showErrors)
                Warn(u"Error #" + FromUtf8(std::to_string(VBError::NumberFromErrno(err))) +
                         u" calling SHFileOperation:" + kCrLf + ErrnoText(err),
                     u"Recycle");
            return false;
        }
    }
    return true;
}

bool CopyFile(std::u16string_view source, std::u16string_view target, std::u16string& errorText) {
    errorText.clear();
    const int error = CopyRegularFile(ToNativePath(source), ToNativePath(target));
    if (error == kCopyOntoItself)
        errorText = u"The file cannot be copied onto itself.";
    else if (error != 0)
        errorText = ErrnoText(error);
    return error == 0;
}

}  // namespace codrovan::Filename
