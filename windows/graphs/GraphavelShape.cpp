// Reshaping a built graph (expand, collapse, hide, re-centre, compress) and the legend.
#include <cmath>
#include <numbers>

#include "windows/graphs/GraphOptions.h"
#include "windows/graphs/Graphavel.h"

namespace codrovan {

namespace {

// A missing collection gives an empty list, so callers can loop without a null check. The result
// is a vector of its own, so changes to the node's links do not disturb a loop over it.
std::vector<LinkGraphLinkPtr> Snapshot(const LinkCollection* links) {
    return links ? links->Items() : std::vector<LinkGraphLinkPtr>{};
}

}  // namespace

// Draws one more level of the links withheld at a node. The side is judged against the graph's
// centre node: right of it only outgoing links count, left of it only incoming ones, and a node at
// the same x can grow both ways in one call.
void Graphavel::ExpandNode(const LinkGraphNodePtr& node) {
    host_.ShowHourglass();
    const LinkGraphNodePtr center = graph_.CenterNode();
    const bool forward = node && center && node->x() >= center->x() && node->SuppressedLinks() != 0;
    const bool backward = node && center && node->x() <= center->x() && node->SuppressedComingLinks() != 0;
    // Also reached without a node or a centre node. The hourglass is already up, so this early way
    // out has to take it down again.
    if (!forward && !backward) {
        host_.Beep();
        host_.RestoreMousePointer();
        return;
    }
    // The node cannot be null from here on, since both flags require one.
    graph_.DisablePaint();
    const int32_t tag = TagOf(*node);
    if (forward) {
        switch (CurrentKind) {
            case GraphKind::Files:
                AddFileDependencies(tag, node, 1, 0);
                break;
            case GraphKind::Procedures:
                ExpandCallees(tag, node, 1);
                break;
            case GraphKind::InheritsImplements:
                AddDescendants(tag, node, 1);
                break;
            case GraphKind::Dazavazs:
                break;
            default:
                ExpandModuleLinksOut(tag, node, 1, 0);
                break;
        }
        // Set all the same when the node limit refused some of them.
        node->SetSuppressedLinks(0);
    }
    if (backward) {
        switch (CurrentKind) {
            case GraphKind::Files:
                AddFileDependents(tag, node, 1, 0);
                break;
            case GraphKind::Procedures:
                ExpandCallers(tag, node, 1);
                break;
            case GraphKind::InheritsImplements:
                AddAncestors(tag, node, 1);
                break;
            case GraphKind::Dazavazs:
                break;
            default:
                ExpandModuleLinksIn(tag, node, 1, 0);
                break;
        }
        // Cleared after the builder has run, like the forward count above, so expanding the same
        // side again beeps instead of adding the links twice.
        node->SetSuppressedComingLinks(0);
    }
    graph_.EnablePaint();
    host_.RestoreMousePointer();
}

// Removes what hangs on the node on the side away from the root and books it as suppressed, so
// ExpandNode can bring it back. The root itself is refused, and a node at the root's x loses
// nothing because it has no outer side.
void Graphavel::CollapseBranch(const LinkGraphNodePtr& node) {
    if (!node || !RootNode || node == RootNode) return;
    host_.ShowHourglass();
    graph_.DisablePaint();
    if (node->x() < RootNode->x()) {
        const size_t drawn = node->GetComingLinks() ? node->GetComingLinks()->Count() : 0;
        // The drawn links are counted before the branch is deleted and added to those already
        // withheld: 3 suppressed and 2 drawn give 5.
        node->SetSuppressedComingLinks(int16_t(node->SuppressedComingLinks() + int16_t(drawn)));
        graph_.DeleteBranch(node, -1, false);
    } else if (node->x() > RootNode->x()) {
        const size_t drawn = node->GetLinks() ? node->GetLinks()->Count() : 0;
        node->SetSuppressedLinks(int16_t(node->SuppressedLinks() + int16_t(drawn)));
        graph_.DeleteBranch(node, 1, false);
    }
    graph_.EnablePaint();
    host_.RestoreMousePointer();
}

// Takes one node out but keeps the connection through it visible: each node with a link into it
// gets a light grey link to each node it led to. With 2 arriving and 3 leaving links that makes up
// to 6 new ones. The root cannot be hidden.
void Graphavel::HideNode(const LinkGraphNodePtr& node) {
    if (!node || node == RootNode) return;
    graph_.DisablePaint();
    const std::vector<LinkGraphLinkPtr> arriving = Snapshot(node->GetComingLinks());
    const std::vector<LinkGraphLinkPtr> leaving = Snapshot(node->GetLinks());
    if (!arriving.empty() && !leaving.empty())
        for (const LinkGraphLinkPtr& a : arriving)
            for (const LinkGraphLinkPtr& l : leaving) {
                const LinkGraphNodePtr from = a->FromNode(), to = l->ToNode();
                // A two-way neighbour is both caller and callee: no link from it to itself.
                if (!from || !to || from == to) continue;
                from->AddLink(to)->SetForeColor(kLightGrey);
            }
    // The node may go only now, because the bridges above are found through the links that end at
    // it.
    graph_.DeleteNode(node);
    graph_.ForceXCheck();
    graph_.EnablePaint();
}

// Hands the selected node's item to the host, which makes it current and rebuilds around it.
// Project graphs have no current item, so nothing happens there.
void Graphavel::CenterOnSelected() {
    const LinkGraphNodePtr& selected = graph_.SelectedNode();
    if (!selected) return;
    // Read before the host is called, since the selection is held by reference and the rebuild can
    // replace it.
    const int32_t tag = TagOf(*selected);
    switch (CurrentKind) {
        case GraphKind::Files:
            host_.SelectFile(tag);
            break;
        case GraphKind::Procedures:
            host_.SelectProc(tag);
            break;
        case GraphKind::Dazavazs:
            break;
        default:
            // A name-only node stands for no module of the analysis.
            if (tag != 0) host_.SelectLogModule(tag);
            break;
    }
}

void Graphavel::SetCompressed(bool value) {
    host_.SetCompressChecked(value);
    // Must be set before UpdateFonts, which reads it to choose the font size and then rebuilds.
    Compressed = value;
    graph_.DisablePaint();
    host_.UpdateFonts();
}

// ---- Legend ------------------------------------------------------------------------------------

void Graphavel::DrawLegendArrow(LinkGraphSurface& picture, double x1, double y1, double x2, double y2,
                                int32_t color) {
    // Length of a head stroke: 10 pixels in twips, so 150 at 15 twips per pixel.
    const double h = std::nearbyint(10 * picture.TwipsPerPixelX());
    const double dx = std::nearbyint(x2 - x1), dy = std::nearbyint(y2 - y1);
    // A vertical arrow is never drawn by the legend; its head points back up or down the line.
    double angle = dx != 0 ? std::atan(dy / dx) : (dy > 0 ? -1 : 1) * std::numbers::pi / 2;
    // The head strokes must run back along the line. atan covers only half the circle, so an arrow
    // to the right needs the half turn: a level one gets 180 degrees and strokes at 195 and 165,
    // while a level one to the left keeps 0 and its strokes run right.
    if (dx > 0) angle += std::numbers::pi;
    const double spread = std::numbers::pi / 12;
    picture.Line(x1, y1, x2, y2, color, 1);
    picture.Line(x2, y2, x2 + h * std::cos(angle + spread), y2 + h * std::sin(angle + spread), color, 1);
    // The end of the second stroke is kept as the pen position, and the legend prints from its
    // height. For a level arrow to the right with h = 150 it lies 150 * sin(165 degrees), about 39
    // twips, below the line.
    currentX_ = x2 + h * std::cos(angle - spread);
    currentY_ = y2 + h * std::sin(angle - spread);
    picture.Line(x2, y2, currentX_, currentY_, color, 1);
}

// Needs a legend surface; both legend methods return early without one.
void Graphavel::PrintLegendText(std::u16string_view text) {
    legend_->Text(currentX_, currentY_, text, kBlack);
    // Printing ends the line: the print position moves to the start of the next one.
    currentY_ += legend_->TextHeight(text);
    currentX_ = 0;
}

// Draws one row for each kind of link, an arrow with its text beneath. Inheritance graphs are left
// to DrawInheritanceLegend.
void Graphavel::DrawLegend() {
    if (!legend_ || CurrentKind == GraphKind::InheritsImplements) return;
    struct Entry {
        const char16_t* text;
        int32_t color;
        bool twoWay;
    };
    std::vector<Entry> entries;
    switch (CurrentKind) {
        case GraphKind::Files:
            entries = {{u"Depends", kBlack, false},
                       {u"Mutual dep.", kRed, true},
                       {u"Circular dep.", kPurple, false}};
            break;
        case GraphKind::Procedures:
            entries = {
                {u"Calls", kBlack, false}, {u"Two-way call", kRed, true}, {u"Circular call", kPurple, false}};
            if (GraphOptions::Current().HidePropertyProcs || GraphOptions::Current().HidePrivateProcs)
                entries.push_back({u"Hidden procs", kGrey, false});
            break;
        case GraphKind::Dazavazs:
            entries = {{u"Depends", kBlack, false}};
            break;
        case GraphKind::ControlFlow:
            entries = {{u"1-way ctrl flow", kBlack, false}, {u"2-way ctrl flow", kBlue, true}};
            break;
        case GraphKind::DataFlow:
            entries = {{u"1-way data flow", kBlack, false}, {u"2-way data flow", kGreen, true}};
            break;
        case GraphKind::Instantiate:
            entries = {{u"1-way instantiate", kBlack, false}, {u"2-way instantiate", kRed, true}};
            break;
        case GraphKind::DataDeclarations:
            entries = {{u"1-way data def", kBlack, false},
                       {u"2-way data def", kRed, true},
                       {u"Instantiate", kBlue, false}};
            break;
        case GraphKind::FormShow:
            entries = {{u"Form.Show", kBlack, false}, {u"2-way show", kRed, true}};
            break;
        default:
            return;
    }
    LinkGraphSurface& picture = *legend_;
    const double m = 2 * picture.TwipsPerPixelX();
    const double s = std::nearbyint(5 * picture.TwipsPerPixelY());
    const double w = picture.ScaleWidth();
    picture.BeginPaint();
    picture.Clear(kWhite);
    currentX_ = currentY_ = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The first line sits 5 pixels down, each later one 5 pixels below the previous text. At
        // 15 twips per pixel and a text height of 195, the rows start at 75 and at about 75 + 39 +
        // 195 + 75 = 384.
        const double y = i == 0 ? 5 * picture.TwipsPerPixelY() : currentY_ + s;
        // The arrow to the left goes first. Its second head stroke ends above the line, so drawing
        // it last would make the text start there and run across the arrow.
        if (entries[i].twoWay) DrawLegendArrow(picture, w - m, y, m, y, entries[i].color);
        DrawLegendArrow(picture, m, y, w - m, y, entries[i].color);
        // The arrow left the pen near its head at the right edge; the text starts at the left
        // margin.
        currentX_ = m;
        PrintLegendText(entries[i].text);
    }
    picture.EndPaint();
}

// SetGraphKind calls this for the inheritance kind, whose legend has two fixed rows. Here the gap
// between rows is added after the first text instead of when the next line is placed.
void Graphavel::DrawInheritanceLegend() {
    if (!legend_) return;
    LinkGraphSurface& picture = *legend_;
    const double m = 2 * picture.TwipsPerPixelX();
    const double s = std::nearbyint(5 * picture.TwipsPerPixelY());
    const double w = picture.ScaleWidth();
    picture.BeginPaint();
    picture.Clear(kWhite);
    currentX_ = currentY_ = 0;
    DrawLegendArrow(picture, m, 5 * picture.TwipsPerPixelY(), w - m, 5 * picture.TwipsPerPixelY(), kRed);
    currentX_ = m;
    PrintLegendText(u"Implements");
    currentY_ += s;
    const double y = currentY_;
    DrawLegendArrow(picture, m, y, w - m, y, kBlue);
    currentX_ = m;
    PrintLegendText(u"Inherits");
    picture.EndPaint();
}

}  // namespace codrovan
