// libFuzzer target: the link of Declare statements to the DLL they name. The input is a classic
// module's text up to a NUL (its Declares name "Fuzz.dll"), then the bytes of Fuzz.dll beside the
// project. The analysis runs as the probe runs it, declared DLLs selected: the DLL's exports become
// a library module and each Declare is linked to the export it calls, by name, alias or ordinal.
// Seed it with make-dll-seeds.py.
#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/Analysis1.h"
#include "driver/fuzz/FuzzOpenInput.h"
#include "phase1/AnalysisState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static const bool installed = [] {
        static fuzz::SkipMissing skip;
        fuzz::BindFuzzHost().askFile = &skip;
        static ContinueAfterErrors errors;
        fuzz::BindFuzzHost().analysisErrors = &errors;
        InstallAnalysisServices();
        fuzz::KeepNoLibraryText();
        fuzz::WriteScratch("Dll/Fuzz.vbp",
                           "Type=Exe\r\nModule=Caller; Caller.bas\r\nStartup=\"Sub Main\"\r\n"
                           "Name=\"Fuzz\"\r\n");
        return true;
    }();
    (void)installed;
    fuzz::Input input(data, size);
    fuzz::WriteScratch("Dll/Caller.bas", input.UpToNul());
    fuzz::WriteScratch("Dll/Fuzz.dll", input.Rest());
    UnattendedAnalysisHost host;
    AnalysisState().AnalysisDepth = 2;
    Analysis1::StartAnalysis(fuzz::Scratch().U16("Dll/Fuzz.vbp"), false, host);
    return 0;
}
