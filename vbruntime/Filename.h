#pragma once
// Path and file-name handling.
//
// Paths are UTF-16 text. Both "\" and "/" separate components, so the Windows-style paths of
// project files work as they are. "Absolute" means a leading "/" for native paths; a drive
// ("C:\") or UNC ("\\server\share\") path is absolute too and reaches the file system only
// through a drive mapping (platform/PathResolve.h). Results of the resolving functions are
// native paths with "/"; a missing native path is looked up without regard to letter case.
// Functions that only take a path apart keep the separators they were given.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// A path split into its parts.
struct FilenameParts {
    std::u16string Drive;      // "C:", "\\server" or empty
    std::u16string Folder;     // as Filename::GetDirectory
    std::u16string Name;       // name and extension
    std::u16string BaseName;   // name without extension
    std::u16string Extension;  // without the dot
};

// Windows drive types, as the rest of the program knows them.
enum class DriveType {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CDRom = 5,
    RamDisk = 6
};

namespace Filename {

// Makes the folder current. True only when it was not current before and is afterwards;
// errors give false.
bool ChangeDirectory(std::u16string_view path);
// The path with the extension of its name replaced; an empty extension removes it, a name
// without extension gets "." and the extension appended.
std::u16string ChangeExtension(std::u16string_view path, std::u16string_view extension);
// A display form of the path of at most about maxChars characters: the path itself when it is not
// longer; otherwise the drive or server part ("C:\", "\\server\", the root "/"), "..." and a
// separator in place of the leading inner folders, and as many of the last folders as fit before
// the file name, which is always kept whole. A path that this makes no shorter comes back as it is.
std::u16string CompactPath(std::u16string_view path, int32_t maxChars);
// True when the trimmed path names an existing folder / file (not a folder) / either; false for
// an empty path and on any error.
bool DirectoryExists(std::u16string_view path);
bool FileExists(std::u16string_view path);
bool PathExists(std::u16string_view path);

// `path` made absolute against the folder `base` (empty = current folder): "." and ".." folded,
// a leading "\" taken as the root of the base's drive, drive-relative names resolved; an
// absolute path comes back folded. Never fails.
std::u16string GetAbsolutePath(std::u16string_view base, std::u16string_view path);
// As GetAbsolutePath, but a base that names an existing file stands for its folder.
std::u16string ResolvePath(std::u16string_view base, std::u16string_view path);
// `target` relative to the folder `base`, compared without regard to case: the remainder when
// the target lies below the base, "../" steps otherwise; the target unchanged when it lies on
// another drive or either path is not absolute.
std::u16string GetRelativePath(std::u16string_view base, std::u16string_view target);
// True for "/..." and for a drive part followed directly by a separator ("C:\", "\\server\").
bool IsAbsolutePath(std::u16string_view path);
// A path at which a new file can be made: no character a file name cannot hold, not an existing
// folder, and a name part that is not empty, "." or "..".
bool IsValidNewFilename(std::u16string_view path);
// Clears the way for a new output file: an existing file (or link) of that name goes to the
// Trash without asking. True when nothing stands at the path afterwards; false for a path that
// is not absolute, one holding "?" or "*", an existing folder, or a file that could not be moved.
[[nodiscard]] bool RecycleFile(std::u16string_view path);

// Name without folder and extension.
std::u16string GetBaseName(std::u16string_view path);
// Folder part without trailing separator, except for a root ("/", "C:\"); empty when none.
std::u16string GetDirectory(std::u16string_view path);
// The folder of a path ending in a separator: an existing file gives its folder, any other
// path counts as a folder itself; an empty path, a bare drive and a path already ending in a
// separator come back unchanged (right-trimmed).
std::u16string GetDirectoryWithSlash(std::u16string_view path);
// "C:", "\\server" or empty (native paths have no drive part).
std::u16string GetDrive(std::u16string_view path);
// Fixed for local folders; Removable, Remote or CDRom for such mounts; Unknown (0) for a
// drive path that no mapping maps.
DriveType GetDriveType(std::u16string_view path);
// Extension without the dot; empty when none.
std::u16string GetExtension(std::u16string_view path);
// Last component (a path ending in a separator gives its last folder; a root gives itself);
// with appendSlash a separator is appended. Empty for an empty path.
std::u16string GetLastPart(std::u16string_view path, bool appendSlash = false);
// GetLastPart without the separator, as a view of the path.
std::u16string_view LastPartOf(std::u16string_view path);
// Name and extension without the folder; empty when the path ends in a separator.
std::u16string GetName(std::u16string_view path);
FilenameParts GetFilenameParts(std::u16string_view path);

// The native path (UTF-8, for system calls) a path stands for: resolved against the current
// folder, mapped and case-looked-up; empty when it lies on an unmapped drive or is empty.
std::string ToNativePath(std::u16string_view path);
// The native path as std::filesystem's lexically_normal gives it; a path that has no empty (but
// a last), "." or ".." component is already in that form and comes back as it was, without the
// components' split.
std::string LexicallyNormal(std::string native);
// The path with each component spelled as it is stored on disk, the names looked up without
// regard to letter case; the input unchanged when it does not lead to something that exists.
std::u16string GetTrueCasePath(std::u16string_view path);

// Folder contents and creation, and moving files to the Trash (vbruntime/FilenameFolders.cpp).
// True when the folder holds no file of any kind (dotfiles and links count, subfolders do not);
// false when it cannot be listed.
bool DirectoryHasNoFiles(std::u16string_view folder);
// True when the folder holds no subfolder ("." and ".." aside, hidden ones counted); false when it
// cannot be listed.
bool DirectoryHasNoSubdirs(std::u16string_view folder);
// Creates a folder and its missing parents (a trailing separator is ignored); true when the
// folder exists afterwards, an empty path too. With showMessages a failure is explained.
[[nodiscard]] bool MakeDirectory(std::u16string_view path, bool showMessages);
// Moves a file, or every regular file a pattern in its last component matches, to the Trash:
// files only, no recursion, no symbolic link followed. "*.*" stands for every file, those without
// a dot and dotfiles too (Windows matches "*.*" against names without a dot, fnmatch does not).
// confirm has no counterpart here: the desktop's Trash asks nothing. True on success.
[[nodiscard]] bool Recycle(std::u16string_view path, bool showErrors, bool confirm);
// The regular files (no links, no folders) directly in a folder, by name; what Recycle of
// folder + "*.*" moves.
std::vector<std::u16string> RegularFilesIn(std::u16string_view folder);
// Copies a file's bytes to target with the source's mode; an existing file there is replaced only
// by a complete copy. A copy onto the source itself (under any name) is refused and leaves it
// whole. On failure false and the description of the error in errorText.
[[nodiscard]] bool CopyFile(std::u16string_view source, std::u16string_view target,
                            std::u16string& errorText);
}  // namespace Filename
}  // namespace codrovan
