#pragma once
// The references window without its widgets: the type, source-file and target-file lists, the
// search over the reference table, the result rows and their order, the copy text and the two
// reports. The widget (ui/Refs3.h) shows the lists and rows and hands user actions here.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace codrovan {

class Refs3Logic {
  public:
    static constexpr int64_t kAllTargets = -1;
    static constexpr int64_t kAllSources = -2;
    static constexpr int64_t kAnyOtherFile = -3;
    static constexpr char16_t kNoMatchText[] = u"References not found in code. Other dependencies may exist.";

    struct Item {
        std::u16string Text;
        int64_t Data = 0;
    };
    struct Row {
        std::u16string Line, Type, Target;
        int32_t Tag = 0;  // the XRef entry; 0 for the "None" row
    };
    // A drop-down list: items in display order and the selected index (-1 none).
    struct List {
        std::vector<Item> Items;
        int Selected = -1;
        const Item* Current() const;
        // Selects the item with that data; false (and no selection) when none has it.
        bool SelectData(int64_t data);
    };

    // Fills the type list ("<All>" first, then the kind names sorted).
    Refs3Logic();

    // Refills the file lists, selects the first source (which fills the targets), then the source
    // of the file when it is not 0; the result rows stay.
    void Display(int32_t srcFileNr);
    // A click in the source list that leaves an item selected.
    void SourceClicked(int index);
    void SelectType(int index) { types_.Selected = index; }
    void SelectTarget(int index) { targets_.Selected = index; }

    // The Search button: the message box of a missing choice (then false, and which list must take
    // the focus: 1 source, 2 target), else the rows of the search.
    bool Search(int& focusList);
    // A column click: the sort column reverses, another sorts ascending.
    void ColumnClick(int column);
    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return descending_; }

    // The entry of the row to show, 0 when there is none to show.
    int32_t ReferenceOf(int row) const;
    // The rows as tab-separated text with a header line.
    std::u16string CopyText() const;
    void TabularReport() const;
    void SourceReport() const;

    const List& Types() const { return types_; }
    const List& Sources() const { return sources_; }
    const List& Targets() const { return targets_; }
    const std::vector<Row>& Rows() const { return rows_; }
    static const std::vector<std::u16string>& ColumnHeaders();

  private:
    void FillFileList(List& list, bool source);
    void FillTargetList(int64_t sourceNr);
    void RunSearch(int64_t sourceNr, int64_t targetNr);
    void ReportHeading() const;

    List types_, sources_, targets_;
    std::vector<Row> rows_;
    int32_t xrefType_ = 0;
    std::u16string typeText_, sourceText_, targetText_;
    int sortColumn_ = 0;
    bool descending_ = false;
};

}  // namespace codrovan
