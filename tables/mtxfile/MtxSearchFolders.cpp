/*
 * Keeps the list of search folders as numbered values in one section of a settings store. List
 * reads the values back, while StoreInRegistry first looks for the folder among them and then
 * fills the first free number. Names and folders are compared in lower case, and a VBError from
 * the store ends either function quietly.
 */
#include "tables/mtxfile/MtxSearchFolders.h"

#include <string>
#include <unordered_map>

#include "platform/CaseFold.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan::MtxSearchFolders {

namespace {
bool IsSearchFolderName(std::u16string_view name) {
    return CaseFold::LowerText(name).starts_with(u"path");
}
}  // namespace

SettingsStore& DefaultStore() {
    return SettingsStore::ForApplication("tallyscope");
}

std::vector<std::u16string> List(const SettingsStore& settings) {
    std::vector<std::u16string> folders;
    try {
        // The section holds other settings too, hence the test of the name. Values are passed on
        // unfiltered, empty ones included.
        for (const auto& [name, value] : settings.ReadSection(kSection))
            if (IsSearchFolderName(name)) folders.push_back(value);
    } catch (const VBError&) {
        // An unreadable store lists no folders.
    }
    return folders;
}

void StoreInRegistry(SettingsStore& settings, std::u16string_view folder) {
    try {
        const std::u16string wanted = CaseFold::LowerText(folder);
        std::unordered_map<std::u16string, std::u16string> byName;
        for (const auto& [name, value] : settings.ReadSection(kSection)) {
            const std::u16string lowerName = CaseFold::LowerText(name);
            if (lowerName.starts_with(u"path") && CaseFold::LowerText(value) == wanted) return;
            // Lower-case keys let the search below find a value stored as "PATH1" when it looks
            // for "Path1".
            byName.emplace(lowerName, value);
        }
        for (int n = 1; n <= 32767; ++n) {
            const std::u16string name = u"Path" + FromUtf8(std::to_string(n));
            auto it = byName.find(CaseFold::LowerText(name));
            // An emptied value counts as free: with Path1 in use, Path2 empty and Path3 in use,
            // the folder goes to Path2. When all the numbers are taken, the loop ends and the
            // folder is not added.
            if (it == byName.end() || it->second.empty()) {
                settings.Write(kSection, name, folder);
                return;
            }
        }
    } catch (const VBError&) {
        // The list of search folders is a convenience of the viewer; nothing fails on it.
    }
}

}  // namespace codrovan::MtxSearchFolders
