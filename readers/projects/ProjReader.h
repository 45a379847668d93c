#pragma once
// Fills one record of the project table and the file table from a project file or a folder: runs a
// ProjFileReader with all file-level data, turns each file it reports into a file entry and a
// project membership, links libraries that another analysed project builds as project references,
// and copies the project settings into the record.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "readers/projects/LibraryServices.h"
#include "readers/projects/ProjFileReader.h"
#include "tables/Tables.h"

namespace codrovan {

// What the project builder needs of the code that opens the analysis input and of the
// conditional compilation; the analysis assembly implements it, and every member is required.
class ProjReaderHost {
  public:
    virtual ~ProjReaderHost() = default;
    // Whether the analysis input is a single VB.NET project.
    virtual bool IsSingleNetProjectInput() const = 0;
    // The configuration names of the input, set from a single VB.NET project.
    virtual void SetInputConfigs(const std::vector<std::u16string>& configs) = 0;
    // The built-in conditional-compilation constants of a project (Win16, Win32, Vba6 ...).
    virtual void AddBuiltInConstants(int16_t projNr) = 0;
    // The project's own constants setting as written ("A = 1 : B = -1").
    virtual void AddDazavazConstants(std::u16string_view code, int16_t projNr) = 0;
    // Whether the user asked to stop the analysis.
    virtual bool StopAnalysis() const = 0;
};

class ProjReader : public ProjFileReaderEvents {
  public:
    ProjReader(LibraryServices& libraries, ProjReaderHost& host) : libraries_(libraries), host_(host) {}

    // Fills record curProjNr from a project file or folder; True on success. slnVBVersion is the
    // version code a solution gives its projects (0 when none). An empty path answers True.
    bool Read(std::u16string_view projFilename, int32_t curProjNr, VBVersionCode slnVBVersion);

    // The reading of the project file that an earlier read of it made (its header, read when the
    // project was added), for the next Read to use instead of reading the file again.
    void ReuseFileReading(std::shared_ptr<const ProjFileReader::FileReading> reading) {
        reuse_ = std::move(reading);
    }
    // How many times the last Read read the project file's bytes, and parsed it as XML.
    int ProjectFileReads() const { return projectFileReads_; }
    int ProjectXMLReads() const { return projectXMLReads_; }

    int32_t CurProjNr = 0;
    // After Read: the assembly references of the project that no file was found for.
    std::vector<std::u16string> UnlocatedAssemblies;
    // After Read: the references served by a newer framework assembly (ProjFileReader).
    std::vector<std::u16string> UnifiedAssemblies;

    // Handler of the reader's files: the project file first, then every file it names.
    void OnAddFile(const std::u16string& filename, FileKind filetype, const std::u16string& description,
                   const std::u16string& libid, const std::u16string& vbName, bool isAutoGen,
                   const std::u16string& versionReq, const std::u16string& dependentUpon) override;

  private:
    bool ReadFolder(std::u16string_view folder, int32_t projNr);
    int32_t AddDazavazFile(const std::u16string& filename);
    int32_t LibraryOwner(const std::u16string& filename);

    LibraryServices& libraries_;
    ProjReaderHost& host_;
    std::unique_ptr<ProjFileReader> reader_;
    int projectFileReads_ = 0;
    int projectXMLReads_ = 0;
    std::shared_ptr<const ProjFileReader::FileReading> reuse_;
};

}  // namespace codrovan
