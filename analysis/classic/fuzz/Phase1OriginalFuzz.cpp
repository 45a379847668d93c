// libFuzzer target: arbitrary bytes as a classic source file through the classic phase-1 reader.
// The first byte chooses the extension, the project's version (VB3 or VB6) and whether the
// project is a folder read as a project; errors of lines are ignored as with "/ERRORIGNORE".
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "analysis/classic/Phase1Original.h"
#include "analysis/startup/StartupState.h"
#include "database/FileModule.h"
#include "database/ProjModule.h"
#include "platform/Utf.h"
#include "problems/RecordingProblemStore.h"

namespace {

// Every "#" line is live, errors go on, problems are recorded and dropped with the input.
class FuzzServices : public codrovan::Phase1Services {
  public:
    bool HandleCompilerDirective(std::u16string_view, int32_t, int32_t, bool) override { return true; }
    void HandleComment(std::u16string_view, int32_t, int32_t, int32_t, bool) override {}
    codrovan::AnalysisErrorAction HandleAnalysisError(const codrovan::VBError&, int32_t, int32_t, int32_t,
                                                      int32_t, std::u16string_view) override {
        return codrovan::AnalysisErrorAction::ContinueAnalysis;
    }
    bool StopRequested() override { return false; }
    void YieldToMessageLoop() override {}
    codrovan::LineLabelCounters& LineLabels() override { return labels; }
    codrovan::ProblemStore& Problems() override { return problems; }
    int32_t GetProblemRefTextNum(std::u16string_view) override { return -1; }
    std::u16string FindDLL(std::u16string_view, std::u16string_view) override { return {}; }
    bool AnalyzeDeclaredDLLs() override { return false; }
    int AnsiCodePage() override { return 1252; }

    codrovan::LineLabelCounters labels;
    codrovan::RecordingProblemStore problems;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace codrovan;
    static const char* const extensions[] = {"bas", "cls", "frm", "ctl", "dob", "pag", "dsr"};
    static const std::string folder = [] {
        char pattern[] = "/tmp/phase1fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    const uint8_t choice = size > 0 ? data[0] : 0;
    const std::string path = folder + "/Source." + extensions[choice % 7];
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (size > 1)
            out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    ResetAnalysisTables();
    StartupState::Current().IgnoreAnalysisErrors = true;
    ProjRecord project;
    project.VBVersion = (choice & 0x10) ? VBVersionCode::VB3 : VBVersionCode::VB6;
    project.Type = (choice & 0x20) ? DazavazType::Folder : DazavazType::WindowsExe;
    project.IsOpenedDirectory = (choice & 0x20) != 0;
    const int32_t projNr = Projs().Append(std::move(project));
    const std::u16string filePath = FromUtf8(path);
    const int32_t fileNr = FileModule::AddFile(
        filePath, FileModule::GetFileKindByExtension(filePath, Projs()[projNr].VBVersion));
    ProjModule::AddFileToDazavaz(fileNr, projNr);

    FuzzServices services;
    Phase1Original reader(services);
    reader.Analyze(fileNr);
    return 0;
}
