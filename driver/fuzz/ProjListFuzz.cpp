// libFuzzer target: arbitrary bytes as a project list (".lst") opened as the analysis input, with
// the program's project-file and group readers. The list lies in a folder that holds what a list
// may name: project files, a group, a folder with a project, the list itself and a second list
// that names the first. Reading the projects' contents is left out (other targets read project
// files).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/AnalysisSetup.h"
#include "phase1/input/ProjFile.h"
#include "readers/projects/FileSearch.h"
#include "tables/AnalysisContext.h"
#include "tables/Tables.h"
#include "tables/rules/RecordingProblemStore.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static const bool installed = [] {
        static RecordingProblemStore problems;
        AnalysisSetupOptions options;
        options.Problems = &problems;
        InstallAnalysisServices(options);
        ProjFileServicesOf().ReadDazavaz = [](int32_t, VBVersionCode) { return true; };
        // Folder searches stay in the scratch folder: a list may name "\" or "/", and searching
        // the whole file system takes longer than a fuzz run may.
        ProjFileServicesOf().SearchFiles = [](const std::u16string& folder,
                                              const std::vector<std::u16string>& patterns) {
            const std::u16string scratch = fuzz::Scratch().U16Path() + u"/";
            FileSearch search;
            if ((folder + u"/").starts_with(scratch)) search.Search(folder, patterns);
            return search.NewEnum();
        };
        const std::string project = "Type=Exe\r\nModule=Module1; Module1.bas\r\nName=\"One\"\r\n";
        fuzz::WriteScratch("One/One.vbp", project);
        fuzz::WriteScratch("Two.vbp", project);
        fuzz::WriteScratch("Group.vbg", "VBGROUP 5.0\r\nStartupProject=Two.vbp\r\nProject=One\\One.vbp\r\n");
        fuzz::WriteScratch("Other.lst", "Two.vbp\r\nLIST.LST\r\nOne\r\n");
        return true;
    }();
    (void)installed;
    const std::u16string path = fuzz::WriteScratch("List.lst", fuzz::Input(data, size).Rest());
    // Each input is read in a fresh analysis context, assembled as the program assembles the
    // context of each analysis it starts: nothing an earlier input left reaches it.
    AnalysisContext::Renew();
    AnalysisAssembly::AssembleContext();
    ProjFile::OpenInput(path, true);
    std::u16string name, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(name, titleUsed, version);
    return 0;
}
