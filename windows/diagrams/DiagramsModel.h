#pragma once
// The enterprise diagram window without its widgets: the style box and the builds it starts, the
// three item lists (Available items, Diagram items, Linked) and the start list of the cohesion and
// recursion styles, moving items into and out of the diagram, the link search, joining and
// cleaning, the counts with their warning and the buttons they enable, the find, and the outputs
// (view, print, save, Visio). The window in ui/Diagrams mirrors the lists through their sinks and
// the rest through Changed.
//
// The lists keep their entries here, sorted as a sorted list box keeps them; the window shows
// them through item models, so a style of 100,000 procedures makes no widget per entry. Moving
// many entries goes in one pass per list.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "toolkit/drawing/Picture.h"
#include "windows/diagrams/DiagramStyles.h"
#include "windows/diagrams/EnterpriseDiagram.h"
#include "windows/diagrams/VisioExport.h"

namespace codrovan {

// What a list's view hears of its list.
class DiagramListSink {
  public:
    virtual ~DiagramListSink() = default;
    // The entries changed (the selection and the current entry with them).
    virtual void Reset() = 0;
    // Only the text of one entry changed.
    virtual void TextChanged(std::int32_t row) = 0;
    // Only the selection or the current entry changed.
    virtual void SelectionChanged() = 0;
};

struct DiagramListEntry {
    std::u16string text;
    std::int32_t id = 0;
    bool selected = false;
};

// A sorted list box with item data and extended selection; rows are 0-based.
class DiagramItemList {
  public:
    explicit DiagramItemList(bool sorted = true) : sorted_(sorted) {}

    void SetSink(DiagramListSink* sink) { sink_ = sink; }
    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    const DiagramListEntry& At(std::int32_t row) const { return entries_[static_cast<size_t>(row)]; }
    const std::vector<DiagramListEntry>& Entries() const { return entries_; }
    std::vector<std::u16string> Texts() const;

    void Clear();
    // Replaces the entries (sorted here when the list is sorted).
    void Fill(std::vector<DiagramListEntry> entries);
    // Adds entries where the sort puts them, after entries of the same text.
    void Merge(std::vector<DiagramListEntry> entries);
    // Removes every entry whose item data is in the set.
    void RemoveIds(const std::unordered_set<std::int32_t>& ids);
    // Removes the entries at the rows (any order).
    void RemoveRows(std::vector<std::int32_t> rows);
    void SetText(std::int32_t row, std::u16string text);

    // Selection as the user or the window sets it; the view's own changes come in without a note
    // back (notify false).
    void SetSelected(std::int32_t row, bool selected, bool notify = true);
    void SelectNone();
    void SelectAll();
    std::int32_t SelectedCount() const;
    // The current entry (the list index); -1 when none.
    std::int32_t Current() const { return current_; }
    void SetCurrent(std::int32_t row, bool notify = true);

  private:
    void Changed();

    std::vector<DiagramListEntry> entries_;
    std::int32_t current_ = -1;
    bool sorted_;
    DiagramListSink* sink_ = nullptr;
};

// The lists, and the other controls whose keys matter, by their role.
enum class DiagramList { Available, Selected, Linked, Start, Style, FindButton, Other, None };

// Key codes the window handles (Windows virtual keys) and the shift bits of a key event.
namespace DiagramKey {
inline constexpr std::int16_t Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, Add = 107,
                              Subtract = 109, F4 = 115, F5 = 116, F10 = 121, Plus = 187, Minus = 189;
inline constexpr std::int16_t ShiftMask = 1, CtrlMask = 2, AltMask = 4;
}  // namespace DiagramKey

// One control's place in twips.
struct DiagramPlace {
    const char* name;
    double left, top, width, height;
};

// What the model asks of its window.
class DiagramsSite {
  public:
    virtual ~DiagramsSite() = default;
    // The labels, the buttons, the check box or the start list changed: mirror them.
    virtual void Changed() = 0;
    virtual void SetFocus(DiagramList list) = 0;
    virtual void ShowHourglass() = 0;
    virtual void RestoreMousePointer() = 0;
    // The start list was shown or hidden: lay the window out anew.
    virtual void LayOut() = 0;
    // F4 away from the style box: the focus to it and its list open.
    virtual void DropDownStyleBox() {}
    // 0 normal, 2 maximised.
    virtual void SetWindowState(int) {}
    virtual void ShowFindDialog() {}
    // The print preview with the one picture (modal).
    virtual void PrintPreview(const std::u16string& appTitleVersion, const StdPicture& picture,
                              const std::u16string& pictureTitle) = 0;
};

class DiagramsModel final : private DiagramLists {
  public:
    static constexpr char16_t kCaption[] = u"Enterprise Diagrams";
    static constexpr char16_t kSaveFilter[] =
        u"GIF file (*.gif)|*.gif|PNG file (*.png)|*.png|BMP file (*.bmp)|*.bmp|WMF file (*.wmf)|*.wmf|EMF "
        u"file (*.emf)|*.emf|PostScript file (*.ps)|*.ps|Visio file "
        u"(*.vsd,*.vdx;*.vsdx)|*.vsd;*.vdx;*.vsdx|DOT "
        u"file (*.dot)|*.dot";
    static constexpr char16_t kSaveTitle[] = u"Save chart as";
    // Overwrite prompt, hide read-only, path must exist, no read-only return.
    static constexpr std::uint32_t kSaveFlags = 34822;
    static constexpr std::int32_t kLevelsCount = 6;

    DiagramsModel(DiagramsSite& site, const DiagramAnalysis& analysis);
    ~DiagramsModel() override;
    DiagramsModel(const DiagramsModel&) = delete;
    DiagramsModel& operator=(const DiagramsModel&) = delete;

    // Loading: style 0 built with an empty diagram, "1 level".
    void Load();
    static std::u16string_view LevelsText(std::int32_t index);

    // The style box's pick.
    void ChangeStyle(std::int32_t picked);
    // A click on the cross-project check box with its new state.
    void CrossProjectClicked(bool checked);
    // A start-list choice (also its first entry when filled) and a double-click on it.
    void StartListChosen(std::int32_t row);
    void SetLevelsIndex(std::int32_t index) { levelsIndex_ = index; }
    void RebuildEdges();
    // Takes a graph made elsewhere as the diagram's graph: the lists refilled (flagged nodes in
    // Diagram items), the counts refreshed.
    void UseGraph(clsDepGraph graph);

    bool IsDiagramFile(std::int32_t fileNr) const { return styles_.IsDiagramFile(fileNr); }
    // Refills Available items (flag False) or Diagram items (flag True) in the order of Nodes.
    void FillItemList(DiagramList list);
    void AddItemToDiagram(std::int32_t id);
    void AddSelectedItems();
    void AddAllItems();
    void RemoveItemFromDiagram(std::int32_t id);
    void RemoveItems(bool which);
    void RemoveAllItems();
    // Direction: 0 From, 1 Both, 2 To.
    void FindLinks(std::int32_t direction);
    // The nodes reached from the nodes along EdgeTo (alongEdgeTo) or EdgeFrom within levels links
    // (0: no limit), each once; marks TempValue.
    static std::vector<NodeRef> CollectLinked(const std::vector<NodeRef>& nodes, bool alongEdgeTo,
                                              std::int32_t levels, float mark);
    void AddLinkedItems(bool selectedOnly);
    void UpdateLinkedLabel();
    void JoinSelectedItems();
    void CleanUnconnected();
    void UpdateCounts();
    // A click or a selection change in Diagram items.
    void DiagramSelectionChanged();
    // The find dialog's Find event on Available items.
    void Find(std::u16string_view findText, bool caseSensitive);

    void View();
    void Print();
    void Save();
    void Visio();

    // Keys: the window's preview of a key down in the focused control, then the control's own
    // handling; true when the key is consumed. KeyPress gets the characters Ctrl+A (1) and
    // Ctrl+F (6).
    bool KeyDown(DiagramList focus, std::int16_t keyCode, std::int16_t shift);
    bool KeyPress(DiagramList focus, char16_t character);

    // Drag and drop between the lists: no data travels; a drop acts on the source's selection.
    void StartDrag(DiagramList source) { dragSource_ = source; }
    bool DropAllowed(DiagramList target) const;
    void Drop(DiagramList target);
    void EndDrag() { dragSource_ = DiagramList::None; }
    DiagramList DragSourceList() const { return dragSource_; }

    // The places of the controls for the window's inner size (twips) with the start list shown
    // or hidden; pixel is the width of one screen pixel in twips.
    static std::vector<DiagramPlace> Layout(double innerWidth, double innerHeight, bool startShown,
                                            double pixel);
    static constexpr double kMinWidth = 9000, kMinHeight = 4600;

    // State the window mirrors.
    DiagramItemList& Available() { return all_; }
    DiagramItemList& Selected() { return selected_; }
    DiagramItemList& Linked() { return linked_; }
    DiagramItemList& StartList() { return start_; }
    std::int32_t StyleIndex() const { return styleIndex_; }
    std::int32_t LevelsIndex() const { return levelsIndex_; }
    const std::u16string& NodesText() const { return nodesText_; }
    const std::u16string& EdgesText() const { return edgesText_; }
    const std::u16string& WarningText() const { return warningText_; }
    bool WarningVisible() const { return warningVisible_; }
    const std::u16string& LinkedText() const { return linkedText_; }
    bool LinkedVisible() const { return linkedVisible_; }
    bool OutputsEnabled() const { return outputsEnabled_; }
    bool FindLinksEnabled() const { return findLinksEnabled_; }
    bool JoinEnabled() const { return joinEnabled_; }
    bool CrossVisible() const { return crossVisible_; }
    bool CrossEnabled() const { return crossEnabled_; }
    bool CrossChecked() const { return crossChecked_; }
    bool StartListVisible() const { return startVisible_; }
    bool RebuildOnStyleChange() const { return rebuildOnStyleChange_; }
    std::int32_t SaveTypeIndex() const { return saveTypeIndex_; }
    EnterpriseDiagram& Diagram() { return diagram_; }
    VisioExport& VisioExporter() { return visio_; }
    std::u16string ViewerCaption() const;

  private:
    // DiagramLists: what the style builders show.
    void ClearItemLists() override;
    void FillItemList(const clsDepGraph& graph) override;
    void UpdateCounts(std::int32_t nodes, std::int32_t links) override;
    void ShowWarning(std::u16string_view text) override;
    void ClearStartList() override;
    void AddStartEntry(std::u16string_view text, std::int32_t itemData) override;

    void FullBuild();
    void IndexNodes();
    clsDepGraphNode* Node(std::int32_t id) const;
    // Moves the nodes (given by ID) into or out of the diagram: one pass over each list.
    void MoveIntoDiagram(const std::vector<std::int32_t>& ids);
    void MoveOutOfDiagram(const std::vector<std::int32_t>& ids);
    void Warn(std::u16string text, DiagramList focus);
    void SetWarning(std::u16string text, bool visible);

    DiagramsSite& site_;
    const DiagramAnalysis& analysis_;
    EnterpriseDiagram diagram_;
    DiagramStyles styles_;
    VisioExport visio_;
    DiagramItemList all_, selected_, linked_, start_;
    // The first node of each ID, for the lists' item data.
    std::unordered_map<std::int32_t, clsDepGraphNode*> byId_;
    std::int32_t styleIndex_ = -1;
    std::int32_t levelsIndex_ = 0;
    std::int32_t saveTypeIndex_ = 0;
    bool changingStyle_ = false;
    bool rebuildOnStyleChange_ = false;
    std::u16string nodesText_ = u"0 nodes";
    std::u16string edgesText_ = u"0 links";
    std::u16string warningText_ = u"Warning";
    bool warningVisible_ = false;
    std::u16string linkedText_ = u"0 items linked";
    bool linkedVisible_ = false;
    bool outputsEnabled_ = false;
    bool findLinksEnabled_ = false;
    bool joinEnabled_ = false;
    bool crossVisible_ = true;
    bool crossEnabled_ = true;
    bool crossChecked_ = false;
    bool startVisible_ = false;
    DiagramList dragSource_ = DiagramList::None;
};

}  // namespace codrovan
