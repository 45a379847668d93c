#pragma once
// The library look-ups of the project readers as the library readers answer them: type
// libraries are opened with the type library reader, registered libraries and DLLs are located
// as Windows would locate them (LIBRARY), assemblies with the assembly reader's locators.
#include <string>

#include "readers/binaries/LibInfo.h"
#include "readers/projects/LibraryServices.h"

namespace codrovan {

class LibraryReaderServices : public DefaultLibraryServices {
  public:
    explicit LibraryReaderServices(const ClassesRoot& classesRoot = ClassesRoot::Instance());

    bool InitLibInfo(const std::u16string& path, bool silent) override;
    bool InitLibInfoReg(const std::u16string& libid, int major, int minor, long lcid,
                        const std::u16string& filenameForMessages, bool silent) override;
    std::u16string GetLibFilename() override { return info_.GetLibFilename(); }
    std::u16string GetLIBID() override { return info_.GetLIBID(); }
    std::u16string GetLibName() override { return info_.GetLibname(); }
    std::u16string FindTypeLibFile(const std::u16string& libid, int major, int minor, long lcid,
                                   bool anyNewer, bool win64) override;
    // Searched as the DLL of a 32-bit program without a program file.
    std::u16string FindDLL(const std::u16string& dllName, const std::u16string& startFolder) override;
    std::u16string LastAssemblyUnification() override { return lastUnification_; }
    std::u16string LocateAssembly(VBVersionCode vbVersion, const std::u16string& frameworkVersion,
                                  const std::u16string& frameworkIdentifier, const std::u16string& fullName,
                                  const std::u16string& hintPath) override;

  private:
    // The library opened last; a failed open leaves none.
    LibInfo info_;
    std::u16string lastUnification_;
};

}  // namespace codrovan
