#pragma once
// The graph control without its window: the keyed node store, columns around the centre node,
// the scroll bars as values, selection, keys, mouse, the paint switch, the persisted properties,
// and the drawing of boxes, links, heads and suppressed-link marks on a surface. The widget
// (toolkit/graph/ui/LinkGraphWidget.h) gives it a surface and a host and passes on keys and the mouse.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/graph/GraphArg.h"
#include "toolkit/graph/KeyedCollection.h"
#include "toolkit/graph/LinkGraphLink.h"
#include "toolkit/graph/LinkGraphNode.h"
#include "toolkit/graph/LinkGraphSurface.h"
#include "toolkit/logic/PropertyBag.h"

namespace codrovan {

class DeviceContext;
class Metafile;
class PrintContext;

using NodeCollection = KeyedCollection<LinkGraphNode>;

// A scroll bar as the control keeps it; the widget mirrors it.
struct GraphScrollBar {
    int32_t Value = 0, Min = 0, Max = 0, SmallChange = 1, LargeChange = 1;
};

// The measurements of one paint, twips.
struct GraphMeasures {
    int32_t NodeWidth = 0, ColumnGap = 0, NodeBoxHeight = 0, RowGap = 0;
    double MarkLength = 0;
};

// The measurements of the last picture of the whole graph, 0.1 mm.
struct GraphPictureMeasures {
    int32_t NodeWidth = 0, ColumnGap = 0, NodeBoxHeight = 0, RowGap = 0, MarkLength = 0;
    int32_t HeaderHeight = 0, PictureWidth = 0, PictureDepth = 0;
    bool LeftMarks = false, RightMarks = false, Monochrome = false;
};

class LinkGraph {
  public:
    static constexpr const char* kSource = "Nodeweave.LinkGraph";
    static constexpr int32_t kCenterNodeColor = 0xFFC0C0;
    static constexpr int32_t kButtonShadow = int32_t(0x80000010u);
    static constexpr int32_t kDefaultBackColor = int32_t(0x80000005u);
    static constexpr int32_t kDefaultNodeBackColor = 0xC0FFFF;
    static constexpr int32_t kDefaultForeColor = int32_t(0x80000012u);
    static constexpr int32_t kDefaultSelectedForeColor = int32_t(0x8000000Eu);
    static constexpr int32_t kDefaultSelectedBackColor = int32_t(0x8000000Du);
    // Design size of the control, twips.
    static constexpr double kDesignWidth = 4710, kDesignHeight = 3495;

    // ambientFont: the container's font, the default of the persisted "Font".
    explicit LinkGraph(PropertyFont ambientFont = PropertyFont{u"Arial", 8.25f});
    ~LinkGraph();
    LinkGraph(const LinkGraph&) = delete;
    LinkGraph& operator=(const LinkGraph&) = delete;

    void SetOwner(LinkGraphOwner* owner) { owner_ = owner; }
    void SetHost(LinkGraphHost* host) { host_ = host; }
    void SetSurface(LinkGraphSurface* surface);

    // A new instance placed by a designer: the ambient font, named Arial.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // The node store.
    LinkGraphNodePtr AddNode(std::u16string text, std::u16string key = {});
    const NodeCollection& Nodes() const { return nodes_; }
    std::optional<std::vector<LinkGraphNodePtr>> Nodes(const GraphArg& x, const GraphArg& x2 = {}) const;
    LinkGraphNodePtr Node(const GraphArg& nodeRef) const;
    void DeleteNode(const GraphArg& node);
    void DeleteBranch(const GraphArg& node, int32_t direction, bool deleteSelf);
    void Clear();
    int32_t NodeCounter() const { return nodeCounter_; }

    // Properties.
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color);
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t color);
    const PropertyFont& Font() const { return font_; }
    void SetFont(const PropertyFont& font);
    void UserFont_FontChanged(std::u16string_view propertyName);
    const PropertyFont& DrawingFont() const { return drawingFont_; }
    void SetFontSize(float newSize);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int16_t Appearance() const { return 1; }
    const LinkGraphNodePtr& SelectedNode() const { return selected_; }
    // A node or none; any other value is looked up with Node.
    void SetSelectedNode(const GraphArg& node);
    const LinkGraphNodePtr& CenterNode() const { return center_; }
    void SetCenterNode(LinkGraphNodePtr node);
    int32_t SelectedForeColor() const { return selectedForeColor_; }
    void SetSelectedForeColor(int32_t color);
    int32_t SelectedBackColor() const { return selectedBackColor_; }
    void SetSelectedBackColor(int32_t color);
    int32_t NodeBackColor() const { return nodeBackColor_; }
    void SetNodeBackColor(int32_t color);
    int32_t LinkStyle() const { return linkStyle_; }
    void SetLinkStyle(int32_t style);
    int32_t NodeHeight() const { return nodeHeight_; }
    void SetNodeHeight(int32_t mode);
    void Refresh() { Repaint(); }

    // Methods.
    void DisablePaint() { paintDisabled_ = true; }
    void EnablePaint();
    void ForceXCheck(LinkGraphNodePtr startNode = nullptr);
    LinkGraphNodePtr GetNodeUnderCoordinates(float x, float y) const;
    void KeyDownNotify(int16_t& keyCode, int16_t& shift);
    void KeyUpNotify(int16_t& keyCode, int16_t& shift);
    void PopupMenu(const std::any& menu, std::optional<int32_t> flags = {}, std::optional<float> x = {},
                   std::optional<float> y = {}, const std::any& defaultMenu = {});

    // Input from the widget: keys as virtual-key codes with the shift bits 1, 2, 4; buttons 1
    // left, 2 right, 4 middle; coordinates in twips.
    // KeyDown sets keyCode to 0 when the control used the key.
    void KeyDown(int16_t& keyCode, int16_t& shift);
    void KeyPress(int16_t& keyAscii);
    void KeyUp(int16_t& keyCode, int16_t& shift);
    void MouseDown(int16_t button, int16_t shift, float x, float y);
    void MouseMove(int16_t button, int16_t shift, float x, float y);
    void MouseUp(int16_t button, int16_t shift, float x, float y);
    void Click();
    void DblClick();
    // The surface changed size.
    void Resize();
    // A scroll bar moved by the user (arrows, pages, thumb): the value is taken and painted.
    void ScrollBarMoved(bool horizontal, int32_t value);

    const GraphScrollBar& HScroll() const { return hScroll_; }
    const GraphScrollBar& VScroll() const { return vScroll_; }
    void SetHScrollValue(int32_t value);
    void SetVScrollValue(int32_t value);
    bool Busy() const { return busy_; }
    bool PaintDisabled() const { return paintDisabled_; }

    // Internal operations, public for the nodes and links.
    void NotifyNodeChanged(LinkGraphNode& node);
    void RequestXCheck(const LinkGraphNodePtr& startNode);
    void RecomputeScrollRanges();
    void ShowNode(const LinkGraphNodePtr& node);
    void SelectNode(const LinkGraphNodePtr& node, bool scroll);
    void Repaint();
    [[noreturn]] void RaiseControlError(int number) const;

    // Drawing (on screen).
    GraphMeasures Measure() const;
    int32_t ComputeNodeWidth() const;
    int32_t ComputeNodeBoxHeight() const;
    int32_t ComputeRowGap(int32_t nodeBoxHeight) const;
    int32_t ComputeColumnGap() const;
    bool IsNodeVisible(const LinkGraphNode& node) const;
    void CopyFontToDrawingFont(const PropertyFont& font);
    // Nodes visited by the last Repaint: a fixed number of walks over the node collection.
    uint64_t PaintNodeVisits() const { return paintVisits_; }

    // Pictures of the whole graph, whatever part of it is scrolled into view, with the header
    // lines (CR LF) centred above it. The footer is taken and never drawn.
    void CopyToClipboard(const std::u16string& Header, const std::u16string& Footer);
    // Null: the program's current printer. The drawing takes the printer's resolution and colours.
    bool PrintOutHDC(PrintContext* hDC, const std::u16string& Header = {}, const std::u16string& Footer = {});
    // Filetype 1 placeable WMF, 2 EMF, 3 BMP, 4 BMP run-length compressed when smaller, 5 GIF.
    bool Save(const std::u16string& Filename, int32_t Filetype, const std::u16string& Header,
              const std::u16string& Footer);
    // Draws the graph into a new recording of the metafile (0.1 mm, y upwards); false without a
    // centre node or when no recording can be made. Reference null: the screen.
    bool RenderToMetafile(Metafile& metafile, const std::u16string& Header, const std::u16string& Footer,
                          DeviceContext* referenceDC);
    const GraphPictureMeasures& PictureMeasures() const { return picture_; }
    int32_t ComputeMetaNodeWidth(Metafile& metafile) const;
    int32_t ComputeMetaColumnGap(Metafile& metafile) const;
    int32_t ComputeMetaNodeBoxHeight(Metafile& metafile) const;
    int32_t ComputeMetaRowGap(int32_t nodeBoxHeight) const;

  private:
    struct Bounds {
        int32_t minX = 0, maxX = 0;
    };
    class BusyScope;
    friend class BusyScope;

    Bounds XBounds() const;
    // The nodes of each column from minX to maxX, in collection order, in one walk.
    std::vector<std::vector<LinkGraphNode*>> Columns(const Bounds& bounds) const;
    void SetScrollRange(GraphScrollBar& bar, int32_t min, int32_t max);
    void AssignX(LinkGraphNode& node, int32_t column);
    void UpdatePointer(int16_t button, int16_t shift, float x, float y);
    void UpdatePointerFromCursor(int16_t shift);
    LinkGraphNodePtr HeldNode(const GraphArg& node, bool allowNone) const;
    void Changed(std::u16string_view name) const {
        if (host_) host_->PropertyChanged(name);
    }
    void ScrollChanged();
    // Text measuring of node texts with CR LF line breaks.
    double TextWidthLines(std::u16string_view text) const;
    double TextHeightLines(std::u16string_view text) const;
    void DrawNodeBox(double left, double top, double right, double bottom, int32_t fill);
    void DrawNodeText(std::u16string_view text, double left, double top, double right, double bottom,
                      int32_t color);
    void DrawLink(const LinkGraphLink& link);
    void DrawLinkLine(double x1, double y1, double x2, double y2, int32_t color, int32_t direction,
                      uint8_t width);
    void DrawArrowHead(double x1, double y1, double x2, double y2, int32_t color);
    void DrawLinkDot(double x, double y, int32_t color);
    void DrawSuppressedMarks(const LinkGraphNode& node, double markLength);
    // The b of the column gap: the nodes of neighbouring columns that both hold more than one.
    int32_t NeighbourColumnCount() const;
    void SetMetaRect(LinkGraphNode& node, Metafile& metafile, int32_t left, int32_t top, int32_t width,
                     int32_t height);
    void DrawMetaLink(Metafile& metafile, const LinkGraphLink& link);
    void DrawMetaLinkLine(Metafile& metafile, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                          int32_t direction, uint8_t width);
    void DrawMetaArrowHead(Metafile& metafile, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color);
    void DrawMetaMarks(Metafile& metafile, const LinkGraphNode& node, int32_t markLength);

    std::shared_ptr<LinkGraphAnchor> anchor_;
    NodeCollection nodes_;
    int32_t nodeCounter_ = 0;
    LinkGraphNodePtr selected_, center_;
    int32_t backColor_ = kDefaultBackColor;
    int32_t foreColor_ = kDefaultForeColor;
    int32_t selectedForeColor_ = kDefaultSelectedForeColor;
    int32_t selectedBackColor_ = kDefaultSelectedBackColor;
    int32_t nodeBackColor_ = kDefaultNodeBackColor;
    int32_t linkStyle_ = 1;
    int32_t nodeHeight_ = 2;
    bool enabled_ = true;
    bool busy_ = false, paintDisabled_ = false, scrollRangesPending_ = false, xCheckPending_ = false;
    // ForceXCheck and DeleteBranch compute the ranges once at their end instead of after every
    // node they change.
    bool deferRanges_ = false;
    PropertyFont ambientFont_, font_, drawingFont_;
    GraphScrollBar hScroll_{0, 0, 30, 1, 2}, vScroll_{0, -120, 120, 1, 8};
    LinkGraphOwner* owner_ = nullptr;
    LinkGraphHost* host_ = nullptr;
    LinkGraphSurface* surface_ = nullptr;
    // Drawing state of one paint.
    int32_t fillColor_ = 0;
    int drawWidth_ = 1;
    uint64_t paintVisits_ = 0;
    GraphPictureMeasures picture_;
};

}  // namespace codrovan
