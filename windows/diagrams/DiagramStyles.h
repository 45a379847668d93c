#pragma once
// The 18 diagram styles built from the analysis tables: which items of a style can take part,
// their nodes (keys, IDs, captions, names, node styles and cluster numbers), the edges of the
// style, circular groups boxed or collapsed, and the start lists of the cohesion and recursion
// styles. What the diagram window shows goes through DiagramLists, which the window implements
// and tests record.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "windows/diagrams/EnterpriseDiagram.h"

namespace codrovan {

class LCOM;
class RecursionAnalyzer;

// The order of a sorted list box: letter case ignored (ASCII letters), then the exact text.
bool SortedListLess(std::u16string_view a, std::u16string_view b);

// The window's lists and labels as the builders fill them.
class DiagramLists {
  public:
    virtual ~DiagramLists() = default;
    // Empties Available items, Diagram items and Linked.
    virtual void ClearItemLists() = 0;
    // Lists every node of the new graph as an available item (none is in the diagram yet).
    virtual void FillItemList(const clsDepGraph& graph) = 0;
    // Shows the counts of the diagram.
    virtual void UpdateCounts(std::int32_t nodes, std::int32_t links) = 0;
    // Shows a text in the warning label.
    virtual void ShowWarning(std::u16string_view text) = 0;
    // The start list of styles 16 and 17: emptied, then its entries in list (sorted) order.
    virtual void ClearStartList() = 0;
    virtual void AddStartEntry(std::u16string_view text, std::int32_t itemData) = 0;
};

// DiagramAnalysis over the analysis tables.
class TablesDiagramAnalysis final : public DiagramAnalysis {
  public:
    std::int32_t ProjectCount() const override;
    std::u16string ProjectName(std::int32_t project) const override;
    std::int32_t LogModuleCount() const override;
    std::u16string LogModuleQualifiedName(std::int32_t logModule) const override;
};

class DiagramStyles {
  public:
    DiagramStyles(EnterpriseDiagram& diagram, DiagramLists& lists);
    ~DiagramStyles();
    DiagramStyles(const DiagramStyles&) = delete;
    DiagramStyles& operator=(const DiagramStyles&) = delete;

    // A new graph for the diagram's style, its links, and the lists refilled.
    void BuildStyleGraph();
    // The links of the style between the nodes of the graph (none in styles 16 and 17).
    void AddStyleLinks();
    // The start lists of styles 16 and 17; the first entry becomes the selected one (its text the
    // diagram's StartEntryText, its item data StartItemData). False when the list stays empty.
    bool FillCohesionList();
    bool FillRecursionList();
    // The item data of the selected start-list entry; 0 when none.
    std::int32_t StartItemData = 0;

    // The window's filters and node rules.
    bool IsDiagramFile(std::int32_t fileNr) const;
    bool IsDiagramModule(std::int32_t logModuleNr) const;
    static bool IsDiagramProc(std::int32_t procNr);
    static std::int32_t FileNodeStyle(std::int32_t fileNr);
    static std::int32_t ModuleNodeStyle(std::int32_t logModuleNr);
    static std::int32_t ProcNodeStyle(std::int32_t procNr);
    static std::int32_t FileCluster(std::int32_t fileNr);
    bool PassesDazavazFilter(std::int32_t fileA, std::int32_t fileB) const;

  private:
    void AddNodes();
    clsDepGraph BuildCohesionGraph(std::int32_t logModuleNr);
    clsDepGraph BuildRecursionGraph(std::int32_t groupID) const;

    EnterpriseDiagram& diagram_;
    DiagramLists& lists_;
    std::unique_ptr<LCOM> cohesionMetrics_;
    std::unique_ptr<RecursionAnalyzer> recursionAnalysis_;
};

}  // namespace codrovan
