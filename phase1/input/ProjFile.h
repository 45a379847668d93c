#pragma once
// Turns what the user opened (a project file, a project group, a solution, a project list or a
// folder) into rows of the project and file tables, in the order in which the projects are to be
// read, and records what kind of input was opened. Once a build configuration is chosen, applies
// it to the VB.NET projects: constants, output file, optimisation, base address, WPF code.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/Tables.h"
#include "tables/language/Variant.h"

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
    // The project configuration ("Release|x86") that a solution configuration selects for the
    // project with the GUID; empty when not mapped or not a solution.
    virtual std::u16string SLNConfigToDazavazConfig(const std::u16string& dazavazGUID,
                                                    const std::u16string& slnConfig) = 0;
};

// What opening the input needs of the project readers and of conditional compilation; the program
// installs the real ones, tests install small fakes. Every member but SearchFiles is required: a
// missing one is an internal fault (InternalFault).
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
    // Conditional compilation: a constant of the project's build configuration, and the
    // project's constants setting as written ("DEBUGMODE=1,TRACE=-1").
    std::function<void(std::u16string_view name, const Variant& value, int32_t projNr)> AddBuiltinConstant;
    std::function<void(std::u16string_view code, int32_t projNr)> AddDazavazConstants;
};

// The services of the readers, the same code for every analysis and holding none of its state:
// the analysis assembly installs them once for the process (they outlive the context that each
// analysis renews), and one that nobody installed is an internal fault (InternalFault) where it is asked for.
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
// How many references of projects the passes of ReadDazavazs sought in the index of the analysis.
int64_t ReferenceLookUps();
// Applies AnalysisState().ChosenConfiguration to the VB.NET projects (when the analysis is
// announced, after the file selection).
void ApplyBuildConfiguration();
// Applies one configuration ("Debug|AnyCPU") to one project: its conditional-compilation
// constants, BaseAddress, Optimization, EXEName and the generated code of its WPF pages.
void ReadBuildSettings(int32_t projNr, std::u16string_view configName);
// Adds the generated code files ("obj\Debug\Page.g.vb") of the project's XAML pages.
void AddWPFItems(int32_t projNr, std::u16string_view configName);
void GetDazavazTitle(std::u16string& name, bool& titleUsed, std::u16string& version);

}  // namespace ProjFile

}  // namespace codrovan
