/*
 * Turns the analysis tables into the dependency graph of one diagram style, picked by the
 * diagram's StyleIndex. BuildStyleGraph drives a build: it empties the lists, adds nodes and then
 * links, or fetches a ready graph in styles 16 and 17, treats circular groups, and reports through
 * DiagramLists. Nodes and links meet only through string keys, so both passes must apply the same
 * item filters. In styles 16 and 17 the matching start list has to be filled first, because that
 * creates the analysis object and sets StartItemData, which the graph builders need.
 */
#include "windows/diagrams/DiagramStyles.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "passes/metrics/LCOM.h"
#include "passes/metrics/RecursionAnalyzer.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/LogModInfos.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"

namespace codrovan {

namespace {

std::u16string Decimal(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Item 12 gets the key "K12". The number indexes a different table in different styles, so a key
// means something only within one graph.
std::u16string Key(std::int32_t nr) {
    return u"K" + Decimal(nr);
}

// Gives 0 when the module's MainVBModule is not a valid number, so callers have to cope with 0 as
// a file number.
std::int32_t FileOfModule(std::int32_t logModuleNr) {
    const std::int32_t vbModule = LogModules()[logModuleNr].MainVBModule;
    return VBModules().IsValid(vbModule) ? VBModules()[vbModule].File : 0;
}

NodeRef AddItemNode(clsDepGraph& graph, std::u16string_view key, std::int32_t id, std::u16string caption,
                    std::u16string name, std::int32_t style, std::int32_t cluster) {
    NodeRef node = graph.AddNode(key);
    node->ID = id;
    node->Caption = std::move(caption);
    node->Name = std::move(name);
    node->Style = style;
    node->Cluster = cluster;
    return node;
}

bool ListOrder(const std::pair<std::u16string, std::int32_t>& a,
               const std::pair<std::u16string, std::int32_t>& b) {
    return SortedListLess(a.first, b.first);
}

}  // namespace

// Compares with ASCII capitals folded, then by length, then by raw code units. "abc" comes before
// "ABD" because c is below d, and "Form1" before "form1" because the folded texts tie and F has
// the lower code. Only identical texts count as equal.
bool SortedListLess(std::u16string_view a, std::u16string_view b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = lower(a[i]);
        const char16_t y = lower(b[i]);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::int32_t TablesDiagramAnalysis::ProjectCount() const {
    return Projs().Count();
}

std::u16string TablesDiagramAnalysis::ProjectName(std::int32_t project) const {
    return Projs().IsValid(project) ? Projs()[project].Name : std::u16string();
}

std::int32_t TablesDiagramAnalysis::LogModuleCount() const {
    return LogModules().Count();
}

std::u16string TablesDiagramAnalysis::LogModuleQualifiedName(std::int32_t logModule) const {
    return modVBModule::LogModuleQualifiedName(logModule);
}

// Only stores the two references, so DiagramsModel can pass itself while it is still being
// constructed. Both objects must outlive this one.
DiagramStyles::DiagramStyles(EnterpriseDiagram& diagram, DiagramLists& lists)
    : diagram_(diagram), lists_(lists) {}

// Defaulted here, where LCOM and RecursionAnalyzer are complete types; unique_ptr needs that to
// delete them, and the header only declares them.
DiagramStyles::~DiagramStyles() = default;

bool DiagramStyles::IsDiagramFile(std::int32_t fileNr) const {
    const FileRecord& file = Files()[fileNr];
    if (file.IsTypeLibrary || file.ExportsRead || (!file.IsBinary && file.CodeParsed)) return true;
    return diagram_.StyleIndex == 15 && FileModule::IsDazavazFile(fileNr);
}

// Three module kinds are out in every style. Style 3 narrows the rest to classes, structures and
// interfaces, and style 10 to forms, so switching into or out of either style changes the nodes,
// not just the links.
bool DiagramStyles::IsDiagramModule(std::int32_t logModuleNr) const {
    const ModuleKind kind = LogModules()[logModuleNr].Kind;
    if (kind == ModuleKind::COMTypeLibrary || kind == ModuleKind::NetAssembly ||
        kind == ModuleKind::Namespace) {
        return false;
    }
    if (diagram_.StyleIndex == 3) {
        const UnifiedModuleType type = modLogModule::GetUnifiedType(logModuleNr);
        return type == UnifiedModuleType::Class || type == UnifiedModuleType::Structure ||
               type == UnifiedModuleType::Interface;
    }
    if (diagram_.StyleIndex == 10) return modLogModule::IsForm(logModuleNr);
    return true;
}

// Procedures of binary files count only when they have a caller; either the count or the Callers
// list is enough. A procedure without a valid file is treated like one from source.
bool DiagramStyles::IsDiagramProc(std::int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    if (proc.IsDeclarations) return false;
    if (Files().IsValid(proc.FileNr) && Files()[proc.FileNr].IsBinary) {
        return proc.CallerCount > 0 || !proc.Callers.empty();
    }
    return true;
}

std::int32_t DiagramStyles::FileNodeStyle(std::int32_t fileNr) {
    if (Files()[fileNr].IsBinary) return 1;
    const std::int32_t vbModule = modPhysModule::FindVBModuleOfFile(fileNr);
    if (vbModule == 0) return 0;
    return ModuleNodeStyle(VBModules()[vbModule].LogModule);
}

std::int32_t DiagramStyles::ModuleNodeStyle(std::int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return 0;
    if (LogModules()[logModuleNr].SourceState == 0) return 1;
    switch (modLogModule::GetUnifiedType(logModuleNr)) {
        case UnifiedModuleType::Class:
            // A class may also be a form or an interface, so both are asked before the plain class
            // style 4. The form test comes first and wins if both hold.
            if (modLogModule::IsForm(logModuleNr)) return 5;
            return modLogModule::IsInterfaceModule(logModuleNr) ? 6 : 4;
        case UnifiedModuleType::Form:
        case UnifiedModuleType::OtherForm:
        case UnifiedModuleType::UserControl:
            return 5;
        case UnifiedModuleType::Module:
            return 3;
        case UnifiedModuleType::Structure:
            return 7;
        case UnifiedModuleType::Interface:
            return 6;
        default:
            return 0;
    }
}

// The first test that holds decides, so the order of the lines matters. If IsEventHandler and
// IsImplementation are both set, the handler's 10 comes before 13, and an implementing property
// gets 13 instead of 12.
std::int32_t DiagramStyles::ProcNodeStyle(std::int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    if (Files().IsValid(proc.FileNr) && Files()[proc.FileNr].IsBinary) return 1;
    if (proc.IsEvent || proc.CustomEventPart != CustomEventPart::None) return 9;
    if (proc.IsEventHandler) return 10;
    if (proc.IsDeclare || proc.IsDllImport) return 11;
    if (LogModules().IsValid(proc.LogModuleNr) && modLogModule::IsInterfaceModule(proc.LogModuleNr)) return 6;
    if (proc.IsImplementation) return 13;
    if (proc.PropertyKind != PropertyKind::None) return 12;
    return 8;
}

std::int32_t DiagramStyles::FileCluster(std::int32_t fileNr) {
    return FileModule::GetProjNr(fileNr);
}

// With CrossDazavazOnly off every link passes. AddStyleLinks asks this in the styles up to 13;
// styles 14 and 15 ignore the setting.
bool DiagramStyles::PassesDazavazFilter(std::int32_t fileA, std::int32_t fileB) const {
    return !diagram_.CrossDazavazOnly || !FileModule::IsInSameDazavaz(fileA, fileB);
}

void DiagramStyles::AddNodes() {
    clsDepGraph& graph = diagram_.DiagramGraph;
    const std::int32_t style = diagram_.StyleIndex;
    if (style <= 2 || style == 15) {
        for (std::int32_t f = 1; f <= Files().Count(); ++f) {
            if (!IsDiagramFile(f)) continue;
            std::u16string caption = FileModule::GetDisplayName(f);
            // Styles 1 and 2 start with cluster 0, because style 1 later stores the number of the
            // circular group there and project numbers would mix with it.
            const std::int32_t cluster = style == 0 || style == 15 ? FileCluster(f) : 0;
            AddItemNode(graph, Key(f), f, caption, caption, FileNodeStyle(f), cluster);
        }
        if (style == 15) {
            for (std::int32_t p = 1; p <= Projs().Count(); ++p) {
                // A project with a file of its own is represented by that file's node. Project 3
                // without one gets key "KK3" and ID -3, which cannot clash with "K3" and 3 of file
                // 3.
                if (Projs()[p].ProjFileNr != 0) continue;
                AddItemNode(graph, u"KK" + Decimal(p), -p, Projs()[p].Name, Projs()[p].Name, 0, p);
            }
        }
    } else if (style <= 10) {
        for (std::int32_t m = 1; m <= LogModules().Count(); ++m) {
            if (!IsDiagramModule(m)) continue;
            std::u16string caption = modVBModule::LogModuleQualifiedName(m);
            AddItemNode(graph, Key(m), m, caption, caption, ModuleNodeStyle(m), FileCluster(FileOfModule(m)));
        }
    } else if (style <= 13) {
        for (std::int32_t p = 1; p <= Procs().Count(); ++p) {
            if (!IsDiagramProc(p)) continue;
            AddItemNode(graph, Key(p), p, ProcModule::GetDisplayName(p, true, true),
                        ProcModule::GetDisplayName(p, true, false), ProcNodeStyle(p), Procs()[p].LogModuleNr);
        }
    } else if (style == 14) {
        for (std::int32_t p = 1; p <= Projs().Count(); ++p) {
            AddItemNode(graph, Key(p), p, Projs()[p].Name, Projs()[p].Name, 0, 0);
        }
    }
}

void DiagramStyles::AddStyleLinks() {
    clsDepGraph& graph = diagram_.DiagramGraph;
    const std::int32_t style = diagram_.StyleIndex;
    if (style <= 2) {
        for (std::int32_t f = 1; f <= Files().Count(); ++f) {
            if (!IsDiagramFile(f)) continue;
            for (std::int32_t d : Files()[f].Requires) {
                // Both ends must pass the filter used in AddNodes, or a key would name a node the
                // graph does not have.
                if (Files().IsValid(d) && IsDiagramFile(d) && PassesDazavazFilter(f, d))
                    graph.AddEdgeKey(Key(f), Key(d));
            }
        }
    } else if (style == 3) {
        for (std::int32_t m = 1; m <= LogModules().Count(); ++m) {
            if (!IsDiagramModule(m)) continue;
            const LogModInfo info(m);
            LogModInfos bases = info.InheritsInfos();
            bases.Join(info.ImplementsInfos());
            for (const LogModInfo& base : bases) {
                const std::int32_t b = base.Nr();
                if (!LogModules().IsValid(b) || !IsDiagramModule(b)) continue;
                // The edge starts at the base and ends at the module that inherits from it or
                // implements it.
                if (PassesDazavazFilter(FileOfModule(m), FileOfModule(b))) graph.AddEdgeKey(Key(b), Key(m));
            }
        }
    } else if (style <= 10) {
        // The style's counter of a module link: calls, data flow, variable data flow, variable
        // access, instantiate, data declarations, Form.Show order.
        static constexpr int kCounter[] = {0, 1, 2, 3, 5, 6, 4};
        // Style 4 is index 0. The styles do not follow counter order: style 8 reads counter 5 and
        // style 10 counter 4.
        const int counter = kCounter[style - 4];
        for (std::int32_t m = 1; m <= LogModules().Count(); ++m) {
            if (!IsDiagramModule(m)) continue;
            for (ModuleLinkRecord& link : LogModules()[m].Links) {
                const std::int32_t o = link.Other;
                if (link.Counter(counter) == 0 || !LogModules().IsValid(o) || !IsDiagramModule(o)) continue;
                if (PassesDazavazFilter(FileOfModule(m), FileOfModule(o))) graph.AddEdgeKey(Key(m), Key(o));
            }
        }
    } else if (style <= 13) {
        for (std::int32_t p = 1; p <= Procs().Count(); ++p) {
            if (!IsDiagramProc(p)) continue;
            for (std::int32_t c : Procs()[p].Callees) {
                if (!Procs().IsValid(c) || !IsDiagramProc(c)) continue;
                if (!PassesDazavazFilter(Procs()[p].FileNr, Procs()[c].FileNr)) continue;
                if (style == 13 && Procs()[p].LogModuleNr == Procs()[c].LogModuleNr) continue;
                graph.AddEdgeKey(Key(p), Key(c));
            }
        }
    } else if (style == 14) {
        for (std::int32_t p = 1; p <= Projs().Count(); ++p) {
            for (std::int32_t q : Projs()[p].ReferencedProjNrs) {
                if (Projs().IsValid(q)) graph.AddEdgeKey(Key(p), Key(q));
            }
        }
    } else if (style == 15) {
        for (std::int32_t p = 1; p <= Projs().Count(); ++p) {
            const ProjRecord& proj = Projs()[p];
            const std::u16string from = proj.ProjFileNr != 0 ? Key(proj.ProjFileNr) : u"KK" + Decimal(p);
            // The project's file may have failed IsDiagramFile and so have no node; the project's
            // links are then skipped.
            if (!graph.Nodes.Exists(from)) continue;
            for (std::int32_t f : proj.FileNrs) {
                if (f == proj.ProjFileNr || !Files().IsValid(f) || !IsDiagramFile(f)) continue;
                graph.AddEdgeKey(from, Key(f));
            }
        }
    }
}

// The lists are emptied before the graph is replaced, because DiagramsModel indexes the nodes by
// raw pointer and drops that index in ClearItemLists. Lists and counts are filled last, when
// captions and collapsed groups are final.
void DiagramStyles::BuildStyleGraph() {
    lists_.ClearItemLists();
    diagram_.DiagramGraph = clsDepGraph();
    const std::int32_t style = diagram_.StyleIndex;
    if (style == 16) {
        diagram_.DiagramGraph = BuildCohesionGraph(StartItemData);
    } else if (style == 17) {
        diagram_.DiagramGraph = BuildRecursionGraph(StartItemData);
    } else {
        AddNodes();
        AddStyleLinks();
    }
    std::int32_t circularGroups = 0;
    if (style == 1 || style == 2) {
        clsDepGraph groups = diagram_.DiagramGraph.StronglyConnected(false);
        if (style == 1) {
            for (const NodeRef& group : groups.Nodes) {
                // A node on no cycle forms a group of its own and keeps cluster 0.
                if (group->ContainedNodes.Count() < 2) continue;
                ++circularGroups;
                // Members of the second group get cluster 2 and captions such as "2 Main", which
                // the lists then show.
                for (const NodeRef& member : group->ContainedNodes) {
                    member->Cluster = circularGroups;
                    member->Caption = Decimal(circularGroups) + u' ' + member->Caption;
                }
            }
        } else {
            circularGroups = EnterpriseDiagram::CollapseCircularGroups(groups);
            diagram_.DiagramGraph = std::move(groups);
        }
    }
    lists_.FillItemList(diagram_.DiagramGraph);
    std::int32_t nodes = 0;
    std::int32_t links = 0;
    diagram_.CountSelection(nodes, links);
    lists_.UpdateCounts(nodes, links);
    // Must follow UpdateCounts, which sets the warning by the number of links and would hide this
    // text again.
    if ((style == 1 || style == 2) && circularGroups == 0) lists_.ShowWarning(u"No circular groups found");
}

// Creates the metrics on the first call and keeps them. Until then BuildCohesionGraph returns an
// empty graph. Module 7 with LCOM4 3 is listed as its name plus " [3]", with 7 as item data.
bool DiagramStyles::FillCohesionList() {
    if (!cohesionMetrics_) {
        cohesionMetrics_ = std::make_unique<LCOM>();
        cohesionMetrics_->Initialize(0);
    }
    std::vector<std::pair<std::u16string, std::int32_t>> entries;
    for (std::int32_t m = 1; m <= LogModules().Count(); ++m) {
        const std::int32_t lcom4 = LogModules()[m].LCOM4;
        if (lcom4 > 0)
            entries.emplace_back(modVBModule::LogModuleQualifiedName(m) + u" [" + Decimal(lcom4) + u"]", m);
    }
    std::stable_sort(entries.begin(), entries.end(), ListOrder);
    lists_.ClearStartList();
    for (const auto& [text, data] : entries) lists_.AddStartEntry(text, data);
    // Text and item data describe the first entry after sorting, which is row 0 of the list. An
    // empty list leaves 0, which leads to an empty graph.
    diagram_.StartEntryText = entries.empty() ? std::u16string() : entries.front().first;
    StartItemData = entries.empty() ? 0 : entries.front().second;
    return !entries.empty();
}

// Each entry stands for one group of mutually recursive procedures. It shows the central procedure
// and the group's size, and its item data is the group's ID, not a procedure number.
bool DiagramStyles::FillRecursionList() {
    if (!recursionAnalysis_) {
        recursionAnalysis_ = std::make_unique<RecursionAnalyzer>();
        recursionAnalysis_->Init();
    }
    lists_.ClearItemLists();
    std::vector<std::pair<std::u16string, std::int32_t>> entries;
    for (const NodeRef& group : recursionAnalysis_->StronglyConnected().Nodes) {
        if (group->ContainedNodes.Count() <= 1) continue;
        const NodeRef central = recursionAnalysis_->GetCentralProc(group->ID);
        if (!central) continue;
        entries.emplace_back(ProcModule::GetDisplayName(central->ID, false, true) + u" [" +
                                 Decimal(group->ContainedNodes.Count()) + u"]",
                             group->ID);
    }
    std::stable_sort(entries.begin(), entries.end(), ListOrder);
    lists_.ClearStartList();
    for (const auto& [text, data] : entries) lists_.AddStartEntry(text, data);
    diagram_.StartEntryText = entries.empty() ? std::u16string() : entries.front().first;
    StartItemData = entries.empty() ? 0 : entries.front().second;
    return !entries.empty();
}

clsDepGraph DiagramStyles::BuildCohesionGraph(std::int32_t logModuleNr) {
    if (logModuleNr <= 0 || !cohesionMetrics_) return clsDepGraph();
    clsDepGraph graph = cohesionMetrics_->GetCohesionGraph(logModuleNr, 14);
    for (const NodeRef& node : graph.Nodes) {
        // Nodes of style 14 keep what the metrics gave them; the other nodes carry a procedure
        // number as their ID.
        if (node->Style == 14) continue;
        node->Style = ProcNodeStyle(node->ID);
        node->Name = node->Caption = ProcModule::GetDisplayName(node->ID, false, false);
    }
    return graph;
}

clsDepGraph DiagramStyles::BuildRecursionGraph(std::int32_t groupID) const {
    if (groupID <= 0 || !recursionAnalysis_) return clsDepGraph();
    clsDepGraph graph = recursionAnalysis_->GetRecursionGraph(groupID);
    for (const NodeRef& node : graph.Nodes) {
        if (node->Style == 14) continue;
        node->Style = ProcNodeStyle(node->ID);
        node->Name = ProcModule::GetDisplayName(node->ID, false, true);
    }
    return graph;
}

}  // namespace codrovan
