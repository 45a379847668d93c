/*
 * Derives from the analysis state what the tutorial shows: the opening page, the limit for going
 * forward, the labels and the summary counts. Load picks the first page, and ShowPage reads the
 * state afresh whenever a page is shown. AnalysisReady unlocks page 3, and showing that page
 * unlocks the rest once the analysis is complete.
 */
#include "windows/main/TutorialLogic.h"

#include <array>
#include <string>

#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/ViewServices.h"

namespace codrovan {

namespace {

std::u16string Number(int64_t n) {
    return FromUtf8(std::to_string(n));
}

std::u16string OfWhich(int64_t n, int64_t d) {
    return Number(n) + u" of which " + Number(d) + u" are unused";
}

bool Dead(int32_t state) {
    return ViewServices::Get().IsDead(state, false);
}

}  // namespace

std::u16string_view TutorialReportPage(TutorialCommand command) {
    switch (command) {
        case TutorialCommand::ProcedureList:
            return u"ProcedurelistAlphabetical";
        case TutorialCommand::LibraryReport:
            return u"DLLs";
        default:
            return {};
    }
}

TutorialSummary ComputeTutorialSummary() {
    TutorialSummary summary;
    summary.Size = Number(Totals().TotalLines) + u" lines";
    int64_t procs = 0, deadProcs = 0;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        // Declarations sections have records of their own in the procedure table and must not
        // inflate either count.
        if (proc.IsDeclarations) continue;
        ++procs;
        if (Dead(proc.Dead)) ++deadProcs;
    }
    summary.Procedures = OfWhich(procs, deadProcs);
    int64_t vars = Idents().Count() + LocalIdents().Count(), deadVars = 0;
    for (int32_t n = 1; n <= Idents().Count(); ++n)
        if (Dead(Idents()[n].LivenessState)) ++deadVars;
    // Entries emptied when their local identifiers were removed never count as dead.
    for (int32_t n = 1; n <= LocalIdents().Count(); ++n)
        if (!LocalIdents()[n].Name.empty() && Dead(LocalIdents()[n].LivenessState)) ++deadVars;
    summary.VarConsts = OfWhich(vars, deadVars);
    // Without a problem list the page shows 0, and Current() is not called.
    summary.ProblemCount = Number(Problems::Exists() ? Problems::Current().Count() : 0);
    return summary;
}

std::u16string_view TutorialLogic::Title(int32_t pageNr) {
    // The position in the array is the page number, so a page inserted here shifts the numbers
    // that Load and ShowPage test for. Page 3 has an empty title.
    static constexpr std::array<std::u16string_view, kPageCount> kTitles{u"Interactive tutorial",
                                                                         u"Start an analysis",
                                                                         u"The analysis",
                                                                         u"",
                                                                         u"Surfing around the project",
                                                                         u"Code review",
                                                                         u"Dead code",
                                                                         u"Call trees",
                                                                         u"Graphs and diagrams",
                                                                         u"Generate documentation",
                                                                         u"Measuring the quality",
                                                                         u"How did you like it?"};
    // The check has to precede the cast, which would turn a negative number into a huge index.
    if (pageNr < 0 || pageNr >= kPageCount) return {};
    return kTitles[static_cast<size_t>(pageNr)];
}

void TutorialLogic::Load() {
    const auto& state = AnalysisState();
    int32_t first = 0;
    if (state.AnalysisPhase < 2) {
        first = state.AnalysisRunning ? 2 : 0;
    } else {
        AnalysisReady();
        first = 3;
    }
    // The limit is set before the page is shown because ShowPage may raise it. With a completed
    // analysis it goes to 3 here and then to 11; in the reverse order it would fall back to 3.
    EnablePage(first);
    ShowPage(first);
}

// Sets the limit outright, so it can lower it as well as raise it.
void TutorialLogic::EnablePage(int32_t pageNr) {
    highest_ = pageNr;
}

// Does not compare the page with highest_; that limit acts through NextEnabled. A number outside
// the range changes nothing, so Next on page 11 stays there.
void TutorialLogic::ShowPage(int32_t pageNr) {
    if (pageNr < 0 || pageNr >= kPageCount) return;
    current_ = pageNr;
    const auto& state = AnalysisState();
    if (pageNr == 0) {
        if (!state.AnalysisRunning && state.AnalysisPhase <= 0) EnablePage(1);
    } else if (pageNr == 2) {
        if (state.AnalysisRunning) {
            // While the analysis runs the limit is pulled back to this page, even from 11, and
            // AnalysisReady later lifts it to 3.
            anaReady_ = kWait;
            EnablePage(2);
        } else if (highest_ < 2) {
            // Reached only with a lower limit, so that paging back here keeps a limit of 3 or 11.
            EnablePage(2);
        }
    } else if (pageNr == 3) {
        // "Complete" is the whole analysis: both phases ran to their end.
        if (state.AnalysisPhase == 2 && state.AnalysisCompleted) {
            readyStatus_ = kComplete;
            summaryShown_ = true;
            summary_ = ComputeTutorialSummary();
            EnablePage(kPageCount - 1);
        } else {
            readyStatus_ = kNotComplete;
            // The earlier counts stay in summary_, so SummaryShown tells whether they may be
            // displayed.
            summaryShown_ = false;
        }
    }
}

// Leaves the current page alone: the reader moves on with Next, which the new limit enables on
// page 2.
void TutorialLogic::AnalysisReady() {
    anaReady_ = kEnded;
    EnablePage(3);
    focusNext_ = true;
}

// Reading clears the request, so one AnalysisReady moves the focus at most once.
bool TutorialLogic::TakeFocusNext() {
    const bool focus = focusNext_;
    focusNext_ = false;
    return focus;
}

}  // namespace codrovan
