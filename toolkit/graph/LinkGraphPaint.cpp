// The graph control on its drawing surface: the measurements, the placement of the boxes, the
// links with their heads or dots, and the marks of suppressed links.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/graph/LinkGraph.h"
#include "toolkit/graph/LinkGraphGeometry.h"
#include "vbruntime/Colors.h"

namespace codrovan {

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// result must fit 32 bits.
int32_t Nearest(double v) {
    return int32_t(std::nearbyint(v));
}

// VB's CInt: the nearest whole number, kept within 16 bits.
int32_t Whole16(double v) {
    return std::clamp(Nearest(v), -32768, 32767);
}

// The lines of a node text, split at CR LF.
template <class F>
void ForEachLine(std::u16string_view text, F f) {
    // The function is called at least once, with an empty line for an empty text, and a text
    // ending in CR LF yields a last empty line. For "a", CR LF, "b" the break is found at 1 and
    // the next line starts at 3.
    size_t start = 0;
    while (true) {
        const size_t at = text.find(u"\r\n", start);
        if (at == std::u16string_view::npos) {
            f(text.substr(start));
            return;
        }
        f(text.substr(start, at - start));
        start = at + 2;
    }
}

}  // namespace

float SlopeFactor(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // A vertical line would divide by zero.
    if (x1 == x2) return 0;
    // At 45 degrees the angle is half a right angle, so a is 0.5 and the result 0.25; squaring
    // loses the sign, which is therefore put back as a factor.
    const double a = std::atan(double(y2 - y1) / double(x2 - x1)) / (std::numbers::pi / 2);
    return float((a > 0 ? 1 : a < 0 ? -1 : 0) * a * a);
}

float ArrowAngle(int32_t dx, int32_t dy) {
    // atan covers only half a turn, so a line running right gets pi added to make the angle point
    // back to its start. For dx 100 and dy 0 the result is pi, for dx -100 it is 0.
    if (dx != 0) return float(std::atan(double(dy) / dx) + (dx > 0 ? std::numbers::pi : 0));
    // A line running straight down gives -pi/2, which is upwards here because y grows downwards; a
    // line of no length gives 0.
    return float(-(dy > 0 ? 1 : dy < 0 ? -1 : 0) * std::numbers::pi / 2);
}

double LinkGraph::TextWidthLines(std::u16string_view text) const {
    double widest = 0;
    ForEachLine(text,
                [&](std::u16string_view line) { widest = std::max(widest, surface_->TextWidth(line)); });
    return widest;
}

double LinkGraph::TextHeightLines(std::u16string_view text) const {
    double height = 0;
    ForEachLine(text, [&](std::u16string_view line) { height += surface_->TextHeight(line); });
    return height;
}

int32_t LinkGraph::ComputeNodeWidth() const {
    if (!surface_) return 0;
    // The width of one "W" is the least width, so nodes with empty texts still get a box.
    double width = surface_->TextWidth(u"W");
    const double margin = 8 * surface_->TwipsPerPixelX();
    for (const auto& entry : nodes_) {
        const double w = TextWidthLines(entry.item->Text());
        if (w > width) width = w + margin;
    }
    return Whole16(width);
}

int32_t LinkGraph::ComputeNodeBoxHeight() const {
    if (!surface_) return 0;
    int32_t m = 0;
    for (const auto& entry : nodes_) m = std::max(m, Whole16(TextHeightLines(entry.item->Text())));
    // All boxes share the height of the tallest text. With 195 twips of text and 15 twips to the
    // pixel, mode 1 gives 255 and mode 2 gives 390; other modes give 0.
    if (nodeHeight_ == 1) return Nearest(m + 4 * surface_->TwipsPerPixelY());
    if (nodeHeight_ == 2) return 2 * m;
    return 0;
}

int32_t LinkGraph::ComputeRowGap(int32_t nodeBoxHeight) const {
    return Whole16(0.2 * nodeBoxHeight);
}

int32_t LinkGraph::NeighbourColumnCount() const {
    int32_t b = 0;
    if (nodes_.Empty()) return b;
    const auto columns = Columns(XBounds());
    for (size_t i = 1; i < columns.size(); ++i) {
        // Only pairs of columns that both hold several nodes count, by their average. Columns of 4
        // and 6 nodes give 5; columns of 1 and 20 are passed over.
        if (columns[i - 1].size() > 1 && columns[i].size() > 1) {
            const double c = (columns[i - 1].size() + columns[i].size()) / 2.0;
            if (c > b) b = Nearest(c);
        }
    }
    return b;
}

int32_t LinkGraph::ComputeColumnGap() const {
    if (!surface_) return 0;
    const int32_t b = NeighbourColumnCount();
    // Crowded neighbours get more room for their crossing links: b of 0 gives 2 widths of "W", 5
    // gives 3, and from 30 on it stays at 8. The gap is then held to the surface's outer width.
    int32_t gap = Whole16(surface_->TextWidth(u"W") * (std::min(b, 30) / 5.0 + 2));
    if (surface_->OuterWidth() < gap) gap = Whole16(surface_->OuterWidth());
    return gap;
}

GraphMeasures LinkGraph::Measure() const {
    GraphMeasures m;
    m.NodeWidth = ComputeNodeWidth();
    m.ColumnGap = ComputeColumnGap();
    m.NodeBoxHeight = ComputeNodeBoxHeight();
    // Needs the box height computed just above.
    m.RowGap = ComputeRowGap(m.NodeBoxHeight);
    m.MarkLength = surface_ ? surface_->TextWidth(u"00") : 0;
    return m;
}

bool LinkGraph::IsNodeVisible(const LinkGraphNode& node) const {
    if (!surface_) return false;
    const double SW = surface_->ScaleWidth(), SH = surface_->ScaleHeight();
    // A box is ruled out only when both its edges lie beyond the same side, so one that is partly
    // in view, or larger than the surface, still counts as visible.
    if (node.ScreenLeft() < 0 && node.ScreenRight() < 0) return false;
    if (node.ScreenTop() < 0 && node.ScreenBottom() < 0) return false;
    if (node.ScreenLeft() > SW && node.ScreenRight() > SW) return false;
    if (node.ScreenTop() > SH && node.ScreenBottom() > SH) return false;
    return true;
}

void LinkGraph::CopyFontToDrawingFont(const PropertyFont& font) {
    drawingFont_ = font;
    // When the surface can't go down to a requested size of 8 or less in this font, a font made
    // for small sizes takes its place.
    if (surface_ && surface_->SizeTaken(drawingFont_) > 8 && font.size <= 8) {
        drawingFont_.name = u"Small Fonts";
        drawingFont_.size = font.size;
    }
    if (surface_) surface_->SetDrawingFont(drawingFont_);
}

void LinkGraph::SetFontSize(float newSize) {
    // font_ keeps the size asked for, while the drawing font gets the size the surface really
    // takes, or "Small Fonts" at the requested size.
    font_.size = newSize;
    const float reported = surface_ ? surface_->SizeTaken(font_) : newSize;
    drawingFont_.name = font_.name;
    if (newSize <= 8 && reported > 8) {
        drawingFont_.name = u"Small Fonts";
        drawingFont_.size = newSize;
    } else {
        drawingFont_.size = reported;
    }
    if (surface_) surface_->SetDrawingFont(drawingFont_);
}

void LinkGraph::Repaint() {
    if (busy_ || paintDisabled_) return;
    // The owner is told even when there is no surface to draw on, but not while painting is
    // disabled or the control is busy.
    if (owner_) owner_->BeforePaint();
    if (!surface_) return;
    paintVisits_ = 0;
    const Bounds bounds = XBounds();
    paintVisits_ += nodes_.Count();
    const GraphMeasures m = Measure();
    // Width, box height and the columns of the gap each walk the nodes once.
    paintVisits_ += 3 * nodes_.Count();
    surface_->BeginPaint();
    surface_->Clear(Colors::SysColorToRGB(backColor_));
    const std::u16string selectedKey = selected_ ? selected_->Key() : std::u16string();
    if (!center_) {
        // Without a centre node only the cleared background is shown; the paint begun above still
        // has to be ended.
        surface_->EndPaint();
        return;
    }
    for (const auto& entry : nodes_) entry.item->SetDisplayed(false);
    paintVisits_ += nodes_.Count();
    const int32_t baseText = foreColor_;

    const double SW = surface_->ScaleWidth(), SH = surface_->ScaleHeight();
    // Four steps of the horizontal bar move the picture by one column.
    const double xoff = hScroll_.Value / 4.0;
    const double pitchX = double(m.ColumnGap) + m.NodeWidth;
    const double pitchY = double(m.NodeBoxHeight) + m.RowGap;
    const int32_t top0 = Nearest(SH / 2 - m.NodeBoxHeight / 2.0);
    const auto columns = Columns(bounds);
    paintVisits_ += nodes_.Count();
    for (size_t i = 0; i < columns.size(); ++i) {
        const int32_t x = bounds.minX + int32_t(i);
        // Column 0 is centred at scroll value 0. With boxes 1000 wide, a gap of 500 and a surface
        // of 4500, column 1 starts at 1500 + 2250 - 500 = 3250.
        const int32_t left = Nearest((x - xoff) * pitchX + SW / 2 - m.NodeWidth / 2.0);
        const size_t n = columns[i].size();
        // Centres the column's n boxes around the middle row: at scroll value 0, three boxes start
        // one pitch above top0, at it and one below. Four steps of the vertical bar move the rows
        // by one pitch.
        double top = Nearest(top0 - (vScroll_.Value / 2.0 + double(n) - 1) * pitchY / 2);
        for (LinkGraphNode* node : columns[i]) {
            int32_t text = baseText, fill = node->BackColor();
            // Selection is tested before the centre node, so a selected centre node shows the
            // selection colours.
            if (!selectedKey.empty() && node->Key() == selectedKey) {
                text = selectedForeColor_;
                fill = selectedBackColor_;
            } else if (node == center_.get()) {
                fill = kCenterNodeColor;
            }
            // Set for boxes out of view too, because links to them are drawn from these
            // rectangles.
            node->SetScreenRect(left, Nearest(top), m.NodeWidth, m.NodeBoxHeight);
            if (node->Parent()) {
                if (IsNodeVisible(*node)) {
                    DrawNodeBox(node->ScreenLeft(), node->ScreenTop(), node->ScreenRight(),
                                node->ScreenBottom(), fill);
                    DrawNodeText(node->Text(), node->ScreenLeft(), node->ScreenTop(), node->ScreenRight(),
                                 node->ScreenBottom(), text);
                }
                // Displayed means placed by this paint, not visible: a link to a box outside the
                // surface is still drawn towards it.
                node->SetDisplayed(true);
            }
            top += pitchY;
        }
    }
    // The fill of the link dots. Links come in a second walk because both their boxes must have
    // been placed first; walking outgoing links alone draws each link once.
    fillColor_ = nodeBackColor_;
    for (const auto& entry : nodes_) {
        if (const LinkCollection* links = entry.item->GetLinks())
            for (const auto& link : *links) DrawLink(*link.item);
        if (entry.item->Displayed()) DrawSuppressedMarks(*entry.item, m.MarkLength);
    }
    paintVisits_ += nodes_.Count();
    surface_->EndPaint();
}

void LinkGraph::DrawNodeBox(double left, double top, double right, double bottom, int32_t fill) {
    surface_->FillBox(left, top, right, bottom, Colors::SysColorToRGB(fill));
    const int32_t shadow = Colors::SysColorToRGB(kButtonShadow);
    // The shadow runs along the bottom and right edges and starts two pixels in from the corners.
    surface_->Line(left + 2 * surface_->TwipsPerPixelX(), bottom, right, bottom, shadow, drawWidth_);
    surface_->Line(right, bottom, right, top + 2 * surface_->TwipsPerPixelY(), shadow, drawWidth_);
}

void LinkGraph::DrawNodeText(std::u16string_view text, double left, double top, double right, double bottom,
                             int32_t color) {
    const int32_t rgb = Colors::SysColorToRGB(color);
    // The block of lines is centred vertically as a whole, then each line horizontally by its own
    // width.
    double y = (top + bottom) / 2 - TextHeightLines(text) / 2;
    ForEachLine(text, [&](std::u16string_view line) {
        surface_->Text((left + right) / 2 - surface_->TextWidth(line) / 2, y, line, rgb);
        y += surface_->TextHeight(line);
    });
}

void LinkGraph::DrawLink(const LinkGraphLink& link) {
    const int32_t color =
        link.ForeColor() == LinkGraphLink::kControlForeColor ? foreColor_ : link.ForeColor();
    const LinkGraphNode* from = link.FromNode().get();
    const LinkGraphNode* to = link.ToNode().get();
    if (!from || !to || !from->Displayed() || !to->Displayed()) return;
    int32_t x1, y1, x2, y2;
    // Within one column the line joins the facing edges at the middle of the boxes. Otherwise it
    // runs from the right edge of the start box to the left edge of the end box, even when the end
    // box lies in a column further left.
    if (to->x() == from->x()) {
        x1 = x2 = Nearest((from->ScreenLeft() + from->ScreenRight()) / 2.0);
        if (from->ScreenTop() < to->ScreenTop()) {
            y1 = from->ScreenBottom();
            y2 = to->ScreenTop();
        } else {
            y1 = from->ScreenTop();
            y2 = to->ScreenBottom();
        }
    } else {
        x1 = from->ScreenRight();
        y1 = Nearest((from->ScreenTop() + from->ScreenBottom()) / 2.0);
        x2 = to->ScreenLeft();
        y2 = Nearest((to->ScreenTop() + to->ScreenBottom()) / 2.0);
        if (link.Direction() != 0) {
            const float f = SlopeFactor(x1, y1, x2, y2);
            // Moves the end off the middle of the edge so that heads arriving from different
            // slopes spread out. From (0, 0) to a box with its middle at (1000, 1000) and its
            // bottom at 1200, the factor is 0.25 and the line ends at 950. The factor stays
            // between -1 and 1, so the end stays on the edge.
            y2 = Nearest(y2 - f * double(to->ScreenBottom() - y2));
        }
    }
    DrawLinkLine(x1, y1, x2, y2, color, link.Direction(), link.Width());
}

void LinkGraph::DrawLinkLine(double x1, double y1, double x2, double y2, int32_t color, int32_t direction,
                             uint8_t width) {
    const int32_t rgb = Colors::SysColorToRGB(color);
    // The heads and dots take the link's width too; the width before is put back at the end.
    const int oldWidth = drawWidth_;
    drawWidth_ = width;
    surface_->Line(x1, y1, x2, y2, rgb, drawWidth_);
    // Puts the width back on every way out, including the early return for links without heads;
    // otherwise the next node boxes would get shadows of this link's width.
    struct Restore {
        int& width;
        int old;
        ~Restore() { width = old; }
    } restore{drawWidth_, oldWidth};
    if (direction == 0) return;
    // Any direction but 0 marks the end of the line, and 2 marks the start as well, by running the
    // same line backwards. A link style other than 1 or 2 draws the bare line.
    if (linkStyle_ == 1) {
        DrawArrowHead(x1, y1, x2, y2, rgb);
        if (direction == 2) DrawArrowHead(x2, y2, x1, y1, rgb);
    } else if (linkStyle_ == 2) {
        const double px = surface_->TwipsPerPixelX();
        // The centre sits one pixel left of the end and, for the start dot, one pixel right of it.
        DrawLinkDot(x2 - px, y2, rgb);
        if (direction == 2) DrawLinkDot(x1 + px, y1, rgb);
    }
}

void LinkGraph::DrawArrowHead(double x1, double y1, double x2, double y2, int32_t rgb) {
    const int32_t dx = Nearest(x2 - x1), dy = Nearest(y2 - y1);
    const double angle = ArrowAngle(dx, dy);
    int32_t length = Whole16(10 * surface_->TwipsPerPixelX());
    const double lineLength = std::sqrt(double(dx) * dx + double(dy) * dy);
    // On a line shorter than ten pixels the head shrinks to the line's length, so that it doesn't
    // reach past the start.
    if (lineLength < length) length = Whole16(lineLength);
    const double spread = 15 * std::numbers::pi / 180;
    // Two strokes leave the tip at 15 degrees to either side of the way back. For a level line to
    // the right and a length of 150, they end about 145 to the left and 39 above or below.
    surface_->Line(x2, y2, x2 + length * std::cos(angle + spread), y2 + length * std::sin(angle + spread),
                   rgb, drawWidth_);
    surface_->Line(x2, y2, x2 + length * std::cos(angle - spread), y2 + length * std::sin(angle - spread),
                   rgb, drawWidth_);
}

void LinkGraph::DrawLinkDot(double x, double y, int32_t rgb) {
    // Uses fillColor_, which Repaint sets before it draws the links.
    surface_->Circle(x, y, Whole16(3 * surface_->TwipsPerPixelX()), rgb, Colors::SysColorToRGB(fillColor_),
                     drawWidth_);
}

void LinkGraph::DrawSuppressedMarks(const LinkGraphNode& node, double markLength) {
    const int32_t ymid = Nearest((node.ScreenTop() + node.ScreenBottom()) / 2.0);
    const int32_t text = Colors::SysColorToRGB(foreColor_);
    auto number = [](int16_t n) {
        std::string s = std::to_string(n);
        return std::u16string(s.begin(), s.end());
    };
    if (node.SuppressedComingLinks() > 0) {
        // The head touches the box, as for a link arriving; the mark on the right below points
        // away from the box. Counts of zero or less draw nothing.
        DrawLinkLine(Nearest(node.ScreenLeft() - markLength), ymid, node.ScreenLeft(), ymid, foreColor_, 1,
                     1);
        const std::u16string n = number(node.SuppressedComingLinks());
        // The text is placed by its left side, so its own width and that of two spaces are taken
        // off to end it just before the line.
        surface_->Text((node.ScreenLeft() - markLength) - surface_->TextWidth(n + u"  "),
                       ymid - surface_->TextHeight(n) / 2, n, text);
    }
    if (node.SuppressedLinks() > 0) {
        DrawLinkLine(node.ScreenRight(), ymid, Nearest(node.ScreenRight() + markLength), ymid, foreColor_, 1,
                     1);
        const std::u16string n = number(node.SuppressedLinks());
        surface_->Text(node.ScreenRight() + markLength + surface_->TextWidth(u" "),
                       ymid - surface_->TextHeight(n) / 2, n, text);
    }
}

}  // namespace codrovan
