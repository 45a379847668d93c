/*
 * Keeps two tables, the pages by key and the page groups by name, and fills the first with the
 * standard reports. Register holds the pages sorted by Order and unique by Key, so Pages can hand
 * out the vector as it stands and Find can stop at the first match. RegisterStandardPages adds its
 * own rows and calls the registration functions of other report files. A row holds callables, so
 * registering runs no report, and a condition is evaluated when a caller asks for it.
 */
#include "reports/ReportPages.h"

#include <algorithm>
#include <utility>

#include "driver/AnalysisSetup.h"
#include "passes/metrics/LCOM.h"
#include "passes/metrics/MetricsFuncReports.h"
#include "passes/naming/Naming.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ChooseFiles.h"
#include "phase2/semantics/TypeSize.h"
#include "platform/VBError.h"
#include "reports/CodeBaseReports.h"
#include "reports/DataReports.h"
#include "reports/DeadCodeReports.h"
#include "reports/DesignQuality.h"
#include "reports/FormReports.h"
#include "reports/ListReports.h"
#include "reports/ModuleReports.h"
#include "reports/ReferenceReports.h"
#include "reports/Report.h"
#include "reports/SummaryReport.h"
#include "reports/TreeReportPages.h"
#include "tables/Tables.h"

namespace codrovan::ReportPages {
namespace {

// A function-local static is built on the first call, so a registration made during static
// initialisation of another file finds the table ready.
std::vector<ReportPage>& Table() {
    static std::vector<ReportPage> pages;
    return pages;
}

std::vector<std::pair<std::u16string, PageGroup>>& Groups() {
    static std::vector<std::pair<std::u16string, PageGroup>> groups;
    return groups;
}

}  // namespace

// A known name keeps its place and only its function changes, so a pointer from FindGroup then
// leads to the new group. A new name is appended, which may move the elements and invalidate such
// pointers.
void RegisterGroup(std::u16string name, PageGroup group) {
    for (auto& [known, writer] : Groups())
        if (known == name) {
            writer = std::move(group);
            return;
        }
    Groups().emplace_back(std::move(name), std::move(group));
}

// A group registered with an empty function counts as not found, so the caller can call the result
// without testing it again.
const PageGroup* FindGroup(std::u16string_view name) {
    for (const auto& [known, writer] : Groups())
        if (known == name && writer) return &writer;
    return nullptr;
}

void Register(ReportPage page) {
    auto& pages = Table();
    // The old page of the key goes first, since the new one may have another Order. The lambda
    // reads page.Key, so page must not be moved from before this step is done.
    pages.erase(
        std::remove_if(pages.begin(), pages.end(), [&](const ReportPage& p) { return p.Key == page.Key; }),
        pages.end());
    // upper_bound places the page behind those of equal Order, so ties keep the order of
    // registration. With orders 0, 0, 21, 52 a new page of Order 21 goes between 21 and 52.
    const auto at = std::upper_bound(pages.begin(), pages.end(), page.Order,
                                     [](int32_t order, const ReportPage& p) { return order < p.Order; });
    pages.insert(at, std::move(page));
}

const std::vector<ReportPage>& Pages() {
    return Table();
}

// The pointer is good until the next Register, which shifts or reallocates the elements.
const ReportPage* Find(std::u16string_view key) {
    for (const ReportPage& page : Table())
        if (page.Key == key) return &page;
    return nullptr;
}

bool AnalysisComplete() {
    // An analysis asked to stop after phase 1 completes too, without phase 2.
    return AnalysisState().AnalysisPhase >= 2;
}

// The order of the calls does not set the series, as Register sorts by Order. It matters for pages
// of equal Order and for a key registered twice, where the last one wins.
void RegisterStandardPages() {
    // The status of the analyzer itself, before, during or after an analysis.
    Register({0, u"Status", u"Status", Report::StatusReport, [] { return true; }});
    // The storage the data of each module takes; the sizes are known once phase 1 has read the types.
    Register(
        {0, u"ModuleDataSize", u"Module data size", TypeSize::ReportModuleDataSize, [] { return true; }});
    Report::RegisterReferenceReportPages();
    Report::RegisterTreeReportPages();
    Register({52, u"ProblemsByLocation", u"Problem report by location",
              [] {
                  // Every file of the analysis, as the site's report section offers them.
                  ChooseFiles everyFile;
                  // Populated when the report runs, so the list follows the files of the analysis
                  // present then, not those at registration.
                  everyFile.Populate(true);
                  Problems::Current().ReportProblems(true, everyFile, u"");
              },
              AnalysisComplete});
    Register({21, u"NonCohesiveClasses", u"Non-cohesive classes",
              [] {
                  LCOM cohesion;
                  cohesion.ReportNonCohesiveClasses();
              },
              AnalysisComplete});
    Register({53, u"ProblemsByDescription", u"Problem report by description",
              [] {
                  ChooseFiles everyFile;
                  everyFile.Populate(true);
                  // The same call as for the page by location, with false as first argument to
                  // order by description.
                  Problems::Current().ReportProblems(false, everyFile, u"");
              },
              AnalysisComplete});
    // The lambda asks for Problems::Current() at each run; binding the object here would fix the
    // one that was current at registration.
    Register({54, u"ProblemStats", u"Problem statistics", [] { Problems::Current().ReportStatisticsFull(); },
              AnalysisComplete});
    Register({60, u"MetricsP", u"Procedure metrics", MetricsFunc::ReportProcedureMetrics, AnalysisComplete});
    Register({61, u"MetricsM", u"File metrics", MetricsFunc::ReportFileMetrics, AnalysisComplete});
    Report::RegisterModuleReportPages();
    Report::RegisterDataReportPages();
    Report::RegisterDeadCodeReportPages();
    // The reports of classic forms and their controls, written when the Ctrl table is not empty.
    const auto controlsExist = [] { return Ctrls().Count() > 0; };
    // controlsExist looks at the Ctrl table alone and not at the phase, so these four pages do not
    // wait for phase 2.
    Register({48, u"Forms", u"Form report", Report::ReportForms, controlsExist});
    Register({49, u"Menu", u"Menu report", Report::ReportMenus, controlsExist});
    Register({50, u"Ctrl", u"Control report", Report::ReportControls, controlsExist});
    Register({51, u"Hotkey", u"Hotkey conflicts", Report::ReportHotkeyConflicts, controlsExist});
    Register({57, u"Quality", u"Design quality report", Report::DesignQualityReport, AnalysisComplete});
    // The summary never refuses: what needs phase 2 follows the analysis phase inside it.
    Register({58, u"Summary", u"Summary report", Report::SummaryReport, [] { return true; }});
    // The file and procedure lists and the library report, for every analysis.
    const auto always = [] { return true; };
    // The lambda fixes the argument: one function writes both file lists, false the short one and
    // true the one with details.
    Register({1, u"Filelist", u"File list", [] { Report::ReportFileList(false); }, always});
    Register({2, u"Files", u"File list with details", [] { Report::ReportFileList(true); }, always});
    Register({7, u"Procedurelist", u"Procedure list", [] { Report::ReportProcedureList(false); }, always});
    Register({8, u"ProcedurelistAlphabetical", u"Procedure list, alphabetical",
              Report::ReportProceduresAlphabetical, always});
    Register({45, u"DLLs", u"Library report", Report::ReportLibraries, always});
    Register({3, u"FileSizesAndDates", u"File sizes and dates", Report::ReportFileSizesAndDates, always});
    Register({44, u"CompDir", u"Compiler directives report", Report::ReportCompilerDirectives, always});
    // A single project leaves this page out; it takes at least two.
    Register({4, u"FilesAndDazavazs", u"Files and projects", Report::ReportFilesAndDazavazs,
              [] { return Projs().Count() > 1; }});
    // Registered near the end but placed early: Order 19 goes ahead of NonCohesiveClasses with 21.
    Register({19, u"FileDependencyLevels", u"File dependency levels", Report::ReportFileDependencyLevels,
              AnalysisComplete});
    Register({20, u"Subsystems", u"Subsystem report", Report::ReportSubsystems, AnalysisComplete});
}

}  // namespace codrovan::ReportPages
