// libFuzzer target: conditional compilation. The input is a selector byte, the project's constants
// setting as written in a project file ("A = 1 : B = -1") up to the first NUL byte, and a source
// file. The selector chooses the language version (classic VB4 to VBA or VB.NET) and whether the
// project is a VBA project. The file is read by its phase-1 reader through the program's wiring,
// every "#" line going to the conditional compilation of the analysis; then its "#" lines are
// handed over once more as a second pass does, and the unused constants and the report follow.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/compcond/AnalysisCompCondTables.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/tests/ContinueAfterErrors.h"
#include "phase1/text/VBParseShared.h"
#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/fuzz/FuzzTables.h"
#include "tables/rules/RecordingProblemStore.h"
#include "testsupport/RecordingReport.h"

namespace {

using namespace codrovan;

struct Wiring {
    RecordingProblemStore problems;
    // The reader runs alone, outside a started analysis: nobody watches it.
    NoAnalysisProgress unwatched;
    // A damaged line is an analysis error, which the reader shows and then goes on, as the probe does.
    ContinueAfterErrors errors;

    Wiring() {
        fuzz::BindFuzzHost().analysisErrors = &errors;
        AnalysisSetupOptions options;
        options.Problems = &problems;
        InstallAnalysisServices(options);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    static Wiring wiring;
    static const VBVersionCode versions[] = {
        VBVersionCode::VB4,    VBVersionCode::VB5,    VBVersionCode::VB6,    VBVersionCode::VBA7,
        VBVersionCode::VB2002, VBVersionCode::VB2005, VBVersionCode::VB2008, VBVersionCode::VB2013};
    fuzz::Input input(data, size);
    const uint8_t choice = input.Byte();
    const VBVersionCode version = versions[choice % 8];
    const std::u16string constants = FromUtf8(input.UpToNul());

    // Each input is read in a fresh analysis context, assembled as the program assembles the
    // context of each analysis it starts: nothing an earlier input left reaches it.
    AnalysisContext::Renew();
    wiring.problems.records.clear();
    AnalysisAssembly::AssembleContext();
    SetRunProgress(&wiring.unwatched);
    const auto projNr = static_cast<int16_t>(fuzz::AddProject(version));
    Projs()[projNr].VBA.IsVBA = (choice & 0x08) != 0;
    Projs()[projNr].VBA.VBAVersion = (choice & 0x10) ? 70000 : 60500;
    const bool net = IsNetVersion(version);
    const int32_t fileNr = fuzz::AddSourceFile(net ? "Source.vb" : "Source.bas", input.Rest(), projNr);

    // The conditional compilation of the analysis, new with the emptied tables.
    CompCond& compCond = *CurrentCompCond();
    compCond.AddBuiltInConstants(projNr);
    compCond.AddDazavazConstants(constants, projNr);
    compCond.InitFile(fileNr);
    AnalysisAssembly::AnalyzePhase1(fileNr, net ? Phase1ReaderKind::Net : Phase1ReaderKind::Original);
    compCond.GetCurrentCondition();
    compCond.Restore();

    compCond.InitFile(fileNr);
    const std::u16string_view text = Files()[fileNr].Contents;
    int32_t pos = 1;
    for (int32_t lineNr = 1; pos != 0; ++lineNr) {
        const std::u16string_view line = VBParseShared::ReadPhysicalLine(pos, text);
        const size_t first = line.find_first_not_of(u' ');
        if (first != std::u16string_view::npos && line[first] == u'#')
            compCond.HandleCompilerDirective(line, 2, lineNr, false);
    }
    compCond.Restore();
    compCond.GenerateProblems();
    compCond.GetConstants();
    RecordingReport report;
    compCond.Report(report);
    return 0;
}
