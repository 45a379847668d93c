#include "readers/binaries/LibraryReaderServices.h"

#include <unordered_map>
#include <vector>

#include "readers/binaries/AsmoryLibrary.h"
#include "readers/binaries/AssemblyStore.h"
#include "readers/binaries/LIBRARY.h"
#include "tables/AnalysisContext.h"

namespace codrovan {

namespace {

// What one analysis's look-ups of assemblies answered, found or not, by locator and reference:
// the projects of a folder or a solution name the same framework assemblies one after another,
// and each search asks the store's folders and reads the candidates' files again, however often
// it found nothing there. A part of the analysis, so that the next analysis searches anew (an
// assembly installed since is found); kept while the store searches the same folders.
struct AssemblyLocations {
    struct Answer {
        std::u16string file, unification;
    };
    // Hashed at every look-up: the standard hash of a text is searched linearly in a small
    // table, comparing keys that begin alike.
    struct KeyHash {
        size_t operator()(const std::u16string& key) const { return std::hash<std::u16string>{}(key); }
    };
    std::vector<std::u16string> folders;
    std::unordered_map<std::u16string, Answer, KeyHash> byReference;
};

}  // namespace

LibraryReaderServices::LibraryReaderServices(const ClassesRoot& classesRoot)
    : DefaultLibraryServices(classesRoot), info_(nullptr, classesRoot) {
    // The libraries a project file names are parsed once for it and for phase 1.
    info_.Component().ShareReadings(true);
}

bool LibraryReaderServices::InitLibInfo(const std::u16string& path, bool silent) {
    return info_.InitLibInfo(path, silent);
}

bool LibraryReaderServices::InitLibInfoReg(const std::u16string& libid, int major, int minor, long lcid,
                                           const std::u16string& filenameForMessages, bool silent) {
    return info_.InitLibInfoReg(libid, static_cast<int16_t>(major), static_cast<int16_t>(minor),
                                static_cast<int32_t>(lcid), filenameForMessages, silent);
}

std::u16string LibraryReaderServices::FindTypeLibFile(const std::u16string& libid, int major, int minor,
                                                      long lcid, bool anyNewer, bool win64) {
    return LIBRARY::FindTypeLibFile(libid, major, minor, static_cast<int32_t>(lcid), anyNewer, win64, root_);
}

std::u16string LibraryReaderServices::FindDLL(const std::u16string& dllName,
                                              const std::u16string& startFolder) {
    return LIBRARY::FindDLL(dllName, startFolder, u"", 0);
}

std::u16string LibraryReaderServices::LocateAssembly(VBVersionCode vbVersion,
                                                     const std::u16string& frameworkVersion,
                                                     const std::u16string& frameworkIdentifier,
                                                     const std::u16string& fullName,
                                                     const std::u16string& hintPath) {
    auto& locations = AnalysisContext::Current().Part<AssemblyLocations>();
    if (locations.folders != AssemblyStore::Instance().Folders()) {
        locations.byReference.clear();
        locations.folders = AssemblyStore::Instance().Folders();
    }
    // The fields are parted by a character that no XML text holds: no two look-ups share a key.
    const std::u16string* const fields[] = {&fullName, &hintPath, &frameworkVersion, &frameworkIdentifier};
    std::u16string key;
    key.reserve(fullName.size() + hintPath.size() + frameworkVersion.size() + frameworkIdentifier.size() + 5);
    key += static_cast<char16_t>(vbVersion);
    for (const std::u16string* field : fields) {
        key += u'\0';
        key += *field;
    }
    if (const auto it = locations.byReference.find(key); it != locations.byReference.end()) {
        lastUnification_ = it->second.unification;
        return it->second.file;
    }
    AsmoryLocator& locator = AsmoryLibrary::GetLocator(vbVersion, frameworkVersion, frameworkIdentifier);
    std::u16string file = locator.Locate(fullName, hintPath, frameworkVersion);
    lastUnification_ = locator.LastUnification();
    locations.byReference.emplace(std::move(key), AssemblyLocations::Answer{file, lastUnification_});
    return file;
}

}  // namespace codrovan
