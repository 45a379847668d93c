/*
 * Renders a small DOT graph through a real GraphvizRenderer into a GraphvizDrawing, then checks
 * the operations the drawing holds, and separately feeds xdot text straight to the parser. The
 * first test goes the whole way from DOT to operations, so it depends on the installed Graphviz.
 * The second needs no renderer: its hand-written texts pin down failure, transparency and the
 * shift of coordinates to the origin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphviz/GraphvizDrawing.h"
#include "platform/graphviz/GraphvizRenderer.h"

namespace codrovan {
namespace {

using Kind = GraphvizDrawingOp::Kind;

// A cluster, a box, an ellipse and a dashed edge with a label, in named and numbered colours.
const char* kDot =
    "digraph D {\r\n"
    "  node [fontsize=8,fontname=\"Arial\",style=filled,fillcolor=floralwhite,shape=box];\r\n"
    "  subgraph cluster1 { label=\"Group\"; color=red; 1 [label=\"modMain\",color=forestgreen]; { rank=same; "
    "1; } }\r\n"
    "  2 [label=\"Caf\xC3\xA9\",color=\"#102030\",shape=ellipse];\r\n"
    "  1->2 [style=dashed,label=\"calls\"];\r\n"
    "}";

TEST(GraphvizDrawingTest, ReadsShapesTextsAndColoursInPaintingOrder) {
    std::unique_ptr<GraphvizRenderer> renderer = GraphvizRenderer::Create();
    ASSERT_TRUE(renderer);
    GraphvizDrawing drawing;
    ASSERT_TRUE(RenderDrawing(*renderer, kDot, drawing)) << renderer->Messages();
    EXPECT_GT(drawing.Width, 50);
    EXPECT_GT(drawing.Height, 50);
    std::vector<std::string> texts;
    std::vector<uint32_t> pens;
    bool ellipse = false, bezier = false, dashed = false, arrowhead = false;
    for (const GraphvizDrawingOp& op : drawing.Ops) {
        if (op.Op == Kind::Text) texts.push_back(op.Text);
        if (op.Op == Kind::PenColor && !op.Transparent) pens.push_back(op.Color);
        // Two points describe an ellipse: its centre and its radii. The flag is assigned, not just
        // raised, so the last ellipse decides.
        if (op.Op == Kind::Ellipse) ellipse = op.Filled && op.Points.size() == 2;
        // A chain of n cubic curves shares its joints and has 3n + 1 points: 4, 7, 10 and so on.
        if (op.Op == Kind::Bezier) bezier = op.Points.size() >= 4 && (op.Points.size() - 1) % 3 == 0;
        if (op.Op == Kind::Style && op.Text == "dashed") dashed = true;
        // Three filled corners tell the arrowhead from the node's box, which has four.
        if (op.Op == Kind::Polygon && op.Filled && op.Points.size() == 3) arrowhead = true;
        // Every point lies in the bounding box (an ellipse's second pair are its radii).
        const size_t n = op.Op == Kind::Ellipse ? 1 : op.Points.size();
        for (size_t i = 0; i < n; ++i) {
            // The 0.01 on both sides allows for coordinates rounded when written as text.
            EXPECT_GE(op.Points[i].first, -0.01);
            EXPECT_LE(op.Points[i].first, drawing.Width + 0.01);
            EXPECT_GE(op.Points[i].second, -0.01);
            EXPECT_LE(op.Points[i].second, drawing.Height + 0.01);
        }
    }
    // The cluster's label first, the edge's, then the nodes'.
    EXPECT_EQ(texts, (std::vector<std::string>{"Group", "calls", "modMain", "Caf\xC3\xA9"}));
    // Red is the cluster, 228B22 is forestgreen, 102030 the numbered colour, and black the edge,
    // which names none.
    for (uint32_t color : {0xFF0000u, 0x228B22u, 0x102030u, 0x000000u})
        EXPECT_NE(std::find(pens.begin(), pens.end(), color), pens.end()) << std::hex << color;
    EXPECT_TRUE(ellipse);
    EXPECT_TRUE(bezier);
    EXPECT_TRUE(dashed);
    EXPECT_TRUE(arrowhead);
    EXPECT_EQ(drawing.Ops.front().Op, Kind::Begin);
}

TEST(GraphvizDrawingTest, TextThatIsNoLaidOutGraphGivesNothing) {
    GraphvizDrawing drawing;
    // A stale width, so that a failed parse has to reset the drawing and not just leave it alone.
    drawing.Width = 5;
    for (const char* text :
         {"", "digraph {", "digraph { a -> b }", "digraph { bb=\"0,0,10,10\"; _draw_=\"P 2 x\"; }"}) {
        EXPECT_FALSE(ParseXDotDrawing(text, drawing)) << text;
        EXPECT_EQ(drawing.Width, 0);
        EXPECT_TRUE(drawing.Ops.empty());
    }
    // The box starts at (10,20), which becomes the origin: 110 - 10 = 100 wide, 70 - 20 = 50 high,
    // and the corner (110,70) moves to (100,50). The last two digits of the colour are its alpha,
    // 00. The text holds two operations but the drawing three, with the colour at index 1.
    ASSERT_TRUE(ParseXDotDrawing(
        "digraph { bb=\"10,20,110,70\"; _draw_=\"c 9 -#fffffe00 p 2 10 20 110 70 \"; }", drawing));
    EXPECT_EQ(drawing.Width, 100);
    EXPECT_EQ(drawing.Height, 50);
    ASSERT_EQ(drawing.Ops.size(), 3u);
    EXPECT_TRUE(drawing.Ops[1].Transparent);
    EXPECT_EQ(drawing.Ops[2].Points, (std::vector<std::pair<double, double>>{{0, 0}, {100, 50}}));
}

}  // namespace
}  // namespace codrovan
