#pragma once
// Resolution of the Windows-style paths that project, group, solution and form files hold.
//
// `\` and `/` both separate components. A path that starts with `/` is an absolute native path.
// A drive path ("C:\x", "C:x") or a UNC path ("\\server\share\x") is absolute on Windows and does
// not exist here unless a drive mapping maps its prefix ("C:" or "\\server\share") to a folder;
// an unmapped one keeps its Windows form and is reported missing, never guessed.
// When a resolved native path does not exist as written, each component is looked up in its
// folder without regard to letter case (Windows file systems ignore case; projects rely on it).
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
// The same, also telling when the case look-up found nothing at the answer just now (the look-up
// of the native path as written failed and no other spelling was found): a caller that would ask
// whether the answer exists has its answer without asking the file system a second time.
std::optional<std::string> ToNative(std::u16string_view path, bool& missing);

// For an absolute native path that does not exist as written: the same path with each component
// spelled as found on disk, looked up without regard to case, as far as components are found.
// An existing path comes back unchanged.
std::string LookUpCase(const std::string& nativePath);

// The answers of the file look-ups of one analysis. Its stages ask about each file a dozen times
// and more (does it exist, is it a file or a folder, how is it spelled on disk, its size and
// date), each stage through its own way to the file system; while the analysis runs, the first
// answer serves the rest. Only names that exist are kept: a missing name is asked again every
// time, so a file written during the run is seen as soon as it is there. The analysis owns its
// cache (a new analysis starts with an empty one); it answers only while it is installed.
class LookUpCache {
  public:
    // stat() of a native path: 0, or the errno of the failed call.
    int Stat(const std::string& nativePath, struct stat& info);
    // Forgets every answer (the user may change files while the analysis waits for them).
    void Clear();
    // How many look-ups were asked of the system, and how many the cache answered.
    int64_t SystemLookUps() const;
    int64_t CachedAnswers() const;
    // How many times the system was asked about a path: once for an existing one while it is
    // kept, every time for a missing one.
    int64_t SystemLookUpsOf(const std::string& nativePath) const;

    // The spelling on disk of a name in an existing folder, sought without regard to case (the
    // smallest spelling where several match), or "" when none matches. The folder's names are
    // read once while the cache lives, however many names are sought there: a project written
    // on Windows spells many names of a few folders in other cases, and its solutions ask for
    // user options files that are not there.
    std::string NameInFolder(const std::string& folder, std::u16string_view name);
    // Keeps the names a walk of the analysis read in a folder (every entry but "." and ".."), so
    // that a look-up in that folder does not read it again. A folder already read keeps its names.
    void KeepFolderNames(const std::string& folder, std::vector<std::string> names);
    // How many folders were read for the look-ups of names in them.
    int64_t FolderReads() const;

    // The native form ToNative gave a native absolute path (as written, "/..." ) whose result
    // exists as written, or that a resolution or a walk found as written: the stages ask for the
    // native form of each file many times, and while the cache keeps the file's answer the form
    // cannot change. False when none is kept.
    bool KeptNativeForm(std::u16string_view path, std::string& native);
    // Notes a native form ToNative worked out for a native absolute path, kept when `keep`.
    void MadeNativeForm(std::u16string_view path, const std::string& native, bool keep);
    // Keeps the native form of a plain native path (absolute, without empty, "." or ".."
    // components, without a NUL) that the case look-up just found as written: the path's own
    // UTF-8 spelling. A form already kept stays.
    void KeepNativeForm(std::u16string_view path, std::string native);
    // How many native forms of native absolute paths ToNative worked out while the cache was
    // installed (the ones it answered from the cache not counted).
    int64_t NativeFormsMade() const;
    // Keeps the native forms of the regular files a walk of the analysis just found in a folder:
    // the folder and a name as the folder lists it exist as written, so that path is its own
    // native form, the one ToNative would work out. Only plain paths are kept (absolute, without
    // empty, "." or ".." components, in ASCII, without a NUL); a form already kept stays.
    void KeepFoundFiles(const std::string& folder, const std::vector<std::string>& names);

  private:
    struct Entry {
        struct stat info {};
        int64_t asked = 0;
    };
    // The names of one folder: as the walk gave them, and by their folded spelling once a name is
    // sought there.
    struct Folder {
        std::vector<std::string> names;
        bool indexed = false;
        std::unordered_map<std::u16string, std::string> byFoldedName;
    };
    // Looks up a key of a view without making a string of it.
    struct ViewHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> known_;
    std::unordered_map<std::string, int64_t> missed_;  // how often each missing path was asked
    std::unordered_map<std::string, Folder> folders_;
    std::unordered_map<std::u16string, std::string, ViewHash, std::equal_to<>> nativeForms_;
    int64_t nativeFormsMade_ = 0;
    int64_t systemLookUps_ = 0;
    int64_t cachedAnswers_ = 0;
    int64_t folderReads_ = 0;
};

// Gives the installed cache, if any, the names a walk read in a folder (LookUpCache::
// KeepFolderNames); without one, nothing is kept.
void KeepFolderNames(const std::string& folder, std::vector<std::string> names);
// Gives the installed cache, if any, the regular files a walk found in a folder (LookUpCache::
// KeepFoundFiles); without one, nothing is kept.
void KeepFoundFiles(const std::string& folder, const std::vector<std::string>& names);

// Makes `cache` (or none) the one the look-ups of this file layer answer from, and gives back the
// one installed before. The analysis driver installs its analysis's cache for the steps that read
// the input; everything else looks up the file system itself.
LookUpCache* InstallLookUpCache(LookUpCache* cache);

// Installs a cache for the lifetime of the object, and the one before it again afterwards.
class CachedLookUps {
  public:
    explicit CachedLookUps(LookUpCache& cache) : previous_(InstallLookUpCache(&cache)) {}
    ~CachedLookUps() { InstallLookUpCache(previous_); }
    CachedLookUps(const CachedLookUps&) = delete;
    CachedLookUps& operator=(const CachedLookUps&) = delete;

  private:
    LookUpCache* previous_;
};

// stat() of a native path, through the installed cache when there is one; true on success.
bool StatNative(const std::string& nativePath, struct stat& info);

// The current folder as a UTF-16 path ("/" when it cannot be read).
std::u16string CurrentFolder();

// Case-insensitive comparison of names as Windows file systems compare them.
char16_t FoldCase(char16_t c);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace codrovan::PathResolve
