#pragma once
// The program-wide state of one analysis: what was opened, the choices of the file selection, how
// far the phases got, the stop request, the queue of phase 2 and the errors met. One object,
// reached through AnalysisState(); closing the analysis resets the record of the input.
#include <cstdint>
#include <string>
#include <vector>

#include "tables/AnalysisContext.h"

namespace codrovan {

// What was opened for analysis.
enum class InputKind : int32_t {
    None = 0,
    Several = 1,
    DazavazList = 2,
    ClassicDazavaz = 3,
    NetDazavaz = 4,
    VB3Dazavaz = 5,
    Solution = 6,
    DazavazGroup = 7,
    Folder = 8,
};

// An error met while the input was opened or analysed, as the error lists show it.
struct AnalysisErrorRecord {
    int32_t Phase = 0;    // 1 or 2
    std::u16string File;  // the file's path; empty when the error belongs to no file
    int32_t LineNr = 0;   // 0 when it belongs to no line
    std::u16string Text;
    bool operator==(const AnalysisErrorRecord&) const = default;
};

// The phase-1 threads of a new analysis: the processors this process may run on, at most four
// (past that the loop that fills the tables is what waits).
int32_t DefaultPhase1Workers();

struct AnalysisStateRecord {
    // The global analysis record of the opened input.
    InputKind Kind = InputKind::None;
    std::u16string InputPath;  // the opened file, or a folder with a trailing "/"
    int32_t StartupDazavazNr = 0;
    // The configuration names the input offers ("Debug|AnyCPU"), in input order, and the one
    // chosen in the file selection (configuration "|" platform).
    std::vector<std::u16string> BuildConfigurations;
    std::u16string ChosenConfiguration;

    // Progress of the analysis.
    int32_t AnalysisPhase = 0;  // 0 phase 1 running, 1 phase 1 done, 2 complete
    bool AnalysisCompleted = false;
    bool StopRequested = false;
    bool AnalysisRunning = false;
    int32_t AnalysisDepth = 2;  // 2 both phases; 1: phase 1 and the steps between the phases only
    bool AnalyzeDeclaredDLLs = false;
    // The threads of the phase-1 loop: the one that fills the tables and Phase1Workers - 1 that
    // read, decode and normalise the next files for it; 1 reads every file on the one thread.
    int32_t Phase1Workers = DefaultPhase1Workers();
    std::vector<int32_t> Phase2Queue;
    int32_t ProcGaugeStep = 0;
    // Every error of the current analysis in the order met; emptied when an analysis starts.
    std::vector<AnalysisErrorRecord> Errors;

    // Set when emptying the tables was abandoned half-way: the tables must not be used and are
    // emptied completely before the next analysis.
    bool DatabaseUnusable = false;

    // Resets the record of the opened input (what closing the analysis does).
    void ResetInput() {
        Kind = InputKind::None;
        InputPath.clear();
        StartupDazavazNr = 0;
        BuildConfigurations.clear();
        ChosenConfiguration.clear();
    }
};

// Inline: the phases ask for it per line (the stop request).
inline AnalysisStateRecord& AnalysisState() {
    return AnalysisContext::Current().Part<AnalysisStateRecord>();
}

}  // namespace codrovan
