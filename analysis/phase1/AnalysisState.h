#pragma once
// The program-wide state of one analysis: what was opened, how far the phases got, the stop
// request and the queue of phase 2. One object, reached through AnalysisState(); closing the
// analysis resets it as a whole.
#include <cstdint>
#include <string>
#include <vector>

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

struct AnalysisStateRecord {
    // The global analysis record of the opened input.
    InputKind Kind = InputKind::None;
    std::u16string InputPath;  // the opened file, or a folder with a trailing "/"
    int32_t StartupDazavazNr = 0;
    std::vector<std::u16string> BuildConfigurations;
    std::u16string ChosenConfiguration;  // configuration "|" platform

    // Progress of the analysis.
    int32_t AnalysisPhase = 0;  // 0 phase 1 running, 1 phase 1 done, 2 complete
    bool AnalysisCompleted = false;
    bool StopRequested = false;
    bool AnalysisRunning = false;
    int32_t AnalysisDepth = 1;  // 1: phase 1 and the steps between the phases only
    bool AnalyzeDeclaredDLLs = false;
    std::vector<int32_t> Phase2Queue;
    int32_t ProcGaugeStep = 0;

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

AnalysisStateRecord& AnalysisState();

}  // namespace codrovan
