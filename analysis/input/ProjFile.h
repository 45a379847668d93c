#pragma once
// Turns what the user opened (a project file, a project group, a solution, a project list or a
// folder) into rows of the project and file tables, in the order in which the projects are to be
// read, and records what kind of input was opened.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/Tables.h"

namespace codrovan {

// A reader of a project group or a solution, as the opening of the input uses it.
class DazavazGroupReader {
  public:
    virtual ~DazavazGroupReader() = default;
    // 0 failure, 1 group, 2 solution.
    virtual int32_t Read(const std::u16string& filename, bool interactive) = 0;
    // Absolute project paths in file order; startUp the 1-based start-up project, 0 none.
    virtual std::vector<std::u16string> GetDazavazs(int32_t& startUp) = 0;
    virtual std::vector<std::u16string> GetConfigs() = 0;
    // The GUID the file holds for project index (1-based), empty when none.
    virtual std::u16string GetDazavazGUID(int32_t index) = 0;
    virtual VBVersionCode GetVBVersion() = 0;
    virtual std::vector<std::u16string> GetSolutionItems() = 0;
    // The user options file of a solution; empty when none.
    virtual std::u16string GetSUOFilename() = 0;
};

// What opening the input needs of the project readers; the program installs the real readers,
// tests install small fakes.
struct ProjFileServices {
    // The project file's header data (name, version...) without its files; False when the file
    // cannot be read or analysed (the reader shows its message when showErrors).
    std::function<bool(std::u16string_view path, bool showErrors, ProjRecord& header)> ReadHeader;
    // Reads project row projNr from its file or folder: files, memberships, settings.
    std::function<bool(int32_t projNr, VBVersionCode slnVBVersion)> ReadDazavaz;
    // A reader for "sln" (solution True) or "vbg".
    std::function<std::unique_ptr<DazavazGroupReader>(bool solution)> MakeGroupReader;
    // Every file below folder (hidden files included) that matches one of the patterns, the folder
    // first, then its subfolders; empty: the recursive file search of the readers.
    std::function<std::vector<std::u16string>(const std::u16string& folder,
                                              const std::vector<std::u16string>& patterns)>
        SearchFiles;
    // Registers the project's root namespace in the namespace table.
    std::function<void(int32_t projNr)> RegisterRootNamespace;
};

// The installed services (empty members answer False / nothing).
ProjFileServices& ProjFileServicesOf();

namespace ProjFile {

bool OpenInput(std::u16string_view path, bool nonInteractive);
bool OpenFile(std::u16string_view path, bool nonInteractive);
bool OpenDirectory(std::u16string_view path);
bool OpenDazavazList(std::u16string_view listFilename, bool nonInteractive);
bool OpenDazavazGroup(std::u16string_view filename, bool nonInteractive);
bool AddDazavaz(std::u16string_view projFilename, VBVersionCode vbVersionHint, bool showErrors);
// The new row's number, 0 when the table is full.
int32_t AddDazavazRecord(std::u16string_view projFilename);
bool ReadDazavazs(int32_t firstNr, VBVersionCode slnVBVersion);
void ResolveDazavazReferences(int32_t projNr);
void GetDazavazTitle(std::u16string& name, bool& titleUsed, std::u16string& version);

}  // namespace ProjFile

}  // namespace codrovan
