#pragma once
// What the fuzz targets that open an analysis input share: the program's readers installed with a
// recording problem store, missing files skipped, analysis errors gone past, and folder reading kept inside
// the scratch folder. A project line or group entry may name "/" or "..\..\..": reading the whole file system
// as a folder project is what the user asked for there, but it takes longer than a fuzz run may.
// Header only, like FuzzSupport.h.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "driver/AnalysisSetup.h"
#include "phase1/input/ProjFile.h"
#include "phase1/tests/ContinueAfterErrors.h"
#include "platform/Utf.h"
#include "readers/projects/FileSearch.h"
#include "readers/projects/IAskFileDialog.h"
#include "tables/Tables.h"
#include "tables/rules/RecordingProblemStore.h"
#include "testsupport/FuzzSupport.h"
#include "vbruntime/Filename.h"

namespace codrovan::fuzz {

// A missing project or file is skipped, as the probe skips it.
class SkipMissing final : public IAskFileDialog {
  public:
    AskFileAnswer AskSkipFile(const std::u16string&, const std::u16string&, std::u16string&, bool) override {
        return AskFileAnswer::Skip;
    }
};

// Whether the folder, with its links and ".." resolved, lies in the scratch folder.
inline bool InsideScratch(const std::u16string& folder) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(ToUtf8(folder), error);
    if (error) return false;
    const std::string scratch = std::filesystem::canonical(Scratch().Path(), error).string() + "/";
    return !error && (real.string() + "/").starts_with(scratch);
}

// The fuzz targets show no library text: library modules keep no pseudo-source, where a program's
// root installs the code views' builder (InstallLibraryHypertext).
inline void KeepNoLibraryText() {
    SetLibraryHypertextBuilder([](int32_t) {});
}

// Installs the readers once. With searchInScratchOnly the folder search of an opened folder is kept
// in the scratch folder too; without it, the real folder search runs (a target of folder input
// wants its links followed or refused as the program does).
inline void InstallInputServices(bool searchInScratchOnly) {
    static RecordingProblemStore problems;
    static SkipMissing skip;
    BindFuzzHost().askFile = &skip;
    static ContinueAfterErrors errors;
    BindFuzzHost().analysisErrors = &errors;
    AnalysisSetupOptions options;
    options.Problems = &problems;
    InstallAnalysisServices(options);
    KeepNoLibraryText();
    auto& services = ProjFileServicesOf();
    if (searchInScratchOnly)
        services.SearchFiles = [](const std::u16string& folder, const std::vector<std::u16string>& patterns) {
            FileSearch search;
            if (InsideScratch(folder)) search.Search(folder, patterns);
            return search.NewEnum();
        };
    // A folder named as a project is read only inside the scratch folder.
    services.ReadDazavaz = [read = services.ReadDazavaz](int32_t projNr, VBVersionCode slnVBVersion) {
        const std::u16string& path = Projs()[projNr].ProjFilename;
        if (Filename::DirectoryExists(path) && !InsideScratch(path)) return true;
        return read(projNr, slnVBVersion);
    };
}

}  // namespace codrovan::fuzz
