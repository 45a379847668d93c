#pragma once
// The start of every analysis: asks for the input when none is given, opens it, lets the user
// choose the files, announces the analysis to the main window and runs the phases.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/QuilGauge.h"

namespace codrovan {

class AnalysisProgress;
class AnalysisTree;

enum class AnalysisStartResult : int32_t { OpenFailed = 1, NotCompleted = 2, Completed = 3 };

// What the start needs of the main window and of the file selection.
class AnalysisHost {
  public:
    virtual ~AnalysisHost() = default;
    // Closes the open analysis and shows "Starting analysis"; False on an error.
    virtual bool StartAnalysis1() {
        CloseDazavaz();
        return true;
    }
    // The file selection dialog; True when the user starts the analysis from it.
    virtual bool SelectFiles() { return true; }
    // Caption, recent files, menus; False on an error. The start then applies the chosen build
    // configuration.
    virtual bool StartAnalysis2() { return true; }
    // Empties the analysis (tables, input record, totals).
    virtual void CloseDazavaz();
    virtual void Phase1Done() {}
    virtual void Phase2Done() {}
    virtual void EndAnalysis() {}
    // The file selection of a reanalysis was cancelled: the previous analysis is current again,
    // whole, and the window shows it as it did (tree, problems, menus).
    virtual void AnalysisRestored() {}
    // The open dialog for an analysis input; empty when cancelled.
    virtual std::u16string AskDazavazFile() { return {}; }
    virtual void SetHourglass(bool /*on*/) {}
    virtual void DoEvents() {}
    // The status bar's gauge; nullptr when none.
    virtual QuilGauge* Gauge() { return nullptr; }
    // The status text and the yields of this run: the window's status bar and message loop. A
    // host without a window says so with a NoAnalysisProgress.
    virtual AnalysisProgress& Progress() = 0;
    // The project tree that phase 1 of this run keeps up to date; nullptr: the run has none.
    virtual AnalysisTree* Tree() = 0;
};

namespace Analysis1 {

AnalysisStartResult StartAnalysis(std::u16string_view filename, bool reanalyze, AnalysisHost& host);
void RunPhases(QuilGauge* gauge, AnalysisHost& host);
void ResetAnalysisState();
void MarkOrphanedPropertyFiles();
void WarnUnsupportedDazavazs();
// Which assembly references of the VB.NET projects no file was found for (the first maxNames and
// how many more, all for 0), and what that means here (their members are unknown to the
// analysis); empty when every one was found.
std::u16string UnlocatedAssembliesNote(size_t maxNames = 0);
// Lists that note among the errors of the analysis, once; a window shows it when the analysis ends.
void NoteUnlocatedAssemblies();
void WarnOnce(std::u16string_view key, std::u16string_view what);
// The open dialog for an analysis input (project, group, solution or list file), through the
// installed prompts; empty when cancelled. It starts in the folder of the file chosen last.
std::u16string AskDazavazFile();

}  // namespace Analysis1
}  // namespace codrovan
