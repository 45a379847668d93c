#pragma once
// A laid-out diagram as drawing operations, read from Graphviz's "xdot" output: the shapes, lines,
// curves and texts of the graph, its clusters, nodes and edges in the order they are painted, with
// the colours resolved to RGB. Graphviz draws no metafile on this system, so the metafile of a
// diagram is made by replaying these operations; nothing here depends on a drawing surface.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codrovan {

class GraphvizRenderer;

struct GraphvizDrawingOp {
    enum class Kind {
        Begin,      // a new object: pen black and solid, fill black, font default, width 1
        Ellipse,    // points: the centre, then the radii
        Polygon,    // points: the corners
        Bezier,     // points: start, then three per segment
        Polyline,   // points: the corners
        Text,       // points: the base line's anchor; Align, Size (the width Graphviz measured), Text
        FillColor,  // Color, Transparent
        PenColor,   // Color, Transparent
        Font,       // Size (points), Text (the font name)
        Style,      // Text: "solid", "dashed", "dotted", "bold", "invis", "setlinewidth(2)", ...
    };
    Kind Op = Kind::Begin;
    bool Filled = false;
    std::vector<std::pair<double, double>> Points;  // points, y upwards, the bounding box's origin at 0
    std::string Text;                               // UTF-8
    int Align = 0;                                  // -1 left, 0 centred, 1 right of the anchor
    double Size = 0;
    uint32_t Color = 0;        // 0xRRGGBB
    bool Transparent = false;  // no colour: fully transparent, "none", or a name the library lacks
};

struct GraphvizDrawing {
    double Width = 0;  // the bounding box, points
    double Height = 0;
    std::vector<GraphvizDrawingOp> Ops;
};

// Reads the xdot text: the graph's own drawing, then each cluster's (outer before inner), each
// edge's (line, arrowheads, labels) and each node's (shape, label), so that nodes lie over the ends
// of their edges. False when the text is no graph with a bounding box or an attribute's operations
// cannot be read.
bool ParseXDotDrawing(std::string_view xdotText, GraphvizDrawing& drawing);

// Lays out and renders the DOT text as "xdot" and reads it. False when the renderer fails (its
// Messages() tell why) or the result cannot be read.
bool RenderDrawing(GraphvizRenderer& renderer, std::string_view dotText, GraphvizDrawing& drawing);

}  // namespace codrovan
