/*
 * Builds a diagram on a Visio page: shapes are dropped from masters and named after numeric node
 * IDs, and connectors look those names up again to glue their two ends. A source shape therefore
 * has to be dropped under its ID before a connector can start from it, while an absent target is
 * made on the way. Each drop uses the same point, as places are left to the drawing's later
 * layout. Texts are measured line by line so that long labels get wider shapes.
 */
#include "windows/diagrams/VisioConnect.h"

#include <charconv>
#include <cmath>

#include "platform/Utf.h"

namespace codrovan::VisioConnect {

std::variant<std::shared_ptr<VisioApplication>, CString> StartVisio(bool /*Invisible*/,
                                                                    std::int32_t MaxVersion,
                                                                    std::int32_t MinVersion) {
    auto app = std::make_shared<VisioApplication>();
    const std::int32_t version = GetVisioVersion(*app);
    // Both bounds are inclusive: version 11 passes a range of 11 to 11 and fails one of 12 to 15.
    if (version < MinVersion || version > MaxVersion)
        return CString(u"Visio version not supported: v" + app->Version);
    return app;
}

std::int32_t GetVisioVersion(const VisioApplication& App) {
    return GetVisioVersion(App.Version);
}

std::int32_t GetVisioVersion(std::u16string_view VersionText) {
    std::string ascii;
    // from_chars reads plain chars, so the copy ends at the first non-ASCII character. "11,5"
    // becomes "11.5" and ends as 11.
    for (char16_t c : VersionText) {
        if (c > 127) break;
        ascii += c == u',' ? '.' : static_cast<char>(c);
    }
    const size_t start = ascii.find_first_not_of(' ');
    if (start == std::string::npos) return 0;
    double value = 0;
    const auto [end, ec] = std::from_chars(ascii.data() + start, ascii.data() + ascii.size(), value);
    if (ec != std::errc() || !std::isfinite(value)) return 0;
    const double whole = std::floor(value);
    // Casting a double outside the range of int32 is undefined, so the range is tested before the
    // cast.
    if (whole > INT32_MAX || whole < INT32_MIN) return 0;
    return static_cast<std::int32_t>(whole);
}

void SetupVisioPage(VisioPage& Page) {
    const std::int32_t scope = Page.BeginUndoScope(u"Page Setup");
    Page.SetPageCell(1, 25, 10, u"1");
    Page.EndUndoScope(scope, true);
}

const VisioMaster* GetMaster(VisioPage& Page, std::u16string_view MasterName) {
    return Page.Document().MastersItem(MasterName);
}

VisioShape* DropShape(VisioPage& Page, std::u16string_view MasterName, const std::u16string& Text,
                      std::optional<std::int32_t> Name) {
    VisioShape* shape = Page.Drop(GetMaster(Page, MasterName), 1, 1);
    if (shape == nullptr) shape = Page.Drop(Page.Document().MastersItem(1), 1, 1);
    if (shape == nullptr) return nullptr;
    shape->Text = Text;
    // A name already taken is refused; the new shape then keeps its master-based name and lookups
    // still find the earlier one.
    if (Name) Page.SetShapeName(*shape, FromUtf8(std::to_string(*Name)));
    const std::int32_t longest = LongestLineLength(Text);
    if (longest > 50)
        shape->SetCellFormula(1, 1, 2, u"3 in");
    else if (longest > 30)
        shape->SetCellFormula(1, 1, 2, u"2 in");
    return shape;
}

bool AddConnector(VisioPage& Page, std::int32_t FromID, std::int32_t ToID, std::u16string_view MasterName,
                  const std::u16string& Text, bool SendToBack) {
    VisioShape* source = Page.ShapesItem(FromUtf8(std::to_string(FromID)));
    if (source == nullptr) return false;
    // Connection point row 1 of the source, else its pin.
    double x = 0;
    // Rows count from 0, and -1 stands for the whole shape. A point with an X of 0 is treated like
    // a missing one.
    const std::int32_t beginRow = source->CellValue(7, 1, 0, x) && x != 0 ? 1 : -1;
    VisioShape* target = Page.ShapesItem(FromUtf8(std::to_string(ToID)));
    // The made shape takes ToID as its name, so the next connector to that ID finds it instead of
    // adding another.
    if (target == nullptr) target = DropShape(Page, u"Statements", u"?", ToID);
    if (target == nullptr) return true;
    const std::int32_t endRow = target->CellValue(7, 0, 0, x) && x != 0 ? 0 : -1;
    // The connector is found again by its sheet ID, never by a name made of the two node IDs:
    // such a name is the name of another node once IDs reach 256.
    VisioShape* connector = DropShape(Page, MasterName, Text, std::nullopt);
    if (connector == nullptr) return true;
    if (SendToBack) Page.SendToBack(*connector);
    Page.GlueTo(*connector, true, *source, beginRow);
    Page.GlueTo(*connector, false, *target, endRow);
    return true;
}

std::int32_t LongestLineLength(std::u16string_view Text) {
    std::int32_t longest = 0;
    const auto length = static_cast<std::int32_t>(Text.size());
    std::int32_t position = 1;
    while (position <= length) {
        std::int32_t next = 0;
        const std::u16string line = NextLine(Text, position, next);
        longest = std::max(longest, static_cast<std::int32_t>(line.size()));
        position = next;
    }
    return longest;
}

std::u16string NextLine(std::u16string_view Text, std::int32_t Start, std::int32_t& NextStart) {
    const auto length = static_cast<std::int32_t>(Text.size());
    if (Start < 1) Start = 1;
    if (Start > length) {
        NextStart = length + 1;
        return {};
    }
    const size_t found = Text.find(u"\r\n", static_cast<size_t>(Start - 1));
    if (found == std::u16string_view::npos) {
        NextStart = length + 1;
        return std::u16string(Text.substr(static_cast<size_t>(Start - 1)));
    }
    // One for the 1-based position and two for the CR LF: in "ab\r\ncd" found is 2 and the next
    // line starts at 5.
    NextStart = static_cast<std::int32_t>(found) + 3;
    return std::u16string(
        Text.substr(static_cast<size_t>(Start - 1), found - static_cast<size_t>(Start - 1)));
}

}  // namespace codrovan::VisioConnect
