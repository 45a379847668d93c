#pragma once
// Resolution of the Windows-style paths that project, group, solution and form files hold.
//
// `\` and `/` both separate components. A path that starts with `/` is an absolute native path.
// A drive path ("C:\x", "C:x") or a UNC path ("\\server\share\x") is absolute on Windows and does
// not exist here unless a drive mapping maps its prefix ("C:" or "\\server\share") to a folder;
// an unmapped one keeps its Windows form and is reported missing, never guessed.
// When a resolved native path does not exist as written, each component is looked up in its
// folder without regard to letter case (Windows file systems ignore case; projects rely on it).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::PathResolve {

inline bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

enum class PrefixKind {
    Relative,       // "a\b"
    Root,           // "/a" (native) or "\a" (root of the current drive)
    Drive,          // "C:\a"
    DriveRelative,  // "C:a"
    Unc,            // "\\server\share\a"
};

struct Prefix {
    PrefixKind kind = PrefixKind::Relative;
    // Length of the prefix: "C:" = 2, "\\server\share" = its length, a root = 0.
    size_t length = 0;
};

// Parses the drive or UNC prefix of a path. A leading "/" is the native root; a leading single
// "\" is the root of the base's drive.
Prefix ParsePrefix(std::u16string_view path);

// Maps a drive prefix ("C:", case-insensitive) or a UNC share ("\\server\share") to a native
// folder; an empty folder removes the mapping.
void SetDriveMapping(std::u16string_view prefix, std::u16string_view folder);
void ClearDriveMappings();
// The native folder mapped to a prefix, if any.
std::optional<std::u16string> MappedFolder(std::u16string_view prefix);

// Splits a path body into components, dropping empty ones and "." and folding ".." (a ".."
// above the first component is dropped when `rooted`, kept otherwise).
std::vector<std::u16string_view> FoldComponents(std::u16string_view body, bool rooted);

// Makes `path` absolute against `baseFolder` (itself absolute, native or Windows form; empty =
// current folder), folding "." and "..". The result is a native path ("/...", with "/" between
// components) unless it lies on an unmapped drive or share, in which case it is a Windows path
// with "\" between components. No file system access except for the case lookup: when
// `lookUpCase` is set and the native result does not exist, its components are looked up without
// regard to case.
std::u16string Resolve(std::u16string_view baseFolder, std::u16string_view path, bool lookUpCase = true);

// The native path a program-level path stands for (relative paths against the current folder,
// drive and UNC paths through the mappings), with the case lookup applied; nothing for a path on
// an unmapped drive or share, an empty path or one that holds a NUL character.
std::optional<std::string> ToNative(std::u16string_view path);

// For an absolute native path that does not exist as written: the same path with each component
// spelled as found on disk, looked up without regard to case, as far as components are found.
// An existing path comes back unchanged.
std::string LookUpCase(const std::string& nativePath);

// The current folder as a UTF-16 path ("/" when it cannot be read).
std::u16string CurrentFolder();

// Case-insensitive comparison of names as Windows file systems compare them.
char16_t FoldCase(char16_t c);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace codrovan::PathResolve
