#include "vbruntime/Filename.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/PathResolve.h"
#include "platform/Trash.h"
#include "platform/Utf.h"
#include "vbruntime/TextView.h"

namespace codrovan::Filename {
namespace {

using PathResolve::IsSeparator;
using PathResolve::PrefixKind;

// Length of the part that no name can be taken from: "C:" for drive paths, "\\server\share" for
// UNC paths, 0 otherwise.
size_t PrefixLength(std::u16string_view path) {
    PathResolve::Prefix p = PathResolve::ParsePrefix(path);
    return (p.kind == PrefixKind::Drive || p.kind == PrefixKind::DriveRelative || p.kind == PrefixKind::Unc)
               ? p.length
               : 0;
}

// Length of the root of an absolute path including its separator ("/" = 1, "C:\" = 3,
// "\\server\share\" = its length); 0 for a relative path.
size_t RootLength(std::u16string_view path) {
    PathResolve::Prefix p = PathResolve::ParsePrefix(path);
    switch (p.kind) {
        case PrefixKind::Root:
            return 1;
        case PrefixKind::Drive:
            return 3;
        case PrefixKind::Unc:
            return p.length < path.size() ? p.length + 1 : p.length;
        default:
            return 0;
    }
}

size_t NameStart(std::u16string_view path) {
    size_t start = PrefixLength(path);
    for (size_t i = path.size(); i > start; --i) {
        if (IsSeparator(path[i - 1])) return i;
    }
    return start;
}

// The separator to add to a path: "\" for Windows-style paths, "/" otherwise.
char16_t SeparatorOf(std::u16string_view path) {
    if (PrefixLength(path) > 0) return u'\\';
    bool backslash = path.find(u'\\') != std::u16string_view::npos;
    bool slash = path.find(u'/') != std::u16string_view::npos;
    return backslash && !slash ? u'\\' : u'/';
}

bool StatPath(std::u16string_view path, struct stat& st) {
    std::u16string_view trimmed = TextView::Trim(path);
    if (trimmed.empty()) return false;
    // A name the resolution has just looked up and found missing is not asked about again.
    bool missing = false;
    std::optional<std::string> native = PathResolve::ToNative(trimmed, missing);
    return native && !missing && PathResolve::StatNative(*native, st);
}

bool StartsWithFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

bool IsRemovableDevice(dev_t dev) {
    std::string base = "/sys/dev/block/" + std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    for (const char* rel : {"/removable", "/../removable"}) {
        std::ifstream in(base + rel);
        int flag = 0;
        if (in >> flag) return flag == 1;
    }
    return false;
}

}  // namespace

bool ChangeDirectory(std::u16string_view path) {
    std::optional<std::string> native = PathResolve::ToNative(TextView::Trim(path));
    if (!native) return false;
    std::u16string before = PathResolve::CurrentFolder();
    if (::chdir(native->c_str()) != 0) return false;
    return PathResolve::CurrentFolder() != before;
}

std::u16string ChangeExtension(std::u16string_view path, std::u16string_view extension) {
    if (!extension.empty() && extension[0] == u'.') extension.remove_prefix(1);
    size_t nameStart = NameStart(path);
    size_t dot = path.rfind(u'.');
    std::u16string result(
        path.substr(0, dot != std::u16string_view::npos && dot >= nameStart ? dot : path.size()));
    if (!extension.empty()) {
        result += u'.';
        result += extension;
    }
    return result;
}

std::u16string CompactPath(std::u16string_view path, int32_t maxChars) {
    const size_t limit = static_cast<size_t>(std::max<int32_t>(maxChars, 0));
    if (path.size() <= limit) return std::u16string(path);
    // What stays in front: the drive ("C:\", "C:"), the server ("\\server\") or the root.
    size_t keep = 0;
    const PathResolve::Prefix prefix = PathResolve::ParsePrefix(path);
    if (prefix.kind == PrefixKind::Unc)
        keep = GetDrive(path).size();
    else if (prefix.kind == PrefixKind::Drive || prefix.kind == PrefixKind::DriveRelative)
        keep = 2;
    if (keep < path.size() && IsSeparator(path[keep])) ++keep;
    const size_t nameStart = NameStart(path);
    if (nameStart <= keep) return std::u16string(path);
    const char16_t sep = path[nameStart - 1];
    // The first inner folder is the least telling: folders go from the front until the rest fits.
    size_t tail = nameStart;
    for (size_t i = keep; i < nameStart; ++i) {
        if (!IsSeparator(path[i]) || i + 1 == nameStart) continue;
        if (keep + 4 + (path.size() - (i + 1)) <= limit) {
            tail = i + 1;
            break;
        }
    }
    std::u16string result(path.substr(0, keep));
    result += u"...";
    result += sep;
    result += path.substr(tail);
    return result.size() < path.size() ? result : std::u16string(path);
}

bool DirectoryExists(std::u16string_view path) {
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool FileExists(std::u16string_view path) {
    struct stat st;
    // A device, FIFO or socket is no file a project can hold: reading one never ends or blocks.
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool PathExists(std::u16string_view path) {
    struct stat st;
    return StatPath(path, st);
}

std::u16string GetTrueCasePath(std::u16string_view path) {
    std::optional<std::string> native = PathResolve::ToNative(path);
    struct stat st;
    // The look-up stops at the first name it cannot find and keeps the rest as written: such a
    // half-corrected path names nothing, so the caller gets back what it gave.
    if (!native || !PathResolve::StatNative(*native, st)) return std::u16string(path);
    return FromUtf8(*native);
}

std::u16string GetAbsolutePath(std::u16string_view base, std::u16string_view path) {
    return PathResolve::Resolve(base, path);
}

std::u16string ResolvePath(std::u16string_view base, std::u16string_view path) {
    std::u16string folder(base);
    if (!base.empty() && FileExists(base)) folder = GetDirectory(PathResolve::Resolve(u"", base));
    return PathResolve::Resolve(folder, path);
}

std::u16string GetRelativePath(std::u16string_view base, std::u16string_view target) {
    if (!IsAbsolutePath(base) || !IsAbsolutePath(target)) return std::u16string(target);
    size_t basePrefix = PrefixLength(base), targetPrefix = PrefixLength(target);
    std::u16string_view baseDrive = base.substr(0, basePrefix), targetDrive = target.substr(0, targetPrefix);
    bool sameDrive = baseDrive.size() == targetDrive.size();
    for (size_t i = 0; sameDrive && i < baseDrive.size(); ++i) {
        sameDrive = IsSeparator(baseDrive[i])
                        ? IsSeparator(targetDrive[i])
                        : PathResolve::FoldCase(baseDrive[i]) == PathResolve::FoldCase(targetDrive[i]);
    }
    if (!sameDrive) return std::u16string(target);
    auto baseParts = PathResolve::FoldComponents(base.substr(basePrefix), true);
    auto targetParts = PathResolve::FoldComponents(target.substr(targetPrefix), true);
    size_t common = 0;
    while (common < baseParts.size() && common < targetParts.size() &&
           PathResolve::EqualsNoCase(baseParts[common], targetParts[common]))
        ++common;
    const char16_t sep = SeparatorOf(target);
    std::u16string result;
    for (size_t i = common; i < baseParts.size(); ++i) {
        result += u"..";
        result += sep;
    }
    for (size_t i = common; i < targetParts.size(); ++i) {
        result += targetParts[i];
        if (i + 1 < targetParts.size()) result += sep;
    }
    bool folderTarget = !target.empty() && IsSeparator(target.back());
    if (folderTarget && !result.empty() && !IsSeparator(result.back())) result += sep;
    return result;
}

bool IsValidNewFilename(std::u16string_view path) {
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return false;
    const std::u16string name = GetName(path);
    if (name.empty() || name == u"." || name == u".." || name.find_first_of(u"?*") != std::u16string::npos)
        return false;
    return !DirectoryExists(path);
}

bool IsAbsolutePath(std::u16string_view path) {
    PathResolve::Prefix p = PathResolve::ParsePrefix(path);
    switch (p.kind) {
        case PrefixKind::Root:
            return path[0] == u'/';
        case PrefixKind::Drive:
            return true;
        case PrefixKind::Unc: {
            // "\\server" is the drive part; a separator must follow it.
            size_t i = 2;
            while (i < path.size() && !IsSeparator(path[i])) ++i;
            return i < path.size();
        }
        default:
            return false;
    }
}

bool RecycleFile(std::u16string_view path) {
    if (!IsAbsolutePath(path)) return false;
    if (path.find_first_of(u"?*") != std::u16string_view::npos) return false;
    const std::string native = ToNativePath(path);
    if (native.empty()) return false;
    struct stat st;
    // Nothing stands at the path (it may not even be reachable): there is nothing to move.
    if (::lstat(native.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (S_ISDIR(st.st_mode)) return false;
    return Trash::MoveToTrash(native) && ::lstat(native.c_str(), &st) != 0;
}

std::u16string GetBaseName(std::u16string_view path) {
    std::u16string_view name = std::u16string_view(path).substr(NameStart(path));
    size_t dot = name.rfind(u'.');
    return std::u16string(dot == std::u16string_view::npos ? name : name.substr(0, dot));
}

std::u16string GetDirectory(std::u16string_view path) {
    size_t nameStart = NameStart(path);
    std::u16string_view folder = path.substr(0, nameStart);
    size_t root = RootLength(path);
    while (folder.size() > root && !folder.empty() && IsSeparator(folder.back())) folder.remove_suffix(1);
    return std::u16string(folder);
}

std::u16string GetDirectoryWithSlash(std::u16string_view path) {
    std::u16string_view trimmed = TextView::RTrim(path);
    if (trimmed.empty() || IsSeparator(trimmed.back())) return std::u16string(trimmed);
    PathResolve::Prefix p = PathResolve::ParsePrefix(trimmed);
    if (p.kind == PrefixKind::DriveRelative && trimmed.size() == 2) return std::u16string(trimmed);
    const char16_t sep = SeparatorOf(trimmed);
    if (FileExists(trimmed)) {
        std::u16string folder = GetDirectory(trimmed);
        if (folder.empty() || !IsSeparator(folder.back())) folder += sep;
        return folder;
    }
    std::u16string result(trimmed);
    result += sep;
    return result;
}

std::u16string GetDrive(std::u16string_view path) {
    PathResolve::Prefix p = PathResolve::ParsePrefix(path);
    if (p.kind == PrefixKind::Drive || p.kind == PrefixKind::DriveRelative)
        return std::u16string(path.substr(0, 2));
    if (p.kind == PrefixKind::Unc) {
        size_t i = 2;
        while (i < path.size() && !IsSeparator(path[i])) ++i;
        return std::u16string(path.substr(0, i));
    }
    return {};
}

DriveType GetDriveType(std::u16string_view path) {
    std::u16string_view trimmed = TextView::Trim(path);
    if (trimmed.empty()) return DriveType::Unknown;
    std::optional<std::string> native = PathResolve::ToNative(trimmed);
    if (!native) return DriveType::Unknown;
    if (size_t prefix = PrefixLength(trimmed); prefix > 0) {
        // A mapped drive whose folder is missing has no root folder.
        std::u16string root(trimmed.substr(0, prefix));
        root += u'\\';
        struct stat rootStat;
        std::optional<std::string> nativeRoot = PathResolve::ToNative(root);
        if (!nativeRoot || ::stat(nativeRoot->c_str(), &rootStat) != 0 || !S_ISDIR(rootStat.st_mode))
            return DriveType::Unknown;
    }
    // The nearest existing folder tells the mount.
    std::string probe = *native;
    struct stat st;
    while (::stat(probe.c_str(), &st) != 0) {
        size_t slash = probe.rfind('/');
        if (slash == std::string::npos || probe == "/") return DriveType::Unknown;
        probe = slash == 0 ? "/" : probe.substr(0, slash);
    }
    struct statfs fs;
    if (::statfs(probe.c_str(), &fs) != 0) return DriveType::Unknown;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x73757245:  // Coda
        case 0x5346414F:  // AFS
        case 0x00C36400:  // Ceph
        case 0x01021997:  // 9p
            return DriveType::Remote;
        case 0x9660:      // ISO 9660
        case 0x15013346:  // UDF
            return DriveType::CDRom;
        default:
            break;
    }
    if (StartsWithFolder(probe, "/media") || StartsWithFolder(probe, "/run/media") ||
        IsRemovableDevice(st.st_dev))
        return DriveType::Removable;
    if (static_cast<unsigned long>(fs.f_type) == 0x65735546)
        return DriveType::Remote;  // FUSE (sshfs and the like)
    return DriveType::Fixed;
}

std::u16string GetExtension(std::u16string_view path) {
    std::u16string_view name = path.substr(NameStart(path));
    size_t dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot + 1));
}

std::string LexicallyNormal(std::string native) {
    bool plain = !native.empty();
    for (size_t start = 0; plain;) {
        const size_t slash = native.find('/', start);
        const std::string_view part = std::string_view(native).substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty component is a doubled slash, or a leading one past the first (a root name).
        if (part == "." || part == ".." || (part.empty() && slash != std::string::npos && start != 0))
            plain = false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (plain) return native;
    return std::filesystem::path(native).lexically_normal().string();
}

std::u16string_view LastPartOf(std::u16string_view path) {
    if (path.empty()) return {};
    const size_t root = RootLength(path);
    std::u16string_view body = path;
    while (body.size() > std::max<size_t>(root, 1) && IsSeparator(body.back())) body.remove_suffix(1);
    if (body.size() <= root) return path.substr(0, root);  // a root gives itself
    const std::u16string_view last = body.substr(std::max(NameStart(body), root));
    return last.empty() ? body : last;  // "C:" or "\\server\share"
}

std::u16string GetLastPart(std::u16string_view path, bool appendSlash) {
    std::u16string result(LastPartOf(path));
    if (appendSlash && (result.empty() || !IsSeparator(result.back()))) result += SeparatorOf(path);
    return result;
}

std::u16string GetName(std::u16string_view path) {
    return std::u16string(path.substr(NameStart(path)));
}

FilenameParts GetFilenameParts(std::u16string_view path) {
    return {GetDrive(path), GetDirectory(path), GetName(path), GetBaseName(path), GetExtension(path)};
}

std::string ToNativePath(std::u16string_view path) {
    std::optional<std::string> native = PathResolve::ToNative(path);
    return native ? *native : std::string();
}

}  // namespace codrovan::Filename
