#pragma once
// Reads one project file of any form the analyzer accepts (VB 4-6 ".vbp" and exported VBA
// projects, VB3 ".mak", Visual Studio 2002/2003 and MSBuild XML projects), recognised by content,
// and tells its owner about every file the project names. Project-level settings are left in the
// public members for the caller to read after Read returns. One reader serves one Read.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/UserPrompts.h"
#include "platform/VBError.h"
#include "readers/projects/LibraryServices.h"
#include "readers/projects/XMLDocument.h"
#include "tables/Tables.h"
#include "vbruntime/DateFunc.h"

namespace codrovan {

class MSBuildProperties;

// The owner of a reader hears every file of the project, the project file itself first.
class ProjFileReaderEvents {
  public:
    virtual ~ProjFileReaderEvents() = default;
    // Filename: absolute path (an unresolved library may be a bare name or "Name (unresolved)"); VersionReq
    // "major.minor" in decimal; DependentUpon the owner of a binary property file (absolute) or of an MSBuild
    // item (as written).
    virtual void OnAddFile(const std::u16string& filename, FileKind filetype,
                           const std::u16string& description, const std::u16string& libid,
                           const std::u16string& vbName, bool isAutoGen, const std::u16string& versionReq,
                           const std::u16string& dependentUpon) = 0;
    // One file item of an XML project with its element; both stay owned by the reader.
    virtual void OnFileEx(const std::u16string& /*filename*/, const xmlNodePtr& /*fileNode*/,
                          const std::shared_ptr<XMLDocument>& /*xmlDoc*/) {}
    // False for a reader of the project's settings only, which does nothing with the files of a
    // classic project: their absolute paths, each a search of the disk for its letter case, are
    // then not made. Nor are the assemblies an MSBuild project references without naming them
    // looked for: the reader hears of none and lists none among its references.
    virtual bool WantsFiles() const { return true; }
};

class ProjFileReader {
  public:
    // stopAnalysis answers whether the user asked to stop the analysis. Messages, when the caller
    // asks for them, go to the prompts of the process (UserPrompts).
    ProjFileReader(ProjFileReaderEvents& events, LibraryServices& libraries,
                   std::function<bool()> stopAnalysis = {});

    // Version code of an XML project file (8, 9 for Visual Studio 2002/2003; 10, 11, 13, 15 for
    // MSBuild), 0 when it cannot be analysed; errorMessage gets the reason.
    VBVersionCode CanAnalyzeVBProj(std::u16string_view vbProjFilename, std::u16string& errorMessage);
    // The same check made on a reading of the file: `reading` when it is of this file, else the
    // file read once here. `reading` receives the reading with its parse, for the project's Read
    // to use (null when the file could not be read).
    struct FileReading;
    VBVersionCode CanAnalyzeVBProj(std::u16string_view vbProjFilename, std::u16string& errorMessage,
                                   std::shared_ptr<const FileReading>& reading);
    // Reads the project; True on success.
    bool Read(std::u16string_view projFilename, bool getFilelevelData, bool showErrors);
    void GetConfigs(short& configs, std::vector<std::u16string>& configName) const;
    // Referenced projects: GUIDs in braces as written, or absolute project file paths.
    long GetRefersDazavazs(std::vector<std::u16string>& refersDazavazFilenames) const;
    long GetRefersAssemblies(std::vector<std::u16string>& refersAssemblyNames) const;
    // The assembly references the lookup found no file for, as the project names them (the
    // simple name): no file is reported for them, so this is what a caller can tell its user.
    const std::vector<std::u16string>& UnlocatedAssemblies() const { return unlocatedAssemblies_; }
    // The references served by a newer framework assembly than they name, as "System 2.0.0.0 by
    // 4.0.0.0 (path)".
    const std::vector<std::u16string>& UnifiedAssemblies() const { return unifiedAssemblies_; }
    long GetImports(std::vector<std::u16string>& imports) const;

    // The two halves of CanAnalyzeVBProj: the Visual Studio 2002/2003 check (8, 9 or 0; with
    // keepDocument the reader keeps the document) and the MSBuild check (10, 11, 13, 15 or 0).
    VBVersionCode CheckVS2003(std::u16string_view path, bool keepDocument, std::u16string& reason);
    VBVersionCode CheckMSBuild(std::u16string_view path, std::u16string& reason);
    // How many times the last Read read and parsed the project file as XML (0 for a classic one).
    int ProjectXMLReads() const { return projectXMLReads_; }
    // How many times the last Read (or check on a reading) read the project file's bytes.
    int ProjectFileReads() const { return projectFileReads_; }
    // How many times the last Read evaluated the MSBuild properties (a reading it was given may
    // hold them already).
    int PropertyEvaluations() const { return propertyEvaluations_; }

    // The parse of the project file as XML, or how it failed.
    struct ParsedProject {
        std::shared_ptr<XMLDocument> document;
        std::u16string errorMessage;
        std::optional<VBError> thrown;
        // The MSBuild properties of the default configuration, once a Read evaluated them: they
        // follow from the path and the document alone, and the project's header and the whole
        // project each asked for them.
        std::shared_ptr<const MSBuildProperties> properties;
    };
    // What a Read read of the project file: its bytes and, once asked for, its parse.
    struct FileReading {
        std::u16string path;  // absolute
        std::string bytes;
        std::optional<ParsedProject> parsed;
    };
    // The reading of the last Read that got the file's bytes (null otherwise), taken from the reader.
    std::shared_ptr<const FileReading> TakeFileReading() { return std::move(lastReading_); }
    // A reading the next Read of the same file uses instead of reading and parsing the file again:
    // the analysis reads a project's header first and the whole project later, and the file is
    // the same for both.
    void ReuseFileReading(std::shared_ptr<const FileReading> reading) { reuse_ = std::move(reading); }

    VBVersionCode VBVersion = VBVersionCode::None;
    double VBAVersion = 0;
    codrovan::DazavazType DazavazType = codrovan::DazavazType::Other;
    HostApplication Host = HostApplication::None;
    std::u16string Title;
    bool HasTitle = false;
    std::u16string HelpFile;
    std::u16string StartUpObject;
    std::u16string Name;
    std::u16string RootNamespace;
    std::u16string EXEName;
    std::u16string OriginalFilename;
    std::optional<DateTimeParts> OriginalFileDate;
    std::u16string CondComp;
    std::u16string UserVersion;
    bool HasOptionExplicit = false;
    int OptionStrict = 0;
    int OptionInfer = 0;
    std::u16string Guid;
    std::u16string TargetFrameworkVersion;
    std::u16string TargetFrameworkIdentifier;
    std::u16string MainForm;
    std::u16string SplashScreen;
    int32_t BaseAddress = 0;
    int Optimization = 0;
    bool IsVBDProj = false;

  private:
    bool Stopped() const { return stopAnalysis_ && stopAnalysis_(); }
    void Message(const std::u16string& text, const std::u16string& title, MsgBoxIcon icon) const;
    std::u16string Absolute(const std::u16string& path) const;

    // Shared steps.
    void AddFile(const std::u16string& path, FileKind kind, bool isAutoGen = false,
                 const std::u16string& dependentUpon = {});
    void AddRelatedFile(const std::u16string& value);
    void AddBinaryPropertyFile(const std::u16string& ownerValue, std::u16string_view extension);
    void AddTypeLibFileByPath(const std::u16string& path, FileKind kind);
    void AddDazavazReference(const std::u16string& text);
    void AddImport(const std::u16string& text);
    void AddAssemblyReference(const std::u16string& fullName, const std::u16string& hintPath,
                              const std::u16string& frameworkVersion);
    void AddTypeLibReference(const std::u16string& libid, int major, int minor, long lcid, FileKind kind,
                             const std::u16string& pathAsWritten, const std::u16string& vbName,
                             const std::u16string& description, bool skipWhenMissing);
    void AddImplicitClassicReferences();

    // Classic projects.
    VBVersionCode DetectClassicVersion(int& sectionMarker);
    // The key lines of a VB 4-6 project file from line position pos on, each with its key lower-cased
    // and its value unquoted; sectionMarker says the section they stand in (0 none, 1 [VBA],
    // 2 [Plugvale2], 3 [Plugvale3]), and any other section ends the walk.
    void WalkClassicEntries(
        int32_t& pos, int& sectionMarker,
        const std::function<void(const std::u16string& key, const std::u16string& value)>& entry);
    bool ReadClassic();
    bool ReadVB3();
    void HandleClassicEntry(const std::u16string& key, const std::u16string& value, int sectionMarker,
                            std::u16string (&versionParts)[3], bool& sawVersion, int& compilationType,
                            int& optimizationType, bool& sawOptimization);
    void ReadHelpFile(const std::u16string& value);

    bool ReadVS2003();
    bool ReadMSBuild();
    VBVersionCode CheckMSBuild(std::u16string_view path, std::u16string& reason,
                               std::shared_ptr<const MSBuildProperties>* keepProperties);
    void ReadMSBuildItem(const xmlNodePtr& item, const MSBuildProperties& properties);
    void ReadApplicationSettings(const std::u16string& path);
    void AddImplicitMSBuildReferences();

    ProjFileReaderEvents& events_;
    LibraryServices& libraries_;
    std::function<bool()> stopAnalysis_;

    std::u16string projFilename_;
    std::u16string projFolder_;
    std::u16string text_;
    int32_t linePos_ = 0;
    bool getFilelevelData_ = false;
    bool showErrors_ = false;
    std::vector<std::u16string> configNames_;
    std::vector<std::u16string> refersDazavazs_;
    std::vector<std::u16string> refersAssemblies_;
    std::vector<std::u16string> unlocatedAssemblies_;
    std::vector<std::u16string> unifiedAssemblies_;
    std::vector<std::u16string> imports_;
    std::u16string languagePath_;
    std::shared_ptr<XMLDocument> document_;

    // The project file read and parsed once for the whole of Read: the two version checks and
    // the reading itself ask for the same document, and every read of it again costs the file
    // look-ups and the parse once more. Kept only while Read runs (a check made outside it reads
    // the file), so a later Read of a changed file sees the change.
    std::shared_ptr<XMLDocument> ReadProjectXML(std::u16string_view path, std::u16string& errorMessage);
    bool keepParsedProject_ = false;
    int projectXMLReads_ = 0;
    int projectFileReads_ = 0;
    int propertyEvaluations_ = 0;
    std::optional<ParsedProject> parsedProject_;
    std::shared_ptr<FileReading> lastReading_;
    std::shared_ptr<const FileReading> reuse_;
};

// The readings of the project files one analysis has read while it opens its input, by the path
// the project was named with: the solutions' checks of a project, the project's header and the
// whole project all ask for the same file, which is read and parsed once. A part of the analysis,
// so that nothing read for one analysis serves the next; set aside when the input is open, since
// the user may change files while choosing among them (SetOpenedAside, FindCurrent).
struct ProjectFileReadings {
    std::unordered_map<std::u16string, std::shared_ptr<const ProjFileReader::FileReading>> byPath;
    // The reading kept for a path; null when none.
    std::shared_ptr<const ProjFileReader::FileReading> Find(const std::u16string& path) const {
        const auto found = byPath.find(path);
        return found == byPath.end() ? nullptr : found->second;
    }
    // How many times the analysis read a project file's bytes and parsed it as XML, by path.
    struct Uses {
        int reads = 0;
        int parses = 0;
    };
    std::unordered_map<std::u16string, Uses> uses;
    void Count(const std::u16string& path, int reads, int parses) {
        Uses& counted = uses[path];
        counted.reads += reads;
        counted.parses += parses;
    }

    // The readings of the opening, set aside while the user chooses among the files: the readers
    // of the input no longer take them, and the build settings read after the selection take one
    // only where the file holds the same bytes still.
    std::unordered_map<std::u16string, std::shared_ptr<const ProjFileReader::FileReading>> opened;
    // Sets the readings of the opening aside (when the input is open); only the XML projects'
    // serve after the selection, the others are let go.
    void SetOpenedAside() {
        opened.clear();
        for (auto& [path, reading] : byPath)
            if (reading && reading->parsed && reading->parsed->document)
                opened.emplace(path, std::move(reading));
        byPath.clear();
    }
    // The reading kept for a path after the selection: one made since, else the opening's when
    // the file, read again, holds the same bytes (it is then kept as one made since). Null when
    // none serves: none was kept, or the file cannot be read or changed.
    std::shared_ptr<const ProjFileReader::FileReading> FindCurrent(const std::u16string& path);
    // The parse of a project file for its build settings, read after the selection: the parse
    // of its current reading (FindCurrent), null when there is none or it failed; the caller
    // then reads and parses the file.
    std::shared_ptr<XMLDocument> ParseForSettings(const std::u16string& path);
    // Lets every reading go (once the build settings are read).
    void Release() {
        byPath.clear();
        opened.clear();
    }
};

}  // namespace codrovan
