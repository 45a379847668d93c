#pragma once
// From the exporter to the analyzer: finding and starting it, the group file of several exported
// projects, and running the command-line action once the main window shows.
#include <string>
#include <vector>

#include "plugvale/ExporterState.h"

namespace codrovan {
class SettingsStore;

namespace ExporterHandoff {

// The analyzer "dazavaz" beside the exporter, else in the folder the analyzer stored under
// "General"/"ProgramDirectory" of its own settings; empty when neither has it.
std::u16string GetAnalyzerPath(const std::u16string& programFolder, const SettingsStore& analyzerSettings);

// Starts the analyzer with [analyzer, File] or [analyzer, File, Extra] (an argument vector: no
// quotes, no shell). Without an analyzer the file goes to the desktop's opener, which knows no
// verbs. A failure shows "Cannot execute command '<verb>' on this file:" with the file and the
// system's reason, and gives false.
bool StartAnalyzer(const std::u16string& analyzerPath, const std::u16string& file, const std::u16string& verb,
                   const std::u16string& extra);

// Writes the group file (GroupFile resolved against BaseFolder): "VBGROUP 5.0" and a "Project="
// line per project, relative to BaseFolder with "\" between folders as VB writes them, each line
// ended by CR LF. False when the file cannot be created.
bool WriteDazavazGroup(const std::u16string& baseFolder, const std::u16string& groupFile,
                       const std::vector<std::u16string>& projects);

// The export the main window runs.
class ExportRunner {
  public:
    virtual ~ExportRunner() = default;
    virtual bool DoExport() = 0;
};

// Runs the command-line action: the multi-project box checked, the export, then the analyzer on
// the exported file (/A) or on the macro with the exported file (/M). True when the program is
// to end now (/Q after an action whose last step succeeded).
bool ProcessCommandlineOptions(ExporterState& state, MainFormModel& form, ExportRunner& runner,
                               const std::u16string& analyzerPath);

// A batch run: an action with /Q, which opens no window of its own; its messages go to standard
// error and its exit status says whether it succeeded.
bool IsBatch(const ExporterState& state);
// The command-line action of ProcessCommandlineOptions; true when its last step succeeded.
bool RunAction(ExporterState& state, MainFormModel& form, ExportRunner& runner,
               const std::u16string& analyzerPath);

}  // namespace ExporterHandoff
}  // namespace codrovan
