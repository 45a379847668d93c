#pragma once
// The references window without its widgets: the rows of one target in the list's current order,
// the column sort, the enabled states, the popup's choices, the cascade of further windows and the
// two reports. The widget (ui/Refs.h) shows the rows and hands user actions here.
#include <cstdint>
#include <string>
#include <vector>

#include "tables/ReferencesOpener.h"
#include "tables/XRefModule.h"

namespace codrovan {

namespace XRefModule {
// The tabular report of the entries (in the order given): "Line", "Referrer", "Ref type"; an empty
// list prints "No references".
void PrintReferenceList(const std::vector<int32_t>& xrefNrs);
// The entries grouped under each referrer: line number and the source line without its comment;
// an empty list prints "No references".
void PrintReferencesByReferrer(const std::vector<int32_t>& xrefNrs);
}  // namespace XRefModule

class RefsLogic {
  public:
    static constexpr int kColumns = 4;
    static const std::vector<std::u16string>& ColumnHeaders();

    explicit RefsLogic(XRefModule::ReferenceListing listing = {});

    const XRefModule::ReferenceListing& Listing() const { return listing_; }
    // The rows in the order the list shows them.
    const std::vector<XRefModule::ReferenceRow>& Rows() const { return rows_; }
    static const std::u16string& Cell(const XRefModule::ReferenceRow& row, int column);

    // A column click: the sort column flips its order, another column sorts ascending; cells
    // compare as text without regard to case, as the list view compares them.
    void ColumnClick(int column);
    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return descending_; }
    bool Sorted() const { return sorted_; }

    // The buttons, Ctrl+C and Ctrl+R work only on a list with rows.
    bool HasItems() const { return !rows_.empty(); }
    // The entry of the row, 0 for no row.
    int32_t ReferenceOf(int row) const;
    // Shows the row's reference in the code view; nothing without a row.
    void ViewReference(int row, XRefModule::XRefBrowser& browser) const;
    // Whether a popup opens (not on an empty list) and whether "&View reference" is enabled and
    // its default item (a row is selected).
    bool PopupOpens() const { return HasItems(); }
    static bool PopupViewEnabled(int selectedRow) { return selectedRow >= 0; }

    void TabularReport() const;
    void SourceReport() const;

    // Where a further window goes (twips): 200 right and down from the restored place, or with its
    // top left corner at the middle of the screen when it would then pass the screen's edge.
    static void CascadePosition(double& left, double& top, double width, double height, double screenWidth,
                                double screenHeight);

  private:
    std::vector<int32_t> Entries() const;
    void ReportFrame(bool bySource) const;

    XRefModule::ReferenceListing listing_;
    std::vector<XRefModule::ReferenceRow> rows_;
    int sortColumn_ = 0;
    bool descending_ = false;
    bool sorted_ = false;
};

}  // namespace codrovan
