// The graph control's drawing on a recording surface with fixed text metrics: measurements, box
// placement and colours, link geometry with heads and dots, suppressed-link marks and the
// drawing font.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "toolkit/graph/LinkGraph.h"
#include "toolkit/graph/LinkGraphGeometry.h"
#include "toolkit/graph/tests/GraphDoubles.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using testing_graph::RecordingOwner;
using testing_graph::RecordingSurface;
using Op = RecordingSurface::Op;

constexpr double kPx = 15;  // twips per pixel of the recording surface

struct Painted {
    RecordingOwner owner;
    RecordingSurface surface;
    LinkGraph graph;
    Painted() {
        graph.SetOwner(&owner);
        graph.SetSurface(&surface);
    }
    // Lines that start at (x, y) (arrow strokes start at the tip).
    std::vector<Op> LinesFrom(double x, double y) const {
        std::vector<Op> out;
        for (const Op& op : surface.Of("Line"))
            if (std::abs(op.x1 - x) < 1e-6 && std::abs(op.y1 - y) < 1e-6) out.push_back(op);
        return out;
    }
};

TEST(LinkGraphPaint, Measurements) {
    {  // Texts of 100 and 105 pixels, in this order.
        Painted p;
        p.surface.widthPixels = {{u"a", 100}, {u"b", 105}};
        p.graph.AddNode(u"a");
        p.graph.AddNode(u"b");
        EXPECT_EQ(p.graph.ComputeNodeWidth(), 108 * kPx);
        // One node and no neighbouring columns of more than one node: 2 widths of "W".
        EXPECT_EQ(p.graph.ComputeColumnGap(), 2 * 7 * kPx);
        // NodeHeight 2 doubles the tallest text, 1 adds 4 pixels.
        EXPECT_EQ(p.graph.ComputeNodeBoxHeight(), 2 * 13 * kPx);
        p.graph.SetNodeHeight(1);
        EXPECT_EQ(p.graph.ComputeNodeBoxHeight(), (13 + 4) * kPx);
        p.graph.AddNode(u"two\r\nlines");
        EXPECT_EQ(p.graph.ComputeNodeBoxHeight(), (26 + 4) * kPx);
        EXPECT_EQ(p.graph.ComputeRowGap(100), 20);
    }
    struct Case {
        int left, right;  // nodes of two neighbouring columns
        double widths;    // gap in widths of "W"
    };
    for (const Case& c : std::vector<Case>{{3, 4, 2.8}, {31, 40, 8}, {1, 9, 2}, {2, 2, 2.4}}) {
        Painted p;
        p.graph.DisablePaint();
        auto centre = p.graph.AddNode(u"c");
        for (int i = 1; i < c.left; ++i) p.graph.AddNode(u"l");
        std::vector<LinkGraphNodePtr> right;
        for (int i = 0; i < c.right; ++i) centre->AddLink(p.graph.AddNode(u"r"));
        p.graph.EnablePaint();
        ASSERT_EQ(p.graph.Nodes(0)->size(), size_t(c.left));
        EXPECT_EQ(p.graph.ComputeColumnGap(), std::nearbyint(7 * kPx * c.widths)) << c.left << " " << c.right;
    }
    {  // A narrow control takes its own width as the gap.
        Painted p;
        p.surface.outerWidth = 100;
        p.graph.AddNode(u"a");
        EXPECT_EQ(p.graph.ComputeColumnGap(), 100);
    }
}

TEST(LinkGraphPaint, OneNodeIsCentred) {
    Painted p;
    auto a = p.graph.AddNode(u"abc");
    p.graph.Refresh();
    const double W = p.graph.ComputeNodeWidth(), H = p.graph.ComputeNodeBoxHeight();
    EXPECT_EQ(a->ScreenLeft(), std::nearbyint(p.surface.width / 2 - W / 2));
    EXPECT_EQ(a->ScreenTop(), std::nearbyint(p.surface.height / 2 - H / 2));
    EXPECT_EQ(a->ScreenRight() - a->ScreenLeft(), W);
    EXPECT_TRUE(a->Displayed());
    // The centre box in the centre colour, with its shadow along the bottom and right edges.
    const auto boxes = p.surface.Of("Box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].color, 0xFFC0C0);
    const auto shadow = p.LinesFrom(a->ScreenLeft() + 2 * kPx, a->ScreenBottom());
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shadow[0].x2, a->ScreenRight());
    EXPECT_EQ(shadow[0].color, Colors::SysColorToRGB(LinkGraph::kButtonShadow));
    ASSERT_EQ(p.LinesFrom(a->ScreenRight(), a->ScreenBottom()).size(), 1u);
    EXPECT_EQ(p.LinesFrom(a->ScreenRight(), a->ScreenBottom())[0].y2, a->ScreenTop() + 2 * kPx);
    // The text centred in the box.
    const auto texts = p.surface.Of("Text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0].x1, (a->ScreenLeft() + a->ScreenRight()) / 2.0 - 3 * 7 * kPx / 2);
    EXPECT_DOUBLE_EQ(texts[0].y1, (a->ScreenTop() + a->ScreenBottom()) / 2.0 - 13 * kPx / 2);
}

TEST(LinkGraphPaint, ColoursAndEmptySurface) {
    Painted p;
    p.graph.Refresh();
    ASSERT_EQ(p.surface.ops.size(), 1u);
    EXPECT_EQ(p.surface.ops[0].kind, "Clear");
    EXPECT_EQ(p.surface.ops[0].color, Colors::SysColorToRGB(LinkGraph::kDefaultBackColor));
    EXPECT_EQ(p.owner.Count("BeforePaint"), 1);

    auto a = p.graph.AddNode(u"a", u"a");
    auto b = p.graph.AddNode(u"b", u"b");
    b->SetBackColor(0x00FF00);
    a->AddLink(b);
    p.graph.SetSelectedNode(a);  // the centre node, selected: selected colours
    auto boxes = p.surface.Of("Box");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].color, Colors::SysColorToRGB(LinkGraph::kDefaultSelectedBackColor));
    EXPECT_EQ(boxes[1].color, 0x00FF00);
    auto texts = p.surface.Of("Text");
    EXPECT_EQ(texts[0].color, Colors::SysColorToRGB(LinkGraph::kDefaultSelectedForeColor));
    EXPECT_EQ(texts[1].color, Colors::SysColorToRGB(LinkGraph::kDefaultForeColor));

    // A link of the default colour follows the control's ForeColor; its own colour otherwise.
    auto link = a->FindLink(b);
    p.graph.SetForeColor(0x0000FF);
    EXPECT_EQ(p.LinesFrom(a->ScreenRight(), (a->ScreenTop() + a->ScreenBottom()) / 2)[0].color, 0x0000FF);
    link->SetForeColor(0x112233);
    EXPECT_EQ(p.LinesFrom(a->ScreenRight(), (a->ScreenTop() + a->ScreenBottom()) / 2)[0].color, 0x112233);
    link->SetForeColor(LinkGraphLink::kControlForeColor);
    EXPECT_EQ(p.LinesFrom(a->ScreenRight(), (a->ScreenTop() + a->ScreenBottom()) / 2)[0].color, 0x0000FF);
}

TEST(LinkGraphPaint, SlopeFactorAndArrowAngle) {
    const double pi = std::numbers::pi;
    struct Slope {
        int x1, y1, x2, y2;
        double factor;
    };
    for (const Slope& c : std::vector<Slope>{{0, 0, 0, 100, 0},
                                             {0, 0, 0, -100, 0},
                                             {0, 0, 100, 0, 0},
                                             {0, 0, 100, 100, 0.25},
                                             {0, 0, 100, -100, -0.25},
                                             {0, 0, 100, 1000, std::pow(std::atan(10.0) / (pi / 2), 2)}})
        EXPECT_NEAR(SlopeFactor(c.x1, c.y1, c.x2, c.y2), c.factor, 1e-6) << c.x2 << " " << c.y2;
    struct Angle {
        int dx, dy;
        double angle;
    };
    for (const Angle& c : std::vector<Angle>{{0, 100, -pi / 2},
                                             {0, -100, pi / 2},
                                             {100, 0, pi},
                                             {-100, 0, 0},
                                             {100, 1000, std::atan(10.0) + pi}})
        EXPECT_NEAR(ArrowAngle(c.dx, c.dy), c.angle, 1e-6) << c.dx << " " << c.dy;
}

// Two nodes of one column, a above b; the link runs down from a to b or up from b to a.
struct Column : Painted {
    LinkGraphNodePtr a, b;
    Column() {
        graph.DisablePaint();
        a = graph.AddNode(u"a");
        b = graph.AddNode(u"b");
        graph.EnablePaint();
    }
};

TEST(LinkGraphPaint, VerticalLinksAndHeads) {
    {
        Column c;
        c.surface.linePixels = 30;  // row gap 12 pixels: room for a whole head
        c.a->AddLink(c.b);
        c.graph.ForceXCheck();
        c.b->SetX(0);  // both in column 0, a above b
        const double x = std::nearbyint((c.a->ScreenLeft() + c.a->ScreenRight()) / 2.0);
        const auto line = c.LinesFrom(x, c.a->ScreenBottom());
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(line[0].y2, c.b->ScreenTop());
        // The head at b's top edge: two strokes of 10 pixels, up-left and up-right at 15 degrees.
        const auto strokes = c.LinesFrom(x, c.b->ScreenTop());
        ASSERT_EQ(strokes.size(), 2u);
        for (const Op& s : strokes) {
            EXPECT_LT(s.y2, s.y1);
            EXPECT_NEAR(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 150, 1e-6);
            EXPECT_NEAR(std::abs(std::atan2(s.x2 - s.x1, s.y1 - s.y2)), 15 * std::numbers::pi / 180, 1e-6);
        }
        EXPECT_LT(std::min(strokes[0].x2, strokes[1].x2), x);
        EXPECT_GT(std::max(strokes[0].x2, strokes[1].x2), x);
    }
    {  // From the lower node: its top edge to the upper one's bottom edge.
        Column c;
        c.b->AddLink(c.a);
        c.graph.ForceXCheck(c.a);
        c.b->SetX(0);
        const double x = std::nearbyint((c.b->ScreenLeft() + c.b->ScreenRight()) / 2.0);
        const auto line = c.LinesFrom(x, c.b->ScreenTop());
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(line[0].y2, c.a->ScreenBottom());
    }
}

TEST(LinkGraphPaint, ShortLinkAndEnds) {
    {  // A vertical link of 6 pixels: strokes as long as the link.
        Column c;
        c.surface.linePixels = 10;  // box 20 pixels, row gap 4 pixels
        c.a->AddLink(c.b);
        c.b->SetX(0);
        const double gap = c.b->ScreenTop() - c.a->ScreenBottom();
        ASSERT_LT(gap, 10 * kPx);
        const double x = std::nearbyint((c.a->ScreenLeft() + c.a->ScreenRight()) / 2.0);
        const auto strokes = c.LinesFrom(x, c.b->ScreenTop());
        ASSERT_EQ(strokes.size(), 2u);
        EXPECT_NEAR(std::hypot(strokes[0].x2 - strokes[0].x1, strokes[0].y2 - strokes[0].y1), gap, 1e-6);
    }
    struct Case {
        int32_t style, direction;
        size_t headsAtEnd, headsAtStart, dots;
    };
    for (const Case& k : std::vector<Case>{{1, 2, 2, 2, 0},
                                           {2, 2, 0, 0, 2},
                                           {0, 2, 0, 0, 0},
                                           {1, 1, 2, 0, 0},
                                           {2, 1, 0, 0, 1},
                                           {1, 0, 0, 0, 0}}) {
        Painted p;
        auto a = p.graph.AddNode(u"a"), b = p.graph.AddNode(u"b");
        auto link = a->AddLink(b);
        p.graph.SetLinkStyle(k.style);
        link->SetDirection(k.direction);
        const double y1 = std::nearbyint((a->ScreenTop() + a->ScreenBottom()) / 2.0);
        const double y2 = std::nearbyint((b->ScreenTop() + b->ScreenBottom()) / 2.0);  // level: no slope
        EXPECT_EQ(p.LinesFrom(b->ScreenLeft(), y2).size(), k.headsAtEnd) << k.style << k.direction;
        // The start carries the line itself and, with two heads, two strokes.
        EXPECT_EQ(p.LinesFrom(a->ScreenRight(), y1).size(), 1 + k.headsAtStart) << k.style << k.direction;
        const auto dots = p.surface.Of("Circle");
        EXPECT_EQ(dots.size(), k.dots);
        for (const Op& d : dots) {
            EXPECT_EQ(d.x2, 3 * kPx);  // the radius
            EXPECT_EQ(d.fill, LinkGraph::kDefaultNodeBackColor);
            EXPECT_TRUE(d.x1 == b->ScreenLeft() - kPx || d.x1 == a->ScreenRight() + kPx);
        }
    }
}

TEST(LinkGraphPaint, SkippedLinksAndSlope) {
    Painted p;
    auto a = p.graph.AddNode(u"a");
    auto b = p.graph.AddNode(u"b");
    auto c = p.graph.AddNode(u"c");
    a->AddLink(b);
    a->AddLink(c);  // b and c in column 1, one above the other: the links slope
    const double y1 = std::nearbyint((a->ScreenTop() + a->ScreenBottom()) / 2.0);
    const auto lines = p.LinesFrom(a->ScreenRight(), y1);
    ASSERT_EQ(lines.size(), 2u);
    const double yb = std::nearbyint((b->ScreenTop() + b->ScreenBottom()) / 2.0);
    const float f = SlopeFactor(a->ScreenRight(), int32_t(y1), b->ScreenLeft(), int32_t(yb));
    EXPECT_LT(f, 0);
    EXPECT_EQ(lines[0].y2, std::nearbyint(yb - f * (b->ScreenBottom() - yb)));

    // A link to a node no paint of this control placed is not drawn.
    LinkGraph other;  // never painted
    auto foreign = other.AddNode(u"f");
    a->AddLink(foreign);
    EXPECT_FALSE(foreign->Displayed());
    EXPECT_EQ(p.LinesFrom(a->ScreenRight(), y1).size(), 2u);
}

TEST(LinkGraphPaint, SuppressedLinkMarks) {
    Painted p;
    auto a = p.graph.AddNode(u"a");
    a->SetSuppressedComingLinks(3);
    const double ymid = std::nearbyint((a->ScreenTop() + a->ScreenBottom()) / 2.0);
    const double mark = 2 * 7 * kPx;  // "00"
    const auto stub = p.LinesFrom(a->ScreenLeft() - mark, ymid);
    ASSERT_EQ(stub.size(), 1u);
    EXPECT_EQ(stub[0].x2, a->ScreenLeft());
    EXPECT_EQ(p.LinesFrom(a->ScreenLeft(), ymid).size(), 2u);  // the head at the left edge
    Op number;
    for (const Op& t : p.surface.Of("Text"))
        if (t.text == u"3") number = t;
    ASSERT_EQ(number.text, u"3");
    // "3" ends two space widths before the stub begins.
    EXPECT_DOUBLE_EQ(number.x1 + 7 * kPx, a->ScreenLeft() - mark - 2 * 7 * kPx);
    EXPECT_DOUBLE_EQ(number.y1, ymid - 13 * kPx / 2);
    // Nothing on the right for SuppressedLinks 0; a stub and the number for 2.
    EXPECT_TRUE(p.LinesFrom(a->ScreenRight(), ymid).empty());
    a->SetSuppressedLinks(2);
    ASSERT_EQ(p.LinesFrom(a->ScreenRight(), ymid).size(), 1u);
    EXPECT_EQ(p.LinesFrom(a->ScreenRight(), ymid)[0].x2, a->ScreenRight() + mark);
    bool found = false;
    for (const Op& t : p.surface.Of("Text"))
        found |= t.text == u"2" && t.x1 == a->ScreenRight() + mark + 7 * kPx;
    EXPECT_TRUE(found);
}

TEST(LinkGraphPaint, DrawingFont) {
    Painted scalable;
    scalable.graph.SetFont(PropertyFont{u"Liberation Sans", 10});
    scalable.graph.SetFontSize(7);
    EXPECT_EQ(scalable.surface.drawingFont.name, u"Liberation Sans");
    EXPECT_EQ(scalable.surface.drawingFont.size, 7);

    // A face whose smallest size is 8.25 points: small sizes switch to Small Fonts.
    Painted fixed;
    fixed.surface.smallestSize = 8.25f;
    fixed.graph.SetFont(PropertyFont{u"Liberation Sans", 10});
    fixed.graph.SetFontSize(7);
    EXPECT_EQ(fixed.surface.drawingFont.name, u"Small Fonts");
    EXPECT_EQ(fixed.surface.drawingFont.size, 7);
    fixed.graph.SetFontSize(9);
    EXPECT_EQ(fixed.surface.drawingFont.name, u"Liberation Sans");
    EXPECT_EQ(fixed.surface.drawingFont.size, 9);
    fixed.graph.SetFont(PropertyFont{u"Liberation Sans", 6, true});
    EXPECT_EQ(fixed.surface.drawingFont.name, u"Small Fonts");
    EXPECT_EQ(fixed.surface.drawingFont.size, 6);
    EXPECT_TRUE(fixed.surface.drawingFont.bold);
}

TEST(LinkGraphPaint, PaintWalksTheNodesAFixedNumberOfTimes) {
    for (int n : {10, 100, 1000}) {
        Painted p;
        p.graph.DisablePaint();
        auto centre = p.graph.AddNode(u"centre");
        std::vector<LinkGraphNodePtr> nodes{centre};
        for (int i = 1; i < n; ++i) nodes.push_back(p.graph.AddNode(u"node"));
        for (int i = 1; i < n; ++i) nodes[size_t(i - 1) / 3]->AddLink(nodes[size_t(i)]);
        p.graph.EnablePaint();
        EXPECT_EQ(p.graph.PaintNodeVisits(), 7u * size_t(n));
    }
}

}  // namespace
}  // namespace codrovan
