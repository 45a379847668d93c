#pragma once
// A file selection kept in the settings: the full paths of the files with one check state, each
// under a value named by a prefix and a number.
#include <string_view>

#include "phase1/input/ChooseFiles.h"
#include "platform/SettingsStore.h"
#include "vbruntime/StringList.h"

namespace codrovan::ChooseFilesHelper {

// The names (without folder) of the selected files with their file numbers as data, sorted without
// regard to case; empty for no chooser or no ticks. Files named alike keep one entry each.
StringList<int64_t> GetSelectedFilesList(const ChooseFiles* chooser);

// Sets every listed file to the opposite of logic, then each analysed file that a value of the
// section names (a value whose name begins with prefix) to logic.
void LoadFromRegistry(ChooseFiles& chooser, std::u16string_view section, std::u16string_view prefix,
                      bool logic, SettingsStore& store = SettingsStore::Instance());
// Replaces the section's values by the full path of every listed file whose selection equals
// logic, named prefix + 1, prefix + 2, ...
void SaveToRegistry(const ChooseFiles& chooser, std::u16string_view section, std::u16string_view prefix,
                    bool logic, SettingsStore& store = SettingsStore::Instance());

}  // namespace codrovan::ChooseFilesHelper
