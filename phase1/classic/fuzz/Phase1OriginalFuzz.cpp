// libFuzzer target: arbitrary bytes as a classic source file through the classic phase-1 reader.
// The first byte chooses the extension, the project's version (VB3 or VB6) and whether the
// project is a folder read as a project; errors of lines are ignored as with "/ERRORIGNORE".
#include <cstddef>
#include <cstdint>
#include <string>

#include "phase1/classic/Phase1Original.h"
#include "phase1/fuzz/FuzzServices.h"
#include "startup/StartupState.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static const char* const extensions[] = {"bas", "cls", "frm", "ctl", "dob", "pag", "dsr"};
    fuzz::Input input(data, size);
    const uint8_t choice = input.Byte();
    const std::u16string filePath =
        fuzz::WriteScratch(std::string("Source.") + extensions[choice % 7], input.Rest());
    // Each input is read in a fresh analysis context: nothing an earlier input left reaches it.
    AnalysisContext::Renew();
    StartupState::Current().IgnoreAnalysisErrors = true;
    ProjRecord project;
    project.VBVersion = (choice & 0x10) ? VBVersionCode::VB3 : VBVersionCode::VB6;
    project.Type = (choice & 0x20) ? DazavazType::Folder : DazavazType::WindowsExe;
    project.IsOpenedDirectory = (choice & 0x20) != 0;
    const int32_t projNr = Projs().Append(std::move(project));
    const int32_t fileNr = FileModule::AddFile(
        filePath, FileModule::GetFileKindByExtension(filePath, Projs()[projNr].VBVersion));
    ProjModule::AddFileToDazavaz(fileNr, projNr);

    fuzz::FuzzServices services;
    Phase1Original reader(services);
    reader.Analyze(fileNr);
    return 0;
}
