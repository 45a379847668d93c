#include "toolkit/dialogs/CompiledHelp.h"

#include <chm_lib.h>

#include <algorithm>
#include <cctype>

#include "platform/Utf.h"

namespace codrovan {
namespace {

std::uint32_t Dword(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Word(std::string_view bytes, std::size_t at) {
    if (at + 2 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Window names are matched as the help system matches them, without regard to case.
std::string Folded(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

std::string Normalized(std::string_view topic) {
    std::string path(topic);
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.starts_with("./")) path.erase(0, 2);
    if (!path.starts_with('/')) path.insert(path.begin(), '/');
    return path;
}

}  // namespace

std::unique_ptr<CompiledHelp> CompiledHelp::Open(const std::u16string& path) {
    if (path.empty()) return nullptr;
    chmFile* file = chm_open(ToUtf8(path).c_str());
    if (!file) return nullptr;
    std::unique_ptr<CompiledHelp> help(new CompiledHelp(file));
    help->ReadTables();
    return help;
}

CompiledHelp::CompiledHelp(chmFile* file) : file_(file) {}

CompiledHelp::~CompiledHelp() {
    chm_close(file_);
}

std::optional<std::string> CompiledHelp::Read(std::string_view path) const {
    chmUnitInfo unit{};
    if (chm_resolve_object(file_, std::string(path).c_str(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // The help files this reads are small; a damaged length is cut rather than trusted.
    constexpr LONGUINT64 kLimit = 64u << 20;
    std::string bytes(static_cast<std::size_t>(std::min(unit.length, kLimit)), '\0');
    const LONGINT64 got = chm_retrieve_object(file_, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                              static_cast<LONGINT64>(bytes.size()));
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

std::string CompiledHelp::StringAt(std::uint32_t offset) const {
    if (offset >= strings_.size()) return {};
    const std::size_t end = strings_.find('\0', offset);
    return strings_.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
}

void CompiledHelp::ReadTables() {
    strings_ = Read("/#STRINGS").value_or(std::string());

    // #SYSTEM: a version, then records of code, length and data; 2 the default page, 5 the
    // default window.
    const std::string system = Read("/#SYSTEM").value_or(std::string());
    for (std::size_t at = 4; at + 4 <= system.size();) {
        const std::uint16_t code = Word(system, at), length = Word(system, at + 2);
        if (at + 4 + length > system.size()) break;
        std::string data = system.substr(at + 4, length);
        if (const auto nul = data.find('\0'); nul != std::string::npos) data.resize(nul);
        if (code == 2) defaultTopic_ = data;
        if (code == 5) defaultWindow_ = Folded(data);
        at += 4 + length;
    }

    // #IVB: the byte count, then pairs of context number and offset of the page in #STRINGS.
    const std::string ivb = Read("/#IVB").value_or(std::string());
    const std::size_t end = std::min<std::size_t>(ivb.size(), 4 + std::size_t{Dword(ivb, 0)});
    for (std::size_t at = 4; at + 8 <= end; at += 8)
        contexts_.emplace(static_cast<std::int32_t>(Dword(ivb, at)), Dword(ivb, at + 4));

    // #WINDOWS: a count and an entry size, then the entries; names, caption and pages are
    // offsets in #STRINGS.
    const std::string windows = Read("/#WINDOWS").value_or(std::string());
    const std::uint32_t count = Dword(windows, 0), size = Dword(windows, 4);
    if (size >= 0x70)
        for (std::uint32_t i = 0; i < count && 8 + std::size_t{i + 1} * size <= windows.size(); ++i) {
            const std::size_t at = 8 + std::size_t{i} * size;
            Window window{StringAt(Dword(windows, at + 0x14)), StringAt(Dword(windows, at + 0x68))};
            if (window.home.empty()) window.home = StringAt(Dword(windows, at + 0x6C));
            windows_.emplace(Folded(StringAt(Dword(windows, at + 0x08))), std::move(window));
        }
}

std::string CompiledHelp::PagePath(std::string_view topic) const {
    if (topic.empty()) topic = defaultTopic_;
    if (topic.empty()) return {};
    // An anchor or a query names a place in the page, not another page.
    std::string path = Normalized(topic.substr(0, topic.find_first_of("#?")));
    chmUnitInfo unit{};
    if (path.size() > 1 && !path.ends_with('/') &&
        chm_resolve_object(file_, path.c_str(), &unit) == CHM_RESOLVE_SUCCESS)
        return path;
    return {};
}

std::string CompiledHelp::ContextPage(std::int32_t contextId) const {
    const auto found = contexts_.find(contextId);
    if (found == contexts_.end()) return {};
    const std::string target = StringAt(found->second);
    // Some compilers store the page as the full path it had on the compiling machine: the
    // shortest tail the file holds is the page.
    if (std::string page = PagePath(target); !page.empty()) return page;
    for (std::size_t slash = target.find('/'); slash != std::string::npos;
         slash = target.find('/', slash + 1))
        if (std::string page = PagePath(std::string_view(target).substr(slash + 1)); !page.empty())
            return page;
    return {};
}

std::optional<CompiledHelp::Window> CompiledHelp::FindWindow(std::string_view name) const {
    const std::string key = name.empty() ? defaultWindow_ : Folded(name);
    if (const auto found = windows_.find(key); found != windows_.end()) return found->second;
    if (name.empty()) return Window{};
    return std::nullopt;
}

}  // namespace codrovan
