#include "readers/binaries/AssemblyStore.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/PathResolve.h"
#include "platform/Utf.h"

namespace codrovan {

namespace {

namespace fs = std::filesystem;

// The entry of a folder whose name equals name without regard to case; empty when none. The
// case look-up reads each folder once while it stays as it was (and once per analysis while an
// analysis runs), not once for each reference of each project.
fs::path FindEntry(const fs::path& folder, std::u16string_view name, bool wantFolder) {
    bool missing = false;
    const std::optional<std::string> native =
        PathResolve::ToNative(FromUtf8((folder / ToUtf8(name)).string()), missing);
    if (!native || missing) return {};
    std::error_code error;
    if (wantFolder ? fs::is_directory(*native, error) : fs::is_regular_file(*native, error))
        return fs::path(*native);
    return {};
}

// "4.0.0.0" as numbers for ordering; parts that are no numbers count as 0.
std::vector<long> VersionParts(std::u16string_view version) {
    std::vector<long> parts(1, 0);
    for (const char16_t c : version) {
        if (c == u'.')
            parts.push_back(0);
        else if (c >= u'0' && c <= u'9' && parts.back() < 100000000)
            parts.back() = parts.back() * 10 + (c - u'0');
    }
    return parts;
}

bool SameCulture(std::u16string_view a, std::u16string_view b) {
    auto neutral = [](std::u16string_view c) {
        return c.empty() || PathResolve::EqualsNoCase(c, u"neutral");
    };
    return neutral(a) ? neutral(b) : PathResolve::EqualsNoCase(a, b);
}

}  // namespace

bool AssemblyStore::IsFrameworkToken(std::u16string_view token) {
    return std::any_of(kFrameworkTokens.begin(), kFrameworkTokens.end(),
                       [&](const char16_t* known) { return PathResolve::EqualsNoCase(token, known); });
}

bool AssemblyStore::IsNewer(std::u16string_view a, std::u16string_view b) {
    return VersionParts(a) > VersionParts(b);
}

AssemblyStore& AssemblyStore::Instance() {
    static AssemblyStore store;
    return store;
}

std::vector<std::u16string> AssemblyStore::DefaultFolders() {
    std::vector<std::u16string> folders;
    if (const char* configured = std::getenv("CODROVAN_ASSEMBLY_FOLDERS")) {
        const std::u16string text = FromUtf8(configured);
        std::u16string_view rest = text;
        while (!rest.empty()) {
            const size_t colon = rest.find(u':');
            const std::u16string_view folder = rest.substr(0, colon);
            if (!folder.empty()) folders.emplace_back(folder);
            if (colon == std::u16string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        return folders;
    }
    for (const char16_t* folder : {u"/usr/lib/mono", u"/usr/lib/mono/4.5"}) {
        std::error_code error;
        if (fs::is_directory(fs::path(ToUtf8(folder)), error)) folders.emplace_back(folder);
    }
    return folders;
}

std::vector<AssemblyStore::Candidate> AssemblyStore::Candidates(std::u16string_view name,
                                                                std::u16string_view version,
                                                                std::u16string_view culture,
                                                                std::u16string_view publicKeyToken) const {
    std::vector<Candidate> candidates;
    if (name.empty() || name.find_first_of(u"/\\") != std::u16string_view::npos || name == u"." ||
        name == u"..")
        return candidates;
    const std::u16string fileName = std::u16string(name) + u".dll";
    for (const std::u16string& folderText : folders_) {
        const fs::path folder(ToUtf8(folderText));
        const fs::path cache = FindEntry(folder, u"gac", true);
        const fs::path versions = cache.empty() ? fs::path() : FindEntry(cache, name, true);
        if (!versions.empty()) {
            struct Found {
                std::vector<long> version;
                fs::path file;
                std::u16string text;
            };
            std::vector<Found> found;
            std::error_code error;
            for (fs::directory_iterator it(versions, error), end; !error && it != end; it.increment(error)) {
                // <version>_<culture>_<token>
                const std::u16string entry = FromUtf8(it->path().filename().string());
                const size_t first = entry.find(u'_');
                const size_t last = entry.rfind(u'_');
                if (first == std::u16string::npos || last == first) continue;
                const std::u16string_view entryVersion = std::u16string_view(entry).substr(0, first);
                const std::u16string_view entryCulture =
                    std::u16string_view(entry).substr(first + 1, last - first - 1);
                const std::u16string_view entryToken = std::u16string_view(entry).substr(last + 1);
                if (!version.empty() && entryVersion != version) continue;
                if (!culture.empty() && !SameCulture(entryCulture, culture)) continue;
                if (!publicKeyToken.empty() && !PathResolve::EqualsNoCase(entryToken, publicKeyToken))
                    continue;
                const fs::path file = FindEntry(it->path(), fileName, false);
                if (!file.empty())
                    found.push_back({VersionParts(entryVersion), file, std::u16string(entryVersion)});
            }
            std::stable_sort(found.begin(), found.end(),
                             [](const Found& a, const Found& b) { return a.version > b.version; });
            for (const Found& f : found) candidates.push_back({FromUtf8(f.file.string()), true, f.text});
        }
        const fs::path plain = FindEntry(folder, fileName, false);
        if (!plain.empty()) candidates.push_back({FromUtf8(plain.string()), false});
    }
    return candidates;
}

}  // namespace codrovan
