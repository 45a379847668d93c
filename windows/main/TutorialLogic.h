#pragma once
// The interactive tutorial without a widget: its twelve pages, how far "&Next >" may go, what the
// analysis page and the summary page say as the analysis comes and goes, and the commands its
// buttons give the main window. The window in ui/ shows what this holds.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan {

// What the tutorial's buttons start.
enum class TutorialCommand : int32_t {
    ReadTutorialPDF,
    FileOpen,
    SummaryReport,
    ProblemOptions,
    ProblemListHelp,
    ShowCallTree,
    Graphavel,
    EnterpriseDiagrams,
    Tomewright,
    ModuleMembers,
    ProcedureList,
    LibraryReport,
    RunTallyscope,
    QualityReport,
    ViewHelpFile,
};

// The report page a button of the tutorial opens, by its key in the report registry ("DLLs"); empty
// for a button that opens no report page. The procedure list button opens the alphabetical list, as
// the tutorial's text says.
std::u16string_view TutorialReportPage(TutorialCommand command);

// The main window as the tutorial sees it.
class TutorialOwner {
  public:
    virtual ~TutorialOwner() = default;
    virtual void RunTutorialCommand(TutorialCommand command) = 0;
};

struct TutorialSummary {
    std::u16string Size, Procedures, VarConsts, ProblemCount;
};

// The summary of the present analysis: lines, procedures and variables with their dead ones, the
// problems the current filter shows.
TutorialSummary ComputeTutorialSummary();

class TutorialLogic {
  public:
    static constexpr int32_t kPageCount = 12;
    static constexpr std::u16string_view kWait = u"Wait for the analysis to complete!";
    static constexpr std::u16string_view kEnded = u"Analysis ended - Click Next";
    static constexpr std::u16string_view kComplete = u"The analysis is complete";
    static constexpr std::u16string_view kNotComplete = u"Analysis not complete";

    // The page the window opens on, as the analysis state gives it; AnalysisReady first when complete.
    void Load();
    void EnablePage(int32_t pageNr);
    void ShowPage(int32_t pageNr);
    void AnalysisReady();
    void Next() { ShowPage(current_ + 1); }
    void Previous() { ShowPage(current_ - 1); }

    int32_t CurrentPage() const { return current_; }
    int32_t HighestPage() const { return highest_; }
    bool PreviousEnabled() const { return current_ > 0; }
    bool NextEnabled() const { return current_ < highest_; }
    // The analysis page's label; empty until set.
    const std::u16string& AnaReady() const { return anaReady_; }
    // The summary page.
    const std::u16string& ReadyStatus() const { return readyStatus_; }
    bool SummaryShown() const { return summaryShown_; }
    const TutorialSummary& Summary() const { return summary_; }
    // Set by AnalysisReady: the window gives "&Next >" the focus when it is visible.
    bool TakeFocusNext();
    static std::u16string_view Title(int32_t pageNr);

  private:
    int32_t current_ = 0, highest_ = 0;
    std::u16string anaReady_, readyStatus_;
    bool summaryShown_ = false;
    bool focusNext_ = false;
    TutorialSummary summary_;
};

}  // namespace codrovan
