// libFuzzer target: a complete analysis (phase 1, the steps between the phases and phase 2) of a
// small project whose one module is the input. The first byte picks the kind of project (classic
// module, class or form, VB.NET module); the rest is the module's text. Long lines, deep nesting and
// huge expressions must end with an error of the line, never a stall or a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/tests/ContinueAfterErrors.h"
#include "readers/projects/IAskFileDialog.h"
#include "testsupport/FuzzSupport.h"

namespace {

// A missing file is skipped, as the probe skips it.
class SkipMissing final : public codrovan::IAskFileDialog {
  public:
    codrovan::AskFileAnswer AskSkipFile(const std::u16string&, const std::u16string&, std::u16string&,
                                        bool) override {
        return codrovan::AskFileAnswer::Skip;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static const bool installed = [] {
        static SkipMissing skip;
        fuzz::BindFuzzHost().askFile = &skip;
        static ContinueAfterErrors errors;
        fuzz::BindFuzzHost().analysisErrors = &errors;
        InstallAnalysisServices();
        fuzz::WriteScratch("Classic/Fuzz.vbp",
                           "Type=Exe\r\nModule=Module1; Module1.bas\r\nStartup=\"Sub Main\"\r\n"
                           "Name=\"Fuzz\"\r\n");
        fuzz::WriteScratch("Class/Fuzz.vbp", "Type=OleDll\r\nClass=Class1; Class1.cls\r\nName=\"Fuzz\"\r\n");
        fuzz::WriteScratch("Form/Fuzz.vbp", "Type=Exe\r\nForm=Form1.frm\r\nName=\"Fuzz\"\r\n");
        fuzz::WriteScratch(
            "Net/Fuzz.vbproj",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project ToolsVersion=\"4.0\" "
            "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n  <PropertyGroup>\r\n"
            "    <OutputType>Exe</OutputType>\r\n    <RootNamespace>Fuzz</RootNamespace>\r\n"
            "  </PropertyGroup>\r\n  <ItemGroup>\r\n    <Compile Include=\"Module1.vb\" />\r\n"
            "  </ItemGroup>\r\n</Project>\r\n");
        return true;
    }();
    (void)installed;
    fuzz::Input input(data, size);
    static const char* const kProjects[][2] = {{"Classic/Fuzz.vbp", "Classic/Module1.bas"},
                                               {"Class/Fuzz.vbp", "Class/Class1.cls"},
                                               {"Form/Fuzz.vbp", "Form/Form1.frm"},
                                               {"Net/Fuzz.vbproj", "Net/Module1.vb"}};
    const auto& project = kProjects[input.Byte() % 4];
    fuzz::WriteScratch(project[1], input.Rest());
    UnattendedAnalysisHost host;
    AnalysisState().AnalysisDepth = 2;
    Analysis1::StartAnalysis(fuzz::Scratch().U16(project[0]), false, host);
    return 0;
}
