#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "platform/CaseFold.h"
#include "platform/FileSave.h"
#include "platform/RegularFile.h"
#include "platform/UserDirs.h"
#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan {

// File layout (UTF-8):
//   ; comment
//   [Section\Subsection]
//   Name=Value
// In names, values and section paths "%", control characters and (in names) "=" and a leading
// "[" or ";" are written as %XX so that every value, line breaks included, survives a round trip.
// The file is the user's as much as the program's: it is kept as its lines, and a change edits
// only the lines of the values it changes, so comments, blank lines, line ends and the order of
// everything else stay as they were written.
struct SettingsStore::Content {
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n" or "" (the last line without one)
    };
    struct Section {
        std::u16string name;
        std::vector<std::pair<std::u16string, std::u16string>> values;
        // Folded name -> position in values: a section of many keys is read and indexed by
        // lookups, never by a scan of its values for each key.
        std::unordered_map<std::u16string, size_t> positions;
    };
    bool bom = false;
    std::string lineEnd = "\n";  // of the lines a change adds: the file's first line end
    std::vector<Line> lines;
    // What the lines say, derived from them after each change.
    std::vector<Section> sections;
    std::unordered_map<std::u16string, size_t> index;  // folded name -> position in sections
    std::int64_t steps = 0;                            // of reading and indexing the file

    // Returns the steps it took: one for each line and each name looked up.
    std::int64_t Reindex();
    const Section* Find(std::u16string_view name) const {
        auto it = index.find(FoldCase(name));
        return it == index.end() ? nullptr : &sections[it->second];
    }
};

namespace {

std::u16string NormalizeSection(std::u16string_view section) {
    while (!section.empty() && section.front() == u'\\') section.remove_prefix(1);
    while (!section.empty() && section.back() == u'\\') section.remove_suffix(1);
    return std::u16string(section);
}

// Whether a section is the one of the folded path or one of its subsections.
bool IsAtOrBelow(std::u16string_view sectionName, const std::u16string& foldedPath) {
    const std::u16string name = SettingsStore::FoldCase(sectionName);
    return name == foldedPath ||
           (name.size() > foldedPath.size() && name.compare(0, foldedPath.size(), foldedPath) == 0 &&
            name[foldedPath.size()] == u'\\');
}

std::string Encode(std::u16string_view text, bool isName) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        bool escape = c == u'%' || c < 0x20 || c == 0x7F;
        if (isName && (c == u'=' || (i == 0 && (c == u'[' || c == u';')))) escape = true;
        if (escape) {
            static const char16_t* hex = u"0123456789ABCDEF";
            out += u'%';
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    return ToUtf8(out);
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

std::u16string Decode(std::string_view bytes) {
    std::u16string text = FromUtf8(bytes);
    if (text.find(u'%') == std::u16string::npos) return text;
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += char16_t(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One line of the file as the store reads it.
struct ParsedLine {
    enum Kind { Other, Header, Value } kind = Other;
    std::u16string section;      // Header: the section path
    std::u16string name, value;  // Value
    size_t separator = 0;        // Value: position of "=" in the line
};

ParsedLine ParseLine(std::string_view line) {
    ParsedLine parsed;
    if (line.empty() || line.front() == ';') return parsed;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
        parsed.kind = ParsedLine::Header;
        parsed.section = NormalizeSection(Decode(line.substr(1, line.size() - 2)));
        return parsed;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return parsed;
    parsed.kind = ParsedLine::Value;
    parsed.name = Decode(line.substr(0, eq));
    parsed.value = Decode(line.substr(eq + 1));
    parsed.separator = eq;
    return parsed;
}

std::string ValueLine(std::u16string_view name, std::u16string_view value) {
    return Encode(name, true) + "=" + Encode(value, false);
}

std::string HeaderLine(std::u16string_view section) {
    return "[" + Encode(section, false) + "]";
}

// Each line with the folded path of the section it belongs to (values before any header belong
// to the section ""), parsed once for one change.
struct LineMap {
    std::vector<ParsedLine> parsed;
    std::vector<std::u16string> section;  // folded
};

LineMap MapLines(const SettingsStore::Content& content) {
    LineMap map;
    map.parsed.reserve(content.lines.size());
    map.section.reserve(content.lines.size());
    std::u16string current;
    for (const auto& line : content.lines) {
        ParsedLine parsed = ParseLine(line.text);
        if (parsed.kind == ParsedLine::Header) current = SettingsStore::FoldCase(parsed.section);
        map.section.push_back(current);
        map.parsed.push_back(std::move(parsed));
    }
    return map;
}

using Line = SettingsStore::Content::Line;

// Inserts lines at a position; a last line without a line end gets one first. A last line whose
// text ends in a carriage return gets CR LF, so that reading the file again leaves that return in
// the text, as it was read before.
void InsertLines(SettingsStore::Content& content, size_t at, std::vector<std::string> texts) {
    if (texts.empty()) return;
    if (at > 0 && content.lines[at - 1].end.empty()) {
        Line& last = content.lines[at - 1];
        last.end = !last.text.empty() && last.text.back() == '\r' ? "\r\n" : content.lineEnd;
    }
    std::vector<Line> added;
    for (auto& text : texts) added.push_back({std::move(text), content.lineEnd});
    content.lines.insert(content.lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
}

// Where a value line of a section goes: after its last header or value line; npos when the
// file has none of it.
size_t EndOfSection(const LineMap& map, const std::u16string& folded) {
    size_t end = std::string::npos;
    for (size_t i = 0; i < map.parsed.size(); ++i)
        if (map.section[i] == folded && map.parsed[i].kind != ParsedLine::Other) end = i + 1;
    return end;
}

// Removes the sections the predicate picks: each header with the lines after it up to the next
// header, the comments and blank lines right before that header staying (they are more often the
// next section's). Values before any header belong to "". Returns where the first removed header
// stood (npos when none).
template <class Pick>
size_t RemoveSections(SettingsStore::Content& content, Pick&& pick, bool& removed) {
    const LineMap map = MapLines(content);
    const size_t count = content.lines.size();
    std::vector<bool> drop(count, false);
    size_t first = std::string::npos;
    size_t i = 0;
    // Before the first header: the values only.
    if (pick(std::u16string()))
        for (; i < count && map.parsed[i].kind != ParsedLine::Header; ++i)
            if (map.parsed[i].kind == ParsedLine::Value) drop[i] = true;
    for (i = 0; i < count; ++i) {
        if (map.parsed[i].kind != ParsedLine::Header || !pick(map.section[i])) continue;
        if (first == std::string::npos) first = i;
        size_t next = i + 1;
        while (next < count && map.parsed[next].kind != ParsedLine::Header) ++next;
        size_t last = next;
        while (last > i + 1 && map.parsed[last - 1].kind == ParsedLine::Other &&
               (content.lines[last - 1].text.empty() || content.lines[last - 1].text.front() == ';'))
            --last;
        for (size_t k = i; k < last; ++k) drop[k] = true;
    }
    std::vector<Line> kept;
    size_t firstKept = std::string::npos;
    for (size_t k = 0; k < count; ++k) {
        if (k == first) firstKept = kept.size();
        if (drop[k]) {
            removed = true;
            continue;
        }
        kept.push_back(std::move(content.lines[k]));
    }
    content.lines = std::move(kept);
    return firstKept;
}

std::string DirectoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void MakeDirectories(const std::string& dir) {
    if (dir.empty() || dir == "/" || dir == ".") return;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return;
    MakeDirectories(DirectoryOf(dir));
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw VBError::FromErrno(errno, "SettingsStore.Write", dir);
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

std::shared_ptr<SettingsStore::Content> Parse(std::string_view bytes);

}  // namespace

std::u16string SettingsStore::FoldCase(std::u16string_view text) {
    return CaseFold::LowerText(text);
}

// A name given twice in a section has its first place and its last value, as two writes would.
std::int64_t SettingsStore::Content::Reindex() {
    sections.clear();
    index.clear();
    std::int64_t steps = 0;
    Section* current = nullptr;
    for (const auto& line : lines) {
        ++steps;
        ParsedLine parsed = ParseLine(line.text);
        if (parsed.kind == ParsedLine::Other) continue;
        const std::u16string& sectionName =
            parsed.kind == ParsedLine::Header ? parsed.section : std::u16string();
        if (parsed.kind == ParsedLine::Header || current == nullptr) {
            auto [it, added] = index.emplace(FoldCase(sectionName), sections.size());
            if (added) sections.push_back({sectionName, {}, {}});
            current = &sections[it->second];
            if (parsed.kind == ParsedLine::Header) continue;
        }
        ++steps;
        auto [at, added] = current->positions.emplace(FoldCase(parsed.name), current->values.size());
        if (added)
            current->values.emplace_back(std::move(parsed.name), std::move(parsed.value));
        else
            current->values[at->second].second = std::move(parsed.value);
    }
    return steps;
}

namespace {

std::shared_ptr<SettingsStore::Content> Parse(std::string_view bytes) {
    auto content = std::make_shared<SettingsStore::Content>();
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        content->bom = true;
        bytes.remove_prefix(3);
    }
    // A new file says whose it is.
    if (bytes.empty()) content->lines.push_back({"; Codrovan settings", "\n"});
    bool endSeen = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        std::string_view line =
            bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        std::string lineEnd;
        if (end != std::string_view::npos) {
            lineEnd = "\n";
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                lineEnd = "\r\n";
            }
            if (!endSeen) content->lineEnd = lineEnd;
            endSeen = true;
        }
        content->lines.push_back({std::string(line), std::move(lineEnd)});
        pos = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    content->steps = content->Reindex();
    return content;
}

std::string Serialize(const SettingsStore::Content& content) {
    std::string out = content.bom ? "\xEF\xBB\xBF" : "";
    for (const auto& line : content.lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

}  // namespace

SettingsStore& SettingsStore::Instance() {
    return ForApplication("codrovan");
}

SettingsStore& SettingsStore::ForApplication(std::string_view application) {
    static std::mutex storesMutex;
    static std::unordered_map<std::string, std::unique_ptr<SettingsStore>> stores;
    std::lock_guard<std::mutex> guard(storesMutex);
    auto& store = stores[std::string(application)];
    if (!store) store = std::make_unique<SettingsStore>(ApplicationPath(application));
    return *store;
}

std::string SettingsStore::DefaultPath() {
    return ApplicationPath("codrovan");
}

std::string SettingsStore::ApplicationPath(std::string_view application) {
    return UserDirs::ConfigHome() + "/" + std::string(application) + "/settings.ini";
}

SettingsStore::SettingsStore(std::string filePath) : path_(std::move(filePath)) {}

SettingsStore::~SettingsStore() = default;

std::shared_ptr<const SettingsStore::Content> SettingsStore::Current() const {
    std::lock_guard<std::mutex> guard(mutex_);
    // A FIFO or device in place of the settings file would block or never end: such a thing
    // holds no settings.
    struct stat st {};
    FileDescriptor fd(RegularFile::Open(path_, st));
    Stamp stamp;
    if (fd.Get() < 0) {
        if (errno != ENOENT && errno != ENOTDIR) throw VBError::FromErrno(errno, "SettingsStore.Read", path_);
    } else {
        if (st.st_size > RegularFile::kMaxBytes) throw VBError::FromErrno(EFBIG, "SettingsStore.Read", path_);
        stamp.exists = true;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = static_cast<std::uint64_t>(st.st_size);
        stamp.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp.ctimeNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    }
    if (cache_ && stamp == cacheStamp_) return cache_;
    std::string bytes;
    if (fd.Get() >= 0) {
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw VBError::FromErrno(errno, "SettingsStore.Read", path_);
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
    }
    cache_ = Parse(bytes);
    cacheStamp_ = stamp;
    steps_ += cache_->steps;
    return cache_;
}

template <class Change>
void SettingsStore::Modify(const char* operation, Change&& change) {
    const std::string source = std::string("SettingsStore.") + operation;
    // A change that changes nothing of the file as it is touches nothing: no folder, lock file or
    // settings file is made for it, and the user's file keeps its time.
    {
        Content unchanged(*Current());
        if (!change(unchanged)) return;
    }
    const std::string dir = DirectoryOf(path_);
    MakeDirectories(dir);
    FileDescriptor lock(::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.Get() < 0) throw VBError::FromErrno(errno, source, path_ + ".lock");
    while (::flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) throw VBError::FromErrno(errno, source, path_ + ".lock");
    }
    // Under the lock the file on disk is the truth: start from it, never from an older copy.
    auto content = std::make_shared<Content>(*Current());
    if (!change(*content)) return;
    steps_ += content->Reindex();
    // The settings are the user's own: a new file is readable by nobody else.
    if (const int err = SaveFileAtomically(path_, Serialize(*content), 0600); err != 0)
        throw VBError::FromErrno(err, source, path_);
    // The next read picks the new file up through its changed stamp.
}

std::optional<std::u16string> SettingsStore::Read(std::u16string_view section,
                                                  std::u16string_view name) const {
    auto content = Current();
    const Content::Section* s = content->Find(NormalizeSection(section));
    if (s == nullptr) return std::nullopt;
    ++steps_;
    const auto it = s->positions.find(FoldCase(name));
    if (it == s->positions.end()) return std::nullopt;
    return s->values[it->second].second;
}

namespace {

// Sets one value: the line that gives it now is rewritten (its name as the user spelt it), or a
// line is added at the end of its section, or the section at the end of the file.
bool SetValue(SettingsStore::Content& content, const std::u16string& sectionName, std::u16string_view name,
              std::u16string_view value) {
    const LineMap map = MapLines(content);
    const std::u16string section = SettingsStore::FoldCase(sectionName);
    const std::u16string folded = SettingsStore::FoldCase(name);
    for (size_t i = map.parsed.size(); i-- > 0;) {
        const ParsedLine& line = map.parsed[i];
        if (line.kind != ParsedLine::Value || map.section[i] != section ||
            SettingsStore::FoldCase(line.name) != folded)
            continue;
        if (line.value == value) return false;
        std::string& text = content.lines[i].text;
        text = text.substr(0, line.separator + 1) + Encode(value, false);
        return true;
    }
    const size_t end = EndOfSection(map, section);
    if (end != std::string::npos) {
        InsertLines(content, end, {ValueLine(name, value)});
    } else {
        InsertLines(content, content.lines.size(), {HeaderLine(sectionName), ValueLine(name, value)});
    }
    return true;
}

}  // namespace

void SettingsStore::Write(std::u16string_view section, std::u16string_view name, std::u16string_view value) {
    const std::u16string sectionName = NormalizeSection(section);
    Modify("Write", [&](Content& content) { return SetValue(content, sectionName, name, value); });
}

void SettingsStore::WriteValues(std::u16string_view section,
                                const std::vector<std::pair<std::u16string, std::u16string>>& values) {
    const std::u16string sectionName = NormalizeSection(section);
    Modify("WriteValues", [&](Content& content) {
        bool changed = false;
        for (const auto& [name, value] : values)
            changed = SetValue(content, sectionName, name, value) || changed;
        return changed;
    });
}

void SettingsStore::DeleteValue(std::u16string_view section, std::u16string_view name) {
    const std::u16string folded = FoldCase(NormalizeSection(section));
    const std::u16string foldedName = FoldCase(name);
    Modify("DeleteValue", [&](Content& content) {
        const LineMap map = MapLines(content);
        bool removed = false;
        for (size_t i = map.parsed.size(); i-- > 0;) {
            if (map.parsed[i].kind != ParsedLine::Value || map.section[i] != folded ||
                FoldCase(map.parsed[i].name) != foldedName)
                continue;
            content.lines.erase(content.lines.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
        return removed;
    });
}

void SettingsStore::DeleteSection(std::u16string_view section) {
    const std::u16string folded = FoldCase(NormalizeSection(section));
    Modify("DeleteSection", [&](Content& content) {
        bool removed = false;
        RemoveSections(
            content, [&](const std::u16string& name) { return folded.empty() || IsAtOrBelow(name, folded); },
            removed);
        return removed;
    });
}

void SettingsStore::ReplaceSection(std::u16string_view section,
                                   const std::vector<std::pair<std::u16string, std::u16string>>& values) {
    const std::u16string sectionName = NormalizeSection(section);
    const std::u16string folded = FoldCase(sectionName);
    std::vector<std::pair<std::u16string, std::u16string>> merged;
    std::unordered_map<std::u16string, size_t> position;
    for (const auto& [name, value] : values) {
        auto [it, added] = position.emplace(FoldCase(name), merged.size());
        if (added)
            merged.emplace_back(name, value);
        else
            merged[it->second].second = value;
    }
    Modify("ReplaceSection", [&](Content& content) {
        const Content::Section* now = content.Find(sectionName);
        if (now == nullptr ? merged.empty() : now->values == merged) return false;
        // The new values take the place of the old ones (the first of them), a line that stays
        // the same kept as written; the section's comments stay where they are.
        const LineMap map = MapLines(content);
        std::unordered_map<std::string, std::string> unchanged;  // new line -> line as written
        size_t at = std::string::npos;
        std::vector<Line> kept;
        for (size_t i = 0; i < map.parsed.size(); ++i) {
            const ParsedLine& line = map.parsed[i];
            if (line.kind == ParsedLine::Value && map.section[i] == folded) {
                if (at == std::string::npos) at = kept.size();
                unchanged.emplace(ValueLine(line.name, line.value), content.lines[i].text);
                continue;
            }
            kept.push_back(std::move(content.lines[i]));
        }
        content.lines = std::move(kept);
        std::vector<std::string> added;
        for (const auto& [name, value] : merged) {
            std::string text = ValueLine(name, value);
            if (auto it = unchanged.find(text); it != unchanged.end()) text = it->second;
            added.push_back(std::move(text));
        }
        if (at == std::string::npos) {
            const size_t end = EndOfSection(MapLines(content), folded);
            if (end != std::string::npos) {
                at = end;
            } else {
                at = content.lines.size();
                added.insert(added.begin(), HeaderLine(sectionName));
            }
        }
        InsertLines(content, at, std::move(added));
        return true;
    });
}

void SettingsStore::ReplaceTree(
    std::u16string_view section,
    const std::vector<std::pair<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>>>&
        sections) {
    const std::u16string root = NormalizeSection(section);
    const std::u16string folded = FoldCase(root);
    // The sections as they will be, each once, in the order given.
    std::vector<std::pair<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>>> tree;
    std::unordered_map<std::u16string, size_t> treeIndex;
    std::vector<std::unordered_map<std::u16string, size_t>> treePositions;  // per section: name -> value
    for (const auto& [relative, values] : sections) {
        const std::u16string sub = NormalizeSection(relative);
        const std::u16string path = sub.empty() ? root : root + u"\\" + sub;
        auto [it, added] = treeIndex.emplace(FoldCase(path), tree.size());
        if (added) {
            tree.push_back({path, {}});
            treePositions.emplace_back();
        }
        auto& target = tree[it->second].second;
        auto& positions = treePositions[it->second];
        for (const auto& [name, value] : values) {
            auto [at, addedName] = positions.emplace(FoldCase(name), target.size());
            if (addedName)
                target.emplace_back(name, value);
            else
                target[at->second].second = value;
        }
    }
    Modify("ReplaceTree", [&](Content& content) {
        // Nothing to do when the sections at and below the root are these already, in this order.
        std::vector<std::pair<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>>> now;
        for (const auto& s : content.sections)
            if (IsAtOrBelow(s.name, folded)) now.push_back({s.name, s.values});
        if (now.size() == tree.size() &&
            std::equal(now.begin(), now.end(), tree.begin(), [](const auto& a, const auto& b) {
                return FoldCase(a.first) == FoldCase(b.first) && a.second == b.second;
            }))
            return false;
        bool removed = false;
        size_t at = RemoveSections(
            content, [&](const std::u16string& name) { return IsAtOrBelow(name, folded); }, removed);
        if (at == std::string::npos) at = content.lines.size();
        std::vector<std::string> added;
        for (const auto& [path, values] : tree) {
            added.push_back(HeaderLine(path));
            for (const auto& [name, value] : values) added.push_back(ValueLine(name, value));
        }
        InsertLines(content, at, std::move(added));
        return true;
    });
}

std::vector<std::u16string> SettingsStore::EnumSubKeys(std::u16string_view section) const {
    auto content = Current();
    const std::u16string folded = FoldCase(NormalizeSection(section));
    std::vector<std::u16string> result;
    std::unordered_set<std::u16string> seen;
    for (const auto& s : content->sections) {
        std::u16string name = FoldCase(s.name);
        size_t start;
        if (folded.empty()) {
            if (name.empty()) continue;
            start = 0;
        } else {
            if (name.size() <= folded.size() + 1 || name.compare(0, folded.size(), folded) != 0 ||
                name[folded.size()] != u'\\')
                continue;
            start = folded.size() + 1;
        }
        size_t end = name.find(u'\\', start);
        if (end == std::u16string::npos) end = name.size();
        std::u16string key = name.substr(start, end - start);
        if (!seen.insert(key).second) continue;
        result.push_back(s.name.substr(start, end - start));
    }
    return result;
}

std::vector<std::pair<std::u16string, std::u16string>> SettingsStore::ReadSection(
    std::u16string_view section) const {
    auto content = Current();
    const Content::Section* s = content->Find(NormalizeSection(section));
    if (s == nullptr) return {};
    return s->values;
}

}  // namespace codrovan
