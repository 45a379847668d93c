#include "common/IniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "common/ExtFileread.h"
#include "common/Filename.h"
#include "common/TextView.h"
#include "platform/CodePage.h"
#include "platform/VBError.h"

namespace codrovan {
namespace {

// The profile functions trim blanks and tabs around names and values.
std::u16string_view TrimField(std::u16string_view text) {
    return TextView::Trim(text, TextView::Blanks::SpaceTab);
}

std::u16string_view Unquote(std::u16string_view value) {
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') return value.substr(1, value.size() - 2);
    return value;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return TextView::CompareNoCase(a, b) == 0;
}

}  // namespace

IniFile IniFile::Load(std::u16string_view path) {
    return Parse(ExtFileread::ReadTextFile(path, 0, 0));
}

IniFile IniFile::Parse(std::u16string_view text) {
    IniFile ini;
    SectionEntry* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of(u"\r\n", pos);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view line = TrimField(text.substr(pos, end - pos));
        pos = end + 1;
        if (end < text.size() && text[end] == u'\r' && pos < text.size() && text[pos] == u'\n') ++pos;
        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            const size_t close = line.find(u']');
            const std::u16string_view name =
                TrimField(line.substr(1, close == std::u16string_view::npos ? line.size() - 1 : close - 1));
            current = nullptr;
            for (auto& s : ini.sections_)
                if (SameName(s.name, name)) current = &s;
            if (current == nullptr) current = &ini.sections_.emplace_back(SectionEntry{std::u16string(name), {}});
            continue;
        }
        const size_t eq = line.find(u'=');
        // Lines before the first section and lines without "=" hold no key.
        if (current == nullptr || eq == std::u16string_view::npos) continue;
        const std::u16string_view key = TrimField(line.substr(0, eq));
        if (key.empty()) continue;
        bool seen = false;
        for (const auto& kv : current->values) seen = seen || SameName(kv.first, key);
        if (!seen) current->values.emplace_back(key, Unquote(TrimField(line.substr(eq + 1))));
    }
    return ini;
}

const IniFile::SectionEntry* IniFile::Find(std::u16string_view section) const {
    for (const auto& s : sections_)
        if (SameName(s.name, section)) return &s;
    return nullptr;
}

std::optional<std::u16string> IniFile::Get(std::u16string_view section, std::u16string_view key) const {
    if (const SectionEntry* s = Find(section))
        for (const auto& [name, value] : s->values)
            if (SameName(name, key)) return value;
    return std::nullopt;
}

IniFile::Values IniFile::Section(std::u16string_view section) const {
    const SectionEntry* s = Find(section);
    return s ? s->values : Values{};
}

void IniFile::Set(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    auto* s = const_cast<SectionEntry*>(Find(section));
    if (s == nullptr) s = &sections_.emplace_back(SectionEntry{std::u16string(section), {}});
    for (auto& kv : s->values) {
        if (SameName(kv.first, key)) {
            kv.second = value;
            return;
        }
    }
    s->values.emplace_back(key, value);
}

std::u16string IniFile::Text() const {
    std::u16string text;
    for (const auto& s : sections_) {
        text += u"[" + s.name + u"]\r\n";
        for (const auto& [key, value] : s.values) text += key + u"=" + value + u"\r\n";
    }
    return text;
}

void IniFile::Save(std::u16string_view path) const {
    const std::u16string text = Text();
    const int ansi = CodePage::SystemAnsiCodePage();
    std::string bytes = CodePage::CanEncode(text, ansi) ? CodePage::Encode(text, ansi)
                                                        : "\xEF\xBB\xBF" + CodePage::Encode(text, CodePage::kUtf8);
    const std::string native = Filename::ToNativePath(path);
    const std::string source = "IniFile.Save";
    if (native.empty()) throw VBError(76, source, "Path not found");
    // A name of its own beside the target, created exclusively with the mode any saved file gets.
    std::string temp = native;
    const size_t slash = temp.rfind('/');
    static std::atomic<int> counter{0};
    temp.insert(slash == std::string::npos ? 0 : slash + 1, ".");
    temp += "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw VBError::FromErrno(errno, source, {});
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return VBError::FromErrno(err, source, {});
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw fail(n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) throw fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw VBError::FromErrno(err, source, {});
    }
    if (::rename(temp.c_str(), native.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw VBError::FromErrno(err, source, {});
    }
}

}  // namespace codrovan
