#include "platform/PathResolve.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/Utf.h"

namespace codrovan::PathResolve {
namespace {

std::mutex gMappingMutex;
std::map<std::u16string, std::u16string>& Mappings() {
    static std::map<std::u16string, std::u16string> mappings;
    return mappings;
}

std::u16string UpperKey(std::u16string_view text) {
    std::u16string key(text);
    for (char16_t& c : key) c = IsSeparator(c) ? u'\\' : FoldCase(c);
    return key;
}

enum class AbsKind { Native, Drive, Unc };

// The components of a path, each with the "/" before it, in one text: every file of a project
// is resolved several times, and a string per component cost more than the rest of the work.
// Components hold no separator, so the text splits back into them at its slashes.
class PathParts {
  public:
    bool empty() const { return starts_.empty(); }
    std::u16string_view back() const { return std::u16string_view(text_).substr(starts_.back() + 1); }
    void pop_back() {
        text_.resize(starts_.back());
        starts_.pop_back();
    }
    void emplace_back(std::u16string_view part) {
        starts_.push_back(text_.size());
        text_ += u'/';
        text_ += part;
    }
    void clear() {
        text_.clear();
        starts_.clear();
    }
    // Room for the components of a body of `units` code units, so that they go in without the
    // text and the starts growing step by step.
    void Reserve(size_t units) {
        text_.reserve(text_.size() + units + 1);
        starts_.reserve(starts_.size() + kReservedStarts);
    }
    void Append(const PathParts& more) {
        for (const size_t start : more.starts_) starts_.push_back(text_.size() + start);
        text_ += more.text_;
    }
    // "/a/b", or "" when there is no component.
    const std::u16string& Text() const { return text_; }
    std::u16string TakeText() {
        starts_.clear();
        return std::move(text_);
    }

  private:
    static constexpr size_t kReservedStarts = 16;
    std::u16string text_;
    std::vector<size_t> starts_;  // where each component's "/" stands in text_
};

struct AbsPath {
    AbsKind kind = AbsKind::Native;
    std::u16string prefix;  // "C:" or "\\server\share"; empty for native paths
    PathParts comps;
};

// Adds the components of body to comps: "." dropped, ".." taking the last one off (kept when
// nothing is left to take off and the path is not rooted).
template <class Components>
void FoldInto(Components& comps, std::u16string_view body, bool rooted) {
    size_t i = 0;
    while (i <= body.size()) {
        size_t j = i;
        while (j < body.size() && !IsSeparator(body[j])) ++j;
        std::u16string_view part = body.substr(i, j - i);
        if (part.empty() || part == u".") {
        } else if (part == u"..") {
            if (!comps.empty() && comps.back() != u"..") {
                comps.pop_back();
            } else if (!rooted) {
                comps.emplace_back(part);
            }
        } else {
            comps.emplace_back(part);
        }
        i = j + 1;
    }
}

void AppendFolded(PathParts& comps, std::u16string_view body) {
    comps.Reserve(body.size());
    FoldInto(comps, body, true);
}

AbsPath MakeAbsolute(std::u16string_view base, std::u16string_view path);

AbsPath BaseAbsolute(std::u16string_view base) {
    if (base.empty()) return MakeAbsolute(u"", CurrentFolder());
    return MakeAbsolute(u"", base);
}

AbsPath MakeAbsolute(std::u16string_view base, std::u16string_view path) {
    Prefix p = ParsePrefix(path);
    AbsPath result;
    switch (p.kind) {
        case PrefixKind::Relative: {
            result = BaseAbsolute(base);
            AppendFolded(result.comps, path);
            return result;
        }
        case PrefixKind::Root: {
            if (!path.empty() && path[0] == u'/') {
                // A native absolute path.
                AppendFolded(result.comps, path);
                return result;
            }
            // "\x": the root of the base's drive.
            result = base.empty() ? AbsPath{} : BaseAbsolute(base);
            result.comps.clear();
            AppendFolded(result.comps, path);
            return result;
        }
        case PrefixKind::Drive:
        case PrefixKind::DriveRelative: {
            result.kind = AbsKind::Drive;
            result.prefix = {static_cast<char16_t>(FoldCase(path[0])), u':'};
            if (p.kind == PrefixKind::DriveRelative && !base.empty()) {
                AbsPath b = BaseAbsolute(base);
                if (b.kind == AbsKind::Drive && b.prefix == result.prefix) result.comps = std::move(b.comps);
            }
            AppendFolded(result.comps, path.substr(2));
            return result;
        }
        case PrefixKind::Unc: {
            result.kind = AbsKind::Unc;
            result.prefix = u"\\\\";
            std::u16string_view head = path.substr(2, p.length - 2);
            for (char16_t c : head) result.prefix += IsSeparator(c) ? u'\\' : c;
            AppendFolded(result.comps, path.substr(p.length));
            return result;
        }
    }
    return result;
}

std::u16string Join(std::u16string head, const PathParts& comps, char16_t sep) {
    if (comps.empty()) {
        head += sep;
        return head;
    }
    const size_t from = head.size();
    head += comps.Text();
    if (sep != u'/') std::replace(head.begin() + static_cast<std::ptrdiff_t>(from), head.end(), u'/', sep);
    return head;
}

std::atomic<LookUpCache*> gLookUpCache{nullptr};

bool Exists(const std::string& path) {
    struct stat st;
    return StatNative(path, st);
}

std::vector<char16_t> BuildFoldTable() {
    std::vector<char16_t> table(65536);
    locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    for (uint32_t c = 0; c < 65536; ++c) {
        char16_t folded = static_cast<char16_t>(c);
        if (c >= u'a' && c <= u'z') {
            folded = static_cast<char16_t>(c - 32);
        } else if (c >= 0x80 && (c < 0xD800 || c > 0xDFFF) && loc != static_cast<locale_t>(nullptr)) {
            wint_t u = towupper_l(static_cast<wint_t>(c), loc);
            if (u < 0x10000) folded = static_cast<char16_t>(u);
        }
        table[c] = folded;
    }
    if (loc != static_cast<locale_t>(nullptr)) freelocale(loc);
    return table;
}

}  // namespace

char16_t FoldCase(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    static const std::vector<char16_t> table = BuildFoldTable();
    return table[c];
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

Prefix ParsePrefix(std::u16string_view path) {
    if (path.size() >= 2 && path[1] == u':' &&
        ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'))) {
        bool rooted = path.size() >= 3 && IsSeparator(path[2]);
        return {rooted ? PrefixKind::Drive : PrefixKind::DriveRelative, 2};
    }
    if (path.size() >= 3 && path[0] == u'\\' && path[1] == u'\\' && !IsSeparator(path[2])) {
        // "\\server\share": the prefix runs to the separator after the share name.
        size_t i = 2;
        while (i < path.size() && !IsSeparator(path[i])) ++i;
        if (i < path.size()) {
            ++i;
            while (i < path.size() && !IsSeparator(path[i])) ++i;
        }
        return {PrefixKind::Unc, i};
    }
    if (!path.empty() && IsSeparator(path[0])) return {PrefixKind::Root, 0};
    return {PrefixKind::Relative, 0};
}

void SetDriveMapping(std::u16string_view prefix, std::u16string_view folder) {
    std::lock_guard lock(gMappingMutex);
    std::u16string key = UpperKey(prefix);
    while (!key.empty() && key.back() == u'\\') key.pop_back();
    if (folder.empty()) {
        Mappings().erase(key);
        return;
    }
    std::u16string value(folder);
    while (value.size() > 1 && value.back() == u'/') value.pop_back();
    Mappings()[key] = value;
}

void ClearDriveMappings() {
    std::lock_guard lock(gMappingMutex);
    Mappings().clear();
}

std::optional<std::u16string> MappedFolder(std::u16string_view prefix) {
    std::lock_guard lock(gMappingMutex);
    std::u16string key = UpperKey(prefix);
    while (!key.empty() && key.back() == u'\\') key.pop_back();
    auto it = Mappings().find(key);
    if (it == Mappings().end()) return std::nullopt;
    return it->second;
}

std::vector<std::u16string_view> FoldComponents(std::u16string_view body, bool rooted) {
    std::vector<std::u16string_view> comps;
    FoldInto(comps, body, rooted);
    return comps;
}

namespace {

std::string LookUpCaseOf(const std::string& nativePath, bool* existsAsWritten);

// Whether a path is a native absolute one that its resolution gives back as written: a plain
// name after each "/" (not empty, "." or "..") and no "\\", which would separate names too. One
// pass: the stages ask so about every file by the path the resolution gave it.
bool ResolvesToItself(std::u16string_view path) {
    if (path.size() < 2 || path[0] != u'/') return false;
    size_t start = 1;  // where the current name begins
    for (size_t i = 1; i <= path.size(); ++i) {
        const char16_t c = i < path.size() ? path[i] : u'/';
        if (c == u'\\') return false;
        if (c != u'/') continue;
        const size_t length = i - start;
        if (length == 0 || (path[start] == u'.' && (length == 1 || (length == 2 && path[start + 1] == u'.'))))
            return false;
        start = i + 1;
    }
    return true;
}

// The case look-up of a resolved native path, giving back the path as found; `kept` (where
// given) gets its native spelling when the look-up kept the path as it was. `askedAsGiven`: the
// caller has sought the kept native form of this very path and keeps the form itself.
std::u16string KeepingNative(std::u16string result, std::string* kept, bool* existsAsWritten,
                             bool askedAsGiven) {
    // A project's files are resolved against its folder, then asked about by their resolved
    // path, and the projects of a solution name one shared file each from its own folder: the
    // result is a plain native path, which is its own native form, so a form kept for it is the
    // answer of the case look-up (a kept form exists as written while the cache keeps it). A path
    // with a NUL, which names no file, is not kept: ToNative answers a kept path without a search
    // for one.
    LookUpCache* cache = askedAsGiven ? nullptr : gLookUpCache.load();
    std::string native;
    if (cache != nullptr && cache->KeptNativeForm(result, native)) {
        if (existsAsWritten != nullptr) *existsAsWritten = true;
        if (kept != nullptr) *kept = std::move(native);
        return result;
    }
    native = ToUtf8(result);
    bool asWritten = false;
    std::string found = LookUpCaseOf(native, &asWritten);
    if (existsAsWritten != nullptr) *existsAsWritten = asWritten;
    if (found != native) return FromUtf8(found);
    if (cache != nullptr && asWritten && result.find(u'\0') == std::u16string::npos)
        cache->KeepNativeForm(result, kept != nullptr ? std::string(native) : std::move(native));
    if (kept != nullptr) *kept = std::move(native);
    return result;
}

// Resolve, also giving the native spelling of its result where the case look-up made it and
// kept it (nothing where there was no look-up or it changed the path): the caller that needs the
// native path then has it without converting the result again. `askedAsGiven`: the caller has
// sought the kept native form of `path` as given, and keeps the form itself.
std::u16string ResolveKeepingNative(std::u16string_view baseFolder, std::u16string_view path, bool lookUpCase,
                                    std::string* kept, bool* existsAsWritten = nullptr,
                                    bool askedAsGiven = false) {
    // The stages ask about the files by the paths the resolution gave them: such a path needs no
    // folding.
    if (ResolvesToItself(path))
        return lookUpCase ? KeepingNative(std::u16string(path), kept, existsAsWritten, askedAsGiven)
                          : std::u16string(path);
    AbsPath abs = MakeAbsolute(baseFolder, path);
    if (abs.kind != AbsKind::Native) {
        std::optional<std::u16string> mapped = MappedFolder(abs.prefix);
        if (!mapped) return Join(abs.prefix, abs.comps, u'\\');
        AbsPath root = MakeAbsolute(u"", *mapped);
        if (root.kind != AbsKind::Native) return Join(abs.prefix, abs.comps, u'\\');
        root.comps.Append(abs.comps);
        abs = std::move(root);
    }
    std::u16string result = abs.comps.empty() ? std::u16string(u"/") : abs.comps.TakeText();
    if (!lookUpCase) return result;
    return KeepingNative(std::move(result), kept, existsAsWritten, false);
}

}  // namespace

std::u16string Resolve(std::u16string_view baseFolder, std::u16string_view path, bool lookUpCase) {
    return ResolveKeepingNative(baseFolder, path, lookUpCase, nullptr);
}

std::optional<std::string> ToNative(std::u16string_view path) {
    bool missing = false;
    return ToNative(path, missing);
}

std::optional<std::string> ToNative(std::u16string_view path, bool& missing) {
    missing = false;
    if (path.empty()) return std::nullopt;
    // Only a native absolute path is kept: a relative one depends on the current folder, a drive
    // or share path on the mappings. No kept path holds a NUL, so a kept one is answered before
    // the search for one.
    LookUpCache* cache = path[0] == u'/' ? gLookUpCache.load() : nullptr;
    std::string native;
    if (cache != nullptr && cache->KeptNativeForm(path, native)) return native;
    // No file system allows a NUL in a name, and the system calls would cut the path short there
    // and name another file: a list line "\0" would name the list's own folder.
    if (path.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    bool existsAsWritten = false;
    std::u16string resolved =
        ResolveKeepingNative(u"", path, true, &native, &existsAsWritten, cache != nullptr);
    if (resolved.empty() || resolved[0] != u'/') return std::nullopt;
    if (!native.empty()) {
        // A name spelled otherwise on disk, or missing, is resolved again next time: a file
        // spelled as written may be made meanwhile, and is asked of the file system until it is.
        if (cache != nullptr) cache->MadeNativeForm(path, native, existsAsWritten);
        // The case look-up kept the path as written: it was looked up and is not there.
        missing = !existsAsWritten;
        return native;
    }
    std::string made = ToUtf8(resolved);
    if (cache != nullptr) cache->MadeNativeForm(path, made, false);
    return made;
}

namespace {

std::u16string FoldKey(std::u16string_view name) {
    std::u16string key(name);
    for (char16_t& c : key) c = FoldCase(c);
    return key;
}

// One listing per folder: forms without their binary file, or a project written on Windows with
// other letter cases, look up names in the same few folders again and again, and reading a large
// folder once per look-up grows with files times folder size. A listing is read again when the
// folder's identity or modification time changes; a folder changed within two seconds of its
// listing is read every time, since a change in the same clock tick keeps the time unchanged.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    bool reusable = false;
    std::unordered_map<std::u16string, std::string> byFoldedName;  // smallest spelling of each name
};

std::mutex gListingMutex;
std::unordered_map<std::string, FolderListing>& Listings() {
    static std::unordered_map<std::string, FolderListing> listings;
    return listings;
}

// The key of a name read from the folder. Nearly every name is ASCII: its key comes straight
// from its bytes, without the detour through a decoded copy.
std::u16string EntryKey(std::string_view entryName) {
    if (!IsAscii(entryName)) return FoldKey(FromUtf8(entryName));
    std::u16string key(entryName.size(), u'\0');
    for (size_t i = 0; i < entryName.size(); ++i)
        key[i] = FoldCase(static_cast<char16_t>(static_cast<unsigned char>(entryName[i])));
    return key;
}

bool MatchesKey(std::string_view entryName, std::u16string_view key) {
    if (!IsAscii(entryName)) return FoldKey(FromUtf8(entryName)) == key;
    if (entryName.size() != key.size()) return false;
    for (size_t i = 0; i < entryName.size(); ++i)
        if (FoldCase(static_cast<char16_t>(static_cast<unsigned char>(entryName[i]))) != key[i]) return false;
    return true;
}

bool IsDotEntry(std::string_view entryName) {
    return entryName == "." || entryName == "..";
}

// Every entry of a folder but "." and ".."; none when it cannot be read.
std::vector<std::string> ReadNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (!IsDotEntry(entry->d_name)) names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// The names by their folded spelling. Among several spellings the smallest, so the answer does
// not depend on the order of the directory.
std::unordered_map<std::u16string, std::string> IndexNames(std::vector<std::string>&& names) {
    std::unordered_map<std::u16string, std::string> byFoldedName;
    byFoldedName.reserve(names.size());
    for (std::string& entryName : names) {
        auto [slot, added] = byFoldedName.try_emplace(EntryKey(entryName));
        if (added || entryName < slot->second) slot->second = std::move(entryName);
    }
    return byFoldedName;
}

std::string FindInFolder(const std::string& folder, std::u16string_view name) {
    if (LookUpCache* cache = gLookUpCache.load()) return cache->NameInFolder(folder, name);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
    const std::u16string key = FoldKey(name);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool reusable = now.tv_sec > info.st_mtim.tv_sec + 2;
    std::lock_guard lock(gListingMutex);
    auto& listings = Listings();
    auto it = listings.find(folder);
    const bool fresh = it != listings.end() && it->second.reusable && it->second.device == info.st_dev &&
                       it->second.inode == info.st_ino && it->second.modified.tv_sec == info.st_mtim.tv_sec &&
                       it->second.modified.tv_nsec == info.st_mtim.tv_nsec;
    if (!fresh && !reusable) {
        // A listing that may already be out of date is never asked again: only the name is
        // sought, with the same choice of the smallest spelling, and nothing is kept.
        if (it != listings.end()) listings.erase(it);
        std::string best;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                const std::string_view entryName = entry->d_name;
                if (IsDotEntry(entryName) || !MatchesKey(entryName, key)) continue;
                if (best.empty() || entryName < best) best = entryName;
            }
            ::closedir(dir);
        }
        return best;
    }
    if (!fresh) {
        // Bounded: a long session that visits many folders starts over rather than grow.
        if (listings.size() >= 4096) listings.clear();
        FolderListing listing;
        listing.device = info.st_dev;
        listing.inode = info.st_ino;
        listing.modified = info.st_mtim;
        listing.reusable = true;
        listing.byFoldedName = IndexNames(ReadNames(folder));
        it = listings.insert_or_assign(folder, std::move(listing)).first;
    }
    auto found = it->second.byFoldedName.find(key);
    return found == it->second.byFoldedName.end() ? std::string() : found->second;
}

}  // namespace

namespace {

// Whether every component of an absolute path is a plain name: no empty, "." or ".." ones, and
// no "/" at the end.
bool PlainComponents(std::string_view path) {
    if (path.size() < 2 || path.back() == '/') return false;
    for (size_t i = 0; i < path.size();) {
        const size_t j = std::min(path.find('/', i + 1), path.size());
        const std::string_view part = path.substr(i + 1, j - i - 1);
        if (part.empty() || part == "." || part == "..") return false;
        i = j;
    }
    return true;
}

}  // namespace

std::string LookUpCase(const std::string& nativePath) {
    return LookUpCaseOf(nativePath, nullptr);
}

namespace {

// LookUpCase, also telling whether the path exists as written.
std::string LookUpCaseOf(const std::string& nativePath, bool* existsAsWritten) {
    if (nativePath.empty() || nativePath[0] != '/') return nativePath;
    if (Exists(nativePath)) {
        if (existsAsWritten != nullptr) *existsAsWritten = true;
        return nativePath;
    }
    // Nearly always only the last name is missing (a form without its binary file, a project
    // without its user options): when the folder exists as written, each folder above it does too
    // and would be found as written, so the answer is the folder and the name as found in it,
    // without a look-up of every folder from the root.
    if (const size_t slash = nativePath.rfind('/'); slash > 0 && PlainComponents(nativePath)) {
        const std::string folder = nativePath.substr(0, slash);
        if (Exists(folder)) {
            const std::string best =
                FindInFolder(folder, FromUtf8(std::string_view(nativePath).substr(slash + 1)));
            return best.empty() ? nativePath : folder + "/" + best;
        }
    }
    std::string current;  // the part found so far, without trailing "/"
    size_t i = 1;
    while (i <= nativePath.size()) {
        size_t j = nativePath.find('/', i);
        if (j == std::string::npos) j = nativePath.size();
        std::string part = nativePath.substr(i, j - i);
        if (part.empty()) {
            i = j + 1;
            continue;
        }
        std::string candidate = current + "/" + part;
        if (!Exists(candidate)) {
            std::string best = FindInFolder(current.empty() ? "/" : current, FromUtf8(part));
            if (best.empty()) {
                // Not found: keep the rest as written.
                return current + nativePath.substr(i - 1);
            }
            candidate = current + "/" + best;
        }
        current = std::move(candidate);
        i = j + 1;
    }
    return current.empty() ? "/" : current;
}

}  // namespace

int LookUpCache::Stat(const std::string& nativePath, struct stat& info) {
    {
        std::lock_guard lock(mutex_);
        if (const auto it = known_.find(nativePath); it != known_.end()) {
            ++cachedAnswers_;
            info = it->second.info;
            return 0;
        }
        ++systemLookUps_;
    }
    // Asked outside the lock: two threads asking about one new name both ask the system, and
    // both keep the same answer.
    if (::stat(nativePath.c_str(), &info) != 0) {
        const int error = errno;
        std::lock_guard lock(mutex_);
        ++missed_[nativePath];
        return error;
    }
    std::lock_guard lock(mutex_);
    Entry& entry = known_[nativePath];
    entry.info = info;
    ++entry.asked;
    return 0;
}

void LookUpCache::Clear() {
    std::lock_guard lock(mutex_);
    known_.clear();
    missed_.clear();
    folders_.clear();
    nativeForms_.clear();
}

bool LookUpCache::KeptNativeForm(std::u16string_view path, std::string& native) {
    std::lock_guard lock(mutex_);
    const auto it = nativeForms_.find(path);
    if (it == nativeForms_.end()) return false;
    ++cachedAnswers_;
    native = it->second;
    return true;
}

void LookUpCache::MadeNativeForm(std::u16string_view path, const std::string& native, bool keep) {
    std::lock_guard lock(mutex_);
    ++nativeFormsMade_;
    if (keep) nativeForms_.try_emplace(std::u16string(path), native);
}

void LookUpCache::KeepNativeForm(std::u16string_view path, std::string native) {
    std::lock_guard lock(mutex_);
    nativeForms_.try_emplace(std::u16string(path), std::move(native));
}

int64_t LookUpCache::NativeFormsMade() const {
    std::lock_guard lock(mutex_);
    return nativeFormsMade_;
}

std::string LookUpCache::NameInFolder(const std::string& folder, std::u16string_view name) {
    struct stat info {};
    if (Stat(folder, info) != 0 || !S_ISDIR(info.st_mode)) return {};
    const std::u16string key = FoldKey(name);
    auto answer = [&key](Folder& kept) {
        if (!kept.indexed) {
            kept.byFoldedName = IndexNames(std::move(kept.names));
            kept.names = {};
            kept.indexed = true;
        }
        const auto found = kept.byFoldedName.find(key);
        return found == kept.byFoldedName.end() ? std::string() : found->second;
    };
    {
        std::lock_guard lock(mutex_);
        if (const auto it = folders_.find(folder); it != folders_.end()) return answer(it->second);
    }
    // Read outside the lock: two threads that seek names in one new folder both read it, and the
    // first to finish keeps its names.
    std::vector<std::string> names = ReadNames(folder);
    std::lock_guard lock(mutex_);
    ++folderReads_;
    const auto [it, added] = folders_.try_emplace(folder);
    if (added) it->second.names = std::move(names);
    return answer(it->second);
}

void LookUpCache::KeepFolderNames(const std::string& folder, std::vector<std::string> names) {
    std::lock_guard lock(mutex_);
    const auto [it, added] = folders_.try_emplace(folder);
    if (added) it->second.names = std::move(names);
}

void LookUpCache::KeepFoundFiles(const std::string& folder, const std::vector<std::string>& names) {
    if (!PlainComponents(folder) || !IsAscii(folder) || folder.find('\0') != std::string::npos) return;
    std::lock_guard lock(mutex_);
    for (const std::string& name : names) {
        if (name.empty() || name == "." || name == ".." || !IsAscii(name) ||
            name.find('/') != std::string::npos)
            continue;
        std::string native = folder + "/" + name;
        // ASCII: each byte is its unit.
        std::u16string path(native.begin(), native.end());
        nativeForms_.try_emplace(std::move(path), std::move(native));
    }
}

int64_t LookUpCache::FolderReads() const {
    std::lock_guard lock(mutex_);
    return folderReads_;
}

void KeepFolderNames(const std::string& folder, std::vector<std::string> names) {
    if (LookUpCache* cache = gLookUpCache.load()) cache->KeepFolderNames(folder, std::move(names));
}

void KeepFoundFiles(const std::string& folder, const std::vector<std::string>& names) {
    if (LookUpCache* cache = gLookUpCache.load()) cache->KeepFoundFiles(folder, names);
}

int64_t LookUpCache::SystemLookUps() const {
    std::lock_guard lock(mutex_);
    return systemLookUps_;
}

int64_t LookUpCache::CachedAnswers() const {
    std::lock_guard lock(mutex_);
    return cachedAnswers_;
}

int64_t LookUpCache::SystemLookUpsOf(const std::string& nativePath) const {
    std::lock_guard lock(mutex_);
    const auto it = known_.find(nativePath);
    const auto missed = missed_.find(nativePath);
    return (it == known_.end() ? 0 : it->second.asked) + (missed == missed_.end() ? 0 : missed->second);
}

LookUpCache* InstallLookUpCache(LookUpCache* cache) {
    return gLookUpCache.exchange(cache);
}

bool StatNative(const std::string& nativePath, struct stat& info) {
    if (LookUpCache* cache = gLookUpCache.load()) return cache->Stat(nativePath, info) == 0;
    return ::stat(nativePath.c_str(), &info) == 0;
}

std::u16string CurrentFolder() {
    std::string buffer(PATH_MAX, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return u"/";
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return FromUtf8(buffer);
}

}  // namespace codrovan::PathResolve
