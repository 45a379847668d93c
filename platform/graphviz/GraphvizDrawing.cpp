#include "platform/graphviz/GraphvizDrawing.h"

#include <graphviz/cgraph.h>
#include <graphviz/color.h>
#include <graphviz/xdot.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphviz/GraphvizMessages.h"
#include "platform/graphviz/GraphvizRead.h"
#include "platform/graphviz/GraphvizRenderer.h"

// The library's own colour lookup (X11 and SVG names, "#rrggbb[aa]", HSV triples), which its
// output plugins use; its header is not installed, the function is exported.
extern "C" int colorxlate(char* str, gvcolor_t* color, color_type_t target_type);

namespace codrovan {

namespace {

// The colour's RGB, or transparent for an alpha of 0, "none"/"transparent" and unknown names.
void ResolveColor(const char* name, GraphvizDrawingOp& op) {
    op.Color = 0;
    op.Transparent = true;
    if (name == nullptr || *name == 0) return;
    std::string text = name;
    gvcolor_t color{};
    if (colorxlate(text.data(), &color, RGBA_BYTE) != 0) return;
    if (color.u.rgba[3] == 0) return;
    op.Color = static_cast<uint32_t>(color.u.rgba[0]) << 16 | static_cast<uint32_t>(color.u.rgba[1]) << 8 |
               color.u.rgba[2];
    op.Transparent = false;
}

void AddPoints(const xdot_polyline& line, GraphvizDrawingOp& op) {
    if (line.cnt <= 0 || line.pts == nullptr) return;
    op.Points.reserve(static_cast<size_t>(line.cnt));
    for (int i = 0; i < line.cnt; ++i) op.Points.emplace_back(line.pts[i].x, line.pts[i].y);
}

// The operations of one drawing attribute; false when it is there but cannot be read.
bool AddAttribute(void* object, const char* name, GraphvizDrawing& drawing) {
    char* text = agget(object, const_cast<char*>(name));
    if (text == nullptr || *text == 0) return true;
    xdot* ops = parseXDot(text);
    if (ops == nullptr) return false;
    drawing.Ops.push_back({});
    for (int i = 0; i < ops->cnt; ++i) {
        const xdot_op& in = ops->ops[i];
        GraphvizDrawingOp op;
        switch (in.kind) {
            case xd_filled_ellipse:
            case xd_unfilled_ellipse:
                op.Op = GraphvizDrawingOp::Kind::Ellipse;
                op.Filled = in.kind == xd_filled_ellipse;
                op.Points = {{in.u.ellipse.x, in.u.ellipse.y}, {in.u.ellipse.w, in.u.ellipse.h}};
                break;
            case xd_filled_polygon:
            case xd_unfilled_polygon:
                op.Op = GraphvizDrawingOp::Kind::Polygon;
                op.Filled = in.kind == xd_filled_polygon;
                AddPoints(in.u.polygon, op);
                break;
            case xd_filled_bezier:
            case xd_unfilled_bezier:
                op.Op = GraphvizDrawingOp::Kind::Bezier;
                op.Filled = in.kind == xd_filled_bezier;
                AddPoints(in.u.bezier, op);
                break;
            case xd_polyline:
                op.Op = GraphvizDrawingOp::Kind::Polyline;
                AddPoints(in.u.polyline, op);
                break;
            case xd_text:
                op.Op = GraphvizDrawingOp::Kind::Text;
                op.Points = {{in.u.text.x, in.u.text.y}};
                op.Align = in.u.text.align == xd_left ? -1 : in.u.text.align == xd_right ? 1 : 0;
                op.Size = in.u.text.width;
                op.Text = in.u.text.text != nullptr ? in.u.text.text : "";
                break;
            case xd_fill_color:
            case xd_pen_color:
                op.Op = in.kind == xd_fill_color ? GraphvizDrawingOp::Kind::FillColor
                                                 : GraphvizDrawingOp::Kind::PenColor;
                ResolveColor(in.u.color, op);
                break;
            case xd_grad_fill_color:
            case xd_grad_pen_color: {
                // A gradient is drawn in its first colour.
                op.Op = in.kind == xd_grad_fill_color ? GraphvizDrawingOp::Kind::FillColor
                                                      : GraphvizDrawingOp::Kind::PenColor;
                const xdot_color& g = in.u.grad_color;
                const char* first = g.type == xd_none ? g.u.clr
                                    : g.type == xd_linear
                                        ? (g.u.ling.n_stops > 0 ? g.u.ling.stops[0].color : nullptr)
                                        : (g.u.ring.n_stops > 0 ? g.u.ring.stops[0].color : nullptr);
                ResolveColor(first, op);
                break;
            }
            case xd_font:
                op.Op = GraphvizDrawingOp::Kind::Font;
                op.Size = in.u.font.size;
                op.Text = in.u.font.name != nullptr ? in.u.font.name : "";
                break;
            case xd_style:
                op.Op = GraphvizDrawingOp::Kind::Style;
                op.Text = in.u.style != nullptr ? in.u.style : "";
                break;
            default:
                // Images and font character flags: diagrams carry none, and nothing is drawn for them.
                continue;
        }
        drawing.Ops.push_back(std::move(op));
    }
    freeXDot(ops);
    return true;
}

// The library keeps the objects of a graph it read in the order of identifiers made from where
// their names lie in memory, which changes from run to run, and writes its laid-out text in that
// order too: drawn in it, one diagram saved twice gave two different files. Everything is drawn
// in the order of its name instead (shorter first, so "cluster2" before "cluster10").
bool NameBefore(const char* a, const char* b) {
    const std::string_view x = a != nullptr ? a : "", y = b != nullptr ? b : "";
    return x.size() != y.size() ? x.size() < y.size() : x < y;
}

std::string_view AttributeText(void* object, const char* name) {
    const char* value = agget(object, const_cast<char*>(name));
    return value != nullptr ? value : "";
}

bool AddSubgraphs(Agraph_t* graph, GraphvizDrawing& drawing) {
    std::vector<Agraph_t*> subgraphs;
    for (Agraph_t* sub = agfstsubg(graph); sub != nullptr; sub = agnxtsubg(sub)) subgraphs.push_back(sub);
    std::sort(subgraphs.begin(), subgraphs.end(),
              [](Agraph_t* a, Agraph_t* b) { return NameBefore(agnameof(a), agnameof(b)); });
    for (Agraph_t* sub : subgraphs) {
        // Only clusters are drawn; other subgraphs (rank groups) inherit the drawing attributes of
        // the cluster around them, which would draw its frame and label again.
        const char* name = agnameof(sub);
        if (name != nullptr && std::strncmp(name, "cluster", 7) == 0 &&
            (!AddAttribute(sub, "_draw_", drawing) || !AddAttribute(sub, "_ldraw_", drawing))) {
            return false;
        }
        if (!AddSubgraphs(sub, drawing)) return false;
    }
    return true;
}

}  // namespace

bool ParseXDotDrawing(std::string_view xdotText, GraphvizDrawing& drawing) {
    drawing = {};
    std::string ignored;
    CaptureGraphvizMessages capture(ignored);
    const std::string text(xdotText);
    Agraph_t* graph = ReadGraphInTextOrder(text);
    if (graph == nullptr) return false;
    bool ok = false;
    double llx = 0, lly = 0, urx = 0, ury = 0;
    const char* bb = agget(graph, const_cast<char*>("bb"));
    if (bb != nullptr && std::sscanf(bb, "%lf,%lf,%lf,%lf", &llx, &lly, &urx, &ury) == 4 && urx >= llx &&
        ury >= lly) {
        drawing.Width = urx - llx;
        drawing.Height = ury - lly;
        ok = AddAttribute(graph, "_draw_", drawing) && AddAttribute(graph, "_ldraw_", drawing) &&
             AddSubgraphs(graph, drawing);
        static const char* const kEdgeAttributes[] = {"_draw_",  "_hdraw_",  "_tdraw_",
                                                      "_ldraw_", "_hldraw_", "_tldraw_"};
        std::vector<Agnode_t*> nodes;
        for (Agnode_t* node = agfstnode(graph); node != nullptr; node = agnxtnode(graph, node))
            nodes.push_back(node);
        std::sort(nodes.begin(), nodes.end(),
                  [](Agnode_t* a, Agnode_t* b) { return NameBefore(agnameof(a), agnameof(b)); });
        std::vector<Agedge_t*> edges;
        for (Agnode_t* node : nodes) {
            // Edges between the same two nodes with the same drawing may come in either order:
            // they draw the same.
            edges.clear();
            for (Agedge_t* edge = agfstout(graph, node); edge != nullptr; edge = agnxtout(graph, edge))
                edges.push_back(edge);
            std::sort(edges.begin(), edges.end(), [](Agedge_t* a, Agedge_t* b) {
                const char* headA = agnameof(aghead(a));
                const char* headB = agnameof(aghead(b));
                if (NameBefore(headA, headB) || NameBefore(headB, headA)) return NameBefore(headA, headB);
                return AttributeText(a, "_draw_") < AttributeText(b, "_draw_");
            });
            for (Agedge_t* edge : edges)
                for (const char* name : kEdgeAttributes) ok = ok && AddAttribute(edge, name, drawing);
        }
        for (Agnode_t* node : nodes) {
            if (!ok) break;
            ok = AddAttribute(node, "_draw_", drawing) && AddAttribute(node, "_ldraw_", drawing);
        }
        // The operations use the graph's coordinates; the drawing starts at 0, 0.
        if (ok && (llx != 0 || lly != 0)) {
            for (GraphvizDrawingOp& op : drawing.Ops) {
                const size_t n = op.Op == GraphvizDrawingOp::Kind::Ellipse ? 1 : op.Points.size();
                for (size_t i = 0; i < n; ++i) {
                    op.Points[i].first -= llx;
                    op.Points[i].second -= lly;
                }
            }
        }
    }
    agclose(graph);
    if (!ok) drawing = {};
    return ok;
}

bool RenderDrawing(GraphvizRenderer& renderer, std::string_view dotText, GraphvizDrawing& drawing) {
    drawing = {};
    std::vector<std::uint8_t> xdotText;
    if (!renderer.Render(dotText, "xdot", xdotText)) return false;
    return ParseXDotDrawing(std::string_view(reinterpret_cast<const char*>(xdotText.data()), xdotText.size()),
                            drawing);
}

}  // namespace codrovan
