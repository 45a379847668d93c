#pragma once
// The logic of the "Constants and Enums" window without its widgets: every constant and enum
// member of the analysis in one list, sorted and marked for one of six styles (all of them, or
// those with a duplicate name or value beside them), the commands on a selected item and the
// tabular and list reports. The window and the report table share it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/language/Variant.h"

namespace codrovan {

// One constant or enum member.
struct ConstantEntry {
    std::u16string Name;
    std::u16string ValueText;     // as written (an enum member: its written or continued value)
    std::u16string DisplayValue;  // the "Value" column
    Variant Value;                // evaluated; an unevaluable expression: its upper-cased text
    std::u16string Declaration;
    std::u16string Key;       // "I" Ident, "L" LocalIdent, "S" record "E" member
    std::u16string Location;  // module or procedure display name
    bool Shown = false;
    int32_t ImageIndex = 0;
};

class ConstantAnalysisController {
  public:
    static constexpr std::u16string_view kCaption = u"Constants and Enums";
    // The items of the style list, in index order.
    static const std::vector<std::u16string>& StyleNames();
    // The column headers of the list and of the tabular report.
    static const std::vector<std::u16string>& ColumnNames();

    // Events to the host: show the declaration of a module-level constant, a local constant or
    // member entryNr of an enum record.
    std::function<void(int32_t identNr)> IdentSelected;
    std::function<void(int32_t localIdentNr)> LocalIdentSelected;
    std::function<void(int32_t structNr, int32_t entryNr)> EnumSelected;

    // Rebuilds the entries from the tables, then sorts and marks them for the current style.
    void BuildEntries();
    // Appends one entry and evaluates its value where it is declared.
    void AddEntry(std::u16string name, std::u16string valueText, std::u16string key,
                  std::u16string declaration, std::u16string location, int32_t vbVersion, int32_t imageIndex,
                  int32_t fileNr, int32_t vbModuleNr, int32_t procNr, int32_t structNr);
    // Picks a style (0 to 5): sorts and marks anew.
    void SetStyle(int32_t style);
    int32_t Style() const { return style_; }
    void SortEntries();
    void MarkShown();
    // -1, 0 or 1; equal values sort by their display text.
    int CompareValues(int32_t a, int32_t b) const;
    bool ValuesEqual(int32_t a, int32_t b) const;
    // Whether entry b starts a new group after entry a (a = 0: b is the first) in the current style.
    bool StartsGroup(int32_t a, int32_t b) const;

    int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()) - 1; }
    const ConstantEntry& Entry(int32_t i) const { return entries_[static_cast<size_t>(i)]; }
    // Sorted order of all entries (1-based entry indexes), and the shown ones in that order: the
    // rows of the list.
    const std::vector<int32_t>& Order() const { return order_; }
    std::vector<int32_t> ShownEntries() const;

    // Whether the references command is enabled for a selection: an item and a complete analysis.
    static bool ReferencesEnabled(bool itemSelected);
    // The commands on the selected entry (0: none selected, nothing happens).
    void ViewDeclaration(int32_t entry) const;
    // The references window of the entry's target (1 global identifier, 2 local identifier, 4
    // record field or enum member by its global entry number), through the opener the window layer
    // installs in XRefModule.
    void ShowItemReferences(int32_t entry) const;
    // The tabular report of the rows in the list's current order (entry indexes), with an empty
    // row before each group; the list report in the model's order.
    void TabularReport(const std::vector<int32_t>& rows) const;
    void ListReport() const;

  private:
    void ReportStart() const;

    std::vector<ConstantEntry> entries_ = std::vector<ConstantEntry>(1);
    std::vector<int32_t> order_;
    int32_t sortMode_ = 0;
    int32_t style_ = 0;
};

namespace ConstantAnalysisReports {
// Adds "ConstantDuplicates" to the report table: the tabular report of style 2, "Duplicate
// values", in the model's order.
void RegisterPages();
}  // namespace ConstantAnalysisReports

}  // namespace codrovan
