#pragma once
// The drawing program behind the Visio export on a system without Visio: a Visio XML drawing
// (.vdx, the 2003 schema) built in memory from an XML template. It answers what the export asks of
// Visio's application, document, page and shapes (a document from the template, its first page,
// masters by name, shapes dropped and found again by name, cells by section, row and column,
// connectors glued to shapes) and writes the drawing as a .vdx file. Visio's automatic layout is
// replaced by the positions of a Graphviz "dot" layout of the diagram's DOT text, taken once when
// the drawing is written.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace codrovan {

class VisioDocument;

// A master of the template: its name, its ID in the template and what the export reads of its
// one shape.
struct VisioMaster {
    std::int32_t ID = 0;
    std::u16string NameU;
    double Width = 1;
    double Height = 0.5;
    bool OneD = false;
    // The x value of each connection point row; a row the master lacks is not there.
    std::vector<double> ConnectionX;
    std::vector<double> ConnectionY;
};

struct VisioShape {
    std::int32_t ID = 0;  // the sheet ID on the page
    const VisioMaster* Master = nullptr;
    std::u16string Name;
    std::u16string Text;
    double PinX = 0;
    double PinY = 0;
    double Width = 1;
    double Height = 0.5;
    // The formula of the width cell when one was written ("3 in"); empty: the master's width.
    std::u16string WidthFormula;
    // Of a connector: its ends.
    double BeginX = 0, BeginY = 0, EndX = 0, EndY = 0;

    // The value of a cell in the shape's units (inches): the pin (1, 1, 0) and (1, 1, 1), the
    // width (1, 1, 2), the height (1, 1, 3), the x and y of a connection point (7, row, 0|1).
    // False when the shape has no such cell.
    bool CellValue(std::int32_t section, std::int32_t row, std::int32_t column, double& value) const;
    // Writes a formula to a cell; only the width takes one ("<number> in" or a plain number of
    // inches). False when the cell or the formula is not understood.
    bool SetCellFormula(std::int32_t section, std::int32_t row, std::int32_t column,
                        std::u16string_view formula);
};

// A glue of a connector's end to a cell of a shape: a connection point row, or the pin
// (dynamic glue to the whole shape).
struct VisioGlue {
    std::int32_t FromSheet = 0;
    bool Begin = true;
    std::int32_t ToSheet = 0;
    std::int32_t ToRow = -1;  // connection point row; -1: the pin
};

class VisioPage {
  public:
    explicit VisioPage(VisioDocument& document) : document_(document) {}

    VisioDocument& Document() { return document_; }

    // Drops a master's shape with its pin at (x, y); none without a master.
    VisioShape* Drop(const VisioMaster* master, double x, double y);
    // The shape of that name; none when no shape has it.
    VisioShape* ShapesItem(std::u16string_view name);
    // Names a shape; a name another shape has already is refused (false) and the shape keeps its
    // own.
    bool SetShapeName(VisioShape& shape, std::u16string_view name);
    void SendToBack(VisioShape& shape);
    void GlueTo(VisioShape& connector, bool begin, const VisioShape& target, std::int32_t connectionRow);

    // The page sheet's cells by section, row and column: the layout cells (1, 24, 0) ResizePage,
    // (1, 24, 1) EnableGrid, (1, 24, 8) PlaceStyle and the print cell (1, 25, 10) OnPage. False for
    // any other cell.
    bool SetPageCell(std::int32_t section, std::int32_t row, std::int32_t column,
                     std::u16string_view formula);
    // The formula last written to a page cell, else the template's value; empty when unknown.
    std::u16string PageCell(std::int32_t section, std::int32_t row, std::int32_t column) const;

    // The automatic layout: positions come from the DOT text when the drawing is written.
    void Layout() { ++LayoutCount; }
    std::int32_t BeginUndoScope(std::u16string_view name);
    void EndUndoScope(std::int32_t scope, bool commit);

    // The DOT text whose "dot" layout places the shapes named by its node names.
    std::u16string LayoutDotText;

    // For those who check the export: the layouts asked for and the undo scopes opened, in order.
    std::int32_t LayoutCount = 0;
    std::vector<std::u16string> UndoScopes;

    const std::deque<VisioShape*>& ZOrder() const { return zOrder_; }
    const std::vector<VisioGlue>& Glues() const { return glues_; }

  private:
    friend class VisioDocument;
    struct PageCell_ {
        std::u16string section;
        std::u16string cell;
        std::u16string formula;
    };
    struct TemplateCell {
        std::u16string name;
        std::u16string outerXML;
        std::u16string value;
    };
    struct TemplateSection {
        std::u16string name;
        std::vector<TemplateCell> cells;
    };
    // Places the shapes by the dot layout, then the connectors between the shapes they are glued to.
    void ApplyLayout();
    void PlaceConnectors();
    std::u16string WriteXML() const;
    std::u16string WritePageSheet() const;
    std::u16string WriteShape(const VisioShape& shape) const;

    VisioDocument& document_;
    std::vector<std::unique_ptr<VisioShape>> shapes_;  // in ID order
    std::deque<VisioShape*> zOrder_;                   // back to front
    std::unordered_map<std::u16string, VisioShape*> byName_;
    std::vector<VisioGlue> glues_;
    std::unordered_map<std::int64_t, size_t> glueIndex_;  // connector ID × 2 + end → glue
    std::vector<PageCell_> cells_;                        // written page cells
    std::int32_t nextID_ = 1;
    std::int32_t nextScope_ = 1;
    // What the template gives the page: its opening tags and its page sheet.
    std::u16string pageTag_;
    std::u16string pageSheetTag_;
    std::vector<TemplateSection> sheet_;
    // The page size after a layout with ResizePage; 0 keeps the template's.
    double resizedWidth_ = 0;
    double resizedHeight_ = 0;
};

class VisioDocument {
  public:
    // A new document from a Visio XML template; null with `error` when the file cannot be read or
    // holds no Visio XML drawing.
    static std::unique_ptr<VisioDocument> FromTemplate(const std::u16string& templatePath,
                                                       std::u16string& error);
    ~VisioDocument();

    // The page by 1-based index; null with `error` when the template has no such page.
    VisioPage* Pages(std::int32_t index, std::u16string& error);
    // The master of that name (exact name); null when the template has none.
    const VisioMaster* MastersItem(std::u16string_view name) const;
    // The master by 1-based index; null when there is none.
    const VisioMaster* MastersItem(std::int32_t index) const;

    std::u16string Keywords, Title, Description, Subject, Creator;

    // The whole drawing as the text of a .vdx file, laid out.
    std::u16string WriteXML();

  private:
    VisioDocument() = default;
    struct Section {
        std::u16string name;
        std::u16string outerXML;
    };
    std::u16string rootTag_;         // the opening tag of VisioDocument
    std::vector<Section> sections_;  // the template's top-level elements in order
    std::vector<std::unique_ptr<VisioMaster>> masters_;
    std::unique_ptr<VisioPage> page_;
};

// The text made safe inside an XML element or a quoted attribute; characters XML 1.0 cannot hold
// become "?".
std::u16string VisioXMLEscape(std::u16string_view text);

}  // namespace codrovan
