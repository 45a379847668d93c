#pragma once
// The logic of the item lists window without its widgets: which variables, procedures, data types
// or modules a style lists under the check boxes and the pattern, their row texts and tags, the
// box groups that keep one box ticked, the commands on the selected row and the report. The window
// in ui/ and the probe share it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

struct ThingRow {
    std::array<std::u16string, 5> Texts;  // Name, Type, Location, Dead, Declaration
    int32_t Tag = 0;                      // the element's number; negative for locals and records
    int32_t Image = 0;
};

class ThingListLogic {
  public:
    enum Box : int32_t {
        Live,
        Dead,
        Global,
        ModuleLevel,
        Local,
        Internal,
        Exposed,
        Binaries,
        Consts,
        Variables,
        Params,
        kBoxCount
    };
    struct BoxState {
        bool Ticked = true, Enabled = true, Visible = true;
    };
    static constexpr std::array<std::u16string_view, 4> kCaptions = {
        u"Variables, constants and parameters", u"Procedures", u"Data types", u"Modules"};
    static constexpr std::array<std::u16string_view, 5> kHeaders = {u"Name", u"Type", u"Location", u"Dead",
                                                                    u"Declaration"};
    static constexpr std::u16string_view kInvalidPattern =
        u"Invalid filter pattern string. Use VB's Like operator syntax.";

    // Raised to view a declaration: 1 module-level identifier, 2 local identifier, 3 procedure,
    // 4 record, 5 physical module, with the number.
    std::function<void(int32_t event, int32_t nr)> Show;
    // The rows changed (a refresh); the window redraws its list.
    std::function<void()> RowsChanged;
    // The pattern was refused; the window puts the focus into the pattern box.
    std::function<void()> FocusPattern;

    // Prepares the boxes for a style and fills the list.
    void Display(int32_t style);
    // Rebuilds the rows from the tables with the boxes, the pattern text and the filter column.
    void ShowData();
    // A click on a box (the box has already toggled): keeps one box of its group ticked, refreshes.
    void BoxClicked(Box box);
    // Sets a box by code; a change raises its click, as a click would.
    void SetBox(Box box, bool ticked);
    // A click on a column header: the sort column toggles, another sorts ascending.
    void SortByColumn(int32_t column);
    void ViewDeclaration() const;
    void ShowReferences() const;
    void Report() const;
    // Headers and rows, tab-separated, each line ended by CR LF.
    std::u16string CopyText() const;

    void SetPattern(std::u16string_view text, int32_t column) {
        criterium_ = text;
        filterType_ = column;
    }
    const std::vector<ThingRow>& Rows() const { return rows_; }
    const BoxState& State(Box box) const { return boxes_[box]; }
    int32_t Style() const { return style_; }
    int32_t Selected() const { return selected_; }
    void Select(int32_t row) { selected_ = row >= 0 && row < static_cast<int32_t>(rows_.size()) ? row : -1; }
    int32_t SelectedNumber() const { return selected_ < 0 ? 0 : rows_[static_cast<size_t>(selected_)].Tag; }
    std::u16string CountText() const { return countText_; }
    int32_t SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }
    // hbBrowse, hbReport and hbCopy; hbXref also needs the analysis complete.
    bool RowButtonsEnabled() const { return selected_ >= 0; }
    bool XrefEnabled() const;
    // The pattern as used ("" for none) and its column (-1 none).
    const std::u16string& Pattern() const { return pattern_; }
    int32_t FilterColumn() const { return filterColumn_; }

    // Some logical module has library or binary content.
    static bool HasBinaryModules();

  private:
    void Fill();
    void AddRow(ThingRow row);
    bool PassesScope(bool isGlobal, bool isExposed, bool isBinary) const;
    bool PassesLiveness(int32_t state) const;
    void Sort();
    bool On(Box box) const { return boxes_[box].Ticked; }

    int32_t style_ = 0;
    // Each box set in a loop: the optimiser of the compiler the program is built with (GCC 12 at
    // -O3) left the last four boxes of a value-initialised array all false.
    std::array<BoxState, kBoxCount> boxes_ = [] {
        std::array<BoxState, kBoxCount> b;
        for (BoxState& box : b) box = BoxState{true, true, true};
        b[Binaries].Ticked = false;
        return b;
    }();
    std::array<bool, kBoxCount> flags_{};
    std::u16string criterium_, pattern_, lower_;
    int32_t filterType_ = 0, filterColumn_ = -1;
    std::vector<ThingRow> rows_;
    int32_t selected_ = -1;
    std::u16string countText_ = u"0 listed";
    int32_t sortColumn_ = 0;
    bool ascending_ = true;
    bool complete_ = false;
    int32_t refreshes_ = 0;
    bool inClick_ = false;

  public:
    // How many times the list was rebuilt (ticking by code refreshes once).
    int32_t Refreshes() const { return refreshes_; }
};

}  // namespace codrovan
