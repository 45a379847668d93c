#pragma once
// The graph window's graphs without the window: its state (kind, current items, levels, compress,
// root node), the builders that fill the graph control from the analysis tables for each of the
// nine kinds, the reshaping of a built graph and the legend. The window owns one and wires its host.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/graph/LinkGraph.h"

namespace codrovan {

enum class GraphKind : int32_t {
    Files = 0,
    Procedures = 1,
    InheritsImplements = 2,
    Dazavazs = 3,
    ControlFlow = 4,
    DataFlow = 5,
    Instantiate = 6,
    DataDeclarations = 7,
    FormShow = 8,
};

// What the builders and the reshaping ask of the window.
class GraphavelHost {
  public:
    virtual ~GraphavelHost() = default;
    // The label "Graph too large; truncated": shown (and repainted at once) or hidden.
    virtual void SetTruncatedVisible(bool visible) = 0;
    virtual void Beep() = 0;
    virtual void ShowHourglass() = 0;
    virtual void RestoreMousePointer() = 0;
    // The window's selections: each makes the item current, selects it in its list and rebuilds.
    virtual void SelectFile(int32_t fileNr) = 0;
    virtual void SelectProc(int32_t procNr) = 0;
    virtual void SelectLogModule(int32_t logModuleNr) = 0;
    // The check mark of "&Compress".
    virtual void SetCompressChecked(bool checked) = 0;
    // Applies the font settings (the node font 7 points when compressed), lays out and rebuilds.
    virtual void UpdateFonts() = 0;
};

// One entry of a root list: its text and the item number it carries (0: the empty list's entry).
struct GraphRootEntry {
    std::u16string Text;
    int32_t Nr = 0;
};

class Graphavel {
  public:
    // Windows colour values (red in the low byte).
    static constexpr int32_t kBlack = 0x000000, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00B000,
                             kPurple = 0xC000C0, kLightGrey = 0xC0C0C0, kGrey = 0xBBBBBB, kWhite = 0xFFFFFF;
    // A graph holds at most this many nodes and one more.
    static constexpr size_t kNodeLimit = 1000;
    static constexpr float kCompressedFontSize = 7;

    Graphavel(LinkGraph& graph, GraphavelHost& host);

    LinkGraph& Graph() { return graph_; }
    // The window's Legend picture box.
    void SetLegend(LinkGraphSurface* legend) { legend_ = legend; }

    // Window state.
    GraphKind CurrentKind = GraphKind::Files;
    int32_t CurrentFile = 0;
    int32_t CurrentProc = 0;
    int32_t CurrentLogModule = 0;
    bool Compressed = false;
    uint8_t LevelCount = 2;
    LinkGraphNodePtr RootNode;
    // The truncated label as last set.
    bool Truncated() const { return truncated_; }

    std::u16string KindTitle() const;
    std::u16string GraphTitle(std::u16string_view separator) const;
    uint8_t ForwardLevels() const;
    uint8_t BackwardLevels() const;
    bool IsFileShown(int32_t fileNr) const;
    bool IsProcShown(int32_t procNr) const;
    bool IsLogModuleShown(int32_t logModuleNr) const;

    // The root lists of the window, sorted by text.
    std::vector<GraphRootEntry> FileList() const;
    std::vector<GraphRootEntry> ProcList() const;       // of CurrentFile
    std::vector<GraphRootEntry> LogModuleList() const;  // of CurrentKind

    // The window's rebuild: hides the label, builds the current kind with paint stopped, merges
    // repeated nodes, draws the legend and selects the root.
    void Rebuild();

    // Node makers: none when the node limit refuses.
    LinkGraphNodePtr AddFileNode(int32_t fileNr);
    LinkGraphNodePtr AddProcNode(int32_t procNr);
    LinkGraphNodePtr AddLogModuleNode(int32_t logModuleNr);
    LinkGraphNodePtr AddDazavazNode(int32_t projNr);
    LinkGraphNodePtr AddNamedNode(std::u16string_view text);

    void BuildFileGraph(int32_t fileNr);
    void BuildProcedureGraph(int32_t procNr);
    void BuildInheritanceGraph(int32_t logModuleNr);
    void BuildDazavazDependencies();
    void BuildModuleLinkGraph();

    bool AddFileDependencies(int32_t fileNr, const LinkGraphNodePtr& node, int levels, int32_t excluded);
    bool AddFileDependents(int32_t fileNr, const LinkGraphNodePtr& node, int levels, int32_t excluded);
    bool ExpandCallees(int32_t procNr, const LinkGraphNodePtr& node, int levels);
    bool ExpandCallers(int32_t procNr, const LinkGraphNodePtr& node, int levels);
    void AddDescendants(int32_t logModuleNr, const LinkGraphNodePtr& node, int levels);
    void AddAncestors(int32_t logModuleNr, const LinkGraphNodePtr& node, int levels);
    bool ExpandModuleLinksOut(int32_t logModuleNr, const LinkGraphNodePtr& node, int levels,
                              int32_t excluded);
    bool ExpandModuleLinksIn(int32_t logModuleNr, const LinkGraphNodePtr& node, int levels, int32_t excluded);

    int32_t CountShownDependencies(int32_t fileNr) const;
    int32_t CountShownDependents(int32_t fileNr) const;
    int32_t CountModuleLinksOut(int32_t logModuleNr) const;
    int32_t CountModuleLinksIn(int32_t logModuleNr);

    bool TagOnPathFromRoot(const LinkGraphNodePtr& node, int32_t tag, bool mark);
    bool TagOnPathToRoot(const LinkGraphNodePtr& node, int32_t tag, bool mark);
    bool MarkCircularForward(const LinkGraphNodePtr& node, bool mark);
    bool MarkCircularBackward(const LinkGraphNodePtr& node, bool mark);
    void MarkCircular(const LinkGraphNodePtr& node);
    void MergeRepeatedNodes();
    int32_t FindTopFormShowModule() const;

    // Reshaping a built graph.
    void ExpandNode(const LinkGraphNodePtr& node);
    void CollapseBranch(const LinkGraphNodePtr& node);
    void HideNode(const LinkGraphNodePtr& node);
    void CenterOnSelected();
    void SetCompressed(bool value);

    // The legend of the current kind on the legend surface.
    void DrawLegend();
    void DrawInheritanceLegend();
    // One arrow in twips with its head at (x2, y2); the pen ends where its second head stroke ends.
    void DrawLegendArrow(LinkGraphSurface& picture, double x1, double y1, double x2, double y2,
                         int32_t color);
    // Where the legend's text goes next, and where the last arrow left the pen (twips).
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }

    // The item number a node stands for; 0 for a name-only node.
    static int32_t TagOf(const LinkGraphNode& node);

  private:
    bool NodeLimitReached();
    bool AddCallees(int32_t procNr, const LinkGraphNodePtr& node, bool countOnly, bool viaHidden);
    bool AddCallers(int32_t procNr, const LinkGraphNodePtr& node, bool countOnly, bool viaHidden);
    LinkGraphNodePtr AddModuleLink(const LinkGraphNodePtr& node, int32_t owner, int32_t other, int32_t target,
                                   size_t index, bool forward);
    int CounterIndex() const;
    const std::vector<std::pair<int32_t, size_t>>& LinksInto(int32_t logModuleNr);
    void ResetIndexes();
    bool Visit(int32_t procNr);
    void ClearVisited();
    void PrintLegendText(std::u16string_view text);

    LinkGraph& graph_;
    GraphavelHost& host_;
    LinkGraphSurface* legend_ = nullptr;
    bool truncated_ = false;
    // The procedures met by one AddCallees or AddCallers walk; only the entries set are cleared.
    std::vector<uint8_t> visited_;
    std::vector<int32_t> visitedSet_;
    // For each logical module, the modules that hold a link entry for it (the first such entry),
    // in module order; built once per rebuild.
    std::vector<std::vector<std::pair<int32_t, size_t>>> linksInto_;
    bool linksIntoBuilt_ = false;
    double currentX_ = 0, currentY_ = 0;
};

}  // namespace codrovan
