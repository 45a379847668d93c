#pragma once
// The folders in which the viewer looks for metrics databases: the "path*" values of section
// "Databases" of the viewer's settings. The analyzer's writer adds the folder of every database it
// saves; the viewer adds the folders where it found databases. Both use these functions.
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class SettingsStore;

namespace MtxSearchFolders {

// The settings section that holds the search folders and the save folder.
inline constexpr std::u16string_view kSection = u"Databases";
// The settings store both programs share; the registry's application name of the viewer.
SettingsStore& DefaultStore();

// Every value whose lower-case name starts with "path", in the store's order.
std::vector<std::u16string> List(const SettingsStore& settings);
// Adds a folder unless a "path*" value holds it already (compared in lower case): under the first
// name "Path1" to "Path32767" that holds no value. A store that cannot be written is ignored:
// the list is a convenience, no save or scan fails on it.
void StoreInRegistry(SettingsStore& settings, std::u16string_view folder);

}  // namespace MtxSearchFolders
}  // namespace codrovan
