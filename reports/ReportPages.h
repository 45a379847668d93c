#pragma once
// The one table of report pages: the page keys of the project web site's report section, each with
// its title, the report it runs and the condition under which it is written. The site's report
// section, "Save report as" from the command line (the probe's --report) and anything else that
// runs reports by key read this table. Every folder registers the rows of its own reports, so a
// folder built after this one adds its rows without this one knowing it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::ReportPages {

// Whether a report is about one item the user picks.
enum class PageSelection : int32_t {
    None = 0,     // the whole analysis
    One = 1,      // exactly one item
    Several = 2,  // one item or more
};

struct ReportPage {
    // Place in the series of the site's report section (1 the file list ... 61 the file metrics);
    // 0 for a report that is no page of the series (run by key only).
    int32_t Order = 0;
    std::u16string Key;
    std::u16string Title;
    // Writes the report to the current report device (StartReport to EndReport).
    std::function<void()> Run;
    // Whether the page is written for the current analysis.
    std::function<bool()> Condition;
    // The product whose name and version the report's end text gives (its report style):
    // 0 analyzer, 1 super project, 2 documentation generator, 3 graph viewer.
    int16_t ProductCode = 0;
    // A report of picked items: what it takes, and the report of the items named (as a user names
    // them: a module, Module.Procedure, a file); Run is not used then.
    PageSelection Selection = PageSelection::None;
    std::function<void(const std::vector<std::u16string>& items)> RunSelected;
    // What the main window's Report menu runs instead of Run, where the two differ: a long report
    // the user may stop runs there in its progress window. Empty: the menu runs Run.
    std::function<void()> RunFromMenu;
};

// Adds a page, or replaces the page of the same key; the table stays in series order.
void Register(ReportPage page);
// The pages in series order.
const std::vector<ReportPage>& Pages();
// The page of a key (compared with case); nullptr when none.
const ReportPage* Find(std::u16string_view key);

// Pages that share one piece of work and are written together (the string literal pages share one
// analysis of the literals). The group calls writePage(key, report) for each page it writes, in
// order; the caller opens the page of that key and runs report into it.
using PageWriter = std::function<void(std::u16string_view key, const std::function<void()>& report)>;
using PageGroup = std::function<void(const PageWriter& writePage)>;
// Installs the group of a name (replacing an earlier one) and finds it; nullptr when none.
void RegisterGroup(std::u16string name, PageGroup group);
const PageGroup* FindGroup(std::u16string_view name);

// The pages of the reports built so far: "Status", "ModuleDataSize", "Dictionary", "NonCohesiveClasses",
// "ProblemsByLocation" and "ProblemsByDescription" (every file), "ProblemStats", "MetricsP" and
// "MetricsM"; the metrics and the problem store lie below this folder, so their pages are added here.
// The form pages "Forms", "Menu", "Ctrl" and "Hotkey" are written when the analysis has controls.
// "Quality" (the design quality report) once the analysis is complete.
// "Filelist", "Files", "Procedurelist", "ProcedurelistAlphabetical", "DLLs", "FileSizesAndDates" and
// "CompDir" for every analysis; "FilesAndDazavazs" with more than one project; "FileDependencyLevels"
// and "Subsystems" once the analysis is complete; the dead code and variable use reports, likewise;
// the references and cross-reference reports ("Xref", "XrefProc", "XrefVar", "XrefConst"), the file
// dependency tree and analysis ("FileDependencyTree", "FDA") and the call trees ("CallTreeAll"; by
// picked item "CallTreeModule", "CallTreeProcedure" and "Need") once it is complete.
void RegisterStandardPages();
// Whether phase 2 has run (the condition "analysis complete").
bool AnalysisComplete();

}  // namespace codrovan::ReportPages
