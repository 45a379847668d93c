#pragma once
// The rows of the file and procedure info panels without their widgets: the properties of one
// file, the properties of one procedure, and the parameters, locals or module-level identifiers
// its identifier tabs list. The panels show these rows in their lists. Both panels are one panel
// over a row source: the tabs, the tab of the two trees, and the list of every other tab.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace codrovan {

struct InfoRow {
    std::vector<std::u16string> Cells;
    std::u16string Tag;  // the identifier's number on the identifier tabs; empty on property rows
    int32_t Icon = 0;
};

// The list of one tab: its columns, rows and widths, and whether the rows are sorted by a column.
struct InfoList {
    std::vector<std::u16string> Columns;
    std::vector<InfoRow> Rows;
    std::vector<int> WidthsTwips;
    bool Sorted = false;
    int SortColumn = 0;
};

// What one info panel shows and offers, as data; the panel in ui/ is the same for every source.
struct InfoRowSource {
    const char* Name = "";  // the panel's object name
    // The command guard's name for building a list.
    const char* ListGuard = "";
    std::vector<std::u16string> Captions;
    int TreeStyle = 0;  // the call trees' style: 0 file dependencies, 1 procedure calls
    int TreeTab = 0;    // the tab (from 0) that shows the two trees instead of the list
    // The tabs (from 0) whose rows are identifiers: the popup offers their declaration and
    // references, Enter and a double-click show the declaration, Ctrl+X the references.
    std::vector<int> IdentTabs;
    // The column headers sort the rows when clicked.
    bool SortableColumns = false;
    // The popup opens over an empty list too (with Copy disabled).
    bool PopupOverEmptyList = false;
    // Jumping to the first tab focuses the list only when it is shown.
    bool FocusShownListOnly = false;
    // The list of a tab other than TreeTab for the file or procedure number (0 none).
    std::function<InfoList(int32_t nr, int tab)> List;

    bool IsIdentTab(int tab) const;
};

namespace FileInfoRows {
// The system's general date and time of a moment (the panel passes the locale's form).
using DateText = std::function<std::u16string(std::chrono::sys_seconds)>;
// "Property" and "Value" rows of the file, in the panel's order; none for no file.
std::vector<InfoRow> Rows(int32_t fileNr, const DateText& dateText);
// The file panel: "File info" and "Use trees".
InfoRowSource Source(DateText dateText);
// "12 kB": the size in whole kilobytes, an exact half to the even number.
std::u16string SizeText(int64_t bytes);
}  // namespace FileInfoRows

namespace ProcInfoRows {
// "Property" and "Value" rows of the procedure; none for no procedure.
std::vector<InfoRow> Rows(int32_t procNr);
// The procedure panel: "Proc info", "Local vars", "Local consts" and "Call trees".
InfoRowSource Source();
// "-" for no procedure or a declarations section's state, "Wait..." before the analysis is
// complete, else the state's text with "Live" for states without one.
std::u16string GetDeadness(int32_t procNr);
// "12 (30%)": logical lines and their share of the physical lines, to the nearest (half to even).
std::u16string LinesShare(int32_t logical, int32_t physical);
// "2 x 4 = 8": the two informational counts and their product, which cannot overflow.
std::u16string FanProduct(int32_t fanIn, int32_t fanOut);
// Logical lines x fan-out x fan-in, exact for any three 32-bit counts.
std::u16string InformationalComplexity(int32_t lloc, int32_t fanIn, int32_t fanOut);
// The column captions of the identifier tabs ("Local vars" unless consts).
std::vector<std::u16string> IdentColumns(int32_t procNr, bool consts);
// The rows of "Local vars" or "Local consts": parameters and locals of a procedure, or the
// module-level identifiers of a declarations section's module (then sorted by "Dead").
std::vector<InfoRow> IdentRows(int32_t procNr, bool consts);
// ShowLocalIdents: the parameters and then the locals of the procedure whose Const flag is consts.
void ShowLocalIdents(std::vector<InfoRow>& list, bool consts, int32_t procNr);
}  // namespace ProcInfoRows

}  // namespace codrovan
