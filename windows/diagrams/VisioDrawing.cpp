/*
 * Reads a Visio XML template into masters, one page and sections kept as text, gathers dropped
 * shapes and glue on that page, and writes everything out as Visio XML. Drops, names, glue and
 * page cells only change lists in memory. Writing the document first lets Graphviz place the
 * shapes, then computes the connector ends from those places, and only then builds the XML, so
 * these steps cannot change order. Shapes point to masters owned by the document, and glue refers
 * to shapes by sheet ID.
 */
#include "windows/diagrams/VisioDrawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "platform/graphviz/GraphvizRenderer.h"
#include "readers/projects/XMLReader.h"
#include "readers/projects/XMLSupport.h"
#include "readers/projects/xmlNode.h"
#include "vbruntime/CString.h"

namespace codrovan {

namespace {

// Room around the laid-out drawing on the page, in inches.
constexpr double kMargin = 0.5;

// Writes at most four decimals and cuts trailing zeros: 2.5 goes from "2.5000" to "2.5", and 3
// from "3.0000" over "3." to "3". to_chars ignores the locale, so the decimal mark is a point
// everywhere.
std::u16string Num(double value) {
    // Infinity and NaN would come out as words, which are no numbers to a reader of the XML.
    if (!std::isfinite(value)) value = 0;
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    // A value too long for the buffer leaves an empty text, which ends as "0" below.
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    // A tiny negative such as -0.00001 is rounded to "-0.0000" and trimmed to "-0".
    if (text.empty() || text == "-0") text = "0";
    return FromUtf8(text);
}

std::u16string Decimal(std::int64_t value) {
    return FromUtf8(std::to_string(value));
}

// A number at the start of a cell's text; false when there is none.
bool LeadingNumber(std::u16string_view text, double& value) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 127) break;
        ascii += static_cast<char>(c);
    }
    size_t start = ascii.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    const char* first = ascii.data() + start;
    // Parsing stops at the first character that cannot belong to the number, so "2.5 in" gives
    // 2.5. Without a number, value keeps what the caller put there, which the template reader uses
    // for its defaults.
    auto [end, ec] = std::from_chars(first, ascii.data() + ascii.size(), value);
    return ec == std::errc() && end != first;
}

// A null node gives null, so calls can be nested and only the last result needs a test. The first
// match in document order wins.
xmlNodePtr Child(const xmlNodePtr& node, std::u16string_view name) {
    if (!node) return nullptr;
    for (const xmlNodePtr& child : node->Children())
        if (child->NodeType() == XMLNodeType::Element && child->Name() == name) return child;
    return nullptr;
}

// The fallback covers a missing parent, a missing child and a child whose text does not start with
// a number.
double ChildValue(const xmlNodePtr& node, std::u16string_view name, double fallback) {
    double value = 0;
    const xmlNodePtr child = Child(node, name);
    return child && LeadingNumber(child->Text(), value) ? value : fallback;
}

// The page sheet cells the export writes, by section, row and column.
struct PageCellName {
    std::int32_t section, row, column;
    std::u16string_view sectionName, cellName;
};
// A cell outside this table is refused by SetPageCell and read as empty by PageCell, so another
// page cell needs its row here first.
constexpr PageCellName kPageCells[] = {
    {1, 24, 0, u"PageLayout", u"ResizePage"},
    {1, 24, 1, u"PageLayout", u"EnableGrid"},
    {1, 24, 8, u"PageLayout", u"PlaceStyle"},
    {1, 25, 10, u"PrintProps", u"OnPage"},
};

const PageCellName* FindPageCell(std::int32_t section, std::int32_t row, std::int32_t column) {
    for (const PageCellName& cell : kPageCells)
        if (cell.section == section && cell.row == row && cell.column == column) return &cell;
    return nullptr;
}

// The value a formula of a page cell stands for: TRUE and FALSE as 1 and 0, numbers as they are.
std::u16string FormulaValue(std::u16string_view formula) {
    // The match is exact: "true" is neither of these words nor a number and gives 0.
    if (formula == u"TRUE") return u"1";
    if (formula == u"FALSE") return u"0";
    double value = 0;
    return LeadingNumber(formula, value) ? Num(value) : u"0";
}

// A name of Graphviz's plain output: a bare word or a quoted string.
std::string PlainWord(std::istringstream& line) {
    std::string word;
    // Blanks have to go first, or peek would see the space in front of a quote and take the name
    // for a bare word.
    line >> std::ws;
    if (line.peek() != '"') {
        line >> word;
        return word;
    }
    line.get();
    for (int c = line.get(); c != EOF && c != '"'; c = line.get()) {
        // A backslash makes the next character an ordinary one, so an escaped quote does not end
        // the name.
        if (c == '\\') c = line.get();
        if (c != EOF) word += static_cast<char>(c);
    }
    return word;
}

}  // namespace

std::u16string VisioXMLEscape(std::u16string_view text) {
    // The replacement works on a copy and before the escaping; each forbidden character becomes
    // one "?", so the text keeps its length up to there.
    std::u16string kept(text);
    // XML 1.0 holds no other control characters, nor the two non-characters at the end of the
    // basic plane.
    for (char16_t& c : kept)
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF) c = u'?';
    return XMLSupport::EscapeText(kept);
}

// Section 1, row 1 holds the place and size, section 7 the connection points with X in column 0
// and Y in column 1. When the result is false, value is left untouched.
bool VisioShape::CellValue(std::int32_t section, std::int32_t row, std::int32_t column, double& value) const {
    if (section == 1 && row == 1) {
        switch (column) {
            case 0:
                value = PinX;
                return true;
            case 1:
                value = PinY;
                return true;
            case 2:
                value = Width;
                return true;
            case 3:
                value = Height;
                return true;
            default:
                return false;
        }
    }
    if (section == 7 && Master != nullptr && row >= 0 && (column == 0 || column == 1)) {
        const std::vector<double>& cells = column == 0 ? Master->ConnectionX : Master->ConnectionY;
        if (static_cast<size_t>(row) >= cells.size()) return false;
        // Connection points keep their place relative to the shape's size.
        const double masterSize = column == 0 ? Master->Width : Master->Height;
        const double size = column == 0 ? Width : Height;
        // A point at 0.5 on a master 1 wide lies at 1.5 on a shape 3 wide. A master size of 0
        // allows no ratio, so the value is then used unscaled.
        value = masterSize != 0 ? cells[static_cast<size_t>(row)] * size / masterSize
                                : cells[static_cast<size_t>(row)];
        return true;
    }
    return false;
}

bool VisioShape::SetCellFormula(std::int32_t section, std::int32_t row, std::int32_t column,
                                std::u16string_view formula) {
    // The width is the one cell that can be set. A refused formula leaves the shape as it was.
    if (section != 1 || row != 1 || column != 2) return false;
    double value = 0;
    if (!LeadingNumber(formula, value) || value <= 0) return false;
    std::u16string_view unit = formula;
    // Strips spaces, digits and points to reach the unit: "2 in" leaves "in". When nothing else is
    // there the search returns npos, which min turns into the full length, leaving an empty unit.
    unit.remove_prefix(std::min(unit.size(), unit.find_first_not_of(u" 0123456789.")));
    if (!unit.empty() && unit != u"in" && unit != u"in.") return false;
    Width = value;
    // A non-empty formula also marks the width as set: WriteShape then writes it instead of the
    // inherited one and adds geometry of the new size.
    WidthFormula = std::u16string(formula);
    return true;
}

VisioShape* VisioPage::Drop(const VisioMaster* master, double x, double y) {
    if (master == nullptr) return nullptr;
    auto shape = std::make_unique<VisioShape>();
    // The counter only moves forward, so an ID is not given twice on a page; glue and the XML rely
    // on that.
    shape->ID = nextID_++;
    shape->Master = master;
    // Visio's own name for a new shape: the master's name and the sheet ID.
    shape->Name = master->NameU + u"." + Decimal(shape->ID);
    shape->Width = master->Width;
    shape->Height = master->Height;
    shape->PinX = x;
    shape->PinY = y;
    // Both ends start at the drop point. PlaceConnectors moves the glued ones, while an end
    // without glue stays here.
    shape->BeginX = x;
    shape->BeginY = y;
    shape->EndX = x;
    shape->EndY = y;
    // shapes_ owns the shape, and the name map and the stacking order hold plain pointers to it.
    // They stay valid while shapes_ grows because each shape is allocated on its own.
    byName_.emplace(shape->Name, shape.get());
    zOrder_.push_back(shape.get());
    shapes_.push_back(std::move(shape));
    return shapes_.back().get();
}

VisioShape* VisioPage::ShapesItem(std::u16string_view name) {
    const auto found = byName_.find(std::u16string(name));
    return found == byName_.end() ? nullptr : found->second;
}

bool VisioPage::SetShapeName(VisioShape& shape, std::u16string_view name) {
    if (name.empty()) return false;
    const std::u16string key(name);
    const auto found = byName_.find(key);
    // A name in use is not taken over: the call succeeds when this shape already bears it and
    // otherwise fails with nothing changed.
    if (found != byName_.end()) return found->second == &shape;
    // This has to run while shape.Name still holds the old key, or the shape would stay reachable
    // under its former name.
    byName_.erase(shape.Name);
    shape.Name = key;
    byName_.emplace(key, &shape);
    return true;
}

void VisioPage::SendToBack(VisioShape& shape) {
    // The export sends each connector back right after dropping it: the last shape, taken in
    // constant time.
    if (!zOrder_.empty() && zOrder_.back() == &shape) {
        zOrder_.pop_back();
    } else {
        // Any other shape costs a search through the order, and a shape that is not on this page
        // is left alone.
        const auto at = std::find(zOrder_.begin(), zOrder_.end(), &shape);
        if (at == zOrder_.end()) return;
        zOrder_.erase(at);
    }
    // The front of the list is written first and so lies behind the shapes that follow.
    zOrder_.push_front(&shape);
}

void VisioPage::GlueTo(VisioShape& connector, bool begin, const VisioShape& target,
                       std::int32_t connectionRow) {
    // Each end of a connector has one glue; a second GlueTo moves it.
    const std::int64_t key = std::int64_t{connector.ID} * 2 + (begin ? 0 : 1);
    // The stored value is the index the new glue is about to get, so it is taken before the
    // push_back. An index, unlike a pointer, survives the growth of glues_.
    const auto [at, added] = glueIndex_.emplace(key, glues_.size());
    if (!added) {
        glues_[at->second].ToSheet = target.ID;
        glues_[at->second].ToRow = connectionRow;
        return;
    }
    glues_.push_back({connector.ID, begin, target.ID, connectionRow});
}

bool VisioPage::SetPageCell(std::int32_t section, std::int32_t row, std::int32_t column,
                            std::u16string_view formula) {
    const PageCellName* name = FindPageCell(section, row, column);
    if (name == nullptr) return false;
    // A cell has one entry at most: setting it again replaces the formula, so it is not written
    // twice.
    for (PageCell_& cell : cells_) {
        if (cell.section == name->sectionName && cell.cell == name->cellName) {
            cell.formula = std::u16string(formula);
            return true;
        }
    }
    cells_.push_back(
        {std::u16string(name->sectionName), std::u16string(name->cellName), std::u16string(formula)});
    return true;
}

std::u16string VisioPage::PageCell(std::int32_t section, std::int32_t row, std::int32_t column) const {
    const PageCellName* name = FindPageCell(section, row, column);
    if (name == nullptr) return {};
    // A cell set by the export hides the template's. The first is returned as a formula and the
    // second as the element's text, so a caller that wants the value passes either through
    // FormulaValue.
    for (const PageCell_& cell : cells_)
        if (cell.section == name->sectionName && cell.cell == name->cellName) return cell.formula;
    for (const auto& [sectionName, cells] : sheet_) {
        if (sectionName != name->sectionName) continue;
        for (const TemplateCell& cell : cells)
            if (cell.name == name->cellName) return cell.value;
    }
    return {};
}

std::int32_t VisioPage::BeginUndoScope(std::u16string_view name) {
    UndoScopes.emplace_back(name);
    return nextScope_++;
}

// Changes take effect at once and opening a scope merely records its name, so closing one has
// nothing left to do.
void VisioPage::EndUndoScope(std::int32_t, bool) {}

// Graphviz lays out the DOT text, and its nodes are matched with the shapes by name, so the node
// names in that text have to equal the shape names on the page. A shape without a node keeps its
// place.
void VisioPage::ApplyLayout() {
    if (LayoutCount == 0 || LayoutDotText.empty()) return;
    std::unique_ptr<GraphvizRenderer> renderer = GraphvizRenderer::Create();
    std::vector<std::uint8_t> plain;
    // Without Graphviz, or when it cannot lay the text out, the shapes stay where they were
    // dropped, as they would when Visio's layout failed.
    if (!renderer || !renderer->Render(ToUtf8(LayoutDotText), "plain", plain)) return;

    struct Place {
        double x, y, width, height;
    };
    std::unordered_map<std::u16string, Place> places;
    double graphWidth = 0, graphHeight = 0;
    std::istringstream text(std::string(plain.begin(), plain.end()));
    for (std::string line; std::getline(text, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        // Plain output also has lines for edges and for the end; they are passed over, as
        // connectors get their course from their glue.
        if (kind == "graph") {
            double scale = 1;
            fields >> scale >> graphWidth >> graphHeight;
        } else if (kind == "node") {
            const std::string name = PlainWord(fields);
            Place place{};
            // A node counts only when all four of its numbers can be read.
            if (fields >> place.x >> place.y >> place.width >> place.height)
                places.emplace(FromUtf8(name), place);
        }
    }
    // The dot layout measures nodes by their DOT labels; Visio's shapes may be wider or taller.
    // The positions are spread by the largest ratio, so that no two shapes overlap.
    double scaleX = 1, scaleY = 1;
    for (const auto& shape : shapes_) {
        // One-dimensional shapes are placed by their two ends in PlaceConnectors, not by a pin.
        if (shape->Master == nullptr || shape->Master->OneD) continue;
        const auto found = places.find(shape->Name);
        if (found == places.end()) continue;
        // A shape 3 wide for a node 1.5 wide raises the scale to 2. Starting from 1, the scale can
        // spread the layout but not shrink it, and a node size of 0 is kept out of the division.
        if (found->second.width > 0) scaleX = std::max(scaleX, shape->Width / found->second.width);
        if (found->second.height > 0) scaleY = std::max(scaleY, shape->Height / found->second.height);
    }
    // The cap limits how far one extreme ratio can stretch the page: a ratio of 25 counts as 10.
    scaleX = std::min(scaleX, 10.0);
    scaleY = std::min(scaleY, 10.0);
    for (const auto& shape : shapes_) {
        if (shape->Master == nullptr || shape->Master->OneD) continue;
        const auto found = places.find(shape->Name);
        if (found == places.end()) continue;
        // Plain output gives node centres in inches from the lower left corner, as the pins are,
        // so no axis is flipped. At scale 2, an x of 1.5 becomes 0.5 + 1.5 * 2 = 3.5.
        shape->PinX = kMargin + found->second.x * scaleX;
        shape->PinY = kMargin + found->second.y * scaleY;
    }
    // With ResizePage the page takes the size of the drawing.
    if (FormulaValue(PageCell(1, 24, 0)) == u"1") {
        // The margin is there on both sides: a graph 4 wide at scale 2 makes a page 4 * 2 + 2 *
        // 0.5 = 9 wide. A value above 0 tells WritePageSheet to use it.
        resizedWidth_ = graphWidth * scaleX + 2 * kMargin;
        resizedHeight_ = graphHeight * scaleY + 2 * kMargin;
    }
}

// Has to run after ApplyLayout, since the ends follow from the final pins. The two passes cannot
// be merged: the second aims at the connector's other end, which a later glue may still have to
// set.
void VisioPage::PlaceConnectors() {
    // Glue holds sheet IDs, so this index spares a search through all shapes for each end.
    std::unordered_map<std::int32_t, VisioShape*> byID;
    byID.reserve(shapes_.size());
    for (const auto& shape : shapes_) byID.emplace(shape->ID, shape.get());
    // First each end at its connection point or at the centre of its shape.
    for (const VisioGlue& glue : glues_) {
        const auto from = byID.find(glue.FromSheet);
        const auto to = byID.find(glue.ToSheet);
        if (from == byID.end() || to == byID.end()) continue;
        VisioShape& connector = *from->second;
        const VisioShape& target = *to->second;
        double x = target.PinX, y = target.PinY, cx = 0, cy = 0;
        // Both coordinates have to be readable; otherwise the end stays at the pin.
        if (glue.ToRow >= 0 && target.CellValue(7, glue.ToRow, 0, cx) &&
            target.CellValue(7, glue.ToRow, 1, cy)) {
            // A connection point lies in the shape's own coordinates, from its lower left corner.
            x = target.PinX - target.Width / 2 + cx;
            // With the pin at 3, a height of 2 and a point at 0.5, y is 3 - 1 + 0.5 = 2.5.
            y = target.PinY - target.Height / 2 + cy;
        }
        (glue.Begin ? connector.BeginX : connector.EndX) = x;
        (glue.Begin ? connector.BeginY : connector.EndY) = y;
    }
    // Then an end glued to a whole shape stops at the shape's outline on the way to the other end,
    // where Visio's dynamic glue would put it, so that the arrow head shows.
    for (const VisioGlue& glue : glues_) {
        // An end at a connection point is already exact and must not be moved to the outline.
        if (glue.ToRow >= 0) continue;
        const auto from = byID.find(glue.FromSheet);
        const auto to = byID.find(glue.ToSheet);
        if (from == byID.end() || to == byID.end() || to->second->Master == nullptr ||
            to->second->Master->OneD)
            continue;
        VisioShape& connector = *from->second;
        const VisioShape& target = *to->second;
        // If the other end was trimmed earlier in this pass, it moved along this same line, so the
        // direction still holds.
        const double otherX = glue.Begin ? connector.EndX : connector.BeginX;
        const double otherY = glue.Begin ? connector.EndY : connector.BeginY;
        const double dx = otherX - target.PinX, dy = otherY - target.PinY;
        // t is the share of the way to the other end at which the bounding rectangle is reached.
        // For width 2, height 1, dx 4 and dy 1 it is the least of 1, 1/4 and 0.5, so the end lies
        // 1 to the right of the pin and 0.25 above it. The start value of 1 keeps the end from
        // overshooting when the other end lies inside the shape.
        double t = 1;
        if (dx != 0) t = std::min(t, target.Width / 2 / std::abs(dx));
        if (dy != 0) t = std::min(t, target.Height / 2 / std::abs(dy));
        (glue.Begin ? connector.BeginX : connector.EndX) = target.PinX + t * dx;
        (glue.Begin ? connector.BeginY : connector.EndY) = target.PinY + t * dy;
    }
}

// Merges the template's page sheet with the cells set by the export: the template's order stays, a
// set cell replaces its element, and what the template lacks is added afterwards.
std::u16string VisioPage::WritePageSheet() const {
    CString out(pageSheetTag_);
    // Marks the set cells already written, so that the later rounds add just the remaining ones.
    std::vector<bool> used(cells_.size(), false);
    auto writeCell = [&](const std::u16string& section, const TemplateCell* cell, const std::u16string& name,
                         bool& done) {
        // A resized page gets the drawing's size.
        if (section == u"PageProps" && resizedWidth_ > 0 && (name == u"PageWidth" || name == u"PageHeight")) {
            // The size replaces the template's whole element, formula included, so this comes
            // before the copying below.
            out.Append(u"<" + name + u">" + Num(name == u"PageWidth" ? resizedWidth_ : resizedHeight_) +
                       u"</" + name + u">");
            done = true;
            return;
        }
        for (size_t i = 0; i < cells_.size(); ++i) {
            if (cells_[i].section != section || cells_[i].cell != name) continue;
            used[i] = true;
            // F carries the formula and the element's text its result: TRUE is written with
            // F='TRUE' and the text 1.
            out.Append(u"<" + name + u" F='" + VisioXMLEscape(cells_[i].formula) + u"'>" +
                       FormulaValue(cells_[i].formula) + u"</" + name + u">");
            done = true;
            return;
        }
        // A cell that was not set is copied as the template has it, attributes included.
        if (cell != nullptr) out.Append(cell->outerXML);
        done = true;
    };
    for (const TemplateSection& section : sheet_) {
        out.Append(u"<" + section.name + u">");
        for (const TemplateCell& cell : section.cells) {
            bool done = false;
            writeCell(section.name, &cell, cell.name, done);
        }
        // Written cells the template's section lacks.
        for (size_t i = 0; i < cells_.size(); ++i) {
            if (used[i] || cells_[i].section != section.name) continue;
            bool done = false;
            writeCell(section.name, nullptr, cells_[i].cell, done);
        }
        out.Append(u"</" + section.name + u">");
    }
    // Written cells of sections the template lacks, each section once.
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (used[i]) continue;
        const std::u16string& section = cells_[i].section;
        out.Append(u"<" + section + u">");
        // Gathers the remaining cells of this section from i onwards. writeCell marks them as
        // used, so the outer loop passes over them later.
        for (size_t j = i; j < cells_.size(); ++j) {
            if (used[j] || cells_[j].section != section) continue;
            bool done = false;
            writeCell(section, nullptr, cells_[j].cell, done);
        }
        out.Append(u"</" + section + u">");
    }
    out.Append(u"</PageSheet>");
    return out.Value();
}

// Needs a shape with a master, which Drop ensures by refusing a null one. One-dimensional shapes
// are written from their two ends, the others from pin and size.
std::u16string VisioPage::WriteShape(const VisioShape& shape) const {
    CString out;
    const std::u16string name = VisioXMLEscape(shape.Name);
    out.Append(u"<Shape ID='" + Decimal(shape.ID) + u"' NameU='" + name + u"' Name='" + name +
               u"' Type='Shape' Master='" + Decimal(shape.Master->ID) + u"'>\r\n");
    if (shape.Master->OneD) {
        const double dx = shape.EndX - shape.BeginX, dy = shape.EndY - shape.BeginY;
        // Ends at (1, 1) and (4, 5) give a length of 5, a pin at (2.5, 3) and an angle of atan2(4,
        // 3), about 0.9273 radians.
        const double length = std::sqrt(dx * dx + dy * dy);
        // The line is described lying flat, with its length as the width and no height, and then
        // turned about its middle; that is why LocPinX is half the length.
        out.Append(u"<XForm><PinX F='Inh'>" + Num((shape.BeginX + shape.EndX) / 2) +
                   u"</PinX><PinY F='Inh'>" + Num((shape.BeginY + shape.EndY) / 2) +
                   u"</PinY><Width F='Inh'>" + Num(length) + u"</Width><Height>0</Height><LocPinX F='Inh'>" +
                   Num(length / 2) + u"</LocPinX><LocPinY F='Inh'>0</LocPinY><Angle F='Inh'>" +
                   Num(std::atan2(dy, dx)) + u"</Angle></XForm>\r\n");
        out.Append(u"<XForm1D><BeginX>" + Num(shape.BeginX) + u"</BeginX><BeginY>" + Num(shape.BeginY) +
                   u"</BeginY><EndX>" + Num(shape.EndX) + u"</EndX><EndY>" + Num(shape.EndY) +
                   u"</EndY></XForm1D>\r\n");
        // Readers that do not evaluate formulas take the line from the geometry's values.
        out.Append(
            u"<Geom IX='0'><MoveTo IX='1'><X F='Width*0'>0</X><Y F='Height*0'>0</Y></MoveTo>"
            u"<LineTo IX='2'><X F='Width*1'>" +
            Num(length) + u"</X><Y F='Height*0'>0</Y></LineTo></Geom>\r\n");
    } else {
        out.Append(u"<XForm><PinX>" + Num(shape.PinX) + u"</PinX><PinY>" + Num(shape.PinY) + u"</PinY>");
        // F='Inh' marks a value inherited from the master; a width that was set carries its own
        // formula instead.
        if (!shape.WidthFormula.empty())
            out.Append(u"<Width F='" + VisioXMLEscape(shape.WidthFormula) + u"'>" + Num(shape.Width) +
                       u"</Width>");
        else
            out.Append(u"<Width F='Inh'>" + Num(shape.Width) + u"</Width>");
        // The local pin at half the size puts the pin at the shape's centre, which PlaceConnectors
        // assumes when it subtracts half the width and height.
        out.Append(u"<Height F='Inh'>" + Num(shape.Height) + u"</Height><LocPinX F='Inh'>" +
                   Num(shape.Width / 2) + u"</LocPinX><LocPinY F='Inh'>" + Num(shape.Height / 2) +
                   u"</LocPinY></XForm>\r\n");
        if (!shape.WidthFormula.empty()) {
            // The rectangle of the template's masters at the new width, for readers that do not
            // evaluate formulas.
            const std::u16string w = Num(shape.Width), h = Num(shape.Height);
            out.Append(
                u"<Geom IX='0'><MoveTo IX='1'><X F='Width*0'>0</X><Y F='Height*0'>0</Y></MoveTo>"
                u"<LineTo IX='2'><X F='Width*1'>" +
                w +
                u"</X><Y F='Height*0'>0</Y></LineTo>"
                u"<LineTo IX='3'><X F='Width*1'>" +
                w + u"</X><Y F='Height*1'>" + h +
                u"</Y></LineTo>"
                u"<LineTo IX='4'><X F='Width*0'>0</X><Y F='Height*1'>" +
                h +
                u"</Y></LineTo>"
                u"<LineTo IX='5'><X F='Geometry1.X1'>0</X><Y F='Geometry1.Y1'>0</Y></LineTo></Geom>\r\n");
        }
    }
    if (!shape.Text.empty()) {
        // Visio ends a paragraph with a line feed alone.
        std::u16string text;
        text.reserve(shape.Text.size());
        for (size_t i = 0; i < shape.Text.size(); ++i) {
            // The CR of a pair is skipped and a lone CR turns into a line feed, so "a\r\nb\rc"
            // becomes three paragraphs.
            if (shape.Text[i] == u'\r' && i + 1 < shape.Text.size() && shape.Text[i + 1] == u'\n') continue;
            text += shape.Text[i] == u'\r' ? u'\n' : shape.Text[i];
        }
        out.Append(u"<Text><cp IX='0'/><pp IX='0'/>" + VisioXMLEscape(text) + u"</Text>\r\n");
    }
    out.Append(u"</Shape>\r\n");
    return out.Value();
}

// Only puts into text what is already settled; the places have to be final before this runs.
std::u16string VisioPage::WriteXML() const {
    CString out(pageTag_);
    out.Append(u"\r\n");
    out.Append(WritePageSheet());
    out.Append(u"\r\n");
    if (!zOrder_.empty()) {
        out.Append(u"<Shapes>\r\n");
        // The stacking order, not the order of dropping, decides here: what is written first lies
        // at the back.
        for (const VisioShape* shape : zOrder_) out.Append(WriteShape(*shape));
        out.Append(u"</Shapes>\r\n");
    }
    if (!glues_.empty()) {
        out.Append(u"<Connects>\r\n");
        for (const VisioGlue& glue : glues_) {
            // Rows count from 0 but cell names from 1: row 0 is written as Connections.X1 with
            // part 100, row 1 as Connections.X2 with part 101. A negative row keeps the values for
            // the whole shape.
            std::u16string toCell = u"PinX", toPart = u"3";
            if (glue.ToRow >= 0) {
                toCell = u"Connections.X" + Decimal(glue.ToRow + 1);
                toPart = Decimal(100 + glue.ToRow);
            }
            out.Append(u"<Connect FromSheet='" + Decimal(glue.FromSheet) + u"' FromCell='" +
                       (glue.Begin ? u"BeginX' FromPart='9" : u"EndX' FromPart='12") + u"' ToSheet='" +
                       Decimal(glue.ToSheet) + u"' ToCell='" + toCell + u"' ToPart='" + toPart + u"'/>\r\n");
        }
        out.Append(u"</Connects>\r\n");
    }
    out.Append(u"</Page>");
    return out.Value();
}

VisioDocument::~VisioDocument() = default;

// Keeps each child element of the root as text and also reads the masters and the first page into
// objects. On failure the result is null and error holds the reason; on success error is not
// touched.
std::unique_ptr<VisioDocument> VisioDocument::FromTemplate(const std::u16string& templatePath,
                                                           std::u16string& error) {
    std::shared_ptr<XMLDocument> xml;
    XMLReader reader;
    // Reading can fail by a thrown VBError or by a null document; both end here as a null result
    // with a message.
    try {
        xml = reader.ReadFile(templatePath);
    } catch (const VBError& e) {
        error = FromUtf8(e.Description());
        return nullptr;
    }
    if (!xml) {
        error = reader.ErrorMessage();
        return nullptr;
    }
    const xmlNodePtr root = xml->Root;
    if (!root || root->Name() != u"VisioDocument") {
        error = u"The file " + templatePath + u" is no Visio XML drawing template.";
        return nullptr;
    }
    std::unique_ptr<VisioDocument> document(new VisioDocument());
    document->rootTag_ = root->OpenTagSerialized();
    for (const xmlNodePtr& child : root->Children()) {
        if (child->NodeType() != XMLNodeType::Element) continue;
        // DocumentProperties and Pages are stored as well, but WriteXML uses only their position
        // and writes their content anew.
        document->sections_.push_back({child->Name(), child->outerXML()});
        if (child->Name() == u"Masters") {
            for (const xmlNodePtr& masterNode : child->Children()) {
                if (masterNode->NodeType() != XMLNodeType::Element || masterNode->Name() != u"Master")
                    continue;
                auto master = std::make_unique<VisioMaster>();
                double id = 0;
                LeadingNumber(masterNode->Attributes().Value(u"ID"), id);
                master->ID = static_cast<std::int32_t>(id);
                master->NameU = masterNode->Attributes().Value(u"NameU");
                // MastersItem matches this name and Drop builds shape names from it, so Name steps
                // in when NameU is missing or empty.
                if (master->NameU.empty()) master->NameU = masterNode->Attributes().Value(u"Name");
                // Size, kind and connection points come from the master's first shape. Without
                // one, the default size of VisioMaster stays and the master counts as
                // two-dimensional.
                const xmlNodePtr shape = Child(Child(masterNode, u"Shapes"), u"Shape");
                const xmlNodePtr xform = Child(shape, u"XForm");
                master->Width = ChildValue(xform, u"Width", master->Width);
                master->Height = ChildValue(xform, u"Height", master->Height);
                master->OneD = Child(shape, u"XForm1D") != nullptr;
                if (shape) {
                    for (const xmlNodePtr& row : shape->Children()) {
                        if (row->NodeType() != XMLNodeType::Element || row->Name() != u"Connection") continue;
                        double ix = -1;
                        // IX becomes the row of the point. The limit of 255 also bounds the resize
                        // below, so a stray large IX cannot demand a huge list.
                        if (!LeadingNumber(row->Attributes().Value(u"IX"), ix) || ix < 0 || ix > 255)
                            continue;
                        const size_t at = static_cast<size_t>(ix);
                        // Both lists grow together and gaps are filled with 0: IX 3 on empty lists
                        // makes four entries, the first three at 0. AddConnector reads an X of 0
                        // as no point, so it does not glue to such a gap.
                        if (master->ConnectionX.size() <= at) {
                            master->ConnectionX.resize(at + 1, 0);
                            master->ConnectionY.resize(at + 1, 0);
                        }
                        master->ConnectionX[at] = ChildValue(row, u"X", 0);
                        master->ConnectionY[at] = ChildValue(row, u"Y", 0);
                    }
                }
                // The template's order is kept, since the lookup by index counts in it.
                document->masters_.push_back(std::move(master));
            }
        } else if (child->Name() == u"Pages" && !document->page_) {
            const xmlNodePtr pageNode = Child(child, u"Page");
            if (!pageNode) continue;
            auto page = std::make_unique<VisioPage>(*document);
            page->pageTag_ = pageNode->OpenTagSerialized();
            const xmlNodePtr sheet = Child(pageNode, u"PageSheet");
            // WritePageSheet writes the closing tag in any case, so a template without a page
            // sheet needs this bare opening one.
            page->pageSheetTag_ = sheet ? sheet->OpenTagSerialized() : u"<PageSheet>";
            if (sheet) {
                for (const xmlNodePtr& section : sheet->Children()) {
                    if (section->NodeType() != XMLNodeType::Element) continue;
                    VisioPage::TemplateSection entry{section->Name(), {}};
                    for (const xmlNodePtr& cell : section->Children()) {
                        if (cell->NodeType() != XMLNodeType::Element) continue;
                        // The markup serves to copy an untouched cell, the text to answer
                        // PageCell.
                        entry.cells.push_back({cell->Name(), cell->outerXML(), cell->Text()});
                    }
                    page->sheet_.push_back(std::move(entry));
                }
            }
            document->page_ = std::move(page);
        }
    }
    return document;
}

VisioPage* VisioDocument::Pages(std::int32_t index, std::u16string& error) {
    // Only one page is held, so 1 is the sole valid index. The document keeps ownership of the
    // page it returns.
    if (index != 1 || !page_) {
        error = u"The drawing has no page " + Decimal(index) + u".";
        return nullptr;
    }
    return page_.get();
}

const VisioMaster* VisioDocument::MastersItem(std::u16string_view name) const {
    // The comparison is exact, case included, and the first of several masters with the same name
    // wins.
    for (const auto& master : masters_)
        if (master->NameU == name) return master.get();
    return nullptr;
}

const VisioMaster* VisioDocument::MastersItem(std::int32_t index) const {
    // The index is 1-based. Values below 1 are rejected before the cast, which would turn a
    // negative one into a huge position.
    if (index < 1 || static_cast<size_t>(index) > masters_.size()) return nullptr;
    return masters_[static_cast<size_t>(index) - 1].get();
}

// Changes the page as well as writing it, as the computed places are stored in the shapes. A
// second call starts again from the Graphviz positions and does not spread the shapes further.
std::u16string VisioDocument::WriteXML() {
    if (page_) {
        page_->ApplyLayout();
        page_->PlaceConnectors();
    }
    CString out(u"<?xml version='1.0' encoding='utf-8'?>\r\n");
    out.Append(rootTag_);
    out.Append(u"\r\n");
    // The values come from the document's own fields; the content of the template's section is not
    // used.
    auto properties = [&] {
        out.Append(u"<DocumentProperties>");
        const std::pair<std::u16string_view, const std::u16string*> items[] = {{u"Title", &Title},
                                                                               {u"Subject", &Subject},
                                                                               {u"Creator", &Creator},
                                                                               {u"Keywords", &Keywords},
                                                                               {u"Desc", &Description}};
        for (const auto& [name, value] : items)
            out.Append(u"<" + std::u16string(name) + u">" + VisioXMLEscape(*value) + u"</" +
                       std::u16string(name) + u">");
        out.Append(u"</DocumentProperties>\r\n");
    };
    bool wroteProperties = false;
    for (const Section& section : sections_) {
        if (section.name == u"DocumentProperties") {
            properties();
            wroteProperties = true;
            continue;
        }
        if (!wroteProperties) {
            properties();
            wroteProperties = true;
        }
        // The page in its present state takes the place of the template's text, while the sections
        // below are copied as they were read.
        if (section.name == u"Pages") {
            out.Append(u"<Pages>");
            if (page_) out.Append(page_->WriteXML());
            out.Append(u"</Pages>\r\n");
            continue;
        }
        out.Append(section.outerXML);
        out.Append(u"\r\n");
    }
    // The flag is still unset here only when the template's root has no child elements.
    if (!wroteProperties) properties();
    out.Append(u"</VisioDocument>\r\n");
    return out.Value();
}

}  // namespace codrovan
