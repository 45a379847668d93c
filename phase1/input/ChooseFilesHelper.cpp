#include "phase1/input/ChooseFilesHelper.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tables/Tables.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan::ChooseFilesHelper {

StringList<int64_t> GetSelectedFilesList(const ChooseFiles* chooser) {
    StringList<int64_t> list;
    if (!chooser) return list;
    const FileTable& files = Files();
    // The chooser's items hold each offered file once, so this visits the selected files without
    // a pass over the whole File table.
    std::vector<int32_t> selected;
    for (const ChooseFiles::Item& item : chooser->Items())
        if (item.Selected && files.IsValid(item.FileNr)) selected.push_back(item.FileNr);
    std::sort(selected.begin(), selected.end());
    for (int32_t fileNr : selected) list.Add(Filename::GetName(files[fileNr].Path), fileNr);
    list.Sort(2);
    return list;
}

void LoadFromRegistry(ChooseFiles& chooser, std::u16string_view section, std::u16string_view prefix,
                      bool logic, SettingsStore& store) {
    if (logic)
        chooser.DeselectAll();
    else
        chooser.SelectAll();
    const FileTable& files = Files();
    for (const auto& [name, value] : store.ReadSection(section)) {
        if (!TextView::StartsWithNoCase(name, prefix)) continue;
        // Paths are kept as the analysis knew them; a file system that ignores case may have
        // given them another spelling since.
        const auto found = files.PathIndex.find(TextView::Lower(value));
        if (found == files.PathIndex.end()) continue;
        if (chooser.Contains(found->second)) chooser.Selected(found->second, logic);
    }
}

void SaveToRegistry(const ChooseFiles& chooser, std::u16string_view section, std::u16string_view prefix,
                    bool logic, SettingsStore& store) {
    std::vector<std::pair<std::u16string, std::u16string>> values;
    const FileTable& files = Files();
    for (const ChooseFiles::Item& item : chooser.Items()) {
        if (item.Selected != logic || !files.IsValid(item.FileNr)) continue;
        values.emplace_back(
            std::u16string(prefix) + TextView::Number(static_cast<int64_t>(values.size() + 1)),
            files[item.FileNr].Path);
    }
    store.ReplaceSection(section, values);
}

}  // namespace codrovan::ChooseFilesHelper
