#pragma once
// What the project readers ask of the library readers and of the registration data: opening type
// libraries, finding registered or named libraries, locating .NET assemblies. The library readers
// implement this (readers/binaries/LibraryReaderServices.h); DefaultLibraryServices answers where they
// are not linked.
#include <string>

#include "platform/ClassesRoot.h"
#include "tables/Tables.h"

namespace codrovan {

class LibraryServices {
  public:
    virtual ~LibraryServices() = default;

    // Opens a type library file; True when it is one. The name, file and LIBID of the library
    // opened last are then answered by the getters below.
    virtual bool InitLibInfo(const std::u16string& path, bool silent) = 0;
    // Opens a registered type library; True when it loads.
    virtual bool InitLibInfoReg(const std::u16string& libid, int major, int minor, long lcid,
                                const std::u16string& filenameForMessages, bool silent) = 0;
    virtual std::u16string GetLibFilename() = 0;
    virtual std::u16string GetLIBID() = 0;
    // The name of the library opened last (its own name, not the file's).
    virtual std::u16string GetLibName() { return {}; }

    // The existing file registered for a type library (exact version, else the nearest newer one
    // with the same major version, else with anyNewer any newer one); empty when none.
    virtual std::u16string FindTypeLibFile(const std::u16string& libid, int major, int minor, long lcid,
                                           bool anyNewer, bool win64) = 0;
    // The registered description of a type library version ("1.5", hexadecimal parts); empty
    // when not registered.
    virtual std::u16string GetTypeLibDescription(const std::u16string& libid,
                                                 const std::u16string& version) = 0;
    // The full path of a DLL named by a project or a Declare statement; empty when not found.
    virtual std::u16string FindDLL(const std::u16string& dllName, const std::u16string& startFolder) = 0;
    // The file of a .NET assembly (full name, absolute hint path, framework version and
    // identifier, VB version code); empty when not found.
    virtual std::u16string LocateAssembly(VBVersionCode vbVersion, const std::u16string& frameworkVersion,
                                          const std::u16string& frameworkIdentifier,
                                          const std::u16string& fullName, const std::u16string& hintPath) = 0;
    // What the last LocateAssembly found through unification ("System 2.0.0.0 by 4.0.0.0
    // (path)"); empty when it found the version asked for, or nothing.
    virtual std::u16string LastAssemblyUnification() { return {}; }
};

// Answers without the library readers: a registered type library's description comes from the
// classes-root store (platform/ClassesRoot.h), which is empty unless registry export files were
// loaded; no library opens and none is located; an assembly is found only at its hint path.
class DefaultLibraryServices : public LibraryServices {
  public:
    explicit DefaultLibraryServices(const ClassesRoot& classesRoot = ClassesRoot::Instance())
        : root_(classesRoot) {}

    bool InitLibInfo(const std::u16string&, bool) override { return false; }
    bool InitLibInfoReg(const std::u16string&, int, int, long, const std::u16string&, bool) override {
        return false;
    }
    std::u16string GetLibFilename() override { return {}; }
    std::u16string GetLIBID() override { return {}; }
    std::u16string FindTypeLibFile(const std::u16string&, int, int, long, bool, bool) override { return {}; }
    std::u16string GetTypeLibDescription(const std::u16string& libid, const std::u16string& version) override;
    std::u16string FindDLL(const std::u16string&, const std::u16string&) override { return {}; }
    std::u16string LocateAssembly(VBVersionCode, const std::u16string&, const std::u16string&,
                                  const std::u16string&, const std::u16string& hintPath) override;

  protected:
    const ClassesRoot& root_;
};

}  // namespace codrovan
