/*
 * Turns library names and type library registrations into paths of existing files. FindDLL tries a
 * relative name in one folder after another, each time through FileInside, and takes the first
 * hit; a full path is checked directly after a look at DLL redirection. FindTypeLibFile lists the
 * version keys under a LIBID and makes up to three passes over them, from the exact version to
 * looser matches. No state is kept between calls, and an empty string means not found throughout.
 */
#include "readers/binaries/LIBRARY.h"

#include <cstdio>

#include "platform/PathResolve.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "readers/binaries/MappedFile.h"
#include "vbruntime/WINDIR.h"

namespace codrovan::LIBRARY {

namespace {

std::u16string Hex(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(value));
    return FromUtf8(buffer);
}

// The index where the last path component begins, after a slash of either kind: 5 for
// "C:\a\b.dll", 0 for a bare name.
size_t NameStart(std::u16string_view path) {
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? 0 : slash + 1;
}

// The file that name names inside folder, in the spelling found on disk. A name that climbs out
// of the folder ("..\x.dll") names nothing: analysed code chooses the name, the user the folders.
std::u16string FileInside(std::u16string_view folder, std::u16string_view name) {
    // An unset folder finds nothing, so FindDLL can pass its configured folders without testing
    // them first.
    if (folder.empty()) return {};
    const std::vector<std::u16string_view> parts = PathResolve::FoldComponents(name, false);
    if (parts.empty() || parts.front() == u"..") return {};
    const std::optional<std::string> found = ExistingFile(PathResolve::Resolve(folder, name));
    return found ? FromUtf8(*found) : std::u16string();
}

std::u16string ExistingPath(std::u16string_view path) {
    const std::optional<std::string> found = ExistingFile(path);
    return found ? FromUtf8(*found) : std::u16string();
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// "1.a" as {1, 10}: one or two hexadecimal digits, ".", one or two; anything else is 0.0.
std::pair<int, int> VersionOf(std::u16string_view key) {
    const size_t dot = key.find(u'.');
    // The count after the dot is size - dot - 1, for "1.a" 3 - 1 - 1 = 1. Two digits at most keep
    // each part at or below 255.
    if (dot == std::u16string_view::npos || dot == 0 || dot > 2 || key.size() - dot - 1 == 0 ||
        key.size() - dot - 1 > 2)
        return {0, 0};
    int parts[2] = {0, 0};
    const std::u16string_view texts[2] = {key.substr(0, dot), key.substr(dot + 1)};
    for (int i = 0; i < 2; ++i) {
        for (const char16_t c : texts[i]) {
            const int digit = HexDigit(c);
            if (digit < 0) return {0, 0};
            parts[i] = parts[i] * 16 + digit;
        }
    }
    return {parts[0], parts[1]};
}

constexpr size_t kMaxSearchPath = 32767;

}  // namespace

// As the default argument of FindDLL this runs again for each call that passes no folders; a
// caller with many names can fetch the folders once and pass them.
SearchFolders ConfiguredFolders() {
    SearchFolders folders;
    folders.SystemDir32 = WINDIR::GetSystemDir32();
    folders.SystemDir64 = WINDIR::GetSystemDir64();
    folders.WindowsDir = WINDIR::GetWindowsDir();
    folders.SearchPath = SettingsStore::Instance().Read(u"Libraries", u"SearchPath").value_or(u"");
    return folders;
}

std::u16string FindDLL(std::u16string_view name, std::u16string_view folder, std::u16string_view exeName,
                       int32_t platformBits, const SearchFolders& folders) {
    if (name.empty()) return {};
    std::u16string file(name);
    // The dot is looked for in the name part only: "v1.2\tool" becomes "v1.2\tool.dll", since the
    // dot of a folder makes no extension.
    if (file.find(u'.', NameStart(file)) == std::u16string::npos) file += u".dll";

    if (PathResolve::ParsePrefix(file).kind == PathResolve::PrefixKind::Relative) {
        std::u16string found = FileInside(folder, file);
        // Each step runs only while nothing is found, so the order of these statements is the
        // search order. Any platformBits other than 64 means the 32-bit system folder.
        if (found.empty())
            found = FileInside(platformBits == 64 ? folders.SystemDir64 : folders.SystemDir32, file);
        if (found.empty()) found = FileInside(folders.WindowsDir, file);
        // Windows holds no environment variable longer than 32,767 characters, so no search path
        // it walks is longer; a longer setting is cut there rather than walked for every name.
        std::u16string_view rest = std::u16string_view(folders.SearchPath).substr(0, kMaxSearchPath);
        while (found.empty() && !rest.empty()) {
            const size_t semicolon = rest.find(u';');
            const std::u16string_view element = rest.substr(0, semicolon);
            // Windows stops at an empty element of its PATH.
            if (element.empty()) return {};
            found = FileInside(element, file);
            if (semicolon == std::u16string_view::npos) break;
            rest.remove_prefix(semicolon + 1);
        }
        return found;
    }

    // A full path. A program with a "<program>.local" file beside it loads its DLLs from its
    // own folder (DLL redirection).
    if (!exeName.empty() &&
        !ExistingPath(PathResolve::Resolve(folder, std::u16string(exeName) + u".local")).empty()) {
        // Only the name part of the full path is looked for beside the program; without a hit
        // there the path as given still counts.
        const std::u16string local = FileInside(folder, std::u16string_view(file).substr(NameStart(file)));
        if (!local.empty()) return local;
    }
    return ExistingPath(file);
}

std::u16string GetTypeLibPath(const ClassesRoot& root, std::u16string_view key,
                              std::u16string_view versionKey, int32_t lcid, std::u16string_view platform) {
    // LCID 1033 is written as 409, without leading zeros, so the path ends in "1.a\409\win32" for
    // version key "1.a" and platform win32.
    const std::u16string path = std::u16string(key) + u"\\" + std::u16string(versionKey) + u"\\" +
                                Hex(static_cast<uint32_t>(lcid)) + u"\\" + std::u16string(platform);
    return root.GetValue(path, u"").value_or(std::u16string());
}

int CompareVersionKeys(std::u16string_view a, std::u16string_view b) {
    const auto va = VersionOf(a), vb = VersionOf(b);
    // Pairs compare the major number first, then the minor: "1.10" is {1, 16} and newer than
    // "1.a", {1, 10}, though as text it sorts before it.
    return va < vb ? -1 : va > vb ? 1 : 0;
}

std::u16string FindTypeLibFile(std::u16string_view libid, int32_t major, int32_t minor, int32_t lcid,
                               bool anyVersion, bool win64, const ClassesRoot& root) {
    const std::u16string key = u"TypeLib\\" + std::u16string(libid);
    const std::u16string_view platform = win64 ? u"win64" : u"win32";
    // Major 1 and minor 10 give "1.A", while a key may be spelled "1.a"; the comparisons below
    // therefore ignore case.
    const std::u16string wanted =
        Hex(static_cast<uint16_t>(major)) + u"." + Hex(static_cast<uint16_t>(minor));
    const std::vector<std::u16string> versions = root.EnumSubKeys(key);
    // A registered path that names no existing file counts as no registration.
    auto fileOf = [&](const std::u16string& version) {
        const std::u16string path = GetTypeLibPath(root, key, version, lcid, platform);
        return !path.empty() && ExistingFile(path) ? path : std::u16string();
    };

    for (const std::u16string& version : versions) {
        if (!PathResolve::EqualsNoCase(version, wanted)) continue;
        std::u16string path = fileOf(version);
        if (!path.empty()) return path;
    }
    const std::u16string majorPrefix = Hex(static_cast<uint16_t>(major)) + u".";
    std::u16string result, best;
    for (const std::u16string& version : versions) {
        if (version.size() < majorPrefix.size() ||
            !PathResolve::EqualsNoCase(std::u16string_view(version).substr(0, majorPrefix.size()),
                                       majorPrefix))
            continue;
        // Asked for 2.1 with 2.3 and 2.5 registered, this takes 2.5. best moves on only once the
        // file is known to exist, so when the file of 2.5 is gone, 2.3 is still taken.
        if (CompareVersionKeys(version, wanted) <= 0 || CompareVersionKeys(version, best) <= 0) continue;
        std::u16string path = fileOf(version);
        if (path.empty()) continue;
        best = version;
        result = std::move(path);
    }
    if (!result.empty() || !anyVersion) return result;
    best.clear();
    for (const std::u16string& version : versions) {
        // This pass looks at all major versions and also lets a key equal in number through, so
        // "01.0a" can match 1.A here although the text comparison passed it over.
        if (CompareVersionKeys(version, wanted) < 0 || CompareVersionKeys(version, best) < 0) continue;
        std::u16string path = fileOf(version);
        if (path.empty()) continue;
        best = version;
        result = std::move(path);
    }
    return result;
}

}  // namespace codrovan::LIBRARY
