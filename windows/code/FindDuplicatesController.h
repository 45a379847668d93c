#pragma once
// The logic of the "Find duplicate code" window without its widgets: the search over every parsed
// source file, the result list and the duplicate code report. The window and the probe share it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace codrovan {

class QuilGauge;

// One duplicated block: the file and first and last line of each location (lines of the file's
// code part from 1; File1 <= File2).
struct DuplicateBlock {
    int32_t File1 = 0, File2 = 0;
    int32_t Start1 = 0, End1 = 0, Start2 = 0, End2 = 0;
};

// One row of the result list: "Location 1", "Location 2", "Lines", "Code".
struct DuplicateRow {
    std::u16string Location1, Location2, Lines, Code;
};

class FindDuplicatesController {
  public:
    static constexpr std::u16string_view kCaption = u"Find duplicate code";
    // The items of the minimum-lines box; "10" is selected at load.
    static const std::vector<std::u16string>& MinLinesItems();
    static constexpr int32_t kDefaultMinLinesIndex = 3;

    // Asks the owner to show lineCount lines of a file from startLine.
    std::function<void(int32_t fileNr, int32_t startLine, int32_t lineCount)> ShowCode;

    // Runs a search; true when it ran to its end, false when it was cancelled (the old results are
    // gone either way). The gauge (none: no progress) moves once per file read and n times per
    // file compared.
    bool Find(int32_t minLines, bool ignoreComments, bool ignoreLineLabels, QuilGauge* gauge = nullptr);
    // Writes the duplicate code report of the current results; true.
    bool Report();
    // "View 1" (index 0) and "View 2" (index 1) of result row (1-based; 0 none selected).
    void View(int32_t index, int32_t row);
    // Escape: true when the window closes; on the results page the user is asked first.
    bool ConfirmEscape() const;
    void TryAgain() { resultsPage_ = false; }

    // Stops a running search at its next yield.
    void Cancel() { cancelSearch_ = true; }
    bool CancelRequested() const { return cancelSearch_; }
    bool ResultsPage() const { return resultsPage_; }

    const std::vector<DuplicateBlock>& Results() const { return results_; }
    const std::vector<DuplicateRow>& Rows() const { return rows_; }

    // The search compares every pair of files (false) or only the pairs that share a window of
    // minLines equal lines (true, the default); both find the same blocks in the same order.
    void SetIndexedSearch(bool indexed) { indexed_ = indexed; }
    // The pairs of files (a file with itself counts once) compared by the last search.
    int64_t PairsCompared() const { return pairsCompared_; }

    // Every character outside string literals lower-cased; an unclosed literal keeps its case.
    static std::u16string NormalizeCase(std::u16string_view line);
    // True for a line that closes a block ("end if", "next", "loop until x", "exit sub" ...): no
    // duplicated block starts there.
    static bool SkipsBlockStart(std::u16string_view line);

  private:
    void AddResult(int32_t file1, int32_t file2, int32_t start1, int32_t end1, int32_t start2, int32_t end2,
                   int32_t lines);
    std::u16string Preview(int32_t fileNr, int32_t start, int32_t end) const;
    void ReportLocation(int32_t fileNr, int32_t firstLine, int32_t lastLine, int32_t locationNr) const;
    void PrintCodeLines(int32_t fileNr, int32_t firstLine, int32_t lastLine) const;
    // Calls each with the physical lines first to last of a file's code part.
    template <class Each>
    void ForLines(int32_t fileNr, int32_t first, int32_t last, Each each) const;

    std::vector<DuplicateBlock> results_;
    std::vector<DuplicateRow> rows_;
    int32_t minLines_ = 10;
    bool cancelSearch_ = false;
    bool resultsPage_ = false;
    bool indexed_ = true;
    int64_t pairsCompared_ = 0;
    mutable std::unordered_map<int32_t, std::vector<int32_t>> lineStarts_;
};

namespace DuplicateCodeReports {
// Adds the page "DuplicateCode" (phase 1 done) to the report table: the window's defaults, 10
// lines, comments ignored, line numbers and labels kept.
void RegisterPages();
}  // namespace DuplicateCodeReports

}  // namespace codrovan
