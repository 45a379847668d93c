/*
 * Builds the texts of one enterprise diagram from its graph: title, node labels, node and link
 * kinds, link counts and the full DOT text. StyleIndex steers nearly everything here, and the flag
 * of a node decides whether it belongs to the diagram. MakeDotText first sets UseClusters for the
 * style and then calls WriteDotText, which writes the header, the nodes by cluster block and last
 * the edges. CollapseCircularGroups works on a separate condensed graph and rewrites its group
 * nodes in place. Project and module names come from the analysis object, which the diagram holds
 * by reference and which must therefore outlive it.
 */
#include "windows/diagrams/EnterpriseDiagram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "vbruntime/CString.h"
#include "windows/diagrams/DotOutput.h"

namespace codrovan {

namespace {

// The position in this table is the StyleIndex that the switches below test as bare numbers, so a
// new entry in the middle would shift their meaning. For example, 11 to 13 are the three procedure
// call styles, and 16 and 17 are the two with a start entry.
constexpr std::array<std::u16string_view, EnterpriseDiagram::kStyleCount> kStyleTexts = {
    u"File dependencies",
    u"File deps, circular groups boxed",
    u"File deps, circular groups collapsed",
    u"Inherits and Implements",
    u"Control flow",
    u"Data flow",
    u"Variable data flow",
    u"Variable access",
    u"Instantiate",
    u"Data declarations",
    u"Form.Show order",
    u"Procedure calls",
    u"Procedure calls, grouped by module",
    u"Procedure calls, cross-module only",
    u"Project dependencies",
    u"File belongs to project",
    u"Cohesion",
    u"Recursion",
};

constexpr std::u16string_view kProgram = u"Codrovan v10.3.02";

// std::to_string yields only ASCII digits and a minus sign, so widening it character by character
// is exact.
std::u16string Decimal(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Searching goes on behind the inserted text, since the replacement may contain the searched text:
// "." becomes CR LF "." in NodeLabelText, and starting again at the same place would never end.
// The searched text must not be empty.
void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

// The view points into static literals, so callers may keep it.
std::u16string_view EnterpriseDiagram::StyleText(std::int32_t styleIndex) {
    if (styleIndex < 0 || styleIndex >= kStyleCount) return {};
    return kStyleTexts[static_cast<size_t>(styleIndex)];
}

// Works in half links: an edge adds 2, or only 1 when the opposite edge exists too, so both
// directions of a pair add up to one link. With A->B, B->A, A->C and a self-loop on A the tally is
// 1 + 1 + 2 + 2 = 6, which makes 3 links. The results are added to the arguments, so the caller
// has to set their start values.
void EnterpriseDiagram::CountSelection(std::int32_t& NodeCount, std::int32_t& LinkCount) const {
    std::int64_t tally = 0;
    for (const NodeRef& node : DiagramGraph.Nodes) {
        if (!node->flag) continue;
        ++NodeCount;
        for (const NodeRef& target : node->EdgeTo) {
            if (!target->flag) continue;
            tally += 2;
            // A self-loop is its own opposite edge; without the first test it would count as half
            // a link.
            if (target.get() != node.get() && target->HasEdgeToFast(node.get())) --tally;
        }
    }
    // An odd tally comes only from duplicate edges; halves go to the even number.
    LinkCount += static_cast<std::int32_t>(std::nearbyint(static_cast<double>(tally) / 2));
}

std::u16string EnterpriseDiagram::DiagramTitle() const {
    std::u16string title(StyleText(StyleIndex));
    if (StyleIndex == 16 || StyleIndex == 17) {
        title += u' ';
        title += StartEntryText;
    }
    return title;
}

// Style 11 splits names in any case, styles 12 and 13 only on request. WriteDotText passes false,
// so in the DOT text those two show the plain Name.
std::u16string EnterpriseDiagram::NodeLabelText(const clsDepGraphNode& Node, bool TwoLineNames) const {
    if (StyleIndex == 11 || (TwoLineNames && (StyleIndex == 12 || StyleIndex == 13))) {
        // A name that already has line breaks is taken as it is, for example the member list
        // CollapseCircularGroups builds.
        if (Node.Name.find(u"\r\n") != std::u16string::npos) return Node.Name;
        std::u16string label = Node.Caption;
        // The module name on the first line, the dot and the procedure name on the next.
        ReplaceAll(label, u".", u"\r\n.");
        return label;
    }
    return Node.Name;
}

// The numbers are the node's own Style, not the diagram's StyleIndex. Style 2 is what
// CollapseCircularGroups gives a group of two or more members; an unlisted style gives an empty
// text.
std::u16string_view EnterpriseDiagram::NodeKindName(const clsDepGraphNode& Node) {
    switch (Node.Style) {
        case 0:
        case 3:
            return u"Module";
        case 1:
        case 11:
            return u"Binary";
        case 2:
            return u"Circular";
        case 4:
            return u"Class";
        case 5:
            return u"Form";
        case 6:
            return u"Interface";
        case 7:
            return u"Structure";
        case 8:
            return u"Procedure";
        case 9:
            return u"Event";
        case 10:
            return u"Handler";
        case 12:
            return u"Property";
        case 13:
            return u"Implementation";
        case 14:
            return u"Variable";
        default:
            return {};
    }
}

// The order of the tests matters: a node of Style 9 is settled before the interface test. An edge
// from Style 6 to Style 4 is "Implements", one from Style 6 to Style 6 a plain "Link".
std::u16string_view EnterpriseDiagram::LinkKind(const clsDepGraphNode& FromNode,
                                                const clsDepGraphNode& ToNode) const {
    if (StyleIndex != 3 && FromNode.Style == 9) return u"Handles";
    if (FromNode.Style == 6 && ToNode.Style != 6) return u"Implements";
    return u"Link";
}

std::int32_t EnterpriseDiagram::CollapseCircularGroups(clsDepGraph& groupGraph) {
    std::int32_t groups = 0;
    for (const NodeRef& group : groupGraph.Nodes) {
        const NodeList& members = group->ContainedNodes;
        // A group of one is no circle: it takes over the look of its single member and uses up no
        // group number. An empty group keeps its texts.
        if (members.Count() < 2) {
            if (members.Count() == 1) {
                const NodeRef& only = members.Item(1);
                group->Caption = only->Caption;
                group->Name = only->Name;
                group->Style = only->Style;
            }
            // Cluster 0 places the node outside the blocks. Style 2 has no blocks, so with
            // UseClusters on WriteDotText would leave out a node with another number.
            group->Cluster = 0;
            continue;
        }
        std::vector<const clsDepGraphNode*> ordered;
        ordered.reserve(static_cast<size_t>(members.Count()));
        for (const NodeRef& member : members) ordered.push_back(member.get());
        // Most edges first; members with as many edges keep their group order.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const clsDepGraphNode* a, const clsDepGraphNode* b) {
                             return a->InDegree() + a->OutDegree() > b->InDegree() + b->OutDegree();
                         });
        // The caption is the short form with at most four names, the name the full list, one
        // member per line. Members A to E in sorted order, as the first group, give the caption "1
        // A B C D ..." and a name that starts with "Circular group 1" and goes on with five lines.
        std::u16string caption = ordered[0]->Name;
        std::u16string name = ordered[0]->Name;
        for (size_t k = 1; k < ordered.size(); ++k) {
            if (k <= 3) {
                caption += u' ';
                caption += ordered[k]->Name;
            }
            name += u"\r\n";
            name += ordered[k]->Name;
        }
        if (ordered.size() > 3) caption += u" ...";
        // Counted only here, so the numbers have no gaps for the groups of one.
        ++groups;
        const std::u16string number = Decimal(groups);
        group->Caption = number + u' ' + caption;
        group->Name = u"Circular group " + number + u"\r\n" + name;
        group->Style = 2;
        group->Cluster = 0;
    }
    return groups;
}

// Styles 1, 12, 13, 16 and 17 always use clusters and style 11 never does; the others box by
// project, but only from two projects on. UseClusters keeps its value afterwards, and a direct
// call of WriteDotText uses whatever was set last.
std::u16string EnterpriseDiagram::MakeDotText(bool ForPostScript, const PrinterContext* printer) {
    switch (StyleIndex) {
        case 1:
        case 12:
        case 13:
        case 16:
        case 17:
            UseClusters = true;
            break;
        case 11:
            UseClusters = false;
            break;
        default:
            UseClusters = analysis_.ProjectCount() >= 2;
            break;
    }
    return WriteDotText(ForPostScript, printer);
}

// The result is the highest cluster number WriteDotText accepts. For styles 1, 16 and 17 the node
// count serves as the upper limit. The cases must match those of ClusterLabel, which names the
// same blocks.
std::int32_t EnterpriseDiagram::ClusterBlockCount() const {
    if (!UseClusters) return 0;
    switch (StyleIndex) {
        case 1:
        case 16:
        case 17:
            return DiagramGraph.Nodes.Count();
        case 2:
        case 11:
            return 0;
        case 12:
        case 13:
            return analysis_.LogModuleCount();
        default:
            return analysis_.ProjectCount();
    }
}

std::u16string EnterpriseDiagram::ClusterLabel(std::int32_t cluster) const {
    switch (StyleIndex) {
        case 1:
            return u"Circular group " + Decimal(cluster);
        case 2:
        case 11:
            return {};
        case 12:
        case 13:
            return analysis_.LogModuleQualifiedName(cluster);
        case 16:
        case 17:
            return Decimal(cluster);
        default:
            return analysis_.ProjectName(cluster);
    }
}

std::u16string EnterpriseDiagram::DotHeader(bool ForPostScript, const PrinterContext* printer) const {
    CString text;
    text.AppendLine(u"digraph EnterpriseDiagram {");
    // The title may hold a double quote (a procedure's parameters with a default text): escaped
    // like a label, so that the rest of it cannot be read as statements.
    std::u16string title = DiagramTitle();
    DotOutput::EscapeDotLabel(title, false);
    text.AppendLine(u"  comment=\"" + std::u16string(kProgram) + u" diagram - " + title + u"\";");
    text.AppendLine(u"  remincross=true;");
    text.AppendLine(
        u"  node [fontsize=8,fontname=\"Arial\",height=0.1,style=filled,fillcolor=floralwhite,shape=box];");
    text.AppendLine(u"  edge [fontsize=8,fontname=\"Arial\",arrowsize=0.75,arrowhead=empty];");
    // SizeLine brings no line end, so Append leaves the rankdir statement to finish the same line.
    if (ForPostScript) text.Append(DotOutput::SizeLine(DotOutput::DiagramPageSizeMM(printer)));
    text.AppendLine(StyleIndex == 3 ? u"    rankdir=TB;" : u"    rankdir=LR;");
    return text.Value();
}

// Reads UseClusters but does not set it. Node IDs serve as the DOT names of the nodes, so they
// must be unique within the graph.
std::u16string EnterpriseDiagram::WriteDotText(bool ForPostScript, const PrinterContext* printer) const {
    CString text(DotHeader(ForPostScript, printer));
    const bool emphasize = EmphasizeTwoWayLinks();
    const std::int32_t blocks = ClusterBlockCount();

    // The nodes of each block, bucketed once: a walk over every node per block would be
    // quadratic where every logical module is a block.
    std::vector<std::vector<const clsDepGraphNode*>> byBlock(static_cast<size_t>(blocks) + 1);
    for (const NodeRef& node : DiagramGraph.Nodes) {
        if (!node->flag) continue;
        if (!UseClusters) {
            byBlock[0].push_back(node.get());
        } else if (node->Cluster >= 0 && node->Cluster <= blocks) {
            byBlock[static_cast<size_t>(node->Cluster)].push_back(node.get());
        }
    }

    // Slot 0 goes first and gets no subgraph around it; every later slot gets one, even with no
    // node in it.
    for (std::int32_t i = 0; i <= blocks; ++i) {
        if (i > 0) {
            text.AppendLine();
            // Graphviz draws a subgraph as a box only when its name starts with "cluster".
            text.AppendLine(u"  subgraph cluster" + Decimal(i) + u" {");
            text.AppendLine(u"  label=\"" + DotOutput::EscapeClusterLabel(ClusterLabel(i)) + u"\";");
            text.AppendLine(u"  fontsize=8;fontname=\"Arial\";");
            text.AppendLine(u"  fontcolor=black;");
            text.AppendLine(StyleIndex == 1 ? u"  color=red;" : u"  color=blue;");
        }
        for (const clsDepGraphNode* node : byBlock[static_cast<size_t>(i)]) {
            std::u16string label = NodeLabelText(*node, false);
            DotOutput::EscapeDotLabel(label, false);
            const std::u16string id = Decimal(node->ID);
            text.AppendLine(u"    " + id + u" [label=\"" + label + u"\"" +
                            DotOutput::DotNodeAttributes(node->Style) + u"];");
            // With clusters on, the same-rank lines stand inside the block and only for pairs that
            // share it; without clusters the edge loop below writes them.
            if (i > 0 && emphasize) {
                for (const NodeRef& other : node->Get2WayEdges()) {
                    if (other->flag && other->Cluster == node->Cluster) {
                        text.AppendLine(u"    { rank=same; " + id + u"; " + Decimal(other->ID) + u"; }");
                    }
                }
            }
        }
        if (i > 0) {
            text.AppendLine(u"    }");
            text.AppendLine();
        }
    }
    text.AppendLine();

    // Edges come after all blocks, because DOT would put a node into the subgraph where it is
    // first mentioned.
    for (const NodeRef& node : DiagramGraph.Nodes) {
        if (!node->flag || node->OutDegree() == 0) continue;
        const std::u16string id = Decimal(node->ID);
        for (const NodeRef& target : node->EdgeTo) {
            if (!target->flag) continue;
            const std::u16string targetId = Decimal(target->ID);
            // Nodes 3 and 7 with edges both ways give one statement, "3->7" with dir=both; node 7
            // skips its own edge. A self-loop fails the first test and is written as a one-way
            // edge.
            if (target.get() != node.get() && target->HasEdgeToFast(node.get())) {
                // Each pair once, from the node with the smaller ID.
                if (target->ID < node->ID) continue;
                if (emphasize) {
                    text.AppendLine(u"    " + id + u"->" + targetId +
                                    u" [dir=both,arrowtail=empty,color=red,weight=10];");
                    if (!UseClusters) text.AppendLine(u"    { rank=same; " + id + u"; " + targetId + u"; }");
                } else {
                    text.AppendLine(u"    " + id + u"->" + targetId + u"[dir=both,arrowtail=empty];");
                }
                continue;
            }
            // Empty attributes leave the edge to the defaults of the header. Styles 3 and 16 are
            // tested first, so the orange of Style 9 nodes does not apply in them.
            std::u16string_view attributes;
            if (StyleIndex == 3) {
                if (node->Style == 6 && target->Style != 6) attributes = u" [color=blue,style=dashed]";
            } else if (StyleIndex == 16) {
                if (target->Style == 14) attributes = u" [color=brown,arrowhead=none]";
            } else if (node->Style == 9) {
                attributes = u" [color=orange]";
            } else if (node->Style == 6 && target->Style != 6) {
                attributes = u" [color=blue]";
            }
            text.AppendLine(u"    " + id + u"->" + targetId + std::u16string(attributes) + u";");
        }
    }
    text.Append(u"}");
    return text.Value();
}

}  // namespace codrovan
