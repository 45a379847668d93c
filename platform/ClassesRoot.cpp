/*
 * Reads registry export text into a tree of class keys in memory and answers lookups without
 * regard to case. LoadRegFile and LoadRegText each pass LoadLines a callback that yields one
 * physical line at a time; LoadLines joins, parses and applies them. The map holds each key under
 * its full folded path, and a key lists its children as pointers to the map's own key strings.
 * Clear, LoadLines and the lookups take the mutex; MakeKey and RemoveTree do not and count on the
 * caller holding it.
 */
#include "platform/ClassesRoot.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/CaseFold.h"
#include "platform/RegularFile.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan {

namespace {

// Windows-1252 bytes 0x80-0x9F; the five bytes Windows leaves undefined map to the code point of
// the same value, as Windows does.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only 0x80 to 0x9F go through the table; other bytes already equal their code point, so 0xE9
// becomes 0x00E9.
std::u16string FromCp1252(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) out += (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    return out;
}

// The low byte comes first, so 41 00 gives 0x0041. An odd last byte is dropped.
std::u16string FromUtf16Le(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out +=
            char16_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

using CaseFold::StartsWithNoCase;

// The carriage return is taken off the end only: lines are cut at the line feed, which leaves it
// there. The result is a view into the argument's text.
std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r')) s.remove_suffix(1);
    return s;
}

std::u16string NormalizePath(std::u16string_view path) {
    while (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
    while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
    return std::u16string(path);
}

// The part of a full registry path below the classes root; nullopt for other keys.
std::optional<std::u16string> ClassesPath(std::u16string_view full) {
    static const std::u16string_view roots[] = {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes",
                                                u"HKEY_CURRENT_USER\\Software\\Classes",
                                                u"HKEY_CLASSES_ROOT",
                                                u"HKLM\\SOFTWARE\\Classes",
                                                u"HKCU\\Software\\Classes",
                                                u"HKCR"};
    for (auto root : roots) {
        // The root must be followed by a backslash or the end, or HKCRX\Foo would pass for a key
        // under HKCR. HKCR\Foo gives Foo.
        if (StartsWithNoCase(full, root) && (full.size() == root.size() || full[root.size()] == u'\\'))
            return NormalizePath(full.substr(root.size()));
    }
    return std::nullopt;
}

// Reads a quoted text with \\ and \" escapes starting at s[pos] == '"'; pos ends after the quote.
std::optional<std::u16string> ReadQuoted(std::u16string_view s, size_t& pos) {
    if (pos >= s.size() || s[pos] != u'"') return std::nullopt;
    std::u16string out;
    for (++pos; pos < s.size(); ++pos) {
        // The character after a backslash is taken as it is, whichever it is, so an escaped quote
        // does not end the text.
        if (s[pos] == u'\\' && pos + 1 < s.size()) {
            out += s[++pos];
        } else if (s[pos] == u'"') {
            ++pos;
            return out;
        } else {
            out += s[pos];
        }
    }
    // Without a closing quote the text read so far is given up.
    return std::nullopt;
}

// Anything but a hex digit separates bytes, and two digits complete a byte without a separator. A
// lone digit counts as a byte too: 41,0,4 gives 41 00 04.
std::string HexBytes(std::u16string_view list) {
    std::string bytes;
    int digits = 0, value = 0;
    for (char16_t c : list) {
        int d = (c >= u'0' && c <= u'9')   ? c - u'0'
                : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                           : -1;
        if (d < 0) {
            if (digits > 0) bytes += static_cast<char>(value);
            digits = value = 0;
            continue;
        }
        value = value * 16 + d;
        if (++digits == 2) {
            bytes += static_cast<char>(value);
            digits = value = 0;
        }
    }
    if (digits > 0) bytes += static_cast<char>(value);
    return bytes;
}

}  // namespace

ClassesRoot::ClassesRoot() {
    // The root key has to exist from the start, because the recursion in MakeKey ends at it.
    Clear();
}
ClassesRoot::~ClassesRoot() = default;

std::string ClassesRoot::DefaultFolder() {
    std::string settings = SettingsStore::DefaultPath();
    return settings.substr(0, settings.rfind('/')) + "/classes-root";
}

ClassesRoot& ClassesRoot::Instance() {
    // The static's initialiser runs once, even with several threads calling. The object is never
    // deleted, so it can still be used while the program exits.
    static ClassesRoot* store = [] {
        auto* s = new ClassesRoot();
        const std::string folder = DefaultFolder();
        std::vector<std::string> files;
        // A folder that cannot be opened just leaves the store with no files to load.
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name.size() > 4 &&
                    CaseFold::EqualsNoCase(FromUtf8(name.substr(name.size() - 4)), u".reg"))
                    files.push_back(folder + "/" + name);
            }
            ::closedir(dir);
        }
        // readdir gives no fixed order. Sorting makes the outcome repeatable where files set the
        // same value: b.reg is loaded after a.reg and wins.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            try {
                s->LoadRegFile(f);
            } catch (const VBError&) {
                // An unreadable file leaves its classes unregistered.
            }
        }
        return s;
    }();
    return *store;
}

void ClassesRoot::Clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    keys_.clear();
    keys_.emplace(u"", Key{});
}

// Both paths are cut at their last backslash in step, the folded one for the lookup and the other
// for the name. For foo\bar a missing foo is made first. An existing key keeps the spelling it was
// made with.
ClassesRoot::Key& ClassesRoot::MakeKey(const std::u16string& foldedPath, std::u16string_view name) {
    auto it = keys_.find(foldedPath);
    if (it != keys_.end()) return it->second;
    size_t slash = foldedPath.rfind(u'\\');
    std::u16string parent = slash == std::u16string::npos ? u"" : foldedPath.substr(0, slash);
    size_t nameSlash = name.rfind(u'\\');
    std::u16string_view parentName = nameSlash == std::u16string_view::npos ? u"" : name.substr(0, nameSlash);
    std::u16string_view last = nameSlash == std::u16string_view::npos ? name : name.substr(nameSlash + 1);
    Key& parentKey = MakeKey(parent, parentName);
    // This relies on map entries staying in place: parentKey is used after the insertion, and
    // children keep pointers to the stored key strings.
    auto [made, inserted] = keys_.try_emplace(foldedPath);
    parentKey.children.push_back(&made->first);
    made->second.name = std::u16string(last);
    return made->second;
}

void ClassesRoot::RemoveTree(const std::u16string& foldedPath) {
    auto it = keys_.find(foldedPath);
    // An unknown path is ignored, and the root is never removed.
    if (it == keys_.end() || foldedPath.empty()) return;
    // The children and the parent name the map's own key: they are copied, or let go of, before
    // the entry goes.
    const std::u16string path = foldedPath;
    std::vector<std::u16string> children;
    for (const std::u16string* child : it->second.children) children.push_back(*child);
    size_t slash = path.rfind(u'\\');
    auto parent = keys_.find(slash == std::u16string::npos ? u"" : path.substr(0, slash));
    // The child is found by the address of its key string, so this must come before the entry is
    // erased.
    if (parent != keys_.end()) std::erase(parent->second.children, &it->first);
    keys_.erase(it);
    // The parent entry is gone by now, so the calls for the children find no parent list to
    // update.
    for (const auto& child : children) RemoveTree(child);
}

// A byte order mark selects UTF-16 or UTF-8 and is cut off; without one the bytes are read as
// Windows-1252.
std::u16string ClassesRoot::DecodeRegBytes(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return FromUtf16Le(bytes.substr(2));
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return FromUtf8(bytes.substr(3));
    return FromCp1252(bytes);
}

void ClassesRoot::LoadRegFile(const std::string& filePath) {
    // A FIFO or device in the settings folder would block or never end: regular files only.
    std::string bytes;
    if (const int err = RegularFile::Read(filePath, bytes); err != 0) {
        if (err == ENOENT || err == EISDIR)
            throw VBError(53, "ClassesRoot.LoadRegFile", "File not found: " + filePath);
        throw VBError::FromErrno(err, "ClassesRoot.LoadRegFile", filePath);
    }
    // Decoded a line at a time: the whole file as UTF-16 would double what it holds.
    std::string_view rest = bytes;
    // The width of a code unit in bytes, which is also the step of the search for line ends.
    size_t unit = 1;
    std::u16string (*decode)(std::string_view) = FromCp1252;
    if (rest.starts_with("\xFF\xFE")) {
        rest.remove_prefix(2);
        unit = 2;
        decode = FromUtf16Le;
    } else if (rest.starts_with("\xEF\xBB\xBF")) {
        rest.remove_prefix(3);
        decode = [](std::string_view part) { return FromUtf8(part); };
    }
    bool ended = false;
    LoadLines([&](std::u16string& part) {
        if (ended || rest.empty()) return false;
        size_t end = 0;
        // In UTF-16 a line feed is 0A 00 at a unit boundary. Stepping by whole units and checking
        // both bytes keeps U+010A, stored as 0A 01, from ending a line.
        while (end + unit <= rest.size() && !(rest[end] == '\n' && (unit == 1 || rest[end + 1] == '\0')))
            end += unit;
        if (end + unit > rest.size()) {
            // The last line has no line feed. The rest is not shortened here, so the flag is what
            // stops the next call.
            part = decode(rest);
            ended = true;
        } else {
            part = decode(rest.substr(0, end));
            rest.remove_prefix(end + unit);
        }
        return true;
    });
}

void ClassesRoot::LoadRegText(std::u16string_view text) {
    size_t pos = 0;
    bool ended = false;
    LoadLines([&](std::u16string& part) {
        if (ended || pos >= text.size()) return false;
        size_t end = text.find(u'\n', pos);
        if (end == std::u16string_view::npos) {
            end = text.size();
            ended = true;
        }
        part = std::u16string(text.substr(pos, end - pos));
        pos = end + 1;
        return true;
    });
}

// The mutex is held for the whole load, so lookups see the text's changes all at once. The
// callback must not call a method that locks it, as std::mutex is not recursive.
void ClassesRoot::LoadLines(const std::function<bool(std::u16string&)>& next) {
    std::lock_guard<std::mutex> guard(mutex_);
    bool unicodeFile = true;
    // The key that value lines go to. It is null before the first section and after a removed or
    // foreign one, and values are then skipped.
    Key* current = nullptr;
    bool first = true;
    std::u16string physical;
    while (next(physical)) {
        // One logical line: a line ending in "\" continues on the next (long hex values), if any.
        std::u16string line;
        for (bool more = true; more; more = next(physical)) {
            std::u16string_view part = Trim(physical);
            // The first piece must contain =hex, so that other lines ending in a backslash do not
            // swallow the next. Later pieces lack it and are recognised below by the text already
            // gathered.
            if (!part.empty() && part.back() == u'\\' && part.find(u"=hex") != std::u16string_view::npos) {
                line += part.substr(0, part.size() - 1);
                continue;
            }
            if (!line.empty() && !part.empty() && part.back() == u'\\') {
                line += part.substr(0, part.size() - 1);
                continue;
            }
            line += part;
            break;
        }
        if (line.empty() || line[0] == u';') continue;
        // Only the first line that is neither empty nor a comment can be a header. REGEDIT4 means
        // that hex texts hold Windows-1252 bytes, not UTF-16.
        if (first) {
            first = false;
            if (line == u"REGEDIT4") {
                unicodeFile = false;
                continue;
            }
            if (StartsWithNoCase(line, u"Windows Registry Editor Version")) continue;
        }
        if (line.front() == u'[' && line.back() == u']') {
            std::u16string_view inner = std::u16string_view(line).substr(1, line.size() - 2);
            bool remove = !inner.empty() && inner.front() == u'-';
            if (remove) inner.remove_prefix(1);
            auto path = ClassesPath(Trim(inner));
            // Reset before the path is checked: values under a foreign key must not land in the
            // previous one, and no pointer may remain to a key that RemoveTree erases.
            current = nullptr;
            if (!path) continue;
            std::u16string folded = SettingsStore::FoldCase(*path);
            if (remove) {
                RemoveTree(folded);
            } else {
                current = &MakeKey(folded, *path);
            }
            continue;
        }
        if (current == nullptr) continue;
        std::u16string_view rest = line;
        std::u16string name;
        size_t p = 0;
        // The @ line sets the key's default value, which is kept under an empty name.
        if (rest.front() == u'@') {
            p = 1;
        } else {
            auto quoted = ReadQuoted(rest, p);
            if (!quoted) continue;
            name = std::move(*quoted);
        }
        while (p < rest.size() && (rest[p] == u' ' || rest[p] == u'\t')) ++p;
        if (p >= rest.size() || rest[p] != u'=') continue;
        std::u16string_view data = Trim(rest.substr(p + 1));
        std::optional<std::u16string> value;
        bool erase = false;
        // A bare - deletes the value, while a quoted one is ordinary text.
        if (data == u"-") {
            erase = true;
        } else if (!data.empty() && data.front() == u'"') {
            size_t q = 0;
            value = ReadQuoted(data, q);
        } else if (StartsWithNoCase(data, u"dword:")) {
            // The number is kept as decimal text: dword:00000010 becomes 16. With trailing
            // characters or more than eight digits the value stays unset and the line changes
            // nothing.
            std::string digits = ToUtf8(Trim(data.substr(6)));
            char* endPtr = nullptr;
            unsigned long v = std::strtoul(digits.c_str(), &endPtr, 16);
            if (!digits.empty() && endPtr && *endPtr == '\0' && digits.size() <= 8)
                value = FromUtf8(std::to_string(v));
        } else if (StartsWithNoCase(data, u"hex(1):") || StartsWithNoCase(data, u"hex(2):")) {
            // Both prefixes are seven characters long. Zero units at the end are terminators and
            // are removed below.
            std::string bytes = HexBytes(data.substr(7));
            std::u16string s = unicodeFile ? FromUtf16Le(bytes) : FromCp1252(bytes);
            while (!s.empty() && s.back() == 0) s.pop_back();
            value = std::move(s);
        }
        const std::u16string foldedName = SettingsStore::FoldCase(name);
        auto existing = std::find_if(current->values.begin(), current->values.end(), [&](const auto& nv) {
            return SettingsStore::FoldCase(nv.first) == foldedName;
        });
        if (erase) {
            if (existing != current->values.end()) current->values.erase(existing);
        } else if (value) {
            // A repeated name replaces the text but keeps its first spelling and place. Data of a
            // kind not handled above leaves an existing value alone.
            if (existing != current->values.end())
                existing->second = std::move(*value);
            else
                current->values.emplace_back(std::move(name), std::move(*value));
        }
    }
}

bool ClassesRoot::KeyExists(std::u16string_view keyPath) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return keys_.count(SettingsStore::FoldCase(NormalizePath(keyPath))) != 0;
}

// A missing key and a missing value both give nullopt. The text is returned as a copy, so it stays
// valid after the lock is released and the keys change.
std::optional<std::u16string> ClassesRoot::GetValue(std::u16string_view keyPath,
                                                    std::u16string_view valueName) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = keys_.find(SettingsStore::FoldCase(NormalizePath(keyPath)));
    if (it == keys_.end()) return std::nullopt;
    const std::u16string folded = SettingsStore::FoldCase(valueName);
    for (const auto& [n, v] : it->second.values)
        if (SettingsStore::FoldCase(n) == folded) return v;
    return std::nullopt;
}

std::vector<std::u16string> ClassesRoot::EnumSubKeys(std::u16string_view keyPath) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::u16string> names;
    auto it = keys_.find(SettingsStore::FoldCase(NormalizePath(keyPath)));
    if (it == keys_.end()) return names;
    // Direct children only, in the order they were made and with the spelling of their first
    // appearance.
    for (const std::u16string* child : it->second.children) {
        auto c = keys_.find(*child);
        if (c != keys_.end()) names.push_back(c->second.name);
    }
    return names;
}

}  // namespace codrovan
