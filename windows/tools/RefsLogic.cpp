/*
 * Keeps a sortable copy of one target's reference rows and prints them as a table or as source
 * lines grouped by referrer. ColumnClick reorders the copy; row lookups and both reports work on
 * it, so they follow the order the list shows. ReportFrame opens the output, hands the numbers
 * from Entries to one of the two print functions, and closes it again.
 */
#include "windows/tools/RefsLogic.h"

#include <algorithm>

#include "devices/formats/StdOutModule.h"
#include "phase1/text/VBParse.h"
#include "platform/CaseFold.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// The colour of line numbers in copied code, which the source report shares.
constexpr int kLineNumberColour = 18;

}  // namespace

namespace XRefModule {

void PrintReferenceList(const std::vector<int32_t>& xrefNrs) {
    StdOutModule::PrintLine();
    if (xrefNrs.empty()) {
        StdOutModule::PrintLine(u"No references");
        return;
    }
    StdOutModule::SetColumnAlignment({1, 0, 0});
    StdOutModule::TableStart({4, 55, 20});
    StdOutModule::TablePrint(true, {u"Line", u"Referrer", u"Ref type"});
    for (int32_t nr : xrefNrs)
        StdOutModule::TablePrint(
            false, {TextView::Number(XRefs()[nr].LineNr), XRefReferrerName(nr, 0), XRefKindName(nr)});
    StdOutModule::TableEnd();
}

void PrintReferencesByReferrer(const std::vector<int32_t>& xrefNrs) {
    StdOutModule::PrintLine();
    if (xrefNrs.empty()) {
        StdOutModule::PrintLine(u"No references");
        return;
    }
    int32_t lastFile = -1, lastLine = -1;
    std::u16string lastReferrer;
    bool anyReferrer = false;
    for (int32_t nr : xrefNrs) {
        if (nr <= 0) continue;
        const XRefRecord& x = XRefs()[nr];
        // Several references on one line show the line once.
        if (x.FileNr == lastFile && x.LineNr == lastLine) continue;
        lastFile = x.FileNr;
        lastLine = x.LineNr;
        const std::u16string referrer = XRefReferrerName(nr, 0);
        // The flag forces a heading for the first entry even when its referrer name is empty and
        // so equals the initial lastReferrer. A referrer that comes back after another one gets a
        // second heading.
        if (!anyReferrer || referrer != lastReferrer) {
            StdOutModule::PrintLine();
            StdOutModule::Heading(3, referrer);
            lastReferrer = referrer;
            anyReferrer = true;
        }
        // The view in code points into this string, so it has to live until the line is printed.
        const std::u16string logical = FileModule::GetLogicalLineAt(x.FileNr, x.LineNr);
        std::u16string_view code = TextView::LTrim(logical);
        VBParse::StripComment(code,
                              Files().IsValid(x.FileNr) ? static_cast<int>(Files()[x.FileNr].VBVersion) : 0);
        code = TextView::RTrim(code);
        std::u16string number = TextView::Number(x.LineNr);
        // Pads to five places so the code lines up: 42 gets three blanks, 12345 none, and longer
        // numbers stay whole.
        if (number.size() < 5) number.insert(0, 5 - number.size(), u' ');
        StdOutModule::Style(2);
        StdOutModule::Color(OptionsModule::Options().Hypertext.Color(kLineNumberColour));
        StdOutModule::PrintPart(number + u" ");
        StdOutModule::Color();
        StdOutModule::PrintPart(code);
        StdOutModule::PrintPart();
        StdOutModule::Style(0);
    }
}

}  // namespace XRefModule

const std::vector<std::u16string>& RefsLogic::ColumnHeaders() {
    static const std::vector<std::u16string> headers{u"Location", u"Line", u"Module", u"Type"};
    return headers;
}

// rows_ copies from listing_, not from the moved-from parameter, which relies on listing_ being
// declared before rows_.
RefsLogic::RefsLogic(XRefModule::ReferenceListing listing)
    : listing_(std::move(listing)), rows_(listing_.Rows) {}

const std::u16string& RefsLogic::Cell(const XRefModule::ReferenceRow& row, int column) {
    switch (column) {
        case 1:
            return row.Line;
        case 2:
            return row.Module;
        case 3:
            return row.Type;
        default:
            return row.Location;
    }
}

void RefsLogic::ColumnClick(int column) {
    if (column < 0 || column >= kColumns) return;
    if (column == sortColumn_)
        descending_ = !descending_;
    else {
        sortColumn_ = column;
        descending_ = false;
    }
    sorted_ = true;
    // The sort is stable and starts from the present order, so sorting by Module and then by Type
    // leaves equal types ordered by module. Descending tests c > 0 instead of reversing the
    // result, which keeps ties in place too.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
        const int c = CaseFold::CompareNoCase(Cell(a, column), Cell(b, column));
        return descending_ ? c > 0 : c < 0;
    });
}

int32_t RefsLogic::ReferenceOf(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
    return rows_[static_cast<size_t>(row)].XRefNr;
}

void RefsLogic::ViewReference(int row, XRefModule::XRefBrowser& browser) const {
    const int32_t nr = ReferenceOf(row);
    if (nr > 0) browser.GotoXRef(nr);
}

std::vector<int32_t> RefsLogic::Entries() const {
    std::vector<int32_t> nrs;
    nrs.reserve(rows_.size());
    for (const auto& row : rows_)
        if (row.XRefNr > 0) nrs.push_back(row.XRefNr);
    return nrs;
}

void RefsLogic::ReportFrame(bool bySource) const {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"References to " + listing_.FullName);
    if (bySource)
        XRefModule::PrintReferencesByReferrer(Entries());
    else
        XRefModule::PrintReferenceList(Entries());
    StdOutModule::EndReport(false);
}

void RefsLogic::TabularReport() const {
    ReportFrame(false);
}

void RefsLogic::SourceReport() const {
    ReportFrame(true);
}

// Passing one edge replaces both coordinates. On a screen 12000 wide, a window 6000 wide at 6000
// would reach 12200 and goes to the middle; one at 1000 moves to 1200 if its height fits.
void RefsLogic::CascadePosition(double& left, double& top, double width, double height, double screenWidth,
                                double screenHeight) {
    left += 200;
    top += 200;
    if (left + width > screenWidth || top + height > screenHeight) {
        left = screenWidth / 2;
        top = screenHeight / 2;
    }
}

}  // namespace codrovan
