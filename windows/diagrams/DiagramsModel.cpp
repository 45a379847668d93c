/*
 * Holds the state and rules of the diagram window apart from its controls: the item lists, label
 * texts, enabled flags, and what keys, drops and commands do. A style change runs through
 * DiagramStyles, which calls back into the model to refill the lists. From then on a node's flag
 * says whether it is in the diagram, and moves keep flags and lists in step through an index from
 * ID to node. That index holds raw pointers, so it must be cleared and rebuilt when the graph is
 * replaced. UpdateCounts then refreshes texts, warning and buttons and notifies the site.
 */
#include "windows/diagrams/DiagramsModel.h"

#include <algorithm>

#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/VBError.h"
#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/dialogs/ProjectDialogs.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/VBBuiltins.h"
#include "windows/diagrams/PictureViewerModel.h"
#include "windows/diagrams/WGVSaver.h"
#include "windows/diagrams/WGVSupport_Config.h"

namespace codrovan {

namespace {

bool EntryLess(const DiagramListEntry& a, const DiagramListEntry& b) {
    return SortedListLess(a.text, b.text);
}

std::u16string Decimal(std::int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// Tells whether two styles share their nodes, so that new edges are enough. Styles 4 to 9 use the
// same modules and 11 to 13 the same procedures. Going from 4 to 7 keeps the nodes; going from 9
// to 10 does not, since style 10 admits only forms.
bool LinksOnlyGroup(std::int32_t a, std::int32_t b) {
    return (a >= 4 && a <= 9 && b >= 4 && b <= 9) || (a >= 11 && a <= 13 && b >= 11 && b <= 13);
}

}  // namespace

// DiagramItemList.

std::vector<std::u16string> DiagramItemList::Texts() const {
    std::vector<std::u16string> texts;
    texts.reserve(entries_.size());
    for (const DiagramListEntry& entry : entries_) texts.push_back(entry.text);
    return texts;
}

// Used when rows may have shifted: the old current index could now mean another entry, so it is
// dropped.
void DiagramItemList::Changed() {
    current_ = -1;
    if (sink_) sink_->Reset();
}

void DiagramItemList::Clear() {
    entries_.clear();
    Changed();
}

void DiagramItemList::Fill(std::vector<DiagramListEntry> entries) {
    if (sorted_) std::stable_sort(entries.begin(), entries.end(), EntryLess);
    entries_ = std::move(entries);
    Changed();
}

// Takes a whole batch with one Reset. With nothing to add it returns early, which also keeps the
// current row.
void DiagramItemList::Merge(std::vector<DiagramListEntry> entries) {
    if (entries.empty()) return;
    if (!sorted_) {
        entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    } else {
        // std::merge needs both sides in EntryLess order, so the new entries are sorted first.
        std::stable_sort(entries.begin(), entries.end(), EntryLess);
        std::vector<DiagramListEntry> merged;
        merged.reserve(entries_.size() + entries.size());
        // Existing entries first among equal texts: a sorted list box puts a new entry after them.
        std::merge(std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()),
                   std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()),
                   std::back_inserter(merged), EntryLess);
        entries_ = std::move(merged);
    }
    Changed();
}

void DiagramItemList::RemoveIds(const std::unordered_set<std::int32_t>& ids) {
    if (ids.empty()) return;
    std::erase_if(entries_, [&ids](const DiagramListEntry& entry) { return ids.contains(entry.id); });
    Changed();
}

// Rows may come in any order, repeat or lie out of range. They are marked first, so all numbers
// refer to the list before removal. Rows 3 and 1 of five entries leave the old rows 0, 2 and 4.
void DiagramItemList::RemoveRows(std::vector<std::int32_t> rows) {
    if (rows.empty()) return;
    std::vector<char> drop(entries_.size(), 0);
    for (const std::int32_t row : rows)
        if (row >= 0 && row < Count()) drop[static_cast<size_t>(row)] = 1;
    // Follows the old row number while erase_if visits the entries. It is captured by reference
    // because the algorithm may copy the predicate.
    size_t at = 0;
    std::erase_if(entries_, [&](const DiagramListEntry&) { return drop[at++] != 0; });
    Changed();
}

// Row, selection and current row stay as they are, so the sink gets TextChanged instead of a
// Reset.
void DiagramItemList::SetText(std::int32_t row, std::u16string text) {
    if (row < 0 || row >= Count()) return;
    entries_[static_cast<size_t>(row)].text = std::move(text);
    if (sink_) sink_->TextChanged(row);
}

// With notify false a caller can change many rows and tell the sink once at the end.
void DiagramItemList::SetSelected(std::int32_t row, bool selected, bool notify) {
    if (row < 0 || row >= Count()) return;
    entries_[static_cast<size_t>(row)].selected = selected;
    if (notify && sink_) sink_->SelectionChanged();
}

void DiagramItemList::SelectNone() {
    for (DiagramListEntry& entry : entries_) entry.selected = false;
    if (sink_) sink_->SelectionChanged();
}

void DiagramItemList::SelectAll() {
    for (DiagramListEntry& entry : entries_) entry.selected = true;
    if (sink_) sink_->SelectionChanged();
}

std::int32_t DiagramItemList::SelectedCount() const {
    return static_cast<std::int32_t>(std::count_if(entries_.begin(), entries_.end(),
                                                   [](const DiagramListEntry& e) { return e.selected; }));
}

// A row outside the list is stored as -1, no current row.
void DiagramItemList::SetCurrent(std::int32_t row, bool notify) {
    current_ = row >= 0 && row < Count() ? row : -1;
    if (notify && sink_) sink_->SelectionChanged();
}

// DiagramsModel.

DiagramsModel::DiagramsModel(DiagramsSite& site, const DiagramAnalysis& analysis)
    : site_(site),
      analysis_(analysis),
      diagram_(analysis),
      styles_(diagram_, *this),
      visio_(diagram_),
      start_(true) {}

DiagramsModel::~DiagramsModel() = default;

std::u16string_view DiagramsModel::LevelsText(std::int32_t index) {
    static constexpr std::u16string_view kLevels[kLevelsCount] = {
        u"1 level", u"2 levels", u"3 levels", u"4 levels", u"5 levels", u"Indefinite levels"};
    return index >= 0 && index < kLevelsCount ? kLevels[index] : std::u16string_view();
}

// The -1 makes style 0 count as a change; otherwise ChangeStyle could return at once and build
// nothing.
void DiagramsModel::Load() {
    styleIndex_ = -1;
    levelsIndex_ = 0;
    ChangeStyle(0);
}

std::u16string DiagramsModel::ViewerCaption() const {
    return std::u16string(kCaption) + u" - " + diagram_.DiagramTitle();
}

// Stores the style and adapts the controls first, then builds: edges only when the nodes can stay,
// everything otherwise, and by way of the start list in styles 16 and 17. Picking the current
// style again or an index out of range does nothing.
void DiagramsModel::ChangeStyle(std::int32_t picked) {
    if (picked == styleIndex_ || picked < 0 || picked >= EnterpriseDiagram::kStyleCount) return;
    const std::int32_t old = styleIndex_;
    styleIndex_ = picked;
    diagram_.StyleIndex = picked;
    changingStyle_ = true;
    const bool severalProjects = analysis_.ProjectCount() >= 2;
    crossVisible_ = severalProjects;
    // Needs at least two projects and a style other than 1, 2 or 14 and up. While disabled,
    // crossChecked_ keeps its value but has no effect on the build.
    crossEnabled_ = severalProjects && !(picked == 1 || picked == 2 || picked >= 14);
    changingStyle_ = false;
    startVisible_ = picked == 16 || picked == 17;
    site_.Changed();
    site_.LayOut();
    // JoinSelectedItems sets rebuildOnStyleChange_ because it removes nodes the next style needs;
    // after a join even 4 to 5 is a full build.
    const bool fullBuild = rebuildOnStyleChange_ || !LinksOnlyGroup(old, picked);
    rebuildOnStyleChange_ = false;
    if (picked == 16 || picked == 17) {
        // Filling the list also creates the analysis that the graph is taken from, so it must come
        // before the build. StartListChosen then builds for row 0.
        const bool filled = picked == 16 ? styles_.FillCohesionList() : styles_.FillRecursionList();
        if (filled) {
            StartListChosen(0);
        } else {
            // An empty start list chooses nothing; the graph of the last style must not stay
            // under this one, so the diagram is built empty.
            styles_.StartItemData = 0;
            FullBuild();
        }
        return;
    }
    if (fullBuild)
        FullBuild();
    else
        RebuildEdges();
}

// CrossDazavazOnly is set first because the link filter reads it during the build. BuildStyleGraph
// calls back into ClearItemLists, FillItemList and UpdateCounts, so the lists are new when it
// returns and the selected list is empty.
void DiagramsModel::FullBuild() {
    diagram_.CrossDazavazOnly = crossEnabled_ && crossChecked_;
    styles_.BuildStyleGraph();
    site_.Changed();
}

// Normally only links change, so the items in the diagram stay. After a join a merged node no
// longer stands for a single table record, and the whole graph is built again.
void DiagramsModel::CrossProjectClicked(bool checked) {
    crossChecked_ = checked;
    if (rebuildOnStyleChange_) {
        rebuildOnStyleChange_ = false;
        if (styleIndex_ == 16 || styleIndex_ == 17) {
            // Takes the item from the current row again; with no current row StartItemData stays
            // as it was.
            const std::int32_t row = start_.Current();
            if (row >= 0) styles_.StartItemData = start_.At(row).id;
        }
        FullBuild();
        return;
    }
    RebuildEdges();
}

void DiagramsModel::StartListChosen(std::int32_t row) {
    if (row < 0 || row >= start_.Count()) return;
    start_.SelectNone();
    start_.SetSelected(row, true, false);
    start_.SetCurrent(row);
    // Must be set before FullBuild, which reads it to choose the graph.
    styles_.StartItemData = start_.At(row).id;
    diagram_.StartEntryText = start_.At(row).text;
    FullBuild();
}

// Replaces the edges and keeps nodes, flags and the available and selected lists. For a style
// change this is right only if LinksOnlyGroup holds.
void DiagramsModel::RebuildEdges() {
    if (changingStyle_) return;
    diagram_.CrossDazavazOnly = crossEnabled_ && crossChecked_;
    for (const NodeRef& node : diagram_.DiagramGraph.Nodes) {
        // AddStyleLinks only adds, so edges of the last build would remain if either direction
        // were not emptied.
        node->EdgeTo = NodeList();
        node->EdgeFrom = NodeList();
    }
    styles_.AddStyleLinks();
    UpdateCounts();
}

// The lists and the index are cleared while the old nodes still exist, and the index is rebuilt
// before an ID is looked up. Both lists are filled because nodes may arrive with their flag
// already set.
void DiagramsModel::UseGraph(clsDepGraph graph) {
    ClearItemLists();
    diagram_.DiagramGraph = std::move(graph);
    IndexNodes();
    FillItemList(DiagramList::Available);
    FillItemList(DiagramList::Selected);
    UpdateCounts();
}

// DiagramLists.

void DiagramsModel::ClearItemLists() {
    all_.Clear();
    selected_.Clear();
    linked_.Clear();
    byId_.clear();
    UpdateLinkedLabel();
}

// The argument is not used: BuildStyleGraph passes the diagram's own graph, which the model reads
// directly.
void DiagramsModel::FillItemList(const clsDepGraph&) {
    IndexNodes();
    FillItemList(DiagramList::Available);
}

// Ignores the counts passed in; the other overload counts again and also sets the warning and the
// buttons.
void DiagramsModel::UpdateCounts(std::int32_t, std::int32_t) {
    UpdateCounts();
}

// The text lasts until the next UpdateCounts, which sets its own warning or hides the label.
void DiagramsModel::ShowWarning(std::u16string_view text) {
    SetWarning(std::u16string(text), true);
    site_.Changed();
}

void DiagramsModel::ClearStartList() {
    start_.Clear();
}

// The builders add entries already sorted, so each one lands at the end, and row 0 is the entry
// they preselected.
void DiagramsModel::AddStartEntry(std::u16string_view text, std::int32_t itemData) {
    start_.Merge({DiagramListEntry{std::u16string(text), itemData, false}});
}

// Items.

void DiagramsModel::IndexNodes() {
    byId_.clear();
    byId_.reserve(static_cast<size_t>(diagram_.DiagramGraph.Nodes.Count()));
    // If two nodes share an ID, try_emplace keeps the first. The pointers are valid only while the
    // graph holds the nodes.
    for (const NodeRef& node : diagram_.DiagramGraph.Nodes) byId_.try_emplace(node->ID, node.get());
}

// Gives nullptr for an ID without a node, for example one that was joined into another.
clsDepGraphNode* DiagramsModel::Node(std::int32_t id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

// Builds a list afresh from the node flags, in contrast to the moves below, which shift single
// entries. Any value but Available fills the selected list.
void DiagramsModel::FillItemList(DiagramList list) {
    const bool inDiagram = list != DiagramList::Available;
    std::vector<DiagramListEntry> entries;
    for (const NodeRef& node : diagram_.DiagramGraph.Nodes)
        if (node->flag == inDiagram) entries.push_back({node->Caption, node->ID, false});
    (inDiagram ? selected_ : all_).Fill(std::move(entries));
}

// Moves a batch with one change per list. Unknown IDs and nodes already in the diagram are
// skipped, and since the flag is set at the first hit, a repeated ID is skipped too. The counts
// are left to the caller.
void DiagramsModel::MoveIntoDiagram(const std::vector<std::int32_t>& ids) {
    std::vector<DiagramListEntry> added;
    std::unordered_set<std::int32_t> moved;
    for (const std::int32_t id : ids) {
        clsDepGraphNode* node = Node(id);
        if (!node || node->flag) continue;
        node->flag = true;
        added.push_back({node->Caption, node->ID, false});
        moved.insert(node->ID);
    }
    selected_.Merge(std::move(added));
    all_.RemoveIds(moved);
}

// Mirrors MoveIntoDiagram: only nodes whose flag is set move, so flags and lists stay in step.
void DiagramsModel::MoveOutOfDiagram(const std::vector<std::int32_t>& ids) {
    std::vector<DiagramListEntry> added;
    std::unordered_set<std::int32_t> moved;
    for (const std::int32_t id : ids) {
        clsDepGraphNode* node = Node(id);
        if (!node || !node->flag) continue;
        node->flag = false;
        added.push_back({node->Caption, node->ID, false});
        moved.insert(node->ID);
    }
    all_.Merge(std::move(added));
    selected_.RemoveIds(moved);
}

// Does not refresh the counts, so a caller adding several items can call UpdateCounts once
// afterwards.
void DiagramsModel::AddItemToDiagram(std::int32_t id) {
    MoveIntoDiagram({id});
}

void DiagramsModel::RemoveItemFromDiagram(std::int32_t id) {
    MoveOutOfDiagram({id});
}

void DiagramsModel::Warn(std::u16string text, DiagramList focus) {
    TheHost().Prompts().MsgBox(std::move(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(ProgramInfo::kTitle));
    site_.SetFocus(focus);
}

void DiagramsModel::AddSelectedItems() {
    if (all_.SelectedCount() == 0) {
        Warn(u"Pick one or more items.", DiagramList::Available);
    } else {
        std::vector<std::int32_t> ids;
        for (std::int32_t row = all_.Count() - 1; row >= 0; --row)
            if (all_.At(row).selected) ids.push_back(all_.At(row).id);
        MoveIntoDiagram(ids);
    }
    UpdateCounts();
}

// Sets every flag and refills from the graph, with no lookup per ID.
void DiagramsModel::AddAllItems() {
    for (const NodeRef& node : diagram_.DiagramGraph.Nodes) node->flag = true;
    FillItemList(DiagramList::Selected);
    all_.Clear();
    UpdateCounts();
    site_.SetFocus(DiagramList::Selected);
}

// With true the selected rows leave the diagram; with false all others leave and the selection
// stays. A selection is required in both cases, since false without one would empty the diagram.
void DiagramsModel::RemoveItems(bool which) {
    if (selected_.SelectedCount() == 0) {
        Warn(u"Select items to remove.", DiagramList::Selected);
        return;
    }
    site_.ShowHourglass();
    std::vector<std::int32_t> ids;
    for (std::int32_t row = selected_.Count() - 1; row >= 0; --row)
        if (selected_.At(row).selected == which) ids.push_back(selected_.At(row).id);
    MoveOutOfDiagram(ids);
    UpdateCounts();
    site_.RestoreMousePointer();
}

void DiagramsModel::RemoveAllItems() {
    for (const NodeRef& node : diagram_.DiagramGraph.Nodes) node->flag = false;
    FillItemList(DiagramList::Available);
    selected_.Clear();
    site_.SetFocus(DiagramList::Available);
    UpdateCounts();
}

// Links.

std::vector<NodeRef> DiagramsModel::CollectLinked(const std::vector<NodeRef>& nodes, bool alongEdgeTo,
                                                  std::int32_t levels, float mark) {
    // Level by level instead of the call per level: with no limit a chain as long as the graph
    // would otherwise nest as deep as it is long.
    std::vector<NodeRef> result;
    std::vector<NodeRef> frontier = nodes;
    // The sign of a mark gives the direction and its size the distance: -1, -2, -3 or 1, 2, 3.
    const float step = mark < 0 ? -1.0f : 1.0f;
    for (;;) {
        std::vector<NodeRef> reached;
        for (const NodeRef& node : frontier) {
            for (const NodeRef& next : alongEdgeTo ? node->EdgeTo : node->EdgeFrom) {
                // A nonzero TempValue means visited, also when an earlier call set it. Each node
                // is taken once, so the walk ends even on a cycle with no limit.
                if (next->TempValue != 0) continue;
                next->TempValue = mark;
                reached.push_back(next);
            }
        }
        result.insert(result.end(), reached.begin(), reached.end());
        // A levels value of 0 is never reduced and means no limit. In the chain A, B, C, D from A
        // with 2 levels, B gets mark 1 and C mark 2; levels is then 1 and the walk stops before D.
        if (reached.empty() || levels == 1) break;
        if (levels > 1) --levels;
        mark += step;
        frontier = std::move(reached);
    }
    return result;
}

// Direction 0 follows incoming edges, 2 outgoing ones and 1 both, starting from the selected
// entries.
void DiagramsModel::FindLinks(std::int32_t direction) {
    if (selected_.SelectedCount() == 0) {
        Warn(u"Pick one or more items in the \"Selected items\" list.", DiagramList::Selected);
        UpdateLinkedLabel();
        return;
    }
    linked_.Clear();
    std::vector<NodeRef> start;
    for (const DiagramListEntry& entry : selected_.Entries()) {
        if (!entry.selected) continue;
        if (clsDepGraphNode* node = Node(entry.id)) start.push_back(node->shared_from_this());
    }
    if (!start.empty()) {
        // Clears the marks of the last search, which CollectLinked would take for visited nodes.
        for (const NodeRef& node : diagram_.DiagramGraph.Nodes) node->TempValue = 0;
        // Index 0 to 4 becomes 1 to 5 levels; index 5, "Indefinite levels", becomes 0.
        const std::int32_t levels = levelsIndex_ >= 0 && levelsIndex_ < 5 ? levelsIndex_ + 1 : 0;
        std::vector<NodeRef> found;
        if (direction == 0 || direction == 1) found = CollectLinked(start, false, levels, -1);
        if (direction == 2 || direction == 1) {
            // Marks of the incoming pass are kept, so a node found there is not listed a second
            // time.
            std::vector<NodeRef> to = CollectLinked(start, true, levels, 1);
            found.insert(found.end(), to.begin(), to.end());
        }
        std::vector<DiagramListEntry> entries;
        // A cycle can lead back to the start nodes; the flag test keeps them and other diagram
        // items out.
        for (const NodeRef& node : found)
            if (!node->flag) entries.push_back({node->Caption, node->ID, false});
        linked_.Fill(std::move(entries));
    }
    site_.SetFocus(DiagramList::Linked);
    UpdateLinkedLabel();
}

void DiagramsModel::AddLinkedItems(bool selectedOnly) {
    if (selectedOnly && linked_.SelectedCount() == 0) {
        Warn(u"Pick some linked items to add.", DiagramList::Linked);
        return;
    }
    if (!selectedOnly && linked_.Count() == 0) {
        Warn(u"Find some links first.", DiagramList::Linked);
        return;
    }
    site_.ShowHourglass();
    std::vector<std::int32_t> ids;
    // Collected from the unchanged list, because RemoveRows expects the row numbers from before
    // the removal.
    std::vector<std::int32_t> rows;
    for (std::int32_t row = linked_.Count() - 1; row >= 0; --row) {
        if (selectedOnly && !linked_.At(row).selected) continue;
        ids.push_back(linked_.At(row).id);
        rows.push_back(row);
    }
    // An entry whose node is gone (joined) or already in the diagram just leaves the list.
    MoveIntoDiagram(ids);
    linked_.RemoveRows(rows);
    UpdateCounts();
    UpdateLinkedLabel();
    site_.RestoreMousePointer();
    if (!selectedOnly) site_.SetFocus(DiagramList::Selected);
}

// An empty list hides the label and leaves its old text in place.
void DiagramsModel::UpdateLinkedLabel() {
    const std::int32_t n = linked_.Count();
    linkedVisible_ = n > 0;
    if (n > 0) linkedText_ = Decimal(n) + u" items available";
    site_.Changed();
}

// Join and clean.

void DiagramsModel::JoinSelectedItems() {
    if (selected_.SelectedCount() < 2) {
        Warn(u"Select 2 or more items to join them.", DiagramList::Selected);
        return;
    }
    // The topmost selected row is the one that remains. The search needs no bound, since at least
    // two rows are selected here.
    std::int32_t first = 0;
    while (!selected_.At(first).selected) ++first;
    clsDepGraphNode* keep = Node(selected_.At(first).id);
    if (!keep) return;
    const NodeRef kept = keep->shared_from_this();
    std::vector<NodeRef> joined;
    std::vector<std::int32_t> rows;
    // Runs from the bottom up to the row below first. With A, B and C selected from top to bottom,
    // A remains with the caption "A C B", and its Name has the same order on separate lines.
    for (std::int32_t row = selected_.Count() - 1; row > first; --row) {
        if (!selected_.At(row).selected) continue;
        clsDepGraphNode* other = Node(selected_.At(row).id);
        if (!other || other == keep) continue;
        const NodeRef node = other->shared_from_this();
        kept->Join(node);
        kept->Name += u"\r\n" + node->Name;
        kept->Caption += u' ' + node->Caption;
        // Joining nodes of different styles or clusters gives 0, and once 0 the value stays so.
        if (kept->Style != node->Style) kept->Style = 0;
        if (kept->Cluster != node->Cluster) kept->Cluster = 0;
        // The joined ID must leave the index, so that an entry still in the linked list finds no
        // node.
        byId_.erase(node->ID);
        joined.push_back(node);
        rows.push_back(row);
    }
    // One pass over the graph's nodes for all the joined ones (Join has disconnected them).
    for (const NodeRef& node : joined) node->Destroy();
    diagram_.DiagramGraph.Nodes.RemoveFirstEntries(joined);
    byId_.try_emplace(kept->ID, keep);
    const std::u16string caption = kept->Caption;
    // The removed rows all lie below first, so first still points to the kept entry.
    selected_.RemoveRows(rows);
    selected_.SetText(first, caption);
    UpdateCounts();
    // An edges-only rebuild could not bring the joined nodes back, so the next style change or
    // cross-project click builds in full.
    rebuildOnStyleChange_ = true;
}

void DiagramsModel::CleanUnconnected() {
    // A removal never decides a later node's fate: a node taken out had no neighbour in the
    // diagram, so no node in the diagram had it as a neighbour. One batch is the same as the
    // removals one by one.
    std::vector<std::int32_t> ids;
    for (const NodeRef& node : diagram_.DiagramGraph.Nodes) {
        if (!node->flag) continue;
        // A neighbour counts only if it is in the diagram, whichever way the edge runs. A node
        // linked just to available items is therefore removed.
        const auto linked = [](const NodeList& list) {
            return std::any_of(list.begin(), list.end(), [](const NodeRef& other) { return other->flag; });
        };
        if (!linked(node->EdgeTo) && !linked(node->EdgeFrom)) ids.push_back(node->ID);
    }
    MoveOutOfDiagram(ids);
    UpdateCounts();
}

// Counts.

void DiagramsModel::SetWarning(std::u16string text, bool visible) {
    // Empty text keeps the last one, which lets UpdateCounts hide the label without touching its
    // text.
    if (!text.empty()) warningText_ = std::move(text);
    warningVisible_ = visible;
}

void DiagramsModel::UpdateCounts() {
    std::int32_t nodes = 0, links = 0;
    diagram_.CountSelection(nodes, links);
    nodesText_ = Decimal(nodes) + u" node(s)";
    edgesText_ = Decimal(links) + u" link(s)";
    // The highest limit is tested first: 1000 links give the strongest text, 999 the middle one,
    // 399 the mildest, and 199 hides the warning.
    if (links >= 1000)
        SetWarning(u"Diagram too large?", true);
    else if (links >= 400)
        SetWarning(u"Diagram may be too large", true);
    else if (links >= 200)
        SetWarning(u"Diagram may be hard to read", true);
    else
        SetWarning(u"", false);
    outputsEnabled_ = nodes > 0;
    DiagramSelectionChanged();
}

// Uses the same limits that FindLinks and JoinSelectedItems check for themselves: one selected
// entry to find links, two to join.
void DiagramsModel::DiagramSelectionChanged() {
    const std::int32_t chosen = selected_.SelectedCount();
    findLinksEnabled_ = chosen >= 1;
    joinEnabled_ = chosen >= 2;
    site_.Changed();
}

// Find.

void DiagramsModel::Find(std::u16string_view findText, bool caseSensitive) {
    const std::int32_t count = all_.Count();
    if (count == 0) return;
    const std::int32_t current = all_.Current();
    // Starts after the current row and wraps. With five rows and row 3 current the order is 4, 0,
    // 1, 2, 3, so repeated searches step through the matches. From row 4 it starts at 0.
    const std::int32_t start = current < 0 || current + 1 >= count ? 0 : current + 1;
    // The stars turn Like into a contains test. Wildcards in the search text keep their Like
    // meaning, so a question mark matches one character.
    std::u16string pattern = u"*" + std::u16string(findText) + u"*";
    if (!caseSensitive) pattern = CaseFold::LowerText(pattern);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t row = (start + i) % count;
        const std::u16string& text = all_.At(row).text;
        bool match = false;
        try {
            match = VBBuiltins::Like(caseSensitive ? text : CaseFold::LowerText(text), pattern);
        } catch (const VBError&) {
            // An unclosed bracket list is no pattern; it matches nothing.
            match = false;
        }
        if (!match) continue;
        // Clears the old selection without notice per row, so the match ends up as the only
        // selected row.
        for (std::int32_t r = 0; r < count; ++r) all_.SetSelected(r, false, false);
        all_.SetSelected(row, true, false);
        all_.SetCurrent(row);
        return;
    }
    TheHost().Prompts().MsgBox(u"Search text not found.", MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation,
                               std::u16string(ProgramInfo::kTitle));
}

// Outputs.

void DiagramsModel::View() {
    site_.ShowHourglass();
    DotOutput::ViewDiagram(diagram_.MakeDotText(false), ViewerCaption());
    site_.RestoreMousePointer();
}

void DiagramsModel::Print() {
    site_.ShowHourglass();
    const StdPicture picture = WGVSupport_Config::RenderDotPicture(diagram_.MakeDotText(false));
    site_.RestoreMousePointer();
    // Without a picture there is no preview; the mouse pointer has already been restored by then.
    if (!picture) return;
    site_.PrintPreview(std::u16string(ProgramInfo::kTitleWithVersion), picture, diagram_.DiagramTitle());
}

void DiagramsModel::Save() {
    // The first type at first; afterwards the one chosen last.
    std::int32_t type = saveTypeIndex_ > 0 ? saveTypeIndex_ : 1;
    const std::u16string path =
        DazavazMainModule::AskSaveFilename(u"", kSaveFilter, type, kSaveTitle, kSaveFlags);
    // Returns before saveTypeIndex_ is set, so an empty path leaves the remembered type as it was.
    if (path.empty()) return;
    // "chart.png" is a PNG file whichever filter the dialog showed: the name typed is the choice.
    if (const std::int32_t typed = FileDlg::FilterOfExtension(kSaveFilter, path)) type = typed;
    saveTypeIndex_ = type;
    site_.ShowHourglass();
    // Type 7 goes to the Visio export and never reaches the format table below.
    if (type == 7) {
        visio_.StartVisioExport(path);
        site_.RestoreMousePointer();
        return;
    }
    static constexpr std::int16_t kFormats[] = {2, 1, 0, 4, 3, 5};
    // Turns the filter's position into the saver's format number: type 1 gives 2, type 5 gives 3
    // and type 8 gives 6. Other values outside 1 to 6 give 0.
    const std::int16_t format = type >= 1 && type <= 6 ? kFormats[type - 1] : type == 8 ? 6 : 0;
    const std::u16string title = diagram_.DiagramTitle();
    const bool saved = WGVSaver().Save(diagram_.MakeDotText(type == 6), path, format, title, title,
                                       std::u16string(ProgramInfo::kTitleWithVersion));
    site_.RestoreMousePointer();
    if (saved)
        TheHost().Prompts().MsgBox(u"Diagram saved to\r\n" + path, MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbInformation, std::u16string(ProgramInfo::kTitle));
}

void DiagramsModel::Visio() {
    visio_.StartVisioExport(u"");
}

// Keys.

bool DiagramsModel::KeyDown(DiagramList focus, std::int16_t keyCode, std::int16_t shift) {
    using namespace DiagramKey;
    // True even with further modifiers held, while a test such as shift == CtrlMask needs Ctrl
    // alone.
    const bool ctrl = (shift & CtrlMask) != 0;
    // The window's preview.
    if (shift == (CtrlMask | AltMask) && (keyCode == Up || keyCode == Down)) {
        // Steps to the neighbouring style. At either end of the styles the key is used up without
        // a change.
        const std::int32_t next = styleIndex_ + (keyCode == Up ? -1 : 1);
        if (next >= 0 && next < EnterpriseDiagram::kStyleCount) ChangeStyle(next);
        return true;
    }
    // Tested before the focus is looked at, so Ctrl+Delete clears the diagram from any control and
    // never reaches the Delete case of the selected list.
    if (shift == CtrlMask && (keyCode == Delete || keyCode == Subtract || keyCode == Minus)) {
        RemoveAllItems();
        return true;
    }
    if (keyCode == F4 && shift == 0) {
        // The style box opens its own list; elsewhere the key only moves there first.
        if (focus != DiagramList::Style) site_.DropDownStyleBox();
        return false;
    }
    if (shift == AltMask && (keyCode == F5 || keyCode == F10)) {
        site_.SetWindowState(keyCode == F5 ? 0 : 2);
        return true;
    }
    // The focused control's own keys.
    const bool adding = keyCode == Insert || keyCode == Add || keyCode == Plus;
    switch (focus) {
        case DiagramList::Available:
        case DiagramList::FindButton:
            if (keyCode == Right) {
                // The arrow key does nothing without a selection, whereas Insert or plus lets
                // AddSelectedItems show its message.
                if (all_.SelectedCount() > 0) AddSelectedItems();
                return true;
            }
            if (keyCode == Left) return true;
            if (adding) {
                if (ctrl)
                    AddAllItems();
                else
                    AddSelectedItems();
                return true;
            }
            return false;
        case DiagramList::Selected:
            if (keyCode == Left) {
                if (selected_.SelectedCount() > 0) RemoveItems(true);
                return true;
            }
            if (keyCode == Right) return true;
            if (keyCode == Delete) {
                // Plain Delete takes out the selected rows, Shift+Delete all the others. With
                // other modifiers the key is used up and nothing happens.
                if (shift == 0) RemoveItems(true);
                if (shift == ShiftMask) RemoveItems(false);
                return true;
            }
            if (keyCode == Subtract || keyCode == Minus) {
                RemoveItems(true);
                return true;
            }
            return false;
        case DiagramList::Linked:
            // Left adds, because Layout places the selected list to the left of this one.
            if (keyCode == Left) {
                if (linked_.SelectedCount() > 0) AddLinkedItems(true);
                return true;
            }
            if (keyCode == Right) return true;
            if (adding) {
                AddLinkedItems(!ctrl);
                return true;
            }
            return false;
        case DiagramList::Style:
        case DiagramList::Start:
            // Left to the box and the list too.
            if (ctrl && adding) AddAllItems();
            return false;
        default:
            return false;
    }
}

bool DiagramsModel::KeyPress(DiagramList focus, char16_t character) {
    // Ctrl+A arrives as character 1 and Ctrl+F as character 6.
    if (character == 1) {
        DiagramItemList* list = focus == DiagramList::Available  ? &all_
                                : focus == DiagramList::Selected ? &selected_
                                : focus == DiagramList::Linked   ? &linked_
                                                                 : nullptr;
        if (!list) return false;
        list->SelectAll();
        // The buttons for finding links and joining depend on how many rows are selected in this
        // list.
        if (list == &selected_) DiagramSelectionChanged();
        return true;
    }
    if (character == 6) {
        site_.ShowFindDialog();
        return true;
    }
    return false;
}

// Drag and drop.

bool DiagramsModel::DropAllowed(DiagramList target) const {
    // Items enter the diagram from the available or the linked list and leave it only to the
    // available list. The linked list takes no drops.
    if (target == DiagramList::Selected)
        return dragSource_ == DiagramList::Available || dragSource_ == DiagramList::Linked;
    if (target == DiagramList::Available) return dragSource_ == DiagramList::Selected;
    return false;
}

void DiagramsModel::Drop(DiagramList target) {
    // The target and the drag source pick the command, which then works on the rows selected in
    // the source list.
    if (!DropAllowed(target)) return;
    if (target == DiagramList::Available)
        RemoveItems(true);
    else if (dragSource_ == DiagramList::Available)
        AddSelectedItems();
    else
        AddLinkedItems(true);
}

// Layout.

std::vector<DiagramPlace> DiagramsModel::Layout(double SW, double SH, bool startShown, double pixel) {
    constexpr double M = 60, B = 375, T = 720, kButton = 375, kLabel = 255;
    constexpr double kStartTop = 720, kStartHeight = 1425, kLinkedTop = 1680, kFindWidth = 735;
    // Three equal columns share what six margins and two button strips leave. With SW 12000, W is
    // (12000 - 360 - 750) / 3 = 3630; the linked column starts at 8310 and ends at 11940, one
    // margin short of the edge.
    const double W = (SW - 6 * M - 2 * B) / 3;
    const double H = SH - T - 1300;
    // A visible start list pushes the available list down to 720 + 1425 + 30 = 2175. Its height
    // shrinks by the same 1455, so its lower edge stays level with the selected list.
    const double allTop = startShown ? kStartTop + kStartHeight + 30 : kStartTop;
    const double selectedLeft = 3 * M + W + B;
    const double linkedLeft = 2 * W + 5 * M + 2 * B;
    std::vector<DiagramPlace> places;
    places.push_back({"cboStyle", M, 120, W, -1});
    places.push_back({"InitialSelection", M, kStartTop, W, kStartHeight});
    places.push_back({"All", M, allTop, W, H - (allTop - kStartTop)});
    places.push_back({"Selected", selectedLeft, T, W, H});
    places.push_back({"SelectedBox", selectedLeft - M / 2, 420, W + M, SH - 420 - 15});
    places.push_back({"lblSelected", selectedLeft, 480, -1, -1});
    places.push_back({"chkCrossDazavazOnly", selectedLeft, 120, 3315, 255});
    places.push_back({"Linked", linkedLeft, kLinkedTop, W, H - (kLinkedTop - T)});
    places.push_back({"lblFindLinks", linkedLeft, 480, -1, -1});
    // Placed from the bottom up: a button keeps its usual top unless that is less than 480 above
    // the next one. With SH 5000, T + H is 3700, so cmdClear moves up to 3325 and cmdRemove to
    // 2845, while without the start list cmdAll stays at 2160 and cmdAdd at 1680.
    const double clearTop = std::min(T + H - kButton, 3780.0);
    const double removeTop = std::min(clearTop - 480, 3300.0);
    const double allButtonTop = std::min(removeTop - 480, startShown ? allTop + 480 : 2160.0);
    const double addTop = std::min(allButtonTop - 480, startShown ? allTop : 1680.0);
    const double middleLeft = 2 * M + W;
    places.push_back({"cmdAdd", middleLeft, addTop, B, kButton});
    places.push_back({"cmdAll", middleLeft, allButtonTop, B, kButton});
    places.push_back({"cmdRemove", middleLeft, removeTop, B, kButton});
    places.push_back({"cmdClear", middleLeft, clearTop, B, kButton});
    const double linkedButtons = 4 * M + 2 * W + B + pixel;
    places.push_back({"cmdAddLinked", linkedButtons, 1680, B, kButton});
    places.push_back({"cmdAddAllLinked", linkedButtons, 2160, B, kButton});
    places.push_back({"cboLevels", linkedLeft, 1260, 2475, -1});
    places.push_back({"cmdFindFrom", linkedLeft, 780, kFindWidth, kButton});
    places.push_back({"cmdFindTo", linkedLeft + kFindWidth + M, 780, kFindWidth, kButton});
    places.push_back({"cmdFindBoth", linkedLeft + 2 * (kFindWidth + M), 780, kFindWidth, kButton});
    // Four buttons and five margins fill the column; W 3630 gives (3630 - 300) / 4 = 832.5.
    const double BW = (W - 5 * M) / 4;
    const double bottomTop = SH - kButton - 60;
    const char* bottom[] = {"cmdDraw", "cmdSave", "cmdPrint", "cmdVisio"};
    for (int i = 0; i < 4; ++i)
        places.push_back({bottom[i], selectedLeft + M + i * (BW + M), bottomTop, BW, kButton});
    // The right edge of the last button, with which lblEdges ends flush.
    const double visioRight = selectedLeft + M + 3 * (BW + M) + BW;
    places.push_back({"lblNodes", selectedLeft + M, bottomTop - kLabel, 1275, kLabel});
    places.push_back({"lblEdges", visioRight - 1875, bottomTop - kLabel, 1875, kLabel});
    const double cleanTop = bottomTop - 2 * kButton;
    // Two buttons and three margins fill the column; W 3630 gives 1815 - 90 = 1725.
    const double cleanWidth = W / 2 - 1.5 * M;
    places.push_back({"cmdRemoveUnconnected", selectedLeft + M, cleanTop, cleanWidth, kButton});
    places.push_back({"cmdJoinSelected", selectedLeft + M + cleanWidth + M, cleanTop, cleanWidth, kButton});
    places.push_back({"cmdFind", 120, cleanTop, 795, kButton});
    places.push_back({"cmdCancel", SW - M - 1215, bottomTop, 1215, kButton});
    places.push_back({"Warning", 60, bottomTop, 3315, kLabel});
    // As designed the label is wider than the Linked list of the smallest window and would reach
    // past its right edge; it keeps to the list's width there.
    places.push_back({"lblLinked", linkedLeft, cleanTop, std::min(3195.0, W), kLabel});
    return places;
}

}  // namespace codrovan
