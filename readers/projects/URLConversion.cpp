/*
 * Translates web-project URLs to local paths through one settings section, with the base URL as
 * value name and the directory as value data. SaveURLFile and LocateURL both cut the URL with
 * BaseURL and lower the result, so a base stored by one is found by the other.
 */
#include "readers/projects/URLConversion.h"

#include "platform/InternalError.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/TextView.h"

namespace codrovan {

std::u16string URLConversion::BaseURL(std::u16string_view url) {
    const size_t slash = url.rfind(u'/');
    if (slash == std::u16string_view::npos || slash + 1 == url.size()) return {};
    return std::u16string(url.substr(0, slash + 1));
}

std::vector<URLConversionRow> URLConversion::List() const {
    std::vector<URLConversionRow> rows;
    try {
        for (auto& [name, value] : store_.ReadSection(kSection)) rows.push_back({value, name});
    } catch (...) {
        // An unreadable store lists nothing.
        InternalError::PassOver("URLConversion.List");
    }
    return rows;
}

bool URLConversion::SaveList(const std::vector<URLConversionRow>& rows) {
    std::vector<std::pair<std::u16string, std::u16string>> values;
    values.reserve(rows.size());
    for (const auto& row : rows) values.emplace_back(row.url, row.localDirectory);
    try {
        store_.ReplaceSection(kSection, values);
    } catch (...) {
        InternalError::PassOver("URLConversion.SaveList");
        return false;
    }
    return true;
}

std::u16string URLConversion::LocateURL(std::u16string_view url) const {
    const std::u16string base = BaseURL(url);
    if (base.empty()) return {};
    const std::u16string directory =
        PROFILE32::ReadSetting(store_, kSection, TextView::Lower(base), std::u16string());
    if (directory.empty()) return {};
    // Only the lookup key was lowered: the rest of the URL keeps its letter case, which matters
    // where the file system tells case apart.
    return Filename::ResolvePath(directory, url.substr(base.size()));
}

bool URLConversion::SaveURL(std::u16string_view url, std::u16string_view localPath) {
    return PROFILE32::WriteSetting(store_, kSection, TextView::Lower(url), localPath);
}

bool URLConversion::SaveURLFile(std::u16string_view urlFilename, std::u16string_view localFilename) {
    const std::u16string base = BaseURL(urlFilename);
    // Having nothing to map counts as success, so false means a failed write.
    if (base.empty()) return true;
    return SaveURL(base, Filename::GetDirectoryWithSlash(localFilename));
}

}  // namespace codrovan
