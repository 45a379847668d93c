#include "readers/binaries/LibraryReaderServices.h"

#include "readers/binaries/AsmoryLibrary.h"
#include "readers/binaries/LIBRARY.h"

namespace codrovan {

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
    AsmoryLocator& locator = AsmoryLibrary::GetLocator(vbVersion, frameworkVersion, frameworkIdentifier);
    std::u16string file = locator.Locate(fullName, hintPath, frameworkVersion);
    lastUnification_ = locator.LastUnification();
    return file;
}

}  // namespace codrovan
