#pragma once
// The state of the enterprise diagram window without the window: the chosen style, the graph of
// that style whose flagged nodes form the diagram, the switches the builders and the DOT writer
// read, and the operations on them that need no analysis table (counts, title, labels, kinds,
// collapsed circular groups and the DOT text). The window wraps one object of this class; what
// the texts need of the analysis (projects and logical modules by number) comes through
// DiagramAnalysis.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/depgraph/clsDepGraph.h"
#include "tables/depgraph/clsDepGraphNode.h"

namespace codrovan {

class PrinterContext;

// What the diagram texts read of the analysis; numbers are 1-based.
class DiagramAnalysis {
  public:
    virtual ~DiagramAnalysis() = default;
    virtual std::int32_t ProjectCount() const = 0;
    // The name the project declares (may be empty).
    virtual std::u16string ProjectName(std::int32_t project) const = 0;
    virtual std::int32_t LogModuleCount() const = 0;
    virtual std::u16string LogModuleQualifiedName(std::int32_t logModule) const = 0;
};

class EnterpriseDiagram {
  public:
    static constexpr std::int32_t kStyleCount = 18;

    explicit EnterpriseDiagram(const DiagramAnalysis& analysis) : analysis_(analysis) {}

    // The style box's entry of a style index; empty outside 0 to 17.
    static std::u16string_view StyleText(std::int32_t styleIndex);

    std::int32_t StyleIndex = 0;
    clsDepGraph DiagramGraph;
    bool CrossDazavazOnly = false;
    bool UseClusters = false;
    // The text of the selected entry of the start list of styles 16 and 17; empty when none.
    std::u16string StartEntryText;

    // Adds the diagram's nodes and links to the counts: a one-way edge, a self-loop and a pair
    // of opposite edges are one link each; an edge to or from a node outside the diagram is none.
    void CountSelection(std::int32_t& NodeCount, std::int32_t& LinkCount) const;
    std::u16string DiagramTitle() const;
    std::u16string NodeLabelText(const clsDepGraphNode& Node, bool TwoLineNames) const;
    static std::u16string_view NodeKindName(const clsDepGraphNode& Node);
    std::u16string_view LinkKind(const clsDepGraphNode& FromNode, const clsDepGraphNode& ToNode) const;
    // Gives each group node of the condensed file graph its caption, name and style; returns the
    // number of groups of two or more members, numbered 1, 2, ... in group order.
    static std::int32_t CollapseCircularGroups(clsDepGraph& groupGraph);

    // Sets UseClusters for the style and returns WriteDotText. The PostScript variant's page comes
    // from the printer context, else (null) from the locale's paper.
    std::u16string MakeDotText(bool ForPostScript, const PrinterContext* printer = nullptr);
    std::u16string WriteDotText(bool ForPostScript, const PrinterContext* printer = nullptr) const;
    std::u16string DotHeader(bool ForPostScript, const PrinterContext* printer = nullptr) const;
    std::u16string ClusterLabel(std::int32_t cluster) const;
    bool EmphasizeTwoWayLinks() const { return StyleIndex != 5; }

  private:
    // The number of cluster blocks of the style under the current UseClusters.
    std::int32_t ClusterBlockCount() const;

    const DiagramAnalysis& analysis_;
};

}  // namespace codrovan
