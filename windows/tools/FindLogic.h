#pragma once
// The logic of the Find window without its widgets: the name searches over the tables, the code
// search over the loaded source texts, the hit records with their display texts, stepping from hit
// to hit, sorting and the report. The window in ui/ and the probe share it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// One hit: what was found (0 a source line, 1 a module-level identifier, 2 a local identifier or
// parameter, 3 a type, enum or alias, 4 an enum member, 5 a procedure), the file line (0 none) and
// where it is shown (view type 1 file, 2 physical module, 3 procedure, and its number).
struct FindResult {
    int32_t Kind = 0;
    int32_t LineNr = 0;
    int32_t ViewType = 0;
    int32_t Nr = 0;
};

// One row of the result list; Tag is the 1-based number of its record, 0 for "Not found".
struct FindRow {
    std::u16string Location, Result;
    int32_t Tag = 0;
};

// What the search asks of its window; every call has a do-nothing default.
class FindView {
  public:
    virtual ~FindView() = default;
    virtual void Hourglass(bool /*on*/) {}
    // The caption of the Find button: "Stop" once a code search yields, "Find" after it.
    virtual void FindCaption(std::u16string_view /*caption*/) {}
    virtual void GaugeStart(int32_t /*max*/) {}
    virtual void GaugeAdd() {}
    virtual void GaugeVisible(bool /*visible*/) {}
    // The rows, the list's enabled state or the selection changed.
    virtual void RowsChanged() {}
    // Rows were added at the end since the last call (a code search shows its hits as it yields).
    virtual void RowsAppended() {}
    virtual void SelectionChanged() {}
    virtual void FocusList() {}
    virtual bool IsVisible() const { return false; }
    virtual void ShowWindow() {}
    // The window unloads itself (a close request came while a search ran).
    virtual void Unload() {}
};

class FindLogic {
  public:
    static constexpr std::u16string_view kCaption = u"Find";
    static constexpr std::u16string_view kToolTip =
        u"Case-insensitive. *=any string, ?=any character, #=any digit, [a-z] character list";
    static constexpr std::array<std::u16string_view, 8> kKindCaptions = {
        u"&Procedure", u"&Variable",       u"C&onstant", u"&Type or Enum",
        u"&Code",      u"Code or Stri&ng", u"Co&mment",  u"&Any text"};
    static constexpr int32_t kDefaultKind = 7;
    static constexpr std::u16string_view kNotFound = u"Not found";

    explicit FindLogic(FindView* view = nullptr) : view_(view) {}

    // Raised to show a hit: the object, the line within it (0 none) and whether to highlight it.
    std::function<void(int32_t nr, int32_t viewType, int32_t lineNr, bool highlightLine)> ShowInBrowser;
    // Seconds from any fixed start; the real steady clock unless a test sets another.
    std::function<double()> Clock;

    // The Find button: stops a running search, else searches for text with the kind (0 to 7).
    void FindClicked(int32_t kind, std::u16string_view text);
    void FindText(int32_t kind, std::u16string_view text);
    // Moves to the next hit, wrapping after the last, and shows it; a hidden window is shown.
    void FindAgain();
    void ShowSelectedResult();
    // Sorts by column 0 ("Location") or 1 ("Result"): the sort column toggles its order, another
    // column sorts ascending; cells compare as text.
    void SortByColumn(int32_t column);
    void Report() const;

    // A close request: from the window's close box (byUser) it hides the window and keeps the hits,
    // from the program it unloads it; while a search runs it is refused and becomes stop and unload.
    enum class Close { Hide, Unload, Refuse };
    Close CloseRequest(bool byUser);

    const std::vector<FindRow>& Rows() const { return rows_; }
    const std::vector<FindResult>& Results() const { return results_; }
    bool ListEnabled() const { return listEnabled_; }
    // Selected row (0-based in the current order), -1 none.
    int32_t Selected() const { return selected_; }
    void Select(int32_t row) { selected_ = row >= 0 && row < static_cast<int32_t>(rows_.size()) ? row : -1; }
    bool Searching() const { return searching_; }
    bool StopRequested() const { return stopRequested_; }
    bool UnloadRequested() const { return unloadRequested_; }
    void RequestStop() { stopRequested_ = true; }
    int32_t SortKey() const { return sortKey_; }
    bool SortAscending() const { return ascending_; }
    bool Sorted() const { return sorted_; }
    // Report and Show are enabled when at least one hit is listed.
    bool HasHits() const { return !results_.empty(); }
    int32_t LastKind() const { return lastKind_; }
    const std::u16string& LastText() const { return lastText_; }

    // The search text as an expression of the program's own engine.
    static std::u16string WildcardToRegExpr(std::u16string_view text);
    // The literals of a code line (comment already cut off) each made "...", quotes kept.
    static std::u16string MaskStrings(std::u16string_view line);
    // The shown text of a hit on a logical line and how many physical lines into it the match
    // lies; the logical line trimmed and 0 when the expression does not match.
    static std::u16string HitText(std::u16string_view line, std::u16string_view searchText,
                                  int32_t& lineOffset);

  private:
    void SearchNames(int32_t kind, const std::u16string& pattern);
    void SearchCode(int32_t kind, const std::u16string& lowerText, const std::u16string& text);
    void AddResult(int32_t kind, int32_t nr, int32_t lineNr, std::u16string text);
    bool TablesGone() const;

    FindView* view_;
    std::vector<FindResult> results_;
    std::vector<FindRow> rows_;
    bool listEnabled_ = true;
    int32_t selected_ = -1;
    bool searching_ = false, stopRequested_ = false, unloadRequested_ = false;
    int32_t sortKey_ = 0;
    bool ascending_ = true, sorted_ = false;
    int32_t lastKind_ = kDefaultKind;
    std::u16string lastText_;
    uint64_t generation_ = 0;
};

}  // namespace codrovan
