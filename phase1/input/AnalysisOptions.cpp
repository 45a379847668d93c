#include "phase1/input/AnalysisOptions.h"

#include <algorithm>
#include <vector>

#include "platform/InternalError.h"
#include "tables/Tables.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/TextView.h"

namespace codrovan::AnalysisOptions {

namespace {

constexpr std::u16string_view kRoot = u"AnalysisOptions";

std::u16string SectionOf(std::u16string_view subKey) {
    return std::u16string(kRoot) + u"\\" + std::u16string(subKey);
}

using TextView::StartsWithNoCase;

}  // namespace

std::u16string GetSetName() {
    std::vector<std::u16string> paths;
    const ProjTable& projs = Projs();
    paths.reserve(static_cast<size_t>(projs.Count()));
    for (const ProjRecord& proj : projs) paths.push_back(TextView::Lower(proj.ProjFilename));
    std::sort(paths.begin(), paths.end());
    std::u16string name;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) name += u" + ";
        name += paths[i];
    }
    return name;
}

std::u16string FindOptionsKey(SettingsStore& store) {
    std::u16string setName = GetSetName();
    std::u16string found;
    for (const std::u16string& subKey : store.EnumSubKeys(kRoot)) {
        std::u16string section = SectionOf(subKey);
        auto name = PROFILE32::ReadText(store, section, u"Name");
        if (TextView::Lower(name.value_or(u"")) == setName) found = section;
    }
    return found;
}

std::u16string GetOptionsKey(SettingsStore& store) {
    std::u16string key = FindOptionsKey(store);
    if (!key.empty()) return key;
    std::vector<std::u16string> subKeys = store.EnumSubKeys(kRoot);
    int n = 1;
    for (;; ++n) {
        std::u16string text = PROFILE32::ToSettingText(n);
        bool used = std::any_of(subKeys.begin(), subKeys.end(),
                                [&](const std::u16string& s) { return TextView::EqualsNoCase(s, text); });
        if (!used) break;
    }
    std::u16string section = SectionOf(PROFILE32::ToSettingText(n));
    if (!PROFILE32::WriteText(store, section, u"Name", GetSetName())) return {};
    return section;
}

void ClearOptionValues(std::u16string_view section, bool removeEmptySet, SettingsStore& store) {
    try {
        if (removeEmptySet && store.EnumSubKeys(section).empty()) {
            store.DeleteSection(section);
            return;
        }
        std::vector<std::u16string> doomed;
        for (const auto& [name, value] : store.ReadSection(section))
            if (StartsWithNoCase(name, u"NotFile")) doomed.push_back(name);
        doomed.emplace_back(u"DLLs");
        doomed.emplace_back(u"Config");
        for (const std::u16string& name : doomed) store.DeleteValue(section, name);
    } catch (...) {
        // A value that cannot be deleted ends the clearing; the user is not asked.
        InternalError::PassOver("AnalysisOptions.ClearOptionValues");
    }
}

}  // namespace codrovan::AnalysisOptions
