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
struct SettingsStore::Content {
    struct Section {
        std::u16string name;
        std::vector<std::pair<std::u16string, std::u16string>> values;
    };
    std::vector<Section> sections;
    std::unordered_map<std::u16string, size_t> index;  // folded name -> position in sections

    void Reindex() {
        index.clear();
        for (size_t i = 0; i < sections.size(); ++i) index.emplace(FoldCase(sections[i].name), i);
    }
    const Section* Find(std::u16string_view name) const {
        auto it = index.find(FoldCase(name));
        return it == index.end() ? nullptr : &sections[it->second];
    }
    Section& Get(std::u16string_view name) {
        auto folded = FoldCase(name);
        auto it = index.find(folded);
        if (it != index.end()) return sections[it->second];
        sections.push_back({std::u16string(name), {}});
        index.emplace(std::move(folded), sections.size() - 1);
        return sections.back();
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

namespace {

std::shared_ptr<SettingsStore::Content> Parse(std::string_view bytes) {
    auto content = std::make_shared<SettingsStore::Content>();
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    SettingsStore::Content::Section* current = nullptr;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            current = &content->Get(NormalizeSection(Decode(line.substr(1, line.size() - 2))));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (current == nullptr) current = &content->Get(u"");
        std::u16string name = Decode(line.substr(0, eq));
        std::u16string value = Decode(line.substr(eq + 1));
        std::u16string folded = SettingsStore::FoldCase(name);
        bool replaced = false;
        for (auto& nv : current->values) {
            if (SettingsStore::FoldCase(nv.first) == folded) {
                nv.second = std::move(value);
                replaced = true;
                break;
            }
        }
        if (!replaced) current->values.emplace_back(std::move(name), std::move(value));
    }
    return content;
}

std::string Serialize(const SettingsStore::Content& content) {
    std::string out = "; Codrovan settings\n";
    for (const auto& section : content.sections) {
        out += '[';
        out += Encode(section.name, false);
        out += "]\n";
        for (const auto& [name, value] : section.values) {
            out += Encode(name, true);
            out += '=';
            out += Encode(value, false);
            out += '\n';
        }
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
    return cache_;
}

template <class Change>
void SettingsStore::Modify(const char* operation, Change&& change) {
    const std::string source = std::string("SettingsStore.") + operation;
    const std::string dir = DirectoryOf(path_);
    MakeDirectories(dir);
    FileDescriptor lock(::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.Get() < 0) throw VBError::FromErrno(errno, source, path_ + ".lock");
    while (::flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) throw VBError::FromErrno(errno, source, path_ + ".lock");
    }
    // Under the lock the file on disk is the truth: start from it, never from an older copy.
    auto current = Current();
    auto content = std::make_shared<Content>(*current);
    if (!change(*content)) return;
    content->Reindex();
    const std::string bytes = Serialize(*content);

    std::string tempPath = path_ + ".XXXXXX";
    FileDescriptor temp(::mkostemp(tempPath.data(), O_CLOEXEC));
    if (temp.Get() < 0) throw VBError::FromErrno(errno, source, tempPath);
    auto fail = [&](int err) {
        ::unlink(tempPath.c_str());
        return VBError::FromErrno(err, source, path_);
    };
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(temp.Get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw fail(errno);
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(temp.Get()) != 0) throw fail(errno);
    if (::close(temp.Release()) != 0) throw fail(errno);
    if (::rename(tempPath.c_str(), path_.c_str()) != 0) throw fail(errno);
    FileDescriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() >= 0) ::fsync(dirFd.Get());
    // The next read picks the new file up through its changed stamp.
}

std::optional<std::u16string> SettingsStore::Read(std::u16string_view section,
                                                  std::u16string_view name) const {
    auto content = Current();
    const Content::Section* s = content->Find(NormalizeSection(section));
    if (s == nullptr) return std::nullopt;
    const std::u16string folded = FoldCase(name);
    for (const auto& [n, v] : s->values)
        if (FoldCase(n) == folded) return v;
    return std::nullopt;
}

void SettingsStore::Write(std::u16string_view section, std::u16string_view name, std::u16string_view value) {
    const std::u16string sectionName = NormalizeSection(section);
    Modify("Write", [&](Content& content) {
        auto& s = content.Get(sectionName);
        const std::u16string folded = FoldCase(name);
        for (auto& nv : s.values) {
            if (FoldCase(nv.first) == folded) {
                if (nv.second == value) return false;
                nv.second = std::u16string(value);
                return true;
            }
        }
        s.values.emplace_back(std::u16string(name), std::u16string(value));
        return true;
    });
}

void SettingsStore::DeleteValue(std::u16string_view section, std::u16string_view name) {
    const std::u16string sectionName = NormalizeSection(section);
    Modify("DeleteValue", [&](Content& content) {
        auto it = content.index.find(FoldCase(sectionName));
        if (it == content.index.end()) return false;
        auto& values = content.sections[it->second].values;
        const std::u16string folded = FoldCase(name);
        for (auto v = values.begin(); v != values.end(); ++v) {
            if (FoldCase(v->first) == folded) {
                values.erase(v);
                return true;
            }
        }
        return false;
    });
}

void SettingsStore::DeleteSection(std::u16string_view section) {
    const std::u16string folded = FoldCase(NormalizeSection(section));
    Modify("DeleteSection", [&](Content& content) {
        const size_t before = content.sections.size();
        std::erase_if(content.sections, [&](const Content::Section& s) {
            return folded.empty() || IsAtOrBelow(s.name, folded);
        });
        return content.sections.size() != before;
    });
}

void SettingsStore::ReplaceSection(std::u16string_view section,
                                   const std::vector<std::pair<std::u16string, std::u16string>>& values) {
    const std::u16string sectionName = NormalizeSection(section);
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
        if (merged.empty() && content.Find(sectionName) == nullptr) return false;
        auto& s = content.Get(sectionName);
        if (s.values == merged) return false;
        s.values = merged;
        return true;
    });
}

void SettingsStore::ReplaceTree(
    std::u16string_view section,
    const std::vector<std::pair<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>>>&
        sections) {
    const std::u16string root = NormalizeSection(section);
    const std::u16string folded = FoldCase(root);
    Modify("ReplaceTree", [&](Content& content) {
        std::erase_if(content.sections,
                      [&](const Content::Section& s) { return IsAtOrBelow(s.name, folded); });
        content.Reindex();
        for (const auto& [relative, values] : sections) {
            const std::u16string sub = NormalizeSection(relative);
            auto& s = content.Get(sub.empty() ? root : root + u"\\" + sub);
            for (const auto& [name, value] : values) {
                const std::u16string key = FoldCase(name);
                auto same = std::find_if(s.values.begin(), s.values.end(),
                                         [&](const auto& nv) { return FoldCase(nv.first) == key; });
                if (same != s.values.end())
                    same->second = value;
                else
                    s.values.emplace_back(name, value);
            }
        }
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
